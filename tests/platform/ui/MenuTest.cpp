/*
 * Exercises the menu model without a window: finding, changing, deleting, inserting, merging and
 * cloning items. A menu owns its sub-menus, which are moved in with their pop-up item, and lookups
 * by command id reach down into them. Within a test the steps build on each other, so the order of
 * the edits matters.
 */
#include "tests/support/GTestQt.h"

#include "platform/ui/menu/Menu.h"

using namespace pf::ui;

namespace {

// Position 0 is command 10, position 1 the separator and position 2 the pop-up, whose sub-menu
// holds command 20 at its own position 0.
std::unique_ptr<Menu> sample()
{
    auto m = std::make_unique<Menu>();
    m->append(mf::STRING, 10, QStringLiteral("&Open"));
    m->appendSeparator();
    auto sub = std::make_unique<Menu>();
    sub->append(mf::STRING, 20, QStringLiteral("Inner"));
    m->append(mf::POPUP, 0, QStringLiteral("Sub"), std::move(sub));
    return m;
}

TEST(Menu, FindsCommandsInSubMenusAndEditsThem)
{
    auto m = sample();
    Menu *where = nullptr;
    int pos = -1;
    ASSERT_TRUE(m->findCommand(20, &where, &pos));
    EXPECT_EQ(where, m->subMenu(2));
    EXPECT_EQ(pos, 0);
    // The second argument selects the bits to change and the third gives their new values, so
    // CHECKED is set here and GRAYED is not.
    EXPECT_TRUE(m->setFlags(20, mf::GRAYED | mf::CHECKED, mf::CHECKED));
    EXPECT_EQ(m->subMenu(2)->itemAt(0)->flags & mf::CHECKED, mf::CHECKED);
    EXPECT_TRUE(m->setDefaultItem(10));
    EXPECT_EQ(m->defaultItem(), 10);
    EXPECT_TRUE(m->deleteCommand(20));
    // Deleting the command empties the sub-menu but leaves the pop-up in place at position 2.
    EXPECT_EQ(m->subMenu(2)->count(), 0);
    EXPECT_FALSE(m->deleteCommand(99));
    EXPECT_EQ(m->itemAt(1)->id, 0u);
    // The id 0xFFFF is stored as 0.
    m->insert(0, mf::STRING, 0xFFFF, QStringLiteral("x"));
    EXPECT_EQ(m->itemAt(0)->id, 0u);
}

TEST(Menu, Merge_OffsetsIdsAndLeavesOutThoseBeyondTheLimit)
{
    auto m = std::make_unique<Menu>();
    m->append(mf::STRING, 1, QStringLiteral("Host"));
    Menu other;
    other.append(mf::STRING, 5, QStringLiteral("a"));
    other.append(mf::STRING, 0x7FF0, QStringLiteral("too high"));
    auto sub = std::make_unique<Menu>();
    sub->append(mf::STRING, 7, QStringLiteral("b"));
    other.append(mf::POPUP, 0, QStringLiteral("s"), std::move(sub));
    // Inserts at position 0 and adds 0x100 to the ids: 5 becomes 0x105 and 7 becomes 0x107. 0x7FF0
    // would become 0x80F0, above the limit 0x7FFF, so that item is dropped. The host's own item
    // keeps id 1 and moves to position 2, and the result 0x108 is one past the highest id given
    // out.
    const pf::u32 next = m->merge(other, 0, 0x100, 0x7FFF);
    EXPECT_EQ(m->count(), 3);
    EXPECT_EQ(m->itemAt(0)->id, 0x105u);
    EXPECT_EQ(m->subMenu(1)->itemAt(0)->id, 0x107u);
    EXPECT_EQ(m->itemAt(2)->id, 1u);
    EXPECT_EQ(next, 0x108u);
    auto c = m->clone();
    EXPECT_EQ(c->subMenu(1)->itemAt(0)->text, QStringLiteral("b"));
}

} // namespace
