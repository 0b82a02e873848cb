#pragma once
// The engine's item tests and folder access checks: archive files and
// their folder classes, whether a folder can be listed or an item opened
// now (the last answer kept a short while), where a list lies, and the
// archive view hook the panel views put around a folder's view.

#include "desktop/browser/ShellItemData.h"
#include "platform/core/Types.h"
#include "platform/shell/IdList.h"

#include <QHash>
#include <QString>

class QWidget;
class CShellBrowserEngine;
namespace pf {
class IUnknown;
}
namespace pf::shell {
class IShellFolder;
} // namespace pf::shell

class CEngineItemTests
{
public:
    explicit CEngineItemTests(CShellBrowserEngine &owner)
        : m_engine(owner)
    {
    }
    CEngineItemTests(const CEngineItemTests &) = delete;
    CEngineItemTests &operator=(const CEngineItemTests &) = delete;

    bool IsArchiveFolderAvailable(int kind) const;
    bool IsArchivePathFolderAvailable(const QString &path) const;
    bool IsArchiveFile(const QString &path, bool checkClass) const;
    bool CheckDirectoryReadable(QWidget *window, const QString &path);
    bool CanOpenItem(QWidget *window, pf::shell::IShellFolder *parent, const pf::u8 *item, int kind);
    bool CheckFolderAccess(QWidget *window, const pf::u8 *list, int kind);
    bool IsUnderHistoryOrFavorites(const pf::u8 *list) const;
    bool IsUnderLinksRoot(const pf::u8 *list) const;
    // The start folder is the links library's root folder.
    bool IsStartFolder(const pf::u8 *list) const;
    static bool IsPidlUnder(const pf::u8 *parent, const pf::u8 *list);
    bool IsDeletedItem(HTREEITEM item) const;
    bool IsLeafOrVirtualItem(HTREEITEM item) const;
    // The panel views call these around the creation of a folder's view.
    bool HookArchiveView(pf::IUnknown *folder, HTREEITEM item);
    bool UnhookArchiveView(pf::IUnknown *folder, HTREEITEM item);

private:
    friend class CShellBrowserEngine;
    friend class CEngineArchives;
    CShellBrowserEngine &m_engine;
    // The folder-access cache.
    pf::shell::IdList m_lastChecked;
    bool m_lastResult = false;
    qint64 m_lastTime = 0;
    // The folders the archive view hook knows, by object.
    struct ArchiveViewHook
    {
        QString path;
        int uses = 0;
    };
    QHash<pf::IUnknown *, ArchiveViewHook> m_archiveViewHooks;
    HTREEITEM m_hookedItem = 0;
};
