// The add-headline wizard driven as a user would, over the real links tree
// in a desktop file: which folders let the wizard go on, a new container
// made on the first page, the headline's fields and their checks, the link
// checked against the feed server on 127.0.0.1, Enter in the link's open
// suggestion list, the container kept for the next run, and the links
// library's add-item operation that starts it.
// VR_SHOT_DIR=<dir> saves pictures of both pages.

#include "tests/links/core/FolderTestSupport.h"
#include "tests/links/feeds/FeedServer.h"
#include "tests/links/views/LinksNamespace.h"
#include "tests/support/GTestQt.h"
#include "tests/support/Screenshots.h"
#include "tests/support/TestFiles.h"
#include "tests/support/WaitFor.h"

#include "links/wizards/PS_AddHeadlineWiz.h"

#include "links/core/ILinkFeedChoices.h"
#include "links/core/NodeTypes.h"
#include "links/feeds/RSS_Feed.h"
#include "links/views/AutoCompleteEdit.h"
#include "links/views/ShellTreeCtrl.h"
#include "links/views/sheets/LinkSheets.h"
#include "links/wizards/HeadlineFields.h"
#include "links/wizards/LinkWizards.h"
#include "platform/ui/ModalResponder.h"
#include "platform/ui/PropertySheet.h"

#include <QApplication>
#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

using namespace linktest;

namespace {

using Wiz = CPS_AddHeadlineWiz;
// wizButtons() returns a set of these bits. The tests compare the whole value, so 0u means that no
// button is offered and kBack | kFinish also rules out Next.
constexpr unsigned kBack = CWP_PropertySheetEx::PSWIZB_BACK, kNext = CWP_PropertySheetEx::PSWIZB_NEXT,
                   kFinish = CWP_PropertySheetEx::PSWIZB_FINISH;

// Fixture with a small links tree in a temporary desktop: under the root lie the plain folder Work
// and the container Kept, and inside Work the container News and the feed Served. The tests pick
// rows by these names, so the names have to stay unique.
class AddHeadlineWizard : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The desktop is attached before any node is made, and detached in TearDown while the
        // directory still exists.
        desktop.attach(dir.path());
        work = makeChild(library.root(), 0, QStringLiteral("Work"));
        news = makeChild(work, links::nodeContainer, QStringLiteral("News"));
        makeChild(work, links::nodeFeed, QStringLiteral("Served"), QStringLiteral("http://127.0.0.1:9/x"));
        kept = makeChild(library.root(), links::nodeContainer, QStringLiteral("Kept"));
        library.root()->ClearItemList();
        work->ClearItemList();
        // lastContainer() is shared by all wizards in the process. Without this reset a wizard
        // could open at a container remembered from an earlier test, whose nodes are gone.
        Wiz::lastContainer() = {};
    }
    void TearDown() override
    {
        Wiz::lastContainer() = {};
        desktop.detach();
    }

    template <typename T> static T *control(QWidget &w, int id)
    {
        return w.findChild<T *>(QString::number(id));
    }
    // Page ids are compared with Wiz::ContainerPage and Wiz::HeadlinePage, not with positions.
    static int at(Wiz &wiz) { return wiz.GetActivePage()->pageId(); }
    static CShellTreeCtrl *tree(Wiz &wiz) { return control<CShellTreeCtrl>(wiz, 3057); }
    // Searches the whole tree for the exact name. No match and more than one match both give null,
    // so an ambiguous name fails in choose() instead of picking some row.
    static QTreeWidgetItem *row(Wiz &wiz, const QString &name)
    {
        const QList<QTreeWidgetItem *> rows
            = tree(wiz)->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
        return rows.size() == 1 ? rows.front() : nullptr;
    }
    // The ASSERT leaves only this helper, not the calling test, which runs on with the old
    // selection after the failure is recorded.
    static void choose(Wiz &wiz, const QString &name)
    {
        QTreeWidgetItem *item = row(wiz, name);
        ASSERT_TRUE(item) << name.toStdString();
        tree(wiz)->setCurrentItem(item);
    }
    static QString chosen(Wiz &wiz)
    {
        return tree(wiz)->currentItem() ? tree(wiz)->currentItem()->text(0) : QString();
    }
    static QLineEdit *edit(Wiz &wiz, int id) { return control<QLineEdit>(wiz, id); }
    // Onto the headline page with the container chosen.
    static void toHeadlinePage(Wiz &wiz, const QString &container)
    {
        // Next is enabled only for an RSS container, so the name passed must be one, and its row
        // must be in the tree already; callers expand Work before they ask for News.
        choose(wiz, container);
        wiz.PressButton(CWP_PropertySheetEx::ID_WIZNEXT);
        ASSERT_EQ(at(wiz), Wiz::HeadlinePage);
    }
    // The library's message boxes answered OK, their texts kept.
    pf::ui::ModalResponderScope answerMessages()
    {
        // The caller must keep the returned scope in a variable for as long as messages are
        // expected, and the fixture must outlive it because the lambda writes to its messages
        // list.
        return pf::ui::ModalResponderScope([this](const pf::ui::ModalRequest &r) {
            if (r.dialog && r.dialog->objectName() == QLatin1String("3024")) {
                // Read through the property system, so the text control's exact class doesn't
                // matter. The text is taken before the click below closes the box.
                messages
                    << r.dialog->findChild<QWidget *>(QStringLiteral("1311"))->property("text").toString();
                r.dialog->findChild<QPushButton *>(QStringLiteral("1"))->click();
                return r.dialog->result();
            }
            // An unexpected dialog is rejected, so it can't hold up the test; a request that has
            // no dialog gets the cancel answer.
            if (r.dialog)
                r.dialog->reject();
            return r.dialog ? r.dialog->result() : int(pf::ui::IDCANCEL);
        });
    }
    // The pointers are borrowed from the store and last only as long as its items, so the tests
    // fetch a new list after each change.
    static std::vector<const CRSS_Item *> headlinesOf(CSF_Node *node)
    {
        std::vector<const CRSS_Item *> items;
        // A container without a store yields an empty list rather than a failure.
        if (CRSS_Feed *store = node->GetFeed(nullptr, false))
            for (const auto &item : store->m_items)
                items.push_back(item.get());
        return items;
    }

    // Declared first and so destroyed last: the directory is removed only after the library and
    // the desktop that work in it are gone.
    QTemporaryDir dir;
    LinksNamespace names;
    Library library;
    AttachedDesktop desktop;
    CSF_Node *work = nullptr;
    CSF_Node *news = nullptr;
    CSF_Node *kept = nullptr;
    QStringList messages;
};

} // namespace

// Only a plain RSS container lets the wizard go on; the first page never
// offers Back.
TEST_F(AddHeadlineWizard, OnlyAnRssContainerEnablesNext)
{
    Wiz wiz { QString(), QString() };
    wiz.show();
    ASSERT_EQ(at(wiz), Wiz::ContainerPage);
    EXPECT_EQ(wiz.windowTitle(), QStringLiteral("Add Headline to RSS Container"));
    EXPECT_EQ(chosen(wiz), QStringLiteral("Velunor Bookmark")) << "the root when nothing is remembered";
    EXPECT_EQ(wiz.wizButtons(), 0u);
    ASSERT_TRUE(row(wiz, QStringLiteral("Work")));
    // News and Served lie inside Work, which is opened before they are looked up.
    row(wiz, QStringLiteral("Work"))->setExpanded(true);
    const struct
    {
        const char *name;
        unsigned buttons;
    } rows[] = { { "Work", 0u }, { "Served", 0u }, { "News", kNext }, { "Velunor Bookmark", 0u },
        { "Kept", kNext } };
    // The order has a purpose: the root comes after News to show that Next goes off again, and
    // Kept comes last so that Next can be pressed after the loop.
    for (const auto &r : rows) {
        choose(wiz, QString::fromLatin1(r.name));
        EXPECT_EQ(wiz.wizButtons(), r.buttons) << r.name;
    }
    wiz.PressButton(CWP_PropertySheetEx::ID_WIZNEXT);
    EXPECT_EQ(at(wiz), Wiz::HeadlinePage);
    EXPECT_EQ(wiz.wizButtons(), kBack | kFinish);
    wiz.PressButton(CWP_PropertySheetEx::ID_WIZBACK);
    EXPECT_EQ(at(wiz), Wiz::ContainerPage);
    EXPECT_EQ(wiz.wizButtons(), kNext) << "Kept is still chosen";
}

// "&New Folder" makes an RSS container under the chosen folder, selected in
// the tree, and the wizard may go on into it.
TEST_F(AddHeadlineWizard, NewFolderMakesAContainerThatIsSelected)
{
    CLinkSheets sheets;
    library.handIn(sheets);
    // Stands in for the user in the new folder's property sheet: it enters the name on the first
    // page and presses OK. Other dialogs are rejected.
    pf::ui::ModalResponderScope respond([](const pf::ui::ModalRequest &r) {
        auto *sheet = dynamic_cast<pf::ui::PropertySheet *>(r.dialog);
        if (!sheet) {
            r.dialog->reject();
            return r.dialog->result();
        }
        sheet->GetPage(0)->findChild<QLineEdit *>(QStringLiteral("1009"))->setText(QStringLiteral("Fresh"));
        sheet->PressButton(pf::ui::IDOK);
        return sheet->result();
    });
    Wiz wiz { QString(), QString() };
    wiz.show();
    choose(wiz, QStringLiteral("Work"));
    // The sheet is answered within this click, so the new node can be checked straight afterwards.
    control<QPushButton>(wiz, 3194)->click();
    // News, Served and the new container. Fatal, because the next line takes the last child.
    ASSERT_EQ(work->children().size(), 3u);
    NodeData *made = work->children().back();
    EXPECT_EQ(made->m_strName, QStringLiteral("Fresh"));
    EXPECT_EQ(links::typeOf(made->m_wType), links::nodeContainer);
    EXPECT_EQ(chosen(wiz), QStringLiteral("Fresh"));
    EXPECT_EQ(wiz.wizButtons(), kNext);
}

// Finish builds the headline from the page and hands it to the chosen
// container; the fields the Part requires are checked first.
TEST_F(AddHeadlineWizard, FinishAddsAValidHeadlineToTheChosenContainer)
{
    // Has to stay alive through the loop, since the refused rows bring up a message box.
    auto scope = answerMessages();
    const struct
    {
        const char *name;
        const char *title, *link, *description;
        bool added;
    } rows[] = {
        { "title and link", "Hello", "http://x/1", "", true },
        { "link and description, no title", "", "http://x/2", "Only words", true },
        { "title, no link", "Hello", "", "Words", false },
        { "link only", "", "http://x/3", "", false },
    };
    for (const auto &r : rows) {
        messages.clear();
        // Headlines pile up in News from row to row: the count goes from 0 to 1 and then 2, and
        // stays at 2 for the two refused rows. Each row is therefore measured against its own
        // start.
        const std::size_t before = headlinesOf(news).size();
        Wiz wiz(QStringLiteral("Preset title"), QStringLiteral("http://preset/"));
        wiz.show();
        row(wiz, QStringLiteral("Work"))->setExpanded(true);
        toHeadlinePage(wiz, QStringLiteral("News"));
        // The texts given to the constructor must have reached the fields; they are checked before
        // the row's own values replace them.
        EXPECT_EQ(edit(wiz, 3209)->text(), QStringLiteral("Preset title")) << r.name;
        EXPECT_EQ(edit(wiz, 3210)->text(), QStringLiteral("http://preset/")) << r.name;
        EXPECT_FALSE(edit(wiz, 3216)->text().isEmpty()) << "the date text starts at now";
        edit(wiz, 3209)->setText(QString::fromLatin1(r.title));
        edit(wiz, 3210)->setText(QString::fromLatin1(r.link));
        control<QPlainTextEdit>(wiz, 3211)->setPlainText(QString::fromLatin1(r.description));
        edit(wiz, 3212)->setText(QStringLiteral("Ann"));
        edit(wiz, 3213)->setText(QStringLiteral("Cat"));
        edit(wiz, 3217)->setText(QStringLiteral("Note"));
        // The text starts at the current time, so the expected value can't be written into the
        // table. It is read before Finish and compared with the stored PubDate.
        const QString date = edit(wiz, 3216)->text();
        wiz.PressButton(CWP_PropertySheetEx::ID_WIZFINISH);
        // A refused headline leaves the wizard open for correction; an accepted one closes it.
        EXPECT_EQ(wiz.isVisible(), !r.added) << r.name;
        const std::vector<const CRSS_Item *> items = headlinesOf(news);
        ASSERT_EQ(items.size(), before + (r.added ? 1 : 0)) << r.name;
        if (r.added) {
            EXPECT_TRUE(messages.isEmpty()) << r.name;
            // Found by its link, which differs between the rows, so the test doesn't depend on
            // where the container puts a new item.
            const auto found = std::find_if(items.begin(), items.end(),
                [&](const CRSS_Item *i) { return i->link() == QLatin1String(r.link); });
            ASSERT_NE(found, items.end()) << r.name;
            const CRSS_Item &item = **found;
            EXPECT_EQ(item.title(), QString::fromLatin1(r.title));
            EXPECT_EQ(item.description(), QString::fromLatin1(r.description));
            EXPECT_EQ(item.texts[CRSS_Item::Author], QStringLiteral("Ann"));
            EXPECT_EQ(item.texts[CRSS_Item::Category], QStringLiteral("Cat"));
            EXPECT_EQ(item.texts[CRSS_Item::Comments], QStringLiteral("Note"));
            EXPECT_EQ(item.texts[CRSS_Item::PubDate], date);
            EXPECT_FALSE(item.flags & kHeadlineRead) << "a new headline is unread";
        } else {
            ASSERT_EQ(messages.size(), 1) << r.name;
            // Only the opening sentence is compared; the rest of the message is left open.
            EXPECT_TRUE(messages.first().startsWith(QLatin1String("Feed item properties are invalid.")));
        }
    }
}

// Either picker moves the other and rewrites the date text.
TEST_F(AddHeadlineWizard, ThePickersAndTheDateTextMoveTogether)
{
    Wiz wiz { QString(), QString() };
    wiz.show();
    toHeadlinePage(wiz, QStringLiteral("Kept"));
    // Both controls hold a full date and time, so each can be compared with the other as a whole.
    auto *date = control<QDateTimeEdit>(wiz, 3223);
    auto *time = control<QDateTimeEdit>(wiz, 3225);
    EXPECT_EQ(date->dateTime(), time->dateTime());
    const QDateTime when(QDate(2026, 3, 14), QTime(15, 9, 26));
    // The time picker is given another day as well, which shows that the date part is carried over
    // too.
    time->setDateTime(when);
    EXPECT_EQ(date->dateTime(), when) << "the time picker moved the date picker";
    const QString text = edit(wiz, 3216)->text();
    EXPECT_TRUE(text.contains(QLatin1String("14 Mar 2026"))) << text.toStdString();
    const QDateTime later(QDate(2027, 1, 2), QTime(3, 4, 5));
    // The opposite direction, with a one-digit day: the text must read "02 Jan 2027", with the
    // leading zero.
    date->setDateTime(later);
    EXPECT_EQ(time->dateTime(), later);
    EXPECT_TRUE(edit(wiz, 3216)->text().contains(QLatin1String("02 Jan 2027")));
}

// Enter while the link's suggestion list is open takes the suggestion; the
// wizard stays open and adds nothing.
TEST_F(AddHeadlineWizard, EnterInTheOpenSuggestionListDoesNotFinish)
{
    Wiz wiz(QStringLiteral("T"), QString());
    wiz.show();
    // The window has to be on screen before it can be activated and its link field can take the
    // keyboard focus.
    ASSERT_TRUE(vrtest::waitUntil([&] { return wiz.windowHandle() && wiz.windowHandle()->isExposed(); }));
    toHeadlinePage(wiz, QStringLiteral("Kept"));
    QLineEdit *link = edit(wiz, 3210);
    wiz.activateWindow();
    link->setFocus();
    ASSERT_TRUE(vrtest::waitUntil([&] { return link->hasFocus(); }));
    // Typing the start of a file's name opens the file-system suggestions.
    vrtest::writeFileBytes(dir.filePath(QStringLiteral("page.html")), "<p>page</p>");
    // Sent as single key presses, because setText() would not go through the typing that opens the
    // list. "/pa" matches the page.html written just before.
    QTest::keyClicks(link, dir.path() + QStringLiteral("/pa"));
    CHeadlineFields *fields = wiz.headlineFields();
    // The list opens some time after the last key, hence the wait.
    ASSERT_TRUE(vrtest::waitUntil([&] { return fields->completion().IsDropDownVisible(); }, 5000));
    // Enter reaches the wizard as its Finish button. Title and link are both filled in, so the
    // empty container checked below shows that the press went to the list and not that a field was
    // missing.
    wiz.PressButton(CWP_PropertySheetEx::ID_WIZFINISH);
    EXPECT_TRUE(wiz.isVisible());
    EXPECT_FALSE(fields->completion().IsDropDownVisible());
    EXPECT_TRUE(link->hasFocus()) << "the focus comes back to the link";
    EXPECT_TRUE(headlinesOf(kept).empty());
}

// The container chosen when the wizard closes, by Cancel too, is where the
// next run opens.
TEST_F(AddHeadlineWizard, TheNextRunOpensAtTheLastContainerAfterCancel)
{
    {
        // The scope ends the first wizard before the second is built, so the choice can pass
        // between them only through lastContainer().
        Wiz wiz { QString(), QString() };
        wiz.show();
        row(wiz, QStringLiteral("Work"))->setExpanded(true);
        choose(wiz, QStringLiteral("News"));
        wiz.PressButton(CWP_PropertySheetEx::IDCANCEL);
        EXPECT_FALSE(wiz.isVisible());
    }
    Wiz again { QString(), QString() };
    again.show();
    // Nothing is expanded or chosen in this wizard: it must find News inside Work by itself and
    // enable Next for it.
    EXPECT_EQ(chosen(again), QStringLiteral("News"));
    EXPECT_EQ(again.wizButtons(), kNext);
}

// Check Link downloads the link and says whether it answers: a feed and an
// ordinary page are valid, a missing one and a dead port are not.
TEST_F(AddHeadlineWizard, CheckLinkReportsWhatTheLinkAnswers)
{
    FeedServer server;
    ASSERT_TRUE(server.running());
    // Both outcomes, valid and invalid, are reported in a message box, so it must be answered for
    // every row.
    auto scope = answerMessages();
    Wiz wiz { QString(), QString() };
    wiz.show();
    toHeadlinePage(wiz, QStringLiteral("Kept"));
    auto *check = control<QAbstractButton>(wiz, 32828);
    // The wizard was opened without a link; clearing the field makes the empty state certain
    // before the button is checked.
    edit(wiz, 3210)->clear();
    EXPECT_FALSE(check->isEnabled()) << "no link, nothing to check";
    const struct
    {
        QString link;
        const char *text;
    } rows[] = {
        { server.url("/feed.xml"), "Specified link is valid." },
        { server.url("/page.html"), "Specified link is valid." },
        { server.url("/missing"), "Specified link is invalid." },
        { QStringLiteral("http://127.0.0.1:9/nothing"), "Specified link is invalid." },
    };
    for (const auto &r : rows) {
        messages.clear();
        edit(wiz, 3210)->setText(r.link);
        ASSERT_TRUE(check->isEnabled());
        // Ctrl+T alone, as the toolbar's tip says.
        QKeyEvent key(QEvent::KeyPress, Qt::Key_T, Qt::ControlModifier);
        // sendEvent() delivers the key before it returns, and the download and its message box are
        // over by then, so the count can be checked at once.
        QApplication::sendEvent(edit(wiz, 3210), &key);
        ASSERT_EQ(messages.size(), 1) << r.link.toStdString();
        EXPECT_EQ(messages.first(), QString::fromLatin1(r.text)) << r.link.toStdString();
    }
    // The last row's message must go first. Its link stays in the field and the button stays
    // enabled, so silence after the next key is due to Shift alone.
    messages.clear();
    QKeyEvent shifted(QEvent::KeyPress, Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier);
    QApplication::sendEvent(edit(wiz, 3210), &shifted);
    EXPECT_TRUE(messages.isEmpty()) << "Ctrl+Shift+T is not the shortcut";
}

// The links library's add-item operation for a headline runs the wizard
// with the title and link it was given, and the headline lands in the
// container chosen.
TEST_F(AddHeadlineWizard, TheAddItemOperationRunsTheWizard)
{
    // Handed to the library before AddItem() is called, and declared in the test so that it lives
    // through the whole run.
    CFeedChoiceDialogs dialogs;
    library.handIn(dialogs);
    int runs = 0;
    // Plays the user inside the modal wizard. A dialog of another kind is rejected and not
    // counted, so runs tells whether the wizard itself came up.
    pf::ui::ModalResponderScope respond([&](const pf::ui::ModalRequest &r) {
        auto *wiz = dynamic_cast<Wiz *>(r.dialog);
        if (!wiz) {
            r.dialog->reject();
            return r.dialog->result();
        }
        ++runs;
        // Checked before any page is touched, so these are the values handed over by the operation
        // and not later edits.
        EXPECT_EQ(wiz->m_strTitle, QStringLiteral("Dropped"));
        EXPECT_EQ(wiz->m_strLink, QStringLiteral("http://dropped.example/"));
        toHeadlinePage(*wiz, QStringLiteral("Kept"));
        wiz->PressButton(CWP_PropertySheetEx::ID_WIZFINISH);
        return wiz->result();
    });
    // Returns only after the responder has finished the wizard, so the container can be inspected
    // right away. 0 is the result expected for an added headline.
    EXPECT_EQ(library.root()->AddItem(2, "Dropped", "http://dropped.example/", nullptr, nullptr), 0);
    // Exactly one run: a second wizard for the same item would count as 2.
    EXPECT_EQ(runs, 1);
    const std::vector<const CRSS_Item *> items = headlinesOf(kept);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items.front()->title(), QStringLiteral("Dropped"));
    EXPECT_EQ(items.front()->link(), QStringLiteral("http://dropped.example/"));
}

// Holds no expectations of its own about the pictures; it brings each page into a typical state
// and saves it.
TEST_F(AddHeadlineWizard, Pictures)
{
    Wiz wiz(QStringLiteral("Velunor 2.0 released"), QStringLiteral("http://127.0.0.1/news/1"));
    wiz.show();
    row(wiz, QStringLiteral("Work"))->setExpanded(true);
    choose(wiz, QStringLiteral("News"));
    vrtest::saveScreenshot(wiz, QStringLiteral("add-headline-container.png"));
    wiz.PressButton(CWP_PropertySheetEx::ID_WIZNEXT);
    vrtest::saveScreenshot(wiz, QStringLiteral("add-headline-fields.png"));
}
