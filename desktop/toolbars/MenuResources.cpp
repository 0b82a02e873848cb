/*
 * Builds the program's menus as Menu trees, either by parsing a text resource or by composing
 * lists of command ids. The command menu is parsed once and indexed by subMenuIndex. The composed
 * menus pass their ids through appendItems, which asks that index whether an id opens a pop-up, is
 * a placeholder or is a plain command. The parsed menu and the index are shared for the life of
 * the process, so LoadMenuResource hands out clones or new trees that the caller owns. Without a
 * readable resource the index is empty, and composed menus merely lose some pop-ups and texts.
 */
#include "desktop/toolbars/MenuResources.h"

#include "commands/CommandIds.h"
#include "desktop/toolbars/DynamicMenuIds.h"
#include "platform/ui/menu/Menu.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/Customize.h"
#include "strings/VrToolbars.h"

#include <QFile>
#include <QHash>
#include <QLoggingCategory>
#include <QRegularExpression>

Q_LOGGING_CATEGORY(lcMenuRes, "vr.desktop.toolbars.menus")

using namespace pf::ui;

namespace menures {

namespace {

// Quiet for ids without a string (placeholders have none).
QString menuText(unsigned id)
{
    return pf::commandSubString(pf::StringTable::text(int(id)), 2);
}

// The command menu once per process (it never changes).
const Menu *commandMenuData()
{
    // The lambda runs on the first call only, so a failed load is kept as null and not tried
    // again; both users of this pointer test it.
    static const std::unique_ptr<Menu> menu = [] {
        QFile file(QStringLiteral(":/vr/menus/Commands.menu"));
        if (!file.open(QIODevice::ReadOnly)) {
            qCWarning(lcMenuRes) << "the command menu is missing from the resources";
            return std::unique_ptr<Menu>();
        }
        QString error;
        auto parsed = ParseMenuText(QString::fromUtf8(file.readAll()), &error);
        if (!parsed)
            qCWarning(lcMenuRes) << "the command menu does not parse:" << error;
        return parsed;
    }();
    return menu.get();
}

// Every sub-menu command of the command menu with its pop-up (the
// placeholders, the command's own item dropped), and the texts of the
// placeholder items.
struct SubMenuIndex
{
    // These pointers aim into the tree that is scanned and do not own it, so that tree must
    // outlive the index, as the static command menu does.
    QHash<unsigned, const Menu *> popups;
    QHash<unsigned, QString> placeholderTexts;
    QHash<unsigned, QString> popupTexts;

    // The top level holds the categories, whose last items are commands of
    // their own: only the pop-ups inside them are sub-menu commands.
    void scan(const Menu &menu, bool inCategory = false)
    {
        for (int pos = 0; pos < menu.count(); ++pos) {
            const Menu::Item *item = menu.itemAt(pos);
            if (item->subMenu) {
                const Menu &sub = *item->subMenu;
                const int n = sub.count();
                // Two items are the minimum because subMenuOf drops the last one, and a pop-up
                // with only its own command would end up empty.
                if (inCategory && n >= 2) {
                    const unsigned id = sub.itemAt(n - 1)->id;
                    // The first pop-up found for a command wins, and later ones with the same last
                    // item are ignored.
                    if (!popups.contains(id)) {
                        popups.insert(id, &sub);
                        popupTexts.insert(id, item->text);
                    }
                }
                // The flag stays true at every deeper level, so pop-ups nested inside other
                // pop-ups are indexed too.
                scan(sub, true);
            } else if (!item->isSeparator() && !item->text.isEmpty() && menuText(item->id).isEmpty()) {
                // The string table has nothing for these ids, so the text in the menu file is the
                // only source. A repeated id takes its last text, unlike the pop-ups above.
                placeholderTexts.insert(item->id, item->text);
            }
        }
    }
};

const SubMenuIndex &subMenuIndex()
{
    static const SubMenuIndex index = [] {
        SubMenuIndex i;
        if (const Menu *m = commandMenuData())
            i.scan(*m);
        return i;
    }();
    return index;
}

// A pop-up item for a sub-menu command: the command menu's placeholders,
// else the command's own placeholder; null when the command opens none.
std::unique_ptr<Menu> subMenuOf(unsigned id)
{
    const SubMenuIndex &index = subMenuIndex();
    if (const Menu *popup = index.popups.value(id)) {
        // The indexed tree is shared, so the command's own item is deleted from a copy. With items
        // at 0, 1 and 2, position 2 goes and two remain.
        auto copy = popup->clone();
        copy->deleteAt(copy->count() - 1);
        return copy;
    }
    // A placeholder id of 0 means the command has none. The item's text is empty when the command
    // menu gave no text for that placeholder.
    if (const unsigned placeholder = GetPlaceholderItemId(id)) {
        auto m = std::make_unique<Menu>();
        m->append(mf::STRING, placeholder, index.placeholderTexts.value(placeholder));
        return m;
    }
    return {};
}

void appendItems(Menu &menu, std::initializer_list<unsigned> ids)
{
    const SubMenuIndex &index = subMenuIndex();
    for (const unsigned id : ids) {
        // Zero is free to mean a separator because it is not accepted as a command id in the menu
        // text either.
        if (id == 0) {
            menu.appendSeparator();
        } else if (auto sub = subMenuOf(id)) {
            QString text = menuText(id);
            if (text.isEmpty())
                text = index.popupTexts.value(id);
            // The item keeps its command id beside the pop-up, while the main menu's top-level
            // pop-ups carry id 0.
            menu.append(mf::POPUP, id, text, std::move(sub));
        } else if (index.placeholderTexts.contains(id)) {
            menu.append(mf::STRING, id, index.placeholderTexts.value(id));
        } else {
            menu.append(mf::STRING, id, menuText(id));
        }
    }
}

std::unique_ptr<Menu> popupOf(std::initializer_list<unsigned> ids)
{
    auto m = std::make_unique<Menu>();
    appendItems(*m, ids);
    return m;
}

// The order of the appends is relied on elsewhere: MainSubMenuPosition returns indexes into this
// menu, so inserting or moving a pop-up means changing its table as well.
std::unique_ptr<Menu> composeMainMenu()
{
    auto menu = std::make_unique<Menu>();
    auto add = [&](int title, std::initializer_list<unsigned> ids) {
        menu->append(mf::POPUP, 0, pf::loadString(title), popupOf(ids));
    };
    add(IDS_MENU_FILE,
        { ID_NEW_DESKTOP, ID_LOAD_DESKTOP, ID_SAVE_DESKTOP, ID_SAVE_DESKTOP_AS, ID_RECENT_DESKTOPS_SUBMENU, 0,
            ID_EXPORT_WIZARD, ID_IMPORT_WIZARD, ID_EXPORT_TO_RSS, ID_EXPORT_TO_OPML, 0, ID_NEW_FOLDER,
            ID_VIEW_FILE, ID_PROPERTIES, 0, ID_EXIT_VELUNOR_DESKTOP });
    add(IDS_MENU_EDIT,
        { ID_CUT, ID_COPY, ID_PASTE_FROM_CLIPBOARD, ID_DELETE, 0, ID_UNDO, 0, ID_RESTORE_DELETED_DRAWER,
            ID_RESTORE_DELETED_SECTION });
    add(IDS_MENU_VIEW,
        { ID_TOOLBARS_SUBMENU, ID_BAR_STATUS_BAR, 0, ID_VIEW_TYPE, ID_VIEW_CAPTIONS, ID_WEB_MODE, 0,
            ID_VIEW_DRAWERS, ID_VIEW_SECTIONS, ID_VIEW_PAGE_TABS, 0, ID_FULL_SCREEN_ON_OFF,
            ID_ZOOM_VIEW_ON_OFF, ID_MAXIMIZE_RESTORE_WINDOW, ID_SWAP_PANEL_VIEWS, 0, ID_REFRESH_TV_LV,
            ID_REFRESH_TV_LV_IN_BOTH_PANEL, ID_REFRESH_SECTION_VIEW });
    add(IDS_MENU_TOOLS,
        { ID_CUSTOMIZE_COMMANDS, ID_CUSTOMIZE_TOOLBARS, ID_CUSTOMIZE_SHORTCUTS, ID_CUSTOMIZE_USER_COMMANDS, 0,
            ID_CLEANUP_INTERNET, ID_MAP_NETWORK_DRIVE, ID_DISCONNECT_NETWORK_DRIVE, 0,
            ID_USER_COMMANDS_DUMMY });
    add(IDS_MENU_NEW,
        { ID_NEW_CABINET, ID_NEW_DRAWER, ID_NEW_SECTION, 0, ID_NEW_STATE, ID_NEW_SKIN, ID_NEW_FILTER,
            ID_NEW_FILTER_GROUP, 0, ID_NEW_DESKTOP });
    add(IDS_MENU_MANAGERS,
        { ID_DESKTOP_MANAGER, ID_FILTER_MANAGER, ID_GRAPHICS_MANAGER, ID_DUZEVED_ORUZOZA, ID_SKIN_MANAGER,
            ID_STATE_MANAGER, ID_TEMPLATE_MANAGER, ID_TOOLBAR_MANAGER, ID_SHORTCUT_MANAGER, ID_ALIAS_MANAGER,
            ID_POPUP_MANAGER, ID_LOGIN_MANAGER, ID_EXPORT_IMPORT_MANAGER, ID_ZOZ_IVURAVO,
            ID_SEARCH_MANAGER });
    // The titles of these two come from a command's menu text instead of a title string; they take
    // positions 6 and 7.
    menu->append(mf::POPUP, 0, menuText(ID_SELECT_STATE_SUBMENU), popupOf({ ID_SELECT_STATE_DUMMY }));
    menu->append(mf::POPUP, 0, menuText(ID_SELECT_CABINET_SUBMENU), popupOf({ ID_CABINET_DUMMY }));
    add(IDS_MENU_INTERNET,
        { ID_WEB_BACK, ID_WEB_FORWARD, ID_WEB_STOP, ID_WEB_REFRESH, ID_WEB_HOME, 0, ID_WEB_SEARCH,
            ID_WEB_PRINT, 0, ID_NEW_WEB_POPUP_WINDOW, ID_INTERNET_HOME, ID_STOP_LOADING_ALL_WEB_PAGES, 0,
            ID_WEB_TEXT_SIZE, ID_WEB_ENCODING, ID_WEB_ZOOM_PAGE, 0, ID_WEB_PAGE_INFORMATION,
            ID_WEB_INTERNET_PROPERTIES });
    add(IDS_MENU_FAVORITES, { ID_WEB_ADD_TO_FAVORITES, ID_WEB_ORGANIZE_FAVORITES, 0, ID_FAVORITES_DUMMY });
    add(IDS_MENU_HELP,
        { ID_VELUNOR_DESKTOP_HELP, ID_TIP_OF_THE_DAY, 0, ID_MAIL_TO_SUPPORT, 0, ID_ABOUT_VELUNOR_DESKTOP });
    return menu;
}

std::unique_ptr<Menu> composeWebPageMenu()
{
    auto menu = std::make_unique<Menu>();
    // The ampersand marks a mnemonic in the main menu's title; here it is stripped so the same
    // string can serve without one.
    menu->append(mf::POPUP, 0, pf::loadString(IDS_MENU_INTERNET).remove(QLatin1Char('&')),
        popupOf({ ID_WEB_BACK, ID_WEB_FORWARD, ID_WEB_STOP, ID_WEB_REFRESH, ID_WEB_HOME, 0, ID_WEB_SEARCH,
            ID_WEB_FAVORITES, ID_WEB_PRINT, 0, ID_SEND_PAGE_BY_MAIL, ID_SEND_LINK_BY_MAIL }));
    return menu;
}

} // namespace

// Keeps a stack of open pop-ups whose top receives the next item. The error text is written only
// on failure and may be null; the partly built tree is then discarded with the root.
std::unique_ptr<Menu> ParseMenuText(const QString &text, QString *error)
{
    // A line such as 100 ID_NAME "Text" yields 100 and Text. The name between them is accepted but
    // not captured, so it has no effect on the item. A text cannot contain a double quote.
    static const QRegularExpression itemLine(
        QStringLiteral(R"re(^(\d+)(?:\s+[A-Za-z_]\w*)?(?:\s+"([^"]*)")?$)re"));
    static const QRegularExpression popupLine(QStringLiteral(R"re(^POPUP\s+"([^"]*)"$)re"));
    auto root = std::make_unique<Menu>();
    std::vector<Menu *> stack { root.get() };
    const QStringList lines = text.split(QLatin1Char('\n'));
    auto fail = [&](int line, const char *what) {
        if (error)
            *error = QStringLiteral("line %1: %2").arg(line + 1).arg(QLatin1String(what));
        return std::unique_ptr<Menu>();
    };
    for (int n = 0; n < lines.size(); ++n) {
        const QString line = lines[n].trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line == QLatin1String("END")) {
            // The root sits at the bottom of the stack and must stay there, or the next item would
            // have no menu to go into.
            if (stack.size() < 2)
                return fail(n, "END without POPUP");
            stack.pop_back();
        } else if (line == QLatin1String("SEPARATOR")) {
            stack.back()->appendSeparator();
        } else if (const auto m = popupLine.match(line); m.hasMatch()) {
            auto sub = std::make_unique<Menu>();
            // The raw pointer is taken before the move, because the parent owns the sub-menu
            // afterwards while its items are still to be read.
            Menu *raw = sub.get();
            stack.back()->append(mf::POPUP, 0, m.captured(1), std::move(sub));
            stack.push_back(raw);
        } else if (const auto i = itemLine.match(line); i.hasMatch()) {
            bool ok = false;
            const unsigned id = i.captured(1).toUInt(&ok);
            // The flag catches numbers too large for an unsigned; the range then admits 1 to
            // 65535, so 65536 fails.
            if (!ok || id == 0 || id > 0xFFFF)
                return fail(n, "command id out of range");
            // A missing text is null and falls back to the string table, whereas an explicit "" is
            // empty but not null and stays empty.
            const QString itemText = i.captured(2).isNull() ? menuText(id) : i.captured(2);
            stack.back()->append(mf::STRING, id, itemText);
        } else {
            return fail(n, "not an item, POPUP, SEPARATOR or END");
        }
    }
    // Anything above the root is a pop-up still open at the end of the text, and the error names
    // the last line.
    if (stack.size() != 1)
        return fail(int(lines.size()) - 1, "POPUP without END");
    return root;
}

std::unique_ptr<Menu> LoadMenuResource(int id)
{
    switch (id) {
    case commandMenu: {
        const Menu *m = commandMenuData();
        return m ? m->clone() : nullptr;
    }
    case mainMenu:
        return composeMainMenu();
    case webPageMenu:
        return composeWebPageMenu();
    case shellGroupMenu: {
        auto menu = std::make_unique<Menu>();
        // The ids of these items are the string ids of their texts, not commands.
        for (int text : { IDS_SHELL_GROUP_FILE, IDS_SHELL_GROUP_EDIT, IDS_SHELL_GROUP_VIEW,
                 IDS_SHELL_GROUP_TOOLS, IDS_SHELL_GROUP_HELP })
            menu->append(mf::STRING, unsigned(text), pf::loadString(text));
        return menu;
    }
    default:
        return {};
    }
}

int MainSubMenuPosition(unsigned command)
{
    // Indexed by the distance from the first sub-menu command, so the id range must not span more
    // than these nine entries. Positions 7 (cabinets) and 9 (favorites) have no such command: an
    // offset of 7 gives 8, the Internet pop-up.
    static constexpr int positions[] = { 0, 1, 2, 3, 4, 5, 6, 8, 10 };
    if (command < firstMainSubMenu || command > lastMainSubMenu)
        return -1;
    return positions[command - firstMainSubMenu];
}

} // namespace menures
