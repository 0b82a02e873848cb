#include "view/recorder/RecorderSession.h"

#include "platform/registry/Registry.h"
#include "platform/registry/RegistryKey.h"
#include "platform/registry/RegistryValue.h"
#include "platform/shell/IdList.h"
#include "platform/storage/MemoryStream.h"
#include "platform/ui/strings/StringTable.h"
#include "platform/web/FrameLinks.h"
#include "platform/web/WebView.h"
#include "strings/VrRecorder.h"
#include "view/previewer/PreviewerModule.h"
#include "view/recorder/HTMLMsgView.h"
#include "view/recorder/IRecorderWindows.h"
#include "view/recorder/RecorderService.h"
#include "view/recorder/core/PlaybackRules.h"
#include "view/recorder/core/RecorderPages.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QTimer>

#include <cstring>
#include <memory>

using namespace pf;
using recorder_stream::copyText;

Q_LOGGING_CATEGORY(lcRecorder, "vr.view.recorder")

namespace {

constexpr int kNavigationBuffer = 2085;
// Play waits this long before its first step, so the view settles.
constexpr int kPlayDelayMs = 300;
constexpr std::uint32_t kDownloadControlDefault = 0x70;
constexpr std::uint32_t kDownloadOnly = 0x800;

QString recorderKeyPath()
{
    return previewer_module::portableMode()
        ? QStringLiteral("Software\\Corvana\\Velunor Desktop Roamix\\Settings\\Recorder")
        : QStringLiteral("Software\\Corvana\\Velunor Desktop\\Settings\\Recorder");
}

QByteArray jsonArgs(const QJsonArray &args)
{
    return QJsonDocument(args).toJson(QJsonDocument::Compact);
}

QJsonObject jsonAnswer(const QByteArray &answer)
{
    return QJsonDocument::fromJson(answer).object();
}

// The fields of a form action in a block the caller frees with shellFree.
FieldEntry *fieldBlock(const QList<CRecordedField> &fields)
{
    auto *block = static_cast<FieldEntry *>(shell::shellAlloc(sizeof(FieldEntry) * size_t(fields.size())));
    if (!block)
        return nullptr;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const CRecordedField &f = fields[i];
        block[i] = FieldEntry { f.elementIndex, f.name.constData(), f.type.constData(), f.value.constData(),
            f.number };
    }
    return block;
}

// Copies at most `room - 1` bytes and always ends the text.
void copyCut(const QByteArray &text, char *out, qsizetype room)
{
    const qsizetype n = std::min(text.size(), room - 1);
    std::memcpy(out, text.constData(), size_t(n));
    out[n] = '\0';
}

} // namespace

IRecorderSession *createRecorderSession(IRecorderWindows &windows)
{
    return new (std::nothrow) CRecorderSession(windows);
}

CRecorderSession::CRecorderSession(IRecorderWindows &windows)
    : RefCounted(0)
    , m_windows(windows)
{
    previewer_module::incrementObjectCount();
}

CRecorderSession::~CRecorderSession()
{
    if (m_recording)
        FinishRecording(nullptr, 0);
    for (const QMetaObject::Connection &c : std::as_const(m_recordingConnections))
        disconnect(c);
    disconnect(m_playbackConnection);
    m_list.actions.clear();
    m_service.reset();
    m_recordingHost.reset();
    m_pageCallback.reset();
    m_navigationCallback.reset();
    dropMessageView();
    m_views.clear();
    previewer_module::decrementObjectCount();
}

HResult CRecorderSession::QueryInterface(const Guid &iid, void **out)
{
    return queryInterfaceTable(static_cast<IRecorderSession *>(this), iid, out,
        { interfaceEntry<IRecorderSession>(IID_IRecorderSession, this) });
}

// --- data -------------------------------------------------------------------

HResult CRecorderSession::GetData(IStream **out, const char *password, int)
{
    if (!out)
        return E_INVALIDARG;
    *out = nullptr;
    if (!m_service)
        return E_UNEXPECTED;
    auto plain = createMemoryStream(recording_archive::write(m_list));
    auto wrapped = createMemoryStream();
    if (!plain || !wrapped)
        return E_OUTOFMEMORY;
    const HResult r = m_service->WrapRecording(plain.get(), wrapped.get(), password);
    if (failed(r))
        return r;
    recorder_stream::seekTo(wrapped.get(), 0);
    *out = wrapped.detach();
    return r;
}

HResult CRecorderSession::SetData(IStream *stream, const char *password)
{
    if (!stream || !m_service)
        return E_INVALIDARG;
    u64 at = 0;
    HResult r = recorder_stream::position(stream, &at);
    if (failed(r)) {
        m_wrapped.clear();
        return m_lastLoad = r;
    }
    int mode = 0;
    if (succeeded(m_service->GetPlaybackMode(stream, &mode)))
        m_hidden = (mode & playback_mode::Silent) != 0;
    auto plain = createMemoryStream();
    if (!plain) {
        m_wrapped.clear();
        return m_lastLoad = E_OUTOFMEMORY;
    }
    const HResult unwrapped = m_service->UnwrapRecording(stream, plain.get(), password);
    // The stored recording as it came, to unwrap again on a later Play.
    RecordingHeader h;
    QByteArray body;
    if (succeeded(recorder_stream::seekTo(stream, at)) && succeeded(recorder_stream::readHeader(stream, &h))
        && succeeded(recorder_stream::readExact(stream, h.bodyLength, &body)))
        m_wrapped = recorder_stream::headerBytes(h) + body;
    else
        m_wrapped.clear();
    if (failed(unwrapped))
        return m_lastLoad = unwrapped;
    m_list.actions.clear();
    const auto list = recording_archive::read(memoryStreamBytes(plain.get()));
    if (!list)
        return m_lastLoad = E_FAIL;
    m_list = *list;
    qCDebug(lcRecorder) << "CRecorderSession::SetData";
    return m_lastLoad = S_OK;
}

int CRecorderSession::GetDownloadControl()
{
    return int(m_playing && m_hidden ? kDownloadOnly : kDownloadControlDefault);
}

HResult CRecorderSession::GetLastPageTitle(char *buffer, int *size)
{
    return copyText(m_capture.lastPageTitle().toUtf8(), buffer, size);
}

HResult CRecorderSession::GetState(int *state)
{
    if (!state)
        return E_INVALIDARG;
    *state = (m_recording ? recorder_state::Recording : 0) | (m_playing ? recorder_state::Playing : 0)
        | (m_playing && m_hidden ? recorder_state::Silent : 0);
    return S_OK;
}

HResult CRecorderSession::IsHiddenPlayback(int *hidden)
{
    if (!hidden)
        return E_INVALIDARG;
    *hidden = m_hidden ? 1 : 0;
    return S_OK;
}

HResult CRecorderSession::SetService(IRecorderService *service)
{
    m_service = ComPtr<IRecorderService>(service);
    int mode = 0;
    if (service && succeeded(service->GetDefaultPlaybackMode(&mode)))
        m_hidden = (mode & playback_mode::Silent) != 0;
    m_hideStart = readHideStart();
    return S_OK;
}

HResult CRecorderSession::SetHiddenPlayback(int hidden)
{
    m_hidden = hidden != 0;
    return S_OK;
}

HResult CRecorderSession::GetService(IRecorderService **out)
{
    if (!out)
        return E_INVALIDARG;
    *out = m_service.get();
    if (!*out)
        return E_NOINTERFACE;
    (*out)->AddRef();
    return S_OK;
}

HResult CRecorderSession::GetStartUrl(char *buffer, int *size)
{
    if (m_list.actions.isEmpty()) {
        if (!size)
            return E_INVALIDARG;
        if (buffer)
            buffer[0] = '\0';
        *size = 0;
        return S_OK;
    }
    return copyText(m_list.actions.first().text, buffer, size);
}

HResult CRecorderSession::GetPlaybackTitle(char *buffer, int *size)
{
    if (m_playing && m_messageView) {
        QString title = m_messageView->pageTitle();
        if (title.isEmpty())
            title = loadString(IDS_REC_PLAYBACK);
        return copyText(title.toUtf8(), buffer, size);
    }
    if (!size)
        return E_INVALIDARG;
    if (buffer)
        buffer[0] = '\0';
    *size = 0;
    return E_FAIL;
}

HResult CRecorderSession::GetMessagePage(char *buffer, int *size)
{
    if (m_playing && m_messageView && !m_messageView->currentPage().isEmpty()
        && m_step < m_list.actions.size())
        return copyText(m_messageView->currentPage().toUtf8(), buffer, size);
    if (!size)
        return E_INVALIDARG;
    if (buffer)
        buffer[0] = '\0';
    *size = 0;
    return E_FAIL;
}

HResult CRecorderSession::GetFormCount(int *count)
{
    if (!count)
        return E_INVALIDARG;
    *count = int(std::count_if(m_list.actions.cbegin(), m_list.actions.cend(),
        [](const CRecordedAction &a) { return a.carriesForm(); }));
    return S_OK;
}

namespace {

CRecordedAction *formAction(QList<CRecordedAction> &actions, int index)
{
    int n = 0;
    for (CRecordedAction &a : actions) {
        if (!a.carriesForm())
            continue;
        if (n++ == index)
            return &a;
    }
    return nullptr;
}

} // namespace

HResult CRecorderSession::GetFormFields(int index, int *count, FieldEntry **fields, int)
{
    if (count)
        *count = 0;
    if (fields)
        *fields = nullptr;
    if (!count || !fields)
        return E_INVALIDARG;
    int forms = 0;
    GetFormCount(&forms);
    if (index < 0 || index > forms)
        return E_INVALIDARG;
    if (index == forms)
        return S_OK;
    const CRecordedAction *a = formAction(m_list.actions, index);
    FieldEntry *block = fieldBlock(a->fields);
    if (!block)
        return E_OUTOFMEMORY;
    *fields = block;
    *count = int(a->fields.size());
    return S_OK;
}

HResult CRecorderSession::SetFormFields(int index, int count, const FieldEntry *fields, int)
{
    int forms = 0;
    GetFormCount(&forms);
    if (index < 0 || index > forms)
        return E_INVALIDARG;
    if (index == forms)
        return S_OK;
    CRecordedAction *a = formAction(m_list.actions, index);
    // The array must hold one entry per field the action has: a count that
    // does not match would read past it.
    if (!fields || count != a->fields.size())
        return E_INVALIDARG;
    for (qsizetype i = 0; i < a->fields.size(); ++i) {
        CRecordedField &f = a->fields[i];
        const FieldEntry &e = fields[i];
        f.elementIndex = e.elementIndex;
        f.name = e.name ? QByteArray(e.name) : QByteArray();
        f.type = e.type ? QByteArray(e.type) : QByteArray();
        f.value = e.value ? QByteArray(e.value) : QByteArray();
        f.number = e.number;
    }
    return S_OK;
}

namespace {

HResult setCallback(ComPtr<IRecorderPlaybackCallback> &slot, IRecorderPlaybackCallback *cb)
{
    if (!cb)
        return E_INVALIDARG;
    slot = ComPtr<IRecorderPlaybackCallback>(cb);
    return S_OK;
}

HResult removeCallback(ComPtr<IRecorderPlaybackCallback> &slot, IRecorderPlaybackCallback *cb)
{
    if (!cb || slot.get() != cb)
        return E_INVALIDARG;
    slot.reset();
    return S_OK;
}

} // namespace

HResult CRecorderSession::SetPageCallback(IRecorderPlaybackCallback *cb, int)
{
    return setCallback(m_pageCallback, cb);
}

HResult CRecorderSession::RemovePageCallback(IRecorderPlaybackCallback *cb, int)
{
    return removeCallback(m_pageCallback, cb);
}

HResult CRecorderSession::SetNavigationCallback(IRecorderPlaybackCallback *cb, int)
{
    return setCallback(m_navigationCallback, cb);
}

HResult CRecorderSession::RemoveNavigationCallback(IRecorderPlaybackCallback *cb, int)
{
    return removeCallback(m_navigationCallback, cb);
}

HResult CRecorderSession::GetActionCount(int *count)
{
    if (!count)
        return E_INVALIDARG;
    *count = int(m_list.actions.size());
    return S_OK;
}

HResult CRecorderSession::GetAction(int index, ActionEntry *entry)
{
    if (!entry || index < 0 || index >= m_list.actions.size())
        return E_INVALIDARG;
    const CRecordedAction &a = m_list.actions[index];
    if (entry->version != a.version)
        return E_INVALIDARG;
    entry->kind = a.kind;
    entry->linkTextKind = a.linkTextKind;
    copyCut(a.text, entry->text, 2048);
    copyCut(a.linkText, entry->linkText, 2048);
    return S_OK;
}

// --- views --------------------------------------------------------------------

HResult CRecorderSession::AddView(IWebView *view, int)
{
    if (!view)
        return E_INVALIDARG;
    for (const ComPtr<IWebView> &v : std::as_const(m_views))
        if (v.get() == view)
            return E_FAIL;
    m_views.append(ComPtr<IWebView>(view));
    if (m_playing && m_hidden)
        m_progressViews.append(view);
    return S_OK;
}

HResult CRecorderSession::RemoveView(IWebView *view, int)
{
    for (qsizetype i = 0; i < m_views.size(); ++i) {
        if (m_views[i].get() != view)
            continue;
        m_progressViews.removeAll(view);
        m_views.removeAt(i);
        return S_OK;
    }
    web::WebView *browser = nullptr;
    if (view && succeeded(view->GetBrowser(&browser)) && browser && browser == m_playbackBrowser)
        m_playbackBrowser = nullptr;
    return E_FAIL;
}

void CRecorderSession::detachViews()
{
    // Each SetHost(null) comes back through OnViewDetached and leaves the map.
    const QList<ComPtr<IWebView>> views = m_views;
    for (const ComPtr<IWebView> &v : views)
        v->SetHost(nullptr);
    m_views.clear();
    m_progressViews.clear();
}

// --- recording ------------------------------------------------------------------

int CRecorderSession::readHideStart() const
{
    RegistryKey key;
    if (Registry::program().openKey(RegistryRoot::CurrentUser, recorderKeyPath(), RegistryAccess::Read, &key)
        != 0)
        return 0;
    RegistryValue value;
    if (key.queryValue(QStringLiteral("HideStartDialog"), &value) != 0)
        return 0;
    return int(value.dword());
}

void CRecorderSession::writeHideStart(int value) const
{
    RegistryKey key;
    if (Registry::program().createKey(RegistryRoot::CurrentUser, recorderKeyPath(), &key) != 0)
        return;
    QByteArray bytes(4, '\0');
    bytes[0] = char(value & 0xFF);
    key.setBinary(QStringLiteral("HideStartDialog"), bytes);
}

HResult CRecorderSession::StartRecording(IWebView *view, IUnknown *host, int *hideStart)
{
    if (!view || !host)
        return E_INVALIDARG;
    if (m_recording)
        return E_FAIL;
    m_hideStart = readHideStart();
    const int hide = hideStart ? *hideStart : m_hideStart;
    if (hide == 0) {
        int ticked = 0;
        const bool start = m_windows.runStartSheet(view->GetWindow(), &ticked);
        if (ticked == 1) {
            if (hideStart) {
                *hideStart = 1;
            } else {
                m_hideStart = 1;
                writeHideStart(1);
            }
        }
        if (!start)
            return E_ABORT;
    }
    m_list.actions.clear();
    StopPlayback(0);
    web::WebView *browser = nullptr;
    const HResult r = view->GetBrowser(&browser);
    if (failed(r) || !browser)
        return failed(r) ? r : E_FAIL;
    view->SetHost(this);
    m_recording = true;
    m_recordedBrowser = browser;
    m_capture.start(browser->location().toString(), browser->title());
    m_recordingConnections.append(connect(browser, &web::WebView::bridgeEvent, this,
        [this](const QString &kind, const QJsonObject &data, bool) { onBridgeEvent(kind, data); }));
    hookPage(browser);
    m_recordingHost = queryInterface<IRecorderCallback>(host, IID_IRecorderCallback);
    return S_OK;
}

void CRecorderSession::hookPage(web::WebView *browser)
{
    // The forms of the page and its same-origin frames as they are now; the
    // frames of other sites report theirs when they load.
    QPointer<web::WebView> page(browser);
    QPointer<CRecorderSession> self(this);
    browser->recorderCall(QStringLiteral("forms"), "[]", [self, page](const QByteArray &answer) {
        if (!self || !page || !self->m_recording)
            return;
        for (const QJsonValue &v : QJsonDocument::fromJson(answer).array())
            self->m_capture.onPageEvent(QStringLiteral("load"), v.toObject());
    });
}

void CRecorderSession::onBridgeEvent(const QString &kind, const QJsonObject &data)
{
    if (m_recording)
        m_capture.onPageEvent(kind, data);
}

HResult CRecorderSession::FinishRecording(IUnknown *host, int flag)
{
    m_recording = false;
    for (const QMetaObject::Connection &c : std::as_const(m_recordingConnections))
        disconnect(c);
    m_recordingConnections.clear();
    m_recordedBrowser = nullptr;
    ComPtr<IRecorderCallback> told = std::move(m_recordingHost);
    if (!host && flag == 0 && told)
        told->OnRecordingCanceled(static_cast<IRecorderSession *>(this));
    told.reset();
    // The wizard may release the last outside reference.
    ComPtr<IRecorderSession> keep(static_cast<IRecorderSession *>(this));
    if (host)
        m_windows.runWizard(this, host);
    detachViews();
    return S_OK;
}

// --- events ---------------------------------------------------------------------

HResult CRecorderSession::GetFlags(std::uint32_t *flags)
{
    if (!flags)
        return E_INVALIDARG;
    int state = 0;
    GetState(&state);
    *flags = std::uint32_t(state);
    return S_OK;
}

HResult CRecorderSession::Notify(int code, web::WebView *browser, const QString &text, QWidget *window, int)
{
    // A notice may end the session's last outside reference.
    ComPtr<IRecorderSession> keep(static_cast<IRecorderSession *>(this));
    if (code == WebNoticeProgramNavigate && !text.isEmpty()) {
        bool ok = false;
        const int delta = text.toInt(&ok);
        if (ok)
            return OnBrowserEvent(code, browser, nullptr, reinterpret_cast<qintptr>(&delta), 0);
    }
    const QByteArray url = text.toUtf8();
    return OnBrowserEvent(code, browser, url.constData(), reinterpret_cast<qintptr>(window), 0);
}

bool CRecorderSession::acceptsCompletion(web::WebView *browser, const QString &url) const
{
    return browser && (isRecorderPseudoAddress(url) || browser->readyState() == 4);
}

HResult CRecorderSession::OnBrowserEvent(
    int code, web::WebView *browser, const char *url, qintptr param1, qintptr)
{
    const QString address = url ? QString::fromUtf8(url) : QString();
    if (m_recording) {
        switch (code) {
        case WebNoticeNewWindow:
            m_capture.onNewWindow();
            break;
        case WebNoticeProgramNavigate:
            m_capture.onBeforeNavigate(
                param1 ? std::optional<int>(*reinterpret_cast<const int *>(param1)) : std::nullopt);
            break;
        case WebNoticeViewDestroyed:
            FinishRecording(nullptr, 0);
            break;
        case WebNoticeDocumentComplete:
            if (acceptsCompletion(browser, address)) {
                m_capture.onPageComplete(address, browser->title());
                hookPage(browser);
            }
            break;
        default:
            break;
        }
        return S_OK;
    }
    if (code != WebNoticeDocumentComplete || !acceptsCompletion(browser, address))
        return S_OK;
    if (m_playing) {
        // A frame's page completing while the link is looked for is no step.
        if (std::exchange(m_clickPending, false) || m_linksPending)
            return S_OK;
        const bool ended = playStep(browser);
        if (ended) {
            if (m_pageCallback)
                m_pageCallback->OnPage(1, browser, url, this, param1);
            if (m_navigationCallback)
                m_navigationCallback->OnFinished(2, browser, url, this, 0);
        }
        return S_OK;
    }
    return S_OK;
}

// --- playback -------------------------------------------------------------------

HResult CRecorderSession::Play(IWebView *view, int reload)
{
    if (!view)
        return E_INVALIDARG;
    web::WebView *browser = nullptr;
    if (failed(view->GetBrowser(&browser)) || !browser)
        return E_UNEXPECTED;
    m_playbackBrowser = browser;
    if (reload && !m_wrapped.isEmpty()
        && (m_list.actions.isEmpty() ? m_lastLoad == kRecorderPasswordRefused : true)) {
        auto copy = createMemoryStream(m_wrapped);
        const HResult r = SetData(copy.get(), nullptr);
        if (failed(r)) {
            dropMessageView();
            if (m_hiddenHost)
                m_hiddenHost->show();
            showPseudoPage(browser, QString::fromLatin1(kAboutPasswordError));
            return r;
        }
        return Play(view, 0);
    }
    if (m_list.actions.isEmpty() && !reload) {
        if (m_lastLoad == kRecorderPasswordRefused) {
            showPseudoPage(browser, QString::fromLatin1(kAboutPasswordError));
            view->SetHost(this);
        }
        return S_OK;
    }
    // The first step comes after a short pause on a timer, never a wait.
    // The session lives through the pause even when its caller let go (a
    // replay started and forgotten); the view holds it from the first step.
    ComPtr<IWebView> keep(view);
    ComPtr<IRecorderSession> self(static_cast<IRecorderSession *>(this));
    QTimer::singleShot(kPlayDelayMs, this, [this, keep, self]() { startPlayback(keep.get()); });
    return S_OK;
}

void CRecorderSession::startPlayback(IWebView *view)
{
    web::WebView *browser = nullptr;
    if (failed(view->GetBrowser(&browser)) || !browser)
        return;
    m_playbackBrowser = browser;
    m_hiddenHost = nullptr;
    QWidget *window = view->GetWindow();
    if (m_hidden && !m_messageView && window)
        m_messageView = CHTMLMsgView::create(this, window->parentWidget());
    m_hidden = m_hidden && m_messageView;
    if (m_messageView)
        m_messageView->showPlayback(int(m_list.actions.size()));
    view->SetHost(this);
    // The view reports to the session without the session holding it.
    RemoveView(view, 0);
    view->SetDownloadControl(1, kDownloadControlDefault);
    m_step = 0;
    m_playing = true;
    m_clickPending = false;
    m_linksPending = false;
    disconnect(m_playbackConnection);
    m_playbackConnection
        = connect(browser, &web::WebView::loadStarted, this, [this]() { m_clickPending = false; });
    if (m_hidden && window) {
        window->hide();
        m_hiddenHost = window;
    }
    playStep(browser);
}

void CRecorderSession::advance()
{
    if (m_hidden)
        setProgress(m_step);
    ++m_step;
}

void CRecorderSession::setProgress(int position)
{
    if (m_messageView)
        m_messageView->setPosition(position);
}

bool CRecorderSession::onRecordedSite(const QString &pageUrl, int step, const QUrl &topUrl)
{
    const QUrl recorded(QString::fromUtf8(playback_rules::lastAddressBefore(m_list.actions, step)));
    const QUrl page(pageUrl);
    if (playback_rules::sameSite(page, recorded))
        return true;
    // A frame of another site counts as the page that holds it: that page is
    // on the recorded site, and the frame showed the origin it names there
    // (the bridge posts to that origin only).
    if (!topUrl.isEmpty() && !playback_rules::sameSite(page, topUrl)
        && playback_rules::sameSite(topUrl, recorded))
        return true;
    // Recorded values go only to the site they were typed into.
    qCInfo(lcRecorder) << "playback stopped: the page is not on the recorded site";
    StopPlayback(0);
    return false;
}

bool CRecorderSession::playStep(web::WebView *browser)
{
    if (m_step >= m_list.actions.size()) {
        endPlayback();
        return true;
    }
    const int step = m_step;
    const CRecordedAction &a = m_list.actions[step];
    switch (a.kind) {
    case action_kind::Navigate:
    case action_kind::OpenWindow: {
        QByteArray text(kNavigationBuffer, '\0');
        copyCut(a.text, text.data(), kNavigationBuffer - 1);
        if (m_navigationCallback)
            m_navigationCallback->OnNavigate(text.data(), kNavigationBuffer - 1, 0);
        const QString target = QString::fromUtf8(text.constData());
        advance();
        if (a.kind == action_kind::Navigate)
            browser->navigate(QUrl(target));
        else
            browser->recorderCall(QStringLiteral("openWindow"), jsonArgs({ target }), {});
        break;
    }
    case action_kind::NavigateFrame:
        if (!a.framePath.isEmpty())
            browser->recorderCall(QStringLiteral("navigateFrame"),
                jsonArgs({ QString::fromUtf8(a.framePath), QString::fromUtf8(a.text) }), {});
        advance();
        break;
    case action_kind::SubmitForm:
        m_clickPending = false;
        playForm(browser, a, true, step);
        break;
    case action_kind::FollowLink:
        advance();
        if (!a.fields.isEmpty())
            playForm(browser, a, false, step);
        else
            followLink(browser, a, step);
        break;
    case action_kind::HistoryStep: {
        advance();
        browser->goRelative(a.framePath.toInt());
        break;
    }
    default:
        advance();
        break;
    }
    return false;
}

void CRecorderSession::playForm(web::WebView *browser, const CRecordedAction &action, bool submit, int step)
{
    if (m_stepBusy)
        return;
    m_stepBusy = true;
    QPointer<web::WebView> page(browser);
    const CRecordedAction a = action;
    const QString path = QString::fromUtf8(a.framePath);
    const int form = a.formIndex.toInt();
    browser->recorderCall(QStringLiteral("formInfo"), jsonArgs({ path, form }),
        [self = QPointer<CRecorderSession>(this), page, a, path, form, submit, step](
            const QByteArray &answer) {
            // The page answers later: the session may be gone by then.
            if (self)
                self->formAnswered(page, a, path, form, submit, step, answer);
        });
}

void CRecorderSession::formAnswered(QPointer<web::WebView> page, const CRecordedAction &a,
    const QString &path, int form, bool submit, int step, const QByteArray &answer)
{
    m_stepBusy = false;
    const QJsonObject info = jsonAnswer(answer);
    if (!page || !m_playing || !info.value(QLatin1String("found")).toBool()) {
        // Without its form a SubmitForm waits for a later page; a
        // link's form is only a help.
        if (!submit && page && m_playing)
            followLink(page, a, step);
        return;
    }
    const QString pageUrl = info.value(QLatin1String("url")).toString();
    if (!onRecordedSite(pageUrl, step, page->location()))
        return;
    // The values go where the form sends them: that must be the recorded
    // site too (or, in a frame of another site, the frame's own).
    const QUrl action(info.value(QLatin1String("action")).toString());
    const QUrl recorded(QString::fromUtf8(playback_rules::lastAddressBefore(m_list.actions, step)));
    const QUrl framePage(pageUrl);
    if (!playback_rules::sameSite(action, recorded)
        && (playback_rules::sameSite(framePage, recorded) || !playback_rules::sameSite(action, framePage))) {
        qCInfo(lcRecorder) << "playback stopped: the form posts to another site";
        StopPlayback(0);
        return;
    }
    if (submit)
        advance();
    // Until the page the values lead to has loaded, they may be posted only
    // where the form sends them: a server that passes the post on to
    // another site (a 307 keeps the body) is not followed.
    guardPostsUntilLoaded(page, action.isValid() && !action.isRelative() ? action : QUrl(pageUrl));
    const QJsonArray plan
        = playback_rules::planFill(a.fields, info.value(QLatin1String("elements")).toArray());
    page->recorderCall(QStringLiteral("applyFill"), jsonArgs({ path, form, plan }), {});
    if (!submit) {
        followLink(page, a, step);
        return;
    }
    if (a.text.isEmpty()) {
        page->recorderCall(QStringLiteral("submitForm"), jsonArgs({ path, form }), {});
        return;
    }
    // Set before the click: the page it leads to may start at once.
    m_clickPending = true;
    page->recorderCall(QStringLiteral("clickHtml"), jsonArgs({ path, form, QString::fromUtf8(a.text) }),
        [self = QPointer<CRecorderSession>(this), page, path, form](const QByteArray &clicked) {
            if (!self || !page || QJsonDocument::fromJson("[" + clicked + "]").array().at(0).toInt() > 0)
                return;
            self->m_clickPending = false;
            page->recorderCall(QStringLiteral("submitForm"), jsonArgs({ path, form }), {});
        });
}

void CRecorderSession::guardPostsUntilLoaded(web::WebView *page, const QUrl &site)
{
    page->restrictPostsTo({ site });
    // The load the post starts ends the guard; the end of the page's own
    // load, which may come after its form was found, does not.
    auto started = std::make_shared<QMetaObject::Connection>();
    auto finished = std::make_shared<QMetaObject::Connection>();
    *started = connect(page, &web::WebView::loadStarted, page, [page, started, finished] {
        disconnect(*started);
        *finished = connect(page, &web::WebView::loadFinished, page, [page, finished] {
            page->restrictPostsTo({});
            disconnect(*finished);
        });
    });
}

void CRecorderSession::followLink(web::WebView *browser, const CRecordedAction &action, int step)
{
    m_clickPending = false;
    m_linksPending = true;
    QPointer<web::WebView> page(browser);
    const CRecordedAction a = action;
    browser->recorderCall(QStringLiteral("links"), "[]",
        [self = QPointer<CRecorderSession>(this), page, a, step](const QByteArray &answer) {
            if (self)
                self->linksAnswered(page, a, step, answer);
        });
}

void CRecorderSession::linksAnswered(
    QPointer<web::WebView> page, const CRecordedAction &a, int step, const QByteArray &answer)
{
    const QJsonObject links = jsonAnswer(answer);
    const QStringList foreign = web::foreignFramePaths(links);
    m_linksPending = page && m_playing && !foreign.isEmpty();
    if (!page || !m_playing)
        return;
    if (m_linksPending) {
        // The frames of other sites answer through their own bridges; their
        // links come after the page's own.
        QPointer<CRecorderSession> self(this);
        web::collectForeignFrameLinks(
            page, foreign,
            [self, page] {
                const bool go = self && self->m_playing && page;
                if (self && !go)
                    self->m_linksPending = false;
                return go;
            },
            [self, page, a, step, links](const QJsonArray &frameLinks) {
                QJsonObject all = links;
                QJsonArray list = all.value(QLatin1String("links")).toArray();
                for (const QJsonValue &l : frameLinks)
                    list.append(l);
                all.insert(QLatin1String("links"), list);
                all.remove(QLatin1String("foreign"));
                self->linksAnswered(page, a, step, QJsonDocument(all).toJson(QJsonDocument::Compact));
            });
        return;
    }
    const auto choice = playback_rules::chooseLink(a, links.value(QLatin1String("links")).toArray());
    if (!choice || !onRecordedSite(links.value(QLatin1String("url")).toString(), step))
        return;
    m_clickPending = true;
    page->recorderCall(QStringLiteral("clickAt"), jsonArgs({ choice->path, choice->index }), {});
}

void CRecorderSession::endPlayback()
{
    m_playing = false;
    const bool silent = m_hidden;
    if (silent) {
        setProgress(int(m_list.actions.size()));
        m_hidden = false;
        // The page was loaded with images all along (the engine never took
        // download-only), so it needs no refresh to show them.
        for (const ComPtr<IWebView> &v : std::as_const(m_views))
            v->SetDownloadControl(2, kDownloadControlDefault);
        if (m_messageView)
            m_messageView->hide();
        if (m_hiddenHost) {
            m_hiddenHost->show();
            m_hiddenHost->raise();
        }
    } else {
        detachViews();
    }
    disconnect(m_playbackConnection);
    m_playbackBrowser = nullptr;
}

HResult CRecorderSession::StopPlayback(int)
{
    if (!m_playing)
        return S_OK;
    m_playing = false;
    m_playbackBrowser = nullptr;
    m_hidden = false;
    disconnect(m_playbackConnection);
    if (m_messageView)
        m_messageView->hide();
    if (m_hiddenHost)
        m_hiddenHost->show();
    detachViews();
    return S_OK;
}

void CRecorderSession::stopFromProgressPage()
{
    if (!m_playing || !m_hidden)
        return;
    m_playing = false;
    m_hidden = false;
    disconnect(m_playbackConnection);
    if (m_playbackBrowser)
        showPseudoPage(m_playbackBrowser, QString::fromLatin1(kAboutCancelled));
    if (m_hiddenHost)
        m_hiddenHost->show();
    dropMessageView();
    m_playbackBrowser = nullptr;
    detachViews();
}

void CRecorderSession::showPseudoPage(web::WebView *browser, const QString &address)
{
    if (browser)
        browser->setHtml(recorderPageHtml(recorderPageForAddress(address)), QUrl(address));
}

void CRecorderSession::dropMessageView()
{
    if (m_messageView) {
        m_messageView->sessionGone();
        m_messageView->hide();
        m_messageView->deleteLater();
    }
    m_messageView = nullptr;
}

QWidget *CRecorderSession::messageWindow() const
{
    return m_messageView;
}
