// A bar given less room than its buttons need: the buttons past the end are
// hidden and listed, the customise button stands at the end of the room,
// the layout size stays what the bar needs, and more room brings them back.

#include "tests/support/GTestQt.h"

#include "platform/ui/bars/ToolBar.h"
#include "platform/ui/bars/ToolbarButton.h"

#include <memory>

using namespace pf::ui;

namespace {

// Eight labelled buttons with a separator after the third, then (when
// asked for) the customise button; horizontal or down the side.
std::unique_ptr<ToolBar> makeBar(bool horizontal, bool customize = true)
{
    auto bar = std::make_unique<ToolBar>();
    bar->setBarStyle(horizontal ? barstyle::alignTop : barstyle::alignLeft);
    for (int i = 0; i < 8; ++i) {
        bar->InsertButton(
            std::make_unique<ToolbarButton>(40000 + i, -1, QStringLiteral("Command %1").arg(i)));
        if (i == 2)
            bar->InsertSeparator();
    }
    if (customize)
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
        bool customize; // without: a chevron at the end (the menu bar)
        int room; // in parts of the needed extent: -1 none given, else per mille
        bool hides;
    };
    const Case cases[] = {
        { "no room given", true, true, -1, false },
        { "exactly the room needed", true, true, 1000, false },
        { "more room than needed", true, true, 1500, false },
        { "one pixel short", true, true, 999, true },
        { "half", true, true, 500, true },
        { "a tenth", true, true, 100, true },
        { "down the side, half", false, true, 500, true },
        { "down the side, enough", false, true, 1000, false },
        { "no customise button, half", true, false, 500, true },
        { "no customise button, enough", true, false, 1000, false },
        { "no customise button, down the side", false, false, 300, true },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<ToolBar> bar = makeBar(c.horizontal, c.customize);
        const QSize needed = bar->layoutSize();
        const int full = c.horizontal ? needed.width() : needed.height();
        ASSERT_GT(full, 200);
        const int room = c.room < 0 ? 0 : (c.room == 999 ? full - 1 : full * c.room / 1000);
        bar->setAvailableExtent(room);
        EXPECT_EQ(bar->availableExtent(), room);
        EXPECT_EQ(bar->layoutSize(), needed);
        EXPECT_EQ(!bar->overflowButtons().empty(), c.hides);
        EXPECT_EQ(!bar->overflowRect().isEmpty(), c.hides);

        ToolbarButton *customize = bar->customizeButton();
        ASSERT_EQ(customize != nullptr, c.customize);
        if (customize) {
            ASSERT_TRUE(customize->m_rect.isValid());
        }
        // The end of the bar: where the hidden buttons are listed.
        const QRect end = c.hides ? bar->overflowRect() : QRect();
        if (c.hides) {
            EXPECT_LE(along(end, c.horizontal), room);
            if (customize) {
                EXPECT_EQ(customize->m_rect, end);
            }
        }
        // Shown buttons end before it; every other button (separators
        // aside) is listed, in bar order.
        std::vector<int> hidden;
        for (int i = 0; i < bar->GetCount(); ++i) {
            ToolbarButton *b = bar->GetButton(i);
            if (b == customize)
                continue;
            if (b->m_rect.isValid()) {
                if (c.hides) {
                    EXPECT_LE(along(b->m_rect, c.horizontal), start(end, c.horizontal)) << i;
                }
            } else if (!b->IsSeparator()) {
                hidden.push_back(i);
            }
        }
        EXPECT_EQ(hidden, bar->overflowButtons());
        if (c.hides) {
            // What is hidden is the end of the bar.
            EXPECT_EQ(hidden.back(), bar->GetCount() - (customize ? 2 : 1));
        }

        // All the room again: everything back in its place.
        bar->setAvailableExtent(full + 10);
        EXPECT_TRUE(bar->overflowButtons().empty());
        EXPECT_TRUE(bar->overflowRect().isEmpty());
        for (int i = 0; i < bar->GetCount(); ++i) {
            EXPECT_TRUE(bar->GetButton(i)->m_rect.isValid()) << i;
        }
        const ToolbarButton *last = bar->GetButton(bar->GetCount() - 1);
        EXPECT_EQ(along(last->m_rect, c.horizontal), full - 2);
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

// Cut right after a separator, the shown part ends with the button before
// it, not with the separator.
TEST(ToolBarRoom, ASeparatorDoesNotEndTheShownPart)
{
    for (const bool customize : { true, false }) {
        SCOPED_TRACE(customize);
        std::unique_ptr<ToolBar> bar = makeBar(true, customize);
        const int separator = 3;
        ASSERT_TRUE(bar->GetButton(separator)->IsSeparator());
        // Room for the buttons up to the separator, and the chevron.
        const QRect end = customize ? bar->customizeButton()->m_rect : QRect(0, 0, 11, 1);
        bar->setAvailableExtent(bar->GetButton(separator)->m_rect.right() + 1 + 2 + end.width());
        ASSERT_FALSE(bar->overflowButtons().empty());
        EXPECT_EQ(bar->overflowButtons().front(), separator + 1);
        EXPECT_FALSE(bar->GetButton(separator)->m_rect.isValid());
        EXPECT_TRUE(bar->GetButton(separator - 1)->m_rect.isValid());
    }
}
