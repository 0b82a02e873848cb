#include "axhelper/AxRegistration.h"

#include "axhelper/AXInterface.h"
#include "axhelper/browser/AxLogging.h"
#include "axhelper/browser/BrowserEntries.h"
#include "platform/registry/Registry.h"
#include "platform/shell/SystemVersion.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/VrAxInt.h"

#include <QFileInfo>

using namespace pf;
using pf::com::SELFREG_E_CLASS;

namespace AxRegistration {

namespace {

const QString kProgId = QStringLiteral("ZRXInterface.AXInterface");
const QString kProgIdVersion = QStringLiteral("ZRXInterface.AXInterface.1");
const QString kClassName = QStringLiteral("AXInterface Class");
const QString kPsOleAutomation = QStringLiteral("{00020424-0000-0000-C000-000000000046}");
constexpr int kMaxPath = 259;

// Entries of the earlier naming, removed before registering.
constexpr int kOldMenuTexts[] = { IDS_MENU_ADD_SECTION, IDS_MENU_ADD_PAGE_SECTION, IDS_MENU_ADD_FRAME_SECTION,
    IDS_OLD_MENU_ADD_LINK_FOLDER, IDS_OLD_MENU_ADD_PAGE_LINK_FOLDER, IDS_OLD_MENU_ADD_FRAME_LINK_FOLDER,
    IDS_OLD_MENU_ADD_LINK_RSS, IDS_OLD_MENU_ADD_LINK_RSS_CONTAINER };

// One row of the class registration; an empty name is the default value, a
// null value a key without one.
struct Row
{
    QString key;
    QString name;
    QString value;
    bool keyOnly = false;
};

QList<Row> classRows(const QString &prefix, const QString &modulePath, const QString &moduleFolder)
{
    const QString clsid = prefix + QStringLiteral("CLSID\\") + CLSID_AXInterface.toRegistryString();
    const QString iid = prefix + QStringLiteral("Interface\\") + IID_IAXInterface.toRegistryString();
    const QString libid = LIBID_ZRXINTERFACELib.toRegistryString();
    const QString typeLib = prefix + QStringLiteral("TypeLib\\") + libid;
    const QString classId = CLSID_AXInterface.toRegistryString();
    return {
        { prefix + kProgId, {}, kClassName },
        { prefix + kProgId + QStringLiteral("\\CLSID"), {}, classId },
        { prefix + kProgId + QStringLiteral("\\CurVer"), {}, kProgIdVersion },
        { prefix + kProgIdVersion, {}, kClassName },
        { prefix + kProgIdVersion + QStringLiteral("\\CLSID"), {}, classId },
        { clsid, {}, kClassName },
        { clsid + QStringLiteral("\\ProgID"), {}, kProgIdVersion },
        { clsid + QStringLiteral("\\VersionIndependentProgID"), {}, kProgId },
        { clsid + QStringLiteral("\\InprocServer32"), {}, modulePath },
        { clsid + QStringLiteral("\\InprocServer32"), QStringLiteral("ThreadingModel"),
            QStringLiteral("Apartment") },
        { clsid + QStringLiteral("\\TypeLib"), {}, libid },
        { clsid + QStringLiteral("\\Programmable"), {}, {}, true },
        { iid, {}, QStringLiteral("IAXInterface") },
        { iid + QStringLiteral("\\ProxyStubClsid"), {}, kPsOleAutomation },
        { iid + QStringLiteral("\\ProxyStubClsid32"), {}, kPsOleAutomation },
        { iid + QStringLiteral("\\TypeLib"), {}, libid },
        { iid + QStringLiteral("\\TypeLib"), QStringLiteral("Version"), QStringLiteral("1.0") },
        { typeLib, {}, {}, true },
        { typeLib + QStringLiteral("\\1.0"), {}, QStringLiteral("VrAXIEInt 1.0 Type Library") },
        { typeLib + QStringLiteral("\\1.0\\0"), {}, {}, true },
        { typeLib + QStringLiteral("\\1.0\\0\\win32"), {}, modulePath },
        { typeLib + QStringLiteral("\\1.0\\FLAGS"), {}, QStringLiteral("0") },
        { typeLib + QStringLiteral("\\1.0\\HELPDIR"), {}, moduleFolder },
    };
}

// Children before parents, as they are deleted.
QStringList classKeysToDelete(const QString &prefix)
{
    const QString clsid = prefix + QStringLiteral("CLSID\\") + CLSID_AXInterface.toRegistryString();
    const QString iid = prefix + QStringLiteral("Interface\\") + IID_IAXInterface.toRegistryString();
    const QString typeLib = prefix + QStringLiteral("TypeLib\\") + LIBID_ZRXINTERFACELib.toRegistryString();
    return {
        prefix + kProgId + QStringLiteral("\\CLSID"),
        prefix + kProgId + QStringLiteral("\\CurVer"),
        prefix + kProgId,
        prefix + kProgIdVersion + QStringLiteral("\\CLSID"),
        prefix + kProgIdVersion,
        clsid + QStringLiteral("\\ProgID"),
        clsid + QStringLiteral("\\VersionIndependentProgID"),
        clsid + QStringLiteral("\\InprocServer32"),
        clsid + QStringLiteral("\\TypeLib"),
        clsid + QStringLiteral("\\Programmable"),
        clsid,
        iid + QStringLiteral("\\ProxyStubClsid"),
        iid + QStringLiteral("\\ProxyStubClsid32"),
        iid + QStringLiteral("\\TypeLib"),
        iid,
        typeLib + QStringLiteral("\\1.0\\0\\win32"),
        typeLib + QStringLiteral("\\1.0\\0"),
        typeLib + QStringLiteral("\\1.0\\FLAGS"),
        typeLib + QStringLiteral("\\1.0\\HELPDIR"),
        typeLib + QStringLiteral("\\1.0"),
        typeLib,
    };
}

RegistryRoot rootOf(ClassScope scope)
{
    return scope == ClassScope::PerUser ? RegistryRoot::CurrentUser : RegistryRoot::ClassesRoot;
}

QString prefixOf(ClassScope scope)
{
    return scope == ClassScope::PerUser ? QStringLiteral("Software\\Classes\\") : QString();
}

} // namespace

ClassScope systemScope()
{
    // Windows 2000 (16) or XP (64), and nothing later.
    return IsWindowsVersion(16 | 64, false) ? ClassScope::PerUser : ClassScope::ClassesRoot;
}

QString menuKey(const QString &menuText)
{
    return QStringLiteral("Software\\Microsoft\\Internet Explorer\\MenuExt\\") + menuText;
}

HResult registerServer(Registry &registry, const QString &modulePath, ClassScope scope)
{
    for (const int text : kOldMenuTexts)
        registry.deleteTree(RegistryRoot::CurrentUser, menuKey(loadString(text).left(kMaxPath)));

    const QString folder = QFileInfo(modulePath).absolutePath();
    for (const browser_entries::Entry &entry : browser_entries::entries()) {
        RegistryKey key;
        if (registry.createKey(
                RegistryRoot::CurrentUser, menuKey(loadString(entry.text).left(kMaxPath)), &key)
            != 0)
            continue;
        const QString page = QLatin1String(entry.page);
        if (folder.size() > kMaxPath - page.size())
            return SELFREG_E_CLASS;
        if (key.setString(QString(), folder + page) != 0
            || key.setDword(QStringLiteral("contexts"), entry.contexts) != 0)
            qCWarning(lcAxHelper) << "menu entry" << key.path() << "not written";
    }

    const RegistryRoot root = rootOf(scope);
    for (const Row &row : classRows(prefixOf(scope), modulePath, folder)) {
        qCDebug(lcAxHelper).noquote() << QStringLiteral("\n\r") + row.key + QStringLiteral("\n\r");
        RegistryKey key;
        if (registry.createKey(root, row.key, &key) != 0)
            return SELFREG_E_CLASS;
        if (!row.keyOnly && key.setString(row.name, row.value) != 0)
            return SELFREG_E_CLASS;
    }
    return S_OK;
}

HResult unregisterServer(Registry &registry, ClassScope scope)
{
    for (const browser_entries::Entry &entry : browser_entries::entries())
        registry.deleteTree(RegistryRoot::CurrentUser, menuKey(loadString(entry.text).left(kMaxPath)));
    const RegistryRoot root = rootOf(scope);
    for (const QString &key : classKeysToDelete(prefixOf(scope))) {
        if (registry.deleteTree(root, key) != 0)
            return SELFREG_E_CLASS;
    }
    return S_OK;
}

} // namespace AxRegistration
