// The file browser's shell view for web items and files: its interfaces,
// its frame window around the previewer, key routing and focus.

#include "desktop/web/ui/WebShellView.h"
#include "interfaces/IHostBrowser.h"
#include "platform/shell/IShellBrowser.h"
#include "platform/shell/ShellIids.h"
#include "tests/support/CountedUnknown.h"
#include "tests/support/PreviewerLibrary.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace pf;

namespace {

// The browser side: a window to hold the view and a record of activations.
class HostBrowser final : public shell::IShellBrowser
{
public:
    // Only one question gets an answer, the one for IID_IHostBrowser, and only while host is set.
    // With host null each query fails with E_NOINTERFACE and a null result, which is the state the
    // tests run in unless they set it.
    HResult QueryInterface(const Guid &iid, void **out) override
    {
        *out = nullptr;
        if (iid != IID_IHostBrowser || !host)
            return E_NOINTERFACE;
        // The reference is counted before the pointer is handed out, as COM requires: the caller
        // owns it and has to release it.
        host->AddRef();
        *out = host;
        return S_OK;
    }
    // The count is plain bookkeeping and reaching 0 deletes nothing, because the object is a
    // member of the fixture. It starts at 1 for the fixture itself, so a view that has returned
    // its reference leaves exactly 1.
    u32 AddRef() override { return ++refs; }
    u32 Release() override { return --refs; }
    HResult GetWindow(QWidget **w) override
    {
        *w = &window;
        return S_OK;
    }
    HResult InsertMenusSB(ui::Menu *, int[6]) override { return E_NOTIMPL; }
    HResult SetMenuSB(ui::Menu *, QWidget *) override { return E_NOTIMPL; }
    HResult RemoveMenusSB(ui::Menu *) override { return E_NOTIMPL; }
    HResult SetStatusTextSB(const QString &) override { return E_NOTIMPL; }
    HResult BrowseObject(const u8 *, u32) override { return E_NOTIMPL; }
    HResult GetViewStateStream(bool, IStream **) override { return E_NOTIMPL; }
    shell::IBrowserStatusBar *statusBar() override { return nullptr; }
    HResult QueryActiveShellView(shell::IShellView **) override { return E_NOTIMPL; }
    HResult OnViewWindowActive(shell::IShellView *view) override
    {
        activated.push_back(view);
        return S_OK;
    }

    QWidget window;
    u32 refs = 1;
    // Borrowed pointers with no reference behind them. They serve for comparing identity and must
    // not be called through once the view is released.
    std::vector<shell::IShellView *> activated;
    IHostBrowser *host = nullptr; // answered when set
};

// The browser's host, which offers an object of its own as the previewer.
class PreviewerHost final : public IHostBrowser
{
public:
    HResult QueryInterface(const Guid &, void **out) override
    {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    // The count is a constant because the host lives on a test's stack; references to it are not
    // tracked, only those to the offered object.
    u32 AddRef() override { return 1; }
    u32 Release() override { return 1; }
    // Clears the result first, so a refusal leaves null behind. On success the caller receives one
    // reference to offered and asked goes up; a call refused through answer is not counted.
    HResult GetPreviewer(QWidget *, IUnknown **previewer) override
    {
        *previewer = nullptr;
        if (failed(answer))
            return answer;
        offered.AddRef();
        *previewer = &offered;
        ++asked;
        return S_OK;
    }
    HResult ItemChanged(u8 *, u32) override { return E_NOTIMPL; }
    HResult OnChangeNotify(u32, const u8 *, const u8 *) override { return E_NOTIMPL; }
    HResult Reserved() override { return E_NOTIMPL; }
    HResult GetStoreIcon(QWidget *, void **, void **, Guid *, i32 *, bool) override { return E_NOTIMPL; }
    HResult RegisterPreviewer(IUnknown *) override { return E_NOTIMPL; }
    HResult GetLocationText(char *, u32) override { return E_NOTIMPL; }
    HResult IsLocalInstall() override { return E_NOTIMPL; }
    HResult QueryService(const Guid &, void **) override { return E_NOTIMPL; }
    HResult ShowFolderDropDown(
        const u8 *, const u8 *, QWidget *, const QRectLike &, int, u32, shell::IdList *) override
    {
        return E_NOTIMPL;
    }
    HResult ForwardToFirstPanel(i64, i64) override { return E_NOTIMPL; }
    HResult ForwardToActivePanel(i64, i64, i64) override { return E_NOTIMPL; }
    HResult QueueChangeDispatch(const u8 *, u32) override { return E_NOTIMPL; }
    HResult HasSection(const QString &, const QString &) override { return E_NOTIMPL; }

    // Set to a failure code, this makes GetPreviewer refuse with that same code.
    HResult answer = S_OK;
    int asked = 0;
    // An object that counts its references but is no previewer, so the view has to find that out
    // and release it.
    vrtest::CountedUnknown offered;
};

// Counts the key presses and releases that reach a window.
class KeyCounter : public QObject
{
public:
    // Returning false lets the event travel on to the watched window, so counting does not change
    // how the previewer treats the key.
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::KeyPress)
            ++presses;
        if (e->type() == QEvent::KeyRelease)
            ++releases;
        return false;
    }
    int presses = 0;
    int releases = 0;
};

// Each test gets a new fixture and so a fresh browser: the reference count starts at 1 and the
// activation record is empty.
class WebShellViewTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { vrtest::loadPreviewerLibrary(); }

    void SetUp() override
    {
        // Large enough to contain the view's rectangle, which reaches to 310 across and 220 down.
        // The window must also be shown, since a Qt child widget only reports itself visible when
        // its ancestors are.
        browser.window.resize(600, 400);
        browser.window.show();
    }

    // A view with a reference held, its window made in (10, 20, 300, 200).
    CWebShellView *makeView(const QString &path = QString())
    {
        auto *view = new CWebShellView(path);
        // A new view starts with a count of 0, so this reference is the one the test holds and
        // gives back with its final Release.
        view->AddRef();
        shell::FolderSettings fs;
        fs.viewMode = 4;
        fs.flags = 0x1;
        QWidget *window = nullptr;
        // EXPECT is used because the fatal ASSERT macros cannot stand in a function that returns a
        // value. The null first argument means there is no previous view, so the settings come
        // from fs.
        EXPECT_EQ(view->CreateViewWindow(nullptr, fs, &browser, QRect(10, 20, 300, 200), &window), S_OK);
        // The window handed out is the outer frame; the previewer's own window inside it is what
        // GetWindow gives.
        EXPECT_EQ(window, view->frameWindow());
        return view;
    }

    HostBrowser browser;
};

TEST_F(WebShellViewTest, AnswersItsTwoInterfacesAndRefusesTheSecondShellView)
{
    // No AddRef here on purpose: the count begins at 0, the three successful queries raise it to
    // 3, and the three releases at the end must therefore return 2, 1 and 0.
    auto *view = new CWebShellView();
    void *out = nullptr;
    ASSERT_EQ(view->QueryInterface(shell::IID_IShellView, &out), S_OK);
    EXPECT_EQ(out, static_cast<shell::IShellView *>(view));
    ASSERT_EQ(view->QueryInterface(IID_IUnknown, &out), S_OK);
    // The cast goes through IShellView to pick one IUnknown base. COM identity depends on each
    // query for IUnknown giving that same address.
    EXPECT_EQ(out, static_cast<IUnknown *>(static_cast<shell::IShellView *>(view)));
    ASSERT_EQ(view->QueryInterface(IID_IPreviewerHolder, &out), S_OK);
    EXPECT_EQ(out, static_cast<IPreviewerHolder *>(view));
    // A non-null value is put in first, so the null found after the refusal proves that the call
    // cleared it.
    out = view;
    EXPECT_EQ(view->QueryInterface(shell::IID_IShellView2, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(view->Release(), 2u);
    EXPECT_EQ(view->Release(), 1u);
    EXPECT_EQ(view->Release(), 0u);
}

// Follows the window pair from creation to destruction: the frame sits in the browser's window,
// the previewer fills the frame, and destroying the view's window gives everything back.
TEST_F(WebShellViewTest, FrameHoldsThePreviewerAtItsFullSizeThroughResizes)
{
    CWebShellView *view = makeView();
    QWidget *frame = view->frameWindow();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->objectName(), QStringLiteral("VD_WebShellFrame"));
    EXPECT_EQ(frame->parentWidget(), &browser.window);
    // The position counts from the browser window's corner, while the previewer's geometry below
    // counts from the frame's, hence its origin of (0, 0).
    EXPECT_EQ(frame->geometry(), QRect(10, 20, 300, 200));
    QWidget *shown = nullptr;
    ASSERT_EQ(view->GetWindow(&shown), S_OK);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->parentWidget(), frame);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_EQ(shown->geometry(), QRect(0, 0, 300, 200));
    // Starting from 300 x 200, the first size is wider and lower and the second narrower and
    // taller, so both directions have to grow as well as shrink.
    for (const QSize size : { QSize(450, 120), QSize(80, 390) }) {
        frame->resize(size);
        // Checked straight after the resize with no event loop in between, so the frame has to
        // pass its size on while it handles the resize itself.
        EXPECT_EQ(shown->geometry(), QRect(QPoint(0, 0), size));
    }
    EXPECT_EQ(view->DestroyViewWindow(), S_OK);
    EXPECT_FALSE(view->frameWindow());
    // The count was 1 before the view existed, so any other number means a reference was kept or
    // returned twice. It is read before the view's own Release, which shows that DestroyViewWindow
    // does the returning.
    EXPECT_EQ(browser.refs, 1u) << "the browser's reference is given back";
    EXPECT_EQ(view->Release(), 0u);
}

TEST_F(WebShellViewTest, OnlyKeyPressesReachThePreviewer)
{
    CWebShellView *view = makeView();
    QWidget *shown = nullptr;
    ASSERT_EQ(view->GetWindow(&shown), S_OK);
    KeyCounter counter;
    // The filter sits on the previewer's window rather than on the frame, so it sees what was
    // really passed on.
    shown->installEventFilter(&counter);
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    // S_FALSE tells the caller that the key was not used, so the caller goes on handling it.
    EXPECT_EQ(view->TranslateAccelerator(&up), S_FALSE);
    EXPECT_EQ(counter.releases, 0);
    QKeyEvent down(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
    // The result is left unchecked, since it is up to the previewer whether it uses F5; the test
    // only asks that the press arrives once.
    view->TranslateAccelerator(&down);
    EXPECT_EQ(counter.presses, 1);
    EXPECT_EQ(view->TranslateAccelerator(nullptr), S_FALSE);
    view->DestroyViewWindow();
    view->Release();
}

TEST_F(WebShellViewTest, KeepsSettingsAndStatesAndCopiesThePreviousViews)
{
    CWebShellView *first = makeView();
    shell::FolderSettings fs;
    ASSERT_EQ(first->GetCurrentInfo(&fs), S_OK);
    EXPECT_EQ(fs.viewMode, 4u);
    EXPECT_EQ(fs.flags, 0x1u);
    // The call answers E_NOTIMPL and still stores the state, as the next line shows, so its return
    // code must not be read as "nothing happened".
    EXPECT_EQ(first->UIActivate(2), E_NOTIMPL);
    EXPECT_EQ(first->uiState(), 2u);
    EXPECT_EQ(first->SaveViewState(), E_NOTIMPL);
    EXPECT_EQ(first->SelectItem(nullptr, 0), E_NOTIMPL);

    auto *second = new CWebShellView();
    second->AddRef();
    shell::FolderSettings other;
    // Differs from the first view's mode of 4, so the later check can tell whose settings were
    // taken.
    other.viewMode = 1;
    QWidget *window = nullptr;
    // The first view is passed as the previous one and must still be alive here, because its
    // settings are read during this call.
    ASSERT_EQ(second->CreateViewWindow(first, other, &browser, QRect(0, 0, 100, 100), &window), S_OK);
    ASSERT_EQ(second->GetCurrentInfo(&fs), S_OK);
    EXPECT_EQ(fs.viewMode, 4u) << "the previous view's settings win";
    first->DestroyViewWindow();
    second->DestroyViewWindow();
    first->Release();
    second->Release();
}

TEST_F(WebShellViewTest, FocusOnTheFrameActivatesTheViewAndMovesToThePreviewer)
{
    CWebShellView *view = makeView();
    browser.window.activateWindow();
    // Qt gives keyboard focus only within the active window, so without this wait setFocus would
    // merely be remembered and no focus event would come.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&browser.window));
    view->frameWindow()->setFocus();
    QWidget *shown = nullptr;
    view->GetWindow(&shown);
    // The focus change may be delivered by a later event, so the test waits for the record to fill
    // before it reads the front entry.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !browser.activated.empty(); }));
    EXPECT_EQ(browser.activated.front(), static_cast<shell::IShellView *>(view));
    // Focus may land on the previewer's window or on a child of it; both count as having moved on
    // from the frame.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return shown->isAncestorOf(QApplication::focusWidget()) || shown->hasFocus(); }));
    view->DestroyViewWindow();
    view->Release();
}

TEST_F(WebShellViewTest, OpensItsFileAndHandsOutThePreviewer)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("notes.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("some notes\n");
    // Closing flushes the text to disk before the view opens the file by its path.
    file.close();
    CWebShellView *view = makeView(path);
    IPreviewer *previewer = nullptr;
    ASSERT_EQ(view->GetPreviewer(&previewer), S_OK);
    ASSERT_TRUE(previewer);
    EXPECT_EQ(previewer_ops::Path(previewer), path);
    // The view's own previewer has its viewers: the text shows.
    EXPECT_EQ(previewer_ops::ContentKind(previewer), viewer_type::ImageText);
    // GetPreviewer hands out a counted reference, which is returned here before the view's window
    // is destroyed.
    previewer->Release();
    EXPECT_EQ(view->GetPreviewer(nullptr), E_INVALIDARG);
    view->DestroyViewWindow();
    // The view object still exists, but its previewer went with the window, so a valid pointer now
    // gets E_FAIL instead of E_INVALIDARG.
    EXPECT_EQ(view->GetPreviewer(&previewer), E_FAIL);
    view->Release();
}

// What the host offers is asked for a previewer and given back whatever it
// is: an object that is none leaves the view with one of its own.
TEST_F(WebShellViewTest, GivesBackWhatTheHostOffersAsAPreviewer)
{
    // Created before the view and cleared from the browser at the end, because it is a local that
    // dies before the fixture's browser does.
    PreviewerHost host;
    browser.host = &host;
    CWebShellView *view = makeView();
    EXPECT_EQ(host.asked, 1);
    EXPECT_EQ(host.offered.refs(), 0) << "no reference is kept on an object that is no previewer";
    IPreviewer *previewer = nullptr;
    ASSERT_EQ(view->GetPreviewer(&previewer), S_OK);
    ASSERT_TRUE(previewer);
    // The two types are unrelated, so the addresses are compared as untyped pointers.
    EXPECT_NE(static_cast<void *>(previewer), static_cast<void *>(&host.offered));
    previewer->Release();
    view->DestroyViewWindow();
    view->Release();
    browser.host = nullptr;
    // Checked again after the view is gone, to catch a release too many as well as one too few.
    EXPECT_EQ(host.offered.refs(), 0);
}

TEST_F(WebShellViewTest, NeedsABrowser)
{
    auto *view = new CWebShellView();
    view->AddRef();
    // A marker address that is never dereferenced. Finding it unchanged afterwards shows that a
    // refused call does not write to the result.
    QWidget *window = reinterpret_cast<QWidget *>(1);
    EXPECT_EQ(view->CreateViewWindow(nullptr, {}, nullptr, QRect(), &window), E_INVALIDARG);
    EXPECT_EQ(window, reinterpret_cast<QWidget *>(1));
    EXPECT_FALSE(view->frameWindow());
    view->Release();
}

} // namespace
