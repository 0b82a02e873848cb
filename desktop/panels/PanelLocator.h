#pragma once
// Locating folders for a panel app: the section whose link folder holds the
// folder most closely, the section feeds of the links library, and how long
// a wait for a view may last. The panel app owns one.
//
// Threading: the main thread only.

class CZR_PanelApp;
class CZRO_Cabinet;

class CPanelLocator
{
public:
    explicit CPanelLocator(CZR_PanelApp &app)
        : m_app(app)
    {
    }
    CPanelLocator(const CPanelLocator &) = delete;
    CPanelLocator &operator=(const CPanelLocator &) = delete;

    // A folder to locate: by path, or by item list for folders outside the
    // file system.
    struct FolderTarget;
    // The drawer's sections look at their folders again.
    void RefreshDrawerFolders(int row, bool keepLists);
    // How long a wait for a view lasts (15 s); tests shorten it.
    static void setViewWaitLimit(int ms);
    static int viewWaitLimit();
    // Both forms of LocateFolder; selectable: the engine can show the folder.
    bool locate(const FolderTarget &folder, bool selectable, int searchFlags, unsigned browseFlags);
    // A section's feed folder of the links library shows in its section
    // (switching cabinets when the user agrees): 1 shown, -1 the user kept
    // the cabinet, 0 for other folders.
    int locateSectionFeed(const FolderTarget &folder);
    // The section's view browses to the folder after the tab was chosen.
    bool showInSection(CZRO_Cabinet *cabinet, int row, int tab, const FolderTarget &folder, unsigned flags);

private:
    CZR_PanelApp &m_app;
    // The user asked not to be asked before a section feed switches cabinets.
    bool m_switchCabinetsUnasked = false;
};
