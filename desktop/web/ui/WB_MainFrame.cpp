/*
 * Builds a browser window around one CWB_View and routes its commands. Menus, toolbar and address
 * bar are made of actions whose objectName is the command id; a triggered action goes to
 * OnCommand, which handles the frame's own commands and passes the rest to the view.
 * updateCommandStates goes the other way and asks the view which commands are enabled or checked.
 * The frame stays hidden until ShowBars has run, since ActivateFrame does nothing before that.
 * Closing goes through RequestClose and closeEvent, which hold it back while a dialog, a command
 * or a PDF is still busy, and the bar layout is saved just before the view shuts down.
 */
#include "desktop/web/ui/WB_MainFrame.h"

#include "commands/CommandIds.h"
#include "desktop/content/ZR_PathResolver.h"
#include "desktop/controls/ShellAutoComplete.h"
#include "desktop/manager/ZRO_DesktopManager.h"
#include "desktop/toolbars/QXH_AddressBar.h"
#include "desktop/toolbars/UrlHistoryDropDown.h"
#include "desktop/web/browser/BrowserRules.h"
#include "desktop/web/ui/BrowserWindowList.h"
#include "desktop/web/ui/WB_View.h"
#include "platform/registry/Profile.h"
#include "platform/shell/ItemIds.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/WindowIds.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/Commands.h"
#include "strings/Web.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeDatabase>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOption>
#include <QToolBar>
#include <QToolButton>

namespace {

// Section of the saved bar layout. SaveBarState and LoadBarState append the same subkey names to
// it, so a change here or there makes layouts saved earlier unreadable.
const QString barSection = QStringLiteral("WEB Popup Window");

// The arrow of a combo box, for the address box's drop button.
QIcon comboArrowIcon(QStyle *style)
{
    QPixmap arrow(16, 16);
    arrow.fill(Qt::transparent);
    QPainter p(&arrow);
    QStyleOption option;
    option.rect = QRect(3, 4, 10, 8);
    option.palette = QApplication::palette();
    style->drawPrimitive(QStyle::PE_IndicatorArrowDown, &option, &p);
    return QIcon(arrow);
}

// The desktop's one typed-address history (a fresh copy has no maximum yet
// and takes nothing).
CUrlHistoryDropDown *sharedUrlHistory()
{
    // The manager may not exist, so the result can be null. Callers ask again at each use and skip
    // the history when there is none.
    CZRO_DesktopManager *manager = GetDesktopManager();
    return manager ? manager->managers().urlHistory() : nullptr;
}

// Takes one newline-separated part of a command's string, counted from 0. In this class part 0 is
// the status tip, 1 the tool tip, 2 the menu text and 3 the button text. A missing or empty part
// gives the fallback: for a string of two parts, part 2 fails the size test (2 > 2).
QString commandPart(int id, int part, const QString &fallback = {})
{
    const QString text = pf::StringTable::text(id);
    const QStringList parts = text.split(QLatin1Char('\n'));
    return parts.size() > part && !parts[part].isEmpty() ? parts[part] : fallback;
}

} // namespace

CWB_MainFrame::CWB_MainFrame(QWidget *parent)
    : QMainWindow(parent)
{
    // An accepted close deletes the frame, and its child view with it. Code that keeps a pointer
    // to a frame has to drop it on destroyedFrame.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("VDesktop:WebFrame"));
    setWindowTitle(pf::StringTable::text(IDS_WEB_WINDOW_TITLE).replace(QLatin1String("%s"), QString()));
    m_view = new CWB_View(this);
    setCentralWidget(m_view);
    // Pages of our own views tell their site icon themselves.
    connect(m_view->browser(), &pf::web::WebView::iconChanged, this, [this](const QIcon &icon) {
        // A page without an icon reports a null one; the icon set by UpdateAddressIcon then stays
        // in place.
        if (!icon.isNull())
            setWindowIcon(icon);
    });
    // The bars have to exist before LoadBarState further down, because restoreState finds toolbars
    // by objectName and the label style is set on m_toolbar.
    createMenus();
    createToolbar();
    createAddressBar();
    // The toolbar's buttons follow the page as it goes (the view has taken
    // each event first).
    pf::web::WebView *page = m_view->browser();
    // One list can only hold signals of one and the same type, so the other two are connected on
    // their own below. The queued connection lets the view's back and forward flags settle before
    // the actions read them.
    for (const auto signal : { &pf::web::WebView::historyChanged, &pf::web::WebView::loadStarted })
        connect(page, signal, this, &CWB_MainFrame::updateCommandStates, Qt::QueuedConnection);
    connect(
        page, &pf::web::WebView::urlChanged, this, &CWB_MainFrame::updateCommandStates, Qt::QueuedConnection);
    connect(page, &pf::web::WebView::loadFinished, this, &CWB_MainFrame::updateCommandStates,
        Qt::QueuedConnection);
    auto *status = new QStatusBar(this);
    status->setObjectName(QString::number(kStatusBarId));
    setStatusBar(status);
    // The view puts its own labels and progress bar into the status bar and keeps pointers to
    // them; the bar owns the widgets.
    m_view->SetStatusBar(status);
    resize(800, 600);
    // Restores the toolbars' places and visibility, not the window size, which the state does not
    // hold. The size set above stays until a pop-up asks for its own.
    LoadBarState();
    // Single shot: each attempt that has to wait starts the timer again, so no attempts pile up
    // while a dialog stays open.
    m_closeRetry.setSingleShot(true);
    m_closeRetry.setInterval(500);
    connect(&m_closeRetry, &QTimer::timeout, this, &CWB_MainFrame::RequestClose);
    // Set last: until then UpdateAddressIcon returns at once and does not touch a half-built
    // frame.
    m_bViewReady = true;
}

CWB_MainFrame::~CWB_MainFrame()
{
    // The frame leaves the window list before the signal goes out, so a receiver that walks the
    // list no longer meets it. The members and the child view still exist at this point.
    RemoveBrowserWindow(this);
    Q_EMIT destroyedFrame(this);
}

QStatusBar *CWB_MainFrame::statusBarWidget() const
{
    return statusBar();
}

// Makes an action that runs OnCommand(id) when triggered. The id is kept as objectName, which
// updateCommandStates reads back, and the action joins m_actions so that its state is refreshed
// there. An action made without this helper has to be connected and updated by its own menu.
QAction *CWB_MainFrame::commandAction(int id, const QString &text)
{
    auto *action = new QAction(text, this);
    action->setObjectName(QString::number(id));
    action->setStatusTip(commandPart(id, 0));
    connect(action, &QAction::triggered, this, [this, id]() { OnCommand(id); });
    m_actions.append(action);
    return action;
}

void CWB_MainFrame::createMenus()
{
    QMenuBar *bar = menuBar();
    bar->setObjectName(QString::number(pf::ui::wid::MenuBar));
    // Menu text comes from part 2 of the command's string, and the literal serves only when that
    // part is missing or empty.
    const auto item = [this](QMenu *menu, int id, const char *fallback) {
        QAction *a = commandAction(id, commandPart(id, 2, QString::fromLatin1(fallback)));
        menu->addAction(a);
        return a;
    };
    QMenu *file = bar->addMenu(QStringLiteral("&File"));
    item(file, ID_WEB_OPEN, "&Open...");
    item(file, ID_FILE_OPEN, "Open &File...");
    item(file, ID_WEB_SAVE_AS, "Save &As...");
    file->addSeparator();
    item(file, ID_WEB_PAGE_SETUP, "Page Set&up...");
    item(file, ID_WEB_PRINT_PREVIEW, "Print Pre&view...");
    item(file, ID_WEB_PRINT, "&Print...");
    file->addSeparator();
    item(file, ID_SEND_PAGE_BY_MAIL, "Send Page by E-mail");
    item(file, ID_SEND_LINK_BY_MAIL, "Send Link by E-mail");
    item(file, ID_WEB_PAGE_PROPERTIES, "P&roperties");
    file->addSeparator();
    item(file, ID_APP_EXIT, "&Close");
    QMenu *edit = bar->addMenu(QStringLiteral("&Edit"));
    for (const auto &[id, text] : std::initializer_list<std::pair<int, const char *>> {
             { ID_WEB_UNDO, "Undo" }, { ID_WEB_REDO, "Redo" }, { ID_WEB_CUT, "Cut" }, { ID_WEB_COPY, "Copy" },
             { ID_WEB_PASTE, "Paste" }, { ID_WEB_SELECT_ALL, "Select All" },
             { ID_WEB_CLEAR_SELECTION, "Clear Selection" },
             { ID_WEB_FIND_ON_THIS_PAGE, "Find on this Page" } })
        item(edit, id, text);
    QMenu *view = bar->addMenu(QStringLiteral("&View"));
    for (const auto &[id, text] :
        std::initializer_list<std::pair<int, const char *>> { { ID_VIEW_TOOLBAR, "&Toolbar" },
            { ID_VIEW_ADDRESS_BAR, "&Address Bar" }, { ID_VIEW_STATUS_BAR, "&Status Bar" } }) {
        // These three start checked, but that is only a first value: updateCommandStates sets the
        // mark from the bar's real visibility each time the menu is about to open.
        QAction *a = commandAction(id, QString::fromLatin1(text));
        a->setCheckable(true);
        a->setChecked(true);
        view->addAction(a);
    }
    view->addSeparator();
    item(view, ID_WEB_STOP, "S&top");
    item(view, ID_WEB_REFRESH, "&Refresh");
    QMenu *textSize = view->addMenu(commandPart(ID_WEB_TEXT_SIZE, 2, QStringLiteral("Te&xt Size")));
    // Counts down, so the largest size stands on top. This and the zoom loop below rely on the
    // command ids being consecutive.
    for (int id = ID_WEB_LARGEST; id >= ID_WEB_SMALLEST; --id)
        item(textSize, id, "")->setCheckable(true);
    QMenu *zoom = view->addMenu(QStringLiteral("&Zoom"));
    for (int id = ID_WEB_25_PERCENT; id <= ID_WEB_ZOOM_OUT_10_PERCENT; ++id)
        item(zoom, id, "");
    QMenu *encoding = view->addMenu(commandPart(ID_WEB_ENCODING, 2, QStringLiteral("Encoding")));
    encoding->setObjectName(QString::number(ID_ENCODING_DUMMY));
    // The encoding list is rebuilt at each opening. Its entries have no connection of their own,
    // so the menu's triggered signal reads the id from the chosen entry's objectName.
    connect(encoding, &QMenu::aboutToShow, this, [this, encoding]() { fillEncodingMenu(encoding); });
    connect(encoding, &QMenu::triggered, this, [this](QAction *a) { OnCommand(a->objectName().toInt()); });
    item(view, ID_WEB_VIEW_SOURCE, "Sour&ce");
    QMenu *favorites = bar->addMenu(QStringLiteral("F&avorites"));
    item(favorites, ID_WEB_ADD_TO_FAVORITES, "&Add to Favorites...");
    item(favorites, ID_WEB_ORGANIZE_FAVORITES, "&Organize Favorites...");
    QMenu *tools = bar->addMenu(QStringLiteral("&Tools"));
    item(tools, ID_WEB_INTERNET_PROPERTIES, "Internet &Options...");
    QMenu *help = bar->addMenu(QStringLiteral("&Help"));
    item(help, ID_ABOUT_VELUNOR_DESKTOP, "&About Velunor Desktop...");
    // The encoding menu is left out because its own handler sets the marks while filling it.
    for (QMenu *menu : { file, edit, view, textSize, zoom, favorites, tools })
        connect(menu, &QMenu::aboutToShow, this, &CWB_MainFrame::updateCommandStates);
}

void CWB_MainFrame::createToolbar()
{
    m_toolbar = addToolBar(pf::StringTable::text(IDS_WEB_STANDARD_TOOLBAR));
    m_toolbar->setObjectName(QString::number(kToolbarId));
    m_toolbar->setIconSize(QSize(16, 16));
    QStyle *s = style();
    // Button text is part 3 of the string, or the menu text of part 2 when there is no part 3. The
    // action is separate from the menu's action for the same id; both are in m_actions and so
    // change state together.
    const auto button = [&](int id, QStyle::StandardPixmap icon) {
        QAction *a = commandAction(id, commandPart(id, 3, commandPart(id, 2)));
        a->setIcon(s->standardIcon(icon));
        m_toolbar->addAction(a);
        return a;
    };
    // A button with two halves: the main half triggers the action and goes one step, the arrow
    // opens a list filled from the view's history just before it shows. The entries carry step
    // ids, which OnCommand passes on to the view.
    const auto historyButton = [&](int id, QStyle::StandardPixmap icon, bool back) {
        QAction *a = button(id, icon);
        auto *menu = new QMenu(this);
        menu->setObjectName(QString::number(back ? ID_WEB_BACK_DUMMY : ID_WEB_FORWARD_DUMMY));
        connect(menu, &QMenu::aboutToShow, this, [this, menu, back]() { fillHistoryMenu(menu, back); });
        connect(menu, &QMenu::triggered, this, [this](QAction *h) { OnCommand(h->objectName().toInt()); });
        a->setMenu(menu);
        if (auto *tb = qobject_cast<QToolButton *>(m_toolbar->widgetForAction(a)))
            tb->setPopupMode(QToolButton::MenuButtonPopup);
    };
    historyButton(ID_WEB_BACK, QStyle::SP_ArrowBack, true);
    historyButton(ID_WEB_FORWARD, QStyle::SP_ArrowForward, false);
    button(ID_WEB_STOP, QStyle::SP_BrowserStop);
    button(ID_WEB_REFRESH, QStyle::SP_BrowserReload);
    button(ID_WEB_HOME, QStyle::SP_DirHomeIcon);
    m_toolbar->addSeparator();
    button(ID_WEB_SEARCH, QStyle::SP_FileDialogContentsView);
    button(ID_WEB_PRINT, QStyle::SP_DialogSaveButton);
    QAction *text = button(ID_WEB_TEXT_SIZE, QStyle::SP_FileDialogDetailedView);
    auto *textMenu = new QMenu(this);
    for (int id = ID_WEB_LARGEST; id >= ID_WEB_SMALLEST; --id) {
        QAction *size = textMenu->addAction(commandPart(id, 2));
        size->setObjectName(QString::number(id));
        size->setCheckable(true);
    }
    connect(textMenu, &QMenu::aboutToShow, this, &CWB_MainFrame::updateCommandStates);
    connect(textMenu, &QMenu::triggered, this, [this](QAction *a) { OnCommand(a->objectName().toInt()); });
    text->setMenu(textMenu);
    // InstantPopup makes the whole button open the menu, so a click does not trigger the button's
    // own command.
    if (auto *tb = qobject_cast<QToolButton *>(m_toolbar->widgetForAction(text)))
        tb->setPopupMode(QToolButton::InstantPopup);
    m_toolbar->addSeparator();
    button(ID_WEB_STOP_RECORDING, QStyle::SP_MediaStop);
}

void CWB_MainFrame::createAddressBar()
{
    addToolBarBreak();
    m_addressBar = addToolBar(QStringLiteral("Address"));
    m_addressBar->setObjectName(QStringLiteral("addressBar"));
    m_address = new QLineEdit(m_addressBar);
    m_address->setObjectName(QString::number(kAddressBarId));
    m_address->setClearButtonEnabled(false);
    m_addressBar->addWidget(m_address);
    // textEdited comes only from the user's editing, not from setText. Addresses written by
    // UpdateAddressIcon therefore do not count as typed and stay out of the history.
    connect(m_address, &QLineEdit::textEdited, this, [this]() { m_bTyped = true; });
    connect(m_address, &QLineEdit::returnPressed, this, [this]() { OnCommand(ID_ADDRESS_ENTER); });
    m_completion = std::make_unique<CShellAutoComplete>();
    // The history is looked up at each request, so completion works with an empty list while there
    // is no manager.
    m_completion->history = []() {
        CUrlHistoryDropDown *history = sharedUrlHistory();
        return history ? history->entries() : QStringList();
    };
    m_addressIcon = m_address->addAction(QIcon(), QLineEdit::LeadingPosition);
    m_addressIcon->setObjectName(QStringLiteral("addressIcon"));
    m_addressIcon->setVisible(false);
    // An action in a line edit is shown by a small button inside the box. The filter goes on that
    // button and not on the edit itself; otherwise selecting text with the mouse would start a
    // page drag.
    for (QObject *shown : m_addressIcon->associatedObjects())
        if (shown != m_address)
            shown->installEventFilter(this);
    QAction *drop = m_address->addAction(comboArrowIcon(style()), QLineEdit::TrailingPosition);
    drop->setObjectName(QString::number(CQXH_AddressBar::editCommand));
    drop->setToolTip(commandPart(CQXH_AddressBar::editCommand, 1));
    connect(drop, &QAction::triggered, this, [this]() { OnCommand(CQXH_AddressBar::editCommand); });
    m_completion->Attach(m_address, false, GetPathResolver());
    // Ctrl+L and Alt+D go to the address, as in every browser.
    auto *toAddress = new QAction(this);
    toAddress->setShortcuts({ QKeySequence(Qt::CTRL | Qt::Key_L), QKeySequence(Qt::ALT | Qt::Key_D) });
    toAddress->setShortcutContext(Qt::WindowShortcut);
    connect(toAddress, &QAction::triggered, this, [this]() {
        // The bar is shown first, since a hidden line edit cannot take the keyboard focus.
        m_addressBar->setVisible(true);
        m_address->setFocus(Qt::ShortcutFocusReason);
        m_address->selectAll();
    });
    // A shortcut works only for an action that belongs to a widget, hence the frame gets it
    // although no menu shows it.
    addAction(toAddress);
}

void CWB_MainFrame::ShowBars(bool menuBar, bool toolbar, bool addressBar, bool statusBarShown)
{
    // The parameter hides the member function of the same name, so "this->" is needed here.
    this->menuBar()->setVisible(menuBar);
    m_toolbar->setVisible(toolbar);
    m_addressBar->setVisible(addressBar);
    statusBar()->setVisible(statusBarShown);
    // Opens the gate in ActivateFrame. The view calls ShowBars once a pop-up has passed its
    // checks, so a blocked window never gets here and is never shown.
    m_bBarsSet = true;
}

void CWB_MainFrame::ActivateFrame()
{
    if (!m_bBarsSet)
        return;
    show();
    raise();
    activateWindow();
}

void CWB_MainFrame::UpdateAddressIcon(const QString &address)
{
    if (!m_bViewReady)
        return;
    // The address box: a folder's or file's own icon, a web page's that of
    // an HTML file, nothing for anything else.
    QIcon icon;
    const QUrl url(address);
    QFileIconProvider provider;
    const QString local = url.isLocalFile() ? url.toLocalFile() : address;
    if (!local.isEmpty() && QFileInfo::exists(local)) {
        icon = provider.icon(QFileInfo(local));
    } else if (!url.scheme().isEmpty()) {
        const QMimeType html = QMimeDatabase().mimeTypeForName(QStringLiteral("text/html"));
        icon = QIcon::fromTheme(html.iconName(),
            QIcon::fromTheme(html.genericIconName(), provider.icon(QFileIconProvider::File)));
    }
    // Text that is already the same is left alone, which keeps the cursor and selection when the
    // view reports one address twice.
    if (m_address->text() != address) {
        m_address->setText(address);
        m_address->selectAll();
    }
    m_addressIcon->setIcon(icon);
    m_addressIcon->setVisible(!icon.isNull());
    // The window shows the site's own icon when the page has one.
    const QIcon site = m_view->browser()->siteIcon();
    setWindowIcon(!url.scheme().isEmpty() && !url.isLocalFile() && !site.isNull() ? site : icon);
}

void CWB_MainFrame::FocusAddressBar()
{
    m_address->setFocus();
    m_address->selectAll();
}

// Navigates to the given address or, when that is empty, to the trimmed text of the box. Typed
// text is put into the shared history first and m_bTyped is cleared, so pressing Enter again on
// the same text adds nothing.
void CWB_MainFrame::GoToAddress(const QString &explicitAddress)
{
    if (m_bTyped && !m_address->text().isEmpty()) {
        if (CUrlHistoryDropDown *history = sharedUrlHistory())
            history->AddUrl(m_address->text());
        m_bTyped = false;
    }
    const QString address = explicitAddress.isEmpty() ? m_address->text().trimmed() : explicitAddress;
    if (address.isEmpty())
        return;
    // A leading placeholder needs a closing percent sign at index 2 or later: "%A%/b" qualifies,
    // while "%%b" and "%41" go on as ordinary addresses. A placeholder must expand to an existing
    // path; otherwise the user is told and nothing is loaded.
    if (address.startsWith(QLatin1Char('%')) && address.indexOf(QLatin1Char('%'), 2) > 0) {
        CZR_PathResolver *resolver = GetPathResolver();
        QString path;
        if (resolver && resolver->ExpandPath(address, &path, 2048) == pf::S_OK && QFileInfo::exists(path)) {
            m_view->NavigateTo(QUrl::fromLocalFile(path).toString());
            return;
        }
        pf::ui::messageBox(this, pf::StringTable::text(IDS_ADDRESS_BAD_PLACEHOLDER),
            pf::StringTable::text(IDS_ADDRESS_BAR_ERROR), pf::ui::MB_OK | pf::ui::MB_ICONSTOP);
        m_address->selectAll();
        m_address->setFocus();
        return;
    }
    m_view->Navigate2(address);
}

void CWB_MainFrame::ShowAddressDropDown()
{
    CUrlHistoryDropDown *history = sharedUrlHistory();
    if (!history)
        return;
    QRect box(m_address->mapToGlobal(QPoint(0, 0)), m_address->size());
    // The rectangle grows by two pixels to the left, top and bottom. A 300 by 20 box at (100, 50)
    // has right 399 and bottom 69, and becomes left 98, top 48, right 399, bottom 71.
    box.adjust(-2, -2, 0, 2);
    const QString chosen = history->TrackPopup(m_address, box.left(), box.top(), box.right(), box.bottom());
    if (chosen.isEmpty())
        return;
    // Let the pop-up's last paint and close go through first.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    m_address->setText(chosen);
    // setText does not mark the text as typed, so the flag is set by hand; without it GoToAddress
    // would not add the chosen address to the history.
    m_bTyped = true;
    GoToAddress();
}

void CWB_MainFrame::fillHistoryMenu(QMenu *menu, bool back)
{
    m_view->FillHistoryMenu(menu, back);
}

void CWB_MainFrame::fillEncodingMenu(QMenu *menu)
{
    m_view->FillEncodingMenu(menu);
}

// Brings each action of the menus and the toolbar in line with the present state. Bar toggles
// follow the bars' visibility; the rest ask the view. setChecked does not emit triggered, so no
// command runs from here.
void CWB_MainFrame::updateCommandStates()
{
    for (QAction *action : std::as_const(m_actions)) {
        const int id = action->objectName().toInt();
        if (id == ID_VIEW_ADDRESS_BAR || id == ID_VIEW_STATUS_BAR || id == ID_VIEW_TOOLBAR) {
            action->setChecked(id == ID_VIEW_ADDRESS_BAR ? m_addressBar->isVisible()
                    : id == ID_VIEW_STATUS_BAR           ? statusBar()->isVisible()
                                                         : m_toolbar->isVisible());
            continue;
        }
        const CWB_View::CommandState s = m_view->OnUpdateCommandId(id);
        // A command the view does not know keeps the state it has, which leaves frame commands
        // such as About enabled.
        if (s.known) {
            action->setEnabled(s.enabled);
            if (action->isCheckable())
                action->setChecked(s.checked);
        }
    }
}

// Runs a command by id, whichever menu, button or shortcut it came from. The flag m_bInCommand is
// up while the manager or the view works, because they may open modal dialogs whose event loop
// could otherwise close and delete the frame under the running call.
bool CWB_MainFrame::OnCommand(int id)
{
    switch (id) {
    case ID_ABOUT_VELUNOR_DESKTOP:
    case ID_VELUNOR_DESKTOP_HELP:
        if (CZRO_DesktopManager *manager = GetDesktopManager()) {
            m_bInCommand = true;
            manager->OnCommand(unsigned(id), 0);
            m_bInCommand = false;
        }
        return true;
    case ID_GO_TO_ADDRESS:
    case ID_ADDRESS_ENTER:
        GoToAddress();
        return true;
    case CQXH_AddressBar::editCommand:
        ShowAddressDropDown();
        return true;
    case ID_APP_EXIT:
        // Close is reported as handled even while another command runs; it is then simply dropped.
        if (!m_bInCommand)
            RequestClose();
        return true;
    case ID_VIEW_ADDRESS_BAR:
        m_addressBar->setVisible(!m_addressBar->isVisible());
        return true;
    case ID_VIEW_STATUS_BAR:
        statusBar()->setVisible(!statusBar()->isVisible());
        return true;
    case ID_VIEW_TOOLBAR:
        m_toolbar->setVisible(!m_toolbar->isVisible());
        return true;
    case ID_VIEW_TEXT_LABELS:
        m_bLabels = !m_bLabels;
        m_toolbar->setToolButtonStyle(m_bLabels ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
        return true;
    default:
        break;
    }
    m_bInCommand = true;
    const bool handled = m_view->OnCommandId(id);
    m_bInCommand = false;
    return handled;
}

// Finds one visible dialog whose direct parent is this frame, or null. Menus and other top-level
// widgets do not hold up closing.
QWidget *CWB_MainFrame::ownedPopup() const
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w != this && w->isVisible() && w->parentWidget() == this && qobject_cast<QDialog *>(w))
            return w;
    }
    return nullptr;
}

// Each attempt closes at most one dialog and tries again after 500 ms. With a dialog opened by a
// command, the first attempt closes it, the command returns and clears its flag, and the next
// attempt closes the frame. closeRequested goes out on each attempt, so a receiver may get it
// several times for one close.
void CWB_MainFrame::RequestClose()
{
    Q_EMIT closeRequested();
    if (QWidget *popup = ownedPopup()) {
        // Queued, so the dialog closes from the event loop and not inside the call that asked for
        // it.
        QMetaObject::invokeMethod(popup, &QWidget::close, Qt::QueuedConnection);
        m_closeRetry.start();
        return;
    }
    close();
}

void CWB_MainFrame::closeEvent(QCloseEvent *event)
{
    // Refused while a command runs: accepting would delete the frame and the view that the command
    // is still using.
    if (m_bInCommand) {
        event->ignore();
        return;
    }
    // The engine fails when its page goes while it writes a PDF: the window
    // closes once the file is written.
    if (m_view->isWritingPdf()) {
        event->ignore();
        m_closeRetry.start();
        return;
    }
    // The steps inside run once even if a second close event arrives. The layout is saved first,
    // while the bars still have the visibility the user gave them.
    if (!m_bClosing) {
        m_bClosing = true;
        SaveBarState();
        m_view->PrepareClose();
        m_closeRetry.stop();
    }
    event->accept();
}

bool CWB_MainFrame::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseMove) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const QPoint at = mouse->globalPosition().toPoint();
        if (event->type() == QEvent::MouseButtonPress) {
            // Only a left press arms the drag; another button clears the point, so a move that
            // follows it starts nothing.
            m_iconPress = mouse->button() == Qt::LeftButton ? at : QPoint();
        } else if ((mouse->buttons() & Qt::LeftButton) && !m_iconPress.isNull()
            && (at - m_iconPress).manhattanLength() > 3) {
            // Cleared before the drag starts, because the drag runs its own event loop and further
            // moves would begin a second one. The limit is a distance above 3: a move by (2, 1) is
            // still a click, (2, 2) starts the drag.
            m_iconPress = QPoint();
            m_view->OnAddressDrag();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void CWB_MainFrame::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
}

// Called by QMainWindow for a right click on a bar; the caller takes over the returned menu. It is
// built anew each time, so the marks are taken straight from the bars.
QMenu *CWB_MainFrame::createPopupMenu()
{
    // The toolbar menu (712); Text Labels only over the Standard toolbar.
    const QPoint at = mapFromGlobal(QCursor::pos());
    QWidget *under = childAt(at);
    // childAt gives the deepest widget, usually a tool button, so the toolbar's children have to
    // count as well.
    const bool onStandard = under && (under == m_toolbar || m_toolbar->isAncestorOf(under));
    auto *menu = new QMenu(this);
    for (const auto &[id, text, on] : std::initializer_list<std::tuple<int, const char *, bool>> {
             { ID_VIEW_TOOLBAR, "&Toolbar", m_toolbar->isVisible() },
             { ID_VIEW_ADDRESS_BAR, "&Address Bar", m_addressBar->isVisible() },
             { ID_VIEW_STATUS_BAR, "&Status Bar", statusBar()->isVisible() } }) {
        QAction *a = menu->addAction(QString::fromLatin1(text));
        a->setObjectName(QString::number(id));
        a->setCheckable(true);
        a->setChecked(on);
        // A structured binding is copied into the lambda under a name of its own, as the loop
        // variable is gone when the entry is chosen.
        connect(a, &QAction::triggered, this, [this, id = id]() { OnCommand(id); });
    }
    menu->addSeparator();
    QAction *labels = menu->addAction(QStringLiteral("Te&xt Labels"));
    labels->setObjectName(QString::number(ID_VIEW_TEXT_LABELS));
    labels->setCheckable(true);
    labels->setChecked(m_bLabels);
    labels->setEnabled(onStandard);
    connect(labels, &QAction::triggered, this, [this]() { OnCommand(ID_VIEW_TEXT_LABELS); });
    return menu;
}

// Stores the layout with a version pair beside it, which LoadBarState tests before it uses the
// rest. The labels go in a value of their own, since saveState does not cover the button style.
void CWB_MainFrame::SaveBarState()
{
    pf::Profile &profile = pf::Profile::program();
    const QString version = barSection + QLatin1String("\\Toolbar Version");
    profile.WriteProfileInt(version, QStringLiteral("Major"), browserrules::kBarStateMajor);
    profile.WriteProfileInt(version, QStringLiteral("Minor"), browserrules::kBarStateMinor);
    profile.WriteProfileBinary(
        barSection + QLatin1String("\\ControlBars"), QStringLiteral("State"), saveState());
    profile.WriteProfileInt(barSection, QStringLiteral("Labels"), m_bLabels ? 1 : 0);
}

void CWB_MainFrame::LoadBarState()
{
    const pf::Profile &profile = pf::Profile::program();
    const QString version = barSection + QLatin1String("\\Toolbar Version");
    const int major = profile.GetProfileInt(version, QStringLiteral("Major"), 0);
    const int minor = profile.GetProfileInt(version, QStringLiteral("Minor"), 0);
    // With no saved version both numbers are 0. If the rule rejects the pair, the bars keep the
    // layout built by the constructor.
    if (!browserrules::BarStateRestorable(major, minor))
        return;
    if (profile.GetProfileInt(barSection, QStringLiteral("Labels"), 0)) {
        m_bLabels = true;
        m_toolbar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    }
    QByteArray state;
    if (profile.GetProfileBinary(
            barSection + QLatin1String("\\ControlBars"), QStringLiteral("State"), &state))
        restoreState(state);
}
