// The host of a links folder page, over a counting stand-in for the links
// library's folder and view: its two identities, its window, the status
// window it writes into and hands over, the new-window request passed to
// the owning view, and what it lets go of when it closes and ends.

#include "tests/desktop/browser/FakeLinksFolder.h"

#include "desktop/browser/LinksPageHost.h"
#include "platform/shell/ICommDlgBrowser.h"

#include <gtest/gtest.h>

#include <QObject>

#include <memory>

using namespace linkstest;

namespace {

// A status window that notes what it is told.
struct RecordingStatus final : IBrowserStatusBar
{
    void setText(int part, const QString &text) override
    {
        // The part number is filled in before the text, so a text that itself contains a percent
        // marker is not expanded. An empty text still leaves an entry with a trailing space, "text
        // 0 ", which the tests below compare exactly.
        log << QStringLiteral("text %1 %2").arg(part).arg(text);
    }
    void setParts(const QList<int> &edges) override
    {
        // The edges are joined into one entry, so a single open-ended part reads "parts -1" and
        // edges 100 and 200 would read "parts 100,200".
        QStringList e;
        for (int x : edges)
            e << QString::number(x);
        log << QStringLiteral("parts ") + e.join(QLatin1Char(','));
    }
    void setSimple(bool simple) override
    {
        log << (simple ? QStringLiteral("simple") : QStringLiteral("full"));
    }
    // One entry per call, in call order. Tests compare the whole list, so an extra, missing or
    // reordered call fails them; those that look at one step clear it first.
    QStringList log;
};

// The owning view's host-browser part: notes the new-window requests.
class OwnerView final : public IHostBrowser
{
public:
    HResult QueryInterface(const Guid &, void **out) override
    {
        *out = nullptr;
        // Every interface is refused with the out pointer cleared, so the host can only use the
        // pointer it was given in Init.
        return E_NOINTERFACE;
    }
    // Counted only: the test owns the object.
    u32 AddRef() override { return u32(++refs); }
    // Reaching zero deletes nothing, because the object is a plain member of the fixture. The
    // count starts at 0, so refs is exactly the number of references others still hold.
    u32 Release() override { return u32(--refs); }
    int refs = 0;
    HResult ItemChanged(u8 *list, u32) override
    {
        // The callee owns the list it is passed here and has to free it, even though the
        // notification is otherwise ignored.
        shellFree(list);
        return 0;
    }
    HResult OnChangeNotify(u32, const u8 *, const u8 *) override { return S_OK; }
    HResult Reserved() override { return S_OK; }
    HResult GetStoreIcon(QWidget *, void **, void **, Guid *, i32 *, bool) override { return S_OK; }
    HResult GetPreviewer(QWidget *, IUnknown **) override { return S_OK; }
    HResult RegisterPreviewer(IUnknown *) override { return S_OK; }
    HResult GetLocationText(char *, u32) override { return S_OK; }
    HResult IsLocalInstall() override { return S_OK; }
    HResult QueryService(const Guid &, void **) override { return S_OK; }
    HResult ShowFolderDropDown(
        const u8 *, const u8 *, QWidget *, const QRectLike &, int, u32, IdList *) override
    {
        return S_OK;
    }
    HResult ForwardToFirstPanel(i64 a, i64 b) override
    {
        requests.emplace_back(a, b);
        // An arbitrary value that is neither S_OK nor E_FAIL, so a test that sees it knows the
        // host returned the owner's own answer.
        return HResult(7);
    }
    HResult ForwardToActivePanel(i64, i64, i64) override { return S_OK; }
    HResult QueueChangeDispatch(const u8 *, u32) override { return S_OK; }
    HResult HasSection(const QString &, const QString &) override { return S_OK; }
    std::vector<std::pair<i64, i64>> requests;
};

// Builds a folder, its view and a host that refer to each other, then checks after each test that
// nothing was left alive. The test holds one reference of each object; a test that gives one up
// early must null the pointer so that TearDown skips it.
class LinksPageHost : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = new FakeLinksFolder(&counts);
        void *out = nullptr;
        ASSERT_EQ(folder->CreateViewObject(nullptr, IID_IShellView, &out), S_OK);
        // The out pointer holds the address of the IShellView part, so it goes back through that
        // type first. A direct cast from void to the fake class would skip any base offset
        // adjustment.
        view = static_cast<FakeLinksView *>(static_cast<IShellView *>(out));
        host = new CLinksPageHost;
        // A new host starts with a count of zero, so this takes the test's own reference before
        // Init and the view get hold of it.
        host->AddRef();
        EXPECT_EQ(host->Init(folder, view, &owner, frame), 1);
        // The view takes a second reference on the host, while the host holds the view: a cycle
        // that has to be broken by hand.
        view->setBrowser(host);
    }
    void TearDown() override
    {
        // This must come first. While the view still holds the host, releasing the test's
        // reference would not end the host, and the host would keep the view and folder alive.
        if (view)
            view->setBrowser(nullptr);
        if (host)
            host->Release();
        if (view)
            view->Release();
        if (folder)
            folder->Release();
        // Checked after every test in the fixture, so a reference leaked on any path shows up here
        // even if the test body passed.
        EXPECT_EQ(counts.viewsAlive, 0);
        EXPECT_EQ(counts.foldersAlive, 0);
    }
    Counts counts;
    OwnerView owner;
    QWidget *frame = reinterpret_cast<QWidget *>(&counts); // only compared, never used
    FakeLinksFolder *folder = nullptr;
    FakeLinksView *view = nullptr;
    CLinksPageHost *host = nullptr;
};

TEST_F(LinksPageHost, AnswersAsShellBrowserAndAsHostBrowserWithOneCount)
{
    struct Row
    {
        const char *name;
        Guid iid;
        HResult result;
        int identity; // 1 the browser, 2 the host-browser part, 0 none
    };
    const Row rows[] = {
        { "IUnknown", IID_IUnknown, S_OK, 1 },
        { "IShellBrowser", IID_IShellBrowser, S_OK, 1 },
        { "IHostBrowser", IID_IHostBrowser, S_OK, 2 },
        { "IHostBrowser2", IID_IHostBrowser2, S_OK, 2 },
        { "ICommDlgBrowser", IID_ICommDlgBrowser, E_NOINTERFACE, 0 },
        { "IShellView", IID_IShellView, E_NOINTERFACE, 0 },
    };
    // The test's reference and the view's.
    const u32 held = 2;
    // AddRef returns the new count, so 3 proves that two references were held before. The Release
    // after it restores the 2 that the rows below start from.
    EXPECT_EQ(host->AddRef(), held + 1);
    host->Release();
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        // Starts out non-null so that a refused query has to clear it; a pointer left untouched
        // would fail the null check.
        void *out = reinterpret_cast<void *>(1);
        ASSERT_EQ(host->QueryInterface(r.iid, &out), r.result);
        if (r.identity == 0) {
            EXPECT_EQ(out, nullptr);
            continue;
        }
        // The two bases sit at different addresses within the host, so comparing raw pointers
        // tells which part answered. IUnknown is expected to give the browser part.
        const void *expected = r.identity == 1 ? static_cast<void *>(static_cast<IShellBrowser *>(host))
                                               : static_cast<void *>(static_cast<IHostBrowser *>(host));
        EXPECT_EQ(out, expected);
        // The answer holds a reference of the one count: AddRef through the
        // other identity sees it.
        EXPECT_EQ(static_cast<IHostBrowser *>(host)->AddRef(), held + 2);
        // With two references held, the query makes 3 and the AddRef above 4, so this Release
        // through the other part gives 3.
        EXPECT_EQ(static_cast<IShellBrowser *>(host)->Release(), held + 1);
        EXPECT_EQ(static_cast<IUnknown *>(static_cast<IShellBrowser *>(out))->Release(), held);
    }
    EXPECT_EQ(host->QueryInterface(IID_IShellBrowser, nullptr), E_INVALIDARG);
}

TEST_F(LinksPageHost, TheLastReleaseLetsTheViewAndTheFolderGo)
{
    // The host took a reference of each: the test's own go now.
    view->setBrowser(nullptr);
    view->Release();
    view = nullptr;
    folder->Release();
    folder = nullptr;
    EXPECT_EQ(counts.viewsAlive, 1);
    EXPECT_EQ(counts.foldersAlive, 1);
    // The owning view's part is held too: a links view may keep the host
    // longer than the page.
    EXPECT_EQ(owner.refs, 1);
    // The view let go of the host above, so only the test's reference is left and AddRef gives 2
    // rather than 3.
    EXPECT_EQ(host->AddRef(), 2u);
    EXPECT_EQ(host->Release(), 1u);
    EXPECT_EQ(counts.viewsAlive, 1);
    // The last reference ends the host, and with it go the view, the folder and the reference on
    // the owner.
    EXPECT_EQ(host->Release(), 0u);
    host = nullptr;
    EXPECT_EQ(counts.viewsAlive, 0);
    EXPECT_EQ(counts.foldersAlive, 0);
    EXPECT_EQ(owner.refs, 0);
}

TEST_F(LinksPageHost, ItsWindowIsTheContentFrame)
{
    QWidget *window = nullptr;
    EXPECT_EQ(host->GetWindow(&window), S_OK);
    EXPECT_EQ(window, frame);
    EXPECT_EQ(host->GetWindow(nullptr), E_INVALIDARG);

    auto *bare = new CLinksPageHost;
    bare->AddRef();
    // Preset to a real value, so the host that was never initialised has to write the null itself.
    // It still answers S_OK.
    window = frame;
    EXPECT_EQ(bare->GetWindow(&window), S_OK);
    EXPECT_EQ(window, nullptr);
    bare->Release();
}

TEST_F(LinksPageHost, TheViewWritesIntoTheStatusWindowWhileThereIsOne)
{
    // No status window: the view's texts go nowhere.
    EXPECT_EQ(host->statusBar(), nullptr);
    view->UIActivate(1);

    RecordingStatus status;
    // The holder is separate from the status object, so it can be destroyed on its own while the
    // status object stays valid.
    auto holder = std::make_unique<QObject>();
    host->SetStatusWindow(&status, holder.get());
    EXPECT_EQ(host->statusBar(), &status);
    // The window leaves simple mode and gets one empty part, and the view,
    // activated with the focus, writes into it at once.
    EXPECT_EQ(status.log,
        QStringList({ QStringLiteral("full"), QStringLiteral("parts -1"), QStringLiteral("text 0 "),
            QStringLiteral("text 0 3 link(s)") }));
    ASSERT_FALSE(counts.activations.empty());
    EXPECT_EQ(counts.activations.back(), 2u);

    // The window's owner going takes the window with it.
    holder.reset();
    EXPECT_EQ(host->statusBar(), nullptr);
}

TEST_F(LinksPageHost, AStatusWindowHandedOverLeavesTheOldOneSimple)
{
    RecordingStatus first, second;
    QObject firstHolder, secondHolder;
    struct Step
    {
        const char *name;
        RecordingStatus *window;
        QObject *holder;
        QStringList firstLog, secondLog;
        bool activates;
    };
    const QStringList fresh { QStringLiteral("full"), QStringLiteral("parts -1"), QStringLiteral("text 0 "),
        QStringLiteral("text 0 3 link(s)") };
    // The steps run in order on the same host and each starts from the window the previous one
    // left. Swapping or removing a row changes what the later ones should log.
    const Step steps[] = {
        { "the first window", &first, &firstHolder, fresh, {}, true },
        { "the same again does nothing", &first, &firstHolder, {}, {}, false },
        { "another: the old one goes simple", &second, &secondHolder, { QStringLiteral("simple") }, fresh,
            true },
        { "none: the old one goes simple", nullptr, nullptr, {}, { QStringLiteral("simple") }, false },
        { "none again does nothing", nullptr, nullptr, {}, {}, false },
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.name);
        first.log.clear();
        second.log.clear();
        // Activations pile up over the whole test, so only growth within the step counts. A
        // repeated window or none must not activate the view again.
        const std::size_t before = counts.activations.size();
        host->SetStatusWindow(s.window, s.holder);
        EXPECT_EQ(first.log, s.firstLog);
        EXPECT_EQ(second.log, s.secondLog);
        EXPECT_EQ(counts.activations.size() > before, s.activates);
        EXPECT_EQ(host->statusBar(), s.window);
    }

    // A previous window that no longer exists is not touched.
    {
        RecordingStatus gone;
        auto goneHolder = std::make_unique<QObject>();
        host->SetStatusWindow(&gone, goneHolder.get());
        goneHolder.reset();
        // Cleared after the holder has gone, so any later entry could only come from the handover.
        // The object itself is still alive here, so a stray "simple" would be recorded.
        gone.log.clear();
        host->SetStatusWindow(&first, &firstHolder);
        EXPECT_TRUE(gone.log.isEmpty()) << gone.log.join(QLatin1Char('|')).toStdString();
    }
}

TEST_F(LinksPageHost, ANewWindowRequestGoesToTheOwningView)
{
    EXPECT_EQ(host->ForwardToFirstPanel(11, 22), HResult(7));
    ASSERT_EQ(owner.requests.size(), 1u);
    EXPECT_EQ(owner.requests[0], std::make_pair(i64(11), i64(22)));

    auto *orphan = new CLinksPageHost;
    orphan->AddRef();
    // A second host on the same folder and view, but without an owner. Its forwarded request must
    // fail and must not reach the first host's owner, whose request count stays at 1.
    orphan->Init(folder, view, nullptr, nullptr);
    EXPECT_EQ(orphan->ForwardToFirstPanel(1, 2), E_FAIL);
    orphan->Release();
    EXPECT_EQ(owner.requests.size(), 1u);
}

TEST_F(LinksPageHost, EverythingElseIsNotOffered)
{
    IHostBrowser *part = host;
    IShellBrowser *browser = host;
    void *out = reinterpret_cast<void *>(1);
    IUnknown *previewer = reinterpret_cast<IUnknown *>(1);
    IdList list;
    // The calls run while the table is being built, so the loop only compares results. OwnerView
    // answers S_OK to most of the host-browser calls, so one passed on to it would show up as a
    // wrong result.
    const std::pair<const char *, HResult> rows[] = {
        { "InsertMenusSB", browser->InsertMenusSB(nullptr, nullptr) },
        { "SetMenuSB", browser->SetMenuSB(nullptr, nullptr) },
        { "RemoveMenusSB", browser->RemoveMenusSB(nullptr) },
        { "SetStatusTextSB", browser->SetStatusTextSB(QStringLiteral("x")) },
        { "BrowseObject", browser->BrowseObject(nullptr, sbsp::PARENT) },
        { "OnViewWindowActive", browser->OnViewWindowActive(view) },
        { "ItemChanged", part->ItemChanged(IdList::empty().release(), 0) },
        { "OnChangeNotify", part->OnChangeNotify(1, nullptr, nullptr) },
        { "Reserved", part->Reserved() },
        { "OpenItem", part->OpenItem(nullptr, nullptr, nullptr) },
        { "GetPreviewer", part->GetPreviewer(nullptr, &previewer) },
        { "RegisterPreviewer", part->RegisterPreviewer(nullptr) },
        { "IsLocalInstall", part->IsLocalInstall() },
        { "QueryService", part->QueryService(IID_IShellBrowser, &out) },
        { "ShowFolderDropDown", part->ShowFolderDropDown(nullptr, nullptr, nullptr, {}, 0, 0, &list) },
        { "ForwardToActivePanel", part->ForwardToActivePanel(1, 2, 3) },
        { "QueueChangeDispatch", part->QueueChangeDispatch(nullptr, 0) },
        { "HasSection", part->HasSection(QStringLiteral("VD_Sections"), QString()) },
    };
    for (const auto &[name, result] : rows)
        EXPECT_EQ(result, E_NOTIMPL) << name;
    // Both pointers started as 1, so null here shows that the refused calls cleared their out
    // parameters.
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(previewer, nullptr);
    EXPECT_TRUE(owner.requests.empty());
}

TEST_F(LinksPageHost, ClosingDestroysTheViewsWindowAndForgetsTheStatusWindow)
{
    RecordingStatus status;
    QObject holder;
    host->SetStatusWindow(&status, &holder);
    // Drops the entries from attaching, so that only what Close does is left to check. Unlike
    // handing over a null window, closing must not send "simple".
    status.log.clear();
    host->Close();
    EXPECT_EQ(counts.windowsDestroyed, 1);
    EXPECT_EQ(host->statusBar(), nullptr);
    // The status window is the list pane's: left as it was.
    EXPECT_TRUE(status.log.isEmpty()) << status.log.join(QLatin1Char('|')).toStdString();
}

} // namespace
