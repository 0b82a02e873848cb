// Menu utilities on the headless menu: renumbering, collecting ids, free id
// ranges, sub-menus by path, and tidy separators, from the values the menus
// of the program rely on.

#include "tests/support/GTestQt.h"

#include "platform/ui/menu/MenuUtilities.h"

using namespace pf::ui;

namespace {

// "s" a separator, "[" opens a sub-menu, "]" closes it, numbers are ids.
std::unique_ptr<Menu> build(std::initializer_list<const char *> items)
{
    auto root = std::make_unique<Menu>();
    // The menus still open, innermost last; new items go to the back one. The pointers own
    // nothing, as the root and its pop-up items keep the menus alive. Brackets must balance, since
    // one "]" too many would leave no menu to append to.
    std::vector<Menu *> stack { root.get() };
    for (const char *t : items) {
        const QString s = QString::fromLatin1(t);
        if (s == QLatin1String("s")) {
            stack.back()->appendSeparator();
        } else if (s.startsWith(QLatin1Char('['))) {
            auto sub = std::make_unique<Menu>();
            // Taken before the move, which leaves sub null.
            Menu *raw = sub.get();
            stack.back()->append(mf::POPUP, 0, s.mid(1), std::move(sub));
            stack.push_back(raw);
        } else if (s == QLatin1String("]")) {
            stack.pop_back();
        } else {
            // Text that is no number gives id 0, so "A" becomes a plain item with id 0 and the
            // text "A".
            stack.back()->append(mf::STRING, s.toUInt(), s);
        }
    }
    return root;
}

QStringList texts(const Menu &m)
{
    QStringList out;
    // Separators are written as "-", which lets a whole menu level be compared as one list.
    for (int i = 0; i < m.count(); ++i)
        out << (m.itemAt(i)->isSeparator() ? QStringLiteral("-") : m.itemAt(i)->text);
    return out;
}

} // namespace

TEST(MenuUtilities, Renumber_WalksFromTheLastItemAndKeepsTheOldIds)
{
    auto m = build({ "101", "s", "[sub", "102", "103", "]", "104" });
    std::vector<pf::u32> old;
    int running = -1;
    // Numbers are given from the bottom up: 104 becomes 5001, then 103 and 102 inside the sub-menu
    // become 5002 and 5003, and 101 becomes 5004. The separator and the pop-up item get none. old
    // is filled in the same order, so the old id of a new one is at index id - 5001: for 5003 that
    // is index 2, which holds 102.
    EXPECT_EQ(RenumberMenuCommands(m.get(), old, 5000, &running), 4);
    EXPECT_EQ(m->itemAt(3)->id, 5001u);
    EXPECT_EQ(m->subMenu(2)->itemAt(1)->id, 5002u);
    EXPECT_EQ(m->subMenu(2)->itemAt(0)->id, 5003u);
    EXPECT_EQ(m->itemAt(0)->id, 5004u);
    EXPECT_EQ(old, (std::vector<pf::u32> { 104, 103, 102, 101 }));
    EXPECT_EQ(CountMenuCommands(m.get()), 4);
    EXPECT_EQ(CountMenuCommands(nullptr), 0);
}

TEST(MenuUtilities, Collect_GivesDistinctAscendingIds)
{
    auto m = build({ "5", "[sub", "3", "8", "]", "7", "5" });
    std::vector<pf::u32> ids;
    // The menu holds five commands, but 5 occurs twice and counts once. The ids come out by value,
    // not in menu order, with the 3 from the sub-menu first.
    EXPECT_EQ(CollectMenuCommandIds(m.get(), ids), 4);
    EXPECT_EQ(ids, (std::vector<pf::u32> { 3, 5, 7, 8 }));
}

TEST(MenuUtilities, FreeRange_NeverStartsOnAUsedId)
{
    // first and last are the bounds handed in, wantFirst and wantLast what the call leaves in
    // them.
    struct Row
    {
        const char *name;
        std::initializer_list<const char *> items;
        pf::u32 first, last;
        bool ok;
        pf::u32 wantFirst, wantLast;
    };
    // With 10, 20 and 50 in use the answer is the gap 21 to 49, not 11 to 19. An id of 200 outside
    // the bounds makes the call return false, yet the same gap is still written. Without ids the
    // call succeeds with last one below first, so a true result alone does not promise a usable
    // id.
    const Row rows[] = {
        { "between 20 and 50", { "10", "20", "50" }, 0, 100, true, 21, 49 },
        { "id outside", { "10", "20", "50", "200" }, 0, 100, false, 21, 49 },
        { "no ids: empty range", {}, 10, 100, true, 10, 9 },
        { "first used", { "1", "5" }, 1, 100, true, 2, 4 },
    };
    for (const Row &row : rows) {
        auto m = build(row.items);
        // Copies, because the call writes its answer over the bounds.
        pf::u32 first = row.first, last = row.last;
        EXPECT_EQ(FindFreeCommandRange(m.get(), &first, &last), row.ok) << row.name;
        EXPECT_EQ(first, row.wantFirst) << row.name;
        EXPECT_EQ(last, row.wantLast) << row.name;
    }
    // Equal bounds are refused although 5 is not in use, and so is a null menu.
    pf::u32 first = 5, last = 5;
    auto m = build({ "1" });
    EXPECT_FALSE(FindFreeCommandRange(m.get(), &first, &last));
    EXPECT_FALSE(FindFreeCommandRange(nullptr, &first, &last));
}

TEST(MenuUtilities, SubMenuByPath_NibblesCountSubMenusInnermostLast)
{
    auto m = build({ "1", "[a", "[a1", "]", "2", "[a2", "9", "]", "]", "[b", "]" });
    // Starts at -2 so that the -1 written for "not found" can be told from an untouched value.
    int pos = -2;
    // The lowest nibble is used first and counts from 1, passing over plain items. For 0x21 the 1
    // picks "a" in the root, then the 2 picks "a2" inside it. pos is the item position in the
    // parent, also 2 here because "a1" and the command 2 come before.
    Menu *found = GetSubMenuByPath(m.get(), 0x21, &pos);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found, m->subMenu(1)->subMenu(2));
    EXPECT_EQ(pos, 2);
    EXPECT_EQ(GetSubMenuByPath(m.get(), 0x2, &pos), m->subMenu(2));
    EXPECT_EQ(GetSubMenuByPath(m.get(), 0x10000 | 0x2, &pos), m->subMenu(2)); // high bits do not count
    // A path of 0 picks no sub-menu at all.
    EXPECT_EQ(GetSubMenuByPath(m.get(), 0, &pos), nullptr);
    EXPECT_EQ(pos, -1);
}

TEST(MenuUtilities, Finders_AnswerNotFoundForNullAndForeignMenus)
{
    auto m = build({ "1", "[a", "7", "[deep", "8", "]", "]", "7" });
    Menu *a = m->subMenu(1);
    Menu *deep = a->subMenu(1);
    EXPECT_EQ(FindSubMenuWithCommand(m.get(), 8), deep);
    // Command 7 is both inside "a" and in the root after it. The root's own item wins, though a
    // plain walk from top to bottom would meet the other first.
    EXPECT_EQ(FindSubMenuWithCommand(m.get(), 7), m.get());
    EXPECT_EQ(FindParentMenu(m.get(), deep), a);
    EXPECT_EQ(FindParentMenu(m.get(), m.get()), nullptr);
    EXPECT_EQ(FindMenuItemByCommand(m.get(), 7), 2);
    EXPECT_EQ(GetSubMenuPosition(m.get(), a), 1);
    // Just direct children have a position, so the nested menu gives -1.
    EXPECT_EQ(GetSubMenuPosition(m.get(), deep), -1);
    // The last argument limits the search to direct children: deep is found with false and missed
    // with true.
    EXPECT_TRUE(MenuContainsSubMenu(m.get(), deep, false));
    EXPECT_FALSE(MenuContainsSubMenu(m.get(), deep, true));
    // Position 9 lies past the end and answers false.
    EXPECT_FALSE(IsMenuSeparator(m.get(), 9));
    EXPECT_EQ(FindSubMenuWithCommand(nullptr, 1), nullptr);
}

TEST(MenuUtilities, SubMenuByCommand_FindsThePopupThatCarriesTheId)
{
    // A menu bar of group pop-ups with ids, as a browser offers for merging.
    Menu bar;
    // File comes before View and holds a plain command with View's id, so a search that accepted
    // ordinary items would stop in the wrong place.
    auto file = std::make_unique<Menu>();
    file->append(mf::STRING, 0x8080, QStringLiteral("a command with the id of View"));
    auto view = std::make_unique<Menu>();
    auto inner = std::make_unique<Menu>();
    Menu *innerRaw = inner.get();
    view->append(mf::POPUP, 0x80C0, QStringLiteral("nested"), std::move(inner));
    Menu *viewRaw = view.get();
    bar.append(mf::POPUP, 0x8000, QStringLiteral("File"), std::move(file));
    bar.append(mf::POPUP, 0x8080, QStringLiteral("View"), std::move(view));
    EXPECT_EQ(GetSubMenuByCommand(&bar, 0x8080), viewRaw) << "a plain command of that id is no pop-up";
    EXPECT_EQ(GetSubMenuByCommand(&bar, 0x80C0), innerRaw);
    EXPECT_NE(GetSubMenuByCommand(&bar, 0x8000), nullptr);
    EXPECT_EQ(GetSubMenuByCommand(&bar, 0x8100), nullptr);
    EXPECT_EQ(GetSubMenuByCommand(nullptr, 0x8000), nullptr);
}

TEST(MenuUtilities, RedundantSeparators_GoFromBothEndsAndDoubles)
{
    // "A" and "B" have id 0 just like separators, so the clean-up has to go by the kind of item
    // and not by its id.
    auto m = build({ "s", "A", "s", "s", "B", "s" });
    RemoveRedundantMenuSeparators(m.get());
    EXPECT_EQ(texts(*m), (QStringList { QStringLiteral("A"), QStringLiteral("-"), QStringLiteral("B") }));
    // With nothing but separators, no item is left.
    auto only = build({ "s", "s" });
    RemoveRedundantMenuSeparators(only.get());
    EXPECT_EQ(only->count(), 0);
}
