// The Toolbar Manager's user-command services: making, finding, changing
// and deleting user commands and keeping their buttons in step, the drop of
// outside data that makes one, opening items of folder lists, the generated
// user-command and folder lists, and the walks over the commands' paths
// that path aliases ask for.

#include "commands/CommandIds.h"
#include "desktop/content/ContentServices.h"
#include "desktop/content/ZR_PathResolver.h"
#include "desktop/helpers/TextHelpers.h"
#include "desktop/objects/IObjectIconStore.h"
#include "desktop/objects/MessageDialogs.h"
#include "desktop/objects/ZRO_BaseObject.h"
#include "desktop/toolbars/DynamicMenuIds.h"
#include "desktop/toolbars/QXHToolbarButton.h"
#include "desktop/toolbars/QXHUserCmdDropDownMenuButton.h"
#include "desktop/toolbars/QXHUserTool.h"
#include "desktop/toolbars/ZRO_ToolbarManager.h"
#include "platform/com/ComPtr.h"
#include "platform/core/IUserPrompts.h"
#include "platform/shell/IEnumIDList.h"
#include "platform/shell/IShellFolder.h"
#include "platform/shell/ShellTypes.h"
#include "platform/shell/SpecialFolders.h"
#include "platform/shell/gui/Execute.h"
#include "platform/ui/bars/BarKit.h"
#include "platform/ui/bars/ToolBar.h"
#include "platform/ui/bars/ToolbarMenuButton.h"
#include "platform/ui/menu/Menu.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/VrDesktop.h"
#include "strings/VrToolbars.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLoggingCategory>
#include <QPainter>
#include <QPixmap>
#include <QUrl>

#include <algorithm>

// Log category of the user-command code; NewUserTool writes to it when the command ids run out.
Q_LOGGING_CATEGORY(lcUserTools, "vr.desktop.toolbars.usertools")

using namespace pf::ui;
using pf::loadString;

bool CZRO_ToolbarManager::s_bExternalDragCustomize = false;
// Cleared when the do-not-show-again box is ticked in OnUserToolDeleting; from then on a delete
// goes ahead without a question.
bool CZRO_ToolbarManager::s_bWarnDeleteUserCommand = true;
// Rewritten after each accepted add dialog in DropOnToolbar, as the opposite of the request's
// showOnlyWithShift. While it is false, a drop brings up the dialog only with Shift held.
bool CZRO_ToolbarManager::s_bAddUserCommandDialogOnDrop = true;
// Cleared from the question box in ValidateUserCommand. Once it is false, a command that cannot be
// found counts as valid without asking.
bool CZRO_ToolbarManager::s_bWarnIncorrectUserCommand = true;

namespace {

constexpr unsigned kDropDownPlaceholder = ID_USER_COMMAND_PLACEHOLDER_FIRST;

// Gives null for a null tool and for a tool of another class alike, so callers test the result
// once and pass over both.
CQXHUserTool *toolOf(UserTool *tool)
{
    return dynamic_cast<CQXHUserTool *>(tool);
}

// The entries of a folder: folders and files, in the folder's own order.
std::vector<IdList> folderEntries(pidl_t folder)
{
    std::vector<IdList> out;
    // A null folder, or one that cannot be bound, ends in an empty list, which callers can't tell
    // from a folder without entries.
    const auto sf = pf::ComPtr<pf::shell::IShellFolder>::adopt(folder ? PidlBindToFolder(folder) : nullptr);
    if (!sf)
        return out;
    pf::ComPtr<pf::shell::IEnumIDList> items;
    if (sf->EnumObjects(nullptr, pf::shell::shcontf::FOLDERS | pf::shell::shcontf::NONFOLDERS, items.put())
            == pf::S_OK
        && items) {
        // The ids are gathered relative to the folder first, because CompareIDs compares items as
        // the folder knows them; the full ids are joined only after sorting.
        std::vector<IdList> relative;
        IdList item;
        // The walk ends at the first result other than S_OK or at a null item, so an enumeration
        // that fails midway still yields the entries read so far.
        while (items->Next(&item) == pf::S_OK && !item.isNull())
            relative.push_back(std::move(item));
        items.reset();
        // The folder decides the order, and entries it ranks as equal stay in the order they were
        // enumerated.
        std::stable_sort(relative.begin(), relative.end(), [&sf = sf](const IdList &a, const IdList &b) {
            return pf::shell::compareOrder(sf->CompareIDs(0, a.data(), b.data())) < 0;
        });
        // Each result is joined to the folder's own id, so it can be used later without the folder
        // object.
        for (const IdList &r : relative)
            out.push_back(PidlConcat(folder, r.data()));
    }
    return out;
}

// The question of a user command, in the program's question box with its
// do-not-show-again box; true for Yes.
bool askUserCommandQuestion(pf::IUserPrompts &prompts, int textId, const QString &label, bool *dontShow)
{
    // Any answer but Yes counts as No. The do-not-show choice is only written to dontShow; the
    // caller decides which flag it changes.
    return prompts.askDontShow({ .text = loadString(textId).replace(QStringLiteral("%s"), label),
                                   .textId = textId,
                                   .caption = loadString(IDS_VELUNOR_DESKTOP_WARNING),
                                   .captionId = IDS_VELUNOR_DESKTOP_WARNING,
                                   .style = pf::ui::MB_YESNO | pf::ui::MB_ICONQUESTION,
                                   .dialogId = messagedialog::WarningQuestion },
               dontShow)
        == pf::ui::IDYES;
}

// The label of an entry in the generated folder menus, for display only: it can be shortened, so
// the item must be found by its key and never by this text.
QString entryName(pidl_t item)
{
    QString name = GetPidlName(item, 0);
    // Shortcuts never show their extension, as a shell shows them.
    if (!IsPidlFolder(item))
        for (const QLatin1String shortcut : { QLatin1String(".url"), QLatin1String(".lnk") })
            if (name.size() > shortcut.size() && name.endsWith(shortcut, Qt::CaseInsensitive))
                name.chop(shortcut.size());
    // A name of 41 characters or more becomes its first 37 plus three dots, 40 in all; a name of
    // exactly 40 is left alone.
    if (name.size() > 40)
        name = name.left(37) + QStringLiteral("...");
    return name;
}

} // namespace

// One set of hooks for the whole program, built on first use. Until setUserCommandUi fills it,
// addUserCommand is empty and DropOnToolbar goes on without a dialog.
CToolbarHooks::UserCommandUi &CToolbarHooks::userCommandUi()
{
    static UserCommandUi ui;
    return ui;
}

void CToolbarHooks::setUserCommandUi(UserCommandUi ui)
{
    userCommandUi() = std::move(ui);
}

// ---- making and finding

CQXHUserTool *CZRO_ToolbarManager::NewUserTool()
{
    // Null comes back when there is no tools manager, when the ids are used up or when the new
    // tool is of another class, so each caller has to test the result.
    UserToolsManager *tools = BarKit::instance().userTools();
    if (!tools)
        return nullptr;
    // Both ends of the id range count, hence the + 1: ids 100 to 199 would give room for 100
    // commands.
    const pf::u32 range = tools->lastCommand() - tools->firstCommand() + 1;
    if (tools->tools().size() >= range) {
        const QString text
            = loadString(IDS_USER_COMMANDS_FULL).replace(QStringLiteral("%d"), QString::number(range));
        qCInfo(lcUserTools) << "no user command id left";
        prompts().warning({ .text = text,
            .textId = IDS_USER_COMMANDS_FULL,
            .caption = loadString(IDS_VELUNOR_DESKTOP_WARNING),
            .captionId = IDS_VELUNOR_DESKTOP_WARNING });
        return nullptr;
    }
    // The tools count as modified only once a tool exists. The catalog hears nothing here; that is
    // the work of OnUserToolAdded, which the caller runs next.
    auto *tool = toolOf(tools->createNewTool());
    if (tool)
        m_bToolsModified = true;
    return tool;
}

// The first match in list order wins. The dropDown flag has to match as well, so one folder can
// have both a plain command and a drop-down command, and DropOnToolbar looks for each in turn.
CQXHUserTool *CZRO_ToolbarManager::FindUserToolByItem(pidl_t item, bool dropDown) const
{
    UserToolsManager *tools = BarKit::instance().userTools();
    if (!tools || !item)
        return nullptr;
    const QString path = GetPidlPath(item);
    for (const auto &t : tools->tools()) {
        CQXHUserTool *tool = toolOf(t.get());
        if (!tool || tool->m_bDropDown != dropDown)
            continue;
        // A tool that holds no item list is compared by its command text with the item's path, and
        // an item without a path can't match it. A tool with a list is compared by the list alone.
        const bool same = tool->itemList().isNull() ? !path.isEmpty() && tool->GetCommand() == path
                                                    : PidlIsEqual(tool->itemList().data(), item, true);
        if (same)
            return tool;
    }
    return nullptr;
}

CQXHUserTool *CZRO_ToolbarManager::FindUserToolByCommand(
    const QString &command, const QString *arguments) const
{
    UserToolsManager *tools = BarKit::instance().userTools();
    if (!tools)
        return nullptr;
    // A null pointer means no arguments rather than any arguments, so it finds only a tool whose
    // arguments are empty.
    const QString args = arguments ? *arguments : QString();
    for (const auto &t : tools->tools()) {
        CQXHUserTool *tool = toolOf(t.get());
        if (tool && tool->GetCommand() == command && tool->m_strArguments == args)
            return tool;
    }
    return nullptr;
}

// Works from the tool's present state and gives null for an id that no user command has. Later
// changes reach a button on a bar through UpdateUserToolButtons.
std::unique_ptr<ToolbarButton> CZRO_ToolbarManager::CreateUserCommandButton(
    unsigned id, const QString &text) const
{
    UserToolsManager *tools = BarKit::instance().userTools();
    CQXHUserTool *tool = tools ? toolOf(tools->findTool(id)) : nullptr;
    if (!tool)
        return nullptr;
    return std::make_unique<CQXHUserCmdDropDownMenuButton>(
        id, text, tool->GetItem(), tool->m_bDropDown, true, tool->m_bDropDown, kDropDownPlaceholder);
}

// ---- opening

bool CZRO_ToolbarManager::OpenItem(pidl_t item)
{
    // The content panel is tried first where allowed, and the system opener is the fallback, also
    // when the panel refuses the item.
    if (!item)
        return false;
    // Asks for the keys as they are at this moment, not as they were at the last event Qt
    // delivered.
    const Qt::KeyboardModifiers m = QGuiApplication::queryKeyboardModifiers();
    // Only Shift without Alt or Control asks for a new window.
    const bool newWindow = (m & Qt::ShiftModifier) && !(m & (Qt::AltModifier | Qt::ControlModifier));
    const QString path = GetPidlPath(item);
    const bool folder = IsPidlFolder(item);
    // The panel is passed over only when Shift asks for a new window and m_bOpenFoldersInWindow is
    // set as well; with the option off, Shift changes nothing here.
    if ((!newWindow || !m_bOpenFoldersInWindow) && m_content) {
        if (folder && !path.isEmpty() && m_content->openFolder(path))
            return true;
        if (!folder && !path.isEmpty() && m_content->openFileInPanel(path))
            return true;
    }
    if (path.isEmpty()) {
        // An item without a path (a web address item) goes to the opener.
        const QString address = GetPidlName(item, 0x8000);
        // The opener follows the ShellExecute convention, in which values up to 32 are errors.
        return !address.isEmpty()
            && CQXHUserTool::launch(address, QStringLiteral("open"), {}, QString()) > 32;
    }
    const QString url = QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
    return CQXHUserTool::launch(url, QStringLiteral("open"), {}, QString()) > 32;
}

// Unlike OpenItem, this has no fallback to the system opener: an item without a path, or a manager
// without content, just gives false.
bool CZRO_ToolbarManager::ShowItemInPanel(pidl_t item)
{
    const QString path = item ? GetPidlPath(item) : QString();
    if (path.isEmpty() || !m_content)
        return false;
    return IsPidlFolder(item) ? m_content->openFolder(path) : m_content->openFileInPanel(path);
}

// Keys are positions plus one, so 0 can mean "no item" in a menu entry's data. A key past the end
// gives null, as does a null list.
pidl_t CToolbarMenuEntries::menuItem(quintptr key) const
{
    if (key == 0 || key > m_menuItems.size())
        return nullptr;
    const IdList &list = m_menuItems[key - 1];
    return list.isNull() ? nullptr : list.data();
}

// Stores a copy and returns the new size as its key: the first item gets 1, the second 2. Keys
// stay right only as long as nothing is taken out of the middle of the list.
quintptr CToolbarMenuEntries::addMenuItem(pidl_t item)
{
    m_menuItems.push_back(PidlCopy(item));
    return m_menuItems.size();
}

void CToolbarMenuEntries::SetItemToOpen(quintptr key)
{
    pidl_t item = menuItem(key);
    // Takes its own copy, so the choice outlives the menu's item list. An unknown key clears an
    // earlier choice instead of leaving it in place.
    m_itemToOpen = item ? PidlCopy(item) : IdList();
}

// ---- keeping buttons in step

void CZRO_ToolbarManager::OnUserToolAdded(CQXHUserTool *tool)
{
    if (!tool)
        return;
    // Kind 1 puts the button into the catalog with the label the tool has now. A label set later
    // needs a further call with kind 4, as DropOnToolbar makes.
    OnUserToolChanged(1, tool->m_uiCmdId);
    m_bToolsModified = true;
}

// Asks before a deletion: false means the tool must stay, true that it may go. The tool itself is
// not removed here, and its id and label must still be valid.
bool CZRO_ToolbarManager::OnUserToolDeleting(CQXHUserTool *tool)
{
    if (!tool)
        return false;
    if (s_bWarnDeleteUserCommand) {
        bool dontShow = false;
        const bool yes
            = askUserCommandQuestion(prompts(), IDS_DELETE_USER_COMMAND, tool->m_strLabel, &dontShow);
        // The box is honoured even when the answer is No, so this deletion is refused but the next
        // one runs without a question.
        if (dontShow)
            s_bWarnDeleteUserCommand = false;
        if (!yes)
            return false;
    }
    // Shortcuts go only after the user has agreed; a refused deletion leaves them untouched.
    if (m_content)
        m_content->removeShortcuts(tool->m_uiCmdId);
    m_bToolsModified = true;
    return true;
}

// Call this after m_strLabel has its new value, since the catalog and the bars copy the text from
// the tool.
void CZRO_ToolbarManager::OnUserToolRenamed(CQXHUserTool *tool)
{
    if (!tool)
        return;
    m_bToolsModified = true;
    OnUserToolChanged(4, tool->m_uiCmdId);
}

// Brings catalog, bars, customize pages and listeners in line with one command. Kind 1 adds, 2
// removes, 4 takes over label and state, 5 switches the drop-down; other kinds only refresh the
// lists.
void CZRO_ToolbarManager::OnUserToolChanged(int kind, unsigned id)
{
    m_catalog.RefreshUserCommands();
    UserToolsManager *tools = BarKit::instance().userTools();
    // The tool may be gone already. Kind 2 works from the id alone, while the other kinds do
    // nothing to buttons without a tool.
    CQXHUserTool *tool = tools ? toolOf(tools->findTool(id)) : nullptr;
    const QString all = m_catalog.allCommandsName();
    switch (kind) {
    case 1:
        if (tool) {
            CQXHUserCmdDropDownMenuButton button(id, tool->m_strLabel,
                tool->m_bDropDown ? tool->GetItem() : nullptr, tool->m_bDropDown, true, tool->m_bDropDown,
                kDropDownPlaceholder);
            m_catalog.AddButton(all, button);
        }
        break;
    case 2:
        m_catalog.RemoveButton(all, id);
        break;
    case 4:
        if (tool) {
            m_catalog.SetButtonText(all, id, tool->m_strLabel);
            UpdateUserToolButtons(tool);
        }
        break;
    case 5:
        if (tool) {
            m_catalog.ForEachButton(all, id, [tool](ToolbarButton &b) {
                if (auto *dd = dynamic_cast<CQXHUserCmdDropDownMenuButton *>(&b)) {
                    // A command's pop-up has the command id plus 6351. BuildFolderMenu subtracts
                    // the same number to get back to the tool, so the two must change together.
                    dd->SetDropDown(tool->m_bDropDown, tool->m_uiCmdId + 6351);
                    // m_menuOnly is set after the drop-down state because it depends on it: a
                    // command that is no longer a drop-down can't be menu-only.
                    dd->m_menuOnly = tool->m_bDropDown && IsPopupOnlyCommand(tool->m_uiCmdId);
                }
            });
            UpdateUserToolButtons(tool);
        }
        break;
    default:
        break;
    }
    // The open General Commands page lists the commands as they are now.
    if (m_customizing.m_pages)
        m_customizing.m_pages->fillCommands();
    if (m_userCommandsChanged)
        m_userCommandsChanged();
}

// Carries the tool's drop-down state, item and label to its buttons on the bars. Only buttons
// placed directly on a bar are looked at, not entries inside their menus.
void CZRO_ToolbarManager::UpdateUserToolButtons(CQXHUserTool *tool)
{
    if (!tool)
        return;
    for (ToolBar *bar : BarKit::instance().allToolbars()) {
        bool touched = false;
        for (int i = bar->GetCount() - 1; i >= 0; --i) {
            ToolbarButton *b = bar->GetButton(i);
            if (!b || b->m_id != tool->m_uiCmdId)
                continue;
            if (auto *menu = dynamic_cast<ToolbarMenuButton *>(b)) {
                const bool hasPopup = !menu->commands().empty();
                // The pop-up is rebuilt only when its presence disagrees with the tool, so a
                // button that is already right keeps the menu it has.
                if (hasPopup != tool->m_bDropDown) {
                    if (auto *dd = dynamic_cast<CQXHUserCmdDropDownMenuButton *>(menu)) {
                        dd->SetDropDown(tool->m_bDropDown, tool->m_uiCmdId + 6351);
                    } else if (tool->m_bDropDown) {
                        // A menu button of the general class can't switch by itself, so its
                        // entries are filled from a new pop-up. That pop-up lives only to the end
                        // of this branch.
                        const std::unique_ptr<Menu> popup = MakeUserCommandPopup(tool->m_uiCmdId + 6351);
                        menu->m_menuOnly = IsPopupOnlyCommand(tool->m_uiCmdId);
                        menu->CreateFromMenu(popup.get());
                        menu->m_menuMode = true;
                    } else {
                        menu->clearCommands();
                        menu->m_menuMode = false;
                    }
                }
            }
            if (auto *dd = dynamic_cast<CQXHUserCmdDropDownMenuButton *>(b))
                dd->SetItem(tool->GetItem());
            // A button that shows a text of its own keeps it. The label is taken over only where
            // no text is shown or none is set.
            if (!b->m_showText || b->m_text.isEmpty())
                b->m_text = tool->m_strLabel;
            touched = true;
        }
        // Layout and notices run once per changed bar, after its last button, and untouched bars
        // stay quiet.
        if (touched) {
            bar->AdjustLayout();
            m_bars.notifyBar(bar);
            bar->notifyChanged();
        }
    }
}

// Counts direct buttons and entries within menu buttons, so a menu button with this id that also
// lists the command counts for both. Separators with the id are left out.
int CZRO_ToolbarManager::CountCommandButtons(unsigned id) const
{
    int n = 0;
    for (ToolBar *bar : BarKit::instance().allToolbars()) {
        for (int i = 0; i < bar->GetCount(); ++i) {
            const ToolbarButton *b = bar->GetButton(i);
            if (b->m_id == id && !b->IsSeparator())
                ++n;
            // The cast gives null for a button without a menu, so CountCommandInMenuButton has to
            // accept null and add 0.
            n += CountCommandInMenuButton(dynamic_cast<const ToolbarMenuButton *>(b), id);
        }
    }
    return n;
}

void CZRO_ToolbarManager::RemoveCommandFromToolbars(unsigned id)
{
    for (ToolBar *bar : BarKit::instance().allToolbars()) {
        bool touched = false;
        // Runs from the end because RemoveButton shifts the later buttons down; counting up would
        // skip the one after each removal.
        for (int i = bar->GetCount() - 1; i >= 0; --i) {
            ToolbarButton *b = bar->GetButton(i);
            // The bar's customize button stays even if it carries this id, as do separators.
            if (b->m_id == id && !b->IsSeparator() && b != bar->customizeButton()) {
                bar->RemoveButton(i);
                touched = true;
                continue;
            }
            if (auto *menu = dynamic_cast<ToolbarMenuButton *>(b))
                RemoveCommandFromMenuButton(menu, id);
        }
        if (touched) {
            bar->AdjustLayout();
            m_bars.notifyBar(bar);
            bar->notifyChanged();
        }
    }
}

// ---- paths of the tools

namespace {
// The tool's path: its command text, or the path of its file-system item.
QString toolPath(CQXHUserTool *tool)
{
    // The command text wins when both are there. An empty result means the tool has no path, and
    // RenameUserToolPaths then skips it.
    if (!tool->GetCommand().isEmpty())
        return tool->GetCommand();
    return tool->itemList().isNull() ? QString() : GetPidlPath(tool->itemList().data());
}
} // namespace

void CZRO_ToolbarManager::ResolveUserToolsUnderPath(const QString &prefix)
{
    UserToolsManager *tools = BarKit::instance().userTools();
    if (!tools)
        return;
    for (const auto &t : tools->tools()) {
        CQXHUserTool *tool = toolOf(t.get());
        if (tool && IsUserToolPathUnder(prefix, tool->GetCommand())) {
            // The reset has to come before the update, because UpdateUserToolButtons asks the tool
            // for its item and hands it to the buttons.
            tool->ResetResolvedItem();
            UpdateUserToolButtons(tool);
        }
    }
}

// Returns how many commands lie under the old prefix. With a null newPrefix it only counts and
// changes nothing, so a caller can learn the number before renaming.
int CZRO_ToolbarManager::RenameUserToolPaths(const QString &oldPrefix, const QString *newPrefix)
{
    UserToolsManager *tools = BarKit::instance().userTools();
    if (!tools)
        return 0;
    int count = 0;
    for (const auto &t : tools->tools()) {
        CQXHUserTool *tool = toolOf(t.get());
        if (!tool)
            continue;
        // The path may come from the item list, so a command without text takes part too; after a
        // rename it holds its path as command text.
        const QString path = toolPath(tool);
        if (path.isEmpty() || !IsUserToolPathUnder(oldPrefix, path))
            continue;
        ++count;
        if (!newPrefix)
            continue;
        tool->SetCommand(ReplaceUserToolPathPrefix(path, oldPrefix, *newPrefix), false);
        m_bToolsModified = true;
        UpdateUserToolButtons(tool);
    }
    return count;
}

// Reports command texts only, so a tool known just by its item list doesn't give its item's path.
// The callback runs inside the walk over the manager's list and must not add or delete tools.
void CZRO_ToolbarManager::EnumUserToolsUnderPath(
    const QString &prefix, const std::function<void(const QString &path)> &callback) const
{
    UserToolsManager *tools = BarKit::instance().userTools();
    if (!tools || !callback)
        return;
    for (const auto &t : tools->tools())
        if (IsUserToolPathUnder(prefix, t->GetCommand()))
            callback(t->GetCommand());
}

// Tells whether the command can stay as entered; false means the user wants to correct it. It may
// also mark the tool as a web link on the way.
bool CZRO_ToolbarManager::ValidateUserCommand(CQXHUserTool *tool)
{
    if (!tool)
        return false;
    QString text = tool->GetCommand();
    // A tool that has an item and no text has nothing to check.
    if (!tool->itemList().isNull() && text.isEmpty())
        return true;
    const bool wasWebLink = tool->m_bWebLink;
    bool valid = true;
    // The scheme must be longer than one letter, so a drive letter as in C:/x is not taken for a
    // URL, while http passes.
    const bool url = !text.startsWith(QLatin1Char('/')) && QUrl(text).scheme().size() > 1;
    if (url) {
        tool->m_bWebLink = true;
    } else {
        const bool placeholder = text.startsWith(QLatin1Char('%'));
        if (placeholder) {
            // The expansion goes into the local text for checking only; the tool keeps its
            // placeholder. If it fails, the text still begins with the percent sign and is treated
            // as not found.
            QString expanded;
            CZR_PathResolver *resolver = GetPathResolver();
            if (resolver && resolver->ExpandPath(text, &expanded, 2048) == pf::S_OK)
                text = expanded;
        }
        const QFileInfo info(text);
        if (!info.isAbsolute() || !info.exists()) {
            // A bare program name counts as valid when the search path finds it.
            if (!info.isAbsolute() && !pf::shell::searchPath(text).isEmpty()) {
                valid = true;
            } else if (!info.isAbsolute() && !placeholder && !text.isEmpty()) {
                // Other relative text, such as example.org/page, is taken for a web address and
                // stays valid. A placeholder or an empty text goes on to the question instead.
                tool->m_bWebLink = true;
            } else if (s_bWarnIncorrectUserCommand) {
                bool dontShow = false;
                const bool correct = askUserCommandQuestion(
                    prompts(), IDS_USER_COMMAND_INCORRECT, tool->m_strLabel, &dontShow);
                if (dontShow)
                    s_bWarnIncorrectUserCommand = false;
                // Yes means "let me correct it", so it makes the command invalid; No keeps it as
                // it is.
                valid = !correct;
            }
        }
    }
    // The icon depends on the kind of command, so it is made anew only when the web-link flag has
    // changed.
    if (tool->m_bWebLink != wasWebLink)
        tool->SetToolIcon();
    return valid;
}

// ---- the generated lists

void CZRO_ToolbarManager::InsertUserCommands(Menu *popup, unsigned placeholder)
{
    // Without a menu or without the placeholder nothing is changed.
    int pos = popup ? popup->positionOf(placeholder) : -1;
    if (pos < 0)
        return;
    UserToolsManager *tools = BarKit::instance().userTools();
    if (tools) {
        for (const auto &t : tools->tools()) {
            CQXHUserTool *tool = toolOf(t.get());
            if (!tool)
                continue;
            if (tool->m_bDropDown && tool->GetItem()) {
                std::unique_ptr<Menu> sub = MakeUserCommandPopup(kDropDownPlaceholder);
                // Entry 0 of the new sub-menu is its placeholder. The key stored there tells
                // BuildFolderMenu which folder to list, so the contents need not be read now.
                sub->itemAt(0)->data = m_menuEntries.addMenuItem(tool->GetItem());
                popup->insert(
                    pos++, mf::POPUP, tool->m_uiCmdId, DoubleAmpersands(tool->m_strLabel), std::move(sub));
            } else {
                // Ampersands are doubled so that one in a label shows as a character and doesn't
                // mark a shortcut letter.
                popup->insert(pos++, mf::STRING, tool->m_uiCmdId, DoubleAmpersands(tool->m_strLabel));
            }
        }
    }
    // Each insert pushed the placeholder on by one, and pos went with it. With the placeholder at
    // 2 and three commands, the commands stand at 2, 3 and 4 and the deletion hits 5.
    popup->deleteAt(pos);
    // A separator is added only between entries: something must stand before and after, and what
    // follows must not be a separator already.
    if (pos < popup->count() && !popup->itemAt(pos)->isSeparator() && pos > 0)
        popup->insert(pos, mf::SEPARATOR, 0, QString());
}

// Replaces the whole menu with one folder level. Sub-folders get a menu holding just a
// placeholder, so each deeper level is listed by another call of this method.
bool CZRO_ToolbarManager::BuildFolderMenu(Menu *popup, unsigned placeholder, pidl_t folder)
{
    if (!popup)
        return false;
    // The folder: given, else the placeholder's own, else the drop-down's
    // that opens, else the user command's.
    const int at = popup->positionOf(placeholder);
    // Held as a copy, because the current drop-down folder is reset below and the item list grows
    // while entries are added.
    IdList chosen;
    if (folder)
        chosen = PidlCopy(folder);
    else if (pidl_t own = at >= 0 ? m_menuEntries.menuItem(popup->itemAt(at)->data) : nullptr)
        chosen = PidlCopy(own);
    else if (pidl_t current = CQXHUserCmdDropDownMenuButton::currentDropDownFolder())
        chosen = PidlCopy(current);
    else if (placeholder >= dynmenu::userCommandFirst + 6351
        && placeholder <= dynmenu::userCommandLast + 6351) {
        // The way back from a pop-up id to its command: the id minus 6351 is looked up in the
        // tools manager.
        UserToolsManager *tools = BarKit::instance().userTools();
        if (CQXHUserTool *tool = tools ? toolOf(tools->findTool(placeholder - 6351)) : nullptr)
            if (pidl_t item = tool->GetItem())
                chosen = PidlCopy(item);
    }
    // Used up here, whichever source was chosen, so that a later menu without a folder of its own
    // doesn't list this one.
    CQXHUserCmdDropDownMenuButton::setCurrentDropDownFolder(nullptr);
    // Clearing also removes the placeholder, so its key must have been read before. If no folder
    // was found, the menu stays empty and the result is false.
    popup->clear();
    if (chosen.isNull())
        return false;
    for (const IdList &entry : folderEntries(chosen.data())) {
        const bool isFolder = IsPidlFolder(entry.data());
        // With the option off, each folder gets a sub-menu without a look inside. With it on, an
        // empty folder becomes a plain entry that can still be opened.
        const bool sub = isFolder && (!m_bCheckSubfolderContent || !IsShellFolderEmpty(entry.data(), true));
        const quintptr key = m_menuEntries.addMenuItem(entry.data());
        if (sub) {
            std::unique_ptr<Menu> inner = MakeUserCommandPopup(kDropDownPlaceholder);
            inner->itemAt(0)->data = key;
            popup->append(mf::POPUP, ID_OPEN_USER_MENU_ITEM, DoubleAmpersands(entryName(entry.data())),
                std::move(inner));
        } else {
            popup->append(mf::STRING, ID_OPEN_USER_MENU_ITEM, DoubleAmpersands(entryName(entry.data())));
        }
        // All entries share one command id, so this key alone tells them apart when one is chosen
        // or right-clicked. A sub-folder's entry and its inner placeholder carry the same key.
        popup->itemAt(popup->count() - 1)->data = key;
    }
    return popup->count() > 0;
}

bool CZRO_ToolbarManager::BuildFavoritesMenu(Menu *popup, unsigned placeholder, unsigned itemCommand)
{
    int pos = popup ? popup->positionOf(placeholder) : -1;
    if (pos < 0)
        return false;
    const IdList favorites = pf::shell::specialFolderList(pf::shell::csidl::FAVORITES);
    // Only the placeholder goes; other entries of the menu stay, unlike in BuildFolderMenu. The
    // result therefore tells whether the menu holds anything at all, not whether favorites were
    // found.
    popup->deleteAt(pos);
    if (favorites.isNull())
        return popup->count() > 0;
    // Its sub-folders open from here, as any drop-down's do.
    CQXHUserCmdDropDownMenuButton::setCurrentDropDownFolder(favorites.data());
    for (const IdList &entry : folderEntries(favorites.data())) {
        // Empty folders are checked for here regardless of m_bCheckSubfolderContent.
        const bool sub = IsPidlFolder(entry.data()) && !IsShellFolderEmpty(entry.data(), true);
        const quintptr key = m_menuEntries.addMenuItem(entry.data());
        if (sub) {
            std::unique_ptr<Menu> inner = MakeUserCommandPopup(kDropDownPlaceholder);
            inner->itemAt(0)->data = key;
            popup->insert(
                pos, mf::POPUP, itemCommand, DoubleAmpersands(entryName(entry.data())), std::move(inner));
        } else {
            popup->insert(pos, mf::STRING, itemCommand, DoubleAmpersands(entryName(entry.data())));
        }
        // pos moves on only after the key is set, so the key lands on the entry just inserted and
        // the next one goes in behind it.
        popup->itemAt(pos++)->data = key;
    }
    return popup->count() > 0;
}

// Shared by the whole program like userCommandUi; GetCommandTooltip copes with a hook that isn't
// set.
CToolbarHooks::DialUpHooks &CToolbarHooks::dialUpHooks()
{
    static DialUpHooks hooks;
    return hooks;
}

// Gives true only when there is a text to show; ids outside the groups below get false and leave
// the text alone.
bool CZRO_ToolbarManager::GetCommandTooltip(const ToolbarButton &button, QString *text) const
{
    const unsigned id = button.m_id;
    if (id >= dynmenu::userCommandFirst && id <= dynmenu::userCommandLast) {
        UserToolsManager *tools = BarKit::instance().userTools();
        CQXHUserTool *tool = tools ? toolOf(tools->findTool(id)) : nullptr;
        if (!tool)
            return false;
        // The item's path comes first, then the command text when there is no item. An item
        // without a path falls back to its name, read with the same flag OpenItem uses for web
        // addresses.
        pidl_t item = tool->GetItem();
        *text = item ? GetPidlPath(item) : tool->GetCommand();
        if (text->isEmpty() && item)
            *text = GetPidlName(item, 0x8000);
        return !text->isEmpty();
    }
    if ((id >= dynmenu::cabinetFirst && id <= dynmenu::cabinetLast)
        || (id >= dynmenu::drawerFirst && id <= dynmenu::drawerLast)
        || (id >= dynmenu::sectionFirst && id <= dynmenu::sectionLast)) {
        *text = m_content ? m_content->objectTooltip(id) : QString();
        return !text->isEmpty();
    }
    if (id >= dynmenu::stateFirst && id <= dynmenu::stateLast && m_content) {
        // If no state has this id, the text keeps what the caller passed in, so it should come in
        // empty.
        for (const IToolbarContent::State &state : m_content->states())
            if (state.command == id)
                *text = loadString(IDS_SELECT_USER_STATE_QUOTED).replace(QStringLiteral("%s"), state.name);
        return !text->isEmpty();
    }
    if (id == ID_CONNECT) {
        const auto &name = CToolbarHooks::dialUpHooks().activeConnectionName;
        QString connection;
        // Without the hook, or without an active connection, the button has no tip from here.
        if (!name || !name(&connection))
            return false;
        *text = loadString(IDS_HANG_UP_CONNECTION_TIP).replace(QStringLiteral("%s"), connection);
        return true;
    }
    if (id == ID_GO_TO_ADDRESS) {
        QString box;
        // With no address source set, the tip is still made, with nothing in place of %s.
        if (m_addressText)
            box = m_addressText();
        *text = pf::commandSubString(loadString(ID_GO_TO_ADDRESS), 1).replace(QStringLiteral("%s"), box);
        return true;
    }
    return false;
}

QIcon CToolbarMenuEntries::MenuImage(unsigned id) const
{
    if (id >= dynmenu::userCommandFirst && id <= dynmenu::userCommandLast) {
        UserToolsManager *tools = BarKit::instance().userTools();
        CQXHUserTool *tool = tools ? toolOf(tools->findTool(id)) : nullptr;
        if (!tool)
            return {};
        // The tool's icon is kept once made; SetToolIcon runs only while there is none.
        return tool->icon().isNull() ? tool->SetToolIcon() : tool->icon();
    }
    // Stays at its default when no state or section matches, and IconStoreImage answers that with
    // an empty icon.
    CGuid guid;
    IToolbarContent *content = m_manager.content();
    if (id >= dynmenu::stateFirst && id <= dynmenu::stateLast && content) {
        for (const IToolbarContent::State &state : content->states())
            if (state.command == id)
                guid = state.icon;
    } else if (id >= dynmenu::sectionFirst && id <= dynmenu::sectionLast && content) {
        guid = content->sectionIcon(id);
    }
    return IconStoreImage(guid);
}

QIcon CToolbarMenuEntries::IconStoreImage(const CGuid &guid)
{
    IObjectIconStore *store = CZRO_BaseObject::iconStore();
    if (guid == CGuid() || !store)
        return {};
    QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The inner block ends the painter before the image is turned into a pixmap; an image must
        // not be converted while it is still being painted on.
        QPainter p(&image);
        store->DrawIcon(&p, guid, 0, 0, IObjectIconStore::drawTransparent, false, false);
    }
    return QIcon(QPixmap::fromImage(image));
}

// ---- drops

std::unique_ptr<ToolbarButton> CZRO_ToolbarManager::DropOnToolbar(const DroppedData &drop)
{
    // Saves modified content on each way out of the method, a cancelled dialog included. Being
    // declared first, it runs after the other locals have been destroyed.
    struct AutosaveAtEnd
    {
        IToolbarContent *content;
        ~AutosaveAtEnd()
        {
            if (content)
                content->saveIfModified();
        }
    } autosave { m_content };
    AddUserCommandRequest request;
    CQXHUserTool *plain = nullptr;
    CQXHUserTool *dropDown = nullptr;
    const bool isItem = !drop.item.isNull();
    if (isItem) {
        // Both kinds are looked up now because the dialog may still change the drop-down choice;
        // the one that fits is picked afterwards.
        plain = FindUserToolByItem(drop.item.data(), false);
        dropDown = FindUserToolByItem(drop.item.data(), true);
        QString path = GetPidlPath(drop.item.data());
        if (path.isEmpty())
            path = GetPidlName(drop.item.data(), 0x8000);
        request.name = plain ? plain->m_strLabel
            : dropDown       ? dropDown->m_strLabel
                             : GetPidlName(drop.item.data(), 0);
        request.commandText = loadString(IDS_OPEN_OBJECT_QUOTED).replace(QStringLiteral("%s"), path);
        // Only a folder may become a drop-down, and it is proposed as one unless the dialog says
        // otherwise.
        request.dropDownAllowed = IsPidlFolder(drop.item.data());
        request.dropDown = request.dropDownAllowed;
        request.icon = IsPidlFolder(drop.item.data()) ? FolderIcon() : ItemTypeIcon(path);
    } else {
        if (drop.address.isEmpty())
            return nullptr;
        // Address and arguments must both match, so the same address with other arguments makes a
        // new command.
        plain = FindUserToolByCommand(drop.address, &drop.arguments);
        request.name = plain ? plain->m_strLabel : drop.title.isEmpty() ? drop.address : drop.title;
        request.commandText = loadString(IDS_OPEN_SITE_QUOTED).replace(QStringLiteral("%s"), request.name);
        // A made-up name, of which only the .htm ending matters: it gives the icon of web pages.
        request.icon = ItemTypeIcon(QStringLiteral("xxx~~.htm"));
    }
    request.showOnlyWithShift = !s_bAddUserCommandDialogOnDrop;
    // Without the dialog, the proposals filled in above are used as they are.
    if ((s_bAddUserCommandDialogOnDrop || drop.shift) && CToolbarHooks::userCommandUi().addUserCommand) {
        // Cancelling ends the drop before a command is made or changed, and the Shift preference
        // stays as it was.
        if (!CToolbarHooks::userCommandUi().addUserCommand(request))
            return nullptr;
        s_bAddUserCommandDialogOnDrop = !request.showOnlyWithShift;
    }
    const bool asDropDown = isItem && request.dropDown && request.dropDownAllowed;
    // An existing command of the chosen kind is used again, so dropping the same thing twice adds
    // no second command.
    CQXHUserTool *tool = asDropDown ? dropDown : plain;
    if (!tool) {
        tool = NewUserTool();
        if (!tool)
            return nullptr;
        // The catalog entry is made while the tool still lacks its final label and item; the kind
        // 4 call further down brings it up to date.
        OnUserToolAdded(tool);
    }
    // A blank name from the dialog leaves the label the tool already has.
    tool->m_strLabel = request.name.trimmed().isEmpty() ? tool->m_strLabel : request.name;
    if (isItem) {
        tool->SetItem(drop.item.data(), true);
        // Must come after SetItem, since IsFolder judges the tool's item.
        tool->m_bDropDown = asDropDown && tool->IsFolder();
    } else {
        tool->m_bWebLink = true;
        tool->SetCommand(drop.address, false);
        tool->m_strArguments = drop.arguments;
    }
    m_bToolsModified = true;
    OnUserToolChanged(4, tool->m_uiCmdId);
    // The new button belongs to the caller, which has to place it; it is on no bar yet.
    auto button = std::make_unique<CQXHUserCmdDropDownMenuButton>(tool->m_uiCmdId, tool->m_strLabel,
        tool->GetItem(), tool->m_bDropDown, false, tool->m_bDropDown, kDropDownPlaceholder);
    button->m_showText = true;
    button->m_showImage = true;
    return button;
}

// ---- the bars' right-click menu

CZRO_ToolbarManager::ContextMenuResult CZRO_ToolbarManager::OnToolbarContextMenu(
    ToolBar *bar, QPoint barPoint, QPoint globalPos, bool shift, QWidget *owner)
{
    // In customize mode a right-click belongs to the customizing code, and even one outside a bar
    // counts as handled.
    if (BarKit::instance().isCustomizeMode()) {
        if (bar)
            m_customizing.OnCustomizeButtonMenu(bar, barPoint, globalPos, owner);
        return ContextMenuResult::Handled;
    }
    const int id = bar ? bar->controlId() : 0;
    if ((id == idCabinetBar || id == idDrawerBar || id == idSectionBar) && !shift) {
        // The label comes first: a button's object is its position - 1.
        const int hit = bar->HitTest(barPoint);
        // A hit on the label, a separator, the customize button or empty space counts as no
        // object.
        const ToolbarButton *b = bar->GetButton(hit);
        const bool onObject = b && hit > 0 && !b->IsSeparator() && b != bar->customizeButton();
        // Kinds are 1 for the cabinet bar, 2 for the drawer bar and 4 for the section bar. Off an
        // object it is 1 on each of them, together with index -1.
        const int kind = !onObject ? 1 : id == idCabinetBar ? 1 : id == idDrawerBar ? 2 : 4;
        // A hit at position 3 is object 2, because position 0 is the label.
        if (m_content)
            m_content->showObjectMenu(kind, onObject ? hit - 1 : -1, globalPos);
        return ContextMenuResult::Handled;
    }
    if (bar && shift) {
        // Shift on a user command: the shell context menu of its item.
        const auto *button
            = dynamic_cast<const CQXHUserCmdDropDownMenuButton *>(bar->GetButton(bar->HitTest(barPoint)));
        UserToolsManager *tools = BarKit::instance().userTools();
        CQXHUserTool *tool = button && tools ? toolOf(tools->findTool(button->m_id)) : nullptr;
        pidl_t item = tool ? tool->GetItem() : nullptr;
        // If the command can't be found or has no item, the item stored in the button serves
        // instead.
        if (!item && button)
            item = button->item();
        if (item) {
            // A command run on the item: the panel shows the item. No pop-up
            // is open here (the bar's own right-click holds none), so a
            // failure has nothing to close.
            if (contentOf(this).shell->TrackItemContextMenu(owner, item, globalPos.x(), globalPos.y()))
                ShowItemInPanel(item);
            return ContextMenuResult::Handled;
        }
    }
    // Reached when nothing above took the click, including a Shift click on something without an
    // item; the caller then shows the menu of toolbars.
    return ContextMenuResult::ToolbarsMenu;
}

// Recognises the two kinds of entries OnMenuEntryContextMenu can serve: folder entries, found by
// their key, and user commands, found by their id.
bool CToolbarMenuEntries::IsUserCommandEntry(unsigned id)
{
    return id == ID_OPEN_USER_MENU_ITEM
        || (id >= dynmenu::userCommandFirst && id <= dynmenu::userCommandLast);
}

bool CToolbarMenuEntries::OnMenuEntryContextMenu(unsigned id, quintptr key, QPoint globalPos, QWidget *owner)
{
    IdList item;
    if (id == ID_OPEN_USER_MENU_ITEM && key) {
        if (pidl_t listed = menuItem(key))
            item = PidlCopy(listed);
    } else if (id >= dynmenu::userCommandFirst && id <= dynmenu::userCommandLast) {
        UserToolsManager *tools = BarKit::instance().userTools();
        if (CQXHUserTool *tool = tools ? toolOf(tools->findTool(id)) : nullptr)
            if (pidl_t own = tool->GetItem())
                item = PidlCopy(own);
    }
    // False means no menu was shown, because there is no item or no shell service. True says only
    // that the menu was shown, not that a command was run.
    if (item.isNull() || !contentOf(&m_manager).shell)
        return false;
    // A copy: closing the pop-up lets the frame forget the list's items.
    contentOf(&m_manager).shell->TrackItemContextMenu(owner, item.data(), globalPos.x(), globalPos.y());
    return true;
}
