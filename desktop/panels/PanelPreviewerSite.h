/*
 * Receives the calls previewers make on their site and passes them to the panel. Address and title
 * reports go first to the page tabs, which follow any previewer, and then to the code that looks
 * after the active preview. New-window requests go through the panel's preview object, which opens
 * a browser window or refuses. The object holds nothing but the panel's address, so all state
 * lives in the panel.
 */
#pragma once
// The previewer site a panel gives its previewers: each answer is the
// panel's. Not counted: the panel owns it and outlives its previewers'
// calls (they are released before the panel goes).

#include "commands/CommandIds.h"
#include "desktop/panels/PanelPageTabs.h"
#include "desktop/panels/PanelPreview.h"
#include "desktop/panels/ZR_Panel.h"
#include "desktop/web/browser/WebViewInterfaces.h"

class CZR_Panel::PreviewerSite final : public IPreviewerSite, public IPreviewerHost
{
public:
    explicit PreviewerSite(CZR_Panel *panel)
        : m_panel(panel)
    {
    }

    // The blocker is an object of its own and gets a real reference. The site hands itself out
    // without counting.
    pf::HResult QueryInterface(const pf::Guid &iid, void **out) override
    {
        // A page's own windows are screened by the desktop's pop-up blocker.
        if (out && iid == IID_IPopupBlocker) {
            IPopupBlocker *blocker = popupBlocker();
            blocker->AddRef();
            *out = blocker;
            return pf::S_OK;
        }
        // Answered by hand because the table below lists only IPreviewerSite.
        if (out && iid == IID_IPreviewerHost) {
            *out = static_cast<IPreviewerHost *>(this);
            return pf::S_OK;
        }
        return pf::queryInterfaceTable(static_cast<IPreviewerSite *>(this), iid, out,
            { pf::interfaceEntry<IPreviewerSite>(IID_IPreviewerSite, this) });
    }
    // Fixed numbers, so no balance of AddRef and Release can delete the site.
    pf::u32 AddRef() override { return 2; }
    pf::u32 Release() override { return 1; }

    pf::HResult Reserved3() override { return pf::E_NOTIMPL; }
    pf::HResult SetAddress(IPreviewer *previewer, const char *text) override
    {
        m_panel->m_pageTabs->FollowPageTexts(previewer);
        // A null text is passed on as an empty address, which clears the stored path.
        return m_panel->preview().OnLocationChanged(previewer, QString::fromUtf8(text ? text : ""));
    }
    pf::HResult AddressCompleted(IPreviewer *previewer, const char *text) override;
    pf::HResult StatusTextChanged(IPreviewer *) override { return pf::E_NOTIMPL; }
    pf::HResult SendToolbarMessage(pf::u32, quintptr, qintptr, qintptr *) override { return pf::E_NOTIMPL; }
    pf::HResult GetHistoryCommandRange(int *first, int *last) override
    {
        if (first)
            *first = ID_WEB_BACK;
        if (last)
            *last = ID_PREVIEWER_COMMAND_LAST;
        return pf::S_OK;
    }
    pf::HResult GetToolbarButtonRect(int, PreviewerRect *) override { return pf::E_FAIL; }
    pf::HResult SetTitle(IPreviewer *previewer, const char *text) override;
    pf::HResult Reserved11() override { return pf::E_NOTIMPL; }
    pf::HResult OpenNewWindow(IPreviewer *, pf::IUnknown **browser, pf::u32 *flags) override
    {
        // S_FALSE is a success code: a caller has to compare with S_OK to notice a refusal.
        return m_panel->preview().ForwardNewWindow(browser, flags) == 0 ? pf::S_OK : pf::S_FALSE;
    }
    int IsStandardInstallation() override;
    int OnViewerEvent(IPreviewer *object, int code, const char *text, int value1, int value2) override;
    pf::HResult GetZoom(int *percent, int *keep) override;
    int GetWebPage(int search, char *buffer, int size) override;
    pf::IUserPrompts *UserPrompts() override;

private:
    CZR_Panel *m_panel;
};
