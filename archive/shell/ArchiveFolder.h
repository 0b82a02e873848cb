#pragma once
// The shell folder of an archive file or of a folder inside one, over the
// shared content model. The root folder stands for the archive file and is
// the document's listener; BindToObject makes one sub-folder object per
// tree node while it lives. IArchiveFolder adds the archive jobs.
// UI thread only; counts start at 0.

#include "archive/shell/ArchiveDocument.h"
#include "archive/shell/IArchiveFolder.h"
#include "platform/com/ComPtr.h"
#include "platform/com/RefCounted.h"
#include "platform/shell/IPersistFolder.h"
#include "platform/shell/IdList.h"

#include <QList>
#include <QString>

#include <vector>

namespace pf::dnd {
class IDataObject;
}
class IArchiveViewSink;
class IArchiveUi;

class CArchiveFolder final : public pf::shell::IPersistFolder,
                             public IArchiveFolder,
                             public IArchiveDocumentListener,
                             public pf::RefCounted
{
public:
    // `ui`: the user interface of the owner that made the folder.
    explicit CArchiveFolder(IArchiveUi &ui);
    ~CArchiveFolder() override;

    // IUnknown (both tables share the one count)
    pf::HResult QueryInterface(const pf::Guid &iid, void **out) override;
    pf::u32 AddRef() override { return addRef(); }
    pf::u32 Release() override { return release(); }

    // IPersistFolder
    pf::HResult GetClassID(pf::Guid *clsid) override;
    pf::HResult Initialize(const pf::u8 *absoluteList) override;

    // IShellFolder
    pf::HResult ParseDisplayName(QWidget *owner, const QString &name, pf::u32 *eaten, pf::shell::IdList *out,
        pf::u32 *attributes) override;
    pf::HResult EnumObjects(QWidget *owner, pf::u32 shcontf, pf::shell::IEnumIDList **out) override;
    pf::HResult BindToObject(const pf::u8 *list, const pf::Guid &iid, void **out) override;
    pf::HResult BindToStorage(const pf::u8 *list, const pf::Guid &iid, void **out) override;
    pf::HResult CompareIDs(pf::i64 lParam, const pf::u8 *a, const pf::u8 *b) override;
    pf::HResult CreateViewObject(QWidget *owner, const pf::Guid &iid, void **out) override;
    pf::HResult GetAttributesOf(pf::u32 count, const pf::u8 *const *lists, pf::u32 *inOut) override;
    pf::HResult GetUIObjectOf(
        QWidget *owner, pf::u32 count, const pf::u8 *const *lists, const pf::Guid &iid, void **out) override;
    pf::HResult GetDisplayNameOf(const pf::u8 *list, pf::u32 shgdn, pf::shell::StrRet *name) override;
    pf::HResult SetNameOf(QWidget *owner, const pf::u8 *list, const QString &name, pf::u32 shgdn,
        pf::shell::IdList *out) override;

    // IArchiveFolder
    pf::HResult AddFilesFromData(QWidget *owner, pf::u32 effect, QMimeData *data) override;
    // The same for a data object (a drop target's drag).
    pf::HResult AddFilesFromObject(QWidget *owner, pf::u32 effect, pf::dnd::IDataObject *object);
    pf::HResult PasteFromClipboard(QWidget *owner) override;
    pf::HResult ExtractItems(QWidget *owner, const char *items, const char *innerFolder,
        const char *destination, bool move) override;
    pf::HResult DeleteItems(QWidget *owner, const char *items) override;
    pf::HResult NewFolder(QWidget *owner, const QString &name) override;
    pf::HResult RefreshArchive(QWidget *owner) override;
    pf::i32 IsArchiveReadOnly() override;
    pf::i32 GetArchiveType() override;
    pf::i32 LoadArchive(QWidget *owner) override;

    // IArchiveDocumentListener (root only)
    void OnDocumentChange(int code, ArchiveNode *node, const QByteArray &text) override;

    // For the views and dialogs.
    bool EnsureLoaded(QWidget *owner);
    CArchiveDocument *document() const { return m_document; }
    IArchiveUi &ui() const { return m_ui; }
    ArchiveNode *node() const { return m_node; }
    bool isRoot() const { return m_parent == nullptr; }
    // The folder this one is a child of (null at the root).
    CArchiveFolder *parentFolder() const { return m_parent.get(); }
    // This folder's path inside the archive: "" at the root, "docs/" below.
    QByteArray relativePath() const;
    pf::shell::IdList GetAbsoluteList(bool withRoot) const;
    // The archive file's own absolute list.
    const pf::u8 *archiveFileList() const { return m_archiveList; }
    // The first level of each given item, copied (for the objects that
    // GetUIObjectOf makes); null entries are passed over.
    static QList<pf::shell::IdList> CopyItemLevels(pf::u32 count, const pf::u8 *const *items);
    const pf::u8 *FindItemByName(QByteArrayView name) const;
    bool GetColumnText(const pf::u8 *item, int column, QString *text) const;
    QString columnText(const pf::u8 *item, int column) const;
    // The texts of the seven columns of an item, with the folder type given.
    static bool ItemColumnText(const pf::u8 *item, int column, const QString &folderType, QString *text);
    const QString &folderTypeText() const { return m_folderType; }
    void AddView(IArchiveViewSink *view);
    void RemoveView(IArchiveViewSink *view);
    int viewCount() const { return int(m_views.size()); }
    // Applies code 5 (attributes changed) to this folder's views.
    void ApplyAttributesChanged(ArchiveNode *node);

private:
    void InitSubFolder(CArchiveFolder *parent, ArchiveNode *node);
    CArchiveFolder *folderShowing(ArchiveNode *node);
    void applyChange(int code, ArchiveNode *node, const QByteArray &text);
    void RemoveSubFolder(CArchiveFolder *sub);

    pf::shell::IdList m_ownList; // the root's copy of the archive file's list
    const pf::u8 *m_archiveList = nullptr; // shared with the sub-folders
    IArchiveUi &m_ui;
    CArchiveDocument *m_document = nullptr;
    ArchiveNode *m_node = nullptr;
    pf::ComPtr<CArchiveFolder> m_parent;
    QString m_folderType;
    std::vector<IArchiveViewSink *> m_views;
    std::vector<CArchiveFolder *> m_subFolders; // root only; not referenced
};
