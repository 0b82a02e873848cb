/*
 * Lays out up to four child windows in a two by two grid, with draggable bars between them,
 * painted captions, and panes that can be maximized, minimized, swapped or floated in a frame of
 * their own. A cell number, row * 2 + column, indexes the parallel arrays panes, m_windows and
 * m_frames, which have to change together. SplitterState does the geometry and hit testing; the
 * methods here then place the real widgets through RepositionPanes() and ask for a repaint. Mouse
 * handlers turn a hit code into one of three modes, bar tracking, pane drag or button press, each
 * ended by its own method. Hosts are asked through notify(), where 0 means go ahead.
 */
#include "desktop/controls/CtrlSplitter.h"

#include "desktop/controls/CtrlSplitterFrame.h"
#include "platform/serial/Archive.h"
#include "platform/ui/ControlId.h"
#include "platform/ui/font/LogFontQt.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>

namespace {

// The program's splitter cursors.
constexpr int kSplitBothCursor = 30979, kSplitHorizontalCursor = 30980, kSplitVerticalCursor = 30981;

// Cell 3 is row 1, column 1. Callers check for -1 first: integer division would turn it into row
// 0, which looks valid, while columnOf() gives -1.
int rowOf(int cell)
{
    return cell / 2;
}

int columnOf(int cell)
{
    return cell % 2;
}

bool validCell(int row, int column)
{
    return row >= 0 && row <= 1 && column >= 0 && column <= 1;
}

// The program's own cursor when res/ has it, else Qt's shape.
QCursor programCursor(int id, Qt::CursorShape fallback)
{
    // The file name is the number itself, so 30980 looks for 30980.png among the resources.
    const QString path = QStringLiteral(":/res/cursors/%1.png").arg(id);
    if (QFile::exists(path))
        return QCursor(QPixmap(path));
    return QCursor(fallback);
}

} // namespace

// Trackers and drag frames are drawn on this, over the panes.
class SplitterOverlay : public QWidget
{
public:
    explicit SplitterOverlay(CCtrlSplitter *splitter)
        : QWidget(splitter)
        , m_splitter(splitter)
    {
        // Mouse events must pass through to the splitter below, which runs the tracking and the
        // drag itself.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // Without a background of its own, the panes stay visible around the bars and frames drawn
        // here.
        setAttribute(Qt::WA_NoSystemBackground);
        hide();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        m_splitter->paintOverlay(p);
    }

private:
    CCtrlSplitter *m_splitter;
};

// Tells a floating frame (1) from a splitter (2) while dragTargetAt() climbs the parent chain. Any
// other widget, and null, gives 0.
int SplitterGetType(const QWidget *window)
{
    if (qobject_cast<const CCtrlSplitterFrame *>(window))
        return 1;
    if (qobject_cast<const CCtrlSplitter *>(window))
        return 2;
    return 0;
}

CCtrlSplitter::CCtrlSplitter(QWidget *parent, bool deleteOnDestroy)
    : QWidget(parent)
    , m_deleteOnDestroy(deleteOnDestroy)
{
    // Moves have to arrive with no button down as well, since mouseMoveEvent() picks the cursor
    // for the bar under the pointer.
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    if (deleteOnDestroy)
        setAttribute(Qt::WA_DeleteOnClose);
    m_captionFont = pf::ui::fontFromLogFont(captionLogFont());
    m_overlay = new SplitterOverlay(this);
    // The signal covers the whole application, so trackFocus() also sees focus that goes to a
    // floating frame or leaves the splitter altogether.
    connect(qApp, &QApplication::focusChanged, this, &CCtrlSplitter::onFocusChanged);
}

CCtrlSplitter::~CCtrlSplitter()
{
    // Deleting frames and child widgets can move the focus. The connection goes first so that
    // onFocusChanged() isn't called on an object that is being torn down.
    disconnect(qApp, nullptr, this, nullptr);
    for (int c = 0; c < 4; ++c) {
        if (m_frames[c]) {
            CCtrlSplitterFrame *f = m_frames[c];
            // The entry is cleared before detach() and delete, so nothing that looks at m_frames
            // meanwhile finds a dying frame.
            m_frames[c] = nullptr;
            f->detach();
            delete f;
        }
    }
}

bool CCtrlSplitter::Create(QWidget *parent, int value1, int value2, int id)
{
    CreateValue1 = value1;
    CreateValue2 = value2;
    setParent(parent);
    pf::ui::setControlId(this, id);
    if (parent)
        setGeometry(parent->rect());
    // setParent() hides a widget in Qt, so it has to be shown again here.
    show();
    return true;
}

// Builds one message and hands it to a single receiver: the handler if one is set, else a parent
// widget that implements SplitterNotifyTarget. With neither the answer is 0, so an unattended
// splitter allows everything. Cell -1 means the message concerns no single pane, and the window,
// frame and rectangle fields keep their defaults.
int CCtrlSplitter::notify(int code, int cell, QPoint point, int value1, int value2)
{
    SplitterNotify n;
    n.sender = this;
    n.splitterId = SplitterId;
    n.code = code;
    n.point = point;
    n.value1 = value1;
    n.value2 = value2;
    if (cell >= 0 && cell < 4 && panes[cell]) {
        n.window = m_windows[cell];
        n.frame = m_frames[cell];
        n.floatRect = panes[cell]->floatRect;
        n.minimized = panes[cell]->minimized;
        n.cell = panes[cell]->cell;
    }
    if (m_notifyHandler)
        return m_notifyHandler(n);
    if (auto *target = dynamic_cast<SplitterNotifyTarget *>(parentWidget()))
        return target->OnSplitterNotify(n);
    return 0;
}

// The filter lets eventFilter() see title and icon changes. Whatever takes a window out of its
// cell has to remove it again, as RemovePane() and ReplacePaneWindow() do.
void CCtrlSplitter::watch(QWidget *window)
{
    if (window)
        window->installEventFilter(this);
}

// Fills an empty cell and fails if it is already taken; row 1, column 0 is cell 2. The window may
// be null, which makes a pane with no content. Otherwise it becomes a child of the splitter.
bool CCtrlSplitter::AddPane(int row, int column, QWidget *window)
{
    if (!validCell(row, column))
        return false;
    const int cell = row * 2 + column;
    if (panes[cell])
        return false;
    if (window && window->parentWidget() != this)
        window->setParent(this);
    panes[cell] = SplitterPane {};
    panes[cell]->cell = cell;
    panes[cell]->captionHeight = ShowCaptions ? commonCaptionHeight() : 0;
    m_windows[cell] = window;
    watch(window);
    if (window)
        window->show();
    // A newly adopted child is stacked on top of its siblings, so the overlay must be raised above
    // it again.
    m_overlay->raise();
    UpdateLayout();
    return true;
}

int CCtrlSplitter::UpdateCaptionHeight()
{
    return SplitterState::UpdateCaptionHeight();
}

int CCtrlSplitter::HitTest(int x, int y) const
{
    return SplitterState::HitTest(x, y);
}

void CCtrlSplitter::UpdateLayout()
{
    SplitterState::UpdateLayout();
    RepositionPanes();
    update();
}

void CCtrlSplitter::RecalcLayout()
{
    syncClient();
    SplitterState::RecalcLayout();
    RepositionPanes();
    update();
}

// Brings the real windows in line with the computed rectangles. Call it after any change to the
// layout, to MaximizedPane or to a pane's minimized or floating flag, because those changes don't
// move a widget by themselves.
void CCtrlSplitter::RepositionPanes()
{
    for (int c = 0; c < 4; ++c) {
        // A floating pane's window belongs to its frame, so neither its geometry nor its
        // visibility may be touched here.
        QWidget *w = m_windows[c];
        if (!w || !panes[c] || panes[c]->floating)
            continue;
        const WinRect r = GetPaneContentRect(c);
        if (r.isEmpty() || !IsPaneShown(c)) {
            if (w->isVisible())
                w->hide();
            continue;
        }
        // Pane rectangles are in client coordinates, which start at ncOffset(); toWidget() turns
        // them into the widget's own. Comparing first avoids needless resize events in the panes.
        if (w->geometry() != toWidget(r))
            w->setGeometry(toWidget(r));
        if (!w->isVisible())
            w->show();
    }
    m_overlay->raise();
}

void CCtrlSplitter::InitBarPositions()
{
    syncClient();
    // The host hears of moved bars only when the base class reports that it set them.
    if (SplitterState::InitBarPositions()) {
        RepositionPanes();
        notify(SplitterNotify::barsMoved, -1);
    }
    update();
}

bool CCtrlSplitter::RemovePaneWindow(QWidget *window, bool destroy)
{
    const int cell = PaneIndexOfWindow(window);
    return cell >= 0 && RemovePane(rowOf(cell), columnOf(cell), destroy);
}

// Empties a cell. With destroy the window is deleted later; without it the window is hidden and
// stays a child of the splitter, outside any cell. Fails if the cell holds no pane.
bool CCtrlSplitter::RemovePane(int row, int column, bool destroy)
{
    if (!validCell(row, column))
        return false;
    const int cell = row * 2 + column;
    if (!panes[cell])
        return false;
    QWidget *w = m_windows[cell];
    if (CCtrlSplitterFrame *f = m_frames[cell]) {
        m_frames[cell] = nullptr;
        f->detach();
        // Qt deletes children along with their parent, so a window that is to survive has to leave
        // the frame before the frame goes.
        if (w && !destroy)
            w->setParent(this);
        // Deletion waits for the event loop, so a call that started inside this frame can still
        // return through it.
        f->deleteLater();
    }
    if (w) {
        w->removeEventFilter(this);
        if (destroy)
            w->deleteLater();
        else
            w->hide();
    }
    m_windows[cell] = nullptr;
    panes[cell].reset();
    // Neither index may keep pointing at a cell that no longer has a pane.
    if (MaximizedPane == cell)
        MaximizedPane = -1;
    if (m_activePane == cell)
        m_activePane = -1;
    UpdateLayout();
    return true;
}

void CCtrlSplitter::Refresh()
{
    UpdateCaptionHeight();
    RecalcLayout();
    update();
}

void CCtrlSplitter::SetCaptionButtons(bool close, bool maximize, bool minimize, bool help)
{
    ShowCloseButton = close;
    ShowMaximizeButton = maximize;
    ShowMinimizeButton = minimize;
    ShowHelpButton = help;
    update();
}

// Null drops the custom font, and captionLogFont() then decides which one applies. Refresh()
// follows because caption height feeds into the pane layout.
bool CCtrlSplitter::SetCaptionFont(const pf::ui::LogFont *font)
{
    if (font)
        CaptionFont = *font;
    else
        CaptionFont.reset();
    captionFontChanged();
    Refresh();
    return true;
}

void CCtrlSplitter::captionFontChanged()
{
    m_captionFont = pf::ui::fontFromLogFont(captionLogFont());
}

void CCtrlSplitter::SetCaptionHeightFromFont(bool on)
{
    if ((CaptionHeightFromFont != 0) == on)
        return;
    CaptionHeightFromFont = on;
    Refresh();
}

void CCtrlSplitter::SetAlignedBars(bool on)
{
    SplitterState::SetAlignedBars(on);
    RepositionPanes();
    update();
}

void CCtrlSplitter::SetPrimaryDivision(bool columns)
{
    SplitterState::SetPrimaryDivision(columns);
    RepositionPanes();
    update();
}

// Only records the cell; IsPaneShown() and GetPaneContentRect() then decide what RepositionPanes()
// shows. The host isn't asked on this path, unlike a click on the caption button in
// EndCaptionButton().
bool CCtrlSplitter::MaximizePaneByIndex(int cell)
{
    if (!hasPane(cell))
        return false;
    MaximizedPane = cell;
    update();
    RepositionPanes();
    return true;
}

bool CCtrlSplitter::MaximizePane(int row, int column)
{
    return validCell(row, column) && MaximizePaneByIndex(row * 2 + column);
}

// Returns the cell that was maximized, or -1 if there was none, so the caller can maximize it
// again later.
int CCtrlSplitter::RestoreMaximizedPane()
{
    const int was = MaximizedPane;
    if (was >= 0) {
        MaximizedPane = -1;
        update();
        RepositionPanes();
    }
    return was;
}

bool CCtrlSplitter::MinimizePane(int row, int column)
{
    if (!validCell(row, column) || !SplitterState::MinimizePane(row * 2 + column))
        return false;
    RepositionPanes();
    update();
    return true;
}

bool CCtrlSplitter::RestoreMinimizedPane(int row, int column)
{
    if (!validCell(row, column))
        return false;
    const int cell = row * 2 + column;
    if (!panes[cell] || !panes[cell]->minimized)
        return false;
    panes[cell]->minimized = false;
    UpdateLayout();
    return true;
}

// Swaps the window of an existing pane and returns the previous one hidden and undeleted; what
// becomes of it is up to the caller. Null means either that the arguments named no pane or that
// the pane had no window.
QWidget *CCtrlSplitter::ReplacePaneWindow(int row, int column, QWidget *window)
{
    if (!validCell(row, column))
        return nullptr;
    const int cell = row * 2 + column;
    if (!panes[cell])
        return nullptr;
    QWidget *old = m_windows[cell];
    if (old) {
        old->hide();
        old->removeEventFilter(this);
    }
    m_windows[cell] = window;
    watch(window);
    if (m_frames[cell]) {
        // A floating pane gets its new window inside the frame, so the docked layout needs no
        // update.
        m_frames[cell]->setPaneWindow(window);
    } else if (window) {
        window->setParent(this);
        UpdateLayout();
    }
    return old;
}

QWidget *CCtrlSplitter::GetPane(int row, int column) const
{
    return validCell(row, column) ? m_windows[row * 2 + column].data() : nullptr;
}

// Climbs from any widget to the pane window that contains it, so an edit field deep inside the
// window of cell 2 gives 2. The climb ends at the splitter itself, and widgets outside the panes
// give -1.
int CCtrlSplitter::PaneFromWindow(const QWidget *window) const
{
    for (const QWidget *w = window; w; w = w->parentWidget()) {
        const int cell = PaneIndexOfWindow(w);
        if (cell >= 0)
            return cell;
        if (w == this)
            break;
    }
    return -1;
}

int CCtrlSplitter::PaneIndexOfWindow(const QWidget *window) const
{
    // Empty cells hold null, so without this test a null argument would match the first of them.
    if (!window)
        return -1;
    for (int c = 0; c < 4; ++c) {
        if (m_windows[c] == window)
            return c;
    }
    return -1;
}

// Changes only the mark and the captions: the focus stays where it is and no pane window is told.
// -1 is allowed and means no active pane.
void CCtrlSplitter::setActivePaneSilently(int cell)
{
    if (cell < -1 || cell > 3 || cell == m_activePane)
        return;
    m_activePane = cell;
    update();
}

void CCtrlSplitter::SetActivePane(int row, int column)
{
    if (!validCell(row, column))
        return;
    const int cell = row * 2 + column;
    // setFocus() may run trackFocus() before it returns. Then m_activePane already equals cell and
    // the block below has nothing to do. That block covers an empty cell or a window that didn't
    // get the focus.
    if (QWidget *w = m_windows[cell])
        w->setFocus(Qt::OtherFocusReason);
    if (m_activePane != cell) {
        const int old = m_activePane;
        m_activePane = cell;
        update(toWidget(GetCaptionRect(cell)));
        if (old >= 0)
            update(toWidget(GetCaptionRect(old)));
    }
}

// Focus given to the splitter is passed on to a pane: the maximized one first, else the last
// active one, else the first. The window check skips an active pane that has no window.
void CCtrlSplitter::focusInEvent(QFocusEvent *)
{
    int cell = MaximizedPane >= 0 ? MaximizedPane : m_activePane;
    if (cell < 0 || !m_windows[cell])
        cell = FirstPaneIndex();
    if (cell >= 0)
        SetActivePane(rowOf(cell), columnOf(cell));
}

void CCtrlSplitter::onFocusChanged(QWidget *, QWidget *)
{
    trackFocus(false);
}

void CCtrlSplitter::RefreshFocus()
{
    m_lastFocus = nullptr;
    trackFocus(true);
}

// Derives the active pane from the application's focus widget. An unchanged focus widget is
// ignored unless force is set, which is needed when the widget is the same but its cell may have
// changed, as after a swap.
void CCtrlSplitter::trackFocus(bool force)
{
    QWidget *focus = QApplication::focusWidget();
    if (!force && focus == m_lastFocus)
        return;
    m_lastFocus = focus;
    int cell = PaneFromWindow(focus);
    if (cell < 0) {
        // A floating pane is still one of ours.
        for (int c = 0; c < 4; ++c) {
            if (m_frames[c] && focus && m_frames[c]->isAncestorOf(focus))
                cell = c;
        }
    }
    // With KeepActivePane the mark stays on the last pane while the focus is elsewhere, for
    // instance in a toolbar.
    if (KeepActivePane && cell < 0)
        return;
    if (cell == m_activePane)
        return;
    const int old = m_activePane;
    // The old pane's window is told before the new one, directly and not through notify(). When
    // focus moves from cell 0 to cell 3, window 0 gets value1 0 and value2 0, then window 3 gets
    // value1 3 and value2 1.
    if (old >= 0) {
        if (auto *t = dynamic_cast<SplitterNotifyTarget *>(m_windows[old].data())) {
            SplitterNotify n;
            n.sender = this;
            n.splitterId = SplitterId;
            n.code = SplitterNotify::activePaneChanged;
            n.value1 = old;
            n.value2 = 0;
            t->OnSplitterNotify(n);
        }
        m_activePane = -1;
        update(toWidget(GetCaptionRect(old)));
    }
    m_activePane = cell;
    if (cell >= 0) {
        if (auto *t = dynamic_cast<SplitterNotifyTarget *>(m_windows[cell].data())) {
            SplitterNotify n;
            n.sender = this;
            n.splitterId = SplitterId;
            n.code = SplitterNotify::activePaneChanged;
            n.value1 = cell;
            n.value2 = 1;
            t->OnSplitterNotify(n);
        }
        update(toWidget(GetCaptionRect(cell)));
    }
}

bool CCtrlSplitter::floatPane(int cell)
{
    return Float(cell);
}

void CCtrlSplitter::removePane(int cell)
{
    RemovePane(rowOf(cell), columnOf(cell), false);
}

// Moves a docked pane into a frame of its own. It needs AllowFloat, a window and no existing
// frame, and the host may refuse with a nonzero answer before anything has changed.
bool CCtrlSplitter::Float(int cell)
{
    if (!AllowFloat || !hasPane(cell) || panes[cell]->floating || m_frames[cell] || !m_windows[cell])
        return false;
    if (notify(SplitterNotify::aboutToFloat, cell) != 0)
        return false;
    auto *frame = new CCtrlSplitterFrame(this, cell);
    // The frame and the flag are set before Create(), so a layout that runs during it already
    // treats the pane as floating and leaves its window alone.
    m_frames[cell] = frame;
    panes[cell]->floating = true;
    if (!frame->Create()) {
        // No frame: the pane stays docked and names none.
        m_frames[cell] = nullptr;
        panes[cell]->floating = false;
        frame->detach();
        delete frame;
        m_windows[cell]->setParent(this);
        UpdateLayout();
        return false;
    }
    if (auto *t = dynamic_cast<SplitterNotifyTarget *>(m_windows[cell].data()))
        t->OnSplitterPaneFloat(true);
    if (MaximizedPane == cell)
        MaximizedPane = -1;
    UpdateLayout();
    return true;
}

// The reverse of Float(). The host is asked while nothing has changed yet, so a refusal needs no
// undoing.
bool CCtrlSplitter::Dock(int cell)
{
    if (!hasPane(cell) || !m_frames[cell])
        return false;
    if (notify(SplitterNotify::aboutToDock, cell) != 0)
        return false; // refused: the pane keeps floating in its frame
    CCtrlSplitterFrame *frame = m_frames[cell];
    QWidget *w = m_windows[cell];
    if (w) {
        w->hide();
        w->setParent(this);
        if (auto *t = dynamic_cast<SplitterNotifyTarget *>(w))
            t->OnSplitterPaneFloat(false);
    }
    m_frames[cell] = nullptr;
    // This must be cleared before UpdateLayout(), since RepositionPanes() skips floating panes and
    // the window, hidden above, would not be shown again.
    panes[cell]->floating = false;
    frame->detach();
    frame->deleteLater();
    UpdateLayout();
    return true;
}

void CCtrlSplitter::Serialize(pf::Archive &ar)
{
    // The Desktop Manager's layout record comes here through the desktop
    // view (CDesktopSplitterWindow).
    syncClient();
    SplitterState::Serialize(ar, this);
    // Loading replaces the state under the live widgets, so caption heights and positions have to
    // be worked out again. Storing changes nothing on screen.
    if (!ar.IsStoring()) {
        UpdateCaptionHeight();
        RepositionPanes();
        update();
    }
}

QColor CCtrlSplitter::captionColor(bool active) const
{
    // The Active colour group is named on purpose: captions mark the active pane, and their
    // colours don't change when the whole window loses activation.
    return active ? palette().color(QPalette::Active, QPalette::Highlight)
                  : palette().color(QPalette::Active, QPalette::Mid);
}

QColor CCtrlSplitter::captionTextColor(bool active) const
{
    return active ? palette().color(QPalette::Active, QPalette::HighlightedText)
                  : palette().color(QPalette::Active, QPalette::Base);
}

// Style 3 looks sunken, dark at the top left and light at the bottom right, or is a single dark
// line with SimpleFrame. Style 0 looks raised, and any other value draws a plain line in the
// button colour.
void CCtrlSplitter::drawFrame(QPainter &p, int style, const WinRect &r)
{
    if (r.isEmpty())
        return;
    const QRect q = r.toQRect().adjusted(0, 0, -1, -1);
    const QPalette &pal = palette();
    auto box = [&](const QRect &b, const QColor &tl, const QColor &br) {
        p.setPen(tl);
        p.drawLine(b.topLeft(), b.topRight());
        p.drawLine(b.topLeft(), b.bottomLeft());
        p.setPen(br);
        p.drawLine(b.bottomLeft(), b.bottomRight());
        p.drawLine(b.topRight(), b.bottomRight());
    };
    if (style == 3) {
        if (SimpleFrame) {
            p.setPen(pal.color(QPalette::Dark));
            p.drawRect(q);
            return;
        }
        box(q, pal.color(QPalette::Dark), pal.color(QPalette::Light));
        box(q.adjusted(1, 1, -1, -1), pal.color(QPalette::Shadow), pal.color(QPalette::Button));
    } else if (style == 0) {
        box(q, pal.color(QPalette::Button), pal.color(QPalette::Shadow));
        box(q.adjusted(1, 1, -1, -1), pal.color(QPalette::Light), pal.color(QPalette::Dark));
    } else {
        p.setPen(pal.color(QPalette::Button));
        p.drawRect(q);
    }
}

// Draws the buttons and returns the width they take from the caption's right end, which
// DrawPaneCaption() keeps free of text. The value comes from the last button listed: with the
// caption ending at 200 and that button starting at 164 it is 36.
int CCtrlSplitter::DrawCaptionButtons(QPainter *p, int row, int column, const WinRect &caption, bool noPushed)
{
    const int cell = row * 2 + column;
    const auto buttons = captionButtons(caption);
    int used = 0;
    for (const auto &[code, r] : buttons) {
        // Button codes carry the cell in the low byte, so a button counts as pressed only in the
        // caption where the press began.
        const bool pushed = !noPushed && m_pressed && m_shownPressed && m_pressedCode == code + cell;
        QStyleOptionButton opt;
        opt.initFrom(this);
        opt.rect = r.toQRect();
        opt.state = QStyle::State_Enabled | (pushed ? QStyle::State_Sunken : QStyle::State_Raised);
        style()->drawPrimitive(QStyle::PE_PanelButtonTool, &opt, p, this);
        QStyle::StandardPixmap sp = QStyle::SP_TitleBarCloseButton;
        if (code == hitMaximize)
            sp = MaximizedPane == cell ? QStyle::SP_TitleBarNormalButton : QStyle::SP_TitleBarMaxButton;
        else if (code == hitMinimize)
            sp = QStyle::SP_TitleBarMinButton;
        else if (code == hitHelp)
            sp = QStyle::SP_TitleBarContextHelpButton;
        const QIcon icon = style()->standardIcon(sp, nullptr, this);
        icon.paint(p, r.toQRect().adjusted(1, 1, -1, -1).translated(pushed ? 1 : 0, pushed ? 1 : 0),
            Qt::AlignCenter);
        used = caption.right - r.left;
    }
    return used;
}

// Paints one caption, or with a null painter only marks its area for repainting; paintEvent() then
// comes back with a real painter. Panes without a window or a caption are skipped, and so are
// those too small: with a caption of 20 and PaneBorderY 2, any height below 24.
void CCtrlSplitter::DrawPaneCaption(QPainter *p, int row, int column)
{
    const int cell = row * 2 + column;
    if (!hasPane(cell) || !m_windows[cell] || panes[cell]->captionHeight <= 0)
        return;
    const WinRect pane = GetPaneRect(cell);
    if (pane.height() < panes[cell]->captionHeight + 2 * PaneBorderY || pane.width() < 2 * PaneBorderX + 2)
        return;
    WinRect cap = GetCaptionRect(cell);
    if (cap.isEmpty())
        return;
    if (!p) {
        update(toWidget(cap.adjusted(0, 0, 0, 1)));
        return;
    }
    // The edge takes the last two rows, and cap shrinks so that the fill and the buttons leave it
    // alone. With bottom at 24 the lines lie at 22 and 23 and the fill ends before 22.
    if (CaptionEdge) {
        p->setPen(palette().color(QPalette::Dark));
        p->drawLine(cap.left, cap.bottom - 2, cap.right - 1, cap.bottom - 2);
        p->setPen(palette().color(QPalette::Light));
        p->drawLine(cap.left, cap.bottom - 1, cap.right - 1, cap.bottom - 1);
        cap.bottom -= 2;
    }
    const bool active = m_activePane == cell;
    p->fillRect(cap.toQRect(), captionColor(active));
    QWidget *w = m_windows[cell];
    int textLeft = cap.left + BarWidth;
    const QIcon icon = w->windowIcon();
    // The icon is 16 pixels square, starts 2 pixels in and is followed by a gap of 4, hence text
    // at 22. A lower or narrower caption drops it and the text starts at BarWidth.
    if (CaptionIcons && panes[cell]->captionHeight >= 19 && cap.width() >= 18 && !icon.isNull()) {
        icon.paint(p, QRect(cap.left + 2, cap.top + (cap.height() - 16) / 2, 16, 16));
        textLeft = cap.left + 22;
    }
    const int buttons = DrawCaptionButtons(p, row, column, cap, false);
    // For a caption from 0 to 200 with an icon and 36 pixels of buttons, the text gets 200 - 36 -
    // 4 - 22 = 138 pixels and is elided to fit.
    const QRect text(textLeft, cap.top, cap.right - buttons - 4 - textLeft, cap.height());
    if (text.width() > 0) {
        p->setFont(m_captionFont);
        p->setPen(captionTextColor(active));
        const QString t = p->fontMetrics().elidedText(w->windowTitle(), Qt::ElideRight, text.width());
        p->drawText(text, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, t);
    }
}

void CCtrlSplitter::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Button));
    if (NcBorderX > 0 || NcBorderY > 0) {
        p.setPen(palette().color(QPalette::Dark));
        // drawRect() with a thin pen reaches one pixel past the given width and height, so the
        // rectangle is reduced to keep the outline inside. It is drawn before translate(), as it
        // belongs to the widget and not to the client area.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
        p.translate(ncOffset());
    }
    syncClient();
    const WinRect client { 0, 0, clientWidth(), clientHeight() };
    // Too small for panes and bars: only the outer frame is drawn. With BarWidth 4 and no status
    // band this means under 8 wide or under 9 high.
    if (clientWidth() < 2 * BarWidth || clientHeight() < 2 * BarWidth + StatusBandHeight + 1) {
        drawFrame(p, 1, client);
        drawFrame(p, 3, client);
        return;
    }
    for (int c = 0; c < 4; ++c) {
        const WinRect r = GetPaneRect(c);
        if (r.isEmpty() || !IsPaneShown(c))
            continue;
        // The two adjustments cancel the margins and leave one pixel: on the left -MarginX +
        // MarginX - 1 = -1, on the right +1. The frame therefore lies just outside the pane
        // whatever the margins are.
        drawFrame(p, 3,
            r.adjusted(-MarginX, -MarginY, MarginX, MarginY)
                .adjusted(MarginX - 1, MarginY - 1, 1 - MarginX, 1 - MarginY));
        // The inner frame is two pixels thick and sits in the innermost part of the border, so
        // both borders must be at least 2.
        if (FrameStyle != 0 && PaneBorderX >= 2 && PaneBorderY >= 2 && r.width() > 2 * PaneBorderX)
            drawFrame(p, FrameStyle == 1 ? 3 : 0,
                r.adjusted(PaneBorderX - 2, PaneBorderY - 2, 2 - PaneBorderX, 2 - PaneBorderY));
        DrawPaneCaption(&p, rowOf(c), columnOf(c));
    }
    if (StatusBandHeight > 0)
        drawFrame(p, 3, statusBandRect());
}

void CCtrlSplitter::paintOverlay(QPainter &p)
{
    p.translate(ncOffset());
    const QBrush halftone(palette().color(QPalette::WindowText), Qt::Dense4Pattern);
    if (m_tracking) {
        auto bar = [&](int code, QPoint pos) {
            // GetBarRect() still gives the bar's old place. Upright bars take only x from the
            // tracked position and the others only y, so the tracker slides along one axis.
            WinRect r = GetBarRect(code);
            if (code == hitBarTop || code == hitBarBottom || code == hitBarFullV)
                r = { pos.x(), r.top, pos.x() + BarWidth, r.bottom };
            else
                r = { r.left, pos.y(), r.right, pos.y() + BarHeight };
            p.fillRect(r.toQRect(), halftone);
        };
        if (m_trackCode == hitBarCross) {
            bar(hitBarFullH, m_trackPos);
            bar(hitBarFullV, m_trackPos);
        } else {
            bar(m_trackCode, m_trackPos);
        }
    }
    if (m_dragging) {
        const QRect r = m_dragFrame.toQRect();
        const int w = m_dragThick ? 4 : 1;
        p.fillRect(QRect(r.left(), r.top(), r.width(), w), halftone);
        // QRect::bottom() is the last row inside the rectangle, hence the + 1: with bottom 99 and
        // thickness 4 the strip starts at 96 and ends at 99.
        p.fillRect(QRect(r.left(), r.bottom() - w + 1, r.width(), w), halftone);
        p.fillRect(QRect(r.left(), r.top(), w, r.height()), halftone);
        p.fillRect(QRect(r.right() - w + 1, r.top(), w, r.height()), halftone);
    }
}

void CCtrlSplitter::resizeEvent(QResizeEvent *)
{
    m_overlay->setGeometry(rect());
    // An empty size would leave the bars nothing to be fitted to, so the layout waits for a real
    // one.
    if (width() <= 0 || height() <= 0)
        return;
    syncClient();
    // Bars still at their initial place are set up afresh for the new size; once moved, they go
    // through the normal recalculation.
    if (BarsAtInitial && KeepProportions)
        InitBarPositions();
    else
        RecalcLayout();
    // InitBarPositions() skips this when the base class reports no change, yet the panes still
    // have to follow the new size.
    RepositionPanes();
}

// Relies on the order of the hit codes: upright bars from hitBarTop to hitBarFullV, level ones
// from hitBarLeft to hitBarFullH. The drag cursor depends on m_dragging, so that flag has to be
// set or cleared before the call with -1.
void CCtrlSplitter::setHitCursor(int code)
{
    if (code >= hitBarTop && code <= hitBarFullV)
        setCursor(programCursor(kSplitHorizontalCursor, Qt::SizeHorCursor));
    else if (code >= hitBarLeft && code <= hitBarFullH)
        setCursor(programCursor(kSplitVerticalCursor, Qt::SizeVerCursor));
    else if (code == hitBarCross)
        setCursor(programCursor(kSplitBothCursor, Qt::SizeAllCursor));
    else if (m_dragging)
        setCursor(programCursor(131, Qt::DragMoveCursor));
    else
        setCursor(Qt::ArrowCursor);
}

bool CCtrlSplitter::StartTracking(int code)
{
    if (code < hitBarTop || code > hitBarCross)
        return false;
    m_tracking = true;
    m_trackCode = code;
    // Tracking starts at the bar's present place. An upright bar supplies x and leaves y at 0, a
    // level one the reverse, and the cross takes x from the full upright bar and y from the full
    // level one.
    m_trackPos = QPoint(code == hitBarCross || code <= hitBarFullV
            ? GetBarRect(code == hitBarCross ? hitBarFullV : code).left
            : 0,
        code >= hitBarLeft ? GetBarRect(code == hitBarCross ? hitBarFullH : code).top : 0);
    // The grab keeps moves and the release coming here while the pointer is over a pane or outside
    // the window. Each way of ending the mode has to release it.
    grabMouse();
    m_overlay->setGeometry(rect());
    m_overlay->show();
    m_overlay->raise();
    m_overlay->update();
    setHitCursor(code);
    return true;
}

// Until here only m_trackPos has moved, so cancelling just hides the tracker. On acceptance
// MoveBar() applies the position, and the host is told only if it reports a change.
void CCtrlSplitter::StopTracking(bool accept)
{
    if (!m_tracking)
        return;
    releaseMouse();
    m_tracking = false;
    m_overlay->hide();
    if (!accept)
        return;
    if (MoveBar(m_trackCode, m_trackPos.x(), m_trackPos.y())) {
        notify(SplitterNotify::barsMoved, -1);
        RepositionPanes();
        update();
    }
}

bool CCtrlSplitter::StartPaneDrag(int x, int y)
{
    if (!AllowPaneDrag)
        return false;
    WinRect r;
    const int cell = PaneAtPoint(x, y, &r);
    if (cell < 0)
        return false;
    m_dragging = true;
    m_dragSource = cell;
    // The target starts as the source, so a release without a move ends the drag with no swap.
    m_dragTarget = cell;
    m_dragFrame = r.adjusted(-1, -1, 1, 1);
    m_dragThick = false;
    // Remembers where in the frame the pointer took hold. For a pane starting at 100 the frame
    // starts at 99, and a press at 130 gives 31.
    m_grabOffset = QPoint(x - m_dragFrame.left, y - m_dragFrame.top);
    setHitCursor(-1);
    grabMouse();
    m_overlay->setGeometry(rect());
    m_overlay->show();
    m_overlay->raise();
    m_overlay->update();
    return true;
}

// Finds the cell under a screen point and its rectangle in client coordinates. Floating frames of
// this splitter count as targets too. A nested splitter or another splitter's frame is climbed
// past. On -1 the rectangle can't be relied on, and mouseMoveEvent() supplies its own.
int CCtrlSplitter::dragTargetAt(QPoint global, WinRect *rect) const
{
    QWidget *w = QApplication::widgetAt(global);
    for (; w; w = w->parentWidget()) {
        if (w == m_overlay)
            continue;
        const int type = SplitterGetType(w);
        if (type == 1) {
            auto *frame = static_cast<CCtrlSplitterFrame *>(w);
            for (int c = 0; c < 4; ++c) {
                if (m_frames[c] == frame) {
                    const QPoint tl = mapFromGlobal(frame->mapToGlobal(QPoint(0, 0))) - ncOffset();
                    *rect = { tl.x(), tl.y(), tl.x() + frame->width(), tl.y() + frame->height() };
                    return c;
                }
            }
        } else if (type == 2 && w == this) {
            const QPoint p = mapFromGlobal(global) - ncOffset();
            return PaneAtPoint(p.x(), p.y(), rect);
        }
    }
    return -1;
}

void CCtrlSplitter::EndPaneDrag(bool accept)
{
    if (!m_dragging)
        return;
    m_dragging = false;
    releaseMouse();
    m_overlay->hide();
    setHitCursor(-1);
    const int source = m_dragSource;
    const int target = m_dragTarget;
    // Dropping outside the panes or on the pane's own cell leaves everything as it was.
    if (!accept || target < 0 || target == source || !hasPane(target) || !hasPane(source))
        return;
    // All three arrays are swapped, and each pane's cell number is set again because it travelled
    // with the pane.
    std::swap(panes[source], panes[target]);
    panes[source]->cell = source;
    panes[target]->cell = target;
    std::swap(m_windows[source], m_windows[target]);
    std::swap(m_frames[source], m_frames[target]);
    OnSwapPanes(rowOf(source), columnOf(source), rowOf(target), columnOf(target));
    notify(SplitterNotify::panesSwapped, -1, {}, source, target);
    // Dragging docked cell 0 onto floating cell 3 leaves the frame at index 0 after the swap, but
    // the frame should stay where it is on screen. So the frame, the floating flag and floatRect
    // go back to index 3, and only the windows have changed places.
    if (panes[source]->floating && m_frames[source]) {
        // The frame changes hands: it now shows the dragged window, and the
        // window it showed comes into the dragged pane's old cell.
        std::swap(panes[source]->floatRect, panes[target]->floatRect);
        panes[source]->floating = false;
        panes[target]->floating = true;
        m_frames[target] = m_frames[source];
        m_frames[source] = nullptr;
        m_frames[target]->setCell(target);
        if (QWidget *w = m_windows[source])
            w->setParent(this);
        m_frames[target]->setPaneWindow(m_windows[target]);
        m_frames[target]->updateTitle();
    }
    RepositionPanes();
    update();
    // The focus widget is the same but now sits in another cell, so the active pane has to be
    // worked out anew.
    m_lastFocus = nullptr;
    trackFocus(true);
}

// Finishes a press on a caption button. The action runs only if accept is set and the button still
// looked pressed, that is, the pointer was over it at the last move.
void CCtrlSplitter::EndCaptionButton(bool accept)
{
    if (!m_pressed)
        return;
    const int code = m_pressedCode;
    const bool shown = m_shownPressed;
    // The press is cleared before any action, so a handler called from notify() finds no button
    // held and no mouse grab.
    m_pressed = false;
    m_shownPressed = false;
    releaseMouse();
    // The low byte is the cell and the rest is the kind of button.
    const int cell = code & 0xFF;
    const int kind = code & ~0xFF;
    if (accept && shown && hasPane(cell)) {
        if (kind == hitMaximize) {
            // The new state is set before the host is asked, so its handler sees the result; a
            // nonzero answer puts the old value back before any window has moved.
            const int before = MaximizedPane;
            MaximizedPane = before == cell ? -1 : cell;
            const int answer
                = notify(MaximizedPane >= 0 ? SplitterNotify::maximized : SplitterNotify::restored, cell);
            if (answer != 0)
                MaximizedPane = before;
            else
                RepositionPanes();
        } else if (kind == hitMinimize) {
            MinimizePane(rowOf(cell), columnOf(cell));
        } else if (kind == hitClose) {
            if (notify(SplitterNotify::closePane, cell) == 0)
                RemovePane(rowOf(cell), columnOf(cell), true);
        }
    }
    update();
}

void CCtrlSplitter::mousePressEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint() - ncOffset();
    const int code = HitTest(pos.x(), pos.y());
    // The right button also cancels a bar or pane drag in progress. The hit code is kept so that
    // mouseReleaseEvent() can tell whether press and release met the same spot.
    if (event->button() == Qt::RightButton) {
        StopTracking(false);
        EndPaneDrag(false);
        if (m_pressed)
            return;
        m_rightDown = true;
        m_rightCode = code;
        if (code >= hitCaption && code < hitMaximize)
            notify(SplitterNotify::captionRightDown, code & 0xFF, pos);
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    if (m_rightDown && (event->buttons() & Qt::RightButton))
        return;
    m_rightDown = false;
    if (m_tracking || m_dragging)
        return;
    // Accepts pane bodies, codes 0 to 3, and captions, hitCaption to hitCaption + 3. The first
    // click only gives the pane the focus; a drag starts from a press on a pane that is already
    // active and holds it.
    if (code >= 0 && code < 4 + hitCaption && (code < 4 || code >= hitCaption)) {
        const int cell = code & 0xFF;
        QWidget *w = m_windows[cell];
        const QWidget *focus = QApplication::focusWidget();
        if (m_activePane == cell && w && focus && (focus == w || w->isAncestorOf(focus)))
            StartPaneDrag(pos.x(), pos.y());
        else if (w)
            w->setFocus(Qt::MouseFocusReason);
        return;
    }
    if (code >= hitBarTop && code <= hitBarCross) {
        StartTracking(code);
        return;
    }
    if (code >= hitMaximize && code < hitHelp + 4) {
        const int cell = code & 0xFF;
        if (m_activePane != cell && m_windows[cell])
            m_windows[cell]->setFocus(Qt::MouseFocusReason);
        // A press only lowers the button; the action waits for the release in EndCaptionButton().
        m_pressed = true;
        m_pressedCode = code;
        m_shownPressed = true;
        grabMouse();
        update();
    }
}

void CCtrlSplitter::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint() - ncOffset();
    if (m_tracking) {
        const WinRect a = paneArea();
        // Centres the bar on the pointer and keeps it a pixel inside the pane area. For an area
        // from 0 to 300 and BarWidth 4, x stays within 1 to 295. The std::max() is needed because
        // std::clamp() must not get an upper limit below the lower one.
        const int x
            = std::clamp(pos.x() - BarWidth / 2, a.left + 1, std::max(a.left + 1, a.right - BarWidth - 1));
        const int y
            = std::clamp(pos.y() - BarHeight / 2, a.top + 1, std::max(a.top + 1, a.bottom - BarHeight - 1));
        m_trackPos = QPoint(x, y);
        m_overlay->update();
        return;
    }
    if (m_dragging) {
        WinRect r;
        const int target = dragTargetAt(event->globalPosition().toPoint(), &r);
        // The frame takes the size of the pane it would drop on. Over no pane it goes back to the
        // source's size and is drawn thick.
        if (target != m_dragTarget) {
            m_dragTarget = target;
            if (target < 0) {
                m_dragThick = true;
                r = GetPaneRect(m_dragSource);
            } else {
                m_dragThick = false;
            }
            m_dragFrame = r.adjusted(-1, -1, 1, 1);
            // A smaller frame could leave the pointer outside it, so the hold moves in: with an
            // offset of 150 and a new width of 100 it becomes 98.
            if (m_dragFrame.width() < m_grabOffset.x())
                m_grabOffset.setX(m_dragFrame.width() - 2);
            if (m_dragFrame.height() < m_grabOffset.y())
                m_grabOffset.setY(m_dragFrame.height() - 2);
        }
        const int w = m_dragFrame.width();
        const int h = m_dragFrame.height();
        m_dragFrame = { pos.x() - m_grabOffset.x(), pos.y() - m_grabOffset.y(),
            pos.x() - m_grabOffset.x() + w, pos.y() - m_grabOffset.y() + h };
        m_overlay->update();
        return;
    }
    if (m_pressed) {
        // The button rises while the pointer is off it and sinks again on return, so a user can
        // slide away to call the click off.
        const bool over = HitTest(pos.x(), pos.y()) == m_pressedCode;
        if (over != m_shownPressed) {
            m_shownPressed = over;
            update();
        }
        return;
    }
    setHitCursor(HitTest(pos.x(), pos.y()));
}

void CCtrlSplitter::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint() - ncOffset();
    if (event->button() == Qt::RightButton) {
        const int code = HitTest(pos.x(), pos.y());
        // A click counts only if press and release hit the same code and no other mouse mode is
        // running.
        const bool same = m_rightDown && code == m_rightCode && !m_pressed && !m_dragging && !m_tracking;
        m_rightDown = false;
        if (same && code >= hitCaption && code < hitMaximize) {
            const int cell = code & 0xFF;
            // An answer of 0 passes the click on to the pane's window as a context menu request.
            // The window is read after the call, since the handler may have emptied the cell.
            if (notify(SplitterNotify::captionRightUp, cell, pos) == 0 && m_windows[cell]) {
                QContextMenuEvent menu(QContextMenuEvent::Mouse,
                    m_windows[cell]->mapFromGlobal(mapClientToGlobal(pos)), mapClientToGlobal(pos));
                QApplication::sendEvent(m_windows[cell], &menu);
            }
        }
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    if (m_dragging)
        EndPaneDrag(true);
    else if (m_tracking)
        StopTracking(true);
    else if (m_pressed)
        EndCaptionButton(true);
}

void CCtrlSplitter::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    StopTracking(false);
    EndPaneDrag(false);
    const QPoint pos = event->position().toPoint() - ncOffset();
    const int code = HitTest(pos.x(), pos.y());
    // A double click on a bar or on empty space puts the bars back to their initial places.
    if (code == hitNothing || (code >= hitBarTop && code <= hitBarCross)) {
        syncClient();
        if (SplitterState::InitBarPositions()) {
            RepositionPanes();
            notify(SplitterNotify::barsMoved, -1);
        }
        update();
        return;
    }
    if ((code >= 0 && code < 4) || (code >= hitCaption && code < hitCaption + 4)) {
        const int cell = code & 0xFF;
        // A pane floats only while at least two are docked, so this gesture can't empty the
        // splitter.
        if (dockedCount() >= 2) {
            const bool wasMax = MaximizedPane == cell;
            if (Float(cell) && wasMax) {
                MaximizedPane = -1;
                RepositionPanes();
            }
        }
    }
}

void CCtrlSplitter::keyPressEvent(QKeyEvent *event)
{
    // The focus is usually in a pane window, so Escape arrives here once that window has left it
    // unhandled. It ends the running mode without accepting it; with no mode running, the key goes
    // on to QWidget.
    if (event->key() == Qt::Key_Escape && (m_tracking || m_dragging || m_pressed)) {
        if (m_tracking)
            StopTracking(false);
        else if (m_dragging)
            EndPaneDrag(false);
        else
            EndCaptionButton(false);
        return;
    }
    QWidget::keyPressEvent(event);
}

void CCtrlSplitter::changeEvent(QEvent *event)
{
    // Settings of the system changed: fit again while shown.
    if ((event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange) && isVisible()
        && !isMinimized())
        RecalcLayout();
    QWidget::changeEvent(event);
}

bool CCtrlSplitter::eventFilter(QObject *watched, QEvent *event)
{
    // A pane's text or icon changed: its caption is drawn again.
    if (event->type() == QEvent::WindowTitleChange || event->type() == QEvent::WindowIconChange) {
        const int cell = PaneIndexOfWindow(qobject_cast<QWidget *>(watched));
        if (cell >= 0) {
            // The null painter only asks for a repaint. A floating pane shows its title in the
            // frame, which is updated separately.
            DrawPaneCaption(nullptr, rowOf(cell), columnOf(cell));
            if (m_frames[cell])
                m_frames[cell]->updateTitle();
        }
    }
    // The event is only observed and still reaches the pane window.
    return QWidget::eventFilter(watched, event);
}
