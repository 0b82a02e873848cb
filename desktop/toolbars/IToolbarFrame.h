#pragma once
// What the Toolbar Manager asks of the window that shows its bars: the main
// frame's host puts every bar model on screen (rebar mode: rows of the top
// area broken before each band with a row break; docking mode: every side
// and floating), keeps visibility in step and keeps the dock state. The
// manager works without one (tests, a desktop loaded before the frame).
//
// Threading: the UI thread only.

#include <QByteArray>

namespace pf::ui {
class ToolBar;
}
class CZRO_ToolbarManager;

class IToolbarFrame
{
public:
    virtual ~IToolbarFrame() = default;
    // A manager was made; the host may create its bars when none come from
    // a desktop file.
    virtual void managerCreated(CZRO_ToolbarManager *manager) = 0;
    virtual void managerDestroyed(CZRO_ToolbarManager *manager) = 0;
    // Every bar is made (or taken away): put them on screen.
    virtual void barsCreated(CZRO_ToolbarManager *manager) = 0;
    virtual void barsDestroyed(CZRO_ToolbarManager *manager) = 0;
    virtual void userToolbarAdded(pf::ui::ToolBar *bar) = 0;
    virtual void userToolbarRemoved(pf::ui::ToolBar *bar) = 0;
    // The bar's model changed visibility, buttons or layout.
    virtual void barChanged(pf::ui::ToolBar *bar) = 0;
    // The rebar's bands changed (order, breaks, hidden bands).
    virtual void rebarChanged() = 0;
    virtual QByteArray saveDockState() const = 0;
    virtual bool restoreDockState(const QByteArray &state) = 0;
    virtual bool isStatusBarVisible() const = 0;
    // The program is idle: the bars' buttons follow their commands' state.
    virtual void idleUpdate() { }
    // The same at once, whenever the last one ran.
    virtual void updateCommandState() { }
};
