#include "archive/shell/ArchiveRegistration.h"

#include "platform/com/Module.h"
#include "platform/core/Guid.h"
#include "platform/registry/Registry.h"
#include "platform/registry/RegistryKey.h"
#include "platform/registry/RegistryValue.h"
#include "platform/shell/ArchiveClasses.h"
#include "platform/shell/ShellTypes.h"
#include "platform/shell/XdgAssociations.h"
#include "platform/shell/notify/ChangeBus.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/ArchiveShell.h"

#include <QFileInfo>

using namespace pf;
namespace xdg = pf::shell::xdg;

namespace ArchiveRegistration {

namespace {

constexpr RegistryRoot kClasses = RegistryRoot::ClassesRoot;
const QString kUninstall = QStringLiteral("Software\\Corvana\\Velunor Archive\\Uninstall");

struct TypeRow
{
    ArchiveType type;
    Guid clsid;
    const char *classDescription;
    const char *progDescription;
    int icon;
};

const QList<TypeRow> &rows()
{
    static const QList<TypeRow> r {
        { { "ZIP", 0x1, ".zip", "application/zip" }, shell::CLSID_ZipFolder, "Velunor Archive (.ZIP)",
            "Velunor Archive ZIP Archive", 2 },
        { { "JAR", 0x40, ".jar", "application/x-java-archive" }, shell::CLSID_JarFolder,
            "Velunor Archive (.JAR)", "Velunor Archive JAR Archive", 26 },
        { { "EAR", 0x80, ".ear", "application/x-velunor-ear" }, shell::CLSID_EarFolder,
            "Velunor Archive (.EAR)", "Velunor Archive EAR Archive", 27 },
        { { "WAR", 0x100, ".war", "application/x-velunor-war" }, shell::CLSID_WarFolder,
            "Velunor Archive (.WAR)", "Velunor Archive WAR Archive", 28 },
        { { "ARJ", 0x2, ".arj", "application/x-arj" }, shell::CLSID_ArjFolder, "Velunor Archive (.ARJ)",
            "Velunor Archive ARJ Archive", 15 },
        { { "RAR", 0x4, ".rar", "application/vnd.rar" }, shell::CLSID_RarFolder, "Velunor Archive (.RAR)",
            "Velunor Archive RAR Archive", 16 },
        { { "TAR", 0x8, ".tar", "application/x-tar" }, shell::CLSID_TarFolder, "Velunor Archive (.TAR)",
            "Velunor Archive TAR Archive", 17 },
    };
    return r;
}

// The order of the extension steps (not the registration order).
const char *const kExtensionOrder[] = { ".zip", ".arj", ".rar", ".tar", ".jar", ".ear", ".war" };

const TypeRow *rowOf(const QString &extension)
{
    for (const TypeRow &r : rows())
        if (extension.compare(QLatin1String(r.type.extension), Qt::CaseInsensitive) == 0)
            return &r;
    return nullptr;
}

const QStringList kHandlerKeys { QStringLiteral("*\\shellex\\ContextMenuHandlers\\VelunorArchive"),
    QStringLiteral("Directory\\shellex\\DragDropHandlers\\VelunorArchive"),
    QStringLiteral("Drive\\shellex\\DragDropHandlers\\VelunorArchive"),
    QStringLiteral("Folder\\shellex\\ContextMenuHandlers\\VelunorArchive") };

// A value counts only as a string value; a failed read is a missing value.
bool readString(RegistryRoot root, const QString &path, const QString &name, QString *out)
{
    RegistryKey key;
    if (Registry::program().openKey(root, path, RegistryAccess::Read, &key) != 0)
        return false;
    return key.readString(name, out) == 0;
}

bool writeString(RegistryRoot root, const QString &path, const QString &name, const QString &text)
{
    RegistryKey key;
    if (Registry::program().createKey(root, path, &key) != 0)
        return false;
    return key.setString(name, text) == 0;
}

void notifyAssociationsChanged()
{
    shell::ChangeBus::instance().notify(shell::shcne::ASSOCCHANGED, nullptr, nullptr, shell::shcnf::FLUSH);
}

QString mimeOf(const QString &extension)
{
    const TypeRow *r = rowOf(extension);
    return r ? QLatin1String(r->type.mimeType) : QString();
}

// The desktop id the user's system opens the extension's type with.
QString explorerChoice(const QString &extension)
{
    return xdg::defaultApplication(mimeOf(extension));
}

QString verbOf(const QString &extension)
{
    QString verb;
    if (!readString(kClasses, progId(extension) + QStringLiteral("\\shell"), QString(), &verb)
        || verb.isEmpty())
        verb = QStringLiteral("explore");
    return verb;
}

// Our entry of the type must be installed before it can be a default.
void ensureDesktopEntry(const TypeRow &r)
{
    const QString id = desktopId(QLatin1String(r.type.extension));
    if (!xdg::isDesktopEntryInstalled(id))
        xdg::writeDesktopEntry(
            id, desktopEntryText(r.type, libraryLocation(), verbOf(QLatin1String(r.type.extension))));
}

bool takeOver(const QString &extension, bool recordOnly, bool perUser)
{
    const QString ours = progId(extension);
    bool changed = false;
    QString previous;
    if (!readString(kClasses, extension, QString(), &previous) || previous.isEmpty()) {
        changed = true;
    } else if (previous.compare(ours, Qt::CaseInsensitive) != 0) {
        writeString(RegistryRoot::CurrentUser, kUninstall, extension, previous);
        changed = true;
    }
    Q_UNUSED(perUser); // the uninstall record is always the user's: every user registers per user here
    const QString choice = explorerChoice(extension);
    const QString ourEntry = desktopId(extension);
    if (choice.isEmpty()) {
        changed = true;
    } else if (choice.compare(ourEntry, Qt::CaseInsensitive) != 0) {
        writeString(RegistryRoot::CurrentUser, kUninstall, QStringLiteral("Progid") + extension, choice);
        changed = true;
    } else if (!changed) {
        return false;
    }
    if (!recordOnly) {
        writeString(kClasses, extension, QString(), ours);
        if (const TypeRow *r = rowOf(extension)) {
            ensureDesktopEntry(*r);
            xdg::updateUserDefaults({ mimeOf(extension) }, {}, ourEntry);
        }
    }
    return changed;
}

bool giveBack(const QString &extension)
{
    const QString ours = progId(extension);
    bool result = false;
    QString current;
    if (readString(kClasses, extension, QString(), &current)
        && current.compare(ours, Qt::CaseInsensitive) == 0) {
        QString previous;
        if (readString(RegistryRoot::CurrentUser, kUninstall, extension, &previous) && !previous.isEmpty())
            writeString(kClasses, extension, QString(), previous);
        else
            Registry::program().deleteTree(kClasses, extension);
        result = true;
    }
    const QString ourEntry = desktopId(extension);
    const QString mime = mimeOf(extension);
    if (explorerChoice(extension).compare(ourEntry, Qt::CaseInsensitive) == 0) {
        xdg::updateUserDefaults({}, { mime }, ourEntry);
        QString previous;
        if (readString(RegistryRoot::CurrentUser, kUninstall, QStringLiteral("Progid") + extension, &previous)
            && !previous.isEmpty()) {
            xdg::updateUserDefaults({ mime }, {}, previous);
            return true;
        }
        result = true;
    }
    return result;
}

// With no folder the program is found on the PATH (the installed entries).
QString libraryPathArg(const Location &where, const QString &program)
{
    return xdg::execArgument(
        where.programFolder.isEmpty() ? program : where.programFolder + QLatin1Char('/') + program);
}

} // namespace

QList<xdg::MimeTypeInfo> missingTypes()
{
    return { { QStringLiteral("application/x-velunor-ear"), QStringLiteral("Enterprise archive"),
                 QStringLiteral("*.ear"), QStringLiteral("package-x-generic") },
        { QStringLiteral("application/x-velunor-war"), QStringLiteral("Web application archive"),
            QStringLiteral("*.war"), QStringLiteral("package-x-generic") } };
}

const QList<ArchiveType> &types()
{
    static const QList<ArchiveType> t = [] {
        QList<ArchiveType> l;
        for (const TypeRow &r : rows())
            l.append(r.type);
        return l;
    }();
    return t;
}

QString progId(const QString &extension)
{
    return QStringLiteral("VelunorArchive.") + extension.mid(1).toUpper();
}

QString desktopId(const QString &extension)
{
    return progId(extension) + QStringLiteral(".desktop");
}

QString compressDesktopId()
{
    return QStringLiteral("velunor-archive-compress.desktop");
}

QString mimePackageName()
{
    return QStringLiteral("velunor-archive");
}

Location libraryLocation()
{
    Location l;
    l.library = Module::pathOfAddress(reinterpret_cast<const void *>(&registerServer));
    l.programFolder = QFileInfo(l.library).absolutePath();
    return l;
}

QString desktopEntryText(const ArchiveType &type, const Location &where, const QString &defaultVerb)
{
    const TypeRow *r = rowOf(QLatin1String(type.extension));
    const QString tool = libraryPathArg(where, QStringLiteral("vrarchive"));
    // "Explore" and the archive types' default open start the archive viewer.
    const QString viewer = libraryPathArg(where, QStringLiteral("VrAViewer"));
    const bool extractFirst = defaultVerb.compare(QLatin1String("open"), Qt::CaseInsensitive) == 0;
    QString text = QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nComment=%2\n")
                       .arg(QLatin1String(r ? r->progDescription : type.name),
                           QLatin1String(r ? r->classDescription : ""));
    text += QStringLiteral("Exec=%1 %f\n").arg(extractFirst ? tool + QStringLiteral(" extract") : viewer);
    text += QStringLiteral("Icon=package-x-generic\nNoDisplay=true\nTerminal=false\n");
    text += QStringLiteral("MimeType=%1;\n").arg(QLatin1String(type.mimeType));
    text += QStringLiteral("Actions=explore;extract;extract-here;extract-to-folder;convert;\n");
    struct Action
    {
        const char *id, *name, *command;
    };
    const Action actions[] = { { "explore", "Explore", nullptr }, { "extract", "Extract to ...", "extract" },
        { "extract-here", "Extract here", "extract-here" },
        { "extract-to-folder", "Extract to folder", "extract-to-folder" },
        { "convert", "Convert to ...", "convert" } };
    for (const Action &a : actions) {
        text += QStringLiteral("\n[Desktop Action %1]\nName=%2\nExec=%3 %f\n")
                    .arg(QLatin1String(a.id), QLatin1String(a.name),
                        a.command ? tool + QLatin1Char(' ') + QLatin1String(a.command) : viewer);
    }
    return text;
}

QString compressEntryText(const Location &where)
{
    return QStringLiteral("[Desktop Entry]\nType=Application\nName=Velunor Archive\n"
                          "Comment=Adds the selected files to an archive\nExec=%1 compress %F\n"
                          "Icon=package-x-generic\nNoDisplay=true\nTerminal=false\n")
        .arg(libraryPathArg(where, QStringLiteral("vrarchive")));
}

HResult registerServer(const Location &where)
{
    // Only records what the four main types have now; nothing is taken over.
    registerFileExtensions(15, true, true);
    const QString zipClass = shell::CLSID_ZipFolder.toRegistryString();
    for (const QString &key : kHandlerKeys)
        if (!writeString(kClasses, key, QString(), zipClass))
            return SELFREG_E_CLASS;
    const QString explore = loadString(IDS_VERB_EXPLORE);
    const QString extract = loadString(IDS_VERB_EXTRACT);
    // From an installed prefix the package holds the entries and the MIME
    // package; the classes-root records are written all the same.
    const bool installed = xdg::isInstalledProgramFolder(where.programFolder);
    for (const TypeRow &r : rows()) {
        const QString cls = r.clsid.toRegistryString();
        const QString prog = QStringLiteral("VelunorArchive.") + QLatin1String(r.type.name);
        struct Row
        {
            QString key, name, data;
        };
        QList<Row> list {
            { QStringLiteral("CLSID\\") + cls, {}, QLatin1String(r.classDescription) },
            { QStringLiteral("CLSID\\%1\\InProcServer32").arg(cls), {}, where.library },
            { QStringLiteral("CLSID\\%1\\InProcServer32").arg(cls), QStringLiteral("ThreadingModel"),
                QStringLiteral("Apartment") },
            { prog, {}, QLatin1String(r.progDescription) },
            { prog + QStringLiteral("\\DefaultIcon"), {},
                QStringLiteral("%1,%2").arg(where.library).arg(r.icon) },
            { prog + QStringLiteral("\\shell"), {}, QStringLiteral("explore") },
            { prog + QStringLiteral("\\shell\\open"), {}, extract },
            { prog + QStringLiteral("\\shell\\open\\command"), {},
                QStringLiteral("%1 extract %2")
                    .arg(libraryPathArg(where, QStringLiteral("vrarchive")), QStringLiteral("\"%1\"")) },
            { prog + QStringLiteral("\\shell\\explore"), {}, explore },
            { prog + QStringLiteral("\\shell\\explore\\command"), {},
                QStringLiteral("%1 %2").arg(
                    libraryPathArg(where, QStringLiteral("VrAViewer")), QStringLiteral("\"%1\"")) },
            { prog + QStringLiteral("\\ShellEx\\PropertySheetHandlers"), {}, {} },
            { prog + QStringLiteral("\\ShellEx\\PropertySheetHandlers\\") + cls, {}, {} },
        };
        if (r.clsid == shell::CLSID_ZipFolder)
            list.append({ prog + QStringLiteral("\\ShellEx\\DropHandler"), {}, cls });
        for (const Row &row : list)
            if (!writeString(kClasses, row.key, row.name, row.data))
                break; // the type's remaining rows are left out
        if (!installed)
            xdg::writeDesktopEntry(desktopId(QLatin1String(r.type.extension)),
                desktopEntryText(r.type, where, QStringLiteral("explore")));
    }
    if (!installed) {
        xdg::writeDesktopEntry(compressDesktopId(), compressEntryText(where));
        xdg::writeMimePackage(mimePackageName(), missingTypes());
    }
    notifyAssociationsChanged();
    return S_OK;
}

HResult unregisterServer()
{
    Registry &reg = Registry::program();
    for (const QString &key : kHandlerKeys)
        reg.deleteTree(kClasses, key);
    for (const char *name : { "ZIP", "ARJ", "RAR", "TAR", "JAR", "EAR", "WAR" }) {
        const TypeRow *r = rowOf(QLatin1Char('.') + QLatin1String(name).toString().toLower());
        reg.deleteTree(kClasses, QStringLiteral("CLSID\\") + r->clsid.toRegistryString());
        reg.deleteTree(kClasses, QStringLiteral("VelunorArchive.") + QLatin1String(name));
    }
    unregisterFileExtensions(463, true);
    reg.deleteTree(kClasses, QStringLiteral("CLSID\\") + shell::CLSID_LhaFolder.toRegistryString());
    reg.deleteTree(kClasses, QStringLiteral("VelunorArchive.LHA"));
    reg.deleteTree(RegistryRoot::CurrentUser, kUninstall);
    for (const TypeRow &r : rows())
        xdg::writeDesktopEntry(desktopId(QLatin1String(r.type.extension)), {});
    xdg::writeDesktopEntry(compressDesktopId(), {});
    xdg::removeMimePackage(mimePackageName());
    notifyAssociationsChanged();
    return S_OK;
}

u32 registerFileExtensions(u32 mask, bool recordOnly, bool perUser)
{
    u32 result = 0;
    for (const char *ext : kExtensionOrder) {
        const TypeRow *r = rowOf(QLatin1String(ext));
        if ((mask & r->type.bit) && takeOver(QLatin1String(ext), recordOnly, perUser))
            result |= r->type.bit;
    }
    if (result)
        notifyAssociationsChanged();
    return result;
}

u32 unregisterFileExtensions(u32 mask, bool perUser)
{
    Q_UNUSED(perUser); // one set of keys per user here
    u32 result = 0;
    for (const char *ext : kExtensionOrder) {
        const TypeRow *r = rowOf(QLatin1String(ext));
        if ((mask & r->type.bit) && giveBack(QLatin1String(ext)))
            result |= r->type.bit;
    }
    if (result)
        notifyAssociationsChanged();
    return result;
}

u32 registeredExtensions()
{
    u32 result = 0;
    for (const char *ext : kExtensionOrder) {
        QString value;
        if (readString(kClasses, QLatin1String(ext), QString(), &value)
            && value == progId(QLatin1String(ext)))
            result |= rowOf(QLatin1String(ext))->type.bit;
    }
    return result;
}

bool isExtensionOurs(const QString &extension)
{
    QString value;
    return readString(kClasses, extension, QString(), &value)
        && value.compare(progId(extension), Qt::CaseInsensitive) == 0;
}

QString defaultVerb()
{
    QString verb;
    readString(kClasses, progId(QStringLiteral(".zip")) + QStringLiteral("\\shell"), QString(), &verb);
    return verb;
}

void setDefaultVerb(const QString &verb)
{
    for (const TypeRow &r : rows()) {
        const QString ext = QLatin1String(r.type.extension);
        writeString(kClasses, progId(ext) + QStringLiteral("\\shell"), QString(), verb);
        // The file manager runs the entry's Exec on a double click: it follows the verb.
        const QString id = desktopId(ext);
        if (xdg::isDesktopEntryInstalled(id))
            xdg::writeDesktopEntry(id, desktopEntryText(r.type, libraryLocation(), verb));
    }
}

} // namespace ArchiveRegistration
