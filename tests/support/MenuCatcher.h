#pragma once
// The tree and list menus of the Desktop Management window as a test sees
// them: each menu offered is recorded, and an item is chosen by its text.

#include "desktop/content/ContentServices.h"
#include "platform/ui/menu/Menu.h"

#include <QStringList>

// The menus as offered: texts without their keys and ampersands, "(grey)"
// after a greyed one; the item whose text is `choice` is chosen.
struct MenuCatcher
{
    QStringList last;
    QString choice;
    // The hooks of the content the menus are shown for.
    explicit MenuCatcher(ContentUiHooks &hooks)
        : ui(hooks)
    {
        ui.popupMenu = [this](QWidget *, const pf::ui::Menu &menu, int, int) {
            last.clear();
            pf::u32 picked = 0;
            for (int i = 0; i < menu.count(); ++i) {
                const pf::ui::Menu::Item *item = menu.itemAt(i);
                if (item->isSeparator())
                    continue;
                const QString text = item->text.section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&'));
                last << text + ((item->flags & pf::ui::mf::GRAYED) ? QStringLiteral(" (grey)") : QString());
                if (text == choice)
                    picked = item->id;
            }
            return picked;
        };
    }
    ~MenuCatcher() { ui.popupMenu = {}; }
    ContentUiHooks &ui;
};
