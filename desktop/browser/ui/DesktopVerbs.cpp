/*
 * Gives the shell browser engine its desktop side: dialogs, the icon store, the clipboard and file
 * icons. Two install functions put callbacks into the engine's UI hooks, and control comes back
 * through them when the engine needs an answer. Those callbacks report a cancel or a refusal by
 * value, with a null list, an empty string or S_FALSE. The verb handler works the other way round:
 * it passes a menu's verbs on to the platform's shell and drag-and-drop functions, lending its
 * prompts to the opener and to paste.
 */
#include "desktop/browser/ui/DesktopVerbs.h"

#include "desktop/browser/ShellBrowserEngine.h"
#include "desktop/browser/ShellItemData.h"
#include "desktop/browser/ui/DlgRename.h"
#include "desktop/content/ui/ContentUi.h"
#include "desktop/controls/SmallPrompts.h"
#include "desktop/looks/ZR_Images.h"
#include "desktop/objects/ZRO_BaseObject.h"
#include "desktop/text/Guid.h"
#include "platform/core/IUserPrompts.h"
#include "platform/dnd/ui/ClipboardAccess.h"
#include "platform/dnd/ui/ClipboardVerbs.h"
#include "platform/shell/Shell.h"
#include "platform/shell/gui/Execute.h"
#include "platform/shell/gui/FileIcons.h"
#include "platform/shell/gui/ShellIconHelpers.h"
#include "platform/shell/ui/PropertiesDialog.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalResponder.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/ContentPages.h"

#include <QFile>
#include <QGuiApplication>
#include <QProcess>

namespace {

// The desktop's icon store for the links library's items: the index of an
// icon, or the user's choice in "Select Image" (S_FALSE when cancelled),
// with the store's two image lists.
pf::HResult storeIcon(
    QWidget *window, void **largeList, void **smallList, pf::Guid *iconId, pf::i32 *index, bool choose)
{
    // The cast gives null both for a missing store and for one of another class, so both end as
    // E_FAIL before an output is written.
    auto *store = dynamic_cast<CZR_Images *>(CZRO_BaseObject::iconStore());
    if (!store)
        return pf::E_FAIL;
    // iconId may be null: the lookup then uses a default Guid and no id is handed back.
    CGuid id(iconId ? *iconId : pf::Guid());
    pf::HResult result = pf::S_OK;
    // A cancelled chooser does not return early. The index and both image lists are still filled
    // for the id held in id, and S_FALSE is a success code in COM terms, so a caller has to
    // compare with S_OK to notice the cancel.
    if (choose) {
        if (!chooseIcon(window, pf::StringTable::text(IDS_SELECT_IMAGE_TITLE), &id))
            result = pf::HResult(1); // S_FALSE: the chooser was cancelled
    } else if (store->GetImageIndex(id) < 0) {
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
    // A paste reads what the archive views put there (members to extract).
    engine->environment().setClipboard(&pf::dnd::systemClipboard());
    // The hook captures the bare engine pointer, the same object whose hooks hold it. A null list
    // tells the engine that nothing was renamed.
    engine->uiHooks().setRenamePrompt([engine](QWidget *window, const pf::u8 *list, const QString &name) {
        CDlgRename dlg(window);
        dlg.setEngine(engine);
        dlg.setPidl(list);
        dlg.setName(name);
        if (pf::ui::execModal(&dlg) != QDialog::Accepted)
            return pf::shell::IdList();
        return dlg.takeNewPidl();
    });
    engine->uiHooks().setNewFolderPrompt([](QWidget *window, const QString &folder) {
        CDlgCreateFolder dlg(window);
        // The trimmed name serves the test alone: "   " counts as empty, while " a " is returned
        // with its spaces.
        dlg.m_strParentFolder = folder;
        // An empty name makes nothing.
        if (dlg.DoModal() != 1 || dlg.m_strName.trimmed().isEmpty())
            return QString();
        return dlg.m_strName;
    });
    engine->uiHooks().setStoreIcon(storeIcon);
    engine->uiHooks().setRefusalBeep([] { pf::ui::messageBeep(0); });
    // Qt keeps override cursors on a stack, so each call with true needs one with false, or the
    // wait cursor stays.
    engine->uiHooks().setWaitCursor([](bool on) {
        if (on)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QGuiApplication::restoreOverrideCursor();
    });
}

int CDesktopVerbs::execute(
    const QString &target, const QString &verb, const QString &args, const QString &dir)
{
    // The argument string is split by Qt's quoting rules: "a b" c, with those quotes, becomes the
    // two arguments a b and c.
    return pf::shell::execute(target, verb, QProcess::splitCommand(args), dir, &m_prompts);
}

pf::HResult CDesktopVerbs::showProperties(QWidget *owner, const QStringList &paths)
{
    pf::shell::showPropertiesDialog(owner, paths);
    return pf::S_OK;
}

pf::HResult CDesktopVerbs::rename(QWidget *, const QString &, QString *)
{
    // newName is left untouched.
    return pf::E_FAIL;
}

bool CDesktopVerbs::putOnClipboard(const QString &folder, const QList<QByteArray> &names, bool cut)
{
    return pf::dnd::putFilesOnClipboard(folder, names, cut);
}

pf::HResult CDesktopVerbs::paste(QWidget *owner, const QString &folder)
{
    return pf::dnd::pasteFiles(owner, folder, m_prompts);
}

bool CDesktopVerbs::canPaste()
{
    return pf::dnd::clipboardHasFiles();
}

int browserIconIndex(const pf::u8 *list, bool open, int kind)
{
    using namespace pf::shell;
    FileIcons &icons = FileIcons::instance();
    // Joins the fileInfo lookups; the archive library's icons pick open or closed by their index
    // instead.
    const pf::u32 openFlag = open ? shgfi::OPENICON : 0;
    FileInfo fi;
    switch (kind) {
    case KindArchiveSubfolder: {
        // The archive library's folder icons; a folder's own without them.
        const int index = GetCachedImageIndex(QStringLiteral("VrArchive.dll"), open ? 5 : 4, 0);
        return index >= 0 ? index : (open ? icons.openFolderIndex() : icons.closedFolderIndex());
    }
    case KindFile: {
        // By the extension alone: the file itself is never read.
        const auto path = pathOfList(list);
        // A list without a file-system path still needs a name to look up, so this made-up one
        // supplies an extension.
        const QString name = path ? QFile::decodeName(*path) : QStringLiteral("xxx.~~~");
        return icons.fileInfo(name, false,
                   shgfi::USEFILEATTRIBUTES | shgfi::SYSICONINDEX | shgfi::SMALLICON | openFlag, &fi)
            ? fi.iconIndex
            : -1;
    }
    case KindZip: {
        const int index = GetCachedImageIndex(QStringLiteral("VrArchive.dll"), open ? 3 : 2, 0);
        if (index >= 0)
            return index;
        // A negative index means the library gave no icon; the general lookup below then takes
        // over.
        break;
    }
    default:
        break;
    }
    // USEFILEATTRIBUTES is left out here and the list itself is passed, so the icon is the item's
    // own and not one for its extension.
    return icons.fileInfo(list, shgfi::SYSICONINDEX | shgfi::SMALLICON | openFlag, &fi) ? fi.iconIndex : -1;
}

void InstallBrowserIconSource(CShellBrowserEngine *engine)
{
    if (engine)
        engine->uiHooks().setIconSource(browserIconIndex);
}
