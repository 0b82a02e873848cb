// The archive view in a test browser, found by control ids: titles, sorting,
// the status texts, colours, label editing, same-name rows, the menus merged
// into the browser's; the prompts.

#include "tests/support/GTestQt.h"
#include "tests/support/Screenshots.h"
#include "tests/support/StubShellBrowser.h"
#include "tests/support/TestFiles.h"
#include "tests/support/WaitFor.h"

#include "archive/engine/ALEntry.h"
#include "archive/engine/ALEntryList.h"
#include "archive/engine/ALFile.h"
#include "archive/shell/ArchiveDropTarget.h"
#include "archive/shell/ArchiveExports.h"
#include "archive/shell/ArchiveFolder.h"
#include "archive/shell/ArchiveHelpers.h"
#include "archive/shell/ArchiveItemId.h"
#include "archive/shell/ArchiveModule.h"
#include "archive/shell/IArchiveFolder.h"
#include "archive/shell/ui/ArchiveRowModel.h"
#include "archive/shell/ui/ArchiveShellView.h"
#include "archive/shell/ui/ArchiveUi.h"
#include "archive/shell/ui/DecryptPasswordDialog.h"
#include "archive/shell/ui/DuplicateEntryDialog.h"
#include "archive/shell/ui/PasswordPrompt.h"
#include "platform/com/ClassRegistry.h"
#include "platform/dnd/ClipboardFormats.h"
#include "platform/dnd/DataObject.h"
#include "platform/dnd/ui/ClipboardAccess.h"
#include "platform/dnd/ui/DragDrop.h"
#include "platform/shell/ArchiveClasses.h"
#include "platform/shell/IExtractIconA.h"
#include "platform/shell/Shell.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalResponder.h"
#include "platform/ui/menu/Menu.h"
#include "platform/ui/menu/MenuUtilities.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <QUrl>

using namespace pf;
using namespace pf::shell;

namespace {

// Keeps the last text of each status bar part and the last list of part edges, so a test can
// compare them at once after a change in the view. Switching to simple mode is ignored.
class StatusSink final : public IBrowserStatusBar
{
public:
    QString parts[2];
    QList<int> edges;
    void setText(int part, const QString &text) override
    {
        // A part number outside 0 and 1 is dropped, as the array has room for two texts only.
        if (part >= 0 && part < 2)
            parts[part] = text;
    }
    void setParts(const QList<int> &rightEdges) override { edges = rightEdges; }
    void setSimple(bool) override { }
};

// The browser the view is put into, 900 by 500 pixels. It hands out its own status sink, adds menu
// groups only on request and otherwise keeps the stub's behaviour. It is created with new and let
// go with Release, so it must not be placed on the stack.
class TestBrowser final : public vrtest::StubShellBrowser
{
public:
    TestBrowser()
        : StubShellBrowser(QSize(900, 500))
    {
    }
    StatusSink status;
    // With groups, the browser offers File, Edit, View, Tools and Help for the
    // view to merge into, as a browser's menu bar does.
    bool groups = false;
    HResult InsertMenusSB(pf::ui::Menu *menu, int *) override
    {
        // Having no groups to offer is still a success, with the menu left empty. The width array
        // in the second parameter is not filled in either case.
        if (!groups || !menu)
            return S_OK;
        // Each popup carries its group number as its command id, which is how GetSubMenuByCommand
        // finds it after the merge. The text is just the same number, as the tests don't look at
        // it.
        for (u32 id :
            { menugroup::FILE, menugroup::EDIT, menugroup::VIEW, menugroup::TOOLS, menugroup::HELP }) {
            auto sub = std::make_unique<pf::ui::Menu>();
            // The View popup starts with a separator that has an id of its own, so it can be found
            // by command like an entry. The other four popups start empty.
            if (id == menugroup::VIEW)
                sub->append(pf::ui::mf::SEPARATOR, menugroup::VIEW_OPTIONS_SEPARATOR, QString());
            menu->append(pf::ui::mf::POPUP, id, QString::number(id), std::move(sub));
        }
        return S_OK;
    }
    // Reports success without going anywhere, so a request to open another folder leaves the shown
    // view in place.
    HResult BrowseObject(const u8 *, u32) override { return S_OK; }
    IBrowserStatusBar *statusBar() override { return &status; }
};

// Runs a shell command inside a directory; true only if both the cd and the command give exit code
// 0. The two-argument arg() fills both places in one pass, so a percent sign in the directory is
// not taken for a place marker. The directory is put in single quotes and so must not contain one.
bool sh(const QString &dir, const QString &command)
{
    return vrtest::runTool(QStringLiteral("/bin/sh"),
               { QStringLiteral("-c"), QStringLiteral("cd '%1' && %2").arg(dir, command) })
        == 0;
}

// Makes the folder object whose class fits the path, then ties it to the archive by an id list
// built from that path. The path must be one that archiveFolderClass has a class for, since the
// result is dereferenced at once.
ComPtr<IShellFolder> openFolder(const QString &path)
{
    ComPtr<IShellFolder> folder;
    com::ClassRegistry::instance().createInstance(*archiveFolderClass(path), IID_IShellFolder, folder);
    ComPtr<IPersistFolder> persist;
    folder.queryInterface(IID_IPersistFolder, persist);
    const IdList list = listFromPath(QFile::encodeName(path));
    // An object without IPersistFolder and one that refuses the archive both give an empty
    // pointer, which show() turns into a failed assertion. A folder that was not initialized is
    // never handed out.
    if (!persist || failed(persist->Initialize(list.data())))
        return {};
    return folder;
}

// Holds all that one opened archive needs and takes it down when the test's block ends, also when
// an assertion leaves the test early. The window and list pointers are only borrowed from the
// view.
struct Shown
{
    ComPtr<IShellFolder> folder;
    ComPtr<IShellView> view;
    TestBrowser *browser = nullptr;
    QWidget *window = nullptr;
    QTreeView *list = nullptr;
    CArchiveShellView *archiveView() const { return static_cast<CArchiveShellView *>(view.get()); }
    ~Shown()
    {
        // The order matters: the window goes while its view still exists, then the view and the
        // folder are released, and the browser comes last because the view was given a plain
        // pointer to it. Each step tolerates a show() that stopped halfway.
        if (view)
            view->DestroyViewWindow();
        view.reset();
        folder.reset();
        if (browser)
            browser->Release();
    }
};

// Opens an archive in a view of the given mode and fills in the caller's Shown. An ASSERT failure
// here returns from this function only, not from the test, so callers check the list or the window
// again before they use it.
void show(Shown &s, const QString &path, u32 mode = 4)
{
    s.folder = openFolder(path);
    ASSERT_TRUE(s.folder);
    void *p = nullptr;
    ASSERT_EQ(s.folder->CreateViewObject(nullptr, IID_IShellView, &p), S_OK);
    // CreateViewObject hands over a reference with the pointer. adopt() takes that one over
    // instead of adding another, which would keep the view alive for good.
    s.view = ComPtr<IShellView>::adopt(static_cast<IShellView *>(p));
    s.browser = new TestBrowser();
    FolderSettings fs;
    fs.viewMode = mode;
    ASSERT_EQ(s.view->CreateViewWindow(nullptr, fs, s.browser, QRect(0, 0, 880, 480), &s.window), S_OK);
    ASSERT_TRUE(s.window);
    s.browser->window.show();
    // The list is looked up by its control id and its widget type. In a mode that shows icons the
    // same id belongs to a QListView, so this pointer stays null there.
    s.list = s.window->findChild<QTreeView *>(QStringLiteral("1000"));
}

// Reads the shown texts of one column from the model, top to bottom, so the result also tells the
// current sort order. An empty list gives an empty result.
QStringList columnTexts(QTreeView *list, int column)
{
    QStringList out;
    for (int r = 0; r < list->model()->rowCount(); ++r)
        out << list->model()->index(r, column).data().toString();
    return out;
}

// Gives each test a fresh temporary directory with the same small tree in it. The archives are
// written beside src, through "../", so an archive never packs itself.
class ArchiveViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Sets comma grouping by three digits before a view makes any text, so the size texts the
        // tests expect do not hang on a setting from elsewhere.
        SetThousandsFormat(QLatin1Char(','), 3);
        src = tmp.file(QStringLiteral("src"));
        QDir().mkpath(src + QStringLiteral("/docs"));
        // The sizes 10, 4000 and 9000 run against the alphabet: by name the files are big, mid,
        // small, by size small, mid, big. A sort by the wrong column therefore shows.
        vrtest::writeFileBytes(src + QStringLiteral("/small.txt"), QByteArray(10, 's'));
        vrtest::writeFileBytes(src + QStringLiteral("/big.bin"), QByteArray(9000, 'b'));
        vrtest::writeFileBytes(src + QStringLiteral("/mid.dat"), QByteArray(4000, 'm'));
        vrtest::writeFileBytes(src + QStringLiteral("/docs/in.txt"), "in\n");
    }
    vrtest::TempDir tmp;
    QString src;
};

TEST_F(ArchiveViewTest, SevenColumnsSortedBySizeUpThenDown)
{
    // The -0 switch stores the members without compression, which is what the Method column is
    // checked for below. docs/in.txt is packed too but lies one level down, so the view shows four
    // rows.
    ASSERT_TRUE(sh(src, QStringLiteral("zip -qr -0 ../v.zip small.txt big.bin mid.dat docs")));
    Shown s;
    show(s, tmp.file(QStringLiteral("v.zip")));
    ASSERT_TRUE(s.list);
    QStringList titles;
    for (int c = 0; c < 7; ++c)
        titles << s.list->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titles,
        (QStringList { QStringLiteral("Name"), QStringLiteral("Size"), QStringLiteral("Type"),
            QStringLiteral("Modified"), QStringLiteral("Comp.Ratio"), QStringLiteral("Method"),
            QStringLiteral("Attributes") }));
    EXPECT_EQ(columnTexts(s.list, 0).first(), QStringLiteral("docs")) << "folders first";
    // A point five pixels inside the Size title, in the coordinates of the header's viewport,
    // which is the widget that receives the clicks.
    const int sizeX = s.list->header()->sectionViewportPosition(1) + 5;
    QTest::mouseClick(s.list->header()->viewport(), Qt::LeftButton, {}, QPoint(sizeX, 5));
    EXPECT_EQ(columnTexts(s.list, 0),
        (QStringList { QStringLiteral("docs"), QStringLiteral("small.txt"), QStringLiteral("mid.dat"),
            QStringLiteral("big.bin") }));
    // A second click on the same title turns the order round. The folder still comes first, so the
    // result is not simply the former list read backwards.
    QTest::mouseClick(s.list->header()->viewport(), Qt::LeftButton, {}, QPoint(sizeX, 5));
    EXPECT_TRUE(s.archiveView()->descending());
    EXPECT_EQ(columnTexts(s.list, 0),
        (QStringList { QStringLiteral("docs"), QStringLiteral("big.bin"), QStringLiteral("mid.dat"),
            QStringLiteral("small.txt") }));
    // Column 1 is already the sort column and is in descending order. A second header click would
    // toggle it, but this call has to end up ascending whatever the order was.
    s.archiveView()->SortByColumn(1, false);
    EXPECT_FALSE(s.archiveView()->descending()) << "a menu choice sorts ascending again";
    // Row 0 is the folder docs, so row 1 is the smallest file, small.txt with its 10 bytes.
    EXPECT_EQ(columnTexts(s.list, 1).at(1), QStringLiteral("10 bytes")) << "as the desktop's lists give it";
    EXPECT_EQ(columnTexts(s.list, 5).at(1), QStringLiteral("Stored"));
    // A picture is saved only when the variable names a file for it; the outcome of the test
    // doesn't depend on it.
    if (!qEnvironmentVariableIsEmpty("VR_ARCHIVE_SHOT"))
        s.browser->window.grab().save(qEnvironmentVariable("VR_ARCHIVE_SHOT"));
}

TEST_F(ArchiveViewTest, StatusTextsFollowTheSelection)
{
    // One member of 2048 bytes stored at ratio 50: made by hand, as no tool
    // gives that ratio exactly.
    ASSERT_TRUE(sh(src, QStringLiteral("zip -qr -0 ../st.zip small.txt big.bin docs")));
    Shown s;
    show(s, tmp.file(QStringLiteral("st.zip")));
    ASSERT_TRUE(s.list);
    EXPECT_EQ(s.browser->status.edges, (QList<int> { 144, -1 }));
    // The count covers the rows of the shown folder: small.txt, big.bin and docs. The file inside
    // docs is not counted.
    EXPECT_EQ(s.browser->status.parts[0], QStringLiteral("3 object(s)"));
    ArchiveItem::Fields f;
    // A size of 2048 at ratio 50 gives 1024 compressed bytes, hence "2.00kB" and "1.00kB" when
    // only this row is selected.
    f.size = 2048;
    f.ratio = 50;
    const int row = s.archiveView()->InsertRow(ArchiveItem::make("half.bin", f), false);
    ASSERT_GE(row, 0);
    // The Rows flag widens the selection from one cell to the whole row. The status texts are
    // compared straight afterwards without running the event loop, so the view has to update them
    // while the selection changes.
    s.list->selectionModel()->select(
        s.list->model()->index(row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    EXPECT_EQ(s.browser->status.parts[0], QStringLiteral("1 object(s) selected"));
    EXPECT_EQ(s.browser->status.parts[1], QStringLiteral("Size: 2.00kB (Compressed size: 1.00kB)"));
    s.list->selectionModel()->clearSelection();
    EXPECT_EQ(s.browser->status.parts[0], QStringLiteral("4 object(s)"));
    // With nothing selected the sums cover all rows. Sizes: 10 + 9000 + 2048 = 11058 bytes, or
    // 10.799 kB; compressed: 10 + 9000 + 1024 = 10034 bytes, or 9.799 kB. The expected texts are
    // cut to three digits, not rounded, hence 10.7 and 9.79.
    EXPECT_EQ(s.browser->status.parts[1], QStringLiteral("Size: 10.7kB (Compressed size: 9.79kB)"));
}

TEST_F(ArchiveViewTest, ColoursLabelEditingAndSameNames)
{
    vrtest::writeFileBytes(src + QStringLiteral("/a.txt"), "lower\n");
    QDir().mkpath(src + QStringLiteral("/up"));
    vrtest::writeFileBytes(src + QStringLiteral("/up/A.TXT"), "upper\n");
    // The second zip runs inside "up", so A.TXT is stored without a directory and lands beside
    // a.txt. Keeping the two files in different directories also works where the file system
    // ignores case.
    ASSERT_TRUE(
        sh(src, QStringLiteral("zip -q ../cases.zip a.txt && cd up && zip -q ../../cases.zip A.TXT")));
    ASSERT_TRUE(sh(src, QStringLiteral("zip -q ../c.zip a.txt small.txt")));
    // The JAR is a byte copy of the ZIP, so a difference in behaviour between the two can come
    // from the file name only.
    QFile::copy(tmp.file(QStringLiteral("c.zip")), tmp.file(QStringLiteral("c.jar")));
    ASSERT_TRUE(sh(src, QStringLiteral("jlha -aq ../c.lzh a.txt")));
    {
        // The engine takes names that differ in case for duplicates: the
        // question comes once, No keeps the archive view-only.
        QStringList asked;
        // Answers message boxes with No and notes their texts while it is in scope. It has to be
        // set up before show(), because the question comes while the archive is opened, and it
        // outlives the view, which is declared after it.
        pf::ui::ModalResponderScope answer([&](const pf::ui::ModalRequest &r) {
            asked << r.text;
            return pf::ui::IDNO;
        });
        Shown s;
        show(s, tmp.file(QStringLiteral("cases.zip")));
        ASSERT_TRUE(s.list);
        EXPECT_EQ(s.list->model()->rowCount(), 2) << "a.txt and A.TXT are both shown";
        EXPECT_EQ(asked.size(), 1);
        EXPECT_FALSE(s.list->model()->flags(s.list->model()->index(0, 0)) & Qt::ItemIsEditable);
    }
    {
        Shown s;
        show(s, tmp.file(QStringLiteral("c.zip")));
        ASSERT_TRUE(s.list);
        EXPECT_EQ(s.list->palette().color(QPalette::Base), QColor(0xFF, 0xFF, 0xE0));
        EXPECT_TRUE(s.list->model()->flags(s.list->model()->index(0, 0)) & Qt::ItemIsEditable);
    }
    {
        Shown s;
        show(s, tmp.file(QStringLiteral("c.jar")));
        EXPECT_FALSE(s.list->model()->flags(s.list->model()->index(0, 0)) & Qt::ItemIsEditable)
            << "no label editing in a JAR";
    }
    {
        // The write permission is taken away before the view opens, so the archive is read-only
        // from the start. It is given back at the end of the block.
        QFile::setPermissions(tmp.file(QStringLiteral("c.zip")), QFile::ReadOwner);
        Shown s;
        show(s, tmp.file(QStringLiteral("c.zip")));
        EXPECT_FALSE(s.list->model()->flags(s.list->model()->index(0, 0)) & Qt::ItemIsEditable)
            << "no label editing in a read-only ZIP";
        QFile::setPermissions(tmp.file(QStringLiteral("c.zip")), QFile::ReadOwner | QFile::WriteOwner);
    }
    {
        Shown s;
        show(s, tmp.file(QStringLiteral("c.lzh")));
        EXPECT_EQ(s.list->palette().color(QPalette::Base), QColor(0xDF, 0xF0, 0xF5)) << "the LZH colour";
        // The value -2 drops the archive's own colour, and the list returns to the base colour of
        // the application's palette.
        s.archiveView()->SetBkColor(-2);
        EXPECT_EQ(s.list->palette().color(QPalette::Base), QApplication::palette().color(QPalette::Base));
    }
    QFile::copy(vrtest::dataFile(QStringLiteral("rar/plain.rar")), tmp.file(QStringLiteral("p.rar")));
    {
        Shown s;
        show(s, tmp.file(QStringLiteral("p.rar")));
        // Without a row, index (0, 0) would be invalid and the missing edit flag below would prove
        // nothing.
        ASSERT_GT(s.list->model()->rowCount(), 0);
        EXPECT_FALSE(s.list->model()->flags(s.list->model()->index(0, 0)) & Qt::ItemIsEditable)
            << "no label editing in a RAR";
    }
}

TEST_F(ArchiveViewTest, ViewModesAndIcons)
{
    ASSERT_TRUE(sh(src, QStringLiteral("zip -qr ../m.zip small.txt docs")));
    Shown s;
    // In this mode s.list stays null, since show() looks for a tree view. The test goes through
    // s.window instead.
    show(s, tmp.file(QStringLiteral("m.zip")), 5);
    FolderSettings fs;
    s.view->GetCurrentInfo(&fs);
    EXPECT_EQ(fs.viewMode, 1u) << "mode 5 starts with large icons";
    EXPECT_TRUE(s.window->findChild<QListView *>(QStringLiteral("1000")));
    ComPtr<IShellFolder> f = s.folder;
    // The item is built from a name alone, and the archive has no such member: the icon is worked
    // out from the item, not looked up in the archive.
    const IdList item = ArchiveItem::make("report.txt", {});
    const u8 *one[] = { item.data() };
    void *p = nullptr;
    ASSERT_EQ(f->GetUIObjectOf(nullptr, 1, one, IID_IExtractIconA, &p), S_OK);
    auto icon = ComPtr<IExtractIconA>::adopt(static_cast<IExtractIconA *>(p));
    QString location;
    int index = -1;
    u32 flags = 0;
    EXPECT_EQ(icon->GetIconLocation(0, &location, &index, &flags), S_OK);
    // The location is a fixed prefix and the extension in capitals, so "report.txt" gives
    // "ZIPVIEW::.TXT". NOTFILENAME tells the caller not to open that text as a file, and PERCLASS
    // that files of one type share the icon.
    EXPECT_EQ(location, QStringLiteral("ZIPVIEW::.TXT"));
    EXPECT_EQ(flags, gil::NOTFILENAME | gil::PERCLASS);
    // For an extension with no known type the icon object is still handed out. The refusal comes
    // only when its location is asked for.
    const IdList odd = ArchiveItem::make("notes.qz7vq", {});
    const u8 *two[] = { odd.data() };
    ASSERT_EQ(f->GetUIObjectOf(nullptr, 1, two, IID_IExtractIconA, &p), S_OK);
    auto oddIcon = ComPtr<IExtractIconA>::adopt(static_cast<IExtractIconA *>(p));
    EXPECT_EQ(oddIcon->GetIconLocation(0, &location, &index, &flags), E_UNEXPECTED);
}

TEST_F(ArchiveViewTest, MenusMergeAtActivationWithASortEntryPerColumn)
{
    ASSERT_TRUE(sh(src, QStringLiteral("zip -qr ../m.zip small.txt docs && tar cf ../m.tar small.txt docs")));
    struct Row
    {
        const char *archive;
        bool editable; // Cut, Copy and Paste stay in the Edit menu
    } rows[] = { { "m.zip", true }, { "m.tar", false } };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.archive);
        Shown s;
        show(s, tmp.file(QString::fromLatin1(r.archive)));
        ASSERT_TRUE(s.list);
        // Set after the view exists, which is soon enough because the view asks for the menus at
        // activation and not at creation. The null merged menu below confirms that.
        s.browser->groups = true;
        CArchiveShellView *view = s.archiveView();
        EXPECT_EQ(view->mergedMenu(), nullptr);
        ASSERT_EQ(view->UIActivate(2), S_OK);
        pf::ui::Menu *merged = view->mergedMenu();
        ASSERT_TRUE(merged);
        pf::ui::Menu *viewMenu = pf::ui::GetSubMenuByCommand(merged, menugroup::VIEW);
        ASSERT_TRUE(viewMenu);
        QStringList sortEntries;
        // A sort entry's id is 256 plus its column: 256 is Name, 257 Size, 262 Attributes. Walking
        // the whole range up to 287 and keeping what is found also catches an entry too many, not
        // just a missing one.
        for (u32 id = 256; id <= 287; ++id) {
            pf::ui::Menu *holder = nullptr;
            int pos = -1;
            // The entry may sit in a submenu, so findCommand returns the menu that holds it, and
            // the position counts within that menu. The text has to be read from the holder, not
            // from viewMenu.
            if (viewMenu->findCommand(id, &holder, &pos))
                sortEntries << holder->itemAt(pos)->text;
        }
        EXPECT_EQ(sortEntries,
            (QStringList { QStringLiteral("by Name"), QStringLiteral("by Size"), QStringLiteral("by Type"),
                QStringLiteral("by Modified"), QStringLiteral("by Comp.Ratio"), QStringLiteral("by Method"),
                QStringLiteral("by Attributes") }));
        // 257 is 256 + 1, the Size column, and the sentence is made from that column's title. With
        // the second argument true, the same command has no text.
        EXPECT_EQ(view->HelpText(257, false), QStringLiteral("Sorts items in the window by Size."));
        EXPECT_TRUE(view->HelpText(257, true).isEmpty());
        pf::ui::Menu *edit = pf::ui::GetSubMenuByCommand(merged, menugroup::EDIT);
        ASSERT_TRUE(edit);
        // Both entries must exist for both archives. For the TAR they are greyed, not taken out,
        // so the comparison is on the flag and not on whether the entry is found.
        for (u32 id : { 28696u, 28697u }) {
            pf::ui::Menu *holder = nullptr;
            int pos = -1;
            ASSERT_TRUE(edit->findCommand(id, &holder, &pos)) << id;
            EXPECT_EQ((holder->itemAt(pos)->flags & pf::ui::mf::GRAYED) == 0, r.editable) << id;
        }
        // Focus lost, then no activation: the merged menus go away.
        EXPECT_EQ(view->UIActivate(1), S_OK);
        EXPECT_TRUE(view->mergedMenu());
        EXPECT_EQ(view->UIActivate(0), S_OK);
        EXPECT_EQ(view->mergedMenu(), nullptr);
        EXPECT_EQ(view->UIActivate(3), E_INVALIDARG);
    }
}

TEST_F(ArchiveViewTest, OnlyArchivesNamedZipTakeDrops)
{
    // All three files have the same bytes, so only the name can decide. E.ZIP shows that the
    // extension is compared without regard to case.
    ASSERT_TRUE(
        sh(src, QStringLiteral("zip -q ../d.zip small.txt && cp ../d.zip ../E.ZIP && cp ../d.zip ../d.jar")));
    struct Row
    {
        const char *archive;
        bool drops;
    } rows[] = { { "d.zip", true }, { "E.ZIP", true }, { "d.jar", false } };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.archive);
        Shown s;
        show(s, tmp.file(QString::fromLatin1(r.archive)));
        ASSERT_TRUE(s.window);
        // The view's answer and the widget's flag have to agree: Qt delivers no drag events to a
        // widget that doesn't accept drops, whatever the view says.
        EXPECT_EQ(s.archiveView()->acceptsDrops(), r.drops);
        EXPECT_EQ(s.window->acceptDrops(), r.drops);
    }
}

TEST_F(ArchiveViewTest, ADragOverAFolderHighlightsItAndTheDropLandsInIt)
{
    ASSERT_TRUE(sh(src, QStringLiteral("zip -qr ../h.zip small.txt docs")));
    vrtest::writeFileBytes(tmp.file(QStringLiteral("dropped.txt")), "dropped\n");
    Shown s;
    show(s, tmp.file(QStringLiteral("h.zip")), 4);
    ASSERT_TRUE(s.list);
    // Lets pending layout work finish, so that the row rectangles used for the drag points are the
    // real ones.
    QApplication::processEvents();
    // The target is registered for the view's window, not for the list inside it. The cast does
    // not check the type; it holds because an archive view registers its own target.
    auto *target = static_cast<CArchiveDropTarget *>(pf::dnd::registeredDropTarget(s.window));
    ASSERT_TRUE(target);
    const QStringList names = columnTexts(s.list, 0);
    const int docsRow = int(names.indexOf(QStringLiteral("docs")));
    const int fileRow = int(names.indexOf(QStringLiteral("small.txt")));
    ASSERT_GE(docsRow, 0);
    ASSERT_GE(fileRow, 0);
    // The centre of a row's first cell in screen coordinates, which is what the drop target is
    // given. It maps from the viewport, since visualRect counts from there and not from the header
    // above it.
    auto screenOf = [&](int row) {
        return s.list->viewport()->mapToGlobal(s.list->visualRect(s.list->model()->index(row, 0)).center());
    };
    auto *data = new pf::dnd::DataObject;
    // The test's own hold on the data, given back with Release after the drop. The target can take
    // and drop its references in between without freeing the object.
    data->AddRef();
    // The block is a URI list: encoded file URLs, each ended by a carriage return and a line feed.
    data->setBlock(pf::dnd::cf::HDROP,
        QUrl::fromLocalFile(tmp.file(QStringLiteral("dropped.txt"))).toEncoded() + "\r\n");
    const u32 both = pf::dnd::DROPEFFECT_COPY | pf::dnd::DROPEFFECT_MOVE;
    // The effect goes in as what the source allows and comes back as what the target chose. It is
    // therefore set to both again before each call; otherwise the answer of one step would limit
    // the next.
    u32 effect = both;
    ASSERT_EQ(target->DragEnter(data, pf::dnd::MK_LBUTTON, screenOf(fileRow), &effect), S_OK);
    EXPECT_EQ(effect, pf::dnd::DROPEFFECT_COPY);
    EXPECT_EQ(s.archiveView()->dropItem(), -1) << "a member is no drop place";
    effect = both;
    // Moving onto the folder makes its row the drop item and sets the highlight in the model.
    // Moving back to the file has to undo both, or two rows could look like the drop place in
    // turn.
    target->DragOver(pf::dnd::MK_LBUTTON, screenOf(docsRow), &effect);
    EXPECT_EQ(s.archiveView()->dropItem(), docsRow);
    auto *model = static_cast<ArchiveRowModel *>(s.list->model());
    EXPECT_TRUE(model->rowState(docsRow) & ArchiveRowModel::kStateDropHilited);
    effect = both;
    target->DragOver(pf::dnd::MK_LBUTTON, screenOf(fileRow), &effect);
    EXPECT_EQ(s.archiveView()->dropItem(), -1);
    EXPECT_FALSE(model->rowState(docsRow) & ArchiveRowModel::kStateDropHilited);
    effect = both;
    target->DragOver(pf::dnd::MK_LBUTTON, screenOf(docsRow), &effect);
    effect = both;
    // The drop uses the row under the pointer and then clears the drop item, so no highlight is
    // left behind.
    EXPECT_EQ(target->Drop(data, pf::dnd::MK_LBUTTON, screenOf(docsRow), &effect), S_OK);
    EXPECT_EQ(s.archiveView()->dropItem(), -1);
    data->Release();
    QByteArray listing;
    vrtest::runTool(
        QStringLiteral("unzip"), { QStringLiteral("-Z1"), tmp.file(QStringLiteral("h.zip")) }, &listing);
    EXPECT_TRUE(listing.contains("docs/dropped.txt")) << listing.constData();
    // The listing has one member per line, so a line break right before the name means a member in
    // the archive's root. In "docs/dropped.txt" a slash stands there instead.
    EXPECT_FALSE(listing.contains("\ndropped.txt")) << "not into the folder the view shows";
}

// The host's own drag over the view (its icons): a right-button drop on the
// view's background is a move the host carries out, nothing is added; a
// left-button one, or one after the host's drag ended, drops as before.
TEST_F(ArchiveViewTest, TheHostsOwnRightButtonDragOnTheBackgroundAddsNothing)
{
    ASSERT_TRUE(sh(src, QStringLiteral("zip -qr ../g.zip small.txt docs")));
    const QString zip = tmp.file(QStringLiteral("g.zip"));
    vrtest::writeFileBytes(tmp.file(QStringLiteral("icon.txt")), "icon\n");
    Shown s;
    show(s, zip, 4);
    ASSERT_TRUE(s.list);
    QApplication::processEvents();
    auto *target = static_cast<CArchiveDropTarget *>(pf::dnd::registeredDropTarget(s.window));
    ASSERT_TRUE(target);
    // Five pixels in from the bottom right corner of the viewport, well below the two rows, so no
    // item lies under the point.
    const QPoint background
        = s.list->viewport()->mapToGlobal(s.list->viewport()->rect().bottomRight() - QPoint(5, 5));
    // Reads the member names from the file on disk each time it is called, so it tells what was
    // really written and not what the view shows.
    auto listing = [&] {
        QByteArray out;
        vrtest::runTool(QStringLiteral("unzip"), { QStringLiteral("-Z1"), zip }, &out);
        return out;
    };
    auto *data = new pf::dnd::DataObject;
    data->AddRef();
    data->setBlock(
        pf::dnd::cf::HDROP, QUrl::fromLocalFile(tmp.file(QStringLiteral("icon.txt"))).toEncoded() + "\r\n");
    const u32 both = pf::dnd::DROPEFFECT_COPY | pf::dnd::DROPEFFECT_MOVE;
    // One full drag with the given mouse button: enter, then drop at the same point. The allowed
    // effects are set again before each call because the target overwrites them; the chosen one is
    // left for the caller.
    auto drop = [&](u32 keys, u32 *effect) {
        *effect = both;
        EXPECT_EQ(target->DragEnter(data, keys, background, effect), S_OK);
        *effect = both;
        return target->Drop(data, keys, background, effect);
    };

    EXPECT_EQ(s.archiveView()->hostDrag(true), 0x20000001u);
    u32 effect = 0;
    EXPECT_EQ(drop(pf::dnd::MK_RBUTTON, &effect), S_OK);
    // The target answers "move" so that the host moves its icon. The file itself must neither
    // enter the archive nor disappear, which the next two checks show.
    EXPECT_EQ(effect, pf::dnd::DROPEFFECT_MOVE);
    EXPECT_FALSE(listing().contains("icon.txt")) << listing().constData();
    EXPECT_TRUE(QFileInfo::exists(tmp.file(QStringLiteral("icon.txt"))));
    EXPECT_EQ(s.archiveView()->hostDrag(false), 0u);

    // The host's drag has been ended by now, and the same data at the same point is added to the
    // archive.
    EXPECT_EQ(drop(pf::dnd::MK_LBUTTON, &effect), S_OK);
    EXPECT_TRUE(listing().contains("icon.txt")) << listing().constData();
    data->Release();
}

TEST_F(ArchiveViewTest, CutMarksLastUntilTheClipboardChanges)
{
    ASSERT_TRUE(sh(src, QStringLiteral("zip -qr ../c.zip small.txt big.bin mid.dat")));
    Shown s;
    show(s, tmp.file(QStringLiteral("c.zip")));
    ASSERT_TRUE(s.list);
    auto *model = static_cast<ArchiveRowModel *>(s.list->model());
    // Stands for the data a cut puts on the clipboard. It is set before the view starts to watch,
    // so it must not count as a foreign change when its signal arrives.
    QGuiApplication::clipboard()->setText(QStringLiteral("cut items"));
    // Select without Clear adds to the selection, so rows 0 and 2 end up selected with row 1
    // between them left out.
    s.list->selectionModel()->select(
        model->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    s.list->selectionModel()->select(
        model->index(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // Marks the selected rows as cut and starts watching the clipboard. The event loop then runs
    // once, to give a change notice still on its way the chance to wipe the marks wrongly.
    s.archiveView()->EnterClipboardChain();
    QApplication::processEvents();
    auto cut = [&](int row) { return (model->rowState(row) & ArchiveRowModel::kStateCut) != 0; };
    EXPECT_TRUE(cut(0));
    EXPECT_FALSE(cut(1));
    EXPECT_TRUE(cut(2));
    EXPECT_TRUE(s.archiveView()->inClipboardChain()) << "the cut's own clipboard data keeps the marks";
    // New content from elsewhere makes the cut void: the marks go, and the view stops watching.
    QGuiApplication::clipboard()->setText(QStringLiteral("something else"));
    QApplication::processEvents();
    EXPECT_FALSE(cut(0));
    EXPECT_FALSE(cut(2));
    EXPECT_FALSE(s.archiveView()->inClipboardChain());
}

// The Edit menu's keys reach the view: Ctrl+C puts the members on the
// clipboard as the archive's data (not the list's text of a name), and the
// host's shortcuts are asked to leave the key alone.
TEST_F(ArchiveViewTest, CtrlCCopiesTheSelectedMembers)
{
    ASSERT_TRUE(sh(src, QStringLiteral("zip -qr ../k.zip small.txt big.bin")));
    Shown s;
    show(s, tmp.file(QStringLiteral("k.zip")));
    ASSERT_TRUE(s.list);
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    s.list->selectionModel()->select(
        s.list->model()->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // Qt sends this event before it tries shortcuts, and a widget that accepts it gets the key as
    // a normal press. The ignore() makes the event start out unaccepted, so that acceptance can
    // only come from the view's handling.
    QKeyEvent override(QEvent::ShortcutOverride, Qt::Key_C, Qt::ControlModifier);
    override.ignore();
    QApplication::sendEvent(s.list, &override);
    EXPECT_TRUE(override.isAccepted());
    // The text is the control character a keyboard sends for Ctrl+C; Ctrl+V further down has its
    // own, 0x16.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier, QStringLiteral("\x03"));
    QApplication::sendEvent(s.list, &press);
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    // The MIME name is a fixed prefix followed by the format's name with underscores for spaces:
    // "Velunor Archive HDROP Format" becomes "Velunor_Archive_HDROP_Format".
    EXPECT_TRUE(data->hasFormat(QStringLiteral("application/x-velunor-Velunor_Archive_HDROP_Format")))
        << data->formats().join(QLatin1Char(' ')).toStdString();
    EXPECT_NE(data->text(), QStringLiteral("before"));
    // What a paste reads of it: the archive's member list.
    const pf::u32 hdrop = pf::dnd::registerFormat(QStringLiteral("Velunor Archive HDROP Format"));
    EXPECT_TRUE(pf::dnd::systemClipboard().hasFormat(hdrop));
    EXPECT_FALSE(pf::dnd::systemClipboard().data(hdrop).isEmpty());
}

// What Ctrl+V or a drop adds to the archive is in the list at once, without
// a refresh: the view follows its document.
TEST_F(ArchiveViewTest, AFilePastedOrDroppedIntoTheViewIsListedAtOnce)
{
    ASSERT_TRUE(sh(src, QStringLiteral("zip -q ../p.zip small.txt")));
    vrtest::writeFileBytes(tmp.file(QStringLiteral("pasted.txt")), "pasted\n");
    vrtest::writeFileBytes(tmp.file(QStringLiteral("dropped.txt")), "dropped\n");
    Shown s;
    show(s, tmp.file(QStringLiteral("p.zip")));
    ASSERT_TRUE(s.list);
    ASSERT_EQ(columnTexts(s.list, 0), QStringList { QStringLiteral("small.txt") });
    // The clipboard takes ownership of the data object in setMimeData, so it must be made with new
    // and not deleted here.
    auto *mime = new QMimeData;
    mime->setUrls({ QUrl::fromLocalFile(tmp.file(QStringLiteral("pasted.txt"))) });
    QGuiApplication::clipboard()->setMimeData(mime);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
    QApplication::sendEvent(s.list, &press);
    // The new row is waited for and not expected on return from sendEvent, so the paste may finish
    // in the event loop.
    EXPECT_TRUE(vrtest::waitUntil([&] {
        return columnTexts(s.list, 0).contains(QStringLiteral("pasted.txt"));
    })) << columnTexts(s.list, 0).join(QLatin1Char(' ')).toStdString();

    auto *target = static_cast<CArchiveDropTarget *>(pf::dnd::registeredDropTarget(s.window));
    ASSERT_TRUE(target);
    // A point below the rows, so the file goes into the shown folder and not into an item.
    const QPoint background
        = s.list->viewport()->mapToGlobal(s.list->viewport()->rect().bottomRight() - QPoint(5, 5));
    auto *data = new pf::dnd::DataObject;
    data->AddRef();
    data->setBlock(pf::dnd::cf::HDROP,
        QUrl::fromLocalFile(tmp.file(QStringLiteral("dropped.txt"))).toEncoded() + "\r\n");
    u32 effect = pf::dnd::DROPEFFECT_COPY;
    EXPECT_EQ(target->DragEnter(data, pf::dnd::MK_LBUTTON, background, &effect), S_OK);
    effect = pf::dnd::DROPEFFECT_COPY;
    EXPECT_EQ(target->Drop(data, pf::dnd::MK_LBUTTON, background, &effect), S_OK);
    data->Release();
    EXPECT_TRUE(vrtest::waitUntil([&] {
        return columnTexts(s.list, 0).contains(QStringLiteral("dropped.txt"));
    })) << columnTexts(s.list, 0).join(QLatin1Char(' ')).toStdString();
}

// A rename and a new folder show in the view at once and reach the host's
// change callback: the old and the new item, the new folder's list.
TEST_F(ArchiveViewTest, ARenamedMemberAndANewFolderShowAtOnceAndTheHostHearsOfThem)
{
    InstallArchiveUi();
    ASSERT_TRUE(sh(src, QStringLiteral("zip -q ../r.zip small.txt mid.dat")));
    Shown s;
    show(s, tmp.file(QStringLiteral("r.zip")));
    ASSERT_TRUE(s.list);
    // Keeps the last notice only: a second event would overwrite the first, so the checks also
    // fail if something else is reported after the change.
    struct Heard
    {
        u32 event = 0;
        QByteArray first, second;
    } heard;
    // The plus sign turns the lambda into a plain function pointer, which gives registering and
    // unregistering the same value to match. As such a lambda can't capture, the record comes in
    // through the context pointer.
    auto callback = +[](u32 event, const u8 *list1, const u8 *list2, void *context) {
        auto *h = static_cast<Heard *>(context);
        h->event = event;
        // Either list may be null. Only the last item's name is kept, which is the changed entry
        // itself, without the path that leads to it.
        h->first = list1 ? ArchiveItem::name(lastItem(list1)).toByteArray() : QByteArray();
        h->second = list2 ? ArchiveItem::name(lastItem(list2)).toByteArray() : QByteArray();
    };
    ArchiveModule::registerCallback(callback, &heard);
    auto *model = static_cast<ArchiveRowModel *>(s.list->model());
    int row = -1;
    // The row is looked up by name, because its position depends on the sort order.
    for (int r = 0; r < model->rowCount(); ++r)
        if (ArchiveItem::name(model->item(r)) == QByteArrayView("small.txt"))
            row = r;
    ASSERT_GE(row, 0);
    // A copy of the item, since the rename changes the very row the pointer leads into.
    const IdList item = IdList::copyOf(model->item(row));
    EXPECT_EQ(s.folder->SetNameOf(nullptr, item.data(), QStringLiteral("tiny.txt"), 0, nullptr), S_OK);
    // Taken off before the checks, so that nothing later can write into the local record.
    ArchiveModule::unregisterCallback(callback);
    // The new name is also sorted in: "tiny.txt" comes after "mid.dat".
    EXPECT_EQ(
        columnTexts(s.list, 0), (QStringList { QStringLiteral("mid.dat"), QStringLiteral("tiny.txt") }));
    vrtest::saveScreenshot(s.browser->window, QStringLiteral("archive-view-renamed.png"));
    // The same event serves files too: small.txt is a plain member, yet its renaming is reported
    // as RENAMEFOLDER.
    EXPECT_EQ(heard.event, shcne::RENAMEFOLDER);
    EXPECT_EQ(heard.first, QByteArray("small.txt"));
    EXPECT_EQ(heard.second, QByteArray("tiny.txt"));

    // A new folder too: the host hears of it with the folder's own list.
    heard = {};
    ArchiveModule::registerCallback(callback, &heard);
    ComPtr<IArchiveFolder> archive;
    ASSERT_EQ(s.folder.queryInterface(IID_IArchiveFolder, archive), S_OK);
    EXPECT_EQ(archive->NewFolder(nullptr, QStringLiteral("fresh")), S_OK);
    ArchiveModule::unregisterCallback(callback);
    EXPECT_EQ(heard.event, shcne::MKDIR);
    EXPECT_EQ(heard.first, QByteArray("fresh"));
    // Creating a folder concerns one item only, so the second list is null and its name stays
    // empty.
    EXPECT_TRUE(heard.second.isEmpty());
    EXPECT_TRUE(columnTexts(s.list, 0).contains(QStringLiteral("fresh")));
}

// The notices a host sends to the view's window read the archive again:
// a member another program added shows after each of them, not before.
TEST_F(ArchiveViewTest, TheReloadNoticesReadTheArchiveAgain)
{
    InstallArchiveUi();
    const struct
    {
        const char *what;
        int type;
    } rows[] = {
        { "reload", QEvent::User + kArchiveViewReloadEvent },
        { "reload again", QEvent::User + kArchiveViewReloadAgainEvent },
        { "the monitor's notice", ArchiveModule::monitorNotifyEvent() },
    };
    int n = 0;
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        const QString zip = tmp.file(QStringLiteral("n%1.zip").arg(n++));
        ASSERT_TRUE(sh(src, QStringLiteral("zip -q '%1' small.txt").arg(zip)));
        Shown s;
        show(s, zip);
        ASSERT_TRUE(s.list);
        // The archive is changed behind the view's back. The event loop runs once before the next
        // check, to show that the list stays as it was until a notice comes.
        ASSERT_TRUE(sh(src, QStringLiteral("zip -q '%1' mid.dat").arg(zip)));
        QApplication::processEvents();
        EXPECT_EQ(columnTexts(s.list, 0), QStringList { QStringLiteral("small.txt") });
        QEvent notice(QEvent::Type(r.type));
        // sendEvent calls the window's handler directly, so the event may live on the stack and
        // the new list has to be there on return.
        QApplication::sendEvent(s.window, &notice);
        EXPECT_EQ(
            columnTexts(s.list, 0), (QStringList { QStringLiteral("mid.dat"), QStringLiteral("small.txt") }));
    }
    EXPECT_GT(ArchiveModule::monitorNotifyEvent(), int(QEvent::User)) << "a type of its own";
}

// A paste moves the files when an archive's cut or the drop effect says so
// (the effect decides when both are there) and then empties the clipboard.
TEST_F(ArchiveViewTest, APasteMovesWhatTheClipboardSaysAndEmptiesItAfterAMove)
{
    InstallArchiveUi();
    // Packs a number into four bytes, lowest first, independent of the machine's byte order: 5
    // becomes 05 00 00 00.
    const auto word = [](u32 v) {
        QByteArray b(4, '\0');
        for (int i = 0; i < 4; ++i)
            b[i] = char((v >> (8 * i)) & 0xFF);
        return b;
    };
    // Only an effect of exactly 2 moves the file; 3 allows a copy as well and so copies. The cut
    // flag counts only when no effect is given: in the last row it says move, but the effect 5
    // wins and the file stays.
    struct Row
    {
        const char *what;
        int effect; // -1: no "Preferred DropEffect"
        int cut; // -1: no private record
        bool moved;
    } rows[] = {
        { "no effect", -1, -1, false },
        { "effect copy", 1, -1, false },
        { "effect move", 2, -1, true },
        { "effect copy or move", 3, -1, false },
        { "an archive's cut", -1, 1, true },
        { "an archive's copy", -1, 0, false },
        { "the effect overrules the cut", 5, 1, false },
    };
    int n = 0;
    for (const Row &r : rows) {
        SCOPED_TRACE(r.what);
        const QString zip = tmp.file(QStringLiteral("p%1.zip").arg(n));
        // The counter goes up here and not in the line before, so an archive and its file share a
        // number: p0.zip goes with f0.txt.
        const QString file = tmp.file(QStringLiteral("f%1.txt").arg(n++));
        ASSERT_TRUE(sh(src, QStringLiteral("zip -q '%1' small.txt").arg(zip)));
        vrtest::writeFileBytes(file, "pasted\n");
        Shown s;
        show(s, zip);
        ASSERT_TRUE(s.list);
        auto *mime = new QMimeData;
        mime->setUrls({ QUrl::fromLocalFile(file) });
        // With -1 the format is left out altogether, which is a different case from a format that
        // holds zero.
        if (r.effect >= 0)
            mime->setData(
                pf::dnd::mimeTypeForName(QStringLiteral("Preferred DropEffect")), word(u32(r.effect)));
        // The record is the flag word, then the source archive and the member, each closed by two
        // NULs. The length must be given because the text contains NULs: 14 + 2 + 5 + 2 = 23.
        // Without it the array would end after the archive's name.
        if (r.cut >= 0)
            mime->setData(pf::dnd::mimeTypeForName(QStringLiteral("Velunor Archive Private")),
                word(u32(r.cut)) + QByteArray("/elsewhere.zip\0\0a.txt\0\0", 23));
        QGuiApplication::clipboard()->setMimeData(mime);
        ComPtr<IArchiveFolder> folder;
        ASSERT_EQ(s.folder.queryInterface(IID_IArchiveFolder, folder), S_OK);
        EXPECT_EQ(folder->PasteFromClipboard(nullptr), S_OK);
        // The member's arrival is waited for first; only then does it mean something whether the
        // source file still exists.
        EXPECT_TRUE(vrtest::waitUntil([&] {
            return columnTexts(s.list, 0).contains(QFileInfo(file).fileName());
        })) << columnTexts(s.list, 0).join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(QFileInfo::exists(file), !r.moved);
        const QMimeData *left = QGuiApplication::clipboard()->mimeData();
        // An emptied clipboard may give no data object at all or one without URLs; both count as
        // empty.
        EXPECT_EQ(left && left->hasUrls(), !r.moved) << "the clipboard is emptied after a move only";
    }
}

TEST(ArchiveDialogs, PromptsAndTheirOkButtons)
{
    CDecryptPasswordDialog d;
    d.file = QStringLiteral("secret.txt");
    d.archive = QStringLiteral("/data/x.zip");
    d.firstTry = true;
    // Fills the labels and sets the OK button from the fields above, so the fields must be set
    // first and prepare() called again after each change.
    d.prepare();
    // The controls are found by their ids: 1 is the OK button, 1028 the password field. OK starts
    // disabled because no password has been entered.
    auto *ok = d.findChild<QPushButton *>(QStringLiteral("1"));
    auto *edit = d.findChild<QLineEdit *>(QStringLiteral("1028"));
    ASSERT_TRUE(ok && edit);
    EXPECT_FALSE(ok->isEnabled());
    EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
    EXPECT_EQ(
        d.findChild<QLabel *>(QStringLiteral("1034"))->text(), QStringLiteral("Please enter password:"));
    EXPECT_EQ(d.findChild<QLabel *>(QStringLiteral("1020"))->text(), QStringLiteral("File secret.txt"));
    // Only the file name of the archive is shown: "/data/x.zip" becomes "x.zip".
    EXPECT_EQ(d.findChild<QLabel *>(QStringLiteral("1206"))->text(),
        QStringLiteral("in archive x.zip is encrypted."));
    QTest::keyClicks(edit, QStringLiteral("pw"));
    EXPECT_TRUE(ok->isEnabled());
    // The same dialog is prepared for a second round. Now firstTry selects the text for a wrong
    // password, and the password field brings its own value.
    d.firstTry = false;
    d.password = QStringLiteral("given");
    d.prepare();
    EXPECT_TRUE(ok->isEnabled()) << "a password from the caller enables OK";
    EXPECT_EQ(d.findChild<QLabel *>(QStringLiteral("1034"))->text(),
        QStringLiteral("Entered password is wrong. Please enter correct password:"));
    // The button closes the dialog with a result code of its own, by which the caller can tell
    // "skip all" from a plain cancel.
    d.findChild<QPushButton *>(QStringLiteral("1032"))->click();
    EXPECT_EQ(d.result(), int(CDecryptPasswordDialog::SkipAll));

    // This prompt needs no prepare(): its field and its disabled OK button are ready once it is
    // constructed.
    CPasswordPrompt prompt;
    auto *pok = prompt.findChild<QPushButton *>(QStringLiteral("1"));
    auto *pedit = prompt.findChild<QLineEdit *>(QStringLiteral("1147"));
    ASSERT_TRUE(pok && pedit);
    EXPECT_EQ(pedit->echoMode(), QLineEdit::Password);
    EXPECT_FALSE(pok->isEnabled());
    QTest::keyClicks(pedit, QStringLiteral("x"));
    EXPECT_TRUE(pok->isEnabled());
}

TEST(ArchiveDialogs, DuplicatesPairThreeSameNameEntries)
{
    ALEntryList list;
    // Constructing the entry with the list is what puts it in there. The mark is then 1 for an
    // entry that is kept, or -1 for one still waiting for a decision.
    auto add = [&](const char *name, int mark) {
        auto *e = new ALEntry(list, new ALFile(name), nullptr, nullptr);
        e->SetMarkState(short(mark));
        return e;
    };
    // Names are compared without regard to case, so all three are duplicates of each other. b is
    // the first entry marked -1 and is paired with a, which is marked 1; other.txt has no partner
    // and never comes up.
    ALEntry *a = add("dup.txt", 1);
    ALEntry *b = add("DUP.txt", -1);
    ALEntry *c = add("dup.txt", -1);
    add("other.txt", 1);
    ALTimeDate &when = a->m_storage->m_timeDate;
    when.m_year = 2003;
    when.m_month = 5;
    when.m_day = 17;
    when.m_hour = 14;
    // The minute 25 reads the same on a 12-hour and a 24-hour clock and is found nowhere in the
    // date, so the checks on the text below hold for different time formats.
    when.m_minute = 25;
    CDuplicateEntryDialog d(QStringLiteral("/x.zip"), list);
    ASSERT_TRUE(d.start());
    EXPECT_EQ(d.first(), b);
    EXPECT_EQ(d.second(), a);
    // The second entry's line names its date and then its time.
    const QString modified = d.findChild<QLabel *>(QStringLiteral("1024"))->text();
    EXPECT_TRUE(modified.startsWith(QStringLiteral("modified on "))) << modified.toStdString();
    EXPECT_TRUE(modified.contains(QStringLiteral("2003"))) << modified.toStdString();
    // Takes what follows the last comma and space, as the date may contain commas itself. If the
    // time came first, the year would turn up in this part and the check would fail.
    const QString time = modified.mid(modified.lastIndexOf(QStringLiteral(", ")) + 2);
    EXPECT_TRUE(time.contains(QStringLiteral("25")) && !time.contains(QStringLiteral("2003")))
        << modified.toStdString();
    d.findChild<QPushButton *>(QStringLiteral("1048"))->click(); // First: b goes
    EXPECT_EQ(b->GetMark(), 0);
    EXPECT_EQ(a->GetMark(), 1);
    // Once b is dropped with mark 0, the dialog goes on to the next entry marked -1, which is c. a
    // is still marked 1 and remains the partner.
    EXPECT_EQ(d.first(), c);
    EXPECT_EQ(d.second(), a) << "paired with an entry marked 1 now";
    d.findChild<QPushButton *>(QStringLiteral("1047"))->click(); // Second: a goes
    EXPECT_EQ(a->GetMark(), 0);
    // With a dropped, c takes over the mark 1 as the one entry kept of the three. No entry marked
    // -1 is left, so the dialog closes itself as accepted.
    EXPECT_EQ(c->GetMark(), 1);
    EXPECT_EQ(d.result(), int(QDialog::Accepted));

    ALEntryList lonely;
    auto *e = new ALEntry(lonely, new ALFile("alone.txt"), nullptr, nullptr);
    // The entry waits for a decision but has no other entry of its name to be compared with, so
    // start() has no pair to show.
    e->SetMarkState(-1);
    CDuplicateEntryDialog none(QStringLiteral("/y.zip"), lonely);
    EXPECT_FALSE(none.start()) << "no partner: ends with OK unseen";
}

} // namespace
