#pragma once
// The context menu of file-system items (or of a folder's background when no
// item is given), with the verbs callers invoke: "open", "explore",
// "delete" (to the trash; with Shift for good after a question), "rename",
// "properties" and, on the background, "NewFolder". The verbs that need the
// user interface go to the handler of the folder's binding; without one they
// fail (E_FAIL).

#include "platform/com/RefCounted.h"
#include "platform/shell/IContextMenu.h"
#include "platform/shell/IVerbHandler.h"
#include "platform/shell/IdList.h"

#include <QByteArray>
#include <QList>

namespace pf::shell {

class FileSystemContextMenu final : public IContextMenu2, public RefCounted
{
public:
    enum Verb : u32 { Open = 0, Explore, Delete, Rename, Properties, NewFolder, Cut, Copy, Paste, VerbCount };

    // Items of one folder by name; none: the folder's background. `verbs`
    // (may be null) outlives the menu, as it outlives the folder.
    FileSystemContextMenu(
        QByteArray folderPath, IdList folderList, QList<QByteArray> names, IVerbHandler *verbs);

    HResult QueryInterface(const Guid &iid, void **out) override;
    u32 AddRef() override { return addRef(); }
    u32 Release() override { return release(); }

    HResult QueryContextMenu(pf::ui::Menu *menu, u32 index, u32 idFirst, u32 idLast, u32 flags) override;
    HResult InvokeCommand(const CmInvokeCommandInfo &info) override;
    HResult GetCommandString(u32 offset, u32 type, QByteArray *text) override;
    HResult HandleMenuMsg(u32, quintptr, qintptr) override { return S_OK; }

    static const char *verbText(u32 verb);
    // The verb of a text, or VerbCount.
    static u32 verbOf(QByteArrayView text);

private:
    QByteArray itemPath(const QByteArray &name) const;
    bool allFolders() const;
    HResult deleteItems(QWidget *owner, bool forGood);
    HResult makeNewFolder();

    QByteArray m_folder;
    IdList m_folderList;
    QList<QByteArray> m_names;
    IVerbHandler *m_verbs;
};

} // namespace pf::shell
