#pragma once
// The splitter's settings, bar positions and pane records, with the layout
// arithmetic and the layout record: everything of the 2 x 2 splitter that
// needs no window. CCtrlSplitter (the widget) owns one and adds the pane
// windows, painting, mouse handling and floating frames.
//
// Cells: row * 2 + column (0 top-left, 1 top-right, 2 bottom-left,
// 3 bottom-right). Positions are 16-bit client coordinates; in X0..Y1 the
// values 0 and 0xFFFF mean "not set", in the effective positions 0 means the
// first pane of the row or column gets no room, 0xFFFF the second, 1 the
// first is collapsed against the edge.
//
// The layout record: Serialize writes it (version 2) and reads versions 0 to
// 2. A record is read and checked whole before anything is applied; a short
// record, a cell index outside 0..3, a maximized pane outside -1..3, or a
// size that is negative or beyond the 16-bit coordinate range throws
// pf::ArchiveException and leaves the state as it was. Applying a record
// that floats or removes panes asks the host (SplitterHost).
//
// Headless; the UI thread.

#include "desktop/controls/core/WinRect.h"
#include "platform/core/Types.h"
#include "platform/ui/menu/LogFont.h"

#include <array>
#include <optional>
#include <vector>

namespace pf {
class Archive;
}

// What applying a layout record asks of the window side.
class SplitterHost
{
public:
    virtual ~SplitterHost() = default;
    // The cell's pane should float; false when it cannot (no window, refused).
    virtual bool floatPane(int cell) = 0;
    // The cell's pane goes, its window hidden.
    virtual void removePane(int cell) = 0;
    // The caption font was replaced from a record.
    virtual void captionFontChanged() { }
};

struct SplitterPane
{
    bool floating = false; // a floating frame shows the pane
    WinRect floatRect; // the frame's window rectangle on the screen
    bool minimized = false;
    int cell = -1;
    int captionHeight = 0;
    bool followsCommonHeight = true;
    int ownCaptionHeight = 17;
};

class SplitterState
{
public:
    // Hit codes.
    enum : int {
        hitNothing = -1,
        hitBarTop = 5,
        hitBarBottom = 6,
        hitBarFullV = 7,
        hitBarLeft = 8,
        hitBarRight = 9,
        hitBarFullH = 10,
        hitBarCross = 11,
        hitStatusBand = 12,
        hitTooSmall = 13,
        hitCaption = 256,
        hitMaximize = 512,
        hitMinimize = 1024,
        hitClose = 2048,
        hitHelp = 4096,
    };
    static constexpr pf::u16 unset = 0xFFFF;

    // Settings (the owner sets them, then UpdateLayout and RecalcLayout).
    int SplitterId = 0;
    bool KeepActivePane = false;
    int BarWidth = 7;
    int BarHeight = 7;
    int PaneBorderX = 2;
    int PaneBorderY = 2;
    int MarginX = 2;
    int MarginY = 2;
    int FixedCaptionHeight = 17;
    int ShowCaptions = 1;
    int CaptionEdge = 0;
    int CaptionIcons = 0;
    int CaptionHeightFromFont = 1;
    int StatusBandHeight = 17;
    pf::u16 PercentX = 50;
    pf::u16 PercentY = 50;
    int AbsoluteX = 0;
    int AbsoluteY = 0;
    int FrameStyle = 2;
    int AllowFloat = 1;
    int AllowPaneDrag = 1;
    int CreateValue1 = 0;
    int CreateValue2 = 0;
    int KeepProportions = 1;
    int ColumnsPrimary = 0;
    int BarsAtInitial = 1;
    int NcBorderX = 0;
    int NcBorderY = 0;
    int SimpleFrame = 0;
    int AlignedBars = 0;
    int ShowCloseButton = 1;
    int ShowMaximizeButton = 1;
    int ShowMinimizeButton = 0;
    int ShowHelpButton = 0;
    int MaximizedPane = -1;
    int NestedFlag = 0;
    std::optional<pf::ui::LogFont> CaptionFont; // none: the stock font

    // Positions: [0] top row / left column, [1] bottom row / right column.
    std::array<pf::u16, 2> X { 0, 0 };
    std::array<pf::u16, 2> Y { 0, 0 };
    std::array<pf::u16, 2> EX { 0, 0 };
    std::array<pf::u16, 2> EY { 0, 0 };
    std::array<pf::u16, 2> LastX { 0, 0 };
    std::array<pf::u16, 2> LastY { 0, 0 };
    std::array<double, 2> PX { -1.0, -1.0 };
    std::array<double, 2> PY { -1.0, -1.0 };

    std::array<std::optional<SplitterPane>, 4> panes;

    // The client size the arithmetic works on.
    void setClientSize(int width, int height);
    int clientWidth() const { return m_width; }
    int clientHeight() const { return m_height; }
    // W and H: the room the bars move in.
    int availWidth() const { return m_width - BarWidth; }
    int availHeight() const { return m_height - StatusBandHeight - BarHeight; }
    static bool isSet(pf::u16 v) { return v != 0 && v != unset; }

    // A pane record that neither floats nor is minimized.
    bool isPresent(int cell) const;
    bool hasPane(int cell) const { return cell >= 0 && cell < 4 && panes[cell].has_value(); }
    int paneCount() const;
    int dockedCount() const;

    // The stock caption font's height when none is set.
    static pf::ui::LogFont stockFont();
    pf::ui::LogFont captionLogFont() const { return CaptionFont ? *CaptionFont : stockFont(); }
    // The common caption height; given to every pane that follows it.
    int UpdateCaptionHeight();
    int commonCaptionHeight() const;

    // Effective positions from X0..Y1 and the present cells. Returns true
    // when the panes are to be re-placed as they stand (KeepProportions),
    // false when the positions were fitted to the size (no proportions).
    bool UpdateLayout();
    // Fits the bars to the client size; false when it is too small to try.
    bool RecalcLayout();
    // The initial positions; true when they changed (notice -1011 is due).
    bool InitBarPositions();
    void SetAlignedBars(bool on);
    void SetPrimaryDivision(bool columns);
    // Collapses a pane against the edge (only where the bars cross).
    bool MinimizePane(int cell);

    // A bar dropped at a new position (x for vertical bars, y for
    // horizontal, both for the crossing). False when nothing moved.
    bool MoveBar(int code, int x, int y);

    // The pane area: the client less the margins, above the status band.
    WinRect paneArea() const;
    WinRect GetPaneRect(int cell) const;
    WinRect GetPaneContentRect(int cell) const;
    WinRect GetCaptionRect(int cell) const;
    WinRect GetBarRect(int code) const;
    WinRect statusBandRect() const;
    int HitTest(int x, int y) const;
    // 0 outside the caption strip, 256 on it, else the button's code.
    int HitTestCaptionButtons(int x, int y, const WinRect &pane, int captionHeight, int cell) const;
    // The caption buttons of a caption rectangle, right to left, as
    // (hit code, rectangle); the maximize code covers restore too.
    std::vector<std::pair<int, WinRect>> captionButtons(const WinRect &caption) const;
    // The first cell (0..3) whose pane rectangle holds the point; -1.
    int PaneAtPoint(int x, int y, WinRect *rect = nullptr) const;
    int FirstPaneIndex() const;
    bool IsPaneShown(int cell) const;

    // Writes or reads the layout record, as the archive's mode says.
    void Serialize(pf::Archive &ar, SplitterHost *host);

private:
    void defaultX(pf::u16 &v) const;
    void defaultY(pf::u16 &v) const;
    void fitToSize();

    int m_width = 0;
    int m_height = 0;
};
