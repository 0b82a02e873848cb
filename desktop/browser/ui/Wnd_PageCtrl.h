#pragma once
// CWnd_PageCtrl: a container that shows one of several page windows at a
// time, with a small toolbar (Back, Forward, Home and a button listing the
// pages) shown while there are two pages or more, and a history of the
// pages shown (at most ten entries). The owner follows and may veto page
// changes through its callback (codes 1 to 5).
//
// Removing a page in front of the current one keeps the current page and
// renumbers the history; only removing the current page itself switches.

#include <QIcon>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

class QAction;
class QMenu;
class QToolBar;
class QToolButton;

class CWnd_PageCtrl : public QWidget
{
public:
    static constexpr int ID_BACK = 17016;
    static constexpr int ID_FORWARD = 17017;
    static constexpr int ID_HOME = 17018;
    static constexpr int ID_PAGE = 17020;
    static constexpr int ID_TOOLBAR = 1;
    enum Code { Shown = 1, MenuMessage = 2, Enabled = 3, Changing = 4, Changed = 5 };
    // callback(data, code, a, b, c); for code 4 an answer of 0 cancels.
    using Callback = std::function<int(quintptr data, int code, qintptr a, qintptr b, qintptr c)>;

    CWnd_PageCtrl();
    bool Create(QWidget *parent, int id, int createValue);
    void SetCallback(Callback callback, quintptr data)
    {
        m_callback = std::move(callback);
        m_callbackData = data;
    }
    quintptr callbackData() const { return m_callbackData; }

    int AddPage(const QString &name, QWidget *window, quintptr value = 0);
    bool SetPage(int index, const QString &name, QWidget *window, quintptr value = 0);
    QWidget *GetPageWindow(int index) const; // -1: the current page
    int GetPageCount() const { return int(m_pages.size()); }
    QString GetPageName(int index) const;
    // The page's picture, shown beside its name in the page list and on the
    // page button; a null icon shows the name alone.
    void SetPageIcon(int index, const QIcon &icon);
    QIcon GetPageIcon(int index) const;
    int GetCurrentPage() const { return m_history.value(m_historyPos, 0); }
    int SelectPage(int index);
    int SelectPageOfWindow(QWidget *window);
    bool RemovePageOfWindow(QWidget *window);
    bool RemovePage(int index);
    bool GoBack();
    bool GoForward();
    bool GoHome();

    const QList<int> &history() const { return m_history; }
    int historyPos() const { return m_historyPos; }
    bool canGoBack() const { return m_historyPos > 0; }
    bool canGoForward() const { return m_historyPos < m_history.size() - 1; }
    QToolBar *toolbar() const { return m_toolbar; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    struct Entry
    {
        QString name;
        QPointer<QWidget> window;
        quintptr value = 0;
        QIcon icon;
    };
    int call(int code, qintptr a = 0, qintptr b = 0, qintptr c = 0);
    void createToolbar();
    void switchPages(int fromPage, int toPage);
    void layoutPages();
    void updateButtons();
    void fillPagesMenu();
    // The page button names the page shown, with its picture.
    void showCurrentOnButton();

    std::vector<Entry> m_pages;
    QList<int> m_history { 0 };
    int m_historyPos = 0;
    int m_historyMax = 10;
    bool m_toolbarEnabled = true;
    int m_createValue = 0;
    Callback m_callback;
    quintptr m_callbackData = 0;
    QToolBar *m_toolbar = nullptr;
    QAction *m_back = nullptr;
    QAction *m_forward = nullptr;
    QAction *m_home = nullptr;
    QToolButton *m_pageButton = nullptr;
    QMenu *m_pagesMenu = nullptr;
};
