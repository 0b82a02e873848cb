/*
 * Runs a dialog built around a two-level tab control, with a row of buttons below and optional
 * side hosts, title and toolbar. Rows and pages are recorded in m_rows first; the first show
 * builds the remaining windows and replays the records into the container. From then on insertions
 * and removals go to both, so a row or tab index must mean the same in each. Selection questions
 * come back from the container through its m_pDlg link and are put to the pages. OK, Cancel and
 * the window's close button go through accept or reject, which end in finish. An application-wide
 * event filter feeds the message hook and drives the Tab key.
 */
#include "desktop/controls/CtrlTab2DDlg.h"

#include "desktop/controls/CtrlTab2DDlgPage.h"
#include "platform/ui/ControlId.h"
#include "platform/ui/ModalResponder.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/VrDesktop.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QToolBar>
#include <qdrawutil.h>

#include <algorithm>

namespace {

// The edges' widths: a host's raised edge, the tab control's two.
constexpr int kHostEdge = 2;
// Two nested panels of 2 pixels each; paintEvent insets the inner one by 2, so the three numbers
// must change together.
constexpr int kTabEdge = 4;

// The values are the order of the Tab cycle, modulo 8. kOk to kHelp must stay consecutive, because
// elementOf and focusElement turn them into array indexes by adding or subtracting kOk.
constexpr int kLeftHost = 0, kContainer = 1, kRightHost = 2, kOk = 3, kCancel = 4, kApply = 5, kUndo = 6,
              kHelp = 7;

// Limits captions and tool tips to 259 characters: a text of 300 loses its last 41, a shorter one
// comes back unchanged.
QString cut(const QString &text)
{
    return text.left(259);
}

QString buttonTip(int id)
{
    return CCtrlTab2DDlgPage::toolTipText(id);
}

} // namespace

void CCtrlTab2DDlgCont::OnRowChanged(int row)
{
    if (m_pDlg)
        m_pDlg->pageChanged();
}

// The answer decides whether the container goes on with the change. Without a dialog attached
// nothing is asked and the change is allowed; OnTabChanging works the same way.
bool CCtrlTab2DDlgCont::OnRowChanging(int row)
{
    return m_pDlg ? m_pDlg->canChangeRow(row) : true;
}

void CCtrlTab2DDlgCont::OnTabChanged(int row, int tab)
{
    if (m_pDlg)
        m_pDlg->pageChanged();
}

bool CCtrlTab2DDlgCont::OnTabChanging(int row, int tab)
{
    return m_pDlg ? m_pDlg->canChangeTab(row, tab) : true;
}

CWnd_ChildHost::CWnd_ChildHost(QWidget *parent)
    : QWidget(parent)
{
    // The host can be reached with the Tab key but does not take the focus from a mouse click;
    // focusInEvent then hands the focus to the child.
    setFocusPolicy(Qt::TabFocus);
}

// Shows a window inside the host, filling it. The previous child is hidden but neither deleted nor
// reparented, so it stays a child widget of the host. Null leaves the host empty.
void CWnd_ChildHost::SetChild(QWidget *child)
{
    if (m_child && m_child != child)
        m_child->hide();
    m_child = child;
    if (!child)
        return;
    child->setParent(this);
    child->setGeometry(rect());
    // setParent hides a widget, so it has to be shown again even if it was visible before.
    child->show();
}

// True for the host itself as well as for its descendants, since isAncestorOf does not count a
// widget as its own ancestor.
bool CWnd_ChildHost::ContainsFocus() const
{
    const QWidget *f = QApplication::focusWidget();
    return f && (f == this || isAncestorOf(f));
}

void CWnd_ChildHost::resizeEvent(QResizeEvent *)
{
    if (m_child)
        m_child->setGeometry(rect());
}

void CWnd_ChildHost::focusInEvent(QFocusEvent *event)
{
    if (m_child)
        m_child->setFocus(event->reason());
}

// Creates just the buttons and the hidden, empty container. The separator, the hosts and the title
// wait for OnInitDialog, so code that may run earlier has to test those pointers for null.
CCtrlTab2DDlg::CCtrlTab2DDlg(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("External Title"));
    auto button = [this](int id, const QString &text) {
        auto *b = new QPushButton(text, this);
        pf::ui::setControlId(b, id);
        // Push buttons in a QDialog are auto-default, which would let a focused button take over
        // Enter; with it off, OK remains the default button.
        b->setAutoDefault(false);
        b->setToolTip(buttonTip(id));
        return b;
    };
    m_btnUndo = button(idUndo, QStringLiteral("&Undo"));
    m_btnApply = button(idApply, QStringLiteral("&Apply"));
    m_btnHelp = button(idHelp, QStringLiteral("Help"));
    m_btnCancel = button(IDCANCEL, QStringLiteral("Cancel"));
    m_btnOk = button(IDOK, QStringLiteral("OK"));
    m_btnOk->setDefault(true);
    connect(m_btnOk, &QPushButton::clicked, this, &CCtrlTab2DDlg::accept);
    connect(m_btnCancel, &QPushButton::clicked, this, &CCtrlTab2DDlg::reject);
    connect(m_btnApply, &QPushButton::clicked, this, &CCtrlTab2DDlg::OnApply);
    connect(m_btnUndo, &QPushButton::clicked, this, &CCtrlTab2DDlg::OnUndo);
    // Help does nothing in the dialog itself.
    m_container = new CCtrlTab2DDlgCont(this);
    pf::ui::setControlId(m_container, idContainer);
    m_container->m_pDlg = this;
    m_container->hide();
}

// Stops the event filter first, so that input no longer reaches the hook while the pages are being
// taken down, and marks the dialog busy, which keeps KickIdle and OnApply from touching them. The
// pages go here, while the dialog's members still exist; the container itself is deleted later by
// the QWidget destructor.
CCtrlTab2DDlg::~CCtrlTab2DDlg()
{
    qApp->removeEventFilter(this);
    m_bBusy = true;
    // The pages end through their own DestroyPage; the records only point.
    m_container->RemoveAll(true, false);
    // Still set if finish did not use it, as after a modal run or when the dialog is destroyed
    // without being closed.
    if (ClosedCallback) {
        auto cb = std::move(ClosedCallback);
        ClosedCallback = nullptr;
        cb(CallbackData);
    }
    if (PostNcDestroyCallback)
        PostNcDestroyCallback(CallbackData);
}

int CCtrlTab2DDlg::pageCount(int row) const
{
    return row >= 0 && row < rowCount() ? int(m_rows[row].pages.size()) : 0;
}

// Builds the strip's record for a row or a tab. The tool tip bit is set just for a non-empty text,
// and colors[2] is filled only for late insertions.
CtrlTabInfo CCtrlTab2DDlg::tabInfo(const QString &caption, const QString &toolTip, bool late) const
{
    CtrlTabInfo info;
    info.mask = CtrlTabInfo::Text | 0x3E0;
    info.text = caption;
    if (!toolTip.isEmpty()) {
        info.mask |= CtrlTabInfo::ToolTip;
        info.toolTip = toolTip;
    }
    if (late) {
        // Inserted while the dialog shows: the face colour, lightened.
        const QColor face = palette().color(QPalette::Button);
        // Adds 40 to each channel and stops at 255, so a channel cannot spill into the next one:
        // 192 becomes 232, while 240 would give 280 and becomes 255. Red goes into the low byte,
        // as COLORREF wants it.
        auto light = [](int c) { return c + 40 > 255 ? 255 : c + 40; };
        info.colors[2] = pf::i32(light(face.red()) | light(face.green()) << 8 | light(face.blue()) << 16);
    }
    return info;
}

// Links a page to the dialog before it is inserted in the container. The hook and its data are
// copied at this moment, so a MessageHook set later does not reach pages already linked, though
// eventFilter does use the new one.
void CCtrlTab2DDlg::hookPage(CCtrlTab2DDlgPage *page)
{
    page->m_pDlg = this;
    if (MessageHook) {
        auto hook = MessageHook;
        void *data = CallbackData;
        page->m_pfnMsgHook
            = [hook, data](pf::u32, QEvent *e, CCtrlTab2DDlgPage *p) { return hook(data, e, p); };
    }
}

// Installed on the application, so it sees events for all objects in the process. Anything but
// keyboard and mouse button input for this dialog or its descendants is passed on at once; the
// cast also drops objects that are not widgets, such as the QWindow that receives input first.
bool CCtrlTab2DDlg::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    const bool input = type == QEvent::KeyPress || type == QEvent::KeyRelease
        || type == QEvent::ShortcutOverride || type == QEvent::MouseButtonPress
        || type == QEvent::MouseButtonRelease || type == QEvent::MouseButtonDblClick;
    auto *w = qobject_cast<QWidget *>(watched);
    if (!input || !w || (w != this && !isAncestorOf(w)))
        return QDialog::eventFilter(watched, event);
    // Walks up from the receiving widget to find the page around it. The page stays null for the
    // buttons, hosts and strips, and the hook is then given the dialog instead.
    CCtrlTab2DDlgPage *page = nullptr;
    for (QWidget *p = w; p && p != this; p = p->parentWidget()) {
        if ((page = qobject_cast<CCtrlTab2DDlgPage *>(p)))
            break;
    }
    if (MessageHook && MessageHook(CallbackData, event, page ? static_cast<QWidget *>(page) : this))
        return true;
    if (type == QEvent::KeyPress) {
        // Tab and Shift+Tab always run the dialog's own cycle, also from
        // controls that would take the key themselves.
        auto *key = static_cast<QKeyEvent *>(event);
        const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
        if (tab && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            // Shift+Tab may arrive as Key_Backtab or as Key_Tab with the Shift modifier; both
            // count as backward. With Ctrl or Alt held the key is not taken here.
            const bool next = key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier);
            if (page)
                page->TabFromControl(next);
            else
                focusNextPrevChild(next);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Adds the row to the records and, once initialised, to the container at the same index. A
// position out of range appends: with 3 rows, -1 and 7 both give 3, and the position used is
// returned.
int CCtrlTab2DDlg::InsertRow(int position, const QString &caption, const QString &toolTip)
{
    if (position < 0 || position > rowCount())
        position = rowCount();
    m_rows.insert(m_rows.begin() + position, RowRecord { cut(caption), cut(toolTip), {} });
    if (m_bInitialised)
        m_container->InsertRow(position, tabInfo(cut(caption), cut(toolTip), true));
    return position;
}

// Answers -1 for an unknown row or a null page; the loops over the records rely on this and call
// the pages without a null test. A position out of range appends, as in InsertRow. Before
// initialisation the page is just recorded and gets hooked in OnInitDialog.
int CCtrlTab2DDlg::InsertPage(
    int row, int position, const QString &caption, const QString &toolTip, CCtrlTab2DDlgPage *page)
{
    if (row < 0 || row >= rowCount() || !page)
        return -1;
    auto &pages = m_rows[row].pages;
    if (position < 0 || position > int(pages.size()))
        position = int(pages.size());
    pages.insert(pages.begin() + position, PageRecord { cut(caption), cut(toolTip), page });
    if (m_bInitialised) {
        hookPage(page);
        m_container->InsertTab(row, position, tabInfo(cut(caption), cut(toolTip), true), page);
    }
    return position;
}

void CCtrlTab2DDlg::SetRowText(int row, const QString &caption, const QString &toolTip)
{
    if (row < 0 || row >= rowCount())
        return;
    m_rows[row].caption = cut(caption);
    m_rows[row].toolTip = cut(toolTip);
    if (m_bInitialised) {
        CtrlTabInfo info;
        // The tool tip bit is set even when the text is empty, so an empty tip is passed on too,
        // unlike in tabInfo.
        info.mask = CtrlTabInfo::Text | CtrlTabInfo::ToolTip;
        info.text = m_rows[row].caption;
        info.toolTip = m_rows[row].toolTip;
        m_container->SetRowInfo(row, info);
    }
}

// Finds the page by its pointer and removes its first occurrence. The row remains, even when it
// has no pages left. Before initialisation only the record goes and destroy has no effect.
bool CCtrlTab2DDlg::RemovePage(CCtrlTab2DDlgPage *page, bool destroy)
{
    for (int r = 0; r < rowCount(); ++r) {
        auto &pages = m_rows[r].pages;
        for (int t = 0; t < int(pages.size()); ++t) {
            if (pages[t].page != page)
                continue;
            // The record goes before RemoveTab, which may destroy the page, so m_rows does not
            // point to a dead page while the container works. r and t still fit the container,
            // which has not changed yet.
            pages.erase(pages.begin() + t);
            if (m_bInitialised)
                m_container->RemoveTab(r, t, destroy);
            return true;
        }
    }
    return false;
}

void CCtrlTab2DDlg::RemoveAllPages(bool destroy)
{
    if (m_bInitialised)
        m_container->RemoveAll(destroy, true);
    m_rows.clear();
}

// Row and tab of the current selection, with -1 for both when no row is current. The tab comes
// from the row's own current tab.
void CCtrlTab2DDlg::GetActivePageIndex(int *row, int *tab) const
{
    *row = m_container->GetCurRow();
    *tab = *row >= 0 ? m_container->GetRowCurTab(*row) : -1;
}

CCtrlTab2DDlgPage *CCtrlTab2DDlg::GetActivePage() const
{
    int row = -1, tab = -1;
    GetActivePageIndex(&row, &tab);
    return m_container->GetTabPage(row, tab);
}

// Marks the dialog as changed and enables Apply and Undo; they go off again after a completed
// OnApply or OnUndo. With noChange the state stays as it is and only the callback is run. The
// answer is the callback's, or 0 without one.
int CCtrlTab2DDlg::SetModified(CCtrlTab2DDlgPage *page, bool noChange)
{
    if (!noChange) {
        m_bModified = true;
        m_btnApply->setEnabled(true);
        m_btnUndo->setEnabled(true);
    }
    return ModifiedCallback ? ModifiedCallback(CallbackData, page) : 0;
}

void CCtrlTab2DDlg::NotifyPageActivation(CCtrlTab2DDlgPage *page, bool activated)
{
    if (PageActivateCallback)
        PageActivateCallback(CallbackData, page, activated);
}

void CCtrlTab2DDlg::SetTitle(const QString &text)
{
    auto *label = qobject_cast<QLabel *>(TitleWindow.data());
    if (!TitleWindow)
        return;
    // A label without a buddy shows '&' as it is: doubling it would show two.
    QString shown;
    // Puts one space before the text to keep it off the label's edge: "General" is shown as "
    // General". An empty text and one that already starts with a space are left alone.
    if (!text.isEmpty() && !text.startsWith(QLatin1Char(' ')))
        shown = QLatin1Char(' ') + text;
    if (label)
        label->setText(shown);
    else
        TitleWindow->setWindowTitle(shown);
}

// Stores the size, which OnInitDialog applies again at the first show, and resizes at once. With
// keepRight the right edge stays put: a window from 100 to 499 made 300 wide moves to left 200.
// The left edge is not allowed below 0, so a wide dialog may still grow to the right.
void CCtrlTab2DDlg::SetSize(int width, int height, bool keepRight)
{
    DialogWidth = width;
    DialogHeight = height;
    const QRect g = geometry();
    int left = g.left();
    if (keepRight)
        left = std::max(0, g.right() + 1 - width);
    setGeometry(left, g.top(), width, height);
}

// Places everything from the dialog's size: the button row from the bottom up, the separator above
// it, then the hosts, the title band and the tab control in the rest. Hosts and separator are
// tested for null because they do not exist before OnInitDialog.
void CCtrlTab2DDlg::RecalcLayout()
{
    const QRect c = rect();
    // A size of -1 means measure: the OK button's hint, at least 75 by 23. The result replaces the
    // -1, so later layouts use the same size.
    if (ButtonWidth == -1 || ButtonHeight == -1) {
        const QSize hint = m_btnOk->sizeHint().expandedTo(QSize(75, 23));
        if (ButtonWidth == -1)
            ButtonWidth = hint.width();
        if (ButtonHeight == -1)
            ButtonHeight = hint.height();
    }
    m_btnOk->setText(OkReadsClose ? pf::StringTable::text(IDS_CLOSE) : pf::StringTable::text(IDS_OK));
    m_btnCancel->setVisible(ShowCancel);
    m_btnApply->setVisible(ShowApply);
    m_btnUndo->setVisible(ShowUndo);
    m_btnHelp->setVisible(ShowHelp);
    if (!m_bModified) {
        m_btnApply->setEnabled(false);
        m_btnUndo->setEnabled(false);
    }
    const int bw = ButtonWidth;
    const int bh = ButtonHeight;
    // QRect's right() and bottom() name the last pixel inside, hence the + 1 wherever an edge is
    // needed.
    const int top = c.bottom() + 1 - MarginBottom - bh;
    int right = c.right() + 1 - MarginRight;
    m_btnOk->setGeometry(right - bw, top, bw, bh);
    right -= bw;
    // Goes leftwards from OK, and a hidden button leaves no hole. With OK's right edge at 500,
    // width 75 and spacing 6, OK starts at 425 and Cancel at 344; without Cancel, Apply gets 344.
    for (QPushButton *b : { m_btnCancel, m_btnApply, m_btnUndo }) {
        // isVisibleTo goes by the button's own state, whether or not the dialog itself is on
        // screen yet.
        if (b->isVisibleTo(this)) {
            right -= ButtonSpacing;
            b->setGeometry(right - bw, top, bw, bh);
            right -= bw;
        }
    }
    m_btnHelp->setGeometry(MarginLeft, top, bw, bh);
    if (m_separator) {
        const int sepBottom = top - SeparatorHeight / 2 - SeparatorGap;
        m_separator->setGeometry(
            MarginLeft, sepBottom - SeparatorHeight, c.width() - MarginLeft - MarginRight, SeparatorHeight);
    }
    // Built from corner points, so the last pixel is included. With the buttons at 400, separator
    // height 2 and gap 4, and content gap 8, the separator covers 393 to 394 and the content ends
    // with pixel 385.
    const QRect content(QPoint(c.left() + MarginLeft, c.top() + MarginTop),
        QPoint(c.right() - MarginRight,
            c.bottom() - MarginBottom - bh - SeparatorHeight - SeparatorGap - ContentGap));
    // A framed window sits inside its edge: the dialog draws the edge.
    const auto place = [](QWidget *w, const QRect &r, bool framed, int edge, QRect *drawn) {
        *drawn = framed ? r : QRect();
        w->setGeometry(framed ? r.adjusted(edge, edge, -edge, -edge) : r);
    };
    // Cleared first, because a host that is now hidden is not placed below and its old edge would
    // still be painted.
    m_tabEdge = m_leftEdge = m_rightEdge = QRect();
    int columnLeft = content.left();
    if (ShowLeftHost && m_leftHost) {
        place(m_leftHost, QRect(content.left(), content.top(), LeftHostWidth, content.height()),
            LeftHostFrame, kHostEdge, &m_leftEdge);
        columnLeft += LeftHostWidth + ColumnGap;
    }
    int below = content.top();
    // The band is as tall as the taller of title and toolbar, and the lower one is centred in it:
    // a title of 20 beside a toolbar of 26 starts 3 pixels down. With ShowTitle off the title
    // window gets height 0.
    if (ShowTitle || Toolbar) {
        int band = ShowTitle ? TitleHeight : 0;
        int titleLeft = columnLeft;
        if (Toolbar) {
            const QSize tb = Toolbar->sizeHint();
            band = std::max(band, tb.height());
            const int y = content.top() + (tb.height() < band ? (band - tb.height()) / 2 : 0);
            Toolbar->setGeometry(columnLeft, y, tb.width(), tb.height());
            titleLeft = columnLeft + tb.width();
        }
        if (TitleWindow) {
            const int h = ShowTitle ? TitleHeight : 0;
            const int y = content.top() + (band > h ? (band - h) / 2 : 0);
            TitleWindow->setGeometry(titleLeft, y, content.right() + 1 - titleLeft, band > h ? h : band);
        }
        below = content.top() + band + TitleGap;
    }
    // The right host starts below the title band, while the left host takes the full content
    // height and pushes the title to the right.
    int tabRight = content.right() + 1;
    if (ShowRightHost && m_rightHost) {
        place(m_rightHost,
            QRect(content.right() + 1 - RightHostWidth, below, RightHostWidth, content.bottom() + 1 - below),
            RightHostFrame, kHostEdge, &m_rightEdge);
        tabRight -= RightHostWidth + ColumnGap;
    }
    place(m_container, QRect(columnLeft, below, tabRight - columnLeft, content.bottom() + 1 - below),
        TabFrame, kTabEdge, &m_tabEdge);
    // The edges are painted by the dialog, not by the framed windows, so moving those does not by
    // itself redraw them.
    update();
}

void CCtrlTab2DDlg::paintEvent(QPaintEvent *event)
{
    QDialog::paintEvent(event);
    QPainter p(this);
    // A host's edge is raised; the tab control's is raised outside and
    // sunken inside.
    for (const QRect &r : { m_leftEdge, m_rightEdge, m_tabEdge })
        if (!r.isEmpty())
            qDrawWinPanel(&p, r, palette(), false);
    if (!m_tabEdge.isEmpty())
        qDrawWinPanel(&p, m_tabEdge.adjusted(2, 2, -2, -2), palette(), true);
}

// Does the first show's work: size and position, the remaining child windows, then the recorded
// rows and pages, and last the starting selection. m_bBusy is set meanwhile so that idle calls and
// OnApply do nothing on a half-built dialog.
bool CCtrlTab2DDlg::OnInitDialog()
{
    m_bBusy = true;
    // Qt placed the window at its first, smaller size: a window nobody
    // placed is centred over its owner at its real size, and every window
    // is kept on the owner's screen.
    const bool placed = testAttribute(Qt::WA_Moved);
    // The moved flag has to be read before this call, because setGeometry sets it itself.
    SetSize(DialogWidth, DialogHeight, false);
    QRect g = frameGeometry();
    const QWidget *owner = parentWidget() ? parentWidget()->window() : nullptr;
    if (!placed && owner)
        g.moveCenter(owner->frameGeometry().center());
    if (const QScreen *screen = owner ? owner->screen() : this->screen()) {
        const QRect area = screen->availableGeometry();
        // Right and bottom are corrected before left and top, so a window too big for the screen
        // keeps its top left corner visible: 2000 wide on a screen from 0 to 1919, it first moves
        // to -80 and then back to 0.
        g.moveRight(std::min(g.right(), area.right()));
        g.moveBottom(std::min(g.bottom(), area.bottom()));
        g.moveLeft(std::max(g.left(), area.left()));
        g.moveTop(std::max(g.top(), area.top()));
    }
    move(g.topLeft());
    if (!Caption.isEmpty())
        setWindowTitle(Caption);
    m_separator = new QFrame(this);
    m_separator->setFrameShape(QFrame::HLine);
    m_separator->setFrameShadow(QFrame::Sunken);
    pf::ui::setControlId(m_separator, idSeparator);
    m_separator->show();
    m_leftHost = new CWnd_ChildHost(this);
    pf::ui::setControlId(m_leftHost, idLeftHost);
    m_rightHost = new CWnd_ChildHost(this);
    pf::ui::setControlId(m_rightHost, idRightHost);
    m_leftHost->setVisible(ShowLeftHost);
    m_rightHost->setVisible(ShowRightHost);
    // The label is made only if no title window was supplied; from here on TitleWindow serves both
    // cases.
    if (ShowTitle && !TitleWindow) {
        m_title = new QLabel(QStringLiteral("This is a Title"), this);
        pf::ui::setControlId(m_title, idTitle);
        m_title->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
        m_title->setAutoFillBackground(true);
        QPalette pal = m_title->palette();
        pal.setColor(QPalette::Window, QColor(128, 128, 128));
        pal.setColor(QPalette::WindowText, palette().color(QPalette::Base));
        m_title->setPalette(pal);
        QFont f = font();
        f.setPixelSize(16);
        f.setWeight(QFont::Bold);
        m_title->setFont(f);
        m_title->show();
        TitleWindow = m_title;
    }
    if (Toolbar) {
        // Reparenting makes the dialog the owner in Qt's sense and hides the toolbar, hence the
        // show that follows.
        Toolbar->setParent(this);
        Toolbar->show();
        connect(Toolbar, &QToolBar::actionTriggered, this, [this](QAction *a) {
            bool ok = false;
            // An action carries its command number as its object name. Names that are not a
            // number, or an action without a name, are ignored.
            const int id = a->objectName().toInt(&ok);
            if (ok && ToolbarCommandCallback)
                ToolbarCommandCallback(CallbackData, id);
        });
    }
    qApp->installEventFilter(this);
    // Once per drained event queue, as a modal loop kicks its idle work.
    if (QAbstractEventDispatcher *d = QAbstractEventDispatcher::instance())
        connect(d, &QAbstractEventDispatcher::aboutToBlock, this, &CCtrlTab2DDlg::KickIdle);
    m_container->m_nFocusFlags = 1;
    m_container->m_bFocusParent = false;
    m_container->SetRowOffset(0);
    m_container->SetTabGap(0);
    m_container->SetPageColor(-1);
    m_container->SetPageBackgroundMode(2);
    m_container->show();
    // Called directly because resizeEvent does no layout until m_bInitialised is set.
    RecalcLayout();
    m_container->SetRowStripStyle(4, 1, 1);
    m_container->SetTabStripStyle(1, 2, 1);
    // Replays the records in order, so that container indexes equal record indexes. Each page is
    // hooked before its tab goes in, as the insertion may already activate it.
    for (int r = 0; r < rowCount(); ++r) {
        m_container->InsertRow(r, tabInfo(m_rows[r].caption, m_rows[r].toolTip, false));
        for (int t = 0; t < int(m_rows[r].pages.size()); ++t) {
            PageRecord &p = m_rows[r].pages[t];
            hookPage(p.page);
            m_container->InsertTab(r, t, tabInfo(p.caption, p.toolTip, false), p.page);
        }
    }
    // Set before the callback runs, so that rows and pages it inserts go straight into the
    // container; the replay above is over and would not pick them up.
    m_bInitialised = true;
    if (InitCallback && !InitCallback(CallbackData)) {
        m_bBusy = false;
        // Closes through finish and not reject, so neither the callbacks that may refuse nor the
        // pages are asked.
        finish(IDCANCEL);
        return false;
    }
    int row = InitialRow;
    int tab = InitialTab;
    // If either index is -1, the container's current row and tab are used, or else the first ones.
    // Otherwise an index that is too large falls back to 0: row 5 of 3 becomes row 0, and the tab
    // is then checked against row 0. With no rows nothing is selected.
    if (row == -1 || tab == -1) {
        row = m_container->GetCurRow();
        if (row < 0 && rowCount() > 0)
            row = 0;
        tab = row >= 0 ? m_container->GetRowCurTab(row) : -1;
        if (tab < 0 && pageCount(row) > 0)
            tab = 0;
    } else {
        if (row >= rowCount())
            row = 0;
        if (tab >= pageCount(row))
            tab = 0;
    }
    if (row >= 0 && tab >= 0 && row < rowCount())
        m_container->SelectTab(row, tab);
    m_bBusy = false;
    return false;
}

void CCtrlTab2DDlg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A dialog that is hidden and shown again keeps its windows and pages; building them twice
    // would insert each tab a second time.
    if (!m_bInitialised)
        OnInitDialog();
}

void CCtrlTab2DDlg::resizeEvent(QResizeEvent *)
{
    if (m_bInitialised)
        RecalcLayout();
}

// The current page may refuse to be left. The target page is asked here only if its row has
// exactly one tab; for other rows canChangeTab asks the page of the tab concerned. Row -1, used
// when closing, involves only the current page.
bool CCtrlTab2DDlg::canChangeRow(int row)
{
    if (CCtrlTab2DDlgPage *cur = GetActivePage()) {
        if (!cur->CanDeactivate())
            return false;
    }
    if (row >= 0 && row < m_container->GetRowCount() && m_container->GetTabCount(row) == 1) {
        if (CCtrlTab2DDlgPage *p = m_container->GetTabPage(row, 0))
            return p->CanActivate();
    }
    return true;
}

bool CCtrlTab2DDlg::canChangeTab(int row, int tab)
{
    CCtrlTab2DDlgPage *cur = GetActivePage();
    if (cur && !cur->CanDeactivate())
        return false;
    if (row >= 0 && tab >= 0) {
        if (CCtrlTab2DDlgPage *p = m_container->GetTabPage(row, tab))
            return p->CanActivate();
    }
    return true;
}

void CCtrlTab2DDlg::pageChanged()
{
    // The focus follows into the new page when it was in the page area.
    if (m_container->GetFocusArea() != 3)
        return;
    CCtrlTab2DDlgPage *p = GetActivePage();
    // A control of the new page that already has the focus keeps it. The page widget itself does
    // not count as its own descendant, so focus resting on it moves on to the first control.
    if (p && !p->isAncestorOf(QApplication::focusWidget()))
        p->FocusFirstControl(false);
}

// Calls OnApply on each recorded page, shown or not, and then the callback. If the callback
// answers false, the modified state and both buttons stay on. After a cancel it does nothing.
void CCtrlTab2DDlg::OnApply()
{
    if (m_bBusy || !m_bModified || m_bCancelled)
        return;
    for (auto &row : m_rows) {
        for (auto &p : row.pages)
            p.page->OnApply();
    }
    if (ApplyCallback && !ApplyCallback(CallbackData))
        return;
    QWidget *f = QApplication::focusWidget();
    // Disabling a focused button makes Qt move the focus by itself, so it is put on Help
    // beforehand. OnUndo does the same.
    if (f == m_btnApply || f == m_btnUndo)
        m_btnHelp->setFocus();
    m_btnApply->setEnabled(false);
    m_btnUndo->setEnabled(false);
    m_bModified = false;
}

void CCtrlTab2DDlg::OnUndo()
{
    if (!m_bModified)
        return;
    for (auto &row : m_rows) {
        for (auto &p : row.pages)
            p.page->OnUndo();
    }
    if (UndoCallback && !UndoCallback(CallbackData))
        return;
    QWidget *f = QApplication::focusWidget();
    if (f == m_btnApply || f == m_btnUndo)
        m_btnHelp->setFocus();
    m_btnApply->setEnabled(false);
    m_btnUndo->setEnabled(false);
    m_bModified = false;
}

// The common end of closing. The callback is taken out and cleared before the call, so the
// destructor does not run it again. In a modal run it is left for the destructor.
void CCtrlTab2DDlg::finish(int result)
{
    if (!m_bModal && ClosedCallback) {
        auto cb = std::move(ClosedCallback);
        ClosedCallback = nullptr;
        cb(CallbackData);
    }
    QDialog::done(result);
}

void CCtrlTab2DDlg::accept()
{
    m_bAccepting = true;
    const bool canClose = !CanCloseCallback || CanCloseCallback(CallbackData);
    m_bAccepting = false;
    if (!canClose)
        return;
    // Deselecting asks the active page through canChangeRow or canChangeTab; a refusal keeps the
    // dialog open. It comes before OnApply, so nothing is applied while the page still objects.
    if (m_container->GetCurRow() >= 0 && !m_container->SelectTab(-1, -1))
        return;
    OnApply();
    finish(IDOK);
}

// Can be stopped by CanCloseCallback and, if there are changes, by CancelCallback. The pages drop
// their changes before CancelCallback is asked, and without changes neither step takes place.
void CCtrlTab2DDlg::reject()
{
    if (CanCloseCallback && !CanCloseCallback(CallbackData))
        return;
    if (m_bModified) {
        for (auto &row : m_rows) {
            for (auto &p : row.pages)
                p.page->OnCancelChanges();
        }
        if (CancelCallback && !CancelCallback(CallbackData))
            return;
    }
    // Set before the deselection, so an OnApply set off from here on does nothing. Unlike in
    // accept, the result of SelectTab is not looked at: a page cannot hold up a cancel.
    m_bCancelled = true;
    if (m_container->GetCurRow() >= 0)
        m_container->SelectTab(-1, -1);
    finish(IDCANCEL);
}

void CCtrlTab2DDlg::closeEvent(QCloseEvent *event)
{
    // The event is ignored so that Qt does not close the window itself; reject decides, and finish
    // closes it if nobody refuses.
    event->ignore();
    reject();
}

int CCtrlTab2DDlg::DoModal()
{
    // finish reads this flag, so it must stay set until the modal loop has returned.
    m_bModal = true;
    const int r = OwnerModal ? pf::ui::execOwnerModal(this) : pf::ui::execModal(this);
    m_bModal = false;
    return r;
}

// Runs each time the event loop is about to wait. Pages whose window has not been created yet are
// skipped.
void CCtrlTab2DDlg::KickIdle()
{
    if (!isVisible() || m_bBusy)
        return;
    for (auto &row : m_rows) {
        for (auto &p : row.pages) {
            if (p.page->isCreated())
                p.page->OnKickIdle();
        }
    }
    emit idle();
}

// Codes 1 and 2 both mean the left host. Undo is 8 and Apply 9, the reverse of their order in the
// Tab cycle, so these codes cannot be derived from the element numbers. Unknown codes do nothing.
void CCtrlTab2DDlg::SetFocusArea(int code)
{
    switch (code) {
    case 1:
    case 2:
        if (m_leftHost)
            m_leftHost->setFocus(Qt::OtherFocusReason);
        break;
    case 3:
        m_container->FocusRowStrip();
        break;
    case 4:
        m_container->FocusTabStrip();
        break;
    case 5:
        m_container->FocusPage();
        break;
    case 6:
        m_btnOk->setFocus();
        break;
    case 7:
        m_btnCancel->setFocus();
        break;
    case 8:
        m_btnUndo->setFocus();
        break;
    case 9:
        m_btnApply->setFocus();
        break;
    case 10:
        m_btnHelp->setFocus();
        break;
    default:
        break;
    }
}

// Tells whether the Tab cycle may stop at an element. A host must be shown, be a tab stop and
// exist; this is what lets focusElement use the host pointers without a test.
bool CCtrlTab2DDlg::elementAvailable(int element) const
{
    switch (element) {
    case kLeftHost:
        return ShowLeftHost && LeftHostTabStop && m_leftHost;
    case kContainer:
        return m_container->isVisible();
    case kRightHost:
        return ShowRightHost && RightHostTabStop && m_rightHost;
    case kOk:
        return m_btnOk->isEnabled();
    case kCancel:
        return ShowCancel;
    case kApply:
        return ShowApply && m_btnApply->isEnabled();
    case kUndo:
        return ShowUndo && m_btnUndo->isEnabled();
    case kHelp:
        return ShowHelp;
    default:
        return false;
    }
}

// The element that holds a widget, or -1 for null and for widgets outside the cycle, such as the
// title or toolbar.
int CCtrlTab2DDlg::elementOf(QWidget *w) const
{
    if (!w)
        return -1;
    auto within = [w](const QWidget *root) { return root && (root == w || root->isAncestorOf(w)); };
    if (within(m_leftHost))
        return kLeftHost;
    if (within(m_container))
        return kContainer;
    if (within(m_rightHost))
        return kRightHost;
    const QWidget *buttons[] = { m_btnOk, m_btnCancel, m_btnApply, m_btnUndo, m_btnHelp };
    for (int i = 0; i < 5; ++i) {
        if (buttons[i] == w)
            return kOk + i;
    }
    return -1;
}

// Expects an element that elementAvailable has accepted. The container can still answer false when
// it finds no place for the focus, and the caller then tries the next element.
bool CCtrlTab2DDlg::focusElement(int element, bool backward)
{
    switch (element) {
    case kLeftHost:
        m_leftHost->setFocus(backward ? Qt::BacktabFocusReason : Qt::TabFocusReason);
        return true;
    case kContainer:
        return m_container->MoveFocus(backward);
    case kRightHost:
        m_rightHost->setFocus(backward ? Qt::BacktabFocusReason : Qt::TabFocusReason);
        return true;
    default: {
        QPushButton *buttons[] = { m_btnOk, m_btnCancel, m_btnApply, m_btnUndo, m_btnHelp };
        buttons[element - kOk]->setFocus(backward ? Qt::BacktabFocusReason : Qt::TabFocusReason);
        return true;
    }
    }
}

bool CCtrlTab2DDlg::focusNextPrevChild(bool next)
{
    const bool backward = !next;
    QWidget *f = QApplication::focusWidget();
    const int at = elementOf(f);
    if (at == kContainer) {
        const int area = m_container->GetFocusArea();
        // Areas 1, 2 and 3 are row strip, tab strip and page. Forward from a strip, or backward
        // from the tab strip or page, the container gets the first try; forward from the page or
        // backward from the row strip the focus leaves it.
        const bool inner = backward ? (area == 2 || area == 3) : (area == 1 || area == 2);
        if (inner && m_container->MoveFocus(backward))
            return true;
    }
    // With the focus outside the cycle, the start is chosen so that the first step lands on an
    // end: forward from 7 to the left host, backward from 0 to Help.
    const int start = at < 0 ? (backward ? 0 : 7) : at;
    for (int step = 1; step <= 8; ++step) {
        // The remainder of a negative number is negative in C++, so 8 is added: backward from 0
        // gives -1, then 7.
        const int e = ((start + (backward ? -step : step)) % 8 + 8) % 8;
        // The eighth step is back at the element already focused, so the search ends there.
        // Without a starting element all eight are tried.
        if (e == at && step == 8)
            break;
        if (elementAvailable(e) && focusElement(e, backward))
            return true;
    }
    return true; // no candidate: the focus stays
}

// Moves the focus out of the page area: forward to the right host if available, else to OK;
// backward to the tab strip, the row strip, the left host and then the buttons from Help down to
// OK. False means that no target was found going backward.
bool CCtrlTab2DDlg::FocusNextAfterPage(bool backward)
{
    if (!backward) {
        if (elementAvailable(kRightHost))
            return focusElement(kRightHost, false);
        m_btnOk->setFocus(Qt::TabFocusReason);
        return true;
    }
    if (m_container->FocusTabStrip() || m_container->FocusRowStrip())
        return true;
    if (elementAvailable(kLeftHost))
        return focusElement(kLeftHost, true);
    for (int e : { kHelp, kUndo, kApply, kCancel, kOk }) {
        if (elementAvailable(e))
            return focusElement(e, true);
    }
    return false;
}
