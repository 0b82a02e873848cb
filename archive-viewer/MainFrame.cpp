/*
 * Builds the viewer's window and turns menu models into Qt menus, with the command id as the link
 * between items, buttons and handlers. Create makes the widgets in the order they depend on each
 * other, and AttachTree then joins the tree to them. When a top menu opens, PreparePopup clones
 * its template, the tree's merger swaps the placeholders for shell items and fillMenu makes the
 * actions. A chosen item or button ends in OnCommand, which offers the id to the tree before the
 * frame. A timer refreshes the buttons and lets the merger drop its state once no popup is open.
 */
#include "archive-viewer/MainFrame.h"

#include "archive-viewer/AboutDlg.h"
#include "archive-viewer/ArchiveFolderTree.h"
#include "archive-viewer/ArchiveTreeLabelEdit.h"
#include "archive-viewer/ShellMenuMerger.h"
#include "archive-viewer/ShellViewHost.h"
#include "archive-viewer/ToolbarPictures.h"
#include "archive-viewer/ViewerCommands.h"
#include "archive-viewer/ViewerToolBar.h"
#include "platform/shell/gui/Execute.h"
#include "platform/ui/ModalResponder.h"
#include "platform/ui/bars/ui/BarWidget.h"
#include "platform/ui/menu/Menu.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/VrAViewer.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QStatusBar>
#include <QToolBar>

using namespace pf;
namespace mf = pf::ui::mf;

namespace {

// A command's string holds several texts divided by line feeds: part 0 is the status bar prompt
// and part 2 goes to the toolbar button. value() gives an empty string for a part that is not
// there, so a short string shows no text instead of failing.
QString commandPart(u32 id, int part)
{
    return pf::loadString(int(id)).split(QLatin1Char('\n')).value(part);
}

} // namespace

CAddressCombo::CAddressCombo(CArchiveFolderTree *tree, QWidget *parent)
    : QComboBox(parent)
    , m_tree(tree)
{
    setObjectName(QString::number(avctl::ADDRESS_COMBO));
    setEditable(false);
    setMinimumWidth(200);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // activated comes only from a choice by the user, not from code that fills the list, so
    // refilling it here does not call this handler again.
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (!m_tree)
            return;
        // The entry holds a bare pointer to its tree item, good only while that item lives.
        // Choosing the current folder again changes nothing in the tree, so the field's full path
        // has to be put back by hand.
        auto *item = static_cast<ArchiveTreeItem *>(itemData(index).value<void *>());
        if (item && item != m_tree->currentFolderItem())
            m_tree->setCurrentItem(item);
        else
            m_tree->FillAddressCurrent();
    });
}

void CAddressCombo::showPopup()
{
    // The open list shows short names, the closed field the full path.
    if (m_tree)
        m_tree->FillAddressList();
    // The list is filled before the base call, because Qt sizes and lays out the popup from the
    // entries present at that moment.
    QComboBox::showPopup();
}

void CAddressCombo::hidePopup()
{
    // The list closes before its entries return to the form for the closed field; the other order
    // would change them while they are still on screen.
    QComboBox::hidePopup();
    if (m_tree)
        m_tree->FillAddressCurrent();
}

CMainFrame::CMainFrame()
{
    setObjectName(QStringLiteral("VelunorArchiveViewer"));
    // Closing only hides the window. CArchiveViewerApp owns it through a unique_ptr, so Qt
    // deleting it on close would free it twice.
    setAttribute(Qt::WA_DeleteOnClose, false);
    m_mainMenu = MainMenu();
}

// The timer stops first, as idle() uses the tree and the toolbar. m_toolbar is a member and dies
// before the base class deletes the child widgets, so the bar widget must let go of the model here
// or it would hold a dangling pointer.
CMainFrame::~CMainFrame()
{
    m_idle.stop();
    if (m_toolbarContainer)
        m_toolbarContainer->barWidget()->setModel(nullptr);
}

// The template that PreparePopup clones. An INSERT POINT item marks where the merger puts shell
// items and is taken out of the clone when the menu opens; its id must be in the merger's group
// table. TOOLBARS_INSERT_POINT is the exception, as PreparePopup replaces it itself.
std::unique_ptr<ui::Menu> CMainFrame::MainMenu()
{
    auto main = std::make_unique<ui::Menu>();
    auto file = std::make_unique<ui::Menu>();
    file->append(mf::STRING, avcmd::FILE_INSERT_POINT, QStringLiteral("<FILE INSERT POINT>"));
    file->appendSeparator();
    file->append(mf::STRING, avcmd::CLOSE, QStringLiteral("&Close"));
    auto edit = std::make_unique<ui::Menu>();
    edit->append(mf::STRING, avcmd::EDIT_INSERT_POINT, QStringLiteral("<EDIT INSERT POINT>"));
    edit->appendSeparator();
    edit->append(mf::STRING, avcmd::EXTRACT, QStringLiteral("&Extract..."));
    auto view = std::make_unique<ui::Menu>();
    auto toolbars = std::make_unique<ui::Menu>();
    toolbars->append(mf::STRING, avcmd::TOOLBARS_INSERT_POINT, QStringLiteral("<TOOLBARS INSERT POINT>"));
    view->append(mf::POPUP, 0xFFFFFFFF, QStringLiteral("&Toolbars"), std::move(toolbars));
    view->appendSeparator();
    view->append(mf::STRING, avcmd::VIEW_INSERT_POINT, QStringLiteral("<VIEW INSERT POINT>"));
    auto tools = std::make_unique<ui::Menu>();
    tools->append(mf::STRING, avcmd::TOOLS_INSERT_POINT, QStringLiteral("<TOOLS INSERT POINT>"));
    auto help = std::make_unique<ui::Menu>();
    help->append(mf::STRING, avcmd::HELP_INSERT_POINT, QStringLiteral("<HELP INSERT POINT>"));
    help->appendSeparator();
    help->append(mf::STRING, avcmd::MAIL_TO_SUPPORT, QStringLiteral("&Mail To Support..."));
    help->appendSeparator();
    help->append(mf::STRING, avcmd::ABOUT, QStringLiteral("&About Archive Viewer..."));
    main->append(mf::POPUP, 0xFFFFFFFF, QStringLiteral("&File"), std::move(file));
    main->append(mf::POPUP, 0xFFFFFFFF, QStringLiteral("&Edit"), std::move(edit));
    main->append(mf::POPUP, 0xFFFFFFFF, QStringLiteral("&View"), std::move(view));
    main->append(mf::POPUP, 0xFFFFFFFF, QStringLiteral("&Tools"), std::move(tools));
    main->append(mf::POPUP, 0xFFFFFFFF, QStringLiteral("&Help"), std::move(help));
    return main;
}

// Built anew for each use: PreparePopup copies the items into the Toolbars sub-menu and
// createPopupMenu shows them on their own. They carry no check marks here, because fillMenu gets
// those from OnUpdateCommand.
std::unique_ptr<ui::Menu> CMainFrame::BarsMenu()
{
    auto bars = std::make_unique<ui::Menu>();
    bars->append(mf::STRING, avcmd::TOGGLE_TOOLBAR, QStringLiteral("Standard &Toolbar"));
    bars->append(mf::STRING, avcmd::TOGGLE_FOLDERS, QStringLiteral("&Folders"));
    bars->append(mf::STRING, avcmd::TOGGLE_ADDRESS, QStringLiteral("&Addressbar"));
    bars->appendSeparator();
    bars->append(mf::STRING, avcmd::TOGGLE_STATUSBAR, QStringLiteral("&Statusbar"));
    return bars;
}

// The order matters: the combo takes the tree, buildToolbar puts the combo in its band, and the
// idle timer starts last because idle() uses the tree without a check.
bool CMainFrame::Create()
{
    m_host = new CShellViewHost(this);
    setCentralWidget(m_host);

    m_folders = new QDockWidget(pf::loadString(IDS_FOLDERS_CAPTION), this);
    m_folders->setObjectName(QString::number(avctl::FOLDERS_BAR));
    m_folders->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable);
    m_tree = new CArchiveFolderTree(m_folders);
    m_folders->setWidget(m_tree);
    addDockWidget(Qt::LeftDockWidgetArea, m_folders);

    auto *status = new QStatusBar(this);
    status->setObjectName(QString::number(avctl::STATUS_BAR));
    setStatusBar(status);

    buildMenus();
    m_combo = new CAddressCombo(m_tree, this);
    buildToolbar();

    // The command is queued, so it runs from the event loop after the tree's own handler has
    // returned. With the frame as context, a call still waiting is dropped if the frame is
    // destroyed.
    m_tree->postCommand = [this](u32 id) {
        QMetaObject::invokeMethod(
            this, [this, id] { OnCommand(id); }, Qt::QueuedConnection);
    };
    m_foldersKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F), this);
    // During a label edit the key does nothing, since hiding the bar would take the tree away from
    // under the editor.
    connect(m_foldersKey, &QShortcut::activated, this, [this] {
        if (!m_tree->labelEdit().isEditing())
            OnCommand(avcmd::TOGGLE_FOLDERS);
    });
    // Idle work: the buttons' states and the menu merger's reset.
    m_idle.setInterval(100);
    connect(&m_idle, &QTimer::timeout, this, &CMainFrame::idle);
    m_idle.start();
    resize(1000, 640);
    return true;
}

// Needs Create to have run, as it hands the tree the view host, the status bar and the combo made
// there.
bool CMainFrame::AttachTree()
{
    return m_tree->Attach(m_host, statusBar(), m_combo);
}

void CMainFrame::buildMenus()
{
    QMenuBar *bar = menuBar();
    bar->setObjectName(QString::number(avctl::MENU_BAR));
    for (int i = 0; i < m_mainMenu->count(); ++i) {
        QMenu *menu = bar->addMenu(m_mainMenu->itemAt(i)->text);
        menu->setObjectName(QStringLiteral("menu%1").arg(i));
        m_topMenus.append(menu);
        // The popup is built at each opening, because the shell items depend on the focus and
        // selection at that moment. The index ties the Qt menu to the same entry of m_mainMenu, so
        // that menu must keep its order.
        connect(menu, &QMenu::aboutToShow, this, [this, menu, i] {
            ++m_openPopups;
            auto popup = PreparePopup(i);
            // The model lives as long as the menu shows it.
            ui::Menu *model = popup.release();
            // The property carries the model to the aboutToHide handler, which frees it. Sub-menu
            // handlers made by fillMenu keep pointers into the model, so it must live as long as
            // the menu is open.
            menu->setProperty("model", QVariant::fromValue(static_cast<void *>(model)));
            fillMenu(menu, model);
        });
        connect(menu, &QMenu::aboutToHide, this, [this, menu] {
            --m_openPopups;
            // The merger drops its state later, in its idle step, so a command triggered from this
            // menu can still reach the context menu it came from.
            m_tree->merger()->MenuClosed();
            statusBar()->clearMessage();
            auto *model = static_cast<ui::Menu *>(menu->property("model").value<void *>());
            menu->setProperty("model", QVariant());
            // Actions may still be triggered after the menu hides.
            QMetaObject::invokeMethod(
                this, [model] { delete model; }, Qt::QueuedConnection);
        });
        // An action that opens a sub-menu has no data, so its id reads as 0 and ShowPrompt clears
        // the status bar.
        connect(menu, &QMenu::hovered, this, [this](QAction *a) { ShowPrompt(a->data().toUInt()); });
    }
}

// Works on a clone, because merging removes the placeholders and the template needs them for the
// next opening. An index without a sub-menu gives an empty menu, not null, so callers need no
// check.
std::unique_ptr<ui::Menu> CMainFrame::PreparePopup(int topIndex)
{
    const ui::Menu::Item *top = m_mainMenu->itemAt(topIndex);
    if (!top || !top->subMenu)
        return std::make_unique<ui::Menu>();
    std::unique_ptr<ui::Menu> popup = top->subMenu->clone();
    // The Toolbars sub-menu holds the bar toggles.
    ui::Menu *holder = nullptr;
    int pos = -1;
    if (popup->findCommand(avcmd::TOOLBARS_INSERT_POINT, &holder, &pos) && holder) {
        holder->clear();
        std::unique_ptr<ui::Menu> bars = BarsMenu();
        // Flags, id and text are enough here only because the bars menu has no sub-menus and no
        // default item; those would be lost in this copy.
        for (int i = 0; i < bars->count(); ++i)
            holder->append(bars->itemAt(i)->flags, bars->itemAt(i)->id, bars->itemAt(i)->text);
    }
    m_tree->merger()->ShowPopup(popup.get());
    return popup;
}

// The single dummy item is the merger's cue to put the view modes in its place.
std::unique_ptr<ui::Menu> CMainFrame::PrepareViewTypePopup()
{
    auto popup = std::make_unique<ui::Menu>();
    popup->append(mf::STRING, avcmd::VIEW_TYPE_DUMMY, QStringLiteral("Change View Type Dummy Item"));
    m_tree->merger()->ShowPopup(popup.get());
    return popup;
}

// Makes Qt actions from the model, level by level. The model must outlive the use of its
// sub-menus, whose handlers keep pointers into it; plain actions copy what they need and can do
// without it.
void CMainFrame::fillMenu(QMenu *qmenu, ui::Menu *menu)
{
    qmenu->clear();
    // The merger already took out the separators that would double.
    qmenu->setSeparatorsCollapsible(false);
    for (int pos = 0; pos < menu->count(); ++pos) {
        ui::Menu::Item *it = menu->itemAt(pos);
        if (it->isSeparator()) {
            qmenu->addSeparator();
            continue;
        }
        if (it->subMenu) {
            QMenu *sub = qmenu->addMenu(it->text);
            ui::Menu *model = it->subMenu.get();
            // A shell sub-menu is filled from its registration when it opens.
            connect(sub, &QMenu::aboutToShow, this, [this, sub, model] {
                // ShowPopup swaps the dummy item in the model for the real ones, so the Qt menu
                // has to be filled again after it. When the sub-menu opens a second time the dummy
                // is gone and the items already there are shown.
                m_tree->merger()->ShowPopup(model);
                fillMenu(sub, model);
            });
            fillMenu(sub, model);
            continue;
        }
        QAction *a = qmenu->addAction(it->text);
        a->setObjectName(QString::number(it->id));
        a->setData(it->id);
        bool enabled = !(it->flags & (mf::GRAYED | mf::DISABLED));
        bool checked = it->flags & mf::CHECKED;
        // Items of the shell's menus keep the states they were copied with;
        // the viewer's own ask the frame and the tree.
        if (it->id > avcmd::LAST_SHELL_ID && it->id != 0xFFFFFFFF)
            OnUpdateCommand(it->id, &enabled, &checked);
        a->setEnabled(enabled);
        if (checked) {
            a->setCheckable(true);
            a->setChecked(true);
        }
        if (it->isDefault) {
            QFont f = a->font();
            f.setBold(true);
            a->setFont(f);
        }
        // The id is captured by value, since the item belongs to the model and may be gone when
        // the action fires.
        const u32 id = it->id;
        connect(a, &QAction::triggered, this, [this, id] { OnCommand(id); });
    }
}

// The model gets its buttons before the container is made and synced. m_combo must exist by now,
// because it moves into the address band at the end.
void CMainFrame::buildToolbar()
{
    m_toolbar = std::make_unique<CQXHToolBar>();
    m_toolbar->setControlId(avctl::TOOLBAR);
    m_toolbar->setTitle(pf::loadString(IDS_TOOLBAR_STANDARD));
    m_toolbar->setTextLabels(true);
    RegisterToolbarPictures();
    auto add = [this](u32 id, bool text) {
        auto b = std::make_unique<CQXHToolbarButton>(
            id, ToolbarPictureIndex(id), commandPart(id, 2), false, false, false, false);
        // Folders shows its text beside its picture; the others a picture.
        b->m_showText = text;
        b->m_showImage = true;
        m_toolbar->InsertButton(std::move(b));
    };
    add(avcmd::UP, false);
    add(avcmd::TOGGLE_FOLDERS, true);
    m_toolbar->InsertSeparator();
    add(avcmd::CUT, false);
    add(avcmd::COPY, false);
    add(avcmd::PASTE, false);
    add(avcmd::DELETE_ITEMS, false);
    m_toolbar->InsertSeparator();
    add(avcmd::PROPERTIES, false);
    add(avcmd::NEW_FOLDER, false);
    m_toolbar->InsertSeparator();
    add(avcmd::EXTRACT, false);
    m_toolbar->InsertSeparator();
    ui::Menu dummy;
    dummy.append(mf::STRING, avcmd::VIEW_TYPE_DUMMY, QStringLiteral("Change View Type Dummy Item"));
    auto viewType = std::make_unique<CQXHToolbarMenuButton>(avcmd::VIEW_TYPE, &dummy,
        ToolbarPictureIndex(avcmd::VIEW_TYPE), commandPart(avcmd::VIEW_TYPE, 2), false, false, false, false);
    viewType->m_showText = false;
    viewType->m_showImage = true;
    viewType->m_drawArrow = true;
    m_toolbar->InsertButton(std::move(viewType));

    m_toolbarContainer = new ui::BarContainer(m_toolbar.get(), this);
    m_toolbarContainer->setObjectName(QString::number(avctl::TOOLBAR));
    m_toolbarContainer->setMovable(false);
    // Nothing is dropped on the toolbar.
    m_toolbarContainer->barWidget()->setAcceptDrops(false);
    connect(m_toolbarContainer->barWidget(), &ui::BarWidget::commandInvoked, this,
        [this](unsigned id) { OnCommand(id); });
    connect(
        m_toolbarContainer->barWidget(), &ui::BarWidget::popupRequested, this, &CMainFrame::showButtonPopup);
    addToolBar(Qt::TopToolBarArea, m_toolbarContainer);
    m_toolbarContainer->sync();

    // The address combo shares the toolbar's row.
    m_addressBand = new QToolBar(pf::loadString(IDS_ADDRESS_LABEL), this);
    m_addressBand->setObjectName(QStringLiteral("addressBand"));
    m_addressBand->setMovable(false);
    m_addressBand->addWidget(new QLabel(pf::loadString(IDS_ADDRESS_LABEL) + QLatin1Char(' '), m_addressBand));
    m_addressBand->addWidget(m_combo);
    m_combo->setMinimumWidth(240);
    // The band keeps room for the combo however long the toolbar row is.
    m_addressBand->setMinimumWidth(320);
    m_combo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    addToolBar(Qt::TopToolBarArea, m_addressBand);
}

// Only the view type button has a popup. exec() runs its own event loop in which the idle timer
// keeps firing; the count in m_openPopups holds back the merger's reset until the menu has closed.
// `popup` is declared before `menu`, so the model outlives the Qt menu that points into it.
void CMainFrame::showButtonPopup(ui::ToolbarButton *button, QPoint at)
{
    if (!button || button->m_id != avcmd::VIEW_TYPE)
        return;
    std::unique_ptr<ui::Menu> popup = PrepareViewTypePopup();
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("popup%1").arg(button->m_id));
    fillMenu(&menu, popup.get());
    ++m_openPopups;
    menu.exec(at);
    --m_openPopups;
    m_tree->merger()->MenuClosed();
}

// The frame answers for its own bars, other ids below FILE_INSERT_POINT go to the tree, and the
// rest stay enabled and unchecked. isVisible() is also false while the window itself is hidden, so
// the toggles read as unchecked until the frame is shown.
void CMainFrame::OnUpdateCommand(u32 id, bool *enabled, bool *checked)
{
    *checked = false;
    *enabled = true;
    switch (id) {
    case avcmd::TOGGLE_TOOLBAR:
        *checked = m_toolbarContainer && m_toolbarContainer->isVisible();
        return;
    case avcmd::TOGGLE_FOLDERS:
        *checked = m_folders && m_folders->isVisible();
        return;
    case avcmd::TOGGLE_ADDRESS:
        *checked = m_combo && m_combo->isVisible();
        return;
    case avcmd::TOGGLE_STATUSBAR:
        *checked = statusBar()->isVisible();
        return;
    default:
        break;
    }
    if (id < avcmd::FILE_INSERT_POINT && m_tree)
        m_tree->OnUpdateCommand(id, enabled, checked);
}

void CMainFrame::OnCommand(u32 id)
{
    // An id that the tree handles does not reach the switch below. One that neither knows is
    // ignored.
    if (m_tree && m_tree->OnCommand(id))
        return;
    switch (id) {
    case avcmd::TOGGLE_TOOLBAR:
        m_toolbarContainer->setVisible(!m_toolbarContainer->isVisible());
        break;
    case avcmd::TOGGLE_FOLDERS:
        toggleFolders();
        break;
    case avcmd::TOGGLE_ADDRESS:
        // Only the combo: its band keeps the toolbar row's place.
        m_combo->setVisible(!m_combo->isVisible());
        break;
    case avcmd::TOGGLE_STATUSBAR:
        statusBar()->setVisible(!statusBar()->isVisible());
        break;
    case avcmd::CLOSE:
        // Queued, so the menu or button handler that sent the command has returned before the
        // window closes.
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        break;
    case avcmd::ABOUT:
        showAbout();
        break;
    case avcmd::MAIL_TO_SUPPORT:
        mailToSupport();
        break;
    default:
        break;
    }
}

void CMainFrame::toggleFolders()
{
    const bool hide = m_folders->isVisible();
    // The focus moves to the view before the bar is hidden; otherwise Qt would choose the next
    // widget itself.
    if (hide && m_tree->hasFocus())
        m_host->setFocus();
    m_folders->setVisible(!hide);
}

void CMainFrame::ShowPrompt(u32 id)
{
    if (id == 0 || id == avcmd::IDLE_MESSAGE) {
        statusBar()->clearMessage();
        return;
    }
    statusBar()->showMessage(commandPart(id, 0));
}

// Runs on each idle tick, ten times a second, so the widget is repainted only when a style really
// changed. Just the disabled and checked bits are replaced and the button's other style bits are
// kept.
void CMainFrame::UpdateToolbarButtons()
{
    if (!m_toolbar)
        return;
    bool changed = false;
    for (int i = 0; i < m_toolbar->GetCount(); ++i) {
        ui::ToolbarButton *b = m_toolbar->GetButton(i);
        if (!b || b->IsSeparator())
            continue;
        bool enabled = true;
        bool checked = false;
        OnUpdateCommand(b->m_id, &enabled, &checked);
        u32 style = b->m_style & ~(ui::buttonstyle::disabled | ui::buttonstyle::checked);
        if (!enabled)
            style |= ui::buttonstyle::disabled;
        if (checked)
            style |= ui::buttonstyle::checked;
        if (style != b->m_style) {
            b->m_style = style;
            changed = true;
        }
    }
    if (changed)
        m_toolbarContainer->barWidget()->update();
}

void CMainFrame::idle()
{
    // Two tests for an open popup: the counter covers the menus this frame fills, and
    // activePopupWidget() covers others such as the open address list.
    m_tree->merger()->IdleStep(m_openPopups > 0 || QApplication::activePopupWidget());
    UpdateToolbarButtons();
}

void CMainFrame::Activate()
{
    // Only a minimised window is restored, so a maximised one is not shrunk by the request.
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
}

// Focus that lands on the frame itself is passed to the view host, so that keys reach the view.
void CMainFrame::focusInEvent(QFocusEvent *event)
{
    QMainWindow::focusInEvent(event);
    m_host->setFocus();
}

void CMainFrame::closeEvent(QCloseEvent *event)
{
    // The flag makes the tree close once, even if more close events follow. The timer stops before
    // that, because idle() would otherwise go on asking the merger and the tree after they are
    // shut down.
    if (!m_closing) {
        m_closing = true;
        m_idle.stop();
        m_tree->Close();
    }
    QMainWindow::closeEvent(event);
}

// Qt calls this for a context menu on the bars, and the caller owns the result. The model can go
// at the end of the method, because the bars menu has no sub-menus and fillMenu copies what plain
// actions need.
QMenu *CMainFrame::createPopupMenu()
{
    // The bar toggles with their check marks.
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("barsMenu"));
    std::unique_ptr<ui::Menu> bars = BarsMenu();
    fillMenu(menu, bars.get());
    return menu;
}

void CMainFrame::showAbout()
{
    CAboutDlg about(this);
    pf::ui::execModal(&about);
}

void CMainFrame::mailToSupport()
{
    const QString mailto = QStringLiteral("mailto:") + pf::loadString(IDS_SUPPORT_ADDRESS);
    // On failure the status bar shows the address, so the user can still write by hand.
    if (!pf::shell::openWithDesktop(mailto))
        statusBar()->showMessage(pf::loadString(IDS_MAIL_FAILED, { mailto }));
}
