#pragma once
// The engine's special folders, root items and browser options: the
// special lists and the item tree's root items built from them, the
// options record kept in the desktop file (poll period, archive settings,
// extension list), Explorer's options and the small shell services
// (free space of a drive, a special list by number).

#include "desktop/browser/ShellItemData.h"
#include "platform/core/Types.h"
#include "platform/shell/IdList.h"

#include <QByteArray>
#include <QString>

#include <vector>

class CShellBrowserEngine;
namespace pf {
class Archive;
}

class CEngineOptions
{
public:
    explicit CEngineOptions(CShellBrowserEngine &owner)
        : m_engine(owner)
    {
    }
    CEngineOptions(const CEngineOptions &) = delete;
    CEngineOptions &operator=(const CEngineOptions &) = delete;

    // --- Special folders and root items ---
    bool CreateTree();
    pf::shell::IdList GetSpecialFolderPidl(int number) const;
    // The start folder is the links library's root folder (none when the
    // library is not there).
    const pf::shell::IdList &StartFolderPidl() const { return m_listLinksRoot; }
    // Sets the web item: the links root, else a registered "Velunor Web"
    // folder, else the Internet folder; false when none of them is there.
    bool FindWebItem();

    // --- Browser options ---
    int ResetBrowserOptions();
    void SerializeBrowserOptions(pf::Archive &archive);
    int pollPeriod() const { return m_pollPeriod; }
    bool showsHiddenItems() const { return m_showHidden; }
    static int GetExplorerOption(int option);
    void SetExplorerOption(int option, int value);

    // --- Small shell services ---
    static pf::i64 GetDiskFreeSpaceOfPath(const QString &path);
    // Frees each list of the array and nulls its slot.
    static void FreePidlArray(pf::u8 **array, int count);

private:
    friend class CShellBrowserEngine;
    friend class CEngineWatch;
    friend class CEngineViews;
    friend class CEngineRefresh;
    friend class CEngineNames;
    friend class CEngineLinks;
    friend class CEngineItemTests;
    friend class CEngineHostBrowser;
    friend class CEngineDispatch;
    friend class CEngineArchives;
    bool readExtensionsFrom(const QByteArray &block);
    QByteArray extensionBlock() const;
    bool findRootItemByName(const QString &name, const QString &altUnderComputer, pf::shell::IdList *out);

    CShellBrowserEngine &m_engine;
    int m_pollPeriod = 100;
    bool m_showHidden = false;
    // Special lists.
    pf::shell::IdList m_listDesktop, m_listControls, m_listComputer, m_listDesktopDir, m_listNetwork,
        m_listDocuments, m_listFavorites, m_listHistory, m_listInternet, m_listLinksRoot, m_listAdmin,
        m_listWeb;
    QByteArray m_desktopDirPath;
    std::vector<pf::shell::IdList> m_fileListingFolders;
    HTREEITEM m_linksRootItem = 0;
};
