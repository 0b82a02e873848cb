// Building the desktop program alone (the README's start command builds only
// it) builds everything it loads by name or starts: each library named in
// the product sources as "VrName.dll", each program the archive types'
// entries start, and the data it opens first.

#include "tests/support/GTestQt.h"
#include "tests/support/TestFiles.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

namespace {

// Every file that building `target` makes or reads first, from ninja's graph
// of it (its list of inputs leaves some generated files out).
QSet<QString> inputsOf(const char *target)
{
    QByteArray out, err;
    EXPECT_EQ(vrtest::runTool(QStringLiteral(VR_NINJA),
                  { QStringLiteral("-C"), QStringLiteral(VR_BUILD_DIR), QStringLiteral("-t"),
                      QStringLiteral("graph"), QLatin1String(target) },
                  &out, &err),
        0)
        << err.constData();
    static const QRegularExpression label(QStringLiteral("\\[label=\"([^\"]+)\""));
    QSet<QString> inputs;
    for (auto m = label.globalMatch(QString::fromUtf8(out)); m.hasNext();)
        inputs.insert(m.next().captured(1));
    return inputs;
}

// What the product sources load by name: libraries ("VrLink.dll") and the
// programs the archive library's file-type entries start.
QSet<QString> loadedByName()
{
    static const QRegularExpression library(QStringLiteral("\"(Vr[A-Za-z]+)\\.dll\""));
    static const QRegularExpression program(
        QStringLiteral("libraryPathArg\\(where, QStringLiteral\\(\"([A-Za-z]+)\"\\)\\)"));
    QSet<QString> files;
    for (const char *folder : { "desktop", "platform", "links", "view", "archive", "axhelper" }) {
        QDirIterator it(QStringLiteral(VR_SOURCE_DIR "/") + QLatin1String(folder),
            { QStringLiteral("*.cpp") }, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QString text = QString::fromUtf8(file.readAll());
            for (auto m = library.globalMatch(text); m.hasNext();)
                files.insert(QStringLiteral("bin/lib%1.so").arg(m.next().captured(1)));
            for (auto m = program.globalMatch(text); m.hasNext();)
                files.insert(QStringLiteral("bin/") + m.next().captured(1));
        }
    }
    return files;
}

} // namespace

TEST(ProgramRuntime, BuildingTheDesktopBuildsWhatItLoadsAndStarts)
{
    const QSet<QString> loaded = loadedByName();
    // The scan finds the libraries the start-up checks, so it still reads the sources.
    for (const char *known : { "bin/libVrLink.so", "bin/libVrView.so", "bin/libVrAxInt.so",
             "bin/libVrArchive.so", "bin/VrAViewer", "bin/vrarchive" })
        EXPECT_TRUE(loaded.contains(QLatin1String(known))) << known;

    QSet<QString> needed = loaded;
    // Not found by the scan: the browser helper's program, the data folder.
    needed << QStringLiteral("bin/vraxint") << QStringLiteral("bin/Velunor Data/Standard.zrd")
           << QStringLiteral("bin/Velunor Data/Default_Desktop.zrd");
    const QSet<QString> inputs = inputsOf("vrdesktop");
    ASSERT_FALSE(inputs.isEmpty());
    for (const QString &file : std::as_const(needed)) {
        // Libraries our build does not make (an outside component) are not ours to build.
        if (!QFile::exists(QStringLiteral(VR_BUILD_DIR "/") + file))
            continue;
        EXPECT_TRUE(inputs.contains(file)) << file.toStdString() << " is not built with vrdesktop";
    }
}
