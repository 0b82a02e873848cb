// The links library inside the running program: the start registers it,
// the engine attaches the desktop to its root, the browser tree shows
// "Velunor Bookmark" with its link folders, a feed with its unread count and
// a virtual folder of real disk folders, and what is added to the tree is
// saved with the desktop and there again after a reopen.

#include "tests/support/GTestQt.h"
#include "tests/support/LocalHttpServer.h"

#include "tests/desktop/app/LentPanelTrees.h"
#include "tests/desktop/app/ProgramFixture.h"
#include "tests/links/core/FolderTestSupport.h"
#include "tests/support/Screenshots.h"
#include "tests/support/WaitFor.h"

#include "commands/CommandIds.h"
#include "desktop/app/DesktopApp.h"
#include "desktop/app/DesktopManagerDocument.h"
#include "desktop/app/ZR_MainFrame.h"
#include "desktop/browser/ShellBrowserEngine.h"
#include "desktop/browser/ui/CtrlBrowserTree.h"
#include "desktop/browser/ui/FolderPanelView.h"
#include "desktop/browser/ui/PanelTrees.h"
#include "desktop/browser/ui/Wnd_PageCtrl.h"
#include "desktop/content/ZRO_Cabinet.h"
#include "desktop/content/ZRO_CabinetManager.h"
#include "desktop/content/ZRO_Drawer.h"
#include "desktop/content/ZRO_Section.h"
#include "desktop/content/ZR_Link.h"
#include "desktop/controls/MessageDialogBase.h"
#include "desktop/controls/WP_PropertySheetEx.h"
#include "desktop/exchange/ZRO_ExportImportManager.h"
#include "desktop/exchange/ui/ExportWizardPages.h"
#include "desktop/linkclient/LinkLibClient.h"
#include "desktop/manager/ZRO_DesktopManager.h"
#include "desktop/panels/PanelMail.h"
#include "desktop/panels/PanelPageTabs.h"
#include "desktop/panels/PanelSearch.h"
#include "desktop/panels/PanelTabs.h"
#include "desktop/panels/Previewer.h"
#include "desktop/panels/ZR_PanelApp.h"
#include "desktop/panels/ZR_PanelView.h"
#include "desktop/search/SearchPage.h"
#include "desktop/search/ui/DlgCopyHeadlines.h"
#include "desktop/search/ui/SearchTasksPane.h"
#include "desktop/search/ui/Wnd_SearchFrame.h"
#include "desktop/states/OptionsBlock.h"
#include "desktop/text/Guid.h"
#include "interfaces/IHostBrowser.h"
#include "links/core/ILinkView.h"
#include "links/core/LinkPidl.h"
#include "links/core/SF_Node.h"
#include "links/feeds/HeadlineRows.h"
#include "links/feeds/RSS_Feed.h"
#include "platform/com/RegisterServer.h"
#include "platform/shell/Shell.h"
#include "platform/shell/views/FolderModel.h"
#include "platform/shell/views/FolderView.h"
#include "platform/ui/ControlId.h"
#include "platform/ui/ModalResponder.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/Search.h"

#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QMap>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QWindow>

#include <functional>

using namespace linktest;

namespace {

QStringList childTexts(CCtrlBrowserTree *tree, quintptr node);
quintptr childNamed(CCtrlBrowserTree *tree, quintptr node, const QString &text);

class ProgramLinks : public ProgramFixture
{
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        m_file = m_dir.file(QStringLiteral("Links.zrd"));
        // The start registers the library; these tests start quietly.
        ASSERT_EQ(pf::com::registerServer(u"VrLink.dll", pf::com::RegisterMode::Register), pf::S_OK);
        scope = std::make_unique<pf::ui::ModalResponderScope>([this](const pf::ui::ModalRequest &r) {
            auto *box = dynamic_cast<MessageDialogBase *>(r.dialog);
            asked << (box ? box->m_strMessage : r.dialog ? r.dialog->windowTitle() : r.text);
            return respond ? respond(r) : answer;
        });
    }
    void TearDown() override
    {
        close();
        pf::com::registerServer(u"VrLink.dll", pf::com::RegisterMode::Unregister);
        scope.reset();
        ProgramFixture::TearDown();
    }

    // The program on the desktop file (a new desktop when there is none).
    // attaches: 1 the desktop must be the library's host, -1 either.
    void start(bool withFile, int attaches = 1)
    {
        DesktopAppEnvironment environment = quietEnvironment();
        environment.instanceChannel = QStringLiteral("-");
        environment.documentFactory = CDesktopManagerDocument::programFactory();
        app = std::make_unique<CDesktopApp>(QStringList {}, nullptr, environment);
        ASSERT_TRUE(app->InitInstance());
        if (withFile) {
            ASSERT_TRUE(app->OpenDesktopFile(m_file, false, true, true, false));
        }
        doc = dynamic_cast<CDesktopManagerDocument *>(app->document());
        ASSERT_NE(doc, nullptr);
        engine = doc->engine();
        ASSERT_NE(engine, nullptr);
        if (attaches == 1) {
            ASSERT_TRUE(engine->links().linksAttached()) << "the desktop is the library's host";
        }
    }
    void close()
    {
        if (app)
            app->CloseDesktop(true);
        app.reset();
        doc = nullptr;
        engine = nullptr;
    }
    pf::ComPtr<ILinkItemAccess> items()
    {
        pf::ComPtr<ILinkItemAccess> access;
        const pf::ComPtr<ILinkFolder> root = engine->links().LinksRootFolder();
        EXPECT_TRUE(root);
        if (root) {
            EXPECT_EQ(root.queryInterface(IID_ILinkItemAccess, access), pf::S_OK);
        }
        return access;
    }
    // The names of the links root's children as the library shows them.
    QStringList topNames()
    {
        QStringList names;
        const pf::ComPtr<ILinkFolder> root = engine->links().LinksRootFolder();
        pf::ComPtr<pf::shell::IShellFolder> folder;
        if (!root || pf::failed(root.queryInterface(pf::shell::IID_IShellFolder, folder)))
            return names;
        pf::shell::IEnumIDList *raw = nullptr;
        if (pf::failed(folder->EnumObjects(nullptr, pf::shell::shcontf::FOLDERS, &raw)) || !raw)
            return names;
        auto e = pf::ComPtr<pf::shell::IEnumIDList>::adopt(raw);
        for (pf::shell::IdList item; e->Next(&item) == pf::S_OK;) {
            pf::shell::StrRet s;
            folder->GetDisplayNameOf(item.data(), 0, &s);
            names << pf::shell::strRetToString(s, item.data());
        }
        return names;
    }

    // A desktop file whose links tree holds a link folder "Work" with
    // "Reports", the feed "News" with 3 unread headlines, the virtual folder
    // "Disk" on the folder given and the link "Example": written by the
    // library's own code, as a desktop file holds it.
    void writeTree(const QString &disk, int moreLinks = 0)
    {
        start(false);
        ASSERT_TRUE(app->SaveDesktopFile(m_file, true, false));
        close();
        Library library;
        pf::ComPtr<pf::IStorage> storage = openDesktopFile(m_file);
        ASSERT_TRUE(storage);
        DesktopHost host(storage.get());
        CSF_Top *root = library.root();
        ASSERT_EQ(root->AttachHost(&host, linkfolder::hostOpmlExport), pf::S_OK);
        auto make = [](CSF_Node *parent, pf::u16 type, const QString &name, const QString &location = {}) {
            NodeData *n = FolderNodeFactory::instance()->CreateNode(type);
            n->m_strName = name;
            n->m_strLocation = location;
            parent->AddChild(n, parent->GetDepth() + 1, nullptr, false);
            n->release();
            return n;
        };
        NodeData *work = make(root, 0, QStringLiteral("Work"));
        make(CSF_Node::fromData(work), 0, QStringLiteral("Reports"));
        for (int i = 1; i <= moreLinks; ++i) {
            NodeData *link
                = make(CSF_Node::fromData(work), 0, QStringLiteral("Link %1").arg(i, 2, 10, QChar(u'0')),
                    QStringLiteral("https://site%1.test/page").arg(i));
            link->m_strComment = QStringLiteral("Comment %1").arg(31 - i);
            link->m_dtModified = 46000 + i;
        }
        make(root, 1, QStringLiteral("News"), QStringLiteral("https://example.org/feed.xml"))->m_nUnread = 3;
        // A virtual folder keeps its target as the text of its item list.
        const pf::shell::IdList target = pf::shell::listFromPath(QFile::encodeName(disk));
        make(root, 3, QStringLiteral("Disk"), QString::fromLatin1(PidlToText(target.data())));
        make(root, 0, QStringLiteral("Example"), QStringLiteral("https://example.org/page"));
        if (!m_pageAddress.isEmpty())
            make(root, 0, QStringLiteral("Local page"), m_pageAddress);
        if (m_withHeadlines)
            addHeadlineNodes(root, make);
        // A link whose placeholder no alias resolves.
        if (m_withOddLink)
            make(root, 0, QStringLiteral("Odd"), QStringLiteral("%NOSUCHPLACE%\\page.htm"));
        CZR_LinkLibraryHost *save = host.storageHost();
        void *s = nullptr;
        save->QueryInterface(IID_ILinkLibraryHost, &s);
        ASSERT_EQ(root->Command(linkfolder::commandSave, save, nullptr), pf::S_OK);
        save->Release();
        ASSERT_EQ(storage->Commit(0), pf::S_OK);
        root->AttachHost(nullptr, 0);
    }
    // A feed "Daily" whose headline file holds the RSS 2.0 fixture (its
    // second headline read) and a container "Kept" holding one headline of
    // its own; no address of them is ever asked for.
    template <typename Make> void addHeadlineNodes(CSF_Top *root, Make make)
    {
        CRSS_Feed store;
        ASSERT_EQ(store.ParseFile(vrtest::sourceDir() + QStringLiteral("/tests/data/feeds/rss20.xml")), 0);
        ASSERT_GE(store.m_items.size(), 2u);
        store.m_items[1]->flags |= kHeadlineRead;
        NodeData *daily
            = make(root, 1, QStringLiteral("Daily"), QStringLiteral("http://127.0.0.1:9/daily.xml"));
        daily->m_bFeedFileValid = 1;
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
            + QStringLiteral("/Velunor Data/RSS");
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_EQ(
            store.SaveToFile(folder + u'/' + CGuid(daily->m_guidNode).Format() + QStringLiteral(".xml")), 0);

        CRSS_Feed kept;
        auto item = std::make_unique<CRSS_Item>();
        item->title() = QStringLiteral("Kept cartoon notes");
        item->link() = QStringLiteral("http://kept.example/1");
        item->received.setNow();
        kept.m_items.push_back(std::move(item));
        kept.m_loaded = true;
        QString text;
        ASSERT_EQ(kept.WriteRss(&text, true), 1);
        make(root, 2, QStringLiteral("Kept"))->m_strFeedText = text;
    }
    // "Desktop Search" opened in the active panel, showing the page of the kind.
    CWnd_SearchFrame *openSearchPage(int kind, CSearchPage **page)
    {
        if (!doc->manager()->OnCommand(ID_DESKTOP_SEARCH, 0))
            return nullptr;
        *page = doc->manager()->GetActivePanel()->pageTabs().currentSearchPage();
        for (QWidget *w : QApplication::allWidgets())
            if (auto *f = qobject_cast<CWnd_SearchFrame *>(w); f && *page && f->page() == *page) {
                f->pane()->showKind(kind);
                return f;
            }
        return nullptr;
    }
    // Runs the call while each dialog the library shows itself (its sheets
    // run without the responder) goes to `act` whenever the watch finds it
    // shown; the titles seen.
    QStringList withLibraryDialogs(
        const std::function<void()> &call, const std::function<void(QDialog *)> &act)
    {
        QStringList titles;
        // The library's modal dialogs come to the program's one modal door
        // (the responder) like the program's own; shown ones are watched.
        const auto kept = respond;
        respond = [&](const pf::ui::ModalRequest &r) -> int {
            if (r.kind != pf::ui::ModalRequest::Kind::Dialog || !r.dialog)
                return kept ? kept(r) : answer;
            if (!titles.contains(r.dialog->windowTitle()))
                titles << r.dialog->windowTitle();
            // Acted on until it ends, as the watch below does with a shown one.
            const QPointer<QDialog> dialog(r.dialog);
            vrtest::waitUntil([&] {
                if (dialog && dialog->isVisible())
                    act(dialog);
                return !dialog || !dialog->isVisible();
            });
            return dialog ? dialog->result() : 0;
        };
        const auto restore = qScopeGuard([&] { respond = kept; });
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            for (QWidget *top : QApplication::topLevelWidgets())
                if (auto *dialog = qobject_cast<QDialog *>(top); dialog && dialog->isVisible()) {
                    if (!titles.contains(dialog->windowTitle()))
                        titles << dialog->windowTitle();
                    act(dialog);
                }
        });
        watch.start(50);
        call();
        return titles;
    }
    // A headline search for the text on the page, waited for.
    bool searchHeadlines(CWnd_SearchFrame *frame, CSearchPage *page, const char *text)
    {
        const QPointer<QTreeWidget> before = frame->headlineList();
        const bool hadList = before;
        frame->pane()->setSearchText(QString::fromLatin1(text));
        pf::ui::findControl<QPushButton>(frame, 7114)->click();
        return vrtest::waitUntil(
            [&] { return frame->headlineList() && (!hadList || before.isNull()) && !page->isRunning(); });
    }
    // The unread-count display mode (1: "[ n ]") in the library's settings.
    void showUnreadCounts(pf::u32 mode)
    {
        const pf::ComPtr<ILinkFolder> links = engine->links().LinksRootFolder();
        ASSERT_TRUE(links);
        pf::u32 block[linkfolder::displaySettingsWords] = {};
        ASSERT_EQ(links->GetDisplaySettings(block), pf::S_OK);
        block[linkfolder::unreadModeWord] = mode;
        ASSERT_EQ(links->SetDisplaySettings(block), pf::S_OK);
    }
    // The bytes of a stream of a desktop file; null when it has none.
    static QByteArray streamOf(const QString &path, const QString &name)
    {
        pf::ComPtr<pf::IStorage> storage = openDesktopFile(path);
        pf::ComPtr<pf::IStream> stream;
        if (!storage
            || pf::failed(storage->OpenStream(name, pf::STGM_READ | pf::STGM_SHARE_EXCLUSIVE, stream.put())))
            return {};
        QByteArray bytes(0, '\0');
        char buffer[4096];
        for (pf::u32 got = 0; pf::succeeded(stream->Read(buffer, sizeof buffer, &got)) && got > 0;)
            bytes.append(buffer, got);
        return bytes;
    }
    // A folder with the sub-folders "Alpha" and "Beta/Inner" and a file.
    QString makeDisk()
    {
        const QString disk = m_dir.file(QStringLiteral("Disk"));
        for (const char *d : { "Alpha", "Beta/Inner" })
            QDir().mkpath(disk + QLatin1Char('/') + QString::fromLatin1(d));
        QFile file(disk + QStringLiteral("/notes.txt"));
        file.open(QIODevice::WriteOnly);
        return disk;
    }
    // The engine's item of a child of the links root, by its shown name.
    HTREEITEM rootChild(const QString &shown)
    {
        const HTREEITEM root
            = engine->FindTreeItem(engine->options().StartFolderPidl().data(), true, true, false);
        for (HTREEITEM c = root ? engine->GetFirstChild(root, 0x04) : 0; c;
             c = engine->GetNextSibling(c, 0x04)) {
            QString name;
            if (engine->names().GetItemName(c, 0, &name) && name == shown)
                return c;
        }
        return 0;
    }

    // A folder section on the desktop showing the desktop's tree, opened in
    // the panel (the first when none is given): its view and the bookmark
    // root's node in its tree.
    void openBookmarkTree(CFolderPanelView **view, quintptr *top, CZR_PanelApp *panel = nullptr)
    {
        CZRO_DesktopManager *dm = doc->manager();
        if (!panel)
            panel = dm->firstPanel();
        CZRO_BaseObject *cabinet = dm->GetCabinetManager()->GetChildAt(0);
        ASSERT_NE(cabinet, nullptr);
        auto *section = static_cast<CZRO_Section *>(cabinet->GetChildAt(0)->GetChildAt(0));
        section->SetName(QStringLiteral("Desktop"), true);
        ASSERT_TRUE(section->SetLinkFromPidl(engine->options().StartFolderPidl().data(), false));
        CZR_MainFrame *frame = app->mainFrame();
        frame->resize(1100, 800);
        frame->show();
        ASSERT_TRUE(panel->ActivateSection(0, 0));
        *view = dynamic_cast<CFolderPanelView *>(panel->treeTabs()->TabView(0, 0));
        ASSERT_NE(*view, nullptr);
        ASSERT_TRUE(vrtest::waitUntil([&] { return (*view)->sectionTree() != nullptr; }));
        CCtrlBrowserTree *tree = (*view)->sectionTree();
        // The desktop's node, or its items at the top of the tree.
        ASSERT_TRUE(vrtest::waitUntil([&] {
            *top = childNamed(tree, tree->GetRootItem(), QStringLiteral("Velunor Bookmark"));
            for (quintptr c = tree->GetChildItem(tree->GetRootItem()); !*top && c;
                 c = tree->GetNextSiblingItem(c))
                *top = childNamed(tree, c, QStringLiteral("Velunor Bookmark"));
            return *top != 0;
        })) << tree->GetItemText(tree->GetRootItem()).toStdString()
            << ": " << childTexts(tree, tree->GetRootItem()).join(u'|').toStdString();
    }

    // The bookmark tree opened as above and expanded: the node of its folder of that name.
    void openTopFolder(CFolderPanelView **view, quintptr *top, const QString &name, quintptr *node)
    {
        ASSERT_NO_FATAL_FAILURE(openBookmarkTree(view, top));
        CCtrlBrowserTree *tree = (*view)->sectionTree();
        tree->Expand(*top, tve::EXPAND);
        ASSERT_TRUE(vrtest::waitUntil([&] { return (*node = childNamed(tree, *top, name)) != 0; }));
    }
    void openWorkFolder(CFolderPanelView **view, quintptr *top, quintptr *work)
    {
        openTopFolder(view, top, QStringLiteral("Work"), work);
    }

    QString m_file;
    QString m_pageAddress; // a link "Local page" to it, when set
    bool m_withHeadlines = false;
    bool m_withOddLink = false;
    int answer = 0; // what every dialog answers
    std::function<int(const pf::ui::ModalRequest &)> respond; // or this, when set
    QStringList asked;
    std::unique_ptr<pf::ui::ModalResponderScope> scope;
    std::unique_ptr<CDesktopApp> app;
    CDesktopManagerDocument *doc = nullptr;
    CShellBrowserEngine *engine = nullptr;
};

// The children of a tree node by their texts.
QStringList childTexts(CCtrlBrowserTree *tree, quintptr node)
{
    QStringList texts;
    for (quintptr c = tree->GetChildItem(node); c; c = tree->GetNextSiblingItem(c))
        texts << tree->GetItemText(c);
    return texts;
}

quintptr childNamed(CCtrlBrowserTree *tree, quintptr node, const QString &text)
{
    for (quintptr c = tree->GetChildItem(node); c; c = tree->GetNextSiblingItem(c))
        if (tree->GetItemText(c) == text)
            return c;
    return 0;
}

} // namespace

TEST_F(ProgramLinks, AddedLink_IsSavedWithTheDesktopAndThereAfterAReopen)
{
    start(false);
    ASSERT_TRUE(app->SaveDesktopFile(m_file, true, false));
    const pf::ComPtr<ILinkItemAccess> access = items();
    ASSERT_TRUE(access);
    LinkItemSource link = source(4, "Example", "https://example.org/");
    ASSERT_EQ(access->AddItemFromSource(&link), pf::S_OK);
    EXPECT_TRUE(doc->IsDesktopModified()) << "the new link makes the desktop changed";
    ASSERT_TRUE(app->SaveDesktopFile({}, true, false));
    EXPECT_FALSE(doc->IsDesktopModified());
    close();

    asked.clear();
    start(true);
    EXPECT_EQ(topNames(), QStringList { QStringLiteral("Example") });
    pf::shell::IdList found;
    EXPECT_EQ(items()->FindByPath("Velunor Bookmark\\Example", &found), pf::S_OK);
    EXPECT_TRUE(asked.isEmpty()) << "no conversion, no question: " << asked.join(u'|').toStdString();
}

// Links added while the bookmark tree is open take their place in it by the
// library's order, not by name: the order the tree shows again after a save
// and a new start, and the order the user left.
TEST_F(ProgramLinks, BrowserTree_AddedLinksKeepTheLibrarysOrderAcrossARestart)
{
    start(false);
    ASSERT_TRUE(app->SaveDesktopFile(m_file, true, false));
    CFolderPanelView *view = nullptr;
    quintptr top = 0;
    ASSERT_NO_FATAL_FAILURE(openBookmarkTree(&view, &top));
    CCtrlBrowserTree *tree = view->sectionTree();
    const char *const names[] = { "Zeta", "Beta", "Mid" };
    QStringList order;
    for (const char *name : names) {
        LinkItemSource link = source(4, name, "https://example.org/");
        ASSERT_EQ(items()->AddItemFromSource(&link), pf::S_OK);
        order << QLatin1String(name);
        // Open once the first is there: the next ones come into the open tree.
        tree->Expand(top, tve::EXPAND);
        ASSERT_TRUE(vrtest::waitUntil([&] { return childTexts(tree, top).size() == order.size(); }))
            << childTexts(tree, top).join(u'|').toStdString();
    }
    ASSERT_EQ(topNames(), order) << "the library's order";
    EXPECT_TRUE(vrtest::waitUntil([&] { return childTexts(tree, top) == order; }))
        << childTexts(tree, top).join(u'|').toStdString();
    ASSERT_TRUE(app->SaveDesktopFile({}, true, false));
    close();

    start(true);
    ASSERT_NO_FATAL_FAILURE(openBookmarkTree(&view, &top));
    tree = view->sectionTree();
    tree->Expand(top, tve::EXPAND);
    EXPECT_TRUE(vrtest::waitUntil([&] { return childTexts(tree, top) == order; }))
        << childTexts(tree, top).join(u'|').toStdString();
}

TEST_F(ProgramLinks, EachFileOpened_HasItsOwnTree)
{
    const QString other = m_dir.file(QStringLiteral("Other.zrd"));
    start(false);
    ASSERT_TRUE(app->SaveDesktopFile(other, true, false));
    LinkItemSource link = source(4, "Kept", "https://example.org/kept");
    ASSERT_EQ(items()->AddItemFromSource(&link), pf::S_OK);
    // Saved as another file: the tree goes with it; the first file has none.
    ASSERT_TRUE(app->SaveDesktopFile(m_file, true, false));
    ASSERT_TRUE(app->OpenDesktopFile(other, false, true, true, false));
    EXPECT_TRUE(engine->links().linksAttached());
    EXPECT_TRUE(topNames().isEmpty()) << topNames().join(u'|').toStdString();
    ASSERT_TRUE(app->OpenDesktopFile(m_file, false, true, true, false));
    EXPECT_EQ(topNames(), QStringList { QStringLiteral("Kept") });
}

TEST_F(ProgramLinks, BrowserTree_ShowsTheBookmarkTreeWithFoldersFeedAndVirtualFolder)
{
    const QString disk = makeDisk();
    writeTree(disk);
    start(true);
    showUnreadCounts(1);
    CFolderPanelView *view = nullptr;
    quintptr top = 0;
    ASSERT_NO_FATAL_FAILURE(openBookmarkTree(&view, &top));
    CCtrlBrowserTree *tree = view->sectionTree();
    CZR_MainFrame *frame = app->mainFrame();
    tree->Expand(top, tve::EXPAND);
    ASSERT_TRUE(vrtest::waitUntil([&] { return childTexts(tree, top).size() == 4; }))
        << childTexts(tree, top).join(u'|').toStdString();
    EXPECT_EQ(childTexts(tree, top),
        (QStringList { QStringLiteral("Work"), QStringLiteral("News   [ 3 ]"), QStringLiteral("Disk"),
            QStringLiteral("Example") }));
    const quintptr work = childNamed(tree, top, QStringLiteral("Work"));
    tree->Expand(work, tve::EXPAND);
    EXPECT_TRUE(vrtest::waitUntil(
        [&] { return childTexts(tree, work) == QStringList { QStringLiteral("Reports") }; }));
    // The virtual folder opens into the disk folder's sub-folders only.
    const quintptr virt = childNamed(tree, top, QStringLiteral("Disk"));
    ASSERT_NE(virt, 0u);
    tree->Expand(virt, tve::EXPAND);
    EXPECT_TRUE(vrtest::waitUntil([&] {
        return childTexts(tree, virt) == QStringList { QStringLiteral("Alpha"), QStringLiteral("Beta") };
    })) << childTexts(tree, virt).join(u'|').toStdString();
    tree->SelectItem(virt);

    const QString shots = qEnvironmentVariable("VR_SHOTS_DIR");
    if (!shots.isEmpty()) {
        QApplication::processEvents();
        QScreen *screen = frame->screen();
        screen->grabWindow(0).save(shots + QStringLiteral("/links-browser-tree.png"));
    }
}

// Folders without a path are located by their item list: the bookmark
// command and Internet Home find the links root, "Show Content" of a
// section on one of its link folders shows that folder.
TEST_F(ProgramLinks, FoldersWithoutAPath_AreLocatedByTheirItemList)
{
    writeTree(makeDisk());
    start(true);
    CFolderPanelView *view = nullptr;
    quintptr top = 0, work = 0;
    ASSERT_NO_FATAL_FAILURE(openWorkFolder(&view, &top, &work));
    CCtrlBrowserTree *tree = view->sectionTree();
    const pf::shell::IdList workList
        = pf::shell::IdList::copyOf(engine->GetItemPidl(tree->GetItemData(work)));
    ASSERT_FALSE(workList.isNull());
    ASSERT_FALSE(pf::shell::pathOfList(workList.data())) << "a link folder has no path";
    CZR_PanelApp *panel = doc->manager()->firstPanel();
    CZRO_BaseObject *drawer = panel->cabinet()->GetChildAt(panel->treeTabs()->CurRow());
    auto *onWork = new CZRO_Section(drawer);
    onWork->SetName(QStringLiteral("On Work"), true);
    ASSERT_TRUE(onWork->SetLinkFromPidl(workList.data(), false));

    // Enabled as the program's buttons and menus draw it.
    const auto runEnabled = [&](unsigned id) {
        bool enabled = false, checked = false;
        doc->manager()->OnUpdateCommandUI(id, 0, &enabled, &checked);
        EXPECT_TRUE(enabled);
        EXPECT_TRUE(panel->OnCommand(id, 0));
    };
    struct Case
    {
        const char *what;
        quintptr from, to;
        std::function<void()> run;
    };
    const Case cases[] = {
        { "the bookmark command", work, top, [&] { runEnabled(ID_VELUNOR_BOOKMARK); } },
        { "Internet Home", work, top, [&] { runEnabled(ID_INTERNET_HOME); } },
        { "Show Content of a section on a link folder", top, work,
            [&] { CPanelTrees::ShowContent(panel, onWork); } },
    };
    asked.clear(); // the start's own questions
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        tree->SelectItem(c.from);
        ASSERT_TRUE(vrtest::waitUntil([&] { return tree->GetCaret() == c.from; }));
        c.run();
        EXPECT_TRUE(vrtest::waitUntil([&] { return tree->GetCaret() == c.to; }))
            << tree->GetItemText(tree->GetCaret()).toStdString();
    }
    EXPECT_TRUE(asked.isEmpty()) << "no warning: " << asked.join(u'|').toStdString();

    // The links library's open operation: the panel shows the folder and
    // hands back the links view showing it and the folder.
    tree->SelectItem(top);
    void *p = nullptr;
    ASSERT_EQ(engine->QueryInterface(IID_IHostBrowser, &p), pf::S_OK);
    const auto hostBrowser = pf::ComPtr<IHostBrowser>::adopt(static_cast<IHostBrowser *>(p));
    pf::IUnknown *shown = nullptr, *bound = nullptr;
    ASSERT_EQ(hostBrowser->OpenItem(workList.data(), &shown, &bound), pf::S_OK);
    const auto heldView = pf::ComPtr<pf::IUnknown>::adopt(shown);
    const auto heldFolder = pf::ComPtr<pf::IUnknown>::adopt(bound);
    ASSERT_TRUE(shown && bound);
    CZR_PanelApp *opener = doc->manager()->GetActivePanel() ? doc->manager()->GetActivePanel() : panel;
    ILinkView *hosted = opener->activeView() ? opener->activeView()->HostedLinkView() : nullptr;
    ASSERT_TRUE(hosted);
    void *shell = nullptr;
    ASSERT_EQ(hosted->QueryInterface(pf::shell::IID_IShellView, &shell), pf::S_OK);
    EXPECT_EQ(static_cast<pf::IUnknown *>(static_cast<pf::shell::IShellView *>(shell)), shown)
        << "the panel's links view";
    static_cast<pf::shell::IShellView *>(shell)->Release();
    EXPECT_EQ(hostBrowser->OpenItem(nullptr, nullptr, nullptr), pf::E_FAIL);
}

// A double click on a folder in the list of a virtual folder (the links
// library's "Disk", a folder of the disk shown in the library) opens it
// below the virtual folder, in the tree the list follows, which comes to the
// front: the section tree, or the panel's bookmark tree lent behind it.
TEST_F(ProgramLinks, AFolderOpenedInAVirtualFoldersListStaysBelowItInItsTree)
{
    const QString disk = makeDisk();
    writeTree(disk);
    start(true);
    CFolderPanelView *view = nullptr;
    quintptr top = 0, sectionDisk = 0;
    ASSERT_NO_FATAL_FAILURE(openTopFolder(&view, &top, QStringLiteral("Disk"), &sectionDisk));
    CCtrlBrowserTree *section = view->sectionTree();
    const pf::shell::IdList diskList
        = pf::shell::IdList::copyOf(engine->GetItemPidl(section->GetItemData(sectionDisk)));

    // The panel's bookmark tree lent to the view, behind the section tree.
    const LentPanelTrees lent(doc->manager()->firstPanel(), view, CPanelTrees::StartFolderTree);
    CCtrlBrowserTree *bookmarks = lent.tree(CPanelTrees::StartFolderTree);
    ASSERT_TRUE(bookmarks && bookmarks->GetRootItem());
    ASSERT_EQ(view->GetTree(browsertree::Bookmarks), bookmarks);

    pf::shell::FolderView *list = nullptr;
    const auto rows = [&] {
        QStringList names;
        list = dynamic_cast<pf::shell::FolderView *>(view->shellView());
        for (int r = 0; list && r < list->model()->rowCount(); ++r)
            names << list->model()->row(r).name;
        return names;
    };
    struct Case
    {
        const char *what;
        CCtrlBrowserTree *tree;
        int kind, trees;
    };
    const Case cases[] = {
        { "the section tree", section, int(browsertree::Section), CFolderPanelView::InSectionTree },
        { "the bookmark tree behind", bookmarks, int(browsertree::Bookmarks),
            CFolderPanelView::InBookmarkTree },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        view->treePane()->SelectPage(0);
        ASSERT_EQ(view->currentTreeKind(), int(browsertree::Section));
        // The list shows the virtual folder from that tree, without its tab coming to the front.
        ASSERT_TRUE(pf::succeeded(view->SelectPathInTree(diskList.data(), c.trees, 1, false)));
        const quintptr virt = c.tree->GetCaret();
        ASSERT_TRUE(vrtest::waitUntil([&] {
            return view->listKind() == c.kind && view->listNode() == virt
                && rows().contains(QStringLiteral("Beta"));
        })) << rows().join(u'|').toStdString();
        ASSERT_EQ(view->currentTreeKind(), int(browsertree::Section));
        const pf::shell::IdList beta = pf::shell::IdList::copyOf(
            list->model()->row(rows().indexOf(QStringLiteral("Beta"))).item.data());
        // What the folder view asks on a double click.
        EXPECT_EQ(view->BrowseObject(beta.data(), pf::shell::sbsp::RELATIVE), pf::S_OK);
        EXPECT_TRUE(vrtest::waitUntil([&] { return rows() == QStringList { QStringLiteral("Inner") }; }))
            << rows().join(u'|').toStdString();
        EXPECT_EQ(view->currentTreeKind(), c.kind);
        EXPECT_EQ(view->listKind(), c.kind);
        EXPECT_EQ(c.tree->GetParentItem(c.tree->GetCaret()), virt);
        EXPECT_EQ(c.tree->GetItemText(c.tree->GetCaret()), QStringLiteral("Beta"));
        EXPECT_EQ(view->listNode(), c.tree->GetCaret());
    }
}

// Sections on links-library items in a mail: a drawer mail takes each
// item's own address (an Internet shortcut read, a disk path no link), a
// cabinet mail the library's.
TEST_F(ProgramLinks, MailOfLibraryItems_TakesTheirAddressesAndDescriptions)
{
    start(false);
    const QString shortcut = m_dir.file(QStringLiteral("Saved.url"));
    QFile url(shortcut);
    ASSERT_TRUE(url.open(QIODevice::WriteOnly));
    url.write("[InternetShortcut]\r\nURL=https://example.org/saved\r\n");
    url.close();
    const QString diskFile = m_dir.file(QStringLiteral("notes.txt"));
    const QByteArray shortcutPath = shortcut.toUtf8(), diskPath = diskFile.toUtf8();
    struct Row
    {
        LinkItemSource item;
        QString drawerAddress;
        int drawerKind;
    };
    Row rows[] = {
        { source(4, "Page", "https://example.org/page"), QStringLiteral("https://example.org/page"), 2 },
        { source(10, "Feed", "https://example.org/feed.xml"), QStringLiteral("https://example.org/feed.xml"),
            3 },
        { source(4, "Shortcut", shortcutPath.constData()), QStringLiteral("https://example.org/saved"), 2 },
        { source(4, "Disk", diskPath.constData()), diskFile, 0 },
    };
    CZR_PanelApp *panel = doc->manager()->firstPanel();
    auto *cabinet = static_cast<CZRO_Cabinet *>(panel->cabinet());
    auto *drawer = static_cast<CZRO_Drawer *>(cabinet->GetChildAt(0));
    const int before = int(panelmail::drawerRecord(drawer)->children.size());
    for (Row &r : rows) {
        // Each item's description fills the empty comment of its section.
        r.item.comment = r.item.name;
        ASSERT_EQ(items()->AddItemFromSource(&r.item), pf::S_OK) << r.item.name;
        pf::shell::IdList list;
        ASSERT_EQ(
            items()->FindByPath(QByteArray("Velunor Bookmark\\").append(r.item.name).constData(), &list),
            pf::S_OK);
        auto *section = new CZRO_Section(drawer);
        section->SetName(QString::fromUtf8(r.item.name), true);
        ASSERT_TRUE(section->SetLinkFromPidl(list.data(), false)) << r.item.name;
    }

    const auto drawerMail = panelmail::drawerRecord(drawer);
    const auto cabinetMail = panelmail::cabinetRecord(cabinet);
    ASSERT_TRUE(drawerMail && cabinetMail);
    ASSERT_EQ(int(drawerMail->children.size()), before + int(std::size(rows)));
    const MailLinkNode *cabinetDrawer = nullptr;
    for (const auto &d : cabinetMail->children)
        if (d->guid == drawer->objectGuid())
            cabinetDrawer = d.get();
    ASSERT_NE(cabinetDrawer, nullptr);
    ASSERT_EQ(cabinetDrawer->children.size(), drawerMail->children.size());
    for (int i = 0; i < int(std::size(rows)); ++i) {
        const Row &r = rows[i];
        SCOPED_TRACE(r.item.name);
        const MailLinkNode &inDrawer = *drawerMail->children[before + i];
        EXPECT_EQ(inDrawer.address, r.drawerAddress);
        EXPECT_EQ(inDrawer.linkKind, r.drawerKind);
        EXPECT_EQ(inDrawer.comment, QString::fromUtf8(r.item.name));
        const MailLinkNode &inCabinet = *cabinetDrawer->children[before + i];
        EXPECT_EQ(inCabinet.linkKind, 2);
    }
}

// What the desktop asks of the library: its own item names, its folders of
// a kind filtered out, its links searched, rewritten and counted with the
// desktop's, and its feed containers and section icons by the kinds its
// folders report.
TEST_F(ProgramLinks, Desktop_AsksTheLibraryForNamesKindsSearchesAndRewrites)
{
    writeTree(makeDisk());
    start(true);
    showUnreadCounts(1);

    const HTREEITEM news = rootChild(QStringLiteral("News   [ 3 ]"));
    ASSERT_NE(news, HTREEITEM(0));
    QString name;
    ASSERT_TRUE(engine->names().GetItemName(news, 0x08000000, &name));
    EXPECT_EQ(name, QStringLiteral("News")) << "the library's name, without the count";
    ASSERT_TRUE(engine->names().GetItemName(news, 0, &name));
    EXPECT_EQ(name, QStringLiteral("News   [ 3 ]"));

    // Filter 0x08 leaves out the virtual folders (kind 6), 0x10 kind 7 only.
    const HTREEITEM root
        = engine->FindTreeItem(engine->options().StartFolderPidl().data(), true, true, false);
    auto shown = [&](pf::u32 filter) {
        QStringList names;
        for (HTREEITEM c = engine->GetFirstChild(root, filter); c; c = engine->GetNextSibling(c, filter)) {
            engine->names().GetItemName(c, 0x08000000, &name);
            names << name;
        }
        return names;
    };
    EXPECT_TRUE(shown(0x04).contains(QStringLiteral("Disk")));
    EXPECT_FALSE(shown(0x04 | 0x08).contains(QStringLiteral("Disk")));
    EXPECT_TRUE(shown(0x04 | 0x10).contains(QStringLiteral("Disk")));

    // A links search from the panel finds the library's nodes.
    CZRO_DesktopManager *dm = doc->manager();
    DesktopSearchRequest request;
    request.kind = DesktopSearchRequest::LinksUnderFolder;
    request.query = QStringLiteral("Example");
    DesktopSearchResult result;
    ASSERT_EQ(dm->firstPanel()->Search(&request, &result), pf::HResult(1));
    ASSERT_EQ(result.links.size(), 1u);
    pf::shell::IdList example;
    ASSERT_EQ(items()->FindByPath("Velunor Bookmark\\Example", &example), pf::S_OK);
    EXPECT_TRUE(result.links.front() == example);
    // Kind 3 searches headlines: the one feed has no headline file.
    request.kind = DesktopSearchRequest::LinksUnderSecondFolder;
    EXPECT_EQ(dm->firstPanel()->Search(&request, &result), pf::HResult(0));
    EXPECT_TRUE(result.links.empty() && result.headlines.empty());

    // The Desktop Manager's path rewrites and counts take the library's links.
    QStringList seen;
    dm->ForEachLinkWithPrefix(QStringLiteral("https://example.org/"), [&](const QString &t) { seen << t; });
    EXPECT_TRUE(seen.contains(QStringLiteral("https://example.org/page"))) << seen.join(u'|').toStdString();
    EXPECT_GE(
        dm->MarkLinksWithPath(QStringLiteral("https://example.org/"), QStringLiteral("https://example.net/")),
        2);
    seen.clear();
    dm->ForEachLinkWithPrefix(QStringLiteral("https://example.net/"), [&](const QString &t) { seen << t; });
    EXPECT_TRUE(seen.contains(QStringLiteral("https://example.net/page"))) << seen.join(u'|').toStdString();

    // Sections on the library's items: kinds reported by its folders.
    CZRO_BaseObject *drawer = dm->GetCabinetManager()->GetChildAt(0)->GetChildAt(0);
    auto *section = static_cast<CZRO_Section *>(drawer->GetChildAt(0));
    pf::shell::IdList feed;
    ASSERT_EQ(items()->FindByPath("Velunor Bookmark\\News", &feed), pf::S_OK);
    ASSERT_TRUE(section->SetLinkFromPidl(feed.data(), false));
    ASSERT_NE(section->link(), nullptr);
    EXPECT_EQ(section->link()->QueryFolderValue() & 0xFFFF, pf::u32(linkfolder::kindFeed));
    pf::shell::IdList work;
    ASSERT_EQ(items()->FindByPath("Velunor Bookmark\\Work", &work), pf::S_OK);
    ASSERT_TRUE(section->SetLinkFromPidl(work.data(), false));
    EXPECT_EQ(section->link()->QueryFolderValue(), pf::u32(linkfolder::kindLink | linkfolder::hasLocation))
        << "a link folder with children";
}

// "Desktop Search" over the library's folders: the search page's links
// search reaches the loaded library and lists exactly the folders whose
// name, comment or location hold the text, and nothing for a text none has.
TEST_F(ProgramLinks, LinksSearch_ListsExactlyTheMatchingFoldersOfTheLibrary)
{
    writeTree(makeDisk());
    start(true);
    if (!qEnvironmentVariableIsEmpty("VR_SHOT_DIR")) {
        app->mainFrame()->resize(1100, 800);
        app->mainFrame()->show();
    }
    CSearchPage *page = nullptr;
    CWnd_SearchFrame *frame = openSearchPage(2, &page);
    ASSERT_TRUE(frame);

    // The hits are the library's own nodes, found again by their paths.
    auto paths = [&](const pf::shell::IdList &hit) {
        for (const char *path : { "Velunor Bookmark\\Work", "Velunor Bookmark\\Work\\Reports",
                 "Velunor Bookmark\\News", "Velunor Bookmark\\Disk", "Velunor Bookmark\\Example" }) {
            pf::shell::IdList node;
            if (items()->FindByPath(path, &node) == pf::S_OK && node == hit)
                return QString::fromLatin1(path);
        }
        return QStringLiteral("?");
    };
    const struct
    {
        const char *query;
        QStringList found;
    } rows[] = {
        { "reports", { QStringLiteral("Velunor Bookmark\\Work\\Reports") } }, // nested, by name
        { "report", {} }, // the matcher takes whole words
        { "report*", { QStringLiteral("Velunor Bookmark\\Work\\Reports") } },
        { "EXAMPLE.ORG",
            { QStringLiteral("Velunor Bookmark\\Example"),
                QStringLiteral("Velunor Bookmark\\News") } }, // by location, a feed too
        { "no folder has this", {} },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.query);
        // The old list goes when the new results come; a new list may take
        // its address, so the old one is watched rather than compared.
        const QPointer<QTreeWidget> before = frame->resultList();
        const bool hadList = before;
        frame->pane()->setSearchText(QString::fromLatin1(row.query));
        auto *search = pf::ui::findControl<QPushButton>(frame, 2447);
        ASSERT_TRUE(search);
        search->click();
        ASSERT_TRUE(vrtest::waitUntil(
            [&] { return frame->resultList() && (!hadList || before.isNull()) && !page->isRunning(); },
            5000));
        ASSERT_TRUE(page->results());
        QStringList found;
        QTreeWidget *list = frame->resultList();
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (const int index = CWnd_SearchFrame::resultIndexOf(list->topLevelItem(i)); index >= 0)
                found << paths(page->results()->folders.at(std::size_t(index)));
        found.sort();
        EXPECT_EQ(found, row.found) << frame->statusText().toStdString();
        if (row.found.isEmpty()) {
            ASSERT_EQ(list->topLevelItemCount(), 1);
            EXPECT_EQ(list->topLevelItem(0)->text(0), QStringLiteral("No Folders found"));
        }
        // A found feed opens through its own view as a page tab.
        bool feedOpened = false;
        for (int i = 0; i < page->results()->count(); ++i) {
            if (paths(page->results()->folders.at(std::size_t(i)))
                != QStringLiteral("Velunor Bookmark\\News"))
                continue;
            CZR_PanelView *shown = doc->manager()->GetActivePanel()->activeView();
            ASSERT_TRUE(shown);
            const int pages = shown->GetPageCount(), searchShown = shown->currentPage();
            EXPECT_TRUE(page->RunResultCommand(searchcmd::OpenFolderLink, i));
            ASSERT_EQ(shown->GetPageCount(), pages + 1);
            EXPECT_EQ(shown->currentPage(), pages);
            EXPECT_EQ(shown->pages().back()->pageType, 3);
            EXPECT_EQ(shown->pages().back()->title, QStringLiteral("News"));
            EXPECT_EQ(shown->pages().back()->address, QStringLiteral("https://example.org/feed.xml"));
            vrtest::saveScreenshot(*app->mainFrame(), QStringLiteral("found-feed-page.png"));
            shown->SelectPage(searchShown);
            feedOpened = true;
        }
        EXPECT_EQ(feedOpened, row.found.contains(QStringLiteral("Velunor Bookmark\\News")));
        // "Properties..." of a found folder shows the library's sheet of it.
        if (row.found.size() == 1) {
            const QStringList sheets = withLibraryDialogs(
                [&] { EXPECT_TRUE(page->RunResultCommand(searchcmd::FolderProperties, 0)); },
                [](QDialog *sheet) { sheet->reject(); });
            EXPECT_EQ(sheets, QStringList { QStringLiteral("Reports Properties") });
        }
    }
}

// "Open Link" of a found folder that cannot show as a page tab tells why,
// by the folder's kind, and opens nothing.
TEST_F(ProgramLinks, LinksSearch_FoldersThatCannotOpenAsPagesTellWhy)
{
    m_withHeadlines = true;
    m_withOddLink = true;
    writeTree(makeDisk());
    start(true);
    CSearchPage *page = nullptr;
    CWnd_SearchFrame *frame = openSearchPage(2, &page);
    ASSERT_TRUE(frame);
    const QPointer<QTreeWidget> before = frame->resultList();
    frame->pane()->setSearchText(QStringLiteral("work OR odd OR kept"));
    pf::ui::findControl<QPushButton>(frame, 2447)->click();
    ASSERT_TRUE(vrtest::waitUntil(
        [&] { return frame->resultList() && (!before || before.isNull()) && !page->isRunning(); }));
    ASSERT_TRUE(page->results());
    const pf::ComPtr<ILinkItemAccess> access = items();
    ASSERT_TRUE(access);
    QMap<QString, QStringList> told;
    for (int i = 0; i < page->results()->count(); ++i) {
        char name[260] = {};
        access->GetItemText(page->results()->folders.at(std::size_t(i)).data(), name, sizeof name);
        CZR_PanelView *shown = doc->manager()->GetActivePanel()->activeView();
        const int pages = shown->GetPageCount();
        asked.clear();
        EXPECT_FALSE(page->RunResultCommand(searchcmd::OpenFolderLink, i)) << name;
        EXPECT_EQ(shown->GetPageCount(), pages) << name;
        told[QString::fromUtf8(name)] = asked;
    }
    const QString cannot = pf::loadString(IDS_SEARCH_NOT_AS_PAGE_TAB);
    EXPECT_EQ(told.value(QStringLiteral("Work")), QStringList { cannot }) << "a folder without a link";
    EXPECT_EQ(told.value(QStringLiteral("Kept")), QStringList { cannot }) << "a container";
    EXPECT_EQ(told.value(QStringLiteral("Odd")),
        QStringList { pf::loadString(
            IDS_SEARCH_PERCENT_NOT_CONVERTED, { QStringLiteral("%NOSUCHPLACE%\\page.htm") }) });
}

// "Desktop Search" over the library's headlines: the search page's kind 3
// reaches the loaded library, which searches the feed's headline file and
// the container's own headlines with the query matcher (whole words), the
// fields and the unread-only choice, and warns for the feed whose file is
// gone; the list shows each headline once with its feed's path.
TEST_F(ProgramLinks, HeadlineSearch_FindsTheStoredHeadlinesAndWarnsForAFeedWithoutItsFile)
{
    m_withHeadlines = true;
    writeTree(makeDisk());
    start(true);
    CSearchPage *page = nullptr;
    CWnd_SearchFrame *frame = openSearchPage(3, &page);
    ASSERT_TRUE(frame);

    const struct
    {
        const char *query;
        bool unreadOnly;
        QStringList found; // "title | location"
    } rows[] = {
        { "jerry", false, { QStringLiteral("Tom & Jerry <live> | Velunor Bookmark\\Daily") } },
        // The description counts; "htm" is no whole word of it.
        { "html", false, { QStringLiteral("Tom & Jerry <live> | Velunor Bookmark\\Daily") } },
        { "htm", false, {} },
        { "cartoon*", false, { QStringLiteral("Kept cartoon notes | Velunor Bookmark\\Kept") } },
        // No text with only unread: every unread headline; the read one stays out.
        { "", true,
            { QStringLiteral("Kept cartoon notes | Velunor Bookmark\\Kept"),
                QStringLiteral("No date at all | Velunor Bookmark\\Daily"),
                QStringLiteral("Tom & Jerry <live> | Velunor Bookmark\\Daily") } },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.query);
        asked.clear();
        const QPointer<QTreeWidget> before = frame->headlineList();
        const bool hadList = before;
        frame->pane()->setSearchText(QString::fromLatin1(row.query));
        auto *unread = pf::ui::findControl<QCheckBox>(frame, 7100);
        ASSERT_TRUE(unread);
        unread->setChecked(row.unreadOnly);
        auto *search = pf::ui::findControl<QPushButton>(frame, 7114);
        ASSERT_TRUE(search);
        search->click();
        ASSERT_TRUE(vrtest::waitUntil(
            [&] { return frame->headlineList() && (!hadList || before.isNull()) && !page->isRunning(); },
            5000));
        ASSERT_TRUE(page->results());
        QStringList found;
        for (const auto &h : frame->feed().items)
            found << h->title() + QStringLiteral(" | ") + h->location;
        found.sort();
        EXPECT_EQ(found, row.found) << frame->statusText().toStdString();
        EXPECT_EQ(page->results()->missingFeedFiles, 1) << "News has no headline file";
        EXPECT_TRUE(asked.filter(QStringLiteral("1 RSS folder(s) couldn't be checked")).size() == 1)
            << asked.join(u'|').toStdString();
    }
}

// "Copy To RSS Container..." of a found headline: "Copy Headlines" shows
// the links tree, OK only on a container; the headline lands in the chosen
// container, where the next search finds it too.
TEST_F(ProgramLinks, CopyHeadlines_IntoTheChosenContainer)
{
    m_withHeadlines = true;
    writeTree(makeDisk());
    start(true);
    app->mainFrame()->resize(1100, 800);
    app->mainFrame()->show();
    CSearchPage *page = nullptr;
    CWnd_SearchFrame *frame = openSearchPage(3, &page);
    ASSERT_TRUE(frame);
    ASSERT_TRUE(searchHeadlines(frame, page, "jerry"));
    ASSERT_EQ(frame->feed().items.size(), 1u);
    frame->headlineList()->topLevelItem(0)->setSelected(true);

    bool sawDialog = false;
    respond = [&](const pf::ui::ModalRequest &r) -> int {
        auto *dialog = qobject_cast<CDlgCopyHeadlines *>(r.dialog);
        if (!dialog)
            return answer;
        sawDialog = true;
        auto *ok = pf::ui::findControl<QPushButton>(dialog, 1);
        EXPECT_FALSE(ok->isEnabled()) << "the root is no container";
        CCtrlBrowserTree *tree = nullptr;
        for (QWidget *w : dialog->findChildren<QWidget *>())
            if (auto *t = dynamic_cast<CCtrlBrowserTree *>(w); t && !tree)
                tree = t;
        EXPECT_TRUE(tree);
        if (!tree)
            return QDialog::Rejected;
        quintptr kept = 0, work = 0;
        vrtest::waitUntil([&] {
            for (quintptr top = tree->GetRootItem(); top && !kept; top = tree->GetNextSiblingItem(top)) {
                tree->Expand(top, tve::EXPAND);
                kept = childNamed(tree, top, QStringLiteral("Kept"));
                work = childNamed(tree, top, QStringLiteral("Work"));
            }
            return kept && work;
        });
        EXPECT_TRUE(kept && work);
        if (!kept || !work)
            return QDialog::Rejected;
        tree->SelectItem(work);
        EXPECT_FALSE(ok->isEnabled()) << "a link folder is no container";
        tree->SelectItem(kept);
        EXPECT_TRUE(ok->isEnabled());
        if (const QString shots = qEnvironmentVariable("VR_SHOTS_DIR"); !shots.isEmpty()) {
            dialog->show();
            bool painted = false;
            QTimer::singleShot(1500, [&] { painted = true; }); // only for the picture
            vrtest::waitUntil([&] { return painted; }, 5000);
            QProcess::execute(QStringLiteral("import"),
                { QStringLiteral("-window"), QStringLiteral("root"),
                    shots + QStringLiteral("/copy-headlines.png") });
        }
        return QDialog::Accepted;
    };
    frame->runHeadlineCommand(headlinecmd::CopyToContainer);
    respond = nullptr;
    ASSERT_TRUE(sawDialog);

    ASSERT_TRUE(searchHeadlines(frame, page, "jerry"));
    QStringList found;
    for (const auto &h : frame->feed().items)
        found << h->title() + QStringLiteral(" | ") + h->location;
    found.sort();
    EXPECT_EQ(found,
        QStringList({ QStringLiteral("Tom & Jerry <live> | Velunor Bookmark\\Daily"),
            QStringLiteral("Tom & Jerry <live> | Velunor Bookmark\\Kept") }));
}

// The headline commands that lead into the links tree: "Go to Headline
// Location" leaves the search page for the section's own page, whose tree
// selects the feed's folder and whose list selects the headline; Shift
// with a double click does the same; "Add Headline Link as Section" and
// "as Folder" add the headline's link, and a headline without a web link
// only gets the warning.
TEST_F(ProgramLinks, HeadlineCommands_GoToTheFeedsFolderAndAddTheLink)
{
    m_withHeadlines = true;
    writeTree(makeDisk());
    start(true);
    // The tree in the panel whose list shows the search page.
    CZR_PanelApp *panel = doc->manager()->GetActivePanel();
    CFolderPanelView *view = nullptr;
    quintptr top = 0;
    ASSERT_NO_FATAL_FAILURE(openBookmarkTree(&view, &top, panel));
    CCtrlBrowserTree *tree = view->sectionTree();
    CSearchPage *page = nullptr;
    CWnd_SearchFrame *frame = openSearchPage(3, &page);
    ASSERT_TRUE(frame);
    ASSERT_EQ(panel->activeView(), view);
    ASSERT_TRUE(searchHeadlines(frame, page, "jerry"));
    ASSERT_EQ(frame->feed().items.size(), 1u);
    QTreeWidget *found = frame->headlineList();
    found->setCurrentItem(found->topLevelItem(0));
    const QString summary = frame->feed().items.front()->GetSummary(5);
    // The library's own list, under its frame in the folder's view (the
    // search page's list is a frame of its own name).
    auto selectedHeadlines = [&] {
        QStringList rows;
        for (QWidget *frameOfList : app->mainFrame()->findChildren<QWidget *>(QStringLiteral("LV_Frame")))
            for (QTreeView *list : frameOfList->findChildren<QTreeView *>())
                if (list->isVisible() && frameOfList->isVisible()
                    && !qobject_cast<QTreeWidget *>(frameOfList))
                    for (const QModelIndex &row : list->selectionModel()->selectedRows(ColumnTitle))
                        rows << row.data().toString();
        return rows;
    };
    enum class Way { Command, ShiftDoubleClick };
    for (Way way : { Way::Command, Way::ShiftDoubleClick }) {
        SCOPED_TRACE(way == Way::Command ? "the command" : "Shift and a double click");
        // Back to the search page, the tree elsewhere.
        ASSERT_GT(view->SelectPage(view->GetPageCount() - 1), 0);
        tree->SelectItem(top);
        if (way == Way::Command) {
            frame->runHeadlineCommand(headlinecmd::GoToLocation);
        } else {
            const QRect cell = found->visualItemRect(found->topLevelItem(0));
            // A double click follows a press on the same row.
            QTest::mouseClick(found->viewport(), Qt::LeftButton, Qt::ShiftModifier, cell.center());
            QTest::mouseDClick(found->viewport(), Qt::LeftButton, Qt::ShiftModifier, cell.center());
        }
        EXPECT_EQ(view->currentPage(), 0) << "the section's own page";
        EXPECT_EQ(tree->GetItemText(tree->GetCaret()), QStringLiteral("Daily"));
        ASSERT_TRUE(view->HostedLinkView());
        EXPECT_TRUE(vrtest::waitUntil([&] { return selectedHeadlines() == QStringList { summary }; }))
            << selectedHeadlines().join(u'|').toStdString();
        if (way == Way::Command)
            vrtest::saveScreenshot(*app->mainFrame(), QStringLiteral("headline-location.png"));
    }

    // The link as a section of the panel's drawer, and as a link in the
    // links root through its add sheet (OK takes it).
    ASSERT_GT(view->SelectPage(view->GetPageCount() - 1), 0);
    // A link no one answers at (the sheet and the section try it).
    const QString link = QStringLiteral("http://127.0.0.1:9/jerry");
    frame->feed().items.front()->link() = link;
    auto sectionsWithLink = [&] {
        int n = 0;
        for (CZRO_BaseObject *cabinet : doc->manager()->GetCabinetManager()->children())
            for (CZRO_BaseObject *drawer : cabinet->children())
                for (CZRO_BaseObject *section : drawer->children())
                    n += static_cast<CZRO_Section *>(section)->link()->GetAddressOrPath() == link;
        return n;
    };
    ASSERT_EQ(sectionsWithLink(), 0);
    frame->runHeadlineCommand(headlinecmd::AddAsSection);
    EXPECT_EQ(sectionsWithLink(), 1);
    // Add is pressed once the sheet's check of the link is done, into the
    // tree's top (the root).
    const QStringList before = topNames();
    const QStringList sheets
        = withLibraryDialogs([&] { frame->runHeadlineCommand(headlinecmd::AddAsFolder); },
            [](QDialog *sheet) {
                for (QPushButton *button : sheet->findChildren<QPushButton *>())
                    if (button->text() == QStringLiteral("Add") && button->isEnabled()) {
                        vrtest::saveScreenshot(*sheet, QStringLiteral("headline-add-sheet.png"));
                        for (QTreeWidget *tree : sheet->findChildren<QTreeWidget *>())
                            if (tree->isVisible() && tree->topLevelItemCount())
                                tree->setCurrentItem(tree->topLevelItem(0));
                        button->click();
                    }
            });
    EXPECT_EQ(sheets, QStringList { QStringLiteral("Add To Velunor Bookmark") });
    // The sheet checks the link in the background before it adds it.
    EXPECT_TRUE(vrtest::waitUntil([&] { return topNames().size() == before.size() + 1; }))
        << topNames().join(u'|').toStdString() << " asked " << asked.join(u'|').toStdString();

    // Without a web link: the warning and nothing added.
    frame->feed().items.front()->link() = QStringLiteral("javascript:alert(1)");
    asked.clear();
    frame->runHeadlineCommand(headlinecmd::AddAsSection);
    EXPECT_EQ(asked, QStringList { QStringLiteral("Selected headline does not contain a URL link!") });
    EXPECT_EQ(sectionsWithLink(), 1);
}

// The library's question before a headline is deleted follows the
// desktop's "Delete RSS Feed Headline" switch, set through the options.
TEST_F(ProgramLinks, HeadlineDelete_AsksOnlyWhileTheDesktopsSwitchIsOn)
{
    m_withHeadlines = true;
    writeTree(makeDisk());
    start(true);
    CFolderPanelView *view = nullptr;
    quintptr top = 0;
    quintptr daily = 0;
    ASSERT_NO_FATAL_FAILURE(openTopFolder(&view, &top, QStringLiteral("Daily"), &daily));
    CCtrlBrowserTree *tree = view->sectionTree();
    tree->SelectItem(daily);
    ASSERT_TRUE(vrtest::waitUntil([&] { return view->HostedLinkView() != nullptr; }));
    // Opening a feed shows its headlines (the web mode), with no command.
    CZR_PanelApp *panel = doc->manager()->firstPanel();
    panel->OnPaneActivated(CFolderPanelView::ListPaneId, true);
    QTreeView *list = nullptr;
    ASSERT_TRUE(vrtest::waitUntil([&] {
        list = app->mainFrame()->findChild<QTreeView *>(QStringLiteral("1"));
        return list && list->model()->rowCount() >= 3;
    }));
    EXPECT_EQ(view->HostedLinkView()->GetViewState(linkview::webModeShown), 1);
    IOptionsOwners *owners = doc->manager()->states().optionsOwners();
    ASSERT_TRUE(owners);
    bool tick = false;
    QStringList questions;
    respond = [&](const pf::ui::ModalRequest &r) -> int {
        auto *box = qobject_cast<QMessageBox *>(r.dialog);
        if (!box)
            return answer;
        questions << box->text();
        if (auto *dontShow = box->findChild<QCheckBox *>(QStringLiteral("dontShowAgain")))
            dontShow->setChecked(tick);
        if (QAbstractButton *yes = box->button(QMessageBox::Yes))
            yes->click();
        return box->result();
    };
    // The view's code for the headline "&Delete".
    constexpr pf::u32 deleteHeadlines = 4;
    struct Case
    {
        int switchOn;
        bool tickDontShow;
        int switchAfter; // as the options read it back
    } cases[] = { { 0, false, 0 }, { 1, false, 1 }, { 1, true, 0 } };
    for (const Case &c : cases) {
        OptionsBlock block {};
        pf::u32 browser = 0;
        CaptureOptionsBlock(*owners, block, &browser);
        block[optionslot::feedConfirmFirst] = c.switchOn;
        ApplyOptionsBlock(*owners, block, &browser);
        const int rows = list->model()->rowCount();
        ASSERT_GT(rows, 0);
        list->selectionModel()->select(
            list->model()->index(0, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        questions.clear();
        tick = c.tickDontShow;
        ASSERT_TRUE(view->RunFeedCommand(deleteHeadlines, 0));
        EXPECT_EQ(list->model()->rowCount(), rows - 1) << c.switchOn;
        ASSERT_EQ(questions.size(), c.switchOn);
        if (c.switchOn) {
            EXPECT_TRUE(
                questions[0].startsWith(QStringLiteral("Are you sure you want to remove the headline item")))
                << questions[0].toStdString();
        }
        OptionsBlock after {};
        CaptureOptionsBlock(*owners, after, &browser);
        EXPECT_EQ(after[optionslot::feedConfirmFirst], c.switchAfter) << c.switchOn << c.tickDontShow;
    }
    respond = nullptr;
}

// A bookmark opened from the tree shows its page, and the panel's address
// bar follows.
TEST_F(ProgramLinks, Bookmark_OpensOnItsPage)
{
    LocalHttpServer server([](const LocalHttpRequest &) { return LocalHttpServer::page("Local", "served"); });
    m_pageAddress = QString::fromLatin1(server.url("/page"));
    writeTree(makeDisk());
    start(true);
    CFolderPanelView *view = nullptr;
    quintptr top = 0, page = 0;
    ASSERT_NO_FATAL_FAILURE(openTopFolder(&view, &top, QStringLiteral("Local page"), &page));
    view->sectionTree()->SelectItem(page);
    ASSERT_TRUE(vrtest::waitUntil([&] { return view->HostedLinkView() != nullptr; }));
    EXPECT_TRUE(vrtest::waitUntil([&] { return server.count("/page") > 0; }, 20000))
        << "the page is asked for";
    EXPECT_EQ(view->HostedLinkView()->GetViewState(linkview::webModeShown), 1);
    ASSERT_TRUE(vrtest::waitUntil(
        [&] {
            IPreviewer *shown = view->ShownPreviewer();
            return shown && previewer_ops::Path(shown) == m_pageAddress;
        },
        20000));
    vrtest::saveScreenshot(*app->mainFrame(), QStringLiteral("bookmark-opens-page.png"));

    // The address bar follows the page the view switched to.
    QString address;
    QVariant icon;
    CZR_PanelApp *panel = doc->manager()->firstPanel();
    panel->OnPaneActivated(CFolderPanelView::ListPaneId, true);
    EXPECT_TRUE(vrtest::waitUntil([&] {
        panel->GetCurrentItemInfo(&address, &icon);
        return address == m_pageAddress;
    })) << address.toStdString();
}

// A section's feed folder in the links library shows in that section: in
// this cabinet at once, in another one after the user agrees to switch.
TEST_F(ProgramLinks, SectionFeedFolder_LocatesItsSection)
{
    start(false);
    CZRO_DesktopManager *dm = doc->manager();
    CZRO_CabinetManager *cabinets = dm->GetCabinetManager();
    auto *other = new CZRO_Cabinet(cabinets);
    other->SetName(QStringLiteral("Other"), true);
    (new CZRO_Section(new CZRO_Drawer(other)))->setObjectGuid(CGuid::fromGuid(pf::Guid::createNew()));
    ASSERT_GE(cabinets->children().size(), 2u);
    CZR_PanelApp *panel = dm->firstPanel();
    ASSERT_TRUE(panel->ActivateSection(0, 0));
    auto *here = static_cast<CZRO_Cabinet *>(cabinets->GetChildAt(0));
    auto *there = other;
    ASSERT_EQ(panel->cabinet(), here);
    asked.clear();
    CLinkLibClient *client = engine->links().linkClient();
    ASSERT_TRUE(client && client->IsAttached());
    auto feedOf = [&](CZRO_BaseObject *section) {
        const CGuid guid = section->objectGuid();
        EXPECT_EQ(client->CreateSectionFeed(
                      1, guid, QStringLiteral("http://127.0.0.1:9/f.xml"), QStringLiteral("F")),
            0);
        pf::u8 *raw = nullptr;
        EXPECT_GE(client->GetSectionFeedPidl(guid, &raw), 0);
        const pf::shell::IdList list = pf::shell::IdList::copyOf(raw);
        std::free(raw);
        return list;
    };
    CZRO_BaseObject *drawer = here->GetChildAt(here->children().size() > 1 ? 1 : 0);
    ASSERT_TRUE(drawer && drawer->children().size() >= 1);
    const int row = drawer == here->GetChildAt(0) ? 0 : 1;
    const int tab = int(drawer->children().size()) - 1;
    const pf::shell::IdList near = feedOf(drawer->GetChildAt(tab));
    ASSERT_TRUE(panel->LocateFolder(near.data(), 0, 0));
    EXPECT_EQ(panel->treeTabs()->CurRow(), row);
    EXPECT_EQ(panel->treeTabs()->CurTab(), tab);
    EXPECT_TRUE(asked.isEmpty()) << asked.join(u'|').toStdString();

    ASSERT_TRUE(there->GetChildAt(0) && there->GetChildAt(0)->GetChildAt(0));
    const pf::shell::IdList far = feedOf(there->GetChildAt(0)->GetChildAt(0));
    answer = MessageDialogBase::IDC_NO;
    EXPECT_FALSE(panel->LocateFolder(far.data(), 0, 0));
    EXPECT_EQ(panel->cabinet(), here) << "No keeps the cabinet";
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(
        asked.front().startsWith(QStringLiteral("The Headline, which you like to see is in RSS Section")))
        << asked.join(u'|').toStdString();
    answer = MessageDialogBase::IDOK;
    EXPECT_TRUE(panel->LocateFolder(far.data(), 0, 0));
    EXPECT_EQ(panel->cabinet(), there);
    EXPECT_EQ(panel->treeTabs()->CurRow(), 0);
    EXPECT_EQ(panel->treeTabs()->CurTab(), 0);
}

// Links data the library cannot read is never written over: a save keeps
// it as it is, and a file saved as another gets it too.
TEST_F(ProgramLinks, UnreadableLinksData_IsKeptBySavesAndGoesIntoANewFile)
{
    start(false);
    ASSERT_TRUE(app->SaveDesktopFile(m_file, true, false));
    close();
    const QByteArray junk(64, '\x07');
    {
        pf::ComPtr<pf::IStorage> storage = openDesktopFile(m_file);
        ASSERT_TRUE(storage);
        pf::ComPtr<pf::IStream> stream;
        ASSERT_EQ(storage->CreateStream(QStringLiteral("VR Data"),
                      pf::STGM_CREATE | pf::STGM_WRITE | pf::STGM_SHARE_EXCLUSIVE, stream.put()),
            pf::S_OK);
        pf::u32 written = 0;
        ASSERT_EQ(stream->Write(junk.constData(), pf::u32(junk.size()), &written), pf::S_OK);
        stream.reset();
        ASSERT_EQ(storage->Commit(0), pf::S_OK);
    }
    start(true, -1);
    doc->manager()->GetCabinetManager()->SetModified();
    ASSERT_TRUE(app->SaveDesktopFile({}, true, false));
    const QString other = m_dir.file(QStringLiteral("Other.zrd"));
    ASSERT_TRUE(app->SaveDesktopFile(other, true, false));
    close();
    EXPECT_EQ(streamOf(m_file, QStringLiteral("VR Data")), junk);
    EXPECT_EQ(streamOf(other, QStringLiteral("VR Data")), junk);
}

// A link folder selected in the tree opens in the list as the links view:
// its rows, header sorting, and the panel's web mode command following it.
TEST_F(ProgramLinks, LinkFolder_OpensInTheListAsTheLinksView)
{
    writeTree(makeDisk(), 30);
    start(true);
    CFolderPanelView *view = nullptr;
    quintptr top = 0, work = 0;
    ASSERT_NO_FATAL_FAILURE(openWorkFolder(&view, &top, &work));
    CCtrlBrowserTree *tree = view->sectionTree();
    tree->SelectItem(work);
    CZR_MainFrame *frame = app->mainFrame();
    QTreeView *list = nullptr;
    ASSERT_TRUE(vrtest::waitUntil([&] {
        list = frame->findChild<QTreeView *>(QStringLiteral("1008"));
        return list && list->model()->rowCount() == 31;
    })) << "rows: "
        << (list ? list->model()->rowCount() : -1);
    QStringList names;
    for (int row = 0; row < list->model()->rowCount(); ++row)
        names << list->model()->index(row, 0).data().toString();
    EXPECT_EQ(names.first(), QStringLiteral("Link 01"));
    EXPECT_EQ(names.last(), QStringLiteral("Reports"));
    EXPECT_EQ(list->model()->index(0, 1).data().toString(), QStringLiteral("https://site1.test/page"));

    // The comment header sorts the other way round (the list pane is not
    // shown in this layout, so the click is the header's own signal).
    emit list->header()->sectionClicked(3);
    EXPECT_EQ(list->model()->index(0, 0).data().toString(), QStringLiteral("Reports")); // no comment
    EXPECT_EQ(list->model()->index(1, 0).data().toString(), QStringLiteral("Link 30"));

    // The panel's web mode command reaches the view; a folder without a
    // page stays in its list.
    CZR_PanelApp *panel = doc->manager()->firstPanel();
    ASSERT_NE(view->HostedLinkView(), nullptr);
    bool enabled = true, checked = true;
    panel->UpdateCommandState(ID_WEB_MODE, &enabled, &checked);
    EXPECT_FALSE(enabled) << "not before the list pane was used";
    panel->OnPaneActivated(CFolderPanelView::ListPaneId, true);
    enabled = false;
    panel->UpdateCommandState(ID_WEB_MODE, &enabled, &checked);
    EXPECT_TRUE(enabled);
    EXPECT_FALSE(checked);
    panel->OnCommand(ID_WEB_MODE, 0);
    EXPECT_EQ(view->HostedLinkView()->GetViewState(linkview::webModeShown), 0);
    EXPECT_EQ(view->HostedLinkView()->GetViewState(linkview::webModeRequested), 1);
    EXPECT_EQ(frame->findChild<QTreeView *>(QStringLiteral("1008")), list);

    const QString shots = qEnvironmentVariable("VR_SHOTS_DIR");
    if (!shots.isEmpty()) {
        list->selectionModel()->select(
            list->model()->index(2, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        QApplication::processEvents();
        frame->screen()->grabWindow(0).save(shots + QStringLiteral("/links-folder-view.png"));
    }
}

// Outside export files a section on a links-library item goes out only when
// the library reports a link (RSS) or feed (OPML) item with an Internet
// target: the section page asks the running library, shows the target in
// its link column and hides a folder without one and a virtual folder.
TEST_F(ProgramLinks, ExportSectionPage_WeighsLibraryItemsByTheirKindAndTarget)
{
    writeTree(makeDisk());
    start(true);
    CZRO_DesktopManager *dm = doc->manager();
    CZRO_BaseObject *drawer = dm->GetCabinetManager()->GetChildAt(0)->GetChildAt(0);
    for (const char *name : { "Example", "News", "Work", "Disk" }) {
        pf::shell::IdList list;
        ASSERT_EQ(items()->FindByPath((QByteArray("Velunor Bookmark\\") + name).constData(), &list), pf::S_OK)
            << name;
        auto *section = new CZRO_Section(drawer);
        section->SetName(QString::fromLatin1(name), true);
        ASSERT_TRUE(section->SetLinkFromPidl(list.data(), false)) << name;
    }
    const struct
    {
        unsigned command;
        const char *shown;
        const char *link;
    } cases[] = {
        { ExchangeCommand::ExportToRss, "Example", "https://example.org/page" },
        { ExchangeCommand::ExportToOpml, "News", "https://example.org/feed.xml" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.shown);
        QMap<QString, QTreeWidgetItem *> rows;
        bool driven = false;
        pf::ui::ModalResponderScope sheetScope([&](const pf::ui::ModalRequest &r) {
            auto *sheet = dynamic_cast<CWP_PropertySheetEx *>(r.dialog);
            if (!sheet)
                return 0;
            driven = true;
            auto *tree = sheet->findChild<QTreeWidget *>(QString::number(CWP_E_04a_SelCabinetsURL::IDC_TREE));
            EXPECT_NE(tree, nullptr);
            for (QTreeWidgetItemIterator it(tree); tree && *it; ++it)
                rows.insert((*it)->text(0), *it);
            for (const char *name : { "Example", "News", "Work", "Disk" }) {
                QTreeWidgetItem *row = rows.value(QString::fromLatin1(name));
                EXPECT_NE(row, nullptr) << name;
                if (row) {
                    EXPECT_EQ(row->isHidden(), qstrcmp(name, c.shown) != 0) << name;
                }
            }
            if (QTreeWidgetItem *row = rows.value(QString::fromLatin1(c.shown))) {
                EXPECT_EQ(row->text(1), QString::fromLatin1(c.link));
            }
            if (QTreeWidgetItem *news = rows.value(QStringLiteral("News"))) {
                EXPECT_EQ(news->foreground(0).color(), QColor(0xD0, 0x70, 0x00)) << "a feed item's colour";
            }
            if (const QByteArray dir = qgetenv("VR_SHOT_DIR"); !dir.isEmpty()) {
                // A look at the page as a user sees it on the display.
                sheet->show();
                EXPECT_TRUE(vrtest::waitUntil(
                    [&] { return sheet->windowHandle() && sheet->windowHandle()->isExposed(); }));
                QApplication::processEvents();
                QProcess::execute(QStringLiteral("import"),
                    { QStringLiteral("-window"), QStringLiteral("root"),
                        QString::fromLocal8Bit(dir)
                            + QStringLiteral("/export-sections-%1.png").arg(c.shown) });
            }
            sheet->PressButton(CWP_PropertySheetEx::IDCANCEL);
            return sheet->result();
        });
        ASSERT_TRUE(dm->managers().exportImportManager()->RunCommand(c.command, 0));
        EXPECT_TRUE(driven);
    }
}
