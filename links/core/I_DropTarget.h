#pragma once
// CI_DropTarget, the drop target of a link folder's list or headline pane:
// it keeps the drag's data object, lets the folder choose the format and the
// effect (a read-only desktop takes no drop), scrolls the view that owns the
// window, clears the rows' drop highlight and hands the drop to the folder.
// The window is compared only, never used: the view revokes the target
// before its window goes.
//
// Starts at 0 references. Threading: the window's thread.

#include "platform/com/ComPtr.h"
#include "platform/com/RefCounted.h"
#include "platform/dnd/ui/DragDrop.h"

class CSF_Node;
class QWidget;

class CI_DropTarget final : public pf::dnd::IDropTarget, public pf::RefCounted
{
public:
    // The folder is referenced for the target's life.
    CI_DropTarget(QWidget *window, CSF_Node *folder);

    pf::HResult QueryInterface(const pf::Guid &iid, void **out) override;
    pf::u32 AddRef() override { return addRef(); }
    pf::u32 Release() override { return release(); }

    pf::HResult DragEnter(
        pf::dnd::IDataObject *data, pf::u32 keyState, QPoint screen, pf::u32 *effect) override;
    pf::HResult DragOver(pf::u32 keyState, QPoint screen, pf::u32 *effect) override;
    pf::HResult DragLeave() override;
    pf::HResult Drop(pf::dnd::IDataObject *data, pf::u32 keyState, QPoint screen, pf::u32 *effect) override;

    pf::u32 dropFormat() const { return m_format; }

private:
    ~CI_DropTarget() override;
    void choose(pf::u32 keyState, QPoint screen, pf::u32 *effect);
    void clearHighlights();

    QWidget *m_window;
    pf::ComPtr<CSF_Node> m_folder;
    pf::ComPtr<pf::dnd::IDataObject> m_data; // from DragEnter to DragLeave or Drop
    pf::u32 m_keyState = 0;
    pf::u32 m_effect = 0;
    pf::u32 m_format = 0;
};
