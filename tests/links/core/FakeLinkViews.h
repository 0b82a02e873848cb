#pragma once
// The views library's parts for tests that run the folders without it:
// unset, a folder has no view and its items no menu, the root no menu of
// its own, the tree's operations run without a progress dialog, and the
// clipboard is empty and takes nothing.

#include "links/core/ILinkView.h"

#include <functional>

namespace vrtest {

class FakeLinkViews final : public ILinkViews
{
public:
    std::function<pf::HResult(CSF_Node *folder, const pf::Guid &iid, void **out)> onCreateFolderView;
    ITreeProgressFactory *progress = nullptr;

    pf::HResult createFolderView(CSF_Node *folder, const pf::Guid &iid, void **out) override
    {
        return onCreateFolderView ? onCreateFolderView(folder, iid, out) : pf::E_NOINTERFACE;
    }
    pf::HResult createItemObject(
        CSF_Node *, pf::u32, const pf::u8 *const *, const pf::Guid &, void **) override
    {
        return pf::E_NOTIMPL;
    }
    pf::HResult createRootMenu(const pf::Guid &, void **) override { return pf::E_NOINTERFACE; }
    ITreeProgressFactory *treeProgress() override { return progress; }
    pf::HResult setClipboard(pf::dnd::IDataObject *) override { return pf::S_OK; }
    pf::dnd::IDataObject *clipboard() override { return nullptr; }
    bool clipboardHolds(pf::dnd::IDataObject *) override { return false; }
};

} // namespace vrtest
