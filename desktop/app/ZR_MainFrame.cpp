/*
 * Runs the top-level window: it passes commands and close requests to the application, shows
 * prompts in the status bar and tracks the window's state. Start-up is delayed: ShowLater arms a
 * timer, whose handler closes the splash, shows the window in the wanted state and then lets the
 * application finish starting. Closing is a loop: closeEvent asks for consent, hides the window
 * and posts another close for as long as the application still has work. Full-screen mode shares
 * its maximised flag with the move and resize handlers.
 */
#include "desktop/app/ZR_MainFrame.h"

#include "desktop/app/DesktopApp.h"
#include "desktop/app/IDesktopDocument.h"
#include "desktop/app/SplashWindow.h"
#include "desktop/app/StatusBarParts.h"
#include "desktop/panels/ZR_PanelApp.h"
#include "desktop/toolbars/ui/MainFrameBars.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/WindowIds.h"
#include "platform/ui/bars/ui/LookStyle.h"
#include "platform/ui/strings/StringTable.h"
#include "platform/web/WebView.h"
#include "strings/VrDesktop.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>

CZR_MainFrame::CZR_MainFrame(CDesktopApp *app, QWidget *parent)
    : QMainWindow(parent)
    , m_app(app)
{
    setObjectName(QStringLiteral("VDesktop:MainFrame"));
    // Made ready before its first show, the window keeps its state when a
    // page tab's view comes.
    pf::web::prepareWindowForPages(this);
    setWindowTitle(QStringLiteral("Velunor Desktop"));
    auto *status = new QStatusBar(this);
    status->setObjectName(QString::number(pf::ui::wid::StatusBar));
    status->setMinimumHeight(20);
    setStatusBar(status);
    m_statusParts = std::make_unique<CStatusBarParts>(status);
    setDockNestingEnabled(true);
    m_bars = std::make_unique<CMainFrameBars>(this);
    // Both callbacks capture this frame, which owns the bars, so they last no longer than the
    // frame itself.
    m_bars->frameCommand = [this](unsigned id) { OnCommand(id, 0); };
    m_bars->menuPrompt = [this](unsigned id) { SetMessageString(int(id)); };
    m_bars->greyedReason = [](unsigned id) { return CZR_PanelApp::UnavailableReason(id); };
    // The desktop hears when the program becomes active or inactive.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (m_app && m_app->document())
            m_app->document()->OnActivateApp(state == Qt::ApplicationActive);
    });
    // Pop-up menus, combos on bars and tab bars follow the bars' look.
    pf::ui::LookStyle::installLookStyle();
    CSplashWindow::ShowSplash(this);
}

// Defined here because the unique_ptr members need their complete types for deletion, and the
// header only declares them.
CZR_MainFrame::~CZR_MainFrame() = default;

bool CZR_MainFrame::SetDesktopView(QWidget *view)
{
    m_desktopView = view;
    // A null view clears only the remembered pointer; the central widget stays as it is.
    if (view) {
        view->setObjectName(QString::number(pf::ui::wid::FirstPane));
        setCentralWidget(view);
    }
    return true;
}

bool CZR_MainFrame::OnCommand(unsigned id, int code)
{
    // Ids from 0x20000 up are sent out as a signal and reported as handled, whether or not
    // anything listens.
    if (id > lastApplicationCommand) {
        emit kitCommand(id);
        return true;
    }
    return m_app && m_app->RouteCommand(int(id), code);
}

int CZR_MainFrame::SetMessageString(int id, const QString &text)
{
    const int previous = m_lastMessageId;
    // The id of the last prompt is kept here, so the next call still returns it.
    if (id == 0xE001) { // the idle prompt: leave simple mode only
        statusBar()->clearMessage();
        return previous;
    }
    if (id == 0)
        return previous;
    QString prompt = text;
    // The text is sought in order: the caller's, the document's, then the string table. If all are
    // empty the bar keeps its present message, but the id is still recorded.
    if (prompt.isEmpty() && m_app && m_app->document())
        prompt = m_app->document()->CommandText(unsigned(id));
    if (prompt.isEmpty())
        prompt = pf::commandSubString(pf::loadString(id), 0);
    if (!prompt.isEmpty())
        statusBar()->showMessage(prompt);
    m_lastMessageId = id;
    return previous;
}

void CZR_MainFrame::BringToFront()
{
    show();
    raise();
    activateWindow();
}

void CZR_MainFrame::ShowLater(bool maximised, bool fullScreen)
{
    m_bShowMaximised = maximised;
    m_bShowFullScreen = fullScreen;
    // A second call while the timer runs replaces the two flags but does not extend the wait.
    if (!m_showTimer)
        m_showTimer = startTimer(2000);
}

void CZR_MainFrame::StartCloseRetryTimer()
{
    if (!m_closeRetryTimer)
        m_closeRetryTimer = startTimer(500);
}

void CZR_MainFrame::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == m_showTimer) {
        // Qt timers repeat until killed. The zero also makes isShowPending false before the
        // application is called back.
        killTimer(m_showTimer);
        m_showTimer = 0;
        CSplashWindow::CloseSplash();
        if (m_bShowFullScreen && m_bFullScreen) {
            // Hidden while full screen: it comes back so.
            showFullScreen();
        } else {
            if (m_bShowMaximised)
                showMaximized();
            else
                showNormal();
            if (m_bShowFullScreen)
                SetFullScreen(true);
        }
        if (m_app)
            m_app->FinishStartup();
        return;
    }
    if (event->timerId() == m_closeRetryTimer) {
        killTimer(m_closeRetryTimer);
        m_closeRetryTimer = 0;
        // Posted, so that the close runs from the event loop and not inside this timer handler.
        QTimer::singleShot(0, this, &QWidget::close);
        return;
    }
    QMainWindow::timerEvent(event);
}

void CZR_MainFrame::SetFullScreen(bool on, Qt::WindowState showState)
{
    if (on == m_bFullScreen)
        return;
    // Set before the window changes, because the show calls can bring move and resize events, and
    // windowPosChanged leaves the maximised flag alone only while this is true.
    m_bFullScreen = on;
    if (on) {
        m_normalRect = normalGeometry();
        m_bWasMaximised = isMaximized();
        // No caption: the window manager's full-screen state stands in.
        showFullScreen();
    } else {
        // Without a state from the caller the window goes back to what it was: maximised before
        // full screen, maximised again after.
        if (showState == Qt::WindowNoState)
            showState = m_bWasMaximised ? Qt::WindowMaximized : Qt::WindowNoState;
        if (showState == Qt::WindowMaximized)
            showMaximized();
        else
            showNormal();
    }
}

void CZR_MainFrame::closeEvent(QCloseEvent *event)
{
    // Once the desktop is closed, a further close event goes straight to the base class and asks
    // nothing.
    if (!m_app || m_closing) {
        QMainWindow::closeEvent(event);
        return;
    }
    // A close already confirmed skips the question, which matters because each retry passes
    // through here again.
    if (!m_app->isCloseConfirmed() && !m_app->PrepareToClose(false)) {
        event->ignore();
        return;
    }
    // Hidden before the work starts, and not shown again here while closing is retried.
    hide();
    if (m_app->CloseDesktop(false)) {
        m_closing = true;
        event->accept();
        QMainWindow::closeEvent(event);
        return;
    }
    // Work still queued: try again shortly.
    event->ignore();
    QTimer::singleShot(0, this, &QWidget::close);
}

bool CZR_MainFrame::QueryEndSession()
{
    if (!m_app || !m_app->PrepareToClose(false))
        return false;
    if (pf::ui::messageBox(this, pf::loadString(IDS_QUIT_VELUNOR_DESKTOP),
            pf::loadString(IDS_VELUNOR_DESKTOP_WARNING), pf::ui::MB_YESNO | pf::ui::MB_ICONQUESTION)
        != pf::ui::IDYES)
        return false;
    // The close is only posted, so the session gets its answer before the window starts to go.
    QTimer::singleShot(0, this, &QWidget::close);
    return true;
}

void CZR_MainFrame::windowPosChanged()
{
    // Full screen must not overwrite the state that leaving it restores.
    if (!m_bFullScreen)
        m_bWasMaximised = isMaximized();
    const QScreen *screen = this->screen();
    if (!screen || !m_app)
        return;
    const QSize s = screen->size();
    const QPoint p = pos();
    // Positions far off the screen are not recorded. On a 1920 by 1080 screen x may run from -1920
    // to 2120 and y from -1080 to 1280; x = 2200 is ignored.
    if (p.x() < -s.width() || p.x() > s.width() + 200 || p.y() < -s.height() || p.y() > s.height() + 200)
        return;
    m_app->placement().TrackWindowPlacement();
}

void CZR_MainFrame::moveEvent(QMoveEvent *event)
{
    QMainWindow::moveEvent(event);
    windowPosChanged();
}

void CZR_MainFrame::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    windowPosChanged();
}

void CZR_MainFrame::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) {
        // The frame stays up while the Desktop Management window is open.
        if (isMinimized() && m_app && m_app->document() && m_app->document()->IsObjectManagerOpen()) {
            // Only the minimised bit is taken out of the old state, so a maximised window stays
            // maximised.
            setWindowState(static_cast<QWindowStateChangeEvent *>(event)->oldState() & ~Qt::WindowMinimized);
            return;
        }
        windowPosChanged();
    }
    if (event->type() == QEvent::ActivationChange) {
        // On return, focus goes back to the widget remembered when the window lost activation. The
        // pointer is guarded: a widget deleted meanwhile reads as null and is skipped.
        if (isActiveWindow() && !isMinimized() && m_savedFocus) {
            m_savedFocus->setFocus();
            m_savedFocus = nullptr;
        } else if (!m_savedFocus) {
            m_savedFocus = QApplication::focusWidget();
        }
    }
}
