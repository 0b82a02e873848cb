/*
 * Runs a two-level tab control: a strip of rows, a strip of the current row's tabs, and the page
 * or window of the current tab. A hidden third strip, the store, holds the tabs of all rows in one
 * run; each row record knows where its part starts and which tab it remembers. Clicks and most
 * programmed selections go through the strips' notices, which ask the owner and then switch the
 * content. Code that edits the strips mutes those notices and sets the selection silently. Changes
 * of size or structure mostly end in RecalcLayout, whose areas paintEvent fills.
 */
#include "desktop/controls/CtrlTab2D.h"

#include "desktop/controls/CtrlTab2DDlgPage.h"
#include "platform/ui/ControlId.h"
#include "platform/ui/font/LogFontQt.h"
#include "platform/ui/tabs/TabStyles.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

using pf::i32;
using pf::u32;

namespace {

pf::ui::LogFont stripFont()
{
    pf::ui::LogFont f;
    f.height = -12;
    f.weight = 400;
    f.setFace(QStringLiteral("Sans Serif"));
    return f;
}

} // namespace

CtrlTab2DAppearance::CtrlTab2DAppearance()
    : rowFont(stripFont())
    , tabFont(stripFont())
{
}

// Gives back the counts that GetAppearance took. The ids stay in the record, so a second call
// would release them again.
void CtrlTab2DAppearance::releaseRefs() const
{
    for (const CGuid *id :
        { &pageBitmap, &rowInactiveBitmap, &rowActiveBitmap, &tabInactiveBitmap, &tabActiveBitmap })
        ReleaseBitmapIdRef(*id);
}

CCtrlTab2D::CCtrlTab2D(QWidget *parent, bool autoDelete)
    : QWidget(parent)
    , m_bAutoDelete(autoDelete)
    , m_idPage(-1)
    , m_idRowInactive(-1)
    , m_idRowActive(-1)
    , m_idTabInactive(-1)
    , m_idTabActive(-1)
{
    // One count for each id field is held for the life of the control; the setters exchange it and
    // the destructor gives it back.
    for (const CGuid *id : { &m_idPage, &m_idRowInactive, &m_idRowActive, &m_idTabInactive, &m_idTabActive })
        AddBitmapIdRef(*id);
    // Qt no longer clears the background, so paintEvent has to fill every area that the strips and
    // the page do not cover.
    setAttribute(Qt::WA_OpaquePaintEvent);
    if (autoDelete)
        setAttribute(Qt::WA_DeleteOnClose);

    m_rowStrip = new CCtrlSftTab(this);
    pf::ui::setControlId(m_rowStrip, rowStripId);
    m_rowStrip->SetStyle(m_nRowStyle);
    m_rowStrip->setFocusPolicy(Qt::StrongFocus);
    m_rowStrip->setNoticeHandler(
        [this](pf::ui::TabStrip *, int code, int index, int flag) { return rowNotice(code, index, flag); });
    m_tabStrip = new CCtrlSftTab(this);
    pf::ui::setControlId(m_tabStrip, tabStripId);
    m_tabStrip->SetStyle(m_nTabStyle);
    m_tabStrip->setFocusPolicy(Qt::StrongFocus);
    m_tabStrip->setNoticeHandler(
        [this](pf::ui::TabStrip *, int code, int index, int flag) { return tabNotice(code, index, flag); });
    // The store never shows and takes no focus.
    m_tabStore = new CCtrlSftTab(this);
    // The store gets the same style as the visible tab strip, so that its thickness can stand in
    // for that strip's in the layout.
    m_tabStore->SetStyle(m_nTabStyle);
    m_tabStore->setFocusPolicy(Qt::NoFocus);
    m_tabStore->hide();
    m_font = pf::ui::fontFromLogFont(m_tabStrip->logFont());
    m_tabStrip->hide();
    UpdateRowMargins();
}

CCtrlTab2D::~CCtrlTab2D()
{
    // Pages end through DestroyPage, last row first.
    for (int r = int(m_rows.size()) - 1; r >= 0; --r) {
        // Only pages are ended here. Plain windows that are still children of this widget are
        // destroyed with it by Qt.
        for (CCtrlTab2DDlgPage *p : m_rows[r]->pages) {
            if (p)
                p->DestroyPage();
        }
        m_rows[r]->pages.clear();
    }
    m_rows.clear();
    m_nCurRow = m_nCurTab = -1;
    for (const CGuid *id : { &m_idPage, &m_idRowInactive, &m_idRowActive, &m_idTabInactive, &m_idTabActive })
        ReleaseBitmapIdRef(*id);
}

// Answers the strip's changing notice with 1 to refuse and 0 to allow. While m_bRowNotify is off a
// change is allowed and no row handler runs, which lets the control edit the strip without asking
// the owner.
int CCtrlTab2D::rowNotice(int code, int index, int flag)
{
    switch (code) {
    case pf::ui::TabStrip::changing:
        return !m_bRowNotify || OnRowSelChanging(index) ? 0 : 1;
    case pf::ui::TabStrip::changed:
        if (m_bRowNotify)
            OnRowSelChanged();
        return 0;
    default:
        return OnStripNotice(1, code, index, flag);
    }
}

int CCtrlTab2D::tabNotice(int code, int index, int flag)
{
    switch (code) {
    case pf::ui::TabStrip::changing:
        return !m_bTabNotify || OnTabChanging(m_nCurRow, index) ? 0 : 1;
    case pf::ui::TabStrip::changed:
        // The strip has moved its selection already; ActivateTab brings the page and the row
        // record after it.
        if (m_bTabNotify)
            ActivateTab(m_nCurRow, m_tabStrip->GetCurSel());
        return 0;
    default:
        return OnStripNotice(2, code, index, flag);
    }
}

bool CCtrlTab2D::OnRowSelChanging(int pending)
{
    return OnRowChanging(pending);
}

int CCtrlTab2D::GetRowCount() const
{
    return m_rowStrip->count();
}

int CCtrlTab2D::GetTabCount(int row) const
{
    return validRow(row) ? m_rows[row]->count : 0;
}

// Each row's first is the sum of the counts before it: counts 3, 0, 2 give firsts 0, 3, 3. It has
// to run after a change of a count or of the row order, since store indexes are built as first +
// tab.
void CCtrlTab2D::recomputeFirsts()
{
    int first = 0;
    for (auto &r : m_rows) {
        r->first = first;
        first += r->count;
    }
}

// Inserts an empty row; a position out of range appends. The current row stays the same row: with
// row 1 current, an insertion at 1 makes it row 2. Inserting selects nothing, so a control without
// a current row keeps none.
int CCtrlTab2D::InsertRow(int position, const CtrlTabInfo &info)
{
    const int n = GetRowCount();
    if (position < 0 || position > n)
        position = n;
    const bool notify = m_bRowNotify;
    m_bRowNotify = false;
    const int at = m_rowStrip->InsertTab(position, info);
    if (at < 0) {
        m_bRowNotify = notify;
        return -1;
    }
    m_rows.insert(m_rows.begin() + at, std::make_unique<Row>());
    if (m_nCurRow >= 0 && at <= m_nCurRow)
        ++m_nCurRow;
    m_rowStrip->setCurrentSilently(m_nCurRow);
    m_bRowNotify = notify;
    recomputeFirsts();
    UpdateRowMargins();
    RecalcLayout();
    return at;
}

int CCtrlTab2D::InsertRow(int position, const QString &caption)
{
    CtrlTabInfo info;
    info.mask = CtrlTabInfo::Text;
    info.text = caption;
    return InsertRow(position, info);
}

// Adds the tab to the store, to the row's window and page lists and, for the current row, to the
// visible strip. The position is cut to the row's count but must not be negative; both callers see
// to that. The store index is first + position: with first 3, position 1 lands at store index 4.
// Returns the index in the row, or -1.
int CCtrlTab2D::insertTabInfo(
    int row, int position, const CtrlTabInfo &info, CCtrlTab2DDlgPage *page, QWidget *window)
{
    if (!validRow(row))
        return -1;
    Row &r = *m_rows[row];
    const int p = std::min(position, r.count);
    const int storeAt = m_tabStore->InsertTab(r.first + p, info);
    if (storeAt < 0)
        return -1;
    const int tab = storeAt - r.first;
    r.windows.insert(r.windows.begin() + tab, window);
    r.pages.insert(r.pages.begin() + tab, page);
    if (window) {
        window->setParent(this);
        window->hide();
    }
    if (page && page->parentWidget() != this)
        page->setParent(this);
    if (page)
        page->hide();
    // The first tab of a row is remembered at once, but m_nCurTab is not moved to it, so the
    // current row can remember tab 0 while no tab is shown. SelectTab allows for that.
    if (r.count == 0)
        r.remembered = 0;
    else if (r.remembered >= tab)
        ++r.remembered;
    ++r.count;
    recomputeFirsts();
    if (row == m_nCurRow) {
        const bool notify = m_bTabNotify;
        m_bTabNotify = false;
        CtrlTabInfo visible = info;
        visible.release = nullptr; // the store's copy owns what it carries
        m_tabStrip->InsertTab(tab, visible);
        if (m_nCurTab >= tab)
            ++m_nCurTab;
        m_tabStrip->setCurrentSilently(m_nCurTab);
        m_bTabNotify = notify;
    }
    UpdateRowMargins();
    RecalcLayout();
    return tab;
}

int CCtrlTab2D::InsertTab(int row, int position, const CtrlTabInfo &info, CCtrlTab2DDlgPage *page)
{
    if (!page || position < 0)
        return -1;
    return insertTabInfo(row, position, info, page, nullptr);
}

int CCtrlTab2D::InsertTab(int row, int position, const QString &caption, CCtrlTab2DDlgPage *page)
{
    CtrlTabInfo info;
    info.mask = CtrlTabInfo::Text;
    info.text = caption;
    return InsertTab(row, position, info, page);
}

int CCtrlTab2D::InsertWndTab(int row, int position, const CtrlTabInfo &info, QWidget *window)
{
    if (!validRow(row))
        return -1;
    // A negative position appends here, whereas InsertTab refuses it.
    return insertTabInfo(row, position < 0 ? m_rows[row]->count : position, info, nullptr, window);
}

void CCtrlTab2D::hideContent(int row, int tab)
{
    if (!validRow(row) || tab < 0 || tab >= m_rows[row]->count)
        return;
    // A window comes before a page when a tab has both, here as in placeContent and showContent.
    if (QWidget *w = m_rows[row]->windows[tab])
        w->hide();
    else if (CCtrlTab2DDlgPage *p = m_rows[row]->pages[tab])
        p->hide();
}

QRect CCtrlTab2D::pageContentRect() const
{
    return m_layout.page.adjusted(m_nMarginX, m_nMarginY, -m_nMarginX, -m_nMarginY).toQRect();
}

void CCtrlTab2D::placeContent(int row, int tab)
{
    if (!validRow(row) || tab < 0 || tab >= m_rows[row]->count)
        return;
    QWidget *w = m_rows[row]->windows[tab];
    if (!w)
        w = m_rows[row]->pages[tab];
    if (w)
        w->setGeometry(pageContentRect());
}

void CCtrlTab2D::showContent(int row, int tab)
{
    if (!validRow(row) || tab < 0 || tab >= m_rows[row]->count)
        return;
    if (QWidget *w = m_rows[row]->windows[tab]) {
        if (w->parentWidget() != this)
            w->setParent(this);
        w->setGeometry(pageContentRect());
        w->raise();
        w->show();
    } else if (CCtrlTab2DDlgPage *p = m_rows[row]->pages[tab]) {
        p->ActivatePage(this, this);
        p->setGeometry(pageContentRect());
        p->raise();
    }
}

// Rebuilds the visible strip from the store's part for the row, with the notices muted so that
// emptying and filling it switch no page. An invalid row leaves the strip empty and m_nCurTab as
// it was.
void CCtrlTab2D::fillTabStrip(int row)
{
    const bool notify = m_bTabNotify;
    m_bTabNotify = false;
    m_tabStrip->DeleteAllTabs(false);
    if (validRow(row)) {
        Row &r = *m_rows[row];
        for (int t = 0; t < r.count; ++t) {
            CtrlTabInfo info;
            info.mask = CtrlTabInfo::Text | CtrlTabInfo::ToolTip | CtrlTabInfo::Image | CtrlTabInfo::State
                | CtrlTabInfo::Data | 0x3E0;
            info.stateMask = CtrlTabInfo::Enabled | CtrlTabInfo::Disabled;
            m_tabStore->GetTabInfo(r.first + t, &info);
            m_tabStrip->InsertTab(t, info);
        }
        int cur = r.remembered;
        if (cur >= 0 && !m_tabStore->IsTabEnabled(r.first + cur))
            cur = -1; // a greyed remembered tab leaves the row with none
        // The -1 is written to the record too, so enabling the tab later does not bring it back as
        // the row's tab.
        r.remembered = cur;
        m_nCurTab = cur;
        m_tabStrip->setCurrentSilently(cur);
    }
    m_bTabNotify = notify;
}

// Runs after the strip has moved to another row. The new row is recorded before the old page is
// deactivated, so code called from there already sees it, with no current tab yet. The new content
// is shown before the old is hidden, which leaves no gap between the two. The early return keeps a
// repeated notice for the same row from deactivating its page.
void CCtrlTab2D::OnRowSelChanged()
{
    const int now = m_rowStrip->GetCurSel();
    if (now == m_nCurRow)
        return;
    const int oldRow = m_nCurRow;
    const int oldTab = m_nCurTab;
    m_nCurRow = now;
    m_nCurTab = -1;
    if (CCtrlTab2DDlgPage *p = GetTabPage(oldRow, oldTab))
        p->DeactivatePage();
    fillTabStrip(now);
    RecalcLayout();
    showContent(now, m_nCurTab);
    hideContent(oldRow, oldTab);
    update();
    OnRowChanged(now);
}

// Makes the tab current when its row is; for another row it only updates the remembered tab, and
// that row shows it when it is selected. SelectTab also calls it with -1, -1, which touches
// neither page nor record and just reports to OnTabChanged.
void CCtrlTab2D::ActivateTab(int row, int tab)
{
    if (row == m_nCurRow && tab != m_nCurTab) {
        const int old = m_nCurTab;
        if (CCtrlTab2DDlgPage *p = GetTabPage(row, old))
            p->DeactivatePage();
        m_nCurTab = tab;
        showContent(row, tab);
        hideContent(row, old);
        update(m_layout.page.toQRect());
    }
    if (validRow(row))
        m_rows[row]->remembered = tab;
    OnTabChanged(row, tab);
}

// Takes -1 for no row. For a real row the strip's notices do the switch, and m_nCurRow shows
// afterwards whether it took place.
bool CCtrlTab2D::SelectRow(int row)
{
    if (row < -1 || row >= GetRowCount())
        return false;
    if (row >= 0)
        return m_rowStrip->SetCurSel(row) && m_nCurRow == row;
    if (m_nCurRow < 0)
        return true;
    // Nothing has been changed at this point, so a refusal leaves everything as it was.
    if (!OnRowChanging(-1))
        return false;
    const bool notify = m_bTabNotify;
    m_bTabNotify = false;
    m_tabStrip->DeleteAllTabs(false);
    m_bTabNotify = notify;
    if (CCtrlTab2DDlgPage *p = GetTabPage(m_nCurRow, m_nCurTab))
        p->DeactivatePage();
    hideContent(m_nCurRow, m_nCurTab);
    m_nCurTab = -1;
    RecalcLayout();
    m_nCurRow = -1;
    m_rowStrip->setCurrentSilently(-1);
    OnRowChanged(-1);
    return true;
}

// Selects a tab or, with -1, none; -2 stands for the tab that the row remembers. With keepRow a
// tab of another row is only remembered there. Row -1 is valid only with tab -1 and while a row is
// current; it asks to drop both the tab and the row.
bool CCtrlTab2D::SelectTab(int row, int tab, bool keepRow)
{
    if (row == -1) {
        if (tab != -1 || m_nCurRow < 0)
            return false;
        if (m_nCurTab >= 0) {
            if (!OnTabChanging(-1, -1))
                return false;
            ActivateTab(-1, -1);
        }
        SelectRow(-1);
        return true;
    }
    if (!validRow(row))
        return false;
    Row &r = *m_rows[row];
    if (tab == -2)
        tab = r.remembered;
    if (tab < -1 || tab >= r.count)
        return false;
    // Remembered and current tab can differ in the current row, for instance after its first tab
    // was inserted (remembered 0, current -1), so both are compared.
    if (tab != r.remembered || (row == m_nCurRow && tab != m_nCurTab)) {
        // The strip is bypassed where its selection would not change: for a row that it does not
        // show, or when it already stands on the wanted tab. The question to the owner and the
        // activation are then called directly.
        if (row != m_nCurRow || (r.remembered == -1 && m_tabStrip->currentIndex() == tab && tab >= 0)) {
            if (!OnTabChanging(row, tab))
                return false;
            r.remembered = tab;
            ActivateTab(row, tab);
            if (!keepRow && row != m_nCurRow)
                SelectRow(row);
        } else if (tab == -1) {
            if (!OnTabChanging(row, -1))
                return false;
            if (CCtrlTab2DDlgPage *p = GetTabPage(row, m_nCurTab))
                p->DeactivatePage();
            hideContent(row, m_nCurTab);
            r.remembered = -1;
            m_nCurTab = -1;
            m_tabStrip->setCurrentSilently(-1);
            OnTabChanged(row, -1);
        } else if (!m_tabStrip->SetCurSel(tab) || m_nCurTab != tab) {
            return false;
        }
    }
    if (!keepRow && row != m_nCurRow)
        return SelectRow(row);
    return true;
}

// Removes a tab and either destroys its content or hides it and leaves it to the caller. For the
// current tab a neighbour is selected first, the one before it or, for tab 0, tab 1. Of tabs 0 to
// 2, removing tab 0 selects tab 1, which then slides down to 0.
bool CCtrlTab2D::RemoveTab(int row, int tab, bool destroy)
{
    if (!validRow(row) || tab < 0 || tab >= m_rows[row]->count)
        return false;
    Row &r = *m_rows[row];
    if (row == m_nCurRow && tab == m_nCurTab)
        SelectTab(row, tab > 0 ? tab - 1 : (r.count > 1 ? 1 : -1));
    if (QWidget *w = r.windows[tab]) {
        if (destroy)
            w->deleteLater();
        else
            w->hide();
    } else if (CCtrlTab2DDlgPage *p = r.pages[tab]) {
        if (destroy)
            p->DestroyPage();
        else
            p->hide();
    }
    if (!m_tabStore->DeleteTab(r.first + tab, true))
        return false;
    r.windows.erase(r.windows.begin() + tab);
    r.pages.erase(r.pages.begin() + tab);
    --r.count;
    if (r.remembered >= tab)
        --r.remembered;
    // A row that still has tabs but remembers none gets its first tab as the remembered one.
    if (r.remembered < 0 && r.count > 0)
        r.remembered = 0;
    if (row == m_nCurRow) {
        const bool notify = m_bTabNotify;
        m_bTabNotify = false;
        m_tabStrip->DeleteTab(tab, false);
        m_nCurTab = r.count > 0 && m_nCurTab >= 0 ? r.remembered : -1;
        m_tabStrip->setCurrentSilently(m_nCurTab);
        m_bTabNotify = notify;
    }
    recomputeFirsts();
    RecalcLayout();
    return true;
}

// If the row is current, selects the row before it or, for row 0, row 1; an only row gives way to
// none. Then empties the row and removes it.
bool CCtrlTab2D::RemoveRow(int row, bool destroy)
{
    if (!validRow(row))
        return false;
    if (row == m_nCurRow)
        SelectRow(row > 0 ? row - 1 : (GetRowCount() > 1 ? 1 : -1));
    // From the last tab to the first, so that the indexes still to come stay valid.
    for (int t = m_rows[row]->count - 1; t >= 0; --t) {
        if (!RemoveTab(row, t, destroy))
            return false;
    }
    const bool notify = m_bRowNotify;
    m_bRowNotify = false;
    m_rowStrip->DeleteTab(row, true);
    m_rows.erase(m_rows.begin() + row);
    if (m_nCurRow >= 0 && row <= m_nCurRow)
        --m_nCurRow;
    m_rowStrip->setCurrentSilently(m_nCurRow);
    m_bRowNotify = notify;
    recomputeFirsts();
    RecalcLayout();
    return true;
}

// Dropping the selection first gives the owner its say while everything is still in place. From
// there the notices stay muted until the records, the strips and the layout agree again.
bool CCtrlTab2D::RemoveAll(bool destroy, bool redraw)
{
    if (m_nCurRow >= 0 && !SelectTab(-1, -1))
        return false;
    const bool rowNotify = m_bRowNotify;
    const bool tabNotify = m_bTabNotify;
    m_bRowNotify = m_bTabNotify = false;
    for (auto &r : m_rows) {
        for (int t = 0; t < r->count; ++t) {
            if (QWidget *w = r->windows[t]) {
                if (destroy)
                    w->deleteLater();
                else
                    w->hide();
            } else if (CCtrlTab2DDlgPage *p = r->pages[t]) {
                if (destroy)
                    p->DestroyPage();
                else
                    p->hide();
            }
        }
    }
    if (redraw)
        SetRedraw(false);
    m_rowStrip->DeleteAllTabs(true);
    m_tabStrip->DeleteAllTabs(false);
    m_tabStore->DeleteAllTabs(true);
    if (redraw) {
        SetRedraw(true);
        repaint();
    }
    m_rows.clear();
    m_nCurRow = m_nCurTab = -1;
    RecalcLayout();
    m_bRowNotify = rowNotify;
    m_bTabNotify = tabNotify;
    return true;
}

// Moves a tab within its row and returns the distance it really went, after clamping to the row's
// ends. Window, page, store tab and, in the current row, the visible tab move by the same
// distance, so an index means the same tab in each. Firsts stay valid because no count changes.
// With tab 2 remembered, moving tab 0 by 3 puts it at 3 and makes the remembered tab 1.
int CCtrlTab2D::MoveTab(int row, int tab, int offset)
{
    if (!validRow(row) || tab < 0 || tab >= m_rows[row]->count)
        return 0;
    Row &r = *m_rows[row];
    const int to = std::clamp(tab + offset, 0, r.count - 1);
    if (to == tab)
        return 0;
    auto rotate = [&](auto &v) {
        auto item = v[tab];
        v.erase(v.begin() + tab);
        v.insert(v.begin() + to, item);
    };
    rotate(r.windows);
    rotate(r.pages);
    m_tabStore->MoveTab(r.first + tab, to - tab);
    // The remembered tab stays on the same tab.
    if (r.remembered == tab)
        r.remembered = to;
    else if (tab < r.remembered && to >= r.remembered)
        --r.remembered;
    else if (tab > r.remembered && to <= r.remembered)
        ++r.remembered;
    if (row == m_nCurRow) {
        const bool notify = m_bTabNotify;
        m_bTabNotify = false;
        m_tabStrip->MoveTab(tab, to - tab);
        if (m_nCurTab >= 0)
            m_nCurTab = r.remembered;
        m_tabStrip->setCurrentSilently(m_nCurTab);
        m_bTabNotify = notify;
    }
    return to - tab;
}

// Moves a row with its tabs and returns the distance it really went, 0 when it stays. The store
// tabs go first, then the record, then the firsts, since the store moves are worked out from the
// old firsts.
int CCtrlTab2D::MoveRow(int row, int offset)
{
    if (!validRow(row))
        return 0;
    const int to = std::clamp(row + offset, 0, GetRowCount() - 1);
    if (to == row)
        return 0;
    // The row's store tabs move past the tabs of the rows in between.
    const Row &r = *m_rows[row];
    int between = 0;
    // Moving row 0 to 2 sums the tabs of rows 1 and 2; moving row 2 to 0 sums those of rows 0 and
    // 1.
    for (int i = std::min(row, to) + (to > row ? 1 : 0); i <= std::max(row, to) - (to > row ? 0 : 1); ++i)
        between += m_rows[i]->count;
    if (to > row) {
        // Last tab first, so that each move leaves the tabs still waiting at their indexes. With
        // first 0, two tabs and 3 in between, 1 goes to 4 and then 0 to 3.
        for (int t = r.count - 1; t >= 0; --t)
            m_tabStore->MoveTab(r.first + t, between);
    } else {
        for (int t = 0; t < r.count; ++t)
            m_tabStore->MoveTab(r.first + t, -between);
    }
    auto record = std::move(m_rows[row]);
    m_rows.erase(m_rows.begin() + row);
    m_rows.insert(m_rows.begin() + to, std::move(record));
    recomputeFirsts();
    const bool notify = m_bRowNotify;
    m_bRowNotify = false;
    const bool none = m_nCurRow < 0;
    m_rowStrip->MoveTab(row, to - row);
    // The same row stays current: with row 1 current, moving row 0 to 2 makes it row 0.
    if (m_nCurRow == row)
        m_nCurRow = to;
    else if (row < m_nCurRow && to >= m_nCurRow)
        --m_nCurRow;
    else if (row > m_nCurRow && to <= m_nCurRow && !none)
        ++m_nCurRow;
    m_rowStrip->setCurrentSilently(m_nCurRow);
    m_bRowNotify = notify;
    return to - row;
}

// Tells what lies at a point of this widget. In the row strip area is 2, 1, 8, 256 or 512 for a
// tab, a greyed tab, bare strip, and the first and second scroll hits; in the tab strip it is 4,
// 4100, 16, 1024 or 2048 likewise. The page gives 32 and the rest 64. Off the strips tab is -1,
// and outside the widget the answer is false with area 0. Both pointers are written without a
// test.
bool CCtrlTab2D::HitTest(QPoint point, int *tab, int *area) const
{
    *tab = -1;
    *area = 0;
    if (!rect().contains(point))
        return false;
    auto strip = [&](const CCtrlSftTab *s, int onTab, int greyed, int bare, int first, int second) {
        int t = -1;
        switch (s->TestHit(s->mapFrom(this, point), &t)) {
        case pf::ui::TabStrip::hitTab:
            *area = onTab;
            break;
        case pf::ui::TabStrip::hitGreyedTab:
            *area = greyed;
            break;
        case pf::ui::TabStrip::hitScrollFirst:
            *area = first;
            break;
        case pf::ui::TabStrip::hitScrollSecond:
            *area = second;
            break;
        default:
            *area = bare;
            break;
        }
        *tab = t;
    };
    if (m_rowStrip->isVisible() && m_rowStrip->geometry().contains(point))
        strip(m_rowStrip, 2, 1, 8, 256, 512);
    else if (m_nCurRow >= 0 && m_tabStrip->isVisible() && m_tabStrip->geometry().contains(point))
        strip(m_tabStrip, 4, 4100, 16, 1024, 2048);
    else if (m_layout.page.contains(point.x(), point.y()))
        *area = 32;
    else
        *area = 64;
    return true;
}

bool CCtrlTab2D::ScrollStripByOne(bool tabStrip, bool forward)
{
    CCtrlSftTab *strip = tabStrip ? m_tabStrip : m_rowStrip;
    return strip && strip->isVisible() && strip->ScrollByOne(forward);
}

int CCtrlTab2D::GetDropIndex(QPoint point, int *area) const
{
    int tab = -1;
    int a = 0;
    HitTest(point, &tab, &a);
    // Clears the bit that marks a greyed tab of the tab strip: 4100 becomes 4, so such a tab is a
    // drop place like the others there.
    a &= ~4096;
    if (a == 2) {
        *area = a;
        return m_rowStrip->DropIndexAtPoint(m_rowStrip->mapFrom(this, point));
    }
    if (a == 4) {
        *area = a;
        return m_tabStrip->DropIndexAtPoint(m_tabStrip->mapFrom(this, point));
    }
    *area = 64;
    return -1;
}

void CCtrlTab2D::ShowDropMarker(int index, bool tabStrip)
{
    (tabStrip ? m_tabStrip : m_rowStrip)->SetDropMarker(index);
    (tabStrip ? m_rowStrip : m_tabStrip)->SetDropMarker(-1);
}

bool CCtrlTab2D::SetRowInfo(int row, const CtrlTabInfo &info)
{
    if (!validRow(row) || !m_rowStrip->SetTabInfo(row, info))
        return false;
    RecalcLayout();
    return true;
}

// The store takes the change for any row; the visible strip follows only for the current one.
// Other rows show it once fillTabStrip copies them.
bool CCtrlTab2D::SetTabInfo(int row, int tab, const CtrlTabInfo &info)
{
    if (!validRow(row) || tab < 0 || tab >= m_rows[row]->count)
        return false;
    if (!m_tabStore->SetTabInfo(m_rows[row]->first + tab, info))
        return false;
    if (row == m_nCurRow) {
        CtrlTabInfo visible = info;
        visible.release = nullptr;
        m_tabStrip->SetTabInfo(tab, visible);
        // The page can be painted in the current tab's own colour, see paintEvent, so it has to
        // follow a colour change.
        if ((info.mask & CtrlTabInfo::Color80) && tab == m_nCurTab)
            update(m_layout.page.toQRect());
        UpdateRowMargins();
        RecalcLayout();
    }
    return true;
}

// Swaps the window of a tab and returns the old one, hidden but not reparented; what becomes of it
// is up to the caller. A null window empties the place.
QWidget *CCtrlTab2D::SetTabWnd(int row, int tab, QWidget *window)
{
    if (!validRow(row) || tab < 0 || tab >= m_rows[row]->count)
        return nullptr;
    Row &r = *m_rows[row];
    QWidget *old = r.windows[tab];
    if (old)
        old->hide();
    r.windows[tab] = window;
    if (window) {
        window->setParent(this);
        if (row == m_nCurRow && tab == m_nCurTab)
            showContent(row, tab);
        else
            window->hide();
    }
    return old;
}

QString CCtrlTab2D::GetRowText(int row) const
{
    return validRow(row) ? m_rowStrip->GetTabText(row) : QString();
}

QString CCtrlTab2D::GetTabText(int row, int tab) const
{
    if (!validRow(row) || tab < 0 || tab >= m_rows[row]->count)
        return {};
    return m_tabStore->GetTabText(m_rows[row]->first + tab);
}

u32 CCtrlTab2D::GetRowData(int row) const
{
    return validRow(row) ? m_rowStrip->GetTabData(row) : 0;
}

u32 CCtrlTab2D::GetTabData(int row, int tab) const
{
    if (!validRow(row) || tab < 0 || tab >= m_rows[row]->count)
        return 0;
    return m_tabStore->GetTabData(m_rows[row]->first + tab);
}

// Sets the state in the store and, for the current row, in the visible strip. The remembered tab
// is not touched here; if it is greyed, fillTabStrip drops it when the row is next filled in.
bool CCtrlTab2D::EnableTab(int row, int tab, bool enable)
{
    if (!validRow(row) || tab < 0 || tab >= m_rows[row]->count)
        return false;
    const u32 state = enable ? CtrlTabInfo::Enabled : CtrlTabInfo::Disabled;
    m_tabStore->SetTabState(m_rows[row]->first + tab, CtrlTabInfo::Enabled | CtrlTabInfo::Disabled, state);
    if (row == m_nCurRow)
        m_tabStrip->SetTabState(tab, CtrlTabInfo::Enabled | CtrlTabInfo::Disabled, state);
    return true;
}

bool CCtrlTab2D::IsTabEnabled(int row, int tab) const
{
    if (!validRow(row) || tab < 0 || tab >= m_rows[row]->count)
        return false;
    return m_tabStore->IsTabEnabled(m_rows[row]->first + tab);
}

int CCtrlTab2D::GetRowCurTab(int row) const
{
    return validRow(row) ? m_rows[row]->remembered : -1;
}

CCtrlTab2DDlgPage *CCtrlTab2D::GetTabPage(int row, int tab) const
{
    if (!validRow(row) || tab < 0 || tab >= m_rows[row]->count)
        return nullptr;
    return m_rows[row]->pages[tab];
}

QWidget *CCtrlTab2D::GetTabWnd(int row, int tab) const
{
    if (!validRow(row) || tab < 0 || tab >= m_rows[row]->count)
        return nullptr;
    return m_rows[row]->windows[tab];
}

// 0 is focus elsewhere, 1 the row strip, 2 the tab strip, 3 anything else inside, including this
// widget itself.
int CCtrlTab2D::GetFocusArea() const
{
    const QWidget *f = QApplication::focusWidget();
    if (!f)
        return 0;
    if (f == m_rowStrip)
        return 1;
    if (f == m_tabStrip)
        return 2;
    return f == this || isAncestorOf(f) ? 3 : 0;
}

bool CCtrlTab2D::FocusRowStrip()
{
    if (!m_bShowRows || GetRowCount() == 0)
        return false;
    m_rowStrip->setFocus(Qt::TabFocusReason);
    return true;
}

bool CCtrlTab2D::FocusTabStrip()
{
    if (!m_bShowTabs || m_nCurRow < 0 || m_rows[m_nCurRow]->count == 0)
        return false;
    m_tabStrip->setFocus(Qt::TabFocusReason);
    return true;
}

bool CCtrlTab2D::FocusPage()
{
    if (CCtrlTab2DDlgPage *p = GetTabPage(m_nCurRow, m_nCurTab)) {
        if (!p->FocusFirstControl(false))
            p->setFocus(Qt::TabFocusReason);
        return true;
    }
    if (QWidget *w = GetTabWnd(m_nCurRow, m_nCurTab)) {
        w->setFocus(Qt::TabFocusReason);
        return true;
    }
    return false;
}

// Steps the focus through row strip, tab strip and page, or backward in reverse; coming from
// outside it starts at the near end. Parts that are hidden or empty are passed over. False means
// that there is nowhere further to go in here, so the caller can move on.
bool CCtrlTab2D::MoveFocus(bool backward)
{
    if (GetRowCount() == 0)
        return false;
    const int f = GetFocusArea();
    const bool tabsUsable = m_bShowTabs && m_nCurRow >= 0 && m_rows[m_nCurRow]->count > 0;
    CCtrlTab2DDlgPage *page = GetTabPage(m_nCurRow, m_nCurTab);
    QWidget *window = GetTabWnd(m_nCurRow, m_nCurTab);
    auto toPage = [&](bool last) {
        if (page && page->FocusFirstControl(last))
            return true;
        if (window) {
            window->setFocus(last ? Qt::BacktabFocusReason : Qt::TabFocusReason);
            return true;
        }
        if (page) {
            page->setFocus();
            return true;
        }
        return false;
    };
    if (!backward) {
        if (f == 0 && m_bShowRows)
            return FocusRowStrip();
        if (f == 1 || f == 0) {
            if (tabsUsable)
                return FocusTabStrip();
            return toPage(false);
        }
        if (f == 2)
            return toPage(false);
        return false;
    }
    if (f == 0 && toPage(true))
        return true;
    if (f == 0 || f == 3) {
        if (tabsUsable)
            return FocusTabStrip();
        return m_bShowRows && FocusRowStrip();
    }
    if (f == 2)
        return m_bShowRows && FocusRowStrip();
    return false;
}

// Keeps the rows clear of a tab strip that stands at right angles to them, when m_bNoRowIndent is
// on. With row side 1 and tab side 3, a gap of 2 and a thickness of 20 give a begin margin of 22;
// tab side 4 puts it at the end instead. Strips on parallel sides give 0 and 0. The store's
// thickness is used, with a default while it has none.
void CCtrlTab2D::UpdateRowMargins()
{
    int begin = 0;
    int end = 0;
    if (m_bNoRowIndent && m_bShowTabs) {
        const int g = m_nTabGap;
        const int t = m_tabStore->controlInfo().thickness > 0 ? m_tabStore->controlInfo().thickness
                                                              : m_nDefaultRowHeight;
        const bool rowAcross = m_nRowSide == 1 || m_nRowSide == 2;
        if (rowAcross) {
            begin += m_nTabSide == 3 ? g + t : 0;
            end += m_nTabSide == 4 ? g + t : 0;
        } else {
            begin += m_nTabSide == 1 ? g + t : 0;
            end += m_nTabSide == 2 ? g + t : 0;
        }
    }
    m_rowStrip->setTabsetMargins(begin, end);
}

// Computes the areas of strips and page and applies them; negative sizes stand for the widget's
// own. While locked it does nothing, so whoever unlocks has to call it. The tab strip shows only
// with a current row.
void CCtrlTab2D::RecalcLayout(int width, int height)
{
    if (m_bLayoutLocked)
        return;
    Tab2DLayoutInput in;
    in.width = width < 0 ? this->width() : width;
    in.height = height < 0 ? this->height() : height;
    in.rowSide = m_nRowSide;
    in.tabSide = m_nTabSide;
    in.showRows = m_bShowRows;
    in.showTabs = m_bShowTabs;
    const bool sideTabs = m_nTabSide == 3 || m_nTabSide == 4;
    const CCtrlSftTab *measured = sideTabs && !m_bMeasureStore ? m_tabStrip : m_tabStore;
    in.tabThickness = measured->controlInfo().thickness;
    in.rowThickness = m_rowStrip->controlInfo().thickness;
    in.defaultThickness = m_nDefaultRowHeight;
    in.rowOffset = m_nRowOffset;
    in.tabGap = m_nTabGap;
    in.noRowIndent = m_bNoRowIndent;
    m_layout = computeTab2DLayout(in);
    m_rowStrip->setVisible(m_bShowRows);
    m_rowStrip->setGeometry(m_layout.row.toQRect());
    m_tabStrip->setVisible(m_bShowTabs && m_nCurRow >= 0);
    m_tabStrip->setGeometry(m_layout.tab.toQRect());
    placeContent(m_nCurRow, m_nCurTab);
    update();
}

// Holds back painting and layout together. The lock is a flag and not a count: the first
// SetRedraw(true) ends it and then does the layout that was put off.
void CCtrlTab2D::SetRedraw(bool on)
{
    for (QWidget *w : { static_cast<QWidget *>(m_rowStrip), static_cast<QWidget *>(m_tabStrip),
             static_cast<QWidget *>(m_tabStore) })
        w->setUpdatesEnabled(on);
    m_bLayoutLocked = !on;
    if (on)
        RecalcLayout();
}

void CCtrlTab2D::ShowRowStrip(bool show)
{
    if (m_bShowRows == show)
        return;
    m_bShowRows = show;
    UpdateRowMargins();
    RecalcLayout();
}

void CCtrlTab2D::ShowTabStrip(bool show)
{
    if (m_bShowTabs == show)
        return;
    m_bShowTabs = show;
    UpdateRowMargins();
    RecalcLayout();
}

// Takes the style indexes 0 to 35 and refuses others without a change. A style whose side is 0
// counts as side 1. The margins come before the layout because they depend on the sides.
bool CCtrlTab2D::SetRowStyle(int style)
{
    if (style < 0 || style > 35)
        return false;
    m_nRowStyle = style;
    m_nRowSide = pf::ui::GetTabStyleSide(style);
    if (m_nRowSide == 0)
        m_nRowSide = 1;
    m_rowStrip->SetStyle(style);
    UpdateRowMargins();
    RecalcLayout();
    return true;
}

// The store must change with the visible strip, or its thickness, which the margins and the layout
// use, would belong to the old style.
bool CCtrlTab2D::SetTabStyle(int style)
{
    if (style < 0 || style > 35)
        return false;
    m_nTabStyle = style;
    m_nTabSide = pf::ui::GetTabStyleSide(style);
    if (m_nTabSide == 0)
        m_nTabSide = 1;
    m_tabStrip->SetStyle(style);
    m_tabStore->SetStyle(style);
    UpdateRowMargins();
    RecalcLayout();
    return true;
}

bool CCtrlTab2D::SetRowStripStyle(int family, int side, int variant)
{
    return SetRowStyle(pf::ui::GetTabStyleIndex(family, side, variant));
}

bool CCtrlTab2D::SetTabStripStyle(int family, int side, int variant)
{
    return SetTabStyle(pf::ui::GetTabStyleIndex(family, side, variant));
}

// Colours are stored with red in the lowest byte: 0x00FF8000 gives red 0, green 128, blue 255. -1
// stands for the palette's button colour, and otherwise the top byte is ignored.
QColor CCtrlTab2D::color(i32 ref, const QPalette &palette)
{
    if (ref == -1)
        return palette.color(QPalette::Button);
    const u32 v = u32(ref);
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

QImage CCtrlTab2D::tile(const CGuid &id) const
{
    return TabBitmap(id);
}

// Fills an area with the tile, or with the colour when there is no tile. An area that begins 60
// pixels to the right of its anchor starts 60 pixels into the tile grid.
void CCtrlTab2D::paintArea(QPainter &p, const WinRect &area, const WinRect &anchor, const QImage &t, i32 c)
{
    if (area.isEmpty())
        return;
    const QRect r = area.toQRect();
    if (!t.isNull() && t.width() > 0 && t.height() > 0) {
        // The tile grid is anchored at the strip, so the pattern runs on
        // from the strip into the area.
        p.drawTiledPixmap(r, QPixmap::fromImage(t), QPoint(r.left() - anchor.left, r.top() - anchor.top));
        return;
    }
    p.fillRect(r, color(c, palette()));
}

// Paints what the strips leave free. In mode 0 the page takes the look of the current tab, in mode
// 1 that of the current row, in mode 2 its own, and in any other the button colour.
void CCtrlTab2D::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Page area.
    const WinRect &page = m_layout.page;
    switch (m_nPageMode) {
    case 0:
    case 1: {
        const bool rows = m_nPageMode == 1;
        i32 own = -1;
        if (!rows && m_nCurRow >= 0 && m_nCurTab >= 0) {
            CtrlTabInfo info;
            info.mask = CtrlTabInfo::Color80;
            m_tabStore->GetTabInfo(m_rows[m_nCurRow]->first + m_nCurTab, &info);
            own = info.colors[2];
        } else if (rows && m_nCurRow >= 0) {
            CtrlTabInfo info;
            info.mask = CtrlTabInfo::Color80;
            m_rowStrip->GetTabInfo(m_nCurRow, &info);
            own = info.colors[2];
        }
        // The tab's or row's own colour comes before the active bitmap, and that before the shared
        // active colour, which also fills in when the bitmap is missing.
        if (own != -1)
            paintArea(p, page, page, {}, own);
        else if (rows ? m_bRowUsesActive : m_bTabUsesActive)
            paintArea(p, page, page, tile(rows ? m_idRowActive : m_idTabActive),
                rows ? m_crRowActive : m_crTabActive);
        else
            paintArea(p, page, page, {}, rows ? m_crRowActive : m_crTabActive);
        break;
    }
    case 2:
        paintArea(p, page, page, m_bPageUsesBitmap ? tile(m_idPage) : QImage(), m_crPage);
        break;
    default:
        paintArea(p, page, page, {}, -1);
        break;
    }
    const QImage rowTile = m_bRowUsesInactive ? tile(m_idRowInactive) : QImage();
    paintArea(p, m_layout.rowArea, m_layout.row, rowTile, m_crRowInactive);
    paintArea(p, m_layout.tabArea, m_layout.tab, m_bTabUsesInactive ? tile(m_idTabInactive) : QImage(),
        m_crTabInactive);
    // The corner belongs to the row strip: it has the same tile and the same anchor, so the
    // pattern runs on without a seam.
    paintArea(p, m_layout.corner, m_layout.row, rowTile, m_crRowInactive);
}

void CCtrlTab2D::resizeEvent(QResizeEvent *)
{
    RecalcLayout();
}

// A click takes the focus only if the low byte of the flags is not 0: the left button then does
// so, the right one only when 0x10000000 is set as well.
void CCtrlTab2D::mousePressEvent(QMouseEvent *event)
{
    if ((m_nFocusFlags & 0xFF) != 0
        && (event->button() == Qt::LeftButton
            || (event->button() == Qt::RightButton && (m_nFocusFlags & 0x10000000))))
        setFocus(Qt::MouseFocusReason);
    QWidget::mousePressEvent(event);
}

void CCtrlTab2D::focusInEvent(QFocusEvent *event)
{
    // Focus that reaches the control is handed to the row strip, unless the flags are 0 or
    // m_bFocusParent keeps it here.
    if (m_nFocusFlags != 0 && !m_bFocusParent)
        m_rowStrip->setFocus(event->reason());
}

void CCtrlTab2D::applyTabStrips(const std::function<void(CCtrlSftTab *)> &change)
{
    change(m_tabStrip);
    change(m_tabStore);
}

void CCtrlTab2D::SetPageBackgroundMode(int mode)
{
    if (m_nPageMode == mode)
        return;
    m_nPageMode = mode;
    update(m_layout.page.toQRect());
}

void CCtrlTab2D::SetPageColor(i32 color)
{
    if (m_crPage == color)
        return;
    m_crPage = color;
    update(m_layout.page.toQRect());
}

void CCtrlTab2D::SetPageUsesBitmap(bool on)
{
    if (m_bPageUsesBitmap == on)
        return;
    m_bPageUsesBitmap = on;
    update(m_layout.page.toQRect());
}

void CCtrlTab2D::SetPageBitmap(const CGuid &id)
{
    if (SetBitmapIdRef(m_idPage, id) && m_bPageUsesBitmap)
        update(m_layout.page.toQRect());
}

// The id is kept here as well as in the strip, because paintEvent tiles the row area and the
// corner with it next to the strip.
void CCtrlTab2D::SetRowInactiveBitmap(const CGuid &id)
{
    if (SetBitmapIdRef(m_idRowInactive, id)) {
        m_rowStrip->SetInactiveBitmap(id);
        update();
    }
}

void CCtrlTab2D::SetRowUsesInactiveBitmap(bool on)
{
    if (m_bRowUsesInactive == on)
        return;
    m_bRowUsesInactive = on;
    m_rowStrip->SetUseInactiveBitmap(on);
    update();
}

void CCtrlTab2D::SetRowInactiveColor(i32 c)
{
    if (m_crRowInactive == c)
        return;
    m_crRowInactive = c;
    m_rowStrip->SetInactiveColor(c);
    update();
}

void CCtrlTab2D::SetRowActiveBitmap(const CGuid &id)
{
    if (SetBitmapIdRef(m_idRowActive, id)) {
        m_rowStrip->SetActiveBitmap(id);
        update();
    }
}

void CCtrlTab2D::SetRowUsesActiveBitmap(bool on)
{
    if (m_bRowUsesActive == on)
        return;
    m_bRowUsesActive = on;
    m_rowStrip->SetUseActiveBitmap(on);
    update();
}

void CCtrlTab2D::SetRowActiveColor(i32 c)
{
    if (m_crRowActive == c)
        return;
    m_crRowActive = c;
    m_rowStrip->SetActiveColor(c);
    update();
}

void CCtrlTab2D::SetTabInactiveBitmap(const CGuid &id)
{
    if (SetBitmapIdRef(m_idTabInactive, id)) {
        applyTabStrips([&](CCtrlSftTab *s) { s->SetInactiveBitmap(id); });
        update();
    }
}

void CCtrlTab2D::SetTabUsesInactiveBitmap(bool on)
{
    if (m_bTabUsesInactive == on)
        return;
    m_bTabUsesInactive = on;
    applyTabStrips([&](CCtrlSftTab *s) { s->SetUseInactiveBitmap(on); });
    update();
}

void CCtrlTab2D::SetTabInactiveColor(i32 c)
{
    if (m_crTabInactive == c)
        return;
    m_crTabInactive = c;
    applyTabStrips([&](CCtrlSftTab *s) { s->SetInactiveColor(c); });
    update();
}

void CCtrlTab2D::SetTabActiveBitmap(const CGuid &id)
{
    if (SetBitmapIdRef(m_idTabActive, id)) {
        applyTabStrips([&](CCtrlSftTab *s) { s->SetActiveBitmap(id); });
        update();
    }
}

void CCtrlTab2D::SetTabUsesActiveBitmap(bool on)
{
    if (m_bTabUsesActive == on)
        return;
    m_bTabUsesActive = on;
    applyTabStrips([&](CCtrlSftTab *s) { s->SetUseActiveBitmap(on); });
    update();
}

// The active colour can also be the page's colour in mode 0, so the whole widget is repainted and
// not just the strip.
void CCtrlTab2D::SetTabActiveColor(i32 c)
{
    if (m_crTabActive == c)
        return;
    m_crTabActive = c;
    applyTabStrips([&](CCtrlSftTab *s) { s->SetActiveColor(c); });
    update();
}

void CCtrlTab2D::SetRowOffset(int offset)
{
    if (m_nRowOffset == offset)
        return;
    m_nRowOffset = offset;
    RecalcLayout();
}

void CCtrlTab2D::SetTabGap(int gap)
{
    if (m_nTabGap == gap)
        return;
    m_nTabGap = gap;
    UpdateRowMargins();
    RecalcLayout();
}

// Writes the current look into the record. The counts on the record's old ids are released first
// and counts on the new ones taken at the end, so the record holds its five ids until releaseRefs.
// A record filled before can therefore be passed again.
void CCtrlTab2D::GetAppearance(CtrlTab2DAppearance *r) const
{
    r->releaseRefs();
    r->pageMarginX = m_nMarginX;
    r->pageMarginY = m_nMarginY;
    r->pageMode = m_nPageMode;
    r->pageColor = m_crPage;
    r->pageUsesBitmap = m_bPageUsesBitmap;
    r->rowUsesInactiveBitmap = m_bRowUsesInactive;
    r->rowUsesActiveBitmap = m_bRowUsesActive;
    r->rowThirdColor = m_rowStrip->thirdColor();
    r->rowInactiveColor = m_crRowInactive;
    r->rowActiveColor = m_crRowActive;
    for (int i = 0; i < 4; ++i) {
        r->rowDefaultColors[i] = m_rowStrip->defaultColor(i);
        r->tabDefaultColors[i] = m_tabStrip->defaultColor(i);
    }
    r->rowStyle = m_nRowStyle;
    r->rowShown = m_bShowRows;
    r->rowOffset = m_nRowOffset;
    r->noRowIndent = m_bNoRowIndent;
    const pf::ui::TabControlInfo rowInfo = m_rowStrip->controlInfo();
    r->rowKitField48 = rowInfo.kitField48;
    r->rowKitField82 = pf::i16(rowInfo.hotTracking);
    r->rowFont = m_rowStrip->logFont();
    r->rowImagePlacement = m_rowStrip->imagePlacement();
    // The row margins are derived from the tab strip by UpdateRowMargins, so they are stored as 0
    // and SetAppearance does not read them.
    r->rowBeginMargin = 0;
    r->rowEndMargin = 0;
    r->tabThirdColor = m_tabStrip->thirdColor();
    r->tabInactiveColor = m_crTabInactive;
    r->tabActiveColor = m_crTabActive;
    r->tabUsesInactiveBitmap = m_bTabUsesInactive;
    r->tabUsesActiveBitmap = m_bTabUsesActive;
    r->tabStyle = m_nTabStyle;
    r->tabShown = m_bShowTabs;
    r->tabGap = m_nTabGap;
    const pf::ui::TabControlInfo tabInfo = m_tabStrip->controlInfo();
    r->tabKitField48 = tabInfo.kitField48;
    r->tabKitField82 = pf::i16(tabInfo.hotTracking);
    r->tabFont = m_tabStrip->logFont();
    r->tabImagePlacement = m_tabStrip->imagePlacement();
    r->tabBeginMargin = tabInfo.beginMargin;
    r->tabEndMargin = tabInfo.endMargin;
    r->pageBitmap = m_idPage;
    r->rowInactiveBitmap = m_idRowInactive;
    r->rowActiveBitmap = m_idRowActive;
    r->tabInactiveBitmap = m_idTabInactive;
    r->tabActiveBitmap = m_idTabActive;
    for (const CGuid *id : { &r->pageBitmap, &r->rowInactiveBitmap, &r->rowActiveBitmap,
             &r->tabInactiveBitmap, &r->tabActiveBitmap })
        AddBitmapIdRef(*id);
}

// Applies a record setting by setting. The layout is locked meanwhile, since a style change would
// otherwise lay out a half-set control; margins and layout follow once at the end. keepStyles
// leaves both strip styles alone, keepVisibility leaves which strips are shown.
bool CCtrlTab2D::SetAppearance(const CtrlTab2DAppearance &r, bool keepStyles, bool keepVisibility)
{
    m_nMarginX = r.pageMarginX;
    m_nMarginY = r.pageMarginY;
    SetPageBackgroundMode(r.pageMode);
    SetPageColor(r.pageColor);
    SetPageBitmap(r.pageBitmap);
    SetPageUsesBitmap(r.pageUsesBitmap != 0);
    // The former lock is put back at the end and not just cleared, so inside SetRedraw(false) the
    // layout stays off.
    const bool layoutWas = m_bLayoutLocked;
    m_bLayoutLocked = true;
    if (!keepStyles) {
        if (m_nRowStyle != r.rowStyle)
            SetRowStyle(r.rowStyle);
        if (m_nTabStyle != r.tabStyle)
            SetTabStyle(r.tabStyle);
    }
    if (!keepVisibility) {
        m_bShowRows = r.rowShown != 0;
        m_bShowTabs = r.tabShown != 0;
    }
    m_rowStrip->setUpdatesEnabled(false);
    SetRowInactiveBitmap(r.rowInactiveBitmap);
    SetRowActiveBitmap(r.rowActiveBitmap);
    SetRowUsesInactiveBitmap(r.rowUsesInactiveBitmap != 0);
    SetRowUsesActiveBitmap(r.rowUsesActiveBitmap != 0);
    SetRowInactiveColor(r.rowInactiveColor);
    SetRowActiveColor(r.rowActiveColor);
    if (m_rowStrip->thirdColor() != r.rowThirdColor)
        m_rowStrip->SetThirdColor(r.rowThirdColor);
    m_nRowOffset = r.rowOffset;
    m_bNoRowIndent = r.noRowIndent != 0;
    const pf::ui::TabControlInfo rowInfo = m_rowStrip->controlInfo();
    if (rowInfo.kitField48 != r.rowKitField48)
        m_rowStrip->SetKitField48(r.rowKitField48);
    if (pf::i16(rowInfo.hotTracking) != r.rowKitField82)
        m_rowStrip->SetKitField82(r.rowKitField82);
    if (!(m_rowStrip->logFont() == r.rowFont))
        m_rowStrip->SetLogFont(r.rowFont);
    m_rowStrip->SetImageValue(r.rowImageValue);
    if (m_rowStrip->imagePlacement() != r.rowImagePlacement)
        m_rowStrip->SetImagePlacement(r.rowImagePlacement);
    for (int i = 0; i < 4; ++i) {
        if (m_rowStrip->defaultColor(i) != r.rowDefaultColors[i])
            m_rowStrip->SetDefaultColor(i, r.rowDefaultColors[i]);
    }
    m_rowStrip->setUpdatesEnabled(true);

    m_tabStrip->setUpdatesEnabled(false);
    SetTabInactiveBitmap(r.tabInactiveBitmap);
    SetTabActiveBitmap(r.tabActiveBitmap);
    SetTabUsesInactiveBitmap(r.tabUsesInactiveBitmap != 0);
    SetTabUsesActiveBitmap(r.tabUsesActiveBitmap != 0);
    SetTabInactiveColor(r.tabInactiveColor);
    SetTabActiveColor(r.tabActiveColor);
    // The visible strip is the one compared, while the change goes to both; this works as long as
    // the two are kept alike.
    if (m_tabStrip->thirdColor() != r.tabThirdColor)
        applyTabStrips([&](CCtrlSftTab *s) { s->SetThirdColor(r.tabThirdColor); });
    m_nTabGap = r.tabGap;
    const pf::ui::TabControlInfo tabInfo = m_tabStrip->controlInfo();
    if (tabInfo.kitField48 != r.tabKitField48)
        applyTabStrips([&](CCtrlSftTab *s) { s->SetKitField48(r.tabKitField48); });
    if (pf::i16(tabInfo.hotTracking) != r.tabKitField82)
        applyTabStrips([&](CCtrlSftTab *s) { s->SetKitField82(r.tabKitField82); });
    if (!(m_tabStrip->logFont() == r.tabFont)) {
        applyTabStrips([&](CCtrlSftTab *s) { s->SetLogFont(r.tabFont); });
        m_font = pf::ui::fontFromLogFont(r.tabFont);
    }
    applyTabStrips([&](CCtrlSftTab *s) { s->SetImageValue(r.tabImageValue); });
    if (m_tabStrip->imagePlacement() != r.tabImagePlacement)
        applyTabStrips([&](CCtrlSftTab *s) { s->SetImagePlacement(r.tabImagePlacement); });
    if (tabInfo.beginMargin != r.tabBeginMargin || tabInfo.endMargin != r.tabEndMargin)
        applyTabStrips([&](CCtrlSftTab *s) { s->setTabsetMargins(r.tabBeginMargin, r.tabEndMargin); });
    for (int i = 0; i < 4; ++i) {
        if (m_tabStrip->defaultColor(i) != r.tabDefaultColors[i]) {
            applyTabStrips([&](CCtrlSftTab *s) { s->SetDefaultColor(i, r.tabDefaultColors[i]); });
            update(m_layout.page.toQRect());
        }
    }
    m_tabStrip->setUpdatesEnabled(true);
    m_bLayoutLocked = layoutWas;
    UpdateRowMargins();
    RecalcLayout();
    return true;
}

void CCtrlTab2D::SetRowThirdColor(i32 c)
{
    if (m_rowStrip->thirdColor() != c)
        m_rowStrip->SetThirdColor(c);
}

void CCtrlTab2D::SetTabThirdColor(i32 c)
{
    if (m_tabStrip->thirdColor() != c)
        applyTabStrips([&](CCtrlSftTab *s) { s->SetThirdColor(c); });
}

void CCtrlTab2D::SetRowFont(const pf::ui::LogFont &font)
{
    if (m_rowStrip->logFont() == font)
        return;
    m_rowStrip->SetLogFont(font);
    UpdateRowMargins();
    RecalcLayout();
}

void CCtrlTab2D::SetTabFont(const pf::ui::LogFont &font)
{
    if (m_tabStrip->logFont() == font)
        return;
    applyTabStrips([&](CCtrlSftTab *s) { s->SetLogFont(font); });
    m_font = pf::ui::fontFromLogFont(font);
    UpdateRowMargins();
    RecalcLayout();
}

void CCtrlTab2D::SetTabBeginMargin(int margin)
{
    if (m_tabStrip->controlInfo().beginMargin == margin)
        return;
    applyTabStrips([&](CCtrlSftTab *s) { s->SetBeginMargin(margin); });
    m_tabStrip->repaint();
}

void CCtrlTab2D::SetTabEndMargin(int margin)
{
    if (m_tabStrip->controlInfo().endMargin == margin)
        return;
    applyTabStrips([&](CCtrlSftTab *s) { s->SetEndMargin(margin); });
    m_tabStrip->repaint();
}

void CCtrlTab2D::SetTabImageValue(int value)
{
    applyTabStrips([&](CCtrlSftTab *s) { s->SetImageValue(value); });
    RecalcLayout();
}

void CCtrlTab2D::SetTabImagePlacement(int code)
{
    if (m_tabStrip->imagePlacement() == code)
        return;
    applyTabStrips([&](CCtrlSftTab *s) { s->SetImagePlacement(code); });
    UpdateRowMargins();
    RecalcLayout();
}

void CCtrlTab2D::SetTabKitField48(int value)
{
    if (m_tabStrip->controlInfo().kitField48 != value)
        applyTabStrips([&](CCtrlSftTab *s) { s->SetKitField48(value); });
}

// The strip reports this field as hotTracking, and it is compared as a 16-bit value, the form in
// which GetAppearance stores it.
void CCtrlTab2D::SetTabKitField82(int value)
{
    if (pf::i16(m_tabStrip->controlInfo().hotTracking) != value)
        applyTabStrips([&](CCtrlSftTab *s) { s->SetKitField82(value); });
}

void CCtrlTab2D::SetTabControlInfo(const pf::ui::TabControlInfo &info)
{
    // The template's style stays the tab style.
    pf::ui::TabControlInfo t = info;
    t.style = m_nTabStyle;
    t.kitField24 = 0;
    applyTabStrips([&](CCtrlSftTab *s) { s->setControlInfo(t); });
    UpdateRowMargins();
    RecalcLayout();
}

void CCtrlTab2D::SetRowControlInfo(const pf::ui::TabControlInfo &info)
{
    pf::ui::TabControlInfo t = info;
    t.style = m_nRowStyle;
    m_rowStrip->setControlInfo(t);
    RecalcLayout();
}

// Returns how many of the three strips took the new bitmap, 0 to 3, and repaints the areas of this
// widget that go with them. The page follows the row strip in mode 1 and the tab strips in mode 0;
// its own bitmap is checked apart and not counted.
int CCtrlTab2D::OnBitmapReplaced(const CGuid &id)
{
    int took = 0;
    const int row = m_rowStrip->OnBitmapReplaced(id);
    if (row) {
        took += 1;
        update(m_layout.rowArea.toQRect());
        update(m_layout.corner.toQRect());
        if (m_nPageMode == 1)
            update(m_layout.page.toQRect());
    }
    for (CCtrlSftTab *s : { m_tabStrip, m_tabStore }) {
        if (s->OnBitmapReplaced(id))
            ++took;
    }
    if (took > (row ? 1 : 0)) {
        update(m_layout.tabArea.toQRect());
        if (m_nPageMode == 0)
            update(m_layout.page.toQRect());
    }
    if (m_bPageUsesBitmap && m_idPage == id)
        update(m_layout.page.toQRect());
    return took;
}

// Only the current row has tabs on screen, so for other rows there is nothing to draw.
void CCtrlTab2D::RedrawTab(int row, int tab)
{
    if (row == m_nCurRow && tab >= 0 && tab < m_tabStrip->count())
        m_tabStrip->update(m_tabStrip->tabRect(tab));
}

void CCtrlTab2D::RedrawAllTabs()
{
    m_rowStrip->update();
    m_tabStrip->update();
}
