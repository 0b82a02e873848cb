#pragma once
// What the headless archive model asks of the user interface: the prompts
// it tells and asks the user through, the wait cursor, the dialogs and the
// view of a folder.
//
// The owner of the library's classes (the widget half, when the library
// loads; a test, with a small fake) hands one to the class factory, which
// hands it to every folder it makes; a folder hands it on to its document,
// menus and operations. Each keeps a reference: a caller that forgets it
// does not build.
//
// Ownership: the owner keeps the implementation alive as long as the
// objects it was handed to.
// Threading: the user-interface thread, as the prompts say.

#include "platform/core/Guid.h"
#include "platform/core/HResult.h"
#include "platform/core/IUserPrompts.h"
#include "platform/shell/IdList.h"

#include <QList>
#include <QString>

class ALEntryList;
class CArchiveFolder;
namespace pf::dnd {
class IDataObject;
}
class CArchiveOperation;
class QMimeData;
class QObject;
class QWidget;

class IArchiveUi
{
public:
    virtual ~IArchiveUi() = default;

    // The prompts the model tells and asks the user through.
    virtual pf::IUserPrompts &prompts() = 0;
    virtual void waitCursor(bool on) = 0;
    virtual void beep(unsigned type) = 0;
    // The duplicates dialog (136) over a list marked 1 / -1; IDOK or IDCANCEL.
    virtual int duplicatesDialog(QWidget *owner, const QString &archivePath, ALEntryList &list) = 0;
    // A new archive shell view of the folder, answering `iid`.
    virtual pf::HResult makeView(CArchiveFolder *folder, const pf::Guid &iid, void **out) = 0;
    // The icon extractor of one item: kind 1 file, 2 folder, 3-5 error items.
    virtual pf::HResult makeItemIcon(const QString &name, int kind, const pf::Guid &iid, void **out) = 0;
    // Runs an archive operation in its progress dialog; IDOK or IDCANCEL.
    virtual int runOperation(QWidget *owner, CArchiveOperation &operation) = 0;
    // The widget an owner object is (null for other objects).
    virtual QWidget *widgetOf(QObject *owner) = 0;
    // The clipboard's data (null when none).
    virtual QMimeData *clipboardData() = 0;
    // Puts a data object on the clipboard; false when it was refused.
    virtual bool setClipboard(pf::dnd::IDataObject *object) = 0;
    // Empties the clipboard (after a paste moved what it held).
    virtual void emptyClipboard() = 0;
    // The delete question (134): IDOK deletes.
    virtual int confirmDelete(
        QWidget *owner, const QString &archivePath, const QString &firstItem, int count, bool folder)
        = 0;
    // The new-folder question (135): the name, empty when canceled.
    virtual QString askNewFolderName(QWidget *owner, CArchiveFolder *folder) = 0;
    // The Extract sheet (extract, content and about pages) over the marked
    // list; IDOK with the target (may be empty) and the password.
    virtual int extractSheet(QWidget *owner, const QString &archivePath, ALEntryList &list, bool spanned,
        int type, QString *target, QString *password)
        = 0;
    // The decompress sheet over a whole archive, as the direct extraction entry shows it.
    virtual void extractWholeArchive(QWidget *owner, const QString &archivePath) = 0;
    // The "Properties" sheet of items inside the folder (modal).
    virtual void itemProperties(QWidget *owner, CArchiveFolder *folder, const QList<pf::shell::IdList> &items)
        = 0;
    // The file manager's extension object (IShellExtInit and the others), answering `iid`.
    virtual pf::HResult makeShellExt(const pf::Guid &iid, void **out) = 0;
    // The password prompt (204), owned by the foreground window: the typed
    // text, or false when canceled.
    virtual bool askPassword(QString *password) = 0;
    // After a cut: the view of the owner window marks its selected items.
    virtual void markCut(QWidget *owner) = 0;
    // ShellExecute of a file the model opens (a member extracted for
    // preview, a help file): above 32 is success; a failure is told to the
    // user by the implementation.
    virtual int execute(const QString &target, const QString &verb, const QString &args, const QString &dir)
        = 0;
};
