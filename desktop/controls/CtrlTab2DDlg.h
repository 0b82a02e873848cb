#pragma once
// The tabbed properties dialog: a two-level tab control of pages with an
// optional title band, toolbar and side hosts, and the buttons OK (1),
// Cancel (2), Apply (27068), Undo (27078) and Help (27071) under a
// separator. The owner fills rows and pages and sets the public settings and
// callbacks before it shows; the dialog runs Apply, Undo, OK and Cancel over
// all its pages and asks pages whether they may be left or entered.
//
// Control ids (objectName): the buttons as above, the tab container 1, the
// left host 3, the right host 4, the built-in title 100, the separator
// 65535. DoModal runs through pf::ui::execModal, so tests answer it.
//
// Keyboard: Tab and Shift+Tab run the dialog's own cycle: left host, the tab
// control (row strip, tab strip, page), right host, OK, Cancel, Apply,
// Undo, Help.
//
// Pages are owned by the owner, not by the dialog; each ends through its
// own DestroyPage when the dialog's window goes.

#include "desktop/controls/CtrlTab2D.h"

#include <QDialog>
#include <QPointer>
#include <QRect>

#include <functional>
#include <vector>

class QFrame;
class QLabel;
class QPushButton;
class QToolBar;
class CCtrlTab2DDlg;
class CCtrlTab2DDlgPage;

// The dialog's two-level tab control: asks the dialog before the page
// changes.
class CCtrlTab2DDlgCont : public CCtrlTab2D
{
    Q_OBJECT
public:
    explicit CCtrlTab2DDlgCont(QWidget *parent = nullptr)
        : CCtrlTab2D(parent)
    {
    }
    CCtrlTab2DDlg *m_pDlg = nullptr;

protected:
    void OnRowChanged(int row) override;
    bool OnRowChanging(int row) override;
    void OnTabChanged(int row, int tab) override;
    bool OnTabChanging(int row, int tab) override;
};

// A window that hosts one child window of the owner (not owned).
class CWnd_ChildHost : public QWidget
{
    Q_OBJECT
public:
    explicit CWnd_ChildHost(QWidget *parent = nullptr);
    void SetChild(QWidget *child);
    QWidget *child() const { return m_child; }
    bool ContainsFocus() const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    QPointer<QWidget> m_child;
};

class CCtrlTab2DDlg : public QDialog
{
    Q_OBJECT
public:
    static constexpr int IDOK = 1;
    static constexpr int IDCANCEL = 2;
    static constexpr int idApply = 27068;
    static constexpr int idUndo = 27078;
    static constexpr int idHelp = 27071;
    static constexpr int idContainer = 1;
    static constexpr int idLeftHost = 3;
    static constexpr int idRightHost = 4;
    static constexpr int idTitle = 100;
    static constexpr int idSeparator = 0xFFFF;

    explicit CCtrlTab2DDlg(QWidget *parent = nullptr);
    ~CCtrlTab2DDlg() override;

    int InsertRow(int position, const QString &caption, const QString &toolTip = {});
    int InsertPage(
        int row, int position, const QString &caption, const QString &toolTip, CCtrlTab2DDlgPage *page);
    void SetRowText(int row, const QString &caption, const QString &toolTip);
    bool RemovePage(CCtrlTab2DDlgPage *page, bool destroy);
    void RemoveAllPages(bool destroy);
    void GetActivePageIndex(int *row, int *tab) const;
    CCtrlTab2DDlgPage *GetActivePage() const;
    int SetModified(CCtrlTab2DDlgPage *page, bool noChange);
    bool IsModified() const { return m_bModified; }
    // True while OK closes the window (CanCloseCallback runs for OK and
    // Cancel alike).
    bool IsAccepting() const { return m_bAccepting; }
    bool IsCancelled() const { return m_bCancelled; }
    void NotifyPageActivation(CCtrlTab2DDlgPage *page, bool activated);
    void SetTitle(const QString &text);
    void SetSize(int width, int height, bool keepRight);
    void RecalcLayout();
    void SetFocusArea(int code);
    bool FocusNextAfterPage(bool backward);
    int DoModal();

    CCtrlTab2DDlgCont *container() const { return m_container; }
    int rowCount() const { return int(m_rows.size()); }
    int pageCount(int row) const;

    // Settings.
    int DialogWidth = 600;
    int DialogHeight = 440;
    int ButtonWidth = -1;
    int ButtonHeight = -1;
    int MarginTop = 12;
    int MarginBottom = 8;
    int MarginLeft = 8;
    int MarginRight = 8;
    int ButtonSpacing = 8;
    int SeparatorGap = 8;
    int LeftHostWidth = 150;
    int RightHostWidth = 150;
    int TitleHeight = 25;
    int ColumnGap = 10;
    int TitleGap = 10;
    int ContentGap = 8;
    int SeparatorHeight = 4;
    bool ShowLeftHost = false;
    bool ShowRightHost = false;
    bool LeftHostTabStop = false;
    bool RightHostTabStop = false;
    bool ShowTitle = false;
    QPointer<QWidget> TitleWindow;
    QPointer<QToolBar> Toolbar;
    bool TabFrame = true;
    bool LeftHostFrame = true;
    bool RightHostFrame = true;
    bool ShowCancel = true;
    bool ShowApply = true;
    bool ShowUndo = false;
    bool ShowHelp = true;
    bool OkReadsClose = false;
    QString Caption;
    int InitialRow = -1;
    int InitialTab = -1;
    // DoModal as on Windows (the owner disabled, a local loop), so that the
    // owner can be enabled again while the dialog runs.
    bool OwnerModal = false;

    // Callbacks; each receives CallbackData first.
    void *CallbackData = nullptr;
    std::function<int(void *, CCtrlTab2DDlgPage *)> ModifiedCallback;
    std::function<bool(void *)> CanCloseCallback;
    std::function<bool(void *)> ApplyCallback;
    std::function<bool(void *)> CancelCallback;
    std::function<bool(void *)> UndoCallback;
    std::function<bool(void *)> InitCallback;
    std::function<void(void *, CCtrlTab2DDlgPage *, bool)> PageActivateCallback;
    std::function<void(void *)> ClosedCallback;
    // (data, the event, the dialog or the page it is for): true eats it.
    // Offered every key, mouse and shortcut event inside the dialog first.
    std::function<bool(void *, QEvent *, QWidget *)> MessageHook;
    std::function<void(void *)> PostNcDestroyCallback;
    // (data, the command id: the toolbar action's objectName as a number).
    std::function<bool(void *, int)> ToolbarCommandCallback;

    CWnd_ChildHost *leftHost() const { return m_leftHost; }
    CWnd_ChildHost *rightHost() const { return m_rightHost; }

    // Idle: every page built so far updates its command states. Runs each
    // time the event loop has drained its queue while the dialog shows.
    void KickIdle();

signals:
    void idle();

public slots:
    void OnApply();
    void OnUndo();
    void accept() override;
    void reject() override;

protected:
    virtual bool OnInitDialog();
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class CCtrlTab2DDlgCont;
    struct PageRecord
    {
        QString caption;
        QString toolTip;
        CCtrlTab2DDlgPage *page = nullptr;
    };
    struct RowRecord
    {
        QString caption;
        QString toolTip;
        std::vector<PageRecord> pages;
    };
    bool canChangeRow(int row);
    bool canChangeTab(int row, int tab);
    void pageChanged();
    CtrlTabInfo tabInfo(const QString &caption, const QString &toolTip, bool late) const;
    void hookPage(CCtrlTab2DDlgPage *page);
    void finish(int result);
    bool focusElement(int element, bool backward);
    int elementOf(QWidget *w) const;
    bool elementAvailable(int element) const;

    QPushButton *m_btnUndo = nullptr;
    QPushButton *m_btnApply = nullptr;
    QPushButton *m_btnHelp = nullptr;
    QPushButton *m_btnCancel = nullptr;
    QPushButton *m_btnOk = nullptr;
    QFrame *m_separator = nullptr;
    CCtrlTab2DDlgCont *m_container = nullptr;
    QLabel *m_title = nullptr;
    CWnd_ChildHost *m_leftHost = nullptr;
    CWnd_ChildHost *m_rightHost = nullptr;
    // The edges drawn around the tab control and the hosts (empty: none).
    QRect m_tabEdge, m_leftEdge, m_rightEdge;
    std::vector<RowRecord> m_rows;
    bool m_bModified = false;
    bool m_bModal = false;
    bool m_bCancelled = false;
    bool m_bAccepting = false;
    bool m_bBusy = false;
    bool m_bInitialised = false;
    bool m_bClosed = false;
};
