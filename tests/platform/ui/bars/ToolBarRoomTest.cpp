// A bar given less room than its buttons need: the buttons past the end are
// hidden and listed, the customise button stands at the end of the room,
// the layout size stays what the bar needs, and more room brings them back.

#include "tests/support/GTestQt.h"

#include "platform/ui/bars/ToolBar.h"
#include "platform/ui/bars/ToolbarButton.h"

#include <memory>

using namespace pf::ui;

namespace {

// Eight labelled buttons with a separator after the third, then the
// customise button; horizontal or down the side.
std::unique_ptr<ToolBar> makeBar(bool horizontal)
{
    auto bar = std::make_unique<ToolBar>();
    bar->setBarStyle(horizontal ? barstyle::alignTop : barstyle::alignLeft);
    for (int i = 0; i < 8; ++i) {
        bar->InsertButton(
            std::make_unique<ToolbarButton>(40000 + i, -1, QStringLiteral("Command %1").arg(i)));
        if (i == 2)
            bar->InsertSeparator();
    }
    bar->EnableCustomizeButton(true, 32791, QStringLiteral("Customize..."));
    bar->setTextLabels(true);
    bar->AdjustLayout();
    return bar;
}

int along(const QRect &r, bool horizontal)
{
    return horizontal ? r.right() + 1 : r.bottom() + 1;
}
int start(const QRect &r, bool horizontal)
{
    return horizontal ? r.left() : r.top();
}

} // namespace

TEST(ToolBarRoom, ButtonsPastTheRoomAreHiddenAndListedInOrder)
{
    struct Case
    {
        const char *name;
        bool horizontal;
        int room; // in parts of the needed extent: -1 none given, else per mille
        bool hides;
    };
    const Case cases[] = {
        { "no room given", true, -1, false },
        { "exactly the room needed", true, 1000, false },
        { "more room than needed", true, 1500, false },
        { "one pixel short", true, 999, true },
        { "half", true, 500, true },
        { "a tenth", true, 100, true },
        { "down the side, half", false, 500, true },
        { "down the side, enough", false, 1000, false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<ToolBar> bar = makeBar(c.horizontal);
        const QSize needed = bar->layoutSize();
        const int full = c.horizontal ? needed.width() : needed.height();
        ASSERT_GT(full, 200);
        const int room = c.room < 0 ? 0 : (c.room == 999 ? full - 1 : full * c.room / 1000);
        bar->setAvailableExtent(room);
        EXPECT_EQ(bar->availableExtent(), room);
        EXPECT_EQ(bar->layoutSize(), needed);
        EXPECT_EQ(!bar->overflowButtons().empty(), c.hides);

        ToolbarButton *customize = bar->customizeButton();
        ASSERT_NE(customize, nullptr);
        ASSERT_TRUE(customize->m_rect.isValid());
        if (c.hides) {
            EXPECT_LE(along(customize->m_rect, c.horizontal), room);
        }
        // Shown buttons end before the customise button; every other button
        // (separators aside) is listed, in bar order.
        std::vector<int> hidden;
        for (int i = 0; i < bar->GetCount(); ++i) {
            ToolbarButton *b = bar->GetButton(i);
            if (b == customize)
                continue;
            if (b->m_rect.isValid()) {
                EXPECT_LE(along(b->m_rect, c.horizontal), start(customize->m_rect, c.horizontal)) << i;
            } else if (!b->IsSeparator()) {
                hidden.push_back(i);
            }
        }
        EXPECT_EQ(hidden, bar->overflowButtons());
        if (c.hides) {
            // What is hidden is the end of the bar.
            EXPECT_EQ(hidden.back(), bar->GetCount() - 2);
        }

        // All the room again: everything back in its place.
        bar->setAvailableExtent(full + 10);
        EXPECT_TRUE(bar->overflowButtons().empty());
        for (int i = 0; i < bar->GetCount(); ++i) {
            EXPECT_TRUE(bar->GetButton(i)->m_rect.isValid()) << i;
        }
        EXPECT_EQ(along(customize->m_rect, c.horizontal), full - 2);
    }
}

TEST(ToolBarRoom, ABarBrokenIntoRowsKeepsItsLayout)
{
    std::unique_ptr<ToolBar> bar = makeBar(true);
    bar->GetButton(4)->m_wrap = true;
    bar->AdjustLayout();
    bar->setAvailableExtent(bar->layoutSize().width() / 3);
    EXPECT_TRUE(bar->overflowButtons().empty());
    for (int i = 0; i < bar->GetCount(); ++i) {
        EXPECT_TRUE(bar->GetButton(i)->m_rect.isValid()) << i;
    }
}

TEST(ToolBarRoom, ABarWithoutCustomiseButtonHidesNothing)
{
    std::unique_ptr<ToolBar> bar = makeBar(true);
    bar->EnableCustomizeButton(false, 0, {});
    bar->AdjustLayout();
    bar->setAvailableExtent(bar->layoutSize().width() / 2);
    EXPECT_TRUE(bar->overflowButtons().empty());
}
