/*
 * Builds the popup killer's settings pages (general options, four pattern lists and a log)
 * together with the modal dialog that adds a filter from an open window. The pages edit their own
 * copies of the data: CPopupPages::fill loads those from the manager, and CPopupPages::save writes
 * back just the pages whose m_bChanged is set. Toolbar buttons and keys both end in a page's
 * OnCommand, which has to check its own preconditions because keys don't pass through the enabled
 * state of a QAction. Code that fills controls holds a flag so that the change signals it causes
 * are not taken for user edits. The registration function at the end hands the page set and the
 * dialog to the manager as factories.
 */
#include "desktop/web/ui/PopupPages.h"
#include "desktop/panels/PanelPageTabs.h"

#include "commands/CommandIds.h"
#include "desktop/controls/CtrlTab2D.h"
#include "desktop/controls/CtrlTab2DDlg.h"
#include "desktop/manager/ZRO_DesktopManager.h"
#include "desktop/panels/ZR_PanelApp.h"
#include "desktop/web/ui/BrowserWindowList.h"
#include "desktop/web/ui/WB_MainFrame.h"
#include "desktop/web/ui/WB_View.h"
#include "platform/core/IUserPrompts.h"
#include "platform/registry/Profile.h"
#include "platform/ui/ControlId.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalResponder.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/VrDesktop.h"
#include "strings/VrToolbars.h"

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QStyle>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace popup;
using namespace popuppages;
using pf::StringTable;

namespace {

// Profile section and value that hold the last used folder. Loading, merging and saving lists and
// saving the log all share this one value.
const QString kSettings = QStringLiteral("Settings");
const QString kExportDir = QStringLiteral("Popup Manager Export Dir");

// Returns a reference to a static holder, so setPathChooser can replace the default at run time.
// The default runs a QFileDialog and gives an empty string on cancel, which callers read as "do
// nothing".
PathChooser &pathChooser()
{
    static PathChooser chooser
        = [](QWidget *owner, bool save, const QString &filter, const QString &ext, const QString &folder) {
              QFileDialog dialog(owner, QString(), folder, filter);
              dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
              dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
              // QFileDialog appends this suffix when the typed name has none, so a list saved as
              // "mine" becomes "mine.zrp".
              dialog.setDefaultSuffix(ext);
              return pf::ui::execModal(&dialog) == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
                  ? dialog.selectedFiles().constFirst()
                  : QString();
          };
    return chooser;
}

// Holds an empty function until setShortcutText fills it, so it must be tested before it is
// called.
std::function<QString(unsigned)> &shortcutText()
{
    static std::function<QString(unsigned)> text;
    return text;
}

// "Text (*.x)|*.x|All (*.*)|*.*||" as a Qt file-dialog filter.
QString qtFilter(int id)
{
    // For the string above, skipping empty parts leaves four: label, pattern, label, pattern. The
    // loop keeps parts 0 and 2, giving "Text (*.x);;All (*.*)". Qt reads the patterns from the
    // parentheses, so each label has to contain its own. A trailing label without a pattern is
    // dropped by the i + 1 test.
    const QStringList parts = StringTable::text(id).split(QLatin1Char('|'), Qt::SkipEmptyParts);
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2)
        out << parts[i];
    return out.join(QStringLiteral(";;"));
}

// A file chosen in one of the pages' dialogs; its folder is remembered as
// the export folder.
QString choosePath(QWidget *owner, bool save, int filterId, const QString &ext)
{
    pf::Profile &profile = pf::Profile::program();
    const QString folder = profile.GetProfileString(kSettings, kExportDir, QString());
    // The chooser is looked up on each call, so a replacement set later takes effect at once. A
    // cancelled choice leaves the remembered folder as it was.
    const QString path = pathChooser()(owner, save, qtFilter(filterId), ext, folder);
    if (!path.isEmpty())
        profile.WriteProfileString(kSettings, kExportDir, QFileInfo(path).absolutePath());
    return path;
}

// A flat toolbar of commands (0: a separator); each tooltip is its string's
// text after the line break.
QToolBar *commandBar(
    QWidget *page, int toolbarId, std::initializer_list<int> ids, std::function<void(int)> run)
{
    // The bar is a child of the page and the actions are children of the bar. The pages'
    // action(id) depends on this: it searches the bar for a QAction whose object name is the id in
    // decimal.
    auto *bar = new QToolBar(page);
    bar->setObjectName(QString::number(toolbarId));
    bar->setIconSize(QSize(16, 15));
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (int id : ids) {
        if (id == 0) {
            bar->addSeparator();
            continue;
        }
        const QString text = StringTable::text(id);
        QAction *a = bar->addAction(text.section(QLatin1Char('\n'), 0, 0));
        a->setObjectName(QString::number(id));
        a->setToolTip(CCtrlTab2DDlgPage::toolTipText(id));
        // Each connection keeps its own copy of run and the id. The page is the context object, so
        // the connection ends with the page and run can't be called on a destroyed one.
        QObject::connect(a, &QAction::triggered, page, [run, id] { run(id); });
    }
    return bar;
}

// A key of the page, caught before its controls.
void pageKey(QWidget *page, const QKeySequence &key, std::function<void()> run)
{
    auto *s = new QShortcut(key, page);
    // The key works while the focus is in the page or one of its children, so two pages of the
    // same dialog can use the same key for different commands.
    s->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(s, &QShortcut::activated, page, std::move(run));
}

// The caption line: a text in the highlight colour and the toolbar at its
// right end.
QHBoxLayout *captionLine(QWidget *page, QLabel *caption, QToolBar *bar)
{
    QPalette palette = caption->palette();
    // The colour is copied from the label's own palette, so it follows the theme in force when the
    // page is built.
    palette.setColor(QPalette::WindowText, palette.color(QPalette::Highlight));
    caption->setPalette(palette);
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    auto *line = new QHBoxLayout;
    // The stretch of 1 gives the caption all spare width, which pushes the toolbar to the right
    // edge. The returned layout has no owner until the caller passes it to addLayout.
    line->addWidget(caption, 1);
    line->addWidget(bar);
    Q_UNUSED(page);
    return line;
}

// The order of the items matters to callers: they read index 1 as "enabled" or as the exclusions
// list.
QComboBox *choiceBox(QWidget *page, int id, const QStringList &items)
{
    auto *box = new QComboBox(page);
    box->addItems(items);
    pf::ui::setControlId(box, id);
    return box;
}

int listTitleId(int kind)
{
    switch (kind) {
    case UrlBlackList:
        return IDS_POPUP_URL_BLACK_LIST;
    case TitleBlackList:
        return IDS_POPUP_TITLE_BLACK_LIST;
    case UrlExclusions:
        return IDS_POPUP_URL_EXCLUSION_LIST;
    default:
        return IDS_POPUP_TITLE_EXCLUSION_LIST;
    }
}

// Swaps black list and exclusions but keeps what is matched, URL or title. Applying it twice gives
// the starting kind, so the constructor of CPopupPages links the pages in both directions with a
// single loop.
int counterpartOf(int kind)
{
    switch (kind) {
    case UrlBlackList:
        return UrlExclusions;
    case UrlExclusions:
        return UrlBlackList;
    case TitleBlackList:
        return TitleExclusions;
    default:
        return TitleBlackList;
    }
}

// Returns true without asking once confirmation is switched off. The "don't show" choice is stored
// whatever the answer was, while the return value depends on the answer alone.
bool askRemoveEntry(CZRO_PopupManager *manager)
{
    if (!manager->confirmRemoveEntry())
        return true;
    bool dontShow = false;
    const int answer
        = manager->prompts().askDontShow({ .text = StringTable::text(IDS_REMOVE_ENTRY_QUESTION),
                                             .textId = IDS_REMOVE_ENTRY_QUESTION,
                                             .style = pf::ui::MB_YESNO | pf::ui::MB_ICONQUESTION },
            &dontShow);
    if (dontShow)
        manager->setConfirmRemoveEntry(false);
    return answer == pf::ui::IDYES;
}

// Works like askRemoveEntry but with its own setting. It is asked for a single browser window;
// killing all windows has a separate question and closing a page tab asks nothing here.
bool askClosePopup(CZRO_PopupManager *manager)
{
    if (!manager->confirmClosePopup())
        return true;
    bool dontShow = false;
    const int answer
        = manager->prompts().askDontShow({ .text = StringTable::text(IDS_CLOSE_POPUP_QUESTION),
                                             .textId = IDS_CLOSE_POPUP_QUESTION,
                                             .style = pf::ui::MB_YESNO | pf::ui::MB_ICONQUESTION },
            &dontShow);
    if (dontShow)
        manager->setConfirmClosePopup(false);
    return answer == pf::ui::IDYES;
}

struct OptionItem
{
    // String id of the row's label. The next id, text + 1, must be its tooltip, so the two strings
    // have to stay consecutive.
    int text;
    // Index into PopupOptions. It is stored in the tree row and later used directly as a
    // subscript, so it must lie within that container.
    int option;
};
struct OptionGroup
{
    const char *name;
    // An initializer_list doesn't own its elements. The table that uses this type is a static
    // built in place, which keeps the nested arrays alive as long as the table.
    std::initializer_list<OptionItem> items;
};

} // namespace

void popuppages::setPathChooser(PathChooser chooser)
{
    pathChooser() = std::move(chooser);
}

// The general page reads these texts once, in its constructor, so the function has to be set
// before the pages are built. Setting it later doesn't change a page that already exists.
void popuppages::setShortcutText(std::function<QString(unsigned)> text)
{
    shortcutText() = std::move(text);
}

// ---- General

CDP_PopupGeneral::CDP_PopupGeneral(CZRO_PopupManager *manager)
    : CCtrlTab2DDlgPage(IDD)
    , m_manager(manager)
{
    setObjectName(QString::number(IDD));
    auto *layout = new QVBoxLayout(this);
    m_toolbar
        = commandBar(this, 770, { ID_ADD_FILTER, 0, ID_LOAD_FILTERS, ID_MERGE_FILTERS, 0, ID_SAVE_FILTERS },
            [this](int id) { OnCommand(id); });
    layout->addLayout(captionLine(this, new QLabel(QStringLiteral("Settings"), this), m_toolbar));
    m_enabled = choiceBox(this, IDC_ENABLED,
        { QStringLiteral("Popup Killer Disabled"), QStringLiteral("Popup Killer Enabled") });
    // fill() also moves the index and would trigger this signal. The m_filling test keeps loading
    // the page from marking it as changed.
    connect(m_enabled, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_filling)
            OnDataChanged();
    });
    layout->addWidget(m_enabled);
    m_tree = new QTreeWidget(this);
    pf::ui::setControlId(m_tree, IDC_OPTIONS);
    m_tree->setHeaderHidden(true);
    // Each group becomes a top-level row and each item a checkable child. A new option needs just
    // an entry here, since both the itemChanged handler and fill() find the option through the
    // row's user data.
    static const OptionGroup groups[] = {
        { "Sound Effects", { { IDS_POPUP_OPT_SOUND, SoundOnKill } } },
        { "Auto-remove Popup Windows",
            { { IDS_POPUP_OPT_LOADING, KillWhileLoading }, { IDS_POPUP_OPT_CLOSED, KillAfterClose },
                { IDS_POPUP_OPT_AUTO, KillAutomatic } } },
        { "Remove Popup Windows by Filter",
            { { IDS_POPUP_OPT_URL, FilterByUrl }, { IDS_POPUP_OPT_TITLE, FilterByTitle },
                { IDS_POPUP_OPT_BARS, KillAllBarsHidden } } },
        { "Window Attribute Overrides",
            { { IDS_POPUP_OPT_TOOLBAR, AlwaysShowToolbar }, { IDS_POPUP_OPT_MENUBAR, AlwaysShowMenubar },
                { IDS_POPUP_OPT_ADDRESSBAR, AlwaysShowAddressbar },
                { IDS_POPUP_OPT_STATUSBAR, AlwaysShowStatusbar },
                { IDS_POPUP_OPT_RESIZABLE, AlwaysResizable } } },
    };
    for (const OptionGroup &g : groups) {
        auto *group = new QTreeWidgetItem(m_tree, { QString::fromLatin1(g.name) });
        for (const OptionItem &o : g.items) {
            auto *item = new QTreeWidgetItem(group, { StringTable::text(o.text) });
            item->setToolTip(0, StringTable::text(o.text + 1));
            item->setData(0, Qt::UserRole, o.option);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(0, Qt::Unchecked);
        }
        group->setExpanded(true);
    }
    m_tree->setCurrentItem(m_tree->topLevelItem(0));
    // Connected after the rows are built, so setting their first check state doesn't reach the
    // handler. Group rows have no parent and carry no option index, which is why they are skipped.
    connect(m_tree, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *item) {
        if (m_filling || !item->parent())
            return;
        // The page's copy is updated right away, but the manager sees it when CPopupPages::save
        // calls options().
        m_options[size_t(item->data(0, Qt::UserRole).toInt())] = item->checkState(0) == Qt::Checked ? 1 : 0;
        OnDataChanged();
    });
    layout->addWidget(m_tree, 1);
    layout->addWidget(new QLabel(QStringLiteral("Available Commands and Shortcuts"), this));
    auto *commands = new QTreeWidget(this);
    pf::ui::setControlId(commands, IDC_COMMANDS);
    commands->setRootIsDecorated(false);
    commands->setHeaderLabels(
        { StringTable::text(IDS_POPUP_COLUMN_COMMANDS), StringTable::text(IDS_SHORTCUT_COLUMN) });
    for (unsigned id : { ID_POPUP_MANAGER, ID_ENABLE_DISABLE_POPUP_KILLER, ID_ADD_POPUP_FILTER }) {
        const QString name = pf::commandSubString(StringTable::text(int(id)), 2);
        // Without a text provider the shortcut column stays empty. The list is for information and
        // has no handlers.
        new QTreeWidgetItem(commands, { name, shortcutText() ? shortcutText()(id) : QString() });
    }
    commands->header()->resizeSection(0, 260);
    commands->setMaximumHeight(90);
    layout->addWidget(commands);
    layout->addWidget(
        new QLabel(QStringLiteral("To assign or change shortcuts use \"Shortcut-Manager\""), this));

    pageKey(this, QKeySequence(Qt::Key_Insert), [this] { OnCommand(ID_ADD_FILTER); });
    pageKey(this, QKeySequence(Qt::CTRL | Qt::Key_L), [this] { OnCommand(ID_LOAD_FILTERS); });
    // M and S can be plain letters because this page has no text field in which they could be
    // typed.
    pageKey(this, QKeySequence(Qt::Key_M), [this] { OnCommand(ID_MERGE_FILTERS); });
    pageKey(this, QKeySequence(Qt::Key_S), [this] { OnCommand(ID_SAVE_FILTERS); });
}

bool CDP_PopupGeneral::OnInitDialog()
{
    m_bReady = true;
    return true;
}

QAction *CDP_PopupGeneral::action(int id) const
{
    return m_toolbar->findChild<QAction *>(QString::number(id));
}

// m_options is assigned before the loop because the loop reads the check states from it. With
// m_filling set, neither the combo box nor the tree can write back into m_options or mark the page
// as changed.
void CDP_PopupGeneral::fill(bool enabled, const PopupOptions &options)
{
    m_filling = true;
    m_options = options;
    m_enabled->setCurrentIndex(enabled ? 1 : 0);
    for (int g = 0; g < m_tree->topLevelItemCount(); ++g) {
        QTreeWidgetItem *group = m_tree->topLevelItem(g);
        for (int i = 0; i < group->childCount(); ++i) {
            QTreeWidgetItem *item = group->child(i);
            const bool on = m_options[size_t(item->data(0, Qt::UserRole).toInt())] != 0;
            item->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
        }
    }
    m_filling = false;
}

bool CDP_PopupGeneral::enabledChoice() const
{
    return m_enabled->currentIndex() == 1;
}

void CDP_PopupGeneral::OnCommand(int id)
{
    switch (id) {
    case ID_ADD_FILTER:
        m_manager->AddFilterDialog();
        break;
    case ID_LOAD_FILTERS:
    case ID_MERGE_FILTERS: {
        const bool replace = id == ID_LOAD_FILTERS;
        // Replacing asks first, before a file is chosen, and a refusal ends the command. Merging
        // skips the question. Both then go through the same import, told apart by the replace
        // flag.
        if (replace && !m_manager->AskReplaceLists())
            break;
        const QString path = choosePath(this, false, IDS_POPUP_LIST_FILTER, QStringLiteral("zrp"));
        if (!path.isEmpty())
            m_manager->ImportLists(path, replace);
        break;
    }
    case ID_SAVE_FILTERS: {
        const QString path = choosePath(this, true, IDS_POPUP_LIST_FILTER, QStringLiteral("zrp"));
        if (!path.isEmpty())
            m_manager->ExportLists(path);
        break;
    }
    default:
        break;
    }
}

// ---- filter lists

CDP_PopupFilterList::CDP_PopupFilterList(CZRO_PopupManager *manager, int kind)
    : CCtrlTab2DDlgPage(IDD)
    , m_manager(manager)
    , m_kind(kind)
{
    // The four list pages share one IDD, so the kind is added to keep their object names distinct.
    setObjectName(QStringLiteral("%1-%2").arg(IDD).arg(kind));
    auto *layout = new QVBoxLayout(this);
    const bool black = kind == UrlBlackList || kind == TitleBlackList;
    // Just one of the two move commands is put on the bar, according to the kind. For the other
    // one action() returns null, which OnKickIdle allows for.
    m_toolbar = commandBar(this, 760,
        { ID_LIST_ADD, ID_LIST_EDIT, ID_LIST_REMOVE, 0, ID_LIST_UP, ID_LIST_DOWN, 0,
            black ? ID_LIST_TO_EXCLUSIONS : ID_LIST_TO_BLACK_LIST, ID_LIST_CLEAR },
        [this](int id) { OnCommand(id); });
    auto *caption = new QLabel(StringTable::text(listTitleId(kind)), this);
    pf::ui::setControlId(caption, IDC_CAPTION);
    layout->addLayout(captionLine(this, caption, m_toolbar));
    m_list = new QTreeWidget(this);
    pf::ui::setControlId(m_list, IDC_LIST);
    m_list->setHeaderHidden(true);
    m_list->setRootIsDecorated(false);
    // Editing can begin only through startEdit, which sets m_editing first. If the view opened
    // editors by itself, the key filter and the itemChanged handler would not know that an edit is
    // running.
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(m_list, 1);
    connect(m_list, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *item) {
        // rebuild() and the in-place editor also change items. Those changes are handled by their
        // own code, so they are ignored here.
        if (m_building || m_editing)
            return;
        const int row = m_list->indexOfTopLevelItem(item);
        // The row being added is a placeholder whose entry endEdit erases and adds again, so its
        // check box is not followed.
        if (row < 0 || row >= int(m_entries.size()) || row == m_newRow)
            return;
        const bool on = item->checkState(0) == Qt::Checked;
        // itemChanged fires for changes other than the check box too, so the page is marked only
        // if the state really differs.
        if (m_entries[size_t(row)].on != on) {
            m_entries[size_t(row)].on = on;
            OnDataChanged();
        }
    });
    // The delegate sends closeEditor however an edit ends, with Enter, Escape or loss of focus, so
    // endEdit is the single place that settles the result. The text is taken from the editor
    // itself, before the editor goes away.
    connect(m_list->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
        [this](QWidget *editor, QAbstractItemDelegate::EndEditHint hint) {
            const auto *line = qobject_cast<QLineEdit *>(editor);
            // Escape keeps the old text (and drops a new row).
            endEdit(line && hint != QAbstractItemDelegate::RevertModelCache ? line->text() : QString(),
                hint == QAbstractItemDelegate::RevertModelCache);
        });

    // The page's keys, caught before the list sees them.
    m_list->installEventFilter(this);
}

bool CDP_PopupFilterList::eventFilter(QObject *watched, QEvent *event)
{
    // During an edit every key goes on to the base class, so that Delete, Space or Insert act in
    // the text field and not on the list.
    if (watched != m_list || (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        || editing())
        return CCtrlTab2DDlgPage::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    // Masking drops flags such as the keypad modifier. Delete on the numeric keypad therefore
    // still compares equal to NoModifier and works like the main key.
    const Qt::KeyboardModifiers mods
        = key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const bool black = m_kind == UrlBlackList || m_kind == TitleBlackList;
    // 0 means the key isn't ours, a positive value is a command id, and -1 stands for toggling the
    // current entry, which has no command.
    int id = 0;
    if (mods == Qt::NoModifier) {
        switch (key->key()) {
        case Qt::Key_Insert:
            id = ID_LIST_ADD;
            break;
        case Qt::Key_F2:
            id = ID_LIST_EDIT;
            break;
        case Qt::Key_Delete:
            id = ID_LIST_REMOVE;
            break;
        case Qt::Key_Space:
            id = -1;
            break;
        default:
            break;
        }
    } else if (mods == Qt::ControlModifier) {
        switch (key->key()) {
        case Qt::Key_Up:
            id = ID_LIST_UP;
            break;
        case Qt::Key_Down:
            id = ID_LIST_DOWN;
            break;
        case Qt::Key_M:
            id = black ? ID_LIST_TO_EXCLUSIONS : ID_LIST_TO_BLACK_LIST;
            break;
        case Qt::Key_Delete:
            id = ID_LIST_CLEAR;
            break;
        default:
            break;
        }
    }
    if (id == 0)
        return CCtrlTab2DDlgPage::eventFilter(watched, event);
    // Qt sends ShortcutOverride before it looks for a matching shortcut. Accepting it makes the
    // key arrive as an ordinary KeyPress, and the command runs then; acting here as well would run
    // it twice.
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    if (id > 0) {
        OnCommand(id);
    } else if (const int row = current(); row >= 0) {
        // The entry is changed first and the rows are rebuilt from it. The itemChanged handler is
        // silent during the rebuild, so the change has to be reported here.
        m_entries[size_t(row)].on = !m_entries[size_t(row)].on;
        rebuild(row);
        OnDataChanged();
    }
    return true;
}

// markChanged tests this flag to decide whether it has to save the list itself.
bool CDP_PopupFilterList::OnInitDialog()
{
    m_bReady = true;
    return true;
}

QAction *CDP_PopupFilterList::action(int id) const
{
    return m_toolbar->findChild<QAction *>(QString::number(id));
}

bool CDP_PopupFilterList::editing() const
{
    return m_editing;
}

// The row must already be the current one, because endEdit doesn't receive a row and asks
// current(). The flag is set before the editor opens so that its first key events are already let
// through.
void CDP_PopupFilterList::startEdit(int row)
{
    m_editing = true;
    m_list->editItem(m_list->topLevelItem(row), 0);
}

// Gives -1 when nothing is selected. OnCommand and endEdit test for that before they use it as an
// index.
int CDP_PopupFilterList::current() const
{
    QTreeWidgetItem *item = m_list->currentItem();
    return item ? m_list->indexOfTopLevelItem(item) : -1;
}

// Recreates all rows from m_entries, so row numbers and entry indexes match afterwards. Item
// pointers taken earlier are invalid after the clear, and the selection is lost with them, so
// callers pass the row to select. An index out of range, such as -1, selects nothing here.
void CDP_PopupFilterList::rebuild(int select)
{
    m_building = true;
    m_list->clear();
    for (const PopupFilterEntry &e : m_entries) {
        auto *item = new QTreeWidgetItem(m_list, { e.pattern });
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsEditable);
        item->setCheckState(0, e.on ? Qt::Checked : Qt::Unchecked);
    }
    if (select >= 0 && select < m_list->topLevelItemCount())
        m_list->setCurrentItem(m_list->topLevelItem(select));
    m_building = false;
}

void CDP_PopupFilterList::fill(const PopupFilterList &entries)
{
    m_entries = entries;
    m_newRow = -1;
    // A position left by goTo wins if it still fits the new list. With m_goTo 3 and three entries
    // it doesn't fit, and row 0 is used. For an empty list rebuild() ignores the 0.
    const int select = m_goTo >= 0 && m_goTo < int(m_entries.size()) ? m_goTo : 0;
    rebuild(select);
}

void CDP_PopupFilterList::clearEntries()
{
    m_entries.clear();
    rebuild(-1);
    markChanged();
}

// Keeps patterns unique without regard to case. A match is overwritten where it stands, with its
// on state, and otherwise the entry goes to the end. With "*ad*" and "*Shop*" in the list, adding
// "*shop*" replaces row 1 and the list still has two entries.
void CDP_PopupFilterList::addUnique(const PopupFilterEntry &entry, bool select)
{
    int at = -1;
    for (int i = int(m_entries.size()) - 1; i >= 0; --i) {
        if (m_entries[size_t(i)].pattern.compare(entry.pattern, Qt::CaseInsensitive) == 0) {
            at = i;
            break;
        }
    }
    if (at >= 0) {
        m_entries[size_t(at)] = entry;
    } else {
        m_entries.push_back(entry);
        at = int(m_entries.size()) - 1;
    }
    // Without select the current row stays chosen. current() is evaluated before rebuild() clears
    // the list, so it still sees the old selection.
    rebuild(select ? at : current());
    markChanged();
}

void CDP_PopupFilterList::markChanged()
{
    OnDataChanged();
    // A page never shown is not ready and tells nobody; its list is saved
    // all the same.
    if (!m_bReady) {
        // Set by hand because CPopupPages::save copies only pages that carry this flag; it has to
        // be set before the manager is asked to apply the page.
        m_bChanged = true;
        m_manager->ApplyPage(this);
    }
}

// Compares as addUnique does, without regard to case and from the end. The position is also kept
// in m_goTo, so a fill() that follows selects the same row. Returns false and leaves everything
// alone if no entry has the pattern.
bool CDP_PopupFilterList::goTo(const QString &pattern)
{
    for (int i = int(m_entries.size()) - 1; i >= 0; --i) {
        if (m_entries[size_t(i)].pattern.compare(pattern, Qt::CaseInsensitive) == 0) {
            m_goTo = i;
            if (QTreeWidgetItem *item = m_list->topLevelItem(i)) {
                m_list->setCurrentItem(item);
                m_list->scrollToItem(item);
            }
            return true;
        }
    }
    return false;
}

void CDP_PopupFilterList::endEdit(const QString &typed, bool cancelled)
{
    // Cleared first, so that the list's keys work again on every way out of this method.
    m_editing = false;
    const int row = current();
    if (row < 0)
        return;
    // Cancelling the edit of an existing entry puts back its stored pattern, which then compares
    // as unchanged below. For a new row the cancelled text is empty, and that drops the row.
    const QString text = cancelled && row != m_newRow ? m_entries[size_t(row)].pattern : typed.trimmed();
    if (row == m_newRow) {
        m_newRow = -1;
        // The placeholder is removed before the typed text is added. With A, B and a new row typed
        // as "a", the list goes back to A, B; then addUnique overwrites row 0 and selects it, and
        // no blank row is left behind.
        m_entries.erase(m_entries.begin() + row);
        if (text.isEmpty()) {
            // Nothing was added, so the page isn't marked as changed. The row above is selected,
            // or none if the list is empty again (row 0 gives -1).
            rebuild(row - 1);
            return;
        }
        addUnique({ true, text }, true);
        return;
    }
    if (row >= int(m_entries.size()))
        return;
    // An empty text counts as a clash, so an existing entry can't be blanked by editing. The row
    // itself is left out of the comparison, which allows changing just the case of its own
    // pattern.
    bool clash = text.isEmpty();
    for (int i = 0; i < int(m_entries.size()) && !clash; ++i)
        clash = i != row && m_entries[size_t(i)].pattern.compare(text, Qt::CaseInsensitive) == 0;
    if (!clash && text != m_entries[size_t(row)].pattern) {
        m_entries[size_t(row)].pattern = text;
        OnDataChanged();
    }
    // Runs even when the text was refused, because the list item may show what was typed; the
    // rebuild brings back the stored pattern.
    rebuild(row);
}

void CDP_PopupFilterList::OnCommand(int id)
{
    const int row = current();
    switch (id) {
    case ID_LIST_ADD: {
        // Adds an empty placeholder so that there is a row to type in. The page isn't marked as
        // changed yet: endEdit either drops the row or turns it into a real entry, and m_newRow
        // tells it which row that is.
        m_entries.push_back({ true, QString() });
        m_newRow = int(m_entries.size()) - 1;
        rebuild(m_newRow);
        startEdit(m_newRow);
        break;
    }
    case ID_LIST_EDIT:
        if (row >= 0)
            startEdit(row);
        break;
    case ID_LIST_REMOVE:
        if (row < 0 || !askRemoveEntry(m_manager))
            break;
        m_entries.erase(m_entries.begin() + row);
        // Selects the entry that moved into the gap, or the one above if the last was removed.
        // Removing row 2 of three leaves two entries, so 2 < 2 fails and row 1 is selected.
        // Removing the only entry gives -1, no selection.
        rebuild(row < int(m_entries.size()) ? row : row - 1);
        OnDataChanged();
        break;
    case ID_LIST_UP:
    case ID_LIST_DOWN: {
        const int other = id == ID_LIST_UP ? row - 1 : row + 1;
        // The test of row is needed as well as that of other: with nothing selected, row is -1 and
        // moving down would give other = 0, which looks valid.
        if (row < 0 || other < 0 || other >= int(m_entries.size()))
            break;
        std::swap(m_entries[size_t(row)], m_entries[size_t(other)]);
        // Selecting the new position keeps the moved entry chosen, so repeated presses carry the
        // same entry further.
        rebuild(other);
        OnDataChanged();
        break;
    }
    case ID_LIST_TO_EXCLUSIONS:
    case ID_LIST_TO_BLACK_LIST:
        if (row < 0 || !m_counterpart)
            break;
        // The entry is copied to the other page before it is erased here, since the argument
        // refers to the element inside m_entries. The other page reports its own change, even if
        // it was never shown, and this page reports the removal below.
        m_counterpart->addUnique(m_entries[size_t(row)], false);
        m_entries.erase(m_entries.begin() + row);
        rebuild(row < int(m_entries.size()) ? row : row - 1);
        OnDataChanged();
        break;
    case ID_LIST_CLEAR:
        // An empty list ends the command before the question is asked.
        if (m_entries.empty()
            || !m_manager->prompts().askYesNo(
                { .text = StringTable::text(IDS_CLEAR_LIST_QUESTION), .textId = IDS_CLEAR_LIST_QUESTION }))
            break;
        clearEntries();
        OnDataChanged();
        break;
    default:
        break;
    }
}

void CDP_PopupFilterList::OnKickIdle()
{
    const int row = current();
    const bool edit = editing();
    const int count = int(m_entries.size());
    action(ID_LIST_ADD)->setEnabled(!edit);
    // Just one of the two move commands exists on each page, hence the null test.
    for (int id : { ID_LIST_EDIT, ID_LIST_REMOVE, ID_LIST_TO_EXCLUSIONS, ID_LIST_TO_BLACK_LIST })
        if (QAction *a = action(id))
            a->setEnabled(row >= 0 && !edit);
    action(ID_LIST_CLEAR)->setEnabled(count > 0);
    action(ID_LIST_UP)->setEnabled(row > 0);
    // With three entries the last row is 2, and 2 + 1 < 3 fails, so the last entry can't be moved
    // down.
    action(ID_LIST_DOWN)->setEnabled(row >= 0 && row + 1 < count);
}

// ---- log

CDP_PopupLog::CDP_PopupLog(CZRO_PopupManager *manager, CPopupPages *pages)
    : CCtrlTab2DDlgPage(IDD)
    , m_manager(manager)
    , m_pages(pages)
{
    setObjectName(QString::number(IDD));
    auto *layout = new QVBoxLayout(this);
    m_enabled
        = choiceBox(this, IDC_ENABLED, { QStringLiteral("Log Disabled"), QStringLiteral("Log Enabled") });
    // Same guard as on the general page: fill() sets the index without marking the page as
    // changed.
    connect(m_enabled, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_filling)
            OnDataChanged();
    });
    layout->addWidget(m_enabled);
    m_toolbar = commandBar(this, 766,
        { ID_LOG_ADD_EXCLUSION, ID_LOG_GOTO_FILTER, ID_LOG_COPY_URL, 0, ID_LOG_SAVE, ID_LOG_CLEAR },
        [this](int id) { OnCommand(id); });
    layout->addLayout(captionLine(
        this, new QLabel(QStringLiteral("Popups that were closed automatically"), this), m_toolbar));
    m_list = new QTreeWidget(this);
    pf::ui::setControlId(m_list, IDC_LIST);
    m_list->setRootIsDecorated(false);
    m_list->setHeaderLabels({ QStringLiteral("Time"), QStringLiteral("Title"), QStringLiteral("URL"),
        QStringLiteral("Killed by"), QStringLiteral("Filter") });
    // The time column fits its text where the font needs more than 104.
    const int timeWidth
        = qMax(104, m_list->fontMetrics().horizontalAdvance(QStringLiteral("0000-00-00 00:00:00")) + 12);
    int column = 0;
    for (int width : { timeWidth, 110, 110, 100, 100 })
        m_list->header()->resizeSection(column++, width);
    layout->addWidget(m_list, 1);
    pageKey(this, QKeySequence(Qt::Key_Insert), [this] { OnCommand(ID_LOG_ADD_EXCLUSION); });
    pageKey(this, QKeySequence(Qt::CTRL | Qt::Key_F), [this] { OnCommand(ID_LOG_GOTO_FILTER); });
    pageKey(this, QKeySequence(Qt::CTRL | Qt::Key_C), [this] { OnCommand(ID_LOG_COPY_URL); });
    pageKey(this, QKeySequence(Qt::CTRL | Qt::Key_S), [this] { OnCommand(ID_LOG_SAVE); });
    pageKey(this, QKeySequence(Qt::Key_Delete), [this] { OnCommand(ID_LOG_CLEAR); });
}

bool CDP_PopupLog::OnInitDialog()
{
    m_bReady = true;
    return true;
}

QAction *CDP_PopupLog::action(int id) const
{
    return m_toolbar->findChild<QAction *>(QString::number(id));
}

// selected() reads these columns back by number (1 title, 2 URL, 4 filter), so the two methods
// must change together. The kind is shown as a name but stored as a number in the user data of
// column 0, because the name isn't parsed back.
void CDP_PopupLog::addRow(const PopupLogRecord &r, bool first)
{
    const QStringList texts { CZRO_PopupManager::formatLogTime(r), r.title, r.url,
        CZRO_PopupManager::killKindName(r.kind), r.filter };
    auto *row = new QTreeWidgetItem(texts);
    row->setData(0, Qt::UserRole, r.kind);
    if (first)
        m_list->insertTopLevelItem(0, row);
    else
        m_list->addTopLevelItem(row);
}

// Appends the rows in the order of the manager's log, whereas recordAdded puts a record that
// arrives later on top. m_filling covers the change of the combo box.
void CDP_PopupLog::fill(bool logEnabled)
{
    m_filling = true;
    m_enabled->setCurrentIndex(logEnabled ? 1 : 0);
    m_list->clear();
    for (const PopupLogRecord &r : m_manager->log())
        addRow(r, false);
    if (m_list->topLevelItemCount() > 0)
        m_list->setCurrentItem(m_list->topLevelItem(0));
    m_filling = false;
}

bool CDP_PopupLog::enabledChoice() const
{
    return m_enabled->currentIndex() == 1;
}

void CDP_PopupLog::recordAdded(const PopupLogRecord &record)
{
    addRow(record, true);
}

// Rebuilds a record from the texts of the current row. The time is not filled in, so the result
// serves for title, URL, kind and filter only.
std::optional<PopupLogRecord> CDP_PopupLog::selected() const
{
    QTreeWidgetItem *item = m_list->currentItem();
    if (!item)
        return std::nullopt;
    PopupLogRecord r;
    r.title = item->text(1);
    r.url = item->text(2);
    r.kind = item->data(0, Qt::UserRole).toInt();
    r.filter = item->text(4);
    return r;
}

void CDP_PopupLog::OnCommand(int id)
{
    // A copy taken before the switch, so the command works on the row chosen at its start even if
    // records are added while a dialog is open.
    const std::optional<PopupLogRecord> r = selected();
    switch (id) {
    case ID_LOG_ADD_EXCLUSION: {
        if (!r)
            break;
        // Opened without the list of open windows, so the title and URL come from the log row and
        // are not overwritten by a window's.
        CDlgPopupAddFilter dialog(m_manager, false, this);
        dialog.m_title = r->title;
        dialog.m_url = r->url;
        dialog.m_kind = m_manager->addFilterKind();
        dialog.m_target = ToExclusions;
        if (dialog.DoModal() != QDialog::Accepted)
            break;
        // Only the chosen kind is remembered. The target is passed back unchanged because it was
        // preset to the exclusions here and isn't the user's usual choice.
        m_manager->setAddFilterChoice(dialog.m_kind, m_manager->addFilterTarget());
        // The list follows the kind that was confirmed in the dialog, which may differ from the
        // preset one.
        const int list = dialog.m_kind == TitleFilter ? TitleExclusions : UrlExclusions;
        if (CDP_PopupFilterList *page = m_pages->listPage(list))
            page->addUnique({ true, dialog.chosenText() }, false);
        break;
    }
    case ID_LOG_GOTO_FILTER:
        // Beeps both when no row is selected and when the manager can't find the filter, for
        // instance because the entry was deleted after the record was written.
        if (!r || !m_manager->GoToFilter(r->kind, r->filter))
            pf::ui::messageBeep(pf::ui::MB_ICONHAND);
        break;
    case ID_LOG_COPY_URL:
        if (r)
            QApplication::clipboard()->setText(r->url);
        break;
    case ID_LOG_SAVE: {
        if (m_list->topLevelItemCount() == 0)
            break;
        const QString path = choosePath(this, true, IDS_POPUP_LOG_FILTER, QStringLiteral("log"));
        if (!path.isEmpty())
            m_manager->ExportLog(path);
        break;
    }
    case ID_LOG_CLEAR:
        // Refills with the page's own combo choice and not with the manager's setting, so a choice
        // that isn't saved yet survives clearing the log.
        if (m_list->topLevelItemCount() > 0 && m_manager->ClearLog())
            fill(enabledChoice());
        break;
    default:
        break;
    }
}

void CDP_PopupLog::OnKickIdle()
{
    const std::optional<PopupLogRecord> r = selected();
    // The commands for a single row need the focus in the list, while saving and clearing need
    // only that rows exist.
    const bool focused = m_list->hasFocus();
    action(ID_LOG_ADD_EXCLUSION)->setEnabled(r && focused);
    action(ID_LOG_COPY_URL)->setEnabled(r && focused);
    // Records of the other kinds were not closed by a title or URL filter, so there is no list
    // entry to jump to.
    action(ID_LOG_GOTO_FILTER)->setEnabled(r && focused && (r->kind == ByTitle || r->kind == ByUrl));
    const bool rows = m_list->topLevelItemCount() > 0;
    action(ID_LOG_SAVE)->setEnabled(rows);
    action(ID_LOG_CLEAR)->setEnabled(rows);
}

// ---- add-filter dialog

CDlgPopupAddFilter::CDlgPopupAddFilter(CZRO_PopupManager *manager, bool withWindows, QWidget *parent)
    : QDialog(parent)
    , m_manager(manager)
    , m_withWindows(withWindows)
{
    setObjectName(QString::number(withWindows ? IDD : IDD_EXCLUSION));
    setWindowTitle(withWindows ? QStringLiteral("Popup Killer - Add a Filter")
                               : QStringLiteral("Add Entry To Exclusions List"));
    auto *layout = new QVBoxLayout(this);
    // The window list and its toolbar exist in this mode only. Other methods tell the modes apart
    // by testing m_windows or the result of action() for null.
    if (withWindows) {
        m_toolbar = commandBar(this, 772, { ID_NEW_WINDOW, ID_SHOW_WINDOW, 0, ID_KILL_WINDOW, ID_KILL_ALL },
            [this](int id) { OnCommand(id); });
        layout->addLayout(
            captionLine(this, new QLabel(QStringLiteral("Open Popup Windows"), this), m_toolbar));
        m_windows = new QTreeWidget(this);
        pf::ui::setControlId(m_windows, IDC_WINDOWS);
        m_windows->setRootIsDecorated(false);
        m_windows->setHeaderLabels({ StringTable::text(IDS_POPUP_COLUMN_PLACE),
            StringTable::text(IDS_POPUP_COLUMN_TITLE), StringTable::text(IDS_POPUP_COLUMN_URL) });
        m_windows->header()->resizeSection(0, 70);
        m_windows->header()->resizeSection(1, 200);
        m_windows->setMinimumSize(520, 160);
        connect(m_windows, &QTreeWidget::currentItemChanged, this, [this] { rowChosen(); });
        layout->addWidget(m_windows, 1);
        // Delete is bound to the list alone. If it covered the whole dialog like the keys below,
        // it would take Delete away from the title and URL fields.
        auto *kill = new QShortcut(QKeySequence(Qt::Key_Delete), m_windows);
        kill->setContext(Qt::WidgetShortcut);
        connect(kill, &QShortcut::activated, this, [this] { OnCommand(ID_KILL_WINDOW); });
        pageKey(this, QKeySequence(Qt::CTRL | Qt::Key_N), [this] { OnCommand(ID_NEW_WINDOW); });
        pageKey(this, QKeySequence(Qt::CTRL | Qt::Key_D), [this] { OnCommand(ID_SHOW_WINDOW); });
        pageKey(this, QKeySequence(Qt::CTRL | Qt::Key_Delete), [this] { OnCommand(ID_KILL_ALL); });
    }
    layout->addWidget(new QLabel(QStringLiteral("Window Title/URL to add"), this));
    auto *grid = new QGridLayout;
    m_titleKind = new QRadioButton(QStringLiteral("Popup &Title"), this);
    pf::ui::setControlId(m_titleKind, IDC_TITLE_KIND);
    m_urlKind = new QRadioButton(QStringLiteral("Popup &URL"), this);
    pf::ui::setControlId(m_urlKind, IDC_URL_KIND);
    m_titleEdit = new QLineEdit(this);
    pf::ui::setControlId(m_titleEdit, IDC_TITLE);
    m_urlEdit = new QLineEdit(this);
    pf::ui::setControlId(m_urlEdit, IDC_URL);
    grid->addWidget(m_titleKind, 0, 0);
    grid->addWidget(m_titleEdit, 0, 1);
    grid->addWidget(m_urlKind, 1, 0);
    grid->addWidget(m_urlEdit, 1, 1);
    layout->addLayout(grid);
    layout->addWidget(
        new QLabel(QStringLiteral("You may use * and ? as wildcards. For example \"*tex???\""), this));
    auto *targetLine = new QHBoxLayout;
    auto *targetLabel = new QLabel(QStringLiteral("&Filterlist"), this);
    m_targetBox
        = choiceBox(this, IDC_TARGET, { QStringLiteral("Black List"), QStringLiteral("Exclusions List") });
    targetLabel->setBuddy(m_targetBox);
    targetLine->addWidget(targetLabel);
    targetLine->addWidget(m_targetBox, 1);
    layout->addLayout(targetLine);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    pf::ui::setControlId(m_ok, 1);
    pf::ui::setControlId(buttons->button(QDialogButtonBox::Cancel), 2);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // Connected last, so building the controls doesn't call updateEnabling before all the widgets
    // it uses exist.
    for (QRadioButton *r : { m_titleKind, m_urlKind })
        connect(r, &QRadioButton::toggled, this, [this] { updateEnabling(); });
    for (QLineEdit *e : { m_titleEdit, m_urlEdit })
        connect(e, &QLineEdit::textChanged, this, [this] { updateEnabling(); });
}

QAction *CDlgPopupAddFilter::action(int id) const
{
    return m_toolbar ? m_toolbar->findChild<QAction *>(QString::number(id)) : nullptr;
}

// Uses the members and not the controls, so it gives the user's choice only after accept() has
// copied the controls into them.
QString CDlgPopupAddFilter::chosenText() const
{
    return m_kind == TitleFilter ? m_title : m_url;
}

// Only the field of the chosen kind can be edited, and OK needs text in that field; text in the
// other one doesn't count.
void CDlgPopupAddFilter::updateEnabling()
{
    m_titleEdit->setEnabled(m_titleKind->isChecked());
    m_urlEdit->setEnabled(m_urlKind->isChecked());
    const QLineEdit *chosen = m_titleKind->isChecked() ? m_titleEdit : m_urlEdit;
    m_ok->setEnabled(!chosen->text().isEmpty());
    // Null in the mode without windows. Since the three commands and m_windows are created
    // together, this one test covers them all.
    if (QAction *show = action(ID_SHOW_WINDOW)) {
        QTreeWidgetItem *row = m_windows->currentItem();
        // Page tabs carry -1 and can't be brought to the front from here; browser windows carry a
        // number from 0 up.
        show->setEnabled(row && row->data(0, Qt::UserRole).toInt() >= 0);
        action(ID_KILL_WINDOW)->setEnabled(row != nullptr);
        action(ID_KILL_ALL)->setEnabled(m_windows->topLevelItemCount() > 0);
    }
}

// Copies the title and URL of the row into both fields, so switching the kind afterwards needs no
// new selection. With no current row the fields keep their text.
void CDlgPopupAddFilter::rowChosen()
{
    QTreeWidgetItem *row = m_windows ? m_windows->currentItem() : nullptr;
    if (row) {
        m_titleEdit->setText(row->text(1));
        m_titleEdit->selectAll();
        m_urlEdit->setText(row->text(2));
        m_urlEdit->selectAll();
    }
    updateEnabling();
}

void CDlgPopupAddFilter::FillWindows()
{
    if (!m_windows)
        return;
    m_windows->clear();
    for (int i = 0; i < GetBrowserWindowCount(); ++i) {
        auto *row = new QTreeWidgetItem(
            m_windows, { QStringLiteral("Popup"), GetBrowserWindowTitle(i), GetBrowserWindowUrl(i) });
        // The number is the window's position at the time of filling and goes stale when a window
        // closes. Later code reads just its sign, to tell windows from page tabs.
        row->setData(0, Qt::UserRole, i);
        row->setData(1, Qt::UserRole, QVariant::fromValue(static_cast<QObject *>(GetBrowserWindowFrame(i))));
    }
    // Then the web pages of both panels' page tabs, a panel's current page
    // chosen; the rows hold their previewers so a row names its page even
    // after the page closed.
    m_pages.clear();
    QTreeWidgetItem *current = nullptr;
    const std::array<CZR_Panel *, 2> panels = dialogPanels();
    for (std::size_t n = 0; n < panels.size(); ++n) {
        if (!panels[n])
            continue;
        const QString place = QStringLiteral("Panel %1").arg(n + 1);
        for (const CZR_Panel::OpenWebPage &page : panels[n]->pageTabs().OpenWebPages()) {
            auto *row = new QTreeWidgetItem(m_windows, { place, page.title, page.url });
            row->setData(0, Qt::UserRole, -1);
            // Index of the page in m_pages, read before the element is appended. Deleting a row
            // doesn't shrink m_pages, so the indexes in the remaining rows stay right until the
            // next refill rebuilds both.
            row->setData(2, Qt::UserRole, int(m_pages.size()));
            m_pages.emplace_back(page.previewer);
            // The first current page found wins, so the first panel comes before the second. If
            // neither has one, the first row is selected.
            if (page.current && !current)
                current = row;
        }
    }
    if (!current && m_windows->topLevelItemCount() > 0)
        current = m_windows->topLevelItem(0);
    if (current)
        m_windows->setCurrentItem(current);
    // Called directly as well, because an empty list has no row to select and so no signal that
    // would update the buttons.
    updateEnabling();
}

// Without a desktop manager both entries are null. Either one can also be null on its own, so
// callers test each.
std::array<CZR_Panel *, 2> CDlgPopupAddFilter::dialogPanels()
{
    const CZRO_DesktopManager *dm = GetDesktopManager();
    if (!dm)
        return {};
    return { dm->firstPanel(), dm->secondPanel() };
}

// Browser window rows have nothing stored in column 2, so toInt reports failure and the method
// returns false. Otherwise the panels are asked in turn until one closes the page. False means
// that no page was closed.
bool CDlgPopupAddFilter::closePageOfRow(const QTreeWidgetItem *row)
{
    bool ok = false;
    const int at = row->data(2, Qt::UserRole).toInt(&ok);
    if (!ok || at < 0 || std::size_t(at) >= m_pages.size())
        return false;
    for (CZR_Panel *panel : dialogPanels())
        if (panel && panel->ClosePageShowing(m_pages[std::size_t(at)].get()))
            return true;
    return false;
}

// The caller sets m_kind, m_target, m_title and m_url first. In the mode with windows, FillWindows
// selects a row and its texts replace the preset title and URL; the presets last only if the list
// is empty. The members change again only through accept().
int CDlgPopupAddFilter::DoModal()
{
    (m_kind == UrlFilter ? m_urlKind : m_titleKind)->setChecked(true);
    m_titleEdit->setText(m_title);
    m_urlEdit->setText(m_url);
    m_targetBox->setCurrentIndex(m_target == ToExclusions ? 1 : 0);
    FillWindows();
    updateEnabling();
    return pf::ui::execModal(this);
}

// The members are written before the base class ends the modal loop, so the caller finds them
// ready when DoModal returns. Cancel doesn't come here and leaves them as they were.
void CDlgPopupAddFilter::accept()
{
    m_kind = m_urlKind->isChecked() ? UrlFilter : TitleFilter;
    m_target = m_targetBox->currentIndex() == 1 ? ToExclusions : ToBlackList;
    m_title = m_titleEdit->text();
    m_url = m_urlEdit->text();
    QDialog::accept();
}

void CDlgPopupAddFilter::OnCommand(int id)
{
    QTreeWidgetItem *row = m_windows ? m_windows->currentItem() : nullptr;
    auto *frame
        = row ? qobject_cast<CWB_MainFrame *>(row->data(1, Qt::UserRole).value<QObject *>()) : nullptr;
    const auto closedNotice = [this] {
        m_manager->prompts().warning({ .text = StringTable::text(IDS_POPUP_WINDOW_CLOSED),
            .textId = IDS_POPUP_WINDOW_CLOSED,
            .caption = StringTable::text(IDS_VELUNOR_DESKTOP_WARNING),
            .captionId = IDS_VELUNOR_DESKTOP_WARNING,
            .owner = this });
    };
    const auto frameAlive = [](CWB_MainFrame *f) {
        for (int i = 0; i < GetBrowserWindowCount(); ++i)
            if (GetBrowserWindowFrame(i) == f)
                return true;
        return false;
    };
    switch (id) {
    case ID_NEW_WINDOW:
        OpenNewBrowserWindow(true);
        // Pending events run before the refill, so that the list can show what they did to the new
        // window.
        QApplication::processEvents();
        FillWindows();
        break;
    case ID_SHOW_WINDOW:
        if (!row)
            break;
        if (!frame || !frameAlive(frame)) {
            closedNotice();
            break;
        }
        if (frame->isMinimized())
            frame->showNormal();
        frame->activateWindow();
        frame->raise();
        break;
    case ID_KILL_WINDOW: {
        if (!row)
            break;
        // In this chain a break keeps the row: the page couldn't be closed, a dialog is open in
        // the window, or the user said no. The other branches go on to remove the row, including
        // the one that reports a window already closed.
        if (row->data(0, Qt::UserRole).toInt() < 0) {
            // A page tab: the panel that holds it closes it, else nothing happens.
            if (!closePageOfRow(row))
                break;
        } else if (!frame || !frameAlive(frame)) {
            closedNotice();
        } else if (!frame->CanCloseNow()) {
            m_manager->prompts().warning({ .text = StringTable::text(IDS_POPUP_HAS_DIALOG),
                .textId = IDS_POPUP_HAS_DIALOG,
                .owner = this });
            break;
        } else if (askClosePopup(m_manager)) {
            frame->close();
        } else {
            break;
        }
        // The position must be read before the delete, which also takes the item out of the tree.
        // With two rows, killing row 1 leaves one, 1 < 1 fails and row 0 is selected; killing the
        // last remaining row gives -1 and selects nothing.
        const int at = m_windows->indexOfTopLevelItem(row);
        delete row;
        const int next = at < m_windows->topLevelItemCount() ? at : at - 1;
        if (next >= 0)
            m_windows->setCurrentItem(m_windows->topLevelItem(next));
        updateEnabling();
        break;
    }
    case ID_KILL_ALL: {
        // If any window refuses, the user is told how many and none is closed. The check comes
        // before the question so that nobody confirms something that can't be done.
        if (const int busy = QueryCloseBrowserWindows(); busy > 0) {
            QString text = StringTable::text(IDS_POPUPS_HAVE_DIALOGS);
            text.replace(QLatin1String("%d"), QString::number(busy));
            m_manager->prompts().warning({ .text = text, .textId = IDS_POPUPS_HAVE_DIALOGS, .owner = this });
            break;
        }
        if (!m_manager->prompts().askYesNo({ .text = StringTable::text(IDS_KILL_ALL_POPUPS_QUESTION),
                .textId = IDS_KILL_ALL_POPUPS_QUESTION,
                .owner = this }))
            break;
        CloseAllBrowserWindows();
        // Filled afresh rather than cleared, because page tabs of the panels are listed here too
        // and may still be open.
        FillWindows();
        break;
    }
    default:
        break;
    }
}

// ---- the six pages together

CPopupPages::CPopupPages(CZRO_PopupManager *manager, CCtrlTab2DDlg *dialog)
    : m_manager(manager)
    , m_dialog(dialog)
    , m_general(new CDP_PopupGeneral(manager))
    , m_lists { new CDP_PopupFilterList(manager, UrlBlackList),
        new CDP_PopupFilterList(manager, TitleBlackList), new CDP_PopupFilterList(manager, UrlExclusions),
        new CDP_PopupFilterList(manager, TitleExclusions) }
    , m_log(new CDP_PopupLog(manager, this))
{
    // Gives each list page its partner, which the move commands need; without one they do nothing.
    for (int kind : { UrlBlackList, TitleBlackList, UrlExclusions, TitleExclusions })
        listPage(kind)->setCounterpart(listPage(counterpartOf(kind)));
    // With no dialog the pages exist on their own and still take entries. The destructor then has
    // to delete them.
    if (!dialog)
        return;
    dialog->InsertRow(0, QStringLiteral("General"), QStringLiteral("General Settings"));
    dialog->InsertPage(0, 0, QStringLiteral("General"), QStringLiteral("General Settings"), m_general);
    dialog->InsertRow(1, QStringLiteral("Black List"), QStringLiteral("URL an Title Filters"));
    // Row 1 holds the black lists with URL as tab 0 and title as tab 1. goToFilter selects by
    // these numbers, so a change of order has to be made there too.
    dialog->InsertPage(1, 0, QStringLiteral("URL"), QStringLiteral("URL Black List"), listPage(UrlBlackList));
    dialog->InsertPage(
        1, 1, QStringLiteral("Title"), QStringLiteral("Title Black List"), listPage(TitleBlackList));
    dialog->InsertRow(2, QStringLiteral("Exclusions"), QStringLiteral("URL and Title Exclusions"));
    dialog->InsertPage(
        2, 0, QStringLiteral("URL"), QStringLiteral("URL Exclusion List"), listPage(UrlExclusions));
    dialog->InsertPage(
        2, 1, QStringLiteral("Title"), QStringLiteral("Title Exclusion List"), listPage(TitleExclusions));
    dialog->InsertRow(3, QStringLiteral("Log"), QStringLiteral("Log Data"));
    dialog->InsertPage(3, 0, QStringLiteral("Log"), QStringLiteral("Log Data"), m_log);
    const auto [row, tab] = CZRO_PopupManager::rememberedPosition();
    // The initial values serve a dialog that is still to be shown. One that is already visible is
    // switched directly below.
    dialog->InitialRow = row;
    dialog->InitialTab = tab;
    if (dialog->isVisible() && dialog->container())
        dialog->container()->SelectTab(row, tab);
}

CPopupPages::~CPopupPages()
{
    // Pages still not handed to a dialog are ours.
    if (!m_dialog) {
        delete m_general;
        for (CDP_PopupFilterList *page : m_lists)
            delete page;
        delete m_log;
    }
}

// Returns null for a kind that has no page, so callers test the result.
CDP_PopupFilterList *CPopupPages::listPage(int kind) const
{
    for (CDP_PopupFilterList *page : m_lists)
        if (page && page->kind() == kind)
            return page;
    return nullptr;
}

// Adds the entry to the page's copy and selects it there. False tells the caller that no page took
// the entry.
bool CPopupPages::offerEntry(int listKind, const PopupFilterEntry &entry)
{
    CDP_PopupFilterList *page = listPage(listKind);
    if (!page)
        return false;
    page->addUnique(entry, true);
    return true;
}

void CPopupPages::clearList(int listKind)
{
    if (CDP_PopupFilterList *page = listPage(listKind))
        page->clearEntries();
}

void CPopupPages::logRecordAdded(const PopupLogRecord &record)
{
    m_log->recordAdded(record);
}

// Replaces the contents of all pages with the manager's data, so edits not yet saved are lost. The
// changed flags are cleared last, which also discards any that were raised during the filling.
void CPopupPages::fill()
{
    m_general->fill(m_manager->enabled(), m_manager->options());
    for (CDP_PopupFilterList *page : m_lists)
        page->fill(m_manager->list(page->kind()));
    m_log->fill(m_manager->logEnabled());
    // The type is spelled out because the two pointers have different classes, from which the
    // list's type couldn't be deduced.
    for (CCtrlTab2DDlgPage *page : std::initializer_list<CCtrlTab2DDlgPage *> { m_general, m_log })
        page->m_bChanged = false;
    for (CDP_PopupFilterList *page : m_lists)
        page->m_bChanged = false;
}

// Copies only pages marked as changed, then clears their flag, so a second call without new edits
// writes nothing.
void CPopupPages::save()
{
    if (m_general->m_bChanged) {
        m_manager->setEnabled(m_general->enabledChoice());
        m_manager->setOptions(m_general->options());
        m_general->m_bChanged = false;
    }
    for (CDP_PopupFilterList *page : m_lists) {
        if (page->m_bChanged) {
            m_manager->setList(page->kind(), page->entries());
            page->m_bChanged = false;
        }
    }
    if (m_log->m_bChanged) {
        m_manager->setLogEnabled(m_log->enabledChoice());
        m_log->m_bChanged = false;
    }
}

bool CPopupPages::isOwnPage(CCtrlTab2DDlgPage *page) const
{
    if (!page)
        return false;
    if (page == m_general || page == m_log)
        return true;
    return std::find(std::begin(m_lists), std::end(m_lists), page) != std::end(m_lists);
}

// General and Log are each the only tab in their row, so a strip of tabs would offer no choice
// there.
bool CPopupPages::hidesTabStrip(CCtrlTab2DDlgPage *page) const
{
    return page == m_general || page == m_log;
}

void CPopupPages::showTabStrip(CCtrlTab2DDlg *dialog, bool show)
{
    if (dialog && dialog->container())
        dialog->container()->ShowTabStrip(show);
}

void CPopupPages::removeFromDialog(CCtrlTab2DDlg *dialog)
{
    if (!dialog)
        return;
    int row = 0, tab = 0;
    // The position has to be read while the pages are still in the dialog. Negative values, such
    // as -1, are stored as 0 so that the next dialog opens on an existing page.
    dialog->GetActivePageIndex(&row, &tab);
    CZRO_PopupManager::rememberPosition(qMax(0, row), qMax(0, tab));
    dialog->RemoveAllPages(true);
    // A set m_dialog keeps the destructor from deleting the pages.
    m_dialog = dialog;
}

// Any kind other than ByTitle is looked up in the URL black list. The tab is switched only once
// the pattern is found, so a failed search leaves the user on the page where it began.
bool CPopupPages::goToFilter(int kind, const QString &pattern)
{
    CDP_PopupFilterList *page = listPage(kind == ByTitle ? TitleBlackList : UrlBlackList);
    if (!page || !page->goTo(pattern))
        return false;
    if (m_dialog && m_dialog->container())
        m_dialog->container()->SelectTab(1, kind == ByTitle ? 1 : 0);
    return true;
}

void popuppages::RegisterPopupPages()
{
    // Page sets are created per dialog through this factory, and the manager knows them just by
    // the IPopupPages interface. The call has to come before the manager first needs its pages.
    CZRO_PopupManager::setPagesFactory([](CZRO_PopupManager *manager, CCtrlTab2DDlg *dialog) {
        return std::unique_ptr<IPopupPages>(std::make_unique<CPopupPages>(manager, dialog));
    });
    CZRO_PopupManager::setAddFilterRunner(
        [](CZRO_PopupManager &manager, int *kind, int *target, QString *text) {
            CDlgPopupAddFilter dialog(&manager, true, QApplication::activeWindow());
            dialog.m_kind = *kind;
            dialog.m_target = *target;
            // kind and target carry the presets in and the choice out, while text is output only.
            // On cancel all three are left untouched, so the caller must look at the result before
            // using text.
            if (dialog.DoModal() != QDialog::Accepted)
                return false;
            *kind = dialog.m_kind;
            *target = dialog.m_target;
            *text = dialog.chosenText();
            return true;
        });
}
