/*
 * Binds a splitter of up to four panes to the desktop's manager and panels. A cell number from 0
 * to 3 splits into the grid pair cell / 2 and cell % 2, which the base class works with.
 * installDesktopView creates the window, copies the manager's layout into it and attaches a window
 * set for each panel. From then on, splitter notices reach the manager through
 * desktopNotifyAnswer. DetachManager takes the panels and the pane layout off again, at the latest
 * in the destructor.
 */
#include "desktop/panels/ui/DesktopSplitterWindow.h"

#include "desktop/looks/SkinLook.h"
#include "desktop/manager/ZRO_DesktopManager.h"
#include "desktop/panels/ZR_PanelApp.h"
#include "desktop/panels/ui/PanelContextMenus.h"
#include "desktop/panels/ui/PanelWindowSet.h"

#include <QApplication>

#include <algorithm>

CDesktopSplitterWindow::CDesktopSplitterWindow(QWidget *parent)
    : CCtrlPeSplitter(parent)
{
    // The main frame names it after the first pane's number.
}

CDesktopSplitterWindow::~CDesktopSplitterWindow()
{
    // Done in the destructor's body, while the pane windows still exist; the base classes delete
    // the child windows only afterwards.
    DetachManager();
}

void CDesktopSplitterWindow::DetachManager()
{
    // A second call does nothing, so it can run early and again from the destructor.
    if (!m_manager)
        return;
    // The panels' frames go with this window: the panels let go of them.
    for (CZR_PanelApp *panel : { m_manager->firstPanel(), m_manager->secondPanel() })
        if (panel)
            panel->AttachWindows(nullptr);
    m_manager->paneLayout().setSplitter(nullptr);
    m_manager = nullptr;
}

// Cell 2 is the pair 1, 0 and cell 3 the pair 1, 1. A number outside 0 to 3 gives null, like a
// cell without a window.
QWidget *CDesktopSplitterWindow::PaneWindow(int cell) const
{
    return cell >= 0 && cell < 4 ? GetPane(cell / 2, cell % 2) : nullptr;
}

void CDesktopSplitterWindow::AddPane(int cell, QWidget *window)
{
    if (cell < 0 || cell > 3)
        return;
    // A stored layout may have made the cell already, without a window.
    if (panes[cell])
        ReplacePaneWindow(cell / 2, cell % 2, window);
    else
        CCtrlSplitter::AddPane(cell / 2, cell % 2, window);
    if (window)
        window->show();
}

void CDesktopSplitterWindow::RemovePane(int cell)
{
    // The qualified name reaches the base version with two grid indexes, which the one-argument
    // version here hides.
    if (cell >= 0 && cell < 4)
        CCtrlSplitter::RemovePane(cell / 2, cell % 2, false);
}

void CDesktopSplitterWindow::ReplacePane(int cell, QWidget *window)
{
    if (cell < 0 || cell > 3)
        return;
    ReplacePaneWindow(cell / 2, cell % 2, window);
    if (window)
        window->show();
}

// False means only that the number is out of range. A cell without a window answers true and
// leaves the active pane as it was.
bool CDesktopSplitterWindow::ActivatePane(int cell)
{
    if (cell < 0 || cell > 3)
        return false;
    if (!PaneWindow(cell))
        return true;
    SetActivePane(cell / 2, cell % 2);
    return true;
}

void CDesktopSplitterWindow::ClearActivePane()
{
    setActivePaneSilently(-1);
}

void CDesktopSplitterWindow::SetKeepProportions(bool keep)
{
    SplitterState::KeepProportions = keep ? 1 : 0;
    UpdateLayout();
}

// Matches the active pane to the widget that has the focus, be it the pane's window or one inside
// it. With the focus outside the panes, or nowhere, the last active pane stays.
void CDesktopSplitterWindow::RefreshFocusTracking()
{
    const QWidget *focus = QApplication::focusWidget();
    for (int cell = 0; cell < 4; ++cell) {
        const QWidget *w = PaneWindow(cell);
        if (w && focus && (w == focus || w->isAncestorOf(focus))) {
            setActivePaneSilently(cell);
            return;
        }
    }
}

// Takes over a complete stored layout, with pane borders, caption heights and visibility, and sets
// the bars anew from it. A record without a caption font leaves the present font alone.
void CDesktopSplitterWindow::TakeLayout(const SplitterState &s)
{
    BarWidth = s.BarWidth;
    BarHeight = s.BarHeight;
    PaneBorderX = s.PaneBorderX;
    PaneBorderY = s.PaneBorderY;
    MarginX = s.MarginX;
    MarginY = s.MarginY;
    FixedCaptionHeight = s.FixedCaptionHeight;
    CaptionEdge = s.CaptionEdge;
    CaptionIcons = s.CaptionIcons;
    CaptionHeightFromFont = s.CaptionHeightFromFont;
    FrameStyle = s.FrameStyle;
    PercentX = s.PercentX;
    PercentY = s.PercentY;
    SplitterState::KeepProportions = s.KeepProportions;
    ShowCaptions = s.ShowCaptions;
    if (s.CaptionFont)
        SetCaptionFont(&*s.CaptionFont);
    // These steps work from the fields copied above, so they run only once all of them are in
    // place.
    UpdateCaptionHeight();
    InitBarPositions();
    UpdateLayout();
}

// Applies changed settings to a window in use. Pane borders, caption heights, caption visibility
// and the keep-proportions flag stay as they are, and so does the font's absence or presence
// follow the record, unlike in TakeLayout.
void CDesktopSplitterWindow::TakeSettings(const SplitterState &s)
{
    BarWidth = s.BarWidth;
    BarHeight = s.BarHeight;
    MarginX = s.MarginX;
    MarginY = s.MarginY;
    FrameStyle = s.FrameStyle;
    PercentX = s.PercentX;
    PercentY = s.PercentY;
    // Must be compared before the assignments below, after which the old and new values would
    // always match and the captions would not be redrawn.
    const bool captions = CaptionIcons != s.CaptionIcons || CaptionFont != s.CaptionFont;
    CaptionIcons = s.CaptionIcons;
    if (CaptionFont != s.CaptionFont)
        SetCaptionFont(s.CaptionFont ? &*s.CaptionFont : nullptr);
    UpdateLayout();
    RecalcLayout();
    if (captions)
        Refresh();
}

int desktopNotifyAnswer(CZRO_DesktopManager *manager, const SplitterNotify &n)
{
    switch (n.code) {
    case SplitterNotify::closePane:
    case SplitterNotify::maximized:
    case SplitterNotify::restored:
    case SplitterNotify::panesSwapped:
    case SplitterNotify::barsMoved:
        // The Desktop Manager answers true for "done, go on"; the splitter
        // takes a nonzero answer as a refusal. A close it answers false
        // for is its own (it hid the pane, or keeps the last one), so the
        // splitter never destroys a panel's window.
        return manager->OnSplitterNotify(n.code, n.value1, n.value2, n.cell >= 0 ? n.cell : -1) ? 0 : 1;
    // Other notices are not put to the manager; 0 lets the splitter go on.
    default:
        return 0;
    }
}

// The first panel is required, the second is optional. Without a manager or a first panel nothing
// is created and the result is null.
CDesktopSplitterWindow *installDesktopView(CZRO_DesktopManager *manager, QWidget *parent)
{
    if (!manager || !manager->firstPanel())
        return nullptr;
    auto *splitter = new CDesktopSplitterWindow(parent);
    splitter->Create(parent, 0, 0, 0xE900);
    splitter->TakeLayout(manager->splitterState());
    manager->paneLayout().setSplitter(splitter);
    splitter->m_manager = manager;
    // The handler keeps the bare manager pointer, so the manager must live as long as the splitter
    // can send notices.
    splitter->setNotifyHandler(
        [manager](const SplitterNotify &n) { return desktopNotifyAnswer(manager, n); });
    for (CZR_PanelApp *panel : { manager->firstPanel(), manager->secondPanel() })
        if (panel) {
            panel->AttachWindows(std::make_unique<CPanelWindowSet>(panel, splitter));
            InstallPanelContextMenus(panel);
        }
    // Comes last, since the panes can be arranged only when the panels have their windows.
    manager->ApplyPaneLayout();
    return splitter;
}

// Styles one pane's caption; a window that is in no pane is ignored. A request for a painted
// caption without a pair of looks falls back to the unpainted one.
void CDesktopSplitterWindow::SetPaneLook(
    QWidget *window, bool painted, const CCaptionLook *pair, bool autoHeight, int height)
{
    const int cell = PaneFromWindow(window);
    if (cell < 0)
        return;
    if (painted && pair) {
        // The splitter takes the inactive record first.
        const CaptionLook looks[2] = { CaptionLookFromSkin(pair[1]), CaptionLookFromSkin(pair[0]) };
        CCtrlPeSplitter::SetPaneLook(window, true, looks);
    } else {
        CCtrlPeSplitter::SetPaneLook(window, false, nullptr);
    }
    // A pane with a height of its own gets it at once: autoHeight false with 24 sets captionHeight
    // to 24. Otherwise the pane is marked to follow the common height, and UpdateCaptionHeight
    // runs after that mark is set.
    if (auto &pane = panes[size_t(cell)]) {
        pane->followsCommonHeight = autoHeight;
        pane->ownCaptionHeight = height;
        if (!autoHeight)
            pane->captionHeight = height;
    }
    UpdateCaptionHeight();
    RecalcLayout();
}

int CDesktopSplitterWindow::CellAtPoint(int x, int y) const
{
    // The point comes in screen coordinates, while the hit test counts from inside the window's
    // border.
    const QPoint client = mapFromGlobal(QPoint(x, y)) - QPoint(NcBorderX, NcBorderY);
    const int code = HitTest(client.x(), client.y());
    // Panes and their captions carry the cell in the low four bits; bars,
    // the status band and the outside do not count.
    if (code < 0)
        return -1;
    // A code of 0x12 gives cell 2; one that ends in 0xF gives 15, which is no cell, and so -1.
    const int cell = code & 0xF;
    return cell <= 3 ? cell : -1;
}

// Tells whether the pane's window, or any widget at any depth inside it, could take the focus now.
// Qt counts a widget as visible only if its parents are too, so the answer is false until the
// window has been shown.
bool CDesktopSplitterWindow::PaneTakesFocus(int cell) const
{
    QWidget *window = PaneWindow(cell);
    if (!window || !window->isVisible() || !window->isEnabled())
        return false;
    if (window->focusPolicy() != Qt::NoFocus)
        return true;
    const QList<QWidget *> children = window->findChildren<QWidget *>();
    return std::any_of(children.cbegin(), children.cend(),
        [](const QWidget *w) { return w->isVisible() && w->isEnabled() && w->focusPolicy() != Qt::NoFocus; });
}
