/*
 * An event filter on the panel's frames and tab controls turns context-menu events into calls to
 * the application panel. Each watched window carries its pane number and, for a tab control, the
 * control whose hit test names the drawer, section or strip under the pointer.
 */
#include "desktop/panels/ui/PanelContextMenus.h"

#include "desktop/controls/CtrlPeTab2D.h"
#include "desktop/panels/ZR_PanelApp.h"
#include "desktop/panels/ui/PanelTabControl.h"

#include <QContextMenuEvent>
#include <QPointer>
#include <QWidget>

namespace {

// The menu's hit kind for an area code of the tab control's hit test: a
// greyed drawer tab counts as a drawer tab, the page area and the rest as
// outside the strips.
int hitKindOf(int area)
{
    // The 0x1000 bit is dropped before the choice, so 0x1004 and 4 both give 4.
    switch (area & ~0x1000) {
    case 1:
    case 2:
        return 2;
    case 4:
        return 4;
    case 32:
    case 64:
        return 1;
    default:
        return area & ~0x1000;
    }
}

// Keeps the panel as a plain pointer, so the panel must live at least as long as the first frame,
// which owns this filter.
class ContextMenuWatcher : public QObject
{
public:
    ContextMenuWatcher(CZR_PanelApp *panel, QObject *parent)
        : QObject(parent)
        , m_panel(panel)
    {
    }
    void watch(QWidget *window, int pane, CCtrlPeTab2D *tabs)
    {
        if (!window)
            return;
        window->installEventFilter(this);
        m_windows.push_back({ window, pane, tabs });
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::ContextMenu)
            return false;
        auto *menu = static_cast<QContextMenuEvent *>(event);
        for (const Watched &w : m_windows) {
            if (w.window != watched)
                continue;
            const QPoint global = menu->globalPos();
            // The key has no pointer position to hit-test, so the menu opens at the window's top
            // left corner.
            if (menu->reason() == QContextMenuEvent::Keyboard) {
                const QPoint corner = w.window->mapToGlobal(QPoint(0, 0));
                m_panel->ShowContextMenuAt(nullptr, corner.x(), corner.y());
                return true;
            }
            if (w.tabs) {
                int index = -1, area = 64;
                const QPoint local = w.tabs->mapFromGlobal(global);
                if (w.tabs->rect().contains(local) && w.tabs->HitTest(local, &index, &area)) {
                    const int kind = hitKindOf(area);
                    // A strip hit names no tab, so an index left by the hit test must not reach
                    // the menu.
                    if (kind == 1)
                        index = -1;
                    m_panel->ShowPanelMenu(w.pane, kind, index, global.x(), global.y());
                    return true;
                }
            }
            // Frames without tabs, and points the hit test doesn't take, get the strip menu with
            // no index.
            m_panel->ShowPanelMenu(w.pane, 1, -1, global.x(), global.y());
            return true;
        }
        return false;
    }

private:
    struct Watched
    {
        // A window destroyed earlier reads as null here and matches no event.
        QPointer<QWidget> window;
        int pane;
        QPointer<CCtrlPeTab2D> tabs;
    };
    CZR_PanelApp *m_panel;
    std::vector<Watched> m_windows;
};

} // namespace

void InstallPanelContextMenus(CZR_PanelApp *panel)
{
    QWidget *first = panel ? panel->GetViewWindow(0) : nullptr;
    if (!first)
        return;
    auto *watcher = new ContextMenuWatcher(panel, first);
    auto *tree = dynamic_cast<CPanelTabControl *>(panel->treeTabs());
    auto *list = dynamic_cast<CPanelTabControl *>(panel->listTabs());
    watcher->watch(tree ? tree->control() : nullptr, CZR_Panel::TreePane, tree ? tree->control() : nullptr);
    watcher->watch(list ? list->control() : nullptr, CZR_Panel::ListPane, list ? list->control() : nullptr);
    watcher->watch(panel->GetViewWindow(0), CZR_Panel::TreePane, nullptr);
    watcher->watch(panel->GetViewWindow(1), CZR_Panel::ListPane, nullptr);
    watcher->watch(panel->GetViewWindow(2), CZR_Panel::PreviewPane, nullptr);
}
