#pragma once
// What the headless archive model asks of the user interface: the prompts
// it tells and asks the user through, the wait cursor, the duplicates
// dialog and the view of a folder. The widget half of the library installs
// them when it loads; without them (headless tests) prompts are logged, a
// question answers No, and no view is made.

#include "platform/core/Guid.h"
#include "platform/core/HResult.h"
#include "platform/core/IUserPrompts.h"
#include "platform/shell/IdList.h"

#include <QList>

#include <QString>

#include <functional>

class ALEntryList;
class CArchiveFolder;
namespace pf::dnd {
class IDataObject;
}
class CArchiveOperation;
class QMimeData;
class QObject;
class QWidget;

struct ArchiveUiHooks
{
    // The widget half's prompts (not owned; it lives as long as the library).
    pf::IUserPrompts *prompts = nullptr;
    std::function<void(bool on)> waitCursor;
    std::function<void(unsigned type)> beep;
    // The duplicates dialog (136) over a list marked 1 / -1; IDOK or IDCANCEL.
    std::function<int(QWidget *owner, const QString &archivePath, ALEntryList &list)> duplicatesDialog;
    // A new archive shell view of the folder, answering `iid`.
    std::function<pf::HResult(CArchiveFolder *folder, const pf::Guid &iid, void **out)> makeView;
    // The icon extractor of one item: kind 1 file, 2 folder, 3-5 error items.
    std::function<pf::HResult(const QString &name, int kind, const pf::Guid &iid, void **out)> makeItemIcon;
    // Runs an archive operation in its progress dialog; IDOK or IDCANCEL.
    std::function<int(QWidget *owner, CArchiveOperation &operation)> runOperation;
    // The widget an owner object is (null for other objects).
    std::function<QWidget *(QObject *owner)> widgetOf;
    // The clipboard's data (null when none).
    std::function<QMimeData *()> clipboardData;
    // Puts a data object on the clipboard; false when it was refused.
    std::function<bool(pf::dnd::IDataObject *object)> setClipboard;
    // Empties the clipboard (after a paste moved what it held).
    std::function<void()> emptyClipboard;
    // The delete question (134): IDOK deletes.
    std::function<int(
        QWidget *owner, const QString &archivePath, const QString &firstItem, int count, bool folder)>
        confirmDelete;
    // The new-folder question (135): the name, empty when canceled.
    std::function<QString(QWidget *owner, CArchiveFolder *folder)> askNewFolderName;
    // The Extract sheet (extract, content and about pages) over the marked
    // list; IDOK with the target (may be empty) and the password.
    std::function<int(QWidget *owner, const QString &archivePath, ALEntryList &list, bool spanned, int type,
        QString *target, QString *password)>
        extractSheet;
    // The decompress sheet over a whole archive, as the direct extraction entry shows it.
    std::function<void(QWidget *owner, const QString &archivePath)> extractWholeArchive;
    // The "Properties" sheet of items inside the folder (modal).
    std::function<void(QWidget *owner, CArchiveFolder *folder, const QList<pf::shell::IdList> &items)>
        itemProperties;
    // The file manager's extension object (IShellExtInit and the others), answering `iid`.
    std::function<pf::HResult(const pf::Guid &iid, void **out)> makeShellExt;
    // The password prompt (204), owned by the foreground window: the typed
    // text, or false when canceled.
    std::function<bool(QString *password)> askPassword;
    // After a cut: the view of the owner window marks its selected items.
    std::function<void(QWidget *owner)> markCut;
};

ArchiveUiHooks &archiveUiHooks();
// Installs the widget half's hooks (the widget library does it when it loads).
void InstallArchiveUi();
// The installed prompts; without them the headless ones: each prompt is
// logged, a Yes/No question answers No and anything else OK.
pf::IUserPrompts &archivePrompts();
// MessageBeep (nothing without the widget half).
void archiveBeep(unsigned type);
