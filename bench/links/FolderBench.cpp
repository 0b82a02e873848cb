// The links library's folders at size: attaching the root to a desktop file
// of 100,000 nodes (the tree loads), and enumerating and naming a folder of
// links (names, attributes, mode-2 decorations) at 1,000 and 10,000 links,
// so growth shows per link; then the folder view of 10,000 links: its first
// rows shown and each column sorted; then the property sheets over the whole
// tree: the root's counts, a census and the location tree 30 levels down;
// then a copy of a 10,000-node subtree behind the progress dialog, and the
// whole tree exported to a ".vrx" file and imported again.
//
//   bin/links_folder_bench [nodes]     (default: 100000)

#include "bench/support/BenchPrompts.h"
#include "desktop/content/ZR_LinkLibraryHost.h"
#include "interfaces/IHostBrowser.h"
#include "interfaces/IPathResolver.h"
#include "links/core/HostStorage.h"
#include "links/core/LinkDataObjects.h"
#include "links/core/LinkLibrary.h"
#include "links/core/LinkModule.h"
#include "links/core/LinksExchange.h"
#include "links/core/SF_Top.h"
#include "links/views/SV_Folder.h"
#include "links/views/ShellTreeCtrl.h"
#include "links/views/sheets/LocationPage.h"
#include "links/views/sheets/PPF_Attributes.h"
#include "links/views/sheets/RootSheet.h"
#include "platform/core/IUserPrompts.h"
#include "platform/dnd/ui/DragDrop.h"
#include "platform/shell/ShellTypes.h"
#include "platform/storage/CompoundFile.h"
#include "platform/storage/StorageTypes.h"
#include "tests/links/core/FakeFeedChoices.h"
#include "tests/links/core/FakeLinkFileDialogs.h"
#include "tests/links/core/FakeLinkSheets.h"
#include "tests/links/core/FakeLinkWizards.h"
#include "tests/links/feeds/FakeFeedHost.h"
#include "tests/links/views/LinksNamespace.h"
#include "tests/support/StubShellBrowser.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidgetItemIterator>

#include <cstdio>

namespace {

// Reference counts aren't kept: the object is a member of Host, lives exactly as long, and is
// never deleted through Release(). Most answers are a plain failure, which is enough for a host
// that has no paths to resolve.
class Resolver final : public IPathResolver
{
public:
    pf::HResult QueryInterface(const pf::Guid &, void **out) override
    {
        *out = nullptr;
        return pf::E_NOINTERFACE;
    }
    pf::u32 AddRef() override { return 1; }
    pf::u32 Release() override { return 1; }
    pf::HResult GetPlaceholderName(int, QString *, bool) override { return pf::E_FAIL; }
    pf::HResult ParsePath(const QString &, pf::shell::IdList *) override { return pf::E_INVALIDARG; }
    int GetPlaceholderCount(bool) override { return 0; }
    int IsPlainPath(const QString &) override { return 1; }
    pf::HResult ExpandPath(const QString &, QString *, int) override { return pf::S_FALSE; }
};

// Lives on the stack and ignores its reference counts, so it has to outlive everything that holds
// a pointer to it. For that reason main detaches the root from it before leaving.
class Host final : public IHostBrowser
{
public:
    explicit Host(pf::IStorage *root)
        : m_root(root)
    {
        m_application.desktopStorage = [this]() -> pf::IStorage * {
            // The caller gets a reference of its own to release, and the one in m_root stays with
            // the host.
            m_root->AddRef();
            return m_root.get();
        };
        m_application.markChanged = [] {};
    }
    pf::HResult QueryInterface(const pf::Guid &iid, void **out) override
    {
        *out = iid == IID_IHostBrowser2 ? static_cast<IHostBrowser *>(this) : nullptr;
        return *out ? pf::S_OK : pf::E_NOINTERFACE;
    }
    pf::u32 AddRef() override { return 1; }
    pf::u32 Release() override { return 1; }
    pf::HResult ItemChanged(pf::u8 *list, pf::u32) override
    {
        // The list passed in belongs to this call, so it is freed here even though the change
        // itself is ignored.
        pf::shell::shellFree(list);
        return 0;
    }
    pf::HResult OnChangeNotify(pf::u32, const pf::u8 *, const pf::u8 *) override { return 0; }
    pf::HResult Reserved() override { return pf::E_FAIL; }
    pf::HResult GetStoreIcon(QWidget *, void **, void **, pf::Guid *, pf::i32 *, bool) override
    {
        return pf::E_FAIL;
    }
    pf::HResult GetPreviewer(QWidget *, pf::IUnknown **) override { return pf::E_FAIL; }
    pf::HResult RegisterPreviewer(pf::IUnknown *) override { return pf::E_FAIL; }
    pf::HResult GetLocationText(char *, pf::u32) override { return 0; }
    pf::HResult IsLocalInstall() override { return 1; }
    // The out pointer is cleared first, so an unknown service ends as null with E_NOINTERFACE. The
    // resolver and the prompts are members handed out directly.
    pf::HResult QueryService(const pf::Guid &iid, void **out) override
    {
        *out = nullptr;
        // A new object for each request, which fills the out pointer through its own
        // QueryInterface. It is given the address of m_application, another reason why this host
        // must live longer than its users.
        if (iid == IID_ILinkLibraryHost)
            return (new CZR_LinkLibraryHost(&m_application))->QueryInterface(iid, out);
        if (iid == IID_IPathResolver)
            *out = static_cast<IPathResolver *>(&m_resolver);
        else if (iid == pf::IID_IUserPrompts)
            *out = static_cast<pf::IUserPrompts *>(&m_prompts);
        return *out ? pf::S_OK : pf::E_NOINTERFACE;
    }
    pf::HResult ShowFolderDropDown(const pf::u8 *, const pf::u8 *, QWidget *, const QRectLike &, int, pf::u32,
        pf::shell::IdList *) override
    {
        return pf::E_FAIL;
    }
    pf::HResult ForwardToFirstPanel(pf::i64, pf::i64) override { return pf::E_FAIL; }
    pf::HResult ForwardToActivePanel(pf::i64, pf::i64, pf::i64) override { return pf::E_FAIL; }
    pf::HResult QueueChangeDispatch(const pf::u8 *, pf::u32) override { return pf::E_FAIL; }
    pf::HResult HasSection(const QString &, const QString &) override { return pf::S_OK; }

private:
    pf::ComPtr<pf::IStorage> m_root;
    CZR_LinkLibraryHost::Application m_application;
    Resolver m_resolver;
    bench::PrintingPrompts m_prompts;
};

// Once the parent has taken the node, the reference from CreateNode is given back. The returned
// pointer is therefore borrowed: it is good while the node stays in the tree, and callers must not
// release it.
NodeData *child(NodeData *parent, pf::u16 type, const QString &name)
{
    NodeData *node = parent->factory()->CreateNode(type);
    node->m_strName = name;
    node->m_strLocation = QStringLiteral("https://www.example.org/articles/%1/index.html").arg(name);
    parent->AddChild(node, parent->GetDepth() + 1, nullptr, false);
    node->release();
    return node;
}

// A tree of folders and links (10 x 10 folders, links below) saved into "VR Data".
bool writeFile(const QString &path, int nodes)
{
    bench::PrintingPrompts prompts;
    PlainNodeFactory factory;
    LinkModule module(prompts);
    // The save below gets no module argument, so this module has to be the current one by then.
    LinkModule::setCurrent(&module);
    NodeData *root = new NodeData(&factory, links::nodeRoot);
    module.setRoot(root);
    // The module holds the root from here on, and the plain pointer is used further without a
    // reference of its own.
    root->release();
    std::vector<NodeData *> folders;
    for (int i = 0; i < 10; ++i) {
        NodeData *top = child(root, 0, QStringLiteral("Folder %1").arg(i));
        for (int j = 0; j < 10; ++j)
            folders.push_back(child(top, 0, QStringLiteral("Folder %1.%2").arg(i).arg(j)));
    }
    // Starts at 110 because 10 + 100 folders exist already, so the tree has exactly the requested
    // number of nodes below the root, provided that is at least 110. Node 110 goes to folders[10],
    // "Folder 1.0"; every twentieth node, such as 120, is of type 1.
    for (int n = 110; n < nodes; ++n)
        child(folders[std::size_t(n) % folders.size()], n % 20 ? 0 : 1, QStringLiteral("Link %1").arg(n));
    pf::IStorage *raw = nullptr;
    if (pf::createCompoundFile(path, pf::STGM_CREATE | pf::STGM_READWRITE | pf::STGM_SHARE_EXCLUSIVE, &raw)
        != pf::S_OK)
        return false;
    // Takes over the reference that came with the created file without adding another, so the
    // storage closes when the last holder lets go.
    auto storage = pf::ComPtr<pf::IStorage>::adopt(raw);
    Host host(storage.get());
    module.SetHost(&host, nullptr);
    // The commit is reached only after a successful save, and both must succeed for the file to
    // count as written.
    const bool ok = SaveTreeToHostStorage(nullptr, &host) && storage->Commit(0) == pf::S_OK;
    // The module is a local variable, so the global pointer to it is withdrawn before it goes out
    // of scope.
    LinkModule::setCurrent(nullptr);
    return ok;
}

double nameFolder(CSF_Top *root, int links)
{
    LinkItemSource s;
    const QByteArray name = QByteArrayLiteral("Bench %1").replace("%1", QByteArray::number(links));
    // The source keeps a bare pointer into name, which therefore has to stay alive until the item
    // is added.
    s.name = name.constData();
    root->AddItemFromSource(&s);
    CSF_Node *folder = CSF_Node::fromData(root->findChild(QString::fromUtf8(name)));
    // Every tenth link is of type 1 and the unread counts run from 0 to 6, so the names asked for
    // below cover items of different kinds. All this is done before the clock starts.
    for (int i = 0; i < links; ++i) {
        NodeData *link = child(folder, i % 10 ? 0 : 1, QStringLiteral("Bench link %1").arg(i));
        link->m_nUnread = pf::u32(i % 7);
    }
    QElapsedTimer timer;
    timer.start();
    pf::shell::IEnumIDList *e = nullptr;
    folder->EnumObjects(nullptr, pf::shell::shcontf::FOLDERS | pf::shell::shcontf::NONFOLDERS, &e);
    pf::shell::IdList item;
    int named = 0;
    // Fetches one item at a time and ends at the first answer other than S_OK. Each item is asked
    // for its name and then its attributes, and both belong to the measured time.
    while (e->Next(&item) == pf::S_OK) {
        pf::shell::StrRet text;
        folder->GetDisplayNameOf(item.data(), 0, &text);
        // GetAttributesOf takes an array of item pointers, here with one entry that points into
        // item and is valid only until the next fetch.
        const pf::u8 *one[] = { item.data() };
        pf::u32 attributes = 0;
        folder->GetAttributesOf(1, one, &attributes);
        named += text.wstr.isEmpty() ? 0 : 1;
    }
    e->Release();
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    // Milliseconds times 1000 over the links gives microseconds per link: 20 ms for 10,000 links
    // is 2.00 us. The named count shows whether any name came back empty.
    std::printf("%6d links: enumerate and name %7.2f ms (%5.2f us/link), %d named\n", links, ms,
        ms * 1e3 / links, named);
    return ms;
}

// The view of the 10,000-link folder: the window made, filled and painted
// once, then each column sorted by a header click.
bool showFolder(CSF_Top *root)
{
    LinkItemSource s;
    s.name = "View 10000";
    root->AddItemFromSource(&s);
    CSF_Node *folder = CSF_Node::fromData(root->findChild(QStringLiteral("View 10000")));
    if (!folder)
        return false;
    for (int i = 0; i < 10000; ++i) {
        // 7919 shares no factor with 10000, so the names take each number from 0 to 9999 exactly
        // once in a mixed order: 0, 7919, 5838 and so on. The multipliers for dates and comments
        // do the same, which gives three columns of distinct, unsorted values to sort.
        NodeData *link = child(folder, 0, QStringLiteral("View link %1").arg(i * 7919 % 10000));
        link->m_dtModified = 46000 + (i * 4099 % 10000);
        link->m_strComment = QStringLiteral("Comment %1").arg(i * 6151 % 10000);
    }
    vrtest::StubShellBrowser browser(QSize(900, 700));
    browser.window.show();
    void *p = nullptr;
    folder->CreateViewObject(nullptr, pf::shell::IID_IShellView, &p);
    // The void pointer was filled as an IShellView, so it must go back to that type first; a
    // direct cast to CSV_Folder could miss an offset between the two.
    auto *view = static_cast<CSV_Folder *>(static_cast<pf::shell::IShellView *>(p));
    if (!view)
        return false;
    QElapsedTimer timer;
    timer.start();
    QWidget *window = nullptr;
    view->CreateViewWindow(nullptr, { 4, 0 }, &browser, QRect(0, 0, 900, 700), &window);
    // repaint() draws at once instead of queueing an update, so the first painting falls inside
    // the measured time.
    view->listWindow()->repaint();
    const double shown = double(timer.nsecsElapsed()) / 1e6;
    const int rows = view->listWindow()->model()->rowCount();
    std::printf("%6d rows: first rows shown in %6.1f ms (target: under 100 ms)\n", rows, shown);
    double worst = 0;
    for (int c = 0; c < 4; ++c) {
        timer.restart();
        view->SortByColumnClick(c);
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        worst = std::max(worst, ms);
        std::printf("        sort by column %d: %6.1f ms\n", c, ms);
    }
    std::printf("        slowest sort %.1f ms (target: under 50 ms)\n", worst);
    // The window is taken down before the view's last use here, and while the browser that hosts
    // it is still on the stack.
    view->DestroyViewWindow();
    view->Release();
    // Only the row count decides the result. The times are printed beside their targets but never
    // make the bench fail.
    return rows == 10000;
}

// The sheets over the whole tree: the root sheet's counts, a folder's
// Attributes census, and the location tree opened to a folder 30 levels down.
bool sheetsAtSize(CSF_Top *root)
{
    linktest::LinksNamespace names;
    QElapsedTimer timer;
    CPPF_Top_Contents contents;
    timer.start();
    // Called directly, without showing a dialog, so the time is that of filling the page and
    // leaves out its construction.
    contents.OnInitDialog();
    const double rootMs = double(timer.nsecsElapsed()) / 1e6;
    std::printf("root sheet counts: %6.1f ms, \"%s\" (target: under 100 ms)\n", rootMs,
        qPrintable(contents.control(3072)->text()));
    CPPF_Attributes attributes;
    timer.restart();
    FillCensus({ { 3072, contents.control(3072) }, { 3068, contents.control(3068) } }, root,
        QStringLiteral("Folder contains %i folder(s), including"));
    const double censusMs = double(timer.nsecsElapsed()) / 1e6;
    std::printf("Attributes census of the root: %6.1f ms (target: under 100 ms)\n", censusMs);
    CSF_Node *deep = root;
    // Each pass hangs a new folder under the last one: "Level 0" sits below the root and "Level
    // 29" is the thirtieth, where deep ends up.
    for (int level = 0; level < 30; ++level) {
        NodeData *next = child(deep, 0, QStringLiteral("Level %1").arg(level));
        deep->ClearItemList();
        deep = CSF_Node::fromData(next);
    }
    // Kept in a variable because FillTree receives a pointer into it.
    const pf::shell::IdList target = deep->GetAbsoluteIdList();
    CPPF_Location location;
    timer.restart();
    location.FillTree(target.data());
    const double treeMs = double(timer.nsecsElapsed()) / 1e6;
    int items = 0;
    // Walks every item in the widget, including those under closed branches, so the count shows
    // how much of the tree was filled to reach the target.
    for (QTreeWidgetItemIterator it(location.tree()); *it; ++it)
        ++items;
    const QTreeWidgetItem *current = location.tree()->currentItem();
    std::printf("location tree opened 30 levels down: %6.1f ms, %d items filled, at \"%s\" (target: under "
                "100 ms)\n",
        treeMs, items, current ? qPrintable(current->text(0)) : "nothing");
    // Passes only if the tree has stopped on the deepest folder, not merely on one along the way.
    return current && current->text(0) == QStringLiteral("Level 29");
}

// A copy of a 10,000-node subtree dropped on another folder behind the
// progress dialog: the whole time and the longest stretch without events
// (a timer of 5 ms notes each pass of the event loop). With VR_BENCH_SHOT
// the screen is saved there while the dialog shows.
bool copyAtSize(CSF_Top *root)
{
    LinkItemSource s;
    s.name = "Copy source";
    root->AddItemFromSource(&s);
    s.name = "Copy target";
    root->AddItemFromSource(&s);
    CSF_Node *from = CSF_Node::fromData(root->findChild(QStringLiteral("Copy source")));
    CSF_Node *to = CSF_Node::fromData(root->findChild(QStringLiteral("Copy target")));
    if (!from || !to)
        return false;
    CSF_Node *tree = CSF_Node::fromData(child(from, 0, QStringLiteral("Ten thousand")));
    // 100 folders with 99 links each make 100 + 9,900 = 10,000 nodes below the one that is copied.
    for (int f = 0; f < 100; ++f) {
        NodeData *folder = child(tree, 0, QStringLiteral("Folder %1").arg(f));
        for (int l = 0; l < 99; ++l)
            child(folder, 0, QStringLiteral("Link %1").arg(l));
    }
    from->ClearItemList();
    // Counted with the same call and argument as the copy later on, so the two figures can be
    // compared directly.
    const int nodes = tree->CountItems(true);
    // The array passed to GetUIObjectOf points into this list, so it can't be a temporary.
    const pf::shell::IdList id = tree->GetItemId();
    const pf::u8 *one[] = { id.data() };
    void *p = nullptr;
    from->GetUIObjectOf(nullptr, 1, one, pf::dnd::IID_IDataObject, &p);
    auto data = pf::ComPtr<pf::dnd::IDataObject>::adopt(static_cast<pf::dnd::IDataObject *>(p));
    if (!data)
        return false;
    vrtest::StubShellBrowser browser(QSize(500, 300));
    browser.window.show();
    QElapsedTimer sinceEvents;
    QElapsedTimer timer;
    double longest = 0;
    QTimer ticks;
    ticks.setInterval(5);
    QString shot = qEnvironmentVariable("VR_BENCH_SHOT");
    // Runs only when the copy lets events through. The stretch is noted first and the clock
    // restarted last, so the time taken by saving the picture isn't counted as a stretch without
    // events, though it does add to the total time.
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        longest = std::max(longest, double(sinceEvents.nsecsElapsed()) / 1e6);
        // Half way through, once the dialog had its paint.
        if (!shot.isEmpty() && timer.elapsed() >= 25) {
            QGuiApplication::primaryScreen()->grabWindow(0).save(shot);
            // Emptying the path makes this the only picture, as later ticks find nothing to save
            // to.
            shot.clear();
        }
        sinceEvents.restart();
    });
    LinkDrop drop;
    drop.owner = &browser.window;
    drop.format = linkLibrary().formats.folderFormat;
    drop.effect = pf::dnd::DROPEFFECT_COPY;
    // A borrowed pointer: the data variable keeps the object alive until after DropItems has
    // returned.
    drop.data = data.get();
    ticks.start();
    sinceEvents.start();
    timer.start();
    const pf::HResult r = to->DropItems(drop);
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    ticks.stop();
    // The copy is looked for by name under the target. If it isn't there the count is 0, which
    // can't equal the source's.
    const NodeData *copy = to->findChild(QStringLiteral("Ten thousand"));
    const int copied = copy ? copy->CountItems(true) : 0;
    std::printf(
        "copy of a %d-node subtree: %7.1f ms, %d nodes copied, longest stretch without events %.1f ms "
        "(targets: under 2000 ms, under 50 ms)\n",
        nodes, ms, copied, longest);
    return r == pf::S_OK && copied == nodes;
}

// The peak resident memory of the process so far (kB).
long peakKb()
{
    // An unreadable status file gives 0, so the differences printed by the exchange would then
    // come out as 0 too.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

// The whole tree exported to a ".vrx" file and imported into a folder.
bool exchangeAtSize(CSF_Top *root, const QString &folder)
{
    // Counted and exported before the "Imported tree" folder is made, so that folder is neither in
    // the file nor in the number the import has to reach.
    const int nodes = root->CountItems(false);
    const QString path = QDir(folder).filePath(QStringLiteral("Tree.vrx"));
    const long before = peakKb();
    QElapsedTimer timer;
    timer.start();
    const int exported = ExportNodeToLinksFile(root, path, 0, nullptr, nullptr);
    const double exportMs = double(timer.nsecsElapsed()) / 1e6;
    const long afterExport = peakKb();
    LinkItemSource s;
    s.name = "Imported tree";
    root->AddItemFromSource(&s);
    CSF_Node *into = CSF_Node::fromData(root->findChild(QStringLiteral("Imported tree")));
    if (!into)
        return false;
    timer.restart();
    const int imported = ImportLinksFile(into, path, nullptr, nullptr);
    const double importMs = double(timer.nsecsElapsed()) / 1e6;
    const long afterImport = peakKb();
    const int came = into->CountItems(false);
    std::printf(
        ".vrx of %d nodes (%lld bytes): export %7.1f ms, import %7.1f ms, %d nodes in (targets: under "
        "2000 ms each); peak memory +%ld kB export, +%ld kB import\n",
        nodes, qint64(QFileInfo(path).size()), exportMs, importMs, came, afterExport - before,
        afterImport - afterExport);
    // Both calls return 0 on success. The node count is checked as well, so an import that reports
    // success but loses nodes still fails.
    return exported == 0 && imported == 0 && came == nodes;
}

} // namespace

int main(int argc, char **argv)
{
    // Qt picks its platform while the application object is constructed, so this has to come
    // first. A value already set in the environment is kept, which lets the windows be seen on a
    // real screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int nodes = argc > 1 ? QByteArray(argv[1]).toInt() : 100000;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Bench.vrd"));
    // The file is written with a module and tree of its own that are gone afterwards, so the timed
    // attach below has to load the nodes from the file.
    if (!writeFile(path, nodes))
        return 1;
    // No one to ask: the library's dialogs and wizards answer No.
    vrtest::FakeFeedHost feedHost;
    vrtest::FakeLinkWizards wizards;
    vrtest::FakeFeedChoices feedChoices;
    vrtest::FakeLinkSheets nodeSheets;
    vrtest::FakeLinkFileDialogs fileDialogs;
    CLinkViews views;
    InitModule();
    // The library is handed these local objects, all of which stay in scope until after
    // ExitModule() at the end of main.
    SetLinkServices(feedHost, wizards, feedChoices, nodeSheets, fileDialogs, views);
    pf::IStorage *raw = nullptr;
    if (pf::openCompoundFile(path, pf::STGM_READWRITE | pf::STGM_SHARE_EXCLUSIVE, &raw) != pf::S_OK)
        return 1;
    auto storage = pf::ComPtr<pf::IStorage>::adopt(raw);
    Host host(storage.get());
    CSF_Top *root = linkLibrary().g_pRoot;
    QElapsedTimer timer;
    timer.start();
    const pf::HResult attached = root->AttachHost(&host, 0);
    const double attachMs = double(timer.nsecsElapsed()) / 1e6;
    const int count = root->CountItems(
        false, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, true);
    std::printf(
        "%6d nodes: attach and load %7.1f ms, %d nodes (target: under 1000 ms)\n", nodes, attachMs, count);
    pf::u32 block[80] = {};
    // Only the last entry is set, for the mode-2 decorations, and it comes before nameFolder so
    // that the timed names are made with it.
    block[79] = 2;
    root->SetDisplaySettings(block);
    const double small = nameFolder(root, 1000);
    const double large = nameFolder(root, 10000);
    // Compares the time per link at the two sizes: 2 ms for 1,000 and 30 ms for 10,000 would be
    // 0.003 / 0.002 = 1.50x, a sign of more than linear growth.
    std::printf(
        "10,000 against 1,000 per link: %.2fx (linear: about 1x); 10,000 in %.1f ms (target: under 100 ms)\n",
        (large / 10000) / (small / 1000), large);
    // The exchange before the deep chain of the sheets: every node fits below a folder.
    const bool exchanged = exchangeAtSize(root, dir.path());
    // Gives the root its own id list before the view and the sheets, where absolute lists such as
    // that of the deep folder are asked for.
    root->Initialize(LinksRootIdList().data());
    const bool viewed = showFolder(root);
    const bool sheets = sheetsAtSize(root);
    const bool copied = copyAtSize(root);
    // Detached while the host and its storage still exist, since the host keeps no reference count
    // that could delay its end. The module is closed only after that.
    root->AttachHost(nullptr, 0);
    ExitModule();
    // The exit code rests on results and counts alone, so a slow machine doesn't turn a correct
    // run into a failure.
    return attached == pf::S_OK && count == nodes && viewed && sheets && copied && exchanged ? 0 : 1;
}
