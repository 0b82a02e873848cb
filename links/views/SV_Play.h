#pragma once
// CSV_Play, the view of a playback folder: its children in the link list, or
// in WEB mode the previewer that replays the folder's recorded login from
// its start address. WEB mode needs a start address.
//
// Threading: the view window's thread only.

#include "links/views/SV_Folder.h"

class CSF_Play;

class CSV_Play final : public CSV_Folder
{
public:
    explicit CSV_Play(CSF_Play *folder);

    // ILinkView: the folder's items are not what WEB mode shows.
    int CanShowWebMode() override { return 0; }
    // WEB mode replays the recorded login.
    void NavigatePage() override;

protected:
    ~CSV_Play() override = default;
    // A silent replay shows no images, videos or background sounds.
    bool PreparePreviewer(pf::IUnknown *previewer) override;
};
