/*
 * Keeps copies of toolbar buttons under named categories and turns command ids into the texts
 * shown for them. Build() gathers the built-in command menu, the user tools and the desktop
 * states, and AddButton() cleans each label, drops duplicates and mirrors the button into the All
 * Commands list. That list lives in the same map but stays out of m_lstCategories, so the fill
 * functions hand it over separately at the end. The free text functions need no catalogue: the
 * range an id falls in decides whether the user tools, the current desktop content or the string
 * table answers.
 */
#include "desktop/toolbars/ZR_CommandCatalog.h"

#include "commands/CommandIds.h"
#include "desktop/toolbars/DynamicMenuIds.h"
#include "desktop/toolbars/MenuResources.h"
#include "desktop/toolbars/QXHToolbarButton.h"
#include "desktop/toolbars/QXHToolbarMenuButton.h"
#include "desktop/toolbars/QXHUserCmdDropDownMenuButton.h"
#include "desktop/toolbars/QXHUserTool.h"
#include "desktop/toolbars/ZRO_ToolbarManager.h"
#include "platform/ui/bars/BarKit.h"
#include "platform/ui/menu/Menu.h"
#include "platform/ui/menu/MenuUtilities.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/VrDesktop.h"
#include "strings/VrToolbars.h"

#include <QFileInfo>

#include <optional>

using namespace pf::ui;
using pf::loadString;

namespace {

// Quiet for ids without a string: the catalogue asks for many that have none.
QString commandPart(unsigned id, int part)
{
    return pf::commandSubString(pf::StringTable::text(int(id)), part);
}

// The whole text after the first line break of the command's string.
QString afterFirstBreak(unsigned id)
{
    // "A\nB\nC" gives "B\nC", later breaks included; a string without a break gives an empty
    // result, which AddButton() takes as no label.
    const QString s = pf::StringTable::text(int(id));
    const int at = s.indexOf(QLatin1Char('\n'));
    return at < 0 ? QString() : s.mid(at + 1);
}

// A "%s" text of the table filled in.
QString quoted(int textId, const QString &value)
{
    return loadString(textId).replace(QStringLiteral("%s"), value);
}

// Works on a copy, so the menu item keeps its marks: "&File" gives "File" and the item still reads
// "&File".
QString withoutAccessMarks(const QString &text)
{
    return QString(text).remove(QLatin1Char('&'));
}

// Null while no toolbar manager exists, so callers test the result before asking for states.
IToolbarContent *currentContent()
{
    const CZRO_ToolbarManager *manager = CZRO_ToolbarManager::current();
    return manager ? manager->content() : nullptr;
}

// Null both when there is no tools manager and when no tool has this id. The pointer belongs to
// the manager and is only for immediate use.
const UserTool *findTool(unsigned id)
{
    const UserToolsManager *tools = BarKit::instance().userTools();
    return tools ? tools->findTool(id) : nullptr;
}

// Both ends of the range belong to it. The id alone decides, so true does not mean that such a
// tool exists.
bool isToolCommand(unsigned id)
{
    return id >= dynmenu::userCommandFirst && id <= dynmenu::userCommandLast;
}

bool isStateCommand(unsigned id)
{
    return id >= dynmenu::stateFirst && id <= dynmenu::stateLast;
}

// The prompt and description of a user tool; `reduce` keeps only the file
// name of a command that names an existing file.
bool toolText(unsigned id, QString &out, bool reduce)
{
    // A true result means that the tool exists, not that text was found: an applet whose arguments
    // hold no usable comma leaves `out` as the caller passed it.
    const UserTool *tool = findTool(id);
    if (!tool)
        return false;
    const auto *own = dynamic_cast<const CQXHUserTool *>(tool);
    // The open text is used only for a tool of our own class that has an item list and no command;
    // any other tool is described by its command.
    if (!tool->GetCommand().isEmpty() || !own || own->itemList().isNull()) {
        if (own && own->IsControlPanelApplet()) {
            const QString &args = tool->m_strArguments;
            // The applet's name is what follows the last comma: "a.dll,b.cpl" gives "b.cpl". A
            // comma in first place does not count.
            const int comma = args.lastIndexOf(QLatin1Char(','));
            if (comma > 0)
                out = quoted(IDS_OPEN_CONTROL_PANEL_APPLET, args.mid(comma + 1));
        } else {
            QString command = tool->GetCommand();
            if (reduce && QFileInfo::exists(command))
                command = QFileInfo(command).fileName();
            out = quoted(IDS_OPEN_QUOTED, command);
        }
    } else {
        out = own->GetOpenText();
    }
    return true;
}

// Searches the states in order and returns a copy of the first match, so the result stays usable
// if the content's own list changes afterwards.
std::optional<IToolbarContent::State> stateOf(unsigned id)
{
    IToolbarContent *content = currentContent();
    if (!content)
        return std::nullopt;
    for (const IToolbarContent::State &state : content->states())
        if (state.command == id)
            return state;
    return std::nullopt;
}

// True as soon as the state exists, even with an empty comment.
bool stateText(unsigned id, QString &out)
{
    const std::optional<IToolbarContent::State> state = stateOf(id);
    if (state)
        out = state->comment;
    return state.has_value();
}

} // namespace

// Leaves `out` untouched when no state matches, unlike the command text functions below, which
// clear it first.
bool GetStateName(unsigned id, QString &out)
{
    const std::optional<IToolbarContent::State> state = stateOf(id);
    if (state)
        out = state->name;
    return state.has_value();
}

// Both names are loaded once and then serve as map keys, so every lookup of these two categories
// must use the stored strings.
CZR_CommandCatalog::CZR_CommandCatalog()
    : m_strAllCommands(loadString(IDS_ALL_COMMANDS))
    , m_strUserCommands(loadString(IDS_USER_DEFINED_COMMANDS))
{
}

CZR_CommandCatalog::~CZR_CommandCatalog() = default;

// The pointer goes straight into the map: it must not be kept across RemoveAll() or
// RefreshUserCommands(), which can erase the list behind it.
const CZR_CommandCatalog::ButtonList *CZR_CommandCatalog::buttons(const QString &category) const
{
    const auto it = m_mapButtonsByCategory.find(category);
    return it == m_mapButtonsByCategory.end() ? nullptr : &it->second;
}

// Map and name list must be emptied together: AddButton() appends a name only when the map has no
// entry for it. It also reopens Build(), which does nothing while names are listed.
void CZR_CommandCatalog::RemoveAll()
{
    m_mapButtonsByCategory.clear();
    m_lstCategories.clear();
}

// Stores a labelled clone, so the caller keeps its button and may build it on the stack. A button
// that is not customizable, names a missing tool or ends up without a label is dropped silently.
void CZR_CommandCatalog::AddButton(const QString &category, const ToolbarButton &button, int index)
{
    BarKit &kit = BarKit::instance();
    const pf::u32 id = button.m_id;
    if (kit.nonCustomizable.count(id))
        return;
    QString label = button.m_text;
    bool toolButton = false;
    // For a user tool the tool's own label wins over the button's text.
    if (UserToolsManager *tools = kit.userTools(); tools && tools->isToolCommand(id)) {
        const UserTool *tool = tools->findTool(id);
        if (!tool)
            return;
        label = tool->m_strLabel;
        toolButton = true;
    }
    if (!label.isEmpty()) {
        // Only the name is kept, without access mark and shortcut: "&Copy\tCtrl+C" becomes "Copy".
        label.remove(QLatin1Char('&'));
        label = label.section(QLatin1Char('\t'), 0, 0);
    } else {
        label = afterFirstBreak(id);
    }
    // Tested before the category is created, so a rejected button never leaves an empty category
    // behind.
    if (label.isEmpty())
        return;

    auto it = m_mapButtonsByCategory.find(category);
    if (it != m_mapButtonsByCategory.end()) {
        for (const auto &stored : it->second) {
            // Real commands are compared by id. Buttons without a command all share noCommand, so
            // their cleaned labels tell them apart; otherwise only the first of them would be kept
            // in a category.
            const bool same = id != ToolbarButton::noCommand
                ? stored->m_id == id
                : stored->m_id == ToolbarButton::noCommand && stored->m_text == label;
            if (!same)
                continue;
            if (stored->m_text.isEmpty())
                stored->m_text = button.m_text;
            return;
        }
    } else {
        it = m_mapButtonsByCategory.emplace(category, ButtonList()).first;
        // A name is listed when its list is created, so categories keep the order in which they
        // first received a button.
        if (category != m_strAllCommands)
            m_lstCategories.append(category);
    }

    std::unique_ptr<ToolbarButton> copy(button.clone());
    copy->m_text = label;
    if (toolButton)
        copy->SetImage(0);
    ButtonList &list = it->second;
    // A negative index, or one at or beyond the end, appends: with 3 buttons, 1 inserts before the
    // second while 3 and 7 append.
    if (index < 0 || index >= int(list.size()))
        list.push_back(std::move(copy));
    else
        list.insert(list.begin() + index, std::move(copy));

    // The nested call has the All Commands name as its category, so the recursion stops after one
    // level. It passes the original button, whose label is worked out again, and a command already
    // there from another category is dropped as a duplicate.
    if (category != m_strAllCommands)
        AddButton(m_strAllCommands, button);
}

// Walks a menu in two modes. With `inCategory` false, each sub-menu opens a category named after
// it and is walked with true; with true, a nested sub-menu becomes a single menu button. Plain
// items go to `category`, or to All Commands when it is null.
void CZR_CommandCatalog::AddMenuCommands(const Menu *menu, bool inCategory, const QString *category)
{
    if (!menu)
        return;
    const QString target = category ? *category : m_strAllCommands;
    for (int pos = 0; pos < menu->count(); ++pos) {
        const Menu::Item *item = menu->itemAt(pos);
        const QString text = withoutAccessMarks(item->text);
        // An item with id 0 and no sub-menu has no command to offer and is passed over like a
        // separator.
        if (item->isSeparator() || (!item->subMenu && item->id == 0))
            continue;
        if (!item->subMenu && item->id == ID_CONNECT) {
            // The name from the string table comes first; the menu's own text serves when the
            // table has none.
            QString label = commandPart(ID_CONNECT, 2);
            if (label.isEmpty())
                label = text;
            // The dial-up hook may supply its own button for this command; with no hook set, a
            // plain button stands in.
            const auto &make = CToolbarHooks::dialUpHooks().makeConnectButton;
            std::unique_ptr<CQXHToolbarButton> connect
                = make ? make(label) : std::make_unique<CQXHToolbarButton>(ID_CONNECT, -1, label);
            AddButton(target, *connect);
            continue;
        }
        if (item->subMenu) {
            if (!inCategory) {
                AddMenuCommands(item->subMenu.get(), true, &text);
                continue;
            }
            // The last entry is cut off below, so this works on a clone and leaves the walked menu
            // whole.
            std::unique_ptr<Menu> popup = item->subMenu->clone();
            std::unique_ptr<CQXHToolbarMenuButton> button;
            // The last entry of a nested sub-menu is a marker whose id tells what the menu stands
            // for. With entries A, B and marker, the id is read at position 2 and A and B remain.
            // A sub-menu with fewer than two entries has no marker to read and becomes a button
            // without a menu.
            if (popup->count() >= 2) {
                const unsigned sub = popup->itemAt(popup->count() - 1)->id;
                popup->deleteAt(popup->count() - 1);
                // A marker that names a sub-menu of the main menu takes its content from there
                // instead of from the clone, and the button carries no command.
                if (const int position = menures::MainSubMenuPosition(sub); position >= 0) {
                    std::unique_ptr<Menu> composed;
                    const Menu *main = m_mainMenu;
                    // Without a main menu set by setMainMenu(), one is loaded from the resource
                    // for this button.
                    if (!main) {
                        composed = menures::LoadMenuResource(menures::mainMenu);
                        main = composed.get();
                    }
                    const Menu *source = main ? main->subMenu(position) : nullptr;
                    button
                        = std::make_unique<CQXHToolbarMenuButton>(ToolbarButton::noCommand, source, -1, text);
                } else {
                    // Here the marker's id is itself the command of the button, and gives it its
                    // picture and, if the string table has one, its name.
                    QString label = commandPart(sub, 2);
                    if (label.isEmpty())
                        label = text;
                    button = std::make_unique<CQXHToolbarMenuButton>(
                        sub, popup.get(), BarKit::instance().images.imageOf(sub), label);
                }
            } else {
                button = std::make_unique<CQXHToolbarMenuButton>(ToolbarButton::noCommand, nullptr, -1, text);
            }
            AddButton(target, *button);
            continue;
        }
        QString label = commandPart(item->id, 2);
        if (label.isEmpty())
            label = text;
        CQXHToolbarButton button(item->id, -1, label);
        AddButton(target, button);
    }
}

// Runs once: later calls return at the first test until RemoveAll() has emptied the catalogue. The
// order of the steps is the order of the categories: new menu, built-in menus, user commands,
// states.
void CZR_CommandCatalog::Build()
{
    if (!m_lstCategories.isEmpty())
        return;
    RemoveAll();
    CQXHToolbarMenuButton newMenu(0, nullptr, -1, loadString(IDS_NEW_MENU));
    AddButton(loadString(IDS_NEW_MENU), newMenu);

    // Without the resource the catalogue still gets the user commands and states.
    std::unique_ptr<Menu> menu = menures::LoadMenuResource(menures::commandMenu);
    if (menu) {
        // Repeated until the call finds nothing more to delete, since one command can stand in
        // several menus.
        while (menu->deleteCommand(ID_USE_CABINET_SKIN)) { }
        // The "Select Skin" sub-menu goes wherever it stands.
        for (;;) {
            Menu *holder = nullptr;
            int pos = -1;
            // Each turn deletes the entry just found, alone or with the menu around it, so the
            // search comes to an end. This must precede AddMenuCommands(), which would turn the
            // entries into buttons.
            if (!menu->findCommand(ID_SELECT_SKIN_SUBMENU, &holder, &pos))
                break;
            Menu *parent = FindParentMenu(menu.get(), holder);
            // When the entry stands in the top menu there is no parent to cut the holder from, so
            // only the entry itself goes.
            if (!parent || holder == menu.get()) {
                holder->deleteAt(pos);
                continue;
            }
            parent->deleteAt(GetSubMenuPosition(parent, holder));
        }
        AddMenuCommands(menu.get(), false, nullptr);
    }
    RefreshUserCommands();
    AddStateCommands();
}

// Rebuilds only the user category from the current tools and can be called without Build(). The
// old list is emptied first, because AddButton() keeps a stored button with the same id and its
// old label.
void CZR_CommandCatalog::RefreshUserCommands()
{
    auto it = m_mapButtonsByCategory.find(m_strUserCommands);
    if (it != m_mapButtonsByCategory.end())
        it->second.clear();
    const UserToolsManager *tools = BarKit::instance().userTools();
    if (!tools || tools->tools().empty()) {
        // With no tools the entry is erased altogether, so buttons() returns null for the
        // category.
        m_mapButtonsByCategory.erase(m_strUserCommands);
        return;
    }
    for (const auto &t : tools->tools()) {
        auto *tool = dynamic_cast<CQXHUserTool *>(t.get());
        if (!tool)
            continue;
        // Each with the tool's item, so that the list shows its picture; no image of its own.
        CQXHUserCmdDropDownMenuButton button(
            tool->m_uiCmdId, tool->m_strLabel, tool->GetItem(), tool->m_bDropDown, false, tool->m_bDropDown);
        AddButton(m_strUserCommands, button);
    }
}

// Works on the named category alone: the copy in All Commands stays until it is removed under that
// name. False means that the category is unknown or no button had the id.
bool CZR_CommandCatalog::RemoveButton(const QString &category, unsigned id)
{
    auto it = m_mapButtonsByCategory.find(category);
    if (it == m_mapButtonsByCategory.end())
        return false;
    auto &list = it->second;
    const auto before = list.size();
    list.erase(
        std::remove_if(list.begin(), list.end(), [id](const auto &b) { return b->m_id == id; }), list.end());
    return list.size() != before;
}

// The text is stored as given, without the cleaning that AddButton() does, so it should come
// without '&' and tab.
bool CZR_CommandCatalog::SetButtonText(const QString &category, unsigned id, const QString &text)
{
    bool found = false;
    ForEachButton(category, id, [&](ToolbarButton &b) {
        b.m_text = text;
        found = true;
    });
    return found;
}

// `visit` must not add or remove buttons of this category, since that would invalidate the running
// loop. Changing the button itself is fine.
void CZR_CommandCatalog::ForEachButton(
    const QString &category, unsigned id, const std::function<void(ToolbarButton &button)> &visit)
{
    auto it = m_mapButtonsByCategory.find(category);
    if (it == m_mapButtonsByCategory.end())
        return;
    for (const auto &b : it->second)
        if (b->m_id == id)
            visit(*b);
}

// Content given by setContent() goes before that of the current toolbar manager. Calling this
// again adds only states whose command is not yet in the category.
void CZR_CommandCatalog::AddStateCommands()
{
    IToolbarContent *content = m_content ? m_content : currentContent();
    if (!content)
        return;
    const QString category = loadString(IDS_DEFINED_STATES);
    for (const IToolbarContent::State &state : content->states()) {
        CQXHToolbarZRButton button(state.command, state.name, state.icon);
        AddButton(category, button);
    }
}

// One suitable button is enough. Placeholders and buttons without a command do not count, nor does
// a menu button that merely opens a filled menu; a history menu counts even when filled.
bool CZR_CommandCatalog::HasListableCommand(const ButtonList &list)
{
    for (const auto &b : list) {
        const pf::u32 id = b->m_id;
        if (id == 0 || id == ToolbarButton::noCommand || dynmenu::IsPlaceholderCommand(id))
            continue;
        if (b->IsMenuButton() && !IsHistoryMenuCommand(id)) {
            // The cast relies on the IsMenuButton() test just above.
            const auto *menuButton = static_cast<const ToolbarMenuButton *>(b.get());
            if (!menuButton->commands().empty())
                continue;
        }
        return true;
    }
    return false;
}

void CZR_CommandCatalog::FillCategoryCombo(const FillSink &sink, bool skipStatesAndTools) const
{
    for (const QString &name : m_lstCategories) {
        const ButtonList *list = buttons(name);
        if (!list || list->empty())
            continue;
        if (skipStatesAndTools) {
            // The first button speaks for the whole category. The empty test above has to come
            // first, as front() needs an element.
            const pf::u32 first = list->front()->m_id;
            if (isStateCommand(first) || isToolCommand(first))
                continue;
        }
        if (!HasListableCommand(*list))
            continue;
        sink(name, list);
    }
    // Passed on without the tests above, and the list is null when nothing was ever added, so the
    // sink must accept a null pointer.
    sink(m_strAllCommands, buttons(m_strAllCommands));
}

void CZR_CommandCatalog::FillCategoryList(const FillSink &sink) const
{
    // Unlike the combo, this also passes empty categories and those without a listable command.
    for (const QString &name : m_lstCategories)
        if (const ButtonList *list = buttons(name))
            sink(name, list);
    sink(m_strAllCommands, buttons(m_strAllCommands));
}

// Compares whole texts with case, so "Copy" and "copy" count as different.
int CountButtonsWithText(const QString &text, const CZR_CommandCatalog::ButtonList &list)
{
    return int(std::count_if(list.begin(), list.end(), [&](const auto &b) { return b->m_text == text; }));
}

namespace {

// The prompt (`reduce`: a command naming an existing file shows its file
// name only) or the description of a command.
bool promptOrDescription(unsigned id, QString &out, bool reduce)
{
    // Cleared first, so a failed lookup never leaves the caller's old text in place.
    out.clear();
    if (isToolCommand(id))
        return toolText(id, out, reduce);
    if (isStateCommand(id))
        return stateText(id, out);
    // The first part of the command's string holds the prompt; part 2 holds the name.
    out = commandPart(id, 0);
    return !out.isEmpty();
}

} // namespace

bool GetCommandPrompt(unsigned id, QString &out)
{
    return promptOrDescription(id, out, true);
}

bool GetCommandDescription(unsigned id, QString &out)
{
    return promptOrDescription(id, out, false);
}

// `prefix` wraps the name in a quoting text, which differs between user tools and built-in
// commands. State ids get no branch of their own here; GetStateName() reads their names.
bool GetCommandName(unsigned id, QString &out, bool prefix)
{
    out.clear();
    if (isToolCommand(id)) {
        const UserTool *tool = findTool(id);
        if (!tool)
            return false;
        out = prefix ? quoted(IDS_USER_DEFINED_COMMAND_QUOTED, tool->m_strLabel) : tool->m_strLabel;
        return !out.isEmpty();
    }
    const QString name = commandPart(id, 2);
    if (!name.isEmpty())
        out = prefix ? quoted(IDS_COMMAND_QUOTED, name) : name;
    return !out.isEmpty();
}

// Two separate id ranges with both ends included; ids between them give false.
bool IsCommandInMainRanges(unsigned id)
{
    return (id >= ID_EXIT_VELUNOR_DESKTOP && id <= ID_PANE_LAST)
        || (id >= ID_FOLDER_UP && id <= ID_LOGOUT_LAST);
}
