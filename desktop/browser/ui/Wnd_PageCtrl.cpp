/*
 * Holds a list of page windows and keeps one of them visible, with the visited page numbers in
 * m_history; the entry at m_historyPos is the current page. SelectPage, GoBack and GoForward take
 * the same path: ask the callback with Changing, move the history, let switchPages swap the
 * windows, then report Changed. layoutPages decides which window is visible and where it lies, so
 * it runs after changes to the pages, the current page or the size. Create builds the menu and
 * toolbar, and the code that touches toolbar parts tests for them first.
 */
#include "desktop/browser/ui/Wnd_PageCtrl.h"

#include "platform/ui/ControlId.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/VrDesktop.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

CWnd_PageCtrl::CWnd_PageCtrl() = default;

bool CWnd_PageCtrl::Create(QWidget *parent, int id, int createValue)
{
    // Kept to be handed back in the Shown notices, where the owner receives it as the first
    // argument.
    m_createValue = createValue;
    setParent(parent);
    pf::ui::setControlId(this, id);
    // A small starting size; resizeEvent lays the pages out again when the real size arrives.
    setGeometry(0, 0, 10, 10);
    // The menu must exist before createToolbar, which attaches it to the page button and connects
    // to its aboutToShow signal.
    m_pagesMenu = new QMenu(this);
    if (m_toolbarEnabled)
        createToolbar();
    // Page 0, the one GoHome selects, exists from the start without name or window. SetPage(0,
    // ...) fills it, and the first AddPage after Create therefore returns 1.
    m_pages.push_back({});
    layoutPages();
    return true;
}

int CWnd_PageCtrl::call(int code, qintptr a, qintptr b, qintptr c)
{
    // Without a callback the answer is 1, so Changing counts as approved and page changes go
    // ahead.
    return m_callback ? m_callback(m_callbackData, code, a, b, c) : 1;
}

void CWnd_PageCtrl::createToolbar()
{
    m_toolbar = new QToolBar(this);
    pf::ui::setControlId(m_toolbar, ID_TOOLBAR);
    m_toolbar->setMovable(false);
    m_toolbar->setFloatable(false);
    m_toolbar->setIconSize(QSize(16, 16));
    QStyle *st = style();
    m_back = m_toolbar->addAction(st->standardIcon(QStyle::SP_ArrowBack), pf::loadString(IDS_PAGE_BACK));
    m_back->setObjectName(QString::number(ID_BACK));
    m_forward
        = m_toolbar->addAction(st->standardIcon(QStyle::SP_ArrowForward), pf::loadString(IDS_PAGE_FORWARD));
    m_forward->setObjectName(QString::number(ID_FORWARD));
    m_home = m_toolbar->addAction(st->standardIcon(QStyle::SP_DirHomeIcon), pf::loadString(IDS_PAGE_HOME));
    m_home->setObjectName(QString::number(ID_HOME));
    m_toolbar->addSeparator();
    m_pageButton = new QToolButton(m_toolbar);
    pf::ui::setControlId(m_pageButton, ID_PAGE);
    m_pageButton->setText(pf::loadString(IDS_PAGE_PANE));
    m_pageButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_pageButton->setPopupMode(QToolButton::InstantPopup);
    m_pageButton->setMenu(m_pagesMenu);
    m_pageButton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_toolbar->addWidget(m_pageButton);
    connect(m_back, &QAction::triggered, this, [this] { GoBack(); });
    connect(m_forward, &QAction::triggered, this, [this] { GoForward(); });
    connect(m_home, &QAction::triggered, this, [this] { GoHome(); });
    // The list is built anew at each opening, so names, icons and the check mark are current and
    // the page numbers captured by the entries match m_pages.
    connect(m_pagesMenu, &QMenu::aboutToShow, this, [this] { fillPagesMenu(); });
}

void CWnd_PageCtrl::fillPagesMenu()
{
    // Clearing deletes the actions the menu owns, and their connections with the old page numbers
    // go with them.
    m_pagesMenu->clear();
    for (int i = 0; i < GetPageCount(); ++i) {
        QAction *a = m_pagesMenu->addAction(m_pages[size_t(i)].icon, m_pages[size_t(i)].name);
        a->setCheckable(true);
        a->setChecked(i == GetCurrentPage());
        connect(a, &QAction::triggered, this, [this, i] { SelectPage(i); });
    }
}

void CWnd_PageCtrl::showCurrentOnButton()
{
    if (!m_pageButton)
        return;
    const int current = GetCurrentPage();
    const QString name = GetPageName(current);
    const QIcon icon = GetPageIcon(current);
    // A page without a name leaves the general label on the button, so that it is not blank.
    m_pageButton->setText(name.isEmpty() ? pf::loadString(IDS_PAGE_PANE) : name);
    m_pageButton->setIcon(icon);
    m_pageButton->setToolButtonStyle(icon.isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonTextBesideIcon);
}

void CWnd_PageCtrl::SetPageIcon(int index, const QIcon &icon)
{
    if (index < 0 || index >= GetPageCount())
        return;
    m_pages[size_t(index)].icon = icon;
    // The page list needs no update here, because it reads the icon when it opens.
    if (index == GetCurrentPage())
        showCurrentOnButton();
}

QIcon CWnd_PageCtrl::GetPageIcon(int index) const
{
    return index >= 0 && index < GetPageCount() ? m_pages[size_t(index)].icon : QIcon();
}

// Makes the window a child of this control and returns the new page's index. The current page does
// not change; the new window stays hidden unless its index is already the current one. The second
// page makes the toolbar appear through layoutPages.
int CWnd_PageCtrl::AddPage(const QString &name, QWidget *window, quintptr value)
{
    m_pages.push_back({ name, window, value, QIcon() });
    if (window) {
        window->setParent(this);
        window->hide();
    }
    if (m_pages.size() == 1)
        layoutPages();
    updateButtons();
    layoutPages();
    return GetPageCount() - 1;
}

// Replaces the whole entry, so the icon is reset too and SetPageIcon has to be called afterwards.
// The history is untouched, since the page keeps its number. A replaced window is hidden but not
// deleted and remains a child of this control.
bool CWnd_PageCtrl::SetPage(int index, const QString &name, QWidget *window, quintptr value)
{
    if (index < 0 || index >= GetPageCount())
        return false;
    Entry &e = m_pages[size_t(index)];
    // Hidden before the entry is overwritten, because layoutPages reaches just the windows still
    // in m_pages and would leave the old one on screen.
    if (e.window && e.window != window && index == GetCurrentPage())
        e.window->hide();
    e = { name, window, value, QIcon() };
    if (window) {
        window->setParent(this);
        window->setVisible(index == GetCurrentPage());
    }
    if (index == GetCurrentPage())
        showCurrentOnButton();
    updateButtons();
    layoutPages();
    return true;
}

QWidget *CWnd_PageCtrl::GetPageWindow(int index) const
{
    if (index == -1)
        index = GetCurrentPage();
    if (index < 0 || index >= GetPageCount())
        return nullptr;
    return m_pages[size_t(index)].window;
}

QString CWnd_PageCtrl::GetPageName(int index) const
{
    return index >= 0 && index < GetPageCount() ? m_pages[size_t(index)].name : QString();
}

// Returns 0 when the index is out of range, is already current or is refused by the callback.
// Otherwise the result is the callback's answer to Changed, so a 0 given there reaches the caller
// although the switch has been made.
int CWnd_PageCtrl::SelectPage(int index)
{
    if (index < 0 || index >= GetPageCount() || index == GetCurrentPage())
        return 0;
    const int current = GetCurrentPage();
    if (!call(Changing, current, index))
        return 0;
    // A new choice drops the entries ahead of the position, as in a web browser: with history {0,
    // 1, 2} at position 0, selecting page 3 gives {0, 3} at position 1.
    m_history.erase(m_history.begin() + m_historyPos + 1, m_history.end());
    // At the limit the oldest entry makes room: ten entries stay ten after the append.
    if (m_history.size() >= m_historyMax) {
        m_history.removeFirst();
        --m_historyPos;
    }
    m_history.append(index);
    m_historyPos = int(m_history.size()) - 1;
    switchPages(current, index);
    return call(Changed, index);
}

int CWnd_PageCtrl::SelectPageOfWindow(QWidget *window)
{
    // Searches from the end, so a window used by several pages selects the one with the highest
    // index; RemovePageOfWindow takes the lowest. A null window matches a page that has none.
    for (int i = GetPageCount() - 1; i >= 0; --i)
        if (m_pages[size_t(i)].window == window)
            return SelectPage(i);
    return 0;
}

bool CWnd_PageCtrl::RemovePageOfWindow(QWidget *window)
{
    for (int i = 0; i < GetPageCount(); ++i)
        if (m_pages[size_t(i)].window == window)
            return RemovePage(i);
    return false;
}

// Drops the page and renumbers the history, without asking the callback first. For example,
// history {0, 2, 1, 3} at position 3 with page 1 removed becomes {0, 1, 2} at position 2, which is
// still the same page under its new number. The window is not deleted.
bool CWnd_PageCtrl::RemovePage(int index)
{
    if (index < 0 || index >= GetPageCount())
        return false;
    // Read before the history is rebuilt, since GetCurrentPage looks the number up there; the
    // window pointer is likewise taken before its entry is erased.
    const int current = GetCurrentPage();
    QWidget *gone = m_pages[size_t(index)].window;
    m_pages.erase(m_pages.begin() + index);
    // The removed page's entries go and those above it are lowered; the
    // position stays on the current page, or, when that is the one removed,
    // on the nearest entry before it.
    QList<int> rebuilt;
    int pos = -1;
    for (int i = 0; i < m_history.size(); ++i) {
        const int p = m_history[i];
        if (p == index)
            continue;
        if (i <= m_historyPos)
            pos = int(rebuilt.size());
        rebuilt.append(p > index ? p - 1 : p);
    }
    // The history must never be empty; when the removed page was its sole content, page 0 becomes
    // current.
    if (rebuilt.isEmpty())
        rebuilt = { 0 };
    m_history = rebuilt;
    // When no entry at or before the old position survived, pos is still -1 and the clamp moves it
    // to the first remaining entry.
    m_historyPos = std::clamp(pos, 0, int(m_history.size()) - 1);
    if (index == current) {
        if (gone)
            gone->hide();
        const int now = GetCurrentPage();
        showCurrentOnButton();
        layoutPages();
        call(Changed, now);
    }
    // Needed for a page that was not current as well: the count may have fallen below two, which
    // hides the toolbar and gives its space to the page.
    updateButtons();
    layoutPages();
    return true;
}

// Moves the position and leaves the entries in place, so GoForward can return. The callback is
// asked before the position moves, so a refusal leaves nothing to undo.
bool CWnd_PageCtrl::GoBack()
{
    if (m_historyPos <= 0)
        return false;
    const int from = GetCurrentPage(), to = m_history[m_historyPos - 1];
    if (!call(Changing, from, to))
        return false;
    --m_historyPos;
    switchPages(from, to);
    call(Changed, to);
    return true;
}

bool CWnd_PageCtrl::GoForward()
{
    if (!canGoForward())
        return false;
    const int from = GetCurrentPage(), to = m_history[m_historyPos + 1];
    if (!call(Changing, from, to))
        return false;
    ++m_historyPos;
    switchPages(from, to);
    call(Changed, to);
    return true;
}

// Selects page 0 as a new history entry instead of rewinding, so GoBack leads to the page just
// left.
bool CWnd_PageCtrl::GoHome()
{
    return GetCurrentPage() != 0 && SelectPage(0);
}

// Callers move m_historyPos first, because the button, the toolbar state and the layout are all
// taken from GetCurrentPage rather than from toPage.
void CWnd_PageCtrl::switchPages(int fromPage, int toPage)
{
    if (fromPage == toPage)
        return;
    QWidget *oldW = GetPageWindow(fromPage);
    QWidget *newW = GetPageWindow(toPage);
    // Tested before the old window is hidden, because hiding it takes the focus away from its
    // children. The new page gets the focus just when the old one held it, so a switch does not
    // steal it from elsewhere.
    const bool hadFocus = oldW && oldW->isAncestorOf(QApplication::focusWidget());
    if (oldW)
        oldW->hide();
    if (newW) {
        newW->show();
        if (hadFocus)
            newW->setFocus();
    }
    showCurrentOnButton();
    updateButtons();
    layoutPages();
}

void CWnd_PageCtrl::updateButtons()
{
    if (!m_toolbar)
        return;
    m_back->setEnabled(canGoBack());
    m_forward->setEnabled(canGoForward());
    m_home->setEnabled(GetCurrentPage() != 0);
}

void CWnd_PageCtrl::layoutPages()
{
    QRect r = rect();
    if (m_toolbar) {
        const bool show = m_toolbarEnabled && GetPageCount() >= 2;
        m_toolbar->setVisible(show);
        if (show) {
            const int h = m_toolbar->sizeHint().height();
            m_toolbar->setGeometry(0, 0, r.width(), h);
            // Moves the top edge and keeps the bottom: in a control 300 high with a toolbar of 24,
            // the page starts at 24 and is 276 high.
            r.setTop(h);
        }
    }
    for (int i = 0; i < GetPageCount(); ++i)
        if (QWidget *w = m_pages[size_t(i)].window) {
            if (i == GetCurrentPage()) {
                w->setGeometry(r);
                w->show();
            } else {
                w->hide();
            }
        }
}

void CWnd_PageCtrl::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutPages();
}

void CWnd_PageCtrl::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (QWidget *w = GetPageWindow(-1))
        w->show();
    // The last argument tells the two Shown notices apart: 1 when shown, 0 from hideEvent. The
    // answer is not used.
    call(Shown, m_createValue, 1);
}

void CWnd_PageCtrl::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    call(Shown, m_createValue, 0);
}

void CWnd_PageCtrl::changeEvent(QEvent *event)
{
    // Qt sends this event after the state has changed, so isEnabled() is the new state.
    if (event->type() == QEvent::EnabledChange)
        call(Enabled, isEnabled());
    QWidget::changeEvent(event);
}

void CWnd_PageCtrl::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    // The container passes the focus on to the current page's window and keeps it if that page has
    // none.
    if (QWidget *w = GetPageWindow(-1))
        w->setFocus();
}
