#pragma once
// The main frame's side of the Toolbar Manager: a dockable frame per bar
// model in the frame (rebar mode: rows of the top area broken before each
// band with a row break, hidden bands hidden; docking mode: every side and
// floating), commands of the bars to the manager or the frame, pop-ups that
// the manager fills before they show, the command-UI update of the visible
// buttons at idle, and the dock state.
//
// Threading: the UI thread only.

#include "desktop/toolbars/IToolbarFrame.h"

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>

class QMainWindow;
class QAction;
class QShortcut;
class QMenu;
class CQXHToolbarDrop;
class CAddressBarHost;
class CCtrlXPAddressBarEdit;

namespace pf::ui {
class BarContainer;
class Menu;
class ToolBar;
class ToolbarButton;
} // namespace pf::ui

class CMainFrameBars : public QObject, public IToolbarFrame
{
    Q_OBJECT
public:
    explicit CMainFrameBars(QMainWindow *frame);
    ~CMainFrameBars() override;

    // Commands the manager does not handle go here (the frame's road).
    std::function<void(unsigned id)> frameCommand;
    // The status-bar prompt of the menu entry under the mouse; 0xE001 (the
    // idle prompt) when the menu closes.
    std::function<void(unsigned id)> menuPrompt;
    // Why an entry is greyed for good (its tooltip in the menu); empty for
    // an entry that may come back.
    std::function<QString(unsigned id)> greyedReason;

    void managerCreated(CZRO_ToolbarManager *manager) override;
    void managerDestroyed(CZRO_ToolbarManager *manager) override;
    void barsCreated(CZRO_ToolbarManager *manager) override;
    void barsDestroyed(CZRO_ToolbarManager *manager) override;
    void userToolbarAdded(pf::ui::ToolBar *bar) override;
    void userToolbarRemoved(pf::ui::ToolBar *bar) override;
    void barChanged(pf::ui::ToolBar *bar) override;
    void rebarChanged() override;
    QByteArray saveDockState() const override;
    bool restoreDockState(const QByteArray &state) override;
    bool isStatusBarVisible() const override;
    // The buttons' idle update runs at most once in this many milliseconds.
    static constexpr int idleInterval = 250;
    // At most one update per interval of the idle timer, which then starts
    // again: it only runs when no idle pass came.
    void idleUpdate() override;
    void updateCommandState() override { updateButtons(); }

    pf::ui::BarContainer *container(int controlId) const;
    // Runs one bar command as a click would.
    void invoke(unsigned id);
    // The pop-up of a menu model, filled and updated as it is about to
    // show; the caller owns it.
    QMenu *makePopup(pf::ui::Menu *menu, QWidget *parent);
    // The address bar's box; null while the bars are away.
    CCtrlXPAddressBarEdit *addressEdit() const;
    // The command-UI update of every visible button.
    void updateButtons();
    // A right click at the screen point on a bar (null: the bars' area).
    void showBarContextMenu(pf::ui::ToolBar *bar, QPoint globalPos, bool shift);
    // The pop-up of a short bar's customise button: the buttons the bar
    // hides for lack of room, then the customise command. `chosen` runs
    // instead of the pop-up's loop (tests pick an entry with it).
    void showOverflow(pf::ui::ToolBar *bar, QPoint at, std::function<QAction *(QMenu *)> chosen = {});
    // Opens the menu of the menu bar whose access key (the upper-cased
    // letter after its "&") is `key`; false when none has it.
    bool openMenuByAccessKey(QChar key);
    // Alt and each shown menu's access key become shortcuts of the frame's
    // window that open that menu (the idle update keeps them current).
    void syncAccessKeys();
    // Opens the menu `step` menus on from `from` on the menu bar (wrapping).
    void openNextMenu(pf::ui::ToolBar *bar, pf::ui::ToolbarButton *from, int step);

protected:
    // Right clicks on the bars and the area around them.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void addContainer(pf::ui::ToolBar *bar);
    void arrange();
    void showPopup(pf::ui::ToolbarButton *button, QPoint at);
    void fillMenu(QMenu *qmenu, pf::ui::Menu *menu);
    // A right click at the screen point in an open pop-up: true when the
    // entry there showed its item's shell context menu.
    bool menuEntryContextMenu(QMenu *menu, QPoint globalPos);

    QMainWindow *m_frame;
    CZRO_ToolbarManager *m_manager = nullptr;
    QHash<int, pf::ui::BarContainer *> m_containers;
    QHash<QChar, QShortcut *> m_accessKeys;
    std::unique_ptr<CQXHToolbarDrop> m_drop;
    QPointer<CAddressBarHost> m_address;
    QTimer m_idle;
    QElapsedTimer m_sinceUpdate;
    std::vector<std::unique_ptr<pf::ui::Menu>> m_openMenus;
    bool m_arranging = false;
};
