#pragma once
// The address-bar item of a folder section's list: the folder's
// address-bar name and its icon; the folder settings a new view starts with.

#include "desktop/browser/ShellItemData.h"
#include "platform/shell/IShellView.h"

#include <QString>
#include <QVariant>

class CFolderPanelView;

class CFolderPanelLocation
{
public:
    explicit CFolderPanelLocation(CFolderPanelView &view)
        : m_folderView(view)
    {
    }
    CFolderPanelLocation(const CFolderPanelLocation &) = delete;
    CFolderPanelLocation &operator=(const CFolderPanelLocation &) = delete;

    QVariant itemIcon(HTREEITEM item) const;
    // The list folder's address-bar name and icon; kind 2, or 1 without one.
    int itemAddress(QString *text, QVariant *icon) const;
    // The folder settings a new view of the item starts with.
    pf::shell::FolderSettings linksFolderSettings(HTREEITEM item) const;

private:
    CFolderPanelView &m_folderView;
};
