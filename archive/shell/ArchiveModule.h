#pragma once
// The archive library's module-wide state: the live-object and server-lock
// counts behind DllCanUnloadNow, portable mode, the registered shell-browser
// window and change callback, the copy-hook record and the one-shot
// root-enumeration flag. Everything is used on the host's UI thread.

#include "archive/shell/ArchiveExports.h"
#include "platform/core/Guid.h"
#include "platform/core/HResult.h"
#include "platform/core/Types.h"

#include <QString>

#include <memory>

class IArchiveUi;
class QObject;

namespace ArchiveModule {

void objectCreated();
void objectDestroyed();
int objectCount();
void lockServer(bool lock);
int lockCount();

bool portableMode();
// Decides portable mode for a library file: on a removable volume or in the
// private temporary folder.
bool decidePortable(const QString &libraryPath, const QString &tempFolder);
void setPortableMode(bool on);
// "Software\Corvana\Velunor Archive\" or its " Roamix" form.
QString productKey();

// The registered shell-browser window (counts as a live object while set).
bool registerBrowser(QObject *window);
bool unregisterBrowser(QObject *window);
QObject *browserWindow();
bool registerCallback(ArchiveNotifyCallback callback, void *context);
bool unregisterCallback(ArchiveNotifyCallback callback);
int notifyCallback(pf::u32 event, const pf::u8 *list1, const pf::u8 *list2);

// Fills the copy-hook record and sends 0x800 to the registered window while
// it may be read; then posts 0x802.
void notifyShellBrowser(pf::u32 operation, pf::u32 value1, const QString &first, const QString &second);
bool copyHookData(ArchiveCopyHookRecord *record);

// The event type of "Zarch Monitor Notify", registered when the library loads.
int monitorNotifyEvent();

bool rootEnumerationFlag();
void setRootEnumerationFlag(bool on);

// The eight archive-folder classes.
bool isArchiveFolderClass(const pf::Guid &clsid);
// Registers the eight classes with pf::com while it lives; the folders
// they make tell the user things through `ui`. The first one alive also
// answers DllGetClassObject (none: the classes are not available).
class ClassRegistrations
{
public:
    explicit ClassRegistrations(IArchiveUi &ui);
    ~ClassRegistrations();
    ClassRegistrations(const ClassRegistrations &) = delete;
    ClassRegistrations &operator=(const ClassRegistrations &) = delete;
    IArchiveUi &ui() const { return m_ui; }

private:
    struct Row;
    IArchiveUi &m_ui;
    std::unique_ptr<Row[]> m_rows;
    int m_count = 0;
};
pf::HResult getClassObject(const pf::Guid &clsid, const pf::Guid &iid, void **out);

} // namespace ArchiveModule
