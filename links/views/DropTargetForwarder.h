#pragma once
// CDropTargetForwarder, a plain drop target that passes the four drag calls
// to an owner with the window it serves; without an owner it refuses every
// drop (the headline list of a feed). Starts at 0 references. Threading:
// the window's thread.

#include "platform/com/RefCounted.h"
#include "platform/dnd/ui/DragDrop.h"

#include <QPointer>
#include <QWidget>

// The owner of a forwarder gets the drag calls with the window object the
// forwarder serves.
class IDropTargetOwner
{
public:
    virtual pf::HResult Enter(
        QWidget *context, pf::dnd::IDataObject *data, pf::u32 keyState, QPoint screen, pf::u32 *effect)
        = 0;
    virtual pf::HResult Leave(QWidget *context) = 0;
    virtual pf::HResult Over(
        QWidget *context, pf::dnd::IDataObject *data, pf::u32 keyState, QPoint screen, pf::u32 *effect)
        = 0;
    virtual pf::HResult Drop(
        QWidget *context, pf::dnd::IDataObject *data, pf::u32 keyState, QPoint screen, pf::u32 *effect)
        = 0;

protected:
    ~IDropTargetOwner() = default;
};

class CDropTargetForwarder final : public pf::dnd::IDropTarget, public pf::RefCounted
{
public:
    CDropTargetForwarder();

    // Remembers both and registers the forwarder on the window; true on
    // success.
    bool Register(QWidget *window, IDropTargetOwner *owner);

    pf::HResult QueryInterface(const pf::Guid &iid, void **out) override;
    pf::u32 AddRef() override { return addRef(); }
    pf::u32 Release() override { return release(); }

    pf::HResult DragEnter(
        pf::dnd::IDataObject *data, pf::u32 keyState, QPoint screen, pf::u32 *effect) override;
    pf::HResult DragOver(pf::u32 keyState, QPoint screen, pf::u32 *effect) override;
    pf::HResult DragLeave() override;
    pf::HResult Drop(pf::dnd::IDataObject *data, pf::u32 keyState, QPoint screen, pf::u32 *effect) override;

private:
    ~CDropTargetForwarder() override = default;
    QPointer<QWidget> m_context;
    IDropTargetOwner *m_owner = nullptr;
    pf::dnd::IDataObject *m_data = nullptr; // not referenced
};
