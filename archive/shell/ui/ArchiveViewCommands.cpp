// The archive view's part in its browser's user interface: the merged
// menus, the commands of menus, toolbar and context menus, the help texts,
// and the list access of the view's host.
#include "archive/shell/ArchiveDocument.h"
#include "archive/shell/ArchiveFolder.h"
#include "archive/shell/ArchiveHelpers.h"
#include "archive/shell/ArchiveItemId.h"
#include "archive/shell/ArchiveItemMenu.h"
#include "archive/shell/IArchiveUi.h"
#include "archive/shell/ui/ArchiveRowModel.h"
#include "archive/shell/ui/ArchiveShellView.h"
#include "archive/shell/ui/PP_ArchItemProperties.h"
#include "archive/shell/ui/PP_Preferences.h"
#include "platform/com/ComPtr.h"
#include "platform/registry/Registry.h"
#include "platform/registry/RegistryKey.h"
#include "platform/shell/IContextMenu.h"
#include "platform/shell/Shell.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/menu/Menu.h"
#include "platform/ui/menu/MenuUtilities.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/VrArchive.h"

#include <QAbstractItemView>
#include <QFileInfo>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QListView>
#include <QMimeData>
#include <QStackedWidget>
#include <QTreeView>

using namespace pf;
using namespace pf::shell;
using pf::loadString;

namespace {

namespace cmd {
// Menus, help rows, enabling and OnCommand all meet on these numbers. Several places below write
// them as literals, above all 28713 to 28716 for the view modes, so a changed value must be
// changed there too.
constexpr u32 DELETE_ = 28689;
constexpr u32 RENAME = 28690;
constexpr u32 FOLDER_PROPERTIES = 28691;
constexpr u32 CUT = 28696;
constexpr u32 COPY = 28697;
constexpr u32 PASTE = 28698;
constexpr u32 SELECT_ALL = 28705;
constexpr u32 INVERT = 28706;
constexpr u32 PROPERTIES = 28707;
constexpr u32 LARGE = 28713;
constexpr u32 DETAILS = 28716;
constexpr u32 AUTO_ARRANGE = 28721;
constexpr u32 NEW_FOLDER = 29281;
constexpr u32 DUPLICATES = 29282;
constexpr u32 HELP = 29285;
constexpr u32 VIEW_POPUP = 29440;
constexpr u32 ARRANGE_POPUP = 29441;
constexpr u32 PREFERENCES = 29952;
// Sorting by column i is command 256 + i. The range therefore holds 32 columns, the same limit
// addSortEntries keeps.
constexpr u32 SORT_FIRST = 256;
constexpr u32 SORT_LAST = 287;
// Entries of the selection's context menu: subtracting MENU_FIRST from a command gives the verb
// offset that the menu object expects.
constexpr u32 MENU_FIRST = 4096;
constexpr u32 MENU_LAST = 8192;
// Verb offset 18 of the selection's menu. OnCommand catches it ahead of the general menu range,
// because renaming is done with the list's own editor.
constexpr u32 ITEM_RENAME = 4096 + 18;
} // namespace cmd

// One command's help: string numbers for the status bar and for the tooltip.
struct HelpRow
{
    u32 id;
    int status;
    // 0 for a command without a tooltip; HelpText then answers with an empty string.
    int tip;
};
const HelpRow kHelp[] = {
    { 28713, IDS_VIEWHELP_LARGE, IDS_TIP_LARGE },
    { 28714, IDS_VIEWHELP_SMALL, IDS_TIP_SMALL },
    { 28715, IDS_VIEWHELP_LIST, IDS_TIP_LIST },
    { 28716, IDS_VIEWHELP_DETAILS, IDS_TIP_DETAILS },
    { 28696, IDS_VIEWHELP_CUT, IDS_TIP_CUT },
    { 28697, IDS_VIEWHELP_COPY, IDS_TIP_COPY },
    { 28707, IDS_VIEWHELP_PROPERTIES, IDS_TIP_PROPERTIES },
    { 28705, IDS_VIEWHELP_SELECT_ALL, 0 },
    { 28706, IDS_VIEWHELP_INVERT, 0 },
    { 28722, IDS_VIEWHELP_ARRANGE_GRID, 0 },
    { 28721, IDS_VIEWHELP_AUTO_ARRANGE, 0 },
    { 28698, IDS_VIEWHELP_PASTE, 0 },
    { 29281, IDS_VIEWHELP_NEW_FOLDER, 0 },
    { 28691, IDS_VIEWHELP_FOLDER_PROPERTIES, 0 },
    { 29282, IDS_VIEWHELP_DUPLICATES, 0 },
    { 29440, IDS_VIEWHELP_VIEW_MENU, 0 },
    { 29441, IDS_VIEWHELP_ARRANGE_MENU, 0 },
    { 29285, IDS_VIEWHELP_HELP, 0 },
    { 29952, IDS_VIEWHELP_PREFERENCES, 0 },
};

std::unique_ptr<ui::Menu> popup(std::initializer_list<std::pair<u32, int>> items)
{
    // An id of 0 makes a separator and its text number is ignored, so no real command can have id
    // 0 here.
    auto m = std::make_unique<ui::Menu>();
    for (const auto &[id, text] : items) {
        if (id == 0)
            m->appendSeparator();
        else
            m->append(ui::mf::STRING, id, loadString(text));
    }
    return m;
}

std::unique_ptr<ui::Menu> viewModes()
{
    // Built afresh on each call, because the menu is handed over to whichever parent it is put
    // into.
    return popup({ { 28713, IDS_VMENU_LARGE }, { 28714, IDS_VMENU_SMALL }, { 28715, IDS_VMENU_LIST },
        { 28716, IDS_VMENU_DETAILS } });
}

// Menus 107 (with the focus) and 108 (without): File, Edit, View, Tools, Help.
std::vector<std::unique_ptr<ui::Menu>> viewMenus(bool focus)
{
    // The order is fixed: MergeMenus picks the menus by index, from 0 for File to 4 for Help.
    std::vector<std::unique_ptr<ui::Menu>> m;
    m.push_back(popup({ { cmd::NEW_FOLDER, IDS_VMENU_NEW_FOLDER } }));
    // Without the focus the Edit menu keeps only the two selection commands.
    if (focus)
        m.push_back(popup({ { cmd::CUT, IDS_VMENU_CUT }, { cmd::COPY, IDS_VMENU_COPY },
            { cmd::PASTE, IDS_VMENU_PASTE }, { cmd::PROPERTIES, IDS_VMENU_PROPERTIES }, { 0, 0 },
            { cmd::SELECT_ALL, IDS_VMENU_SELECT_ALL }, { cmd::INVERT, IDS_VMENU_INVERT } }));
    else
        m.push_back(popup({ { cmd::SELECT_ALL, IDS_VMENU_SELECT_ALL }, { cmd::INVERT, IDS_VMENU_INVERT } }));
    auto view = viewModes();
    view->appendSeparator();
    // The Auto arrange entry in this submenu is also the mark by which addSortEntries finds where
    // the sort entries go.
    view->append(ui::mf::POPUP, 0, loadString(IDS_VMENU_ARRANGE),
        popup({ { cmd::AUTO_ARRANGE, IDS_VMENU_AUTO_ARRANGE } }));
    m.push_back(std::move(view));
    m.push_back(popup({ { cmd::PREFERENCES, IDS_VMENU_PREFERENCES } }));
    m.push_back(popup({ { cmd::HELP, IDS_VMENU_ARCHIVE_HELP } }));
    return m;
}

bool clipboardHasPasteData(IArchiveUi &ui, bool explorer)
{
    QMimeData *data = ui.clipboardData();
    // No clipboard data at all means nothing to paste.
    if (!data)
        return false;
    (void)explorer;
    // One matching format is enough. Only the format names are looked at; the data itself is not
    // read, so a paste can still turn out to have nothing to add.
    return data->hasUrls()
        || data->hasFormat(QStringLiteral("application/x-velunor-Velunor_Archive_HDROP_Format"))
        || data->hasFormat(QStringLiteral("application/x-velunor-Velunor_Archive_IDList_Array"))
        || data->hasFormat(QStringLiteral("application/x-velunor-Shell_IDList_Array"));
}

} // namespace

bool CArchiveShellView::translateEditKey(QKeyEvent *key)
{
    // The modifiers must be exactly Ctrl, so Ctrl+Shift+C, for one, is left to others.
    if (!key || key->modifiers() != Qt::ControlModifier)
        return false;
    u32 id = 0;
    switch (key->key()) {
    case Qt::Key_X:
        id = cmd::CUT;
        break;
    case Qt::Key_C:
        id = cmd::COPY;
        break;
    case Qt::Key_V:
        id = cmd::PASTE;
        break;
    case Qt::Key_A:
        id = cmd::SELECT_ALL;
        break;
    default:
        return false;
    }
    // The key is the view's even when its command is greyed: the list's
    // own Ctrl+C would copy a name as text.
    if (key->type() == QEvent::KeyPress && isCommandEnabled(id))
        OnCommand(nullptr, id);
    return true;
}

bool CArchiveShellView::MayChange() const
{
    // A view without a folder, or a folder without a document, counts as read-only.
    CArchiveDocument *doc = m_folder ? m_folder->document() : nullptr;
    return doc && doc->isChangeable();
}

int CArchiveShellView::focusedSelectedRow() const
{
    // The current row counts only while it is also selected, since Ctrl+click can leave the focus
    // on an unselected row. Callers get -1 when there is no such row.
    if (!m_selection)
        return -1;
    const QModelIndex current = m_selection->currentIndex();
    if (current.isValid() && m_selection->isRowSelected(current.row(), QModelIndex()))
        return current.row();
    return -1;
}

void CArchiveShellView::addSortEntries(ui::Menu *menu)
{
    // Looks for Auto arrange at any depth: holder receives the menu that contains it and pos its
    // place there. A menu without that entry is left as it is.
    ui::Menu *holder = nullptr;
    int pos = -1;
    if (!menu || !menu->findCommand(cmd::AUTO_ARRANGE, &holder, &pos) || !holder)
        return;
    // More than 32 columns would run past SORT_LAST into numbers that OnCommand does not treat as
    // sorting.
    const int columns = m_model ? qMin(m_model->columnCount(), 32) : 0;
    for (int i = 0; i < columns; ++i) {
        const QString title = m_model->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString().left(80);
        // Each insertion pushes Auto arrange down by one. With three columns and Auto arrange at
        // 0, the titles take 0 to 2, the separator goes to 3 and Auto arrange ends at 4.
        holder->insert(
            pos++, ui::mf::STRING, cmd::SORT_FIRST + u32(i), loadString(IDS_VIEW_SORT_BY, { title }));
    }
    if (columns > 0)
        holder->insert(pos, ui::mf::SEPARATOR, 0, QString());
}

void CArchiveShellView::MergeMenus(u32 state)
{
    // State 0 means that nothing is merged and 2 that the view has the focus. A repeated state
    // returns at once, so the browser's menu is not rebuilt without need.
    if (state == m_menuState || !m_browser)
        return;
    // The old merge has to be taken out first, as the next line replaces the menu object the
    // browser may still be showing.
    RemoveMenus();
    m_merged = std::make_unique<ui::Menu>();
    int widths[6] = { 0, 0, 0, 0, 0, 0 };
    m_browser->InsertMenusSB(m_merged.get(), widths);
    // These menus are only a source for the merge and are gone when the method returns; m_merged
    // is what stays.
    const auto menus = viewMenus(state == 2);
    // Decided by the ending of the path in any case, so "A.ZIP" counts. Without a document it is
    // false and the four edit commands below are greyed.
    const bool zip = m_folder->document()
        && m_folder->document()->path().endsWith(QLatin1String(".zip"), Qt::CaseInsensitive);
    if (ui::Menu *file = ui::GetSubMenuByCommand(m_merged.get(), menugroup::FILE))
        MergeMenuInto(file, menus[0].get(), 0, 0, 0x7FFF, 3);
    if (ui::Menu *edit = ui::GetSubMenuByCommand(m_merged.get(), menugroup::EDIT)) {
        MergeMenuInto(edit, menus[1].get(), -1, 0, 0x7FFF, 3);
        if (!zip)
            for (u32 id : { cmd::CUT, cmd::COPY, cmd::PASTE, cmd::PROPERTIES })
                edit->setFlags(id, ui::mf::GRAYED, ui::mf::GRAYED);
    }
    if (ui::Menu *view = ui::GetSubMenuByCommand(m_merged.get(), menugroup::VIEW)) {
        // The merge must come before addSortEntries, which searches this menu for the Auto arrange
        // entry that the merge brings in.
        MergeMenuInto(view, menus[2].get(), FindViewOptionsSeparator(view), 0, 0x7FFF, 3);
        addSortEntries(view);
    }
    if (ui::Menu *tools = ui::GetSubMenuByCommand(m_merged.get(), menugroup::TOOLS))
        MergeMenuInto(tools, menus[3].get(), 0, 0, 0x7FFF, 3);
    if (ui::Menu *help = ui::GetSubMenuByCommand(m_merged.get(), menugroup::HELP))
        MergeMenuInto(help, menus[4].get(), 0, 0, 0x7FFF, 3);
    // The browser gets a plain pointer while the view keeps ownership, so m_merged must live until
    // RemoveMenus has taken it back.
    m_browser->SetMenuSB(m_merged.get(), m_window);
    m_menuState = state;
}

void CArchiveShellView::RemoveMenus()
{
    if (m_menuState == 0)
        return;
    if (m_browser) {
        // The order matters: the browser first stops showing the menu, then removes its own
        // entries from it, and only then is the menu freed.
        m_browser->SetMenuSB(nullptr, nullptr);
        m_browser->RemoveMenusSB(m_merged.get());
    }
    m_merged.reset();
    m_menuState = 0;
}

void CArchiveShellView::initMenuPopup(ui::Menu *menu, int position)
{
    // Turns a place in the menu bar into the group's id. A place without an entry gives 0, for
    // which nothing is updated.
    const ui::Menu::Item *group = m_merged ? m_merged->itemAt(position) : nullptr;
    InitMenuPopup(menu, group ? group->id : 0);
}

void CArchiveShellView::InitMenuPopup(ui::Menu *menu, u32 groupId)
{
    if (!menu || !m_merged)
        return;
    if (groupId == menugroup::EDIT) {
        std::vector<const u8 *> lists;
        for (int r : selectedRows())
            lists.push_back(m_model->item(r));
        // The bit set here is the question, and the folder answers in the same variable. Cut and
        // Copy light up only if the call succeeds and the bit is still set; with an empty
        // selection the folder is not asked at all.
        u32 attrs = 1;
        const bool copy = !lists.empty()
            && succeeded(m_folder->GetAttributesOf(u32(lists.size()), lists.data(), &attrs)) && (attrs & 1);
        for (u32 id : { cmd::CUT, cmd::COPY })
            menu->setFlags(id, ui::mf::GRAYED, copy ? 0 : ui::mf::GRAYED);
        menu->setFlags(cmd::PASTE, ui::mf::DISABLED,
            clipboardHasPasteData(m_folder->ui(), false) ? 0 : ui::mf::DISABLED);
    } else if (groupId == menugroup::VIEW) {
        // m_viewMode 1 to 4 matches commands 28713 to 28716, so mode 4 marks 28716, Details. Both
        // flags are cleared on the other three, which leaves a single mark.
        for (u32 id = 28713; id <= 28716; ++id)
            menu->setFlags(id, ui::mf::CHECKED | ui::mf::RADIOCHECK,
                id == 28712 + m_viewMode ? ui::mf::CHECKED | ui::mf::RADIOCHECK : 0);
        // Modes 3 and 4, list and details, have no free arrangement. Auto arrange is greyed there
        // and loses its check mark as well, because both flags are in the mask.
        const bool grey = m_viewMode >= 3;
        menu->setFlags(cmd::AUTO_ARRANGE, ui::mf::GRAYED | ui::mf::CHECKED,
            grey ? ui::mf::GRAYED : ((m_folderFlags & 1) ? ui::mf::CHECKED : 0));
    }
}

QString CArchiveShellView::HelpText(u32 id, bool tooltip)
{
    // Texts for the selection's menu come from the menu object, built anew from the present
    // selection. With nothing selected there is no text, and these entries have no tooltips.
    if (id >= cmd::MENU_FIRST && id <= cmd::MENU_LAST) {
        if (tooltip)
            return {};
        const auto menu = selectionMenu();
        if (!menu)
            return {};
        QByteArray text;
        menu->GetCommandString(id - cmd::MENU_FIRST, gcs::HELPTEXTA, &text);
        return QString::fromUtf8(text);
    }
    if (id >= cmd::SORT_FIRST && id <= cmd::SORT_LAST) {
        if (tooltip || !m_model)
            return {};
        // The column's title is put into one common text, so columns need no help rows of their
        // own.
        return loadString(IDS_VIEWHELP_SORT,
            { m_model->headerData(int(id - cmd::SORT_FIRST), Qt::Horizontal, Qt::DisplayRole).toString() });
    }
    // The ids in the table are all different, so the direction of the search does not affect the
    // result.
    for (auto it = std::rbegin(kHelp); it != std::rend(kHelp); ++it)
        if (it->id == id) {
            const int text = tooltip ? it->tip : it->status;
            return text ? loadString(text) : QString();
        }
    return {};
}

pf::ComPtr<IContextMenu> CArchiveShellView::selectionMenu()
{
    std::vector<const u8 *> lists;
    // The focused row goes first and is then skipped in the loop, so no item is listed twice. With
    // rows 2, 5 and 7 selected and the focus on 5, the folder gets 5, 2, 7.
    const int focused = focusedSelectedRow();
    if (focused >= 0)
        lists.push_back(m_model->item(focused));
    for (int r : selectedRows())
        if (r != focused)
            lists.push_back(m_model->item(r));
    // Callers must expect null, both for an empty selection and when the folder supplies no menu.
    if (lists.empty())
        return nullptr;
    void *out = nullptr;
    if (failed(m_folder->GetUIObjectOf(m_window, u32(lists.size()), lists.data(), IID_IContextMenu, &out))
        || !out)
        return nullptr;
    // The reference that came back in out is taken over, not counted again.
    auto menu = pf::ComPtr<IContextMenu>::adopt(static_cast<IContextMenu *>(out));
    // The casts rely on the folder answering IID_IContextMenu with a CArchiveItemMenu. If it ever
    // returns another class, this step must change with it.
    if (menu.queryInterface<IContextMenu>(IID_IContextMenu) && m_browser)
        static_cast<CArchiveItemMenu *>(static_cast<IContextMenu2 *>(menu.get()))
            ->SetBrowser(m_browser.get());
    return menu;
}

void CArchiveShellView::selectAll(bool invert)
{
    if (!m_model || !m_selection)
        return;
    for (int r = 0; r < m_model->rowCount(); ++r) {
        const QModelIndex i = m_model->index(r, 0);
        // Rows widens the cell in column 0 to its whole row. Inverting toggles row by row: of four
        // rows with only row 1 selected, rows 0, 2 and 3 end up selected.
        m_selection->select(i,
            (invert ? QItemSelectionModel::Toggle : QItemSelectionModel::Select) | QItemSelectionModel::Rows);
    }
    if (activeView() && !activeView()->hasFocus())
        activeView()->setFocus();
}

void CArchiveShellView::NewFolder()
{
    CArchiveDocument *doc = m_folder->document();
    // Checked here again because OnCommand calls this without asking isCommandEnabled. An archive
    // in its Duplicates state takes no new folder either.
    if (!doc || doc->state() == CArchiveDocument::Duplicates || !MayChange())
        return;
    const QString name = m_folder->ui().askNewFolderName(m_window, m_folder.get());
    // An empty name means that the user cancelled.
    if (!name.isEmpty())
        m_folder->NewFolder(m_window, name);
}

void CArchiveShellView::OnCommand(IContextMenu *menu, u32 id)
{
    // Ids this high are dropped silently, whereas a lower id that nothing handles ends in a beep.
    if (id >= 0x20000)
        return;
    // The offset counts from the menu's first verb and is not a command number. A null menu gives
    // E_FAIL.
    auto invoke = [&](IContextMenu *m, u32 offset) {
        CmInvokeCommandInfo info;
        info.owner = m_window;
        info.verbOffset = offset;
        return m ? m->InvokeCommand(info) : E_FAIL;
    };
    switch (id) {
    case cmd::ITEM_RENAME:
        if (const int r = focusedSelectedRow(); r >= 0)
            editLabel(r);
        return;
    case cmd::DELETE_:
    case cmd::CUT:
    case cmd::COPY: {
        // A context menu passes in the object it was showing. Keys and execCommand pass null, and
        // then a menu is built for the present selection; own keeps it alive until the verb has
        // run.
        const auto own = menu ? nullptr : selectionMenu();
        // Offsets of these verbs in the selection's menu. They must stay in step with the menu
        // object, just like 19 for properties below.
        const u32 offset = id == cmd::DELETE_ ? 17 : id == cmd::CUT ? 24 : 25;
        if (menu || own)
            invoke(menu ? menu : own.get(), offset);
        else
            ui::messageBeep(0);
        return;
    }
    case cmd::RENAME:
        // Needs a Zip archive and a row that is both focused and selected; otherwise it only
        // beeps.
        if (m_folder->GetArchiveType() == ArchiveType::Zip && focusedSelectedRow() >= 0)
            editLabel(focusedSelectedRow());
        else
            ui::messageBeep(0);
        return;
    case cmd::FOLDER_PROPERTIES:
    case cmd::PROPERTIES: {
        const auto own = menu ? nullptr : selectionMenu();
        IContextMenu *m = menu ? menu : own.get();
        // Both property commands share this path. A focused and selected row shows the properties
        // of the items; without one, as in the background menu, the folder's are shown.
        if (m && focusedSelectedRow() >= 0)
            invoke(m, 19);
        else
            ShowArchiveFolderProperties(m_window, m_folder.get());
        return;
    }
    case cmd::PASTE:
        m_folder->PasteFromClipboard(m_window);
        return;
    case cmd::SELECT_ALL:
    case cmd::INVERT:
        selectAll(id == cmd::INVERT);
        UpdateStatusBar();
        return;
    case cmd::AUTO_ARRANGE:
        // Flips the auto arrange bit, then sets the unchanged mode again so that the list takes up
        // the new flag.
        m_folderFlags ^= 0x1;
        SetViewMode(m_viewMode);
        return;
    case cmd::NEW_FOLDER:
        NewFolder();
        return;
    case cmd::DUPLICATES:
        if (m_folder->document())
            m_folder->document()->FixDuplicates(m_window, nullptr);
        return;
    case cmd::HELP: {
        QString file;
        RegistryKey key;
        // openKey returns 0 on success. If the key or its value is missing, file stays empty and
        // the user is told that no help file is specified.
        if (Registry::program().openKey(RegistryRoot::LocalMachine,
                QStringLiteral("Software\\Corvana\\Velunor Archive\\Settings"), RegistryAccess::Read, &key)
            == 0)
            key.readString(QStringLiteral("Help File"), &file);
        file = file.left(260);
        const QString title = loadString(IDS_HELP_ERROR_TITLE);
        if (file.isEmpty())
            m_folder->ui().prompts().messageBox({ .text = loadString(IDS_HELP_NOT_SPECIFIED),
                .textId = IDS_HELP_NOT_SPECIFIED,
                .caption = title,
                .style = ui::MB_OK | ui::MB_ICONERROR,
                .owner = m_window });
        else if (!QFileInfo::exists(file))
            m_folder->ui().prompts().messageBox({ .text = loadString(IDS_HELP_MISSING, { file }),
                .textId = IDS_HELP_MISSING,
                .caption = title,
                .style = ui::MB_OK | ui::MB_ICONERROR,
                .owner = m_window });
        else
            m_folder->ui().execute(file, QStringLiteral("open"), QString(), QString());
        return;
    }
    case cmd::PREFERENCES:
        ShowArchivePreferences(m_window);
        return;
    default:
        break;
    }
    if (id >= 28713 && id <= 28716) {
        // Mode numbers start at 1: 28713 gives 1 for large icons, and 28716 gives 4 for details.
        SetViewMode(id - 28712);
        return;
    }
    if (id >= cmd::SORT_FIRST && id <= cmd::SORT_LAST) {
        SortByColumn(int(id - cmd::SORT_FIRST), false);
        return;
    }
    // Valid only together with the menu object that numbered the entries. Without one the offset
    // has no meaning, and the id falls through to the beep.
    if (id >= cmd::MENU_FIRST && id <= cmd::MENU_LAST && menu) {
        invoke(menu, id - cmd::MENU_FIRST);
        return;
    }
    ui::messageBeep(0);
}

std::unique_ptr<ui::Menu> CArchiveShellView::BackgroundMenu()
{
    // The full menu is built first; entries are then greyed or removed to suit the archive's
    // state.
    auto bg = std::make_unique<ui::Menu>();
    bg->append(ui::mf::POPUP, cmd::VIEW_POPUP, loadString(IDS_VMENU_VIEW_SUB), viewModes());
    bg->appendSeparator();
    bg->append(ui::mf::POPUP, cmd::ARRANGE_POPUP, loadString(IDS_VMENU_ARRANGE),
        popup({ { cmd::AUTO_ARRANGE, IDS_VMENU_AUTO_ARRANGE } }));
    bg->appendSeparator();
    bg->append(ui::mf::STRING, cmd::PASTE, loadString(IDS_VMENU_BG_PASTE));
    bg->appendSeparator();
    bg->append(ui::mf::STRING, cmd::NEW_FOLDER, loadString(IDS_VMENU_NEW_FOLDER));
    bg->appendSeparator();
    bg->append(ui::mf::STRING, cmd::FOLDER_PROPERTIES, loadString(IDS_VMENU_PROPERTIES));
    bg->appendSeparator();
    bg->append(ui::mf::STRING, cmd::DUPLICATES, loadString(IDS_VMENU_DUPLICATES));
    // Nothing can be added to an archive that may not change, nor where the view shows its error
    // item.
    if (m_errorItem || !MayChange()) {
        bg->setFlags(cmd::NEW_FOLDER, ui::mf::GRAYED, ui::mf::GRAYED);
        bg->setFlags(cmd::PASTE, ui::mf::GRAYED, ui::mf::GRAYED);
    }
    if (!m_errorItem)
        addSortEntries(bg.get());
    CArchiveDocument *doc = m_folder->document();
    // Duplicates have to be dealt with first: in that state the three commands are greyed and the
    // Duplicates command stays. In any other state that command is removed.
    if (doc && doc->state() == CArchiveDocument::Duplicates) {
        for (u32 id : { cmd::PASTE, cmd::NEW_FOLDER, cmd::FOLDER_PROPERTIES })
            bg->setFlags(id, ui::mf::GRAYED, ui::mf::GRAYED);
    } else {
        bg->deleteCommand(cmd::DUPLICATES);
    }
    // These steps only ever add the grey flag and never clear it, so an entry greyed for one
    // reason stays grey whatever the later checks find.
    if (!clipboardHasPasteData(m_folder->ui(), false))
        bg->setFlags(cmd::PASTE, ui::mf::GRAYED, ui::mf::GRAYED);
    if (ui::Menu *modes = ui::GetSubMenuByCommand(bg.get(), cmd::VIEW_POPUP))
        for (u32 id = 28713; id <= 28716; ++id)
            modes->setFlags(id, ui::mf::CHECKED | ui::mf::RADIOCHECK,
                id == 28712 + m_viewMode ? ui::mf::CHECKED | ui::mf::RADIOCHECK : 0);
    // Has to come last: removing the Duplicates command leaves the separator above it at the end
    // of the menu.
    ui::RemoveRedundantMenuSeparators(bg.get());
    return bg;
}

void CArchiveShellView::ShowContextMenu(const QPoint *point, bool defaultOnly)
{
    const std::vector<int> rows = selectedRows();
    // The error item has no menu of its own, but with nothing selected the background menu can
    // still be opened.
    if (!rows.empty() && m_errorItem)
        return;
    std::unique_ptr<ui::Menu> menu;
    pf::ComPtr<IContextMenu> object;
    if (rows.empty()) {
        // A default action needs an item; the background has none.
        if (defaultOnly)
            return;
        menu = BackgroundMenu();
    } else {
        menu = std::make_unique<ui::Menu>();
        object = selectionMenu();
        // Numbering starts at MENU_FIRST, so OnCommand can get the verb offset back by
        // subtraction.
        if (object)
            object->QueryContextMenu(menu.get(), 0, cmd::MENU_FIRST, cmd::MENU_LAST, cmf::NORMAL);
        ui::RemoveRedundantMenuSeparators(menu.get());
    }
    // Kept signed and wide because a negative value means that the menu has no default entry.
    const i64 def = menu->defaultItem();
    u32 chosen = 0;
    // The default entry is run without showing the menu; 0 stands for nothing to run.
    if (defaultOnly) {
        chosen = def >= 0 ? u32(def) : 0;
    } else {
        QPoint at = point ? *point : QPoint();
        // Without a point, as when no mouse position is given, the menu opens at the centre of the
        // focused and selected row, else of the first selected row, else at the list's top left
        // corner.
        if (!point && activeView()) {
            const int r
                = focusedSelectedRow() >= 0 ? focusedSelectedRow() : (rows.empty() ? -1 : rows.front());
            at = activeView()->viewport()->mapToGlobal(
                r >= 0 ? activeView()->visualRect(m_model->index(r, 0)).center() : QPoint(0, 0));
        }
        // The choice comes back as the return value, with 0 when the menu is dismissed, so it can
        // still be changed below before it runs.
        chosen = ui::trackPopupMenu(
            *menu, 0x100 /* TPM_RETURNCMD */ | 0x2 /* TPM_RIGHTBUTTON */, at.x(), at.y(), m_window);
    }
    // A dialog that hosts the view gets the first say on the default command. S_OK means that it
    // has dealt with it, and the view then does nothing more.
    if (chosen != 0 && i64(chosen) == def && m_dialogBrowser
        && m_dialogBrowser->OnDefaultCommand(this) == S_OK)
        chosen = 0;
    // For the background menu object is null. For items it must live until here, because the
    // chosen id is an offset into that very menu.
    if (chosen != 0)
        OnCommand(object.get(), chosen);
}

HResult CArchiveShellView::execCommand(u32 id)
{
    // The verb range overlaps the view's own commands (28689-29952): those
    // stay commands, so a host's View menu reaches the view modes.
    const bool ownCommand = id >= 28689 && id <= 29952;
    if (id >= viewcmd::FIRST_ITEM_VERB && id <= viewcmd::LAST_ITEM_VERB && !ownCommand) {
        const auto menu = selectionMenu();
        // An item verb with nothing selected is not an error, merely nothing done.
        if (!menu)
            return S_FALSE;
        CmInvokeCommandInfo info;
        info.owner = m_window;
        info.verbOffset = id - viewcmd::FIRST_ITEM_VERB;
        return menu->InvokeCommand(info);
    }
    // S_FALSE tells the host that the number lies in the view's ranges but cannot run now, such as
    // 28698, Paste, with nothing to paste. Numbers outside those ranges give E_INVALIDARG.
    if (!isCommandEnabled(id))
        return (id >= 28689 && id <= 29952) || (id >= cmd::SORT_FIRST && id <= cmd::SORT_LAST) ? S_FALSE
                                                                                               : E_INVALIDARG;
    OnCommand(nullptr, id);
    return S_OK;
}

bool CArchiveShellView::isCommandEnabled(u32 id)
{
    // Asked before a command from a key or a host runs. OnCommand does not ask it, so commands
    // chosen in a menu depend on the greying done there.
    switch (id) {
    case cmd::NEW_FOLDER:
        return MayChange() && !m_errorItem;
    case cmd::PASTE:
        return MayChange() && clipboardHasPasteData(m_folder->ui(), false);
    case cmd::CUT:
    case cmd::DELETE_:
    case cmd::RENAME:
        // These three alter the archive, so it must be changeable; Copy below only reads and does
        // without that test.
        return MayChange() && !selectedRows().empty();
    case cmd::COPY:
    case cmd::PROPERTIES:
        return !selectedRows().empty() && !m_errorItem;
    case cmd::DUPLICATES:
        return m_folder->document() && m_folder->document()->state() == CArchiveDocument::Duplicates;
    case cmd::FOLDER_PROPERTIES:
    case cmd::SELECT_ALL:
    case cmd::INVERT:
    case cmd::AUTO_ARRANGE:
    case cmd::HELP:
    case cmd::PREFERENCES:
        return true;
    default:
        // Numbers not named above count as disabled, the selection's menu range included, except
        // for the view modes and the sort commands.
        return (id >= 28713 && id <= 28716) || (id >= cmd::SORT_FIRST && id <= cmd::SORT_LAST);
    }
}

bool CArchiveShellView::isCommandChecked(u32 id)
{
    // The same mapping as in the menus: exactly one of the four modes is checked, when m_viewMode
    // is 1 to 4.
    if (id >= 28713 && id <= 28716)
        return id == 28712 + m_viewMode;
    return id == cmd::AUTO_ARRANGE && (m_folderFlags & 1);
}

// ---- IListViewAccess

QWidget *CArchiveShellView::listWidget()
{
    return activeView();
}

int CArchiveShellView::itemCount()
{
    return m_model ? m_model->rowCount() : 0;
}

QRect CArchiveShellView::itemRect(int item)
{
    // Given in the viewport's coordinates; without a list or a model the rectangle is empty, and
    // itemPosition then answers 0, 0.
    return activeView() && m_model ? activeView()->visualRect(m_model->index(item, 0)) : QRect();
}

QPoint CArchiveShellView::itemPosition(int item)
{
    return itemRect(item).topLeft();
}

bool CArchiveShellView::setItemPosition(int, const QPoint &)
{
    // The view places its items itself.
    return false;
}

int CArchiveShellView::hitTest(const QPoint &viewportPoint)
{
    if (!activeView())
        return -1;
    // The point must be in viewport coordinates. Empty space gives -1.
    const QModelIndex i = activeView()->indexAt(viewportPoint);
    return i.isValid() ? i.row() : -1;
}

int CArchiveShellView::nextItem(int start, u32 state)
{
    // The search begins after start: -1 looks from row 0, and passing back the last result walks
    // on through the matches.
    for (int r = start + 1; m_model && r < m_model->rowCount(); ++r) {
        const bool selected = m_selection && m_selection->isRowSelected(r, QModelIndex());
        const bool focused = m_selection && m_selection->currentIndex().row() == r;
        // Flags add up: SELECTED with FOCUSED asks for a row that is both, and a state of 0
        // accepts the very next row.
        if ((!(state & lvni::SELECTED) || selected) && (!(state & lvni::FOCUSED) || focused))
            return r;
    }
    return -1;
}

bool CArchiveShellView::editLabel(int item)
{
    // All conditions are tested before the editor opens, so a row number gone stale after a reload
    // is refused.
    if (!activeView() || !m_model || item < 0 || item >= m_model->rowCount() || !canEditLabels())
        return false;
    activeView()->edit(m_model->index(item, 0));
    // True means that the editor was asked for, not that a new name was entered.
    return true;
}

QPixmap CArchiveShellView::dragImage(const QList<int> &items, QPoint *hotSpot)
{
    // The middle of the 32 by 32 picture. It is set even when no picture can be returned.
    if (hotSpot)
        *hotSpot = QPoint(16, 16);
    if (items.isEmpty() || !m_model)
        return {};
    // However many items are dragged, the picture is the icon of the first.
    const QIcon icon = m_model->data(m_model->index(items.first(), 0), Qt::DecorationRole).value<QIcon>();
    return icon.pixmap(32, 32);
}

const u8 *CArchiveShellView::itemId(int item)
{
    // A row out of range gives null instead of reaching the model.
    return m_model && item >= 0 && item < m_model->rowCount() ? m_model->item(item) : nullptr;
}

void CArchiveShellView::setEvents(IListViewEvents *events)
{
    // There is one receiver at a time; a new one replaces the last.
    m_events = events;
}
