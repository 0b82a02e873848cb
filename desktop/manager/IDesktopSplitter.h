#pragma once
// What the Desktop Manager needs of the desktop view's splitter window, so
// the pane commands run without widgets (the program installs the
// CCtrlSplitter adapter, tests a fake). Cells are pane numbers row x 2 +
// column; a cell without a window is empty.
//
// Threading: the main thread only.

#include "desktop/controls/splitter/SplitterState.h"

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

struct CCaptionLook;

namespace pf {
class Archive;
}

class IDesktopSplitter
{
public:
    virtual ~IDesktopSplitter() = default;

    virtual QWidget *PaneWindow(int cell) const = 0;
    // Shows the window and puts it into the cell (replacing none).
    virtual void AddPane(int cell, QWidget *window) = 0;
    // Takes the cell's window out; the window lives on, hidden.
    virtual void RemovePane(int cell) = 0;
    // Puts the window into an occupied cell; the old one is hidden.
    virtual void ReplacePane(int cell, QWidget *window) = 0;
    // The cell with the focus tracking's active pane, or -1.
    virtual int ActivePane() const = 0;
    // Gives the cell's window the focus and makes it the active pane; false
    // for a cell outside the splitter, true for an empty one.
    virtual bool ActivatePane(int cell) = 0;
    virtual void ClearActivePane() = 0;
    virtual int MaximizedPane() const = 0;
    virtual void MaximizePane(int cell) = 0;
    virtual void RestoreMaximizedPane() = 0;
    virtual bool KeepProportions() const = 0;
    virtual void SetKeepProportions(bool keep) = 0;
    // The focus tracking looks again which cell holds the focus.
    virtual void RefreshFocusTracking() = 0;
    virtual void SetRedraw(bool on) = 0;
    virtual void Redraw() = 0;
    virtual bool ShowsCaptions() const = 0;
    // Shows or hides the pane captions and lays the panes out again.
    virtual void SetPaneCaptions(bool) { }
    // The caption of the cell holding the window: painted from the skin's
    // pair (active first) or the plain caption, and its height (its own or
    // the common one).
    virtual void SetPaneLook(QWidget *, bool painted, const CCaptionLook *pair, bool autoHeight, int height)
    {
    }
    // The cell under a screen point: a pane or its caption; -1 over a bar or
    // outside the panes.
    virtual int CellAtPoint(int x, int y) const { return -1; }
    // Whether the cell's window shows and takes the focus (Ctrl+Tab).
    virtual bool PaneTakesFocus(int cell) const { return PaneWindow(cell) != nullptr; }
    // The splitter's layout record.
    virtual void Serialize(pf::Archive &ar) = 0;
    // Takes the bar, border and caption settings of a layout record.
    virtual void TakeLayout(const SplitterState &state) = 0;
    // Takes the settings the options change (bar size, margins, border,
    // default bar positions, caption icons and font) and lays the panes out
    // again; the bars stay where they are.
    virtual void TakeSettings(const SplitterState &) { }
};
