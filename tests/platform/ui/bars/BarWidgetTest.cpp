// A bar's menu button whose pop-up runs a command that takes the bar away
// (another desktop loaded rebuilds every bar): the click must not touch the
// button, the bar or the widget afterwards.

#include "tests/support/GTestQt.h"

#include "platform/ui/bars/ToolBar.h"
#include "platform/ui/bars/ToolbarMenuButton.h"
#include "platform/ui/bars/ui/BarWidget.h"

#include <QTest>

#include <memory>

using namespace pf::ui;

TEST(BarWidgetPopup, ACommandThatTakesTheBarAwayEndsTheClickQuietly)
{
    enum class Takes { widgetAndBar, barOnly, buttons };
    struct Case
    {
        const char *name;
        Takes takes;
    };
    const Case cases[] = {
        { "the widget and its bar are deleted", Takes::widgetAndBar },
        { "the widget is left without a bar", Takes::barOnly },
        { "the bar gets new buttons", Takes::buttons },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto bar = std::make_unique<ToolBar>();
        bar->setBarStyle(barstyle::alignTop);
        auto menu = std::make_unique<ToolbarMenuButton>(0, nullptr, -1, QStringLiteral("File"));
        menu->m_menuOnly = true;
        bar->InsertButton(std::move(menu));
        bar->setTextLabels(true);
        bar->AdjustLayout();
        auto *widget = new BarWidget(bar.get());
        widget->resize(widget->sizeHint());
        widget->show();
        // Taken now, because the handler below may remove the button and its rectangle.
        const QPoint on = bar->GetButton(0)->m_rect.center();

        int popups = 0;
        // Runs while the widget is still handling the click, so whatever it deletes disappears
        // beneath code that has yet to return.
        QObject::connect(widget, &BarWidget::popupRequested, [&](ToolbarButton *, QPoint) {
            ++popups;
            switch (c.takes) {
            case Takes::widgetAndBar:
                // The widget was given a plain pointer to the bar, so it is detached before the
                // bar goes.
                widget->setModel(nullptr);
                delete widget;
                // Tells the code after the press that no widget is left to release the button on
                // or to delete.
                widget = nullptr;
                bar.reset();
                break;
            case Takes::barOnly:
                widget->setModel(nullptr);
                bar.reset();
                break;
            case Takes::buttons:
                bar->RemoveAllButtons();
                bar->InsertButton(
                    std::make_unique<ToolbarMenuButton>(0, nullptr, -1, QStringLiteral("Edit")));
                bar->AdjustLayout();
                break;
            }
        });
        QTest::mousePress(widget, Qt::LeftButton, {}, on);
        // In the other two cases the widget still exists and must also take the release, with no
        // bar or with new buttons.
        if (widget)
            QTest::mouseRelease(widget, Qt::LeftButton, {}, on);
        EXPECT_EQ(popups, 1);
        // The new button stands in the old one's place, and the end of the old click must not mark
        // it as open.
        if (c.takes == Takes::buttons) {
            auto *fresh = static_cast<ToolbarMenuButton *>(bar->GetButton(0));
            EXPECT_FALSE(fresh->m_popupOpen);
        }
        // Does nothing when the handler has deleted the widget already. Otherwise the widget goes
        // before the bar, which lives to the end of the loop body.
        delete widget;
    }
}
