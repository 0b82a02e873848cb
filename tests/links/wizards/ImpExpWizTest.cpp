// The import/export wizard over the real links tree in a desktop file: the
// quick favourites import (its two pages, the import on the worker, the
// unique name, the finish page's end and Cancel while it runs) from
// favourites that python's configparser wrote; the file roads through the
// action, folder-tree and file pages (a folder exported to a links file and
// to OPML, read back by xmllint and python and imported again; the pages'
// leave checks; Next and Back); and the root's operations that open it.
// VR_SHOT_DIR=<dir> saves pictures of the pages.

#include "tests/links/core/FolderTestSupport.h"
#include "tests/links/views/LinksNamespace.h"
#include "tests/support/GTestQt.h"
#include "tests/support/RefusedPort.h"
#include "tests/support/Screenshots.h"
#include "tests/support/TestFiles.h"
#include "tests/support/WaitFor.h"

#include "links/wizards/FavoritesTree.h"
#include "links/wizards/ImpExpPages.h"
#include "links/wizards/PS_AccountWiz.h"
#include "links/wizards/PS_Folder_ImpExp.h"

#include "desktop/controls/password/CtrlPasswordEdit.h"
#include "interfaces/ILinkFolder.h"
#include "interfaces/ILinkItemAccess.h"
#include "links/cipher/PasswordCipher.h"
#include "links/core/ILinkFeedChoices.h"
#include "links/core/LinkModule.h"
#include "links/core/LinksExchange.h"
#include "links/core/NodeTypes.h"
#include "links/core/ui/ProgressDlg.h"
#include "links/feeds/FeedPrompts.h"
#include "links/feeds/RSS_Feed.h"
#include "links/feeds/XmlRpc.h"
#include "links/views/SV_View.h"
#include "links/views/SheetControls.h"
#include "links/views/ShellTreeCtrl.h"
#include "links/wizards/FileDialogs.h"
#include "links/wizards/LinkWizards.h"
#include "links/wizards/MessageDlg.h"
#include "links/wizards/core/ServiceAccount.h"
#include "links/wizards/core/ServiceCategories.h"
#include "platform/crypto/DataProtection.h"
#include "platform/registry/Registry.h"
#include "platform/registry/RegistryKey.h"
#include "platform/shell/IContextMenu.h"
#include "platform/shell/IEnumIDList.h"
#include "platform/ui/ModalResponder.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QShortcut>
#include <QTcpServer>
#include <QToolButton>
#include <QTreeWidget>
#include <QWindow>

using namespace linktest;

namespace {

using Wiz = CPS_Folder_ImpExp;
// The checks compare wizButtons() with a whole mask, so equality with this value means Finish is
// offered and neither Back nor Next is.
constexpr unsigned kFinish = CWP_PropertySheetEx::PSWIZB_FINISH;

// Gives each test its own temporary directory, desktop file and links tree, and the small steps a
// user would take in the wizard. The helpers look controls up on the active page, so a test has to
// be on the right page before it calls one of them.
class ImpExpWizard : public testing::Test
{
protected:
    // A fatal failure in here makes gtest skip the test body, but TearDown still runs. The ASSERT
    // lines end only this function.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The fixture keeps the reference in file and hands the host the bare pointer, so file has
        // to outlive the host.
        file = createDesktopFile(dir.filePath(QStringLiteral("Desktop.vrd")));
        host = std::make_unique<DesktopHost>(file.get());
        ASSERT_EQ(library.root()->AttachHost(host.get(), linkfolder::hostOpmlExport), pf::S_OK);
        library.root()->Initialize(LinksRootIdList().data());
        // The name the import would take: it gets a unique one.
        makeChild(library.root(), 0, QStringLiteral("Favorites"));
        // The list is dropped after the node is made and before anything walks the root, so the
        // next walk starts from the children as they now are. makeTree and makeContainer end the
        // same way.
        library.root()->ClearItemList();
        // Only the path is set here. The folder does not exist until writeFavorites makes it, and
        // its last part, "Favs", is what the favourites tree later shows as its top row.
        favorites = dir.filePath(QStringLiteral("Favs"));
    }
    // The root is detached before the host is destroyed. The other order would leave the root
    // attached to a host that is gone.
    void TearDown() override
    {
        library.root()->AttachHost(nullptr, 0);
        host.reset();
    }

    // ".url" files as python's configparser writes them: count links in
    // "News" and one at the top.
    void writeFavorites(int count) const
    {
        // Setting optionxform to str keeps the key as "URL", which configparser would otherwise
        // write in lower case. It also writes blanks around the equals sign, so the reader has to
        // accept them. The four-digit numbers make the order by name equal the order by number: a
        // count of 3 gives Site 0000, Site 0001 and Site 0002.
        static const char script[] = R"(
import configparser, os, sys
top, count = sys.argv[1], int(sys.argv[2])
os.makedirs(os.path.join(top, 'News'), exist_ok=True)
def url(path, link):
    c = configparser.ConfigParser()
    c.optionxform = str
    c['InternetShortcut'] = {'URL': link}
    with open(path, 'w') as f:
        c.write(f)
url(os.path.join(top, 'Home Page.url'), 'http://127.0.0.1/Home')
for i in range(count):
    url(os.path.join(top, 'News', 'Site %04d.url' % i), 'http://127.0.0.1/Site/%d' % i)
)";
        QByteArray out, err;
        // With -c, python puts "-c" in argv[0], so the folder arrives as argv[1] and the count as
        // argv[2]. A failure here returns from this helper only, so the test goes on and fails at
        // its next check.
        ASSERT_EQ(
            vrtest::runTool(QStringLiteral("/usr/bin/python3"),
                { QStringLiteral("-c"), QString::fromLatin1(script), favorites, QString::number(count) },
                &out, &err),
            0)
            << err.toStdString();
    }
    static void shot(Wiz &wiz, const char *name) { vrtest::saveScreenshot(wiz, QLatin1String(name)); }
    // Controls carry their numeric id as object name. The result is null when there is no such
    // child or when it has another type. Several ids, such as 3004, 3054 and 3057, are asked for
    // on more than one page, so callers search from the active page unless the control belongs to
    // the wizard's frame.
    template <typename T> static T *control(QWidget &w, int id)
    {
        return w.findChild<T *>(QString::number(id));
    }
    // Null when the node has no child of that name, which the cancel tests rely on to show that
    // nothing came in.
    NodeData *child(NodeData *node, const QString &name) const { return node->FindChildByName(name); }

    // "Work" with two links (one address in mixed case) and a sub-folder
    // holding a third; "Into" empty.
    void makeTree()
    {
        // Links and folders are made with the same node type here; a link is a node that was given
        // an address. "Sub" and "Into" have none and serve as folders.
        work = makeChild(library.root(), links::nodeLinkFolder, QStringLiteral("Work"));
        makeChild(
            work, links::nodeLinkFolder, QStringLiteral("Docs"), QStringLiteral("http://127.0.0.1/Docs"));
        // The capitals in the path would be lost if any step of an export or import changed the
        // address to lower case.
        makeChild(work, links::nodeLinkFolder, QStringLiteral("Case"),
            QStringLiteral("http://127.0.0.1/MiXeD/Path"));
        CSF_Node *sub = makeChild(work, links::nodeLinkFolder, QStringLiteral("Sub"));
        makeChild(
            sub, links::nodeLinkFolder, QStringLiteral("Deep"), QStringLiteral("http://127.0.0.1/Deep"));
        into = makeChild(library.root(), links::nodeLinkFolder, QStringLiteral("Into"));
        library.root()->ClearItemList();
        // This directory is kept outside the fixture, so it would otherwise still be the one an
        // earlier test left. With it set, the file name the to-file page proposes lies in this
        // test's own directory.
        ImpExpLastDirectory() = dir.path();
    }
    // The names the root's enumeration gives.
    QStringList rootItems() const
    {
        // The enumerator is handed out through the pointer and belongs to the caller, hence the
        // Release after the walk.
        pf::shell::IEnumIDList *walk = nullptr;
        QStringList listed;
        // A failed enumeration gives an empty list, which a caller's comparison then reports as a
        // difference.
        if (library.root()->EnumObjects(nullptr, 0, &walk) != pf::S_OK || !walk)
            return listed;
        for (pf::shell::IdList item; walk->Next(&item) == pf::S_OK;)
            listed << GetItemName(item.data());
        walk->Release();
        return listed;
    }
    // Asked for anew each time, because a press of Next, Back or Finish can change which page it
    // is.
    static WizardPage *active(Wiz &wiz) { return wiz.GetActivePage(); }
    static bool on(Wiz &wiz, ImpExpPage kind) { return wiz.GetActivePage() == wiz.page(kind); }
    // This just presses the button. The page's own check may refuse to let go, so tests follow it
    // with on() to see where the wizard stands.
    static void next(Wiz &wiz) { wiz.PressButton(CWP_PropertySheetEx::ID_WIZNEXT); }
    static void back(Wiz &wiz) { wiz.PressButton(CWP_PropertySheetEx::ID_WIZBACK); }
    static void chooseAction(Wiz &wiz, const QString &text)
    {
        // Making a row current is what sets the wizard's action, as exportWork checks through
        // m_nAction. The text must match in full, since some of the entries differ by one word,
        // such as "Export To File" and "Export To OPML File".
        auto *list = control<QListWidget>(*active(wiz), 3053);
        ASSERT_TRUE(list);
        const QList<QListWidgetItem *> rows = list->findItems(text, Qt::MatchExactly);
        ASSERT_EQ(rows.size(), 1) << text.toStdString();
        list->setCurrentItem(rows.front());
    }
    static void selectFolder(Wiz &wiz, const QString &name)
    {
        auto *tree = control<CShellTreeCtrl>(*active(wiz), 3057);
        ASSERT_TRUE(tree);
        // The search covers every level of the tree and insists on a single hit, so a test must
        // not have two folders of the name it selects.
        const QList<QTreeWidgetItem *> rows = tree->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(rows.size(), 1) << name.toStdString();
        tree->setCurrentItem(rows.front());
    }
    static void typePath(Wiz &wiz, const QString &path)
    {
        auto *box = control<QComboBox>(*active(wiz), 3054);
        ASSERT_TRUE(box);
        // Selecting everything first makes the insert replace the old path instead of adding to
        // it, as when a user types over the marked text.
        box->lineEdit()->selectAll();
        box->lineEdit()->insert(path);
    }
    // There is no check for null here: the active page must be one of the two file pages.
    static QString pathText(Wiz &wiz) { return control<QComboBox>(*active(wiz), 3054)->currentText(); }
    // Finish on the finish page, then the end of the operation.
    static void finish(Wiz &wiz)
    {
        ASSERT_TRUE(on(wiz, ImpExpPage::finish));
        wiz.PressButton(CWP_PropertySheetEx::ID_WIZFINISH);
        // A finished or cancelled run sets m_bDone and leaves the wizard open; a failed one closes
        // it without setting the flag. Either ends the wait, so the caller has to check which of
        // them happened. The limit is 30000 ms.
        ASSERT_TRUE(vrtest::waitUntil([&] { return wiz.m_bDone || !wiz.isVisible(); }, 30000));
    }
    QString description(Wiz &wiz) const { return control<QLabel>(*active(wiz), 3004)->text(); }
    // The export of "Work" by the full wizard to the path the to-file page
    // proposes; the path.
    QString exportWork(int action, const QString &actionText, const char *shotPrefix = nullptr)
    {
        // This function returns a value, and gtest's ASSERT macros work only in functions
        // returning void, so the checks here are EXPECTs and the walk goes on after a failed one.
        Wiz wiz(QStringLiteral("Velunor Bookmark"), nullptr);
        EXPECT_TRUE(wiz.Initialize(library.root(), kImpExpKeepAction));
        wiz.show();
        next(wiz);
        EXPECT_TRUE(on(wiz, ImpExpPage::action));
        chooseAction(wiz, actionText);
        EXPECT_EQ(wiz.m_nAction, action);
        if (shotPrefix)
            shot(wiz, (QByteArray(shotPrefix) + "-action.png").constData());
        next(wiz);
        EXPECT_TRUE(on(wiz, ImpExpPage::sourceTree));
        selectFolder(wiz, QStringLiteral("Work"));
        if (shotPrefix)
            shot(wiz, (QByteArray(shotPrefix) + "-source.png").constData());
        next(wiz);
        EXPECT_TRUE(on(wiz, ImpExpPage::toFile));
        // Read before Next, while the to-file page is still the active one and its path box can be
        // found.
        const QString path = pathText(wiz);
        // "Work" holds bookmarks, and an OPML export with this box unticked finds nothing that
        // meets its criteria and stays on the page.
        if (action == actionExportOpml)
            control<QCheckBox>(*active(wiz), 3108)->setChecked(true);
        if (shotPrefix)
            shot(wiz, (QByteArray(shotPrefix) + "-tofile.png").constData());
        next(wiz);
        finish(wiz);
        // finish() also returns when the wizard has closed on an error, so success needs this
        // check of its own.
        EXPECT_TRUE(wiz.m_bDone);
        if (shotPrefix)
            shot(wiz, (QByteArray(shotPrefix) + "-finish.png").constData());
        return path;
    }
    // The file imported by the wizard started for the file import alone.
    void importInto(const QString &path, const char *shotPrefix = nullptr)
    {
        Wiz wiz(QStringLiteral("Velunor Bookmark"), nullptr);
        // Started with 101 the wizard opens on the from-file page, with neither the start page nor
        // the action page before it.
        ASSERT_TRUE(wiz.Initialize(library.root(), 101));
        wiz.show();
        ASSERT_TRUE(on(wiz, ImpExpPage::fromFile));
        typePath(wiz, path);
        // Equality with the whole mask also shows that the typed path was enough to bring Next
        // out.
        EXPECT_EQ(wiz.wizButtons(), CWP_PropertySheetEx::PSWIZB_NEXT) << "no Back without the action page";
        if (shotPrefix)
            shot(wiz, (QByteArray(shotPrefix) + "-fromfile.png").constData());
        next(wiz);
        ASSERT_TRUE(on(wiz, ImpExpPage::targetTree));
        // The import adds to whatever "Into" already holds, so a test that imports more than once
        // empties it between rounds.
        selectFolder(wiz, QStringLiteral("Into"));
        if (shotPrefix)
            shot(wiz, (QByteArray(shotPrefix) + "-target.png").constData());
        next(wiz);
        finish(wiz);
        ASSERT_TRUE(wiz.m_bDone);
        EXPECT_TRUE(description(wiz).startsWith(QStringLiteral("You have successfully import folders")));
    }

    // A container of four headlines under the root; the second has only a
    // description and no link.
    CSF_Node *makeContainer(const QString &name)
    {
        CSF_Node *node = makeChild(library.root(), links::nodeContainer, name);
        // The parts differ on purpose. The second item's row text has to be made from its
        // description, the third holds an escaped ampersand that must come out as "&", and the
        // fourth alone has a date, so it is the one item whose date a reader of the exported file
        // can find.
        node->m_strFeedText = QStringLiteral(
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><rss version=\"2.0\"><channel>"
            "<title>Stored Title</title><link>http://127.0.0.1/home</link>"
            "<description>Stored description</description><language>en</language>"
            "<item><title>First headline of the day</title><link>http://127.0.0.1/1</link></item>"
            "<item><description>A headline told only by its long description</description></item>"
            "<item><title>Third &amp; last but one</title><link>http://127.0.0.1/3</link></item>"
            "<item><title>Fourth</title><link>http://127.0.0.1/4</link>"
            "<pubDate>Tue, 03 Jun 2025 09:39:21 GMT</pubDate></item>"
            "</channel></rss>");
        library.root()->ClearItemList();
        return node;
    }
    static QTreeWidget *rows(Wiz &wiz, int id) { return control<QTreeWidget>(*active(wiz), id); }
    // Gives the first column of the top rows in the order the list shows them, so a comparison
    // checks the order as well as the names.
    static QStringList texts(QTreeWidget *list, bool tickedOnly = false)
    {
        QStringList out;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (!tickedOnly || list->topLevelItem(i)->checkState(0) == Qt::Checked)
                out << list->topLevelItem(i)->text(0);
        return out;
    }
    static void tick(QTreeWidget *list, const QString &text, bool on)
    {
        const QList<QTreeWidgetItem *> found = list->findItems(text, Qt::MatchExactly);
        // The text must fit exactly one row. With two alike, the tick could land on the wrong one.
        ASSERT_EQ(found.size(), 1) << text.toStdString();
        found.front()->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
    }
    // These are the three texts the page requires. Passing an empty one is a way to check that
    // Next stays away.
    static void fillHeader(Wiz &wiz, const QString &title, const QString &link, const QString &description)
    {
        control<QLineEdit>(*active(wiz), 3119)->setText(title);
        control<QLineEdit>(*active(wiz), 3120)->setText(link);
        control<QLineEdit>(*active(wiz), 3121)->setText(description);
    }
    // The feed as python's feedparser reads it: one line for the channel
    // (title, generator, language) and one per item (title, link, whether
    // its date was read); "bozo" when the parser found the file unsound.
    static QStringList readFeed(const QString &path)
    {
        // The "bozo" line is printed ahead of the others, so an unsound file shifts the list and
        // fails the comparison even if every item was read. A missing value prints as None: a
        // channel without a generator gives a line such as "Edited Title|None|en".
        static const char script[] = R"(
import sys, feedparser
d = feedparser.parse(sys.argv[1])
if d.bozo:
    print('bozo', d.bozo_exception)
f = d.feed
print('%s|%s|%s' % (f.get('title'), f.get('generator'), f.get('language')))
for e in d.entries:
    print('%s|%s|%s' % (e.get('title'), e.get('link'), e.get('published_parsed') is not None))
)";
        QByteArray out, err;
        EXPECT_EQ(vrtest::runTool(QStringLiteral("/usr/bin/python3"),
                      { QStringLiteral("-c"), QString::fromLatin1(script), path }, &out, &err),
            0)
            << err.toStdString();
        // Trimming takes off the last line end, which would otherwise give one empty string too
        // many after the split.
        return QString::fromUtf8(out).trimmed().split(u'\n');
    }
    static void wellFormed(const QString &path)
    {
        // With --noout the tool prints nothing for a sound file, so the exit code decides and its
        // error text is shown on failure. This checks that the XML is well-formed, not that it is
        // a valid feed.
        QByteArray out, err;
        EXPECT_EQ(
            vrtest::runTool(QStringLiteral("xmllint"), { QStringLiteral("--noout"), path }, &out, &err), 0)
            << err.toStdString();
    }

    // Members are destroyed in reverse order, so the directory is removed last, after the desktop
    // file inside it has been released.
    QTemporaryDir dir;
    LinksNamespace names;
    Library library;
    pf::ComPtr<pf::IStorage> file;
    std::unique_ptr<DesktopHost> host;
    QString favorites;
    // Set by makeTree and null before it, so tests that build just a container must not use them.
    // They point into the tree of the library, and the fixture does not delete them.
    CSF_Node *work = nullptr;
    CSF_Node *into = nullptr;
};

// Hands each progress pane to `shown` as it appears.
class PaneWatch : public QObject
{
public:
    // The progress pane is created inside the wizard while the operation runs, so a test has no
    // pointer to connect to beforehand. A filter on the application sees the pane's Show event and
    // gives the test its chance to connect.
    explicit PaneWatch(std::function<void(CProgressDlg *)> shown)
        : m_shown(std::move(shown))
    {
        qApp->installEventFilter(this);
    }
    // Removed before m_shown is destroyed, so no later event can reach a callback that is gone.
    ~PaneWatch() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The event's type is tested first, as this runs for every event the application delivers.
        // A pane that is shown again is handed over again.
        if (event->type() == QEvent::Show)
            if (auto *pane = qobject_cast<CProgressDlg *>(watched))
                m_shown(pane);
        // False lets the event go on to its receiver; this object just looks on.
        return false;
    }

private:
    std::function<void(CProgressDlg *)> m_shown;
};

// The text of the CMessageDlg shown, answered with `answer`.
struct MessageAnswers
{
    QStringList texts;
    // In the replace question 1 means Yes. A test can change it between two presses of Next, since
    // the answer is read when the dialog comes up.
    int answer = 1;
    // The callback holds this object's address, so the object must stay where it was made.
    // Declared last, the scope starts after texts and answer exist and ends before they go.
    pf::ui::ModalResponderScope scope { [this](const pf::ui::ModalRequest &request) {
        auto *dialog = dynamic_cast<CMessageDlg *>(request.dialog);
        if (!dialog)
            return 0;
        texts << dialog->m_strMessage;
        return answer;
    } };
};

} // namespace

// Two pages: the start page offers Finish alone, the finish page imports
// at once under "Please Wait" with no way on, then says so with Close.
TEST_F(ImpExpWizard, TheQuickImportBringsTheWholeFavoritesFolderUnderAUniqueName)
{
    // Three links in "News" and "Home Page" beside it, which are the counts and addresses checked
    // at the end.
    writeFavorites(3);
    Wiz wiz(QStringLiteral("Velunor Bookmark"), nullptr);
    ASSERT_TRUE(wiz.Initialize(library.root(), 100));
    // It has to be set before Finish is pressed, because the import begins as soon as the finish
    // page comes up.
    wiz.m_sFavoritesFolder = favorites;
    wiz.show();
    EXPECT_EQ(wiz.GetPageCount(), 2);
    EXPECT_EQ(wiz.windowTitle(), QStringLiteral("Velunor Bookmark - Import/Export Wizard"));
    EXPECT_EQ(wiz.wizButtons(), kFinish);
    EXPECT_TRUE(control<QLabel>(*wiz.GetActivePage(), 3004)
                    ->text()
                    .startsWith(QStringLiteral("Click \"Finish\" to import")));
    shot(wiz, "impexp-quick-start.png");
    // The flag belongs to the module, not to this test. Clearing it makes the check at the end
    // show that the import itself set it.
    LinkModule::current()->g_bTreeDirty = false;
    // The root is listed once before the import so that it has an old list to get rid of; the
    // second listing below then shows that the import brought it up to date.
    EXPECT_EQ(rootItems(), QStringList { QStringLiteral("Favorites") });
    wiz.PressButton(CWP_PropertySheetEx::ID_WIZFINISH);
    ASSERT_EQ(wiz.GetActivePage()->pageId(), Wiz::FinishPage);
    EXPECT_EQ(wiz.windowTitle(), QStringLiteral("Velunor Bookmark - Import Favorites"));
    // This label is part of the wizard's frame and not of a page, so it is searched for from the
    // wizard.
    auto *title = control<QLabel>(wiz, 3047);
    EXPECT_EQ(title->text(), QStringLiteral("Please Wait"));
    // With the mask at 0 neither Finish, Back nor Next is offered until the operation has ended.
    EXPECT_EQ(wiz.wizButtons(), 0u);
    ASSERT_TRUE(vrtest::waitUntil([&] { return wiz.m_bDone; }, 30000));
    shot(wiz, "impexp-quick-finish.png");
    EXPECT_TRUE(
        control<QLabel>(*wiz.GetActivePage(), 3004)
            ->text()
            .startsWith(QStringLiteral("You have successfully imported Favorites into Velunor Bookmark.")));
    EXPECT_TRUE(title->text().isEmpty());
    EXPECT_EQ(wiz.wizButtons(), kFinish);
    // It is the same button as Finish with another text, which is why pressing the Finish id again
    // at the end closes the wizard.
    EXPECT_EQ(control<QPushButton>(wiz, CWP_PropertySheetEx::ID_WIZFINISH)->text(), QStringLiteral("Close"));
    EXPECT_FALSE(control<QPushButton>(wiz, CWP_PropertySheetEx::IDCANCEL)->isEnabled());
    EXPECT_TRUE(LinkModule::current()->g_bTreeDirty) << "the tree is saved";

    // SetUp has already made a "Favorites" under the root, so the imported folder has to take
    // another name.
    NodeData *imported = child(library.root(), QStringLiteral("Copy of Favorites"));
    ASSERT_TRUE(imported);
    // The root, listed before, lists the new folder to whoever walks it next.
    const QStringList listed = rootItems();
    EXPECT_TRUE(listed.contains(QStringLiteral("Copy of Favorites"))) << listed.join(u'|').toStdString();
    EXPECT_TRUE(listed.contains(QStringLiteral("Favorites")));
    NodeData *home = child(imported, QStringLiteral("Home Page"));
    ASSERT_TRUE(home);
    EXPECT_EQ(home->m_strLocation, QStringLiteral("http://127.0.0.1/Home")) << "the link's case kept";
    NodeData *news = child(imported, QStringLiteral("News"));
    ASSERT_TRUE(news);
    ASSERT_EQ(news->children().size(), 3u);
    // The first file in order of name is "Site 0000", whose address ends in 0.
    EXPECT_EQ(news->children().front()->m_strLocation, QStringLiteral("http://127.0.0.1/Site/0"));
    wiz.PressButton(CWP_PropertySheetEx::ID_WIZFINISH);
    EXPECT_FALSE(wiz.isVisible());
}

// Cancel while the favourites come in only asks: the wizard stays, and
// once the worker has stopped it says the import was cancelled.
TEST_F(ImpExpWizard, CancelDuringTheQuickImportOnlyAsksThenShowsTheCancelledText)
{
    // Enough files that the import is still under way when Cancel follows Finish below, with no
    // waiting between the two presses.
    writeFavorites(2000);
    Wiz wiz(QStringLiteral("Velunor Bookmark"), nullptr);
    ASSERT_TRUE(wiz.Initialize(library.root(), 100));
    wiz.m_sFavoritesFolder = favorites;
    wiz.show();
    LinkModule::current()->g_bTreeDirty = false;
    wiz.PressButton(CWP_PropertySheetEx::ID_WIZFINISH);
    wiz.PressButton(CWP_PropertySheetEx::IDCANCEL);
    EXPECT_TRUE(wiz.isVisible());
    // Cancel counts once. After the first press the button is off until the worker has noticed the
    // request.
    EXPECT_FALSE(control<QPushButton>(wiz, CWP_PropertySheetEx::IDCANCEL)->isEnabled());
    // The close box does not close it either.
    wiz.close();
    EXPECT_TRUE(wiz.isVisible());
    ASSERT_TRUE(vrtest::waitUntil([&] { return wiz.m_bDone; }, 30000));
    EXPECT_TRUE(
        control<QLabel>(*wiz.GetActivePage(), 3004)
            ->text()
            .startsWith(QStringLiteral("You have canceled import of Favorites into Velunor Bookmark.")));
    EXPECT_EQ(control<QPushButton>(wiz, CWP_PropertySheetEx::ID_WIZFINISH)->text(), QStringLiteral("Close"));
    // What came in before the worker saw the request (perhaps nothing) is
    // kept and saved.
    EXPECT_TRUE(LinkModule::current()->g_bTreeDirty);
    // How far the worker got depends on timing, so the folder may be missing, hold part of "News"
    // or hold all of it. Only the upper bound can be checked.
    if (NodeData *imported = child(library.root(), QStringLiteral("Copy of Favorites"))) {
        NodeData *news = child(imported, QStringLiteral("News"));
        EXPECT_LE(news ? news->children().size() : 0u, 2000u);
    }
    wiz.PressButton(CWP_PropertySheetEx::ID_WIZFINISH);
    EXPECT_FALSE(wiz.isVisible());
}

// The root's import/export operation opens the quick import when asked for
// the favourites; the full wizard is not offered yet.
TEST_F(ImpExpWizard, TheFolderOperationOpensTheQuickImport)
{
    // A local object that the library's operations use to open the wizard, so it must live until
    // the last such call in the test.
    CLinkWizards wizards;
    library.handIn(wizards);
    int shown = 0;
    // The responder stands in for the modal loop: it gets the dialog that would have been run,
    // acts on it and returns the result. Without it the call below would wait for a user.
    pf::ui::ModalResponderScope scope([&](const pf::ui::ModalRequest &request) {
        auto *wiz = dynamic_cast<Wiz *>(request.dialog);
        if (!wiz)
            return 0;
        ++shown;
        EXPECT_EQ(wiz->GetPageCount(), 2);
        EXPECT_EQ(wiz->m_nAction, 100);
        // Cancelled on the start page, before the import has begun, so the tree must stay as it
        // was.
        wiz->PressButton(CWP_PropertySheetEx::IDCANCEL);
        return wiz->result();
    });
    EXPECT_EQ(library.root()->RunImportExportWizard(1), 0);
    // The checks inside the responder run only if it was called with the wizard, so the count is
    // needed to show that they ran at all.
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(child(library.root(), QStringLiteral("Copy of Favorites"))) << "cancelled before it began";
}

// Without the favourites bit the root opens the whole wizard, and the node
// command opens it for the action it is handed.
TEST_F(ImpExpWizard, TheFolderOperationAndTheNodeCommandOpenTheWholeWizard)
{
    CLinkWizards wizards;
    library.handIn(wizards);
    // Both openings write to these lists, so index 0 is the root's operation and index 1 the node
    // command.
    QList<int> pages;
    QList<int> actions;
    pf::ui::ModalResponderScope scope([&](const pf::ui::ModalRequest &request) {
        auto *wiz = dynamic_cast<Wiz *>(request.dialog);
        if (!wiz)
            return 0;
        pages << wiz->GetPageCount();
        actions << wiz->m_nAction;
        wiz->PressButton(CWP_PropertySheetEx::IDCANCEL);
        return wiz->result();
    });
    EXPECT_EQ(library.root()->RunImportExportWizard(0), 0);
    ASSERT_EQ(pages.size(), 1);
    // The count takes in the pages of every road: 1 + 1 + 2 + 2 + 1 + 3 + 4 + 3 = 17. A single run
    // visits only those its action needs.
    EXPECT_EQ(pages[0], 17) << "start, action, both trees, both file pages, finish, the three RSS pages, "
                               "the four favourites pages and the three service pages";
    // The last argument is the action. With one given, the start and action pages are left out and
    // only the pages of that road are made.
    EXPECT_EQ(library.root()->DoCommand(commandImportExportWizard, nullptr, 103), pf::S_OK);
    ASSERT_EQ(pages.size(), 2);
    EXPECT_EQ(pages[1], 3) << "source tree, to-file, finish";
    EXPECT_EQ(actions[1], actionExportFile);
}

// A folder exported by the whole wizard and imported again by the wizard
// of the file import alone comes back with its names, order and addresses;
// the OPML file is well-formed and python reads its outlines in order.
TEST_F(ImpExpWizard, AnExportedFolderComesBackThroughTheImportRoad)
{
    // One way of exporting: the wizard's action, its text in the action list and the extension the
    // proposed file name must have.
    struct Case
    {
        int action;
        const char *text;
        const char *extension;
    };
    const Case cases[] = {
        { actionExportFile, "Export To File", ".vrx" },
        { actionExportOpml, "Export To OPML File", ".opml" },
    };
    makeTree();
    // Both rounds export the same "Work", which the imports do not touch, so the second has the
    // same source as the first.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const QString path = exportWork(c.action, QString::fromLatin1(c.text),
            c.action == actionExportOpml ? "impexp-opml" : "impexp-vrx");
        // cleanPath takes out doubled separators and the like, so that the comparison is about the
        // place and not the spelling of the path.
        EXPECT_EQ(QDir::cleanPath(path),
            QDir(dir.path()).filePath(QStringLiteral("Work") + QLatin1String(c.extension)))
            << "the default name in the last directory";
        ASSERT_TRUE(QFile::exists(path));
        // The history is kept per action. value(0) gives an empty string when nothing was
        // remembered, which fails the comparison instead of reading past the end.
        EXPECT_EQ(LoadImpExpHistory(ImpExpHistoryKey(c.action, false, false)).value(0), path)
            << "the path is remembered";
        if (c.action == actionExportOpml) {
            QByteArray out, err;
            EXPECT_EQ(
                vrtest::runTool(QStringLiteral("xmllint"), { QStringLiteral("--noout"), path }, &out, &err),
                0)
                << err.toStdString();
            // iter walks the outlines in document order, a folder before what it holds, so "Sub"
            // comes right before "Deep". A folder has no address and prints as "Sub=". Either
            // spelling of the name and address attributes is accepted.
            static const char script[] = R"(
import sys, xml.etree.ElementTree as ET
body = ET.parse(sys.argv[1]).getroot().find('body')
print('|'.join('%s=%s' % (o.get('text') or o.get('title'), o.get('htmlUrl') or o.get('url') or '')
               for o in body.iter('outline')))
)";
            ASSERT_EQ(vrtest::runTool(QStringLiteral("/usr/bin/python3"),
                          { QStringLiteral("-c"), QString::fromLatin1(script), path }, &out, &err),
                0)
                << err.toStdString();
            EXPECT_EQ(QString::fromUtf8(out).trimmed(),
                QStringLiteral("Docs=http://127.0.0.1/Docs|Case=http://127.0.0.1/MiXeD/Path|Sub=|"
                               "Deep=http://127.0.0.1/Deep"));
        }
        importInto(path, c.action == actionExportOpml ? "impexp-import" : nullptr);
        // A links file brings the folder itself, OPML its outlines.
        NodeData *top = c.action == actionExportFile ? child(into, QStringLiteral("Work")) : into;
        ASSERT_TRUE(top);
        QStringList names;
        for (NodeData *n : top->children())
            names << n->m_strName;
        // These are the direct children in order. "Deep" is one level further down and is looked
        // for below.
        EXPECT_EQ(
            names, (QStringList { QStringLiteral("Docs"), QStringLiteral("Case"), QStringLiteral("Sub") }));
        NodeData *mixed = child(top, QStringLiteral("Case"));
        ASSERT_TRUE(mixed);
        EXPECT_EQ(mixed->m_strLocation, QStringLiteral("http://127.0.0.1/MiXeD/Path"));
        NodeData *sub = child(top, QStringLiteral("Sub"));
        ASSERT_TRUE(sub);
        EXPECT_TRUE(child(sub, QStringLiteral("Deep")));
        // "Into" is emptied so that the next round's import is checked by itself. The front child
        // is taken each time because removing it changes the list being looked at.
        while (!into->children().empty())
            into->RemoveChild(into->children().front(), true, false);
    }
}

// The to-file page's leave check: the extension is put right, a missing
// folder and an existing file are told in the wizard's own message box,
// and only Yes replaces; an OPML export with nothing to write stays.
TEST_F(ImpExpWizard, TheExportPathIsCheckedBeforeTheFinishPage)
{
    makeTree();
    // Must be there before the first Next, as it answers the wizard's message boxes for the rest
    // of the test.
    MessageAnswers messages;
    Wiz wiz(QStringLiteral("Velunor Bookmark"), nullptr);
    ASSERT_TRUE(wiz.Initialize(work, 104));
    wiz.show();
    ASSERT_TRUE(on(wiz, ImpExpPage::sourceTree));
    EXPECT_EQ(wiz.wizButtons(), CWP_PropertySheetEx::PSWIZB_NEXT) << "no Back without the action page";
    selectFolder(wiz, QStringLiteral("Work"));
    next(wiz);
    ASSERT_TRUE(on(wiz, ImpExpPage::toFile));
    // The to-file page is shared by the export roads and shows the boxes that fit the action.
    EXPECT_FALSE(control<QCheckBox>(*active(wiz), 3055)->isVisible()) << "links-file boxes hidden for OPML";
    EXPECT_TRUE(control<QCheckBox>(*active(wiz), 3108)->isVisible());

    // Only bookmarks below, and the bookmarks box unticked.
    control<QCheckBox>(*active(wiz), 3108)->setChecked(false);
    next(wiz);
    EXPECT_TRUE(on(wiz, ImpExpPage::toFile));
    // This refusal goes through the host, not through the message box that the rows below read.
    // The list is checked first because last() must not be called on an empty one.
    ASSERT_FALSE(host->prompts.asked.isEmpty());
    EXPECT_TRUE(host->prompts.last().text.startsWith(
        QStringLiteral("There is no one folder which meets export criteria.\n")));
    // Ticked again so that the rows below get past the criteria check and are stopped by their
    // path alone.
    control<QCheckBox>(*active(wiz), 3108)->setChecked(true);

    // One attempt to leave the page with a typed path.
    struct Row
    {
        QString typed;
        // The answer to the replace question: 1 replaces the file, 1324 does not. In the other
        // rows it has no say in the outcome.
        int answer;
        QString message; // the start of the message shown; empty for none
        // What the path box holds after a refusal. It is not looked at in rows that reach the
        // finish page, since the box is then on another page.
        QString corrected;
        bool reachesFinish;
    };
    const QString missing = QDir(dir.path()).filePath(QStringLiteral("no/such"));
    const QString existing = QDir(dir.path()).filePath(QStringLiteral("old.opml"));
    {
        QFile old(existing);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        // The old content has no "<opml" in it, so finding that in the file at the end proves it
        // was replaced.
        old.write("keep");
    }
    // The order matters. The row ending on "list.vrx" shows the extension being changed to ".opml"
    // without a word. The last row repeats the existing file with Yes, so the wizard is left on
    // the finish page with that path and the export after the loop overwrites it.
    const Row rows[] = {
        { QStringLiteral("bare.opml"), 1, QStringLiteral("Destination directory not specified!"),
            QStringLiteral("bare.opml"), false },
        { missing + QStringLiteral("/x.opml"), 1, QStringLiteral("Destination directory:\n\n") + missing,
            missing + QStringLiteral("/x.opml"), false },
        { existing, 1324, existing + QStringLiteral(" already exist."), existing, false },
        { QDir(dir.path()).filePath(QStringLiteral("list.vrx")), 1, QString(),
            QDir(dir.path()).filePath(QStringLiteral("list.opml")), true },
        { existing, 1, existing + QStringLiteral(" already exist."), existing, true },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.typed.toStdString());
        // A row that got through leaves the wizard on the finish page, so the next one first has
        // to go back to where paths are typed.
        if (on(wiz, ImpExpPage::finish))
            back(wiz);
        ASSERT_TRUE(on(wiz, ImpExpPage::toFile));
        messages.texts.clear();
        messages.answer = row.answer;
        typePath(wiz, row.typed);
        next(wiz);
        // value(0) is an empty string when no message came, so an expected but missing message
        // fails the check instead of reading past the list's end.
        if (row.message.isEmpty())
            EXPECT_TRUE(messages.texts.isEmpty());
        else
            EXPECT_TRUE(messages.texts.value(0).startsWith(row.message))
                << messages.texts.value(0).toStdString();
        EXPECT_EQ(on(wiz, ImpExpPage::finish), row.reachesFinish);
        if (!row.reachesFinish) {
            EXPECT_EQ(pathText(wiz), row.corrected);
        }
    }
    // Writes to the path of the last row, which is the existing file.
    finish(wiz);
    QFile written(existing);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.readAll().contains("<opml")) << "replaced after Yes";
}

// The import road's checks: a missing file is told with its path on Next
// and not on Back; a target at the depth limit is refused with the limit.
TEST_F(ImpExpWizard, TheImportRoadRefusesAMissingFileAndATargetTooDeep)
{
    makeTree();
    // Each round hangs one more folder under the last, so deep ends up at the deepest level the
    // tree allows. A folder imported into it would lie one level too low.
    CSF_Node *deep = into;
    for (int i = deep->GetDepth(); i < links::maxTreeDepth; ++i)
        deep = makeChild(deep, links::nodeLinkFolder, QStringLiteral("L%1").arg(i));
    library.root()->ClearItemList();
    const QString opml = QDir(dir.path()).filePath(QStringLiteral("in.opml"));
    {
        QFile f(opml);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<?xml version=\"1.0\"?><opml version=\"1.0\"><head/><body>"
                "<outline text=\"One\" type=\"link\" url=\"http://127.0.0.1/One\"/></body></opml>");
    }
    Wiz wiz(QStringLiteral("Velunor Bookmark"), nullptr);
    // The wizard is started on the deepest folder, which makes that folder the first choice on the
    // target page later.
    ASSERT_TRUE(wiz.Initialize(deep, kImpExpKeepAction));
    wiz.show();
    next(wiz);
    chooseAction(wiz, QStringLiteral("Import From File"));
    next(wiz);
    ASSERT_TRUE(on(wiz, ImpExpPage::fromFile));
    EXPECT_EQ(wiz.wizButtons(), CWP_PropertySheetEx::PSWIZB_BACK) << "no Next without a path";
    const QString missing = QDir(dir.path()).filePath(QStringLiteral("gone.opml"));
    typePath(wiz, missing);
    // The count is taken so that the test can tell one new message from none, whatever was asked
    // before.
    const qsizetype before = host->prompts.asked.size();
    next(wiz);
    EXPECT_TRUE(on(wiz, ImpExpPage::fromFile));
    ASSERT_EQ(host->prompts.asked.size(), before + 1);
    EXPECT_TRUE(host->prompts.last().text.startsWith(
        QStringLiteral("The file \"%1\" does not exist.\n").arg(missing)));
    // The path is still that of the missing file. Going back must be possible all the same, or a
    // user with a wrong path could not leave the page.
    back(wiz);
    EXPECT_TRUE(on(wiz, ImpExpPage::action)) << "Back leaves without the check";
    EXPECT_EQ(host->prompts.asked.size(), before + 1);
    next(wiz);
    typePath(wiz, opml);
    next(wiz);
    ASSERT_TRUE(on(wiz, ImpExpPage::targetTree));
    // The tree opens down to the start node, the deepest folder.
    auto *tree = control<CShellTreeCtrl>(*active(wiz), 3057);
    ASSERT_TRUE(tree->currentItem());
    EXPECT_EQ(tree->currentItem()->text(0), deep->m_strName);
    // The selected folder is already at the limit, so the page keeps the wizard and names the
    // limit.
    next(wiz);
    EXPECT_TRUE(on(wiz, ImpExpPage::targetTree));
    EXPECT_TRUE(
        host->prompts.last().text.startsWith(QStringLiteral("You can not create another subfolder.")));
    EXPECT_TRUE(host->prompts.last().text.contains(QStringLiteral("directory is 30.\n")));
    selectFolder(wiz, QStringLiteral("Into"));
    next(wiz);
    ASSERT_TRUE(on(wiz, ImpExpPage::finish));
    back(wiz);
    EXPECT_TRUE(on(wiz, ImpExpPage::targetTree)) << "Back from the finish page to the page before it";
    back(wiz);
    EXPECT_TRUE(on(wiz, ImpExpPage::fromFile));
    // Both pages still hold what was chosen on the first pass, the file and the target, so two
    // presses are enough to reach the finish page again.
    next(wiz);
    next(wiz);
    finish(wiz);
    EXPECT_TRUE(child(into, QStringLiteral("One")));
    // The import's history has its own key, apart from the one the exports use.
    EXPECT_EQ(LoadImpExpHistory(ImpExpHistoryKey(actionImportFile, true, false)).value(0), opml);
}

// Cancel while a large folder is written only asks; the export stops, the
// finish page says so, and no file is left at the path.
TEST_F(ImpExpWizard, CancelDuringAnExportLeavesNoFileAndSaysSo)
{
    makeTree();
    // Many links make the export long enough that the progress moves and the request to stop can
    // be seen before the file is complete.
    for (int i = 0; i < 3000; ++i)
        makeChild(work, links::nodeLinkFolder, QStringLiteral("Link %1").arg(i),
            QStringLiteral("http://127.0.0.1/%1").arg(i));
    library.root()->ClearItemList();
    Wiz wiz(QStringLiteral("Velunor Bookmark"), nullptr);
    ASSERT_TRUE(wiz.Initialize(work, 103));
    wiz.show();
    selectFolder(wiz, QStringLiteral("Work"));
    next(wiz);
    ASSERT_TRUE(on(wiz, ImpExpPage::toFile));
    // Taken before Next, as the box can no longer be found through the active page afterwards; the
    // test needs the path to see that no file was left.
    const QString path = pathText(wiz);
    next(wiz);
    ASSERT_TRUE(on(wiz, ImpExpPage::finish));
    // Cancel is pressed when the progress first moves.
    bool pressed = false;
    PaneWatch watch([&](CProgressDlg *pane) {
        // Passing the wizard as the context makes the handler run on the wizard's thread and ends
        // the connection when the wizard goes.
        QObject::connect(pane, &CProgressDlg::barMoved, &wiz, [&] {
            // The bar may move again before the export has stopped, and Cancel is to be pressed
            // once.
            if (pressed)
                return;
            pressed = true;
            EXPECT_EQ(wiz.wizButtons(), 0u) << "no way on while it runs";
            wiz.PressButton(CWP_PropertySheetEx::IDCANCEL);
            EXPECT_TRUE(wiz.isVisible());
        });
    });
    finish(wiz);
    // Without a single progress step the checks inside the handler would have been passed over
    // silently.
    EXPECT_TRUE(pressed);
    ASSERT_TRUE(wiz.m_bDone);
    EXPECT_TRUE(
        description(wiz).startsWith(QStringLiteral("You have canceled export of Velunor Bookmark folder(s)")))
        << description(wiz).toStdString();
    // Not even the part written before the cancel may stay behind.
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(control<QPushButton>(wiz, CWP_PropertySheetEx::ID_WIZFINISH)->text(), QStringLiteral("Close"));
}

// The source tree filters for the action: a virtual folder can go to a
// links file, not to OPML; changing the action refills the tree.
TEST_F(ImpExpWizard, TheSourceTreeListsVirtualFoldersOnlyForTheLinksFile)
{
    makeTree();
    // Made directly under the root, next to "Work", so that the filter alone decides whether it is
    // listed.
    makeChild(library.root(), links::nodeVirtualFolder, QStringLiteral("Shortcuts"));
    library.root()->ClearItemList();
    Wiz wiz(QStringLiteral("Velunor Bookmark"), nullptr);
    ASSERT_TRUE(wiz.Initialize(library.root(), kImpExpKeepAction));
    wiz.show();
    next(wiz);
    // The tree is looked up at each call, because the active page changes between the rounds.
    auto listed = [&] {
        auto *tree = control<CShellTreeCtrl>(*active(wiz), 3057);
        return !tree->findItems(QStringLiteral("Shortcuts"), Qt::MatchExactly | Qt::MatchRecursive).isEmpty();
    };
    struct Row
    {
        const char *action;
        bool listed;
    };
    // The first action comes again as the third row: the folder has to reappear after it was
    // filtered out, which a tree filled just once could not show.
    const Row rows[]
        = { { "Export To File", true }, { "Export To OPML File", false }, { "Export To File", true } };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.action);
        chooseAction(wiz, QString::fromLatin1(row.action));
        next(wiz);
        ASSERT_TRUE(on(wiz, ImpExpPage::sourceTree));
        EXPECT_EQ(listed(), row.listed);
        EXPECT_EQ(wiz.wizButtons(), CWP_PropertySheetEx::PSWIZB_BACK | CWP_PropertySheetEx::PSWIZB_NEXT);
        back(wiz);
        ASSERT_TRUE(on(wiz, ImpExpPage::action));
    }
}

// The browse button (and Ctrl+B) of both file pages: the chosen file goes
// into the path box and its folder becomes the one the next dialog starts in.
TEST_F(ImpExpWizard, BrowsingForAFileFillsThePathAndRemembersItsFolder)
{
    makeTree();
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("picked")));
    const QString picked = QDir(dir.path()).filePath(QStringLiteral("picked/chosen.vrx"));
    {
        QFile f(picked);
        // Opening it for writing creates an empty file, and that is enough: the dialog needs it to
        // exist and nobody reads it here.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    struct Row
    {
        int argument;
        bool shortcut;
    };
    // The two ways to open the dialog are spread over the two pages: the import page uses the
    // button, the export page the key.
    for (const Row row : { Row { 101, false }, Row { 103, true } }) {
        SCOPED_TRACE(row.argument);
        // Set again in each round, because choosing the file moves it to "picked".
        ImpExpLastDirectory() = dir.path();
        QString startedIn;
        pf::ui::ModalResponderScope scope([&](const pf::ui::ModalRequest &request) {
            auto *dialog = qobject_cast<QFileDialog *>(request.dialog);
            if (!dialog)
                return 0;
            // Read before the file is selected, since selecting one in another folder moves the
            // dialog there.
            startedIn = dialog->directory().absolutePath();
            dialog->selectFile(picked);
            // QFileDialog's own accept is protected. Called through the base class it is public,
            // and being virtual it still runs the file dialog's version.
            static_cast<QDialog *>(dialog)->accept();
            return dialog->result();
        });
        Wiz wiz(QStringLiteral("Velunor Bookmark"), nullptr);
        ASSERT_TRUE(wiz.Initialize(work, row.argument));
        wiz.show();
        // The export road begins with the source tree, so a folder has to be chosen before the
        // file page comes up. The import starts on its file page.
        if (row.argument == 103) {
            selectFolder(wiz, QStringLiteral("Work"));
            next(wiz);
        }
        ASSERT_TRUE(on(wiz, row.argument == 101 ? ImpExpPage::fromFile : ImpExpPage::toFile));
        auto *browse = control<QToolButton>(*active(wiz), 32780);
        ASSERT_TRUE(browse);
        EXPECT_EQ(browse->toolTip(), QStringLiteral("Browse for File (Ctrl + B)"));
        if (row.shortcut) {
            auto *shortcut = active(wiz)->findChild<QShortcut *>();
            ASSERT_TRUE(shortcut);
            EXPECT_EQ(shortcut->key(), QKeySequence(Qt::CTRL | Qt::Key_B));
            // Emitting the signal does what the key would do without needing a window that has the
            // keyboard focus.
            emit shortcut->activated();
        } else {
            browse->click();
        }
        EXPECT_EQ(startedIn, QDir(dir.path()).absolutePath());
        EXPECT_EQ(pathText(wiz), picked);
        EXPECT_EQ(ImpExpLastDirectory(), QFileInfo(picked).absolutePath());
        // Only the Next bit is tested, because the two pages differ in whether they also offer
        // Back.
        EXPECT_TRUE(wiz.wizButtons() & CWP_PropertySheetEx::PSWIZB_NEXT);
    }
}

// The file pages browse with the library's own dialogs: the open one for
// imports, the save one for exports with the action's file type and no box
// of its own. The save dialog leaves the replace question to the page, so
// an existing file is asked about once, and the folder chosen is where the
// views' export to a file starts next.
TEST_F(ImpExpWizard, TheFilePagesBrowseWithTheLibrarysFileDialogs)
{
    makeTree();
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("picked")));
    // One file page with the dialog it is expected to open and what that dialog has to offer.
    struct Row
    {
        int argument;
        ImpExpPage page;
        bool save;
        const char *filter; // one of the offered file types
        const char *proposed; // the file name the dialog opens with; empty for none
        const char *picked; // an existing file
    };
    // The two roads differ in each point: the import opens an existing file and proposes no name,
    // while the export saves and proposes the source folder's name with the action's extension.
    const Row rows[] = {
        { 101, ImpExpPage::fromFile, false, "*.ndf", "", "picked/old.opml" },
        { 103, ImpExpPage::toFile, true, "VR Exported Files (*.vrx)", "Work.vrx", "picked/old.vrx" },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.argument);
        const QString existing = QDir(dir.path()).filePath(QLatin1String(row.picked));
        // The file must exist in both rounds: to be opened in the first, and to raise the replace
        // question in the second.
        vrtest::writeFileBytes(existing, "keep");
        ImpExpLastDirectory() = dir.path();
        QStringList seen;
        QStringList messages;
        pf::ui::ModalResponderScope scope([&](const pf::ui::ModalRequest &request) {
            // The page's replace question is collected here and answered Yes, so the number of
            // entries tells how often it was asked.
            if (auto *message = dynamic_cast<CMessageDlg *>(request.dialog)) {
                messages << message->m_strMessage;
                return 1;
            }
            auto *dialog = qobject_cast<QFileDialog *>(request.dialog);
            if (!dialog)
                return 0;
            const bool isSave = dialog->acceptMode() == QFileDialog::AcceptSave;
            EXPECT_EQ(isSave, row.save);
            // The type of the dialog is checked in both directions: it must be the expected one of
            // the library's two classes and not the other.
            EXPECT_EQ(isSave, dynamic_cast<CExportFileDialog *>(dialog) != nullptr);
            EXPECT_EQ(!isSave, dynamic_cast<CSelectFileDialog *>(dialog) != nullptr);
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Select a File"));
            EXPECT_EQ(dialog->directory().absolutePath(), QDir(dir.path()).absolutePath());
            EXPECT_TRUE(dialog->nameFilters().join(u'|').contains(QLatin1String(row.filter)))
                << dialog->nameFilters().join(u'|').toStdString();
            EXPECT_FALSE(control<QCheckBox>(*dialog, CExportFileDialog::IDC_INCLUDE_VFOLDERS))
                << "the page has its own boxes";
            // An empty string in the row means that the dialog proposes no name, so there is
            // nothing to compare.
            if (*row.proposed) {
                EXPECT_EQ(
                    QFileInfo(dialog->selectedFiles().value(0)).fileName(), QLatin1String(row.proposed));
            }
            // The dialog is shown for pictures only. Without that setting it is filled in and
            // accepted without ever coming to the screen.
            if (qEnvironmentVariableIsSet("VR_SHOT_DIR")) {
                dialog->show();
                vrtest::waitUntil(
                    [&] { return dialog->windowHandle() && dialog->windowHandle()->isExposed(); });
                vrtest::saveScreenshot(*dialog, QStringLiteral("impexp-browse-%1.png").arg(row.argument));
            }
            dialog->selectFile(existing);
            static_cast<QDialog *>(dialog)->accept();
            seen << dialog->selectedFiles().value(0);
            return dialog->result();
        });
        Wiz wiz(QStringLiteral("Velunor Bookmark"), nullptr);
        ASSERT_TRUE(wiz.Initialize(work, row.argument));
        wiz.show();
        if (row.page == ImpExpPage::toFile) {
            selectFolder(wiz, QStringLiteral("Work"));
            next(wiz);
        }
        ASSERT_TRUE(on(wiz, row.page));
        control<QToolButton>(*active(wiz), 32780)->click();
        // One entry means one dialog: it was accepted on the first try although the file exists.
        EXPECT_EQ(seen, QStringList { existing }) << "the dialog took the existing file at once";
        EXPECT_EQ(pathText(wiz), existing);
        EXPECT_EQ(LastExportFolder(), QFileInfo(existing).absolutePath());
        // The replace question belongs to this step. A save dialog that had asked as well would
        // have made two messages in the export round, and the import round must have none.
        next(wiz);
        EXPECT_EQ(messages.size(), row.save ? 1 : 0) << messages.join(u'|').toStdString();
        if (row.save) {
            EXPECT_TRUE(messages.value(0).startsWith(existing + QStringLiteral(" already exist.")));
        }
        EXPECT_TRUE(on(wiz, row.save ? ImpExpPage::finish : ImpExpPage::targetTree));
    }
}

// The file import reads a Netcaptor list by its extension; a file no
// reader takes is told, then the wizard's own error closes it, and the
// tree is left as it was.
TEST_F(ImpExpWizard, TheFileImportPicksTheReaderByTheExtension)
{
    makeTree();
    struct Row
    {
        const char *name;
        const char *text;
        bool imported;
    };
    // The capitals in "NDF" show that case does not matter in the extension. The second text
    // begins like part of the first, so it is the ".txt" that makes it unreadable.
    const Row rows[] = {
        { "list.NDF",
            "~**:*********\r\n~CH:News\r\n~**:- - "
            "-\r\n~FO:Daily\r\n~PN:Paper\r\n~PU:http://127.0.0.1/Paper\r\n",
            true },
        { "list.txt", "~CH:News\r\n", false },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const QString path = QDir(dir.path()).filePath(QLatin1String(row.name));
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(row.text);
        }
        // Emptied so that the messages counted below come from this round alone.
        host->prompts.asked.clear();
        Wiz wiz(QStringLiteral("Velunor Bookmark"), nullptr);
        ASSERT_TRUE(wiz.Initialize(library.root(), 101));
        wiz.show();
        typePath(wiz, path);
        next(wiz);
        selectFolder(wiz, QStringLiteral("Into"));
        next(wiz);
        finish(wiz);
        EXPECT_EQ(wiz.m_bDone, row.imported);
        EXPECT_EQ(wiz.isVisible(), row.imported) << "a failure closes the wizard";
        if (row.imported) {
            EXPECT_TRUE(host->prompts.asked.isEmpty());
            NodeData *news = child(into, QStringLiteral("News"));
            ASSERT_TRUE(news);
            EXPECT_FALSE(news->children().empty());
        } else {
            // Two messages in a fixed order: first the reason with the file's path, then the
            // wizard's general error before it closes.
            ASSERT_EQ(host->prompts.asked.size(), 2);
            EXPECT_TRUE(
                host->prompts.asked[0].prompt.text.startsWith(path + QStringLiteral(" has a bad format.")));
            EXPECT_TRUE(
                host->prompts.asked[1].prompt.text.startsWith(QStringLiteral("Import/Export Wizard Error.")));
            EXPECT_TRUE(into->children().empty());
        }
        while (!into->children().empty())
            into->RemoveChild(into->children().front(), true, false);
    }
}

// Links to RSS: every web link of the folder and its subfolders in one
// flat list (local files left out); the ticked ones, the header's texts and
// dates go into a feed that feedparser reads in the list's order.
TEST_F(ImpExpWizard, TickedLinksOfAFolderAndItsSubfoldersBecomeAFeed)
{
    makeTree();
    // A bare path and a file address both lead to the local disk, and neither may turn up in the
    // list.
    makeChild(work, links::nodeLinkFolder, QStringLiteral("Local"), QStringLiteral("/home/u/page.htm"));
    makeChild(work, links::nodeLinkFolder, QStringLiteral("FileUrl"), QStringLiteral("file:///home/u/a.htm"));
    // child() gives the general node type, while makeChild needs a CSF_Node as the parent.
    CSF_Node *sub = CSF_Node::fromData(child(work, QStringLiteral("Sub")));
    ASSERT_TRUE(sub);
    // "Bottom" ends up in Sub/Two/Three, so the collection has to go down further than one level.
    // Its comment is what the feed should give as its description.
    CSF_Node *three = makeChild(makeChild(sub, links::nodeLinkFolder, QStringLiteral("Two")),
        links::nodeLinkFolder, QStringLiteral("Three"));
    makeChild(
        three, links::nodeLinkFolder, QStringLiteral("Bottom"), QStringLiteral("http://127.0.0.1/Bottom"))
        ->m_strComment
        = QStringLiteral("three levels down");
    library.root()->ClearItemList();
    Wiz wiz(QStringLiteral("Velunor Bookmark"), nullptr);
    ASSERT_TRUE(wiz.Initialize(work, 105));
    wiz.show();
    EXPECT_EQ(wiz.GetPageCount(), 5) << "source tree, links, RSS header, to-file, finish";
    EXPECT_EQ(wiz.windowTitle(), QStringLiteral("Velunor Bookmark - Export Links To RSS Feed File"));
    selectFolder(wiz, QStringLiteral("Work"));
    next(wiz);
    ASSERT_TRUE(on(wiz, ImpExpPage::links));
    QTreeWidget *list = rows(wiz, 3222);
    ASSERT_TRUE(list);
    // Folders themselves are not listed: "Sub", "Two" and "Three" have no address and show up only
    // through the links inside them.
    EXPECT_EQ(texts(list),
        (QStringList { QStringLiteral("Docs"), QStringLiteral("Case"), QStringLiteral("Deep"),
            QStringLiteral("Bottom") }));
    EXPECT_EQ(wiz.wizButtons(), CWP_PropertySheetEx::PSWIZB_BACK) << "no Next before a tick";
    // Ticked in the reverse of the list's order on purpose. The feed must still have "Docs" first.
    tick(list, QStringLiteral("Bottom"), true);
    tick(list, QStringLiteral("Docs"), true);
    EXPECT_EQ(wiz.wizButtons(), CWP_PropertySheetEx::PSWIZB_BACK | CWP_PropertySheetEx::PSWIZB_NEXT);
    shot(wiz, "impexp-links.png");

    // Back and forth over the same folder keeps the ticks.
    back(wiz);
    ASSERT_TRUE(on(wiz, ImpExpPage::sourceTree));
    next(wiz);
    ASSERT_TRUE(on(wiz, ImpExpPage::links));
    // The list is fetched again through the active page after the round trip.
    EXPECT_EQ(
        texts(rows(wiz, 3222), true), (QStringList { QStringLiteral("Docs"), QStringLiteral("Bottom") }));
    next(wiz);
    ASSERT_TRUE(on(wiz, ImpExpPage::rssInfo));
    EXPECT_EQ(wiz.wizButtons(), CWP_PropertySheetEx::PSWIZB_BACK) << "title, link and description needed";
    // The description is left empty, and that alone keeps Next away; the line after the check
    // fills it in.
    fillHeader(wiz, QStringLiteral("My links"), QStringLiteral("http://127.0.0.1/me"), QString());
    EXPECT_EQ(wiz.wizButtons(), CWP_PropertySheetEx::PSWIZB_BACK);
    control<QLineEdit>(*active(wiz), 3121)->setText(QStringLiteral("Links & more"));
    EXPECT_EQ(wiz.wizButtons(), CWP_PropertySheetEx::PSWIZB_BACK | CWP_PropertySheetEx::PSWIZB_NEXT)
        << "language, copyright, webmaster and category may stay empty";
    control<QComboBox>(*active(wiz), 3125)->setEditText(QStringLiteral("en-us"));
    shot(wiz, "impexp-rssinfo.png");
    next(wiz);
    ASSERT_TRUE(on(wiz, ImpExpPage::toFile));
    // The proposed name comes from the source folder with the feed's extension, "Work.xml".
    const QString path = pathText(wiz);
    EXPECT_EQ(QFileInfo(path).fileName(), QStringLiteral("Work.xml"));
    next(wiz);
    ASSERT_TRUE(on(wiz, ImpExpPage::finish));
    EXPECT_EQ(control<QLabel>(wiz, 3047)->text(), QStringLiteral("Create XML File"));
    finish(wiz);
    ASSERT_TRUE(wiz.m_bDone);
    EXPECT_TRUE(
        description(wiz).startsWith(QStringLiteral("You have successfully export links to a RSS Feed")));
    shot(wiz, "impexp-links-finish.png");
    wellFormed(path);
    // Just the two ticked links are there, each with a date the parser could read, and the
    // language is the one typed into the box.
    EXPECT_EQ(readFeed(path),
        (QStringList { QStringLiteral("My links|Velunor Desktop|en-us"),
            QStringLiteral("Docs|http://127.0.0.1/Docs|True"),
            QStringLiteral("Bottom|http://127.0.0.1/Bottom|True") }));
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    EXPECT_TRUE(bytes.contains("<description>three levels down</description>"));
    // A link without a comment gets no description element at all, not an empty one.
    EXPECT_EQ(bytes.count("<description>"), 2) << "the channel's and Bottom's; Docs has no comment";
}

// A link that carries the export mark is listed ticked, and Next is there
// at once.
TEST_F(ImpExpWizard, ALinkCarryingTheExportMarkStartsTicked)
{
    makeTree();
    // The mark is a bit in the node's type word. It is added with an or so that the type itself
    // stays as it is.
    makeChild(work, links::nodeLinkFolder, QStringLiteral("Marked"), QStringLiteral("http://127.0.0.1/M"))
        ->m_wType
        |= 0x80;
    library.root()->ClearItemList();
    Wiz wiz(QStringLiteral("Velunor Bookmark"), nullptr);
    ASSERT_TRUE(wiz.Initialize(work, 105));
    wiz.show();
    selectFolder(wiz, QStringLiteral("Work"));
    next(wiz);
    ASSERT_TRUE(on(wiz, ImpExpPage::links));
    QTreeWidget *list = rows(wiz, 3222);
    ASSERT_TRUE(list);
    // "Docs", "Case" and "Deep" from makeTree and the marked link; being listed does not depend on
    // the mark.
    EXPECT_EQ(texts(list).size(), 4);
    EXPECT_EQ(texts(list, true), QStringList { QStringLiteral("Marked") });
    EXPECT_EQ(wiz.wizButtons(), CWP_PropertySheetEx::PSWIZB_BACK | CWP_PropertySheetEx::PSWIZB_NEXT);
    shot(wiz, "impexp-links-marked.png");
    // Taking away the only tick has to take Next away too, just as if nothing had been marked.
    tick(list, QStringLiteral("Marked"), false);
    EXPECT_EQ(wiz.wizButtons(), CWP_PropertySheetEx::PSWIZB_BACK);
}

// Choosing another folder lists it afresh, nothing ticked.
TEST_F(ImpExpWizard, AnotherFolderOnTheSourceTreeIsListedWithoutTicks)
{
    makeTree();
    // A link of its own for "Into", so that the two folders give lists that cannot be mistaken for
    // each other.
    makeChild(into, links::nodeLinkFolder, QStringLiteral("Elsewhere"), QStringLiteral("http://127.0.0.1/E"));
    library.root()->ClearItemList();
    Wiz wiz(QStringLiteral("Velunor Bookmark"), nullptr);
    ASSERT_TRUE(wiz.Initialize(work, 105));
    wiz.show();
    selectFolder(wiz, QStringLiteral("Work"));
    next(wiz);
    QTreeWidget *list = rows(wiz, 3222);
    // Select All and Deselect All, by their keys' actions.
    auto *all = active(wiz)->findChild<QAction *>(QStringLiteral("32823"));
    auto *none = active(wiz)->findChild<QAction *>(QStringLiteral("32824"));
    ASSERT_TRUE(all && none);
    EXPECT_EQ(all->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
    all->trigger();
    // The three web links below "Work": "Docs", "Case" and "Deep".
    EXPECT_EQ(texts(list, true).size(), 3);
    none->trigger();
    EXPECT_TRUE(texts(list, true).isEmpty());
    EXPECT_EQ(wiz.wizButtons(), CWP_PropertySheetEx::PSWIZB_BACK);
    // The keyboard ticks the current row.
    list->setFocus();
    // Row 1 is the second row, "Case".
    list->setCurrentItem(list->topLevelItem(1));
    // Both halves of the key stroke are sent straight to the list, so the result does not depend
    // on which window is active.
    for (const QEvent::Type type : { QEvent::KeyPress, QEvent::KeyRelease }) {
        QKeyEvent key(type, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
        QApplication::sendEvent(list, &key);
    }
    EXPECT_EQ(texts(list, true), QStringList { QStringLiteral("Case") });
    EXPECT_EQ(wiz.wizButtons(), CWP_PropertySheetEx::PSWIZB_BACK | CWP_PropertySheetEx::PSWIZB_NEXT);
    // Everything is ticked before the folder changes. An empty set of ticks afterwards then proves
    // that they were dropped.
    all->trigger();
    back(wiz);
    selectFolder(wiz, QStringLiteral("Into"));
    next(wiz);
    ASSERT_TRUE(on(wiz, ImpExpPage::links));
    EXPECT_EQ(texts(rows(wiz, 3222)), QStringList { QStringLiteral("Elsewhere") });
    EXPECT_TRUE(texts(rows(wiz, 3222), true).isEmpty());
}

// The container export started on a container: the four pages, every
// headline ticked, the header from the container's own channel; the
// edited header goes into the container's store too, and feedparser reads
// the ticked headlines in store order.
TEST_F(ImpExpWizard, AContainerGoesOutWithItsTickedHeadlinesAndTheEditedHeader)
{
    CSF_Node *container = makeContainer(QStringLiteral("Papers"));
    Wiz wiz(QStringLiteral("Velunor Bookmark"), nullptr);
    ASSERT_TRUE(wiz.Initialize(container, 106));
    wiz.show();
    EXPECT_EQ(wiz.GetPageCount(), 4) << "headlines, RSS header, to-file, finish";
    EXPECT_EQ(wiz.windowTitle(), QStringLiteral("Velunor Bookmark - Export RSS Container"));
    ASSERT_TRUE(on(wiz, ImpExpPage::headlines));
    QTreeWidget *list = rows(wiz, 3239);
    ASSERT_TRUE(list);
    // The second row has no title of its own and shows the start of its description, cut at a word
    // and ended with "(...)".
    EXPECT_EQ(texts(list, true),
        (QStringList { QStringLiteral("First headline of the day"),
            QStringLiteral("A headline told only by (...)"), QStringLiteral("Third & last but one"),
            QStringLiteral("Fourth") }))
        << texts(list).join(u'|').toStdString();
    EXPECT_EQ(wiz.wizButtons(), CWP_PropertySheetEx::PSWIZB_NEXT) << "no Back without the action page";
    // The row is addressed by the text it shows, value(1), so the shortened title need not be
    // repeated. It is the one headline that must be missing from the file.
    tick(list, texts(list).value(1), false);
    shot(wiz, "impexp-headlines.png");
    next(wiz);
    ASSERT_TRUE(on(wiz, ImpExpPage::rssInfo));
    EXPECT_EQ(control<QLineEdit>(*active(wiz), 3119)->text(), QStringLiteral("Stored Title"));
    EXPECT_EQ(control<QComboBox>(*active(wiz), 3125)->currentText(), QStringLiteral("en"));
    // Only the title is changed. The other texts stay as loaded from the channel, so Next is
    // available at once.
    control<QLineEdit>(*active(wiz), 3119)->setText(QStringLiteral("Edited Title"));
    next(wiz);
    ASSERT_TRUE(on(wiz, ImpExpPage::toFile));
    EXPECT_EQ(wiz.wizButtons(), CWP_PropertySheetEx::PSWIZB_BACK) << "no name is proposed here";
    // Another extension on purpose: here ".xml" is added behind it, giving "papers.txt.xml",
    // whereas the OPML export above replaced the ending.
    const QString path = QDir(dir.path()).filePath(QStringLiteral("papers.txt"));
    typePath(wiz, path);
    next(wiz);
    ASSERT_TRUE(on(wiz, ImpExpPage::finish));
    // Cleared right before the export, so that the flag found afterwards was set by it.
    LinkModule::current()->g_bTreeDirty = false;
    finish(wiz);
    ASSERT_TRUE(wiz.m_bDone);
    EXPECT_TRUE(description(wiz).startsWith(QStringLiteral("You have successfully export RSS container")));
    const QString written = path + QStringLiteral(".xml");
    wellFormed(written);
    // The unticked headline is gone. The first and third items had no date and get none, and the
    // channel names no generator.
    EXPECT_EQ(readFeed(written),
        (QStringList { QStringLiteral("Edited Title|None|en"),
            QStringLiteral("First headline of the day|http://127.0.0.1/1|False"),
            QStringLiteral("Third & last but one|http://127.0.0.1/3|False"),
            QStringLiteral("Fourth|http://127.0.0.1/4|True") }))
        << "the headline's date goes with it";
    EXPECT_TRUE(LinkModule::current()->g_bTreeDirty) << "the container's header changed";
    // The feed is reached through a pointer into the node, so the node's mutex is held for as long
    // as the test reads it.
    const QMutexLocker<QRecursiveMutex> lock(&container->m_cs);
    ASSERT_TRUE(container->GetFeed(nullptr, false));
    EXPECT_EQ(container->GetFeed(nullptr, false)->m_channel.texts[CRSS_Channel::Title],
        QStringLiteral("Edited Title"));
    // Leaving a headline out of the file does not remove it from the container.
    EXPECT_EQ(container->GetFeed(nullptr, false)->m_items.size(), 4u) << "the store keeps every headline";
}

// A caller's own marks: only the headlines it marked are ticked, and with
// none marked Next waits for a tick.
TEST_F(ImpExpWizard, TheCallersMarksTellWhichHeadlinesAreTicked)
{
    CSF_Node *container = makeContainer(QStringLiteral("Papers"));
    CRSS_Feed marked;
    {
        const QMutexLocker<QRecursiveMutex> lock(&container->m_cs);
        // Copied under the container's lock, so that the copy is of one state of the store. The
        // wizard is then handed this feed with its marks.
        marked = *container->GetFeed(nullptr, true);
    }
    struct Row
    {
        // One mark for each headline in store order. The loop below takes them by index, so a row
        // needs as many as the container has items, which is four.
        std::vector<int> marks;
        QStringList ticked;
        unsigned buttons;
    };
    // In the second row nothing is marked, and this must not be taken for "no choice made, tick
    // all", which is what happens when the wizard gets no feed.
    const Row cases[] = {
        { { 0, 0, 1, 0 }, { QStringLiteral("Third & last but one") }, CWP_PropertySheetEx::PSWIZB_NEXT },
        { { 0, 0, 0, 0 }, {}, 0 },
    };
    for (const Row &row : cases) {
        for (std::size_t i = 0; i < marked.m_items.size(); ++i)
            marked.m_items[i]->mergeMark = row.marks[i];
        Wiz wiz(QStringLiteral("Velunor Bookmark"), nullptr);
        // The third argument is the caller's feed. Without it, as in the test above, every
        // headline starts ticked.
        ASSERT_TRUE(wiz.Initialize(container, 106, &marked));
        wiz.show();
        ASSERT_TRUE(on(wiz, ImpExpPage::headlines));
        EXPECT_EQ(texts(rows(wiz, 3239), true), row.ticked);
        EXPECT_EQ(wiz.wizButtons(), row.buttons);
    }
}

// Through the whole wizard on a container: its action skips the source
// tree and proposes "<name>.xml"; choosing the links export afterwards
// starts from an empty header, and coming back to the container reloads it.
TEST_F(ImpExpWizard, TheContainerActionOfTheWholeWizardSkipsTheTreeAndKeepsTheHeaderInStep)
{
    makeTree();
    CSF_Node *container = makeContainer(QStringLiteral("Papers"));
    ImpExpLastDirectory() = dir.path();
    Wiz wiz(QStringLiteral("Velunor Bookmark"), nullptr);
    ASSERT_TRUE(wiz.Initialize(container, kImpExpKeepAction));
    wiz.show();
    next(wiz);
    chooseAction(wiz, QStringLiteral("Export RSS Container"));
    next(wiz);
    ASSERT_TRUE(on(wiz, ImpExpPage::headlines));
    EXPECT_EQ(wiz.wizButtons(), CWP_PropertySheetEx::PSWIZB_BACK | CWP_PropertySheetEx::PSWIZB_NEXT);
    next(wiz);
    ASSERT_TRUE(on(wiz, ImpExpPage::rssInfo));
    EXPECT_EQ(control<QLineEdit>(*active(wiz), 3119)->text(), QStringLiteral("Stored Title"));
    next(wiz);
    ASSERT_TRUE(on(wiz, ImpExpPage::toFile));
    EXPECT_EQ(QFileInfo(pathText(wiz)).fileName(), QStringLiteral("Papers.xml"));
    // Three steps back: the header page, the headlines page and then the action page, with no
    // source tree between the last two.
    back(wiz);
    back(wiz);
    back(wiz);
    ASSERT_TRUE(on(wiz, ImpExpPage::action));
    chooseAction(wiz, QStringLiteral("Export Links To RSS Feed File"));
    next(wiz);
    ASSERT_TRUE(on(wiz, ImpExpPage::sourceTree));
    selectFolder(wiz, QStringLiteral("Work"));
    next(wiz);
    ASSERT_TRUE(on(wiz, ImpExpPage::links));
    tick(rows(wiz, 3222), QStringLiteral("Docs"), true);
    next(wiz);
    ASSERT_TRUE(on(wiz, ImpExpPage::rssInfo));
    // The container's "Stored Title" was in this page a moment ago and must not be carried over
    // into a feed of plain links.
    EXPECT_TRUE(control<QLineEdit>(*active(wiz), 3119)->text().isEmpty()) << "the links start from nothing";
    EXPECT_EQ(wiz.wizButtons(), CWP_PropertySheetEx::PSWIZB_BACK);
    // Filled with other texts so that the last check can tell a reloaded header from one left
    // over.
    fillHeader(wiz, QStringLiteral("Mine"), QStringLiteral("http://127.0.0.1/m"), QStringLiteral("d"));
    // Twice Back, from the header page over the links page to the source tree.
    back(wiz);
    back(wiz);
    ASSERT_TRUE(on(wiz, ImpExpPage::sourceTree));
    // The action list offers the container's export for the container the
    // tree selects.
    selectFolder(wiz, QStringLiteral("Papers"));
    back(wiz);
    ASSERT_TRUE(on(wiz, ImpExpPage::action));
    chooseAction(wiz, QStringLiteral("Export RSS Container"));
    next(wiz);
    ASSERT_TRUE(on(wiz, ImpExpPage::headlines));
    EXPECT_TRUE(texts(rows(wiz, 3239), true).isEmpty()) << "a fresh copy carries no ticks";
    tick(rows(wiz, 3239), QStringLiteral("Fourth"), true);
    next(wiz);
    // The container's own title is back and "Mine" is gone: the header was loaded again when the
    // source changed.
    EXPECT_EQ(control<QLineEdit>(*active(wiz), 3119)->text(), QStringLiteral("Stored Title"));
}

// A file that cannot be written is told with the system's reason and the
// wizard closes; the container keeps its headlines.
TEST_F(ImpExpWizard, AContainerFileThatCannotBeWrittenIsToldAndClosesTheWizard)
{
    CSF_Node *container = makeContainer(QStringLiteral("Papers"));
    // A directory stands where the file should go. It counts as existing, so the replace question
    // comes up, and it cannot be opened for writing whatever rights the test runs with.
    const QString taken = QDir(dir.path()).filePath(QStringLiteral("taken.xml"));
    ASSERT_TRUE(QDir().mkpath(taken));
    // Its default answer is Yes, which is what lets the wizard go on to the finish page and fail
    // there.
    MessageAnswers messages;
    Wiz wiz(QStringLiteral("Velunor Bookmark"), nullptr);
    ASSERT_TRUE(wiz.Initialize(container, 106));
    wiz.show();
    next(wiz);
    next(wiz);
    typePath(wiz, taken);
    next(wiz);
    ASSERT_TRUE(on(wiz, ImpExpPage::finish)) << "the replace question was answered Yes";
    // Cleared after the walk through the pages, so that what is found below was told by the export
    // itself.
    host->prompts.asked.clear();
    finish(wiz);
    EXPECT_FALSE(wiz.isVisible());
    ASSERT_FALSE(host->prompts.asked.isEmpty());
    EXPECT_TRUE(host->prompts.last().text.startsWith(
        QStringLiteral("Error by exporting RSS file: taken.xml\n\nError: ")))
        << host->prompts.last().text.toStdString();
    // The answer Yes did not lead to the directory being removed.
    EXPECT_TRUE(QFileInfo(taken).isDir());
}

// The container's "Export RSS Container" menu command opens the four-page
// export with every headline ticked.
TEST_F(ImpExpWizard, TheContainerMenuOpensTheExportWithEveryHeadlineTicked)
{
    CLinkViews views;
    library.handIn(views);
    CFeedChoiceDialogs dialogs;
    library.handIn(dialogs);
    CSF_Node *container = makeContainer(QStringLiteral("Papers"));
    QStringList ticked;
    int pages = 0;
    pf::ui::ModalResponderScope scope([&](const pf::ui::ModalRequest &request) {
        auto *wiz = dynamic_cast<Wiz *>(request.dialog);
        if (!wiz)
            return 0;
        pages = wiz->GetPageCount();
        // Read while the wizard is still on its first page, before Cancel closes it.
        ticked = texts(control<QTreeWidget>(*wiz->GetActivePage(), 3239), true);
        wiz->PressButton(CWP_PropertySheetEx::IDCANCEL);
        return wiz->result();
    });
    const pf::shell::IdList item = container->GetItemId();
    // The array holds a pointer into item's data, so item has to stay alive until the menu has
    // been made.
    const pf::u8 *one[] = { item.data() };
    void *p = nullptr;
    ASSERT_EQ(library.root()->GetUIObjectOf(nullptr, 1, one, pf::shell::IID_IContextMenu, &p), pf::S_OK);
    // The menu comes back as a bare pointer with a reference the caller owns. adopt takes that
    // reference over, so it is released with the variable.
    auto menu = pf::ComPtr<pf::shell::IContextMenu>::adopt(static_cast<pf::shell::IContextMenu *>(p));
    pf::shell::CmInvokeCommandInfo command;
    command.verbOffset = 278;
    EXPECT_EQ(menu->InvokeCommand(command), pf::S_OK);
    EXPECT_EQ(pages, 4);
    EXPECT_EQ(ticked.size(), 4);

    // The headline view's command hands its selection: only those are ticked.
    std::vector<CRSS_Item *> selected;
    {
        const QMutexLocker<QRecursiveMutex> lock(&container->m_cs);
        CRSS_Feed *store = container->GetFeed(nullptr, true);
        ASSERT_TRUE(store && store->m_items.size() == 4u);
        // The first and the last of the four headlines. They are the store's own items and not
        // copies, as the command takes the container's items.
        selected = { store->m_items[0].get(), store->m_items[3].get() };
    }
    // Emptied so that the next check cannot pass on what the menu command left.
    ticked.clear();
    EXPECT_EQ(container->ExportContainerHeadlines(&selected), 1);
    EXPECT_EQ(
        ticked, (QStringList { QStringLiteral("First headline of the day"), QStringLiteral("Fourth") }));
}

// Favourites chosen in the whole wizard: a folder that names nothing keeps
// the page silently, a file is told; the tree lists folders first; the
// destination proposes "Favorites" (again after Back from the finish
// page), refuses the root, and the chosen folder comes in under the typed
// name with its links in order and their case kept.
TEST_F(ImpExpWizard, AFavoritesFolderComesInUnderTheTypedNameThroughTheWholeWizard)
{
    writeFavorites(3);
    makeTree();
    Wiz wiz(QStringLiteral("Velunor Bookmark"), nullptr);
    ASSERT_TRUE(wiz.Initialize(library.root(), kImpExpKeepAction));
    wiz.show();
    next(wiz);
    chooseAction(wiz, QStringLiteral("Import Favorites"));
    next(wiz);
    ASSERT_TRUE(on(wiz, ImpExpPage::favoritesDir));
    auto *box = control<QLineEdit>(*active(wiz), 3227);
    ASSERT_TRUE(box);
    // The sheet's own folder was not set in this test, so the page falls back on the default one.
    EXPECT_EQ(box->text(), DefaultFavoritesFolder());
    shot(wiz, "impexp-favoritesdir.png");
    EXPECT_EQ(wiz.windowTitle(), QStringLiteral("Velunor Bookmark - Import Favorites"));
    struct Row
    {
        QString text;
        QString message; // start of the message, empty for none
        bool leaves;
    };
    // A path that leads nowhere and an empty box keep the page without a word, a file is told
    // through the host, and the real folder lets the wizard go on. That row has to be last,
    // because the test continues from the page it leads to.
    const Row rows[] = {
        { QDir(dir.path()).filePath(QStringLiteral("nothing/here")), QString(), false },
        { QString(), QString(), false },
        { QDir(favorites).filePath(QStringLiteral("Home Page.url")),
            QStringLiteral("The specified folder is invalid."), false },
        { favorites, QString(), true },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.text.toStdString());
        if (!on(wiz, ImpExpPage::favoritesDir))
            back(wiz);
        box->setText(row.text);
        // Counted before the press, so that a silent refusal can be told from one with a message.
        const qsizetype before = host->prompts.asked.size();
        next(wiz);
        EXPECT_EQ(!on(wiz, ImpExpPage::favoritesDir), row.leaves);
        if (row.message.isEmpty())
            EXPECT_EQ(host->prompts.asked.size(), before);
        else
            EXPECT_TRUE(host->prompts.last().text.startsWith(row.message))
                << host->prompts.last().text.toStdString();
    }
    ASSERT_TRUE(on(wiz, ImpExpPage::favorites));
    auto *tree = control<CFavoritesTree>(*active(wiz), 3003);
    ASSERT_TRUE(tree && tree->topLevelItemCount() == 1);
    QTreeWidgetItem *root = tree->topLevelItem(0);
    EXPECT_EQ(root->text(0), QStringLiteral("Favs"));
    ASSERT_EQ(root->childCount(), 2);
    EXPECT_EQ(root->child(0)->text(0), QStringLiteral("News")) << "folders first";
    // The name is shown without its ".url" ending.
    EXPECT_EQ(root->child(1)->text(0), QStringLiteral("Home Page"));
    EXPECT_EQ(wiz.wizButtons(), CWP_PropertySheetEx::PSWIZB_BACK | CWP_PropertySheetEx::PSWIZB_NEXT);
    // "News" is chosen and not the top row, so its links should come in and "Home Page" should
    // not.
    tree->setCurrentItem(root->child(0));
    shot(wiz, "impexp-favorites.png");
    next(wiz);
    ASSERT_TRUE(on(wiz, ImpExpPage::destination));
    // The pointer is used again after leaving the page and coming back to it, as the page keeps
    // its controls.
    auto *name = control<QLineEdit>(*active(wiz), 3008);
    EXPECT_EQ(name->text(), QStringLiteral("Favorites"));
    // The wizard was started on the root, so the root is what the tree has selected at first.
    EXPECT_EQ(wiz.wizButtons(), CWP_PropertySheetEx::PSWIZB_BACK) << "the root cannot take them";
    selectFolder(wiz, QStringLiteral("Into"));
    EXPECT_EQ(wiz.wizButtons(), CWP_PropertySheetEx::PSWIZB_BACK | CWP_PropertySheetEx::PSWIZB_NEXT);
    name->setText(QStringLiteral("Bad:Name"));
    next(wiz);
    EXPECT_TRUE(on(wiz, ImpExpPage::destination)) << "the name's rule holds";
    // A valid name that is then given up by going back. Nothing is created for it, since the
    // import starts only with Finish.
    name->setText(QStringLiteral("First Try"));
    next(wiz);
    ASSERT_TRUE(on(wiz, ImpExpPage::finish)) << "no folder of that name: no method page";
    back(wiz);
    ASSERT_TRUE(on(wiz, ImpExpPage::destination));
    EXPECT_EQ(name->text(), QStringLiteral("Favorites")) << "the default name comes back";
    name->setText(QStringLiteral("My News"));
    shot(wiz, "impexp-destination.png");
    next(wiz);
    ASSERT_TRUE(on(wiz, ImpExpPage::finish));
    LinkModule::current()->g_bTreeDirty = false;
    finish(wiz);
    ASSERT_TRUE(wiz.m_bDone);
    EXPECT_TRUE(description(wiz).startsWith(QStringLiteral("You have successfully imported Favorites")));
    EXPECT_TRUE(LinkModule::current()->g_bTreeDirty) << "the tree is saved";
    // The typed name takes the place of "News": the links lie directly in it, with no further
    // folder between.
    NodeData *news = child(into, QStringLiteral("My News"));
    ASSERT_TRUE(news);
    QStringList got;
    for (NodeData *n : news->children())
        got << n->m_strName + u'=' + n->m_strLocation;
    EXPECT_EQ(got,
        (QStringList { QStringLiteral("Site 0000=http://127.0.0.1/Site/0"),
            QStringLiteral("Site 0001=http://127.0.0.1/Site/1"),
            QStringLiteral("Site 0002=http://127.0.0.1/Site/2") }));
}

// A folder of the typed name is there already: the method page decides
// whether it is kept, updated or emptied; a chosen link goes into the
// folder of the typed name. Started for the favourites import alone.
TEST_F(ImpExpWizard, TheNameCollisionMethodDecidesWhatBecomesOfTheExistingFolder)
{
    // Two links: "Site 0000", which also exists in the target with an old address, and "Site
    // 0001", which does not.
    writeFavorites(2);
    makeTree();
    struct Row
    {
        int method;
        QString item; // the favourite chosen
        QStringList children; // of Into/Favorites afterwards, name=location
    };
    const QString old0 = QStringLiteral("Site 0000=http://127.0.0.1/old");
    // Worked through for "News": 3010 keeps "Kept" and the old "Site 0000" and adds "Site 0001";
    // 3011 keeps "Kept" but gives "Site 0000" the new address; 3012 throws out what was there
    // first. In the last row a single link is chosen and becomes the folder's one child.
    const Row rows[] = {
        { 3010, QStringLiteral("News"),
            { QStringLiteral("Kept="), old0, QStringLiteral("Site 0001=http://127.0.0.1/Site/1") } },
        { 3011, QStringLiteral("News"),
            { QStringLiteral("Kept="), QStringLiteral("Site 0000=http://127.0.0.1/Site/0"),
                QStringLiteral("Site 0001=http://127.0.0.1/Site/1") } },
        { 3012, QStringLiteral("News"),
            { QStringLiteral("Site 0000=http://127.0.0.1/Site/0"),
                QStringLiteral("Site 0001=http://127.0.0.1/Site/1") } },
        { 3012, QStringLiteral("Home Page"), { QStringLiteral("Home Page=http://127.0.0.1/Home") } },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.method);
        // Each row starts from the same target, so what the row before it imported is removed.
        while (!into->children().empty())
            into->RemoveChild(into->children().front(), true, false);
        // Spelled in lower case while the page proposes "Favorites", so the test also shows that
        // the clash is found without regard to case.
        CSF_Node *existing = makeChild(into, links::nodeLinkFolder, QStringLiteral("favorites"));
        // It has no counterpart among the favourites and no address, hence "Kept=" in the expected
        // lists. Whether it survives tells emptying from the other two methods.
        makeChild(existing, links::nodeLinkFolder, QStringLiteral("Kept"));
        makeChild(existing, links::nodeLinkFolder, QStringLiteral("Site 0000"),
            QStringLiteral("http://127.0.0.1/old"));
        // The folder's list exists only once something has walked it, and only then does it have
        // to catch up with the new child.
        if (into->IsItemListBuilt())
            into->RebuildItemIds(false);
        // The existing folder has been listed before the import.
        existing->RebuildItemIds(false);
        Wiz wiz(QStringLiteral("Velunor Bookmark"), nullptr);
        ASSERT_TRUE(wiz.Initialize(library.root(), kImpExpKeepAction));
        wiz.m_sFavoritesFolder = favorites;
        wiz.show();
        next(wiz);
        chooseAction(wiz, QStringLiteral("Import Favorites"));
        next(wiz);
        EXPECT_EQ(control<QLineEdit>(*active(wiz), 3227)->text(), favorites)
            << "the sheet's folder is offered";
        next(wiz);
        auto *tree = control<CFavoritesTree>(*active(wiz), 3003);
        const QList<QTreeWidgetItem *> found
            = tree->findItems(row.item, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(found.size(), 1);
        tree->setCurrentItem(found.front());
        next(wiz);
        selectFolder(wiz, QStringLiteral("Into"));
        next(wiz);
        ASSERT_TRUE(on(wiz, ImpExpPage::method)) << "\"favorites\" is there, whatever its case";
        EXPECT_TRUE(control<QLabel>(*active(wiz), 3004)
                        ->text()
                        .startsWith(QStringLiteral("Folder with the name \"Favorites\" already exist.")));
        EXPECT_TRUE(control<QRadioButton>(*active(wiz), 3010)->isChecked()) << "adding is the default";
        // The button must be clicked and not just compared, as this is what sets m_nImportMethod.
        // For 3010 it is already the checked one.
        control<QRadioButton>(*active(wiz), row.method)->click();
        EXPECT_EQ(wiz.m_nImportMethod, row.method);
        if (row.method == 3011)
            shot(wiz, "impexp-method.png");
        next(wiz);
        ASSERT_TRUE(on(wiz, ImpExpPage::finish));
        // Going back and on again must lead over the method page and keep the chosen method,
        // because the import below depends on it.
        back(wiz);
        EXPECT_TRUE(on(wiz, ImpExpPage::method)) << "Back from the finish page";
        next(wiz);
        finish(wiz);
        ASSERT_TRUE(wiz.m_bDone);
        ASSERT_EQ(into->children().size(), 1u) << "never a second folder of that name";
        QStringList got;
        // "Into" holds one child, checked just above, so its front is the folder in question.
        for (NodeData *n : into->children().front()->children())
            got << n->m_strName + u'=' + n->m_strLocation;
        EXPECT_EQ(got, row.children);
        // Its walk lists what came in.
        pf::shell::IEnumIDList *walk = nullptr;
        // Asked of the node made before the import, so that node has to be still in use: the
        // folder is filled or emptied, not replaced by a new one. Its list was built earlier and
        // must have been brought up to date.
        ASSERT_EQ(existing->EnumObjects(nullptr, 0, &walk), pf::S_OK);
        int listed = 0;
        for (pf::shell::IdList item; walk->Next(&item) == pf::S_OK;)
            ++listed;
        walk->Release();
        EXPECT_EQ(listed, int(row.children.size()));
    }
}

// The favourites tree lists a folder when it is first opened, and one with
// nothing in it loses its expand button.
TEST_F(ImpExpWizard, TheFavoritesTreeListsAFolderWhenFirstOpened)
{
    writeFavorites(1);
    // A folder without links, which the tree cannot know to be empty until it looks inside.
    ASSERT_TRUE(QDir(favorites).mkpath(QStringLiteral("Empty")));
    CFavoritesTree tree;
    // The first level is listed at once; the levels below wait until they are opened.
    QTreeWidgetItem *root = tree.SetRoot(favorites);
    ASSERT_TRUE(root);
    QStringList names;
    for (int i = 0; i < root->childCount(); ++i)
        names << root->child(i)->text(0);
    // Both folders come before the link, and within the folders the order is by name.
    EXPECT_EQ(names,
        (QStringList { QStringLiteral("Empty"), QStringLiteral("News"), QStringLiteral("Home Page") }));
    QTreeWidgetItem *empty = root->child(0);
    QTreeWidgetItem *news = root->child(1);
    EXPECT_EQ(news->childCount(), 0) << "not listed before it is opened";
    // The button is forced on because Qt would hide it for a row without children, and then the
    // folder could not be opened to be listed.
    EXPECT_EQ(news->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
    news->setExpanded(true);
    ASSERT_EQ(news->childCount(), 1);
    // Gives the data behind a row, here to see that the link's address was read from its file.
    const FavoriteItem *site = CFavoritesTree::Record(news->child(0));
    ASSERT_TRUE(site);
    EXPECT_EQ(site->url, QStringLiteral("http://127.0.0.1/Site/0"));
    empty->setExpanded(true);
    EXPECT_EQ(empty->childIndicatorPolicy(), QTreeWidgetItem::DontShowIndicator);
    // Closing and opening again must not list the folder a second time, which would double its
    // rows.
    news->setExpanded(false);
    news->setExpanded(true);
    EXPECT_EQ(news->childCount(), 1) << "listed once";
}

namespace {

// feed_service_server.py with the category list it serves.
class ServiceStandIn
{
public:
    // Runs the script as a child process. Its first line of output is the port for the calls and
    // its second the port for the category list, so the two have to be read in that order.
    explicit ServiceStandIn(const QString &opml)
    {
        m_process.start(QStringLiteral("/usr/bin/python3"),
            { vrtest::sourceDir() + QStringLiteral("/tests/links/wizards/feed_service_server.py"), opml });
        m_process.waitForStarted();
        for (int *port : { &m_rpc, &m_web }) {
            // Output may arrive in pieces, so this waits until a whole line is there. After 10
            // seconds of silence it gives up, and the port becomes 0.
            while (!m_process.canReadLine() && m_process.waitForReadyRead(10000)) { }
            *port = m_process.readLine().trimmed().toInt();
        }
    }
    ~ServiceStandIn()
    {
        // Closing its input is the request to end. A process that is still there after 5 seconds
        // is killed, and the last wait collects it, so none outlives the test.
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
        m_process.waitForFinished();
    }
    QString host() const { return QStringLiteral("127.0.0.1:%1").arg(m_rpc); }
    QString categories() const { return QStringLiteral("http://127.0.0.1:%1/categories.opml").arg(m_web); }
    // What the service was asked so far, one line a call.
    QStringList calls() const
    {
        // The record is fetched with one more call to the same service. Requests for the category
        // list are in it too, as lines with "GET ".
        QByteArray header, body;
        XmlRpcCall(QStringLiteral("/RPC"), host(), QStringLiteral("hpe.calls"), {}, &header, &body, nullptr);
        QStringList out;
        // Each call is one string element in the answer. Only the ampersand is turned back, which
        // is enough for the lines the tests look for.
        QRegularExpression string(QStringLiteral("<string>([^<]*)</string>"));
        for (auto m = string.globalMatch(QString::fromUtf8(body)); m.hasNext();)
            out << m.next().captured(1).replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        return out;
    }

private:
    QProcess m_process;
    int m_rpc = 0;
    int m_web = 0;
};

// Adds a local news service and a registry of its own to the wizard's fixture, so the account, the
// settings and the cached list are stored for the one test and the user's are left alone.
class ImpExpService : public ImpExpWizard
{
protected:
    void SetUp() override
    {
        // Comes first, because the category file below is written into the directory the base
        // class prepares.
        ImpExpWizard::SetUp();
        // The account, the cached categories and the import settings are all stored in the
        // registry. The old one is kept so that TearDown can put it back.
        m_previous = pf::Registry::replaceProgram(std::make_unique<pf::Registry>(registry.path()));
        QFile f(dir.filePath(QStringLiteral("served.opml")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(kOpml);
        // Closing writes out what is still buffered, before the service is started with the file.
        f.close();
        server = std::make_unique<ServiceStandIn>(f.fileName());
        // The settings are shared by the whole program. They are saved before the host and list
        // address are pointed at the local service.
        saved = newsService();
        newsService().host = server->host();
        newsService().categoriesAddress = server->categories();
    }
    // Undoes SetUp in reverse, ending with the base class: the settings go back before the service
    // they name is stopped.
    void TearDown() override
    {
        newsService() = saved;
        server.reset();
        pf::Registry::replaceProgram(std::move(m_previous));
        ImpExpWizard::TearDown();
    }
    // Next, and the page's service call to its end.
    static void nextAfterCall(Wiz &wiz)
    {
        // The page is remembered, because after a good answer the active page is another one. It
        // must be one of the service pages, as the cast below takes for granted.
        WizardPage *from = active(wiz);
        next(wiz);
        // Ends when the wizard has moved on or the page has no call running. The second covers a
        // refused answer, where the page stays.
        ASSERT_TRUE(vrtest::waitUntil(
            [&] { return active(wiz) != from || !static_cast<CPPIE_ServicePage *>(from)->running(); },
            30000));
        // Delivers what is still waiting in the event queue, so that the caller sees the page in
        // its settled state.
        QCoreApplication::processEvents();
    }
    // From the account page to the finish page: signed in, searched for
    // "x", every result picked, "Into" the target.
    void walkToFinish(Wiz &wiz)
    {
        signIn(wiz, QStringLiteral("me"), QStringLiteral("secret"));
        nextAfterCall(wiz);
        ASSERT_TRUE(on(wiz, ImpExpPage::categories));
        // The list comes on its own after the page is shown, so the page is left alone until it is
        // there.
        waitForCategories(wiz);
        control<QLineEdit>(*active(wiz), 1018)->setText(QStringLiteral("x"));
        nextAfterCall(wiz);
        ASSERT_TRUE(on(wiz, ImpExpPage::channels));
        control<QTreeWidget>(*active(wiz), 1015)->selectAll();
        // A plain Next: leaving the channels page does not ask the service anything.
        next(wiz);
        selectFolder(wiz, QStringLiteral("Into"));
        next(wiz);
        ASSERT_TRUE(on(wiz, ImpExpPage::finish));
    }
    static void signIn(Wiz &wiz, const QString &user, const QString &password)
    {
        control<QLineEdit>(*active(wiz), 1000)->setText(user);
        control<QLineEdit>(*active(wiz), 1001)->setText(password);
    }
    void waitForCategories(Wiz &wiz) const
    {
        auto *tree = control<QTreeWidget>(*active(wiz), 1006);
        // Until the list has arrived the tree does not have this single top row, so its text
        // serves as the sign that loading is done.
        ASSERT_TRUE(vrtest::waitUntil(
            [&] {
                return tree->topLevelItemCount() == 1 && tree->topLevelItem(0)->text(0) == u"All Categories";
            },
            30000));
    }

    // Covers three kinds of outline: one named by title with a child, one that has just a text,
    // and one without a name whose child must disappear with it.
    static constexpr char kOpml[] = R"(<?xml version="1.0"?>
<opml version="1.0"><head><title>Categories</title></head><body>
<outline title="Sports" id="7"><outline title="Football" id="71"/></outline>
<outline text="News by text" id="3"/>
<outline id="9"><outline title="Hidden below a nameless one" id="91"/></outline>
</body></opml>)";

    QTemporaryDir registry;
    std::unique_ptr<pf::Registry> m_previous;
    std::unique_ptr<ServiceStandIn> server;
    NewsServiceSettings saved;
};

} // namespace

// The news service's road, started for it alone: a wrong password is told
// and keeps the page, the right one moves on; the categories come from the
// service's list (then from the cache); a search with a category alone
// sends " "; a second Next without changes does not search again; the
// picked feeds come in, a fault for one is told and the rest go on.
TEST_F(ImpExpService, PickedFeedsOfTheServiceComeInAfterSignInAndSearch)
{
    makeTree();
    Wiz wiz(QStringLiteral("Velunor Bookmark"), nullptr);
    ASSERT_TRUE(wiz.Initialize(library.root(), 102));
    wiz.show();
    EXPECT_EQ(wiz.GetPageCount(), 5) << "account, categories, channels, target tree, finish";
    EXPECT_EQ(wiz.windowTitle(), QStringLiteral("Velunor Bookmark - Import RSS Feeds"));
    ASSERT_TRUE(on(wiz, ImpExpPage::account));
    EXPECT_EQ(wiz.wizButtons(), 0u) << "no Back without the action page, no Next without entries";
    struct Row
    {
        QString user, password, message;
    };
    const Row rows[] = {
        { QStringLiteral("me"), QStringLiteral("wrong"),
            QStringLiteral("User name and/or password is incorrect.") },
        { QStringLiteral("busy"), QStringLiteral("secret"),
            QStringLiteral("UserID and password checking failed.\nThe Quillora server is overloaded.") },
        { QStringLiteral("mute"), QStringLiteral("secret"),
            QStringLiteral("Cannot connect to Quillora server.") },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.user.toStdString());
        signIn(wiz, row.user, row.password);
        host->prompts.asked.clear();
        nextAfterCall(wiz);
        EXPECT_TRUE(on(wiz, ImpExpPage::account));
        ASSERT_FALSE(host->prompts.asked.isEmpty());
        EXPECT_TRUE(host->prompts.last().text.startsWith(row.message))
            << host->prompts.last().text.toStdString();
        // The entries are locked while the call runs, so after a failure they have to be unlocked
        // again or the user could not correct them.
        EXPECT_TRUE(control<QLineEdit>(*active(wiz), 1000)->isEnabled()) << "the entries are kept and usable";
    }
    signIn(wiz, QStringLiteral("me"), QStringLiteral("secret"));
    shot(wiz, "impexp-account.png");
    nextAfterCall(wiz);
    ASSERT_TRUE(on(wiz, ImpExpPage::categories));
    EXPECT_EQ(wiz.m_strUserId, QStringLiteral("me"));
    // The wizard keeps the MD5 digest as hex text for its calls, not the password that was typed.
    EXPECT_EQ(wiz.m_strPassword,
        QString::fromLatin1(QCryptographicHash::hash("secret", QCryptographicHash::Md5).toHex()));
    EXPECT_FALSE(LoadServiceAccount(false)) << "the save box was not ticked";

    waitForCategories(wiz);
    auto *tree = control<QTreeWidget>(*active(wiz), 1006);
    QTreeWidgetItem *all = tree->topLevelItem(0);
    ASSERT_EQ(all->childCount(), 2) << "a nameless outline is left out with what it holds";
    EXPECT_EQ(all->child(1)->text(0), QStringLiteral("News by text"));
    EXPECT_EQ(wiz.wizButtons(), CWP_PropertySheetEx::PSWIZB_BACK) << "no text and no category yet";
    QTreeWidgetItem *sports = all->child(0);
    ASSERT_EQ(sports->text(0), QStringLiteral("Sports"));
    // "Football", whose id 71 is what the search must send.
    tree->setCurrentItem(sports->child(0));
    EXPECT_EQ(wiz.wizButtons(), CWP_PropertySheetEx::PSWIZB_BACK | CWP_PropertySheetEx::PSWIZB_NEXT);
    control<CComboBoxValues>(*active(wiz), 1019)->SelectValue(QStringLiteral("de"));
    shot(wiz, "impexp-categories.png");
    nextAfterCall(wiz);
    ASSERT_TRUE(on(wiz, ImpExpPage::channels));
    back(wiz);
    // Nothing was changed in between, so no call starts and the wait ends at once on the channels
    // page.
    nextAfterCall(wiz);
    ASSERT_TRUE(on(wiz, ImpExpPage::channels));
    QStringList searches = server->calls().filter(QStringLiteral("searchSources"));
    // The fields are the user, the text, the language and the category. The text box was empty,
    // and the service is sent a single blank for it.
    EXPECT_EQ(searches, QStringList { QStringLiteral("searchSources me| |de|71") })
        << "one search, \" \" for the text";
    EXPECT_EQ(ReadImportSetting(QStringLiteral("Language"), false), QStringLiteral("de"));

    auto *list = control<QTreeWidget>(*active(wiz), 1015);
    ASSERT_EQ(list->topLevelItemCount(), 3);
    EXPECT_EQ(list->topLevelItem(0)->text(1), QStringLiteral("About 11 & more"));
    EXPECT_EQ(control<QLabel>(*active(wiz), 3143)->text(), QStringLiteral("0 items of 3 selected"));
    EXPECT_EQ(wiz.wizButtons(), CWP_PropertySheetEx::PSWIZB_BACK);
    // Picking here means selecting rows, not ticking them; the label counts the selected ones.
    list->selectAll();
    EXPECT_EQ(control<QLabel>(*active(wiz), 3143)->text(), QStringLiteral("3 items of 3 selected"));
    shot(wiz, "impexp-channels.png");
    next(wiz);
    ASSERT_TRUE(on(wiz, ImpExpPage::targetTree));
    selectFolder(wiz, QStringLiteral("Into"));
    next(wiz);
    ASSERT_TRUE(on(wiz, ImpExpPage::finish));
    EXPECT_TRUE(
        description(wiz).endsWith(QStringLiteral("Import RSS Feed(s) from Quillora into Velunor Bookmark.")));
    host->prompts.asked.clear();
    bool pictured = false;
    QStringList lines;
    PaneWatch watch([&](CProgressDlg *pane) {
        // pane is a parameter of the outer callback and gone once that returns, so it is captured
        // by value. The rest are locals of the test, declared before the watch and alive while it
        // works.
        QObject::connect(pane, &CProgressDlg::barMoved, &wiz, [&, pane] {
            for (QLabel *label : pane->findChildren<QLabel *>())
                if (label->text().startsWith(QStringLiteral("Importing RSS Feed")))
                    lines << label->text();
            // One picture is enough, and it is taken at the first move of the bar.
            if (!pictured)
                shot(wiz, "impexp-service-progress.png");
            pictured = true;
        });
    });
    finish(wiz);
    ASSERT_TRUE(wiz.m_bDone);
    EXPECT_TRUE(description(wiz).startsWith(QStringLiteral("You have successfully import folders")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Importing RSS Feeds"))
        && lines.contains(QStringLiteral("Importing RSS Feed 2")))
        << "the operation and the feed at work, each on its line: " << lines.join(u'|').toStdString();
    shot(wiz, "impexp-service-finish.png");
    QStringList made;
    for (NodeData *n : into->children())
        made << QStringLiteral("%1=%2 (%3)").arg(n->m_strName, n->m_strLocation).arg(n->type());
    // Two of the three picked feeds. Number 13 is the one the service has a fault for, so it is
    // missing while the others are there as nodes with an address.
    EXPECT_EQ(made,
        (QStringList { QStringLiteral("Feed 11=http://127.0.0.1/Feed11.xml (1)"),
            QStringLiteral("Feed 12=http://127.0.0.1/Feed12.xml (1)") }));
    ASSERT_FALSE(host->prompts.asked.isEmpty());
    EXPECT_TRUE(host->prompts.asked.front().prompt.text.startsWith(QStringLiteral("Source 13 is gone")))
        << "told, and the rest came in";

    // The list was cached as served; the next wizard reads it from there.
    EXPECT_EQ(ReadCachedCategories(false), QString::fromLatin1(kOpml));
    // One request in the whole run: walking back and forth between the pages did not fetch the
    // list again.
    EXPECT_EQ(server->calls().filter(QStringLiteral("GET ")).size(), 1);
}

// An account an earlier version stored under the fixed pass phrase is
// offered, and stored protected once it is checked; the list comes from
// the cache; the next run offers the account again.
TEST_F(ImpExpService, AnOldStoredAccountIsOfferedAndStoredProtectedAfterTheCheck)
{
    makeTree();
    // With the list already cached the page has no need to ask the service, which the count of
    // requests below makes visible.
    WriteCachedCategories(QString::fromLatin1(kOpml), false);
    pf::RegistryKey key;
    ASSERT_EQ(
        pf::Registry::program().createKey(pf::RegistryRoot::CurrentUser, ImportSettingsKey(false), &key), 0u);
    {
        // The length is given because the text ends in a zero byte that belongs to it: "me", a
        // line feed, "secret" and the zero make 2 + 1 + 6 + 1 = 10 bytes.
        QByteArray plain("me\nsecret\0", 10), old;
        QBuffer in(&plain), out(&old);
        in.open(QIODevice::ReadOnly);
        out.open(QIODevice::WriteOnly);
        // Builds the value in its old form, from the user and password lines enciphered under the
        // old pass phrase.
        ASSERT_EQ(CPasswordCipher().Encipher(in, out, LegacyAccountPassPhrase()), 0u);
        ASSERT_EQ(key.setBinary(QStringLiteral("Account"), old), 0u);
    }
    {
        Wiz wiz(QStringLiteral("Velunor Bookmark"), nullptr);
        ASSERT_TRUE(wiz.Initialize(library.root(), 102));
        wiz.show();
        EXPECT_EQ(control<QLineEdit>(*active(wiz), 1000)->text(), QStringLiteral("me"));
        // An account that was found in the store ticks the box, so going on stores it again, now
        // in the protected form.
        EXPECT_TRUE(control<QCheckBox>(*active(wiz), 3140)->isChecked());
        nextAfterCall(wiz);
        ASSERT_TRUE(on(wiz, ImpExpPage::categories));
        waitForCategories(wiz);
        EXPECT_TRUE(server->calls().filter(QStringLiteral("GET ")).isEmpty()) << "the cache served";
        // Refresh asks the service whatever the cache holds.
        control<QPushButton>(*active(wiz), 3141)->click();
        EXPECT_EQ(server->calls().filter(QStringLiteral("GET ")).size(), 1);
        waitForCategories(wiz);
        EXPECT_EQ(control<QTreeWidget>(*active(wiz), 1006)->topLevelItem(0)->childCount(), 2);
    }
    QByteArray value;
    // Read back raw from the registry, to check the stored form itself and not what the loading
    // function makes of it.
    ASSERT_EQ(key.readBinary(QStringLiteral("Account"), &value), 0u);
    EXPECT_TRUE(pf::crypto::isProtectedBlob(value)) << "rewritten protected";
    EXPECT_FALSE(value.contains("secret"));
    const std::optional<ServiceAccount> stored = LoadServiceAccount(false);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->userId, QStringLiteral("me"));
    Wiz wiz(QStringLiteral("Velunor Bookmark"), nullptr);
    // The second wizard goes by the action page, so the account has to be offered on this road as
    // well as in the wizard started for the feeds alone.
    ASSERT_TRUE(wiz.Initialize(library.root(), kImpExpKeepAction));
    wiz.show();
    next(wiz);
    chooseAction(wiz, QStringLiteral("Import RSS Feeds"));
    next(wiz);
    ASSERT_TRUE(on(wiz, ImpExpPage::account));
    EXPECT_EQ(control<QLineEdit>(*active(wiz), 1000)->text(), QStringLiteral("me"));
    EXPECT_EQ(control<CCtrlPasswordEdit>(*active(wiz), 1001)->password(), QStringLiteral("secret"));
    EXPECT_TRUE(control<QCheckBox>(*active(wiz), 3140)->isChecked());
    // Both entries were filled in from the store, so the user can go on without typing.
    EXPECT_EQ(wiz.wizButtons(), CWP_PropertySheetEx::PSWIZB_BACK | CWP_PropertySheetEx::PSWIZB_NEXT);
}

// The import's end when the service dies before it, and when the user
// cancels it: the first is told with the socket's error and the wizard's
// own, and the wizard closes; the second ends on the cancelled text. The
// tree takes nothing either way.
TEST_F(ImpExpService, ADeadServiceOrACancelEndsTheImportWithoutFeeds)
{
    makeTree();
    // Gives a port that refuses connections, so the failure comes at once and not after a timeout.
    const RefusedPort closed;
    ASSERT_NE(closed.port(), 0);
    const QString dead = closed.hostAndPort();
    for (const bool cancel : { false, true }) {
        SCOPED_TRACE(cancel);
        // The first round leaves the settings pointing at the dead port, and the second needs the
        // working service for its sign-in and search.
        newsService().host = server->host();
        Wiz wiz(QStringLiteral("Velunor Bookmark"), nullptr);
        ASSERT_TRUE(wiz.Initialize(library.root(), 102));
        wiz.show();
        walkToFinish(wiz);
        host->prompts.asked.clear();
        // Changed only after sign-in and search have gone through, so that the import itself is
        // the first to meet the dead service.
        if (!cancel)
            newsService().host = dead;
        wiz.PressButton(CWP_PropertySheetEx::ID_WIZFINISH);
        if (cancel) {
            // Pressed right after Finish, with no waiting between, so that the import has no time
            // to end first.
            wiz.PressButton(CWP_PropertySheetEx::IDCANCEL);
            EXPECT_TRUE(wiz.isVisible()) << "Cancel only asks while it runs";
        }
        ASSERT_TRUE(vrtest::waitUntil([&] { return wiz.m_bDone || !wiz.isVisible(); }, 30000));
        if (cancel) {
            EXPECT_TRUE(wiz.m_bDone);
            EXPECT_TRUE(description(wiz).startsWith(QStringLiteral("You have canceled import folder(s)")));
        } else {
            EXPECT_FALSE(wiz.isVisible());
            QStringList told;
            for (const auto &asked : host->prompts.asked)
                told << asked.prompt.text.trimmed();
            // The first message carries the socket's error, whose wording is not checked. The
            // second is the wizard's own.
            ASSERT_EQ(told.size(), 2) << told.join(u'|').toStdString();
            EXPECT_TRUE(told.value(1).startsWith(QStringLiteral("Import/Export Wizard Error.")))
                << told.join(u'|').toStdString();
        }
        EXPECT_TRUE(into->children().empty());
    }
}

// "New Account" runs the account wizard; the account it made fills the
// page and its information is kept, whose language the categories page
// then selects while no search has set one.
TEST_F(ImpExpService, ANewAccountFillsThePageAndItsLanguageIsTheSearchDefault)
{
    makeTree();
    WriteCachedCategories(QString::fromLatin1(kOpml), false);
    int shown = 0;
    // Stands in for the account wizard: it fills in what that wizard would have gathered and
    // reports Finish, so the service is not asked to create anything.
    pf::ui::ModalResponderScope scope([&](const pf::ui::ModalRequest &request) {
        auto *made = dynamic_cast<CPS_AccountWiz *>(request.dialog);
        if (!made)
            return 0;
        ++shown;
        // As the wizard leaves it after the service made the account.
        made->m_bCreated = true;
        made->m_sUserId = QStringLiteral("me");
        made->m_sPassword = QStringLiteral("secret");
        made->m_sUserName = QStringLiteral("Me Myself");
        made->m_sUserEmail = QStringLiteral("me@127.0.0.1");
        made->m_sLanguage = QStringLiteral("de");
        // The page takes over the account when the wizard ends with Finish and its created flag is
        // set.
        return int(CWP_PropertySheetEx::ID_WIZFINISH);
    });
    Wiz wiz(QStringLiteral("Velunor Bookmark"), nullptr);
    ASSERT_TRUE(wiz.Initialize(library.root(), 102));
    wiz.show();
    control<QPushButton>(*active(wiz), 1022)->click();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(control<QLineEdit>(*active(wiz), 1000)->text(), QStringLiteral("me"));
    EXPECT_EQ(control<CCtrlPasswordEdit>(*active(wiz), 1001)->password(), QStringLiteral("secret"));
    // Four lines: user id, name, mail address and language. The password is not among them.
    EXPECT_EQ(ReadImportSetting(QStringLiteral("Account Information"), false),
        QStringLiteral("me\nMe Myself\nme@127.0.0.1\nde"));
    nextAfterCall(wiz);
    ASSERT_TRUE(on(wiz, ImpExpPage::categories));
    EXPECT_EQ(control<CComboBoxValues>(*active(wiz), 1019)->GetSelectedValue(), QStringLiteral("de"));
}

// Cancel while the service is asked closes the wizard at once, and the
// call stops when the wizard goes, though the service never answers.
TEST_F(ImpExpService, CancelDuringTheAccountCheckClosesTheWizardAndStopsTheCall)
{
    // The socket listens, so the connection is made, but nothing ever replies. The call would hang
    // on unless it is stopped.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    newsService().host = QStringLiteral("127.0.0.1:%1").arg(silent.serverPort());
    // Held by a pointer so that the test can destroy the wizard at a chosen moment and time it.
    auto wiz = std::make_unique<Wiz>(QStringLiteral("Velunor Bookmark"), nullptr);
    ASSERT_TRUE(wiz->Initialize(library.root(), 102));
    wiz->show();
    signIn(*wiz, QStringLiteral("me"), QStringLiteral("secret"));
    // Plain next() and not nextAfterCall, which would wait for an answer that does not come.
    next(*wiz);
    auto *page = static_cast<CPPIE_ServicePage *>(active(*wiz));
    ASSERT_TRUE(page->running());
    EXPECT_FALSE(control<QLineEdit>(*page, 1000)->isEnabled()) << "nothing to change while it asks";
    // Asked relative to the page, so the result depends on the label's own state and not on the
    // window around it.
    EXPECT_TRUE(control<QLabel>(*page, 3191)->isVisibleTo(page));
    EXPECT_EQ(wiz->wizButtons(), 0u);
    wiz->PressButton(CWP_PropertySheetEx::IDCANCEL);
    EXPECT_FALSE(wiz->isVisible());
    QElapsedTimer clock;
    clock.start();
    // Destroying the wizard has to end the call that is still waiting on the socket. The bound of
    // 5 seconds is generous; a call that was not told to stop would go past it.
    wiz.reset();
    EXPECT_LT(clock.elapsed(), 5000) << "the call stopped when asked";
    // Anything the stopped call had still queued is delivered now, when the page no longer exists,
    // so a late visitor would show up here.
    QCoreApplication::processEvents();
    EXPECT_FALSE(LoadServiceAccount(false)) << "nothing was stored";
}

// The user id and the password digest go only over TLS or to this
// computer: a plain address elsewhere is told and nothing is sent.
TEST_F(ImpExpService, AccountDataIsNotSentToAPlainAddressElsewhere)
{
    // The ending ".invalid" is reserved and never belongs to a real host, so the name cannot reach
    // anyone.
    newsService().host = QStringLiteral("news.invalid:8080");
    Wiz wiz(QStringLiteral("Velunor Bookmark"), nullptr);
    ASSERT_TRUE(wiz.Initialize(library.root(), 102));
    wiz.show();
    signIn(wiz, QStringLiteral("me"), QStringLiteral("secret"));
    host->prompts.asked.clear();
    // The refusal comes within the press itself, with no call started, so there is nothing to wait
    // for.
    next(wiz);
    auto *page = static_cast<CPPIE_ServicePage *>(active(wiz));
    EXPECT_TRUE(on(wiz, ImpExpPage::account));
    EXPECT_FALSE(page->running());
    ASSERT_EQ(host->prompts.asked.size(), 1);
    EXPECT_TRUE(host->prompts.last().text.contains(QStringLiteral("\"news.invalid:8080\"")))
        << host->prompts.last().text.toStdString();
    EXPECT_TRUE(control<QLineEdit>(*page, 1000)->isEnabled());
    // The entries are still filled in, so the user may try again after the service's address has
    // been changed.
    EXPECT_EQ(wiz.wizButtons(), CWP_PropertySheetEx::PSWIZB_NEXT);
}
