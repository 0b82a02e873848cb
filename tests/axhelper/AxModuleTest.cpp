// The helper as the browser and other programs meet it: its registration
// rows, the module loaded by name, and vraxint run as a process against a
// desktop of the test's own.
#include "tests/support/GTestQt.h"

#include "tests/axhelper/RecordedDesktop.h"
#include "tests/support/RecordingPrompts.h"

#include "axhelper/AXInterface.h"
#include "axhelper/AxRegistration.h"
#include "desktop/requests/DesktopRequests.h"
#include "platform/com/ComPtr.h"
#include "platform/com/IClassFactory.h"
#include "platform/com/Module.h"
#include "platform/registry/Registry.h"
#include "platform/registry/RegistryKey.h"
#include "platform/registry/RegistryValue.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

using namespace pf;
using pf::com::SELFREG_E_CLASS;

namespace {

const QString kMenuRoot = QStringLiteral("Software\\Microsoft\\Internet Explorer\\MenuExt");

// The order matters: the tables below index into this list, and registration writes the entries in
// the same order. The space at the end of the container entry is part of its key name.
const QStringList kCurrentMenus = { QStringLiteral("Add As Velunor Desktop Section"),
    QStringLiteral("Add Page As Velunor Desktop Section"),
    QStringLiteral("Add Frame As Velunor Desktop Section"), QStringLiteral("Add As Velunor Bookmark Folder"),
    QStringLiteral("Add As Velunor Bookmark RSS Feed"),
    QStringLiteral("Add To Velunor Bookmark RSS Container "),
    QStringLiteral("Add Page As Velunor Bookmark Folder"),
    QStringLiteral("Add Frame As Velunor Bookmark Folder") };
// Registration deletes these keys, unregistration leaves them alone.
const QStringList kOldMenus = { QStringLiteral("Add As Velunor Link Folder"),
    QStringLiteral("Add Page As Velunor Link Folder"), QStringLiteral("Add Frame As Velunor Link Folder"),
    QStringLiteral("Add As Velunor Link RSS Feed"), QStringLiteral("Add To Velunor Link RSS Container ") };

class AxRegistrationTest : public ::testing::Test
{
protected:
    QStringList menuKeys() { return subKeys(RegistryRoot::CurrentUser, kMenuRoot); }
    // A missing key and a key without subkeys both give an empty list.
    QStringList subKeys(RegistryRoot root, const QString &path)
    {
        RegistryKey key;
        if (registry.openKey(root, path, RegistryAccess::Read, &key) != 0)
            return {};
        return key.subKeyNames();
    }
    QString text(RegistryRoot root, const QString &path, const QString &name = {})
    {
        RegistryKey key;
        QString value;
        if (registry.openKey(root, path, RegistryAccess::Read, &key) != 0
            || key.readString(name, &value) != 0)
            return QStringLiteral("<none>");
        return value;
    }
    // A failed ASSERT returns from this helper alone; the calling test carries on with the entries
    // made so far.
    void makeOldMenus()
    {
        for (const QString &m : kOldMenus) {
            RegistryKey key;
            ASSERT_EQ(
                registry.createKey(RegistryRoot::CurrentUser, kMenuRoot + QLatin1Char('\\') + m, &key), 0u);
        }
    }
    // Declared before the registry, whose path comes from it, and destroyed after it. gtest makes
    // a new fixture for every test, so no entries carry over.
    vrtest::TempDir tmp;
    Registry registry { tmp.file(QStringLiteral("registry")) };
};

// menuKeys() returns names in the order the registry lists them, so the expected list is brought
// into the same case-insensitive order before the two are compared.
QStringList sorted(QStringList list)
{
    list.sort(Qt::CaseInsensitive);
    return list;
}

} // namespace

TEST_F(AxRegistrationTest, MenuEntriesNameThePagesBesideTheModule)
{
    // Without these the check that registration removes the old names would have nothing to
    // remove.
    makeOldMenus();
    // The entries take the folder of this path and add their page: the first becomes
    // /opt/velunor/VrDesktop.htm.
    const QString module = QStringLiteral("/opt/velunor/libVrAxInt.so");
    ASSERT_EQ(AxRegistration::registerServer(registry, module, AxRegistration::ClassScope::PerUser), S_OK);
    // Registering twice leaves one key per text, and the old naming is gone.
    ASSERT_EQ(AxRegistration::registerServer(registry, module, AxRegistration::ClassScope::PerUser), S_OK);
    EXPECT_EQ(menuKeys(), sorted(kCurrentMenus));
    const struct
    {
        int index;
        const char *page;
        u32 contexts;
    } rows[] = { { 0, "/VrDesktop.htm", 126 }, { 1, "/VrDesktopP.htm", 1 }, { 2, "/VrDesktopF.htm", 1 },
        { 3, "/VrLink.htm", 126 }, { 4, "/VrLinkRSS.htm", 126 }, { 5, "/VrLinkRSSCont.htm", 126 },
        { 6, "/VrLinkP.htm", 1 }, { 7, "/VrLinkF.htm", 1 } };
    for (const auto &row : rows) {
        const QString key = kMenuRoot + QLatin1Char('\\') + kCurrentMenus[row.index];
        EXPECT_EQ(
            text(RegistryRoot::CurrentUser, key), QStringLiteral("/opt/velunor") + QLatin1String(row.page));
        RegistryKey k;
        // No row expects 0, so a read that left the variable alone could not pass.
        u32 contexts = 0;
        ASSERT_EQ(registry.openKey(RegistryRoot::CurrentUser, key, RegistryAccess::Read, &k), 0u);
        EXPECT_EQ(k.readDword(QStringLiteral("contexts"), &contexts), 0u);
        EXPECT_EQ(contexts, row.contexts) << row.page;
    }

    // Unregistering takes the current entries and leaves the old ones of
    // strings 110 to 115.
    makeOldMenus();
    ASSERT_EQ(AxRegistration::unregisterServer(registry, AxRegistration::ClassScope::PerUser), S_OK);
    EXPECT_EQ(menuKeys(), sorted(kOldMenus));
}

// A page's full path may have 259 characters but not 260. With a folder of 241, the longest page,
// "/VrLinkRSSCont.htm" with 18, just fits at 259. With 243 it reaches 261, so five entries are
// written. With 246 the first page, with 14, already makes 260 and nothing is written.
TEST_F(AxRegistrationTest, ALongModuleFolderStopsAtTheFirstPageThatDoesNotFit)
{
    const struct
    {
        int folderLength;
        HResult result;
        int written;
    } rows[] = { { 241, S_OK, 8 }, { 243, SELFREG_E_CLASS, 5 }, { 246, SELFREG_E_CLASS, 0 } };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.folderLength);
        // The first row writes all eight entries; left in place, they would be counted for the
        // rows after it.
        registry.deleteTree(RegistryRoot::CurrentUser, kMenuRoot);
        // The slash counts towards the length, hence one "d" fewer.
        const QString folder = QLatin1Char('/') + QString(row.folderLength - 1, QLatin1Char('d'));
        EXPECT_EQ(AxRegistration::registerServer(registry, folder + QStringLiteral("/libVrAxInt.so"),
                      AxRegistration::ClassScope::PerUser),
            row.result);
        QStringList written;
        for (const QString &m : kCurrentMenus) {
            if (text(RegistryRoot::CurrentUser, kMenuRoot + QLatin1Char('\\') + m) != QLatin1String("<none>"))
                written << m;
        }
        // What was written before the failure stays, as there is no rollback. Nothing after it is
        // tried: at 243 the last two pages are short enough to fit, yet they are missing.
        EXPECT_EQ(written, kCurrentMenus.mid(0, row.written));
    }
}

TEST_F(AxRegistrationTest, TheClassItsInterfaceAndTypeLibraryAreRegisteredAndRemoved)
{
    const QString module = QStringLiteral("/opt/velunor/libVrAxInt.so");
    for (const auto scope :
        { AxRegistration::ClassScope::PerUser, AxRegistration::ClassScope::ClassesRoot }) {
        SCOPED_TRACE(int(scope));
        ASSERT_EQ(AxRegistration::registerServer(registry, module, scope), S_OK);
        // Both scopes are read back through ClassesRoot, so a per-user registration has to be
        // visible there too. The second pass starts from what the first removal left.
        const RegistryRoot cr = RegistryRoot::ClassesRoot;
        const QString clsid = QStringLiteral("CLSID\\{B87E06B6-BD69-11D5-BDEC-0050DA7D8EDB}");
        const QString iid = QStringLiteral("Interface\\{B87E06B5-BD69-11D5-BDEC-0050DA7D8EDB}");
        const QString lib = QStringLiteral("TypeLib\\{B87E06A3-BD69-11D5-BDEC-0050DA7D8EDB}");
        const struct
        {
            QString key;
            // Empty for the key's default value.
            QString name;
            QString value;
        } rows[] = {
            { QStringLiteral("ZRXInterface.AXInterface"), {}, QStringLiteral("AXInterface Class") },
            { QStringLiteral("ZRXInterface.AXInterface\\CLSID"), {},
                QStringLiteral("{B87E06B6-BD69-11D5-BDEC-0050DA7D8EDB}") },
            { QStringLiteral("ZRXInterface.AXInterface\\CurVer"), {},
                QStringLiteral("ZRXInterface.AXInterface.1") },
            { QStringLiteral("ZRXInterface.AXInterface.1"), {}, QStringLiteral("AXInterface Class") },
            { clsid, {}, QStringLiteral("AXInterface Class") },
            { clsid + QStringLiteral("\\ProgID"), {}, QStringLiteral("ZRXInterface.AXInterface.1") },
            { clsid + QStringLiteral("\\VersionIndependentProgID"), {},
                QStringLiteral("ZRXInterface.AXInterface") },
            { clsid + QStringLiteral("\\InprocServer32"), {}, module },
            { clsid + QStringLiteral("\\InprocServer32"), QStringLiteral("ThreadingModel"),
                QStringLiteral("Apartment") },
            { clsid + QStringLiteral("\\TypeLib"), {},
                QStringLiteral("{B87E06A3-BD69-11D5-BDEC-0050DA7D8EDB}") },
            { iid, {}, QStringLiteral("IAXInterface") },
            { iid + QStringLiteral("\\ProxyStubClsid32"), {},
                QStringLiteral("{00020424-0000-0000-C000-000000000046}") },
            { iid + QStringLiteral("\\TypeLib"), QStringLiteral("Version"), QStringLiteral("1.0") },
            { lib + QStringLiteral("\\1.0"), {}, QStringLiteral("VrAXIEInt 1.0 Type Library") },
            { lib + QStringLiteral("\\1.0\\0\\win32"), {}, module },
            { lib + QStringLiteral("\\1.0\\FLAGS"), {}, QStringLiteral("0") },
            { lib + QStringLiteral("\\1.0\\HELPDIR"), {}, QStringLiteral("/opt/velunor") },
        };
        for (const auto &row : rows)
            EXPECT_EQ(text(cr, row.key, row.name), row.value) << row.key.toStdString();
        // This key is tested for existence alone, apart from the table, whose rows compare values.
        EXPECT_TRUE(registry.keyExists(cr, clsid + QStringLiteral("\\Programmable")));

        ASSERT_EQ(AxRegistration::unregisterServer(registry, scope), S_OK);
        // The table serves twice: the keys whose values were just compared must now be gone.
        for (const auto &row : rows)
            EXPECT_FALSE(registry.keyExists(cr, row.key)) << row.key.toStdString();
        // The parents every class shares stay.
        EXPECT_TRUE(registry.keyExists(cr, QStringLiteral("CLSID")));
        // A second removal finds nothing to delete.
        EXPECT_EQ(AxRegistration::unregisterServer(registry, scope), SELFREG_E_CLASS);
    }
}

namespace {

using GetClassObjectFn = HResult (*)(const Guid *, const Guid *, void **);
using CanUnloadFn = HResult (*)();
using SetPromptsFn = void (*)(IUserPrompts *);

} // namespace

TEST(AxModule, LoadedByNameItMakesTheClassAndCountsItsObjects)
{
    // Declared before the factory and object pointers, so it is destroyed after them and they are
    // released while it still exists.
    Module module;
    ASSERT_TRUE(module.load(u"VrAxInt.dll")) << module.errorString().toStdString();
    // The symbols are found by name alone and their types are not checked, so the aliases above
    // must match the module's exports.
    auto get = module.function<GetClassObjectFn>("DllGetClassObject");
    auto canUnload = module.function<CanUnloadFn>("DllCanUnloadNow");
    auto setPrompts = module.function<SetPromptsFn>("SetUserPrompts");
    ASSERT_TRUE(get && canUnload && setPrompts);
    // The registration functions are looked up but not called.
    ASSERT_TRUE(module.symbol("DllRegisterServer") && module.symbol("DllUnregisterServer"));
    RecordingPrompts prompts;
    setPrompts(&prompts);

    EXPECT_EQ(canUnload(), S_OK);
    // A valid id, but of the interface and not of the class, so no factory may be handed out for
    // it.
    const Guid other = IID_IAXInterface;
    void *p = nullptr;
    EXPECT_EQ(get(&other, &IID_IClassFactory, &p), CLASS_E_CLASSNOTAVAILABLE);
    ComPtr<IClassFactory> factory;
    ASSERT_EQ(get(&CLSID_AXInterface, &IID_IClassFactory, reinterpret_cast<void **>(factory.put())), S_OK);
    ComPtr<IAXInterface> object;
    ASSERT_EQ(
        factory->CreateInstance(nullptr, IID_IAXInterface, reinterpret_cast<void **>(object.put())), S_OK);
    // S_FALSE means that the module must stay loaded, here because of the one live object.
    EXPECT_EQ(canUnload(), S_FALSE);
    // No desktop runs on this test's channel: the module's object says so
    // through the host's prompts.
    object->put_URL(QStringLiteral("http://example.org/"));
    EXPECT_EQ(object->ExecCommand(1), S_FALSE);
    ASSERT_EQ(prompts.asked.size(), 1);
    EXPECT_EQ(prompts.last().textId, 101);
    // Assigning null releases the last reference to the object. The factory is still held at this
    // point.
    object = nullptr;
    // Only live objects and server locks keep the module, not a factory.
    EXPECT_EQ(canUnload(), S_OK);
    // A lock keeps the module loaded without any object; it takes the matching call with false to
    // let go.
    factory->LockServer(true);
    EXPECT_EQ(canUnload(), S_FALSE);
    factory->LockServer(false);
    EXPECT_EQ(canUnload(), S_OK);
    // The module was given the address of a local variable, so that is taken back before prompts
    // goes out of scope.
    setPrompts(nullptr);
}

namespace {

struct HelperRun
{
    // Not one of the statuses the tests expect (0, 1 and 2), so an unset result cannot pass for a
    // real one.
    int exitCode = -1;
    QByteArray err;
};

// vraxint as another program runs it, while this process serves the channel.
HelperRun runHelper(const QStringList &args)
{
    QProcess helper;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Without the display and platform variables the run does not depend on the session the tests
    // are started from, and the helper has to manage without a screen.
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    helper.setProcessEnvironment(env);
    helper.start(vrtest::binDir() + QStringLiteral("/vraxint"), args);
    EXPECT_TRUE(helper.waitForStarted(10000));
    // The spy waits in an event loop, so this process goes on serving the channel while the helper
    // runs. A blocking wait such as waitForFinished would leave the helper without an answer.
    QSignalSpy finished(&helper, &QProcess::finished);
    EXPECT_TRUE(finished.wait(20000));
    // Deals with events still queued when the helper ended, so that a message it posted can be
    // recorded.
    QCoreApplication::processEvents();
    return { helper.exitCode(), helper.readAllStandardError() };
}

} // namespace

TEST(Vraxint, HandsTheAddressToTheRunningDesktop)
{
    using namespace pf::ipc;
    // Nobody on the channel: the warning, status 1.
    HelperRun alone = runHelper({ QStringLiteral("http://example.org/a") });
    EXPECT_EQ(alone.exitCode, 1);
    EXPECT_TRUE(alone.err.contains("should be running")) << alone.err.constData();

    // Made only after the first run, which needed the channel to be empty. From here on this
    // process is the desktop the helper finds.
    RecordedDesktop desktop;
    ASSERT_TRUE(desktop.start()) << desktop.manager->errorString().toStdString();
    // A reference, so messages that arrive later show up in it too.
    QStringList &got = desktop.got;
    const HelperRun sent = runHelper({ QStringLiteral("http://example.org/a%20b"), QStringLiteral("Page A"),
        QStringLiteral("http://example.org/") });
    EXPECT_EQ(sent.exitCode, 0) << sent.err.constData();
    // The helper's exit does not prove that its message was handled here, so the wait is separate.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !got.isEmpty(); }, 5000));
    // Each entry is the message's name, wParam and text. The arguments become the address, title
    // and parent page, and "a%20b" arrives as "a b".
    EXPECT_EQ(got,
        QStringList { QStringLiteral(
            "ZR_ADDURLTOVELUNORDESKTOP 0 http://example.org/a b\bPage A\bhttp://example.org/") });

    // Bad arguments, and a text the block cannot hold.
    EXPECT_EQ(runHelper({}).exitCode, 2);
    // One argument and three were accepted above; none and four are refused.
    EXPECT_EQ(
        runHelper({ QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d") })
            .exitCode,
        2);
    EXPECT_EQ(runHelper({ QStringLiteral("--nonsense") }).exitCode, 2);
    // The desktop is running, so status 2 comes from the length; a missing desktop would give 1.
    EXPECT_EQ(runHelper({ QString(7000, QLatin1Char('u')) }).exitCode, 2);
    QCoreApplication::processEvents();
    // Still the one message from the good run: none of the refused ones posted anything. The
    // events are processed first so that a stray message would be counted.
    EXPECT_EQ(got.size(), 1);
}
