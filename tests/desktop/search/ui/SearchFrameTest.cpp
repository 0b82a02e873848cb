// A search page's windows: the criteria pane read and filled for each kind,
// the search text following the pages, minimize and restore, "Search in
// Progress" (hidden for a quick search, Cancel greying at once, ending on
// every answer), the result list's rows, placeholder, sorting, double
// clicks and the summary. VR_SHOT_DIR=<dir> saves pictures.

#include "tests/support/GTestQt.h"
#include "tests/support/TestDesktopServices.h"
#include "tests/support/WaitFor.h"

#include "desktop/controls/CtrlCaptionStatic.h"
#include "desktop/controls/CtrlTab2D.h"
#include "desktop/controls/CtrlTab2DDlg.h"
#include "desktop/controls/CtrlTab2DDlgPage.h"
#include "desktop/controls/MailSender.h"
#include "desktop/looks/BuiltInPictures.h"
#include "desktop/looks/ZR_Images.h"
#include "desktop/objects/ObjectTypes.h"
#include "desktop/search/SearchPage.h"
#include "desktop/search/ZRO_SearchManager.h"
#include "desktop/search/headlines/SearchHeadlines.h"
#include "desktop/search/ui/DP_SearchManagerOptions.h"
#include "desktop/search/ui/DlgCopyHeadlines.h"
#include "desktop/search/ui/SearchTasksPane.h"
#include "desktop/search/ui/Wnd_SearchFrame.h"
#include "platform/core/OleDate.h"
#include "platform/dnd/ClipboardFormats.h"
#include "platform/dnd/DataHelpers.h"
#include "platform/dnd/ForeignData.h"
#include "platform/shell/Shell.h"
#include "platform/shell/gui/ShellIconHelpers.h"
#include "platform/ui/ControlId.h"
#include "platform/ui/ModalResponder.h"
#include "platform/ui/menu/Menu.h"
#include "strings/Search.h"
#include "tests/support/FakeMailProgram.h"
#include "tests/support/TestFiles.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPixmap>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QSet>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QtEndian>

#include <thread>

using pf::ui::findControl;

namespace {

// A host with a result table: row i is `types[i]` named "name i".
class TableHost : public ISearchHost
{
public:
    // Each search pushes one object per entry, each with a fresh id. DescribeResult indexes this
    // list directly, so it must stay as it was at the search for as long as object rows are
    // described.
    std::vector<int> types;
    // Cell texts by result index and then by column. The list may be shorter than the types, and a
    // result past its end gets no texts.
    std::vector<QStringList> cells;
    std::vector<std::vector<CGuid>> icons;
    // Copied into every result block whatever the kind, so a test of folder results empties the
    // types first to get folders alone.
    std::vector<pf::shell::IdList> folders;
    // While false, the job spins until Cancel, which keeps a search running for as long as a test
    // needs. It is atomic because the job reads it off the GUI thread.
    std::atomic<bool> gate { true };
    // What the job returns once its block is filled. A failure code therefore still comes with
    // whatever results were set.
    pf::HResult answer = pf::S_OK;
    // Command and result index of each call, in order. The index is the position in the results,
    // which sorting the list does not change.
    std::vector<std::pair<unsigned, int>> commands;
    std::vector<QByteArray> headlines;
    QStringList opened;
    int removed = 0;
    // Counts the searches prepared, so a test can tell that a command started one without looking
    // at its results.
    int searches = 0;

    QStringList shownLocations; // "location | summary"
    QStringList added; // "folder|section: url | title"
    bool OpenWebLink(const QString &url) override
    {
        opened << url;
        return true;
    }
    // Only the News folder has a text of its own. For any other location the answer is empty and
    // the row shows the plain folder path, as the Local headline in
    // LocationAndAddCommandsTakeTheRightHeadline does.
    QString HeadlineLocationText(const QString &location) const override
    {
        return location == QLatin1String("Velunor Bookmark\\News") ? QStringLiteral("Section: A/B/C")
                                                                   : QString();
    }
    bool ShowHeadlineLocation(const QString &location, const QString &summary) override
    {
        shownLocations << location + QStringLiteral(" | ") + summary;
        return true;
    }
    // Succeeds only with an owner widget, while the link is noted either way.
    bool AddLinkAsFolder(const QString &url, const QString &title, QWidget *owner) override
    {
        added << QStringLiteral("folder: ") + url + QStringLiteral(" | ") + title;
        return owner != nullptr;
    }
    bool AddLinkAsSection(const QString &url, const QString &title) override
    {
        added << QStringLiteral("section: ") + url + QStringLiteral(" | ") + title;
        return true;
    }

    // The job copies the kind out of the criteria, because that reference need not last until the
    // job runs. It keeps a plain pointer to the host, so the host must outlive a running search.
    SearchJob PrepareSearch(const SearchCriteria &criteria) override
    {
        ++searches;
        const int kind = criteria.kind;
        return [this, kind](const std::atomic<int> &cancel, SearchResultBlock &out) {
            // Ends on either flag. A cancelled job does not return early: it goes on to fill the
            // block and gives the same answer as a finished one.
            while (!gate.load() && !cancel.load())
                std::this_thread::yield();
            out.kind = kind;
            for (int type : types)
                out.objects.push_back({ pf::Guid::createNew(), type });
            out.folders = folders;
            out.headlines = headlines;
            return answer;
        };
    }
    // Only counts. The page is neither released nor closed, so a test can go on using its fixture
    // after the Close command.
    pf::HResult RemovePage(CSearchPage *) override
    {
        ++removed;
        return pf::S_OK;
    }
    // Texts and icons are optional and come back empty past the end of their lists, but the type
    // has to be there: an index of 2 needs at least three types.
    SearchResultInfo DescribeResult(const SearchResultBlock &, int index) const override
    {
        SearchResultInfo info;
        info.exists = true;
        info.type = types[std::size_t(index)];
        info.cells = index < int(cells.size()) ? cells[std::size_t(index)] : QStringList {};
        if (index < int(icons.size()))
            info.icons = icons[std::size_t(index)];
        return info;
    }
    // Records the command and reports success without opening anything, so a test reads the
    // outcome from the commands list.
    bool RunResultCommand(unsigned command, const SearchResultBlock &, int index) override
    {
        commands.emplace_back(command, index);
        return true;
    }
};

// A shown search frame with all it depends on. The members build on each other in the order they
// are declared: the manager takes the services, the page takes the host, the manager and the
// recorder, and the frame takes the page. Moving one up would hand an unbuilt object to another.
struct Fixture
{
    TestDesktopServices services;
    CZRO_SearchManager manager { services };
    TableHost host;
    // Adopting takes over the reference the new page is born with. One more would keep the count
    // from coming back to 1, and the page would never be destroyed.
    const pf::ComPtr<CSearchPage> page
        = pf::ComPtr<CSearchPage>::adopt(new CSearchPage(&host, &manager, services.recorder));
    // A plain pointer, so the destructor has to delete it. Nothing else in the fixture owns the
    // frame.
    CWnd_SearchFrame *frame = new CWnd_SearchFrame(page.get());

    Fixture()
    {
        // A definite size leaves empty space under a few rows. The context menu tests click there
        // to miss every row.
        frame->resize(900, 600);
        frame->start(1, QString());
        frame->show();
        // The timing is static and shared by all frames. It is shortened here, before any test
        // body can start a search, and the destructor puts 100 and 10 in place for whatever runs
        // next.
        CWnd_SearchFrame::setProgressTiming(10, 5);
    }
    ~Fixture()
    {
        // Members go only after this body, so the frame is destroyed while its page, host and
        // manager still exist and it can give back its reference on the page.
        delete frame;
        CWnd_SearchFrame::setProgressTiming(100, 10);
    }
    CSearchTasksPane *pane() const { return frame->pane(); }
    // A headline search for the text: the page's list of the host's headlines.
    QTreeWidget *searchHeadlines(const QString &text)
    {
        // The page is switched first because switching carries the old page's text along; text set
        // before that would land in another page's field. runSearch returns with the search
        // finished, so the list can be read at once. The text filters nothing here: the host
        // returns all its headlines.
        pane()->showKind(3);
        pane()->searchEdit(3)->setText(text);
        pane()->runSearch();
        return frame->headlineList();
    }
    // Gives null when the frame has no such control of that type, so callers assert the pointer
    // before using it.
    template <class T> T *control(int id) const { return findControl<T>(frame, id); }
    void shoot(const char *name)
    {
        // Does nothing unless the variable is set. The result of saving is ignored, so a folder
        // that cannot be written does not fail a test.
        const QByteArray dir = qgetenv("VR_SHOT_DIR");
        if (!dir.isEmpty())
            frame->grab().save(QString::fromUtf8(dir) + QLatin1Char('/') + QString::fromLatin1(name));
    }
};

// Counts the "Search in Progress" dialogs shown.
class ShowCounter : public QObject
{
public:
    // A filter on the application object sees the events of all widgets. It can therefore count a
    // dialog that does not exist yet and that runs inside a blocking call.
    ShowCounter() { qApp->installEventFilter(this); }
    ~ShowCounter() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->objectName() == QLatin1String("830"))
            ++count;
        // False lets the event go on to its receiver; counting must not swallow it.
        return false;
    }
    int count = 0;
};

} // namespace

// What the pane shows comes back in the record it fills, kind by kind.
TEST(SearchPane, ShowThenFill_GivesTheValuesBackForEachKind)
{
    // One record is shown and three are read back. Each kind is compared only in the fields that
    // belong to its page.
    Fixture f;
    SearchCriteria shown;
    shown.objectKinds = SearchCriteria::Drawers;
    shown.objectFields = SearchCriteria::Name | SearchCriteria::Comment;
    shown.folderTypes = SearchCriteria::RssFolders | SearchCriteria::LinkFolders;
    shown.folderFields = SearchCriteria::FolderLink;
    shown.folderDateKind = 2;
    shown.folderDateCompare = 1;
    shown.includeSubfolders = 0;
    shown.headlineFolders = SearchCriteria::RssContainers;
    shown.headlineFields = SearchCriteria::HeadlineAuthor | SearchCriteria::HeadlineTitle;
    shown.unreadOnly = 1;
    shown.postedCompare = 3;
    shown.ageCompare = 1;
    shown.age = 19;
    shown.dateMode = 1;
    // Kind 3 is never shown, yet its fields are expected back below. Showing a record for another
    // kind must therefore also set the headline page's controls.
    for (int kind : { 1, 2 }) {
        shown.kind = kind;
        f.pane()->ShowCriteria(shown);
    }
    f.pane()->setSearchText(QStringLiteral("annual report"));
    // A fixed moment keeps the date arithmetic repeatable. Three months back from 31 May would be
    // 31 February, which is cut to the 28th since 2026 is no leap year, and the time of day stays
    // 10:30.
    const QDateTime now(QDate(2026, 5, 31), QTime(10, 30));
    for (int kind : { 1, 2, 3 }) {
        // A new record for each kind, so nothing filled for one kind can pass for the value of the
        // next.
        SearchCriteria c;
        ASSERT_TRUE(f.pane()->FillCriteria(kind, &c, now)) << kind;
        EXPECT_EQ(c.kind, kind);
        EXPECT_EQ(c.text, QByteArray("annual report")) << kind;
        // Checked for each kind: the pane has to leave this field at zero.
        EXPECT_EQ(c.reserved4, 0);
        if (kind == 1) {
            EXPECT_EQ(c.objectKinds, shown.objectKinds);
            EXPECT_EQ(c.objectFields, shown.objectFields);
            EXPECT_TRUE(c.cabinet.isNull()) << "All Cabinets";
        } else if (kind == 2) {
            EXPECT_EQ(c.folderTypes, shown.folderTypes);
            EXPECT_EQ(c.folderFields, shown.folderFields);
            EXPECT_EQ(c.folderDateKind, 2);
            EXPECT_EQ(c.folderDateCompare, 1);
            EXPECT_EQ(pf::fromOleDate(c.folderDate1).time(), QTime(0, 0)) << "dates at midnight";
        } else {
            EXPECT_EQ(c.includeSubfolders, 0);
            EXPECT_EQ(c.headlineFolders, shown.headlineFolders);
            EXPECT_EQ(c.headlineFields, shown.headlineFields);
            EXPECT_EQ(c.unreadOnly, 1);
            EXPECT_EQ(c.postedCompare, 3);
            EXPECT_EQ(c.ageCompare, 1);
            EXPECT_EQ(c.age, 19);
            EXPECT_EQ(c.dateMode, 1);
            // "1 Quarter" back from 31 May: the last day of February.
            EXPECT_EQ(pf::fromOleDate(c.posted1), QDateTime(QDate(2026, 2, 28), QTime(10, 30)));
        }
    }
    SearchCriteria none;
    // The two refusals: no record to fill, and a kind outside 1 to 3. Both answer false.
    EXPECT_FALSE(f.pane()->FillCriteria(1, nullptr));
    EXPECT_FALSE(f.pane()->FillCriteria(4, &none));
}

// The text is typed on page 1 and page 3 is shown. Page 2 must have it too, although it was never
// shown, so a later switch to it finds the same text.
TEST(SearchPane, SwitchingPages_CarriesTheTextAndTheFocus)
{
    Fixture f;
    f.pane()->searchEdit(1)->setText(QStringLiteral("velunor"));
    f.pane()->showKind(3);
    EXPECT_EQ(f.pane()->searchEdit(3)->text(), QStringLiteral("velunor"));
    EXPECT_EQ(f.pane()->searchEdit(2)->text(), QStringLiteral("velunor"));
    // Asks for the focus inside the frame rather than in the whole application, so the check does
    // not depend on the window system making the window active.
    EXPECT_EQ(f.frame->focusWidget(), f.pane()->searchEdit(3));
}

// On a screen of more than 16 bits a pixel each page offers its own picture.
TEST(SearchPane, EachPageOffersItsOwnPicture)
{
    Fixture f;
    // The pictures tested here belong to screens deeper than 16 bits, so on another screen the
    // checks below would say nothing and the test stops.
    ASSERT_GT(QGuiApplication::primaryScreen()->depth(), 16);
    const QList<QAction *> pages = f.pane()->pageChooser()->menu()->actions();
    ASSERT_EQ(pages.size(), 3);
    // One pixel from the middle of each picture goes into a set. Three entries at the end mean
    // three different pictures, whereas a picture shared by two pages would leave two.
    QSet<QRgb> middles;
    for (QAction *page : pages) {
        // The conversion keeps the alpha channel, which the corner check needs: the picture must
        // be transparent at (0, 0) and not sit on a filled square.
        const QImage picture = page->icon().pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
        ASSERT_FALSE(picture.isNull()) << page->text().toStdString();
        EXPECT_EQ(qAlpha(picture.pixel(0, 0)), 0) << "clear around the picture";
        middles.insert(picture.pixel(8, 8));
    }
    EXPECT_EQ(middles.size(), 3);
    EXPECT_FALSE(f.pane()->pageChooser()->icon().isNull()) << "the shown page's picture on the chooser";
    f.shoot("search-pane-pictures.png");
}

// The caption button has two roles, and its id tells which one the next click takes. A pane 80
// wide shrinks to 30, and the second click must widen it to 250 and not back to the 80 it had.
TEST(SearchPane, MinimizeAndRestore_ANarrowPaneComesBackAt250)
{
    Fixture f;
    // Narrower than the 250 the pane is restored to, so the test can tell the old width from the
    // one expected.
    f.pane()->setFixedWidth(80);
    ASSERT_EQ(f.pane()->captionButtonId(), int(searchcmd::MinimizePane));
    f.pane()->captionButton()->click();
    EXPECT_EQ(f.pane()->width(), 30);
    EXPECT_EQ(f.pane()->captionButtonId(), int(searchcmd::RestorePane));
    EXPECT_EQ(f.pane()->captionButton()->toolTip(), QStringLiteral("Restore Search Pane"));
    f.pane()->captionButton()->click();
    EXPECT_EQ(f.pane()->width(), 250);
    EXPECT_EQ(f.pane()->captionButtonId(), int(searchcmd::MinimizePane));
}

// Enter in a check-box group runs that page's search; Close closes the tab.
TEST(SearchPane, EnterInAFieldsGroupSearchesAndCloseRemovesThePage)
{
    Fixture f;
    f.host.types = { ObjectType::Section };
    f.pane()->searchEdit(1)->setText(QStringLiteral("x"));
    auto *box = f.control<QCheckBox>(2478);
    ASSERT_TRUE(box);
    box->setFocus();
    // The key goes to the check box and not to a button. The result list is there right after,
    // because the search runs to its end inside the key press.
    QTest::keyClick(box, Qt::Key_Return);
    ASSERT_TRUE(f.frame->resultList());
    EXPECT_EQ(f.frame->resultList()->topLevelItemCount(), 1);
    f.control<QPushButton>(2470)->click();
    // The host is asked exactly once to remove the page, and the click does not delete the frame,
    // which the fixture still has to do.
    EXPECT_EQ(f.host.removed, 1);
}

// The cabinet combo keeps "All Cabinets" first and lists each cabinet with
// its icon; choosing one names it in the criteria.
TEST(SearchPane, TheCabinetComboListsTheCabinetsWithTheirIcons)
{
    Fixture f;
    // A plain colour lets a single pixel identify the icon after it has gone through the combo.
    QPixmap red(16, 16);
    red.fill(Qt::red);
    const pf::Guid home = pf::Guid::createNew();
    // The pane takes a function that returns the entries, not a finished list. The second cabinet
    // has an empty icon on purpose, to check that its row is left without one.
    f.pane()->setCabinets([&] {
        return std::vector<CSearchTasksPane::CabinetEntry> { { home, QStringLiteral("Home"), QIcon(red) },
            { pf::Guid::createNew(), QStringLiteral("Work"), QIcon() } };
    });
    auto *combo = f.control<QComboBox>(2304);
    ASSERT_TRUE(combo);
    // Two cabinets and the fixed first entry make three, so cabinet n of the list sits at index n
    // + 1, counted from zero.
    ASSERT_EQ(combo->count(), 3);
    EXPECT_EQ(combo->itemText(0), QStringLiteral("All Cabinets"));
    EXPECT_EQ(combo->itemText(1), QStringLiteral("Home"));
    ASSERT_FALSE(combo->itemIcon(1).isNull());
    EXPECT_EQ(combo->itemIcon(1).pixmap(16, 16).toImage().pixelColor(8, 8), QColor(Qt::red));
    EXPECT_TRUE(combo->itemIcon(2).isNull());
    // Index 1 is the first real cabinet. The criteria must then carry its id, where "All Cabinets"
    // leaves the field null.
    combo->setCurrentIndex(1);
    f.shoot("search-pane-cabinets.png");
    SearchCriteria criteria;
    ASSERT_TRUE(f.pane()->FillCriteria(1, &criteria));
    EXPECT_EQ(criteria.cabinet, home);
}

// The "Start Search In" fields show the root's name and icon at first and
// the chosen folder's after a choice; a cancelled choice changes nothing.
TEST(SearchPane, TheStartFoldersShowTheirNamesAndIcons)
{
    Fixture f;
    QPixmap blue(16, 16), green(16, 16);
    blue.fill(Qt::blue);
    green.fill(Qt::green);
    f.pane()->setRootFolder(pf::shell::IdList::empty(), QStringLiteral("Bookmarks"), QIcon(blue));
    bool choose = false;
    // Stands in for the folder dialog. False means cancelled and leaves the three outputs
    // untouched; true delivers a new folder, name and icon.
    f.pane()->setFolderChooser([&](QWidget *, int, pf::shell::IdList *folder, QString *name, QIcon *icon) {
        if (!choose)
            return false;
        *folder = pf::shell::IdList::empty();
        *name = QStringLiteral("Chosen");
        *icon = QIcon(green);
        return true;
    });
    // The icons are single colours, so the middle pixel is enough to tell the root's blue from the
    // chosen folder's green.
    const auto middle
        = [](const QToolButton *b) { return b->icon().pixmap(16, 16).toImage().pixelColor(8, 8); };
    for (const int id : { 2444, 7112 }) {
        SCOPED_TRACE(id);
        auto *field = f.control<QToolButton>(id);
        ASSERT_TRUE(field);
        // On the second round this also shows that the two fields are independent: the first
        // already reads "Chosen" while this one still has the root.
        EXPECT_EQ(field->text(), QStringLiteral("Bookmarks"));
        EXPECT_EQ(middle(field), QColor(Qt::blue));
        // Set again for each field, since the round before left it true and the cancelled click
        // would otherwise choose a folder.
        choose = false;
        field->click();
        EXPECT_EQ(field->text(), QStringLiteral("Bookmarks")) << "cancelled";
        choose = true;
        field->click();
        EXPECT_EQ(field->text(), QStringLiteral("Chosen"));
        EXPECT_EQ(middle(field), QColor(Qt::green));
    }
}

// The pane's own menu, asked for on a group's empty space: "&Start Search"
// runs the shown page's search, "&Close" removes the page.
TEST(SearchPane, ItsMenuStartsTheSearchOrClosesThePage)
{
    Fixture f;
    f.host.types = { ObjectType::Section };
    f.pane()->searchEdit(1)->setText(QStringLiteral("x"));
    QStringList shown;
    pf::u32 answer = 0;
    // Replaces the popup loop: the menu is not shown, its texts are noted and the prepared answer
    // is returned at once. An answer of 0 stands for a menu closed without a choice.
    pf::ui::setPopupTracker([&](const pf::ui::Menu &menu, pf::u32, int, int, QWidget *) -> pf::u32 {
        shown.clear();
        for (int i = 0; i < menu.count(); ++i)
            shown << menu.itemAt(i)->text;
        return answer;
    });
    // The group box is reached through a check box in it. The event is sent straight to the group,
    // near its corner, so it does not land on one of the fields.
    QWidget *group = f.control<QCheckBox>(2478)->parentWidget();
    const auto rightClick = [&] {
        QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(2, 2), group->mapToGlobal(QPoint(2, 2)));
        QCoreApplication::sendEvent(group, &menu);
    };
    struct Case
    {
        pf::u32 answer;
        bool searched;
        int removed;
    };
    // The order matters. Removals are compared as a running total, which stays 0 until the close
    // command comes last and makes it 1, while searches are compared with the count before each
    // click.
    for (const Case &c : { Case { 0, false, 0 }, Case { searchcmd::StartSearch, true, 0 },
             Case { searchcmd::ClosePage, false, 1 } }) {
        SCOPED_TRACE(c.answer);
        answer = c.answer;
        const int before = f.host.searches;
        rightClick();
        EXPECT_EQ(shown, QStringList({ QStringLiteral("&Start Search"), QStringLiteral("&Close") }));
        EXPECT_EQ(f.host.searches - before, c.searched ? 1 : 0);
        EXPECT_EQ(f.host.removed, c.removed);
    }
    // The tracker is global and refers to this test's local variables, so it must be taken out
    // before they go.
    pf::ui::setPopupTracker({});
}

// The frame keeps one reference on its page while it lives and gives that
// one back when it goes.
TEST(SearchFrame, KeepsItsPageWhileItLivesAndGivesItBack)
{
    // Built by hand instead of with the fixture, so that the frame can live in a block of its own
    // and the page can be examined after it has gone.
    TestDesktopServices services;
    CZRO_SearchManager manager { services };
    TableHost host;
    // The adopted page starts with a count of 1, held by this pointer. The frame makes it 2, and
    // the end of the block must bring it back to 1.
    const auto page = pf::ComPtr<CSearchPage>::adopt(new CSearchPage(&host, &manager, services.recorder));
    {
        CWnd_SearchFrame frame(page.get());
        EXPECT_EQ(page->refCount(), 2);
    }
    EXPECT_EQ(page->refCount(), 1);
}

// A quick search never shows the dialog; a slow one shows it, Cancel greys
// at once and the dialog ends when the host returns, whatever it answers.
TEST(SearchProgress, QuickSearchHiddenSlowSearchCancelledEndsOnEveryAnswer)
{
    {
        // The gate is open by default, so the job ends at once and the dialog must not flash up
        // even with the shortened timing.
        Fixture f;
        ShowCounter shows;
        f.pane()->searchEdit(1)->setText(QStringLiteral("x"));
        f.pane()->runSearch();
        EXPECT_EQ(shows.count, 0);
        EXPECT_TRUE(f.frame->resultList());
    }
    // Each answer gets a fresh fixture, and the error has to end the dialog just as a success
    // does.
    for (pf::HResult answer : { pf::S_OK, pf::E_INVALIDARG }) {
        Fixture f;
        // With the gate shut, Cancel is the only thing that can end this job.
        f.host.gate = false;
        f.host.answer = answer;
        // The checks inside the timer run in a lambda, where a failed ASSERT leaves just the
        // lambda. These flags let the test itself notice that the steps were not reached.
        bool greyed = false, visible = false;
        // Queued before the search because runSearch blocks until the job is done. The lambda then
        // runs inside the loop the search keeps going, waits for the dialog and presses Cancel
        // there.
        QTimer::singleShot(0, [&] {
            vrtest::waitUntil([&] {
                auto *dialog = f.frame->window()->findChild<QDialog *>(QStringLiteral("830"));
                return dialog && dialog->isVisible();
            });
            auto *dialog = f.frame->window()->findChild<QDialog *>(QStringLiteral("830"));
            ASSERT_TRUE(dialog);
            visible = true;
            if (const QByteArray shots = qgetenv("VR_SHOT_DIR"); !shots.isEmpty())
                dialog->grab().save(QString::fromUtf8(shots) + QStringLiteral("/search-progress.png"));
            auto *icon = findControl<QLabel>(dialog, 3980);
            EXPECT_TRUE(icon && !icon->pixmap().isNull()) << "the dialog's icon";
            auto *cancel = findControl<QPushButton>(dialog, 2502);
            ASSERT_TRUE(cancel);
            // The click must grey the button before it returns. The dialog is still up at that
            // moment, because the end of the job can only be handled once this lambda gives
            // control back to the event loop.
            cancel->click();
            greyed = !cancel->isEnabled();
            EXPECT_TRUE(dialog->isVisible()) << "until the host returns";
        });
        f.pane()->searchEdit(1)->setText(QStringLiteral("x"));
        f.pane()->runSearch();
        EXPECT_TRUE(visible);
        EXPECT_TRUE(greyed);
        // runSearch has returned, so the page must no longer count as running, whichever code the
        // host answered.
        EXPECT_FALSE(f.page->isRunning());
    }
}

// The list is cut but the count is not: 750 hits give 500 rows, a status line that still says 750,
// and a single prompt. Nothing here sets the limit, so 500 is what the search manager starts with.
TEST(SearchResults, TooManyHits_ListsTheMaximumAndTellsTheCount)
{
    Fixture f;
    f.host.types.assign(750, ObjectType::Section);
    f.pane()->searchEdit(1)->setText(QStringLiteral("x"));
    f.pane()->runSearch();
    ASSERT_TRUE(f.frame->resultList());
    EXPECT_EQ(f.frame->resultList()->topLevelItemCount(), 500);
    EXPECT_EQ(f.frame->statusText(), QStringLiteral("Found 750 Section(s),  matching search criteria"));
    ASSERT_EQ(f.services.recorder.asked.size(), 1);
    EXPECT_EQ(f.services.recorder.asked[0].prompt.textId, IDS_SEARCH_TOO_MANY_HITS);
}

// An empty result still makes a list with one row. That row stands for no result, so a double
// click on it must neither run a command nor ask anything.
TEST(SearchResults, NoMatch_ShowsThePlaceholderThatDoesNothing)
{
    Fixture f;
    f.pane()->searchEdit(1)->setText(QStringLiteral("x"));
    f.pane()->runSearch();
    QTreeWidget *list = f.frame->resultList();
    ASSERT_TRUE(list);
    ASSERT_EQ(list->topLevelItemCount(), 1);
    EXPECT_EQ(list->topLevelItem(0)->text(0), QStringLiteral("No Objects Found"));
    emit list->itemDoubleClicked(list->topLevelItem(0), 0);
    EXPECT_TRUE(f.host.commands.empty());
    EXPECT_TRUE(f.services.recorder.asked.isEmpty());
    EXPECT_EQ(f.frame->statusText(), QStringLiteral("No Objects found matching search criteria"));
}

// The "Section" column sorts sections by name, drawers and cabinets (empty)
// first; a double click opens a section and warns for a drawer.
TEST(SearchResults, SortingAndDoubleClicks)
{
    Fixture f;
    // The position in this list is the result index used below: 0 and 2 are sections, 1 is a
    // drawer and 3 is a cabinet.
    f.host.types = { ObjectType::Section, ObjectType::Drawer, ObjectType::Section, ObjectType::Cabinet };
    // Columns run from the cabinet over the drawer to the section. A drawer's section cell is
    // empty, as are a cabinet's drawer and section cells, and these empty cells must sort first.
    f.host.cells = { { QStringLiteral("Home"), QStringLiteral("Work"), QStringLiteral("zeta"), QString() },
        { QStringLiteral("Home"), QStringLiteral("Work"), QString(), QString() },
        { QStringLiteral("Home"), QStringLiteral("Play"), QStringLiteral("Alpha"), QString() },
        { QStringLiteral("Home"), QString(), QString(), QString() } };
    f.pane()->searchEdit(1)->setText(QStringLiteral("x"));
    f.pane()->runSearch();
    QTreeWidget *list = f.frame->resultList();
    ASSERT_TRUE(list);
    f.shoot("search-kind1.png");
    // Ascending order ignores the case a plain comparison would care about least here: "Alpha"
    // comes before "zeta", and both come after the two empty cells of the drawer and the cabinet.
    list->sortByColumn(2, Qt::AscendingOrder);
    QStringList order;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        order << list->topLevelItem(i)->text(2);
    EXPECT_EQ(order, (QStringList { QString(), QString(), QStringLiteral("Alpha"), QStringLiteral("zeta") }));

    // After sorting, rows and results no longer agree: result 0, "zeta", is now the last row. The
    // index kept with each item finds the right row, and null means that no row has that index.
    auto itemOf = [&](int result) {
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (CWnd_SearchFrame::resultIndexOf(list->topLevelItem(i)) == result)
                return list->topLevelItem(i);
        return static_cast<QTreeWidgetItem *>(nullptr);
    };
    // A double click takes the selected row, once its own handling is over.
    auto doubleClick = [&](int result) {
        itemOf(result)->setSelected(true);
        emit list->itemDoubleClicked(itemOf(result), 0);
    };
    doubleClick(2);
    EXPECT_TRUE(f.host.commands.empty()) << "posted, not run inside the click";
    // The event loop has to turn once before the command arrives, so the test waits instead of
    // checking straight away.
    ASSERT_TRUE(vrtest::waitUntil([&] { return !f.host.commands.empty(); }));
    // The host gets the result index, 2 for "Alpha", together with the command.
    EXPECT_EQ(f.host.commands[0], std::make_pair(searchcmd::OpenObjectLink, 2));
    doubleClick(1);
    ASSERT_TRUE(vrtest::waitUntil([&] { return !f.services.recorder.asked.isEmpty(); }));
    // The drawer has only raised a warning. The one command in the list is still the section's
    // from before.
    EXPECT_EQ(f.host.commands.size(), 1u);
    ASSERT_EQ(f.services.recorder.asked.size(), 1);
    EXPECT_EQ(f.services.recorder.asked[0].prompt.textId, IDS_SEARCH_NOT_AS_PAGE_TAB);
    EXPECT_EQ(f.services.recorder.asked[0].prompt.captionId, IDS_SEARCH_WARNING);
    // With Shift a drawer is selected in the desktop instead.
    EXPECT_EQ(f.page->OnResultDoubleClick(1, true), searchcmd::SelectObject);
    EXPECT_EQ(f.host.commands.back(), std::make_pair(searchcmd::SelectObject, 1));
    // The menus: "Open Link" only for sections.
    EXPECT_EQ(f.page->ResultMenu(0),
        (std::vector<unsigned> {
            searchcmd::OpenObjectLink, searchcmd::SelectObject, 0, searchcmd::ObjectProperties }));
    // The 0 is a separator. A cabinet's menu is the section's without the open command in front.
    EXPECT_EQ(f.page->ResultMenu(3),
        (std::vector<unsigned> { searchcmd::SelectObject, 0, searchcmd::ObjectProperties }));
}

// The menu and a double click act on the selected row, wherever the pointer
// is; without a selected row the menu does not come up.
TEST(SearchResults, MenuAndDoubleClickTakeTheSelectedRowNotThePointers)
{
    Fixture f;
    f.host.types = { ObjectType::Section, ObjectType::Cabinet };
    f.host.cells = { { QStringLiteral("Home"), QStringLiteral("Work"), QStringLiteral("Notes"), QString() },
        { QStringLiteral("Play"), QString(), QString(), QString() } };
    f.pane()->searchEdit(1)->setText(QStringLiteral("x"));
    f.pane()->runSearch();
    QTreeWidget *list = f.frame->resultList();
    ASSERT_TRUE(list);
    ASSERT_EQ(list->topLevelItemCount(), 2);
    // Points are in the viewport's coordinates, which is also what the context menu signal of an
    // item view carries.
    const QPoint onRow0 = list->visualItemRect(list->topLevelItem(0)).center();
    const QPoint onRow1 = list->visualItemRect(list->topLevelItem(1)).center();
    const QPoint below(onRow1.x(), list->viewport()->height() - 4);
    // Makes sure that the point really lies below the last row; on a row, the empty space case
    // would test something else.
    ASSERT_FALSE(list->itemAt(below));
    const QStringList sectionMenu { "&Open Link", "&Select", "&Properties..." };
    const QStringList cabinetMenu { "&Select", "&Properties..." };
    // The third case tells the two rules apart: the pointer is on the cabinet while the section is
    // selected, and the menu must be the section's.
    const struct
    {
        const char *what;
        int selected; // -1: none
        QPoint at;
        QStringList offered; // empty: no menu
    } cases[] = {
        { "on the selected row", 0, onRow0, sectionMenu },
        { "on empty space beside the selection", 1, below, cabinetMenu },
        { "on another row than the selected one", 0, onRow1, sectionMenu },
        { "with nothing selected", -1, onRow0, {} },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        list->clearSelection();
        if (c.selected >= 0)
            list->topLevelItem(c.selected)->setSelected(true);
        f.host.commands.clear();
        QStringList offered;
        // The menu runs its own loop: a timer reads it and picks its last item.
        QTimer picker;
        // Each tick looks for an open popup and gives up quietly while there is none. In the case
        // without a menu the timer just keeps ticking until it goes out of scope at the end of the
        // round.
        QObject::connect(&picker, &QTimer::timeout, [&] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu)
                return;
            // Stopped before the menu is used, so a later tick cannot read the entries a second
            // time.
            picker.stop();
            QAction *last = nullptr;
            for (QAction *a : menu->actions())
                if (!a->isSeparator()) {
                    offered << a->text();
                    last = a;
                }
            // The last entry is "&Properties..." in both menus, which is why one command is
            // expected for all the cases that get a menu.
            menu->setActiveAction(last);
            QTest::keyClick(menu, Qt::Key_Return);
        });
        picker.start(20);
        // Returns only when the menu has closed, so the entries and the command can be checked on
        // the next lines.
        emit list->customContextMenuRequested(c.at);
        EXPECT_EQ(offered, c.offered);
        if (c.offered.isEmpty()) {
            EXPECT_TRUE(f.host.commands.empty());
            continue;
        }
        ASSERT_EQ(f.host.commands.size(), 1u);
        // The list is not sorted here, so the selected row number is also the result index.
        EXPECT_EQ(f.host.commands[0], std::make_pair(searchcmd::ObjectProperties, c.selected));
    }
    // A double click with no row selected hands the page nothing.
    list->clearSelection();
    f.host.commands.clear();
    emit list->itemDoubleClicked(list->topLevelItem(0), 0);
    // The cabinet is selected but the signal names the section's row. Had the page used the
    // clicked row, a section would have opened; the warning shows that it used the selection.
    list->topLevelItem(1)->setSelected(true);
    emit list->itemDoubleClicked(list->topLevelItem(0), 0);
    ASSERT_TRUE(vrtest::waitUntil([&] { return !f.services.recorder.asked.isEmpty(); }));
    EXPECT_TRUE(f.host.commands.empty());
    EXPECT_EQ(f.services.recorder.asked.size(), 1) << "only the second, on the selected cabinet, warns";
}

// Object rows show each cell's object icon from the icon store; folder rows
// show the folder's system icon.
TEST(SearchResults, RowsShowTheObjectsAndFoldersIcons)
{
    // Declared before the fixture, so the store outlives the frame whose rows take their icons
    // from it.
    CZR_Images store;
    ASSERT_TRUE(store.Create(16, 16, 32, 32, 33, 0, 10));
    const CGuid red(pf::Guid::fromWords(0x1234, 0x44, 0x55, 0x66));
    const CGuid blue(pf::Guid::fromWords(0x1235, 0x44, 0x55, 0x66));
    // Never added to the store. A cell with this id must come out without an icon.
    const CGuid absent(pf::Guid::fromWords(0x1236, 0x44, 0x55, 0x66));
    for (const auto &[id, colour] :
        { std::pair { red, QColor(Qt::red) }, std::pair { blue, QColor(Qt::blue) } }) {
        // The store wants a small and a large picture for each icon, and both get the same colour.
        QImage small(16, 16, QImage::Format_ARGB32), large(32, 32, QImage::Format_ARGB32);
        small.fill(colour);
        large.fill(colour);
        ASSERT_TRUE(store.AddIcon(id, small, large, nullptr, false));
    }
    // The accessor is static and serves all objects, so it points at a local store for the length
    // of this test only.
    CZRO_BaseObject::SetIconStoreAccessor([&store] { return &store; });
    // A guard takes the accessor out even when an ASSERT leaves the test early. It is declared
    // after the store and before the fixture, so the frame goes first, then the accessor, then the
    // store.
    const auto restore = qScopeGuard([] { CZRO_BaseObject::SetIconStoreAccessor({}); });

    Fixture f;
    f.host.types = { ObjectType::Section, ObjectType::Cabinet };
    f.host.cells
        = { { QStringLiteral("Home"), QStringLiteral("Work"), QStringLiteral("Notes"), QStringLiteral("/x") },
              { QStringLiteral("Play"), QString(), QString(), QString() } };
    // One id per cell, with a null id for a cell that has no icon. The second row names an id the
    // store does not hold, and its other cells have none.
    f.host.icons = { { red, blue, red, CGuid() }, { absent, CGuid(), CGuid(), CGuid() } };
    f.pane()->searchEdit(1)->setText(QStringLiteral("x"));
    f.pane()->runSearch();
    QTreeWidget *list = f.frame->resultList();
    ASSERT_TRUE(list);
    ASSERT_EQ(list->topLevelItemCount(), 2);
    // Gives an invalid colour for a cell without an icon, so both outcomes can be compared with
    // the table by one check.
    auto colourAt = [&](int row, int column) {
        const QIcon icon = list->topLevelItem(row)->icon(column);
        return icon.isNull() ? QColor() : icon.pixmap(16, 16).toImage().pixelColor(8, 8);
    };
    struct Cell
    {
        int row, column;
        QColor want; // invalid: no icon
    } cells[] = {
        { 0, 0, Qt::red },
        { 0, 1, Qt::blue },
        { 0, 2, Qt::red },
        { 0, 3, QColor() },
        { 1, 0, QColor() }, // an icon the store lacks
        { 1, 1, QColor() },
    };
    for (const Cell &c : cells)
        EXPECT_EQ(colourAt(c.row, c.column), c.want) << c.row << "/" << c.column;
    f.shoot("search-object-icons.png");

    // A real folder on disk, so that the shell has something to look up a system icon for.
    vrtest::TempDir dir;
    // The host sends all its lists with each search, so the objects must go or they would come
    // along with the folder.
    f.host.types.clear();
    f.host.folders = { pf::shell::listFromPath(QFile::encodeName(dir.path())) };
    f.pane()->showKind(2);
    f.pane()->searchEdit(2)->setText(QStringLiteral("x"));
    f.pane()->runSearch();
    // Asked for again, because the pointer fetched above belongs to the first search's list.
    list = f.frame->resultList();
    ASSERT_TRUE(list);
    ASSERT_EQ(list->topLevelItemCount(), 1);
    int normal = -1, open = -1;
    // The expected icon is looked up the same way for the same folder, since which picture the
    // system uses differs from machine to machine.
    pf::shell::FileIcons *icons = GetPidlSysIconIndexes(f.host.folders[0].data(), &normal, &open, false);
    ASSERT_TRUE(icons && normal >= 0);
    const QIcon shown = list->topLevelItem(0)->icon(0);
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(shown.pixmap(16, 16).toImage(), icons->icon(normal).pixmap(16, 16).toImage());
    f.shoot("search-icons.png");
}

// A headline result: rows with summaries, bold while unread; marks, the
// selection by state, deleting, and only web links open.
TEST(SearchHeadlineView, RowsMarksSelectionDeleteAndOpen)
{
    Fixture f;
    // Packs a headline into the bytes a host delivers, so the frame has to unpack it as it would a
    // real result. All get the same folder path.
    auto packed = [](const char *title, const char *link, pf::u32 flags) {
        CSearchHeadline h;
        h.title() = QString::fromUtf8(title);
        h.link() = QString::fromUtf8(link);
        h.flags = flags;
        const QString location = QStringLiteral("\\Feeds\\News");
        return h.PackHeadline(QStringLiteral("utf-8"), &location);
    };
    // One ordinary story, one with markup in its title and a script as its link, and one more web
    // link. The second must appear as plain text and must never be opened.
    f.host.headlines = { packed("First story", "http://example.org/1", 0),
        packed("<script>alert(1)</script>Second", "javascript:alert(2)", 0x100),
        packed("Third", "https://example.org/3", 0x202) };
    QTreeWidget *list = f.searchHeadlines(QStringLiteral("story"));
    ASSERT_TRUE(list);
    ASSERT_EQ(list->topLevelItemCount(), 3);
    EXPECT_EQ(list->topLevelItem(0)->text(1), QStringLiteral("First story"));
    EXPECT_EQ(list->topLevelItem(1)->text(1), QStringLiteral("alert(1)Second")) << "no markup in a row";
    EXPECT_FALSE(list->topLevelItem(0)->font(1).bold()) << "the first row's page shows and reads it";
    EXPECT_TRUE(f.frame->feed().items[0]->flags & kHeadlineRead);
    EXPECT_TRUE(f.frame->feed().modified);
    EXPECT_FALSE(list->topLevelItem(1)->font(1).bold());
    EXPECT_TRUE(list->topLevelItem(2)->font(1).bold());
    EXPECT_EQ(list->topLevelItem(0)->text(3), QStringLiteral("\\Feeds\\News"));
    f.shoot("search-headlines.png");

    // The list selects its first row by itself, so the next command has a target without any
    // click.
    ASSERT_EQ(list->selectedItems(), QList<QTreeWidgetItem *> { list->topLevelItem(0) });
    f.frame->runHeadlineCommand(headlinecmd::MarkUnread);
    EXPECT_TRUE(list->topLevelItem(0)->font(1).bold());
    f.frame->runHeadlineCommand(headlinecmd::SelectUnread);
    // The first row, just marked unread, and the third, which has not been read yet.
    EXPECT_EQ(list->selectedItems().size(), 2);
    EXPECT_EQ(f.frame->statusText(),
        QStringLiteral("Found 3 Headlines matching search criteria - 2 Headlines selected"));
    f.frame->runHeadlineCommand(headlinecmd::MarkRead);
    EXPECT_FALSE(list->topLevelItem(0)->font(1).bold());
    EXPECT_TRUE(f.frame->feed().modified);

    f.frame->runHeadlineCommand(headlinecmd::SelectAll);
    // All three rows are selected but only two links open: the script link is left out.
    f.frame->runHeadlineCommand(headlinecmd::OpenLink);
    // Sorted first, so that the test does not depend on the order in which the links were opened.
    std::sort(f.host.opened.begin(), f.host.opened.end());
    EXPECT_EQ(f.host.opened,
        (QStringList { QStringLiteral("http://example.org/1"), QStringLiteral("https://example.org/3") }));

    // One headline's link to the clipboard: text and a shortcut file, read back.
    list->clearSelection();
    list->setCurrentItem(list->topLevelItem(0));
    list->topLevelItem(0)->setSelected(true);
    f.frame->runHeadlineCommand(headlinecmd::CopyLink);
    const QMimeData *copied = QApplication::clipboard()->mimeData();
    ASSERT_TRUE(copied);
    EXPECT_EQ(copied->text(), QStringLiteral("http://example.org/1"));
    // The length is given because the text ends in a zero byte that belongs to the file. Counting
    // line ends, the parts are 11 + 30 + 20 + 26 = 87 bytes, and the zero makes 88.
    EXPECT_EQ(copied->data(pf::dnd::mimeTypeForName(QStringLiteral("FileContents"))),
        QByteArray("[DEFAULT]\r\nBASEURL=http://example.org/1\r\n[InternetShortcut]\r\n"
                   "URL=http://example.org/1\r\n\0",
            88));
    const QByteArray descriptor
        = copied->data(pf::dnd::mimeTypeForName(QStringLiteral("FileGroupDescriptor")));
    // A count of 4 bytes and one descriptor of 332. In it the size field starts at byte 68 and the
    // name at 72, which puts them at 72 and 76 in the whole block.
    ASSERT_EQ(descriptor.size(), 336);
    EXPECT_EQ(descriptor.mid(76, 16), QByteArray("First story.url\0", 16));
    EXPECT_EQ(qFromLittleEndian<quint32>(descriptor.constData() + 72), 88u) << "the file's size";
    // A headline whose link is no web address leaves the clipboard alone.
    list->clearSelection();
    // The row with the script link. The copy must leave the clipboard as it was, so the link
    // copied before is still there.
    list->setCurrentItem(list->topLevelItem(1));
    list->topLevelItem(1)->setSelected(true);
    f.frame->runHeadlineCommand(headlinecmd::CopyLink);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("http://example.org/1"));

    f.frame->runHeadlineCommand(headlinecmd::SelectImportant);
    // The command replaces the selection instead of adding to it; the second row, selected before,
    // is no longer part of it.
    ASSERT_EQ(list->selectedItems().size(), 1);
    f.frame->runHeadlineCommand(headlinecmd::Delete);
    EXPECT_EQ(list->topLevelItemCount(), 2);
    // Deleting removes the headline from the feed behind the list as well as its row, but not from
    // the page's results, which keep all three.
    EXPECT_EQ(f.frame->feed().items.size(), 2u);
    EXPECT_EQ(f.page->results()->count(), 3) << "the search results themselves stay";

    // The two left go by mail through "Send Links by Mail" (201), grouped
    // under the feed of their folder path.
    vrtest::TempDir mailDir;
    // Takes the place of the mail program and keeps the arguments it was started with.
    vrtest::FakeMailProgram mailer(mailDir.path());
    QStringList shown;
    // Answers each modal dialog by pressing its button "1" and notes its name, so the command
    // cannot block waiting for a user.
    pf::ui::ModalResponderScope answers([&](const pf::ui::ModalRequest &request) {
        shown << request.dialog->objectName();
        request.dialog->findChild<QPushButton *>(QStringLiteral("1"))->click();
        return request.dialog->result();
    });
    f.frame->runHeadlineCommand(headlinecmd::SelectAll);
    f.frame->runHeadlineCommand(headlinecmd::SendLinks);
    // Sending is finished by workers, so the arguments may be read only after these are done.
    WaitForMailWorkers();
    EXPECT_EQ(shown, QStringList({ "201" }));
    const QStringList mail = mailer.arguments();
    // The checks below index up to 3, so the test must stop here if the list is shorter.
    ASSERT_GE(mail.size(), 4);
    EXPECT_EQ(mail[1], QStringLiteral("Velunor Desktop Links"));
    // "News" is the last part of the path "\\Feeds\\News", and the body opens with it as the
    // heading of the links.
    EXPECT_TRUE(mail[3].startsWith(QLatin1String("News"))) << mail[3].toStdString();
    EXPECT_TRUE(mail[3].contains(QLatin1String("http://example.org/1")));
}

namespace {

// Four unread headlines "A" .. "D", each with its own web link.
QTreeWidget *searchFourHeadlines(Fixture &f)
{
    // The titles double as the last part of the links, so a link found in a mail tells which row
    // it came from.
    for (const char *title : { "A", "B", "C", "D" }) {
        CSearchHeadline h;
        h.title() = QString::fromLatin1(title);
        h.link() = QStringLiteral("http://example.org/") + h.title();
        const QString location = QStringLiteral("\\Feeds\\News");
        f.host.headlines.push_back(h.PackHeadline(QStringLiteral("utf-8"), &location));
    }
    return f.searchHeadlines(QStringLiteral("x"));
}

// The titles of the headlines marked read, joined in the order of the feed and not of the rows.
// With A and C read it gives "AC" even if the list is sorted another way.
QString readRows(const CWnd_SearchFrame &frame)
{
    QString read;
    // feed() is not const, hence the cast; the loop only reads.
    for (const auto &h : const_cast<CWnd_SearchFrame &>(frame).feed().items)
        if (h->flags & kHeadlineRead)
            read += h->title();
    return read;
}

} // namespace

// After a delete the focus goes to the next row below that stays, else to
// the nearest above, and that headline shows; after a mark the focused row
// keeps the focus and is not read again by it.
TEST(SearchHeadlineView, DeletingTheFocusedRowHandsTheFocusOnAndMarksKeepIt)
{
    // In "it and the one below" rows 1 and 2 go, so the nearest one left below is D. In "the last
    // one" there is nothing below D, so the focus moves up to C.
    const struct
    {
        const char *what;
        int focus;
        std::initializer_list<int> chosen;
        unsigned command;
        QStringList rows; // left, in order
        QString focused;
    } cases[] = {
        { "the middle one", 1, { 1 }, headlinecmd::Delete, { "A", "C", "D" }, "C" },
        { "the last one", 3, { 3 }, headlinecmd::Delete, { "A", "B", "C" }, "C" },
        { "it and the one below", 1, { 1, 2 }, headlinecmd::Delete, { "A", "D" }, "D" },
        { "another one", 0, { 0, 2 }, headlinecmd::Delete, { "B", "D" }, "B" },
        { "a mark", 2, { 2 }, headlinecmd::MarkUnread, { "A", "B", "C", "D" }, "C" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        QTreeWidget *list = searchFourHeadlines(f);
        ASSERT_TRUE(list);
        // The first row shows unread with the list: chosen after another.
        if (c.focus == 0)
            list->setCurrentItem(list->topLevelItem(3));
        list->setCurrentItem(list->topLevelItem(c.focus));
        // Choosing a row reads it only after a short delay. Waiting here makes the row read first,
        // so the mark case really has something to undo.
        ASSERT_TRUE(QTest::qWaitFor([&] {
            return f.frame->feed().items[std::size_t(c.focus)]->flags & kHeadlineRead;
        })) << "read when chosen";
        // Selecting items one by one does not move the current row, so the focus stays where it
        // was put while the selection becomes the rows to act on.
        list->clearSelection();
        for (int row : c.chosen)
            list->topLevelItem(row)->setSelected(true);
        f.frame->runHeadlineCommand(c.command);
        QStringList rows;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            rows << list->topLevelItem(i)->text(1);
        EXPECT_EQ(rows, c.rows);
        ASSERT_TRUE(list->currentItem());
        EXPECT_EQ(list->currentItem()->text(1), c.focused);
        EXPECT_TRUE(list->currentItem()->isSelected());
        // Translates the row into its place in the feed, which shifts when headlines before it are
        // deleted.
        const int index = CWnd_SearchFrame::resultIndexOf(list->currentItem());
        ASSERT_GE(index, 0);
        // Checked without waiting: after a delete the new row is read within the command. After
        // the mark, the focused row must still be unread, or the command would undo itself.
        EXPECT_EQ(bool(f.frame->feed().items[std::size_t(index)]->flags & kHeadlineRead),
            c.command == headlinecmd::Delete)
            << "an inherited focus reads its headline, a kept one stays as marked";
    }
}

// Rows take the feeds' headline colours by state, important first; another
// state and a colour of -1 keep the list's own.
TEST(SearchHeadlineView, RowsTakeTheHeadlineColoursByState)
{
    // The four colours are for current, old, new and important headlines, with red in the lowest
    // byte: 0x000000FF is red and 0x00FF0000 is blue.
    CWnd_SearchFrame::setHeadlineColoursHook([] {
        return CWnd_SearchFrame::HeadlineColours { 0x000000FFu, 0x00808080u, 0xFFFFFFFFu, 0x00FF0000u };
    });
    Fixture f;
    // "Important old" has both flags and must be blue, not grey. State 5 matches none of the
    // coloured states, so its row keeps the list's own colour.
    const struct
    {
        const char *title;
        pf::u32 flags;
        QColor colour; // invalid: the list's own
    } rows[] = {
        { "Current", 0, QColor(255, 0, 0) },
        { "Old", kHeadlineOld, QColor(128, 128, 128) },
        { "New", kHeadlineNew, QColor() }, // -1
        { "Important old", kHeadlineOld | kHeadlineImportant, QColor(0, 0, 255) },
        { "Other state", 5, QColor() },
    };
    for (const auto &row : rows) {
        CSearchHeadline h;
        h.title() = QString::fromLatin1(row.title);
        h.flags = row.flags;
        const QString location = QStringLiteral("\\Feeds\\News");
        f.host.headlines.push_back(h.PackHeadline(QStringLiteral("utf-8"), &location));
    }
    QTreeWidget *list = f.searchHeadlines(QStringLiteral("x"));
    ASSERT_TRUE(list);
    ASSERT_EQ(list->topLevelItemCount(), int(std::size(rows)));
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        SCOPED_TRACE(rows[i].title);
        // A row without a colour of its own has no brush set at all, and the list then paints it
        // with its usual text colour.
        const QBrush brush = list->topLevelItem(i)->foreground(1);
        if (rows[i].colour.isValid())
            EXPECT_EQ(brush.color(), rows[i].colour);
        else
            EXPECT_EQ(brush.style(), Qt::NoBrush);
    }
    // The hook is static, so it is removed to give later tests the normal colours.
    CWnd_SearchFrame::setHeadlineColoursHook({});
}

// The page below shows a row only once the selection settles on it (and
// that reads it): rows passed on the way stay unread, and several rows
// selected keep the last single one's page while the status line counts.
TEST(SearchHeadlineView, ThePageFollowsTheSelectionOnceItSettles)
{
    // Read "arrowing past a row" as: A is read with the list, B is selected and left at once, then
    // C stays selected. Only C is added, giving "AC". With several rows selected no further one is
    // read.
    const struct
    {
        const char *what;
        int settled; // a row chosen and left to settle first, or -1
        std::initializer_list<std::initializer_list<int>> steps; // selections, one after another
        QString read; // once settled
        QString status;
    } cases[] = {
        { "arrowing past a row", -1, { { 1 }, { 2 } }, "AC",
            "Found 4 Headlines matching search criteria - 1 Headlines selected" },
        { "a row passed on the way to all", -1, { { 3 }, { 0, 1, 2, 3 } }, "A",
            "Found 4 Headlines matching search criteria - 4 Headlines selected" },
        { "a row shown, then all", 3, { { 0, 1, 2, 3 } }, "AD",
            "Found 4 Headlines matching search criteria - 4 Headlines selected" },
        { "none", 3, { {} }, "AD", "Found 4 Headlines matching search criteria" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        QTreeWidget *list = searchFourHeadlines(f);
        ASSERT_TRUE(list);
        // The first row needs no waiting, unlike a row chosen later.
        ASSERT_EQ(readRows(*f.frame), QStringLiteral("A")) << "the first row shows with the list";
        QString before = QStringLiteral("A");
        if (c.settled >= 0) {
            // Lets one row settle before the steps begin, so its title joins the ones expected to
            // be read already.
            list->setCurrentItem(list->topLevelItem(c.settled), 0, QItemSelectionModel::ClearAndSelect);
            before += list->topLevelItem(c.settled)->text(1);
            ASSERT_TRUE(QTest::qWaitFor([&] { return readRows(*f.frame) == before; }));
        }
        // The steps follow each other without the event loop running, so no delay can run out
        // between them, as when a key is held down.
        for (const auto &rows : c.steps) {
            list->clearSelection();
            for (int row : rows) {
                // NoUpdate moves the current row without touching the selection, and the next line
                // then adds the row to it. A plain call would leave just the last row selected.
                list->setCurrentItem(list->topLevelItem(row), 0, QItemSelectionModel::NoUpdate);
                list->topLevelItem(row)->setSelected(true);
            }
        }
        EXPECT_EQ(readRows(*f.frame), before) << "nothing shows before the selection settles";
        EXPECT_TRUE(QTest::qWaitFor([&] { return f.frame->statusText() == c.status; }))
            << f.frame->statusText().toStdString();
        EXPECT_TRUE(QTest::qWaitFor([&] { return readRows(*f.frame) == c.read; }))
            << readRows(*f.frame).toStdString();
    }
}

// A row's menu works on it and the rest of the selection; the background's
// on every row, so its "Send Link(s) by mail" sends them all.
TEST(SearchHeadlineView, TheRowMenuTakesTheSelectionTheBackgroundsEveryRow)
{
    // The background menu has no entries that need a particular headline, such as opening or
    // deleting.
    const struct
    {
        const char *what;
        bool onRow;
        QStringList offered, mailed;
    } cases[] = {
        { "on a row", true,
            { "&Open Headline Link", "&Go to Headline Location", "Mark as &Important", "Mark as &Unread",
                "Mark &All as Read", "Mark A&ll as Unread", "&Send Link(s) by mail",
                "&Copy To RSS Container...", "&Copy Headline Link To Clipboard", "&Delete", "Add",
                "&Select" },
            { "http://example.org/C" } },
        { "on the background", false,
            { "Mark &All as Read", "Mark A&ll as Unread", "&Select", "&Send Link(s) by mail" },
            { "http://example.org/A", "http://example.org/B", "http://example.org/C",
                "http://example.org/D" } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        QTreeWidget *list = searchFourHeadlines(f);
        ASSERT_TRUE(list);
        // C is selected and given time to settle, so the row case has a single headline to send
        // and the background case shows that the selection is ignored.
        list->setCurrentItem(list->topLevelItem(2), 0, QItemSelectionModel::ClearAndSelect);
        ASSERT_TRUE(QTest::qWaitFor([&] { return readRows(*f.frame) == QLatin1String("AC"); }));
        vrtest::TempDir mailDir;
        vrtest::FakeMailProgram mailer(mailDir.path());
        pf::ui::ModalResponderScope answers([&](const pf::ui::ModalRequest &request) {
            request.dialog->findChild<QPushButton *>(QStringLiteral("1"))->click();
            return request.dialog->result();
        });
        QStringList offered;
        // The signal below blocks in the menu's loop, so the choice has to be queued beforehand.
        // The lambda notes the entries, makes the mail command the active one and confirms it with
        // Return.
        QTimer::singleShot(0, [&] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu)
                return;
            for (QAction *a : menu->actions())
                if (!a->isSeparator())
                    offered << a->text();
            for (QAction *a : menu->actions())
                if (a->text() == QLatin1String("&Send Link(s) by mail"))
                    menu->setActiveAction(a);
            QTest::keyClick(menu->windowHandle(), Qt::Key_Return);
        });
        const QRect last = list->visualItemRect(list->topLevelItem(3));
        // 40 pixels under the last row is clear of all rows, which makes it the background.
        const QPoint at = c.onRow ? list->visualItemRect(list->topLevelItem(2)).center()
                                  : QPoint(last.center().x(), last.bottom() + 40);
        emit list->customContextMenuRequested(at);
        EXPECT_EQ(offered, c.offered);
        WaitForMailWorkers();
        const QStringList mail = mailer.arguments();
        ASSERT_GE(mail.size(), 4);
        // Checks both ways: links that should be sent are in the mail, and the others are not.
        // From C's menu that means C alone.
        for (const char *link : { "http://example.org/A", "http://example.org/B", "http://example.org/C",
                 "http://example.org/D" })
            EXPECT_EQ(mail.join(QLatin1Char('|')).contains(QLatin1String(link)), c.mailed.contains(link))
                << link;
    }
}

// Each row shows its state's picture, cut from the strip of states (the
// empty result's row its own); marks and deletes rewrite the rows in place,
// so the rows left keep their order and selection.
TEST(SearchHeadlineView, StatePicturesAndRowsKeptInPlace)
{
    // The strip holds 16 by 16 pictures side by side, so picture n starts at x = 16 * n, for
    // example 48 for picture 3.
    const QImage strip = BuiltInPictures::Bitmap(BuiltInPictures::headlineStatesId);
    ASSERT_EQ(strip.size(), QSize(16 * BuiltInPictures::headlineStateCount, 16));
    auto cell = [&](int image) { return strip.copy(image * 16, 0, 16, 16).pixel(6, 8); };
    // The icon's pixel is taken without transparency, which makes it comparable with the one cut
    // from the strip.
    auto shown = [](QTreeWidgetItem *item) {
        return item->icon(0).pixmap(16, 16).toImage().convertToFormat(QImage::Format_RGB32).pixel(6, 8);
    };
    {
        Fixture f;
        QTreeWidget *list = f.searchHeadlines(QStringLiteral("nothing"));
        ASSERT_TRUE(list);
        ASSERT_EQ(list->topLevelItemCount(), 1);
        EXPECT_EQ(shown(list->topLevelItem(0)), cell(3)) << "the empty result's row";
        EXPECT_TRUE(list->topLevelItem(0)->text(0).isEmpty());
    }
    Fixture f;
    QTreeWidget *list = searchFourHeadlines(f);
    ASSERT_TRUE(list);
    // Sorted by headline, last first: D C B A.
    list->sortItems(1, Qt::DescendingOrder);
    QList<QTreeWidgetItem *> items;
    for (int i = 0; i < 4; ++i)
        items << list->topLevelItem(i);
    // The cases build on each other. The start is D, C, B unread and A read, or 2, 2, 2, 1.
    // Marking C important makes it 4, and reading C and B makes them 5 and 1. Marking A unread
    // makes it 2, and deleting B hands the focus to A, which is read and becomes 1 again.
    const struct
    {
        const char *what;
        std::initializer_list<int> rows; // chosen, by row
        unsigned command;
        QString order; // the rows' headlines after
        std::initializer_list<int> images; // each row's state picture
    } cases[] = {
        { "important", { 1 }, headlinecmd::MarkImportant, "DCBA", { 2, 4, 2, 1 } },
        { "read", { 1, 2 }, headlinecmd::MarkRead, "DCBA", { 2, 5, 1, 1 } },
        { "unread", { 3 }, headlinecmd::MarkUnread, "DCBA", { 2, 5, 1, 2 } },
        // The focus goes on to A, which shows and is read.
        { "delete", { 2 }, headlinecmd::Delete, "DCA", { 2, 5, 1 } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        list->clearSelection();
        for (int row : c.rows)
            list->topLevelItem(row)->setSelected(true);
        // The focus moves with the selection. No events run before the command, so choosing the
        // row does not read it: C can still show the unread picture 4 after the first case.
        list->setCurrentItem(list->topLevelItem(*c.rows.begin()), 0, QItemSelectionModel::NoUpdate);
        // Remembers the items by address. A row that was removed and built again would be a
        // different item and fail the check, even with the same text and picture.
        QSet<QTreeWidgetItem *> before;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            before << list->topLevelItem(i);
        f.frame->runHeadlineCommand(c.command);
        QString order;
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            QTreeWidgetItem *item = list->topLevelItem(i);
            order += item->text(1);
            EXPECT_TRUE(before.contains(item)) << "row " << i << " made again";
            EXPECT_EQ(shown(item), cell(c.images.begin()[i])) << "row " << i;
        }
        EXPECT_EQ(order, c.order);
        // Left out for the delete, after which the row numbers mean other rows.
        if (c.command != headlinecmd::Delete) {
            for (int row : c.rows)
                EXPECT_TRUE(list->topLevelItem(row)->isSelected()) << "row " << row << " stays selected";
        }
    }
    EXPECT_TRUE(items.contains(list->topLevelItem(0)));
    f.shoot("search-headline-states.png");
}

// The commands that lead out of the list: "Go to Headline Location" takes
// the first chosen headline with a location (with its summary), a double
// click opens the link or, with Shift, goes to the location (nothing for a
// headline without one), and the Add commands take only a web link, warning
// for any other.
TEST(SearchHeadlineView, LocationAndAddCommandsTakeTheRightHeadline)
{
    Fixture f;
    auto packed = [](const char *title, const char *link, const char *location) {
        CSearchHeadline h;
        h.title() = QString::fromUtf8(title);
        h.link() = QString::fromUtf8(link);
        const QString where = QString::fromUtf8(location);
        return h.PackHeadline(QStringLiteral("utf-8"), &where);
    };
    // Chosen so that each has a different lack: the first has a web link but no location, the
    // second a location but no web link, and the third has both.
    f.host.headlines = { packed("Nowhere", "http://example.org/0", ""),
        packed("Local one", "file:///etc/passwd", "Velunor Bookmark\\Local"),
        packed("Web one", "https://example.org/2", "Velunor Bookmark\\News") };
    QTreeWidget *list = f.searchHeadlines(QStringLiteral("one"));
    ASSERT_TRUE(list);
    ASSERT_EQ(list->topLevelItemCount(), 3);
    // A section's feed folder shows as the section.
    EXPECT_EQ(list->topLevelItem(1)->text(3), QStringLiteral("Velunor Bookmark\\Local"));
    EXPECT_EQ(list->topLevelItem(2)->text(3), QStringLiteral("Section: A/B/C"));
    // Selects the rows and puts the focus on the first one named, which need not be the topmost in
    // the list.
    auto choose = [&](std::initializer_list<int> rows) {
        list->clearSelection();
        for (int row : rows)
            list->topLevelItem(row)->setSelected(true);
        list->setCurrentItem(list->topLevelItem(*rows.begin()), 0, QItemSelectionModel::NoUpdate);
    };
    // In the first case row 0 has no location and is passed over, so row 1 is shown. In "as
    // folder" the rows are 2 and 1 with the focus on 2, and the focused one is added.
    const struct
    {
        const char *what;
        std::initializer_list<int> rows;
        unsigned command; // 0: a double click on the first row
        Qt::KeyboardModifiers keys;
        QStringList shown, added, opened;
        QList<int> warnings;
    } cases[] = {
        { "go to: the first with a location", { 0, 1, 2 }, headlinecmd::GoToLocation, {},
            { QStringLiteral("Velunor Bookmark\\Local | Local one") }, {}, {}, {} },
        { "go to: none has one", { 0 }, headlinecmd::GoToLocation, {}, {}, {}, {}, {} },
        { "Shift double click", { 2 }, 0, Qt::ShiftModifier,
            { QStringLiteral("Velunor Bookmark\\News | Web one") }, {}, {}, {} },
        { "Shift double click without a location", { 0 }, 0, Qt::ShiftModifier, {}, {}, {}, {} },
        { "double click", { 2 }, 0, {}, {}, {}, { QStringLiteral("https://example.org/2") }, {} },
        { "as folder", { 2, 1 }, headlinecmd::AddAsFolder, {}, {},
            { QStringLiteral("folder: https://example.org/2 | Web one") }, {}, {} },
        { "as section", { 2 }, headlinecmd::AddAsSection, {}, {},
            { QStringLiteral("section: https://example.org/2 | Web one") }, {}, {} },
        { "as section, no web link", { 1 }, headlinecmd::AddAsSection, {}, {}, {}, {},
            { IDS_SEARCH_NO_URL } },
        { "as folder, no web link", { 1 }, headlinecmd::AddAsFolder, {}, {}, {}, {}, { IDS_SEARCH_NO_URL } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        f.host.shownLocations.clear();
        f.host.added.clear();
        f.host.opened.clear();
        // The recorder collects for the whole test, so it is emptied like the host's lists to
        // leave each case with its own warnings.
        f.services.recorder.clear();
        choose(c.rows);
        if (c.command) {
            f.frame->runHeadlineCommand(c.command);
        } else {
            const QPoint at = list->visualItemRect(list->topLevelItem(*c.rows.begin())).center();
            // A single click comes first, with the same keys, as it does when a user double
            // clicks.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, c.keys, at);
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, c.keys, at);
        }
        EXPECT_EQ(f.host.shownLocations, c.shown);
        EXPECT_EQ(f.host.added, c.added);
        EXPECT_EQ(f.host.opened, c.opened);
        EXPECT_EQ(f.services.recorder.textIds(), c.warnings);
    }
}

// The options page shows the manager's values (the combo as the negated
// "open first"). A change on it is only noted: Apply takes changed values
// once (a changed count goes to the panels, the desktop is marked
// modified), Cancel shows the kept ones again, and the page going takes
// what was neither applied nor cancelled.
TEST(SearchOptionsPage, ChangesAreNotedAppliedOnApplyAndCancelShowsTheKeptValues)
{
    RegisterSearchManagerPage();
    CZRO_SearchManager manager { vrtest::unpromptedServices() };
    std::vector<int> counts;
    // Notes each count passed on to the panels. It is set before the options are applied, so an
    // unwanted call during the setup would show up as well.
    manager.setSearchCountHook([&](int n) { counts.push_back(n); });
    manager.ApplyOptions({ 1, 4, 500, 1, 1 });
    // Applying the options may leave the manager modified; the checks below need a clean start.
    manager.ClearModified(true);
    manager.CreatePropertyPages(nullptr, nullptr);
    ASSERT_TRUE(manager.optionsPage());
    CCtrlTab2DDlgPage *page = manager.optionsPage()->page();
    QWidget host;
    ASSERT_TRUE(page->ActivatePage(&host, nullptr));
    auto *count = findControl<QSpinBox>(page, 6707);
    auto *hits = findControl<QSpinBox>(page, 6708);
    auto *openAs = findControl<QComboBox>(page, 6701);
    ASSERT_TRUE(count && hits && openAs);
    EXPECT_EQ(count->value(), 4);
    // The stored value is 1 and the entry is 0, the opposite. Choosing entry 1 further down is
    // therefore expected to store 0.
    EXPECT_EQ(openAs->currentIndex(), 0) << "open first: the first entry";
    EXPECT_EQ(count->minimum(), 1);
    EXPECT_EQ(count->maximum(), 10);
    EXPECT_EQ(hits->minimum(), 10);
    EXPECT_EQ(hits->maximum(), 2000);

    EXPECT_TRUE(manager.SaveEditState(0));
    EXPECT_FALSE(manager.IsModified(false)) << "nothing changed";
    hits->setValue(700);
    // Passing on the page's edits only raises the changed mark. The limit is still 500 here and
    // becomes 700 with SaveEditState.
    EXPECT_TRUE(manager.ApplyPage(page));
    EXPECT_TRUE(manager.optionsChanged());
    EXPECT_EQ(manager.options().maxHits, 500) << "noted, not taken";
    EXPECT_TRUE(manager.SaveEditState(0));
    EXPECT_EQ(manager.options().maxHits, 700);
    EXPECT_TRUE(manager.IsModified(false));
    EXPECT_FALSE(manager.optionsChanged());
    // Only the number of hits has changed, and that must not call the hook for the count.
    EXPECT_TRUE(counts.empty());

    count->setValue(2);
    manager.ApplyPage(page);
    // Throws the noted 2 away and puts 4 back into the field. The save after it must then find
    // nothing to take.
    manager.RestoreEditState(nullptr);
    EXPECT_EQ(count->value(), 4) << "Cancel shows the kept count";
    EXPECT_FALSE(manager.optionsChanged());
    manager.SaveEditState(0);
    EXPECT_TRUE(counts.empty());

    count->setValue(2);
    openAs->setCurrentIndex(1);
    manager.ApplyPage(page);
    page->setParent(nullptr);
    // No save comes between the edit and this call, so the release itself has to take the noted
    // values, and the hook gets the 2 exactly once.
    manager.ReleasePropertyPages(nullptr, false);
    EXPECT_EQ(counts, std::vector<int> { 2 }) << "taken as the page went";
    EXPECT_EQ(manager.options().openFirst, 0);
    EXPECT_FALSE(manager.optionsPage());
    // The page factory is static and was set by RegisterSearchManagerPage, so it is cleared for
    // later tests.
    CZRO_SearchManager::setOptionsPageFactory({});
}

// A count typed outside its range shows the nearer limit once the edit is left.
TEST(SearchOptionsPage, TypedCountsOutsideTheirRangeBecomeTheNearerLimit)
{
    QWidget host;
    CDP_SearchManagerOptions page;
    page.setValues({ 0, 4, 500, 1, 0 });
    ASSERT_TRUE(page.ActivatePage(&host, nullptr));
    // Declared after its parent, so it is destroyed first. The other way round the parent would
    // delete a widget that lives on the stack. Its purpose is to take the focus away from the spin
    // boxes.
    QLineEdit other(&host);
    other.move(0, 300);
    host.resize(400, 340);
    host.show();
    // Keyboard focus needs a window that is really on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    // The first field runs from 1 to 10 and the second from 10 to 2000. So 0 becomes 1, 25 becomes
    // 10, 5 becomes 10 and 5000 becomes 2000, while 7 and 1500 lie inside and stay.
    const struct
    {
        int id;
        const char *typed;
        int shown;
    } cases[] = { { 6707, "0", 1 }, { 6707, "25", 10 }, { 6707, "7", 7 }, { 6708, "5", 10 },
        { 6708, "5000", 2000 }, { 6708, "1500", 1500 } };
    for (const auto &c : cases) {
        auto *spin = findControl<QSpinBox>(&page, c.id);
        ASSERT_TRUE(spin);
        host.activateWindow();
        spin->setFocus();
        ASSERT_TRUE(vrtest::waitUntil([&] { return spin->hasFocus(); }));
        // The typed digits replace the old number; without the selection they would be added to
        // it.
        spin->selectAll();
        QTest::keyClicks(spin, QString::fromLatin1(c.typed));
        // Leaving the field is what corrects the number, so the value is checked only after the
        // focus has moved.
        other.setFocus();
        ASSERT_TRUE(vrtest::waitUntil([&] { return other.hasFocus(); }));
        EXPECT_EQ(spin->value(), c.shown) << c.id << " " << c.typed;
        // The text is checked beside the value, since the field could hold the right number and
        // still show what was typed.
        EXPECT_EQ(spin->text(), QString::number(c.shown)) << c.id << " " << c.typed;
    }
    if (const QByteArray dir = qgetenv("VR_SHOT_DIR"); !dir.isEmpty())
        host.grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/search-options-limits.png"));
}

// The properties dialog opens on the row and tab shown when the Search
// Manager's page last went, until no Search Manager is left in a tree; the
// tab strip hides while the options page shows.
TEST(SearchOptionsPage, TheDialogOpensOnTheRememberedRowAndHidesTheTabStrip)
{
    RegisterSearchManagerPage();
    CZRO_SearchManager manager { vrtest::unpromptedServices() };
    CCtrlTab2DDlg dialog;
    dialog.resize(600, 400);
    auto *other = new CCtrlTab2DDlgPage(0);
    auto *second = new CCtrlTab2DDlgPage(0);
    dialog.InsertRow(0, QStringLiteral("Other"), {});
    dialog.InsertPage(0, 0, QStringLiteral("One"), {}, other);
    dialog.InsertPage(0, 1, QStringLiteral("Two"), {}, second);
    // Adds the manager's pages and reports which row and tab are active. The Options row is
    // inserted at 0, so "Other" moves to row 1 while the dialog is open.
    auto open = [&] {
        manager.CreatePropertyPages(&dialog, nullptr);
        dialog.show();
        QApplication::processEvents();
        int row = -1, tab = -1;
        dialog.GetActivePageIndex(&row, &tab);
        return std::pair { row, tab };
    };
    // Releasing the pages empties the dialog, so the other row is built anew with new pages for
    // the next opening.
    auto close = [&] {
        manager.ReleasePropertyPages(&dialog, false);
        // The other row goes with the pages; it comes back for the next opening.
        other = new CCtrlTab2DDlgPage(0);
        second = new CCtrlTab2DDlgPage(0);
        dialog.InsertRow(0, QStringLiteral("Other"), {});
        dialog.InsertPage(0, 0, QStringLiteral("One"), {}, other);
        dialog.InsertPage(0, 1, QStringLiteral("Two"), {}, second);
    };
    // The manager learns from these notices which page is shown or hidden, and it shows or hides
    // the tab strip accordingly.
    dialog.PageActivateCallback = [&manager, &dialog](void *, CCtrlTab2DDlgPage *page, bool shown) {
        manager.OnPageNotify(&dialog, page, shown);
    };
    // The remembered position is static. Forgetting it first keeps an earlier test from deciding
    // where the dialog opens.
    CZRO_SearchManager::OnTreeItemsGone();
    EXPECT_EQ(open(), std::pair(0, 0)) << "the Options row goes in first";
    EXPECT_EQ(dialog.GetActivePage(), manager.optionsPage()->page());
    EXPECT_FALSE(dialog.container()->isTabStripShown());
    // Row 1 is "Other" while the Options row is in place, and tab 1 is "Two". This is the position
    // expected after the next opening.
    dialog.container()->SelectTab(1, 1);
    EXPECT_TRUE(dialog.container()->isTabStripShown()) << "another row's tabs show";
    close();
    EXPECT_EQ(CZRO_SearchManager::rememberedTab(), std::pair(1, 1));
    EXPECT_EQ(open(), std::pair(1, 1));
    close();
    CZRO_SearchManager::OnTreeItemsGone();
    EXPECT_EQ(open(), std::pair(0, 0)) << "forgotten with the last tree row";
    EXPECT_FALSE(dialog.container()->isTabStripShown());
    manager.ReleasePropertyPages(&dialog, false);
    EXPECT_TRUE(dialog.container()->isTabStripShown()) << "the strip comes back as the page goes";
    CZRO_SearchManager::setOptionsPageFactory({});
}

// The page's Open and Go To reach the selected headlines (greyed with none
// selected), and a drag carries the selection, focused first: copy or link
// for one headline, copy only for several.
TEST(SearchHeadlineView, OpenGoToAndDragTakeTheSelectedHeadlines)
{
    Fixture f;
    auto packed = [](const char *title, const char *link) {
        CSearchHeadline h;
        h.title() = QString::fromUtf8(title);
        h.link() = QString::fromUtf8(link);
        const QString where = QStringLiteral("Velunor Bookmark\\Local");
        return h.PackHeadline(QStringLiteral("utf-8"), &where);
    };
    f.host.headlines
        = { packed("First one", "http://example.org/1"), packed("Second one", "https://example.org/2") };
    QTreeWidget *list = f.searchHeadlines(QStringLiteral("one"));
    ASSERT_TRUE(list);
    ASSERT_EQ(list->topLevelItemCount(), 2);
    EXPECT_TRUE(list->dragEnabled());

    // Clearing the selection leaves the current row in place, so the refusals below show that the
    // commands go by the selection and not by the focus.
    list->clearSelection();
    EXPECT_TRUE(f.page->IsSelectionOpenDisabled());
    EXPECT_EQ(f.page->OpenSelection(), pf::E_FAIL);
    EXPECT_EQ(f.page->GoToSelection(), pf::E_FAIL);
    pf::u32 effects = 0;
    // With nothing selected there is no data object, so no drag can start.
    EXPECT_FALSE(f.frame->headlineDragData(&effects));

    list->setCurrentItem(list->topLevelItem(1), 0, QItemSelectionModel::ClearAndSelect);
    EXPECT_FALSE(f.page->IsSelectionOpenDisabled());
    f.host.opened.clear();
    EXPECT_EQ(f.page->OpenSelection(), pf::S_OK);
    EXPECT_EQ(f.host.opened, QStringList { QStringLiteral("https://example.org/2") });
    f.host.shownLocations.clear();
    EXPECT_EQ(f.page->GoToSelection(), pf::S_OK);
    EXPECT_EQ(f.host.shownLocations, QStringList { QStringLiteral("Velunor Bookmark\\Local | Second one") });

    // Fetches one format from a drag by name and gives an empty array when the object is null or
    // the fetch fails. The index picks one of several files; -1 asks for the whole.
    const auto formatOf = [](pf::dnd::IDataObject *data, const char *name, int index = -1) {
        pf::dnd::FormatEtc format;
        format.cf = pf::dnd::registerFormat(QString::fromLatin1(name));
        format.lindex = index;
        QByteArray out;
        return data && pf::succeeded(data->GetData(format, &out)) ? out : QByteArray();
    };
    pf::ComPtr<pf::dnd::IDataObject> one = f.frame->headlineDragData(&effects);
    EXPECT_EQ(effects, pf::dnd::DROPEFFECT_COPY | pf::dnd::DROPEFFECT_LINK);
    EXPECT_TRUE(formatOf(one.get(), "VrLink:HeadlinesFormat").contains("Second one"));
    EXPECT_EQ(formatOf(one.get(), "FileContents", 0),
        pf::dnd::internetShortcutFileText(QStringLiteral("https://example.org/2")));

    // The second row keeps the focus while the first joins the selection, so the dragged order
    // differs from the order in the list.
    list->topLevelItem(0)->setSelected(true);
    pf::ComPtr<pf::dnd::IDataObject> both = f.frame->headlineDragData(&effects);
    EXPECT_EQ(effects, pf::dnd::DROPEFFECT_COPY);
    const QByteArray rss = formatOf(both.get(), "VrLink:HeadlinesFormat");
    EXPECT_TRUE(rss.contains("First one") && rss.contains("Second one"));
    EXPECT_LT(rss.indexOf("Second one"), rss.indexOf("First one")) << "the focused headline first";
}

namespace {

// Folders by their first item's byte: the kind the host gives each.
class CopyHost : public ICopyHeadlinesHost
{
public:
    // Keeps the dialog's callback, so the test can play the folder view and report a selection by
    // calling select. The release function counts its calls, and the returned widget belongs to
    // the parent.
    QWidget *MakeFolderView(QWidget *parent, const pf::shell::IdList &,
        std::function<void(const pf::shell::IdList &)> selected, std::function<void()> *release) override
    {
        select = std::move(selected);
        *release = [this] { ++released; };
        return new QWidget(parent);
    }
    int FolderKind(const pf::shell::IdList &folder) const override
    {
        // An item starts with its size in two bytes, so the first byte of its data is at position
        // 2. A null or empty folder has no such byte and gives -1.
        const QByteArray data = folder.isNull() ? QByteArray() : folder.toByteArray();
        return data.size() > 2 ? int(data.at(2)) : -1;
    }
    void AddContainer(const pf::shell::IdList &folder, QWidget *) override { added.push_back(folder); }
    bool CopyInto(const pf::shell::IdList &, const std::vector<QByteArray> &) override { return false; }

    std::function<void(const pf::shell::IdList &)> select;
    std::vector<pf::shell::IdList> added;
    int released = 0;
};

// A folder whose item holds a single byte, the kind; FolderKind reads the same byte back. For 11
// it answers 11.
pf::shell::IdList folderOfKind(char kind)
{
    return pf::shell::IdList::fromItemData(QByteArray(1, kind));
}

} // namespace

// OK waits for a feed container; New asks the chosen folder (at first the
// root) for one; the caption shows its three lines beside its picture.
TEST(CopyHeadlines, OkOnlyForAContainerAndNewAsksTheChosenFolder)
{
    // Declared before the dialog, which works with a reference to it and so must go first.
    CopyHost host;
    const pf::shell::IdList root = folderOfKind(0);
    CDlgCopyHeadlines dialog(host, root);
    auto *caption = findControl<CCtrlCaptionStatic>(&dialog, CDlgCopyHeadlines::IDC_CAPTION);
    ASSERT_TRUE(caption);
    EXPECT_EQ(caption->title(), QStringLiteral("Copy To RSS Container"));
    EXPECT_EQ(caption->description(),
        QStringLiteral("Select RSS Container to which selected headlines should be copied\nPress \"New...\" "
                       "button to create new RSS container"));
    EXPECT_TRUE(caption->showsBitmap());
    auto *ok = findControl<QPushButton>(&dialog, 1);
    auto *add = findControl<QPushButton>(&dialog, CDlgCopyHeadlines::IDC_NEW);
    // A set callback also proves that the dialog has created its folder view.
    ASSERT_TRUE(ok && add && host.select);
    EXPECT_FALSE(ok->isEnabled());
    add->click();
    ASSERT_EQ(host.added.size(), 1u);
    EXPECT_EQ(host.added[0].toByteArray(), root.toByteArray()) << "the root asked first";
    // Of the kinds tried, 11 alone enables OK. It comes twice with a 5 in between, so the button
    // must follow each change and not just switch on once.
    const struct
    {
        char kind;
        bool ok;
    } folders[] = { { 11, true }, { 5, false }, { 11, true }, { 12, false } };
    for (const auto &f : folders) {
        host.select(folderOfKind(f.kind));
        EXPECT_EQ(ok->isEnabled(), f.ok) << int(f.kind);
        // The choice is kept even when OK is disabled, since New may be used on a folder that
        // cannot take headlines itself.
        EXPECT_EQ(dialog.chosenFolder().toByteArray(), folderOfKind(f.kind).toByteArray());
    }
    host.select(folderOfKind(11));
    add->click();
    ASSERT_EQ(host.added.size(), 2u);
    // After a selection New asks that folder and no longer the root.
    EXPECT_EQ(host.added[1].toByteArray(), folderOfKind(11).toByteArray());
    if (const QByteArray dir = qgetenv("VR_SHOT_DIR"); !dir.isEmpty()) {
        dialog.show();
        QApplication::processEvents();
        dialog.grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/copy-headlines.png"));
    }
    dialog.done(QDialog::Accepted);
    EXPECT_EQ(host.released, 1) << "the view lets go before the dialog ends";
}
