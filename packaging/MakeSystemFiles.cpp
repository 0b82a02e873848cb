// Writes the desktop entries and MIME packages that an installed prefix
// carries under share/, by the registration code the programs use for a
// per-user registration: "make_system_files DIR" fills DIR/applications and
// DIR/mime/packages. The entries start the programs by name (bin/ holds
// links to them).

#include "archive/shell/ArchiveRegistration.h"
#include "desktop/app/SystemIntegration.h"
#include "desktop/wizard/browser/DefaultBrowser.h"
#include "platform/shell/XdgAssociations.h"

#include <QCoreApplication>
#include <QDir>
#include <QSaveFile>

#include <cstdio>

namespace {

bool writeText(const QString &path, const QString &text)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(text.toUtf8());
    return file.commit();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: make_system_files DIR\n");
        return 2;
    }
    namespace xdg = pf::shell::xdg;
    namespace reg = ArchiveRegistration;
    const QString apps = args[1] + QStringLiteral("/applications/");
    const QString packages = args[1] + QStringLiteral("/mime/packages/");
    bool ok = writeText(apps + DefaultBrowser::desktopFileId(),
        DefaultBrowser::DesktopEntryText(
            QStringLiteral("vrdesktop"), DefaultBrowser::fileTypeMimes(), false));
    ok = writeText(packages + DefaultBrowser::fileTypesPackage() + QStringLiteral(".xml"),
             xdg::mimePackageText(CSystemIntegration::FileTypes()))
        && ok;
    const reg::Location byName;
    for (const reg::ArchiveType &type : reg::types())
        ok = writeText(apps + reg::desktopId(QLatin1String(type.extension)),
                 reg::desktopEntryText(type, byName, QStringLiteral("explore")))
            && ok;
    ok = writeText(apps + reg::compressDesktopId(), reg::compressEntryText(byName)) && ok;
    ok = writeText(packages + reg::mimePackageName() + QStringLiteral(".xml"),
             xdg::mimePackageText(reg::missingTypes()))
        && ok;
    if (!ok) {
        std::fprintf(stderr, "make_system_files: cannot write below %s\n", qPrintable(args[1]));
        return 1;
    }
    return 0;
}
