// The deliverables cut at their boundaries: code that several of them use is
// a shared library of its own, so a process holds one copy of each global
// of ours, and each deliverable is linked from its own folders only (and the
// platform's), never from another deliverable's.

#include "tests/support/GTestQt.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

namespace {

const QString kBin = QStringLiteral(VR_BUILD_DIR "/bin");

// The programs and libraries the build puts in bin/, without the test's own
// modules beside them.
QStringList modules()
{
    QStringList found;
    const QFileInfoList entries = QDir(kBin).entryInfoList(QDir::Files | QDir::Executable);
    for (const QFileInfo &f : entries) {
        const QString name = f.fileName();
        if (name.startsWith(QLatin1String("libVrTest")) || name == QLatin1String("libVrVersionModule.so"))
            continue;
        QFile file(f.filePath());
        if (file.open(QIODevice::ReadOnly)
            && file.read(4)
                == QByteArray("\x7f"
                              "ELF",
                    4))
            found << name;
    }
    return found;
}

} // namespace

// A global function or variable of ours defined in two modules of a process
// is two copies with two states (a hook set in one, read in the other).
// Each library loaded by name answers the class-factory entry points for
// itself, so those five are its own.
TEST(Modules, EachGlobalOfOursIsDefinedInOneModule)
{
    static const QSet<QString> perLibrary { QStringLiteral("DllGetClassObject"),
        QStringLiteral("DllCanUnloadNow"), QStringLiteral("DllGetVersion"),
        QStringLiteral("DllRegisterServer"), QStringLiteral("DllUnregisterServer") };
    const QStringList files = modules();
    ASSERT_GT(files.size(), 10) << files.join(u' ').toStdString();
    QHash<QString, QStringList> definedIn;
    for (const QString &file : files) {
        QByteArray out, err;
        ASSERT_EQ(
            vrtest::runTool(QStringLiteral("nm"),
                { QStringLiteral("-D"), QStringLiteral("--defined-only"), kBin + u'/' + file }, &out, &err),
            0)
            << file.toStdString() << err.constData();
        for (const QByteArray &line : out.split('\n')) {
            const QList<QByteArray> f = line.split(' ');
            if (f.size() < 3)
                continue;
            // Strong definitions only: inline functions and template
            // instances (weak) are one at run time whoever defines them.
            const char kind = f.at(1).isEmpty() ? 0 : f.at(1).at(0);
            if (!QByteArray("TDBR").contains(kind))
                continue;
            const QString name = QString::fromLatin1(f.at(2));
            // The linker's own markers (_end, __bss_start, ...).
            if (name.startsWith(u'_') && !name.startsWith(QLatin1String("_Z")))
                continue;
            if (!perLibrary.contains(name))
                definedIn[name] << file;
        }
    }
    QStringList twice;
    for (auto it = definedIn.cbegin(); it != definedIn.cend(); ++it)
        if (it.value().size() > 1)
            twice << it.key() + QStringLiteral(" in ") + it.value().join(QStringLiteral(", "));
    twice.sort();
    EXPECT_TRUE(twice.isEmpty()) << twice.size() << " defined more than once:\n"
                                 << twice.mid(0, 40).join(u'\n').toStdString();
}

// What each deliverable is linked from, as ninja links it: objects and
// archives of its own folders and of the platform's; another deliverable's
// code comes in only as a shared library.
TEST(Modules, EachDeliverableIsLinkedFromItsOwnFolders)
{
    QFile ninja(QStringLiteral(VR_BUILD_DIR "/build.ninja"));
    ASSERT_TRUE(ninja.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(ninja.readAll());
    const struct
    {
        const char *file;
        QStringList folders;
    } rows[] = {
        { "bin/vrdesktop", { QStringLiteral("desktop/") } },
        { "bin/libVrLink.so", { QStringLiteral("links/") } },
        { "bin/libVrView.so", { QStringLiteral("view/") } },
        { "bin/libVrArchive.so", { QStringLiteral("archive/") } },
        { "bin/vrarchive", { QStringLiteral("archive/") } },
        { "bin/libVrAxInt.so", { QStringLiteral("axhelper/") } },
        { "bin/vraxint", { QStringLiteral("axhelper/") } },
        { "bin/VrAViewer", { QStringLiteral("archive-viewer/") } },
        { "bin/RDInst", { QStringLiteral("installer/") } },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.file);
        // "build <output> | <byproducts>: <rule> <inputs> | <implicit> || <order-only>"
        const QRegularExpression edge(QStringLiteral("^build %1(?: \\|[^:\\n]*)?: (\\S+) ([^\\n]*)$")
                                          .arg(QRegularExpression::escape(QLatin1String(row.file))),
            QRegularExpression::MultilineOption);
        const QRegularExpressionMatch m = edge.match(text);
        ASSERT_TRUE(m.hasMatch());
        const QString inputs = m.captured(2).section(QStringLiteral("||"), 0, 0);
        QStringList foreign;
        for (const QString &input : inputs.split(u' ', Qt::SkipEmptyParts)) {
            if (!input.endsWith(QLatin1String(".o")) && !input.endsWith(QLatin1String(".a")))
                continue;
            if (input.startsWith(QLatin1String("platform/")))
                continue;
            if (std::none_of(row.folders.begin(), row.folders.end(),
                    [&](const QString &own) { return input.startsWith(own); }))
                foreign << input;
        }
        EXPECT_TRUE(foreign.isEmpty()) << foreign.join(u'\n').toStdString();
    }
}
