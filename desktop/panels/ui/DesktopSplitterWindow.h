#pragma once
// The desktop view: the main frame's 2 x 2 splitter whose cells show the
// panels' pane frames, as the Desktop Manager's pane commands reach it, and
// the installer that makes it with both panels' windows.
//
// Ownership: the splitter is a child of the given parent (the main frame
// takes it as its client); the panels own their window sets.
// Threading: the main thread only.

#include "desktop/controls/CtrlPeSplitter.h"
#include "desktop/manager/IDesktopSplitter.h"

class CZRO_DesktopManager;

class CDesktopSplitterWindow : public CCtrlPeSplitter, public IDesktopSplitter
{
    Q_OBJECT
public:
    explicit CDesktopSplitterWindow(QWidget *parent = nullptr);
    ~CDesktopSplitterWindow() override;
    // The Desktop Manager goes first: the panels drop their windows and
    // nothing points here any more.
    void DetachManager();

    QWidget *PaneWindow(int cell) const override;
    void AddPane(int cell, QWidget *window) override;
    void RemovePane(int cell) override;
    void ReplacePane(int cell, QWidget *window) override;
    int ActivePane() const override { return activePane(); }
    bool ActivatePane(int cell) override;
    void ClearActivePane() override;
    int MaximizedPane() const override { return SplitterState::MaximizedPane; }
    void MaximizePane(int cell) override { MaximizePaneByIndex(cell); }
    void RestoreMaximizedPane() override { CCtrlSplitter::RestoreMaximizedPane(); }
    bool KeepProportions() const override { return SplitterState::KeepProportions != 0; }
    void SetKeepProportions(bool keep) override;
    void RefreshFocusTracking() override;
    void SetRedraw(bool on) override { setUpdatesEnabled(on); }
    void Redraw() override { update(); }
    bool ShowsCaptions() const override { return ShowCaptions != 0; }
    void SetPaneCaptions(bool on) override
    {
        ShowCaptions = on ? 1 : 0;
        // The panes' own caption heights follow, else the captions stay painted.
        UpdateCaptionHeight();
        RecalcLayout();
    }
    int CellAtPoint(int x, int y) const override;
    bool PaneTakesFocus(int cell) const override;
    void SetPaneLook(
        QWidget *window, bool painted, const CCaptionLook *pair, bool autoHeight, int height) override;
    void Serialize(pf::Archive &ar) override { CCtrlSplitter::Serialize(ar); }
    void TakeLayout(const SplitterState &state) override;
    void TakeSettings(const SplitterState &state) override;

private:
    friend CDesktopSplitterWindow *installDesktopView(CZRO_DesktopManager *, QWidget *);
    CZRO_DesktopManager *m_manager = nullptr;
};

// Makes the desktop view in the parent, gives both panels their windows and
// puts the pane table into the cells. The splitter, or null without panels.
CDesktopSplitterWindow *installDesktopView(CZRO_DesktopManager *manager, QWidget *parent);

// The splitter's answer to one of its notices, from the Desktop Manager's:
// 0 lets the splitter go on, nonzero refuses. Only the close, maximize,
// restore, swap and bar notices are the Desktop Manager's; the others go on.
int desktopNotifyAnswer(CZRO_DesktopManager *manager, const SplitterNotify &notify);
