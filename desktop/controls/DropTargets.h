#pragma once
// The drop targets the program's windows register and its drag source:
// CDropTargetImpl forwards to the file browser's panel view, CNullDropTarget
// refuses every drop (so none reaches a window behind it), and
// CCallbackDropTarget calls back a plain interface of the window's owner.
// CCtrlDropSource lets the Desktop Manager set the cursors and decide when
// the drag ends. Each target starts at 0 references: registering takes the
// first, revoking gives it back.

#include "platform/com/ComPtr.h"
#include "platform/dnd/ui/DragDrop.h"

#include <QPointer>
#include <QRect>

using pf::HResult;
using pf::u32;

class QWidget;

// The file browser's panel view as a drop owner (reference counted).
class CFolderPanelViewBase
{
public:
    virtual void AddRef() = 0;
    virtual void Release() = 0;
    // Scrolls near the edges; negative: the drag is handled, the effect stays.
    // A scroll may add DROPEFFECT_SCROLL to the effect, which the answer of
    // the DragEnter or DragOver that follows keeps.
    virtual int OnDragScroll(u32 keyState, QPoint screen, u32 *effect) = 0;
    virtual HResult OnDragEnter(pf::dnd::IDataObject *data, u32 keyState, QPoint screen, u32 *effect) = 0;
    virtual HResult OnDragOver(pf::dnd::IDataObject *data, u32 keyState, QPoint screen, u32 *effect) = 0;
    virtual void OnDragLeave() = 0;
    virtual HResult OnDrop(pf::dnd::IDataObject *data, u32 keyState, QPoint screen, u32 *effect) = 0;

protected:
    ~CFolderPanelViewBase() = default;
};

// What a window's owner answers for drags over the window.
class IDropTargetCallback
{
public:
    virtual HResult OnDragEnter(
        QWidget *window, pf::dnd::IDataObject *data, u32 keyState, QPoint screen, u32 *effect)
        = 0;
    virtual void OnDragLeave(QWidget *window) = 0;
    virtual HResult OnDragOver(
        QWidget *window, pf::dnd::IDataObject *data, u32 keyState, QPoint screen, u32 *effect)
        = 0;
    virtual HResult OnDrop(
        QWidget *window, pf::dnd::IDataObject *data, u32 keyState, QPoint screen, u32 *effect)
        = 0;

protected:
    ~IDropTargetCallback() = default;
};

// The shared part: the window, the count, QueryInterface and Revoke.
class CDropTargetBase : public pf::dnd::IDropTarget, public pf::RefCounted
{
public:
    HResult QueryInterface(const pf::Guid &iid, void **out) override;
    u32 AddRef() override { return addRef(); }
    u32 Release() override { return release(); }
    // Unregisters from the remembered window (which drops its reference).
    void Revoke();
    QWidget *window() const { return m_window.data(); }

protected:
    CDropTargetBase()
        : RefCounted(0)
    {
    }
    // False for no window or one already gone.
    bool RegisterOn(QWidget *window);
    QPointer<QWidget> m_window;
    bool m_windowGiven = false;
};

class CDropTargetImpl final : public CDropTargetBase
{
public:
    explicit CDropTargetImpl(CFolderPanelViewBase *owner = nullptr);
    ~CDropTargetImpl() override;
    bool Register(QWidget *window) { return RegisterOn(window); }
    void SetOwner(CFolderPanelViewBase *owner);
    CFolderPanelViewBase *owner() const { return m_owner.get(); }

    HResult DragEnter(pf::dnd::IDataObject *data, u32 keyState, QPoint screen, u32 *effect) override;
    HResult DragOver(u32 keyState, QPoint screen, u32 *effect) override;
    HResult DragLeave() override;
    HResult Drop(pf::dnd::IDataObject *data, u32 keyState, QPoint screen, u32 *effect) override;

private:
    pf::ComPtr<CFolderPanelViewBase> m_owner;
    pf::dnd::IDataObject *m_data = nullptr; // the current drag's, no reference
};

class CNullDropTarget final : public CDropTargetBase
{
public:
    bool Register(QWidget *window) { return RegisterOn(window); }
    HResult DragEnter(pf::dnd::IDataObject *, u32, QPoint, u32 *effect) override;
    HResult DragOver(u32, QPoint, u32 *effect) override;
    HResult DragLeave() override { return pf::S_OK; }
    HResult Drop(pf::dnd::IDataObject *, u32, QPoint, u32 *effect) override;
};

class CCallbackDropTarget final : public CDropTargetBase
{
public:
    bool Register(QWidget *window, IDropTargetCallback *callback);
    HResult DragEnter(pf::dnd::IDataObject *data, u32 keyState, QPoint screen, u32 *effect) override;
    HResult DragOver(u32 keyState, QPoint screen, u32 *effect) override;
    HResult DragLeave() override;
    HResult Drop(pf::dnd::IDataObject *data, u32 keyState, QPoint screen, u32 *effect) override;

private:
    IDropTargetCallback *m_callback = nullptr;
    pf::dnd::IDataObject *m_data = nullptr;
};

// The Desktop Manager's part in its drags.
class CDragSourceOwner
{
public:
    // S_OK when it set the cursor, else DRAGDROP_S_USEDEFAULTCURSORS.
    virtual HResult GiveDragFeedback(u32 effect) = 0;
    // Whether a drag ended by this button drops (true) or cancels.
    virtual bool QueryDragEnd(Qt::MouseButton button) = 0;

protected:
    ~CDragSourceOwner() = default;
};

class CCtrlDropSource final : public pf::dnd::IDropSource, public pf::RefCounted
{
public:
    explicit CCtrlDropSource(CDragSourceOwner *owner = nullptr);

    HResult QueryInterface(const pf::Guid &iid, void **out) override;
    u32 AddRef() override { return addRef(); }
    u32 Release() override { return release(); }

    HResult QueryContinueDrag(bool escapePressed, u32 keyState) override;
    HResult GiveFeedback(u32 effect) override;

    // The start square: 5 pixels on each side of the cursor when none is set.
    void OnBeginDrag(QPoint cursor, Qt::MouseButton button);
    // Whether the cursor has left the start square, so the drag starts.
    bool HasLeftStartRect(QPoint cursor) const;
    QRect startRect() const { return m_startRect; }
    void setStartRect(const QRect &r) { m_startRect = r; }

private:
    CDragSourceOwner *m_owner;
    QRect m_startRect;
    Qt::MouseButton m_button = Qt::LeftButton;
};
