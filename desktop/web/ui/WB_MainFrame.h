#pragma once
// An internal web browser window: menu bar, Standard toolbar (0xE800),
// address bar (59451) with shell completion, status bar (0xE801) and one
// CWB_View. It stays hidden until its view's first navigation set the bars;
// closing asks its own open dialogs to close first and retries every 500 ms.
// Its bar layout is kept under "WEB Popup Window" of the program's key.
//
// Threading: the main thread only.

#include <QMainWindow>
#include <QPointer>
#include <QTimer>

#include <memory>

class CShellAutoComplete;
class CWB_View;
class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QStatusBar;
class QToolBar;
class QToolButton;

class CWB_MainFrame : public QMainWindow
{
    Q_OBJECT
public:
    static constexpr int kToolbarId = 0xE800;
    static constexpr int kStatusBarId = 0xE801;
    static constexpr int kAddressBarId = 59451;

    explicit CWB_MainFrame(QWidget *parent = nullptr);
    ~CWB_MainFrame() override;

    CWB_View *GetBrowserView() const { return m_view; }
    void ShowBars(bool menuBar, bool toolbar, bool addressBar, bool statusBar);
    bool barsSet() const { return m_bBarsSet; }
    // Shows the frame once its bars are set.
    void ActivateFrame();
    void UpdateAddressIcon(const QString &address);
    void FocusAddressBar();
    QLineEdit *addressEdit() const { return m_address; }
    QStatusBar *statusBarWidget() const;
    void SaveBarState();
    void LoadBarState();

    // A command of the frame; true when handled. While one runs the frame
    // does not close.
    bool OnCommand(int id);
    bool isExecutingCommand() const { return m_bInCommand; }
    // Marks a command running (OnCommand does; a caller that runs a long
    // operation of the frame's may too).
    void BeginCommand() { m_bInCommand = true; }
    void EndCommand() { m_bInCommand = false; }
    // Close as the system menu's Close: owned dialogs first.
    void RequestClose();
    // Whether the frame may close now (message 1235).
    bool CanCloseNow() const { return !m_bInCommand; }
    void setViewReady() { m_bViewReady = true; }
    // The toolbar's text labels.
    bool labelsShown() const { return m_bLabels; }

    // Goes to the address bar's text (or the given address).
    void GoToAddress(const QString &address = {});
    // Command 32823: the typed-address history under the address box; a
    // chosen address is gone to as if typed.
    void ShowAddressDropDown();

Q_SIGNALS:
    void destroyedFrame(CWB_MainFrame *frame);
    // Each attempt to close (the system menu's Close, 57665, a page's own
    // window.close()).
    void closeRequested();

protected:
    void closeEvent(QCloseEvent *event) override;
    // A drag from the address's icon drags the page out.
    bool eventFilter(QObject *watched, QEvent *event) override;
    QMenu *createPopupMenu() override;
    void changeEvent(QEvent *event) override;

private:
    void createMenus();
    void createToolbar();
    void createAddressBar();
    void fillHistoryMenu(QMenu *menu, bool back);
    void fillEncodingMenu(QMenu *menu);
    void updateCommandStates();
    QWidget *ownedPopup() const;
    QAction *commandAction(int id, const QString &text);

    CWB_View *m_view = nullptr;
    QToolBar *m_toolbar = nullptr;
    QToolBar *m_addressBar = nullptr;
    QLineEdit *m_address = nullptr;
    QAction *m_addressIcon = nullptr; // the address's icon in the box
    QPoint m_iconPress; // where a press on that icon began; null: none
    bool m_bTyped = false;
    bool m_bViewReady = false;
    bool m_bBarsSet = false;
    bool m_bInCommand = false;
    bool m_bLabels = false;
    bool m_bClosing = false;
    QTimer m_closeRetry; // 1001
    QList<QAction *> m_actions;
    std::unique_ptr<CShellAutoComplete> m_completion;
};
