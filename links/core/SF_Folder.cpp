/*
 * Answers the shell's folder calls for link folders, mostly by handing them on to helpers
 * inherited from the node base for interface lookup, child listing and item objects. View objects
 * are made here for a shell view or a drop target and refused for other interfaces. Locations
 * leave as UTF-8 through a size protocol that takes any text, not only a folder's own.
 */
#include "links/core/SF_Folder.h"

#include "links/core/ILinkView.h"
#include "links/core/I_DropTarget.h"
#include "links/core/I_EnumIDList.h"
#include "links/core/LinkItemId.h"
#include "links/core/LinkLibrary.h"
#include "links/core/LinksLogging.h"
#include "platform/shell/ShellTypes.h"
#include "platform/shell/notify/ChangeBus.h"

#include <cstring>

using pf::shell::IdList;

// Sizes include the terminating zero. For "abc" a null buffer yields size 4, a buffer of 2 becomes
// an empty string and fails with size 4, and a buffer of 4 or more is filled.
pf::HResult CopyLocationText(const QByteArray &text, char *buffer, pf::u32 *size)
{
    if (!size)
        return pf::E_INVALIDARG;
    const pf::u32 needed = pf::u32(text.size()) + 1;
    if (!buffer) {
        *size = needed;
        return pf::S_OK;
    }
    if (*size < needed) {
        if (*size > 0)
            buffer[0] = 0;
        *size = needed;
        return TYPE_E_BUFFERTOOSMALL;
    }
    std::memcpy(buffer, text.constData(), needed);
    *size = needed;
    return pf::S_OK;
}

CSF_Folder::CSF_Folder(pf::u16 type)
    : CSF_Node(type)
{
}

pf::HResult CSF_Folder::QueryInterface(const pf::Guid &iid, void **out)
{
    return queryNode(iid, out, true);
}

pf::HResult CSF_Folder::Initialize(const pf::u8 *)
{
    return pf::S_OK;
}

pf::HResult CSF_Folder::EnumObjects(QWidget *owner, pf::u32, pf::shell::IEnumIDList **out)
{
    return enumChildren(owner, false, out);
}

pf::HResult CSF_Folder::CreateViewObject(QWidget *owner, const pf::Guid &iid, void **out)
{
    if (!out)
        return pf::E_INVALIDARG;
    *out = nullptr;
    if (iid == pf::shell::IID_IShellView)
        return LinkViews().createFolderView(this, iid, out);
    if (iid == pf::dnd::IID_IDropTarget) {
        auto *target = new CI_DropTarget(owner, this);
        return target->QueryInterface(iid, out);
    }
    return pf::E_NOINTERFACE;
}

pf::HResult CSF_Folder::GetUIObjectOf(
    QWidget *owner, pf::u32 count, const pf::u8 *const *lists, const pf::Guid &iid, void **out)
{
    return childUIObjectOf(owner, count, lists, iid, out);
}

pf::HResult CSF_Folder::GetLocationText(char *buffer, pf::u32 *size)
{
    return CopyLocationText(m_strLocation.toUtf8(), buffer, size);
}

// Dropping the cached item makes GetItemId build one from the current fields. If that fails the
// old item comes back and 0 tells the caller to undo its change.
int CSF_Folder::RefreshOwnItemId(int, pf::u16)
{
    CSF_Node *p = fromData(parent());
    const IdList oldId = GetItemId();
    m_pidlSelf = IdList();
    const IdList newId = GetItemId();
    if (newId.isNull()) {
        m_pidlSelf = oldId;
        return 0;
    }
    if (p)
        NotifyShellChange(
            newId.data(), oldId.data(), pf::shell::shcne::RENAMEFOLDER, pf::shell::shcnf::FLUSHNOWAIT);
    return 1;
}
