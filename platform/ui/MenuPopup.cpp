#include "platform/ui/MenuPopup.h"

#include "platform/ui/menu/Menu.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>

namespace pf::ui {

namespace {

// A click on an entry that opens a sub-menu and has a command of its own
// (a cabinet with its drawers) chooses that command, as a plain entry's
// click does; pointing at it still opens the sub-menu.
class SubMenuClicks : public QObject
{
public:
    u32 chosen = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *menu = qobject_cast<QMenu *>(watched);
        if (!menu || event->type() != QEvent::MouseButtonRelease)
            return false;
        const auto *mouse = static_cast<QMouseEvent *>(event);
        QAction *action
            = mouse->button() == Qt::LeftButton ? menu->actionAt(mouse->position().toPoint()) : nullptr;
        if (!action || !action->menu() || !action->isEnabled() || !action->data().isValid())
            return false;
        chosen = action->data().toUInt();
        // Every open menu of the chain closes.
        for (QWidget *popup = QApplication::activePopupWidget(); popup;
             popup = QApplication::activePopupWidget())
            popup->close();
        return true;
    }
};

void fill(QMenu *target, const Menu &menu, SubMenuClicks *clicks)
{
    for (int i = 0; i < menu.count(); ++i) {
        const Menu::Item *item = menu.itemAt(i);
        if (item->isSeparator()) {
            target->addSeparator();
            continue;
        }
        if (item->subMenu) {
            QMenu *sub = target->addMenu(item->text);
            fill(sub, *item->subMenu, clicks);
            if (item->id != 0 && item->id != 0xFFFFFFFFu && clicks) {
                sub->menuAction()->setData(item->id);
                target->installEventFilter(clicks);
            }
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
        SubMenuClicks clicks;
        fill(&popup, menu, &clicks);
        QAction *chosen = popup.exec(QPoint(x, y));
        if (clicks.chosen)
            return clicks.chosen;
        return chosen ? chosen->data().toUInt() : 0;
    });
}

} // namespace pf::ui
