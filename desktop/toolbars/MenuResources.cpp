#include "desktop/toolbars/MenuResources.h"

#include "desktop/toolbars/DynamicMenuIds.h"
#include "platform/ui/Menu.h"
#include "platform/ui/StringTable.h"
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
                if (inCategory && n >= 2) {
                    const unsigned id = sub.itemAt(n - 1)->id;
                    if (!popups.contains(id)) {
                        popups.insert(id, &sub);
                        popupTexts.insert(id, item->text);
                    }
                }
                scan(sub, true);
            } else if (!item->isSeparator() && !item->text.isEmpty() && menuText(item->id).isEmpty()) {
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
        auto copy = popup->clone();
        copy->deleteAt(copy->count() - 1);
        return copy;
    }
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
        if (id == 0) {
            menu.appendSeparator();
        } else if (auto sub = subMenuOf(id)) {
            QString text = menuText(id);
            if (text.isEmpty())
                text = index.popupTexts.value(id);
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

// clang-format off
std::unique_ptr<Menu> composeMainMenu()
{
    auto menu = std::make_unique<Menu>();
    auto add = [&](int title, std::initializer_list<unsigned> ids) {
        menu->append(mf::POPUP, 0, pf::loadString(title), popupOf(ids));
    };
    add(IDS_MENU_FILE, { 32806, 32804, 32803, 32805, 39379, 0, 32807, 32808, 32847, 32862, 0, 34575, 34626,
        34571, 0, 32768 });
    add(IDS_MENU_EDIT, { 34567, 34568, 34569, 34570, 0, 34573, 0, 34598, 34599 });
    add(IDS_MENU_VIEW, { 39369, 32830, 0, 34574, 32816, 34581, 0, 34586, 34587, 34646, 0, 32817, 32820, 32810,
        32843, 0, 34562, 32814, 34638 });
    add(IDS_MENU_TOOLS, { 32788, 32791, 32789, 32790, 0, 32857, 34564, 34565, 0, 38932 });
    add(IDS_MENU_NEW, { 34591, 34592, 34593, 0, 32815, 32812, 32826, 32827, 0, 32806 });
    add(IDS_MENU_MANAGERS, { 32770, 32778, 32773, 32777, 32772, 32776, 32775, 32771, 32779, 32780, 32781,
        32782, 32783, 32784, 32785 });
    menu->append(mf::POPUP, 0, menuText(39371), popupOf({ 38918 }));
    menu->append(mf::POPUP, 0, menuText(39372), popupOf({ 38919 }));
    add(IDS_MENU_INTERNET, { 37621, 37622, 37623, 37624, 37625, 0, 37626, 37629, 0, 32863, 34608, 34641, 0,
        37628, 37714, 37768, 0, 37661, 37662 });
    add(IDS_MENU_FAVORITES, { 37672, 37673, 0, 37679 });
    add(IDS_MENU_HELP, { 32821, 32798, 0, 32859, 0, 32769 });
    return menu;
}

std::unique_ptr<Menu> composeWebPageMenu()
{
    auto menu = std::make_unique<Menu>();
    menu->append(mf::POPUP, 0, pf::loadString(IDS_MENU_INTERNET).remove(QLatin1Char('&')),
        popupOf({ 37621, 37622, 37623, 37624, 37625, 0, 37626, 37627, 37629, 0, 37689, 37690 }));
    return menu;
}
// clang-format on

} // namespace

std::unique_ptr<Menu> ParseMenuText(const QString &text, QString *error)
{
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
            if (stack.size() < 2)
                return fail(n, "END without POPUP");
            stack.pop_back();
        } else if (line == QLatin1String("SEPARATOR")) {
            stack.back()->appendSeparator();
        } else if (const auto m = popupLine.match(line); m.hasMatch()) {
            auto sub = std::make_unique<Menu>();
            Menu *raw = sub.get();
            stack.back()->append(mf::POPUP, 0, m.captured(1), std::move(sub));
            stack.push_back(raw);
        } else if (const auto i = itemLine.match(line); i.hasMatch()) {
            bool ok = false;
            const unsigned id = i.captured(1).toUInt(&ok);
            if (!ok || id == 0 || id > 0xFFFF)
                return fail(n, "command id out of range");
            const QString itemText = i.captured(2).isNull() ? menuText(id) : i.captured(2);
            stack.back()->append(mf::STRING, id, itemText);
        } else {
            return fail(n, "not an item, POPUP, SEPARATOR or END");
        }
    }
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
    static constexpr int positions[] = { 0, 1, 2, 3, 4, 5, 6, 8, 10 };
    if (command < firstMainSubMenu || command > lastMainSubMenu)
        return -1;
    return positions[command - firstMainSubMenu];
}

} // namespace menures
