/*
 * Puts the Toolbar Manager's bar models on screen as dock widgets of the main window and turns
 * clicks, menus and keys back into commands. barsCreated wraps the models in containers, arrange
 * places them on the frame, and barsDestroyed takes them down again. Picks from buttons, pop-ups
 * and the overflow menu end in invoke, which tries the bars, then the shell menus, then the frame.
 * A timer drives updateButtons, which refreshes button states and the Alt shortcuts. The manager
 * can go away while this object lives on, so m_manager is tested before use, again after menus
 * have run.
 */
#include "desktop/toolbars/ui/MainFrameBars.h"

#include "commands/CommandIds.h"
#include "desktop/toolbars/QXHMenuBar.h"
#include "desktop/toolbars/QXHUserTool.h"
#include "desktop/toolbars/QXH_AddressBar.h"
#include "desktop/toolbars/ZRO_ToolbarManager.h"
#include "desktop/toolbars/ui/AddressBarEdit.h"
#include "desktop/toolbars/ui/DlgAddUserCommand.h"
#include "desktop/toolbars/ui/QXHToolbarDrop.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/bars/BarKit.h"
#include "platform/ui/bars/CommandImages.h"
#include "platform/ui/bars/Rebar.h"
#include "platform/ui/bars/ToolBar.h"
#include "platform/ui/bars/ToolbarMenuButton.h"
#include "platform/ui/bars/ui/BarWidget.h"
#include "platform/ui/menu/Menu.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/VrDesktop.h"
#include "strings/VrToolbars.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QCursor>
#include <QImage>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QScopedValueRollback>
#include <QSet>
#include <QShortcut>
#include <QStatusBar>

using namespace pf::ui;
using pf::loadString;

namespace {

// A property of a menu bar's pop-up: the step to the menu to open after it.
constexpr const char *kMenuBarStep = "menuBarStep";

// The folder-list key of a pop-up entry (0: none).
const char *const kEntryKey = "entryKey";
// Set on a menu once its closing clears the status-bar prompt.
const char *const kPromptKey = "promptCleared";
// The frame's idle prompt.
constexpr unsigned idlePrompt = 0xE001;
} // namespace

// The frame is the QObject parent and so owns this object. If a manager already exists,
// managerCreated runs as the last step and may build the bars right here, so everything they rely
// on has to be set up above it.
CMainFrameBars::CMainFrameBars(QMainWindow *frame)
    : QObject(frame)
    , m_frame(frame)
    , m_drop(std::make_unique<CQXHToolbarDrop>())
{
    // Buttons follow their commands' state while the program is idle.
    m_idle.setInterval(idleInterval);
    connect(&m_idle, &QTimer::timeout, this, &CMainFrameBars::updateButtons);
    Look::setChangeHook([] {
        for (ToolBar *bar : BarKit::instance().allToolbars())
            bar->notifyChanged();
    });
    CZRO_ToolbarManager::setFrame(this);
    InstallUserCommandUi(frame);
    // The frame's own toolbar menu never shows: the bars have theirs.
    frame->installEventFilter(this);
    if (CZRO_ToolbarManager *manager = CZRO_ToolbarManager::current())
        managerCreated(manager);
}

CMainFrameBars::~CMainFrameBars()
{
    // Withdraws the registration only if it is still this object's, so another one that has taken
    // the place stays registered.
    if (CZRO_ToolbarManager::frame() == this)
        CZRO_ToolbarManager::setFrame(nullptr);
    Look::setChangeHook(nullptr);
    for (BarContainer *c : std::as_const(m_containers))
        c->barWidget()->setModel(nullptr);
}

void CMainFrameBars::managerCreated(CZRO_ToolbarManager *manager)
{
    m_manager = manager;
    // Looks the edit up on each call instead of keeping a pointer, because the address bar's host
    // is created later and can be replaced or deleted. Without an address bar the text is empty.
    manager->m_addressText = [this] { return addressEdit() ? addressEdit()->text() : QString(); };
    if (manager->barSet().hasBars()) {
        barsCreated(manager);
        return;
    }
    // A desktop without a "ZR Toolbars" record gets the default bars.
    QTimer::singleShot(0, this, [this, manager] {
        if (m_manager == manager && !manager->barSet().hasBars())
            manager->CreateBars();
    });
}

void CMainFrameBars::managerDestroyed(CZRO_ToolbarManager *manager)
{
    // A notice about an earlier manager must not clear the pointer to a newer one.
    if (m_manager == manager)
        m_manager = nullptr;
}

CCtrlXPAddressBarEdit *CMainFrameBars::addressEdit() const
{
    return m_address ? m_address->edit() : nullptr;
}

BarContainer *CMainFrameBars::container(int controlId) const
{
    return m_containers.value(controlId, nullptr);
}

// Wraps a bar model in a dock widget, connects its signals and registers it under the bar's
// control id. It does not place the widget on the frame; arrange and userToolbarAdded do that.
void CMainFrameBars::addContainer(ToolBar *bar)
{
    auto *c = new BarContainer(bar, m_frame);
    c->barWidget()->setDropHandler(m_drop.get());
    // With an active rebar the bars stay in the top area and cannot float; in docking mode they
    // may go to any edge or float.
    const bool rebar = m_manager && m_manager->barSet().isRebarActive();
    c->setAllowedAreas(rebar ? Qt::TopToolBarArea : Qt::AllToolBarAreas);
    // An address bar gets its own areas in both modes, replacing the choice above: top or bottom,
    // not the sides.
    if (auto *address = dynamic_cast<CQXH_AddressBar *>(bar)) {
        c->setAllowedAreas(Qt::TopToolBarArea | Qt::BottomToolBarArea);
        // The box's commands take the road of the bar's buttons.
        address->owner = [this](unsigned id) { invoke(id); };
        delete m_address;
        m_address = new CAddressBarHost(c->barWidget(), address);
    }
    c->setFloatable(!rebar);
    connect(c->barWidget(), &BarWidget::commandInvoked, this, &CMainFrameBars::invoke);
    connect(c->barWidget(), &BarWidget::popupRequested, this, &CMainFrameBars::showPopup);
    // A button under the mouse shows its command's prompt, as menu entries do.
    connect(c->barWidget(), &BarWidget::hotCommandChanged, this, [this](unsigned id) {
        // Id 0 means that no button is hot, so the idle prompt comes back.
        if (menuPrompt)
            menuPrompt(id ? id : idlePrompt);
    });
    // Reads the model when the request comes, since the container can lose its model after this
    // connection is made.
    connect(c->barWidget(), &BarWidget::overflowRequested, this,
        [this, c](QPoint at) { showOverflow(c->model(), at); });
    // Qt also sends this signal when the bar is taken off the frame by arrange, when it floats,
    // and when the frame itself is hidden. The tests drop those cases; otherwise hiding the window
    // would mark its bars as hidden in their models.
    connect(c, &QToolBar::visibilityChanged, this, [this, c](bool visible) {
        // A bar the user closed on screen is hidden in its model too.
        if (ToolBar *m = c->model();
            m && !m_arranging && m->isVisible() != visible && !c->isWindow() && m_frame->isVisible())
            if (m_manager)
                m_manager->barSet().setBarVisible(m, visible);
    });
    m_containers.insert(bar->controlId(), c);
}

// Lays out the registered containers afresh: all come off the frame, the order and row starts are
// collected, and then they go back on. order and breaks run in parallel, so whatever is pushed to
// one needs a partner in the other.
void CMainFrameBars::arrange()
{
    if (!m_manager)
        return;
    // Taking the bars off the frame hides them; that is no user's doing.
    const QScopedValueRollback<bool> arranging(m_arranging, true);
    for (BarContainer *c : std::as_const(m_containers))
        m_frame->removeToolBar(c);
    const Rebar *rebar = m_manager->barSet().rebar();
    std::vector<ToolBar *> order;
    std::vector<bool> breaks;
    if (rebar) {
        for (const Rebar::Band &band : rebar->bands()) {
            // A band whose child is not a known bar adds nothing to either vector, which keeps
            // their indexes matched.
            if (ToolBar *bar = m_manager->barSet().barById(band.childId)) {
                order.push_back(bar);
                breaks.push_back(band.info.fStyle & rbbs::BREAK);
            }
        }
    } else {
        order = m_manager->barSet().bars();
        // Docking mode: Navigation, Views, Filters and Commands on one row,
        // Web Browser, the address bar and the MiniBar on the next.
        for (ToolBar *bar : order) {
            const int id = bar->controlId();
            // These bars begin a new row. Ids from idFirstUserToolbar up pass the last test, so in
            // docking mode user toolbars start a row each.
            breaks.push_back(id == CZRO_ToolbarManager::idNavigationBar
                || id == CZRO_ToolbarManager::idWebBrowserBar || id == CZRO_ToolbarManager::idCabinetBar
                || id == CZRO_ToolbarManager::idDrawerBar || id == CZRO_ToolbarManager::idSectionBar
                || id >= CZRO_ToolbarManager::idFirstUserToolbar);
        }
    }
    for (size_t i = 0; i < order.size(); ++i) {
        BarContainer *c = container(order[i]->controlId());
        if (!c)
            continue;
        // The first bar needs no break, as it opens the first row anyway. With breaks {true,
        // false, true} the bars 0 and 1 share a row and bar 2 starts the second.
        if (i > 0 && breaks[i])
            m_frame->addToolBarBreak(Qt::TopToolBarArea);
        m_frame->addToolBar(Qt::TopToolBarArea, c);
        // Has to follow addToolBar: removeToolBar hid the container, and sync brings it back in
        // line with its model's visibility.
        c->sync();
    }
}

void CMainFrameBars::barsCreated(CZRO_ToolbarManager *manager)
{
    m_manager = manager;
    // Bars that already have a container are skipped, so a repeated call adds no second widget for
    // the same id.
    for (ToolBar *bar : manager->barSet().bars())
        if (!container(bar->controlId()))
            addContainer(bar);
    arrange();
    m_idle.start();
    // The notice waits for the event loop, because a modal box here would hold up the caller in
    // the middle of creating the bars.
    if (manager->lookNoticePending()) {
        QTimer::singleShot(0, m_frame, [this] {
            messageBox(m_frame, loadString(IDS_TOOLBAR_MANAGER_HAS_BEEN_UPDATED), QString(),
                MB_OK | MB_ICONINFORMATION);
        });
    }
}

// Undoes barsCreated. manager may be null; then only the address bar's callback is left as it is.
void CMainFrameBars::barsDestroyed(CZRO_ToolbarManager *manager)
{
    const QScopedValueRollback<bool> arranging(m_arranging, true);
    // idleUpdate also tests whether this timer is active, so stopping it ends both ways of idle
    // refresh until barsCreated starts it again.
    m_idle.stop();
    // The callback captures this object, so it is taken off the model, which may outlive the
    // connection to the frame.
    if (CQXH_AddressBar *address = manager ? manager->barSet().addressBar() : nullptr)
        address->owner = nullptr;
    delete m_address;
    for (BarContainer *c : std::as_const(m_containers)) {
        c->barWidget()->setModel(nullptr);
        m_frame->removeToolBar(c);
        // Until it is gone its name would catch a dock state read now.
        c->setObjectName(QString());
        // Deletion waits for the event loop, so a widget whose own signal led here is not
        // destroyed while its handler still runs.
        c->deleteLater();
    }
    m_containers.clear();
}

// Adds one bar on a row of its own at the end of the top area. It does not go through arrange, so
// bars the user has moved keep their places.
void CMainFrameBars::userToolbarAdded(ToolBar *bar)
{
    if (container(bar->controlId()))
        return;
    addContainer(bar);
    BarContainer *c = container(bar->controlId());
    m_frame->addToolBarBreak(Qt::TopToolBarArea);
    m_frame->addToolBar(Qt::TopToolBarArea, c);
    c->sync();
}

void CMainFrameBars::userToolbarRemoved(ToolBar *bar)
{
    // take also removes the entry from the map, so later lookups by this id no longer find the
    // dying container.
    BarContainer *c = m_containers.take(bar->controlId());
    if (!c)
        return;
    // The view lets go of its model first, since the widget itself lives on until the event loop
    // deletes it.
    c->barWidget()->setModel(nullptr);
    m_frame->removeToolBar(c);
    c->setObjectName(QString());
    c->deleteLater();
}

void CMainFrameBars::barChanged(ToolBar *bar)
{
    if (BarContainer *c = container(bar->controlId()))
        c->sync();
}

void CMainFrameBars::rebarChanged()
{
    arrange();
}

QByteArray CMainFrameBars::saveDockState() const
{
    return m_frame->saveState();
}

bool CMainFrameBars::restoreDockState(const QByteArray &state)
{
    // Qt matches the saved toolbars by object name, so the bars have to exist under their names
    // before this call.
    const bool ok = m_frame->restoreState(state);
    // The models' visibility wins over what the state says.
    for (BarContainer *c : std::as_const(m_containers))
        c->sync();
    return ok;
}

bool CMainFrameBars::isStatusBarVisible() const
{
    // Searches for an existing status bar instead of calling QMainWindow::statusBar(), which would
    // create one when there is none.
    QStatusBar *status = m_frame->findChild<QStatusBar *>(QString(), Qt::FindDirectChildrenOnly);
    return status && status->isVisible();
}

// Runs a command by id, whichever control it came from. The order matters: ids in the bar ranges
// go to the manager, the shell view gets the next chance, and frameCommand sees only what is left.
void CMainFrameBars::invoke(unsigned id)
{
    if (id == 0 || id == ToolbarButton::noCommand)
        return;
    // The ranges include both ends. With no manager a bar command falls through to frameCommand.
    const bool barCommand = id == ID_BAR_LABELS || id == ID_BAR_MENU_BAR
        || (id >= ID_BAR_SHORTCUT && id <= ID_BAR_GO_BUTTON) || id == ID_OPEN_USER_MENU_ITEM
        || id == ID_OPEN_FAVORITE || (id >= ID_USER_COMMAND_FIRST && id <= ID_USER_COMMAND_LAST)
        || (id >= ID_USER_TOOLBAR_COMMAND_FIRST && id <= ID_USER_TOOLBAR_COMMAND_LAST);
    if (barCommand && m_manager) {
        m_manager->OnBarCommand(id);
        // Refreshes at once, so that a toggled button shows its new state without waiting for the
        // timer. updateButtons tests m_manager itself, in case the command changed it.
        updateButtons();
        return;
    }
    // The merged items of a shell view carry its own ids.
    if (m_manager && m_manager->shellMenus().OnShellViewCommand(id)) {
        updateButtons();
        return;
    }
    if (frameCommand)
        frameCommand(id);
    updateButtons();
}

// Lets the frame ask for a refresh between timer ticks without doing more work than the timer
// would. If the interval were 200 ms, a call 50 ms after the last update would return and one
// after 200 ms would run.
void CMainFrameBars::idleUpdate()
{
    if (!m_manager || !m_idle.isActive())
        return;
    if (m_sinceUpdate.isValid() && m_sinceUpdate.elapsed() < m_idle.interval())
        return;
    updateButtons();
    // Restarting puts the next tick a full interval after this update.
    m_idle.start();
}

// Brings the buttons of the visible bars in line with their commands' state and repaints only the
// bars where something changed.
void CMainFrameBars::updateButtons()
{
    if (!m_manager)
        return;
    // Started here rather than in idleUpdate, so refreshes made by invoke and by the timer count
    // as well.
    m_sinceUpdate.start();
    syncAccessKeys();
    for (BarContainer *c : std::as_const(m_containers)) {
        ToolBar *bar = c->model();
        // Hidden bars are passed over; a later pass updates them once they are visible.
        if (!bar || !c->isVisible())
            continue;
        bool dirty = false;
        for (int i = 0; i < bar->GetCount(); ++i) {
            ToolbarButton *b = bar->GetButton(i);
            if (b->IsSeparator() || b->m_id == 0 || b->m_id == ToolbarButton::noCommand
                || b == bar->customizeButton())
                continue;
            bool enabled = true, checked = false;
            m_manager->OnUpdateBarCommand(b->m_id, b->m_style, &enabled, &checked);
            // Clears both state bits and sets them again from the answers, leaving the other style
            // bits alone. A checked button whose command is now disabled and unchecked loses
            // checked and gains disabled.
            const pf::u32 style = (b->m_style & ~(buttonstyle::disabled | buttonstyle::checked))
                | (enabled ? 0 : buttonstyle::disabled) | (checked ? buttonstyle::checked : 0);
            if (style != b->m_style) {
                b->m_style = style;
                dirty = true;
            }
        }
        if (dirty)
            c->barWidget()->update();
    }
}

// Rebuilds a Qt menu from its model, sub-menus included. It may run many times on the same QMenu,
// so whatever is connected to the menu itself must be guarded against doubling.
void CMainFrameBars::fillMenu(QMenu *qmenu, Menu *menu)
{
    qmenu->clear();
    // The property marks that the connection exists, since clear() removes the entries but not the
    // menu's own connections.
    if (!qmenu->property(kPromptKey).toBool()) {
        qmenu->setProperty(kPromptKey, true);
        connect(qmenu, &QMenu::aboutToHide, this, [this] {
            if (menuPrompt)
                menuPrompt(idlePrompt);
        });
    }
    // Right clicks on its entries come to the frame's filter.
    qmenu->removeEventFilter(this);
    qmenu->installEventFilter(this);
    for (int pos = 0; pos < menu->count(); ++pos) {
        Menu::Item *it = menu->itemAt(pos);
        if (it->isSeparator()) {
            qmenu->addSeparator();
            continue;
        }
        // An entry of a folder list shows its item's icon.
        const bool listEntry = it->data && (it->id == ID_OPEN_USER_MENU_ITEM || it->id == ID_OPEN_FAVORITE);
        const pidl_t listed = listEntry && m_manager ? m_manager->menuEntries().menuItem(it->data) : nullptr;
        // An item made for a desktop object shows the object's image.
        const QIcon itemIcon = listed
            ? (IsPidlFolder(listed) ? FolderIcon() : ItemTypeIcon(GetPidlPath(listed)))
            : !it->image.isNull() ? CToolbarMenuEntries::IconStoreImage(CGuid(it->image))
                                  : QIcon();
        if (it->subMenu) {
            QMenu *sub = qmenu->addMenu(it->text);
            sub->setObjectName(it->id ? QString::number(it->id) : QString());
            sub->menuAction()->setData(it->id);
            sub->menuAction()->setProperty(kEntryKey, QVariant::fromValue<quintptr>(it->data));
            if (!itemIcon.isNull())
                sub->setIcon(itemIcon);
            Menu *model = it->subMenu.get();
            // The sub-menu is filled now and again before it opens, after the manager has had its
            // chance to update the model. model points into the parent Menu, so that one must stay
            // alive as long as the QMenu can open; the callers keep it until exec has returned.
            connect(sub, &QMenu::aboutToShow, this, [this, sub, model] {
                if (m_manager) {
                    m_manager->OnInitMenuPopup(model);
                    m_manager->OnShowPopupMenu(model);
                }
                fillMenu(sub, model);
            });
            fillMenu(sub, model);
            continue;
        }
        // The key goes after a tab, where the menu draws it as a text; no
        // shortcut is bound (the frame's key filter runs the commands).
        QAction *a = qmenu->addAction(BarKit::instance().keyboard.menuItemText(it->text, it->id));
        a->setObjectName(QString::number(it->id));
        // The item's own image comes first, then the command's.
        const QIcon icon = !itemIcon.isNull() ? itemIcon
            : m_manager                       ? m_manager->menuEntries().MenuImage(it->id)
                                              : QIcon();
        if (!icon.isNull())
            a->setIcon(icon);
        a->setData(it->id);
        a->setProperty(kEntryKey, QVariant::fromValue<quintptr>(it->data));
        bool enabled = !(it->flags & (mf::GRAYED | mf::DISABLED));
        bool checked = it->flags & mf::CHECKED;
        // An item greyed in its model stays greyed, because the manager is not asked about it. Ids
        // below 0x8000 are not asked about either.
        if (m_manager && enabled && it->id >= 0x8000) {
            // Items without a handler stay enabled.
            bool e = true, c = checked;
            m_manager->OnUpdateBarCommand(it->id, 0, &e, &c);
            enabled = e;
            // The manager can add a check mark but not take away one set in the model.
            checked = c || checked;
        }
        a->setEnabled(enabled);
        // A greyed entry's prompt never shows (the menu does not hover it):
        // its reason is its tooltip.
        if (const QString why = !enabled && greyedReason ? greyedReason(it->id) : QString(); !why.isEmpty()) {
            a->setToolTip(why);
            qmenu->setToolTipsVisible(true);
        }
        // Only ticked entries are checkable, so Qt does not put a mark on a plain entry when it is
        // clicked.
        a->setCheckable(checked);
        a->setChecked(checked);
        const unsigned id = it->id;
        // The entries of a folder list share one command id, so the key is what tells them apart.
        // It has to reach SetItemToOpen before invoke runs the command. Both values are copied
        // because the model's item may be gone by then.
        const quintptr key = it->data;
        connect(a, &QAction::hovered, this, [this, id] {
            if (menuPrompt)
                menuPrompt(id);
        });
        connect(a, &QAction::triggered, this, [this, id, key] {
            BarKit::instance().usage.addCommandUsage(id);
            // An entry of a folder list opens its own item.
            if (key && m_manager)
                m_manager->menuEntries().SetItemToOpen(key);
            invoke(id);
        });
    }
}

// Shows the buttons that did not fit on a bar as a menu and runs the picked one. When chosen is
// given it makes the pick from the finished menu, and the menu is not opened on screen.
void CMainFrameBars::showOverflow(ToolBar *bar, QPoint at, std::function<QAction *(QMenu *)> chosen)
{
    if (!bar)
        return;
    QMenu menu(m_frame);
    menu.setObjectName(QStringLiteral("overflow%1").arg(bar->controlId()));
    const BarKit &kit = BarKit::instance();
    for (int index : bar->overflowButtons()) {
        const ToolbarButton *b = bar->GetButton(index);
        if (!b || b == bar->customizeButton())
            continue;
        // The label, else the command's menu text, else its tooltip.
        QString text = b->m_text;
        if (text.isEmpty())
            text = pf::commandSubString(loadString(int(b->m_id)), 2);
        if (text.isEmpty())
            text = pf::commandSubString(loadString(int(b->m_id)), 1);
        QIcon icon = m_manager ? m_manager->menuEntries().MenuImage(b->m_id) : QIcon();
        // Without a menu image the button's own picture is drawn from the collection it belongs
        // to, user or normal.
        if (icon.isNull() && b->GetImage() >= 0) {
            const ImageCollection &images
                = kit.images.collection(b->m_userButton ? CommandImages::User : CommandImages::Normal);
            QImage image(images.imageSize(), QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            bool drawn = false;
            {
                // The inner block ends the painter before the image is converted to a pixmap.
                QPainter p(&image);
                drawn = images.draw(p, b->GetImage(), QPoint(0, 0));
            }
            if (drawn)
                icon = QIcon(QPixmap::fromImage(image));
        }
        QAction *a = menu.addAction(icon, kit.keyboard.menuItemText(text, b->m_id));
        a->setObjectName(QString::number(b->m_id));
        // Holds the button's index, not its id, as menu buttons may have no command id. -1 stands
        // for the customize button, which is added last.
        a->setData(index);
        a->setEnabled(!b->IsDisabled());
        a->setCheckable(b->IsChecked());
        a->setChecked(b->IsChecked());
    }
    if (const ToolbarButton *customize = bar->customizeButton()) {
        if (!menu.isEmpty())
            menu.addSeparator();
        QAction *a = menu.addAction(customize->m_text);
        a->setObjectName(QString::number(customize->m_id));
        a->setData(-1);
    }
    QAction *picked = chosen ? chosen(&menu) : menu.exec(at);
    if (!picked)
        return;
    const int index = picked->data().toInt();
    ToolbarButton *b = index >= 0 ? bar->GetButton(index) : bar->customizeButton();
    if (!b)
        return;
    // A menu button without a command of its own opens its pop-up there.
    auto *menuButton = dynamic_cast<ToolbarMenuButton *>(b);
    // These buttons have nothing to invoke. Other menu buttons run their own command even though
    // they also have a pop-up.
    if (menuButton && (menuButton->m_menuOnly || b->m_id == 0 || b->m_id == ToolbarButton::noCommand)) {
        showPopup(b, at);
        return;
    }
    BarKit::instance().usage.addCommandUsage(b->m_id);
    invoke(b->m_id);
}

// Lets the manager prepare the model and only then builds the Qt menu from it; the other order
// would show the old entries. The caller owns the result.
QMenu *CMainFrameBars::makePopup(Menu *menu, QWidget *parent)
{
    auto *qmenu = new QMenu(parent);
    if (m_manager) {
        m_manager->OnInitMenuPopup(menu);
        m_manager->OnShowPopupMenu(menu);
    }
    fillMenu(qmenu, menu);
    return qmenu;
}

// Opens a button's pop-up and returns after it has closed. Commands run while it is open and can
// remove bars, so what was found before exec is checked again afterwards.
void CMainFrameBars::showPopup(ToolbarButton *button, QPoint at)
{
    auto *menuButton = dynamic_cast<ToolbarMenuButton *>(button);
    if (!menuButton)
        return;
    std::unique_ptr<Menu> menu = menuButton->CreateMenu();
    if (!menu)
        return;
    // A menu of the menu bar: Left and Right go on to its neighbours.
    BarContainer *menuBar = nullptr;
    for (BarContainer *c : std::as_const(m_containers))
        if (c->model() && c->model()->IsMenuBar() && c->model()->ButtonToIndex(button) >= 0)
            menuBar = c;
    // Declared after menu and so destroyed before it, as the Qt menu keeps pointers to the model's
    // sub-menus.
    std::unique_ptr<QMenu> qmenu(makePopup(menu.get(), m_frame));
    qmenu->setObjectName(QStringLiteral("popup%1").arg(button->m_id));
    // Just having this property marks the pop-up for eventFilter, which stores -1 or 1 in it on
    // Left or Right. Sub-menus do not get it, so their arrow keys work as usual.
    if (menuBar)
        qmenu->setProperty(kMenuBarStep, 0);
    qmenu->exec(at);
    const int step = menuBar ? qmenu->property(kMenuBarStep).toInt() : 0;
    // This cleanup waits until exec has returned, because the picked entry's handler runs inside
    // it and still needs the folder-list items.
    if (m_manager) {
        m_manager->menuEntries().ForgetMenuItems();
        m_manager->shellMenus().OnMenuLoopEnd();
    }
    // The pop-up had the mouse: no leave event tells the bar that its
    // button is hot no more. (The button may be gone; only its address is
    // compared.)
    for (BarContainer *c : std::as_const(m_containers)) {
        ToolBar *bar = c->model();
        if (bar && bar->ButtonToIndex(button) >= 0) {
            const QPoint cursor = c->barWidget()->mapFromGlobal(QCursor::pos());
            // If the mouse has meanwhile moved to another place on the bar or off it, the hot mark
            // goes.
            if (bar->HitTest(cursor) != bar->ButtonToIndex(button))
                bar->SetHotButton(-1);
            c->barWidget()->update();
        }
    }
    // The container may have been removed while the menu was open, so its address is looked up
    // among the live ones before it is used.
    if (step != 0 && m_containers.values().contains(menuBar))
        openNextMenu(menuBar->model(), button, step);
}

// Opens the nearest usable menu to the left or right of the given button, wrapping round at the
// ends.
void CMainFrameBars::openNextMenu(ToolBar *bar, ToolbarButton *from, int step)
{
    const int count = bar->GetCount();
    const int start = bar->ButtonToIndex(from);
    if (start < 0)
        return;
    // n stops at count - 1, so the search does not come back to the starting button; with no other
    // menu, nothing opens.
    for (int n = 1; n < count; ++n) {
        // The remainder of a negative number is negative in C++, hence the second step. With 5
        // buttons, start 0 and step -1: -1 % 5 is -1, plus 5 is 4, the last button.
        const int i = ((start + step * n) % count + count) % count;
        ToolbarButton *b = bar->GetButton(i);
        if (!b->m_visible || !b->IsMenuButton() || b->IsDisabled() || b == bar->customizeButton())
            continue;
        BarContainer *c = m_containers.value(bar->controlId());
        if (!c)
            return;
        // A button without a valid rectangle has no room on the bar, so its menu opens under the
        // overflow area.
        const QRect r = b->m_rect.isValid() ? b->m_rect : bar->overflowRect();
        showPopup(b, c->barWidget()->mapToGlobal(QPoint(r.left(), r.bottom() + 1)));
        return;
    }
}

// Shows the shell menu for a right-clicked user command entry. False means the click was not
// handled here and the event goes its normal way.
bool CMainFrameBars::menuEntryContextMenu(QMenu *menu, QPoint globalPos)
{
    QAction *entry = menu && m_manager ? menu->actionAt(menu->mapFromGlobal(globalPos)) : nullptr;
    if (!entry || entry->isSeparator())
        return false;
    bool ok = false;
    const unsigned id = entry->data().toUInt(&ok);
    if (!ok)
        return false;
    const quintptr key = entry->property(kEntryKey).value<quintptr>();
    if (!CToolbarMenuEntries::IsUserCommandEntry(id))
        return false;
    // The open menus stop first; the shell menu is then shown alone.
    QList<QPointer<QMenu>> open;
    // Collects the chain from this menu up through its parent menus and ends at the first parent
    // that is no menu. The QPointers guard against hiding one menu deleting another in the list.
    for (QWidget *w = menu; auto *m = qobject_cast<QMenu *>(w); w = w->parentWidget())
        open << m;
    for (const QPointer<QMenu> &m : std::as_const(open))
        if (m)
            m->hide();
    return m_manager->menuEntries().OnMenuEntryContextMenu(id, key, globalPos, m_frame);
}

namespace {

// The upper-cased character after the single "&" of a text, none without.
QChar accessKeyOf(const QString &text)
{
    // In "R&&D &Tools" the doubled "&" at 1 is skipped as a literal one, and the "&" at 5 gives
    // 'T'. A "&" at the very end has no character after it and is not looked at.
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('&'))
            continue;
        if (text.at(i + 1) == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return text.at(i + 1).toUpper();
    }
    return {};
}

} // namespace

// Opens the first enabled menu on a visible menu bar that has this access key, and returns false
// if there is none.
bool CMainFrameBars::openMenuByAccessKey(QChar key)
{
    for (BarContainer *c : std::as_const(m_containers)) {
        ToolBar *bar = c->model();
        if (!bar || !bar->IsMenuBar() || !c->isVisible())
            continue;
        for (int i = 0; i < bar->GetCount(); ++i) {
            ToolbarButton *b = bar->GetButton(i);
            if (!b->m_visible || !b->IsMenuButton() || b->IsDisabled() || accessKeyOf(b->m_text) != key)
                continue;
            // A menu hidden for lack of room opens under the bar's chevron.
            const QRect r = b->m_rect.isValid() ? b->m_rect : bar->overflowRect();
            showPopup(b, c->barWidget()->mapToGlobal(QPoint(r.left(), r.bottom() + 1)));
            // Returns without going on with the loops: the pop-up ran an event loop, and the
            // containers may have changed in it.
            return true;
        }
    }
    return false;
}

// Keeps one Alt shortcut per access key in use on the visible menu bars. Shortcuts still needed
// are kept, outdated ones deleted and missing ones added, so repeated calls with unchanged menus
// create nothing.
void CMainFrameBars::syncAccessKeys()
{
    QSet<QChar> keys;
    for (BarContainer *c : std::as_const(m_containers)) {
        ToolBar *bar = c->model();
        if (!bar || !bar->IsMenuBar() || !c->isVisible())
            continue;
        for (int i = 0; i < bar->GetCount(); ++i) {
            const ToolbarButton *b = bar->GetButton(i);
            // A null character stands for no key and fails the test below. Disabled menus keep
            // their shortcut; openMenuByAccessKey passes over them.
            const QChar key = b->m_visible && b->IsMenuButton() ? accessKeyOf(b->m_text) : QChar();
            if (key.isLetterOrNumber())
                keys.insert(key);
        }
    }
    for (auto it = m_accessKeys.begin(); it != m_accessKeys.end();) {
        if (keys.contains(it.key())) {
            ++it;
            continue;
        }
        delete it.value();
        // erase returns the following entry, so the loop advances only in the branch that keeps
        // one.
        it = m_accessKeys.erase(it);
    }
    // For Latin letters and digits the Qt::Key value equals the upper-case character, which is why
    // accessKeyOf upper-cases: "&tools" gives 'T', the same as Qt::Key_T.
    for (QChar key : std::as_const(keys)) {
        if (m_accessKeys.contains(key))
            continue;
        // A shortcut of the frame's window: the key table's filter still
        // comes first, and a text field gets no letter for it.
        auto *shortcut = new QShortcut(QKeySequence(QKeyCombination(Qt::AltModifier, Qt::Key(key.unicode()))),
            m_frame, nullptr, nullptr, Qt::WindowShortcut);
        shortcut->setAutoRepeat(false);
        // Only the key is captured. The button is looked up when the shortcut fires, so bars may
        // be rebuilt in between.
        connect(shortcut, &QShortcut::activated, this, [this, key] { openMenuByAccessKey(key); });
        m_accessKeys.insert(key, shortcut);
    }
}

// Serves both the frame and the menus made by fillMenu: arrow keys in a menu bar's pop-up, right
// clicks on menu entries, and right clicks on the frame.
bool CMainFrameBars::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && watched->property(kMenuBarStep).isValid()) {
        // Left, or Right on an entry without a sub-menu: the neighbour menu.
        auto *menu = qobject_cast<QMenu *>(watched);
        const auto *key = static_cast<QKeyEvent *>(event);
        const int step = key->modifiers() != Qt::NoModifier ? 0
            : key->key() == Qt::Key_Left                    ? -1
            : key->key() == Qt::Key_Right                   ? 1
                                                            : 0;
        QAction *active = menu ? menu->activeAction() : nullptr;
        // Right on an entry with a sub-menu is left to Qt, which opens it; Left always moves on
        // from here.
        if (menu && step != 0 && !(step > 0 && active && active->menu())) {
            // The step must be stored before close, which ends the exec in showPopup that reads it
            // afterwards.
            menu->setProperty(kMenuBarStep, step);
            menu->close();
            return true;
        }
    }
    if (event->type() == QEvent::ContextMenu && watched != m_frame) {
        auto *menu = qobject_cast<QMenu *>(watched);
        if (menu && menuEntryContextMenu(menu, static_cast<QContextMenuEvent *>(event)->globalPos()))
            return true;
        return QObject::eventFilter(watched, event);
    }
    if (watched != m_frame || event->type() != QEvent::ContextMenu)
        return QObject::eventFilter(watched, event);
    auto *menu = static_cast<QContextMenuEvent *>(event);
    // A right click no child took: on a bar, or in the bars' area.
    QWidget *child = m_frame->childAt(menu->pos());
    BarContainer *container = nullptr;
    // childAt gives the innermost widget, so the search climbs from there to the bar's container
    // and stops at the frame.
    for (QWidget *w = child; w && w != m_frame && !container; w = w->parentWidget())
        container = qobject_cast<BarContainer *>(w);
    // Outside the bars the click counts only if it hit no real child and lies outside the central
    // widget; otherwise the frame handles the event itself.
    if (!container) {
        const QWidget *central = m_frame->centralWidget();
        const bool inBarsArea = !child || child == m_frame || qobject_cast<QMainWindow *>(child);
        if (!inBarsArea || (central && central->geometry().contains(menu->pos())))
            return false;
    }
    showBarContextMenu(
        container ? container->model() : nullptr, menu->globalPos(), menu->modifiers() & Qt::ShiftModifier);
    return true;
}

// Shows the menu for a right click on a bar, or on the empty bar area when bar is null. The
// manager may deal with the click itself; the pop-up is built only when it answers ToolbarsMenu.
void CMainFrameBars::showBarContextMenu(ToolBar *bar, QPoint globalPos, bool shift)
{
    if (!m_manager)
        return;
    BarContainer *c = bar ? m_containers.value(bar->controlId()) : nullptr;
    const QPoint barPoint = c ? c->barWidget()->mapFromGlobal(globalPos) : QPoint();
    if (m_manager->OnToolbarContextMenu(bar, barPoint, globalPos, shift, m_frame)
        != CZRO_ToolbarManager::ContextMenuResult::ToolbarsMenu)
        return;
    // The Toolbars pop-up about this bar, without the recently-used cut.
    m_manager->shellMenus().ShowAllMenuCommands();
    // Has to be set before makePopup, so that the manager already knows the bar when it prepares
    // the menu.
    m_manager->barSet().setCustomizeBar(bar);
    Menu model;
    model.append(mf::STRING, ID_TOOLBARS_DUMMY, QStringLiteral("Toolbars Dummy Item"));
    std::unique_ptr<QMenu> qmenu(makePopup(&model, m_frame));
    qmenu->setObjectName(QStringLiteral("barsContextMenu"));
    qmenu->exec(globalPos);
    // Tested again because the manager can go away while the menu is open. Both settings made for
    // this pop-up are undone here, whether or not an entry was picked.
    if (m_manager) {
        m_manager->RestoreMenuCommands();
        m_manager->barSet().setCustomizeBar(nullptr);
    }
}
