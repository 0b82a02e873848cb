#pragma once
// ILinkView, the private interface of the links library's views: the web
// presentation a view shows or can show, and its previewer. The desktop's
// panels reach it by QueryInterface on the view.

#include "platform/com/IUnknown.h"
#include "platform/shell/IdList.h"

#include <QPoint>

#include <vector>

class CSF_Node;
class QWidget;

// {BB6CBE81-CCFB-11D3-A663-0080C6FF3928}
inline constexpr pf::Guid IID_ILinkView { 0xBB6CBE81, 0xCCFB, 0x11D3, 0xA6, 0x63, 0x00, 0x80, 0xC6, 0xFF,
    0x39, 0x28 };

namespace linkview {
// GetViewState selectors.
inline constexpr pf::u16 webModeRequested = 1; // bit 31 of the folder flags
inline constexpr pf::u16 webModeShown = 0;
// The folder flags' private bits.
inline constexpr pf::u32 flagAutoArrange = 1u << 0;
inline constexpr pf::u32 flagDescending = 1u << 16;
inline constexpr pf::u32 flagFirstSortColumn = 1u << 17;
inline constexpr pf::u32 flagSortColumns = 0x1Fu << 17;
inline constexpr pf::u32 flagWebMode = 1u << 31;
} // namespace linkview

class ILinkView : public pf::IUnknown
{
public:
    virtual pf::u16 GetViewState(pf::u16 selector) = 0;
    // The previewer shown by the view (no reference), or null.
    virtual pf::IUnknown *GetPreviewer() = 0;
    // 1 shows the node's page, 0 the list; answers the web-mode flag after.
    virtual pf::u16 SetWebMode(pf::u16 request) = 0;
    virtual int CanShowWebMode() = 0;
    virtual pf::HResult Reserved(void *, void *) = 0;

protected:
    ~ILinkView() = default;
};

// What a folder tells the views that show it (they register with it).
class ILinkNodeView
{
public:
    virtual void AddItem(const pf::u8 *item, bool select, bool focus) = 0;
    virtual void UpdateItem(const pf::u8 *newItem, const pf::u8 *oldItem) = 0;
    virtual void RemoveItem(const pf::u8 *item) = 0;
    virtual void DeselectAll() = 0;
    virtual void NavigatePage() = 0;
    virtual void EditLabel() = 0;
    // The view's browser opens the absolute list (explore or open); false
    // when the view has no browser.
    virtual bool BrowseTo(const pf::u8 *absolute) = 0;
    // The view's window is or holds the widget.
    virtual bool OwnsWindow(const QWidget *widget) const = 0;
    // Views with a headline list: the list's window (owner of questions
    // about headlines), a redraw in new colours, and the menus and status
    // after the headlines changed.
    virtual QWidget *HeadlineWindow() const { return nullptr; }
    // The window of the headline list that takes drops.
    virtual QWidget *HeadlineDropWindow() const { return nullptr; }
    virtual void RedrawHeadlines() { }
    virtual void OnHeadlinesChanged() { }
    // The view as the host holds it (its IUnknown), to find it by.
    virtual pf::IUnknown *ViewIdentity() { return nullptr; }
    // While the view shows headlines: true, with the number selected and how
    // many of them are important and read.
    virtual bool HeadlineSelectionState(int *selected, int *important, int *read)
    {
        Q_UNUSED(selected);
        Q_UNUSED(important);
        Q_UNUSED(read);
        return false;
    }
    // Selects (and focuses) the rows whose headline's 5-word summary is the
    // text, deselecting the others; true when one matched.
    virtual bool SelectHeadlineBySummary(const QString &summary)
    {
        Q_UNUSED(summary);
        return false;
    }
    // A headline command of the view's list; its answer.
    virtual int RunViewHeadlineCommand(int command)
    {
        Q_UNUSED(command);
        return 0;
    }

    // What drops over the view's list use: the list's window, the row under
    // a screen point (-1 for none) and its item, the drop highlight of a row
    // (-1 clears every row's), scrolling while a drag rests at an edge, and
    // the rows after a drop (redraw off and on, the status counts, cut marks).
    virtual QWidget *ListWindow() const { return nullptr; }
    virtual int RowAtScreen(const QPoint &screen) const
    {
        Q_UNUSED(screen);
        return -1;
    }
    virtual int RowCount() const { return 0; }
    virtual pf::shell::IdList RowItem(int row) const
    {
        Q_UNUSED(row);
        return {};
    }
    virtual void SetDropHighlight(int row, bool on)
    {
        Q_UNUSED(row);
        Q_UNUSED(on);
    }
    virtual void AutoScroll(const QPoint &screen) { Q_UNUSED(screen); }
    virtual void SetViewRedraw(bool on) { Q_UNUSED(on); }
    virtual void RefreshStatusCounts() { }
    // The view lists its folder's children again.
    virtual void RefreshContent() { }
    virtual void MarkCut(const std::vector<pf::shell::IdList> &items) { Q_UNUSED(items); }
    virtual void UnmarkCut(const std::vector<pf::shell::IdList> &items) { Q_UNUSED(items); }

protected:
    ~ILinkNodeView() = default;
};

// The items' context menu of the library, asked from a virtual folder that
// shows them: Explore opens the list given here instead of the items.
// {5BE82CC6-BD5F-4E2B-83CC-BD5CDF9E2897}
inline constexpr pf::Guid IID_ILinkMenuTarget { 0x5BE82CC6, 0xBD5F, 0x4E2B, 0x83, 0xCC, 0xBD, 0x5C, 0xDF,
    0x9E, 0x28, 0x97 };
class ILinkMenuTarget : public pf::IUnknown
{
public:
    virtual void SetExploreTarget(const pf::u8 *absolute) = 0;

protected:
    ~ILinkMenuTarget() = default;
};

class ITreeProgressFactory;
namespace pf::dnd {
class IDataObject;
}

// What the folders get from the views library (links/views): their views,
// the items' menus, the root's own menu, the tree operations' progress
// dialog and the clipboard; handed in with the library's other services
// (SetLinkServices).
class ILinkViews
{
public:
    virtual ~ILinkViews() = default;
    // The folder's view (IShellView).
    virtual pf::HResult createFolderView(CSF_Node *folder, const pf::Guid &iid, void **out) = 0;
    // The menu of the folder's items (IContextMenu).
    virtual pf::HResult createItemObject(
        CSF_Node *folder, pf::u32 count, const pf::u8 *const *items, const pf::Guid &iid, void **out)
        = 0;
    // The root's own menu (the class asked for IShellExtInit).
    virtual pf::HResult createRootMenu(const pf::Guid &iid, void **out) = 0;
    // The progress dialogs of the tree's operations; null: they run without one.
    virtual ITreeProgressFactory *treeProgress() = 0;
    // The clipboard: OleSetClipboard (null empties it), OleGetClipboard (a
    // reference for the caller, or null) and whether it still holds the
    // object.
    virtual pf::HResult setClipboard(pf::dnd::IDataObject *object) = 0;
    virtual pf::dnd::IDataObject *clipboard() = 0;
    virtual bool clipboardHolds(pf::dnd::IDataObject *object) = 0;
};
