#pragma once
// CSV_Top, the view of the links root ("Velunor Bookmark"): the root's
// children in the link list, or in WEB mode a previewer of the viewer
// library in the list's place. The root is shown only inside the desktop:
// a browser that is not the desktop's gets message 126 and no view.
//
// Threading: the view window's thread only.

#include "links/views/SV_Folder.h"

class CSF_Top;

class CSV_Top final : public CSV_Folder
{
public:
    explicit CSV_Top(CSF_Top *root);

    // ILinkView: the root shows no folder items of its own.
    int CanShowWebMode() override { return 0; }
    // WEB mode shows the previewer as it is: the desktop gives it its page.
    void NavigatePage() override { ShowPreviewerWindow(); }

protected:
    ~CSV_Top() override = default;
    bool CreateViewWindowImpl(const pf::shell::FolderSettings *settings, pf::shell::IShellBrowser *browser,
        const QRect &rect, QWidget **out) override;
    // WEB mode is always open to the root: it has no page of its own, but
    // stands for one.
    QString pageLocation() const override;
};
