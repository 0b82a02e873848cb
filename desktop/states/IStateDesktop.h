#pragma once
// What a desktop state reads from and writes to the live desktop: the main
// frame, its bars and dock layout, the splitter of the views, the view slot
// words and the two panels. The Desktop Manager implements it over the real
// desktop; tests give a fake. Capture, compare, check and apply are the
// state's algorithms; this interface only carries the values.
//
// Panels are 0 (first) and 1 (second). Threading: the main thread only.

#include "desktop/states/StateSnapshot.h"

#include <QRect>
#include <QString>

#include <vector>

struct StateOptions;
struct PanelStateOptions;

class IStateDesktop
{
public:
    // ---- the main window
    // Its normal (restored) rectangle and show state 1..4 (4 full screen).
    virtual QRect windowRect() const = 0;
    virtual int showState() const = 0;
    virtual void setWindowPlacement(const QRect &rect, int showState) = 0;
    virtual bool isFrameVisible() const = 0;
    // The frame and its children stop (false) or resume repainting; resuming
    // repaints everything at once.
    virtual void setUpdatesEnabled(bool on) = 0;
    // The pane that has the focus now, to give it back later (-1 none).
    virtual int focusedPane() const = 0;
    virtual void restoreFocus(int pane) = 0;

    // ---- bars
    // The status bar first (0x10000000 when visible), then every bar the
    // user can show or hide (1 or 0), in the kit's order, then the Cabinet,
    // Drawer and Section Bars.
    virtual std::vector<ToolbarVisibilityEntry> toolbarVisibility() const = 0;
    // The bar's window text (empty for none) and whether the user may hide
    // it; the Main Window page lists the bars by them.
    virtual QString toolbarTitle(int barId) const
    {
        Q_UNUSED(barId);
        return {};
    }
    virtual bool toolbarCanHide(int barId) const
    {
        Q_UNUSED(barId);
        return true;
    }
    // Shows or hides the bar with that id (the status bar included).
    virtual void setToolbarVisible(int barId, bool visible) = 0;
    // The Toolbar Manager's layout version and dock state.
    virtual int toolbarLayoutVersion() const = 0;
    virtual QByteArray saveToolbarLayout() const = 0;
    // Whether the Toolbar Manager would take the block (its version and form).
    virtual bool acceptsToolbarLayout(int version, const QByteArray &layout) const = 0;
    virtual void applyToolbarLayout(int version, const QByteArray &layout) = 0;

    // ---- the view layout
    virtual bool captionsVisible() const = 0;
    virtual void setCaptionsVisible(bool visible) = 0;
    virtual std::array<pf::u32, 4> viewSlots() const = 0;
    virtual int maximizedPane() const = 0;
    // Cells held (bits 1, 2, 4, 8) and 256 for kept proportions.
    virtual int paneFlags() const = 0;
    virtual std::array<double, 4> proportions() const = 0;
    // The slot words, the keep-proportions flag and the proportions are set,
    // the views put into their cells and the splitter laid out; then the
    // pane 0..3 is maximized and takes the focus (-1: none).
    virtual void applyViewLayout(const std::array<pf::u32, 4> &viewSlots, bool keepProportions,
        const std::array<double, 4> &proportions, int maximizedPane)
        = 0;

    // ---- panels
    virtual int activePanelIndex() const = 0;
    // Every panel value of the record, read from panel `panel` (cabinet,
    // drawer and section by object GUID, null when an index is outside its
    // list or the cabinet is gone).
    virtual void capturePanel(int panel, PanelStateRecord &record) const = 0;
    // The values of the record whose options are on, into panel `panel`
    // (what cannot be found is skipped); the panel then finishes its update.
    virtual void applyPanel(
        int panel, const PanelStateRecord &record, const PanelStateOptions &options, bool quiet)
        = 0;
    // The panel's list view shows a folder; an item is selected in it.
    virtual bool hasFolderView(int panel) const = 0;
    virtual bool hasListSelection(int panel) const = 0;
    // Both panels bring their pane captions and current views up to date.
    virtual void updatePaneCaptions() = 0;
    virtual void refreshPreview() = 0;

    // ---- what a check asks
    virtual bool skinKnown(const CGuid &skin) const = 0;
    virtual bool cabinetExists(const CGuid &cabinet) const = 0;
    virtual bool drawerExists(const CGuid &cabinet, const CGuid &drawer) const = 0;
    virtual bool sectionExists(const CGuid &cabinet, const CGuid &drawer, const CGuid &section) const = 0;
    // The folder lies under the section's folder link (when it has one) and
    // can be browsed now.
    virtual bool folderValid(const CGuid &section, const pf::shell::IdList &folder) const = 0;
    virtual bool itemExists(const pf::shell::IdList &folder, const pf::shell::IdList &item) const = 0;
    // With a group: the group exists and holds the filter (when one is
    // given); then a single filter must exist.
    virtual bool filterValid(const CGuid &filter, const CGuid &group, const CGuid &groupFilter) const = 0;

    // ---- history
    virtual bool setHistoryRecording(bool on) = 0;
    // A change for the history (code, panel or -1, text, options or null).
    virtual bool recordHistoryAction(
        pf::u32 code, int panel, const QString &text, const StateOptions *options)
        = 0;

protected:
    ~IStateDesktop() = default;
};
