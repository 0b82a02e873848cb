#pragma once
// The previewer site a panel gives its previewers: each answer is the
// panel's. Not counted: the panel owns it and outlives its previewers'
// calls (they are released before the panel goes).

#include "desktop/panels/ZR_Panel.h"

class CZR_Panel::PreviewerSite final : public IPreviewerSite
{
public:
    explicit PreviewerSite(CZR_Panel *panel)
        : m_panel(panel)
    {
    }

    pf::HResult QueryInterface(const pf::Guid &iid, void **out) override
    {
        return pf::queryInterfaceTable(
            this, iid, out, { pf::interfaceEntry<IPreviewerSite>(IID_IPreviewerSite, this) });
    }
    pf::u32 AddRef() override { return 2; }
    pf::u32 Release() override { return 1; }

    pf::HResult SetAddress(IPreviewer *previewer, const QString &path) override
    {
        m_panel->FollowPageTexts(previewer);
        return m_panel->OnLocationChanged(previewer, path);
    }
    pf::HResult AddressCompleted(IPreviewer *) override;
    pf::HResult SetTitle(IPreviewer *previewer) override;
    int OpenNewWindow(unsigned flags, IPreviewer **out) override { return m_panel->OnNewWindow(flags, out); }
    int IsStandardInstallation() override;
    int OnViewerEvent(IPreviewer *object, int code) override;
    pf::HResult GetZoom(int *first, int *second) override;
    pf::HResult GetHistoryCommandRange(int *first, int *last) override
    {
        if (first)
            *first = 37621;
        if (last)
            *last = 37770;
        return pf::S_OK;
    }

private:
    CZR_Panel *m_panel;
};
