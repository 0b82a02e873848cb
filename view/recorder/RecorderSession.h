#pragma once
// A recording session: records what the user does in a web view (pages,
// links, forms, history steps) as recorded actions, hands them out as a
// stored recording and takes one back, and plays it back in a web view, one
// action per completed page, visibly or silently behind the progress page.
//
// The session is the view's host (IWebViewHost): attached to a view it hears
// the view's notices (document complete, navigation, new window, closing)
// and, while recording, the page's bridge events. Playback fills and clicks
// only on the site the action was recorded on; a mismatch stops it.
// Made by the recorder service; sessions start at count 0.
// Threading: the host's UI thread only.

#include "desktop/web/browser/WebViewInterfaces.h"
#include "interfaces/RecorderInterfaces.h"
#include "platform/com/ComPtr.h"
#include "platform/com/RefCounted.h"
#include "view/recorder/core/RecordedAction.h"
#include "view/recorder/core/RecordingCapture.h"

#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <memory>

class IRecorderWindows;
class CHTMLMsgView;
class QWidget;

class CRecorderSession final : public QObject,
                               public IRecorderSession,
                               public IWebViewHost,
                               public pf::RefCounted
{
    Q_OBJECT
public:
    explicit CRecorderSession(IRecorderWindows &windows);
    ~CRecorderSession() override;

    pf::HResult QueryInterface(const pf::Guid &iid, void **out) override;
    pf::u32 AddRef() override { return addRef(); }
    pf::u32 Release() override { return release(); }

    // IRecorderSession
    pf::HResult GetData(pf::IStream **out, const char *password, int reserved) override;
    int GetDownloadControl() override;
    pf::HResult GetLastPageTitle(char *buffer, int *size) override;
    pf::HResult GetState(int *state) override;
    pf::HResult IsHiddenPlayback(int *hidden) override;
    pf::HResult SetService(IRecorderService *service) override;
    pf::HResult OnBrowserEvent(
        int code, pf::web::WebView *browser, const char *url, qintptr param1, qintptr param2) override;
    pf::HResult SetData(pf::IStream *stream, const char *password) override;
    pf::HResult SetHiddenPlayback(int hidden) override;
    pf::HResult Play(IWebView *view, int reload) override;
    pf::HResult StartRecording(IWebView *view, pf::IUnknown *host, int *hideStart) override;
    pf::HResult StopPlayback(int reserved) override;
    pf::HResult FinishRecording(pf::IUnknown *host, int flag) override;
    pf::HResult GetService(IRecorderService **out) override;
    pf::HResult GetStartUrl(char *buffer, int *size) override;
    pf::HResult GetPlaybackTitle(char *buffer, int *size) override;
    pf::HResult GetMessagePage(char *buffer, int *size) override;
    pf::HResult AddView(IWebView *view, int reserved) override;
    pf::HResult RemoveView(IWebView *view, int reserved) override;
    pf::HResult GetFormCount(int *count) override;
    pf::HResult GetFormFields(int index, int *count, FieldEntry **fields, int reserved) override;
    pf::HResult SetFormFields(int index, int count, const FieldEntry *fields, int reserved) override;
    pf::HResult SetPageCallback(IRecorderPlaybackCallback *callback, int reserved) override;
    pf::HResult RemovePageCallback(IRecorderPlaybackCallback *callback, int reserved) override;
    pf::HResult SetNavigationCallback(IRecorderPlaybackCallback *callback, int reserved) override;
    pf::HResult RemoveNavigationCallback(IRecorderPlaybackCallback *callback, int reserved) override;
    pf::HResult GetActionCount(int *count) override;
    pf::HResult GetAction(int index, ActionEntry *entry) override;

    // IWebViewHost: the view's notices are the browser events.
    pf::HResult GetFlags(std::uint32_t *flags) override;
    pf::HResult Notify(
        int code, pf::web::WebView *browser, const QString &text, QWidget *window, int) override;
    pf::HResult OnViewAttached(IWebView *view, int) override { return AddView(view, 0); }
    pf::HResult OnViewDetached(IWebView *view, int) override { return RemoveView(view, 0); }

    // The recorded actions (the wizard and tests read them).
    const RecordedActionList &actions() const { return m_list; }
    const CRecordingCapture &capture() const { return m_capture; }
    // The message view of a silent playback (tests find it by its id too).
    QWidget *messageWindow() const;
    // The progress page's stop button was pressed.
    void stopFromProgressPage();

private:
    void onBridgeEvent(const QString &kind, const QJsonObject &data);
    void hookPage(pf::web::WebView *browser);
    bool acceptsCompletion(pf::web::WebView *browser, const QString &url) const;
    void startPlayback(IWebView *view);
    // One step on the completed page; true when the playback ended here.
    bool playStep(pf::web::WebView *browser);
    void advance();
    void endPlayback();
    void playForm(pf::web::WebView *browser, const CRecordedAction &action, bool submit, int step);
    void guardPostsUntilLoaded(pf::web::WebView *page, const QUrl &site);
    void followLink(pf::web::WebView *browser, const CRecordedAction &action, int step);
    // The page's answers to the step's calls.
    void formAnswered(QPointer<pf::web::WebView> page, const CRecordedAction &action, const QString &path,
        int form, bool submit, int step, const QByteArray &answer);
    void linksAnswered(
        QPointer<pf::web::WebView> page, const CRecordedAction &action, int step, const QByteArray &answer);
    // False (and the playback stopped) when the page is not on the site the
    // action was recorded on; `topUrl` is the page holding it (a frame of
    // another site is judged by it).
    bool onRecordedSite(const QString &pageUrl, int step, const QUrl &topUrl = {});
    void showPseudoPage(pf::web::WebView *browser, const QString &address);
    void detachViews();
    void setProgress(int position);
    void dropMessageView();
    int readHideStart() const;
    void writeHideStart(int value) const;

    IRecorderWindows &m_windows;
    RecordedActionList m_list;
    CRecordingCapture m_capture { m_list };
    bool m_recording = false;
    bool m_playing = false;
    int m_step = 0;
    bool m_hidden = false;
    bool m_clickPending = false;
    // The links of frames of other sites are being gathered.
    bool m_linksPending = false;
    bool m_stepBusy = false;
    int m_hideStart = 0;
    pf::HResult m_lastLoad = pf::S_OK;
    QByteArray m_wrapped;
    pf::ComPtr<IRecorderService> m_service;
    pf::ComPtr<IRecorderCallback> m_recordingHost;
    pf::ComPtr<IRecorderPlaybackCallback> m_pageCallback, m_navigationCallback;
    QList<pf::ComPtr<IWebView>> m_views;
    QList<IWebView *> m_progressViews;
    QPointer<pf::web::WebView> m_recordedBrowser;
    QPointer<pf::web::WebView> m_playbackBrowser;
    QPointer<QWidget> m_hiddenHost;
    QPointer<CHTMLMsgView> m_messageView;
    QList<QMetaObject::Connection> m_recordingConnections;
    QMetaObject::Connection m_playbackConnection;
};

// The factory the service uses.
IRecorderSession *createRecorderSession(IRecorderWindows &windows);
