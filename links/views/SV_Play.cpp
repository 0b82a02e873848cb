#include "links/views/SV_Play.h"

#include "desktop/web/browser/WebViewInterfaces.h"
#include "interfaces/PreviewerInterfaces.h"
#include "interfaces/RecorderInterfaces.h"
#include "links/core/SF_Play.h"
#include "platform/com/ComPtr.h"
#include "platform/storage/MemoryStream.h"

CSV_Play::CSV_Play(CSF_Play *folder)
    : CSV_Folder(folder)
{
}

void CSV_Play::NavigatePage()
{
    // The previewer's recorder plays the folder's recorded login in the
    // previewer's page; a previewer without one plays nothing and the viewer
    // shows as it is.
    setPageShown(false);
    pf::IUnknown *previewer = GetPreviewer();
    void *raw = nullptr;
    if (!previewer || pf::failed(previewer->QueryInterface(IID_IRecorderService, &raw)) || !raw) {
        ShowPreviewerWindow();
        return;
    }
    auto service = pf::ComPtr<IRecorderService>::adopt(static_cast<IRecorderService *>(raw));
    IRecorderSession *made = nullptr;
    if (pf::failed(service->CreateSession(&made)) || !made) {
        ShowPreviewerWindow();
        return;
    }
    auto player = pf::ComPtr<IRecorderSession>::adopt(made);
    // The previewer makes its web page when it first shows one.
    raw = nullptr;
    if (!ShowBlankPage() || pf::failed(previewer->QueryInterface(IID_IWebView, &raw)) || !raw) {
        ShowPreviewerWindow();
        return;
    }
    auto view = pf::ComPtr<IWebView>::adopt(static_cast<IWebView *>(raw));
    pf::ComPtr<pf::IStream> recorded = pf::createMemoryStream(folder()->m_pData);
    // A refused password still plays: the recorder shows its page for it.
    const pf::HResult loaded = recorded ? player->SetData(recorded.get(), nullptr) : pf::E_OUTOFMEMORY;
    if (pf::succeeded(loaded) || loaded == kRecorderPasswordRefused)
        player->Play(view.get(), 0);
    setPageShown(true);
    ShowPreviewerWindow();
}
