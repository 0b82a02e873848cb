#pragma once
// The status of a folder section's list in the main window's status bar:
// the list frame's bar mirrored into it while the view is the active one,
// or a hosted page's previewer writing it itself; the folder's free space
// added to the list's texts.

#include "interfaces/PreviewerInterfaces.h"
#include "platform/com/ComPtr.h"

class CFolderPanelView;

class CFolderPanelStatus
{
public:
    explicit CFolderPanelStatus(CFolderPanelView &view)
        : m_folderView(view)
    {
    }
    CFolderPanelStatus(const CFolderPanelStatus &) = delete;
    CFolderPanelStatus &operator=(const CFolderPanelStatus &) = delete;

    void attach();
    void detach();
    // Fits the mirrored parts to the main status bar's width again.
    void refit();
    void updateFreeSpaceText();
    // The hosted view's previewer stops writing the main window's status.
    void releasePreviewer();

private:
    CFolderPanelView &m_folderView;
    // The hosted view's previewer while it writes the main window's status.
    pf::ComPtr<IPreviewer> m_statusPreviewer;
};
