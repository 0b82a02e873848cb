#include "platform/ui/MenuPopup.h"

#include "platform/ui/Menu.h"

#include <QAction>
#include <QMenu>

namespace pf::ui {

namespace {

void fill(QMenu *target, const Menu &menu)
{
    for (int i = 0; i < menu.count(); ++i) {
        const Menu::Item *item = menu.itemAt(i);
        if (item->isSeparator()) {
            target->addSeparator();
            continue;
        }
        if (item->subMenu) {
            QMenu *sub = target->addMenu(item->text);
            fill(sub, *item->subMenu);
            sub->setEnabled(!(item->flags & (mf::GRAYED | mf::DISABLED)));
            if (item->flags & mf::CHECKED) {
                // The current cabinet of a list of cabinets with their drawers.
                sub->menuAction()->setCheckable(true);
                sub->menuAction()->setChecked(true);
            }
            const Menu *model = item->subMenu.get();
            QObject::connect(sub, &QMenu::aboutToShow, sub, [model] { notifySubMenuOpening(*model); });
            continue;
        }
        QAction *a = target->addAction(item->text);
        a->setData(item->id);
        a->setEnabled(!(item->flags & (mf::GRAYED | mf::DISABLED)));
        if (item->flags & mf::CHECKED) {
            a->setCheckable(true);
            a->setChecked(true);
        }
        if (item->isDefault || (item->flags & mf::DEFAULT)) {
            QFont f = a->font();
            f.setBold(true);
            a->setFont(f);
        }
    }
}

} // namespace

void installMenuTracker()
{
    setPopupTracker([](const Menu &menu, u32, int x, int y, QWidget *owner) -> u32 {
        QMenu popup(owner);
        fill(&popup, menu);
        QAction *chosen = popup.exec(QPoint(x, y));
        return chosen ? chosen->data().toUInt() : 0;
    });
}

} // namespace pf::ui
