// The program's recorder binding on a real web view and the real recorder
// service, its messages answered from a table.

#include "desktop/web/recorder/WebRecorderBinding.h"
#include "desktop/web/browser/BrowserWindows.h"
#include "desktop/web/view/VelunorHTMLView.h"
#include "platform/registry/Profile.h"
#include "strings/VrDesktop.h"
#include "tests/support/GTestQt.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/RecordingPrompts.h"
#include "tests/view/recorder/TestRecorderWindows.h"
#include "view/recorder/RecorderService.h"

#include <QSignalSpy>

using namespace pf;

namespace {

// A web view object as the panels hold one: the view and the recorder.
class WebViewObject final : public IUnknown
{
public:
    // Keeps plain pointers and takes no references, so the view and the service must outlive this
    // object. The service may be null as long as nobody asks for IID_IRecorderService, because
    // that query goes straight to the pointer.
    WebViewObject(CVelunorHTMLView *view, IRecorderService *service)
        : m_view(view)
        , m_service(service)
    {
    }
    // The view and the service answer for themselves, so the pointer handed out is theirs and is
    // counted there, not here.
    HResult QueryInterface(const Guid &iid, void **out) override
    {
        if (iid == IID_IWebView)
            return m_view->QueryInterface(iid, out);
        if (iid == IID_IRecorderService)
            return m_service->QueryInterface(iid, out);
        return queryInterfaceTable(this, iid, out, {});
    }
    // Fixed counts: the object lives as long as its scope or fixture, and releasing it through a
    // ComPtr cannot delete it.
    u32 AddRef() override { return 2; }
    u32 Release() override { return 1; }

private:
    CVelunorHTMLView *m_view;
    IRecorderService *m_service;
};

class WebRecorderBinding : public ::testing::Test
{
protected:
    WebRecorderBinding()
        : server([](const LocalHttpRequest &) {
            return LocalHttpServer::answer(
                200, "<html><head><title>Page</title></head><body>page</body></html>");
        })
        , service(new CRecorderService(prompts, windows))
        , view(new CVelunorHTMLView(&host))
        , object(view, service.get())
        , binding(prompts, [this]() { return ComPtr<IUnknown>(&target); })
    {
        // Without this the recorder would show its start dialog; the first test checks that
        // "start" was not asked.
        Profile::program().WriteProfileInt(
            QStringLiteral("Settings"), QStringLiteral("Hide Recorder Start Dialog"), 1);
        // Recording needs the program's own pop-up windows. With the setting at 0, StartRecording
        // asks first, which the second test covers.
        SetOwnPopupWindowSetting(1);
        host.resize(400, 300);
        view->resize(400, 300);
        host.show();
        // The spy has to exist before navigate is called, or the signal could be missed.
        QSignalSpy finished(view->browser(), &web::WebView::loadFinished);
        view->browser()->navigate(QUrl(QString::fromLatin1(server.url("/"))));
        EXPECT_TRUE(finished.wait(20000));
    }

    RecordingPrompts prompts;
    TestRecorderWindows windows;
    LocalHttpServer server;
    // Views in a window: the window owns them, not their counts.
    QWidget host;
    ComPtr<CRecorderService> service;
    CVelunorHTMLView *view;
    WebViewObject object;
    // What the binding's callback hands back as the place for a recording. It is built from view
    // and therefore declared after it.
    WebViewObject target { view, nullptr };
    CWebRecorderBinding binding;
};

} // namespace

TEST_F(WebRecorderBinding, OneRecordingAtATimeStoredInTheDesktopsObject)
{
    EXPECT_FALSE(binding.StopRecording(nullptr));
    ASSERT_TRUE(binding.StartRecording(&object));
    // A second start is refused while the first recording runs, even for the same view.
    EXPECT_FALSE(binding.StartRecording(&object));
    EXPECT_TRUE(binding.isRecording());
    EXPECT_FALSE(windows.asked.contains(QStringLiteral("start")));
    EXPECT_TRUE(binding.GetRecordedView());
    ASSERT_TRUE(binding.StopRecording(nullptr));
    EXPECT_EQ(windows.asked.last(), QStringLiteral("wizard"));
    EXPECT_FALSE(binding.isRecording());
    EXPECT_TRUE(prompts.asked.isEmpty());
}

TEST_F(WebRecorderBinding, WithoutOwnPopupsNoStartsNothing)
{
    SetOwnPopupWindowSetting(0);
    prompts.answer(IDS_RECORDER_NEEDS_OWN_POPUPS, ui::IDNO);
    EXPECT_FALSE(binding.StartRecording(&object));
    EXPECT_FALSE(binding.isRecording());
    EXPECT_EQ(GetOwnPopupWindowSetting(), 0);
    // The earlier answer is dropped first. Yes switches the setting to 1 by itself, and the
    // recording then starts.
    prompts.clearAnswers().answer(IDS_RECORDER_NEEDS_OWN_POPUPS, ui::IDYES);
    EXPECT_TRUE(binding.StartRecording(&object));
    EXPECT_EQ(GetOwnPopupWindowSetting(), 1);
    binding.CancelRecording(false);
}

TEST_F(WebRecorderBinding, OnlyTheRunningRecorderCancelsWithTheMessage)
{
    IRecorderSession *raw = nullptr;
    service->CreateSession(&raw);
    auto other = ComPtr<IRecorderSession>::adopt(raw);
    // Nothing is being recorded yet, so any session is a stranger; the same call below is refused
    // because a different session is running.
    EXPECT_EQ(binding.OnRecordingCanceled(other.get()), E_INVALIDARG);
    ASSERT_TRUE(binding.StartRecording(&object));
    EXPECT_EQ(binding.OnRecordingCanceled(other.get()), E_INVALIDARG);
    EXPECT_TRUE(prompts.asked.isEmpty());
    // With false the recording ends without a message, as the empty prompt list shows.
    EXPECT_TRUE(binding.CancelRecording(false));
    EXPECT_TRUE(prompts.asked.isEmpty());
    // A view that closes while it records: the recorder ends the recording
    // and tells the binding, which says so.
    auto closing = std::make_unique<CVelunorHTMLView>(&host);
    QSignalSpy finished(closing->browser(), &web::WebView::loadFinished);
    closing->browser()->navigate(QUrl(QString::fromLatin1(server.url("/"))));
    ASSERT_TRUE(finished.wait(20000));
    // Holds a plain pointer to the view that is destroyed below, so it must not be queried after
    // that.
    WebViewObject closingObject(closing.get(), service.get());
    ASSERT_TRUE(binding.StartRecording(&closingObject));
    // Destroys the view while it records. The message is checked at once, without running the
    // event loop, so it has to come during the destruction.
    closing.reset();
    EXPECT_EQ(prompts.textIds(), QList<int> { IDS_RECORDING_CANCELED });
    EXPECT_FALSE(binding.isRecording());
}
