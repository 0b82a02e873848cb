/*
 * The base page lays out the header band and body that the wizard's middle pages share; the other
 * pages here edit the RSS header and tick the links or headlines to export. The header page and
 * the headlines page work on the sheet's feed copy, while the links page keeps its own rows, read
 * from the source folder's nodes. In both lists a tick goes through OnTick to the data behind the
 * row, and the count of ticks decides whether Next is on. Code that fills or changes rows must
 * hold m_filling, or the list's change signal would count the ticks again.
 */
#include "links/wizards/ImpExpPages.h"

#include "desktop/controls/CtrlCaptionStatic.h"
#include "links/core/LinkUtilities.h"
#include "links/core/NodeTypes.h"
#include "links/core/SF_Node.h"
#include "links/feeds/RSS_Feed.h"
#include "links/wizards/WizardParts.h"
#include "platform/ui/ControlId.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace impexp;

namespace {

constexpr unsigned kBack = CWP_PropertySheetEx::PSWIZB_BACK;
constexpr unsigned kNext = CWP_PropertySheetEx::PSWIZB_NEXT;

constexpr int idTitle = 3119;
constexpr int idAuthorLink = 3120;
constexpr int idDescription = 3121;
constexpr int idCopyright = 3122;
constexpr int idWebmaster = 3123;
constexpr int idCategory = 3124;
constexpr int idLanguage = 3125;
constexpr int idLinkList = 3222;
constexpr int idLinkCaption = 3142;
constexpr int idHeadlineList = 3239;
constexpr int idHeadlineCaption = 2430;
constexpr int cmdSelectAll = 32823;
constexpr int cmdDeselectAll = 32824;
constexpr int kSummaryWords = 5;

// Names purple, links blue.
const QColor kNameColour(0x80, 0x00, 0x80);
// The bit of a node's type word that marks it for export.
constexpr pf::u16 kExportMark = 0x80;
const QColor kLinkColour(0x00, 0x00, 0xFF);

} // namespace

// ---- the base of the middle pages

CPPIE_Page::CPPIE_Page(CPS_Folder_ImpExp *sheet, ImpExpPage kind, int pageId)
    : m_pSheet(sheet)
    , m_kind(kind)
{
    setPageId(pageId);
    pf::ui::setControlId(this, pageId);
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_header = new CCtrlCaptionStatic(this);
    pf::ui::setControlId(m_header, idHeader);
    m_header->SetIcon(style()->standardIcon(QStyle::SP_DirHomeIcon));
    m_header->setMinimumHeight(64);
    m_column->addWidget(m_header);
    m_body = new QVBoxLayout;
    m_body->setContentsMargins(5, 5, 5, 5);
    // The body takes all spare height, so the header band does not grow with the window.
    m_column->addLayout(m_body, 1);
}

void CPPIE_Page::SetHeader(const QString &title, const QString &description)
{
    m_header->SetText(title + u'\n' + description);
}

// Overrides call this first. It turns the sheet's action title on for the action page and off for
// the others.
bool CPPIE_Page::OnSetActive()
{
    m_pSheet->SetActionTitle(m_kind == ImpExpPage::action);
    return true;
}

QLabel *CPPIE_Page::MakeCaption(int id, const QString &text)
{
    auto *label = new QLabel(text, this);
    pf::ui::setControlId(label, id);
    label->setForegroundRole(QPalette::HighlightedText);
    label->setBackgroundRole(QPalette::Highlight);
    // A label does not paint its background role by itself; without this the highlighted text
    // colour would stand on the plain page background.
    label->setAutoFillBackground(true);
    label->setContentsMargins(4, 0, 4, 0);
    return label;
}

void CPPIE_Page::EnableCancel()
{
    // The button may not be found, hence the test.
    if (QPushButton *cancel = WizardButton(m_pSheet, idCancelButton))
        cancel->setEnabled(true);
}

// ---- the RSS header page

CPPIE_RSSInfo::CPPIE_RSSInfo(CPS_Folder_ImpExp *sheet)
    : CPPIE_Page(sheet, ImpExpPage::rssInfo, CPS_Folder_ImpExp::RssInfoPage)
{
    SetHeader(QStringLiteral("Enter data for RSS Feed Header"),
        QStringLiteral("RSS feed files are recognized by RSS Readers through their header information. "
                       "The fields with the * symbol must be filled out. All other fields are optional."));
    auto *form = new QFormLayout;
    m_body->setContentsMargins(12, 10, 12, 10);
    m_body->addLayout(form);
    m_body->addStretch(1);
    const auto edit = [&](int id, const char *label) {
        auto *box = new QLineEdit(this);
        pf::ui::setControlId(box, id);
        form->addRow(QString::fromUtf8(label), box);
        connect(box, &QLineEdit::textChanged, this, [this] { UpdateButtons(); });
        m_edits.append(box);
    };
    edit(idTitle, "* Title:");
    edit(idAuthorLink, "* Author Link:");
    edit(idDescription, "* Description:");
    m_language = new QComboBox(this);
    pf::ui::setControlId(m_language, idLanguage);
    m_language->setEditable(true);
    m_language->setInsertPolicy(QComboBox::NoInsert);
    m_language->addItems({ QStringLiteral("de"), QStringLiteral("en"), QStringLiteral("en-us") });
    // Adding items to an empty combo box makes the first one current. Without this line an
    // untouched page would export "de" as its language.
    m_language->setEditText(QString());
    form->addRow(QStringLiteral("Language:"), m_language);
    edit(idCopyright, "Copyright:");
    edit(idWebmaster, "Webmaster:");
    edit(idCategory, "Category:");
}

bool CPPIE_RSSInfo::OnSetActive()
{
    CPPIE_Page::OnSetActive();
    // Started on a container's headlines, the header always comes from the
    // copy (which holds what this page was left with).
    if (!m_pSheet->SyncFeedCopy() && m_pSheet->m_nAction == actionExportContainer
        && m_pSheet->SourcePidl().isNull())
        LoadFromFeed();
    UpdateButtons();
    return true;
}

bool CPPIE_RSSInfo::OnKillActive()
{
    // Only leaving forwards writes the boxes to the feed copy's channel; going back leaves the
    // copy as it was.
    if (!m_pSheet->m_state.goingBack)
        ApplyHeaderToChannel(Header(), m_pSheet->feedCopy().m_channel);
    return true;
}

void CPPIE_RSSInfo::LoadFromFeed()
{
    const LinksRssHeader header = HeaderOfChannel(m_pSheet->feedCopy().m_channel);
    // Each setText fires textChanged. The flag holds UpdateButtons back while the boxes are half
    // filled, and the one call at the end sets the buttons for the complete texts.
    m_loading = true;
    m_edits[0]->setText(header.title);
    m_edits[1]->setText(header.link);
    m_edits[2]->setText(header.description);
    m_language->setEditText(header.language);
    m_edits[3]->setText(header.copyright);
    m_edits[4]->setText(header.webMaster);
    m_edits[5]->setText(header.category);
    m_loading = false;
    UpdateButtons();
}

LinksRssHeader CPPIE_RSSInfo::Header() const
{
    LinksRssHeader header;
    header.title = m_edits[0]->text();
    header.link = m_edits[1]->text();
    header.description = m_edits[2]->text();
    header.language = m_language->currentText();
    header.copyright = m_edits[3]->text();
    header.webMaster = m_edits[4]->text();
    header.category = m_edits[5]->text();
    return header;
}

void CPPIE_RSSInfo::UpdateButtons()
{
    // The buttons belong to the sheet, so a page that is not showing must not set them; its own
    // OnSetActive does so when its turn comes.
    if (m_loading || m_pSheet->GetActivePage() != this)
        return;
    // Title, link and description must not be empty. The optional boxes and the language have no
    // influence on Next.
    const bool filled
        = !m_edits[0]->text().isEmpty() && !m_edits[1]->text().isEmpty() && !m_edits[2]->text().isEmpty();
    setButtons(kBack | (filled ? kNext : 0));
}

// ---- the ticked lists

CPPIE_TickList::CPPIE_TickList(CPS_Folder_ImpExp *sheet, ImpExpPage kind, int pageId, int listId,
    int captionId, const QString &caption, const QString &firstColumn)
    : CPPIE_Page(sheet, kind, pageId)
{
    auto *row = new QHBoxLayout;
    row->addWidget(MakeCaption(captionId, caption), 1);
    m_bar = new QToolBar(this);
    m_bar->setIconSize(QSize(16, 15));
    const struct
    {
        int id;
        const char *tip;
        QKeySequence key;
        QStyle::StandardPixmap icon;
        bool tick;
    } commands[] = {
        { cmdSelectAll, "Select All (Ctrl+S)", QKeySequence(Qt::CTRL | Qt::Key_S),
            QStyle::SP_DialogApplyButton, true },
        { cmdDeselectAll, "Deselect All (Ctrl+D)", QKeySequence(Qt::CTRL | Qt::Key_D),
            QStyle::SP_DialogDiscardButton, false },
    };
    for (const auto &c : commands) {
        const QString tip = QString::fromUtf8(c.tip);
        QAction *action = m_bar->addAction(style()->standardIcon(c.icon), tip);
        action->setToolTip(tip);
        action->setShortcut(c.key);
        // The shortcut works while the focus is on the widget that holds the action or on one of
        // its children. That is why the action is also added to the page below: on the toolbar
        // alone, Ctrl+S would not work from the list.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        action->setObjectName(QString::number(c.id));
        // Copied because c refers to the local array, which is gone by the time the action is
        // triggered.
        const bool tick = c.tick;
        connect(action, &QAction::triggered, this, [this, tick] { SetAllTicks(tick); });
        addAction(action);
    }
    row->addWidget(m_bar);
    m_body->addLayout(row);
    m_list = new QTreeWidget(this);
    pf::ui::setControlId(m_list, listId);
    m_list->setRootIsDecorated(false);
    m_list->setHeaderLabels({ firstColumn, QStringLiteral("Link") });
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->header()->setStretchLastSection(false);
    m_list->header()->setSectionResizeMode(QHeaderView::Stretch);
    connect(m_list, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *item, int column) {
        // itemChanged reports any change of an item's data, not just its tick. Colours and row
        // indexes are set while m_filling is on, so what gets through in column 0 is taken as a
        // tick that flipped.
        if (m_filling || column != 0)
            return;
        const bool tick = item->checkState(0) == Qt::Checked;
        OnTick(item, tick);
        // Counted by steps: with 3 rows ticked, clearing one gives 2. A signal without a real flip
        // would put the count out.
        m_nTicked += tick ? 1 : -1;
        UpdateButtons();
    });
    m_body->addWidget(m_list, 1);
}

// Call it with m_filling set: the row is already in the list when its check state is written, so
// the signal would otherwise count the tick here and in the handler, and call OnTick before the
// caller has stored the row's index.
QTreeWidgetItem *CPPIE_TickList::AddRow(const QString &name, const QString &link, bool tick)
{
    auto *row = new QTreeWidgetItem(m_list, { name, link });
    row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
    row->setCheckState(0, tick ? Qt::Checked : Qt::Unchecked);
    row->setForeground(0, kNameColour);
    row->setForeground(1, kLinkColour);
    // Adds 1 for a ticked row and 0 for the others.
    m_nTicked += tick;
    return row;
}

// Resets the list and the count only. A page that keeps data beside the rows, as CPPIE_Links does
// in m_rows, has to clear it itself.
void CPPIE_TickList::ClearRows()
{
    m_list->clear();
    m_nTicked = 0;
}

void CPPIE_TickList::SetAllTicks(bool tick)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Keeps the itemChanged handler out; the loop calls OnTick for each row, also for those
    // already in the wanted state.
    m_filling = true;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        QTreeWidgetItem *row = m_list->topLevelItem(i);
        row->setCheckState(0, tick ? Qt::Checked : Qt::Unchecked);
        OnTick(row, tick);
    }
    m_filling = false;
    // Set outright instead of by steps, because some rows may have had the state before: with 5
    // rows of which 2 were ticked, Select All gives 5, not 7.
    m_nTicked = tick ? m_list->topLevelItemCount() : 0;
    QApplication::restoreOverrideCursor();
    UpdateButtons();
}

void CPPIE_TickList::UpdateButtons()
{
    // Next needs at least one ticked row. Back depends on the page, through BackAllowed().
    if (m_pSheet->GetActivePage() == this)
        setButtons((BackAllowed() ? kBack : 0) | (m_nTicked > 0 ? kNext : 0));
}

// ---- the links page

CPPIE_Links::CPPIE_Links(CPS_Folder_ImpExp *sheet)
    : CPPIE_TickList(sheet, ImpExpPage::links, CPS_Folder_ImpExp::LinksPage, idLinkList, idLinkCaption,
        QStringLiteral("Link List"), QStringLiteral("Name"))
{
    SetHeader(QStringLiteral("List of Links to Export"),
        QStringLiteral("Select the links you want included in your XML file from the list below."));
}

bool CPPIE_Links::OnSetActive()
{
    CPPIE_Page::OnSetActive();
    m_pSheet->SyncFeedCopy();
    ListFolder();
    UpdateButtons();
    return true;
}

void CPPIE_Links::ListFolder()
{
    const pf::shell::IdList list = m_pSheet->SourcePidl();
    // The same folder again keeps its rows, and with them the ticks the user has set. Without a
    // source list the rows stay as they are.
    if (list.isNull() || list == m_listed)
        return;
    m_listed = list;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Covers the whole recursion of AddLinks, which writes check states, colours and indexes to
    // rows that are already in the list.
    m_filling = true;
    m_list->setUpdatesEnabled(false);
    ClearRows();
    m_rows.clear();
    // A folder that cannot be bound lists the whole tree.
    if (const pf::ComPtr<CSF_Node> folder = m_pSheet->SourceNode())
        AddLinks(folder.get());
    m_list->setUpdatesEnabled(true);
    m_filling = false;
    QApplication::restoreOverrideCursor();
}

// Adds a row for the node itself if it qualifies, then descends into its children whether or not
// it did, so a folder without a row of its own still contributes the links below it.
void CPPIE_Links::AddLinks(const NodeData *node)
{
    // The folder's own links and those of every folder below, flat.
    if ((node->type() & 0x7F) == links::nodeLinkFolder && !node->m_strLocation.isEmpty()
        && IsRelativeLocation(node->m_strLocation)) {
        // The type is compared without its 0x80 bit, which is the export mark: a type word of 0x85
        // compares as 0x05, so marked and unmarked nodes are treated alike here and the bit only
        // sets the first tick.
        LinksRssRow row;
        row.hasNode = true;
        row.name = node->m_strName;
        row.location = node->m_strLocation;
        row.comment = node->m_strComment;
        // A node that carries the export mark starts ticked.
        row.ticked = (node->type() & kExportMark) != 0;
        QTreeWidgetItem *item = AddRow(row.name, row.location, row.ticked);
        // Taken before the append, so it is the index the row is about to get: with 3 rows stored,
        // the item carries 3 and the new entry becomes m_rows[3].
        item->setData(0, Qt::UserRole, int(m_rows.size()));
        m_rows.append(row);
    }
    for (const NodeData *child : node->children())
        AddLinks(child);
}

// Keeps the tick in m_rows, from which Rows() is built; the nodes and their export marks are not
// changed.
void CPPIE_Links::OnTick(QTreeWidgetItem *row, bool tick)
{
    const int index = row->data(0, Qt::UserRole).toInt();
    if (index >= 0 && index < m_rows.size())
        m_rows[index].ticked = tick;
}

// Follows the order of the list on screen and looks up each row's data by its stored index. Rows
// without a tick are returned too, with ticked false, so the reader has to test that field.
QList<LinksRssRow> CPPIE_Links::Rows() const
{
    QList<LinksRssRow> rows;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        const int index = m_list->topLevelItem(i)->data(0, Qt::UserRole).toInt();
        if (index >= 0 && index < m_rows.size())
            rows.append(m_rows[index]);
    }
    return rows;
}

// ---- the headlines page

CPPIE_Headlines::CPPIE_Headlines(CPS_Folder_ImpExp *sheet)
    : CPPIE_TickList(sheet, ImpExpPage::headlines, CPS_Folder_ImpExp::HeadlinesPage, idHeadlineList,
        idHeadlineCaption, QStringLiteral("Headline List"), QStringLiteral("Headline Title"))
{
    SetHeader(QStringLiteral("Create RSS Feed"),
        QStringLiteral("Selected headlines in your RSS container will be exported to an XML file. This file "
                       "can be viewed by any RSS reader on any platform."));
}

bool CPPIE_Headlines::OnSetActive()
{
    CPPIE_Page::OnSetActive();
    m_pSheet->SyncFeedCopy();
    // The list is rebuilt only after the feed copy has changed, and the flag is cleared once the
    // rows match it. SyncFeedCopy runs first so that a change it makes can be seen here.
    if (m_pSheet->m_bFeedChanged) {
        ListHeadlines();
        m_pSheet->m_bFeedChanged = false;
    }
    // Set before UpdateButtons, which reads it through BackAllowed(). Without an action page there
    // is nothing to go back to.
    m_bBackAllowed = m_pSheet->m_state.actionPagePresent;
    UpdateButtons();
    return true;
}

void CPPIE_Headlines::ListHeadlines()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_filling = true;
    ClearRows();
    const CRSS_ItemArray &items = m_pSheet->feedCopy().m_items;
    for (std::size_t i = 0; i < items.size(); ++i) {
        // Empty slots get no row, so row number and array index can differ: a headline, an empty
        // slot and another headline give rows 0 and 1 for the indexes 0 and 2. The array index is
        // therefore stored with the row.
        if (!items[i])
            continue;
        QTreeWidgetItem *row
            = AddRow(items[i]->GetSummary(kSummaryWords), items[i]->link(), items[i]->mergeMark);
        row->setData(0, Qt::UserRole, qulonglong(i));
    }
    m_filling = false;
    QApplication::restoreOverrideCursor();
}

// Writes the tick straight into the headline of the feed copy, so the page needs no list of its
// own and a later ListHeadlines shows the same ticks.
void CPPIE_Headlines::OnTick(QTreeWidgetItem *row, bool tick)
{
    CRSS_ItemArray &items = m_pSheet->feedCopy().m_items;
    const std::size_t index = row->data(0, Qt::UserRole).toULongLong();
    // The copy may have changed since the row was made, so the index and the slot are both tested
    // before the write.
    if (index < items.size() && items[index])
        items[index]->mergeMark = tick ? 1 : 0;
}
