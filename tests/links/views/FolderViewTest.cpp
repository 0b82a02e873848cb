// The link folder view over the real folder objects and a desktop file: its
// columns, sorting, renaming in place, the tree's changes reaching the rows,
// cut marks, deletion, the view state in the browser's stream, and web mode
// through the previewer.

#include "tests/links/core/FolderTestSupport.h"
#include "tests/links/views/LinksNamespace.h"
#include "tests/support/ByteStream.h"
#include "tests/support/GTestQt.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/PreviewerLibrary.h"
#include "tests/support/StubShellBrowser.h"
#include "tests/support/WaitFor.h"

#include "interfaces/IHostBrowser.h"
#include "interfaces/PreviewerInterfaces.h"
#include "interfaces/RecorderInterfaces.h"
#include "links/core/DataFile.h"
#include "links/core/HostStorage.h"
#include "links/core/ILinkView.h"
#include "links/core/LinkItemId.h"
#include "links/core/LinkPaths.h"
#include "links/core/LinkPidl.h"
#include "links/core/LinksExchange.h"
#include "links/core/SF_Folder.h"
#include "links/core/SF_Play.h"
#include "links/core/TreeOperationMarker.h"
#include "links/core/TreeProgress.h"
#include "links/core/ui/ColumnHeaderCtrl.h"
#include "links/core/ui/ProgressDlg.h"
#include "links/views/LinkListModel.h"
#include "links/views/LinkViewCommands.h"
#include "links/views/SV_Folder.h"
#include "links/views/SV_Play.h"
#include "platform/com/ClassRegistry.h"
#include "platform/com/IClassFactory.h"
#include "platform/dnd/ClipboardFormats.h"
#include "platform/dnd/ui/DragDrop.h"
#include "platform/shell/IContextMenu.h"
#include "platform/shell/IShellExtInit.h"
#include "platform/shell/ItemIds.h"
#include "platform/shell/Shell.h"
#include "platform/ui/MenuPopup.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/menu/Menu.h"
#include "view/recorder/core/RecordedAction.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QMimeData>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QtEndian>

using namespace linktest;
using pf::shell::IdList;
using namespace Qt::StringLiterals;

namespace {

// Stands in for the browser's status bar and keeps the last text set for each part, so a test can
// compare what the view reports. A later text for the same part replaces the earlier one, and
// calls about the layout of the parts are dropped because the tests look at texts alone.
class StatusRecorder final : public pf::shell::IBrowserStatusBar
{
public:
    // Indexing the hash adds the part on first use and overwrites it afterwards. Tests read with
    // value(0), which gives an empty string for a part that was never set and so fails the
    // comparison instead of crashing.
    void setText(int part, const QString &text) override { texts[part] = text; }
    void setParts(const QList<int> &) override { }
    void setSimple(bool) override { }
    QHash<int, QString> texts;
};

// A browser with a status bar and one view-state stream.
class ViewBrowser final : public vrtest::StubShellBrowser
{
public:
    // The window has the same 700 by 400 size as the rectangle that openView passes to
    // CreateViewWindow.
    ViewBrowser()
        : StubShellBrowser(QSize(700, 400))
    {
    }
    StatusRecorder status;
    // The bytes of the view-state stream. They belong to the browser and not to a view, so what
    // one view writes on closing is there for the next view to read, and a test can put damaged
    // bytes here before it opens one.
    QByteArray state;
    // The id lists the view asked the browser to go to, in call order. They are copies, so they
    // can still be compared after the caller's list is gone.
    QList<IdList> browsed;
    // The host the browser answers for, as the desktop's panel does.
    IHostBrowser *site = nullptr;
    // While site is null the stub answers everything, and a request for IID_IHostBrowser gets
    // whatever the stub says. Once a test sets site, that one interface comes from the host. Tests
    // that need the host set it before openView, so the view finds it from the start.
    pf::HResult QueryInterface(const pf::Guid &iid, void **out) override
    {
        if (site && iid == IID_IHostBrowser)
            return site->QueryInterface(iid, out);
        return StubShellBrowser::QueryInterface(iid, out);
    }
    // Navigation is recorded and reported as done, but nothing is opened: the current view stays
    // as it is, and the test checks the list that was asked for.
    pf::HResult BrowseObject(const pf::u8 *list, pf::u32) override
    {
        browsed << IdList::copyOf(list);
        return pf::S_OK;
    }
    pf::shell::IBrowserStatusBar *statusBar() override { return &status; }
    // The browser's own pop-ups; its View pop-up ends in a separator and
    // its options.
    pf::ui::Menu *merged = nullptr;
    // Fills the shared menu with five pop-ups before the view adds its own items. Each pop-up is
    // appended under its group number as the id, which is how a test later finds it with
    // positionOf(group). Ownership of the pop-up moves into the shared menu.
    pf::HResult InsertMenusSB(pf::ui::Menu *shared, int *) override
    {
        namespace g = pf::shell::menugroup;
        struct Popup
        {
            pf::u32 group;
            const char *title;
        };
        for (const Popup &p : { Popup { g::FILE, "File" }, Popup { g::EDIT, "Edit" },
                 Popup { g::VIEW, "View" }, Popup { g::TOOLS, "Tools" }, Popup { g::HELP, "Help" } }) {
            const pf::u32 group = p.group;
            const char *title = p.title;
            auto popup = std::make_unique<pf::ui::Menu>();
            // The View pop-up alone gets content, to show where the view's items land: the Menus
            // test expects them after "Status Bar" and before the separator and "Options...". The
            // other four start empty, so what a test reads there came from the view.
            if (group == g::VIEW) {
                popup->append(pf::ui::mf::STRING, 0x8090, u"Status Bar"_s);
                popup->appendSeparator();
                popup->append(pf::ui::mf::STRING, 0x8091, u"Options..."_s);
            }
            shared->append(pf::ui::mf::POPUP, group, QString::fromLatin1(title), std::move(popup));
        }
        return pf::S_OK;
    }
    // Keeps a plain pointer to the last menu the view handed over, without owning it. Tests
    // therefore read it while the view is activated, right after UIActivate.
    pf::HResult SetMenuSB(pf::ui::Menu *shared, QWidget *) override
    {
        merged = shared;
        return pf::S_OK;
    }
    // The stream works directly on the state bytes, so a test sees what was written without asking
    // the stream. The caller receives a new stream object for each call.
    pf::HResult GetViewStateStream(bool write, pf::IStream **out) override
    {
        // Writing starts from nothing, so a short record leaves no tail of a longer one: 52 bytes
        // from list mode after 76 bytes from an icon mode with three rows give 52. Reading leaves
        // the bytes untouched.
        if (write)
            state.clear();
        *out = new vrtest::ByteStream(&state);
        return pf::S_OK;
    }
};

// Builds the surroundings of a folder view: a links library over a desktop file in a temporary
// directory, a host attached to its root, and a "Work" folder to fill. A test first adds children
// with make, then calls openView and acts on the list, the commands or the tree. Closing the view
// writes its state into browser, from which the next openView reads it. One view at a time is held
// in the view member.
class FolderView : public testing::Test
{
protected:
    // The order matters: the host is built over the file, the root needs the host attached, and
    // "Work" is made in the root last. A failed ASSERT here ends the setup, and the test body is
    // then not run.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        library.handIn(views);
        file = createDesktopFile(dir.filePath(QStringLiteral("Desktop.vrd")));
        host = std::make_unique<DesktopHost>(file.get());
        ASSERT_EQ(library.root()->AttachHost(host.get(), 0), pf::S_OK);
        library.root()->Initialize(LinksRootIdList().data());
        work = make(library.root(), 0, QStringLiteral("Work"));
    }
    // The view goes first, while library and host are still there. The root is then told to forget
    // the host before the host is destroyed, so it is not left with a dangling pointer. Tests may
    // leave their view open and rely on this.
    void TearDown() override
    {
        closeView();
        library.root()->AttachHost(nullptr, 0);
        host.reset();
    }
    // Adds a child of the given type to a folder and fills in its comment and date directly on the
    // node. The date 0 means none and shows as an empty Modified cell. The returned node stays
    // with the tree, so the caller must not delete it.
    CSF_Node *make(CSF_Node *parent, pf::u16 type, const QString &name, const QString &location = {},
        const QString &comment = {}, double modified = 0)
    {
        CSF_Node *node = makeChild(parent, type, name, location);
        node->m_strComment = comment;
        node->m_dtModified = modified;
        // Comes after the fields are set, so that a list the parent may have kept from before does
        // not stand in for the new contents.
        parent->ClearItemList();
        return node;
    }
    // Creates the folder's view, gives it a window in browser and returns it as CSV_Folder, or
    // null if either the view or that cast fails, so callers assert the result. The reference is
    // kept in the view member and is not the caller's to release. That member is overwritten here,
    // so a test that opens a second view must call closeView first. Mode 4 is the report with
    // columns.
    CSV_Folder *openView(CSF_Node *folder, pf::u32 mode = 4, pf::u32 flags = 0)
    {
        void *p = nullptr;
        EXPECT_EQ(folder->CreateViewObject(nullptr, pf::shell::IID_IShellView, &p), pf::S_OK);
        view = static_cast<pf::shell::IShellView *>(p);
        // The EXPECT above records a failure but does not stop, so a failed creation has to be
        // caught here before the pointer is used.
        if (!view)
            return nullptr;
        QWidget *window = nullptr;
        EXPECT_EQ(view->CreateViewWindow(nullptr, { mode, flags }, &browser, QRect(0, 0, 700, 400), &window),
            pf::S_OK);
        // The window must be on show for the checks of visibility, focus, clicks and keys.
        browser.window.show();
        return dynamic_cast<CSV_Folder *>(view);
    }
    // Destroying the window makes the view write its state, so tests read browser.state after this
    // call. Clearing the pointer makes a second call do nothing, which lets TearDown call it even
    // when the test has already closed the view.
    void closeView()
    {
        if (!view)
            return;
        view->DestroyViewWindow();
        view->Release();
        view = nullptr;
    }
    // The report list is found by its object name. The result is null while a page has taken the
    // list's place in web mode, and tests use that as the sign that the list is gone. In the icon
    // and list modes it still exists but is hidden.
    QTreeView *list() const { return browser.window.findChild<QTreeView *>(QStringLiteral("1008")); }
    // Reads the cells from top to bottom in the order the model holds them, which is the sorted
    // order. The column is the logical one, so moving a header section does not change the result.
    // Without a list the result is empty.
    QStringList column(int c) const
    {
        QStringList texts;
        QTreeView *l = list();
        for (int row = 0; l && row < l->model()->rowCount(); ++row)
            texts << l->model()->index(row, c).data().toString();
        return texts;
    }
    // Asks the open view for its current settings, so it must be called before closeView.
    pf::u32 flags() const
    {
        pf::shell::FolderSettings s;
        view->GetCurrentInfo(&s);
        return s.flags;
    }
    // Clicks the middle of a header section. The column is logical, and the position comes from
    // the header, so the click also hits after sections were moved. With Comment 80 wide in front
    // and Name 150 wide, Link starts at 230 and is clicked at 230 plus half its width.
    void clickHeader(int column)
    {
        auto *header = static_cast<CColumnHeaderCtrl *>(list()->header());
        const int x = header->sectionViewportPosition(column) + header->sectionSize(column) / 2;
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
    }

    // The declaration order is also the lifetime order in reverse: views is destroyed after the
    // library it is handed to, and dir after the file inside it, so the storage is released before
    // the directory is removed.
    CLinkViews views;
    Library library;
    QTemporaryDir dir;
    pf::ComPtr<pf::IStorage> file;
    std::unique_ptr<DesktopHost> host;
    // Belongs to the library's tree. A test that loads the tree again must look the folder up
    // instead of using this pointer.
    CSF_Node *work = nullptr;
    ViewBrowser browser;
    pf::shell::IShellView *view = nullptr;
};

} // namespace

// Five children are made and four are expected: the one of type 65 appears neither in the rows nor
// in the status bar's count. By name the rows are Box 0, Page 1, Query 2 and Shelf 3, and the
// later indexes rely on this.
TEST_F(FolderView, Columns_ShowNameLinkDateAndCommentOfEachKindAndNoFeedSideChild)
{
    // The whole part counts days and the fraction is the time, so .5 is noon. The cell must show
    // what FormatShortDateTime makes of both.
    const double date = 46000.5; // an OLE date with a time of day
    // The comment has two lines separated by a carriage return, and its cell shows the first one
    // alone.
    make(work, 0, QStringLiteral("Page"), QStringLiteral("http://a.test/x javascript:go()"),
        QStringLiteral("first line\rsecond"), date);
    // The Link cell of this type shows a fixed text, so the location given here must not turn up
    // in it.
    make(work, 10, QStringLiteral("Query"), QStringLiteral("news://anything"));
    // A folder of type 3 keeps its target as an id list turned into text. The cell must show the
    // target's display name, worked out below from the same text. The extra check that it is not
    // empty keeps two empty strings from passing as equal.
    const IdList target = pf::shell::listFromPath(dir.path().toUtf8());
    make(work, 3, QStringLiteral("Shelf"), QString::fromLatin1(PidlToText(target.data())));
    make(work, 65, QStringLiteral("Hidden side"), QStringLiteral("http://feed.test/"));
    make(work, 2, QStringLiteral("Box"));
    ASSERT_TRUE(openView(work));
    EXPECT_EQ(column(linkcolumn::name), QStringList({ u"Box"_s, u"Page"_s, u"Query"_s, u"Shelf"_s }));
    const QStringList links = column(linkcolumn::link);
    EXPECT_EQ(links[0], QString());
    EXPECT_EQ(links[1], u"http://a.test/x javascript:go()"_s); // a fill shows the whole text
    EXPECT_EQ(links[2], u"<Quenzo Query>"_s);
    EXPECT_EQ(links[3], GetDisplayNameOfPidlText(PidlToText(target.data())));
    EXPECT_FALSE(links[3].isEmpty());
    EXPECT_EQ(column(linkcolumn::modified)[1], FormatShortDateTime(date));
    EXPECT_EQ(column(linkcolumn::modified)[0], QString());
    EXPECT_EQ(column(linkcolumn::comment)[1], u"first line"_s);
    QStringList titles;
    for (int c = 0; c < linkcolumn::count; ++c)
        titles << list()->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titles, QStringList({ u"Name"_s, u"Link"_s, u"Modified"_s, u"Comment"_s }));
    EXPECT_EQ(browser.status.texts.value(0), u"4 object(s)"_s);
}

// Each step starts from the sorting the step before it left. A click on the column already sorted
// turns the direction round, while another column starts ascending, even after a descending one.
// The command for the date also makes that column current, which is why the following click on its
// header gives descending.
TEST_F(FolderView, Sorting_HeaderClicksGoUpThenDownAndTheDateCommandStartsAscending)
{
    // The keys give the columns different orders. By date, gamma 46001, beta 46002, Alpha 46003;
    // by link, A, B, c, which is gamma, beta, Alpha; by comment, X, y, z, which is gamma, Alpha,
    // beta.
    make(work, 0, QStringLiteral("beta"), QStringLiteral("B"), QStringLiteral("z"), 46002);
    make(work, 0, QStringLiteral("Alpha"), QStringLiteral("c"), QStringLiteral("y"), 46003);
    make(work, 0, QStringLiteral("gamma"), QStringLiteral("A"), QStringLiteral("X"), 46001);
    CSV_Folder *v = openView(work);
    ASSERT_TRUE(v);
    QHeaderView *header = list()->header();
    struct Step
    {
        const char *what;
        std::function<void()> act;
        QStringList names;
        int column;
        Qt::SortOrder order;
    };
    const Step steps[] = {
        { "the fill", [] {}, { u"Alpha"_s, u"beta"_s, u"gamma"_s }, 0, Qt::AscendingOrder },
        { "name again", [&] { clickHeader(0); }, { u"gamma"_s, u"beta"_s, u"Alpha"_s }, 0,
            Qt::DescendingOrder },
        { "by date", [&] { v->execCommand(linkcmd::sortByName + 2); }, { u"gamma"_s, u"beta"_s, u"Alpha"_s },
            2, Qt::AscendingOrder },
        { "date header", [&] { clickHeader(2); }, { u"Alpha"_s, u"beta"_s, u"gamma"_s }, 2,
            Qt::DescendingOrder },
        { "link header", [&] { clickHeader(1); }, { u"gamma"_s, u"beta"_s, u"Alpha"_s }, 1,
            Qt::AscendingOrder },
        { "comment header", [&] { clickHeader(3); }, { u"gamma"_s, u"Alpha"_s, u"beta"_s }, 3,
            Qt::AscendingOrder },
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.what);
        s.act();
        EXPECT_EQ(column(0), s.names);
        EXPECT_TRUE(header->isSortIndicatorShown());
        EXPECT_EQ(header->sortIndicatorSection(), s.column);
        EXPECT_EQ(header->sortIndicatorOrder(), s.order);
        // The sort column is kept as one bit in the view's flags, the first bit shifted by the
        // column number: the date, column 2, is the first bit shifted left twice. Comparing under
        // the whole mask also proves that the previous column's bit was cleared.
        EXPECT_EQ(flags() & linkview::flagSortColumns, linkview::flagFirstSortColumn << s.column);
        EXPECT_EQ(bool(flags() & linkview::flagDescending), s.order == Qt::DescendingOrder);
    }
}

// Renames the one row four times. The three refused names leave "Old" in place, so each case
// starts from the same label, and the accepted name has to be last.
TEST_F(FolderView, Rename_F2EditsTheLabelAndARefusedNameKeepsIt)
{
    make(work, 0, QStringLiteral("Old"), QStringLiteral("http://old.test/"));
    ASSERT_TRUE(openView(work));
    QTreeView *l = list();
    ASSERT_TRUE(l);
    // Key events reach the list's editing only if the window is active and the list has the focus.
    browser.window.activateWindow();
    l->setFocus();
    // Opens the label's editor with F2, types the text and confirms with Return. It gives false if
    // F2 opened no editor, so a case fails at that point and not later with a null pointer.
    const auto rename = [&](const QString &text) {
        l->selectionModel()->select(l->model()->index(0, 0), QItemSelectionModel::ClearAndSelect);
        QTest::keyClick(l, Qt::Key_F2);
        auto *editor = l->viewport()->findChild<QLineEdit *>();
        if (!editor)
            return false;
        editor->setText(text);
        QTest::keyClick(editor, Qt::Key_Return);
        return true;
    };
    struct Case
    {
        QString text;
        QString label;
        bool refused;
    };
    const Case cases[] = {
        { u"a/b"_s, u"Old"_s, true },
        { QString(65, u'x'), u"Old"_s, true },
        { u"What|ever"_s, u"Old"_s, true },
        { u"New name"_s, u"New name"_s, false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        host->prompts.clear();
        ASSERT_TRUE(rename(c.text));
        // Qt removes an item editor a little after it closes. Without the wait the next case could
        // find the old editor in the viewport and type into it.
        EXPECT_TRUE(vrtest::waitUntil([&] { return !l->viewport()->findChild<QLineEdit *>(); }));
        EXPECT_EQ(column(0), QStringList({ c.label }));
        // Message 116 must appear for the refused names and must not appear for the good one. The
        // prompts are cleared before each case, so an earlier message cannot count.
        EXPECT_EQ(host->prompts.textIds().contains(116), c.refused);
    }
    // The label alone could have changed. This shows that the name in the tree changed with it.
    EXPECT_EQ(work->FindChildByName(u"New name"_s) != nullptr, true);
}

// Here the child is added while the view is open, and nothing asks the view to refresh: the row,
// its selection and the status text must follow from the tree's own change. "Two" sorts after
// "One", so it is row 1.
TEST_F(FolderView, TreeChanges_AddedRowsComeSelectedAndRemovedOnesGo)
{
    make(work, 0, QStringLiteral("One"), QStringLiteral("http://one.test/"));
    ASSERT_TRUE(openView(work));
    NewItemSource source;
    source.name = QStringLiteral("Two");
    source.location = QStringLiteral("http://two.test/ javascript:x()");
    ASSERT_EQ(work->AddChildFromSource(nullptr, source, 0, true, true, true, false), 0);
    EXPECT_EQ(column(0), QStringList({ u"One"_s, u"Two"_s }));
    EXPECT_EQ(column(1)[1], u"http://two.test/"_s); // a single added row leaves the script out
    const QModelIndexList selected = list()->selectionModel()->selectedRows();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected.first().row(), 1);
    EXPECT_EQ(list()->currentIndex().row(), 1);
    // A selection replaces the count of all objects in the same part of the status bar.
    EXPECT_EQ(browser.status.texts.value(0), u"1 object(s) selected"_s);
    ASSERT_TRUE(work->RemoveItem(u"One"_s, true));
    EXPECT_EQ(column(0), QStringList({ u"Two"_s }));
}

// Sorted by name the rows are Drop and Keep, so row 0 is the one to delete. The same key is
// pressed twice, answered No and then Yes.
TEST_F(FolderView, Delete_TheKeyAsksAndRemovesOnlyWhenAnsweredYes)
{
    make(work, 0, QStringLiteral("Keep"), QStringLiteral("http://keep.test/"));
    make(work, 0, QStringLiteral("Drop"), QStringLiteral("http://drop.test/"));
    ASSERT_TRUE(openView(work));
    QTreeView *l = list();
    browser.window.activateWindow();
    l->setFocus();
    // The focus arrives through the event loop. A Delete key sent before that might not be handled
    // as the list's own.
    ASSERT_TRUE(vrtest::waitUntil([&] { return l->hasFocus(); }));
    const auto selectDrop = [&] {
        // Makes the row current and selects it across all columns in one step.
        l->selectionModel()->setCurrentIndex(
            l->model()->index(0, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    };
    selectDrop();
    host->prompts.answer(32977, pf::ui::IDNO);
    QTest::keyClick(l, Qt::Key_Delete);
    // Comparing the whole list shows that exactly one question was asked, not just that this one
    // was among them.
    EXPECT_EQ(host->prompts.textIds(), QList<int>({ 32977 }));
    EXPECT_EQ(column(0), QStringList({ u"Drop"_s, u"Keep"_s }));
    // The earlier No is dropped first, so that the answer for the same question is now Yes alone.
    host->prompts.clearAnswers().answer(32977, pf::ui::IDYES);
    // Selects the row again, so the second attempt does not depend on what the refused deletion
    // did to the selection.
    selectDrop();
    QTest::keyClick(l, Qt::Key_Delete);
    EXPECT_EQ(column(0), QStringList({ u"Keep"_s }));
    EXPECT_EQ(work->FindChildByName(u"Drop"_s), nullptr);
}

TEST_F(FolderView, CutMarks_ClearWhenAnotherProgramTakesTheClipboard)
{
    make(work, 0, QStringLiteral("A"), QStringLiteral("http://a.test/"));
    make(work, 0, QStringLiteral("B"), QStringLiteral("http://b.test/"));
    CSV_Folder *v = openView(work);
    ASSERT_TRUE(v);
    // Rows are marked by their item id. A is row 0 and B row 1, so B alone should be marked.
    v->MarkCutItems({ v->model()->rowAt(1).id });
    EXPECT_FALSE(v->model()->rowAt(0).cut);
    EXPECT_TRUE(v->model()->rowAt(1).cut);
    // A cut row shows its mark through a text colour of its own, which the model supplies for the
    // foreground role.
    EXPECT_TRUE(list()->model()->index(1, 0).data(Qt::ForegroundRole).isValid());
    // Replaces the clipboard's contents with something that did not come from the view. The notice
    // may arrive through the event loop, hence the wait before the mark is checked.
    QApplication::clipboard()->setText(QStringLiteral("something else"));
    EXPECT_TRUE(vrtest::waitUntil([&] { return !v->model()->rowAt(1).cut; }));
}

// Changes each part of the layout, closes the view, checks the written record and opens the view
// again. The links 3, 1, 2 belong to a, b, c, so descending by link gives a, c, b, an order that
// sorting by name cannot give in either direction.
TEST_F(FolderView, ViewState_ModeWidthsOrderAndSortSurviveClosingAndReopening)
{
    make(work, 0, QStringLiteral("a"), QStringLiteral("3"));
    make(work, 0, QStringLiteral("b"), QStringLiteral("1"));
    make(work, 0, QStringLiteral("c"), QStringLiteral("2"));
    ASSERT_TRUE(openView(work));
    QHeaderView *header = list()->header();
    header->resizeSection(0, 150);
    header->resizeSection(3, 80);
    // moveSection takes visual positions, so the logical column 3 is converted first. The record
    // stores the logical column at each visual place: Comment, Name, Link, Modified become 3, 0,
    // 1, 2.
    header->moveSection(header->visualIndex(3), 0); // Comment first
    // The first click sorts by link ascending and the second turns it round.
    clickHeader(1);
    clickHeader(1); // by link, descending
    // Read before closing, because afterwards there is no view to ask.
    const pf::u32 saved = flags();
    closeView();
    // The report has no icon positions to store, so the stream holds the bare record and nothing
    // after it.
    ASSERT_EQ(browser.state.size(), LinkViewStateRecord::kSize);
    LinkViewStateRecord record;
    ASSERT_TRUE(record.fromBytes(browser.state));
    EXPECT_EQ(record.widths[0], 150);
    EXPECT_EQ(record.order, (std::array<pf::i32, 4> { 3, 0, 1, 2 }));
    EXPECT_EQ(record.viewMode, 4u);
    EXPECT_EQ(record.flags, saved);

    // The panel gives the settings back; the stream gives the columns.
    ASSERT_TRUE(openView(work, record.viewMode, record.flags));
    // The reopened view has a new list, so the header has to be fetched again; the old pointer
    // belongs to the destroyed window.
    header = list()->header();
    EXPECT_EQ(header->sectionSize(0), 150);
    EXPECT_EQ(header->sectionSize(3), 80);
    EXPECT_EQ(header->logicalIndex(0), 3);
    EXPECT_EQ(column(0), QStringList({ u"a"_s, u"c"_s, u"b"_s }));
    EXPECT_EQ(header->sortIndicatorSection(), 1);
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);
}

// Has two halves: what a view writes when its columns were never shown, and how the record reader
// treats damaged bytes. The widths written in the first half serve at the end as the defaults to
// compare with.
TEST_F(FolderView, ViewState_ListModeWritesTheDefaultsAndBadRecordsChangeNothing)
{
    ASSERT_TRUE(openView(work, 3));
    closeView();
    LinkViewStateRecord written;
    ASSERT_TRUE(written.fromBytes(browser.state));
    // The defaults keep their proportions (100, 200, 100, 200 for a font of
    // 6 pixels a character) and grow with the font: a name of a dozen
    // characters fits beside its icon.
    EXPECT_NEAR(written.widths[1], 2 * written.widths[0], 1);
    EXPECT_EQ(written.widths[2], written.widths[0]);
    EXPECT_EQ(written.widths[3], written.widths[1]);
    EXPECT_GE(written.widths[0], 100);
    const QString letters = u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"_s;
    // The average width of a letter in the application's font. If it is 7 pixels, the name column
    // must be at least 12 * 7 + 24 = 108 wide.
    const qreal average = QFontMetricsF(QApplication::font()).horizontalAdvance(letters) / letters.size();
    EXPECT_GE(written.widths[0], 12 * average + 24) << "twelve characters of the font and the icon";
    EXPECT_EQ(written.order, (std::array<pf::i32, 4> { 0, 1, 2, 3 }));
    EXPECT_EQ(written.positions, 0u);

    // Makes a readable record whose values all differ from the defaults, then overwrites one
    // 32-bit word at the given byte offset. Offset 0 is the version, 4 the column count, and the
    // order starts at 24: the value 3 at offset 28 turns 3, 2, 1, 0 into 3, 3, 1, 0.
    const auto withWord = [](int offset, pf::u32 value) {
        LinkViewStateRecord r;
        r.widths = { 11, 22, 33, 44 };
        r.order = { 3, 2, 1, 0 };
        QByteArray bytes = r.toBytes();
        qToLittleEndian<pf::u32>(value, bytes.data() + offset);
        return bytes;
    };
    struct Case
    {
        const char *what;
        QByteArray bytes;
        bool read;
        std::array<pf::i32, 4> order;
        pf::u32 columns;
    };
    // Two kinds of damage are told apart. A count above four is cut to 4, and one bad entry
    // replaces the whole order with 0, 1, 2, 3, yet the record is still read. A foreign version or
    // a record one byte short of 52 is refused.
    const Case cases[] = {
        { "good", withWord(4, 4), true, { 3, 2, 1, 0 }, 4 },
        { "column count above four", withWord(4, 9), true, { 3, 2, 1, 0 }, 4 },
        { "order entry outside 0-3", withWord(24, 7), true, { 0, 1, 2, 3 }, 4 },
        { "order entry twice", withWord(28, 3), true, { 0, 1, 2, 3 }, 4 },
        { "other version", withWord(0, 0x00010001), false, { 9, 9, 9, 9 }, 9 },
        { "short", withWord(4, 4).left(51), false, { 9, 9, 9, 9 }, 9 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        LinkViewStateRecord r;
        // Nines cannot come from a record that was read, so finding them afterwards proves that a
        // refused record left the fields alone.
        r.order = { 9, 9, 9, 9 };
        r.columns = 9;
        EXPECT_EQ(r.fromBytes(c.bytes), c.read);
        EXPECT_EQ(r.order, c.order);
        EXPECT_EQ(r.columns, c.columns);
    }
    // A damaged stream leaves the view's defaults.
    browser.state = withWord(24, 7).left(20);
    ASSERT_TRUE(openView(work, 4));
    // The damaged record held 22 for this column. The view must show the default width instead.
    EXPECT_EQ(list()->header()->sectionSize(1), written.widths[1]);
}

// The four view modes: the report shows the columns; the others the names in
// an icon list of their own form, over the same rows and selection.
TEST_F(FolderView, ViewModes_EachModeShowsItsOwnFormOfTheList)
{
    make(work, 0, QStringLiteral("one"));
    make(work, 0, QStringLiteral("two"));
    CSV_Folder *v = openView(work, 4);
    ASSERT_TRUE(v);
    // The selection is made once, in the report, before any switch. Each mode below must still
    // find one selected row.
    v->listWindow()->selectionModel()->select(
        v->model()->index(1, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    struct Case
    {
        const char *what;
        pf::u32 command;
        pf::u32 mode;
        QListView::ViewMode form;
        int icon;
        QListView::Flow flow;
        QListView::Movement movement;
    };
    // A mode's command is the first command plus the mode minus one, for the menu and for the
    // toolbar alike. Small icons, mode 2, is sent as the toolbar's first command plus 1, so both
    // sets are exercised.
    const Case cases[] = {
        { "large icons", linkcmd::menuLargeIcons, 1, QListView::IconMode, 32, QListView::LeftToRight,
            QListView::Free },
        { "small icons", linkcmd::toolbarLargeIcons + 1, 2, QListView::IconMode, 16, QListView::LeftToRight,
            QListView::Free },
        { "list", linkcmd::menuLargeIcons + 2, 3, QListView::ListMode, 16, QListView::TopToBottom,
            QListView::Static },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        v->execCommand(c.command);
        // Whichever set the command came from, the menu entry and the toolbar button of that mode
        // must both show as checked.
        EXPECT_TRUE(v->isCommandChecked(linkcmd::menuLargeIcons + c.mode - 1));
        EXPECT_TRUE(v->isCommandChecked(linkcmd::toolbarLargeIcons + c.mode - 1));
        // The cast gives null for the report's tree, so this also proves that another list took
        // its place.
        auto *icons = qobject_cast<QListView *>(v->shownList());
        ASSERT_TRUE(icons);
        EXPECT_TRUE(icons->isVisible());
        EXPECT_FALSE(v->listWindow()->isVisible());
        EXPECT_EQ(icons->viewMode(), c.form);
        EXPECT_EQ(icons->iconSize(), QSize(c.icon, c.icon));
        EXPECT_EQ(icons->flow(), c.flow);
        EXPECT_EQ(icons->movement(), c.movement);
        // The rows and the selection are the report's.
        EXPECT_EQ(icons->model(), v->model());
        EXPECT_EQ(v->SelectedItems().size(), 1u);
        EXPECT_FALSE(icons->visualRect(v->model()->index(0, 0)).isEmpty());
        // Callers that ask for the list's window get the viewport of the list now on show, not
        // that of the hidden report.
        EXPECT_EQ(v->ListWindow(), icons->viewport());
    }
    // Auto-arrange places the icons itself; without it they stay where put.
    v->execCommand(linkcmd::menuLargeIcons);
    // The command is a switch: the first call turns auto-arrange on and fixes the icons in place,
    // the second turns it off and lets them move again.
    v->execCommand(linkcmd::autoArrange);
    EXPECT_TRUE(v->isCommandChecked(linkcmd::autoArrange));
    EXPECT_EQ(qobject_cast<QListView *>(v->shownList())->movement(), QListView::Static);
    v->execCommand(linkcmd::autoArrange);
    EXPECT_EQ(qobject_cast<QListView *>(v->shownList())->movement(), QListView::Free);
    v->execCommand(linkcmd::menuDetails);
    EXPECT_EQ(v->shownList(), v->listWindow());
    EXPECT_TRUE(v->listWindow()->isVisible());
    EXPECT_EQ(v->ListWindow(), v->listWindow()->viewport());
}

// Icon positions: saved in the icon modes after the record, given back only
// to the same mode without auto-arrange; "Line Up Icons" snaps to the grid.
TEST_F(FolderView, ViewState_IconPositionsComeBackToTheModeTheyWereSavedIn)
{
    make(work, 0, QStringLiteral("a"));
    make(work, 0, QStringLiteral("b"));
    make(work, 0, QStringLiteral("c"));
    CSV_Folder *v = openView(work, 1);
    ASSERT_TRUE(v);
    const QPoint places[] = { QPoint(300, 20), QPoint(20, 200), QPoint(400, 150) };
    for (int row = 0; row < 3; ++row)
        v->SetIconPosition(row, places[row]);
    closeView();
    // Each row adds two 32-bit numbers, x and y. Three rows give 52 + 3 * 8 = 76 bytes.
    ASSERT_EQ(browser.state.size(), LinkViewStateRecord::kSize + 3 * 8);
    LinkViewStateRecord record;
    ASSERT_TRUE(record.fromBytes(browser.state));
    EXPECT_EQ(record.positions, 3u);
    // The second row's pair starts at 52 + 8 = 60, with x there and y at 64: 20 and 200 for b.
    EXPECT_EQ(qFromLittleEndian<pf::i32>(browser.state.constData() + 52 + 8), 20);
    EXPECT_EQ(qFromLittleEndian<pf::i32>(browser.state.constData() + 52 + 12), 200);
    // A copy is needed because each view closed in the loop writes its own state over
    // browser.state.
    const QByteArray saved = browser.state;

    struct Case
    {
        const char *what;
        pf::u32 mode, flags;
        bool placed;
    };
    const Case cases[] = {
        { "same mode", 1, 0, true },
        { "small icons now", 2, 0, false },
        { "auto-arrange on", 1, linkview::flagAutoArrange, false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        browser.state = saved;
        v = openView(work, c.mode, c.flags);
        ASSERT_TRUE(v);
        // With placed false the comparison must fail for each row, so a view that restored even
        // one position would be caught.
        for (int row = 0; row < 3; ++row)
            EXPECT_EQ(v->IconPosition(row) == places[row], c.placed) << row;
        closeView();
    }

    // A stream cut inside the positions places the rows it holds.
    browser.state = saved.left(LinkViewStateRecord::kSize + 8 + 4);
    v = openView(work, 1);
    ASSERT_TRUE(v);
    EXPECT_EQ(v->IconPosition(0), places[0]);
    EXPECT_NE(v->IconPosition(1), places[1]);

    v->SetIconPosition(0, QPoint(101, 75));
    v->execCommand(linkcmd::lineUpIcons);
    const QSize grid = qobject_cast<QListView *>(v->shownList())->gridSize();
    // An empty grid would make the divisions below meaningless.
    ASSERT_FALSE(grid.isEmpty());
    // Each coordinate goes to the nearest multiple of the grid, up or down. With a grid of 80 by
    // 60, the point (101, 75) would come to (80, 60).
    EXPECT_EQ(v->IconPosition(0),
        QPoint(qRound(101.0 / grid.width()) * grid.width(), qRound(75.0 / grid.height()) * grid.height()));
}

// Icons dragged within the icon list move by the way the pointer went; in
// list mode the same drag is the folder's, which takes no rows of its own.
TEST_F(FolderView, IconMoves_TheViewsOwnIconsMoveWhereTheyAreDropped)
{
    // Plays a drag by calling the registered drop target directly, with the data object of the
    // real selection. Both cases use the same press point, a move by (150, 90) and the positions
    // read at the start, so the large icons must be tried before the list changes the layout.
    make(work, 0, QStringLiteral("a"));
    make(work, 0, QStringLiteral("b"));
    make(work, 0, QStringLiteral("c"));
    CSV_Folder *v = openView(work, 1);
    ASSERT_TRUE(v);
    auto *icons = qobject_cast<QListView *>(v->shownList());
    ASSERT_TRUE(icons);
    QWidget *viewport = icons->viewport();
    const QPoint first = v->IconPosition(0);
    const QPoint second = v->IconPosition(1);
    const QPoint press = icons->visualRect(v->model()->index(0, 0)).center();
    // The click selects the first icon, which makes it the content of the data object fetched
    // next.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, press);
    ASSERT_EQ(v->SelectedItems().size(), 1u);
    void *raw = nullptr;
    ASSERT_EQ(v->GetItemObject(pf::shell::svgio::SELECTION, pf::dnd::IID_IDataObject, &raw), pf::S_OK);
    const auto data = pf::ComPtr<pf::dnd::IDataObject>::adopt(static_cast<pf::dnd::IDataObject *>(raw));
    // The target is looked up once for the viewport. The loop asserts that the viewport stays the
    // same in each mode, since otherwise this target would belong to a list no longer shown.
    pf::dnd::IDropTarget *target = pf::dnd::registeredDropTarget(viewport);
    ASSERT_TRUE(target);
    const pf::u32 keys = pf::dnd::keyStateOf(Qt::LeftButton, {});
    const QPoint by(150, 90);
    // Drop targets are given screen positions, so both points are converted from the viewport's
    // own coordinates.
    const QPoint at = viewport->mapToGlobal(press);
    const QPoint to = viewport->mapToGlobal(press + by);

    struct Case
    {
        const char *what;
        pf::u32 command;
        pf::u32 overEffect;
        bool moved;
    };
    const Case cases[] = {
        { "large icons", linkcmd::menuLargeIcons, pf::dnd::DROPEFFECT_MOVE, true },
        { "list", linkcmd::menuLargeIcons + 2, pf::dnd::DROPEFFECT_NONE, false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        v->execCommand(c.command);
        ASSERT_EQ(v->shownList()->viewport(), viewport);
        // Tells the folder that the drag started in this very list. That is how the view can tell
        // its own icons from items coming from elsewhere, and it is taken back after the drop.
        v->folder()->SetDragSourceWindow(viewport);
        pf::u32 effect = pf::dnd::DROPEFFECT_COPY | pf::dnd::DROPEFFECT_MOVE;
        target->DragEnter(data.get(), keys, at, &effect);
        // The effect goes in as what the source allows and comes out as what the target chose. It
        // has to be set again before each call, or the target would be offered its own last
        // answer.
        effect = pf::dnd::DROPEFFECT_COPY | pf::dnd::DROPEFFECT_MOVE;
        target->DragOver(keys, to, &effect);
        EXPECT_EQ(effect, c.overEffect);
        effect = pf::dnd::DROPEFFECT_COPY | pf::dnd::DROPEFFECT_MOVE;
        target->Drop(data.get(), keys, to, &effect);
        v->folder()->SetDragSourceWindow(nullptr);
        // Nothing left or came into the folder.
        if (c.moved) {
            // Had the result been a move, a drag source would take it as leave to delete the
            // originals. No effect says that the rearranging is already complete.
            EXPECT_EQ(effect, pf::u32(pf::dnd::DROPEFFECT_NONE));
        }
        EXPECT_EQ(column(0), QStringList({ u"a"_s, u"b"_s, u"c"_s }));
        EXPECT_EQ(work->children().size(), 3u);
        if (c.moved) {
            // The dragged icon moves by the pointer's way and not to the pointer itself, and its
            // neighbour stays where it was.
            EXPECT_EQ(v->IconPosition(0), first + by);
            EXPECT_EQ(v->IconPosition(1), second);
        }
    }
}

// Pictures of the four view modes: run with VR_LINKS_VIEW_SHOT=<file.png>
// (one file per mode, the mode's number before ".png").
TEST_F(FolderView, Picture_TheFourViewModes)
{
    const QString shot = qEnvironmentVariable("VR_LINKS_VIEW_SHOT");
    if (shot.isEmpty())
        GTEST_SKIP() << "VR_LINKS_VIEW_SHOT not set";
    for (const char *name : { "Daily news", "Reference", "Shopping list", "Travel plans", "Work notes" })
        make(work, 0, QString::fromLatin1(name), QStringLiteral("https://example.test/"),
            QStringLiteral("a note"));
    make(work, 2, QStringLiteral("Saved headlines"));
    CSV_Folder *v = openView(work, 1);
    ASSERT_TRUE(v);
    // Puts one icon out of line, so that the picture of the large icons shows free placing.
    v->SetIconPosition(0, QPoint(300, 120));
    for (const pf::u32 mode : { 1u, 2u, 3u, 4u }) {
        v->execCommand(linkcmd::menuLargeIcons + mode - 1);
        v->shownList()->selectionModel()->select(
            v->model()->index(1, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        // Lets the layout and painting of the new mode finish before the window is grabbed.
        QCoreApplication::processEvents();
        // Works on a copy, since replace changes its string: "shot.png" gives "shot-1.png" to
        // "shot-4.png".
        browser.window.grab().save(
            QString(shot).replace(QLatin1String(".png"), QStringLiteral("-%1.png").arg(mode)));
    }
}

TEST_F(FolderView, WebMode_ALinkWithoutLocationStaysInTheListWithTheButtonOff)
{
    // The view is opened on the link itself, not on the folder that holds it. The flag asks for
    // web mode from the start, and without a location the view shows its list all the same.
    CSF_Node *empty = make(work, 0, QStringLiteral("Nowhere"));
    CSV_Folder *v = openView(empty, 4, linkview::flagWebMode);
    ASSERT_TRUE(v);
    EXPECT_TRUE(list());
    EXPECT_FALSE(v->webMode());
    EXPECT_FALSE(v->isCommandEnabled(linkcmd::webMode));
    EXPECT_FALSE(v->isCommandChecked(linkcmd::webMode));
    // The result is the mode now shown, not the one asked for. The wish and the display are kept
    // apart, so webModeRequested gives 1 while webModeShown gives 0.
    EXPECT_EQ(v->SetWebMode(1), 0);
    EXPECT_TRUE(flags() & linkview::flagWebMode); // the wish is kept
    EXPECT_EQ(v->GetViewState(linkview::webModeRequested), 1);
    EXPECT_EQ(v->GetViewState(linkview::webModeShown), 0);
    EXPECT_EQ(v->GetPreviewer(), nullptr);

    struct Case
    {
        pf::u16 type;
        int canShow;
    };
    // The two questions have different answers. Types 65 and 74 can show web mode while their
    // button is off, type 2 cannot although its button is on, and type 66 has neither.
    for (const Case &c : { Case { 0, 1 }, Case { 1, 1 }, Case { 2, 0 }, Case { 9, 1 }, Case { 10, 1 },
             Case { 64, 1 }, Case { 65, 1 }, Case { 66, 0 }, Case { 74, 1 } }) {
        SCOPED_TRACE(c.type);
        CSF_Node *node
            = make(work, c.type, QStringLiteral("T%1").arg(c.type), QStringLiteral("http://t.test/"));
        // This view gets no window, so the answers come from the node alone. The references taken
        // and given back here keep it alive just for the two checks.
        auto *other = new CSV_Folder(node);
        other->AddRef();
        EXPECT_EQ(other->CanShowWebMode(), c.canShow);
        EXPECT_EQ(other->isCommandEnabled(linkcmd::webMode), c.type != 65 && c.type != 66 && c.type != 74);
        other->Release();
    }
}

// A recording as a playback folder stores it: the 20-byte header
// (unprotected, with the playback mode) and the body.
QByteArray storedRecording(const RecordedActionList &list, int mode)
{
    // The header is five 32-bit words, of which the third is the body's length and the fifth the
    // playback mode. The inner loop writes each word with its lowest byte first whatever the
    // machine's own order: a length of 300 becomes 2C 01 00 00.
    const QByteArray body = recording_archive::write(list);
    QByteArray stored;
    for (const pf::u32 word : { 20u, 0u, pf::u32(body.size()), 0u, pf::u32(mode) })
        for (int i = 0; i < 4; ++i)
            stored.append(char((word >> (8 * i)) & 0xFF));
    return stored + body;
}

// A small page, whatever was asked for.
QByteArray servedPage(const LocalHttpRequest &)
{
    // Each path gets the same good answer, so "/page" and "/ran" both succeed. The tests tell them
    // apart by the server's counts per path.
    return QByteArray("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: 41\r\n\r\n"
                      "<html><title>Served</title>page</html>\r\n");
}

TEST_F(FolderView, WebMode_APageOfALocalServerShowsThroughThePreviewer)
{
    // Makes the previewer's class available before a view tries to create one.
    vrtest::loadPreviewerLibrary();
    LocalHttpServer server(servedPage);
    CSF_Node *page = make(work, 0, QStringLiteral("Served"), QString::fromLatin1(server.url("/page")));
    // Set before the view opens, so that the view can reach the host and tell it of each switch.
    browser.site = host.get();
    // The host declines to supply a previewer, which leaves the view to make its own.
    host->previewerAnswer = pf::E_NOTIMPL;
    CSV_Folder *v = openView(page, 4, 0);
    ASSERT_TRUE(v);
    ASSERT_TRUE(list());
    EXPECT_TRUE(v->isCommandEnabled(linkcmd::webMode));
    v->execCommand(linkcmd::webMode);
    ASSERT_TRUE(v->webMode());
    EXPECT_EQ(host->viewChanges, 1) << "the host hears of each switch";
    ASSERT_TRUE(v->pageShown()) << "the view's own previewer lists the web page viewer";
    // The page takes the list's place, and the list's window is gone rather than hidden.
    EXPECT_FALSE(list());
    EXPECT_NE(v->GetPreviewer(), nullptr);
    EXPECT_TRUE(v->isCommandChecked(linkcmd::webMode));
    // The page is fetched in the background after the command has returned, so the request is
    // waited for, up to 15 seconds.
    EXPECT_TRUE(vrtest::waitUntil([&] { return server.count("/page") > 0; }, 15000));
    ASSERT_TRUE(v->previewerWindow());
    EXPECT_TRUE(v->previewerWindow()->isVisible());
    // Back to the list; the wish goes with it.
    v->execCommand(linkcmd::webMode);
    EXPECT_FALSE(v->webMode());
    EXPECT_TRUE(list());
    EXPECT_FALSE(flags() & linkview::flagWebMode);
    EXPECT_EQ(host->viewChanges, 2);
}

// The host gets back the previewer a view showed, lent or the view's own,
// when the view closes; a return to the list keeps it.
TEST_F(FolderView, WebMode_TheHostGetsThePreviewerBackWhenTheViewCloses)
{
    vrtest::loadPreviewerLibrary();
    LocalHttpServer server(servedPage);
    CSF_Node *page = make(work, 0, QStringLiteral("Served"), QString::fromLatin1(server.url("/page")));
    browser.site = host.get();
    // Runs once with a previewer the host lends and once with one the view makes. Both must reach
    // the host's returned list in the same way.
    for (const bool lend : { true, false }) {
        SCOPED_TRACE(lend ? "lent" : "own");
        host->returnedPreviewers.clear();
        pf::ComPtr<pf::IUnknown> lent;
        if (lend) {
            void *p = nullptr;
            ASSERT_EQ(pf::com::ClassRegistry::instance().createInstance(
                          CLSID_VelunorViewer, nullptr, IID_IPreviewer, &p),
                pf::S_OK);
            // The new object already carries a reference for the caller. adopt takes it over
            // without adding another, and it ends with this round of the loop.
            lent = pf::ComPtr<pf::IUnknown>::adopt(static_cast<IPreviewer *>(p));
        }
        host->lentPreviewer = lent;
        host->previewerAnswer = pf::E_NOTIMPL;
        CSV_Folder *v = openView(page);
        ASSERT_TRUE(v);
        v->execCommand(linkcmd::webMode);
        ASSERT_TRUE(v->webMode());
        // Kept as a plain pointer without a reference. After the view is closed it serves just as
        // an address to compare with and is not followed.
        pf::IUnknown *shown = v->GetPreviewer();
        ASSERT_NE(shown, nullptr);
        if (lend) {
            EXPECT_EQ(shown, lent.get());
        }
        v->execCommand(linkcmd::webMode);
        EXPECT_FALSE(v->webMode());
        // Going back to the list is no reason to give the previewer up: the view keeps it for the
        // next switch, and the list of returned ones stays empty until closeView.
        EXPECT_TRUE(host->returnedPreviewers.isEmpty());
        closeView();
        EXPECT_EQ(host->returnedPreviewers, QList<const void *> { shown });
        host->lentPreviewer = nullptr;
    }
}

// A link's script runs on its page once the page is there: the page asks
// the server for what the script names.
TEST_F(FolderView, WebMode_TheLinksScriptRunsOnItsPage)
{
    vrtest::loadPreviewerLibrary();
    LocalHttpServer server(servedPage);
    CSF_Node *page = make(work, 0, QStringLiteral("Scripted"), QString::fromLatin1(server.url("/page")));
    // The script asks for a path relative to the page, so the request reaches this server only if
    // the script ran in that page.
    page->m_strScript = QStringLiteral("javascript:fetch('/ran')");
    CSV_Folder *v = openView(page, 4, 0);
    ASSERT_TRUE(v);
    v->execCommand(linkcmd::webMode);
    ASSERT_TRUE(v->pageShown());
    EXPECT_TRUE(vrtest::waitUntil([&] { return server.count("/ran") > 0; }, 15000));
    // The page was fetched once: running the script did not load it again.
    EXPECT_EQ(server.count("/page"), 1);
}

TEST_F(FolderView, Details_AFolderOfThirtyLinksCountsThemInTheStatusBar)
{
    // Every tenth link, that is 10, 20 and 30, is of type 3 and has no location, yet counts like
    // the others. The numbers are padded to two digits, so the order by name is the order by
    // number and row 3 is "Link 04".
    for (int i = 1; i <= 30; ++i)
        make(work, i % 10 ? 0 : 3, QStringLiteral("Link %1").arg(i, 2, 10, QChar(u'0')),
            i % 10 ? QStringLiteral("https://site%1.test/page").arg(i) : QString(),
            QStringLiteral("Comment %1").arg(i), 46000 + i);
    CSV_Folder *v = openView(work);
    ASSERT_TRUE(v);
    EXPECT_EQ(list()->model()->rowCount(), 30);
    EXPECT_EQ(browser.status.texts.value(0), u"30 object(s)"_s);
    list()->selectionModel()->select(
        list()->model()->index(3, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    EXPECT_EQ(browser.status.texts.value(0), u"1 object(s) selected"_s);
    const QString shots = qEnvironmentVariable("VR_SHOTS_DIR");
    if (!shots.isEmpty()) {
        // The selection's menu as the user sees it: grabbed once it shows, then closed.
        browser.window.setWindowTitle(QStringLiteral("Work"));
        QApplication::processEvents();
        pf::ui::installMenuTracker();
        // The menu holds up the code that opens it, so the picture has to be taken from a timer
        // started beforehand. It checks ten times a second until the menu is visible, takes one
        // picture and closes the menu, which lets the call return.
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (QWidget *popup = QApplication::activePopupWidget(); popup && popup->isVisible()) {
                poll.stop();
                // The whole screen is grabbed because the menu is a window of its own and would be
                // missing from a picture of the browser's window.
                browser.window.screen()->grabWindow(0).save(shots + QStringLiteral("/links-folder-menu.png"));
                popup->close();
            }
        });
        poll.start(100);
        const QRect row = list()->visualRect(list()->model()->index(3, 0));
        v->OnContextMenu(list()->viewport()->mapToGlobal(row.center()), false);
        // Removes the tracker installed above, so later tests start without one.
        pf::ui::setPopupTracker({});
    }
}

namespace {

// The texts of a menu's items as shown, sub-menus after a "▸", greyed ones
// in brackets.
QStringList menuTexts(const pf::ui::Menu &menu)
{
    QStringList texts;
    for (int i = 0; i < menu.count(); ++i) {
        const pf::ui::Menu::Item *item = menu.itemAt(i);
        if (item->isSeparator()) {
            texts << u"-"_s;
            continue;
        }
        QString text = item->text;
        text.remove(u'&');
        if (item->subMenu)
            text += u" ▸ "_s + menuTexts(*item->subMenu).join(u", "_s);
        if (item->flags & pf::ui::mf::GRAYED)
            text = u"["_s + text + u"]"_s;
        texts << text;
    }
    return texts;
}

// Answers the tracked menu with the command of the given text, keeping the menu's texts.
struct MenuAnswer
{
    // The text of the item to choose, without '&'. Left empty, the menu is merely read and closed
    // without a choice.
    QString choose;
    QStringList shown;
    // While this object lives, menus are answered here and not shown to a user. The handler holds
    // a pointer to the object, so it must stay where it was made, and the destructor removes the
    // handler before that pointer becomes invalid.
    MenuAnswer()
    {
        pf::ui::setPopupTracker([this](const pf::ui::Menu &menu, pf::u32, int, int, QWidget *) -> pf::u32 {
            shown = menuTexts(menu);
            pf::ui::Menu *found = nullptr;
            int pos = -1;
            auto *m = const_cast<pf::ui::Menu *>(&menu);
            // Tries the command ids in turn and compares texts, since a test knows the words and
            // not the numbers. findCommand also gives the menu that holds the item, so entries of
            // sub-menus such as "by Comment" can be chosen. An unknown text ends in 0, meaning no
            // choice.
            for (int id = 1; id < 0x8000 && !choose.isEmpty(); ++id) {
                if (m->findCommand(pf::u32(id), &found, &pos)
                    && found->itemAt(pos)->text.remove(u'&') == choose)
                    return pf::u32(id);
            }
            return 0;
        });
    }
    ~MenuAnswer() { pf::ui::setPopupTracker({}); }
};

} // namespace

TEST_F(FolderView, ContextMenus_HoldTheCommandsOfEachKindAndOfTheClipboard)
{
    make(work, 0, QStringLiteral("Link"), QStringLiteral("http://link.test/"));
    make(work, 1, QStringLiteral("Feed"));
    const IdList target = pf::shell::listFromPath(dir.path().toUtf8());
    make(work, 3, QStringLiteral("Shelf"), QString::fromLatin1(PidlToText(target.data())));
    CSV_Folder *v = openView(work);
    ASSERT_TRUE(v);
    // The first four menus must not depend on what an earlier test left on the clipboard.
    QApplication::clipboard()->clear();
    MenuAnswer answer;
    // Selects the named row and returns the texts of the menu that comes up. An empty name matches
    // no row, so nothing is selected and the folder's own background menu appears.
    const auto menuOf = [&](const QString &row) {
        answer.shown.clear();
        const int r = v->model()->findName(row);
        list()->selectionModel()->clearSelection();
        if (r >= 0)
            list()->selectionModel()->select(list()->model()->index(r, 0),
                QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        v->OnContextMenu(QPoint(10, 10), false);
        return answer.shown;
    };
    const QString newItems
        = u"New ▸ Bookmark, RSS Feed, RSS Container, Quenzo RSS Query, Desktop Shortcut (VFolder)"_s;
    struct Case
    {
        QString row;
        QStringList items;
    };
    // The kinds differ in the middle part: a feed adds its update commands, two of them greyed
    // while nothing is being updated or sent, and a type 3 folder has no "New" at all. With
    // nothing selected the menu turns to the view and the folder.
    const Case cases[] = {
        { u"Link"_s,
            { u"Explore"_s, u"Open"_s, u"-"_s, u"Cut"_s, u"Copy"_s, u"-"_s, u"Delete"_s, u"Rename"_s, u"-"_s,
                newItems, u"-"_s, u"Import/Export..."_s, u"-"_s, u"Properties"_s } },
        { u"Feed"_s,
            { u"Explore"_s, u"Open"_s, u"-"_s, u"Cut"_s, u"Copy"_s, u"-"_s, u"Delete"_s, u"Rename"_s, u"-"_s,
                newItems, u"-"_s, u"Update All Feeds..."_s, u"[Stop Updating Headlines]"_s,
                u"Remove Old Headlines..."_s, u"[Send Headlines by Mail...]"_s, u"-"_s, u"Import/Export..."_s,
                u"-"_s, u"Properties"_s } },
        { u"Shelf"_s,
            { u"Explore"_s, u"Open"_s, u"-"_s, u"Cut"_s, u"Copy"_s, u"-"_s, u"Delete"_s, u"Rename"_s, u"-"_s,
                u"Import/Export..."_s, u"-"_s, u"Properties"_s } },
        { QString(),
            { u"View ▸ WEB Mode, -, Large Icons, Small Icons, List, Details"_s,
                u"Arrange Icons ▸ by Name, by Link, by Date, by Comment, -, Auto Arrange"_s,
                u"Line Up Icons"_s, u"-"_s, u"Refresh"_s, u"-"_s, u"Paste"_s, u"Paste Shortcut"_s, u"-"_s,
                newItems, u"-"_s, u"Import/Export..."_s, u"-"_s, u"Properties"_s } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.row.toStdString());
        EXPECT_EQ(menuOf(c.row), c.items);
    }
    // Links on the clipboard are offered for pasting into a link.
    auto *data = new QMimeData;
    // The menu looks for the format and not into the data, so four filler bytes are enough. The
    // clipboard takes ownership of the data object in the next call.
    data->setData(pf::dnd::mimeTypeForName(u"VrLink:FolderFormat"_s), QByteArray(4, '\0'));
    QApplication::clipboard()->setMimeData(data);
    EXPECT_TRUE(menuOf(u"Link"_s).contains(u"Paste"_s));
    EXPECT_FALSE(menuOf(u"Link"_s).contains(u"Paste Shortcut"_s));
    EXPECT_FALSE(menuOf(u"Shelf"_s).contains(u"Paste"_s));
}

TEST_F(FolderView, ContextMenus_TheChosenCommandActs)
{
    // The comments are in the opposite order to the names: sorted by comment b comes first, while
    // the view opens with a first. This makes the effect of the command visible.
    make(work, 0, QStringLiteral("b"), QStringLiteral("http://b.test/"), QStringLiteral("1"));
    make(work, 0, QStringLiteral("a"), QStringLiteral("http://a.test/"), QStringLiteral("2"));
    CSV_Folder *v = openView(work);
    ASSERT_TRUE(v);
    MenuAnswer answer;
    answer.choose = u"by Comment"_s;
    v->OnContextMenu(QPoint(5, 5), false);
    EXPECT_EQ(column(0), QStringList({ u"b"_s, u"a"_s }));

    // The answer must be ready before the menu opens, because the question is asked inside
    // OnContextMenu.
    host->prompts.answer(32977, pf::ui::IDYES);
    // After sorting by comment row 0 is b, so b is what the deletion must remove.
    list()->selectionModel()->select(
        list()->model()->index(0, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    answer.choose = u"Delete"_s;
    v->OnContextMenu(QPoint(5, 5), false);
    EXPECT_EQ(host->prompts.textIds(), QList<int>({ 32977 }));
    EXPECT_EQ(column(0), QStringList({ u"a"_s }));
    EXPECT_EQ(work->FindChildByName(u"b"_s), nullptr);

    list()->selectionModel()->select(
        list()->model()->index(0, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    answer.choose = u"Rename"_s;
    v->OnContextMenu(QPoint(5, 5), false);
    // The command opens the same editor in the label as F2 does.
    EXPECT_TRUE(list()->viewport()->findChild<QLineEdit *>());
}

// A virtual folder that shows a links folder gives the library's menu for
// its items, whose Explore opens them inside the virtual folder.
TEST_F(FolderView, VirtualFolderMenus_ExploreTheItemInsideTheVirtualFolder)
{
    LinksNamespace names; // the desktop binds the links root
    make(work, 0, u"Inner"_s, u"http://inner.test/"_s);
    // The shortcut in the root points to Work by its full id list, so Work can be reached by two
    // ways: directly, and through the shortcut.
    CSF_Node *shortcut = make(
        library.root(), 3, u"To work"_s, QString::fromLatin1(PidlToText(work->GetAbsoluteIdList().data())));
    ASSERT_TRUE(openView(work));
    void *p = nullptr;
    ASSERT_EQ(library.root()->BindToObject(shortcut->GetItemId().data(), pf::shell::IID_IShellFolder, &p),
        pf::S_OK);
    auto virt = pf::ComPtr<pf::shell::IShellFolder>::adopt(static_cast<pf::shell::IShellFolder *>(p));
    // This id is relative to Work. The virtual folder accepts it as the id of its own child, since
    // it shows Work's contents.
    const IdList inner = CSF_Node::fromData(work->findChild(u"Inner"_s))->GetItemId();
    const pf::u8 *one[] = { inner.data() };
    p = nullptr;
    ASSERT_EQ(virt->GetUIObjectOf(nullptr, 1, one, pf::shell::IID_IContextMenu, &p), pf::S_OK);
    auto menu = pf::ComPtr<pf::shell::IContextMenu>::adopt(static_cast<pf::shell::IContextMenu *>(p));
    pf::shell::CmInvokeCommandInfo explore;
    explore.verbOffset = linkcmd::explore;
    browser.browsed.clear();
    EXPECT_EQ(menu->InvokeCommand(explore), pf::S_OK);
    ASSERT_EQ(browser.browsed.size(), 1);
    // The path must go through the shortcut. Had the menu used the item's own place, the list
    // would start with Work's and the user would be taken out of the virtual folder.
    EXPECT_EQ(browser.browsed.front(), shortcut->GetAbsoluteIdList().concat(inner.data()));
}

// The view's pop-ups in the browser's menus by presentation, node type,
// focus and selection, and the WEB Mode button's state.
TEST_F(FolderView, Menus_MergeByPresentationTypeAndFocus)
{
    make(work, 3, u"Shelf"_s,
        QString::fromLatin1(PidlToText(pf::shell::listFromPath(dir.path().toUtf8()).data())));
    make(work, 2, u"Box"_s);
    CSV_Folder *v = openView(work);
    ASSERT_TRUE(v);
    // Reads one pop-up from the menu last handed to the browser. Before any menu was handed over
    // the result is empty.
    const auto popup = [&](pf::u32 group) {
        const pf::ui::Menu *m = browser.merged;
        return m ? menuTexts(*m->subMenu(m->positionOf(group))) : QStringList();
    };
    browser.window.activateWindow();
    QApplication::setActiveWindow(&browser.window);
    // The view's menus depend on both focus and selection, so the focus is waited for first. An
    // empty name leaves nothing selected.
    const auto select = [&](const QString &name) {
        list()->setFocus();
        EXPECT_TRUE(vrtest::waitUntil([&] { return list()->hasFocus(); }));
        list()->selectionModel()->clearSelection();
        const int r = v->model()->findName(name);
        if (r >= 0)
            list()->selectionModel()->select(list()->model()->index(r, 0),
                QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    };
    const QString newItems
        = u"New ▸ Bookmark, RSS Feed, RSS Container, Quenzo RSS Query, Desktop Shortcut (VFolder)"_s;
    // Presentation 1 activates the view without the focus, 2 with it, and 0 takes its menus away.
    // Without the focus the File pop-up holds just "New" and the exchange.
    view->UIActivate(1);
    EXPECT_EQ(popup(pf::shell::menugroup::FILE), QStringList({ newItems, u"-"_s, u"Import/Export..."_s }));
    EXPECT_EQ(popup(pf::shell::menugroup::VIEW),
        QStringList({ u"Status Bar"_s, u"[WEB Mode]"_s, u"-"_s, u"Large Icons"_s, u"Small Icons"_s, u"List"_s,
            u"Details"_s, u"-"_s,
            u"Arrange Icons ▸ by Name, by Link, by Date, by Comment, -, [Auto Arrange]"_s,
            u"[Line Up Icons]"_s, u"-"_s, u"Options..."_s }));
    // With an empty clipboard and no selection, the four editing commands are greyed while the two
    // selection commands stay live.
    QApplication::clipboard()->clear();
    select(QString());
    view->UIActivate(2);
    EXPECT_EQ(popup(pf::shell::menugroup::EDIT),
        QStringList({ u"[Cut]"_s, u"[Copy]"_s, u"[Paste]"_s, u"[Paste Shortcut]"_s, u"-"_s, u"Select All"_s,
            u"Invert Selection"_s }));
    struct Case
    {
        QString row;
        bool newEnabled;
    };
    for (const Case &c : { Case { u"Shelf"_s, false }, Case { u"Box"_s, true } }) {
        SCOPED_TRACE(c.row.toStdString());
        select(c.row);
        // Activating again builds the menus anew for the row just selected.
        view->UIActivate(2);
        const QStringList file = popup(pf::shell::menugroup::FILE);
        // Guards the index 3 used below.
        ASSERT_GE(file.size(), 4);
        EXPECT_EQ(file.mid(0, 3), QStringList({ u"Explore"_s, u"Open"_s, u"-"_s }));
        // "New" applies to the selected folder: it is greyed as a whole for the type 3 folder and
        // live for the other one.
        EXPECT_EQ(file[3], c.newEnabled ? newItems : u"["_s + newItems + u"]"_s);
    }
    view->UIActivate(0);
    // Deactivating must also make the view give up the menu it had merged.
    EXPECT_EQ(v->mergedMenu(), nullptr);
    closeView();

    // A feed without headlines in web mode: only its refresh in File, no Edit.
    CSF_Node *feed = make(work, 1, u"Empty feed"_s, u"http://127.0.0.1:1/feed.xml"_s);
    ASSERT_TRUE(openView(feed, 4, linkview::flagWebMode));
    view->UIActivate(2);
    EXPECT_EQ(popup(pf::shell::menugroup::FILE), QStringList({ u"Get New Headlines"_s }));
    EXPECT_TRUE(popup(pf::shell::menugroup::EDIT).isEmpty());
    closeView();

    // A section's container shows its headlines: WEB Mode checked and off.
    CSF_Node *box = make(work, 66, u"Section box"_s, u"http://127.0.0.1:1/box.xml"_s);
    CSV_Folder *boxView = openView(box, 4, linkview::flagWebMode);
    ASSERT_TRUE(boxView);
    // The button is off because the user cannot switch here, yet checked because web mode is what
    // the view was opened with.
    EXPECT_FALSE(boxView->isCommandEnabled(linkcmd::webMode));
    EXPECT_TRUE(boxView->isCommandChecked(linkcmd::webMode));
}

// The root's own menu: its commands by the tree's contents and the host's
// rights, and "Clear Tree" after its two questions.
TEST_F(FolderView, RootMenu_OffersTheRootsCommandsAndClearsTheTreeAfterTwoQuestions)
{
    void *f = nullptr;
    ASSERT_EQ(GetLinkClassObject(CLSID_VelunorLink, pf::IID_IClassFactory, &f), pf::S_OK);
    auto factory = pf::ComPtr<pf::IClassFactory>::adopt(static_cast<pf::IClassFactory *>(f));
    // Makes a new menu object for each use, so each one reflects the tree, the rights and the host
    // at that moment. The object is created through one interface and asked for its menu; if
    // creation fails the result is empty.
    const auto rootMenu = [&] {
        void *p = nullptr;
        EXPECT_EQ(factory->CreateInstance(nullptr, pf::shell::IID_IShellExtInit, &p), pf::S_OK);
        auto init = pf::ComPtr<pf::shell::IShellExtInit>::adopt(static_cast<pf::shell::IShellExtInit *>(p));
        return init ? pf::queryInterface<pf::shell::IContextMenu>(init.get(), pf::shell::IID_IContextMenu)
                    : pf::ComPtr<pf::shell::IContextMenu>();
    };
    const QString newItems
        = u"New ▸ Bookmark, RSS Feed, RSS Container, Quenzo RSS Query, Desktop Shortcut (VFolder)"_s;
    const QString maintenance = u"Maintenance ▸ Clear Tree, Cleanup Icons"_s;
    struct Case
    {
        const char *what;
        bool feed;
        bool readOnly;
        QStringList items;
    };
    const Case cases[] = {
        { "links only", false, false,
            { newItems, u"-"_s, maintenance, u"-"_s, u"Import/Export..."_s, u"-"_s, u"Properties"_s } },
        { "with a feed", true, false,
            { newItems, u"-"_s, u"Update All Feeds..."_s, u"[Stop Updating Headlines]"_s,
                u"Remove Old Headlines..."_s, u"-"_s, maintenance, u"-"_s, u"Import/Export..."_s, u"-"_s,
                u"Properties"_s } },
        { "read-only", false, true,
            { u"New ▸ [Bookmark], [RSS Feed], [RSS Container], [Quenzo RSS Query], [Desktop Shortcut (VFolder)]"_s,
                u"-"_s, u"Maintenance ▸ [Clear Tree], [Cleanup Icons]"_s, u"-"_s, u"[Import/Export...]"_s,
                u"-"_s, u"Properties"_s } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Brings the tree into the state the case needs, whatever the case before left: the feed
        // added for the second is removed again for the third.
        if (c.feed && !library.root()->findChild(u"Feed"_s))
            make(library.root(), 1, u"Feed"_s);
        if (!c.feed && library.root()->findChild(u"Feed"_s))
            library.root()->RemoveItem(u"Feed"_s, false);
        linkLibrary().g_bReadOnly = c.readOnly;
        auto menu = rootMenu();
        ASSERT_TRUE(menu);
        pf::ui::Menu shown;
        // On success the low 16 bits hold the number of command ids used, so a menu that added
        // nothing would give 0.
        EXPECT_GT(pf::i32(menu->QueryContextMenu(&shown, 0, 1, 0x7FFF, 0)) & 0xFFFF, 0);
        EXPECT_EQ(menuTexts(shown), c.items);
        // The right is shared by the whole library, so it is given back before the next case.
        linkLibrary().g_bReadOnly = false;
    }
    // Without a host the root offers nothing.
    library.root()->AttachHost(nullptr, 0);
    pf::ui::Menu none;
    EXPECT_EQ(rootMenu()->QueryContextMenu(&none, 0, 1, 0x7FFF, 0), pf::E_UNEXPECTED);
    // Needed again, because the questions of "Clear Tree" are asked through the host.
    ASSERT_EQ(library.root()->AttachHost(host.get(), 0), pf::S_OK);
    make(library.root(), 0, u"Keep me"_s);

    // "No" at the second question keeps the tree; "Yes" clears it.
    pf::shell::CmInvokeCommandInfo clear;
    clear.verbOffset = 28;
    host->prompts.answer(33012, pf::ui::IDOK).answer(32980, pf::ui::IDNO);
    EXPECT_EQ(rootMenu()->InvokeCommand(clear), pf::S_OK);
    // Both questions were asked, in this order, although the second stopped the command.
    EXPECT_EQ(host->prompts.textIds(), QList<int>({ 33012, 32980 }));
    EXPECT_FALSE(library.root()->children().empty());
    host->prompts.clear();
    host->prompts.clearAnswers().answer(33012, pf::ui::IDOK).answer(32980, pf::ui::IDYES);
    EXPECT_EQ(rootMenu()->InvokeCommand(clear), pf::S_OK);
    QStringList left;
    // Collects the name and type of each remaining child, so that a failure says what was left and
    // not just that something was.
    for (NodeData *c : library.root()->children())
        left << c->m_strName + QString::number(c->type());
    EXPECT_TRUE(left.isEmpty()) << left.join(u',').toStdString();
}

namespace {

// The real progress dialog, kept in sight while the tree loads.
struct WatchedDialogs final : ITreeProgressFactory
{
    // What was noticed during the load. The two flags stay true once they were true at any move of
    // the bar, because the dialog is gone when the test can look.
    struct Seen
    {
        bool visible = false;
        bool marked = false;
        int moves = 0;
    } seen;
    std::unique_ptr<ITreeProgress> CreateProgress(QWidget *parent) override
    {
        auto dialog = std::make_unique<CProgressDlg>(CProgressDlg::Window, parent, false);
        CProgressDlg *d = dialog.get();
        // The load runs in one call, so each move of the bar is used as a moment to look in from
        // inside. The dialog is the connection's context, which ends the connection with the
        // dialog; this object has to outlive it.
        QObject::connect(d, &CProgressDlg::barMoved, d, [this, d](int) {
            seen.visible |= d->isVisible();
            seen.marked |= TreeOperationMarker::isRunning();
            ++seen.moves;
        });
        return dialog;
    }
};

} // namespace

TEST_F(FolderView, LoadProgress_TheDialogShowsWhileTheTreeLoadsAndOnlyOneOperationRuns)
{
    // Enough links to give the progress bar something to do.
    for (int i = 0; i < 2000; ++i)
        make(work, 0, QStringLiteral("Link %1").arg(i), QStringLiteral("https://site%1.test/").arg(i));
    CZR_LinkLibraryHost *save = host->storageHost();
    void *s = nullptr;
    // Used to take a reference on the storage host for the length of the save; the Release below
    // gives it back.
    save->QueryInterface(IID_ILinkLibraryHost, &s);
    ASSERT_EQ(library.root()->Command(linkfolder::commandSave, save, nullptr), pf::S_OK);
    save->Release();
    // The save is committed, so the load further down reads these links from the file.
    ASSERT_EQ(file->Commit(0), pf::S_OK);

    WatchedDialogs dialogs;
    // A second set of views whose progress dialogs are watched. It takes the fixture's place in
    // the library for this test and lives only as long as this function, so the fixture's set has
    // to be handed in again at the end.
    CLinkViews watched(&dialogs);
    library.handIn(watched);
    browser.window.show();
    ASSERT_TRUE(LoadTreeWithProgress(0, true, &browser.window, 0));
    EXPECT_TRUE(dialogs.seen.visible);
    EXPECT_TRUE(dialogs.seen.marked);
    EXPECT_GT(dialogs.seen.moves, 0);
    // The mark is set while the tree loads and must be free again afterwards, or no later
    // operation could start.
    EXPECT_FALSE(TreeOperationMarker::isRunning());
    // The folder is looked up by name in the loaded tree; work still refers to the tree from
    // before the load.
    CSF_Node *loaded = CSF_Node::fromData(library.root()->findChild(u"Work"_s));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->children().size(), 2000u);

    // Another operation holding the mark refuses the load with its message.
    TreeOperationMarker other;
    // Takes the mark as a competing operation would. The load then returns false and shows its
    // message instead of starting.
    ASSERT_TRUE(other.begin());
    host->prompts.clear();
    EXPECT_FALSE(LoadTreeWithProgress(0, true, &browser.window, 0));
    EXPECT_EQ(host->prompts.textIds(), QList<int>({ 33005 }));
    other.end();
    library.handIn(views);
}

TEST_F(FolderView, Explore_EnterOpensTheSelectedFolderInTheBrowser)
{
    CSF_Node *reports = make(work, 0, QStringLiteral("Reports"));
    make(work, 0, QStringLiteral("Other"));
    ASSERT_TRUE(openView(work));
    QTreeView *l = list();
    // Finds the row by its text, so the test does not depend on the sorting.
    const int row = l->model()->index(0, 0).data().toString() == u"Reports"_s ? 0 : 1;
    l->selectionModel()->setCurrentIndex(
        l->model()->index(row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    QTest::keyClick(l, Qt::Key_Return);
    ASSERT_EQ(browser.browsed.size(), 1);
    // The browser is sent the folder's full path from the root, not the id within Work.
    EXPECT_EQ(browser.browsed.first(), reports->GetAbsoluteIdList());
}

TEST_F(FolderView, Export_TheSelectionGoesToTheFileTheUserNames)
{
    make(work, 0, QStringLiteral("Page"), QStringLiteral("https://page.test/"));
    CSF_Node *shelf = make(work, 3, QStringLiteral("Shelf"));
    make(shelf, 0, QStringLiteral("Inner"));
    CSV_Folder *v = openView(work);
    ASSERT_TRUE(v);
    QList<ExportFileRequest> asked;
    QString answer = dir.filePath(u"out.vrx"_s);
    // Takes the place of the dialog that asks for a file. It notes each request and gives the path
    // in answer; an empty path counts as the user cancelling.
    library.fileDialogs.onAskExportFile
        = [&](QWidget *, const ExportFileRequest &request, QString *path, bool *includeVirtual) {
              asked << request;
              *path = answer;
              *includeVirtual = false;
              return !answer.isEmpty();
          };
    QTreeView *l = list();
    browser.window.activateWindow();
    l->setFocus();
    ASSERT_TRUE(vrtest::waitUntil([&] { return l->hasFocus(); }));
    const auto select = [&](const QString &name) {
        l->selectionModel()->setCurrentIndex(l->model()->index(v->model()->findName(name), 0),
            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    };
    struct Case
    {
        QString row;
        QString proposed;
        bool offered;
        bool written;
    };
    const Case cases[] = {
        { u"Page"_s, u"Page.vrx"_s, true, true },
        { u"Shelf"_s, u"Shelf.vrx"_s, false, true }, // only virtual folders: they go out, no box
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.row.toStdString());
        asked.clear();
        // Removes the file of the case before, so the check afterwards sees what this export
        // wrote.
        QFile::remove(answer);
        select(c.row);
        v->ExportSelection();
        ASSERT_EQ(asked.size(), 1);
        EXPECT_EQ(QFileInfo(asked.first().proposedName).fileName(), c.proposed);
        EXPECT_EQ(asked.first().offerVirtualFolders, c.offered);
        EXPECT_EQ(ValidateDataFile(answer, nullptr), 0u);
    }
    // The virtual folder went out with its child.
    CSF_Node *into = make(library.root(), 0, QStringLiteral("Into"));
    ASSERT_EQ(ImportLinksFile(into, answer, nullptr, nullptr), 0);
    ASSERT_TRUE(into->FindChildByName(u"Shelf"_s));
    EXPECT_TRUE(into->FindChildByName(u"Shelf"_s)->FindChildByName(u"Inner"_s));
    // Cancelled: nothing is written.
    answer.clear();
    // The path is written out here because answer was just emptied.
    QFile::remove(dir.filePath(u"out.vrx"_s));
    select(u"Page"_s);
    v->ExportSelection();
    EXPECT_FALSE(QFile::exists(dir.filePath(u"out.vrx"_s)));
}

namespace {

// The desktop's browser: it answers the view site.
class SiteBrowser final : public vrtest::StubShellBrowser
{
public:
    // Takes the host from the start, unlike ViewBrowser, where it can be missing. The pointer is
    // not owned, so the host must outlive this browser.
    explicit SiteBrowser(IHostBrowser *site)
        : StubShellBrowser(QSize(700, 400))
        , m_site(site)
    {
    }
    pf::HResult QueryInterface(const pf::Guid &iid, void **out) override
    {
        if (iid == IID_IHostBrowser)
            return m_site->QueryInterface(iid, out);
        return StubShellBrowser::QueryInterface(iid, out);
    }
    QByteArray state;
    pf::HResult GetViewStateStream(bool write, pf::IStream **out) override
    {
        if (write)
            state.clear();
        *out = new vrtest::ByteStream(&state);
        return pf::S_OK;
    }

private:
    IHostBrowser *m_site;
};

} // namespace

// The root is shown only in the desktop's browser.
TEST_F(FolderView, RootView_ABrowserThatIsNotTheDesktopsGetsMessage126)
{
    // The browser's site is left null here, so it does not answer for the host, and the root's
    // view must refuse to make its window.
    void *p = nullptr;
    ASSERT_EQ(library.root()->CreateViewObject(nullptr, pf::shell::IID_IShellView, &p), pf::S_OK);
    auto *rootView = static_cast<pf::shell::IShellView *>(p);
    QWidget *window = nullptr;
    EXPECT_TRUE(
        pf::failed(rootView->CreateViewWindow(nullptr, { 4, 0 }, &browser, QRect(0, 0, 700, 400), &window)));
    EXPECT_EQ(host->prompts.textIds(), QList<int> { 126 });
    // This view is held by the test and not by the fixture, so the test releases it. There is no
    // window to destroy, since none was made.
    rootView->Release();
}

// WEB mode puts the previewer where the list was, as the desktop asks it
// through ILinkView; leaving it brings the list back with its widths.
TEST_F(FolderView, RootView_WebModeHostsThePreviewerAndLeavingRestoresTheList)
{
    vrtest::loadPreviewerLibrary();
    host->previewerAnswer = pf::E_NOTIMPL;
    SiteBrowser site(host.get());
    void *p = nullptr;
    ASSERT_EQ(library.root()->CreateViewObject(nullptr, pf::shell::IID_IShellView, &p), pf::S_OK);
    auto *rootView = static_cast<pf::shell::IShellView *>(p);
    QWidget *window = nullptr;
    ASSERT_EQ(rootView->CreateViewWindow(nullptr, { 4, 0 }, &site, QRect(0, 0, 700, 400), &window), pf::S_OK);
    site.window.show();
    // The desktop's way to the view: asked of the same object, with a reference of its own that is
    // released at the end.
    void *lv = nullptr;
    ASSERT_EQ(rootView->QueryInterface(IID_ILinkView, &lv), pf::S_OK);
    auto *linkView = static_cast<ILinkView *>(lv);
    const auto treeOf
        = [](SiteBrowser &b) { return b.window.findChild<QTreeView *>(QStringLiteral("1008")); };
    ASSERT_TRUE(treeOf(site));
    EXPECT_EQ(treeOf(site)->model()->rowCount(), 1); // "Work"
    // A width unlike a default one, so finding it again later cannot be chance.
    treeOf(site)->header()->resizeSection(1, 333);
    EXPECT_EQ(linkView->GetPreviewer(), nullptr);
    EXPECT_EQ(linkView->GetViewState(0), 0);
    // Returns the mode now in force, which is why both calls with 1 give 1 and the call with 0
    // gives 0.
    EXPECT_EQ(linkView->SetWebMode(1), 1);
    EXPECT_EQ(linkView->GetViewState(0), 1);
    EXPECT_FALSE(treeOf(site));
    pf::IUnknown *previewer = linkView->GetPreviewer();
    ASSERT_NE(previewer, nullptr);
    if (const QString shots = qEnvironmentVariable("VR_SHOT_DIR"); !shots.isEmpty()) {
        site.window.setWindowTitle(QStringLiteral("Velunor Bookmark - WEB Mode"));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&site.window));
        QTest::qWait(600); // Fixed wait: the page's first paint has no signal to wait for.
        // Takes the picture with an outside program that captures the whole screen; exit code 0
        // means it was written.
        EXPECT_EQ(QProcess::execute(QStringLiteral("import"),
                      { QStringLiteral("-window"), QStringLiteral("root"),
                          shots + QStringLiteral("/root-web-mode.png") }),
            0);
    }
    EXPECT_EQ(linkView->SetWebMode(1), 1); // the same mode changes nothing
    EXPECT_EQ(linkView->SetWebMode(0), 0);
    ASSERT_TRUE(treeOf(site));
    // The tree was gone during web mode, so this is a new one that was given the earlier width.
    EXPECT_EQ(treeOf(site)->header()->sectionSize(1), 333);
    EXPECT_EQ(linkView->GetPreviewer(), previewer); // kept for the next time
    // The answer is 0 for the root even though SetWebMode worked. The two are separate questions.
    EXPECT_EQ(linkView->CanShowWebMode(), 0);
    // The extra interface is given back first, then the window is destroyed while the browser
    // still exists, then the view itself is released.
    linkView->Release();
    rootView->DestroyViewWindow();
    rootView->Release();
}

// WEB mode of a playback folder replays its recorded login through the
// previewer's recorder: the server gets the recorded form once more.
// A silent replay shows no images, videos or background sounds; a visible
// one leaves the previewer's web options as they were.
TEST_F(FolderView, PlaybackView_ASilentReplaySwitchesThePagesMediaOff)
{
    vrtest::loadPreviewerLibrary();
    LocalHttpServer server(servedPage);
    // The recording has a single action, the visit to the page, so one more request at the server
    // means the replay ran.
    RecordedActionList list;
    CRecordedAction start;
    start.kind = action_kind::Navigate;
    start.text = server.url("/page");
    list.actions = { start };
    struct Case
    {
        int mode;
        pf::u32 media;
    };
    for (const Case c : { Case { playback_mode::Visible, 1 }, Case { playback_mode::Silent, 0 } }) {
        SCOPED_TRACE(c.mode);
        CSF_Node *play = make(work, links::nodePlayback, QStringLiteral("Replay %1").arg(c.mode),
            QString::fromLatin1(server.url("/page")));
        // The recording must be on the node before its view is opened and switched to web mode.
        play->m_pData = storedRecording(list, c.mode);
        CSV_Folder *v = openView(play);
        ASSERT_TRUE(v);
        // The server's count runs on over both cases, so each one compares with the count at its
        // own start.
        const int before = server.count("/page");
        v->execCommand(linkcmd::webMode);
        ASSERT_TRUE(v->webMode());
        // Hides the fixture's browser for the rest of this round: here it is the interface of the
        // previewer that gives the web options.
        auto browser = pf::queryInterface<IPreviewerBrowser>(v->GetPreviewer(), IID_IPreviewerBrowser);
        ASSERT_TRUE(browser);
        std::array<pf::u32, 12> options {};
        options[0] = 0x7E0;
        ASSERT_EQ(browser->GetWebOptions(&options), pf::S_OK);
        // The three media options follow the playback mode: 1 in the visible replay, 0 in the
        // silent one.
        EXPECT_EQ(options[6], c.media) << "images";
        EXPECT_EQ(options[7], c.media) << "videos";
        EXPECT_EQ(options[8], c.media) << "background sounds";
        EXPECT_EQ(options[10], 0u) << "scripts stay allowed";
        // The replay starts after a pause; the view closes once it ran.
        ASSERT_TRUE(vrtest::waitUntil([&] { return server.count("/page") > before; }, 30000));
        closeView();
    }
}

TEST_F(FolderView, PlaybackView_WebModeReplaysTheRecordedLogin)
{
    vrtest::loadPreviewerLibrary();
    // The login address gets a page with a form that posts to "/in"; other paths get the page one
    // sees after logging in. A count for "/in" therefore means the form was sent.
    LocalHttpServer server([](const LocalHttpRequest &r) {
        if (r.path == "/login")
            return LocalHttpServer::answer(200,
                "<html><title>Login</title><form method='post' action='/in'><input name='user'>"
                "<input type='submit' value='Go'></form></html>");
        return LocalHttpServer::answer(200, "<html><title>In</title>in</html>");
    });
    RecordedActionList list;
    CRecordedAction start;
    start.kind = action_kind::Navigate;
    start.text = server.url("/login");
    CRecordedAction submit;
    submit.kind = action_kind::SubmitForm;
    submit.formIndex = "0";
    // One text field named user with the value ann. The submit button on the page has no name, so
    // the body sent is exactly "user=ann".
    submit.fields = { { 0, 0, "user", "text", "ann", 0 } };
    list.actions = { start, submit };
    CSF_Node *play
        = make(work, links::nodePlayback, QStringLiteral("Bank"), QString::fromLatin1(server.url("/login")));
    play->m_pData = storedRecording(list, playback_mode::Visible);
    CSV_Folder *v = openView(play);
    ASSERT_TRUE(v);
    v->execCommand(linkcmd::webMode);
    ASSERT_TRUE(v->webMode());
    EXPECT_TRUE(v->pageShown());
    // Exactly one request: a replay that sent the form twice before the check would not pass.
    ASSERT_TRUE(vrtest::waitUntil([&] { return server.count("/in") == 1; }, 30000));
    EXPECT_EQ(server.requests().last().body, QByteArray("user=ann"));
    // Refresh plays it again.
    v->Refresh();
    ASSERT_TRUE(vrtest::waitUntil([&] { return server.count("/in") == 2; }, 30000));
    closeView();
}

// A playback folder is shown by its own view, whose WEB button needs the
// start address before the script part.
TEST_F(FolderView, PlaybackView_TheWebButtonNeedsAStartAddress)
{
    struct Case
    {
        QString location;
        bool enabled;
    };
    // The first location is nothing but a script, so no address is left to start from. The second
    // has one before the space.
    const Case cases[] = {
        { QStringLiteral("javascript:login()"), false },
        { QStringLiteral("http://site.test/ javascript:login()"), true },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.location.toStdString());
        CSF_Node *play
            = make(work, links::nodePlayback, QStringLiteral("Play %1").arg(c.enabled), c.location);
        // The node's type decides its class, and the class decides the view. openView returns the
        // base type, so the view is checked by a cast as well.
        ASSERT_TRUE(dynamic_cast<CSF_Play *>(play));
        CSV_Folder *v = openView(play);
        ASSERT_TRUE(dynamic_cast<CSV_Play *>(v));
        EXPECT_EQ(v->isCommandEnabled(linkcmd::webMode), c.enabled);
        // Stays 0 even where the button is enabled, so this answer must not be used to decide on
        // the button.
        EXPECT_EQ(v->CanShowWebMode(), 0);
        // Each case opens a view of its own, so this one has to be closed before the next
        // openView.
        closeView();
    }
}
