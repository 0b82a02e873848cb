/*
 * Edits the viewers' settings on two pages: their order and use, and the file extensions each one
 * handles. Both pages keep rows in step with the copies by rewriting the stored list from the rows
 * after a change, then call OnDataChanged. m_filling marks changes made by the code itself, so the
 * item signals they raise are not taken for user edits. On the extensions page an edit passes
 * through edited(), which may refuse it and reopen the editor; until that is settled the user
 * stays on the same viewer.
 */
#include "desktop/states/ui/DP_Options_Viewers.h"

#include "desktop/states/OptionRules.h"
#include "desktop/states/ui/OptionPageControls.h"
#include "platform/core/IUserPrompts.h"
#include "platform/core/MessageBoxStyle.h"
#include "platform/ui/ControlId.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/Options.h"

#include <QAbstractItemDelegate>
#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const QString warningTitle = QStringLiteral("Velunor Desktop Warning!");

} // namespace

// ---- the order page

CDP_Options_ViewerOrder::CDP_Options_ViewerOrder(ViewerValues *copies)
    : CCtrlTab2DDlgPage(templateId, nullptr, true)
    , m_copies(copies)
{
}

bool CDP_Options_ViewerOrder::OnInitDialog()
{
    auto *layout = new QVBoxLayout(this);
    auto *group = OptionGroup(QStringLiteral("PreViewer Order"));
    auto *groupLayout = new QVBoxLayout(group);
    auto *bar = new QHBoxLayout;
    bar->addStretch(1);
    m_up = new QToolButton;
    m_up->setArrowType(Qt::UpArrow);
    m_up->setToolTip(QStringLiteral("Move Up (Alt+Up Arrow)"));
    pf::ui::setControlId(m_up, IDC_UP);
    m_down = new QToolButton;
    m_down->setArrowType(Qt::DownArrow);
    m_down->setToolTip(QStringLiteral("Move Down (Alt+Down Arrow)"));
    pf::ui::setControlId(m_down, IDC_DOWN);
    bar->addWidget(m_up);
    bar->addWidget(m_down);
    groupLayout->addLayout(bar);
    m_list = new QTreeWidget;
    pf::ui::setControlId(m_list, IDC_LIST);
    m_list->setRootIsDecorated(false);
    m_list->setHeaderLabels({ QStringLiteral("Name"), QStringLiteral("Extensions") });
    m_list->header()->resizeSection(0, 145);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    // Lets eventFilter see Alt+Up and Alt+Down before the list handles them as ordinary
    // navigation.
    m_list->installEventFilter(this);
    groupLayout->addWidget(m_list, 1);
    m_urlAsText = new QCheckBox(QStringLiteral("Show *.URL files as &text"));
    pf::ui::setControlId(m_urlAsText, IDC_URL_AS_TEXT);
    groupLayout->addWidget(m_urlAsText);
    layout->addWidget(group, 1);

    // Runs for a check box the user toggled. Loading and moving rows raise the same signal and are
    // kept out by m_filling.
    connect(m_list, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *item) {
        if (m_filling)
            return;
        // The web page viewer is always in use.
        if (item->data(0, Qt::UserRole).toInt() == webPageViewer && item->checkState(0) != Qt::Checked) {
            // Setting the check again emits itemChanged once more, so the flag stops the handler
            // from entering itself. The order was not taken yet and needs no repair.
            m_filling = true;
            item->setCheckState(0, Qt::Checked);
            m_filling = false;
            return;
        }
        takeOrder();
        OnDataChanged(0);
    });
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, [this] { enableMoves(); });
    connect(m_up, &QToolButton::clicked, this, [this] { move(-1); });
    connect(m_down, &QToolButton::clicked, this, [this] { move(1); });
    connect(m_urlAsText, &QCheckBox::toggled, this, [this](bool on) {
        if (m_filling || !m_copies)
            return;
        m_copies->urlAsText = on ? 1 : 0;
        OnDataChanged(0);
    });
    AddIdToolTips(this, { IDC_LIST, IDC_URL_AS_TEXT });
    LoadFromCopies();
    m_bReady = true;
    return true;
}

// Rebuilds the rows from the copies. With order {3, 1} and viewers 1, 2, 3 the rows become 3 and 1
// checked, then 2 unchecked. An id in the order without a viewer gets no row, so the next
// takeOrder drops it.
void CDP_Options_ViewerOrder::LoadFromCopies()
{
    if (!m_copies || !m_list)
        return;
    const bool ready = m_bReady;
    m_bReady = false;
    m_filling = true;
    m_list->clear();
    const auto addRow = [this](const ViewerEntry &viewer, bool inUse) {
        auto *item = new QTreeWidgetItem(m_list, { viewer.name, viewer.fileTypes });
        // The id travels with the row, which lets takeOrder rebuild the order after rows have
        // moved.
        item->setData(0, Qt::UserRole, viewer.id);
        item->setFlags((item->flags() | Qt::ItemIsUserCheckable) & ~Qt::ItemIsEditable);
        item->setCheckState(0, inUse ? Qt::Checked : Qt::Unchecked);
    };
    // The order first, then the available viewers out of use.
    for (int id : m_copies->order)
        if (const ViewerEntry *viewer = m_copies->viewer(id))
            addRow(*viewer, true);
    for (const ViewerEntry &viewer : m_copies->viewers)
        if (std::find(m_copies->order.begin(), m_copies->order.end(), viewer.id) == m_copies->order.end())
            addRow(viewer, false);
    if (m_list->topLevelItemCount() > 0)
        m_list->setCurrentItem(m_list->topLevelItem(0));
    m_urlAsText->setChecked(m_copies->urlAsText != 0);
    m_filling = false;
    // Called directly because the buttons have to fit the final row count and selection, whichever
    // signals came during filling.
    enableMoves();
    m_bChanged = false;
    m_bReady = ready;
}

// Rewrites the order from the checked rows, top to bottom. Unchecked rows hold their place on
// screen but not in the copies, so the next load lists them after the checked ones.
void CDP_Options_ViewerOrder::takeOrder()
{
    if (!m_copies)
        return;
    m_copies->order.clear();
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
        if (QTreeWidgetItem *item = m_list->topLevelItem(i); item->checkState(0) == Qt::Checked)
            m_copies->order.push_back(item->data(0, Qt::UserRole).toInt());
}

void CDP_Options_ViewerOrder::enableMoves()
{
    if (!m_list)
        return;
    // No current row gives -1, which disables both buttons; the first row cannot go up nor the
    // last one down.
    const int row = m_list->currentItem() ? m_list->indexOfTopLevelItem(m_list->currentItem()) : -1;
    m_up->setEnabled(row > 0);
    m_down->setEnabled(row >= 0 && row + 1 < m_list->topLevelItemCount());
}

// Moves the current row by step, -1 for up and 1 for down. A move past either end does nothing and
// reports no change.
void CDP_Options_ViewerOrder::move(int step)
{
    QTreeWidgetItem *item = m_list ? m_list->currentItem() : nullptr;
    if (!item)
        return;
    const int row = m_list->indexOfTopLevelItem(item);
    const int to = row + step;
    if (to < 0 || to >= m_list->topLevelItemCount())
        return;
    m_filling = true;
    // Taking the item out hands it over without deleting it, so the same object, with its id and
    // check state, goes back in. The target needs no correction for the gap: of three rows, row 0
    // moved to 1 lands between the other two.
    m_list->takeTopLevelItem(row);
    m_list->insertTopLevelItem(to, item);
    // Taking the row out moved the current row elsewhere; selecting the item again lets repeated
    // moves carry the same viewer.
    m_list->setCurrentItem(item);
    m_filling = false;
    takeOrder();
    enableMoves();
    OnDataChanged(0);
}

bool CDP_Options_ViewerOrder::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Alt has to be the sole modifier. The key is consumed even when the row is already at the
        // end, so the list does not move its selection instead.
        if (key->modifiers() == Qt::AltModifier && (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)) {
            move(key->key() == Qt::Key_Up ? -1 : 1);
            return true;
        }
    }
    return CCtrlTab2DDlgPage::eventFilter(watched, event);
}

// ---- the extensions page

CDP_Options_Extensions::CDP_Options_Extensions(ViewerValues *copies, pf::IUserPrompts &prompts)
    : CCtrlTab2DDlgPage(templateId, nullptr, true)
    , m_copies(copies)
    , m_prompts(prompts)
{
}

// Sets up the two lists and their signals before loading, because LoadFromCopies relies on
// currentRowChanged to fill the extensions.
bool CDP_Options_Extensions::OnInitDialog()
{
    auto *layout = new QHBoxLayout(this);
    auto *viewers = new QVBoxLayout;
    auto *viewersLabel = new QLabel(QStringLiteral("&Viewers"));
    m_viewers = new QListWidget;
    pf::ui::setControlId(m_viewers, IDC_VIEWERS);
    viewersLabel->setBuddy(m_viewers);
    viewers->addWidget(viewersLabel);
    viewers->addWidget(m_viewers, 1);
    layout->addLayout(viewers, 1);
    auto *extensions = new QVBoxLayout;
    auto *extensionsLabel = new QLabel(QStringLiteral("&Extensions"));
    m_extensions = new QListWidget;
    pf::ui::setControlId(m_extensions, IDC_EXTENSIONS);
    // Typing on a row starts an edit too, so a new extension can be entered directly on the empty
    // last row.
    m_extensions->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
        | QAbstractItemView::AnyKeyPressed);
    m_extensions->installEventFilter(this);
    extensionsLabel->setBuddy(m_extensions);
    extensions->addWidget(extensionsLabel);
    extensions->addWidget(m_extensions, 1);
    layout->addLayout(extensions, 1);
    connect(m_viewers, &QListWidget::currentRowChanged, this, [this](int row) {
        // A refused extension holds the user on its viewer until it is
        // mended or cancelled.
        if (m_editPending && row != m_shown) {
            // Without the blocker, going back to the shown row would call this handler again.
            const QSignalBlocker still(m_viewers);
            m_viewers->setCurrentRow(m_shown);
            return;
        }
        showViewer(row);
    });
    // A refused edit is found while its editor is still closing, so this signal arrives after
    // reopen() has set both flags. m_reopening keeps the pending mark over that close; a later
    // close without a new refusal, such as Escape, clears it.
    connect(m_extensions->itemDelegate(), &QAbstractItemDelegate::closeEditor, this, [this] {
        if (!m_reopening)
            m_editPending = false;
    });
    connect(m_extensions, &QListWidget::itemChanged, this, [this](QListWidgetItem *item) { edited(item); });
    LoadFromCopies();
    m_bReady = true;
    return true;
}

void CDP_Options_Extensions::LoadFromCopies()
{
    if (!m_copies || !m_viewers)
        return;
    const bool ready = m_bReady;
    m_bReady = false;
    m_filling = true;
    m_viewers->clear();
    for (const ViewerEntry &viewer : m_copies->viewers)
        m_viewers->addItem(viewer.name);
    // No viewer counts as shown now, so showViewer does not skip row 0 as already displayed.
    m_shown = -1;
    m_filling = false;
    m_viewers->setCurrentRow(m_copies->viewers.empty() ? -1 : 0);
    // If row 0 was current already, setCurrentRow emits nothing and the extensions have to be
    // filled here.
    if (m_viewers->currentRow() == 0 && m_shown != 0)
        showViewer(0);
    m_bChanged = false;
    m_bReady = ready;
}

// Adds the blank row at the end where the next extension is typed. Callers set m_filling first,
// since changing the flags of an item in the list emits itemChanged.
void CDP_Options_Extensions::addEmptyRow()
{
    auto *empty = new QListWidgetItem(QString(), m_extensions);
    empty->setFlags(empty->flags() | Qt::ItemIsEditable);
}

// Fills the right list for a viewer. A row without a viewer leaves just the empty row, and
// edited() and storeShown() then ignore it.
void CDP_Options_Extensions::showViewer(int row)
{
    if (m_filling || row == m_shown)
        return;
    m_shown = row;
    m_filling = true;
    m_extensions->clear();
    if (row >= 0 && row < int(m_copies->viewers.size()))
        for (const QString &extension : m_copies->viewers[size_t(row)].extensions) {
            auto *item = new QListWidgetItem(extension, m_extensions);
            item->setFlags(item->flags() | Qt::ItemIsEditable);
        }
    addEmptyRow();
    m_filling = false;
}

// Writes the rows back to the shown viewer. Blank rows are left out, so the empty last row is not
// stored.
void CDP_Options_Extensions::storeShown()
{
    if (m_shown < 0 || m_shown >= int(m_copies->viewers.size()))
        return;
    QStringList list;
    for (int i = 0; i < m_extensions->count(); ++i)
        if (const QString text = m_extensions->item(i)->text(); !text.isEmpty())
            list << text;
    m_copies->viewers[size_t(m_shown)].extensions = list;
}

// Checks a finished edit, refuses it or stores it. Until storeShown runs the copies still hold the
// old text, which is what a refusal puts back.
void CDP_Options_Extensions::edited(QListWidgetItem *item)
{
    if (m_filling || m_shown < 0 || m_shown >= int(m_copies->viewers.size()))
        return;
    ViewerEntry &shown = m_copies->viewers[size_t(m_shown)];
    const int row = m_extensions->row(item);
    // Rows and stored extensions share their index. The empty last row lies one past the stored
    // list, so its earlier text is empty.
    const QString before = row < shown.extensions.size() ? shown.extensions[row] : QString();
    // The row is edited again once this edit has closed; by its row, as the
    // list may change meanwhile.
    const auto reopen = [this, row] {
        m_editPending = m_reopening = true;
        // The list is the timer's context object, so the call is dropped if the list is destroyed
        // first.
        QTimer::singleShot(0, m_extensions, [this, row] {
            m_reopening = false;
            if (QListWidgetItem *again = m_extensions->item(row))
                m_extensions->editItem(again);
            else
                m_editPending = false;
        });
    };
    const auto restore = [this, item, &before] {
        m_filling = true;
        item->setText(before);
        m_filling = false;
    };
    if (item->text().trimmed().isEmpty()) {
        // A cleared row goes; the empty last row stays for the next one.
        restore();
        return;
    }
    bool refused = false;
    // The result is the form that gets compared and stored; it may differ from what was typed.
    const QString extension = AcceptedExtension(item->text(), &refused);
    if (refused) {
        restore();
        m_prompts.messageBox({ .text = pf::StringTable::text(IDS_EXTENSION_REFUSED),
            .textId = IDS_EXTENSION_REFUSED,
            .caption = warningTitle,
            .style = pf::ui::MB_OK | pf::ui::MB_ICONEXCLAMATION,
            .owner = this });
        // Comes after the message, since a zero timer could fire while the message box is still
        // open and start the edit behind it.
        reopen();
        return;
    }
    // A change of case alone, such as txt to TXT, skips the search, which would otherwise find the
    // row's own stored entry.
    if (extension.compare(before, Qt::CaseInsensitive) != 0) {
        for (ViewerEntry &viewer : m_copies->viewers) {
            // Matches the whole extension without regard to case. Escaping keeps characters such
            // as + literal, and anchoring keeps htm from matching html.
            const int at = int(viewer.extensions.indexOf(
                QRegularExpression(QRegularExpression::anchoredPattern(QRegularExpression::escape(extension)),
                    QRegularExpression::CaseInsensitiveOption)));
            if (at < 0)
                continue;
            if (&viewer == &shown) {
                m_prompts.messageBox({ .text
                    = QStringLiteral("Extension \"%1\" already registered with this viewer\n").arg(extension),
                    .caption = warningTitle,
                    .style = pf::ui::MB_OK | pf::ui::MB_ICONEXCLAMATION,
                    .owner = this });
                restore();
                reopen();
                return;
            }
            const int answer = m_prompts.messageBox({ .text
                = QStringLiteral("Extension \"%1\" already registered with viewer \"%2\"\nWould you like "
                                 "to register it with viewer \"%3\"?")
                      .arg(extension, viewer.name, shown.name),
                .caption = warningTitle,
                .style = pf::ui::MB_YESNO | pf::ui::MB_ICONEXCLAMATION,
                .owner = this });
            // Anything but Yes leaves the extension with its present viewer and opens the row
            // again for another try.
            if (answer != pf::ui::IDYES) {
                restore();
                reopen();
                return;
            }
            // The extension moves over: it leaves its former viewer here and joins the shown one
            // in storeShown. Only the inner list changes, so the reference shown stays valid.
            viewer.extensions.removeAt(at);
            break;
        }
    }
    m_editPending = false;
    m_filling = true;
    // Shows the accepted form in place of the typed text. storeShown reads the rows, so this has
    // to come first.
    item->setText(extension);
    m_filling = false;
    storeShown();
    // The empty row was just used, so a new one follows. With txt, log and a blank row, typing ini
    // in row 2 stores three extensions and adds row 3.
    if (row == m_extensions->count() - 1) {
        m_filling = true;
        addEmptyRow();
        m_filling = false;
    }
    OnDataChanged(0);
}

bool CDP_Options_Extensions::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_extensions && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
        const int row = m_extensions->currentRow();
        // The last row is the empty one for new entries and cannot be deleted.
        if (row >= 0 && row + 1 < m_extensions->count()) {
            // takeItem gives up ownership, so the item is deleted here; storeShown then saves the
            // remaining rows.
            delete m_extensions->takeItem(row);
            storeShown();
            OnDataChanged(0);
        }
        return true;
    }
    return CCtrlTab2DDlgPage::eventFilter(watched, event);
}
