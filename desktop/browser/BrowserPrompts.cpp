/*
 * Connects the engine to dialogs and icon lookups through callbacks, so the engine itself needs to
 * know none of the dialog classes. One function installs the rename, new-folder and icon-store
 * callbacks, the other the icon source. Both ignore a null engine, and the callbacks build their
 * dialog anew on each call.
 */
#include "desktop/browser/BrowserPrompts.h"

#include "desktop/browser/DlgRename.h"
#include "desktop/browser/ShellBrowserEngine.h"
#include "desktop/content/ui/ContentUi.h"
#include "desktop/controls/SmallPrompts.h"
#include "desktop/looks/ZR_Images.h"
#include "desktop/objects/ZRO_BaseObject.h"
#include "desktop/text/Guid.h"
#include "platform/shell/FileIcons.h"
#include "platform/ui/ModalResponder.h"
#include "platform/ui/StringTable.h"
#include "strings/ContentPages.h"

namespace {

// The desktop's icon store for the links library's items: the index of an
// icon, or the user's choice in "Select Image" (S_FALSE when cancelled),
// with the store's two image lists.
pf::HResult storeIcon(
    QWidget *window, void **largeList, void **smallList, pf::Guid *iconId, pf::i32 *index, bool choose)
{
    // The global store is reached through its base type; without one of the expected class the
    // call fails before any output is written.
    auto *store = dynamic_cast<CZR_Images *>(CZRO_BaseObject::iconStore());
    if (!store)
        return pf::E_FAIL;
    CGuid id(iconId ? *iconId : pf::Guid());
    pf::HResult result = pf::S_OK;
    if (choose) {
        // A cancel does not return early: the index, id and image lists are filled in as after a
        // choice, and only the result tells the two apart.
        if (!chooseIcon(window, pf::StringTable::text(IDS_SELECT_IMAGE_TITLE), &id))
            result = pf::HResult(1); // S_FALSE: the chooser was cancelled
    } else if (store->GetImageIndex(id) < 0) {
        // Without a chooser an id the store does not know is an error.
        return pf::E_FAIL;
    }
    *index = store->GetImageIndex(id);
    if (iconId)
        *iconId = id.toGuid();
    *largeList = store->GetImageList(false);
    *smallList = store->GetImageList(true);
    return result;
}

} // namespace

void InstallBrowserPrompts(CShellBrowserEngine *engine)
{
    if (!engine)
        return;
    engine->setRenamePrompt([engine](QWidget *window, const pf::u8 *list, const QString &name) {
        CDlgRename dlg(window);
        dlg.setEngine(engine);
        dlg.setPidl(list);
        dlg.setName(name);
        // Anything but acceptance yields an empty list, which stands for "nothing renamed".
        if (pf::ui::execModal(&dlg) != QDialog::Accepted)
            return pf::shell::IdList();
        return dlg.takeNewPidl();
    });
    engine->setNewFolderPrompt([](QWidget *window, const QString &folder) {
        CDlgCreateFolder dlg(window);
        dlg.m_strParentFolder = folder;
        // An empty name makes nothing.
        if (dlg.DoModal() != 1 || dlg.m_strName.trimmed().isEmpty())
            return QString();
        // The name is only tested in trimmed form; it is returned as typed, spaces included.
        return dlg.m_strName;
    });
    engine->setStoreIcon(storeIcon);
}

void InstallBrowserIconSource(CShellBrowserEngine *engine)
{
    if (!engine)
        return;
    engine->setIconSource([](const pf::u8 *list, bool open, int) {
        pf::shell::FileInfo fi;
        const pf::u32 flags = pf::shell::shgfi::SYSICONINDEX | pf::shell::shgfi::SMALLICON
            | (open ? pf::shell::shgfi::OPENICON : 0);
        // A failed lookup gives -1, which no valid icon index can equal.
        return pf::shell::FileIcons::instance().fileInfo(list, flags, &fi) ? fi.iconIndex : -1;
    });
}
