// The import/export wizard over the real links tree in a desktop file: the
// quick favourites import (its two pages, the import on the worker, the
// unique name, the finish page's end and Cancel while it runs) from
// favourites that python's configparser wrote, and the root's folder
// operation that opens it.
// VR_SHOT_DIR=<dir> saves pictures of the pages.

#include "tests/links/core/FolderTestSupport.h"
#include "tests/links/views/LinksNamespace.h"
#include "tests/support/GTestQt.h"
#include "tests/support/Screenshots.h"
#include "tests/support/WaitFor.h"

#include "links/wizards/ImpExpWiz.h"

#include "links/core/LinkModule.h"
#include "links/core/NodeTypes.h"
#include "links/feeds/FeedPrompts.h"
#include "links/wizards/LinkWizards.h"
#include "platform/ui/ModalResponder.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

using namespace linktest;

namespace {

using Wiz = CPS_Folder_ImpExp;
constexpr unsigned kFinish = CWP_PropertySheetEx::PSWIZB_FINISH;

class ImpExpWizard : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        file = createDesktopFile(dir.filePath(QStringLiteral("Desktop.vrd")));
        host = std::make_unique<DesktopHost>(file.get());
        ASSERT_EQ(library.root()->AttachHost(host.get(), 0), pf::S_OK);
        library.root()->Initialize(LinksRootIdList().data());
        // The name the import would take: it gets a unique one.
        makeChild(library.root(), 0, QStringLiteral("Favorites"));
        library.root()->ClearItemList();
        favorites = dir.filePath(QStringLiteral("Favs"));
    }
    void TearDown() override
    {
        feedSeams().importExportWizard = {};
        feedSeams().discoverFeeds = {};
        feedSeams().editNewsQuery = {};
        library.root()->AttachHost(nullptr, 0);
        host.reset();
    }

    // ".url" files as python's configparser writes them: count links in
    // "News" and one at the top.
    void writeFavorites(int count) const
    {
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
        ASSERT_EQ(
            vrtest::runTool(QStringLiteral("/usr/bin/python3"),
                { QStringLiteral("-c"), QString::fromLatin1(script), favorites, QString::number(count) },
                &out, &err),
            0)
            << err.toStdString();
    }
    static void shot(Wiz &wiz, const char *name) { vrtest::saveScreenshot(wiz, QLatin1String(name)); }
    template <typename T> static T *control(QWidget &w, int id)
    {
        return w.findChild<T *>(QString::number(id));
    }
    NodeData *child(NodeData *node, const QString &name) const { return node->FindChildByName(name); }

    QTemporaryDir dir;
    LinksNamespace names;
    Library library;
    pf::ComPtr<pf::IStorage> file;
    std::unique_ptr<DesktopHost> host;
    QString favorites;
};

} // namespace

// Two pages: the start page offers Finish alone, the finish page imports
// at once under "Please Wait" with no way on, then says so with Close.
TEST_F(ImpExpWizard, TheQuickImportBringsTheWholeFavoritesFolderUnderAUniqueName)
{
    writeFavorites(3);
    Wiz wiz(QStringLiteral("Velunor Bookmark"), nullptr);
    ASSERT_TRUE(wiz.Initialize(library.root(), 100));
    wiz.m_sFavoritesFolder = favorites;
    wiz.show();
    EXPECT_EQ(wiz.GetPageCount(), 2);
    EXPECT_EQ(wiz.windowTitle(), QStringLiteral("Velunor Bookmark - Import/Export Wizard"));
    EXPECT_EQ(wiz.wizButtons(), kFinish);
    EXPECT_TRUE(control<QLabel>(*wiz.GetActivePage(), 3004)
                    ->text()
                    .startsWith(QStringLiteral("Click \"Finish\" to import")));
    shot(wiz, "impexp-quick-start.png");
    LinkModule::current()->g_bTreeDirty = false;
    wiz.PressButton(CWP_PropertySheetEx::ID_WIZFINISH);
    ASSERT_EQ(wiz.GetActivePage()->pageId(), Wiz::FinishPage);
    EXPECT_EQ(wiz.windowTitle(), QStringLiteral("Velunor Bookmark - Import Favorites"));
    auto *title = control<QLabel>(wiz, 3047);
    EXPECT_EQ(title->text(), QStringLiteral("Please Wait"));
    EXPECT_EQ(wiz.wizButtons(), 0u);
    ASSERT_TRUE(vrtest::waitUntil([&] { return wiz.m_bDone; }, 30000));
    shot(wiz, "impexp-quick-finish.png");
    EXPECT_TRUE(
        control<QLabel>(*wiz.GetActivePage(), 3004)
            ->text()
            .startsWith(QStringLiteral("You have successfully imported Favorites into Velunor Bookmark.")));
    EXPECT_TRUE(title->text().isEmpty());
    EXPECT_EQ(wiz.wizButtons(), kFinish);
    EXPECT_EQ(control<QPushButton>(wiz, CWP_PropertySheetEx::ID_WIZFINISH)->text(), QStringLiteral("Close"));
    EXPECT_FALSE(control<QPushButton>(wiz, CWP_PropertySheetEx::IDCANCEL)->isEnabled());
    EXPECT_TRUE(LinkModule::current()->g_bTreeDirty) << "the tree is saved";

    NodeData *imported = child(library.root(), QStringLiteral("Copy of Favorites"));
    ASSERT_TRUE(imported);
    NodeData *home = child(imported, QStringLiteral("Home Page"));
    ASSERT_TRUE(home);
    EXPECT_EQ(home->m_strLocation, QStringLiteral("http://127.0.0.1/Home")) << "the link's case kept";
    NodeData *news = child(imported, QStringLiteral("News"));
    ASSERT_TRUE(news);
    ASSERT_EQ(news->children().size(), 3u);
    EXPECT_EQ(news->children().front()->m_strLocation, QStringLiteral("http://127.0.0.1/Site/0"));
    wiz.PressButton(CWP_PropertySheetEx::ID_WIZFINISH);
    EXPECT_FALSE(wiz.isVisible());
}

// Cancel while the favourites come in only asks: the wizard stays, and
// once the worker has stopped it says the import was cancelled.
TEST_F(ImpExpWizard, CancelDuringTheQuickImportOnlyAsksThenShowsTheCancelledText)
{
    writeFavorites(2000);
    Wiz wiz(QStringLiteral("Velunor Bookmark"), nullptr);
    ASSERT_TRUE(wiz.Initialize(library.root(), 100));
    wiz.m_sFavoritesFolder = favorites;
    wiz.show();
    LinkModule::current()->g_bTreeDirty = false;
    wiz.PressButton(CWP_PropertySheetEx::ID_WIZFINISH);
    wiz.PressButton(CWP_PropertySheetEx::IDCANCEL);
    EXPECT_TRUE(wiz.isVisible());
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
    InstallLinkWizards();
    int shown = 0;
    pf::ui::ModalResponderScope scope([&](const pf::ui::ModalRequest &request) {
        auto *wiz = dynamic_cast<Wiz *>(request.dialog);
        if (!wiz)
            return 0;
        ++shown;
        EXPECT_EQ(wiz->GetPageCount(), 2);
        EXPECT_EQ(wiz->m_nAction, 100);
        wiz->PressButton(CWP_PropertySheetEx::IDCANCEL);
        return wiz->result();
    });
    EXPECT_EQ(library.root()->RunImportExportWizard(1), 0);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(library.root()->RunImportExportWizard(0), 1);
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(child(library.root(), QStringLiteral("Copy of Favorites"))) << "cancelled before it began";
}
