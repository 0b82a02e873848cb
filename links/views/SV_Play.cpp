#include "links/views/SV_Play.h"

#include "links/core/SF_Play.h"
#include "view/previewer/PreviewerInterfaces.h"

CSV_Play::CSV_Play(CSF_Play *folder)
    : CSV_Folder(folder)
{
}

void CSV_Play::NavigatePage()
{
    // The previewer's recorder plays the recording; a previewer without one
    // plays nothing, and the viewer shows as it is.
    pf::IUnknown *previewer = GetPreviewer();
    void *service = nullptr;
    if (!previewer || pf::failed(previewer->QueryInterface(IID_IRecorderService, &service)) || !service) {
        ShowPreviewerWindow();
        return;
    }
    static_cast<pf::IUnknown *>(service)->Release();
    // Deferred: the recorded block replayed into the previewer's web view through the recorder
    // service's session (the web login recorder); until it comes the viewer shows as it is.
    ShowPreviewerWindow();
}
