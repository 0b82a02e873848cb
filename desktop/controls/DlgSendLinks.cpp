/*
 * Lets the user confirm or pick links before they are mailed: one section, a drawer's tree of
 * links, one headline or a feed's list. The dialogs share one course: the caller sets the fields,
 * DoModal copies them to the controls through OnInitDialog and shows the window, and accept writes
 * the checkbox back. The tree widget only reports requests to toggle or choose; the list dialogs
 * change the nodes or items behind the rows and then redraw the check marks from them. That data
 * is reached through plain pointers, so it has to outlive the dialog. MailHeadlinesWithDialogs
 * picks one of the headline dialogs and hands the outcome to the mail helpers.
 */
#include "desktop/controls/DlgSendLinks.h"

#include "desktop/controls/CtrlCaptionStatic.h"
#include "desktop/web/mail/MailLinks.h"
#include "platform/ui/ControlId.h"
#include "platform/ui/ModalResponder.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/Mail.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

#include <span>

namespace {

const QColor kDarkRed(128, 0, 0);
const QColor kNavy(0, 0, 128);
const QColor kBlue(0, 0, 255);
const QColor kPurple(128, 0, 128);

// Used for names, links and comments that come from outside the dialog. Plain text shows any
// markup in them literally, and the user can select the text with the mouse to copy it.
QLabel *colouredLabel(const QString &text, const QColor &colour, QWidget *parent, int id)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    pf::ui::setControlId(label, id);
    return label;
}

// Ids 1 and 2 let the buttons be found by control id, like the other controls.
QDialogButtonBox *okCancel(QDialog *dialog)
{
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    pf::ui::setControlId(buttons->button(QDialogButtonBox::Ok), 1);
    pf::ui::setControlId(buttons->button(QDialogButtonBox::Cancel), 2);
    // accept is virtual, so this connection reaches the override of the dialog passed in, and that
    // is where the checkbox is stored. Cancel goes to reject and stores nothing.
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

// Maps a node's state to a check mark: 1 is checked, 2 is partly checked, and 0 or another value
// is unchecked.
Qt::CheckState qtState(int state)
{
    return state == 1 ? Qt::Checked : state == 2 ? Qt::PartiallyChecked : Qt::Unchecked;
}

// Ctrl and Alt down with Shift up are the keys of the program's shortcuts.
bool isShortcutChord(Qt::KeyboardModifiers modifiers)
{
    return (modifiers & Qt::ControlModifier) && (modifiers & Qt::AltModifier)
        && !(modifiers & Qt::ShiftModifier);
}

// One toolbar entry for addListHeader. The id serves three ends: it finds the string when no text
// is given, names the action, and is the value passed to the command handler.
struct ToolButton
{
    int id;
    QStyle::StandardPixmap icon;
    bool checkable;
    // Empty: the string of the id.
    QString text = {};
};

// The banner across the dialog, then the list's caption with its flat
// toolbar at the right end; a button's tooltip is the text after the first
// line break of its command's string, at most 80 characters.
QToolBar *addListHeader(QDialog *dialog, QVBoxLayout *layout, const QString &banner, const QString &caption,
    int toolbarId, std::span<const ToolButton> buttons, const std::function<void(int)> &run, int bannerId = 0,
    int captionId = 0)
{
    auto *header = new CCtrlCaptionStatic(dialog);
    // An id of 0 means that the control gets none; the same holds for the caption below.
    if (bannerId)
        pf::ui::setControlId(header, bannerId);
    header->SetText(banner);
    header->SetIcon(dialog->style()->standardIcon(QStyle::SP_DirLinkIcon));
    layout->addWidget(header);
    auto *captionRow = new QHBoxLayout;
    auto *label = new QLabel(caption, dialog);
    if (captionId)
        pf::ui::setControlId(label, captionId);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, palette.color(QPalette::Highlight));
    label->setPalette(palette);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    captionRow->addWidget(label, 1);
    auto *toolbar = new QToolBar(dialog);
    toolbar->setObjectName(QString::number(toolbarId));
    toolbar->setIconSize(QSize(16, 16));
    for (const ToolButton &b : buttons) {
        // A text given by the caller wins over the string table.
        const QString text = b.text.isEmpty() ? pf::StringTable::text(b.id) : b.text;
        // For "Save\nStores the list" the cut is 4: the action is called "Save" and its tooltip is
        // "Stores the list". Without a line break the cut is -1, so left() returns the whole text
        // and the tooltip is set empty.
        const int cut = text.indexOf(QLatin1Char('\n'));
        QAction *a = toolbar->addAction(dialog->style()->standardIcon(b.icon), text.left(cut));
        // The dialogs' action(id) finds the action again by this name, so the two have to use the
        // same number format.
        a->setObjectName(QString::number(b.id));
        a->setToolTip(cut < 0 ? QString() : text.mid(cut + 1).left(80));
        a->setCheckable(b.checkable);
        // The lambda outlives the caller's button array, which is local to a constructor. It
        // therefore holds copies of the id and of the handler, not references.
        const int id = b.id;
        QObject::connect(a, &QAction::triggered, dialog, [run, id] { run(id); });
    }
    captionRow->addWidget(toolbar);
    layout->addLayout(captionRow);
    return toolbar;
}

} // namespace

// ---- one section

CDlgSendSectionLink::CDlgSendSectionLink(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QString::number(IDD));
    setWindowTitle(QStringLiteral("Send Section Link by Mail"));
    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Section:"), this), 0, 0, Qt::AlignTop);
    m_nameLabel = colouredLabel(QString(), kDarkRed, this, IDC_NAME);
    grid->addWidget(m_nameLabel, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Link:"), this), 1, 0, Qt::AlignTop);
    m_linkLabel = colouredLabel(QString(), kNavy, this, IDC_LINK);
    grid->addWidget(m_linkLabel, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Comment:"), this), 2, 0, Qt::AlignTop);
    m_commentLabel = colouredLabel(QString(), kDarkRed, this, IDC_COMMENT);
    grid->addWidget(m_commentLabel, 2, 1);
    m_include = new QCheckBox(QStringLiteral("Include comment into mail contents"), this);
    pf::ui::setControlId(m_include, IDC_INCLUDE_COMMENT);
    grid->addWidget(m_include, 3, 0, 1, 2);
    grid->addWidget(okCancel(this), 4, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    setMinimumWidth(420);
}

// Carries the fields into the controls, so they must be set before DoModal. Without a comment the
// box is disabled and cleared whatever m_includeComment says; pressing OK then stores false in it.
void CDlgSendSectionLink::OnInitDialog()
{
    m_nameLabel->setText(m_name);
    m_linkLabel->setText(m_link);
    m_commentLabel->setText(m_comment);
    const bool hasComment = !m_comment.isEmpty();
    m_include->setEnabled(hasComment);
    m_include->setChecked(hasComment && m_includeComment);
}

int CDlgSendSectionLink::DoModal()
{
    OnInitDialog();
    return pf::ui::execModal(this);
}

// Runs on OK only, so after Cancel m_includeComment still has the value it had before the dialog.
void CDlgSendSectionLink::accept()
{
    m_includeComment = m_include->isChecked();
    QDialog::accept();
}

// ---- the tree

CCtrlMailLinkTree::CCtrlMailLinkTree(QWidget *parent, Keys keys)
    : QTreeWidget(parent)
    , m_keys(keys)
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setAllColumnsShowFocus(true);
    setUniformRowHeights(true);
}

// Finds out whether the press hit the check box itself. A hit makes the row current and is
// reported as a request; the owning dialog decides what the new state is. Presses elsewhere, on
// the link column or with another button go to the base class.
void CCtrlMailLinkTree::mousePressEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    const QModelIndex index = indexAt(pos);
    if (index.isValid() && index.column() == 0 && event->button() == Qt::LeftButton) {
        QStyleOptionViewItem option;
        // This fills in only the settings common to the whole view. The rectangle and the features
        // of the row have to be added by hand, or the style could not tell where this row's box
        // lies.
        initViewItemOption(&option);
        option.rect = visualRect(index);
        option.features |= QStyleOptionViewItem::HasCheckIndicator;
        if (!index.data(Qt::DecorationRole).isNull())
            option.features |= QStyleOptionViewItem::HasDecoration;
        const QRect box = style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, this);
        if (box.contains(pos)) {
            setCurrentIndex(index);
            emit toggleRequested(itemFromIndex(index));
            // The base class is not given this press, as the request has already dealt with it.
            return;
        }
    }
    QTreeWidget::mousePressEvent(event);
}

// Turns keys into the same requests as the mouse, with one set of keys per list kind. Space
// toggles the current row in both; without a current row it falls through to the base class.
void CCtrlMailLinkTree::keyPressEvent(QKeyEvent *event)
{
    const Qt::KeyboardModifiers m = event->modifiers();
    if (m_keys == HeadlineKeys) {
        // Shift and Alt down with Ctrl up are left to the program.
        const bool chord = (m & Qt::ShiftModifier) && (m & Qt::AltModifier) && !(m & Qt::ControlModifier);
        if (!chord && event->key() == Qt::Key_Space && currentItem()) {
            emit toggleRequested(currentItem());
            return;
        }
        // S asks for all and D for none, with or without other modifiers except the chord above,
        // so Ctrl+S is taken here too. These letters therefore never reach the type-ahead search
        // of the base class.
        if (!chord && (event->key() == Qt::Key_S || event->key() == Qt::Key_D)) {
            emit chooseAllRequested(event->key() == Qt::Key_S);
            return;
        }
        QTreeWidget::keyPressEvent(event);
        return;
    }
    if (!isShortcutChord(m)) {
        if (event->key() == Qt::Key_Space && currentItem()) {
            emit toggleRequested(currentItem());
            return;
        }
        // Only plus and minus on the number pad choose all or none; the same signs on the main
        // keys go to the base class.
        if (event->modifiers() & Qt::KeypadModifier) {
            if (event->key() == Qt::Key_Plus || event->key() == Qt::Key_Minus) {
                emit chooseAllRequested(event->key() == Qt::Key_Plus);
                return;
            }
        }
    }
    QTreeWidget::keyPressEvent(event);
}

// ---- a drawer's or cabinet's sections

CDlgSendDrawerLinks::CDlgSendDrawerLinks(QWidget *parent, IconLookup icons)
    : QDialog(parent)
    , m_icons(std::move(icons))
{
    setObjectName(QString::number(IDD));
    setWindowTitle(QStringLiteral("Send Links by Mail"));
    auto *layout = new QVBoxLayout(this);
    // The checkable entries are the three filter switches; their marks are set later by
    // ShowSwitches.
    const ToolButton buttons[] = {
        { ID_SHOW_WEB, QStyle::SP_DriveNetIcon, true },
        { ID_SHOW_BOOKMARK_FOLDERS, QStyle::SP_DirLinkIcon, true },
        { ID_RSS_SECTIONS, QStyle::SP_FileDialogInfoView, false },
        { ID_SHOW_FEED_FOLDERS, QStyle::SP_FileDialogContentsView, true },
        { ID_SELECT_ALL, QStyle::SP_DialogApplyButton, false },
        { ID_DESELECT_ALL, QStyle::SP_DialogDiscardButton, false },
    };
    m_toolbar = addListHeader(this, layout,
        QStringLiteral("Send Drawer Links by Mail\nFrom the tree bellow select sections which "
                       "links should be send by mail"),
        QStringLiteral("Object List"), 795, buttons, [this](int id) { OnCommand(id); });

    m_tree = new CCtrlMailLinkTree(this);
    pf::ui::setControlId(m_tree, IDC_TREE);
    m_tree->setColumnCount(2);
    m_tree->setHeaderLabels(
        { pf::StringTable::text(IDS_MAIL_COLUMN_NAME), pf::StringTable::text(IDS_MAIL_COLUMN_LINK) });
    m_tree->header()->resizeSection(0, 250);
    m_tree->setMinimumSize(560, 260);
    layout->addWidget(m_tree, 1);
    connect(m_tree, &CCtrlMailLinkTree::toggleRequested, this, &CDlgSendDrawerLinks::ToggleItem);
    connect(m_tree, &CCtrlMailLinkTree::chooseAllRequested, this,
        [this](bool choose) { OnCommand(choose ? ID_SELECT_ALL : ID_DESELECT_ALL); });
    // In this dialog the tree does not handle S and D itself. The shortcuts belong to the window,
    // so they also work while the checkbox or a button has the focus.
    auto *selectAll = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_S), this);
    connect(selectAll, &QShortcut::activated, this, [this] { OnCommand(ID_SELECT_ALL); });
    auto *deselectAll = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_D), this);
    connect(deselectAll, &QShortcut::activated, this, [this] { OnCommand(ID_DESELECT_ALL); });

    m_include = new QCheckBox(QStringLiteral("Include comment into mail contents"), this);
    pf::ui::setControlId(m_include, IDC_INCLUDE_COMMENT);
    layout->addWidget(m_include);
    layout->addWidget(okCancel(this));
}

QAction *CDlgSendDrawerLinks::action(int id) const
{
    return m_toolbar->findChild<QAction *>(QString::number(id));
}

// Reads back the pointer that AddItem stored on the row. The row does not own the node, so nodes
// must not be deleted while the tree still shows them. A null item gives null, and callers test
// for it.
MailLinkNode *CDlgSendDrawerLinks::nodeOf(const QTreeWidgetItem *item)
{
    return item ? static_cast<MailLinkNode *>(item->data(0, Qt::UserRole).value<void *>()) : nullptr;
}

// Adds the node and, by recursion, everything below it; a null parent makes it a top-level row.
// Only link records fill the second column and get the link colours, while groups show just their
// name. The icon lookup is optional.
QTreeWidgetItem *CDlgSendDrawerLinks::AddItem(MailLinkNode *node, QTreeWidgetItem *parent)
{
    auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_tree);
    item->setText(0, node->name);
    item->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void *>(node)));
    if (m_icons)
        item->setIcon(0, m_icons(node->guid));
    if (node->kind == MailLinkNode::LinkRecord) {
        item->setText(1, node->address);
        item->setForeground(0, kNavy);
        item->setForeground(1, kBlue);
    }
    for (const auto &child : node->children)
        AddItem(child.get(), item);
    return item;
}

// Fills the tree once. A further call returns at once, so the rows, choices and filters of an
// earlier showing remain; a call without a root does nothing and leaves a later call free to fill
// the tree.
void CDlgSendDrawerLinks::OnInitDialog()
{
    if (m_filled || !m_root)
        return;
    m_filled = true;
    m_include->setChecked(m_includeComment);
    QTreeWidgetItem *top = AddItem(m_root, nullptr);
    // Every opening fill starts with the whole tree chosen, before the filters are applied.
    m_root->SetChecked(1);
    m_tree->setCurrentItem(top);
    top->setExpanded(true);
    m_tree->expandAll();
    // The link column takes what the name column's 250 pixels leave: a viewport of 600 gives 350.
    // At 250 or less nothing would be left, so 300 is used and the tree scrolls.
    const int width = m_tree->viewport()->width() > 250 ? m_tree->viewport()->width() - 250 : 300;
    m_tree->header()->resizeSection(1, width);
    // Needed even though ApplyFilters follows: that one redraws marks only if a filter changed
    // some record, and a row shows no check box until its state has been set once.
    RefreshStates(top);
    ApplyFilters();
}

int CDlgSendDrawerLinks::DoModal()
{
    OnInitDialog();
    return pf::ui::execModal(this);
}

// Copies the state of each node to its row, from the given item downwards. The marks are never
// read back from the rows, so this has to follow each change to the nodes.
void CDlgSendDrawerLinks::RefreshStates(QTreeWidgetItem *item)
{
    if (const MailLinkNode *node = nodeOf(item))
        item->setCheckState(0, qtState(node->GetCheckState()));
    for (int i = 0; i < item->childCount(); ++i)
        RefreshStates(item->child(i));
}

// Brings a row and its subtree in line with the three switches. A link record that is filtered out
// is both hidden and marked excluded. The result tells whether any record's excluded mark changed,
// so that the caller can skip redrawing.
bool CDlgSendDrawerLinks::FilterItem(QTreeWidgetItem *item)
{
    MailLinkNode *node = nodeOf(item);
    if (!node)
        return false;
    bool changed = false;
    if (node->kind == MailLinkNode::LinkRecord) {
        // Records of a link kind other than 1, 2 or 3 have no switch and stay visible.
        bool shown = true;
        if (node->linkKind == 1)
            shown = m_showWeb;
        else if (node->linkKind == 2)
            shown = m_showBookmarkFolders;
        else if (node->linkKind == 3)
            shown = m_showFeedFolders;
        // Compared before the mark is overwritten on the next line; the other way round it would
        // never report a change.
        changed = node->excluded != (shown ? 0 : 1);
        node->excluded = shown ? 0 : 1;
        item->setHidden(!shown);
        return changed;
    }
    // The recursive call stands on the left of the "or" on purpose: with the operands swapped, the
    // first change found would stop the remaining children from being filtered.
    for (int i = 0; i < item->childCount(); ++i)
        changed = FilterItem(item->child(i)) || changed;
    // Asked after the children have been visited, when their excluded marks are up to date. A
    // group with nothing left to select disappears along with its records.
    item->setHidden(node->CountSelectable() == 0);
    return changed;
}

void CDlgSendDrawerLinks::ApplyFilters()
{
    // Each override cursor is stacked, so it must be restored exactly once; an early return added
    // between the two calls would leave the wait cursor on.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (QTreeWidgetItem *top = m_tree->topLevelItem(0)) {
        if (FilterItem(top))
            RefreshStates(top);
    }
    QApplication::restoreOverrideCursor();
    ShowSwitches();
}

// Sets the buttons from the fields, which matters on the first fill when nothing has been clicked.
// setChecked does not emit triggered, so this cannot run OnCommand again.
void CDlgSendDrawerLinks::ShowSwitches()
{
    action(ID_SHOW_WEB)->setChecked(m_showWeb);
    action(ID_SHOW_BOOKMARK_FOLDERS)->setChecked(m_showBookmarkFolders);
    action(ID_SHOW_FEED_FOLDERS)->setChecked(m_showFeedFolders);
}

// The common entry for the toolbar, the shortcuts and the tree's choose-all requests. A filter
// command flips its field first, because ApplyFilters reads the fields and not the buttons.
void CDlgSendDrawerLinks::OnCommand(int id)
{
    switch (id) {
    case ID_SHOW_WEB:
        m_showWeb = !m_showWeb;
        ApplyFilters();
        break;
    case ID_SHOW_BOOKMARK_FOLDERS:
        m_showBookmarkFolders = !m_showBookmarkFolders;
        ApplyFilters();
        break;
    case ID_SHOW_FEED_FOLDERS:
        m_showFeedFolders = !m_showFeedFolders;
        ApplyFilters();
        break;
    case ID_SELECT_ALL:
    case ID_DESELECT_ALL:
        if (m_root) {
            m_root->SetChecked(id == ID_SELECT_ALL ? 1 : 0);
            if (QTreeWidgetItem *top = m_tree->topLevelItem(0))
                RefreshStates(top);
        }
        break;
    default: // ID_RSS_SECTIONS has no effect.
        break;
    }
}

// A checked node is cleared; an unchecked or partly checked one becomes checked, so state 2 goes
// to 1 and the next toggle to 0.
void CDlgSendDrawerLinks::ToggleItem(QTreeWidgetItem *item)
{
    MailLinkNode *node = nodeOf(item);
    if (!node)
        return;
    node->SetChecked(node->GetCheckState() == 1 ? 0 : 1);
    QTreeWidgetItem *top = item;
    // Climbs to the top row and redraws from there, since the change can alter the marks of the
    // groups above as well as those of the rows below.
    while (top->parent())
        top = top->parent();
    RefreshStates(top);
}

void CDlgSendDrawerLinks::accept()
{
    m_includeComment = m_include->isChecked();
    QDialog::accept();
}

// ---- one headline

CDlgSendHeadlineLink::CDlgSendHeadlineLink(QWidget *parent, const HeadlineMailLook &look)
    : QDialog(parent)
{
    // The window number and the control ids come from the look, so the same dialog can appear
    // under different numbers.
    setObjectName(QString::number(look.dialog));
    setWindowTitle(QStringLiteral("Send Headline Link by Mail"));
    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Headline:"), this), 0, 0, Qt::AlignTop);
    m_titleLabel = colouredLabel(QString(), kDarkRed, this, look.title);
    grid->addWidget(m_titleLabel, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Link:"), this), 1, 0, Qt::AlignTop);
    m_linkLabel = colouredLabel(QString(), kNavy, this, look.link);
    grid->addWidget(m_linkLabel, 1, 1);
    m_include = new QCheckBox(QStringLiteral("Include description into mail contents"), this);
    pf::ui::setControlId(m_include, look.include);
    grid->addWidget(m_include, 2, 0, 1, 2);
    grid->addWidget(okCancel(this), 3, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    setMinimumWidth(420);
}

// Like the section dialog, but the caller states through m_hasDescription whether there is a
// description, as the text itself is not shown here.
void CDlgSendHeadlineLink::OnInitDialog()
{
    m_titleLabel->setText(m_title);
    m_linkLabel->setText(m_link);
    m_include->setEnabled(m_hasDescription);
    m_include->setChecked(m_hasDescription && m_includeDescription);
}

int CDlgSendHeadlineLink::DoModal()
{
    OnInitDialog();
    return pf::ui::execModal(this);
}

void CDlgSendHeadlineLink::accept()
{
    m_includeDescription = m_include->isChecked();
    QDialog::accept();
}

// ---- a feed's headlines

CDlgSendHeadlineLinks::CDlgSendHeadlineLinks(QWidget *parent, const HeadlineListMailLook &look)
    : QDialog(parent)
    , m_look(look)
{
    setObjectName(QString::number(look.dialog));
    setWindowTitle(QStringLiteral("Send Links by Mail"));
    auto *layout = new QVBoxLayout(this);
    // The command ids also come from the look, so OnCommand compares with m_look and not with
    // constants.
    const ToolButton buttons[] = {
        { look.deselectAll, QStyle::SP_DialogDiscardButton, false, look.deselectText },
        { look.selectAll, QStyle::SP_DialogApplyButton, false, look.selectText },
    };
    // Banner, column titles and button texts in the look are optional; an empty one falls back to
    // the standard wording.
    const QString banner = !look.banner.isEmpty()
        ? look.banner
        : QStringLiteral(
            "Send RSS Feed Links by Mail\nSelect from the list bellow headlines which links should "
            "be send by mail");
    m_toolbar = addListHeader(
        this, layout, banner, QStringLiteral("Headline List"), 628, buttons,
        [this](int id) { OnCommand(id); }, look.bannerId, look.captionId);
    m_list = new CCtrlMailLinkTree(this, CCtrlMailLinkTree::HeadlineKeys);
    pf::ui::setControlId(m_list, look.list);
    m_list->setColumnCount(2);
    m_list->setRootIsDecorated(false);
    m_list->setHeaderLabels({ look.titleColumn.isEmpty()
            ? pf::StringTable::text(IDS_MAIL_COLUMN_HEADLINE_TITLE)
            : look.titleColumn,
        look.linkColumn.isEmpty() ? pf::StringTable::text(IDS_MAIL_COLUMN_HEADLINE_LINK) : look.linkColumn });
    // Each column half of the width.
    m_list->header()->setSectionResizeMode(QHeaderView::Stretch);
    m_list->setMinimumSize(560, 260);
    layout->addWidget(m_list, 1);
    connect(m_list, &CCtrlMailLinkTree::toggleRequested, this, &CDlgSendHeadlineLinks::ToggleItem);
    connect(m_list, &CCtrlMailLinkTree::chooseAllRequested, this,
        [this](bool choose) { OnCommand(choose ? m_look.selectAll : m_look.deselectAll); });
    m_include = new QCheckBox(QStringLiteral("Include description into mail contents"), this);
    pf::ui::setControlId(m_include, look.include);
    layout->addWidget(m_include);
    m_buttons = okCancel(this);
    layout->addWidget(m_buttons);
}

QAction *CDlgSendHeadlineLinks::action(int id) const
{
    return m_toolbar->findChild<QAction *>(QString::number(id));
}

QPushButton *CDlgSendHeadlineLinks::okButton() const
{
    return m_buttons->button(QDialogButtonBox::Ok);
}

// Fills the list once from m_items, with the marks taken from each item's checked value. Without
// items it returns before setting m_filled, so a later call can still fill it.
void CDlgSendHeadlineLinks::OnInitDialog()
{
    if (m_filled || !m_items)
        return;
    m_filled = true;
    m_include->setChecked(m_includeDescription);
    for (size_t i = 0; i < m_items->size(); ++i) {
        const HeadlineMailItem &h = (*m_items)[i];
        auto *row = new QTreeWidgetItem(m_list, { h.title, h.link });
        // The row remembers its item by position: row data 3 means (*m_items)[3]. The vector must
        // therefore not be reordered or shortened while the dialog is in use.
        row->setData(0, Qt::UserRole, qulonglong(i));
        row->setForeground(0, kPurple);
        row->setForeground(1, kBlue);
    }
    if (m_list->topLevelItemCount() > 0)
        m_list->setCurrentItem(m_list->topLevelItem(0));
    RefreshStates();
}

int CDlgSendHeadlineLinks::DoModal()
{
    OnInitDialog();
    return pf::ui::execModal(this);
}

// Redraws the marks from the items and allows OK only while at least one is chosen: marks 0, 0, 1
// enable it, and clearing the last one disables it. An empty list disables it too.
void CDlgSendHeadlineLinks::RefreshStates()
{
    bool any = false;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        QTreeWidgetItem *row = m_list->topLevelItem(i);
        const bool on = (*m_items)[size_t(row->data(0, Qt::UserRole).toULongLong())].checked != 0;
        row->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
        any = any || on;
    }
    okButton()->setEnabled(any);
}

// Sets all items at once and ignores ids other than the two of the look. The marks are written
// straight to the caller's items, so they are not undone by Cancel.
void CDlgSendHeadlineLinks::OnCommand(int id)
{
    if (!m_items || (id != m_look.selectAll && id != m_look.deselectAll))
        return;
    for (HeadlineMailItem &h : *m_items)
        h.checked = id == m_look.selectAll ? 1 : 0;
    RefreshStates();
}

void CDlgSendHeadlineLinks::ToggleItem(QTreeWidgetItem *row)
{
    if (!row || !m_items)
        return;
    HeadlineMailItem &h = (*m_items)[size_t(row->data(0, Qt::UserRole).toULongLong())];
    h.checked = h.checked ? 0 : 1;
    RefreshStates();
}

void CDlgSendHeadlineLinks::accept()
{
    m_includeDescription = m_include->isChecked();
    QDialog::accept();
}

// Asks the user and sends: one item gets the simple confirmation, two or more get the list. It
// returns false without a dialog if there are no items or no place for the option, and false on
// Cancel; otherwise it returns the mail helper's result.
bool MailHeadlinesWithDialogs(QWidget *owner, std::vector<HeadlineMailItem> &items, int *includeDescription,
    const std::function<bool(const QString &subject, const QString &text)> &send)
{
    if (items.empty() || !includeDescription)
        return false;
    if (items.size() == 1) {
        const HeadlineMailItem &one = items.front();
        CDlgSendHeadlineLink dialog(owner);
        dialog.m_title = one.title;
        dialog.m_link = one.link;
        dialog.m_hasDescription = !one.description.isEmpty();
        dialog.m_includeDescription = *includeDescription != 0;
        if (dialog.DoModal() != QDialog::Accepted)
            return false;
        // Without a description the box was forced off, which is no choice of the user. The
        // caller's setting is kept then: a 1 stays 1 although the dialog ends with false.
        if (dialog.m_hasDescription)
            *includeDescription = dialog.m_includeDescription ? 1 : 0;
        return linkmail::SendSectionLinkMail(
            one.title, one.link, dialog.m_includeDescription ? one.description : QString(), send);
    }
    CDlgSendHeadlineLinks dialog(owner);
    // The dialog works on the caller's vector itself, so the marks made in it are already in items
    // when the mail is put together below.
    dialog.m_items = &items;
    dialog.m_includeDescription = *includeDescription != 0;
    if (dialog.DoModal() != QDialog::Accepted)
        return false;
    *includeDescription = dialog.m_includeDescription ? 1 : 0;
    // The option has been handed back before this call, so the caller keeps the user's choice even
    // if sending returns false.
    return linkmail::SendHeadlineMail(items, dialog.m_includeDescription, send);
}
