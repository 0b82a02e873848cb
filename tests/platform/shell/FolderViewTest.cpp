/*
 * Checks the folder view, its saved state record and the folder chooser against real files in
 * temporary directories. A view is bound to a path, given a stub browser that records what the
 * view asks of it, loaded by a reader that finishes later, and then driven by commands, key and
 * mouse events or change notifications. Because loading, row updates and editors arrive through
 * the event loop, the tests poll with waitUntil before they compare rows, selection or status.
 * Modal questions, the chooser dialog and the popup menu are answered by scoped callbacks, so
 * nothing waits for a user. One browser serves all the views a fixture test opens, so its counters
 * and saved state carry over from view to view.
 */
#include "tests/support/GTestQt.h"
#include "tests/support/TestFiles.h"
#include "tests/support/WaitFor.h"

#include "platform/com/ComPtr.h"
#include "platform/com/RefCounted.h"
#include "platform/shell/ICommDlgBrowser.h"
#include "platform/shell/IShellBrowser.h"
#include "platform/shell/ItemIds.h"
#include "platform/shell/Shell.h"
#include "platform/shell/notify/ChangeBus.h"
#include "platform/shell/views/BrowseForFolder.h"
#include "platform/shell/views/FolderModel.h"
#include "platform/shell/views/FolderView.h"
#include "platform/shell/views/state/ViewState.h"
#include "platform/storage/IStream.h"
#include "platform/storage/StorageTypes.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalResponder.h"
#include "platform/ui/menu/Menu.h"
#include "tests/support/ByteStream.h"
#include "tests/support/StubShellBrowser.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QThreadPool>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>

#include <fcntl.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace pf;
using namespace pf::shell;

namespace {

using vrtest::waitUntil;

// Builds the absolute item list of the path, hands it to the caller through `absolute`, and binds
// it from the desktop folder. The result code is dropped: `raw` starts out null, so a bind that
// writes nothing yields an empty pointer, which open() checks for.
ComPtr<IShellFolder> bindPath(const QString &path, IdList *absolute)
{
    *absolute = listFromPath(QFile::encodeName(path));
    // adopt takes over the reference desktopFolder() hands out instead of adding one, so the
    // folder is released when `desk` leaves scope.
    auto desk = ComPtr<IShellFolder>::adopt(desktopFolder());
    IShellFolder *raw = nullptr;
    desk->BindToObject(absolute->data(), IID_IShellFolder, reinterpret_cast<void **>(&raw));
    return ComPtr<IShellFolder>::adopt(raw);
}

// A browser that records calls and decides little itself: views write their status, menus,
// navigation requests and saved state into its fields, and the tests read them. The fields are
// never reset between views, so a test that opens several compares against a baseline or expects
// values to carry over.
class TestBrowser final : public vrtest::StubShellBrowser, public ICommDlgBrowser, public IBrowserStatusBar
{
public:
    // Counts only SELCHANGE notifications; OnStateChange answers S_OK to the other kinds without
    // recording them.
    int selChanges = 0;
    // The last main status text, whichever way it came: through SetStatusTextSB or as part 0 of
    // setText.
    QString status;
    // The bytes behind GetViewStateStream. They outlive the single view, which lets a second view
    // read what the first one saved, and lets a test plant a bad record.
    QByteArray state;
    // One entry for each BrowseObject call, in order: the item list's bytes and the flags. A null
    // list is kept as an empty array, so the call still counts.
    QList<QPair<QByteArray, u32>> browsed;
    // Takes a decoded file name and returns true to keep the item out of the view. While it is
    // unset, IncludeObject lets everything in.
    std::function<bool(const QString &)> hide;
    HResult QueryInterface(const Guid &iid, void **out) override
    {
        // Only the two interfaces in the table can be queried for. The status bar interface is not
        // among them; the view gets it from statusBar().
        return queryInterfaceTable(static_cast<IShellBrowser *>(this), iid, out,
            { interfaceEntry<IShellBrowser>(IID_IShellBrowser, this),
                interfaceEntry<ICommDlgBrowser>(IID_ICommDlgBrowser, this) });
    }
    // One override serves the COM bases together, so a reference taken through any of them counts
    // on the same object.
    u32 AddRef() override { return addRef(); }
    u32 Release() override { return release(); }
    HResult SetStatusTextSB(const QString &t) override
    {
        status = t;
        return S_OK;
    }
    HResult BrowseObject(const u8 *list, u32 sbsp) override
    {
        // The bytes are copied at once, so the record stays valid after the caller frees its list.
        browsed.append({ list ? QByteArray(reinterpret_cast<const char *>(list), qsizetype(listSize(list)))
                              : QByteArray(),
            sbsp });
        return S_OK;
    }
    // The direction flag is ignored: reading and writing streams both work on `state`. The stream
    // is given the address of that field, so the browser must outlive it.
    HResult GetViewStateStream(bool, pf::IStream **out) override
    {
        *out = new vrtest::ByteStream(&state);
        return S_OK;
    }
    // Hands out the browser itself without adding a reference.
    IBrowserStatusBar *statusBar() override { return this; }
    // The menu groups a browser offers; the menu the view hands over.
    HResult InsertMenusSB(pf::ui::Menu *menu, int *) override
    {
        // Each group goes in as an empty popup whose item id is the group constant, so tests can
        // find it with positionOf(group) whatever its place in the bar.
        for (u32 group :
            { menugroup::FILE, menugroup::EDIT, menugroup::VIEW, menugroup::TOOLS, menugroup::HELP })
            menu->append(pf::ui::mf::POPUP, group, QString::number(group), std::make_unique<pf::ui::Menu>());
        return S_OK;
    }
    HResult SetMenuSB(pf::ui::Menu *menu, QWidget *) override
    {
        // Only the pointer is noted. The view passes null when it is deactivated, so `merged`
        // tells whose menu is installed at the moment.
        merged = menu;
        return S_OK;
    }
    HResult RemoveMenusSB(pf::ui::Menu *) override
    {
        // Counts how often a view takes its entries back; the menu itself is left as it is.
        ++removed;
        return S_OK;
    }
    pf::ui::Menu *merged = nullptr;
    int removed = 0;
    void setText(int part, const QString &t) override
    {
        // Part 0 shares its field with SetStatusTextSB, part 1 holds the sizes text, and text for
        // any other part is dropped.
        if (part == 0)
            status = t;
        else if (part == 1)
            sizeText = t;
    }
    QString sizeText;
    void setParts(const QList<int> &) override { }
    void setSimple(bool) override { }
    // S_FALSE says the browser did not handle the activation, so the view carries out its own
    // default, such as browsing into a folder.
    HResult OnDefaultCommand(IShellView *) override { return S_FALSE; }
    HResult OnStateChange(IShellView *, u32 change) override
    {
        // The comparison adds 1 for a selection change and 0 otherwise.
        selChanges += change == cdbosc::SELCHANGE;
        return S_OK;
    }
    HResult IncludeObject(IShellView *, const u8 *item) override
    {
        // The name is built from pointer and length, then decoded for the predicate. S_FALSE
        // leaves the item out; an item without file system data is let in even when a predicate is
        // set.
        const auto d = fsItemData(item);
        return hide && d && hide(QFile::decodeName(QByteArray(d->name.data(), d->name.size()))) ? S_FALSE
                                                                                                : S_OK;
    }
};

// Holds one temporary directory, one browser and the folder bound last. Each open() replaces
// `folder`, while views opened earlier live on through their own references.
class FolderViewFixture : public ::testing::Test
{
protected:
    void SetUp() override { installFolderViews(); }

    // A view of `path` in a fresh browser, loaded.
    ComPtr<FolderView> open(const QString &path, u32 mode = 4)
    {
        // The checks in here are EXPECT and not ASSERT because ASSERT returns without a value,
        // which a function returning a pointer cannot do. A failed step is therefore reported and
        // the code runs on.
        IdList abs;
        folder = bindPath(path, &abs);
        EXPECT_TRUE(folder);
        IShellView *raw = nullptr;
        EXPECT_EQ(folder->CreateViewObject(nullptr, IID_IShellView, reinterpret_cast<void **>(&raw)), S_OK);
        // CreateViewObject hands back an interface pointer with a reference, which adopt takes
        // over. The downcast holds only as long as the folder creates a FolderView for
        // IID_IShellView.
        auto view = ComPtr<FolderView>::adopt(static_cast<FolderView *>(raw));
        QWidget *w = nullptr;
        FolderSettings fs;
        fs.viewMode = mode;
        EXPECT_EQ(view->CreateViewWindow(nullptr, fs, browser.get(), QRect(0, 0, 600, 400), &w), S_OK);
        browser->window.show();
        // Returns only after the reader has finished, so callers may use row numbers and counts at
        // once. Tests that need the time before the rows arrive create their view by hand instead.
        EXPECT_TRUE(waitUntil([&] { return !view->model()->isLoading(); }));
        return view;
    }
    // The names come in the model's current order, so indexOf() on the result is the model row.
    // After a sort, a rename or a change from outside, the list must be fetched again.
    QStringList names(FolderView *v) const
    {
        QStringList n;
        for (int r = 0; r < v->model()->rowCount(); ++r)
            n.append(v->model()->row(r).name);
        return n;
    }
    // Sends the press straight to the list widget, so it is handled before the call returns and
    // does not depend on which widget has the focus.
    static void key(FolderView *v, int k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QKeyEvent e(QEvent::KeyPress, k, m);
        QApplication::sendEvent(v->listWidget(), &e);
    }
    // Selects one item by name and drops the rest of the selection. The ASSERT leaves only this
    // helper: if the name is absent the failure is recorded and the calling test goes on.
    void select(FolderView *v, const QString &name)
    {
        const int r = names(v).indexOf(name);
        ASSERT_GE(r, 0) << name.toStdString();
        v->SelectItem(v->model()->row(r).item.data(), svsi::SELECT | svsi::DESELECTOTHERS | svsi::FOCUSED);
    }

    // Declared first and so destroyed last, after the browser and the folder that refer to things
    // inside it.
    vrtest::TempDir tmp;
    // A new browser starts with one reference, which adopt takes without adding another.
    ComPtr<TestBrowser> browser = ComPtr<TestBrowser>::adopt(new TestBrowser());
    ComPtr<IShellFolder> folder;
};

// What `find` and `xdg-mime` say of the folder is what the rows say.
TEST_F(FolderViewFixture, Rows_MatchFindAndXdgMime)
{
    // One folder and three files, with sizes of 6, 28 and 5000 bytes, so that kind, size and type
    // all have something to differ in.
    QDir().mkpath(tmp.file(QStringLiteral("sub")));
    vrtest::writeFileBytes(tmp.file(QStringLiteral("notes.txt")), "hello\n");
    vrtest::writeFileBytes(tmp.file(QStringLiteral("page.html")), "<html><body>x</body></html>\n");
    vrtest::writeFileBytes(tmp.file(QStringLiteral("B big.txt")), QByteArray(5000, 'b'));
    auto view = open(tmp.path());
    QProcess find;
    // The depth limits leave out the folder itself and anything deeper. Each line is name, kind
    // letter and size parted by tabs, for example notes.txt, f, 6.
    find.start(QStringLiteral("find"),
        { tmp.path(), QStringLiteral("-mindepth"), QStringLiteral("1"), QStringLiteral("-maxdepth"),
            QStringLiteral("1"), QStringLiteral("-printf"), QStringLiteral("%f\t%y\t%s\n") });
    ASSERT_TRUE(find.waitForFinished());
    const QStringList lines
        = QString::fromUtf8(find.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Equal counts, together with every name from find being present below, mean both sides list
    // the same set: a directory holds each name once.
    ASSERT_EQ(lines.size(), view->model()->rowCount());
    // The type comparison is made only where xdg-mime is installed; the names, kinds and sizes are
    // checked in any case.
    const bool haveXdg = !QStandardPaths::findExecutable(QStringLiteral("xdg-mime")).isEmpty();
    for (const QString &line : lines) {
        const QStringList f = line.split(QLatin1Char('\t'));
        const int r = names(view.get()).indexOf(f[0]);
        ASSERT_GE(r, 0) << f[0].toStdString();
        const FolderRow &row = view->model()->row(r);
        EXPECT_EQ(row.folder, f[1] == QLatin1String("d"));
        // Size and type are compared for files alone; the size find prints for a directory is that
        // of the directory entry itself, not of its contents.
        if (!row.folder) {
            EXPECT_EQ(row.size, f[2].toLongLong());
            if (haveXdg) {
                QProcess x;
                x.start(QStringLiteral("xdg-mime"),
                    { QStringLiteral("query"), QStringLiteral("filetype"), tmp.file(f[0]) });
                ASSERT_TRUE(x.waitForFinished());
                // Anything after a semicolon is a parameter and is cut off: "text/html;
                // charset=utf-8" becomes "text/html".
                const QString mime
                    = QString::fromUtf8(x.readAllStandardOutput()).trimmed().section(QLatin1Char(';'), 0, 0);
                if (!mime.isEmpty()) {
                    EXPECT_EQ(folderType(row.type).mime, mime) << f[0].toStdString();
                }
            }
        }
    }
    // "sub" sorts after "B big.txt", "notes.txt" and "page.html" by name, so its first place comes
    // from being a folder. The count of 4 below includes it.
    EXPECT_EQ(names(view.get()).first(), QStringLiteral("sub"));
    EXPECT_EQ(browser->status, QStringLiteral("4 object(s)"));
    EXPECT_FALSE(browser->sizeText.isEmpty()); // the files' sizes together
}

// Every column and order keeps folders first; names break ties.
TEST_F(FolderViewFixture, Sort_EveryColumnPutsFoldersFirst)
{
    // Two folders, so rows 0 and 1 must be folders and rows 2 to 4 files under every sort. Mixed
    // case in the names and sizes of 1, 10 and 3000 bytes make the exact orders below telling.
    QDir().mkpath(tmp.file(QStringLiteral("zeta")));
    QDir().mkpath(tmp.file(QStringLiteral("Alpha")));
    vrtest::writeFileBytes(tmp.file(QStringLiteral("a.txt")), QByteArray(3000, 'a'));
    vrtest::writeFileBytes(tmp.file(QStringLiteral("B.png")), QByteArray(10, 'b'));
    vrtest::writeFileBytes(tmp.file(QStringLiteral("c.html")), QByteArray(1, 'c'));
    auto view = open(tmp.path());
    FolderModel *m = view->model();
    for (int col = 0; col < FolderModel::ColumnCount; ++col)
        for (Qt::SortOrder order : { Qt::AscendingOrder, Qt::DescendingOrder }) {
            // Descending order must not simply reverse the list, since that would put the folders
            // at the end.
            m->sort(col, order);
            SCOPED_TRACE(col);
            EXPECT_TRUE(m->row(0).folder && m->row(1).folder);
            for (int r = 2; r < m->rowCount(); ++r)
                EXPECT_FALSE(m->row(r).folder);
        }
    m->sort(FolderModel::NameColumn, Qt::AscendingOrder);
    // Names compare without regard to case: by byte value "B.png" would come before "a.txt".
    EXPECT_EQ(names(view.get()), QStringList({ "Alpha", "zeta", "a.txt", "B.png", "c.html" }));
    m->sort(FolderModel::SizeColumn, Qt::AscendingOrder);
    // mid(2) steps over the two folders; the files then stand at 1, 10 and 3000 bytes.
    EXPECT_EQ(names(view.get()).mid(2), QStringList({ "c.html", "B.png", "a.txt" }));
}

// A file whose type nobody describes still says what it is in the Type
// column, and the details view shows the usual descriptions whole.
TEST_F(FolderViewFixture, TypeColumn_NamesUnknownTypesAndIsWideEnough)
{
    // The expected text is the part after the last dot in capitals, followed by "File". With no
    // dot, or nothing after it, only "File" remains.
    const struct
    {
        const char *name;
        const char *type;
    } cases[] = {
        { "blob.qqzz", "QQZZ File" },
        { "Mixed.QzQ", "QZQ File" },
        { "noext", "File" },
        { "trailing.", "File" },
    };
    for (const auto &c : cases)
        vrtest::writeFileBytes(tmp.file(QString::fromLatin1(c.name)), "x");
    // A file of a known type, needed for the column width check at the end.
    vrtest::writeFileBytes(tmp.file(QStringLiteral("notes.txt")), "hello\n");
    auto view = open(tmp.path());
    FolderModel *m = view->model();
    for (const auto &c : cases) {
        const int r = names(view.get()).indexOf(QString::fromLatin1(c.name));
        ASSERT_GE(r, 0) << c.name;
        EXPECT_EQ(m->data(m->index(r, FolderModel::TypeColumn), Qt::DisplayRole).toString(),
            QString::fromLatin1(c.type))
            << c.name;
    }
    // Sorting by type orders these texts like any other.
    m->sort(FolderModel::TypeColumn, Qt::AscendingOrder);
    // The sort has moved the rows, so the texts are read again in their new order.
    QStringList types;
    for (int r = 0; r < m->rowCount(); ++r)
        types.append(m->data(m->index(r, FolderModel::TypeColumn), Qt::DisplayRole).toString());
    // The expected order is the same texts sorted without regard to case. The stable sort leaves
    // texts that compare equal, such as the two "File" entries, in the order the model gave them,
    // so no order is demanded among those.
    QStringList sorted = types;
    std::stable_sort(sorted.begin(), sorted.end(),
        [](const QString &a, const QString &b) { return QString::compare(a, b, Qt::CaseInsensitive) < 0; });
    EXPECT_EQ(types, sorted);

    // Details with no saved widths: the text file's type is not cut off.
    view->execCommand(viewcmd::DETAILS);
    // Fetched after the command, because details uses another widget than the icon and list modes.
    // The cast gives null if the current widget is not a tree view.
    auto *details = qobject_cast<QTreeView *>(view->listWidget());
    ASSERT_TRUE(details);
    // Looked up anew, since the sort by type changed the row numbers.
    const int txt = names(view.get()).indexOf(QStringLiteral("notes.txt"));
    const QString txtType = m->data(m->index(txt, FolderModel::TypeColumn), Qt::DisplayRole).toString();
    ASSERT_FALSE(txtType.isEmpty());
    // The column must hold the text's full advance plus 12 pixels for the room around it.
    EXPECT_GE(details->header()->sectionSize(FolderModel::TypeColumn),
        details->fontMetrics().horizontalAdvance(txtType) + 12);
}

TEST_F(FolderViewFixture, IncludeObject_HidesWhatTheBrowserRefuses)
{
    vrtest::writeFileBytes(tmp.file(QStringLiteral("keep.txt")), "x");
    vrtest::writeFileBytes(tmp.file(QStringLiteral("drop.log")), "x");
    // Set before open(), because the view asks about each item while the folder is being read.
    browser->hide = [](const QString &n) { return n.endsWith(QLatin1String(".log")); };
    auto view = open(tmp.path());
    EXPECT_EQ(names(view.get()), QStringList({ "keep.txt" }));
    // A later arrival is asked as well.
    vrtest::writeFileBytes(tmp.file(QStringLiteral("late.log")), "x");
    vrtest::writeFileBytes(tmp.file(QStringLiteral("late.txt")), "x");
    // The refused file is announced first. If it were let in, it would show up in the exact name
    // list below, even where the wait for two rows had already been met.
    ChangeBus::instance().notifyPaths(shcne::CREATE, tmp.file(QStringLiteral("late.log")), {}, 0);
    ChangeBus::instance().notifyPaths(shcne::CREATE, tmp.file(QStringLiteral("late.txt")), {}, 0);
    ASSERT_TRUE(waitUntil([&] { return view->model()->rowCount() == 2; }));
    EXPECT_EQ(names(view.get()), QStringList({ "keep.txt", "late.txt" }));
}

TEST_F(FolderViewFixture, NonUtf8Name_ListsAndRenames)
{
    // A lone 0xE9 byte followed by a dot is not valid UTF-8, so the path is put together as bytes;
    // going through QString would not keep that byte. The escape ends at the dot, which is no hex
    // digit.
    const QByteArray bad = QFile::encodeName(tmp.path()) + "/caf\xe9.txt";
    {
        // Opened through the system call because QFile takes its name as a QString.
        const int fd = ::open(bad.constData(), O_CREAT | O_WRONLY, 0644);
        ASSERT_GE(fd, 0);
        ::close(fd);
    }
    auto view = open(tmp.path());
    ASSERT_EQ(view->model()->rowCount(), 1);
    const auto d = fsItemData(view->model()->row(0).item.data());
    ASSERT_TRUE(d);
    // The item must carry the file's exact bytes and not a decoded form, or later operations would
    // address a name that does not exist.
    EXPECT_EQ(QByteArray(d->name.data(), d->name.size()), QByteArray("caf\xe9.txt"));
    // Setting the edit role renames the file on disk before it returns, so the two checks that
    // follow need no wait. The row's own new name is waited for separately.
    ASSERT_TRUE(view->model()->setData(view->model()->index(0, 0), QStringLiteral("cafe.txt"), Qt::EditRole));
    EXPECT_TRUE(QFileInfo::exists(tmp.file(QStringLiteral("cafe.txt"))));
    EXPECT_NE(::access(bad.constData(), F_OK), 0);
    ASSERT_TRUE(waitUntil([&] { return names(view.get()) == QStringList({ "cafe.txt" }); }));
}

// Changes made by another process reach the view through the bus, in order.
TEST_F(FolderViewFixture, OutsideChanges_CreatesDeletesRenamesAndABurst)
{
    vrtest::writeFileBytes(tmp.file(QStringLiteral("old.txt")), "x");
    vrtest::writeFileBytes(tmp.file(QStringLiteral("gone.txt")), "x");
    auto view = open(tmp.path());
    auto &bus = ChangeBus::instance();
    // Here and below the disk is changed first and the notification sent after, so that whoever
    // handles it finds the new state.
    QFile::rename(tmp.file(QStringLiteral("old.txt")), tmp.file(QStringLiteral("new.txt")));
    bus.notifyPaths(
        shcne::RENAMEITEM, tmp.file(QStringLiteral("old.txt")), tmp.file(QStringLiteral("new.txt")), 0);
    QFile::remove(tmp.file(QStringLiteral("gone.txt")));
    bus.notifyPaths(shcne::DELETE, tmp.file(QStringLiteral("gone.txt")), {}, 0);
    // One wait covers both changes: the list matches only when the rename and the delete have been
    // applied.
    ASSERT_TRUE(waitUntil([&] { return names(view.get()) == QStringList({ "new.txt" }); }));
    QProcess sh;
    // The word after the script becomes $0 and the path becomes $1, so the path needs no quoting
    // inside the script. Each round creates an empty file.
    sh.start(QStringLiteral("sh"),
        { QStringLiteral("-c"),
            QStringLiteral("cd \"$1\" && i=0; while [ $i -lt 1000 ]; do : > f$i.dat; i=$((i+1)); done"),
            QStringLiteral("sh"), tmp.path() });
    // The shell must have finished before the notifications go out, so that every announced file
    // exists.
    ASSERT_TRUE(sh.waitForFinished());
    for (int i = 0; i < 1000; ++i)
        bus.notifyPaths(shcne::CREATE, tmp.file(QStringLiteral("f%1.dat").arg(i)), {}, 0);
    // The 1000 new files plus new.txt, which is left from the first half.
    ASSERT_TRUE(waitUntil([&] { return view->model()->rowCount() == 1001; }));
    // Each key must be strictly less than the next. That proves the burst was merged in sort order
    // and also that no file got two rows, since equal keys would compare as 0.
    for (int r = 1; r < view->model()->rowCount(); ++r)
        EXPECT_LT(view->model()->row(r - 1).key->compare(*view->model()->row(r).key), 0);
}

// The window of a released view is deleted later, but its folder watcher
// thread and workers stop at once: one left running reached freed program
// state at exit.
TEST_F(FolderViewFixture, DestroyedWindow_StopsWatchingAtOnce)
{
    // Counts this process's live watcher threads by name. Each thread has a directory under
    // /proc/self/task whose comm file holds its name and a newline, hence the trim. A thread that
    // ends between the listing and the open fails to open and is not counted.
    auto threads = [] {
        QThreadPool::globalInstance()->waitForDone(); // and lets its threads go
        const QDir tasks(QStringLiteral("/proc/self/task"));
        int watchers = 0;
        for (const QString &t : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile comm(tasks.filePath(t + QStringLiteral("/comm")));
            // Linux keeps at most 15 characters of a thread name, and this one is exactly 15 long,
            // so it can be compared whole.
            watchers += comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == "vr-folder-watch";
        }
        return watchers;
    };
    vrtest::writeFileBytes(tmp.file(QStringLiteral("a.txt")), "x");
    auto view = open(tmp.path());
    // The watcher names its thread once it runs, which may be after open().
    ASSERT_TRUE(waitUntil([&] { return threads() >= 1; }));
    // A baseline and not a fixed 1, because watchers from earlier tests may still be counted.
    const int watching = threads();
    ASSERT_EQ(view->DestroyViewWindow(), S_OK);
    // Ours is gone when the call returns; a watcher an earlier test let go
    // may be ending at the same time, so the count may drop further.
    const int after = threads();
    // At least one fewer, read straight after the call without waiting: the view's own watcher
    // must have ended by then.
    EXPECT_LE(after, watching - 1);
    // Changes after that reach nothing and start no watcher.
    vrtest::writeFileBytes(tmp.file(QStringLiteral("b.txt")), "x");
    ChangeBus::instance().notifyPaths(shcne::CREATE, tmp.file(QStringLiteral("b.txt")), {}, 0);
    // No more than before, so neither the new file nor its notification brought a watcher back.
    EXPECT_LE(threads(), after);
}

TEST(ViewState, RoundTripsAndRefusesBadRecords)
{
    ViewState s;
    // Writes a record with these values, reads it back, and then damages single bytes of it, so
    // that each refusal has one cause.
    s.mode = 2;
    s.autoArrange = false;
    s.descending = true;
    s.sortColumn = 3;
    s.widths = { 200, 80, 120, 140 };
    const auto back = ViewState::fromBytes(s.toBytes());
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, s);
    const QByteArray good = s.toBytes();
    struct Case
    {
        const char *what;
        QByteArray bytes;
    };
    // The copies share their bytes until one is written to, so changing a copy leaves `good` as it
    // was.
    QByteArray badMode = good;
    // The first four bytes are the magic, so the mode is at offset 4, the flags at 5 and the
    // number of widths at 7.
    badMode[4] = 9;
    QByteArray badCount = good;
    // The record claims 17 widths while the bytes of only four follow.
    badCount[7] = 17;
    QByteArray badFlags = good;
    badFlags[5] = char(0x80);
    // Truncation and surplus are both refused: six bytes end before the width count, and one extra
    // byte after a complete record makes that invalid too.
    for (const Case &c : { Case { "empty", {} }, Case { "short", good.left(6) },
             Case { "magic", "XXXX" + good.mid(4) }, Case { "mode", badMode }, Case { "count", badCount },
             Case { "flags", badFlags }, Case { "trailing", good + "x" } })
        EXPECT_FALSE(ViewState::fromBytes(c.bytes)) << c.what;
}

TEST_F(FolderViewFixture, ViewState_SavedAndReadBack)
{
    vrtest::writeFileBytes(tmp.file(QStringLiteral("a.txt")), "x");
    {
        // The inner scope lets go of the first view before the second is opened, so the sorting
        // can only come back through the bytes in browser->state.
        auto view = open(tmp.path(), 4);
        // Size descending differs from what a view without a usable record shows, which is sorting
        // by name, as the third view proves.
        view->model()->sort(FolderModel::SizeColumn, Qt::DescendingOrder);
        ASSERT_EQ(view->SaveViewState(), S_OK);
        view->DestroyViewWindow();
    }
    auto again = open(tmp.path(), 4);
    EXPECT_EQ(again->model()->sortColumn(), int(FolderModel::SizeColumn));
    EXPECT_EQ(again->model()->sortOrder(), Qt::DescendingOrder);
    // A record that cannot be read must not stop the view from opening; it falls back to sorting
    // by name.
    browser->state = "garbage";
    auto third = open(tmp.path(), 4);
    EXPECT_EQ(third->model()->sortColumn(), int(FolderModel::NameColumn));
}

TEST_F(FolderViewFixture, Commands_ModesAutoArrangeAndGreying)
{
    vrtest::writeFileBytes(tmp.file(QStringLiteral("a.txt")), "x");
    auto view = open(tmp.path(), 1);
    struct Case
    {
        u32 id;
        u32 mode;
        const char *widget;
    };
    // Details is the one mode with widget "2"; the others share "1". The list widget therefore has
    // to be asked for again after each mode command and never kept across one.
    for (const Case &c : { Case { viewcmd::ICONS, 1, "1" }, Case { viewcmd::SMALL_ICONS, 2, "1" },
             Case { viewcmd::LIST, 3, "1" }, Case { viewcmd::DETAILS, 4, "2" },
             Case { viewcmd::THUMBNAILS, 5, "1" } }) {
        ASSERT_EQ(view->execCommand(c.id), S_OK);
        EXPECT_EQ(view->viewMode(), c.mode);
        EXPECT_TRUE(view->isCommandChecked(c.id));
        EXPECT_EQ(view->listWidget()->objectName(), QLatin1String(c.widget));
        // The settings handed to the outside must agree with the mode the view reports itself.
        FolderSettings fs;
        view->GetCurrentInfo(&fs);
        EXPECT_EQ(fs.viewMode, c.mode);
    }
    view->execCommand(viewcmd::DETAILS);
    // Auto arrange is off in details. A known command that is disabled answers S_FALSE, which
    // differs from the E_INVALIDARG of an unknown id at the end.
    EXPECT_FALSE(view->isCommandEnabled(viewcmd::AUTO_ARRANGE));
    EXPECT_EQ(view->execCommand(viewcmd::AUTO_ARRANGE), S_FALSE);
    view->execCommand(viewcmd::ICONS);
    // The state is read through one id and switched through the other, which shows that both work
    // on the same setting. Comparing with the old value avoids relying on a default.
    const bool before = view->isCommandChecked(viewcmd::AUTO_ARRANGE);
    EXPECT_EQ(view->execCommand(viewcmd::AUTO_ARRANGE_ALT), S_OK);
    EXPECT_NE(view->isCommandChecked(viewcmd::AUTO_ARRANGE), before);
    // A command that does nothing still succeeds, while undo with an empty history is disabled.
    EXPECT_EQ(view->execCommand(viewcmd::NOTHING), S_OK);
    EXPECT_FALSE(view->isCommandEnabled(viewcmd::UNDO));
    EXPECT_EQ(view->execCommand(viewcmd::UNDO), S_FALSE);
    EXPECT_EQ(view->execCommand(12345), E_INVALIDARG);
}

TEST_F(FolderViewFixture, NewFolder_NumberedEditedAndUndone)
{
    // The plain name is taken, so the next folder has to become "New Folder (2)".
    QDir().mkpath(tmp.file(QStringLiteral("New Folder")));
    auto view = open(tmp.path());
    ASSERT_EQ(view->execCommand(viewcmd::NEW_FOLDER), S_OK);
    EXPECT_TRUE(QFileInfo(tmp.file(QStringLiteral("New Folder (2)"))).isDir());
    // The folder is on disk when the command returns, but the label editor opens only later, so it
    // is waited for.
    ASSERT_TRUE(waitUntil([&] { return view->isEditing(); }));
    EXPECT_TRUE(view->isCommandEnabled(viewcmd::UNDO));
    // Undo is given while the label editor is open, and must still remove the new folder and its
    // row.
    ASSERT_EQ(view->execCommand(viewcmd::UNDO), S_OK);
    EXPECT_FALSE(QFileInfo::exists(tmp.file(QStringLiteral("New Folder (2)"))));
    ASSERT_TRUE(waitUntil([&] { return names(view.get()) == QStringList({ "New Folder" }); }));
}

// While active the view's commands stand in the browser's menu groups,
// their states brought up to date when a group opens; deactivated, the view
// takes its menus back.
TEST_F(FolderViewFixture, Menus_MergedWhileActiveWithTheirStates)
{
    vrtest::writeFileBytes(tmp.file(QStringLiteral("a.txt")), "x");
    auto view = open(tmp.path());
    ASSERT_EQ(view->UIActivate(2), S_OK);
    pf::ui::Menu *shared = browser->merged;
    ASSERT_NE(shared, nullptr);
    // Goes from a group id to its position in the shared bar and from there to the submenu.
    auto group = [&](u32 id) { return shared->subMenu(shared->positionOf(id)); };
    // Gives the item's state bits, or u32(-1) if the group or the command is not in the menu. The
    // first check below uses that value to prove presence.
    auto flags = [&](u32 groupId, u32 id) {
        pf::ui::Menu *m = group(groupId);
        const int pos = m ? m->positionOf(id) : -1;
        return pos < 0 ? u32(-1) : m->itemAt(pos)->flags;
    };
    EXPECT_NE(flags(menugroup::FILE, viewcmd::NEW_FOLDER), u32(-1));
    EXPECT_TRUE(flags(menugroup::EDIT, viewcmd::UNDO) & pf::ui::mf::GRAYED) << "nothing to undo yet";
    view->execCommand(viewcmd::LIST);
    // Stands in for the user opening the group. The view refreshes check marks and greying at this
    // moment, so it must be called after a change and before the flags are read.
    view->initMenuPopup(group(menugroup::VIEW), shared->positionOf(menugroup::VIEW));
    EXPECT_TRUE(flags(menugroup::VIEW, viewcmd::LIST) & pf::ui::mf::CHECKED);
    EXPECT_FALSE(flags(menugroup::VIEW, viewcmd::DETAILS) & pf::ui::mf::CHECKED);

    FolderModel *m = view->model();
    // The rename gives undo something to do. The Edit group is refreshed next, and must lose its
    // greying.
    ASSERT_TRUE(m->setData(m->index(0, 0), QStringLiteral("b.txt"), Qt::EditRole));
    view->initMenuPopup(group(menugroup::EDIT), shared->positionOf(menugroup::EDIT));
    EXPECT_FALSE(flags(menugroup::EDIT, viewcmd::UNDO) & pf::ui::mf::GRAYED) << "the rename can be undone";

    // Going from one kind of activation to the other keeps the same menu installed; the single
    // removal counted at the end confirms that it was not taken out and merged again.
    ASSERT_EQ(view->UIActivate(1), S_OK);
    EXPECT_EQ(browser->merged, shared) << "merged once";
    // 0 deactivates: the browser is handed a null menu and the view's entries are removed.
    ASSERT_EQ(view->UIActivate(0), S_OK);
    EXPECT_EQ(browser->merged, nullptr);
    EXPECT_EQ(browser->removed, 1);
}

// Two views of one browser (sections of a panel): the menu and its commands
// belong to the one activated last, also when it had merged before.
TEST_F(FolderViewFixture, Menus_TheViewActivatedLastHoldsTheMenu)
{
    QDir().mkpath(tmp.file(QStringLiteral("b")));
    auto first = open(tmp.path());
    // Replaces `folder`, but the first view lives on and shares the same browser, so both compete
    // for its one menu slot.
    auto second = open(tmp.file(QStringLiteral("b")), 1);
    ASSERT_EQ(first->UIActivate(2), S_OK);
    pf::ui::Menu *firstMenu = browser->merged;
    ASSERT_NE(firstMenu, nullptr);
    // Activating the second view replaces the first one's menu although the first was never told
    // to deactivate.
    ASSERT_EQ(second->UIActivate(1), S_OK);
    ASSERT_NE(browser->merged, firstMenu);
    ASSERT_NE(browser->merged, nullptr);
    // The first view had merged before and was not deactivated, yet it must install its menu again
    // and not assume it is still in place.
    ASSERT_EQ(first->UIActivate(2), S_OK);
    EXPECT_EQ(browser->merged, firstMenu) << "the first view's menu again";
}

TEST_F(FolderViewFixture, Rename_RefusesBadNamesAndUndoes)
{
    vrtest::writeFileBytes(tmp.file(QStringLiteral("a.txt")), "x");
    auto view = open(tmp.path());
    FolderModel *m = view->model();
    // Empty, the two directory names and a name with a separator: each must be refused before the
    // file is touched. The same row 0 can be used throughout because nothing is renamed.
    for (const char *bad : { "", ".", "..", "x/y" }) {
        EXPECT_FALSE(m->setData(m->index(0, 0), QString::fromLatin1(bad), Qt::EditRole)) << bad;
        EXPECT_TRUE(QFileInfo::exists(tmp.file(QStringLiteral("a.txt"))));
    }
    // The editor comes back for another try.
    ASSERT_TRUE(waitUntil([&] { return view->isEditing(); }));
    // Set on the model directly while the editor is still open; a good name is accepted even after
    // the refusals.
    ASSERT_TRUE(m->setData(m->index(0, 0), QStringLiteral("b.txt"), Qt::EditRole));
    EXPECT_TRUE(QFileInfo::exists(tmp.file(QStringLiteral("b.txt"))));
    ASSERT_EQ(view->execCommand(viewcmd::UNDO), S_OK);
    EXPECT_TRUE(QFileInfo::exists(tmp.file(QStringLiteral("a.txt"))));
    EXPECT_FALSE(QFileInfo::exists(tmp.file(QStringLiteral("b.txt"))));
}

// A refused name typed into the label editor comes back in the editor, all
// of it selected, so the user can mend it; the file keeps its name.
TEST_F(FolderViewFixture, Rename_ARefusedNameIsBackInTheEditor)
{
    // What is typed, what the reopened editor must show, and how many message boxes come in
    // between.
    const struct
    {
        const char *typed, *shown;
        int messages;
    } cases[] = {
        { "x/y", "x/y", 0 }, { "..", "..", 0 },
        { "taken.txt", "taken.txt", 1 }, // another file has it: a message first
        { "", "a.txt", 0 }, // emptied: the old name again
    };
    vrtest::writeFileBytes(tmp.file(QStringLiteral("a.txt")), "x");
    // Its content differs from a.txt, so the check at the end of each round can tell if a rename
    // wrote over it.
    vrtest::writeFileBytes(tmp.file(QStringLiteral("taken.txt")), "y");
    // Each round refuses its rename, so a.txt is there again for the next view.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        auto view = open(tmp.path(), 4);
        int messages = 0;
        // Answers each modal question with OK while it is in scope, and counts them, so a message
        // neither blocks the test nor goes unnoticed.
        pf::ui::ModalResponderScope answer([&](const pf::ui::ModalRequest &) {
            ++messages;
            return int(pf::ui::IDOK);
        });
        // Finds the visible editor or gives null. Visibility matters because an editor that has
        // been closed can remain a child for a while before it is deleted.
        auto editor = [&]() -> QLineEdit * {
            for (QLineEdit *e : view->listWidget()->findChildren<QLineEdit *>())
                if (e->isVisible())
                    return e;
            return nullptr;
        };
        ASSERT_TRUE(view->editLabel(names(view.get()).indexOf(QStringLiteral("a.txt"))));
        // The guarded pointer turns null when the first editor is deleted.
        const QPointer<QLineEdit> first = editor();
        ASSERT_NE(first, nullptr);
        first->setText(QString::fromLatin1(c.typed));
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(first, &enter);
        ASSERT_TRUE(waitUntil([&] {
            QLineEdit *e = editor();
            // Requiring the first editor to be gone is what makes the wait meaningful: for "x/y"
            // the old editor already shows the expected text, so the text alone would match at
            // once.
            return !first && e && e->text() == QString::fromLatin1(c.shown);
        })) << (editor() ? editor()->text().toStdString() : std::string("no editor"));
        // The whole text is selected, so the next key typed replaces it.
        EXPECT_EQ(editor()->selectedText(), QString::fromLatin1(c.shown));
        EXPECT_EQ(messages, c.messages);
        EXPECT_TRUE(QFileInfo::exists(tmp.file(QStringLiteral("a.txt"))));
        EXPECT_EQ(vrtest::fileBytes(tmp.file(QStringLiteral("taken.txt"))), QByteArray("y"));
        view->DestroyViewWindow();
    }
}

// After an in-place rename the item is still the selection under its new
// name, wherever it sorts to, so Delete right after applies to it.
TEST_F(FolderViewFixture, Rename_KeepsTheRenamedItemSelected)
{
    // The cases build on each other. The folder goes from a, b, m to a, m, z, then a, c, z, then
    // a, a0, c; "z.txt" exists in the third case only because the first one made it.
    const struct
    {
        const char *from, *to;
        u32 mode;
    } cases[] = {
        { "b.txt", "z.txt", 1 }, // moves to the end
        { "m.txt", "c.txt", 4 }, // keeps its place, details
        { "z.txt", "a0.txt", 3 }, // moves to the front, list
    };
    vrtest::writeFileBytes(tmp.file(QStringLiteral("a.txt")), "x");
    vrtest::writeFileBytes(tmp.file(QStringLiteral("b.txt")), "x");
    vrtest::writeFileBytes(tmp.file(QStringLiteral("m.txt")), "x");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.to);
        auto view = open(tmp.path(), c.mode);
        FolderModel *m = view->model();
        const QString from = QString::fromLatin1(c.from), to = QString::fromLatin1(c.to);
        ASSERT_TRUE(view->editLabel(names(view.get()).indexOf(from)));
        // Commits on the model instead of typing into the editor, while the label edit is open.
        ASSERT_TRUE(m->setData(m->index(names(view.get()).indexOf(from), 0), to, Qt::EditRole));
        ASSERT_TRUE(
            waitUntil([&] { return names(view.get()).contains(to) && !names(view.get()).contains(from); }));
        // The selection can settle after the names do, so it gets a wait of its own. The row is
        // looked up through the selection, since the item may have moved.
        EXPECT_TRUE(waitUntil([&] {
            const QList<int> sel = view->selectedRows();
            return sel.size() == 1 && m->row(sel.first()).name == to;
        }));
        EXPECT_EQ(browser->status, QStringLiteral("1 object(s) selected"));
        view->DestroyViewWindow();
    }
    // Delete goes to the renamed file.
    auto view = open(tmp.path());
    FolderModel *m = view->model();
    const int r = names(view.get()).indexOf(QStringLiteral("a.txt"));
    ASSERT_TRUE(view->editLabel(r));
    ASSERT_TRUE(m->setData(m->index(r, 0), QStringLiteral("gone.txt"), Qt::EditRole));
    ASSERT_TRUE(waitUntil([&] {
        const QList<int> sel = view->selectedRows();
        return sel.size() == 1 && m->row(sel.first()).name == QLatin1String("gone.txt");
    }));
    // The event is a temporary that lives to the end of the whole expression, so the pointer from
    // get() stays valid for the length of the call.
    ASSERT_TRUE(
        view->handleKey(std::make_unique<QKeyEvent>(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier).get()));
    EXPECT_FALSE(QFileInfo::exists(tmp.file(QStringLiteral("gone.txt"))));
    EXPECT_TRUE(QFileInfo::exists(tmp.file(QStringLiteral("a0.txt"))));
}

// A selection asked for while the folder is still being read is made when
// the item's row arrives; an item the folder does not hold selects nothing.
TEST_F(FolderViewFixture, SelectItem_BeforeItsRowArrives)
{
    // Names are padded to three digits, f000.txt to f299.txt. That gives an item at the start, one
    // late in the order and one that is not there.
    for (int i = 0; i < 300; ++i)
        vrtest::writeFileBytes(tmp.file(QStringLiteral("f%1.txt").arg(i, 3, 10, QLatin1Char('0'))), "x");
    const struct
    {
        const char *name;
        bool listed;
    } cases[] = { { "f250.txt", true }, { "f000.txt", true }, { "missing.txt", false } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        IdList abs;
        // open() cannot be used here, because it returns only after the loading that this test has
        // to get ahead of.
        folder = bindPath(tmp.path(), &abs);
        IShellView *raw = nullptr;
        ASSERT_EQ(folder->CreateViewObject(nullptr, IID_IShellView, reinterpret_cast<void **>(&raw)), S_OK);
        auto view = ComPtr<FolderView>::adopt(static_cast<FolderView *>(raw));
        QWidget *w = nullptr;
        FolderSettings fs;
        fs.viewMode = 4;
        ASSERT_EQ(view->CreateViewWindow(nullptr, fs, browser.get(), QRect(0, 0, 600, 400), &w), S_OK);
        // last() takes the file's own item off the absolute list, the form SelectItem expects. A
        // list is made for the absent file as well.
        const IdList item = listFromPath(QFile::encodeName(tmp.file(QString::fromLatin1(c.name)))).last();
        // The test runs no events between creating the window and this line, so the rows cannot
        // have been delivered yet.
        ASSERT_TRUE(view->model()->isLoading()) << "the rows come later";
        // The call succeeds for the absent file too: whether the item exists is not known until
        // the folder has been read.
        EXPECT_EQ(view->SelectItem(item.data(), svsi::SELECT | svsi::DESELECTOTHERS | svsi::FOCUSED), S_OK);
        ASSERT_TRUE(waitUntil([&] { return !view->model()->isLoading(); }));
        // Lets queued work that follows the end of loading run before the selection is read.
        QCoreApplication::processEvents();
        const QList<int> sel = view->selectedRows();
        if (c.listed) {
            ASSERT_EQ(sel.size(), 1);
            EXPECT_EQ(view->model()->row(sel.first()).name, QString::fromLatin1(c.name));
        } else {
            EXPECT_TRUE(sel.isEmpty());
        }
        view->DestroyViewWindow();
    }
}

// Typing a name's first letters in the list goes to the next item of that
// name from the current one, in every mode (in details also after a click on
// another column); a letter no name starts with leaves the selection.
TEST_F(FolderViewFixture, Keys_TypingGoesToTheItemOfThatName)
{
    QDir().mkpath(tmp.file(QStringLiteral("big")));
    for (const char *n : { "a.txt", "blob.bin", "bz.txt", "notes.txt" })
        vrtest::writeFileBytes(tmp.file(QString::fromLatin1(n)), "x");
    // The rows are big, a.txt, blob.bin, bz.txt, notes.txt, and each case starts from a.txt.
    // Typing "b" goes on to blob.bin; with "bi" that no longer fits, and the search wraps round to
    // the folder big.
    const struct
    {
        const char *typed, *selected;
    } cases[] = {
        { "b", "blob.bin" }, // the next match after the current item
        { "bi", "big" }, // wrapping round to the folders, first
        { "bl", "blob.bin" }, { "bz", "bz.txt" }, { "n", "notes.txt" },
        { "q", "a.txt" }, // nothing starts with q: the selection stays
    };
    for (u32 mode : { 1u, 2u, 3u, 4u }) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::to_string(mode) + " " + c.typed);
            // A new view for each case, so letters typed in one case cannot join those of the
            // next.
            auto view = open(tmp.path(), mode);
            select(view.get(), QStringLiteral("a.txt"));
            if (mode == 4) {
                // Clicked on its Type: the names are still what is searched.
                auto *list = static_cast<QAbstractItemView *>(view->listWidget());
                const QModelIndex type = view->model()->index(names(view.get()).indexOf("a.txt"), 2);
                const QPoint at = list->visualRect(type).center();
                // The cell must lie in the visible part, or the click would miss it and the case
                // would prove nothing.
                ASSERT_TRUE(list->viewport()->rect().contains(at));
                for (QEvent::Type t : { QEvent::MouseButtonPress, QEvent::MouseButtonRelease }) {
                    // The buttons argument is the state after the event, so it is empty for the
                    // release.
                    QMouseEvent click(t, at, list->viewport()->mapToGlobal(at), Qt::LeftButton,
                        t == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
                    QApplication::sendEvent(list->viewport(), &click);
                }
                // Makes sure the click really moved the current cell to the other column, which is
                // the situation under test.
                ASSERT_EQ(list->currentIndex(), type);
            }
            for (const char *ch = c.typed; *ch; ++ch) {
                const QString text = QString(QLatin1Char(*ch));
                // The key code is counted from 'a', so the typed strings must be lower case
                // letters. The text is passed along because the search goes by characters.
                QKeyEvent press(QEvent::KeyPress, Qt::Key_A + (*ch - 'a'), Qt::NoModifier, text);
                QApplication::sendEvent(view->listWidget(), &press);
            }
            const QList<int> sel = view->selectedRows();
            ASSERT_EQ(sel.size(), 1);
            EXPECT_EQ(view->model()->row(sel.first()).name, QString::fromLatin1(c.selected));
            view->DestroyViewWindow();
        }
    }
}

TEST_F(FolderViewFixture, Keys_F2DeleteSelectAllAndUndoOfTrash)
{
    vrtest::writeFileBytes(tmp.file(QStringLiteral("a.txt")), "x");
    vrtest::writeFileBytes(tmp.file(QStringLiteral("b.txt")), "x");
    auto view = open(tmp.path());
    // Select all is checked by the selection and by the status the browser was given, since both
    // must follow a key press.
    key(view.get(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(view->selectedRows().size(), 2);
    EXPECT_EQ(browser->status, QStringLiteral("2 object(s) selected"));
    select(view.get(), QStringLiteral("a.txt"));
    key(view.get(), Qt::Key_F2);
    EXPECT_TRUE(view->isEditing());
    // Takes the focus away from the label editor, so that the following keys are meant for the
    // list.
    static_cast<QAbstractItemView *>(view->listWidget())->setFocus();
    view->UIActivate(2);
    select(view.get(), QStringLiteral("a.txt"));
    ASSERT_TRUE(
        view->handleKey(std::make_unique<QKeyEvent>(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier).get()));
    EXPECT_FALSE(QFileInfo::exists(tmp.file(QStringLiteral("a.txt"))));
    // Plain Delete moves the file into the trash folder under the user's data directory, so it is
    // looked for there.
    const QString trash = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/Trash/files");
    EXPECT_TRUE(QFileInfo::exists(trash + QStringLiteral("/a.txt"))) << trash.toStdString();
    ASSERT_TRUE(waitUntil([&] { return names(view.get()) == QStringList({ "b.txt" }); }));
    // Undo of the trashing brings the file back and takes it out of the trash again, so both
    // places are checked.
    ASSERT_TRUE(
        view->handleKey(std::make_unique<QKeyEvent>(QEvent::KeyPress, Qt::Key_Z, Qt::ControlModifier).get()));
    EXPECT_TRUE(QFileInfo::exists(tmp.file(QStringLiteral("a.txt"))));
    EXPECT_FALSE(QFileInfo::exists(trash + QStringLiteral("/a.txt")));
    ASSERT_TRUE(waitUntil([&] { return view->model()->rowCount() == 2; }));
}

TEST_F(FolderViewFixture, ShiftDelete_AsksAndDeletesForGood)
{
    vrtest::writeFileBytes(tmp.file(QStringLiteral("a.txt")), "x");
    auto view = open(tmp.path());
    select(view.get(), QStringLiteral("a.txt"));
    int asked = 0;
    // Counts the questions and answers No. The text check makes sure that the user is told the
    // deletion cannot be taken back.
    pf::ui::ModalResponderScope answer([&](const pf::ui::ModalRequest &r) {
        ++asked;
        EXPECT_TRUE(r.text.contains(QLatin1String("permanently")));
        return int(pf::ui::IDNO);
    });
    view->handleKey(std::make_unique<QKeyEvent>(QEvent::KeyPress, Qt::Key_Delete, Qt::ShiftModifier).get());
    EXPECT_EQ(asked, 1);
    // After No the file must still be there, so the question has to come before anything is
    // removed.
    EXPECT_TRUE(QFileInfo::exists(tmp.file(QStringLiteral("a.txt"))));
}

TEST_F(FolderViewFixture, FolderDeletedWhileShown_MovesTheViewOff)
{
    QDir().mkpath(tmp.file(QStringLiteral("shown")));
    auto view = open(tmp.file(QStringLiteral("shown")));
    QDir().rmdir(tmp.file(QStringLiteral("shown")));
    // The notification names the shown folder itself and not an item in it. The view answers by
    // asking its browser to go elsewhere.
    ChangeBus::instance().notifyPaths(shcne::RMDIR, tmp.file(QStringLiteral("shown")), {}, 0);
    ASSERT_TRUE(waitUntil([&] { return !browser->browsed.isEmpty(); }));
    // Moving off means one level up, because the folder the view was showing no longer exists.
    EXPECT_EQ(browser->browsed.first().second, sbsp::PARENT);
}

TEST_F(FolderViewFixture, UnreadableFolder_ShowsEmptyWithAStatusText)
{
    QDir().mkpath(tmp.file(QStringLiteral("locked")));
    vrtest::writeFileBytes(tmp.file(QStringLiteral("locked/x.txt")), "x");
    const QByteArray locked = QFile::encodeName(tmp.file(QStringLiteral("locked")));
    if (::geteuid() == 0) {
        // Root reads every folder: a folder gone before it is read stands in.
        IdList abs;
        // Bound while the folder still exists; it is removed only afterwards, so the read is the
        // step that fails.
        folder = bindPath(tmp.file(QStringLiteral("locked")), &abs);
        QDir(tmp.file(QStringLiteral("locked"))).removeRecursively();
        IShellView *raw = nullptr;
        ASSERT_EQ(folder->CreateViewObject(nullptr, IID_IShellView, reinterpret_cast<void **>(&raw)), S_OK);
        auto view = ComPtr<FolderView>::adopt(static_cast<FolderView *>(raw));
        QWidget *w = nullptr;
        ASSERT_EQ(view->CreateViewWindow(nullptr, {}, browser.get(), QRect(0, 0, 100, 100), &w), S_OK);
        ASSERT_TRUE(waitUntil([&] { return !view->model()->isLoading(); }));
        // A failed read ends the loading with no rows and explains itself in the status line.
        EXPECT_EQ(view->model()->rowCount(), 0);
        EXPECT_TRUE(browser->status.startsWith(QLatin1String("The folder cannot be read")))
            << browser->status.toStdString();
        return;
    }
    ::chmod(locked.constData(), 0);
    // The folder has to be closed only while it is read. open() returns after loading has ended,
    // so the permissions can be given back right after, which also lets the directory be removed.
    auto view = open(tmp.file(QStringLiteral("locked")));
    ::chmod(locked.constData(), 0755);
    EXPECT_EQ(view->model()->rowCount(), 0);
    EXPECT_TRUE(browser->status.contains(QLatin1String("denied")));
}

TEST_F(FolderViewFixture, ListAccess_HitTestNextItemAndEvents)
{
    vrtest::writeFileBytes(tmp.file(QStringLiteral("a.txt")), "x");
    vrtest::writeFileBytes(tmp.file(QStringLiteral("b.txt")), "x");
    auto view = open(tmp.path());
    IListViewAccess *access = nullptr;
    ASSERT_EQ(view->QueryInterface(IID_IListViewAccess, reinterpret_cast<void **>(&access)), S_OK);
    // QueryInterface added a reference; `held` gives it back at the end, while the plain pointer
    // is used for the calls.
    auto held = ComPtr<IListViewAccess>::adopt(access);
    EXPECT_EQ(access->itemCount(), 2);
    // itemRect and hitTest use the same coordinates and undo each other: the centre of item 1
    // leads back to 1, and a point outside gives -1.
    EXPECT_EQ(access->hitTest(access->itemRect(1).center()), 1);
    EXPECT_EQ(access->hitTest(QPoint(-5, -5)), -1);
    select(view.get(), QStringLiteral("b.txt"));
    // The search begins after the given index, so -1 starts at the top. It returns -1 when nothing
    // further matches, as from item 1, the last one.
    EXPECT_EQ(access->nextItem(-1, lvni::SELECTED), 1);
    EXPECT_EQ(access->nextItem(1, lvni::SELECTED), -1);
    EXPECT_EQ(access->nextItem(-1, lvni::ALL), 0);
    // Logs what the view reports. The return values matter too: false from onBeginLabelEdit
    // forbids the edit, and true from onItemActivate says that the client has opened the item
    // itself.
    struct Events : IListViewEvents
    {
        QStringList log;
        bool onBeginDrag(int i, bool) override
        {
            log << QStringLiteral("drag %1").arg(i);
            return true;
        }
        bool onBeginLabelEdit(int i) override
        {
            log << QStringLiteral("edit %1").arg(i);
            return false;
        }
        bool onEndLabelEdit(int, const QString &) override { return true; }
        bool onItemActivate(int i) override
        {
            log << QStringLiteral("activate %1").arg(i);
            return true;
        }
        void onSelectionChanged() override { }
        void onViewModeChanged() override { log << QStringLiteral("mode"); }
        bool onContextMenu(const QPoint &) override { return false; }
        void onItemInserted(int i) override { log << QStringLiteral("inserted %1").arg(i); }
        void onItemDeleted(int i) override { log << QStringLiteral("deleted %1").arg(i); }
        void onItemChanged(int) override { }
    } events;
    // Connected after loading, so the first two rows are not in the log as insertions.
    access->setEvents(&events);
    EXPECT_FALSE(access->editLabel(0));
    // Item 1 is b.txt. The deletion of a.txt comes afterwards and is reported with the index the
    // row had, 0.
    view->onActivated(1);
    QFile::remove(tmp.file(QStringLiteral("a.txt")));
    ChangeBus::instance().notifyPaths(shcne::DELETE, tmp.file(QStringLiteral("a.txt")), {}, 0);
    ASSERT_TRUE(waitUntil([&] { return view->model()->rowCount() == 1; }));
    view->execCommand(viewcmd::LIST);
    EXPECT_EQ(events.log, QStringList({ "edit 0", "activate 1", "deleted 0", "mode" }));
    EXPECT_TRUE(browser->browsed.isEmpty()); // the client opened it
    // `events` is declared after `view` and so is destroyed first; without this the view would
    // keep a pointer to a dead object while it shuts down.
    access->setEvents(nullptr);
}

TEST_F(FolderViewFixture, Activate_FolderBrowsesIntoIt)
{
    QDir().mkpath(tmp.file(QStringLiteral("sub")));
    auto view = open(tmp.path());
    // Goes in as activation, not as a browse call: the browser's S_FALSE from OnDefaultCommand
    // leaves the opening to the view.
    view->onActivated(0);
    ASSERT_EQ(browser->browsed.size(), 1);
    // The request is relative, so the list holds just the item "sub" below the present folder, as
    // the parse that follows confirms.
    EXPECT_EQ(browser->browsed.first().second, sbsp::RELATIVE);
    const IdList item = IdList::parse(browser->browsed.first().first);
    const auto d = fsItemData(item.data());
    ASSERT_TRUE(d);
    EXPECT_EQ(QByteArray(d->name.data(), d->name.size()), QByteArray("sub"));
}

// A look at the view (VR_FOLDER_SHOT names the picture; not in the run).
TEST_F(FolderViewFixture, Picture_DetailsWithASelection)
{
    const QString shot = qEnvironmentVariable("VR_FOLDER_SHOT");
    if (shot.isEmpty())
        GTEST_SKIP() << "VR_FOLDER_SHOT not set";
    QDir().mkpath(tmp.file(QStringLiteral("Documents")));
    QDir().mkpath(tmp.file(QStringLiteral("Pictures")));
    vrtest::writeFileBytes(tmp.file(QStringLiteral("notes.txt")), "hello\n");
    vrtest::writeFileBytes(tmp.file(QStringLiteral("report.html")), QByteArray(40000, 'x'));
    vrtest::writeFileBytes(tmp.file(QStringLiteral("data.csv")), QByteArray(1200, 'x'));
    auto view = open(tmp.path(), 4);
    select(view.get(), QStringLiteral("notes.txt"));
    browser->window.resize(640, 300);
    // Lets the resize and the painting take place before the window is captured.
    QCoreApplication::processEvents();
    browser->window.grab().save(shot);
    for (u32 mode : { viewcmd::ICONS, viewcmd::LIST }) {
        // The loop values are command ids, and the id also goes into the file name: shot.png is
        // followed by shot-<id>.png for each further mode.
        view->execCommand(mode);
        QCoreApplication::processEvents();
        browser->window.grab().save(
            QString(shot).replace(QLatin1String(".png"), QStringLiteral("-%1.png").arg(mode)));
    }
}

// Timings over a large folder, beside ls: run with VR_FOLDER_BENCH=<files>
// (100000 for the figures in the notes). Prints, asserts nothing but that
// the view shows every file.
TEST_F(FolderViewFixture, Bench_LargeFolderBesideLs)
{
    // An unset or non-numeric variable reads as 0, so both cases skip. It also means `count` is
    // above zero where the result is divided by it.
    const int count = qEnvironmentVariableIntValue("VR_FOLDER_BENCH");
    if (count <= 0)
        GTEST_SKIP() << "VR_FOLDER_BENCH not set";
    const QByteArray dir = QFile::encodeName(tmp.path());
    for (int i = 0; i < count; ++i) {
        // Every third file is a .png and the others are .txt, beginning with file0.png, file1.txt.
        // Every seventh holds four bytes and the rest are empty, so sorting by size has something
        // to do.
        const QByteArray name = dir + "/file" + QByteArray::number(i) + (i % 3 ? ".txt" : ".png");
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        if (fd >= 0) {
            if (i % 7 == 0)
                (void)!::write(fd, "data", 4);
            ::close(fd);
        }
    }
    // Times ls with its output thrown away. With -f it lists without sorting; with -l it also
    // needs the details of each file, which makes the two a lower and an upper mark for the view.
    auto timeLs = [&](const QStringList &args) {
        QElapsedTimer t;
        t.start();
        QProcess ls;
        ls.setStandardOutputFile(QProcess::nullDevice());
        ls.start(QStringLiteral("ls"), args + QStringList { tmp.path() });
        ls.waitForFinished(120000);
        return t.elapsed();
    };
    const qint64 lsF = timeLs({ QStringLiteral("-f") });
    const qint64 lsL = timeLs({ QStringLiteral("-l") });

    // Event-loop lateness: a 10 ms timer's worst delay while the view works.
    QElapsedTimer beat;
    // Both are written by the timer's callback below, which runs whenever the event loop gets its
    // turn.
    qint64 worstLate = 0, lastBeat = 0;
    QTimer ticker;
    ticker.setInterval(10);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = beat.elapsed();
        // Time since the last beat less the 10 ms that were due: beats at 100 and 135 ms mean 25
        // ms late. The largest such value is kept.
        worstLate = std::max(worstLate, now - lastBeat - 10);
        lastBeat = now;
    });

    IdList abs;
    folder = bindPath(tmp.path(), &abs);
    IShellView *raw = nullptr;
    ASSERT_EQ(folder->CreateViewObject(nullptr, IID_IShellView, reinterpret_cast<void **>(&raw)), S_OK);
    auto view = ComPtr<FolderView>::adopt(static_cast<FolderView *>(raw));
    QElapsedTimer t;
    qint64 firstRows = -1;
    // Started before the ticker, because its callback reads this clock.
    beat.start();
    ticker.start();
    t.start();
    QWidget *w = nullptr;
    FolderSettings fs;
    fs.viewMode = 4;
    // Bytes in use on the heap before the window is created; the difference to the value after
    // loading is spread over the rows as a rough cost.
    const size_t heapBefore = ::mallinfo2().uordblks;
    ASSERT_EQ(view->CreateViewWindow(nullptr, fs, browser.get(), QRect(0, 0, 600, 400), &w), S_OK);
    // The model is asked for after CreateViewWindow. No events have run since then, and if the
    // signal is never seen the time for the whole list is used instead.
    QObject::connect(view->model(), &FolderModel::firstRowsReady, [&] {
        if (firstRows < 0)
            firstRows = t.elapsed();
    });
    browser->window.show();
    ASSERT_TRUE(waitUntil([&] { return !view->model()->isLoading(); }, 300000));
    const qint64 whole = t.elapsed();
    if (firstRows < 0)
        firstRows = whole;
    const size_t heapAfter = ::mallinfo2().uordblks;
    ticker.stop();
    EXPECT_EQ(view->model()->rowCount(), count);

    // Runs the work and then the pending events inside the measured time, so that updates which
    // were only queued by the work count as well.
    auto timed = [&](auto &&work) {
        QElapsedTimer s;
        s.start();
        work();
        QCoreApplication::processEvents();
        return s.elapsed();
    };
    const qint64 selectAll = timed([&] { key(view.get(), Qt::Key_A, Qt::ControlModifier); });
    const qint64 sortSize = timed([&] {
        // Sorts away from the name order and back, so the figure covers two sorts and the later
        // steps start from the usual order.
        view->model()->sort(FolderModel::SizeColumn);
        view->model()->sort(FolderModel::NameColumn);
    });
    auto *list = qobject_cast<QAbstractItemView *>(view->listWidget());
    const qint64 scroll = timed([&] {
        if (list) {
            // Events are processed at the bottom too, or the two scrolls would cancel out before
            // anything was painted.
            list->scrollToBottom();
            QCoreApplication::processEvents();
            list->scrollToTop();
        }
    });
    QElapsedTimer c;
    c.start();
    // Only files are written here and nothing is sent over the bus, so the view has to notice them
    // through its own folder watcher. The time includes writing the files.
    for (int i = 0; i < 1000; ++i)
        vrtest::writeFileBytes(tmp.file(QStringLiteral("new%1.txt").arg(i)), "n");
    const bool shown = waitUntil([&] { return view->model()->rowCount() == count + 1000; }, 60000);
    const qint64 changes = c.elapsed();
    EXPECT_TRUE(shown);
    // The last figure is heap growth divided by files. A heap that shrank counts as 0, because the
    // unsigned subtraction would otherwise wrap to a huge number.
    std::printf(
        "folder view, %d files: first rows %lld ms; whole list %lld ms (ls -f %lld ms, ls -l %lld ms); "
        "event loop late at most %lld ms; select all %lld ms; sort by size and back %lld ms; scroll end "
        "to end %lld ms; 1,000 outside changes shown in %lld ms; %.0f bytes per row\n",
        count, (long long)firstRows, (long long)whole, (long long)lsF, (long long)lsL, (long long)worstLate,
        (long long)selectAll, (long long)sortSize, (long long)scroll, (long long)changes,
        double(heapAfter > heapBefore ? heapAfter - heapBefore : 0) / count);
}

// The chooser, answered by the test.
class Chooser : public ::testing::Test
{
protected:
    vrtest::TempDir tmp;
};

TEST_F(Chooser, Picture)
{
    const QString shot = qEnvironmentVariable("VR_CHOOSER_SHOT");
    if (shot.isEmpty())
        GTEST_SKIP() << "VR_CHOOSER_SHOT not set";
    QDir().mkpath(tmp.file(QStringLiteral("Projects/Velunor")));
    QDir().mkpath(tmp.file(QStringLiteral("Music")));
    BrowseInfo info;
    info.flags = bif::RETURNONLYFSDIRS | bif::STATUSTEXT;
    info.title = QStringLiteral("Choose the folder for the section:");
    // On INITIALIZED the callback sets the starting selection; any other message with a path shows
    // that path as the status. A selection without a file system path leaves the status alone.
    info.callback = [&](IBrowseControl &d, u32 msg, const u8 *sel) {
        if (msg == bffm::INITIALIZED)
            d.setSelectionPath(tmp.file(QStringLiteral("Projects/Velunor")));
        else if (const auto p = pathOfList(sel))
            d.setStatusText(QFile::decodeName(*p));
    };
    pf::ui::ModalResponderScope answer([&](const pf::ui::ModalRequest &r) {
        // The responder takes the place of running the dialog, so it has to show it before it can
        // be captured.
        r.dialog->show();
        QCoreApplication::processEvents();
        r.dialog->grab().save(shot);
        return int(QDialog::Rejected);
    });
    browseForFolder(info);
}

TEST_F(Chooser, CallbackPreselectsTheNearestExistingParent)
{
    QDir().mkpath(tmp.file(QStringLiteral("a/b")));
    const QString wanted = tmp.file(QStringLiteral("a/b/c/d")); // c and d do not exist
    BrowseInfo info;
    info.flags = bif::RETURNONLYFSDIRS | bif::STATUSTEXT;
    info.title = QStringLiteral("Choose a folder");
    info.callback = [&](IBrowseControl &d, u32 msg, const u8 *sel) {
        if (msg == bffm::INITIALIZED) {
            QString p = wanted;
            // Climbs until a directory is found: a/b/c/d, then a/b/c, then a/b, where it stops.
            // The root always is a directory, so the loop ends.
            while (!QFileInfo(p).isDir())
                p = QFileInfo(p).absolutePath();
            EXPECT_TRUE(d.setSelectionPath(p));
        } else if (msg == bffm::SELCHANGED) {
            // A folder without a file system path gives no value here, and then the status is
            // cleared.
            const auto path = pathOfList(sel);
            d.setStatusText(path ? QFile::decodeName(*path) : QString());
        }
    };
    QString shownStatus;
    pf::ui::ModalResponderScope answer([&](const pf::ui::ModalRequest &r) {
        // The dialog's parts are found by object name. The status is copied before the OK button
        // is pressed, while the dialog is certainly still open.
        shownStatus = r.dialog->findChild<QLabel *>(QStringLiteral("14147"))->text();
        EXPECT_EQ(r.dialog->findChild<QLabel *>(QStringLiteral("14146"))->text(), info.title);
        r.dialog->findChild<QPushButton *>(QStringLiteral("1"))->click();
        // The click has already closed the dialog, so its result is passed on as the answer.
        return r.dialog->result();
    });
    QString name;
    const IdList got = browseForFolder(info, &name);
    ASSERT_FALSE(got.isNull());
    // The chosen list, its display name and the status that was shown must all speak of the parent
    // that exists, not of the path first wanted.
    EXPECT_EQ(QFile::decodeName(*pathOfList(got.data())), tmp.file(QStringLiteral("a/b")));
    EXPECT_EQ(name, QStringLiteral("b"));
    EXPECT_EQ(shownStatus, tmp.file(QStringLiteral("a/b")));
}

TEST_F(Chooser, OkIsOffOnVirtualFoldersAndCancelGivesNull)
{
    BrowseInfo info;
    info.flags = bif::RETURNONLYFSDIRS;
    // Each starts as the opposite of what is expected, so the test fails if the responder never
    // runs.
    bool okOnDesktop = true, okOnComputer = true, okOnFolder = false;
    pf::ui::ModalResponderScope answer([&](const pf::ui::ModalRequest &r) {
        auto *ok = r.dialog->findChild<QPushButton *>(QStringLiteral("1"));
        auto *tree = r.dialog->findChild<QTreeWidget *>(QStringLiteral("14145"));
        // Read before anything is selected, so it tells the state the dialog opens with, on the
        // desktop at the top of the tree.
        okOnDesktop = ok->isEnabled();
        QTreeWidgetItem *computer = nullptr;
        // The entry is found by its display name among the desktop's children, so its place in the
        // list does not matter.
        for (int i = 0; i < tree->topLevelItem(0)->childCount(); ++i)
            if (tree->topLevelItem(0)->child(i)->text(0) == rootItemName(CLSID_MyComputer))
                computer = tree->topLevelItem(0)->child(i);
        EXPECT_TRUE(computer);
        if (computer) {
            tree->setCurrentItem(computer);
            okOnComputer = ok->isEnabled();
        }
        // The dialog class is reached through its control interface, the same one a callback is
        // given.
        IBrowseControl *c = dynamic_cast<IBrowseControl *>(r.dialog);
        c->setSelectionPath(tmp.path());
        okOnFolder = ok->isEnabled();
        r.dialog->findChild<QPushButton *>(QStringLiteral("2"))->click();
        return r.dialog->result();
    });
    // The responder runs inside this call, so the three flags hold their final values only
    // afterwards. A cancelled dialog gives a null list.
    EXPECT_TRUE(browseForFolder(info).isNull());
    EXPECT_FALSE(okOnDesktop);
    EXPECT_FALSE(okOnComputer);
    EXPECT_TRUE(okOnFolder);
}

TEST_F(Chooser, NewFolderIsNumberedAndRenamedInPlace)
{
    QDir().mkpath(tmp.file(QStringLiteral("New Folder")));
    BrowseInfo info;
    // The tree starts at the temporary directory, so the new folder is made there without
    // selecting anything first.
    info.root = listFromPath(QFile::encodeName(tmp.path()));
    pf::ui::ModalResponderScope answer([&](const pf::ui::ModalRequest &r) {
        r.dialog->findChild<QPushButton *>(QStringLiteral("14150"))->click();
        EXPECT_TRUE(QFileInfo(tmp.file(QStringLiteral("New Folder (2)"))).isDir());
        auto *tree = r.dialog->findChild<QTreeWidget *>(QStringLiteral("14145"));
        // The new folder becomes the current item, which is how the test gets hold of it.
        QTreeWidgetItem *made = tree->currentItem();
        EXPECT_EQ(made->text(0), QStringLiteral("New Folder (2)"));
        // Changing the item's text is what the in-place editor does in the end: the dialog reacts
        // to the change by trying the rename, at once.
        made->setText(0, QStringLiteral("..")); // refused: nothing moves
        EXPECT_TRUE(QFileInfo(tmp.file(QStringLiteral("New Folder (2)"))).isDir());
        made->setText(0, QStringLiteral("Reports"));
        EXPECT_TRUE(QFileInfo(tmp.file(QStringLiteral("Reports"))).isDir());
        r.dialog->findChild<QPushButton *>(QStringLiteral("1"))->click();
        return r.dialog->result();
    });
    const IdList got = browseForFolder(info);
    ASSERT_FALSE(got.isNull());
    // The returned list must carry the new name, so the item's own list has to be brought up to
    // date with the rename.
    EXPECT_EQ(QFile::decodeName(*pathOfList(got.data())), tmp.file(QStringLiteral("Reports")));
}

} // namespace

// A press on an item and a move past the start distance begin a drag of the
// selection in every view mode (Qt switches dragging off with fixed icon
// places).
TEST_F(FolderViewFixture, PressAndMoveOnAnItemBeginsItsDrag)
{
    vrtest::writeFileBytes(tmp.file(QStringLiteral("a.txt")), "x");
    vrtest::writeFileBytes(tmp.file(QStringLiteral("b.txt")), "x");
    auto view = open(tmp.path());
    IListViewAccess *access = nullptr;
    ASSERT_EQ(view->QueryInterface(IID_IListViewAccess, reinterpret_cast<void **>(&access)), S_OK);
    auto held = ComPtr<IListViewAccess>::adopt(access);
    // Records drags and menus. onContextMenu returns true to say that the client dealt with the
    // menu, so the view does not open one of its own in the middle of the test.
    struct Events : IListViewEvents
    {
        QList<int> drags;
        bool onBeginDrag(int i, bool) override
        {
            drags << i;
            return true;
        }
        bool onBeginLabelEdit(int) override { return false; }
        bool onEndLabelEdit(int, const QString &) override { return true; }
        bool onItemActivate(int) override { return true; }
        void onSelectionChanged() override { }
        void onViewModeChanged() override { }
        int menus = 0;
        bool onContextMenu(const QPoint &) override
        {
            ++menus;
            return true;
        }
        void onItemInserted(int) override { }
        void onItemDeleted(int) override { }
        void onItemChanged(int) override { }
    } events;
    access->setEvents(&events);
    for (const u32 mode : { viewcmd::ICONS, viewcmd::SMALL_ICONS, viewcmd::LIST, viewcmd::DETAILS }) {
        view->execCommand(mode);
        // Fetched in every round, because going to details changes the widget.
        QWidget *top = access->listWidget();
        ASSERT_TRUE(top);
        top->window()->resize(400, 300);
        top->window()->show();
        QApplication::processEvents();
        auto *list = qobject_cast<QAbstractItemView *>(top);
        ASSERT_TRUE(list);
        events.drags.clear();
        // Item 1 is b.txt; its rectangle is different in each mode, so it is asked for after the
        // layout has been done.
        const QPoint at = access->itemRect(1).center();
        QWidget *port = list->viewport();
        // Each call is one left-button event, delivered at once to the viewport, where item views
        // take their mouse input.
        const auto send = [&](QEvent::Type type, QPoint p, Qt::MouseButtons buttons) {
            QMouseEvent e(type, p, port->mapToGlobal(p), Qt::LeftButton, buttons, Qt::NoModifier);
            QApplication::sendEvent(port, &e);
        };
        send(QEvent::MouseButtonPress, at, Qt::LeftButton);
        // Moves in four steps to 40 right and 16 down, well past the distance at which Qt takes a
        // press for a drag. The release is sent at that same end point.
        for (int step = 1; step <= 4; ++step)
            send(QEvent::MouseMove, at + QPoint(step * 10, step * 4), Qt::LeftButton);
        send(QEvent::MouseButtonRelease, at + QPoint(40, 16), Qt::NoButton);
        // Exactly one entry: the further moves after the start must not report the drag again.
        EXPECT_EQ(events.drags, QList<int> { 1 }) << mode;
        // The right button drags too; the menu X asks for at its press waits
        // for the release and is dropped when a drag began.
        events.drags.clear();
        events.menus = 0;
        const auto right = [&](QEvent::Type type, QPoint p, Qt::MouseButtons buttons) {
            QMouseEvent e(type, p, port->mapToGlobal(p), Qt::RightButton, buttons, Qt::NoModifier);
            QApplication::sendEvent(port, &e);
        };
        // Sends the menu request on its own, as the window system does next to the button press.
        const auto menuAt = [&](QPoint p) {
            QContextMenuEvent e(QContextMenuEvent::Mouse, p, port->mapToGlobal(p));
            QApplication::sendEvent(port, &e);
        };
        right(QEvent::MouseButtonPress, at, Qt::RightButton);
        menuAt(at);
        // Nothing may show yet, since at the press it is still open whether this will be a click
        // or a drag.
        EXPECT_EQ(events.menus, 0) << mode;
        right(QEvent::MouseButtonRelease, at, Qt::NoButton);
        EXPECT_EQ(events.menus, 1) << mode << " a click shows the menu at its release";
        // Same press and request again, this time followed by movement. The menu count has to stay
        // at 1 from the click before.
        right(QEvent::MouseButtonPress, at, Qt::RightButton);
        menuAt(at);
        for (int step = 1; step <= 4; ++step)
            right(QEvent::MouseMove, at + QPoint(step * 10, step * 4), Qt::RightButton);
        right(QEvent::MouseButtonRelease, at + QPoint(40, 16), Qt::NoButton);
        EXPECT_EQ(events.drags, QList<int> { 1 }) << mode;
        EXPECT_EQ(events.menus, 1) << mode << " no menu after a drag";
    }
}

// A rename refused with a message, then made, leaves the keys with the list
// even when the window manager does not give the window back its focus (a
// focus-follows-mouse manager): Ctrl+Z sent to the window undoes the rename.
TEST_F(FolderViewFixture, Rename_AfterARefusalMessageTheListKeepsTheKeys)
{
    vrtest::writeFileBytes(tmp.file(QStringLiteral("a.txt")), "x");
    vrtest::writeFileBytes(tmp.file(QStringLiteral("taken.txt")), "y");
    auto view = open(tmp.path(), 4);
    browser->window.activateWindow();
    // The rest depends on which window is active, so the test makes sure of the starting point.
    ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == &browser->window; }));
    view->listWidget()->setFocus();
    // The message is a window of its own that takes the focus while it is up.
    pf::ui::ModalResponderScope answer([&](const pf::ui::ModalRequest &) {
        // A real window is shown so that the focus truly moves. Its destruction on return does not
        // by itself make the browser window active again, which is the state wanted here.
        QDialog box;
        box.show();
        box.activateWindow();
        waitUntil([&] { return QApplication::activeWindow() == &box; }, 2000);
        return int(pf::ui::IDOK);
    });
    auto editor = [&]() -> QLineEdit * {
        for (QLineEdit *e : view->listWidget()->findChildren<QLineEdit *>())
            if (e->isVisible())
                return e;
        return nullptr;
    };
    // Sends the Return straight to the editor, so it arrives even though its window is not the
    // active one.
    auto commit = [&](QLineEdit *e, const char *text) {
        e->setText(QString::fromLatin1(text));
        QTest::keyClick(e, Qt::Key_Return);
    };
    ASSERT_TRUE(view->editLabel(names(view.get()).indexOf(QStringLiteral("a.txt"))));
    const QPointer<QLineEdit> first = editor();
    ASSERT_NE(first, nullptr);
    commit(first, "taken.txt");
    // The old editor must be deleted and another one visible before typing goes on; otherwise the
    // text could go into the one being closed.
    ASSERT_TRUE(waitUntil([&] { return !first && editor(); }));
    // Confirms the premise: the message is gone, but the browser window has not become active
    // again.
    ASSERT_NE(QApplication::activeWindow(), &browser->window);
    commit(editor(), "b.txt");
    ASSERT_TRUE(waitUntil([&] { return QFileInfo::exists(tmp.file(QStringLiteral("b.txt"))) && !editor(); }));
    // The window remembers its focus widget even while it is inactive. It must be the list or
    // something inside it, not a leftover of the closed editor.
    QWidget *focus = browser->window.focusWidget();
    EXPECT_TRUE(focus && (focus == view->listWidget() || view->listWidget()->isAncestorOf(focus)))
        << (focus ? focus->metaObject()->className() : "no focus");
    // Sent to the window and not to the list, so it reaches whichever widget the window holds as
    // its focus; only then does the undo prove where the keys go.
    QTest::keyClick(browser->window.windowHandle(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(waitUntil([&] { return QFileInfo::exists(tmp.file(QStringLiteral("a.txt"))); }));
    EXPECT_FALSE(QFileInfo::exists(tmp.file(QStringLiteral("b.txt"))));
}

// Selected files trashed or removed outside, many at once or a few, leave
// the status and the browser counting what is still there.
TEST_F(FolderViewFixture, SelectedRowsGone_TheStatusAndTheBrowserFollow)
{
    // Covers both ways of losing rows: through the view's own Delete and by removal behind its
    // back. With all rows gone the status returns to the plain count; otherwise it counts the
    // selected files left, 100 - 90 = 10 and 100 - 3 = 97.
    const struct
    {
        const char *how;
        int removed;
        bool byView;
        const char *status;
    } cases[] = {
        { "all trashed by the view", 100, true, "0 object(s)" },
        { "most removed outside", 90, false, "10 object(s) selected" },
        { "a few removed outside", 3, false, "97 object(s) selected" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.how);
        // A directory for each case, so files left by one do not disturb the counts of the next.
        vrtest::TempDir dir;
        for (int i = 0; i < 100; ++i)
            vrtest::writeFileBytes(dir.file(QStringLiteral("f%1.txt").arg(i, 3, 10, QLatin1Char('0'))), "x");
        auto view = open(dir.path());
        key(view.get(), Qt::Key_A, Qt::ControlModifier);
        ASSERT_EQ(browser->status, QStringLiteral("100 object(s) selected"));
        // The browser is shared by all three cases, so only growth from this point says anything.
        const int changes = browser->selChanges;
        if (c.byView) {
            key(view.get(), Qt::Key_Delete);
        } else {
            // Removes files from f000.txt upwards without notifying the bus; the view has to find
            // out through its own watcher.
            for (int i = 0; i < c.removed; ++i)
                ASSERT_TRUE(
                    QFile::remove(dir.file(QStringLiteral("f%1.txt").arg(i, 3, 10, QLatin1Char('0')))));
        }
        ASSERT_TRUE(waitUntil([&] { return view->model()->rowCount() == 100 - c.removed; }));
        EXPECT_TRUE(waitUntil([&] { return browser->status == QLatin1String(c.status); }))
            << browser->status.toStdString();
        // The browser must be told of the change as well, not only given a new status text.
        EXPECT_GT(browser->selChanges, changes);
        EXPECT_EQ(view->selectedRows().size(), c.removed == 100 ? 0 : 100 - c.removed);
        view->DestroyViewWindow();
    }
}

// The menu key shows the menu at the current selected item, in every mode,
// also when the list is scrolled; with nothing selected, where Qt puts it.
TEST_F(FolderViewFixture, MenuKey_TheMenuComesAtTheSelectedItem)
{
    // Sixty rows, so that f45.txt is far enough down for the scroll position to matter.
    for (int i = 0; i < 60; ++i)
        vrtest::writeFileBytes(tmp.file(QStringLiteral("f%1.txt").arg(i, 2, 10, QLatin1Char('0'))), "x");
    // Collects the menu positions. It allows label edits, so that the check at the end for a
    // missing editor does not pass merely because the client forbade it.
    struct Events : IListViewEvents
    {
        bool onBeginDrag(int, bool) override { return false; }
        bool onBeginLabelEdit(int) override { return true; }
        bool onEndLabelEdit(int, const QString &) override { return true; }
        bool onItemActivate(int) override { return false; }
        void onSelectionChanged() override { }
        void onViewModeChanged() override { }
        QList<QPoint> at;
        bool onContextMenu(const QPoint &p) override
        {
            at << p;
            return true;
        }
        void onItemInserted(int) override { }
        void onItemDeleted(int) override { }
        void onItemChanged(int) override { }
    } events;
    for (u32 mode : { 1u, 3u, 4u }) {
        SCOPED_TRACE(mode);
        auto view = open(tmp.path(), mode);
        view->setEvents(&events);
        events.at.clear();
        select(view.get(), QStringLiteral("f45.txt"));
        auto *list = qobject_cast<QAbstractItemView *>(view->listWidget());
        ASSERT_TRUE(list);
        list->scrollTo(list->currentIndex());
        QApplication::processEvents();
        // In viewport coordinates and taken after scrolling; it is mapped to the screen below,
        // because the view reports menu positions in screen coordinates.
        const QRect item = list->visualRect(list->currentIndex());
        // The event itself carries the point (1, 1). With a selected item that point must be
        // ignored, and once the selection is cleared it must be used unchanged.
        QContextMenuEvent key(
            QContextMenuEvent::Keyboard, QPoint(1, 1), list->viewport()->mapToGlobal(QPoint(1, 1)));
        QApplication::sendEvent(list->viewport(), &key);
        ASSERT_EQ(events.at.size(), 1);
        EXPECT_TRUE(
            QRect(list->viewport()->mapToGlobal(item.topLeft()), item.size()).contains(events.at.first()))
            << events.at.first().x() << "," << events.at.first().y();
        // Shift+F10 is the menu key's other form.
        QKeyEvent shiftF10(QEvent::KeyPress, Qt::Key_F10, Qt::ShiftModifier);
        // Sent to the list and not to the viewport, since it is an ordinary key press.
        QApplication::sendEvent(list, &shiftF10);
        ASSERT_EQ(events.at.size(), 2);
        EXPECT_TRUE(
            QRect(list->viewport()->mapToGlobal(item.topLeft()), item.size()).contains(events.at.last()));
        // Clears the selection only, so the view has to go by what is selected and not by the
        // current item alone.
        list->selectionModel()->clearSelection();
        QApplication::sendEvent(list->viewport(), &key);
        ASSERT_EQ(events.at.size(), 3);
        EXPECT_EQ(events.at.last(), list->viewport()->mapToGlobal(QPoint(1, 1)));

        // A right click on the selected item shows its menu at the release
        // and starts no rename (the rename of a left click on it would).
        events.at.clear();
        // The selection was cleared above, and the right click has to land on an item that is
        // already selected.
        select(view.get(), QStringLiteral("f45.txt"));
        QWidget *port = list->viewport();
        const QPoint on = list->visualRect(list->currentIndex()).center();
        QMouseEvent press(QEvent::MouseButtonPress, on, port->mapToGlobal(on), Qt::RightButton,
            Qt::RightButton, Qt::NoModifier);
        QApplication::sendEvent(port, &press);
        // Sent between press and release, the order in which the request comes with a real right
        // click.
        QContextMenuEvent asked(QContextMenuEvent::Mouse, on, port->mapToGlobal(on));
        QApplication::sendEvent(port, &asked);
        QMouseEvent release(QEvent::MouseButtonRelease, on, port->mapToGlobal(on), Qt::RightButton,
            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(port, &release);
        // One menu for the whole click: the request at the press and the release must not both
        // show one.
        EXPECT_EQ(events.at.size(), 1);
        // Qt starts a rename of a clicked selected item after the double-click
        // interval: that long, no editor may come.
        EXPECT_FALSE(vrtest::waitUntil(
            [&] {
                // Waits out the double-click interval and 200 ms more. An editor that exists but
                // is hidden does not count as a rename.
                const auto *editor = list->viewport()->findChild<QLineEdit *>();
                return editor && editor->isVisible();
            },
            QApplication::doubleClickInterval() + 200));
        view->setEvents(nullptr);
        view->DestroyViewWindow();
    }
}

// The view's own menu holds the view for its run: an owner that lets the view
// go while the menu is up (its command closed the folder) leaves it alive
// until the host has heard the menu is done, and it goes after.
TEST_F(FolderViewFixture, ContextMenu_AViewLetGoDuringItsMenuGoesAfterIt)
{
    vrtest::writeFileBytes(tmp.file(QStringLiteral("a.txt")), "x");
    auto view = open(tmp.path());
    // A plain pointer without a reference. One taken through QueryInterface would keep the view
    // alive and hide what is being tested.
    IListViewAccess *access = view.get();
    struct Events : IListViewEvents
    {
        // Turns null when the widget is deleted, so it can be asked about safely even after the
        // view is gone.
        QPointer<QWidget> list;
        bool shownAtDone = false;
        int done = 0;
        bool onBeginDrag(int, bool) override { return false; }
        bool onBeginLabelEdit(int) override { return false; }
        bool onEndLabelEdit(int, const QString &) override { return true; }
        bool onItemActivate(int) override { return true; }
        void onSelectionChanged() override { }
        void onViewModeChanged() override { }
        bool onContextMenu(const QPoint &) override { return false; }
        // Called when the menu has ended. Whether the list is visible at this moment tells whether
        // the view was still alive.
        void onContextMenuDone() override
        {
            ++done;
            // A view gone hides its window at once (the window goes later).
            shownAtDone = list && list->isVisible();
        }
        void onItemInserted(int) override { }
        void onItemDeleted(int) override { }
        void onItemChanged(int) override { }
    } events;
    events.list = access->listWidget();
    ASSERT_TRUE(waitUntil([&] { return events.list->isVisible(); }));
    access->setEvents(&events);
    // Needed because `view` is emptied during the call. From then on this pointer is good only as
    // long as the view holds itself.
    FolderView *raw = view.get();
    // Takes the place of the popup menu and returns 0, so no command is chosen. Letting go here is
    // like an owner closing the folder while the menu is open.
    pf::ui::setPopupTracker([&](const pf::ui::Menu &, u32, int, int, QWidget *) -> u32 {
        view = nullptr; // the last owner outside the menu
        return 0;
    });
    raw->showContextMenu(QPoint(10, 10));
    // The tracker captures `view` by reference, so it must be taken out before this test ends.
    pf::ui::setPopupTracker({});
    EXPECT_EQ(events.done, 1);
    EXPECT_TRUE(events.shownAtDone);
    // The window is deleted through the event loop after the last reference has gone, hence the
    // wait.
    EXPECT_TRUE(waitUntil([&] { return events.list.isNull(); }));
}
