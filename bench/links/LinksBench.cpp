// The links tree through the host stream "VR Data" of a desktop file: a tree
// of folders and links (10 top folders of 10 folders each, the links spread
// below them) saved with the desktop's own host and loaded again. Saving and
// loading each run in a child process, so that each peak memory is its own;
// the peak is printed beside the memory the tree itself takes.
//
//   bin/links_bench [nodes ...]     (default: 10000 100000)

#include "bench/support/BenchPrompts.h"
#include "desktop/content/ZR_LinkLibraryHost.h"
#include "interfaces/IHostBrowser.h"
#include "links/core/HostStorage.h"
#include "links/core/LinkModule.h"
#include "links/core/NodeData.h"
#include "platform/com/ComPtr.h"
#include "platform/storage/CompoundFile.h"
#include "platform/storage/StorageTypes.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Builds a tree in one child process, writes it through Host into a compound file, then has a
// second child read that file into an empty root and count what arrived. runChild holds both
// halves; main forks the save first, because the load opens the file it left behind. Host lives on
// the stack, so its AddRef and Release count nothing. QueryService is its way to the storage: the
// library host made there reaches it through the callback in m_application. Both halves measure
// memory against a base taken once the module and its empty root exist.
class Host final : public IHostBrowser
{
public:
    explicit Host(pf::IStorage *root)
        : m_root(root)
    {
        // The reference is added before the pointer goes out, so the receiver gets one of its own
        // and m_root keeps Host's. The lambda captures this and is of no use once Host is gone.
        m_application.desktopStorage = [this]() -> pf::IStorage * {
            m_root->AddRef();
            return m_root.get();
        };
        m_application.markChanged = [] {};
    }
    pf::HResult QueryInterface(const pf::Guid &, void **out) override
    {
        *out = nullptr;
        return pf::E_NOINTERFACE;
    }
    pf::u32 AddRef() override { return 1; }
    pf::u32 Release() override { return 1; }
    pf::HResult ItemChanged(pf::u8 *, pf::u32) override { return 0; }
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
    pf::HResult QueryService(const pf::Guid &iid, void **out) override
    {
        *out = nullptr;
        if (iid != IID_ILinkLibraryHost)
            return pf::E_NOINTERFACE;
        // A new library host is made for each query, over the same m_application. It is given the
        // address of that member, so this Host has to outlive its use.
        return (new CZR_LinkLibraryHost(&m_application))->QueryInterface(iid, out);
    }
    pf::HResult ShowFolderDropDown(const pf::u8 *, const pf::u8 *, QWidget *, const QRectLike &, int, pf::u32,
        pf::shell::IdList *) override
    {
        return pf::E_FAIL;
    }
    pf::HResult ForwardToFirstPanel(pf::i64, pf::i64) override { return pf::E_FAIL; }
    pf::HResult ForwardToActivePanel(pf::i64, pf::i64, pf::i64) override { return pf::E_FAIL; }
    pf::HResult QueueChangeDispatch(const pf::u8 *, pf::u32) override { return pf::E_FAIL; }
    pf::HResult HasSection(const QString &, const QString &) override { return pf::S_FALSE; }

private:
    pf::ComPtr<pf::IStorage> m_root;
    CZR_LinkLibraryHost::Application m_application;
};

// The second field of statm is the resident size in pages, turned here into kB: 2,500 pages of
// 4,096 bytes give 10,000. A file that cannot be opened gives 0.
long residentKb()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLong() * (::sysconf(_SC_PAGESIZE) / 1024) : 0;
}

long peakKb()
{
    rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    // Linux reports this in kB, as a high-water mark that does not fall again when memory is
    // freed.
    return usage.ru_maxrss;
}

// The result carries no reference for the caller: release gives up the one from CreateNode, and
// the node lives on through its parent. Use the pointer only while the node stays in the tree.
NodeData *child(NodeData *parent, pf::u16 type, const QString &name)
{
    NodeData *node = parent->factory()->CreateNode(type);
    node->m_strName = name;
    parent->AddChild(node, parent->GetDepth() + 1, nullptr, false);
    node->release();
    return node;
}

void fill(NodeData *root, int nodes)
{
    std::vector<NodeData *> folders;
    for (int i = 0; i < 10; ++i) {
        NodeData *top = child(root, 0, QStringLiteral("Folder %1").arg(i));
        for (int j = 0; j < 10; ++j)
            folders.push_back(child(top, 0, QStringLiteral("Folder %1.%2").arg(i).arg(j)));
    }
    // The 110 folders (10 on top, 10 in each) count as nodes, so the links are numbered from 110
    // to nodes - 1 and the total comes to nodes. A size below 110 still makes all the folders and
    // misses that total.
    for (int n = 110; n < nodes; ++n) {
        // One number in twenty becomes a node of type 1 with an update interval. With the folder
        // picked by n % 100, these land in folders 0, 20, 40, 60 and 80 alone: 120 goes to index
        // 20, "Folder 2.0".
        const bool feed = n % 20 == 0;
        NodeData *link = child(
            folders[std::size_t(n) % folders.size()], feed ? 1 : 0, QStringLiteral("Link number %1").arg(n));
        link->m_strLocation = QStringLiteral("https://www.example.org/articles/%1/index.html").arg(n);
        link->m_strComment = QStringLiteral("A comment of link %1").arg(n);
        link->m_strTitle = QStringLiteral("The page of link %1").arg(n);
        if (feed)
            link->m_nUpdateInterval = 60;
    }
}

int runChild(bool save, int nodes, const QString &path)
{
    bench::PrintingPrompts prompts;
    PlainNodeFactory factory;
    LinkModule module(prompts);
    LinkModule::setCurrent(&module);
    NodeData *root = new NodeData(&factory, links::nodeRoot);
    root->m_strName = QString::fromUtf16(links::rootName);
    module.setRoot(root);
    root->release();
    const long base = residentKb();
    pf::IStorage *raw = nullptr;
    const pf::u32 mode = pf::STGM_READWRITE | pf::STGM_SHARE_EXCLUSIVE;
    if (save) {
        fill(root, nodes);
        // Read before saving starts, so this is what fill added; memory used by the save itself
        // shows only in the peak. The timer also starts after this, which leaves building the tree
        // out of the time.
        const long tree = residentKb() - base;
        QElapsedTimer timer;
        timer.start();
        if (pf::createCompoundFile(path, pf::STGM_CREATE | mode, &raw) != pf::S_OK)
            return 1;
        // adopt takes over the reference held in raw without adding another. Host is declared
        // after storage and so is destroyed before it.
        auto storage = pf::ComPtr<pf::IStorage>::adopt(raw);
        Host host(storage.get());
        module.SetHost(&host, nullptr);
        if (!SaveTreeToHostStorage(nullptr, &host) || storage->Commit(0) != pf::S_OK)
            return 1;
        // The ratio is the peak over the tree: 30,000 kB over 12,000 kB prints 2.50x. The lower
        // bound of 1 keeps a tree too small to show in resident pages from dividing by zero.
        std::printf("%6d nodes: save %7.1f ms (%5.2f us/node), file %9lld bytes, tree %7ld kB, peak %7ld kB "
                    "(%.2fx)\n",
            nodes, double(timer.nsecsElapsed()) / 1e6, double(timer.nsecsElapsed()) / 1e3 / nodes,
            QFileInfo(path).size(), tree, peakKb() - base,
            double(peakKb() - base) / double(std::max(1L, tree)));
        return 0;
    }
    QElapsedTimer timer;
    timer.start();
    if (pf::openCompoundFile(path, mode, &raw) != pf::S_OK)
        return 1;
    auto storage = pf::ComPtr<pf::IStorage>::adopt(raw);
    Host host(storage.get());
    module.SetHost(&host, nullptr);
    if (!LoadTreeFromHostStorage(&host))
        return 1;
    // Taken before CountItems, so that walking the tree to check it is not timed as loading.
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    const int count = root->CountItems(
        false, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, true);
    // Unlike in the save, this is read after the storage work, so it includes whatever the load
    // still has allocated.
    const long tree = residentKb() - base;
    std::printf(
        "%6d nodes: load %7.1f ms (%5.2f us/node), %d nodes read, tree %7ld kB, peak %7ld kB (%.2fx)\n",
        nodes, ms, ms * 1e3 / nodes, count, tree, peakKb() - base,
        double(peakKb() - base) / double(std::max(1L, tree)));
    return count == nodes ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QList<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes << QByteArray(argv[i]).toInt();
    if (sizes.isEmpty())
        sizes = { 10000, 100000 };
    QTemporaryDir dir;
    for (int nodes : sizes) {
        const QString path = dir.filePath(QStringLiteral("links-%1.zrd").arg(nodes));
        for (bool save : { true, false }) {
            // Text still buffered at the fork would be copied into the child and printed twice.
            std::fflush(stdout);
            const pid_t pid = ::fork();
            // The child has to end inside this block. Returning from main would destroy its copy
            // of dir and remove the folder, with the file that the load still needs.
            if (pid == 0) {
                const int rc = runChild(save, nodes, path);
                // _exit flushes nothing.
                std::fflush(stdout);
                ::_exit(rc);
            }
            int status = 0;
            ::waitpid(pid, &status, 0);
            // A child killed by a signal counts as failed too. The run stops at the first failure,
            // since a load has nothing to read after a failed save.
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
                std::fprintf(stderr, "%d nodes: the %s failed\n", nodes, save ? "save" : "load");
                return 1;
            }
        }
    }
    return 0;
}
