#pragma once
// CSV_Folder, the view of the link folders (links, feeds, containers, news
// queries and their feed-side twins). It shows its node's children in the
// link list, or, in web mode, the node's page through a previewer of the
// viewer library inside the view window. The previewer comes from the
// host's site when it lends one, else it is made by class.
//
// Threading: the view window's thread only.

#include "links/views/SV_View.h"

class IPreviewer;
class IPreviewerWindow;

class CSV_Folder : public CSV_View
{
public:
    explicit CSV_Folder(CSF_Node *folder);

    pf::HResult TranslateAccelerator(QKeyEvent *key) override;
    pf::HResult DestroyViewWindow() override;

    // ILinkView
    pf::IUnknown *GetPreviewer() override;
    pf::u16 SetWebMode(pf::u16 request) override;
    int CanShowWebMode() override;

    // IViewCommands: the WEB Mode command besides the base's.
    bool isCommandEnabled(pf::u32 id) override;
    bool isCommandChecked(pf::u32 id) override;

    void OnCommand(pf::u32 command) override;
    void NavigatePage() override;
    void ToggleWebMode();
    void SwitchToWebMode();
    void SwitchToListMode();
    bool pageShown() const { return m_pageShown; }
    bool webMode() const { return m_webMode; }
    // The previewer's window while there is one.
    QWidget *previewerWindow() const;

protected:
    ~CSV_Folder() override;
    bool CreateViewWindowImpl(const pf::shell::FolderSettings *settings, pf::shell::IShellBrowser *browser,
        const QRect &rect, QWidget **out) override;

    // The node's location before any "javascript:" part (the page web mode
    // shows).
    virtual QString pageLocation() const;
    // Shows the previewer's window as it is (no page is opened).
    void ShowPreviewerWindow();

private:
    struct Previewer;
    bool CreatePreviewer();
    void ReleasePreviewer();
    void ShowNodePage();
    void ShowLoginPage();
    void UpdateToolbarButtons();
    void fitPreviewer();

    std::unique_ptr<Previewer> m_previewer;
    bool m_pageShown = false;
    bool m_navigating = false;
    std::unique_ptr<QObject> m_windowGuard;
};
