#pragma once
// The panel's own previewer and the site it hands its previewers: the
// previewer made (with or without its window), the site's answers on the
// previewed location and on new windows, and whether the preview pane is
// shown or shows a web page.
//
// Ownership: the panel owns it; it owns the site, which the previewers use
// uncounted (they are released before the panel goes). Main thread only.

#include "desktop/panels/ZR_Panel.h"

#include <memory>

class CPanelPreview
{
public:
    explicit CPanelPreview(CZR_Panel &panel);
    ~CPanelPreview();
    CPanelPreview(const CPanelPreview &) = delete;
    CPanelPreview &operator=(const CPanelPreview &) = delete;

    // The previewer-site answers of the panel.
    IPreviewerSite *site();
    // The panel's own previewer, made without its window when there is none
    // yet; null without the previewer library.
    IPreviewer *EnsureOwnPreviewer();
    // Makes the panel's own previewer in the preview frame; false without
    // a previewer class.
    bool CreatePreviewer();
    IPreviewer *ownPreviewer() const;

    void setPaneShown(bool shown);
    bool isPaneShown() const;
    // The preview pane is the active pane and shows a web page.
    bool showsPreviewedPage() const;

    // Site answers (also reached through site()).
    int OnLocationChanged(IPreviewer *previewer, const QString &path);
    int OnNewWindow(unsigned flags, pf::IUnknown **out);
    // A new-window request forwarded from a view the panel hosts: as
    // OnNewWindow, with the flags cleared when it is refused (1).
    int ForwardNewWindow(pf::IUnknown **out, pf::u32 *flags);

private:
    CZR_Panel &m_panel;
    std::unique_ptr<CZR_Panel::PreviewerSite> m_site;
};
