/*
 * Holds the library's one block of shared state and makes its objects. A ClassRegistrations object
 * puts one factory per class into the registry; getClassObject makes a further, counted factory
 * that borrows the user interface of the registration in the state. Either kind of factory then
 * chooses between a shell extension and a folder by the interface asked for. The browser window
 * and the callback each hold one object count while set, so every path that drops one has to give
 * that count back. Notifications to the window pass through a single record, readable while its
 * event is being delivered.
 */
#include "archive/shell/ArchiveModule.h"
#include "archive/shell/IArchiveUi.h"

#include "archive/shell/ArchiveFolder.h"
#include "platform/com/ClassRegistry.h"
#include "platform/com/ComPtr.h"
#include "platform/com/IClassFactory.h"
#include "platform/com/Module.h"
#include "platform/com/RefCounted.h"
#include "platform/core/UiThread.h"
#include "platform/fs/Folders.h"
#include "platform/shell/ArchiveClasses.h"
#include "platform/shell/IPersistFile.h"
#include "platform/shell/IShellExtInit.h"
#include "platform/shell/Shell.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QPointer>
#include <QStorageInfo>

#include <cstring>
#include <iterator>
#include <new>

using namespace pf;

namespace {
struct ModuleState
{
    int objects = 0;
    int locks = 0;
    bool portable = false;
    QPointer<QObject> browser;
    // Stays true when the window is destroyed and the QPointer empties itself. True together with
    // a null browser therefore marks an object count that still has to be given back.
    bool browserRegistered = false;
    ArchiveNotifyCallback callback = nullptr;
    void *context = nullptr;
    ArchiveCopyHookRecord record {};
    // True just while notifyShellBrowser delivers its event; copyHookData refuses at other times.
    bool recordValid = false;
    bool rootEnumeration = false;
    int monitorNotify = QEvent::registerEventType();
    // The classes registered by their owner, with its user interface.
    ArchiveModule::ClassRegistrations *classes = nullptr;
};
// Built on first use, because g_registrations already calls in during static initialisation and
// must find the members constructed.
ModuleState &state()
{
    static ModuleState s;
    return s;
}

const Guid *const kClasses[8] = { &shell::CLSID_ZipFolder, &shell::CLSID_ArjFolder, &shell::CLSID_TarFolder,
    &shell::CLSID_RarFolder, &shell::CLSID_LhaFolder, &shell::CLSID_JarFolder, &shell::CLSID_EarFolder,
    &shell::CLSID_WarFolder };

// One factory serves the eight classes; the folder learns its archive type
// from the file it is initialised with.
class CArchiveClassFactory final : public IClassFactory, public RefCounted
{
public:
    // `counted`: made for a caller of DllGetClassObject, so it keeps the
    // library loaded; the registrations held by pf::com are not. `ui`: what
    // the objects it makes tell the user through.
    CArchiveClassFactory(IArchiveUi &ui, bool counted)
        : RefCounted(0)
        , m_ui(ui)
        , m_counted(counted)
    {
        if (m_counted)
            ArchiveModule::objectCreated();
    }
    ~CArchiveClassFactory() override
    {
        if (m_counted)
            ArchiveModule::objectDestroyed();
    }

    HResult QueryInterface(const Guid &iid, void **out) override
    {
        return queryInterfaceTable(
            this, iid, out, { interfaceEntry<IClassFactory>(IID_IClassFactory, this) });
    }
    u32 AddRef() override { return addRef(); }
    u32 Release() override { return release(); }

    // The choice depends on the interface and not on the class, so the eight classes give the same
    // kinds of object. Aggregation is refused.
    HResult CreateInstance(IUnknown *outer, const Guid &iid, void **out) override
    {
        if (!out)
            return E_INVALIDARG;
        if (outer)
            return CLASS_E_NOAGGREGATION;
        *out = nullptr;
        if (iid == shell::IID_IShellExtInit || iid == shell::IID_IPersistFile) {
            // The handler is a widget-side object.
            return m_ui.makeShellExt(iid, out);
        }
        // A folder is made only for these two; the shell reaches the rest through them.
        if (iid != shell::IID_IPersistFolder && iid != shell::IID_IShellFolder)
            return E_NOINTERFACE;
        return pf::answerNewObject(new (std::nothrow) CArchiveFolder(m_ui), iid, out);
    }
    HResult LockServer(bool lock) override
    {
        ArchiveModule::lockServer(lock);
        return S_OK;
    }

private:
    IArchiveUi &m_ui;
    bool m_counted;
};

// Loading the library decides its mode and names its monitor event.
struct Registrations
{
    Registrations()
    {
        ArchiveModule::monitorNotifyEvent(); // registered when the library loads
        // The address of one of the library's own functions finds the library's file, where the
        // program's path would name the host.
        const QString self
            = Module::pathOfAddress(reinterpret_cast<const void *>(&ArchiveModule::portableMode));
        ArchiveModule::setPortableMode(ArchiveModule::decidePortable(self, fs::tempFolder()));
    }
};
Registrations g_registrations;
} // namespace

namespace ArchiveModule {

struct ClassRegistrations::Row
{
    Guid clsid;
    pf::ComPtr<CArchiveClassFactory> factory;
};

ClassRegistrations::ClassRegistrations(IArchiveUi &ui)
    : m_ui(ui)
    , m_rows(std::make_unique<Row[]>(std::size(kClasses)))
{
    for (const Guid *clsid : kClasses) {
        // The factory starts at count 0, so this ComPtr holds its first reference; a class the
        // registry refuses leaves no row and its factory goes with the loop pass.
        const pf::ComPtr<CArchiveClassFactory> f(new CArchiveClassFactory(ui, false));
        if (com::ClassRegistry::instance().registerClass(*clsid, f.get()))
            m_rows[m_count++] = { *clsid, f };
    }
    if (!state().classes)
        state().classes = this;
}

ClassRegistrations::~ClassRegistrations()
{
    // The slot is cleared by the object that holds it, so ending a second registration does not
    // cut getClassObject off from the first.
    if (state().classes == this)
        state().classes = nullptr;
    for (int i = 0; i < m_count; ++i) {
        com::ClassRegistry::instance().unregisterClass(m_rows[i].clsid, m_rows[i].factory.get());
        m_rows[i].factory = nullptr;
    }
}

void objectCreated()
{
    ++state().objects;
}
void objectDestroyed()
{
    --state().objects;
}
int objectCount()
{
    return state().objects;
}
// Nothing clamps the count, so each call with true needs exactly one with false.
void lockServer(bool lock)
{
    state().locks += lock ? 1 : -1;
}
int lockCount()
{
    return state().locks;
}

bool portableMode()
{
    return state().portable;
}
void setPortableMode(bool on)
{
    state().portable = on;
}

bool decidePortable(const QString &libraryPath, const QString &tempFolder)
{
    if (libraryPath.isEmpty())
        return false;
    const QFileInfo lib(libraryPath);
    if (shell::isRemovableRoot(QStorageInfo(lib.absolutePath()).rootPath()))
        return true;
    QString temp = tempFolder;
    if (temp.isEmpty() || !QFileInfo(temp).isDir())
        return false;
    // Both sides are made canonical, so a symbolic link on one of them does not hide a match.
    // canonicalFilePath answers an empty string for a path that does not exist, and the isEmpty
    // test below keeps two such results from counting as equal.
    temp = QDir::cleanPath(QFileInfo(temp).canonicalFilePath());
    const QString folder = QDir::cleanPath(QFileInfo(lib.absolutePath()).canonicalFilePath());
    return !temp.isEmpty() && temp == folder;
}

QString productKey()
{
    return portableMode() ? QStringLiteral("Software\\Corvana\\Velunor Archive Roamix\\")
                          : QStringLiteral("Software\\Corvana\\Velunor Archive\\");
}

// Holds one window at a time: while it lives, a second call is refused, even for the same window.
// A registration whose window was destroyed is settled first, before the null check, so its count
// is returned even if the new window is null.
bool registerBrowser(QObject *window)
{
    ModuleState &s = state();
    if (s.browserRegistered) {
        if (s.browser)
            return false;
        // The registered window is gone without saying so.
        s.browserRegistered = false;
        objectDestroyed();
    }
    if (!window)
        return false;
    s.browser = window;
    s.browserRegistered = true;
    objectCreated();
    return true;
}

// A destroyed window cannot match here, since the QPointer is already null; its count is returned
// by the next registerBrowser or notifyShellBrowser instead.
bool unregisterBrowser(QObject *window)
{
    ModuleState &s = state();
    if (!window || !s.browserRegistered || s.browser.data() != window)
        return false;
    s.browser.clear();
    s.browserRegistered = false;
    objectDestroyed();
    return true;
}

QObject *browserWindow()
{
    return state().browser.data();
}

// Replaces whatever was set. The object count goes up by 1 from none to a callback, stays the same
// from one callback to another, and goes down by 1 when null is passed over a set one.
bool registerCallback(ArchiveNotifyCallback callback, void *context)
{
    ModuleState &s = state();
    if (s.callback)
        objectDestroyed();
    s.callback = callback;
    s.context = context;
    if (s.callback)
        objectCreated();
    return true;
}

// Naming a callback other than the current one changes nothing and still answers true; false is
// for null.
bool unregisterCallback(ArchiveNotifyCallback callback)
{
    ModuleState &s = state();
    if (!callback)
        return false;
    if (s.callback == callback) {
        s.callback = nullptr;
        s.context = nullptr;
        objectDestroyed();
    }
    return true;
}

int notifyCallback(u32 event, const u8 *list1, const u8 *list2)
{
    ModuleState &s = state();
    if (!s.callback)
        return 0;
    s.callback(event, list1, list2, s.context);
    return 1;
}

void notifyShellBrowser(u32 operation, u32 value1, const QString &first, const QString &second)
{
    // Captured by value, so the lambda owns its strings. It runs at once on the UI thread and is
    // sent there from a worker, which keeps the shared record to one thread.
    auto run = [=] {
        ModuleState &s = state();
        // Clearing the whole record first leaves zeros behind both paths and nothing of an
        // earlier, longer one. The limit of 259 counts UTF-8 bytes, not characters.
        std::memset(&s.record, 0, sizeof s.record);
        s.record.operation = operation;
        s.record.value1 = value1;
        const QByteArray a = first.toUtf8().left(259);
        const QByteArray b = second.toUtf8().left(259);
        std::memcpy(s.record.firstPath, a.constData(), size_t(a.size()));
        std::memcpy(s.record.secondPath, b.constData(), size_t(b.size()));
        QObject *w = s.browser.data();
        if (!w) {
            // The window went away without unregistering, so its count is given back here, once,
            // and no event is sent.
            if (s.browserRegistered) {
                s.browserRegistered = false;
                objectDestroyed();
            }
            return;
        }
        s.recordValid = true;
        QEvent copyHook(QEvent::Type(QEvent::User + kArchiveCopyHookEvent));
        QCoreApplication::sendEvent(w, &copyHook);
        s.recordValid = false;
        // Asked again, because the handler of the event just sent may have destroyed the window. A
        // posted event must be on the heap, as Qt deletes it; the sent one can live on the stack.
        if (QObject *still = s.browser.data())
            QCoreApplication::postEvent(
                still, new QEvent(QEvent::Type(QEvent::User + kArchiveOperationDoneEvent)));
    };
    if (isUiThread())
        run();
    else
        sendToUi(run);
}

bool copyHookData(ArchiveCopyHookRecord *record)
{
    ModuleState &s = state();
    if (!record || !s.recordValid)
        return false;
    *record = s.record;
    return true;
}

int monitorNotifyEvent()
{
    return state().monitorNotify;
}

bool rootEnumerationFlag()
{
    return state().rootEnumeration;
}
void setRootEnumerationFlag(bool on)
{
    state().rootEnumeration = on;
}

bool isArchiveFolderClass(const Guid &clsid)
{
    for (const Guid *g : kClasses)
        if (*g == clsid)
            return true;
    return false;
}

// Each call makes a new factory, counted as a live object until its last reference goes. The
// registration must outlive it, as the factory keeps a reference to that registration's user
// interface.
HResult getClassObject(const Guid &clsid, const Guid &iid, void **out)
{
    if (!out)
        return E_INVALIDARG;
    *out = nullptr;
    if (!isArchiveFolderClass(clsid) || !state().classes)
        return CLASS_E_CLASSNOTAVAILABLE;
    return pf::answerNewObject(
        new (std::nothrow) CArchiveClassFactory(state().classes->ui(), true), iid, out);
}

} // namespace ArchiveModule
