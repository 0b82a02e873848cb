#pragma once
// The desktop program's main window: menu bar, toolbars, status bar and the
// desktop view as its client. It holds almost no logic: commands go to the
// application first, closing and session end ask the application, the
// window shows itself late at start-up and switches full-screen mode.

#include <QMainWindow>
#include <QPointer>

#include <memory>

class CDesktopApp;
class CMainFrameBars;
class CStatusBarParts;
class QStatusBar;

class CZR_MainFrame : public QMainWindow
{
    Q_OBJECT
public:
    explicit CZR_MainFrame(CDesktopApp *app, QWidget *parent = nullptr);
    ~CZR_MainFrame() override;

    // Places the window into the client area.
    bool SetDesktopView(QWidget *view);
    QWidget *desktopView() const { return m_desktopView; }

    // Every command: ids up to 0x1FFFF go to the application first.
    bool OnCommand(unsigned id, int code);
    // The menu and toolbar prompt; answers the id shown before.
    int SetMessageString(int id, const QString &text = {});
    // Brings the window to the top without making it top-most.
    void BringToFront();

    void ShowLater(bool maximised, bool fullScreen);
    bool isShowPending() const { return m_showTimer != 0; }
    void SetFullScreen(bool on, Qt::WindowState showState = Qt::WindowNoState);
    bool isFullScreenMode() const { return m_bFullScreen; }
    // The application retries a close that had to wait.
    void StartCloseRetryTimer();
    // The session asks whether the program may end.
    bool QueryEndSession();

    // Used by the kit to reach the frame's own handling of a command.
    static constexpr unsigned lastApplicationCommand = 0x1FFFF;
    // The host of the Toolbar Manager's bars.
    CMainFrameBars *bars() const { return m_bars.get(); }
    // The status bar's parts, which the active view writes.
    CStatusBarParts *statusParts() const { return m_statusParts.get(); }

signals:
    void kitCommand(unsigned id);

protected:
    void closeEvent(QCloseEvent *event) override;
    void timerEvent(QTimerEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void windowPosChanged();

    CDesktopApp *m_app;
    QPointer<QWidget> m_savedFocus;
    QPointer<QWidget> m_desktopView;
    bool m_bFullScreen = false;
    QRect m_normalRect;
    bool m_bWasMaximised = false;
    int m_showTimer = 0;
    int m_closeRetryTimer = 0;
    bool m_bShowMaximised = false;
    bool m_bShowFullScreen = false;
    int m_lastMessageId = 0;
    bool m_closing = false;
    std::unique_ptr<CMainFrameBars> m_bars;
    std::unique_ptr<CStatusBarParts> m_statusParts;
};
