#pragma once
// The context menu of items inside an archive: Extract, Open, Explore, Cut,
// Copy, Paste, Delete, Rename and Properties, greyed by the archive's type
// and state, named by verbs, and run: extraction into a folder, Open of a
// member extracted into a fresh temporary folder (a program or script is
// started only after the user agreed), deletion after the confirmation,
// the clipboard, paste into a folder item and browsing into it.
// UI thread; the count starts at 0.

#include "platform/com/ComPtr.h"
#include "platform/com/RefCounted.h"
#include "platform/shell/IContextMenu.h"
#include "platform/shell/IdList.h"

#include <QList>
#include <QString>

class CArchiveFolder;
class IArchiveUi;
class QWidget;

namespace pf::shell {
class IShellBrowser;
}

class CArchiveItemMenu final : public pf::shell::IContextMenu2, public pf::RefCounted
{
public:
    // Command offsets.
    enum Command : pf::u32 {
        Delete = 17,
        Rename = 18,
        Properties = 19,
        Cut = 24,
        Copy = 25,
        Paste = 26,
        Extract = 257,
        Explore = 260,
        Preview = 262,
    };

    CArchiveItemMenu(CArchiveFolder *folder, QWidget *owner, pf::u32 count, const pf::u8 *const *items);
    ~CArchiveItemMenu() override;

    pf::HResult QueryInterface(const pf::Guid &iid, void **out) override;
    pf::u32 AddRef() override { return addRef(); }
    pf::u32 Release() override { return release(); }

    pf::HResult QueryContextMenu(
        pf::ui::Menu *menu, pf::u32 index, pf::u32 idFirst, pf::u32 idLast, pf::u32 flags) override;
    pf::HResult InvokeCommand(const pf::shell::CmInvokeCommandInfo &info) override;
    pf::HResult GetCommandString(pf::u32 offset, pf::u32 type, QByteArray *text) override;
    pf::HResult HandleMenuMsg(pf::u32, quintptr, qintptr) override { return pf::S_OK; }

    void SetBrowser(pf::shell::IShellBrowser *browser) { m_browser = browser; }
    // The archive may be changed (ZIP, not spanned, writable, loaded).
    bool MayChange() const;

    pf::HResult DoDelete();
    pf::HResult DoExtract();
    pf::HResult DoPreview();
    pf::HResult CopyToClipboard(bool cut);

    // Whether a file must not be handed to its default program unasked: a
    // launcher, a script, a program or a file with an executable bit.
    static bool IsExecutableFile(const QString &path);

private:
    bool firstIsFolder() const;
    QList<QByteArray> itemPaths() const;

    pf::ComPtr<CArchiveFolder> m_folder;
    IArchiveUi &m_ui;
    QWidget *m_owner;
    QList<pf::shell::IdList> m_items;
    pf::shell::IShellBrowser *m_browser = nullptr;
};
