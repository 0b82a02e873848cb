// The node property sheets over the real folder objects and a desktop file:
// the General page's checks, the type change, the icon reset, the mirrored
// Additional page, the location tree, the Attributes census, the root's
// counts, the add sheet, the background link check against a feed server on
// 127.0.0.1, and the icon file the General page writes.

#include "tests/links/core/FolderTestSupport.h"
#include "tests/links/views/LinksNamespace.h"
#include "tests/support/GTestQt.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/WaitFor.h"

#include "interfaces/ILinkFolder.h"
#include "interfaces/LoginInterfaces.h"
#include "links/core/DataFile.h"
#include "links/core/ILinkView.h"
#include "links/core/LinkLibrary.h"
#include "links/core/LinkModule.h"
#include "links/core/LinkUtilities.h"
#include "links/core/SF_Node.h"
#include "links/core/SF_Play.h"
#include "links/core/TreeOperations.h"
#include "links/feeds/FeedPrompts.h"
#include "links/feeds/HTTPDownload.h"
#include "links/feeds/RSS_Feed.h"
#include "links/feeds/ui/FeedDialogs.h"
#include "links/views/ShellTreeCtrl.h"
#include "links/views/sheets/AddSheet.h"
#include "links/views/sheets/EnterPasswordDlg.h"
#include "links/views/sheets/FeedPages.h"
#include "links/views/sheets/FolderSheet.h"
#include "links/views/sheets/GeneralPage.h"
#include "links/views/sheets/LinkSheets.h"
#include "links/views/sheets/LocationPage.h"
#include "links/views/sheets/PPF_Additional.h"
#include "links/views/sheets/PPF_Attributes.h"
#include "links/views/sheets/PlaybackSheet.h"
#include "links/views/sheets/RootSheet.h"
#include "platform/com/ClassRegistry.h"
#include "platform/image/ImageList.h"
#include "platform/login/LoginStore.h"
#include "platform/storage/MemoryStream.h"
#include "platform/ui/ModalResponder.h"
#include "tests/support/RecordingPrompts.h"
#include "tests/view/recorder/TestRecorderWindows.h"
#include "view/recorder/RecorderService.h"
#include "view/recorder/core/RecordedAction.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QThread>
#include <QToolButton>
#include <QtEndian>

#include <cstring>

using namespace linktest;

namespace {

// The title goes in unescaped, so the caller has to pass text that is valid inside XML. The one
// item, "One", is what a stored headline is compared with later, and its closing tag is what the
// broken feed has removed.
QByteArray rss(const QByteArray &title)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><rss version=\"2.0\"><channel><title>" + title
        + "</title><link>http://example.test/</link><description>d</description><item><title>One</title>"
          "<link>http://example.test/1</link></item></channel></rss>";
}

// The library's feed dialogs with the sign-in dialog answered by the test
// and the transfer run as the progress dialog runs it: while this thread
// goes on serving its events (the test's server among them).
class SheetFeedDialogs final : public CFeedDialogs
{
public:
    // signIn calls this without testing it first, and an empty std::function throws when called.
    // SetUp therefore installs a default before the dialogs are handed to the library.
    std::function<bool()> onSignIn;
    // What an accepted sign-in hands back, as the user typed it.
    QString signInUser, signInPassword;

    // A refused sign-in leaves user and password as the caller passed them. An accepted one
    // overwrites both with the prepared texts, empty ones included.
    bool signIn(QWidget *, QString &user, QString &password) override
    {
        if (!onSignIn())
            return false;
        user = signInUser;
        password = signInPassword;
        return true;
    }
    bool runProgressDialog(QWidget *, CHTTPDownload &download) override
    {
        // The thread works on the caller's download by reference, so this method may not return
        // while it runs. The polling loop keeps events flowing for up to 30 seconds, and wait()
        // then makes sure the thread has ended before the unique_ptr deletes it.
        std::unique_ptr<QThread> transfer(QThread::create([&download] { download.RunTransfer(nullptr); }));
        transfer->start();
        vrtest::waitUntil([&] { return transfer->isFinished(); }, 30000);
        transfer->wait();
        return true;
    }
};

class NodeSheets : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // By default a sign-in is refused. The handler also counts the questions and notes whether
        // the last one came on the GUI thread, which the check with a locked address relies on.
        dialogs.onSignIn = [this] {
            signInOnGuiThread = QThread::currentThread() == qApp->thread();
            ++signIns;
            return false;
        };
        // Both objects are handed in before the root gets its host, so feed and sheet requests of
        // the tests meet the test's dialogs and the real sheets.
        library.handIn(dialogs);
        library.handIn(sheets);
        file = createDesktopFile(dir.filePath(QStringLiteral("Desktop.vrd")));
        host = std::make_unique<DesktopHost>(file.get());
        ASSERT_EQ(library.root()->AttachHost(host.get(), 0), pf::S_OK);
        library.root()->Initialize(LinksRootIdList().data());
        work = makeChild(library.root(), 0, QStringLiteral("Work"));
        library.root()->ClearItemList();
        localFile = dir.filePath(QStringLiteral("page.htm"));
        // An empty file is enough: the tests need a local path that exists and is not a folder.
        QFile f(localFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    void TearDown() override
    {
        // The root lets go of the host before the host is destroyed.
        library.root()->AttachHost(nullptr, 0);
        host.reset();
    }

    // Runs the next sheet through `act`, which ends it (or the responder
    // cancels it afterwards).
    using Act = std::function<void(pf::ui::PropertySheet &sheet)>;
    // The responder works as long as the returned scope lives, so the caller has to keep it in a
    // variable until the sheet has been run. The action is copied into it and may be a temporary;
    // what it captures by reference has to outlive the run.
    pf::ui::ModalResponderScope respond(Act act)
    {
        return pf::ui::ModalResponderScope([act](const pf::ui::ModalRequest &r) {
            auto *sheet = dynamic_cast<pf::ui::PropertySheet *>(r.dialog);
            // A dialog that is not a property sheet is rejected, so an unexpected one cannot hold
            // up the test. A request without a dialog is answered with IDCANCEL.
            if (!sheet)
                return int(r.dialog ? (r.dialog->reject(), r.dialog->result()) : pf::ui::IDCANCEL);
            act(*sheet);
            // An action may leave the sheet open. Cancel is tried first, as a user would; a sheet
            // that ignores it, as it does while a link check runs, is then ended with done().
            if (sheet->isVisible())
                sheet->PressButton(pf::ui::IDCANCEL);
            if (sheet->isVisible())
                sheet->done(pf::ui::IDCANCEL);
            // The result is read after the sheet has been ended, so an action that pressed OK
            // successfully yields the OK result and one that left the sheet open yields the cancel
            // result.
            return sheet->result();
        });
    }
    // Controls carry their number as object name in decimal, so 1009 is looked up as "1009". The
    // answer is null when the widget has no descendant with that name and type.
    template <class T> static T *find(QWidget &w, int id) { return w.findChild<T *>(QString::number(id)); }
    QStringList childNames(CSF_Node *node) const
    {
        QStringList names;
        for (NodeData *c : node->children())
            names << c->m_strName;
        return names;
    }

    QTemporaryDir dir;
    LinksNamespace names;
    // Dialogs and sheets are declared before the library that was handed them, so they are
    // destroyed after it.
    SheetFeedDialogs dialogs;
    CLinkSheets sheets;
    Library library;
    pf::ComPtr<pf::IStorage> file;
    std::unique_ptr<DesktopHost> host;
    CSF_Node *work = nullptr;
    QString localFile;
    // Written by the default sign-in handler. A test that installs its own handler leaves both
    // this and the counter at their start values.
    bool signInOnGuiThread = false;
    int signIns = 0;
};

} // namespace

// The General page keeps the node's name rule, the link rule and the script
// rule; a refused OK keeps the sheet open and makes nothing.
TEST_F(NodeSheets, General_NameLinkAndScriptRulesDecideWhetherTheBookmarkIsMade)
{
    struct Case
    {
        const char *what;
        QString name, link, script;
        QList<int> messages;
        bool made;
        QString storedScript;
    };
    const QString url = QStringLiteral("http://a.test/");
    // Two rows show that a message does not always mean a refusal: a script beside a local file
    // gives message 122, yet the bookmark is made without the script. The scheme is recognised
    // without regard to case, and the script is stored with the capitals it was typed in.
    const Case cases[] = {
        { "64 characters", QString(64, u'n'), url, {}, {}, true, {} },
        // The box holds 64: a 65th character is not taken.
        { "65 characters", QString(65, u'm'), url, {}, {}, true, {} },
        { "vertical bar", QStringLiteral("a|b"), url, {}, { 116 }, false, {} },
        { "a folder as link", QStringLiteral("Folder"), QStringLiteral("/"), {}, { 114 }, false, {} },
        { "mixed-case script", QStringLiteral("Mixed"), url, QStringLiteral("JavaScript:go()"), {}, true,
            QStringLiteral("JavaScript:go()") },
        { "script beside a file", QStringLiteral("Local"), localFile, QStringLiteral("javascript:go()"),
            { 122 }, true, {} },
        { "not a script", QStringLiteral("Bad"), url, QStringLiteral("alert(1)"), { 121 }, false, {} },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        host->prompts.clear();
        // The cases share one folder, so each compares with the count from before its own run
        // instead of with a fixed number.
        const std::size_t before = work->children().size();
        bool stayedOpen = false;
        auto scope = respond([&](pf::ui::PropertySheet &sheet) {
            QWidget &general = *sheet.GetPage(0);
            find<QLineEdit>(general, 1009)->setText(c.name);
            find<QLineEdit>(general, 1011)->setText(c.link);
            find<QLineEdit>(general, 1013)->setText(c.script);
            sheet.PressButton(pf::ui::IDOK);
            // This has to be read inside the responder: once the action returns, a sheet still
            // open is cancelled and would look closed.
            stayedOpen = sheet.isVisible();
        });
        const int r = work->CreateNewItem(0, nullptr, {}, {}, {}, {}, 0);
        EXPECT_EQ(host->prompts.textIds(), c.messages);
        // CreateNewItem answers 1 when the item was made. A refused OK is followed by the
        // responder's Cancel and gives another value.
        EXPECT_EQ(r == 1, c.made);
        EXPECT_EQ(stayedOpen, !c.made);
        ASSERT_EQ(work->children().size(), before + (c.made ? 1 : 0));
        if (c.made) {
            NodeData *made = work->children().back();
            // For the name of 65 characters the expectation is its first 64; left(64) returns the
            // shorter names whole.
            EXPECT_EQ(made->m_strName, c.name.left(64));
            EXPECT_EQ(made->m_strScript, c.storedScript);
            EXPECT_EQ(made->m_wType, 0);
        }
    }
}

TEST_F(NodeSheets, General_TheFeedTypeEmptiesTheScriptBoxAndBookmarkBringsItBack)
{
    auto scope = respond([&](pf::ui::PropertySheet &sheet) {
        auto *script = find<QLineEdit>(*sheet.GetPage(0), 1013);
        auto *type = find<QComboBox>(*sheet.GetPage(0), 3034);
        script->setText(QStringLiteral("javascript:go()"));
        type->setCurrentIndex(1);
        // setCurrentIndex does not emit activated, which Qt keeps for choices made by the user.
        // The signal is sent by hand so that the page reacts as it does to a real choice.
        emit type->activated(1);
        EXPECT_TRUE(script->text().isEmpty());
        EXPECT_FALSE(script->isEnabled());
        // A feed has no Additional page.
        for (int i = 0; i < sheet.GetPageCount(); ++i)
            EXPECT_NE(sheet.GetPage(i)->caption(), QStringLiteral("Additional"));
        type->setCurrentIndex(0);
        emit type->activated(0);
        // The text was not lost when the box was emptied: the page has to keep the script while
        // the type is a feed and put it back for a bookmark.
        EXPECT_EQ(script->text(), QStringLiteral("javascript:go()"));
        EXPECT_TRUE(script->isEnabled());
        EXPECT_EQ(sheet.GetPage(1)->caption(), QStringLiteral("Additional"));
    });
    // The action ends without pressing a button, so the responder cancels and the result is 2.
    EXPECT_EQ(work->CreateNewItem(0, nullptr, {}, {}, {}, {}, 0), 2);
}

// The Type combo of a new folder's sheet opens its list of the four types
// on a click, and a type chosen there is the page's.
TEST_F(NodeSheets, General_TheTypeComboOpensOnAClickAndTakesTheChoice)
{
    bool opened = false;
    QStringList offered;
    auto scope = respond([&](pf::ui::PropertySheet &sheet) {
        sheet.show();
        // The click needs a window that is on the screen; the popup is placed relative to it.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
        auto *type = find<QComboBox>(*sheet.GetPage(0), 3034);
        ASSERT_NE(type, nullptr);
        ASSERT_TRUE(type->isVisible() && type->isEnabled());
        QTest::mouseClick(type, Qt::LeftButton, {}, type->rect().center());
        // The popup's opening is polled for up to 5 seconds and kept in a variable, so that the
        // test still collects the offered types when it fails to open.
        opened = QTest::qWaitFor([&] { return type->view()->isVisible(); }, 5000);
        for (int i = 0; i < type->count(); ++i)
            offered << type->itemText(i);
        if (opened) {
            // Choosing in the popup and pressing Return takes the user's way through the combo
            // box. Unlike setCurrentIndex on the box itself, it needs no signal sent by hand.
            type->view()->setCurrentIndex(type->model()->index(1, 0));
            QTest::keyClick(type->view(), Qt::Key_Return);
            EXPECT_TRUE(QTest::qWaitFor([&] { return !type->view()->isVisible(); }, 5000));
            EXPECT_EQ(type->currentText(), QStringLiteral("RSS Feed"));
            EXPECT_FALSE(find<QLineEdit>(*sheet.GetPage(0), 1013)->isEnabled()) << "a feed has no script";
        }
    });
    work->CreateNewItem(0, nullptr, {}, {}, {}, {}, 0);
    // Checked outside the responder as well, because the expectations inside the branch are
    // skipped when the popup stays shut.
    EXPECT_TRUE(opened);
    EXPECT_EQ(offered,
        QStringList({ QStringLiteral("Bookmark"), QStringLiteral("RSS Feed"), QStringLiteral("RSS Container"),
            QStringLiteral("Brevant Query") }));
}

TEST_F(NodeSheets, General_ResetIconTurnsAnIconBackToTheDefaultAndIsThenDisabled)
{
    CSF_Node *node = makeChild(work, 0, QStringLiteral("Iconic"), QStringLiteral("http://a.test/"));
    // A GUID that is not null is what makes the icon count as changed, so Reset starts enabled. No
    // icon file exists for it.
    node->m_guidIcon = pf::Guid::createNew();
    work->ClearItemList();
    auto scope = respond([&](pf::ui::PropertySheet &sheet) {
        auto *reset = find<QPushButton>(sheet, 3037);
        EXPECT_TRUE(reset->isEnabled());
        reset->click();
        EXPECT_FALSE(reset->isEnabled());
        // The cache key of a null pixmap is 0, so this says that the preview still has a picture
        // after the reset.
        EXPECT_NE(find<QLabel>(sheet, 3039)->pixmap().cacheKey(), 0);
        sheet.PressButton(pf::ui::IDOK);
    });
    EXPECT_EQ(node->ShowNodeProperties(nullptr, false), 1);
    // The page changes its own state on the click; the node gets the null GUID when OK stores the
    // page.
    EXPECT_TRUE(node->m_guidIcon.isNull());
}

// The icon file of a GUID in the icon cache folder.
QString cachedIconFile(const pf::Guid &guid)
{
    // Every 32-bit word of the GUID gives eight hexadecimal digits with leading zeros, so 0x1a
    // becomes 0000001A and the name has 32 digits in all. The digits are made upper case before
    // the extension is added, which stays lower case.
    QString name;
    for (pf::u32 word : guid.words())
        name += QStringLiteral("%1").arg(word, 8, 16, QLatin1Char('0'));
    return GetIconCacheFolder() + u'/' + name.toUpper() + QStringLiteral(".ico");
}

// "&Change Icon" takes the chosen icon's images from the store's two lists
// and OK writes them as a two-image icon file that icotool lists and Qt
// reads; a cancelled chooser or the same icon again changes nothing, no
// icon at all goes back to the default.
TEST_F(NodeSheets, General_ChangeIconWritesTheChosenImagesAsAnIconFile)
{
    // The store's answer consists of two lists and one index. One plain colour per size, red for
    // the large and green for the small image, shows later which list a picture was taken from.
    pf::image::ImageList largeList(32, 32, pf::image::ImageList::color32 | pf::image::ImageList::mask, 1, 1);
    pf::image::ImageList smallList(16, 16, pf::image::ImageList::color32 | pf::image::ImageList::mask, 1, 1);
    QImage large(32, 32, QImage::Format_ARGB32);
    large.fill(qRgb(200, 30, 40));
    QImage small(16, 16, QImage::Format_ARGB32);
    small.fill(qRgb(20, 160, 60));
    // Replacing at -1 appends and returns the new index. Both images land at 0, the index the
    // cases answer with.
    ASSERT_EQ(largeList.replaceIcon(-1, large), 0);
    ASSERT_EQ(smallList.replaceIcon(-1, small), 0);
    const pf::Guid stored = pf::Guid::createNew();
    const pf::Guid picked = pf::Guid::createNew();
    struct Case
    {
        const char *what;
        pf::HResult answer;
        pf::Guid chosen;
        pf::i32 index;
        pf::Guid kept;
    };
    // The order matters: the first three cases must leave no file for the picked GUID, which can
    // be checked only until the last one writes it. "No icon" answers with the picked GUID but
    // index -1, and the index wins: the node ends with a null GUID.
    const Case cases[] = {
        { "cancelled", pf::S_FALSE, picked, 0, stored },
        { "the same icon", pf::S_OK, stored, 0, stored },
        { "no icon", pf::S_OK, picked, -1, pf::Guid {} },
        { "a new icon", pf::S_OK, picked, 0, picked },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        CSF_Node *node = makeChild(work, 0, QString::fromLatin1(c.what), QStringLiteral("http://a.test/"));
        node->m_guidIcon = stored;
        work->ClearItemList();
        // The chooser is replaced by a function that fills the four output values, whatever the
        // case, and then gives the case's result. With S_FALSE the filled values have to be
        // ignored.
        host->storeIcon = [&](void **l, void **s, pf::Guid *icon, pf::i32 *index) {
            *l = &largeList;
            *s = &smallList;
            *icon = c.chosen;
            *index = c.index;
            return c.answer;
        };
        // True for the last case alone, as the others keep the stored GUID or a null one.
        const bool changed = c.kept == picked;
        auto scope = respond([&](pf::ui::PropertySheet &sheet) {
            find<QPushButton>(sheet, 3036)->click();
            // Reset follows the icon on the page, not whether something was just chosen: it is
            // enabled after a cancelled chooser, since the stored icon is still there, and
            // disabled after "no icon".
            EXPECT_EQ(find<QPushButton>(sheet, 3037)->isEnabled(), !c.kept.isNull());
            if (changed) {
                // The label shows the green of the 16 pixel list, so the two pictures have not
                // been exchanged.
                EXPECT_EQ(find<QLabel>(sheet, 3038)->pixmap().toImage().pixel(8, 8), qRgb(20, 160, 60));
            }
            sheet.PressButton(pf::ui::IDOK);
        });
        node->ShowNodeProperties(nullptr, false);
        EXPECT_EQ(node->m_guidIcon, c.kept);
        EXPECT_EQ(QFileInfo::exists(cachedIconFile(picked)), changed);
    }
    // The function refers to variables of the loop that has ended, so it is removed before
    // anything could call it again.
    host->storeIcon = {};
    const QString path = cachedIconFile(picked);
    QProcess icotool;
    icotool.start(QStringLiteral("icotool"), { QStringLiteral("-l"), path });
    // The file is checked with a separate program besides Qt's reader. When that program is not
    // installed the test fails here with a hint; it is not skipped.
    ASSERT_TRUE(icotool.waitForFinished()) << "icotool (icoutils) is missing";
    EXPECT_EQ(icotool.exitCode(), 0);
    const QString listed = QString::fromUtf8(icotool.readAllStandardOutput());
    // The large image is the first entry and the small one the second. The reader below goes
    // through them in the same order.
    EXPECT_TRUE(listed.contains(QStringLiteral("--index=1 --width=32 --height=32"))) << listed.toStdString();
    EXPECT_TRUE(listed.contains(QStringLiteral("--index=2 --width=16 --height=16"))) << listed.toStdString();
    QImageReader reader(path);
    QImage read = reader.read();
    EXPECT_EQ(read.size(), QSize(32, 32)) << reader.errorString().toStdString();
    EXPECT_EQ(read.pixel(5, 5), qRgb(200, 30, 40));
    ASSERT_TRUE(reader.jumpToNextImage());
    read = reader.read();
    EXPECT_EQ(read.size(), QSize(16, 16));
    EXPECT_EQ(read.pixel(5, 5), qRgb(20, 160, 60));
}

// What one page's link box says, the other shows; "<none>" makes the
// bookmark type 0 without a login.
TEST_F(NodeSheets, Additional_MirrorsTheGeneralLinkAndNoneGivesTypeZero)
{
    CSF_Node *node
        = makeChild(work, links::nodeLoginFolder, QStringLiteral("Login"), QStringLiteral("http://a.test/"));
    node->m_guidLogin = pf::Guid::createNew();
    work->ClearItemList();
    auto scope = respond([&](pf::ui::PropertySheet &sheet) {
        ASSERT_EQ(sheet.GetPage(1)->caption(), QStringLiteral("Additional"));
        auto *general = find<QLineEdit>(*sheet.GetPage(0), 1011);
        ASSERT_TRUE(sheet.SetActivePage(1));
        auto *additional = find<QLineEdit>(*sheet.GetPage(1), 1011);
        EXPECT_EQ(additional->text(), QStringLiteral("http://a.test/"));
        EXPECT_EQ(find<QComboBox>(*sheet.GetPage(1), 3044)->currentText(), QStringLiteral("<none>"));
        // The text is changed first on one page and then on the other. Seeing both boxes follow
        // proves that the mirroring works in both directions and does not stop after the first
        // change.
        additional->setText(QStringLiteral("http://b.test/"));
        EXPECT_EQ(general->text(), QStringLiteral("http://b.test/"));
        ASSERT_TRUE(sheet.SetActivePage(0));
        general->setText(QStringLiteral("http://c.test/"));
        EXPECT_EQ(additional->text(), QStringLiteral("http://c.test/"));
        sheet.PressButton(pf::ui::IDOK);
    });
    EXPECT_EQ(node->ShowNodeProperties(nullptr, false), 1);
    EXPECT_EQ(node->m_strLocation, QStringLiteral("http://c.test/"));
    EXPECT_EQ(node->m_wType, 0);
    EXPECT_TRUE(node->m_guidLogin.isNull());
}

// Only "Velunor Bookmark" and its folders, opened down to the current one;
// a virtual folder cannot take the new node.
TEST_F(NodeSheets, Location_ShowsTheLinksTreeOpenedToTheFolderAndRefusesVirtualFolders)
{
    CSF_Node *reports = makeChild(work, 0, QStringLiteral("Reports"));
    makeChild(library.root(), links::nodeVirtualFolder, QStringLiteral("Shortcut"));
    library.root()->ClearItemList();
    work->ClearItemList();
    auto scope = respond([&](pf::ui::PropertySheet &sheet) {
        // The position of the page depends on how many pages come before it, so it is taken from
        // the end and confirmed by the caption.
        const int index = sheet.GetPageCount() - 1;
        ASSERT_EQ(sheet.GetPage(index)->caption(), QStringLiteral("Location"));
        ASSERT_TRUE(sheet.SetActivePage(index));
        auto *tree = find<CShellTreeCtrl>(sheet, 3000);
        ASSERT_EQ(tree->topLevelItemCount(), 1);
        EXPECT_EQ(tree->topLevelItem(0)->text(0), QStringLiteral("Velunor Bookmark"));
        ASSERT_TRUE(tree->currentItem());
        // The tree has already been opened down to the folder the item is being made in: Reports
        // is current without a click, and Work is its parent.
        EXPECT_EQ(tree->currentItem()->text(0), QStringLiteral("Reports"));
        EXPECT_EQ(tree->currentItem()->parent()->text(0), QStringLiteral("Work"));
        QTreeWidgetItem *top = tree->topLevelItem(0);
        QTreeWidgetItem *shortcut = nullptr;
        // The loop searches by text because the order of the children is not what this test is
        // about.
        for (int i = 0; i < top->childCount(); ++i)
            if (top->child(i)->text(0) == QStringLiteral("Shortcut"))
                shortcut = top->child(i);
        ASSERT_TRUE(shortcut);
        tree->setCurrentItem(shortcut);
        // OK and the button with number 7 follow the selected folder at once. Selecting the root
        // afterwards enables OK again, so a wrong choice is not final.
        EXPECT_FALSE(sheet.button(pf::ui::IDOK)->isEnabled());
        EXPECT_FALSE(find<QPushButton>(sheet, 7)->isEnabled());
        tree->setCurrentItem(top);
        EXPECT_TRUE(sheet.button(pf::ui::IDOK)->isEnabled());
        // The root takes it.
        ASSERT_TRUE(sheet.SetActivePage(0));
        find<QLineEdit>(sheet, 1009)->setText(QStringLiteral("At Root"));
        sheet.PressButton(pf::ui::IDOK);
    });
    // The last argument asks for the Location page; calls that pass 0 get a sheet without it. The
    // call is made on Reports, but the item lands under the root, because the folder selected in
    // the tree decides.
    EXPECT_EQ(reports->CreateNewItem(0, nullptr, {}, {}, {}, {}, 1), 1);
    EXPECT_TRUE(childNames(library.root()).contains(QStringLiteral("At Root")));
    EXPECT_TRUE(reports->children().empty());
}

TEST_F(NodeSheets, Attributes_AnEmptyFolderCountsZeroEverywhere)
{
    auto scope = respond([&](pf::ui::PropertySheet &sheet) {
        const int index = sheet.GetPageCount() - 1;
        ASSERT_EQ(sheet.GetPage(index)->caption(), QStringLiteral("Attributes"));
        ASSERT_TRUE(sheet.SetActivePage(index));
        QWidget &page = *sheet.GetPage(index);
        EXPECT_EQ(find<QLabel>(page, 3072)->text(), QStringLiteral("Folder contains 0 folder(s), including"));
        // None of the counters may stay blank for an empty folder; each has to show the digit 0.
        for (int id : { 3068, 3069, 3070, 3071, 3076, 3077, 3078, 3083 })
            EXPECT_EQ(find<QLabel>(page, id)->text(), QStringLiteral("0")) << id;
        EXPECT_FALSE(find<QLabel>(page, 3005)->text().isEmpty());
    });
    work->ShowNodeProperties(nullptr, false);
}

// One local-file and one web bookmark; a hidden feed-side node is not
// counted; nothing can be applied.
TEST_F(NodeSheets, RootSheet_CountsTheTreeWithoutHiddenNodesAndKeepsApplyDisabled)
{
    makeChild(work, 0, QStringLiteral("Local"), localFile);
    makeChild(work, 0, QStringLiteral("Web"), QStringLiteral("http://a.test/"));
    makeChild(library.root(), 65, QStringLiteral("Hidden feed"), QStringLiteral("http://a.test/rss"));
    bool seen = false;
    auto scope = respond([&](pf::ui::PropertySheet &sheet) {
        seen = true;
        EXPECT_EQ(sheet.windowTitle(), QStringLiteral("Velunor Bookmark Properties"));
        ASSERT_TRUE(sheet.SetActivePage(1));
        QWidget &page = *sheet.GetPage(1);
        // The three folders are Work and the two bookmarks. The node of type 65 under the root
        // would make four if it were counted.
        EXPECT_EQ(find<QLabel>(page, 3072)->text(),
            QStringLiteral("Velunor Bookmark tree contains 3 folder(s), including"));
        EXPECT_EQ(find<QLabel>(page, 3068)->text(), QStringLiteral("3"));
        // "Work" has no link.
        EXPECT_EQ(find<QLabel>(page, 3076)->text(), QStringLiteral("1"));
        EXPECT_EQ(find<QLabel>(page, 3077)->text(), QStringLiteral("1"));
        EXPECT_EQ(find<QLabel>(page, 3078)->text(), QStringLiteral("1"));
        EXPECT_EQ(find<QLabel>(page, 3071)->text(), QStringLiteral("0"));
        EXPECT_FALSE(sheet.button(pf::ui::PropertySheet::ID_APPLY_NOW)->isEnabled());
    });
    // The sheet was cancelled by the responder, yet the result is 1. For an existing node the
    // return value does not tell OK from Cancel.
    EXPECT_EQ(library.root()->ShowNodeProperties(nullptr, false), 1);
    // The expectations above run only if a sheet was opened; without this flag the test would pass
    // when none appears.
    EXPECT_TRUE(seen);
}

// "Add" puts the item under the folder chosen in the tree.
TEST_F(NodeSheets, AddSheet_AddsUnderTheChosenFolder)
{
    makeChild(work, 0, QStringLiteral("Reports"));
    work->ClearItemList();
    auto scope = respond([&](pf::ui::PropertySheet &sheet) {
        EXPECT_EQ(sheet.windowTitle(), QStringLiteral("Add To Velunor Bookmark"));
        EXPECT_EQ(sheet.button(pf::ui::IDOK)->text(), QStringLiteral("Add"));
        // The add sheet opens on its Location page, so the active page is the one with the tree
        // and the name box.
        auto *location = dynamic_cast<CPPF_LocationAF *>(sheet.GetActivePage());
        ASSERT_TRUE(location);
        EXPECT_EQ(location->nameBox()->text(), QStringLiteral("Site"));
        QTreeWidgetItem *top = location->tree()->topLevelItem(0);
        ASSERT_TRUE(top && top->childCount() == 1);
        QTreeWidgetItem *workItem = top->child(0);
        // A level is filled when its item is first opened, so Reports can be reached only after
        // this.
        workItem->setExpanded(true);
        ASSERT_EQ(workItem->childCount(), 1);
        location->tree()->setCurrentItem(workItem->child(0));
        sheet.PressButton(pf::ui::IDOK);
    });
    LinkSheets().runAddSheet(
        library.root(), nullptr, 0, QStringLiteral("Site"), QStringLiteral("http://a.test/"), {}, {});
    // Work has one child, Reports, so the front one is the folder chosen in the tree.
    CSF_Node *reports = CSF_Node::fromData(work->children().front());
    EXPECT_EQ(childNames(reports), QStringList { QStringLiteral("Site") });
    EXPECT_EQ(reports->children().front()->m_strLocation, QStringLiteral("http://a.test/"));
}

// A recorded login "Bank" for http://bank.test/ in the store; its id in `bank`.
static bool addBankLogin(ILoginStore *store, LoginStoreRecord *bank)
{
    // The record has fixed character arrays, and strcpy checks no length: a longer name or site
    // needs a look at their sizes first.
    std::strcpy(bank->name, "Bank");
    std::strcpy(bank->site, "http://bank.test/");
    // The recorded data begin with 20 bytes whose first word is 20 in little-endian order,
    // followed by a short body. Without a stream of this kind the login would not stand for a
    // recorded one.
    QByteArray recorded(20, '\0');
    qToLittleEndian<pf::u32>(20, recorded.data());
    auto stream = pf::createMemoryStream(recorded + "body");
    return store->AddLogin(bank, stream.get()) == pf::S_OK;
}

// A new link to a site the login store holds a recorded login for is added
// as a login link with that login; a link to another site stays plain.
TEST_F(NodeSheets, AddSheet_ALinkToASiteWithARecordedLoginBecomesALoginLink)
{
    // The store's book outlives a single store object, so it is emptied before and after the test.
    // Otherwise logins and use counts would leak into the next one.
    pf::login::CLoginStore::resetBook();
    pf::com::ClassRegistration<pf::login::CLoginStore> registered(CLSID_LoginStore);
    // SetUp attached the host without a login manager. The root has to let go of it and be
    // attached again with the flag before a login store can be had.
    library.root()->AttachHost(nullptr, 0);
    ASSERT_EQ(library.root()->AttachHost(host.get(), linkfolder::hostLoginManager), pf::S_OK);
    library.root()->Initialize(LinksRootIdList().data());
    ILoginStore *store = CreateLoginManager();
    ASSERT_TRUE(store);
    LoginStoreRecord bank;
    ASSERT_TRUE(addBankLogin(store, &bank));
    struct Case
    {
        const char *name;
        const char *link;
        pf::u16 type;
        bool login;
    };
    const Case cases[] = {
        { "Statement", "http://bank.test/statement", links::nodeLoginFolder, true },
        { "News", "http://news.test/", links::nodeLinkFolder, false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto scope = respond([](pf::ui::PropertySheet &sheet) { sheet.PressButton(pf::ui::IDOK); });
        // The sheet is run with a plain link and confirmed unchanged. The login type must come
        // from comparing the address with the store, not from anything entered in the sheet.
        sheets.runAddSheet(
            library.root(), nullptr, 0, QString::fromLatin1(c.name), QString::fromLatin1(c.link), {}, {});
        const NodeData *added = library.root()->FindChildByName(QString::fromLatin1(c.name));
        ASSERT_TRUE(added);
        EXPECT_EQ(added->m_wType, c.type);
        // A link without a login has to carry a null GUID. The stored id is kept as bytes in the
        // record and is converted for the comparison.
        EXPECT_EQ(added->m_guidLogin, c.login ? pf::Guid::fromBytes(bank.id) : pf::Guid {});
    }
    // The new-item sheet of a folder does the same, its type box still
    // showing "Bookmark".
    auto scope = respond([](pf::ui::PropertySheet &sheet) {
        EXPECT_EQ(find<QComboBox>(*sheet.GetPage(0), 3034)->currentText(), QStringLiteral("Bookmark"));
        sheet.PressButton(pf::ui::IDOK);
    });
    CSF_Node *folder = library.root();
    // This path goes through the folder's own sheet instead of the add sheet, and the type asked
    // for is the plain link. The stored type must still be the login type.
    EXPECT_EQ(folder->CreateNewItem(links::nodeLinkFolder, nullptr, QStringLiteral("Balance"),
                  QStringLiteral("http://bank.test/balance"), {}, {}, 1),
        1);
    const NodeData *made = folder->FindChildByName(QStringLiteral("Balance"));
    ASSERT_TRUE(made);
    EXPECT_EQ(made->m_wType, links::nodeLoginFolder);
    EXPECT_EQ(made->m_guidLogin, pf::Guid::fromBytes(bank.id));
    // The host leaves while the class registration is still in force, since that ends with the
    // scope of this test.
    library.root()->AttachHost(nullptr, 0);
    pf::login::CLoginStore::resetBook();
}

// A copied login link is one more user of its login: removing the original
// later must not leave the login counted as unused.
TEST_F(NodeSheets, CopyOfALoginLink_CountsAsOneMoreUseOfTheLogin)
{
    pf::login::CLoginStore::resetBook();
    pf::com::ClassRegistration<pf::login::CLoginStore> registered(CLSID_LoginStore);
    library.root()->AttachHost(nullptr, 0);
    ASSERT_EQ(library.root()->AttachHost(host.get(), linkfolder::hostLoginManager), pf::S_OK);
    ILoginStore *store = CreateLoginManager();
    ASSERT_TRUE(store);
    LoginStoreRecord bank;
    ASSERT_TRUE(addBankLogin(store, &bank));
    // The count is asked for by id with a fresh record each time. A login that is not found gives
    // -1, so a failed query cannot be mistaken for a count of 0.
    const auto uses = [&] {
        LoginStoreRecord record;
        std::memcpy(record.id, bank.id, 16);
        return store->GetLogin(&record) == pf::S_OK ? int(record.refCount) : -1;
    };

    CSF_Node *link = makeChild(library.root(), links::nodeLoginFolder, QStringLiteral("Statement"),
        QStringLiteral("http://bank.test/statement"));
    link->m_guidLogin = pf::Guid::fromBytes(bank.id);
    const int before = uses();
    {
        // adopt takes over the reference CreateFolderObject returns without adding another, so the
        // copy is released at the end of this block.
        const auto copy = pf::ComPtr<CSF_Node>::adopt(CreateFolderObject(link, 1, nullptr));
        ASSERT_TRUE(copy);
        EXPECT_EQ(copy->m_guidLogin, link->m_guidLogin);
    }
    // The count is read after the copy object has been released, so the added use belongs to the
    // copied link as data and does not vanish with the object in memory.
    EXPECT_EQ(uses(), before + 1);

    // A plain link carries no login and hands nothing over.
    CSF_Node *plain = makeChild(library.root(), links::nodeLinkFolder, QStringLiteral("News"));
    // The copy is dropped at once. The count has to stay at the value reached above, not rise by a
    // second use.
    pf::ComPtr<CSF_Node>::adopt(CreateFolderObject(plain, 1, nullptr));
    EXPECT_EQ(uses(), before + 1);
    library.root()->AttachHost(nullptr, 0);
    pf::login::CLoginStore::resetBook();
}

// A script request splits into the add sheet's name, location, script and
// frames text, as the exports hand it.
TEST_F(NodeSheets, AddSheet_ASplitScriptRequestFillsTheGeneralPage)
{
    QWidget owner;
    auto scope = respond([&](pf::ui::PropertySheet &sheet) {
        auto *add = dynamic_cast<CPS_Folder_AF *>(&sheet);
        ASSERT_TRUE(add);
        CPPF_GeneralAF *general = add->generalPage();
        // The empty title makes the sheet derive a name from the location. Slashes are not allowed
        // in a name, so "/tmp/a.htm" turns into "-tmp-a.htm", and both pages show the same text.
        EXPECT_EQ(add->locationPage()->nameBox()->text(), QStringLiteral("-tmp-a.htm"));
        ASSERT_TRUE(sheet.SetActivePage(general));
        EXPECT_EQ(general->nameBox()->text(), QStringLiteral("-tmp-a.htm"));
        EXPECT_EQ(general->linkBox()->text(), QStringLiteral("/tmp/a.htm"));
        EXPECT_EQ(general->scriptBox()->text(), QStringLiteral("javascript:run()"));
        // The part after the line break reaches the sheet as frames text and is not left hanging
        // on the script.
        EXPECT_EQ(add->GetFramesText(), QStringLiteral("Page"));
    });
    library.root()->AddItem(0, "", "javascript:run()\r\nPage", "/tmp/a.htm", &owner);
}

// What another program's add request (AddFolder, AddItem) hands the add
// sheet: a script location splits at its line break into script and title
// with the location in the third text; a plain one with a line break gives
// the third text as location and the whole text as title; no name takes
// the location, made a valid name.
TEST(AddedLinks, TheThreeTextsGiveNameLocationScriptAndTitle)
{
    struct Case
    {
        const char *title, *url, *extra;
        QString name, location, script, titleText;
    };
    const Case cases[] = {
        { "Page", "http://a.test/x", "", QStringLiteral("Page"), QStringLiteral("http://a.test/x"), {}, {} },
        { "", "/tmp/a.htm", "", QStringLiteral("-tmp-a.htm"), QStringLiteral("/tmp/a.htm"), {}, {} },
        { "Run", "JavaScript:go()\r\nThe Title", "http://b.test/", QStringLiteral("Run"),
            QStringLiteral("http://b.test/"), QStringLiteral("JavaScript:go()"),
            QStringLiteral("The Title") },
        { "Run", "javascript:go()", "http://b.test/", QStringLiteral("Run"), QStringLiteral("http://b.test/"),
            QStringLiteral("javascript:go()"), {} },
        { "Two", "http://c.test/\r\nMore", "http://d.test/", QStringLiteral("Two"),
            QStringLiteral("http://d.test/"), {}, QStringLiteral("http://c.test/\r\nMore") },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.url);
        QString name, location, script, title;
        // In the third case the line break separates "JavaScript:go()" from "The Title", and the
        // third text becomes the location. In the last case there is no script in front, so the
        // location still comes from the third text, but the title is the whole second text with
        // its line break.
        SplitAddedLink(QString::fromUtf8(c.title), QString::fromUtf8(c.url), QString::fromUtf8(c.extra),
            &name, &location, &script, &title);
        EXPECT_EQ(name, c.name);
        EXPECT_EQ(location, c.location);
        EXPECT_EQ(script, c.script);
        EXPECT_EQ(title, c.titleText);
    }
}

// Enter (OK) with the link box's suggestion list open only closes the list.
TEST_F(NodeSheets, AddSheet_OkWithTheSuggestionListOpenOnlyClosesIt)
{
    bool stayed = false;
    auto scope = respond([&](pf::ui::PropertySheet &sheet) {
        auto *add = dynamic_cast<CPS_Folder_AF *>(&sheet);
        ASSERT_TRUE(add && sheet.SetActivePage(add->generalPage()));
        QLineEdit *link = add->generalPage()->linkBox();
        sheet.activateWindow();
        link->setFocus();
        // The typed start "/pa" in the test's directory matches page.htm, the file SetUp made, so
        // there is something to suggest.
        QTest::keyClicks(link, dir.path() + QStringLiteral("/pa"));
        ASSERT_TRUE(
            vrtest::waitUntil([&] { return add->generalPage()->linkCompletion().IsDropDownVisible(); }));
        sheet.PressButton(pf::ui::IDOK);
        // The first OK must be used up by closing the list. The action presses it once, so the
        // sheet is cancelled afterwards and no item is made.
        stayed = sheet.isVisible();
        EXPECT_FALSE(add->generalPage()->linkCompletion().IsDropDownVisible());
    });
    LinkSheets().runAddSheet(library.root(), nullptr, 0, QStringLiteral("Typed"), {}, {}, {});
    EXPECT_TRUE(stayed);
    EXPECT_FALSE(childNames(library.root()).contains(QStringLiteral("Typed")));
}

// A new bookmark's link is checked on a worker: an RSS address makes it a
// feed named after the channel; a query keeps its type and takes the name.
TEST_F(NodeSheets, LinkCheck_AnRssAddressTurnsTheNewBookmarkIntoANamedFeed)
{
    // After the colon and the slash are replaced, the front is "Tech- News-" with 11 characters.
    // 11 + 50 + 3 for the dots makes 64, the longest name allowed, so 20 of the 70 letters are cut
    // off.
    const QByteArray longTitle = "Tech: News/" + QByteArray(70, 'x');
    LocalHttpServer server([&](const LocalHttpRequest &r) {
        return LocalHttpServer::answer(
            200, rss(r.path == "/long" ? longTitle : "Tech: News / Daily"), "application/rss+xml");
    });
    struct Case
    {
        pf::u16 type;
        const char *path;
        QString name;
        pf::u16 madeType;
    };
    const Case cases[] = {
        { 0, "/feed", QStringLiteral("Tech- News - Daily"), 1 },
        { 0, "/long", QStringLiteral("Tech- News-") + QString(50, u'x') + QStringLiteral("..."), 1 },
        { 10, "/feed", QStringLiteral("Tech- News - Daily"), 10 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        const QString url = QString::fromLatin1(server.url(c.path));
        // A query gets its address from this wizard hook, while a bookmark takes the one passed to
        // CreateNewItem. Both kinds are given the same address here.
        library.wizards.onEditNewsQuery = [&](QWidget *, QString &link) {
            link = url;
            return true;
        };
        auto scope = respond([&](pf::ui::PropertySheet &sheet) {
            auto *folder = dynamic_cast<CPS_Folder_Common *>(&sheet);
            ASSERT_TRUE(folder);
            // The check is still running when the sheet opens. The fields are compared after it
            // has finished, because it writes the name and the type when it ends.
            ASSERT_TRUE(vrtest::waitUntil([&] { return !folder->IsCheckRunning(); }, 10000));
            EXPECT_TRUE(sheet.isEnabled());
            // The value 5 is the result for an address that turned out to be a feed; the name and
            // the type below are its consequences.
            EXPECT_EQ(folder->lastCheckResult(), 5);
            EXPECT_EQ(find<QLineEdit>(sheet, 1009)->text(), c.name);
            EXPECT_EQ(folder->GetNodeType(), c.madeType);
            sheet.PressButton(pf::ui::IDOK);
        });
        // A folder of its own, so the names do not meet.
        CSF_Node *folder
            = makeChild(library.root(), 0, QString::fromLatin1(c.path) + QString::number(c.type));
        // OK was pressed without typing a name, so 1 also says that the name taken from the
        // channel passed the name rule.
        ASSERT_EQ(folder->CreateNewItem(c.type, nullptr, {}, url, {}, {}, 0), 1);
        NodeData *made = folder->children().back();
        EXPECT_EQ(made->m_wType, c.madeType);
        EXPECT_EQ(made->m_strName, c.name);
        EXPECT_EQ(made->m_strLocation, url);
    }
}

// A sign-in the user types while the check fetches a locked feed is offered
// for the new feed; the folder receiving it keeps its own sign-in.
TEST_F(NodeSheets, LinkCheck_ASignInTypedDuringTheCheckGoesToTheNewFeedOnly)
{
    // Basic authentication sends user and password joined by a colon in Base64. The server
    // compares the whole header, so both parts have to arrive unchanged.
    const QByteArray expected = "Basic " + QByteArray("reader:secret").toBase64();
    LocalHttpServer server([&](const LocalHttpRequest &r) {
        if (r.header("Authorization") == expected)
            return LocalHttpServer::answer(200, rss("Locked Channel"), "application/rss+xml");
        // A request without the right header gets 401 with a Basic challenge, which is what brings
        // up the sign-in question.
        return LocalHttpServer::answer(401, "no", "text/html", "WWW-Authenticate: Basic realm=\"x\"\r\n");
    });
    dialogs.onSignIn = [] { return true; };
    dialogs.signInUser = QStringLiteral("reader");
    dialogs.signInPassword = QStringLiteral("secret");
    struct Case
    {
        const char *name;
        pf::u16 type;
        int answer;
        bool kept;
    };
    // The sign-in itself succeeds in all three cases. They differ in the answer to the later
    // question whether the new feed should keep it, and in the type of the new item.
    const Case cases[] = {
        { "bookmark, kept", 0, pf::ui::IDYES, true },
        { "bookmark, refused", 0, pf::ui::IDNO, false },
        { "query, kept", 10, pf::ui::IDYES, true },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString url = QString::fromLatin1(server.url("/locked"));
        library.wizards.onEditNewsQuery = [&](QWidget *, QString &link) {
            link = url;
            return true;
        };
        CSF_Node *folder = makeChild(library.root(), 0, QString::fromLatin1(c.name));
        // The folder has a sign-in of its own with different texts, so an accidental overwrite
        // would be visible at the end.
        folder->m_bFeedAuth = 1;
        folder->m_strFeedUser = QStringLiteral("folder-user");
        folder->m_strFeedPassword = QStringLiteral("folder-secret");
        host->prompts.clear();
        // Answers from the case before are dropped first; otherwise an earlier Yes could serve for
        // the refusal.
        host->prompts.clearAnswers().answer(35033, c.answer);
        auto scope = respond([&](pf::ui::PropertySheet &sheet) {
            auto *sheetOf = dynamic_cast<CPS_Folder_Common *>(&sheet);
            ASSERT_TRUE(sheetOf);
            ASSERT_TRUE(vrtest::waitUntil([&] { return !sheetOf->IsCheckRunning(); }, 10000));
            EXPECT_EQ(sheetOf->lastCheckResult(), 5);
            sheet.PressButton(pf::ui::IDOK);
        });
        ASSERT_EQ(folder->CreateNewItem(c.type, nullptr, {}, url, {}, {}, 0), 1);
        EXPECT_TRUE(host->prompts.textIds().contains(35033));
        NodeData *made = folder->children().back();
        EXPECT_EQ(made->m_wType, c.type == 10 ? 10 : 1);
        // A refusal must leave nothing behind: the switch is off and both texts are empty,
        // although the feed itself could be read with them.
        EXPECT_EQ(made->m_bFeedAuth, c.kept ? 1u : 0u);
        EXPECT_EQ(made->m_strFeedUser, c.kept ? QStringLiteral("reader") : QString());
        EXPECT_EQ(made->m_strFeedPassword, c.kept ? QStringLiteral("secret") : QString());
        EXPECT_EQ(folder->m_strFeedUser, QStringLiteral("folder-user"));
        EXPECT_EQ(folder->m_strFeedPassword, QStringLiteral("folder-secret"));
    }
}

// A slow site: "Checking Link" after the show delay, up for at least the
// minimum display; Cancel there leaves the bookmark as typed.
TEST_F(NodeSheets, LinkCheck_ASlowSiteShowsCheckingLinkAndCancelKeepsTheBookmark)
{
    LocalHttpServer server([&](const LocalHttpRequest &) {
        return LocalHttpServer::answer(200, rss("Slow"), "application/rss+xml");
    });
    // The answer comes after 3 seconds. That is later than the dialog's delay, so the dialog has
    // to appear, but early enough for the uncancelled round to end normally.
    server.setAnswerDelay(3000);
    const QString url = QString::fromLatin1(server.url("/slow"));
    for (bool cancel : { false, true }) {
        SCOPED_TRACE(cancel);
        auto scope = respond([&](pf::ui::PropertySheet &sheet) {
            auto *folder = dynamic_cast<CPS_Folder_Common *>(&sheet);
            ASSERT_TRUE(folder && folder->IsCheckRunning());
            QElapsedTimer clock;
            clock.start();
            ASSERT_TRUE(
                vrtest::waitUntil([&] { return folder->waitDialog() && folder->waitDialog()->isVisible(); }));
            const qint64 shownAt = clock.elapsed();
            // The lower limit shows that a quick check would not flash a dialog, and the upper one
            // that the dialog comes before the site's answer at 3000 ms.
            EXPECT_GE(shownAt, 1500);
            EXPECT_LE(shownAt, 2900);
            EXPECT_EQ(folder->waitDialog()->windowTitle(), QStringLiteral("Checking Link"));
            // Cancel of the sheet is ignored while the check runs.
            sheet.PressButton(pf::ui::IDCANCEL);
            EXPECT_TRUE(sheet.isVisible());
            if (cancel)
                find<QPushButton>(*folder->waitDialog(), pf::ui::IDCANCEL)->click();
            ASSERT_TRUE(vrtest::waitUntil([&] { return !folder->IsCheckRunning(); }, 20000));
            if (!cancel) {
                // The site answers about a second after the dialog appears, yet the dialog has to
                // stay for 4500 ms. The minimum display time decides the end, not the answer.
                EXPECT_GE(clock.elapsed() - shownAt, 4500);
            }
            // In the cancelled round the same feed is on its way, but its result must not be used:
            // the type stays 0 and the name stays empty.
            EXPECT_EQ(folder->GetNodeType(), cancel ? 0 : 1);
            EXPECT_EQ(find<QLineEdit>(sheet, 1009)->text(), cancel ? QString() : QStringLiteral("Slow"));
            EXPECT_TRUE(sheet.isEnabled());
        });
        work->CreateNewItem(0, nullptr, {}, url, {}, {}, 0);
    }
    // Covers both rounds: neither a slow answer nor a cancelled check may bring up a message.
    EXPECT_TRUE(host->prompts.textIds().isEmpty());
}

// What the server can provoke shows the sheet's texts: the bookmark sheet's
// errors and the query sheet's warnings. The sign-in question runs on the
// GUI thread although the worker asks.
TEST_F(NodeSheets, LinkCheck_AnEmptyBodyAndACancelledSignInShowTheirTexts)
{
    LocalHttpServer server([&](const LocalHttpRequest &r) {
        if (r.path == "/empty")
            return LocalHttpServer::answer(200, QByteArray(), "application/rss+xml");
        return LocalHttpServer::answer(401, "no", "text/html", "WWW-Authenticate: Basic realm=\"x\"\r\n");
    });
    struct Case
    {
        pf::u16 type;
        const char *path;
        int caption, text;
    };
    // The same two failures run under both types. The caption depends on the type alone, the text
    // on the type and the failure, so swapped tables would show.
    const Case cases[] = {
        { 0, "/empty", 33192, 35037 },
        { 0, "/locked", 33192, 35031 },
        { 10, "/empty", 34005, 34029 },
        { 10, "/locked", 34005, 34015 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.path) + (c.type ? " query" : " bookmark"));
        host->prompts.clear();
        const QString url = QString::fromLatin1(server.url(c.path));
        library.wizards.onEditNewsQuery = [&](QWidget *, QString &link) {
            link = url;
            return true;
        };
        auto scope = respond([&](pf::ui::PropertySheet &sheet) {
            auto *folder = dynamic_cast<CPS_Folder_Common *>(&sheet);
            ASSERT_TRUE(folder);
            ASSERT_TRUE(vrtest::waitUntil([&] { return !folder->IsCheckRunning(); }, 10000));
            // A failed check changes nothing on the sheet; the item stays the type it was opened
            // as.
            EXPECT_EQ(folder->GetNodeType(), c.type);
        });
        work->CreateNewItem(c.type, nullptr, {}, url, {}, {}, 0);
        // Exactly one message per failure. This is an ASSERT because last() below needs a prompt
        // to look at.
        ASSERT_EQ(host->prompts.textIds(), QList<int> { c.text });
        EXPECT_EQ(host->prompts.last().captionId, c.caption);
    }
    // Two of the four cases meet the locked address, so the default handler was asked at least
    // twice. A repeated question within one check would be allowed.
    EXPECT_GE(signIns, 2);
    EXPECT_TRUE(signInOnGuiThread);
}

// Bad input opens the sheet; Cancel changes nothing.
TEST_F(NodeSheets, BadInput_AHugeCommentAndABrokenIconOpenTheSheetAndCancelKeepsThem)
{
    CSF_Node *node = makeChild(work, 0, QStringLiteral("Odd"), QStringLiteral("http://a.test/"));
    node->m_strComment = QString(2 * 1024 * 1024, u'c');
    node->m_guidIcon = pf::Guid::createNew();
    work->ClearItemList();
    {
        const auto w = node->m_guidIcon.words();
        QString name;
        for (pf::u32 word : w)
            name += QStringLiteral("%1").arg(word, 8, 16, QLatin1Char('0'));
        // The file takes the name the cache gives this GUID, so the sheet does find it and then
        // fails to read it. A missing file would test something else.
        QFile broken(GetIconCacheFolder() + u'/' + name.toUpper() + QStringLiteral(".ico"));
        ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
        broken.write("not an icon at all");
    }
    auto scope = respond([&](pf::ui::PropertySheet &sheet) {
        // The box shows the first 254 characters of a comment of two million. What the box cuts
        // off must not be cut from the node, which the size after Cancel confirms.
        EXPECT_EQ(find<QLineEdit>(sheet, 1010)->text().size(), 254);
        // The preview still shows a picture although the icon file cannot be read.
        EXPECT_FALSE(find<QLabel>(sheet, 3039)->pixmap().isNull());
        find<QLineEdit>(sheet, 1009)->setText(QStringLiteral("Renamed"));
        sheet.PressButton(pf::ui::IDCANCEL);
    });
    const int changes = host->changes;
    EXPECT_EQ(node->ShowNodeProperties(nullptr, false), 1);
    EXPECT_EQ(node->m_strName, QStringLiteral("Odd"));
    EXPECT_EQ(node->m_strComment.size(), 2 * 1024 * 1024);
    // The host counts change notices. An equal count shows that Cancel did not save the node again
    // with its old values either.
    EXPECT_EQ(host->changes, changes);
}

// A channel whose declared charset is unknown here: its title is read as
// UTF-8 when it is that, else as Windows-1252, so the new feed is named
// readably, "RSS - Info" shows the same text, and OK stores exactly it.
TEST_F(NodeSheets, BadInput_AChannelTitleInAnUnknownCharsetNamesTheFeedReadably)
{
    struct Case
    {
        const char *path;
        QByteArray title;
        QString name;
    };
    // The titles are split into two literals on purpose: a \x escape takes all hexadecimal digits
    // that follow, and the b and e of the next letters are such digits.
    const Case cases[] = {
        { "/utf8",
            "Caf\xC3\xA9 \xC3\x9C"
            "bersicht",
            QStringLiteral("Caf\u00e9 \u00dcbersicht") },
        { "/ansi",
            "Caf\xE9 \xDC"
            "bersicht \x93q\x94",
            QStringLiteral("Caf\u00e9 \u00dcbersicht \u201cq\u201d") },
    };
    // The answers are built in advance and looked up by path, so a single server can serve both
    // titles. An unknown path gets an empty body.
    QHash<QByteArray, QByteArray> bodies;
    for (const Case &c : cases)
        bodies.insert(c.path,
            "<?xml version=\"1.0\" encoding=\"x-velunor-nowhere\"?><rss version=\"2.0\"><channel><title>"
                + c.title
                + "</title><link>http://example.test/</link><description>d</description></channel></rss>");
    LocalHttpServer server([&](const LocalHttpRequest &r) {
        return LocalHttpServer::answer(200, bodies.value(r.path), "application/rss+xml");
    });
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        const QString url = QString::fromLatin1(server.url(c.path));
        auto scope = respond([&](pf::ui::PropertySheet &sheet) {
            auto *folder = dynamic_cast<CPS_Folder_Common *>(&sheet);
            ASSERT_TRUE(folder);
            ASSERT_TRUE(vrtest::waitUntil([&] { return !folder->IsCheckRunning(); }, 10000));
            EXPECT_EQ(folder->lastCheckResult(), 5);
            EXPECT_EQ(find<QLineEdit>(sheet, 1009)->text(), c.name);
            auto *info = dynamic_cast<CPPF_RSS_Info *>(sheet.GetPage(1));
            ASSERT_TRUE(info && sheet.SetActivePage(1));
            // The info page and the name box must show the same text, so the title is decoded the
            // same way for both.
            EXPECT_EQ(info->value(3090)->text(), c.name);
            sheet.PressButton(pf::ui::IDOK);
        });
        CSF_Node *folder = makeChild(library.root(), 0, QString::fromLatin1(c.path).mid(1));
        const int changes = host->changes;
        ASSERT_EQ(folder->CreateNewItem(0, nullptr, {}, url, {}, {}, 0), 1);
        NodeData *made = folder->children().back();
        EXPECT_EQ(made->m_wType, 1);
        EXPECT_EQ(made->m_strName, c.name);
        EXPECT_EQ(made->m_strLocation, url);
        // The mirror image of the cancelled sheet: making the feed has to tell the host about a
        // change.
        EXPECT_GT(host->changes, changes);
    }
}

TEST_F(NodeSheets, ExistingNode_ApplyStoresTheEditAndTheCaptionNamesTheNode)
{
    CSF_Node *node = makeChild(work, 0, QStringLiteral("Before"), QStringLiteral("http://a.test/"));
    work->ClearItemList();
    auto scope = respond([&](pf::ui::PropertySheet &sheet) {
        EXPECT_EQ(sheet.windowTitle(), QStringLiteral("Before Properties"));
        find<QLineEdit>(sheet, 1009)->setText(QStringLiteral("After"));
        find<QLineEdit>(sheet, 1010)->setText(QStringLiteral("a note"));
        // Apply stores without closing, so the node already has the new name while the sheet is
        // still open.
        sheet.PressButton(pf::ui::PropertySheet::ID_APPLY_NOW);
        EXPECT_TRUE(sheet.isVisible());
        EXPECT_EQ(node->m_strName, QStringLiteral("After"));
    });
    node->ShowNodeProperties(nullptr, false);
    // The responder cancels the sheet after Apply. The comment is still there, so Cancel does not
    // take back what was applied.
    EXPECT_EQ(node->m_strComment, QStringLiteral("a note"));
}

// Over a dialog the sheet opens at the dialog's corner moved by five frame
// widths and two frame heights, not centred over it.
TEST_F(NodeSheets, ExistingNode_OverADialogTheSheetOpensOffsetFromItsCorner)
{
    CSF_Node *node = makeChild(work, 0, QStringLiteral("Near"), QStringLiteral("http://a.test/"));
    work->ClearItemList();
    QDialog parent;
    parent.setGeometry(200, 150, 700, 500);
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    const QRect outer = parent.frameGeometry();
    // The difference between the outer and the inner width is the frame's share. With an outer
    // width of 708 over 700 the sheet moves 40 pixels right, and with an outer height of 530 over
    // 500 it moves 60 down. On a display without frames both are 0 and the corner itself is
    // expected.
    const QPoint expected(outer.left() + 5 * (outer.width() - parent.width()),
        outer.top() + 2 * (outer.height() - parent.height()));
    QPoint opened;
    // The position is taken while the sheet is open, before the responder ends it.
    auto scope = respond([&](pf::ui::PropertySheet &sheet) { opened = sheet.pos(); });
    node->ShowNodeProperties(&parent, false);
    EXPECT_EQ(opened, expected);
}

// A 32x32 picture of 16 colours and a 16x16 one: a two-image icon file
// whose first entry has 16 colours and 40 + 64 + 512 + 128 bytes, which
// icotool lists and Qt reads.
TEST(IconFile, TwoImagesWithTheEntrySizesOfAFourBitIcon)
{
    // An indexed image with 16 colours lets the writer use four bits per pixel, which the entry
    // sizes checked below depend on.
    QImage large(32, 32, QImage::Format_Indexed8);
    QList<QRgb> colours;
    for (int i = 0; i < 16; ++i)
        colours << qRgb(i * 16, 255 - i * 16, 128);
    large.setColorTable(colours);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            large.setPixel(x, y, (x + y) % 16);
    QImage small(16, 16, QImage::Format_Indexed8);
    small.setColorTable(colours);
    small.fill(5);
    int error = 0;
    const QByteArray ico = BuildIconFile(small, large, 16, 16, 32, 32, &error);
    // The header has 6 bytes and two entries of 16, together 38. The large image has 40 + 64 + 512
    // + 128 = 744. The small one has 40 + 64 + 128 + 64: its mask rows need 2 bytes each but are
    // padded to 4, so 16 rows take 64. The whole file has 1078 bytes.
    ASSERT_EQ(ico.size(), 38 + 744 + (40 + 64 + 128 + 64));
    // The numbers in an icon file are little-endian, so the readers convert explicitly and the
    // test does not depend on the machine's byte order.
    const auto u16at = [&](int at) { return qFromLittleEndian<quint16>(ico.constData() + at); };
    const auto u32at = [&](int at) { return qFromLittleEndian<quint32>(ico.constData() + at); };
    EXPECT_EQ(u16at(2), 1);
    EXPECT_EQ(u16at(4), 2);
    EXPECT_EQ(quint8(ico[6]), 32);
    EXPECT_EQ(quint8(ico[8]), 16);
    // The first entry starts at byte 6. Its bit count is 6 bytes further, its data size 8 and its
    // data offset 12, which gives 12, 14 and 18.
    EXPECT_EQ(u16at(12), 4);
    EXPECT_EQ(u32at(14), 744u);
    EXPECT_EQ(u32at(18), 38u);
    // The second entry starts at 6 + 16 = 22. Its data follow directly after the first image, at
    // 38 + 744 = 782.
    EXPECT_EQ(u32at(22 + 12), 38u + 744u);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("icon.ico"));
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(ico);
    // Closing writes out what is still buffered, so the external program and the reader see the
    // whole file.
    out.close();
    QProcess icotool;
    icotool.start(QStringLiteral("icotool"), { QStringLiteral("-l"), path });
    ASSERT_TRUE(icotool.waitForFinished()) << "icotool (icoutils) is missing";
    const QString listed = QString::fromUtf8(icotool.readAllStandardOutput());
    EXPECT_TRUE(listed.contains(QStringLiteral("--width=32 --height=32 --bit-depth=4")))
        << listed.toStdString();
    EXPECT_TRUE(listed.contains(QStringLiteral("--width=16 --height=16"))) << listed.toStdString();
    QImageReader reader(path);
    const QImage read = reader.read();
    EXPECT_EQ(read.size(), QSize(32, 32)) << reader.errorString().toStdString();
    // Pixel (3, 0) was set to index (3 + 0) % 16 = 3, so the colour table has to survive in its
    // order too.
    EXPECT_EQ(read.pixel(3, 0), colours[3]);
    // A missing image gives an empty array and an error number instead of half a file.
    EXPECT_EQ(BuildIconFile(QImage(), large, 16, 16, 32, 32, &error), QByteArray());
    EXPECT_EQ(error, 101);
}

// A new feed: "RSS - Info" and "RSS - Control" without "RSS - Files"; the
// channel is read once however often the page is shown; settings start at
// their defaults.
TEST_F(NodeSheets, FeedPages_ANewFeedReadsItsChannelOnceAndStartsAtTheDefaults)
{
    LocalHttpServer server([&](const LocalHttpRequest &) {
        return LocalHttpServer::answer(200, rss("Daily Channel"), "application/rss+xml");
    });
    const QString url = QString::fromLatin1(server.url("/feed"));
    auto scope = respond([&](pf::ui::PropertySheet &sheet) {
        QStringList captions;
        for (int i = 0; i < sheet.GetPageCount(); ++i)
            captions << sheet.GetPage(i)->caption();
        // The page list depends on the node: the new feed has no "RSS - Files" page, while a sheet
        // on an existing feed does.
        EXPECT_EQ(captions,
            (QStringList { QStringLiteral("General"), QStringLiteral("RSS - Info"),
                QStringLiteral("RSS - Control"), QStringLiteral("Attributes") }));
        find<QLineEdit>(*sheet.GetPage(0), 1011)->setText(url);
        auto *info = dynamic_cast<CPPF_RSS_Info *>(sheet.GetPage(1));
        // Showing the page is what starts the download, so the address has to be in the General
        // page's link box before.
        ASSERT_TRUE(info && sheet.SetActivePage(1));
        EXPECT_EQ(info->value(3090)->text(), QStringLiteral("Daily Channel"));
        EXPECT_EQ(info->value(3092)->text(), QStringLiteral("http://example.test/"));
        ASSERT_TRUE(sheet.SetActivePage(2));
        QWidget &control = *sheet.GetPage(2);
        EXPECT_EQ(find<QComboBox>(control, 3087)->currentText(), QStringLiteral("Default"));
        EXPECT_EQ(find<QComboBox>(control, 3088)->currentText(), QStringLiteral("Default"));
        EXPECT_FALSE(find<QCheckBox>(control, 3086)->isChecked());
        // The sign-in box is locked as long as the check box above it is off.
        EXPECT_FALSE(find<QLineEdit>(control, 3084)->isEnabled());
        // Going back to a page already shown must not fetch the channel a second time; the page's
        // own counter and the server's count both stay at 1.
        ASSERT_TRUE(sheet.SetActivePage(1));
        EXPECT_EQ(info->downloads(), 1);
        find<QLineEdit>(*sheet.GetPage(0), 1009)->setText(QStringLiteral("Daily"));
        sheet.PressButton(pf::ui::IDOK);
    });
    ASSERT_EQ(work->CreateNewItem(1, nullptr, {}, {}, {}, {}, 0), 1);
    EXPECT_EQ(server.count("/feed"), 1);
    EXPECT_EQ(work->children().back()->m_wType, 1);
    // The feed starts with the headline the sheet read, new and unread, in
    // its headline file: no second download.
    CSF_Node *feed = CSF_Node::fromData(work->children().back());
    ASSERT_TRUE(feed);
    // The headline came along from the sheet's download, so the feed starts with one unread item
    // without being updated first.
    EXPECT_EQ(feed->m_nUnread, 1u);
    EXPECT_EQ(feed->m_strFeedText, QStringLiteral("Daily Channel"));
    CRSS_Feed written;
    // The file is read back with a separate feed object, so the check sees what was written and
    // not what the node has in memory. ParseFile answers 0 for success.
    ASSERT_EQ(written.ParseFile(feed->GetFeedFilePath(nullptr)), 0);
    ASSERT_EQ(written.m_items.size(), 1u);
    EXPECT_EQ(written.m_items.front()->title(), QStringLiteral("One"));
    // The state takes up only some bits of the flags, so the others are masked off before the
    // comparison.
    EXPECT_EQ(written.m_items.front()->flags & kHeadlineStateMask, pf::u32(kHeadlineNew));
    // Counted again at the end, because making the feed and writing its headline file could have
    // caused another request.
    EXPECT_EQ(server.count("/feed"), 1);
}

TEST_F(NodeSheets, FeedPages_ALinkThatIsNoFeedKeepsTheUserOnTheGeneralPage)
{
    LocalHttpServer server([&](const LocalHttpRequest &) {
        return LocalHttpServer::answer(200, "<html><title>Page</title></html>");
    });
    auto scope = respond([&](pf::ui::PropertySheet &sheet) {
        find<QLineEdit>(*sheet.GetPage(0), 1011)->setText(QString::fromLatin1(server.url("/page")));
        // The page reads the address, finds no feed and refuses to come to the front.
        EXPECT_FALSE(sheet.SetActivePage(1));
        // The return to the General page may take effect after SetActivePage has returned, so it
        // is polled.
        ASSERT_TRUE(vrtest::waitUntil([&] { return sheet.GetActiveIndex() == 0; }));
    });
    work->CreateNewItem(1, nullptr, {}, {}, {}, {}, 0);
    EXPECT_EQ(host->prompts.textIds(), QList<int> { 36006 });
    EXPECT_EQ(host->prompts.last().captionId, 36005);
}

// Sign-in switched on without a password: OK shows "Missing Data !" and the
// sheet stays open on "RSS - Control", also when another page was in front.
TEST_F(NodeSheets, FeedPages_MissingSignInDataKeepTheSheetOpenOnTheControlPage)
{
    CSF_Node *feed = makeChild(work, 1, QStringLiteral("Feed"), QStringLiteral("http://a.test/rss"));
    work->ClearItemList();
    auto scope = respond([&](pf::ui::PropertySheet &sheet) {
        // The pages are found by caption because their positions differ between the kinds of nodes
        // and between new and existing feeds.
        QStringList captions;
        for (int i = 0; i < sheet.GetPageCount(); ++i)
            captions << sheet.GetPage(i)->caption();
        EXPECT_TRUE(captions.contains(QStringLiteral("RSS - Files")));
        const int control = int(captions.indexOf(QStringLiteral("RSS - Control")));
        ASSERT_TRUE(sheet.SetActivePage(control));
        find<QCheckBox>(*sheet.GetPage(control), 3086)->click();
        find<QLineEdit>(*sheet.GetPage(control), 3084)->setText(QStringLiteral("user"));
        // setText does not emit textEdited, which is the signal for typing. It is sent by hand so
        // that the page notices the new user name.
        emit find<QLineEdit>(*sheet.GetPage(control), 3084)->textEdited(QStringLiteral("user"));
        ASSERT_TRUE(sheet.SetActivePage(0));
        sheet.PressButton(pf::ui::IDOK);
        EXPECT_TRUE(sheet.isVisible());
        // The General page was in front when OK was pressed. The refusal has to bring up the page
        // with the missing password, or the user would not see what to fill in.
        EXPECT_EQ(sheet.GetActiveIndex(), control);
        // Files: none yet, so nothing to delete.
        const int files = int(captions.indexOf(QStringLiteral("RSS - Files")));
        ASSERT_TRUE(sheet.SetActivePage(files));
        EXPECT_EQ(find<QLineEdit>(*sheet.GetPage(files), 3135)->text(), QStringLiteral("No local file"));
        EXPECT_EQ(find<QLineEdit>(*sheet.GetPage(files), 3137)->text(), QStringLiteral("No local file"));
        EXPECT_FALSE(find<QPushButton>(*sheet.GetPage(files), 3138)->isEnabled());
    });
    feed->ShowNodeProperties(nullptr, false);
    EXPECT_EQ(host->prompts.textIds(), QList<int> { 35020 });
    // A refused OK stores nothing, and neither does the Cancel after it, so the sign-in stays off
    // on the node.
    EXPECT_EQ(feed->m_bFeedAuth, 0u);
}

// "&Delete local files" asks first; Yes takes both files and the headlines,
// and the feed's open views show it empty; No changes nothing.
TEST_F(NodeSheets, FeedPages_DeletingTheLocalFilesAsksAndEmptiesTheOpenViews)
{
    // The view does nothing except count NavigatePage, the call by which a feed tells an open view
    // to show its content anew.
    struct CountingView final : ILinkNodeView
    {
        void AddItem(const pf::u8 *, bool, bool) override { }
        void UpdateItem(const pf::u8 *, const pf::u8 *) override { }
        void RemoveItem(const pf::u8 *) override { }
        void DeselectAll() override { }
        void NavigatePage() override { ++pagesShown; }
        void EditLabel() override { }
        bool BrowseTo(const pf::u8 *) override { return false; }
        bool OwnsWindow(const QWidget *) const override { return false; }
        int pagesShown = 0;
    };
    for (const int answer : { int(pf::ui::IDNO), int(pf::ui::IDYES) }) {
        const bool yes = answer == pf::ui::IDYES;
        SCOPED_TRACE(yes ? "yes" : "no");
        CSF_Node *feed = makeChild(work, 1, yes ? QStringLiteral("Kept") : QStringLiteral("Asked"),
            QStringLiteral("http://a.test/rss"));
        work->ClearItemList();
        const QString headlines = feed->GetFeedFilePath(nullptr);
        {
            // The block writes a headline file with a separate feed object that is gone before the
            // node loads the file.
            CRSS_Feed stored;
            auto item = std::make_unique<CRSS_Item>();
            item->title() = QStringLiteral("One");
            item->link() = QStringLiteral("http://a.test/1");
            stored.m_items.push_back(std::move(item));
            stored.m_loaded = true;
            ASSERT_EQ(stored.SaveToFile(headlines), 0);
        }
        // The node has to be told that its headline file is there before GetFeed can load it. The
        // size check after it makes sure the deletion has something to remove.
        feed->m_bFeedFileValid = 1;
        ASSERT_TRUE(feed->GetFeed(nullptr, true));
        ASSERT_EQ(feed->m_pFeed->m_items.size(), 1u);
        CountingView view;
        feed->RegisterView(&view);
        host->prompts.clear();
        // The same question is answered differently in the two rounds, and the recorded prompts
        // prove that it was asked exactly once.
        host->prompts.clearAnswers().answer(34020, answer);
        auto scope = respond([&](pf::ui::PropertySheet &sheet) {
            int files = -1;
            for (int i = 0; i < sheet.GetPageCount(); ++i)
                if (sheet.GetPage(i)->caption() == QStringLiteral("RSS - Files"))
                    files = i;
            ASSERT_GE(files, 0);
            ASSERT_TRUE(sheet.SetActivePage(files));
            auto *remove = find<QPushButton>(*sheet.GetPage(files), 3138);
            ASSERT_TRUE(remove->isEnabled());
            EXPECT_EQ(find<QLineEdit>(*sheet.GetPage(files), 3135)->text(), headlines);
            remove->click();
            EXPECT_EQ(find<QLineEdit>(*sheet.GetPage(files), 3135)->text(),
                yes ? QStringLiteral("No local file") : headlines);
            EXPECT_EQ(remove->isEnabled(), !yes);
            // The sheet is cancelled in both rounds. Deleting happens on the click itself, so
            // Cancel does not bring the files back.
            sheet.PressButton(pf::ui::IDCANCEL);
        });
        feed->ShowNodeProperties(nullptr, false);
        EXPECT_EQ(host->prompts.textIds(), QList<int> { 34020 });
        EXPECT_EQ(QFileInfo::exists(headlines), !yes);
        ASSERT_TRUE(feed->m_pFeed);
        // The feed object stays with the node; after Yes it is merely empty. Code that holds the
        // node can go on using it.
        EXPECT_EQ(feed->m_pFeed->m_items.size(), yes ? 0u : 1u);
        EXPECT_EQ(feed->m_nUnread, yes ? 0u : 1u);
        EXPECT_EQ(view.pagesShown, yes ? 1 : 0);
        // The view lives on the stack of this round and has to be taken out of the node's list
        // before it ends.
        feed->UnregisterView(&view);
    }
}

TEST_F(NodeSheets, FeedPages_TheContainerPageStoresTheChannelTheContainerPublishes)
{
    CSF_Node *container = makeChild(work, 2, QStringLiteral("Clips"));
    work->ClearItemList();
    auto scope = respond([&](pf::ui::PropertySheet &sheet) {
        ASSERT_EQ(sheet.GetPage(1)->caption(), QStringLiteral("RSS Container Info"));
        ASSERT_TRUE(sheet.SetActivePage(1));
        find<QLineEdit>(*sheet.GetPage(1), 3119)->setText(QStringLiteral("My clips"));
        find<QLineEdit>(*sheet.GetPage(1), 3122)->setText(QStringLiteral("(c) me"));
        sheet.PressButton(pf::ui::IDOK);
    });
    container->ShowNodeProperties(nullptr, false);
    // The feed pointer belongs to the node and is used under the node's own lock, which is held
    // until the texts have been compared. The mutex is recursive, so GetFeed may lock it again on
    // this thread.
    const QMutexLocker<QRecursiveMutex> lock(&container->m_cs);
    CRSS_Feed *store = container->GetFeed(nullptr, false);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->m_channel.texts[CRSS_Channel::Title], QStringLiteral("My clips"));
    EXPECT_EQ(store->m_channel.texts[CRSS_Channel::Copyright], QStringLiteral("(c) me"));
}

namespace {

// "%PERSONAL%" stands for a folder of the test.
class PersonalResolver final : public IPathResolver
{
public:
    pf::HResult QueryInterface(const pf::Guid &, void **out) override
    {
        *out = nullptr;
        return pf::E_NOINTERFACE;
    }
    pf::u32 AddRef() override { return 2; }
    pf::u32 Release() override { return 1; }
    pf::HResult GetPlaceholderName(int index, QString *name, bool) override
    {
        if (index != 0)
            return pf::E_FAIL;
        *name = QStringLiteral("%PERSONAL%");
        return pf::S_OK;
    }
    // Text without the known placeholder is refused as an invalid argument. A path that expands
    // but gives no item list is a plain failure, so a caller can tell the two apart.
    pf::HResult ParsePath(const QString &text, pf::shell::IdList *list) override
    {
        QString path;
        if (ExpandPath(text, &path, 4096) != pf::S_OK)
            return pf::E_INVALIDARG;
        *list = pf::shell::listFromPath(QFile::encodeName(path));
        return list->isNull() ? pf::E_FAIL : pf::S_OK;
    }
    int GetPlaceholderCount(bool) override { return 1; }
    int IsPlainPath(const QString &text) override { return text.startsWith(u'%') ? 0 : 1; }
    // The placeholder has 10 characters and must match exactly, capitals included. Backslashes
    // after it become slashes, so "%PERSONAL%\\Reports" leads to the folder's "/Reports". Text
    // that does not match gives S_FALSE and no output.
    pf::HResult ExpandPath(const QString &text, QString *out, int) override
    {
        if (!text.startsWith(QStringLiteral("%PERSONAL%")))
            return pf::S_FALSE;
        QString rest = text.mid(10);
        rest.replace(u'\\', u'/');
        *out = folder + rest;
        return pf::S_OK;
    }
    QString folder;
};

} // namespace

// A placeholder path is kept as type 6; a target inside the links tree makes
// a loop; a file is no folder.
TEST_F(NodeSheets, VirtualPage_TheTargetDecidesTheTypeAndRefusesLoopsAndFiles)
{
    PersonalResolver resolver;
    resolver.folder = dir.path();
    // The target has to exist: the sheet looks at what the link leads to before it accepts it.
    QDir(dir.path()).mkpath(QStringLiteral("Reports"));
    LinkModule::current()->g_pPathResolver = &resolver;
    struct Case
    {
        const char *what;
        QString link;
        QList<int> messages;
        bool made;
        pf::u16 type;
    };
    // One row is accepted and three are refused, each with its own message. The refusals come from
    // different checks: a folder of the links tree itself, a file and a pattern.
    const Case cases[] = {
        { "placeholder path", QStringLiteral("%PERSONAL%/Reports"), {}, true, 6 },
        { "inside the links tree", QStringLiteral("Velunor Bookmark"), { 33066 }, false, 0 },
        { "a file", localFile, { 33067 }, false, 0 },
        { "a wildcard", QStringLiteral("/tmp/*"), { 133 }, false, 0 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        host->prompts.clear();
        const std::size_t before = work->children().size();
        auto scope = respond([&](pf::ui::PropertySheet &sheet) {
            EXPECT_EQ(sheet.windowTitle(), QStringLiteral("New Desktop Shortcut (VFolder)"));
            auto *link = find<QLineEdit>(*sheet.GetPage(0), 1011);
            link->setText(c.link);
            // The proposed name follows typing, which setText alone does not report. The name box
            // therefore has to begin with "Link to" after this signal.
            emit link->textEdited(c.link);
            EXPECT_TRUE(
                find<QLineEdit>(*sheet.GetPage(0), 1009)->text().startsWith(QStringLiteral("Link to")));
            find<QLineEdit>(*sheet.GetPage(0), 1009)
                ->setText(QStringLiteral("Shortcut ") + QString::fromLatin1(c.what));
            // The suggestions the typing opened are closed first.
            if (QCompleter *completer = link->completer())
                completer->popup()->hide();
            sheet.PressButton(pf::ui::IDOK);
            EXPECT_EQ(sheet.isVisible(), !c.made) << sheet.button(pf::ui::IDOK)->isEnabled();
        });
        // The item is asked for as a virtual folder in every case; the placeholder in the accepted
        // link turns it into type 6. The link is stored with the placeholder and not expanded.
        EXPECT_EQ(work->CreateNewItem(links::nodeVirtualFolder, nullptr, {}, {}, {}, {}, 0), c.made ? 1 : 2);
        EXPECT_EQ(host->prompts.textIds(), c.messages);
        ASSERT_EQ(work->children().size(), before + (c.made ? 1 : 0));
        if (c.made) {
            EXPECT_EQ(work->children().back()->m_wType, c.type);
            EXPECT_EQ(work->children().back()->m_strLocation, c.link);
        }
    }
    // The resolver is a local variable here, so the module must forget it before this test
    // returns.
    LinkModule::current()->g_pPathResolver = nullptr;
}

// Six characters typed twice are taken; five, or two different entries,
// keep the dialog open with their message.
TEST_F(NodeSheets, EnterNewPassword_TakesOnlyTwoEqualEntriesOfSixCharacters)
{
    struct Case
    {
        QString first, second;
        QList<int> messages;
        bool accepted;
    };
    // "short" is entered twice alike, so the length alone is wrong. "secreT" is long enough and
    // differs in one capital, so the comparison minds the case.
    const Case cases[] = {
        { QStringLiteral("secret"), QStringLiteral("secret"), {}, true },
        { QStringLiteral("short"), QStringLiteral("short"), { 33102 }, false },
        { QStringLiteral("secret"), QStringLiteral("secreT"), { 33101 }, false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.first.toStdString() + "/" + c.second.toStdString());
        host->prompts.clear();
        CEnterPasswordDlg dialog;
        dialog.show();
        find<QLineEdit>(dialog, 1033)->setText(c.first);
        find<QLineEdit>(dialog, 1034)->setText(c.second);
        find<QPushButton>(dialog, pf::ui::IDOK)->click();
        EXPECT_EQ(host->prompts.textIds(), c.messages);
        EXPECT_EQ(dialog.isVisible(), !c.accepted);
        // The password member is filled only when the dialog accepts. After a refusal it stays
        // empty, and a caller cannot pick up a rejected text.
        EXPECT_EQ(dialog.m_strPassword, c.accepted ? c.first : QString());
        if (!c.messages.isEmpty() && c.messages.front() == 33102) {
            // The full text is compared for this one message because it names the minimum length,
            // which has to agree with the rule.
            EXPECT_EQ(
                host->prompts.last().text, QStringLiteral("Password must contain at least 6 characters.\n"));
        }
    }
}

namespace {

bool shoot(QWidget *window, const QString &file)
{
    // A window that does not come up gives false, and the caller's expectation fails instead of
    // taking a picture of an empty screen.
    if (!QTest::qWaitForWindowExposed(window))
        return false;
    window->raise();
    window->activateWindow();
    // Drawn once more after the window manager placed the window.
    QTest::qWait(400); // Fixed wait: the frame and the first paint have no signal to wait for.
    QApplication::processEvents();
    // execute waits for the program and returns its exit code. A program that cannot be started
    // gives a negative value, so only 0 counts as a picture taken.
    return QProcess::execute(
               QStringLiteral("import"), { QStringLiteral("-window"), QStringLiteral("root"), file })
        == 0;
}

} // namespace

// VR_SHOT_DIR=<dir> on a display with a window manager: pictures of the
// whole screen with each sheet shown, taken with `import -window root`.
TEST_F(NodeSheets, Pictures_WhenAsked)
{
    const QString shots = qEnvironmentVariable("VR_SHOT_DIR");
    // Without the variable the test is reported as skipped, so an ordinary run needs neither a
    // window manager nor the external program.
    if (shots.isEmpty())
        GTEST_SKIP() << "VR_SHOT_DIR not set";
    LocalHttpServer server([&](const LocalHttpRequest &r) {
        return LocalHttpServer::answer(
            200, rss(r.path == "/slow" ? "Slow" : "Tech: News / Daily"), "application/rss+xml");
    });
    makeChild(work, 0, QStringLiteral("Reports"), QStringLiteral("http://reports.example.test/"));
    makeChild(work, 0, QStringLiteral("Notes"), localFile);
    CSF_Node *feed = makeChild(work, 1, QStringLiteral("Daily"), QString::fromLatin1(server.url("/feed")));
    feed->m_strComment = QStringLiteral("The news of the day");
    CSF_Node *container = makeChild(work, 2, QStringLiteral("Clips"));
    CSF_Node *shortcut = makeChild(work, 6, QStringLiteral("My Folder"), dir.path());
    // The nodes were added after the folders had their host, and the lists are cleared before the
    // first sheet looks at them.
    library.root()->ClearItemList();
    work->ClearItemList();
    // Brings up a page by its caption and answers false when the sheet has no such page. The
    // blocks below do not look at the answer, so a renamed page would show up as a wrong picture.
    const auto page = [](pf::ui::PropertySheet &sheet, const QString &caption) {
        for (int i = 0; i < sheet.GetPageCount(); ++i)
            if (sheet.GetPage(i)->caption() == caption)
                return sheet.SetActivePage(i);
        return false;
    };
    {
        auto scope = respond([&](pf::ui::PropertySheet &sheet) {
            auto *add = dynamic_cast<CPS_Folder_AF *>(&sheet);
            ASSERT_TRUE(add);
            // The first picture waits for the link check, so that it does not show a sheet that is
            // still locked or half filled.
            ASSERT_TRUE(vrtest::waitUntil([&] { return !add->IsCheckRunning(); }, 10000));
            EXPECT_TRUE(shoot(&sheet, shots + QStringLiteral("/add-location.png")));
            sheet.SetActivePage(add->generalPage());
            EXPECT_TRUE(shoot(&sheet, shots + QStringLiteral("/add-general.png")));
        });
        LinkSheets().runAddSheet(
            work, nullptr, 0, QStringLiteral("Example"), QString::fromLatin1(server.url("/example")), {}, {});
    }
    {
        auto scope = respond([&](pf::ui::PropertySheet &sheet) {
            EXPECT_TRUE(shoot(&sheet, shots + QStringLiteral("/bookmark-general.png")));
            page(sheet, QStringLiteral("Additional"));
            EXPECT_TRUE(shoot(&sheet, shots + QStringLiteral("/bookmark-additional.png")));
        });
        CSF_Node::fromData(work->children().front())->ShowNodeProperties(nullptr, false);
    }
    {
        auto scope = respond([&](pf::ui::PropertySheet &sheet) {
            page(sheet, QStringLiteral("RSS - Info"));
            EXPECT_TRUE(shoot(&sheet, shots + QStringLiteral("/feed-rss-info.png")));
            page(sheet, QStringLiteral("RSS - Control"));
            EXPECT_TRUE(shoot(&sheet, shots + QStringLiteral("/feed-rss-control.png")));
        });
        feed->ShowNodeProperties(nullptr, false);
    }
    {
        auto scope = respond([&](pf::ui::PropertySheet &sheet) {
            page(sheet, QStringLiteral("RSS Container Info"));
            EXPECT_TRUE(shoot(&sheet, shots + QStringLiteral("/container.png")));
        });
        container->ShowNodeProperties(nullptr, false);
    }
    {
        auto scope = respond([&](pf::ui::PropertySheet &sheet) {
            EXPECT_TRUE(shoot(&sheet, shots + QStringLiteral("/virtual-general.png")));
            page(sheet, QStringLiteral("Attributes"));
            EXPECT_TRUE(shoot(&sheet, shots + QStringLiteral("/virtual-attributes.png")));
        });
        shortcut->ShowNodeProperties(nullptr, false);
    }
    {
        auto scope = respond([&](pf::ui::PropertySheet &sheet) {
            EXPECT_TRUE(shoot(&sheet, shots + QStringLiteral("/root-general.png")));
            sheet.SetActivePage(1);
            EXPECT_TRUE(shoot(&sheet, shots + QStringLiteral("/root-contents.png")));
        });
        library.root()->ShowNodeProperties(nullptr, false);
    }
    {
        auto scope = respond([&](pf::ui::PropertySheet &sheet) {
            page(sheet, QStringLiteral("Attributes"));
            EXPECT_TRUE(shoot(&sheet, shots + QStringLiteral("/folder-attributes.png")));
        });
        work->ShowNodeProperties(nullptr, false);
    }
    {
        // The delay is set this late so that the earlier sheets get quick answers. Four seconds
        // are enough for the "Checking Link" dialog to appear and be photographed.
        server.setAnswerDelay(4000);
        auto scope = respond([&](pf::ui::PropertySheet &sheet) {
            auto *folder = dynamic_cast<CPS_Folder_Common *>(&sheet);
            ASSERT_TRUE(folder);
            ASSERT_TRUE(
                vrtest::waitUntil([&] { return folder->waitDialog() && folder->waitDialog()->isVisible(); }));
            EXPECT_TRUE(shoot(folder->waitDialog(), shots + QStringLiteral("/checking-link.png")));
            ASSERT_TRUE(vrtest::waitUntil([&] { return !folder->IsCheckRunning(); }, 20000));
        });
        work->CreateNewItem(0, nullptr, {}, QString::fromLatin1(server.url("/slow")), {}, {}, 0);
    }
    {
        // A chosen icon of the store on the General page.
        pf::image::ImageList large(32, 32, pf::image::ImageList::color32 | pf::image::ImageList::mask, 1, 1);
        pf::image::ImageList small(16, 16, pf::image::ImageList::color32 | pf::image::ImageList::mask, 1, 1);
        QImage big(32, 32, QImage::Format_ARGB32);
        big.fill(Qt::transparent);
        {
            // The painter has its own block because it must have finished with the image before
            // the image is copied and scaled.
            QPainter p(&big);
            p.setBrush(QColor(200, 30, 40));
            p.drawEllipse(2, 2, 28, 28);
        }
        large.replaceIcon(-1, big);
        small.replaceIcon(-1, big.scaled(16, 16, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        // The chooser answers with lists local to this block, so it is removed again before the
        // block ends.
        host->storeIcon = [&](void **l, void **s, pf::Guid *icon, pf::i32 *index) {
            *l = &large;
            *s = &small;
            *icon = pf::Guid::createNew();
            *index = 0;
            return pf::S_OK;
        };
        auto scope = respond([&](pf::ui::PropertySheet &sheet) {
            find<QPushButton>(sheet, 3036)->click();
            EXPECT_TRUE(shoot(&sheet, shots + QStringLiteral("/bookmark-changed-icon.png")));
        });
        CSF_Node::fromData(work->children().front())->ShowNodeProperties(nullptr, false);
        host->storeIcon = {};
    }
    {
        // A channel title in a charset not known here.
        LocalHttpServer odd([&](const LocalHttpRequest &) {
            // The literal is split after the escape for the same reason as the titles of the
            // charset test: the letters that follow would be read as hexadecimal digits.
            return LocalHttpServer::answer(200,
                "<?xml version=\"1.0\" encoding=\"x-velunor-nowhere\"?><rss version=\"2.0\"><channel>"
                "<title>Caf\xE9 \xDC"
                "bersicht</title><link>http://example.test/</link><description>d</description></channel></"
                "rss>",
                "application/rss+xml");
        });
        auto scope = respond([&](pf::ui::PropertySheet &sheet) {
            auto *folder = dynamic_cast<CPS_Folder_Common *>(&sheet);
            ASSERT_TRUE(folder);
            ASSERT_TRUE(vrtest::waitUntil([&] { return !folder->IsCheckRunning(); }, 10000));
            EXPECT_TRUE(shoot(&sheet, shots + QStringLiteral("/unknown-charset-general.png")));
            page(sheet, QStringLiteral("RSS - Info"));
            EXPECT_TRUE(shoot(&sheet, shots + QStringLiteral("/unknown-charset-rss-info.png")));
        });
        work->CreateNewItem(0, nullptr, {}, QString::fromLatin1(odd.url("/odd")), {}, {}, 0);
    }
    // This dialog is only shown and not run, so it needs no responder.
    CEnterPasswordDlg password;
    password.show();
    EXPECT_TRUE(shoot(&password, shots + QStringLiteral("/enter-new-password.png")));
}

// Cancel in "Checking Link" with a short grace: the sheet goes on before the
// slow site answers, keeps the bookmark as typed, and the answer that comes
// after the sheet is gone touches nothing.
TEST_F(NodeSheets, LinkCheck_CancelLetsTheSheetGoOnBeforeTheSiteAnswers)
{
    LocalHttpServer server([&](const LocalHttpRequest &) {
        return LocalHttpServer::answer(200, rss("Late"), "application/rss+xml");
    });
    server.setAnswerDelay(4000);
    const QString url = QString::fromLatin1(server.url("/late"));
    QElapsedTimer clock;
    clock.start();
    qint64 letGoAt = 0;
    auto scope = respond([&](pf::ui::PropertySheet &sheet) {
        auto *folder = dynamic_cast<CPS_Folder_Common *>(&sheet);
        ASSERT_TRUE(folder);
        // Both times are shortened before the check gets far: the dialog appears after about 500
        // ms, and after Cancel the sheet waits at most about a second for the worker. The sheet
        // should thus be free at about 1500 ms, long before the answer at 4000.
        folder->m_nShowDelay = 500;
        folder->m_nKillGrace = 1000;
        ASSERT_TRUE(
            vrtest::waitUntil([&] { return folder->waitDialog() && folder->waitDialog()->isVisible(); }));
        find<QPushButton>(*folder->waitDialog(), pf::ui::IDCANCEL)->click();
        ASSERT_TRUE(vrtest::waitUntil([&] { return !folder->IsCheckRunning(); }));
        // The moment is kept in a variable of the test, since the clock goes on while the sheet
        // closes.
        letGoAt = clock.elapsed();
        EXPECT_TRUE(sheet.isEnabled());
        EXPECT_EQ(folder->GetNodeType(), 0);
        EXPECT_TRUE(find<QLineEdit>(*sheet.GetPage(0), 1009)->text().isEmpty());
    });
    work->CreateNewItem(0, nullptr, {}, url, {}, {}, 0);
    // Let go before the site answered; the answer comes to no sheet.
    EXPECT_LT(letGoAt, 3500);
    // The test stays alive past the server's delay, so that the late answer really arrives while
    // its effects can still be seen.
    ASSERT_TRUE(vrtest::waitUntil([&] { return clock.elapsed() > 4500; }, 10000));
    EXPECT_TRUE(host->prompts.textIds().isEmpty());
    // The sheet was cancelled after the check, so neither the cancelled check nor the late answer
    // may leave an item in the folder.
    EXPECT_TRUE(work->children().empty());
}

// A type-3 location made on Windows names no target here: the sheet opens
// with an empty link and OK disabled; Cancel keeps the node.
TEST_F(NodeSheets, BadInput_AWindowsItemListOpensTheVirtualSheetWithAnEmptyLink)
{
    CSF_Node *node = makeChild(work, links::nodeVirtualFolder, QStringLiteral("From Windows"),
        QStringLiteral("\\\\T\\@\\@\\@\\@\\@\\@\\@\\@\\@\\@\\@\\@\\@\\@\\@\\@\\@\\@\\@\\@"));
    // The text is read back from the node, so the later comparison does not depend on how the node
    // took the literal.
    const QString stored = node->m_strLocation;
    work->ClearItemList();
    bool seen = false;
    auto scope = respond([&](pf::ui::PropertySheet &sheet) {
        seen = true;
        EXPECT_TRUE(find<QLineEdit>(*sheet.GetPage(0), 1011)->text().isEmpty());
        // An empty link is no target, so there is nothing OK could store. This keeps a careless OK
        // from overwriting a location that cannot be shown here.
        EXPECT_FALSE(sheet.button(pf::ui::IDOK)->isEnabled());
        sheet.PressButton(pf::ui::IDCANCEL);
    });
    node->ShowNodeProperties(nullptr, false);
    EXPECT_TRUE(seen);
    EXPECT_EQ(node->m_strLocation, stored);
}

// Check Link on a feed while the type is "Bookmark" switches to "RSS Feed"
// without asking; Get Name from Link asks first, and takes the channel's
// name whatever the answer.
TEST_F(NodeSheets, LinkTools_CheckLinkSwitchesTheTypeAndGetNameAsksFirst)
{
    LocalHttpServer server([&](const LocalHttpRequest &) {
        return LocalHttpServer::answer(200, rss("Tools: Channel"), "application/rss+xml");
    });
    const QString url = QString::fromLatin1(server.url("/feed"));
    auto scope = respond([&](pf::ui::PropertySheet &sheet) {
        QWidget &general = *sheet.GetPage(0);
        auto *type = find<QComboBox>(general, 3034);
        find<QLineEdit>(general, 1011)->setText(url);
        find<QToolButton>(general, CPPF_GeneralCommon::ID_CHECK_LINK)->click();
        // The one message is the result of the check; no question comes before the type is
        // switched.
        EXPECT_EQ(host->prompts.textIds(), QList<int> { 34000 });
        EXPECT_EQ(type->currentText(), QStringLiteral("RSS Feed"));
        EXPECT_EQ(find<QLineEdit>(general, 1009)->text(), QStringLiteral("Tools- Channel"));
        type->setCurrentIndex(0);
        // The type is set back to a bookmark with the signal a user's choice would send, so that
        // the second tool starts from the same state as the first.
        emit type->activated(0);
        find<QLineEdit>(general, 1009)->setText(QStringLiteral("Mine"));
        host->prompts.clear();
        find<QToolButton>(general, CPPF_GeneralCommon::ID_NAME_FROM_LINK)->click();
        EXPECT_EQ(host->prompts.textIds(), QList<int> { 35023 });
        EXPECT_EQ(type->currentText(), QStringLiteral("Bookmark")); // answered No
        // The name "Mine" is replaced although the question about the type was declined, so the
        // answer concerns the type alone.
        EXPECT_EQ(find<QLineEdit>(general, 1009)->text(), QStringLiteral("Tools- Channel"));
        host->prompts.clear();
        find<QLineEdit>(general, 1011)->clear();
        // A disabled button ignores click(). It is enabled by hand so that the check itself is
        // seen to refuse the empty link with message 35002.
        find<QToolButton>(general, CPPF_GeneralCommon::ID_CHECK_LINK)->setEnabled(true);
        find<QToolButton>(general, CPPF_GeneralCommon::ID_CHECK_LINK)->click();
        EXPECT_EQ(host->prompts.textIds(), QList<int> { 35002 });
    });
    work->CreateNewItem(0, nullptr, {}, {}, {}, {}, 0);
}

// A feed cut off after its title, or whole but not well-formed, passes the
// probe's first look: Check Link reads it whole and says it is not valid and
// why; "RSS - Info" gives the same reason.
TEST_F(NodeSheets, LinkCheck_ACutOrBrokenFeedIsNotValidAndTheBoxSaysWhy)
{
    // The spaces make the full feed far longer than the 200 bytes sent. The channel title ends
    // before byte 100, so a look at the start finds a proper feed.
    const QByteArray whole = rss("Cut: Channel") + QByteArray(20000, ' ');
    LocalHttpServer server([&](const LocalHttpRequest &r) {
        // Without the closing item tag the channel's end meets an open item. The document arrives
        // complete but is not well-formed.
        if (r.path == "/broken")
            return LocalHttpServer::answer(200, rss("Broken").replace("</item>", ""), "application/rss+xml");
        // The answer is written by hand because its length has to be wrong: it announces the full
        // size, sends 200 bytes and closes the connection, which is how the reader can tell that
        // the feed was cut off.
        return QByteArray("HTTP/1.1 200 X\r\nContent-Type: application/rss+xml\r\nContent-Length: ")
            + QByteArray::number(whole.size()) + "\r\nConnection: close\r\n\r\n" + whole.left(200);
    });
    struct Case
    {
        const char *path;
        const char *reason;
    };
    const Case cases[] = {
        { "/cut", "The feed was cut off before its end" },
        { "/broken", "The feed is not a well-formed XML document: End tag" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        const QString url = QString::fromLatin1(server.url(c.path));
        auto scope = respond([&](pf::ui::PropertySheet &sheet) {
            QWidget &general = *sheet.GetPage(0);
            auto *type = find<QComboBox>(general, 3034);
            find<QLineEdit>(general, 1011)->setText(url);
            host->prompts.clear();
            find<QToolButton>(general, CPPF_GeneralCommon::ID_CHECK_LINK)->click();
            ASSERT_EQ(host->prompts.textIds(), QList<int> { 36006 });
            const QString text = host->prompts.last().text;
            EXPECT_TRUE(text.startsWith(QStringLiteral("Specified link is not valid RSS Feed Link!")))
                << text.toStdString();
            // The reason is looked for inside the text and not compared as a whole, as further
            // details may follow it.
            EXPECT_TRUE(text.contains(QString::fromLatin1(c.reason))) << text.toStdString();
            EXPECT_EQ(type->currentText(), QStringLiteral("Bookmark"));
            sheet.PressButton(pf::ui::IDCANCEL);
        });
        work->CreateNewItem(0, nullptr, {}, {}, {}, {}, 0);
        // The feed sheet's "RSS - Info" page tells the same.
        auto info = respond([&](pf::ui::PropertySheet &sheet) {
            // This responder was set up while the first one still exists, so the newest scope has
            // to be the one that is asked. The first would press Check Link again.
            find<QLineEdit>(*sheet.GetPage(0), 1011)->setText(url);
            host->prompts.clear();
            EXPECT_FALSE(sheet.SetActivePage(1));
            ASSERT_EQ(host->prompts.textIds(), QList<int> { 36006 });
            EXPECT_TRUE(host->prompts.last().text.contains(QString::fromLatin1(c.reason)))
                << host->prompts.last().text.toStdString();
            // The refused page gives way to the General page, possibly a little later, so the
            // index is polled before Cancel.
            ASSERT_TRUE(vrtest::waitUntil([&] { return sheet.GetActiveIndex() == 0; }));
            sheet.PressButton(pf::ui::IDCANCEL);
        });
        work->CreateNewItem(1, nullptr, {}, {}, {}, {}, 0);
    }
}

// Ctrl+T on the General page runs Check Link as its button does.
TEST_F(NodeSheets, LinkTools_TheirKeysRunThemOnTheGeneralPage)
{
    LocalHttpServer server([&](const LocalHttpRequest &) {
        return LocalHttpServer::answer(200, rss("Keyed"), "application/rss+xml");
    });
    auto scope = respond([&](pf::ui::PropertySheet &sheet) {
        QWidget &general = *sheet.GetPage(0);
        auto *link = find<QLineEdit>(general, 1011);
        link->setText(QString::fromLatin1(server.url("/feed")));
        sheet.activateWindow();
        link->setFocus();
        // The key goes to the link box, so the test waits until the box really has the focus. The
        // shortcut has to work from inside a text field.
        ASSERT_TRUE(vrtest::waitUntil([&] { return link->hasFocus(); }));
        QTest::keyClick(link, Qt::Key_T, Qt::ControlModifier);
        EXPECT_EQ(host->prompts.textIds(), QList<int> { 34000 });
    });
    work->CreateNewItem(0, nullptr, {}, {}, {}, {}, 0);
}

namespace {

// A playback folder over a recording the real recorder service wrapped, and
// its sheet run with that service.
class PlaybackSheet : public NodeSheets
{
protected:
    void SetUp() override
    {
        NodeSheets::SetUp();
        // The service gets the prompts and windows of this fixture, which are declared before it
        // and so are destroyed after it.
        service = pf::ComPtr<IRecorderService>(new CRecorderService(recorderPrompts, windows));
        // A node of type 7 has to be created as the playback class. If makeChild returned another
        // class, the cast would give null and the ASSERT would stop the test.
        play = dynamic_cast<CSF_Play *>(
            makeChild(work, 7, QStringLiteral("Bank"), QStringLiteral("http://127.0.0.1:1/login")));
        ASSERT_TRUE(play);
        work->ClearItemList();
    }
    // A recording with a single navigation is written as an archive and wrapped by the service,
    // giving the same kind of block a folder stores. A null password leaves it unprotected.
    QByteArray wrap(const char *password)
    {
        RecordedActionList list;
        CRecordedAction nav;
        nav.kind = action_kind::Navigate;
        nav.text = "http://127.0.0.1:1/login";
        list.actions = { nav };
        auto plain = pf::createMemoryStream(recording_archive::write(list));
        auto out = pf::createMemoryStream();
        EXPECT_TRUE(pf::succeeded(service->WrapRecording(plain.get(), out.get(), password)));
        return pf::memoryStreamBytes(out.get());
    }
    // Reads a signed little-endian number from the block. A block too short for it gives -1
    // instead of a read past its end. The tests use offset 12 for the protection and 16 for the
    // replay mode.
    static int word(const QByteArray &block, int offset)
    {
        return block.size() >= offset + 4 ? qFromLittleEndian<qint32>(block.constData() + offset) : -1;
    }
    // Whether the stored block opens under the password (null: unprotected).
    bool opens(const char *password) const
    {
        // The stored block is only read; the unwrapped bytes go to a stream that is thrown away.
        auto in = pf::createMemoryStream(play->m_pData);
        auto out = pf::createMemoryStream();
        return pf::succeeded(service->UnwrapRecording(in.get(), out.get(), password));
    }
    bool run(Act act)
    {
        // The scope is created before the sheet and lives until ShowForItem has returned. The
        // result says whether the sheet could be opened, not whether OK was pressed: the cancelled
        // runs below expect true too.
        auto scope = respond(std::move(act));
        CPS_Folder_Play sheet(play, LoadResString(32975), nullptr);
        return sheet.ShowForItem(service.get());
    }

    RecordingPrompts recorderPrompts;
    TestRecorderWindows windows;
    pf::ComPtr<IRecorderService> service;
    CSF_Play *play = nullptr;
};

// The new password dialog answered with `password` twice.
pf::ui::ModalResponderScope typeNewPassword(const QString &password)
{
    // The password is captured by value, so the scope can outlive the text it was given. Another
    // kind of dialog is answered with IDCANCEL.
    return pf::ui::ModalResponderScope([password](const pf::ui::ModalRequest &r) {
        auto *dialog = dynamic_cast<CEnterPasswordDlg *>(r.dialog);
        if (!dialog)
            return int(pf::ui::IDCANCEL);
        dialog->findChild<QLineEdit *>(QStringLiteral("1033"))->setText(password);
        dialog->findChild<QLineEdit *>(QStringLiteral("1034"))->setText(password);
        dialog->accept();
        return dialog->result();
    });
}

} // namespace

// The General page shows the folder with its one type; OK stores the edit,
// the chosen replay mode and the recording as the recorder rewrote it.
TEST_F(PlaybackSheet, OkStoresTheEditAndTheChosenModeInTheRecordedBlock)
{
    play->m_pData = wrap(nullptr);
    play->m_strScript = QStringLiteral("javascript:go()");
    ASSERT_EQ(word(play->m_pData, 12), 0);
    EXPECT_TRUE(run([&](pf::ui::PropertySheet &sheet) {
        EXPECT_EQ(sheet.windowTitle(), QStringLiteral("Bank Properties"));
        QStringList captions;
        for (int i = 0; i < sheet.GetPageCount(); ++i)
            captions << sheet.GetPage(i)->caption();
        EXPECT_EQ(captions, (QStringList { "General", "Attributes", "Playback" }));
        // A playback folder cannot be turned into another type, so the combo holds a single entry
        // and is locked.
        auto *type = find<QComboBox>(sheet, 3034);
        EXPECT_FALSE(type->isEnabled());
        EXPECT_EQ(type->count(), 1);
        EXPECT_EQ(type->currentText(), QStringLiteral("Playback Folder"));
        EXPECT_EQ(find<QLineEdit>(sheet, 1011)->text(), QStringLiteral("http://127.0.0.1:1/login"));
        find<QLineEdit>(sheet, 1009)->setText(QStringLiteral("My Bank"));
        find<QLineEdit>(sheet, 1014)->setText(QStringLiteral("Sign in"));
        sheet.SetActivePage(2);
        // Visible replay is what a freshly wrapped recording starts with. Choosing silent below is
        // therefore a real change that can be found in the block.
        EXPECT_TRUE(find<QRadioButton>(*sheet.GetPage(2), CPPF_Playback_Mode::ID_VISIBLE)->isChecked());
        EXPECT_EQ(find<QLabel>(*sheet.GetPage(2), CPPF_Playback_Mode::ID_STATUS)->text(),
            QStringLiteral("Playback data are not encrypted"));
        EXPECT_FALSE(
            find<QPushButton>(*sheet.GetPage(2), CPPF_Playback_Mode::ID_REMOVE_PASSWORD)->isEnabled());
        find<QRadioButton>(*sheet.GetPage(2), CPPF_Playback_Mode::ID_SILENT)->setChecked(true);
        sheet.PressButton(pf::ui::IDOK);
        EXPECT_FALSE(sheet.isVisible());
    }));
    EXPECT_EQ(play->m_strName, QStringLiteral("My Bank"));
    EXPECT_EQ(play->m_strTitle, QStringLiteral("Sign in"));
    // The script was set on the node and not edited on the sheet; OK must write it back as it was.
    EXPECT_EQ(play->m_strScript, QStringLiteral("javascript:go()"));
    EXPECT_EQ(word(play->m_pData, 16), CPS_Folder_Play::kModeSilent);
    EXPECT_EQ(word(play->m_pData, 12), CPS_Folder_Play::kProtectionNone);
    // The block was rewritten to change the mode. Opening it again proves that the recording
    // inside survived and is still unprotected.
    EXPECT_TRUE(opens(nullptr));
    // A stored silent mode shows as silent the next time.
    EXPECT_TRUE(run([&](pf::ui::PropertySheet &sheet) {
        sheet.SetActivePage(2);
        EXPECT_TRUE(find<QRadioButton>(*sheet.GetPage(2), CPPF_Playback_Mode::ID_SILENT)->isChecked());
    }));
}

// Set Password keeps the recording under the new password; a protected
// recording opens its sheet only with its password, and Remove Password
// stores it plain again.
TEST_F(PlaybackSheet, PasswordsProtectAndUnprotectTheRecording)
{
    play->m_pData = wrap(nullptr);
    EXPECT_TRUE(run([&](pf::ui::PropertySheet &sheet) {
        sheet.SetActivePage(2);
        auto *change = find<QPushButton>(*sheet.GetPage(2), CPPF_Playback_Mode::ID_CHANGE_PASSWORD);
        EXPECT_EQ(change->text(), QStringLiteral("Set &Password"));
        {
            // The inner responder answers the password dialog. It has its own block so that it is
            // gone again before the sheet goes on.
            auto typing = typeNewPassword(QStringLiteral("secret1"));
            change->click();
        }
        // Button, status and Remove Password change as soon as the dialog is accepted, but the
        // folder's own data are compared after OK.
        EXPECT_EQ(change->text(), QStringLiteral("Change &Password"));
        EXPECT_EQ(find<QLabel>(*sheet.GetPage(2), CPPF_Playback_Mode::ID_STATUS)->text(),
            QStringLiteral("Playback data are encrypted"));
        EXPECT_TRUE(
            find<QPushButton>(*sheet.GetPage(2), CPPF_Playback_Mode::ID_REMOVE_PASSWORD)->isEnabled());
        sheet.PressButton(pf::ui::IDOK);
    }));
    EXPECT_EQ(word(play->m_pData, 12), CPS_Folder_Play::kProtectionPassword);
    EXPECT_TRUE(opens("secret1"));
    // Opening with the right password is not enough: a different one has to fail, or the block
    // would not be protected at all.
    EXPECT_FALSE(opens("secret2"));

    struct Case
    {
        std::optional<QByteArray> entered;
        bool shown;
        QList<int> messages;
    };
    // A cancelled password question and a wrong password end alike, with message 33098 and no
    // sheet. The right one opens it without a message.
    const Case cases[] = {
        { std::nullopt, false, { 33098 } },
        { QByteArray("wrong12"), false, { 33098 } },
        { QByteArray("secret1"), true, {} },
    };
    const QByteArray stored = play->m_pData;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.entered.value_or("<cancelled>").toStdString());
        host->prompts.clear();
        // The recorder asks for the password through its windows object, which gives the prepared
        // answer. An empty optional stands for a cancelled question.
        windows.passwords = { c.entered };
        bool shown = false;
        EXPECT_EQ(run([&](pf::ui::PropertySheet &) { shown = true; }), c.shown);
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(host->prompts.textIds(), c.messages);
        // Opening, failing to open and cancelling leave the block the same byte for byte, so it is
        // not wrapped anew without an OK.
        EXPECT_EQ(play->m_pData, stored);
    }

    // Removing the password is confirmed by a question, answered with Yes. The second prepared
    // answer opens the sheet itself, as the recording is still protected.
    host->prompts.answer(33103, pf::ui::IDYES);
    windows.passwords = { QByteArray("secret1") };
    EXPECT_TRUE(run([&](pf::ui::PropertySheet &sheet) {
        sheet.SetActivePage(2);
        find<QPushButton>(*sheet.GetPage(2), CPPF_Playback_Mode::ID_REMOVE_PASSWORD)->click();
        EXPECT_EQ(find<QLabel>(*sheet.GetPage(2), CPPF_Playback_Mode::ID_STATUS)->text(),
            QStringLiteral("Playback data are not encrypted"));
        sheet.PressButton(pf::ui::IDOK);
    }));
    EXPECT_EQ(word(play->m_pData, 12), CPS_Folder_Play::kProtectionNone);
    // With a null password the block opens again, so the protection was really taken off and not
    // just marked as removed in its header.
    EXPECT_TRUE(opens(nullptr));
}

// A name with a slash is refused and nothing is written; Cancel after edits
// changes nothing either.
TEST_F(PlaybackSheet, RefusedNamesAndCancelLeaveTheFolderAsItWas)
{
    play->m_pData = wrap(nullptr);
    const QByteArray stored = play->m_pData;
    EXPECT_TRUE(run([&](pf::ui::PropertySheet &sheet) {
        find<QLineEdit>(sheet, 1009)->setText(QStringLiteral("Bank/Home"));
        // The Playback page is in front and has an unsaved change when OK is pressed, so the
        // refusal has to lead back to the General page with the bad name.
        sheet.SetActivePage(2);
        find<QRadioButton>(*sheet.GetPage(2), CPPF_Playback_Mode::ID_SILENT)->setChecked(true);
        sheet.PressButton(pf::ui::IDOK);
        EXPECT_TRUE(sheet.isVisible());
        EXPECT_EQ(host->prompts.textIds(), QList<int> { 116 });
        EXPECT_EQ(sheet.GetActivePage()->caption(), QStringLiteral("General"));
        sheet.PressButton(pf::ui::IDCANCEL);
    }));
    EXPECT_EQ(play->m_strName, QStringLiteral("Bank"));
    // The silent mode was chosen before the refused OK. The unchanged block shows that the name is
    // checked before anything is written to the recording.
    EXPECT_EQ(play->m_pData, stored);
}

// Bad input: a damaged recorded block, or no recorder at all (the host lends
// no previewer here), opens nothing and keeps the folder.
TEST_F(PlaybackSheet, ADamagedBlockOrNoRecorderOpensNothing)
{
    // Two bytes are too few for the numbers kept at offsets 12 and 16. Such a block has to be
    // refused with message 120 and stay as it is.
    play->m_pData = QByteArray("\x01\x02", 2);
    bool shown = false;
    EXPECT_FALSE(run([&](pf::ui::PropertySheet &) { shown = true; }));
    EXPECT_FALSE(shown);
    EXPECT_EQ(host->prompts.textIds(), QList<int> { 120 });
    EXPECT_EQ(play->m_pData, QByteArray("\x01\x02", 2));
    host->prompts.clear();
    play->m_pData = wrap(nullptr);
    auto scope = respond([&](pf::ui::PropertySheet &) { shown = true; });
    // This goes through the node's own way of opening its sheet, which has to get a recorder by
    // itself. It finds none and gives up without a message, unlike the damaged block.
    play->ShowNodeProperties(nullptr, false);
    EXPECT_FALSE(shown);
    EXPECT_EQ(play->m_strName, QStringLiteral("Bank"));
    EXPECT_TRUE(host->prompts.textIds().isEmpty());
}

// VR_SHOT_DIR=<dir> on a display with a window manager: the playback
// folder's two pages.
TEST_F(PlaybackSheet, Pictures_WhenAsked)
{
    const QString shots = qEnvironmentVariable("VR_SHOT_DIR");
    if (shots.isEmpty())
        GTEST_SKIP() << "VR_SHOT_DIR not set";
    // The folder needs a valid recording, or its sheet would not open and there would be nothing
    // to photograph.
    play->m_pData = wrap(nullptr);
    play->m_strComment = QStringLiteral("The bank's sign-in");
    EXPECT_TRUE(run([&](pf::ui::PropertySheet &sheet) {
        EXPECT_TRUE(shoot(&sheet, shots + QStringLiteral("/playback-general.png")));
        sheet.SetActivePage(2);
        EXPECT_TRUE(shoot(&sheet, shots + QStringLiteral("/playback-mode.png")));
    }));
}
