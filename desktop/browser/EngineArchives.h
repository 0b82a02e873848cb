#pragma once
// Archives as folders, the engine's side: which extensions are shown as
// folders and the file option, the archive library's binding and its
// notices, paths and names inside archives, and what is pasted, dropped on
// or extracted from an archive.

#include "platform/core/HResult.h"
#include "platform/core/Types.h"
#include "platform/shell/IdList.h"

#include <QPoint>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QObject;
class QWidget;
class CShellBrowserEngine;
struct ArchiveCopyHookRecord;
struct ShellItemData;
namespace pf {
class IUnknown;
}
namespace pf::dnd {
class IDataObject;
} // namespace pf::dnd
namespace pf::shell {
class IShellFolder;
} // namespace pf::shell

class CEngineArchives
{
public:
    explicit CEngineArchives(CShellBrowserEngine &owner);
    ~CEngineArchives();
    CEngineArchives(const CEngineArchives &) = delete;
    CEngineArchives &operator=(const CEngineArchives &) = delete;

    // --- The settings ---
    bool IsExtensionEnabled(int code) const;
    bool SetExtensionEnabled(int code, bool on, bool apply);
    bool IsKindEnabled(int kind) const;
    int ArchiveKindOfPath(const QString &path, bool listOnly) const;
    bool SetFileOption(pf::i32 value, bool apply);
    void ApplyArchiveOptions();
    pf::i32 fileOption() const { return m_fileOption; }
    bool archiveLibraryBound() const { return m_archive.bound; }
    bool archivesShownAsFolders() const { return m_archivesShown; }
    QStringList archiveExtensions() const { return m_extensions; }

    // --- Paths, names and archive folders ---
    pf::shell::IdList PidlFromArchivePath(const QString &text);
    bool GetDisplayName(const pf::u8 *list, pf::u32 flags, QString *name);
    bool CanModifyArchive(HTREEITEM item);
    bool ReloadArchive(ShellItemData *data, QWidget *window);
    // Whether the folder object is one the hook knows (skip: never).
    bool ReapplyArchiveViewHook(pf::IUnknown *folder, bool skip);

    // --- Notices, paste and drop ---
    void OnCopyHookNotify();
    void ProcessCopyHookRecords();
    bool PasteIntoFolder(HTREEITEM target, QObject *window);
    // A drop on a child item of the folder a panel view shows; E_FAIL when
    // no registered view owns the window or no child matches.
    pf::HResult DropOnFolderChild(QWidget *owner, pf::shell::IShellFolder *parent, const pf::u8 *relative,
        pf::dnd::IDataObject *data, pf::u32 keyState, int x, int y, pf::u32 *effect);
    // Files dropped on an archive file of a view's list: the archive's own
    // folder takes them.
    pf::HResult DropOnArchiveItem(QWidget *list, pf::shell::IShellFolder *folder, const pf::u8 *relative,
        pf::dnd::IDataObject *data, pf::u32 keyState, QPoint point, pf::u32 *effect);
    // The archive library's extraction of archive items into a folder;
    // false when the library is not bound or it failed.
    bool ExtractFromArchive(QObject *owner, const QString &archive, const QStringList &items,
        const QString &archiveFolder, const QString &target, bool move);

private:
    friend class CShellBrowserEngine;
    friend class CEngineOptions;
    friend class CEngineRefresh;
    friend class CEngineWatch;
    friend class CEngineItemTests;
    friend class CEngineMenus;
    struct ArchiveBinding
    {
        void *handle = nullptr;
        bool bound = false;
        void *fn[9] = {};
    };
    void bindArchiveLibrary();
    void unbindArchiveLibrary();
    static void archiveCallback(pf::u32 event, const pf::u8 *list1, const pf::u8 *list2, void *context);
    bool zipClassUsable() const;

    CShellBrowserEngine &m_engine;
    ArchiveBinding m_archive;
    bool m_archivesShown = false;
    bool m_archiveClassUsable = true;
    pf::i32 m_fileOption = 0;
    QStringList m_extensions;
    std::vector<std::unique_ptr<ArchiveCopyHookRecord>> m_copyHooks;
    std::vector<pf::shell::IdList> m_copyHookLists;
    bool m_copyHookRetry = false;
};
