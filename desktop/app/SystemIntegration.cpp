#include "desktop/app/SystemIntegration.h"

#include "desktop/wizard/browser/DefaultBrowser.h"
#include "platform/shell/XdgAssociations.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/VrDesktop.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

QString mimeFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/mime");
}

} // namespace

QList<pf::shell::xdg::MimeTypeInfo> CSystemIntegration::FileTypes()
{
    const QStringList mimes = DefaultBrowser::fileTypeMimes();
    // The generic document icon stands for the types where the theme has no
    // icon of their own: the installed package carries those under their
    // type names, a per-user registration has none.
    return { { mimes[0], pf::loadString(IDS_DESKTOP_FILE_TYPE), QStringLiteral("*.zrd"),
                 QStringLiteral("x-office-document") },
        { mimes[1], pf::loadString(IDS_DESKTOP_EXPORT_FILE_TYPE), QStringLiteral("*.zrx"),
            QStringLiteral("x-office-document") } };
}

CSystemIntegration::CSystemIntegration(QString programPath)
    : m_programPath(programPath.isEmpty() ? QCoreApplication::applicationFilePath() : std::move(programPath))
{
}

bool CSystemIntegration::RegisterFileTypes(bool *wrote)
{
    namespace xdg = pf::shell::xdg;
    if (!m_seen) {
        // What this run may take away again.
        m_seen = true;
        m_listExisted = QFile::exists(xdg::userMimeAppsList());
        m_mimeExisted = QFileInfo::exists(mimeFolder());
        m_appsExisted = QFileInfo::exists(
            QFileInfo(xdg::desktopEntryPath(DefaultBrowser::desktopFileId())).absolutePath());
    }
    bool changed = false;
    // From an installed prefix the package holds the MIME package and the
    // entry; only the user's defaults are the user's own.
    const bool installed = xdg::isInstalledProgramFolder(QFileInfo(m_programPath).absolutePath());
    bool ok = installed || xdg::writeMimePackage(DefaultBrowser::fileTypesPackage(), FileTypes(), &changed);
    const QString us = DefaultBrowser::desktopFileId();
    const auto defaults = xdg::readMimeDefaults(xdg::userMimeAppsList());
    QStringList add;
    for (const QString &mime : DefaultBrowser::fileTypeMimes())
        if (defaults.value(mime).value(0) != us)
            add << mime;
    if (!add.isEmpty()) {
        ok = xdg::updateUserDefaults(add, {}, us) && ok;
        changed = true;
    }
    const QString entry = xdg::desktopEntryPath(us);
    QFile before(entry);
    const QByteArray old = before.open(QIODevice::ReadOnly) ? before.readAll() : QByteArray();
    before.close();
    ok = DefaultBrowser::WriteDesktopEntry(m_programPath) && ok;
    QFile after(entry);
    if (!after.open(QIODevice::ReadOnly) || after.readAll() != old)
        changed = true;
    m_registeredThisRun = m_registeredThisRun || changed;
    if (wrote)
        *wrote = changed;
    return ok;
}

bool CSystemIntegration::UnregisterFileTypes()
{
    namespace xdg = pf::shell::xdg;
    bool ok = xdg::removeMimePackage(DefaultBrowser::fileTypesPackage());
    ok = xdg::updateUserDefaults({}, DefaultBrowser::fileTypeMimes(), DefaultBrowser::desktopFileId()) && ok;
    ok = DefaultBrowser::WriteDesktopEntry(m_programPath) && ok;
    if (m_seen) {
        // Folders and files this run made, and that hold nothing of anyone
        // else's now, go too.
        const QString list = xdg::userMimeAppsList();
        QFile file(list);
        if (!m_listExisted && file.open(QIODevice::ReadOnly)
            && file.readAll().trimmed() == QByteArrayLiteral("[Default Applications]")) {
            file.close();
            QFile::remove(list);
        }
        const QString packages = mimeFolder() + QStringLiteral("/packages");
        if (!m_mimeExisted && QDir(packages).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
            QDir(mimeFolder()).removeRecursively();
        const QString apps = QFileInfo(xdg::desktopEntryPath(DefaultBrowser::desktopFileId())).absolutePath();
        if (!m_appsExisted)
            QDir().rmdir(apps);
    }
    m_registeredThisRun = false;
    return ok;
}
