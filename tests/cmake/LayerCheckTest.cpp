// The layer check on small planted trees: each row plants one fault (or none)
// in a tree of three folders and runs the check the configure runs.

#include "tests/support/GTestQt.h"
#include "tests/support/TestFiles.h"

#include <QDir>

namespace {

// One file of the small tree. The text is written byte for byte, so includes and line ends must be
// spelled out in the literal. Missing folders on the way are made by the test, so a row may plant
// a file in a folder no other file uses.
struct PlantedFile
{
    // Relative to the tree, with forward slashes. It is also the key by which with() finds the
    // file to replace.
    const char *path;
    const char *text;
};

// One target as the configure would describe it: the test writes these members, in this order, as
// one tab-separated line of the manifest. A value may therefore hold no tab and no line end.
struct Target
{
    const char *name;
    const char *folder;
    // A headless target may not reach a UI header by any chain of includes, even one through
    // another folder: in UiIncludeReachedThroughAnotherFolder the <QDialog> stands in
    // platform/core/Text.h, two headers away from Store.cpp.
    bool headless;
    // Loosens the headless rule for QtGui only: with it set, <QImage> passes and <QLabel> is still
    // refused.
    bool guiImages;
    const char *sources; // ;-separated, relative to the tree
    // The direct links only. The check follows them further: vr_archive_engine links just
    // vr_desktop_app, yet the expected message names vr_desktop_file too, which it gets through
    // that one.
    const char *links;
    // What it reaches through libraries the manifest leaves out.
    const char *reached = "";
};

// The order of the folders (VR_FOLDERS) in the clean tree.
const char *const kCleanOrder = "platform/core desktop/file desktop/app";

// One case: a whole tree with its targets, what the check must say and the order of folders it is
// held against. The vectors are held by value, so a row's change to the clean tree can't show up
// in another row.
struct LayerRow
{
    // Stands for the whole row in gtest's output, through PrintTo below.
    const char *name;
    std::vector<PlantedFile> files;
    std::vector<Target> targets;
    // Looked for as a part of the error output, so a row may give just the telling piece, such as
    // the chain "desktop/file/Store.cpp -> desktop/file/Store.h -> <QPainter>".
    const char *problem; // what the check says, or nullptr when the layers hold
    // Folders parted by single blanks, which the test turns into line ends. A target may not link
    // one whose folder is listed later than its own.
    const char *order = kCleanOrder;
};

// A clean tree: a platform target, a headless desktop target on it and a
// widget target on both.
const std::vector<PlantedFile> kCleanFiles = {
    { "platform/core/Text.h", "#pragma once\n#include <QString>\n" },
    { "platform/core/Text.cpp", "#include \"platform/core/Text.h\"\n" },
    { "desktop/file/Store.h", "#pragma once\n#include \"platform/core/Text.h\"\n#include <QByteArray>\n" },
    { "desktop/file/Store.cpp", "#include \"desktop/file/Store.h\"\n" },
    { "desktop/app/Window.cpp",
        "#include \"desktop/file/Store.h\"\n#include <QWidget>\n#include <QtGui/QPainter>\n" },
};
// The links form a chain, app to file to core, that agrees with kCleanOrder. This and kCleanFiles
// must stay above kRows: objects of one source file are built from top to bottom, and the rows
// copy both.
const std::vector<Target> kCleanTargets = {
    { "pf_core", "platform/core", true, false, "platform/core/Text.cpp", "" },
    { "vr_desktop_file", "desktop/file", true, false, "desktop/file/Store.cpp", "pf_core" },
    { "vr_desktop_app", "desktop/app", false, false, "desktop/app/Window.cpp", "vr_desktop_file" },
};

// Gives a changed copy of the files and leaves the argument's source as it was, so calls can be
// nested to plant several files. Planting desktop/app/Tool.cpp in the clean tree makes six files
// of five; planting desktop/file/Store.cpp keeps five, one with new text.
std::vector<PlantedFile> with(std::vector<PlantedFile> files, PlantedFile extra)
{
    // The paths are compared by content, as two equal literals need not share one address.
    for (auto &f : files)
        if (QLatin1String(f.path) == QLatin1String(extra.path)) {
            // Replacing beats appending here: two entries of one path would be written one after
            // the other to the same file.
            f = extra;
            return files;
        }
    // No file of that path yet, so the row adds one.
    files.push_back(extra);
    return files;
}

// The same for targets, matched by name; the type of the first argument picks the overload, as the
// second is mostly a bare braced list. The entry is replaced whole, so a row that changes one
// value must repeat the folder, flags, sources and links it wants kept.
std::vector<Target> with(std::vector<Target> targets, Target extra)
{
    for (auto &t : targets)
        if (QLatin1String(t.name) == QLatin1String(extra.name)) {
            // A second entry of the same name would give the manifest two conflicting lines for
            // one target.
            t = extra;
            return targets;
        }
    // A new name: the row's target stands beside the clean ones.
    targets.push_back(extra);
    return targets;
}

// A window that names the skin class (the include line alone does not count).
const char *const kWindowUsingSkin
    = "#include \"desktop/file/Skin.h\"\nint kindOf(const Skin &s) { return s.kind(); }\n";

// Most rows change the clean tree in one respect, often with a near twin that must pass. For the
// order: desktop/file/ui is not in kCleanOrder, so it takes the place of desktop/file, second, and
// its link to desktop/app, third, is refused. Listed fourth by a row's own order, the same link
// holds. For type information: a header whose virtuals are defined in a source asks for a link to
// that source's target, while inline or pure virtuals, or the use of just an interface beside the
// class, ask for none.
const LayerRow kRows[] = {
    { "CleanTreeHolds", kCleanFiles, kCleanTargets, nullptr },
    // One target a folder: a second one is refused, in a folder of its own it is not.
    { "TwoTargetsInOneFolder",
        with(kCleanFiles, { "desktop/app/Tool.cpp", "#include \"desktop/file/Store.h\"\n" }),
        with(kCleanTargets,
            { "vr_desktop_tool", "desktop/app", true, false, "desktop/app/Tool.cpp", "vr_desktop_file" }),
        "folder desktop/app holds 2 targets (vr_desktop_app, vr_desktop_tool)" },
    { "SecondTargetInASubfolder",
        with(kCleanFiles, { "desktop/app/tool/Tool.cpp", "#include \"desktop/file/Store.h\"\n" }),
        with(kCleanTargets,
            { "vr_desktop_tool", "desktop/app/tool", true, false, "desktop/app/tool/Tool.cpp",
                "vr_desktop_file" }),
        nullptr },
    { "HeadlessSourceIncludesWidgets",
        with(kCleanFiles,
            { "desktop/file/Store.cpp",
                "#include \"desktop/file/Store.h\"\n#include <QtWidgets/QWidget>\n" }),
        kCleanTargets, "vr_desktop_file is a headless target but includes a UI header" },
    { "HeadlessHeaderIncludesBareGuiName",
        with(kCleanFiles, { "desktop/file/Store.h", "#pragma once\n#include <QPainter>\n" }), kCleanTargets,
        "desktop/file/Store.cpp -> desktop/file/Store.h -> <QPainter>" },
    { "UiIncludeReachedThroughAnotherFolder",
        with(kCleanFiles, { "platform/core/Text.h", "#pragma once\n#include <QDialog>\n" }), kCleanTargets,
        "vr_desktop_file is a headless target but includes a UI header: desktop/file/Store.cpp -> "
        "desktop/file/Store.h -> platform/core/Text.h -> <QDialog>" },
    { "GuiImagesAllowsQtGui",
        with(kCleanFiles, { "desktop/file/Store.h", "#pragma once\n#include <QImage>\n" }),
        with(kCleanTargets,
            { "vr_desktop_file", "desktop/file", true, true, "desktop/file/Store.cpp", "pf_core" }),
        nullptr },
    { "GuiImagesStillRefusesWidgets",
        with(kCleanFiles, { "desktop/file/Store.h", "#pragma once\n#include <QLabel>\n" }),
        with(kCleanTargets,
            { "vr_desktop_file", "desktop/file", true, true, "desktop/file/Store.cpp", "pf_core" }),
        "vr_desktop_file is a headless target but includes a UI header" },
    { "PlatformLinksDesktop", kCleanFiles,
        with(kCleanTargets,
            { "pf_core", "platform/core", true, false, "platform/core/Text.cpp", "vr_desktop_file" }),
        "pf_core is a platform target but links vr_desktop_file" },
    { "ArchiveLinksDesktop", with(kCleanFiles, { "archive/engine/Zip.cpp", "\n" }),
        with(kCleanTargets,
            { "vr_archive_engine", "archive/engine", true, false, "archive/engine/Zip.cpp",
                "vr_desktop_app" }),
        "vr_archive_engine is an archive target but links vr_desktop_app, vr_desktop_file" },
    // The rules go by folder: a platform target of another name, the viewer
    // and the self-extractor are held as the platform and the archive are.
    { "PlatformModuleOfAnyNameLinksDesktop", with(kCleanFiles, { "platform/login/module/Module.cpp", "\n" }),
        with(kCleanTargets,
            { "Sigmanor", "platform/login/module", false, false, "platform/login/module/Module.cpp",
                "vr_desktop_file" }),
        "Sigmanor is a platform target but links vr_desktop_file" },
    { "SelfExtractorLinksDesktop", with(kCleanFiles, { "sfx/Main.cpp", "\n" }),
        with(kCleanTargets, { "ZipSelfExtractor", "sfx", false, false, "sfx/Main.cpp", "vr_desktop_file" }),
        "ZipSelfExtractor is an archive target but links vr_desktop_file" },
    { "ArchiveViewerLinksDesktop", with(kCleanFiles, { "archive-viewer/Frame.cpp", "\n" }),
        with(kCleanTargets,
            { "VrAViewer", "archive-viewer", false, false, "archive-viewer/Frame.cpp", "vr_desktop_file" }),
        "VrAViewer is an archive target but links vr_desktop_file" },
    { "DesktopFoldersLinkInACycle", kCleanFiles,
        with(kCleanTargets,
            { "vr_desktop_file", "desktop/file", true, false, "desktop/file/Store.cpp", "vr_desktop_app" }),
        "folders form a link cycle: desktop/app <-> desktop/file" },
    { "DesktopFoldersIncludeInACycle",
        with(with(kCleanFiles,
                 { "desktop/app/Window.h", "#pragma once\n#include \"desktop/file/Store.h\"\n" }),
            { "desktop/file/Store.cpp",
                "#include \"desktop/file/Store.h\"\n#include \"desktop/app/Window.h\"\n" }),
        kCleanTargets, "folders form an include cycle: desktop/app <-> desktop/file" },
    { "LibraryFoldersIncludeInACycle",
        with(with(with(with(kCleanFiles,
                           { "links/core/Node.h", "#pragma once\n#include \"view/previewer/Pane.h\"\n" }),
                      { "links/core/Node.cpp", "#include \"links/core/Node.h\"\n" }),
                 { "view/previewer/Pane.h", "#pragma once\n" }),
            { "view/previewer/Pane.cpp", "#include \"links/core/Node.h\"\n" }),
        with(with(kCleanTargets,
                 { "vr_links_core", "links/core", true, false, "links/core/Node.cpp", "pf_core" }),
            { "vr_view_previewer", "view/previewer", true, false, "view/previewer/Pane.cpp", "pf_core" }),
        "folders form an include cycle: links/core <-> view/previewer" },
    // A folder of headers only has no target: its headers' own includes count.
    { "HeaderFolderIncludesTheLibraryAboveIt",
        with(with(with(kCleanFiles,
                      { "interfaces/IPane.h", "#pragma once\n#include \"view/previewer/Pane.h\"\n" }),
                 { "view/previewer/Pane.h", "#pragma once\n" }),
            { "view/previewer/Pane.cpp", "#include \"interfaces/IPane.h\"\n" }),
        with(kCleanTargets,
            { "vr_view_previewer", "view/previewer", true, false, "view/previewer/Pane.cpp", "pf_core" }),
        "folders form an include cycle: interfaces <-> view/previewer" },
    // The folders that only measure or test the products are left out.
    { "MeasuringFoldersAreLeftOut",
        with(with(with(with(kCleanFiles, { "bench/links/Bench.cpp", "#include \"bench/support/Timer.h\"\n" }),
                      { "bench/support/Timer.h", "#pragma once\n#include \"bench/links/Data.h\"\n" }),
                 { "bench/support/Timer.cpp", "#include \"bench/support/Timer.h\"\n" }),
            { "bench/links/Data.h", "#pragma once\n" }),
        with(with(kCleanTargets,
                 { "links_bench", "bench/links", false, false, "bench/links/Bench.cpp", "pf_core" }),
            { "bench_timer", "bench/support", false, false, "bench/support/Timer.cpp", "pf_core" }),
        nullptr },
    { "LinkAgainstTheOrder", kCleanFiles, kCleanTargets,
        "vr_desktop_app (desktop/app) links vr_desktop_file (desktop/file) against the order of VR_FOLDERS, "
        "which lists desktop/file after desktop/app",
        "platform/core desktop/app desktop/file" },
    { "UnlistedFolderStandsWhereItsParentStands", with(kCleanFiles, { "desktop/file/ui/Page.cpp", "\n" }),
        with(kCleanTargets,
            { "vr_desktop_file_ui", "desktop/file/ui", false, false, "desktop/file/ui/Page.cpp",
                "vr_desktop_app" }),
        "vr_desktop_file_ui (desktop/file/ui) links vr_desktop_app (desktop/app) against the order of "
        "VR_FOLDERS, which lists desktop/app after desktop/file" },
    { "ListedSubfolderTakesItsOwnPlace", with(kCleanFiles, { "desktop/file/ui/Page.cpp", "\n" }),
        with(kCleanTargets,
            { "vr_desktop_file_ui", "desktop/file/ui", false, false, "desktop/file/ui/Page.cpp",
                "vr_desktop_app" }),
        nullptr, "platform/core desktop/file desktop/app desktop/file/ui" },
    // The panels' use of the skin class, whose type information is in the
    // looks: a sanitized build does not link without the looks.
    { "TypeInformationOfATargetNotLinked",
        with(with(kCleanFiles,
                 { "desktop/file/Skin.h",
                     "#pragma once\nclass Skin\n{\npublic:\n    virtual ~Skin();\n    virtual int kind() "
                     "const;\n};\n" }),
            { "desktop/app/Window.cpp", kWindowUsingSkin }),
        with(with(kCleanTargets,
                 { "vr_desktop_file", "desktop/file", true, false,
                     "desktop/file/Store.cpp;desktop/file/Skin.cpp", "pf_core" }),
            { "vr_desktop_app", "desktop/app", false, false, "desktop/app/Window.cpp", "pf_core" }),
        "vr_desktop_app uses desktop/file/Skin.h (from desktop/app/Window.cpp) but does not link "
        "vr_desktop_file" },
    { "TypeInformationThroughAnInterfaceLibrary",
        with(with(kCleanFiles,
                 { "desktop/file/Skin.h",
                     "#pragma once\nclass Skin\n{\n    virtual void f() override;\n};\n" }),
            { "desktop/app/Window.cpp", kWindowUsingSkin }),
        with(with(kCleanTargets,
                 { "vr_desktop_file", "desktop/file", true, false,
                     "desktop/file/Store.cpp;desktop/file/Skin.cpp", "pf_core" }),
            { "vr_desktop_app", "desktop/app", false, false, "desktop/app/Window.cpp", "",
                "vr_desktop_file" }),
        nullptr },
    { "InlineAndPureVirtualsNeedNoLink",
        with(with(kCleanFiles,
                 { "desktop/file/Skin.h",
                     "#pragma once\n// virtual int kind() const;\nclass Skin\n{\npublic:\n    virtual "
                     "~Skin() { }\n"
                     "    virtual int kind() const = 0;\n    int size() const;\n};\n" }),
            { "desktop/app/Window.cpp", kWindowUsingSkin }),
        with(with(kCleanTargets,
                 { "vr_desktop_file", "desktop/file", true, false,
                     "desktop/file/Store.cpp;desktop/file/Skin.cpp", "pf_core" }),
            { "vr_desktop_app", "desktop/app", false, false, "desktop/app/Window.cpp", "pf_core" }),
        nullptr },
    // Only the header's interface is used: its type information is inline.
    { "AnInterfaceOfTheHeaderNeedsNoLink",
        with(with(kCleanFiles,
                 { "desktop/file/Skin.h",
                     "#pragma once\nclass ISkin\n{\npublic:\n    virtual int kind() const = 0;\n};\n"
                     "class Skin : public ISkin\n{\npublic:\n    int kind() const override;\n};\n" }),
            { "desktop/app/Window.cpp",
                "#include \"desktop/file/Skin.h\"\nint kindOf(const ISkin &s) { return s.kind(); }\n" }),
        with(with(kCleanTargets,
                 { "vr_desktop_file", "desktop/file", true, false,
                     "desktop/file/Store.cpp;desktop/file/Skin.cpp", "pf_core" }),
            { "vr_desktop_app", "desktop/app", false, false, "desktop/app/Window.cpp", "pf_core" }),
        nullptr },
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of LayerRow.
// Without it gtest would print the row's raw bytes, pointers included, which tell nothing and can
// differ from run to run.
void PrintTo(const LayerRow &row, std::ostream *os)
{
    *os << row.name;
}

// Holds no state: what a row needs is made in the test's body.
class LayerCheck : public ::testing::TestWithParam<LayerRow>
{
};

// Writes the row's tree, then the manifest and the order file that describe it, runs the check as
// a process of its own and judges its exit code and error output.
TEST_P(LayerCheck, FailsExactlyOnThePlantedFault)
{
    const LayerRow &row = GetParam();
    // A new folder for each row, so a file planted by one can't hide or cause a fault in another.
    vrtest::TempDir tree;
    for (const PlantedFile &f : row.files) {
        const QString path = tree.file(QString::fromUtf8(f.path));
        // Writing a file does not make its folder. mkpath makes all missing levels and is content
        // when the folder is there already, as for the second file of platform/core.
        QDir().mkpath(QFileInfo(path).path());
        vrtest::writeFileBytes(path, QByteArray(f.text));
    }
    QByteArray manifest;
    for (const Target &t : row.targets) {
        QByteArrayList sources;
        // The manifest wants full paths for sources, while the folder stays relative. In a tree at
        // /t, "desktop/file/Store.cpp;desktop/file/Skin.cpp" becomes
        // "/t/desktop/file/Store.cpp;/t/desktop/file/Skin.cpp".
        for (const QByteArray &s : QByteArray(t.sources).split(';'))
            sources << (tree.path().toUtf8() + '/' + s);
        // Seven fields a line; an empty one keeps its tab, so the later ones don't shift. Starting
        // from a QByteArray makes each + join text instead of moving a pointer, and the brackets
        // are needed because + binds tighter than ?:.
        manifest += QByteArray(t.name) + '\t' + t.folder + '\t' + (t.headless ? "1" : "0") + '\t'
            + (t.guiImages ? "1" : "0") + '\t' + sources.join(';') + '\t' + t.links + '\t' + t.reached + '\n';
    }
    vrtest::writeFileBytes(tree.file(QStringLiteral("layers.manifest")), manifest);
    // One folder a line: "platform/core desktop/file desktop/app" becomes three lines, the last
    // without a line end.
    vrtest::writeFileBytes(
        tree.file(QStringLiteral("layers.order")), QByteArray(row.order).replace(' ', '\n'));

    QByteArray out, err;
    // The manifest, the root of the tree and the Qt includes go by position, the order file behind
    // its option. The paths of Python, the script and the includes come from the build as macros.
    const int rc = vrtest::runTool(QStringLiteral(VR_PYTHON3),
        { QStringLiteral(VR_LAYER_CHECK), tree.file(QStringLiteral("layers.manifest")), tree.path(),
            QStringLiteral(VR_QT_INCLUDES), QStringLiteral("--order"),
            tree.file(QStringLiteral("layers.order")) },
        &out, &err);
    // A row without a problem must pass in full silence: an exit code of 0 with a warning beside
    // it fails the test as well.
    if (!row.problem) {
        EXPECT_EQ(rc, 0) << err.toStdString();
        EXPECT_TRUE(err.isEmpty()) << err.toStdString();
    } else {
        // Python also exits with 1 when a script dies of an exception, so the code alone doesn't
        // show that the layers were judged.
        EXPECT_EQ(rc, 1) << err.toStdString();
        // This tells a finding from a crash: the expected words must stand in the error output,
        // whatever else is there.
        EXPECT_THAT(err.toStdString(), ::testing::HasSubstr(row.problem));
    }
}

// ValuesIn copies the rows when the tests are registered. gtest refuses duplicate test names and
// takes letters, digits and underscores in them, so a new row's name should keep to that.
INSTANTIATE_TEST_SUITE_P(Trees, LayerCheck, ::testing::ValuesIn(kRows), vrtest::RowName());

} // namespace
