/*
 * Derives the program's registry and folder paths, and on a start without the program's registry
 * key offers to set up default data. That setup copies the data folder into the documents, places
 * the alias file, then writes the resulting paths to the registry. Each later step checks what is
 * really on disk, so an incomplete copy still gives usable settings. IsFirstStart() works
 * separately, on a flag in the settings section that it sets itself.
 */
#include "desktop/app/SettingsLocations.h"

#include "desktop/content/ZR_PathResolver.h"

#include "desktop/app/DesktopApp_p.h"
#include "desktop/app/DlgProgress.h"
#include "desktop/app/SplashWindow.h"
#include "desktop/controls/DlgWarningQuestion.h"
#include "desktop/helpers/PathHelpers.h"
#include "desktop/manager/ProfileSettings.h"
#include "platform/core/IUserPrompts.h"
#include "platform/core/SystemError.h"
#include "platform/registry/Registry.h"
#include "platform/registry/RegistryKey.h"
#include "strings/VrDesktop.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>

using pf::RegistryRoot;

namespace {
// Names both the folder beside the program and its copy in the documents; the merge copy relies on
// the two being equal, because it is given only the parent folder.
const QString dataName = QStringLiteral("Velunor Data");

// The warning dialog without the do-not-show-again box; true for Yes.
// yesDefault: the question recommends Yes (it replaces nothing).
bool askWarning(const QString &message, bool yesDefault = false)
{
    // Any result other than IDOK counts as No.
    CDlgWarningQuestion dlg;
    dlg.m_strMessage = message;
    // Not SetOptions: that would make it an OK-only notice.
    dlg.m_bHideCheck = true;
    dlg.m_bOkDefault = yesDefault;
    dlg.m_strTitle = pf::loadString(IDS_VELUNOR_DESKTOP_WARNING);
    return dlg.DoModal() == MessageDialogBase::IDOK;
}

void showErrorForm(const QString &message)
{
    // There is nothing to choose here, so the result of DoModal() is dropped.
    CDlgWarningQuestion dlg;
    dlg.m_strMessage = message;
    dlg.SetOptions(true, true, IDS_VELUNOR_DESKTOP_ERROR);
    dlg.DoModal();
}

// The shell's merge copy of a folder tree into a parent folder, with its
// progress window; a copy that fails says why, as the shell's copy does.
bool copyDefaultFiles(const QString &source, const QString &parent, pf::IUserPrompts &prompts)
{
    const QString title = pf::loadString(IDS_COPYING_DEFAULT_DESKTOP_FILES);
    CDlgProgress window(CSplashWindow::current(), nullptr, false);
    window.setWindowTitle(title);
    window.SetOperation(title);
    window.SetRange(0, 100);
    window.EnableCancel(true);
    window.show();
    // The copy makes the folders it needs without asking.
    QDir().mkpath(parent);
    // Filled in through callbacks.error. It stays 0 when the copy fails without giving a code, and
    // EIO then stands in for the message.
    pf::u32 error = 0;
    ShellCopyCallbacks callbacks;
    callbacks.progress = [&window](const QString &, qint64 done, qint64 total) {
        // Multiplied before dividing so that whole percents survive: 50 of 200 bytes gives 25. A
        // total of 0 shows 100 and avoids a division by zero.
        window.SetPos(total > 0 ? int(done * 100 / total) : 100);
        return !window.IsCancelled(false);
    };
    callbacks.error = &error;
    const bool ok = ShellCopyMerge(&window, source, parent, 0, title, true, callbacks);
    window.hide();
    // A cancelled copy returns false without a message, since the user caused it.
    if (!ok && error != pf::win32::ERROR_CANCELLED)
        prompts.error({ .text = pf::systemErrorText(error ? error : pf::win32FromErrno(EIO)).trimmed(),
            .caption = title,
            .captionId = IDS_COPYING_DEFAULT_DESKTOP_FILES });
    return ok;
}

// Searches subfolders too. With several matches the result is whichever the iterator meets first,
// in no promised order; no match gives an empty string.
QString firstFileIn(const QString &folder, const QString &pattern)
{
    QDirIterator it(folder, { pattern }, QDir::Files, QDirIterator::Subdirectories);
    return it.hasNext() ? it.next() : QString();
}
} // namespace

QString CSettingsLocations::applicationName(bool portable)
{
    return portable ? QStringLiteral("Velunor Desktop Roamix") : QStringLiteral("Velunor Desktop");
}

QString CSettingsLocations::applicationKey(bool portable)
{
    return QStringLiteral("Software\\Corvana\\") + applicationName(portable);
}

QString CSettingsLocations::programFolder()
{
    return QCoreApplication::applicationDirPath();
}

QString CSettingsLocations::documentsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QString CSettingsLocations::applicationDataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

QString CSettingsLocations::GetDataFolder(bool portable)
{
    const QString base = portable ? programFolder() : documentsFolder();
    return QDir::cleanPath(base + QLatin1Char('/') + dataName);
}

QString CSettingsLocations::ExpandPathPlaceholders(const QString &text)
{
    // The path resolver's placeholders; a name without a folder stays as written.
    CZR_PathResolver *resolver = GetPathResolver();
    QString expanded;
    // Both a plain path and a failed expansion fall through to the slash conversion below, so
    // "C:\Data" comes back as "C:/Data", a form the Qt file classes take on every platform.
    if (!resolver->IsPlainPath(text) && resolver->ExpandPath(text, &expanded, 32768) == pf::S_OK)
        return expanded;
    QString out = text;
    out.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return out;
}

bool CSettingsLocations::IsFirstStart(pf::Registry &registry, bool portable)
{
    pf::RegistryKey key;
    // Without the key this answers true and writes nothing; the flag is set only by a call that
    // finds the key. So with the key present but no flag, the first call gives true and the next
    // one false.
    if (registry.openKey(RegistryRoot::CurrentUser, applicationKey(portable), pf::RegistryAccess::Read, &key)
        != 0)
        return true;
    pf::RegistryKey settings;
    // Starts at 0, so a settings section that cannot be opened counts as not yet started.
    pf::u32 started = 0;
    if (key.openSubKey(profilesettings::alreadyStarted.section, pf::RegistryAccess::Read, &settings) == 0)
        settings.readDword(profilesettings::alreadyStarted.entry, &started);
    if (started != 0)
        return false;
    // A second handle is needed because the first ones were opened for reading. A failure to write
    // is ignored, and the next call then answers true again.
    pf::RegistryKey writable;
    if (registry.createKey(RegistryRoot::CurrentUser,
            applicationKey(portable) + QLatin1Char('\\') + profilesettings::alreadyStarted.section, &writable)
        == 0)
        writable.setDword(profilesettings::alreadyStarted.entry, 1);
    return true;
}

bool CSettingsLocations::PrepareDefaultEnvironment(
    pf::Registry &registry, bool portable, pf::IUserPrompts &prompts, const QString &programFolder)
{
    // An existing key means the user already has settings, and nothing below may replace them.
    if (registry.keyExists(RegistryRoot::CurrentUser, applicationKey(portable)))
        return false;
    // Answering No still returns true, with no file copied and no value written.
    if (!askWarning(pf::loadString(IDS_FIRST_START), true))
        return true;

    const QString source = programFolder + QLatin1Char('/') + dataName;
    if (!QFileInfo(source).isDir()) {
        showErrorForm(desktopapp::text(IDS_DEFAULT_DATA_FOLDER_MISSING, { dataName }));
        return true;
    }
    const QString destination = documentsFolder() + QLatin1Char('/') + dataName;
    // Asked with No as the recommended answer, because the merge copy can replace files in the
    // existing folder.
    if (QFileInfo::exists(destination)
        && !askWarning(desktopapp::text(IDS_DEFAULT_DATA_DESTINATION_EXISTS, { destination })))
        return true;
    // What was copied is used as far as it goes; the user has heard why the rest was not.
    if (!copyDefaultFiles(source, documentsFolder(), prompts))
        qCWarning(lcDesktopApp) << "copying the default desktop files was incomplete";

    // The alias file lives in the application data folder, outside the documents, so the tree copy
    // above does not put it there. It also loses its "Aliases" subfolder on the way.
    const QString aliasTarget
        = applicationDataFolder() + QLatin1Char('/') + dataName + QLatin1String("/Aliases.zra");
    const QString aliasSource = source + QLatin1String("/Aliases/Aliases.zra");
    if (QFileInfo::exists(aliasSource)) {
        // QFile::copy() makes no folders, so the target's folder must exist first.
        QDir().mkpath(QFileInfo(aliasTarget).path());
        if (!QFileInfo::exists(aliasTarget)) {
            QFile::copy(aliasSource, aliasTarget);
        } else if (askWarning(desktopapp::text(
                       IDS_ALIAS_FILE_EXISTS_OVERWRITE, { QStringLiteral("Aliases.zra") }))) {
            // QFile::copy() refuses to overwrite, so the old file has to go before the new one is
            // copied.
            QFile::remove(aliasTarget);
            QFile::copy(aliasSource, aliasTarget);
        }
    }

    pf::RegistryKey firstStart;
    // The result is not checked here: readDefault() asks isOpen(), and without the machine-wide
    // key each value takes its fallback.
    registry.openKey(RegistryRoot::LocalMachine,
        QStringLiteral("Software\\Corvana\\Velunor Desktop\\First Start"), pf::RegistryAccess::Read,
        &firstStart);
    // A machine-wide value wins over the fallback, and both are expanded, so either may contain
    // placeholders.
    auto readDefault = [&](const QString &name, const QString &fallback) {
        QString value;
        if (!firstStart.isOpen() || firstStart.readString(name, &value) != 0)
            value = fallback;
        return ExpandPathPlaceholders(value);
    };
    QString startFile = readDefault(
        QStringLiteral("VD Start File"), QStringLiteral("%PERSONAL%\\Velunor Data\\Standard.zrd"));
    QString templates = readDefault(
        QStringLiteral("VD Templates Dir"), QStringLiteral("%PERSONAL%\\Velunor Data\\Templates"));
    QString linksData
        = readDefault(QStringLiteral("VR Data File"), QStringLiteral("%PERSONAL%\\Velunor Data\\VrLink.vrt"));
    QString icons
        = readDefault(QStringLiteral("VR Icons Dir"), QStringLiteral("%PERSONAL%\\Velunor Data\\Icons"));

    // The configured file may not exist, for instance after a partial copy or with another name in
    // the default data. Any desktop file in the copied folder then serves; if there is none, the
    // path becomes empty and write() skips it.
    if (!QFileInfo(startFile).isFile())
        startFile = firstFileIn(destination, QStringLiteral("*.zrd"));
    if (!QFileInfo(linksData).isFile())
        linksData = firstFileIn(destination, QStringLiteral("*.vrt"));
    // Folders are created when missing. One that cannot be created is cleared, so no registry
    // value points to it.
    for (QString *folder : { &templates, &icons }) {
        if (!QFileInfo(*folder).isDir() && !QDir().mkpath(*folder))
            folder->clear();
    }

    // An empty value leaves the registry untouched, without even creating the key.
    auto write = [&](const QString &path, const QString &name, const QString &value) {
        pf::RegistryKey key;
        if (!value.isEmpty() && registry.createKey(RegistryRoot::CurrentUser, path, &key) == 0)
            key.setString(name, value);
    };
    const QString appKey = QStringLiteral("Software\\Corvana\\Velunor Desktop");
    write(appKey + QLatin1Char('\\') + profilesettings::recentFileSection,
        profilesettings::recentFileEntry(1), startFile);
    write(appKey + QLatin1Char('\\') + profilesettings::templatesPath.section,
        profilesettings::templatesPath.entry, templates);
    write(
        QStringLiteral("Software\\Corvana\\Velunor Link\\Recent Data File"), QStringLiteral("0"), linksData);
    write(QStringLiteral("Software\\Corvana\\Velunor Link\\Recent Icons Directory"), QStringLiteral("0"),
        icons);
    // The flag compares two paths, so it is written only when both are known.
    if (!linksData.isEmpty() && !icons.isEmpty()) {
        pf::RegistryKey key;
        if (registry.createKey(
                RegistryRoot::CurrentUser, QStringLiteral("Software\\Corvana\\Velunor Link\\Settings"), &key)
            == 0) {
            // Compares the folder holding the data file with the icons folder, ignoring case. With
            // the fallbacks these are ".../Velunor Data" and ".../Velunor Data/Icons", which
            // differ, so 0 is written.
            const bool same
                = QFileInfo(linksData).absolutePath().compare(QDir::cleanPath(icons), Qt::CaseInsensitive)
                == 0;
            key.setDword(QStringLiteral("Use Data Folder"), same ? 1 : 0);
        }
    }
    return true;
}
