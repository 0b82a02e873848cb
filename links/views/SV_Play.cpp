#include "links/views/SV_Play.h"

#include "desktop/web/browser/WebViewInterfaces.h"
#include "interfaces/PreviewerInterfaces.h"
#include "interfaces/RecorderInterfaces.h"
#include "links/core/LinkUtilities.h"
#include "links/core/SF_Play.h"
#include "platform/com/ComPtr.h"
#include "platform/storage/MemoryStream.h"

#include <array>

namespace {

// The previewer's web options block: a mask word, then eleven values. The
// mask asks for values 5 to 10; images, videos and background sounds are
// values 6, 7 and 8.
constexpr pf::u32 kMediaOptionsMask = 0x7E0;
constexpr int kImages = 6, kVideos = 7, kSounds = 8;
constexpr int kFileErrorCode = -1;

} // namespace

CSV_Play::CSV_Play(CSF_Play *folder)
    : CSV_Folder(folder)
{
}

bool CSV_Play::PreparePreviewer(pf::IUnknown *previewer)
{
    auto service = pf::queryInterface<IRecorderService>(previewer, IID_IRecorderService);
    if (!service)
        return true;
    pf::ComPtr<pf::IStream> recorded = pf::createMemoryStream(folder()->m_pData);
    if (!recorded) {
        ShowErrorMessage(m_window, kFileErrorCode);
        return false;
    }
    int mode = 0;
    service->GetPlaybackMode(recorded.get(), &mode);
    if (!(mode & playback_mode::Silent))
        return true;
    auto browser = pf::queryInterface<IPreviewerBrowser>(previewer, IID_IPreviewerBrowser);
    if (!browser)
        return true;
    std::array<pf::u32, 12> options {};
    options[0] = kMediaOptionsMask;
    if (pf::failed(browser->GetWebOptions(&options)))
        return true;
    options[0] = kMediaOptionsMask;
    for (const int value : { kImages, kVideos, kSounds })
        options[value] = 0;
    browser->SetWebOptions(&options);
    return true;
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
