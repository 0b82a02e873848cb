// The archive viewer in-process and as two real programs, on archives the
// test makes with Info-ZIP, GNU tar and arj: which files open, one window
// per archive, the tree against `unzip -Z1`, the command routing, the menus
// merged from the shell view, the bars, and the settings kept.

#include "tests/support/GTestQt.h"
#include "tests/support/RecordingPrompts.h"
#include "tests/support/Screenshots.h"
#include "tests/support/TestFiles.h"
#include "tests/support/WaitFor.h"

#include "archive-viewer/ArchiveFolderTree.h"
#include "archive-viewer/ArchiveTreeLabelEdit.h"
#include "archive-viewer/ArchiveViewerApp.h"
#include "archive-viewer/MainFrame.h"
#include "archive-viewer/ShellMenuMerger.h"
#include "archive-viewer/ShellViewHost.h"
#include "archive-viewer/ViewerCommands.h"
#include "archive-viewer/ViewerToolBar.h"
#include "archive/shell/ArchiveExports.h"
#include "platform/com/Module.h"
#include "platform/dnd/ClipboardFormats.h"
#include "platform/dnd/DataHelpers.h"
#include "platform/dnd/DataObject.h"
#include "platform/dnd/ShellDataObjects.h"
#include "platform/dnd/ui/DragDrop.h"
#include "platform/serial/Archive.h"
#include "platform/serial/MemFile.h"
#include "platform/shell/IContextMenu.h"
#include "platform/shell/IShellFolder.h"
#include "platform/shell/IShellView.h"
#include "platform/shell/Shell.h"
#include "platform/shell/ShellTypes.h"
#include "platform/shell/notify/ChangeBus.h"
#include "platform/shell/views/IViewCommands.h"
#include "platform/ui/bars/BarKit.h"
#include "platform/ui/bars/CommandImages.h"
#include "platform/ui/bars/ui/BarWidget.h"
#include "platform/ui/menu/Menu.h"
#include "strings/VrAViewer.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDockWidget>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <cstring>
#include <map>
#include <set>

using namespace pf;
using namespace pf::shell;
namespace mf = pf::ui::mf;

namespace {

// True when the command ends with status 0. The && keeps the command from running in the wrong
// folder when cd fails. dir stands between single quotes, so its path must not contain one.
bool sh(const QString &dir, const QString &command)
{
    return vrtest::runTool(QStringLiteral("/bin/sh"),
               { QStringLiteral("-c"), QStringLiteral("cd '%1' && %2").arg(dir, command) })
        == 0;
}

// A three-level tree of files: docs/deep/deeper, pics, and a file at the top.
void makeTree(const QString &dir)
{
    vrtest::writeFileBytes(dir + QStringLiteral("/readme.txt"), "hello\n");
    vrtest::writeFileBytes(dir + QStringLiteral("/docs/a.txt"), "a\n");
    vrtest::writeFileBytes(dir + QStringLiteral("/docs/deep/b.txt"), "b\n");
    // The two bytes of this file are what the drag-out test waits for, so a change of its length
    // has to be made there too.
    vrtest::writeFileBytes(dir + QStringLiteral("/docs/deep/deeper/c.txt"), "c\n");
    vrtest::writeFileBytes(dir + QStringLiteral("/pics/p.txt"), "p\n");
}

// The folders of a ZIP as `unzip -Z1` lists them (every parent of a member).
std::set<QString> zipFolders(const QString &zip)
{
    QByteArray out;
    vrtest::runTool(QStringLiteral("unzip"), { QStringLiteral("-Z1"), zip }, &out);
    std::set<QString> folders;
    for (const QByteArray &line : out.split('\n')) {
        QString name = QString::fromUtf8(line).trimmed();
        if (name.isEmpty())
            continue;
        // A file counts through its folder: "docs/deep/b.txt" becomes "docs/deep", while
        // "readme.txt" becomes empty and adds nothing. An entry with a trailing slash is a folder
        // itself and keeps its name for the loop below.
        if (!name.endsWith(QLatin1Char('/')))
            name = name.section(QLatin1Char('/'), 0, -2);
        // Walks up to the top folder: "docs/deep/" is chopped to "docs/deep" and inserted, then
        // cut to "docs" and inserted, and the loop ends because no slash is left. Parents are
        // found this way even if the ZIP has no entry of their own.
        for (QString f = name; !f.isEmpty(); f = f.section(QLatin1Char('/'), 0, -2)) {
            if (f.endsWith(QLatin1Char('/')))
                f.chop(1);
            if (!f.isEmpty())
                folders.insert(f);
            if (!f.contains(QLatin1Char('/')))
                break;
        }
    }
    return folders;
}

// The folders the tree shows, every item filled.
std::set<QString> treeFolders(CArchiveFolderTree *tree)
{
    std::set<QString> folders;
    // A std::function, because the lambda has to call itself by name.
    std::function<void(ArchiveTreeItem *, const QString &)> walk
        = [&](ArchiveTreeItem *item, const QString &at) {
              // The tree fills a folder on demand, so without this call an unexpanded folder would
              // look empty. The walk therefore changes the tree: afterwards its folders are
              // filled, and checks of the lazy filling have to come first.
              tree->FillChildren(item);
              for (int i = 0; i < item->childCount(); ++i) {
                  auto *child = static_cast<ArchiveTreeItem *>(item->child(i));
                  const QString path = at.isEmpty() ? child->text(0) : at + QLatin1Char('/') + child->text(0);
                  folders.insert(path);
                  walk(child, path);
              }
          };
    walk(tree->rootItem(), QString());
    return folders;
}

// Runs `action` while every modal dialog that opens is accepted (the archive
// library's own questions run their own loop).
void acceptingDialogs(const std::function<void()> &action)
{
    QTimer timer;
    timer.setInterval(20);
    // The timer fires inside the dialog's own event loop while action is still blocked in it,
    // which is what lets the test go on. One dialog is accepted per tick, so questions that follow
    // one another are answered in turn. The timer dies with this function: an action whose dialogs
    // may open late has to wait for its result before it returns.
    QObject::connect(&timer, &QTimer::timeout, [] {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            dialog->accept();
    });
    timer.start();
    action();
}

// Searches the direct children for the exact text and gives nullptr when there is none. It does
// not fill the parent, so a folder not yet expanded has nothing to find.
ArchiveTreeItem *childNamed(QTreeWidgetItem *parent, const QString &name)
{
    for (int i = 0; i < parent->childCount(); ++i)
        if (parent->child(i)->text(0) == name)
            return static_cast<ArchiveTreeItem *>(parent->child(i));
    return nullptr;
}

// Gives each test its own temporary folder with the source tree, a ZIP made from it and a viewer
// started on request. A test that opens twice closes the frame and resets app in between, as
// open() starts a new application object.
class ViewerFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        makeTree(dir.file(QStringLiteral("src")));
        zip = dir.file(QStringLiteral("three.zip"));
        // Run from inside src with "." as the argument, so member names begin at docs, pics and
        // readme.txt and not at a folder named src.
        ASSERT_TRUE(sh(dir.file(QStringLiteral("src")), QStringLiteral("zip -qr ../three.zip .")));
    }
    // Opens the viewer on `path`; the tree has the focus when `treeFocus`.
    bool open(const QString &path)
    {
        const QString channels = dir.file(QStringLiteral("ch"));
        // A channel folder below the test's own temporary folder keeps this viewer apart from
        // viewers started elsewhere. Owner access includes the execute bit, without which the
        // folder could not be entered.
        QDir().mkpath(channels);
        QFile::setPermissions(channels, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The new object is built before the assignment drops the old one, so callers reset app
        // first; otherwise two viewers would exist for a moment.
        app = std::make_unique<CArchiveViewerApp>(&prompts, channels);
        // On failure app stays set, which lets a test check that it has no frame.
        if (!app->InitInstance(path))
            return false;
        // Records the beep types in order, so a test can tell which commands were turned down and
        // how.
        tree()->beepHook = [this](u32 type) { beeps.push_back(type); };
        return true;
    }
    CMainFrame *frame() const { return app->frame(); }
    CArchiveFolderTree *tree() const { return app->frame()->tree(); }
    void focusTree()
    {
        frame()->activateWindow();
        tree()->setFocus();
        // Focus arrives through the event loop once the window is active, hence the wait. A failed
        // ASSERT here leaves just this helper; the calling test runs on with the failure recorded.
        ASSERT_TRUE(vrtest::waitUntil([this] { return tree()->hasFocus(); }));
    }
    void focusView()
    {
        frame()->viewHost()->setFocus();
        // Waits for the tree to lose the focus instead of for the host to have it, since a child
        // of the host may be what receives it.
        ASSERT_TRUE(vrtest::waitUntil([this] { return !tree()->hasFocus(); }));
    }
    void TearDown() override
    {
        // Both checks are needed: a test may have reset app already, and after a refused archive
        // app exists without a frame.
        if (app && app->frame())
            app->frame()->close();
        app.reset();
    }

    vrtest::TempDir dir;
    QString zip;
    // Declared before app, which is given its address, so it is destroyed after app.
    RecordingPrompts prompts;
    std::unique_ptr<CArchiveViewerApp> app;
    std::vector<u32> beeps;
};

} // namespace

// ---- which files open

TEST_F(ViewerFixture, OpensTheArchiveTypesAndRefusesTheRestWithOneMessageAndNoWindow)
{
    const QString src = dir.file(QStringLiteral("src"));
    ASSERT_TRUE(sh(src, QStringLiteral("tar cf ../t.tar .")));
    // The quotes hand the * to arj itself, which matches it in the subfolders too because of -r.
    ASSERT_TRUE(sh(src, QStringLiteral("arj a -r -y ../a.arj '*' >/dev/null")));
    // A sound archive of a type the viewer does not take, so the refusal below comes from the type
    // and not from damage.
    ASSERT_TRUE(sh(src, QStringLiteral("jlha -aq ../l.lzh readme.txt >/dev/null")));
    for (const char *copy : { "j.jar", "e.ear", "w.war" })
        ASSERT_TRUE(QFile::copy(zip, dir.file(QLatin1String(copy))));
    ASSERT_TRUE(
        QFile::copy(vrtest::dataFile(QStringLiteral("rar/plain.rar")), dir.file(QStringLiteral("p.rar"))));
    QByteArray whole = vrtest::fileBytes(zip);
    // A ZIP keeps its central directory at the end, so the first third has the right name and
    // start but no list of members.
    vrtest::writeFileBytes(dir.file(QStringLiteral("cut.zip")), whole.left(whole.size() / 3));
    struct Row
    {
        const char *name;
        bool opens;
        int reason;
    };
    const Row rows[] = {
        { "three.zip", true, 0 },
        { "j.jar", true, 0 },
        { "e.ear", true, 0 },
        { "w.war", true, 0 },
        { "t.tar", true, 0 },
        { "a.arj", true, 0 },
        { "p.rar", true, 0 },
        { "l.lzh", false, IDS_OPEN_UNKNOWN_TYPE },
        { "missing.zip", false, IDS_OPEN_NO_FILE },
        { "cut.zip", false, IDS_OPEN_DAMAGED },
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        const QString path = dir.file(QLatin1String(r.name));
        const QByteArray before = vrtest::fileBytes(path);
        // Forgets the previous row's messages, so the count of one below belongs to this file.
        prompts.clear();
        const bool opened = open(path);
        EXPECT_EQ(opened, r.opens);
        if (opened) {
            EXPECT_TRUE(frame()->isVisible());
            EXPECT_EQ(frame()->windowTitle(), QStringLiteral("Velunor Archive Viewer - ") + path);
            EXPECT_TRUE(prompts.asked.isEmpty());
            // An archive without folders has no children under the root, so an existing view
            // window is accepted as a sign of content as well.
            EXPECT_GT(tree()->rootItem()->childCount() + (tree()->viewWindow() ? 1 : 0), 0);
            frame()->close();
        } else {
            // No frame may have been made at all; a hidden one would fail here too.
            EXPECT_EQ(app->frame(), nullptr);
            ASSERT_EQ(prompts.asked.size(), 1);
            EXPECT_EQ(prompts.last().textId, r.reason);
            EXPECT_TRUE(prompts.last().text.contains(path));
            EXPECT_EQ(vrtest::fileBytes(path), before) << "the file is left as it was";
        }
        app.reset();
    }
}

// ---- one window per archive, between real processes

namespace {

// One viewer as a real process, with its output gathered for the test to search. Being a local
// object, it also ends its process when a failed ASSERT leaves the test early.
struct Viewer
{
    QProcess process;
    bool start(const QString &path, const QProcessEnvironment &env)
    {
        process.setProcessEnvironment(env);
        // Qt may write its log to standard error; merged, it is found by the readAll() of saw().
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(vrtest::binDir() + QStringLiteral("/VrAViewer"), { path });
        return process.waitForStarted(5000);
    }
    QByteArray output;
    bool saw(const char *text)
    {
        // Output piles up across calls, so a text split over two reads is still found. For the
        // same reason an old line keeps matching until the caller clears output.
        return vrtest::waitUntil(
            [&] {
                output += process.readAll();
                return output.contains(text);
            },
            10000);
    }
    ~Viewer()
    {
        // Asks politely first and kills after five seconds. The last wait collects a killed
        // process before the QProcess object goes.
        if (process.state() != QProcess::NotRunning) {
            process.terminate();
            if (!process.waitForFinished(5000))
                process.kill();
            process.waitForFinished(5000);
        }
    }
};

} // namespace

TEST_F(ViewerFixture, ASecondStartForAShownArchiveActivatesItsWindowAndEnds)
{
    const QString other = dir.file(QStringLiteral("other.zip"));
    ASSERT_TRUE(QFile::copy(zip, other));
    // A second name for the same file: the viewer has to recognise the archive by more than the
    // path it was started with.
    const QString link = dir.file(QStringLiteral("link.zip"));
    ASSERT_TRUE(QFile::link(zip, link));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Lets the processes run without a display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Switches on the viewer's info log, where the test looks for "shows" and "activated".
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("vr.viewer.info=true"));
    // A short folder: the channel's socket path has a length limit.
    QTemporaryDir run(QStringLiteral("/tmp/avXXXXXX"));
    ASSERT_TRUE(run.isValid());
    // Both viewers and the later starts must share this folder to find one another, and it keeps
    // them away from viewers of the user's session.
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), run.path());
    Viewer a;
    ASSERT_TRUE(a.start(zip, env));
    // Waiting for the window rules out a race: a further start before this point might not yet
    // find a viewer to hand over to.
    ASSERT_TRUE(a.saw("shows")) << a.output.constData();
    Viewer b;
    ASSERT_TRUE(b.start(other, env));
    ASSERT_TRUE(b.saw("shows")) << b.output.constData();
    // The same archive again, by its path and through a link, then A once
    // more after B started: each ends within 2 s and A comes to the front.
    for (const QString &again : { zip, link, zip }) {
        SCOPED_TRACE(again.toStdString());
        Viewer second;
        ASSERT_TRUE(second.start(again, env));
        EXPECT_TRUE(second.process.waitForFinished(2000));
        EXPECT_EQ(second.process.exitCode(), 0);
        EXPECT_TRUE(a.saw("activated")) << a.output.constData();
        // Makes the next round wait for a new "activated"; the line of this round would otherwise
        // satisfy it at once.
        a.output.clear();
    }
    EXPECT_EQ(a.process.state(), QProcess::Running);
    EXPECT_EQ(b.process.state(), QProcess::Running);
    // Reads what has come since "shows", where saw() stopped reading; without it the check below
    // would look at old output.
    b.output += b.process.readAll();
    EXPECT_FALSE(b.output.contains("activated")) << "only the viewer of that archive is asked";
}

// ---- the tree

TEST_F(ViewerFixture, TheTreeFillsOnFirstExpansionAndShowsButtonsOnlyForFolders)
{
    const QString flat = dir.file(QStringLiteral("flat.zip"));
    ASSERT_TRUE(sh(dir.file(QStringLiteral("src")), QStringLiteral("zip -q ../flat.zip readme.txt")));
    ASSERT_TRUE(open(flat));
    EXPECT_EQ(tree()->rootItem()->childCount(), 0);
    // The single member is a file, and files get no item in the tree, so the root has nothing to
    // expand.
    EXPECT_EQ(tree()->rootItem()->childIndicatorPolicy(), QTreeWidgetItem::DontShowIndicator);
    frame()->close();
    app.reset();

    ASSERT_TRUE(open(zip));
    ArchiveTreeItem *root = tree()->rootItem();
    // Just docs and pics; readme.txt at the top belongs to the list and not to the tree.
    ASSERT_EQ(root->childCount(), 2);
    ArchiveTreeItem *docs = childNamed(root, QStringLiteral("docs"));
    ArchiveTreeItem *pics = childNamed(root, QStringLiteral("pics"));
    ASSERT_TRUE(docs && pics);
    EXPECT_EQ(docs->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
    // pics holds a file but no folder, so a button on it would open nothing.
    EXPECT_EQ(pics->childIndicatorPolicy(), QTreeWidgetItem::DontShowIndicator);
    // The button shown above therefore comes from what the archive holds and not from child items
    // already made.
    EXPECT_EQ(docs->childCount(), 0) << "not filled before it is expanded";
    docs->setExpanded(true);
    EXPECT_EQ(docs->childCount(), 1);
    // Last on purpose, since treeFolders() fills the tree and would spoil the checks of lazy
    // filling above.
    EXPECT_EQ(treeFolders(tree()), zipFolders(zip));
}

TEST_F(ViewerFixture, ARenamedFolderKeepsItsExpandedSubTreeAndTheTreeFollowsTheArchive)
{
    ASSERT_TRUE(open(zip));
    ArchiveTreeItem *docs = childNamed(tree()->rootItem(), QStringLiteral("docs"));
    docs->setExpanded(true);
    ArchiveTreeItem *deep = childNamed(docs, QStringLiteral("deep"));
    ASSERT_TRUE(deep);
    deep->setExpanded(true);
    tree()->setCurrentItem(docs);
    focusTree();
    // Given the verb, the call starts the label editor, which has the focus when it returns; the
    // next line relies on that.
    ASSERT_TRUE(tree()->TrackItemMenu(QPoint(), docs, "rename"));
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    ASSERT_TRUE(editor);
    editor->setText(QStringLiteral("papers"));
    QTest::keyClick(editor, Qt::Key_Return);
    ASSERT_TRUE(vrtest::waitUntil([&] { return !tree()->labelEdit().isEditing(); }));
    // docs is the pointer taken before the rename. Its use here and below requires the tree to
    // keep the item and change its text instead of building a new one.
    EXPECT_EQ(docs->text(0), QStringLiteral("papers"));
    EXPECT_TRUE(frame()->addressCombo()->currentText().endsWith(QStringLiteral("/papers/")))
        << "the address of the folder shown follows its new name: "
        << frame()->addressCombo()->currentText().toStdString();
    EXPECT_TRUE(docs->isExpanded());
    ASSERT_EQ(docs->childCount(), 1);
    EXPECT_TRUE(docs->child(0)->isExpanded());
    // Compares the tree with the file on disk, so a rename done in the display alone would fail.
    EXPECT_EQ(treeFolders(tree()), zipFolders(zip));
    EXPECT_TRUE(zipFolders(zip).count(QStringLiteral("papers/deep/deeper")));
}

TEST_F(ViewerFixture, DeletingTheCurrentFolderSelectsItsParentAndAnOutsideChangeIsFollowed)
{
    ASSERT_TRUE(open(zip));
    ArchiveTreeItem *docs = childNamed(tree()->rootItem(), QStringLiteral("docs"));
    docs->setExpanded(true);
    ArchiveTreeItem *deep = childNamed(docs, QStringLiteral("deep"));
    tree()->setCurrentItem(deep);
    focusTree();
    // The library's delete question, answered OK.
    bool deleted = false;
    // The question runs its own loop inside TrackItemMenu, so the timer has to be running before
    // the call.
    acceptingDialogs([&] { deleted = tree()->TrackItemMenu(QPoint(), deep, "delete"); });
    ASSERT_TRUE(deleted);
    // The file and the tree are waited for one after the other, as neither is sure to be up to
    // date when the command returns.
    ASSERT_TRUE(vrtest::waitUntil([&] { return zipFolders(zip).count(QStringLiteral("docs/deep")) == 0; }));
    ASSERT_TRUE(vrtest::waitUntil([&] { return childNamed(docs, QStringLiteral("deep")) == nullptr; }));
    EXPECT_EQ(tree()->currentFolderItem(), docs);
    EXPECT_EQ(treeFolders(tree()), zipFolders(zip));

    // Another program takes "pics" out: the tree follows the file.
    ASSERT_TRUE(sh(dir.path(), QStringLiteral("zip -qd three.zip 'pics/*'")));
    ASSERT_TRUE(vrtest::waitUntil([&] {
        return childNamed(tree()->rootItem(), QStringLiteral("pics")) == nullptr;
    })) << "the tree still shows pics";
    EXPECT_EQ(treeFolders(tree()), zipFolders(zip));
}

// ---- commands

TEST_F(ViewerFixture, CommandsGoToTheTreeItemWithTheFocusInTheTreeAndToTheViewOtherwise)
{
    ASSERT_TRUE(open(zip));
    focusTree();
    // Up at the root, Delete and F2 on the root: a beep and nothing else.
    frame()->OnCommand(avcmd::UP);
    QTest::keyClick(tree(), Qt::Key_Delete);
    QTest::keyClick(tree(), Qt::Key_F2);
    // One beep per attempt, in the order made: 0x40 for Up, then 0x30 for Delete and 0x30 for F2.
    // An extra beep or another order fails as well.
    EXPECT_EQ(beeps, (std::vector<u32> { 0x40, 0x30, 0x30 }));
    EXPECT_FALSE(tree()->labelEdit().isEditing());
    EXPECT_EQ(treeFolders(tree()), zipFolders(zip));

    // Delete with the focus on the tree: the current folder goes.
    ArchiveTreeItem *pics = childNamed(tree()->rootItem(), QStringLiteral("pics"));
    tree()->setCurrentItem(pics);
    focusTree();
    // Sent as a command and not as a key, so this checks the frame's choice of target by focus.
    acceptingDialogs([&] { frame()->OnCommand(avcmd::DELETE_ITEMS); });
    ASSERT_TRUE(vrtest::waitUntil([&] { return zipFolders(zip).count(QStringLiteral("pics")) == 0; }));
    // The deleted folder was the current one; its parent, here the root, takes its place.
    EXPECT_EQ(tree()->currentFolderItem(), tree()->rootItem());

    // With the focus in the view and nothing selected there, Delete deletes nothing.
    focusView();
    // The listing holds sizes and times besides the names, so it also shows a member replaced
    // under the same name.
    QByteArray before;
    vrtest::runTool(QStringLiteral("unzip"), { QStringLiteral("-l"), zip }, &before);
    frame()->OnCommand(avcmd::DELETE_ITEMS);
    QByteArray after;
    vrtest::runTool(QStringLiteral("unzip"), { QStringLiteral("-l"), zip }, &after);
    EXPECT_EQ(after, before);
}

TEST_F(ViewerFixture, TheRootsMenuOffersExploreFirstAndGreysWhatWouldHarmTheArchive)
{
    ASSERT_TRUE(open(zip));
    QList<QPair<QString, u32>> shown;
    QString defaultText;
    // Takes the place of a menu on the screen: it notes the items with their flags and returns 0
    // instead of a command id, so the call comes back without waiting for a user.
    ui::setPopupTracker([&](const ui::Menu &menu, u32, int, int, QWidget *) -> u32 {
        for (int i = 0; i < menu.count(); ++i) {
            const ui::Menu::Item *it = menu.itemAt(i);
            if (!it->isSeparator())
                shown.append({ it->text, it->flags });
            if (it->isDefault)
                defaultText = it->text;
        }
        return 0;
    });
    tree()->TrackItemMenu(QPoint(), tree()->rootItem(), nullptr);
    // The tracker refers to locals of this test and must be removed before they go.
    ui::setPopupTracker(nullptr);
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown.first().first, QStringLiteral("&Explore"));
    EXPECT_EQ(defaultText, QStringLiteral("&Explore"));
    for (const auto &[text, flags] : shown) {
        // Without the mnemonic mark and in lower case, "&Delete" and "delete" compare equal. An
        // item that is missing from the menu is not an error here; one that is present must be
        // grey.
        const QString plain = QString(text).remove(QLatin1Char('&')).toLower();
        if (plain == QLatin1String("delete") || plain == QLatin1String("rename")
            || plain == QLatin1String("cut")) {
            EXPECT_TRUE(flags & mf::GRAYED) << text.toStdString();
        }
    }
}

TEST_F(ViewerFixture, PasteAndNewFolderAreOffOnAReadOnlyArchive)
{
    // The permission is taken away before opening, so the viewer meets a read-only file from the
    // start.
    QFile::setPermissions(zip, QFile::ReadOwner | QFile::ReadGroup);
    ASSERT_TRUE(open(zip));
    QApplication::clipboard()->setMimeData(new QMimeData);
    auto *data = new QMimeData;
    // A file on the clipboard leaves the read-only archive as the reason for Paste being off; the
    // last check shows that the same clipboard enables it on a writable one.
    data->setUrls({ QUrl::fromLocalFile(dir.file(QStringLiteral("src/readme.txt"))) });
    QApplication::clipboard()->setMimeData(data);
    // Starts as true, so the false expected for Paste has to come from the call.
    bool enabled = true;
    bool checked = false;
    frame()->OnUpdateCommand(avcmd::PASTE, &enabled, &checked);
    EXPECT_FALSE(enabled);
    frame()->OnUpdateCommand(avcmd::NEW_FOLDER, &enabled, &checked);
    EXPECT_FALSE(enabled);
    frame()->close();
    app.reset();

    QFile::setPermissions(zip, QFile::ReadOwner | QFile::WriteOwner);
    ASSERT_TRUE(open(zip));
    frame()->OnUpdateCommand(avcmd::PASTE, &enabled, &checked);
    EXPECT_TRUE(enabled);
}

TEST_F(ViewerFixture, TabCyclesComboTreeViewAndSkipsAHiddenFoldersBar)
{
    ASSERT_TRUE(open(zip));
    frame()->activateWindow();
    QWidget *combo = frame()->addressCombo();
    // The focus may sit on a child of the container, such as the list within the view host, so the
    // parents are searched upwards.
    auto focusIsIn = [](QWidget *container) {
        for (QWidget *w = QApplication::focusWidget(); w; w = w->parentWidget())
            if (w == container)
                return true;
        return false;
    };
    combo->setFocus();
    ASSERT_TRUE(vrtest::waitUntil([&] { return combo->hasFocus(); }));
    // The key goes to the widget that has the focus at that moment, as a real key press would,
    // because the receiver changes with each step.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(tree()->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(focusIsIn(frame()->viewHost()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // The third Tab closes the circle, and Shift+Tab then goes back across the same seam to the
    // view.
    EXPECT_TRUE(combo->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_TRUE(focusIsIn(frame()->viewHost()));

    // Hiding the Folders bar from the tree moves the focus to the view; Tab skips the tree.
    tree()->setFocus();
    // The tree has the focus when its bar is hidden. Focus left on a hidden widget would send the
    // next keys nowhere useful, so the view must take it.
    frame()->OnCommand(avcmd::TOGGLE_FOLDERS);
    EXPECT_FALSE(frame()->foldersBar()->isVisible());
    EXPECT_TRUE(focusIsIn(frame()->viewHost()));
    combo->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(focusIsIn(frame()->viewHost()));
}

// ---- menus

TEST(ShellMenuMerger, CopiesItemsInOrderWithoutDoubledSeparatorsAndGivesSubMenusPlaceholders)
{
    CShellMenuMerger merger(nullptr);
    ui::Menu source;
    source.append(mf::STRING, 10, QStringLiteral("One"));
    source.appendSeparator();
    // Two separators in a row, of which one may arrive in the result.
    source.appendSeparator();
    source.append(mf::GRAYED, 11, QStringLiteral("Two"));
    auto sub = std::make_unique<ui::Menu>();
    sub->append(mf::STRING, 20, QStringLiteral("Inner"));
    source.append(mf::POPUP, 0, QStringLiteral("Sub"), std::move(sub));
    auto sub2 = std::make_unique<ui::Menu>();
    sub2->append(mf::STRING, 21, QStringLiteral("Inner 2"));
    source.append(mf::POPUP, 0, QStringLiteral("Sub 2"), std::move(sub2));
    source.append(mf::CHECKED, 12, QStringLiteral("Three"));
    // This one is kept although it ends the source, because "After" follows it in the target.
    source.appendSeparator();

    ui::Menu popup;
    popup.append(mf::STRING, 1, QStringLiteral("Before"));
    popup.append(mf::STRING, 2, QStringLiteral("After"));
    // Inserted at position 1, between "Before" and "After"; both must stay where they are around
    // the copied block.
    merger.CopyItems(&source, &popup, 1);
    QStringList texts;
    for (int i = 0; i < popup.count(); ++i)
        texts << (popup.itemAt(i)->isSeparator() ? QStringLiteral("-") : popup.itemAt(i)->text);
    EXPECT_EQ(texts,
        (QStringList { QStringLiteral("Before"), QStringLiteral("One"), QStringLiteral("-"),
            QStringLiteral("Two"), QStringLiteral("Sub"), QStringLiteral("Sub 2"), QStringLiteral("Three"),
            QStringLiteral("-"), QStringLiteral("After") }));
    // Positions in the result: 3 is "Two", 4 and 5 are the sub-menus and 6 is "Three". The flags
    // must survive the copy.
    EXPECT_TRUE(popup.itemAt(3)->flags & mf::GRAYED);
    EXPECT_TRUE(popup.itemAt(6)->flags & mf::CHECKED);
    // Sub-menus are registered from the last to the first.
    ASSERT_TRUE(popup.itemAt(4)->subMenu && popup.itemAt(5)->subMenu);
    // The copies hold a placeholder in place of the source's items 20 and 21. "Sub 2", the last
    // one, gets the first id and "Sub" the next, so the ids run against the menu order.
    EXPECT_EQ(popup.itemAt(5)->subMenu->itemAt(0)->id, avcmd::SUBMENU_FIRST);
    EXPECT_EQ(popup.itemAt(4)->subMenu->itemAt(0)->id, avcmd::SUBMENU_FIRST + 1);
}

TEST_F(ViewerFixture, TheViewMenuShowsTheViewModesAndViewTypeStepsThroughThemAndWraps)
{
    ASSERT_TRUE(open(zip));
    // Popups are taken by their position in the menu bar; 2 is the View menu here and 0 the File
    // menu in a later test.
    std::unique_ptr<ui::Menu> view = frame()->PreparePopup(2);
    std::vector<u32> modes;
    u32 checkedMode = 0;
    for (int i = 0; i < view->count(); ++i) {
        const ui::Menu::Item *it = view->itemAt(i);
        if (it->id >= viewcmd::ICONS && it->id <= viewcmd::DETAILS) {
            modes.push_back(it->id);
            if (it->flags & mf::CHECKED)
                checkedMode = it->id;
        }
    }
    ASSERT_EQ(modes.size(), 4u);
    // The viewer's own Toolbars item and its separator come first.
    ASSERT_GE(view->count(), 2);
    EXPECT_EQ(view->itemAt(0)->text, QStringLiteral("&Toolbars"));
    EXPECT_TRUE(view->itemAt(1)->isSeparator()) << view->itemAt(1)->text.toStdString();
    FolderSettings fs;
    tree()->shellView()->GetCurrentInfo(&fs);
    // View modes count from 1 while the command ids start at ICONS: mode 1 is ICONS, mode 3 is
    // ICONS + 2.
    EXPECT_EQ(checkedMode, viewcmd::ICONS - 1 + fs.viewMode);
    // The popup was prepared but not shown, so the test itself reports the closing and runs the
    // idle step before it sends commands.
    tree()->merger()->MenuClosed();
    tree()->merger()->IdleStep(false);
    std::vector<u32> seen;
    // Five steps over four modes: the first four must differ and the fifth must repeat the first.
    for (int step = 0; step < 5; ++step) {
        frame()->OnCommand(avcmd::VIEW_TYPE);
        // Still the mode before the command, although it is read after it: fs is refreshed in the
        // wait below and not by OnCommand().
        u32 before = fs.viewMode;
        ASSERT_TRUE(vrtest::waitUntil([&] {
            tree()->shellView()->GetCurrentInfo(&fs);
            return fs.viewMode != before;
        }));
        seen.push_back(fs.viewMode);
    }
    // Four modes, then the first again.
    EXPECT_EQ(seen[4], seen[0]);
    EXPECT_EQ(std::set<u32>(seen.begin(), seen.begin() + 4).size(), 4u);
}

TEST_F(ViewerFixture, TheFileMenuOfASelectedFolderHasNoOpenCutCopyOrPaste)
{
    ASSERT_TRUE(open(zip));
    focusView();
    // Select "docs" in the view's list.
    QAbstractItemView *list = nullptr;
    for (QAbstractItemView *v : tree()->viewWindow()->findChildren<QAbstractItemView *>())
        if (v->isVisible())
            list = v;
    ASSERT_TRUE(list);
    // One hit at most is asked for, on the exact shown text, starting at the first row.
    const QModelIndexList found = list->model()->match(
        list->model()->index(0, 0), Qt::DisplayRole, QStringLiteral("docs"), 1, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    // Selected through the model and not by a click, so nothing can be opened by accident.
    list->selectionModel()->select(
        found.first(), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // Prepared after the selection, because the menu's content depends on what is selected.
    std::unique_ptr<ui::Menu> file = frame()->PreparePopup(0);
    QStringList texts;
    for (int i = 0; i < file->count(); ++i)
        if (!file->itemAt(i)->isSeparator()) {
            texts << QString(file->itemAt(i)->text).remove(QLatin1Char('&')).toLower();
        }
    EXPECT_TRUE(texts.contains(QStringLiteral("close")));
    for (const char *gone : { "open", "cut", "copy", "paste" })
        EXPECT_FALSE(texts.contains(QLatin1String(gone))) << gone << " in " << texts.join(u',').toStdString();
    // "close" alone would also pass the checks above, so a second item is required to prove the
    // folder's commands were merged.
    EXPECT_GT(texts.size(), 1) << "the folder's own commands are there";
}

TEST(ViewerToolBar, AMenuButtonStoresTheKitsRecordAndItsOpenOnClickFlag)
{
    ui::Menu menu;
    menu.append(mf::STRING, avcmd::VIEW_TYPE_DUMMY, QStringLiteral("Change View Type Dummy Item"));
    // Writes a button into memory and returns the raw bytes. The archive is closed before the file
    // is detached, so that what it has buffered is included.
    auto bytesOf = [](ui::ToolbarButton &button) {
        MemFile file;
        {
            Archive ar(&file, Archive::store);
            button.Serialize(ar);
            ar.Close();
        }
        return file.Detach();
    };
    ui::ToolbarMenuButton kit(avcmd::VIEW_TYPE, &menu, -1, QStringLiteral("View Type"));
    CQXHToolbarMenuButton ours(
        avcmd::VIEW_TYPE, &menu, -1, QStringLiteral("View Type"), false, false, false, true);
    const QByteArray kitBytes = bytesOf(kit);
    const QByteArray ourBytes = bytesOf(ours);
    // The derived button writes the kit's record first and its own flag after it, in four bytes.
    // The true passed last to the constructor is stored as a 32-bit little-endian 1.
    ASSERT_EQ(ourBytes.size(), kitBytes.size() + 4);
    EXPECT_EQ(ourBytes.right(4), QByteArray("\x01\x00\x00\x00", 4));

    MemFile file;
    file.Attach(ourBytes);
    Archive ar(&file, Archive::load);
    // Made without arguments, so the flag and the id checked below come from the stored bytes.
    CQXHToolbarMenuButton back;
    back.Serialize(ar);
    EXPECT_TRUE(back.m_menuOnly);
    EXPECT_EQ(back.m_id, avcmd::VIEW_TYPE);
}

// Every toolbar button shows a picture of its own (the theme's or ours),
// greyed while its command cannot run.
TEST_F(ViewerFixture, EveryToolbarButtonShowsAPicture)
{
    ASSERT_TRUE(open(zip));
    ui::ToolBar *bar = frame()->toolbarModel();
    ASSERT_TRUE(bar);
    const ui::ImageCollection &normal = ui::BarKit::instance().images.collection(ui::CommandImages::Normal);
    const ui::ImageCollection &disabled
        = ui::BarKit::instance().images.collection(ui::CommandImages::Disabled);
    QList<QImage> seen;
    for (int i = 0; i < bar->GetCount(); ++i) {
        // Separators have no picture and are not counted in seen.
        ui::ToolbarButton *button = bar->GetButton(i);
        if (!button || button->IsSeparator())
            continue;
        SCOPED_TRACE(button->m_id);
        EXPECT_TRUE(button->m_showImage);
        const int image = button->GetImage();
        ASSERT_GE(image, 0);
        // One index serves both collections, so it is checked against the size of each before it
        // is used.
        ASSERT_LT(image, normal.count());
        const QImage picture = normal.at(image);
        EXPECT_EQ(picture.size(), QSize(22, 20));
        // One pixel that is not fully transparent is enough; both loops stop at the first.
        bool drawn = false;
        for (int y = 0; y < picture.height() && !drawn; ++y)
            for (int x = 0; x < picture.width() && !drawn; ++x)
                drawn = qAlpha(picture.pixel(x, y)) > 0;
        EXPECT_TRUE(drawn) << "not an empty picture";
        // QImage compares by content, so two buttons drawing the same picture fail even with
        // different indexes.
        EXPECT_FALSE(seen.contains(picture)) << "a picture of its own";
        seen << picture;
        ASSERT_LT(image, disabled.count());
        EXPECT_NE(disabled.at(image), picture) << "a greyed form for a disabled button";
    }
    // The number of buttons without separators; adding or removing a toolbar button means changing
    // it here.
    EXPECT_EQ(seen.size(), 10);
}

TEST_F(ViewerFixture, TheViewModeIsKeptForTheNextStartAndNothingDropsOnTheToolbar)
{
    ASSERT_TRUE(open(zip));
    EXPECT_FALSE(frame()->toolbar()->barWidget()->acceptDrops());
    void *out = nullptr;
    // QueryInterface hands out a counted reference, which is released below before the frame
    // closes and the view goes.
    ASSERT_EQ(tree()->shellView()->QueryInterface(IID_IViewCommands, &out), S_OK);
    auto *commands = static_cast<IViewCommands *>(out);
    commands->execCommand(viewcmd::LIST);
    commands->Release();
    frame()->close();
    app.reset();
    // Read after the viewer has gone, so a value that is stored at closing time is seen too. 3 is
    // the list mode set above.
    EXPECT_EQ(QSettings().value(QStringLiteral("ListView/View Mode")).toUInt(), 3u);
    ASSERT_TRUE(open(zip));
    FolderSettings fs;
    tree()->shellView()->GetCurrentInfo(&fs);
    EXPECT_EQ(fs.viewMode, 3u);
}

// ---- drag and drop

TEST_F(ViewerFixture, ATreeFolderDraggedOutGivesTheFilesTheArchiveHolds)
{
    ASSERT_TRUE(open(zip));
    ArchiveTreeItem *docs = childNamed(tree()->rootItem(), QStringLiteral("docs"));
    // The item's id list relative to its parent folder, which is why the parent and not docs
    // itself is asked for the data object.
    const u8 *items[] = { docs->relative.data() };
    void *out = nullptr;
    // adopt() takes over the reference that GetUIObjectOf returned, so no further Release is
    // needed.
    ASSERT_EQ(docs->parentFolder->GetUIObjectOf(tree(), 1, items, dnd::IID_IDataObject, &out), S_OK);
    const ComPtr<dnd::IDataObject> data
        = ComPtr<dnd::IDataObject>::adopt(static_cast<dnd::IDataObject *>(out));
    // A disk folder of ours takes the drag's archive drop record and has the
    // library extract what it names there.
    QByteArray block;
    ASSERT_TRUE(dnd::GetDataObjectData(
        data.get(), dnd::registerFormat(QStringLiteral("Velunor Archive HDROP Format")), &block));
    // The record is a run of null-terminated strings, the archive's path first and the member
    // names after it.
    QList<QByteArray> parts = block.split('\0');
    ASSERT_GE(parts.size(), 2);
    const QByteArray archive = parts.takeFirst();
    EXPECT_EQ(QFile::decodeName(archive), zip);
    QByteArray names;
    // The closing nulls of the block leave empty parts behind, which are skipped. The names are
    // joined again with a null after each and one more at the end: a single "docs" becomes "docs",
    // null, null.
    for (const QByteArray &item : parts)
        if (!item.isEmpty())
            names += item + '\0';
    names += '\0';
    const QString target = dir.file(QStringLiteral("out"));
    QDir().mkpath(target);
    // The folders the library makes reach the change bus that the host's
    // folders listen on.
    QObject listener;
    int folders = 0;
    // The comparison adds 1 for a MKDIR event and 0 for another, so folders counts the folders
    // made.
    const u32 token = pf::shell::ChangeBus::instance().subscribe(
        &listener, [&](u32 event, const IdList &, const IdList &) { folders += event == shcne::MKDIR; },
        shcne::ALLEVENTS, IdList::empty(), true);
    Module library;
    ASSERT_TRUE(library.load(u"VrArchive.dll"));
    auto extract = library.function<ExtractFromArchiveFn>("ExtractFromArchive");
    ASSERT_TRUE(extract);
    // The wait belongs inside the action, as the dialogs are accepted just until it returns and
    // the extraction may still ask while it runs.
    acceptingDialogs([&] {
        extract(
            frame(), archive.constData(), names.constData(), "", QFile::encodeName(target).constData(), 0);
        // The extraction runs without a modal loop: until its last file lands.
        ASSERT_TRUE(vrtest::waitUntil(
            [&] { return QFileInfo(target + QStringLiteral("/docs/deep/deeper/c.txt")).size() == 2; },
            15000));
    });
    // unzip's own output of the member is the measure, so the content is compared and not just the
    // file's presence.
    for (const char *member : { "docs/a.txt", "docs/deep/b.txt", "docs/deep/deeper/c.txt" }) {
        QByteArray expected;
        vrtest::runTool(
            QStringLiteral("unzip"), { QStringLiteral("-p"), zip, QLatin1String(member) }, &expected);
        EXPECT_EQ(vrtest::fileBytes(target + QLatin1Char('/') + QLatin1String(member)), expected) << member;
    }
    // docs, docs/deep and docs/deep/deeper.
    EXPECT_TRUE(QTest::qWaitFor([&] { return folders >= 3; }, 10000)) << folders;
    // The handler writes to a local of this test, so it must not stay subscribed after the end.
    pf::shell::ChangeBus::instance().unsubscribe(token);
}

TEST_F(ViewerFixture, FilesDroppedOnATreeFolderGoIntoTheArchiveAndNotOnTheToolbar)
{
    ASSERT_TRUE(open(zip));
    ArchiveTreeItem *pics = childNamed(tree()->rootItem(), QStringLiteral("pics"));
    vrtest::writeFileBytes(dir.file(QStringLiteral("new/dropped.txt")), "dropped\n");
    // The file lies in a folder of its own outside src, and the object names it relative to that
    // folder.
    dnd::IDataObject *files = dnd::makeFileSystemDataObject(
        QFile::encodeName(dir.file(QStringLiteral("new"))), { QByteArray("dropped.txt") });
    ASSERT_TRUE(files);
    dnd::IDropTarget *target = dnd::registeredDropTarget(tree());
    ASSERT_TRUE(target);
    // The drop target works in screen coordinates, so the middle of the "pics" row is mapped from
    // the tree's viewport.
    const QPoint at = tree()->viewport()->mapToGlobal(tree()->visualItemRect(pics).center());
    u32 effect = dnd::DROPEFFECT_COPY;
    acceptingDialogs([&] {
        ASSERT_EQ(target->DragEnter(files, dnd::MK_LBUTTON, at, &effect), S_OK);
        EXPECT_NE(effect, dnd::DROPEFFECT_NONE);
        // effect goes both ways: it brings in what the source allows and comes back with what the
        // target chose. It is therefore set again before Drop.
        effect = dnd::DROPEFFECT_COPY;
        target->Drop(files, dnd::MK_LBUTTON, at, &effect);
    });
    // The object came as a plain pointer with a reference the test owns.
    files->Release();
    // Adding to the archive may end after Drop has returned, so the file's listing is polled.
    ASSERT_TRUE(vrtest::waitUntil([&] {
        QByteArray out;
        vrtest::runTool(QStringLiteral("unzip"), { QStringLiteral("-Z1"), zip }, &out);
        return out.contains("pics/dropped.txt");
    })) << "the dropped file is in the folder it was dropped on";
    // The toolbar takes no drop at all.
    EXPECT_FALSE(frame()->toolbar()->barWidget()->acceptDrops());
    EXPECT_EQ(dnd::registeredDropTarget(frame()->toolbar()->barWidget()), nullptr);
}

TEST_F(ViewerFixture, DeleteWhileRenamingEditsTheLabel)
{
    ASSERT_TRUE(open(zip));
    ArchiveTreeItem *pics = childNamed(tree()->rootItem(), QStringLiteral("pics"));
    tree()->setCurrentItem(pics);
    focusTree();
    ASSERT_TRUE(tree()->labelEdit().begin(pics));
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    ASSERT_TRUE(editor);
    // With the cursor at 4, between "pics" and "X", Delete removes the X. Had the key reached the
    // frame's Delete command instead, the text would keep it and the folder would be at risk.
    editor->setText(QStringLiteral("picsX"));
    editor->setCursorPosition(4);
    QTest::keyClick(editor, Qt::Key_Delete);
    EXPECT_EQ(editor->text(), QStringLiteral("pics"));
    // Gives the edit up, so the folder must still be in the archive under its old name.
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_TRUE(zipFolders(zip).count(QStringLiteral("pics")));
}

// A double click on a folder in the right-hand list opens it: the list that
// was clicked is replaced only after its own handler returned (it was freed
// inside it), and the tree follows.
TEST_F(ViewerFixture, ADoubleClickedFolderInTheListOpensItAndTheTreeFollows)
{
    ASSERT_TRUE(open(zip));
    focusView();
    QAbstractItemView *list = nullptr;
    for (QAbstractItemView *v : tree()->viewWindow()->findChildren<QAbstractItemView *>())
        if (v->isVisible() && !qobject_cast<QHeaderView *>(v))
            list = v;
    ASSERT_TRUE(list);
    const QModelIndexList found = list->model()->match(
        list->model()->index(0, 0), Qt::DisplayRole, QStringLiteral("docs"), 1, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    // Counted apart, since one double click must lead to exactly one activation; a second would
    // open a folder twice.
    int activations = 0;
    QObject::connect(list, &QAbstractItemView::activated, list, [&] { ++activations; });
    int doubles = 0;
    QObject::connect(list, &QAbstractItemView::doubleClicked, list, [&] { ++doubles; });
    // Laid out once the window has been shown.
    ASSERT_TRUE(vrtest::waitUntil([&] { return list->visualRect(found.first()).isValid(); }));
    const QPoint at = list->visualRect(found.first()).center();
    // Becomes null when the view is deleted, which makes the moment visible without touching freed
    // memory.
    QPointer<QAbstractItemView> clicked = list;
    // A real double click starts with a single one, so the first click is sent on its own before
    // the pair.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(doubles, 1);
    EXPECT_EQ(activations, 1);
    // Looked up after the clicks, so the pointer belongs to the tree as it is now.
    ArchiveTreeItem *docs = childNamed(tree()->rootItem(), QStringLiteral("docs"));
    ASSERT_TRUE(docs);
    ASSERT_TRUE(vrtest::waitUntil([&] { return tree()->currentFolderItem() == docs; }));
    EXPECT_TRUE(vrtest::waitUntil([&] { return clicked.isNull(); }))
        << "the old list goes once its handler returned";
}

TEST_F(ViewerFixture, TheAddressFollowsTheListsDoubleClicksDownToTheDeepestFolder)
{
    ASSERT_TRUE(open(zip));
    focusView();
    CAddressCombo *combo = frame()->addressCombo();
    ASSERT_TRUE(combo);
    // Looks the visible list up anew on each call, because opening a folder replaces it. It
    // returns false instead of using ASSERT, which needs a void function; the caller asserts.
    const auto doubleClick = [this](const QString &name) {
        QAbstractItemView *list = nullptr;
        for (QAbstractItemView *v : tree()->viewWindow()->findChildren<QAbstractItemView *>())
            if (v->isVisible() && !qobject_cast<QHeaderView *>(v))
                list = v;
        if (!list)
            return false;
        const QModelIndexList found
            = list->model()->match(list->model()->index(0, 0), Qt::DisplayRole, name, 1, Qt::MatchExactly);
        if (found.size() != 1
            || !vrtest::waitUntil([&] { return list->visualRect(found.first()).isValid(); }))
            return false;
        const QPoint at = list->visualRect(found.first()).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        return true;
    };
    QTreeWidgetItem *at = tree()->rootItem();
    QString path = zip;
    for (const QString &name : { QStringLiteral("docs"), QStringLiteral("deep"), QStringLiteral("deeper") }) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_TRUE(doubleClick(name));
        // The tree fills on demand, so the child can be looked up safely only after this call.
        tree()->FillChildren(static_cast<ArchiveTreeItem *>(at));
        at = childNamed(at, name);
        ASSERT_TRUE(at);
        ASSERT_TRUE(vrtest::waitUntil([&] { return tree()->currentFolderItem() == at; }));
        // Grows by one folder per round: after the first it ends in "three.zip/docs", and the
        // address shows that with a closing slash.
        path += QLatin1Char('/') + name;
        EXPECT_EQ(combo->currentText(), path + QLatin1Char('/'));
        // The entry chosen in the combo carries its tree item as data, so both text and target
        // must have moved on.
        EXPECT_EQ(combo->itemData(combo->currentIndex()).value<void *>(), static_cast<void *>(at));
    }
    vrtest::saveScreenshot(*frame(), QStringLiteral("viewer-deepest-folder.png"));
}
