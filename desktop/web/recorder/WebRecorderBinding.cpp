/*
 * Runs at most one web recording at a time and plays recordings back. Starting asks the web view's
 * object for a recorder session and keeps it; stopping, canceling or the recorder's own cancel
 * notice lets it go again. A held session is what marks a recording as running, so each path out
 * clears it before calling the recorder or showing a message. The choice to hide the start dialog
 * and the pop-up setting are kept in the profile.
 */
#include "desktop/web/recorder/WebRecorderBinding.h"

#include "desktop/web/browser/BrowserWindows.h"
#include "desktop/web/browser/WebViewInterfaces.h"
#include "platform/core/IUserPrompts.h"
#include "platform/registry/Profile.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/VrDesktop.h"

using namespace pf;

namespace {

CWebRecorderBinding *g_binding = nullptr;

const QString kSettings = QStringLiteral("Settings");
const QString kHideEntry = QStringLiteral("Hide Recorder Start Dialog");

} // namespace

CWebRecorderBinding *webRecorderBinding()
{
    return g_binding;
}

void setWebRecorderBinding(CWebRecorderBinding *binding)
{
    g_binding = binding;
}

CWebRecorderBinding::CWebRecorderBinding(IUserPrompts &prompts, TargetProvider defaultTarget)
    : m_prompts(prompts)
    , m_defaultTarget(std::move(defaultTarget))
{
}

CWebRecorderBinding::~CWebRecorderBinding()
{
    // Clears the global pointer only if it still names this object, so a binding registered later
    // is left alone.
    if (g_binding == this)
        g_binding = nullptr;
}

HResult CWebRecorderBinding::QueryInterface(const Guid &iid, void **out)
{
    return queryInterfaceTable(
        this, iid, out, { interfaceEntry<IRecorderCallback>(IID_IRecorderCallback, this) });
}

u32 CWebRecorderBinding::AddRef()
{
    return ++m_refs;
}

u32 CWebRecorderBinding::Release()
{
    // The program owns the object; the count only tells callers apart.
    return m_refs > 1 ? --m_refs : m_refs;
}

int CWebRecorderBinding::GetHideStartDialog() const
{
    return Profile::program().GetProfileInt(kSettings, kHideEntry, 0);
}

void CWebRecorderBinding::SetHideStartDialog(int value)
{
    // Writes to the profile only on a real change; StartRecording calls this after every attempt.
    if (value != GetHideStartDialog())
        Profile::program().WriteProfileInt(kSettings, kHideEntry, value);
}

// Comes back empty when the object offers no recorder service or no session could be made. The
// session arrives with a reference already counted for the caller, so it is adopted rather than
// counted again.
ComPtr<IRecorderSession> CWebRecorderBinding::newRecorder(IUnknown *webViewObject) const
{
    auto service = queryInterface<IRecorderService>(webViewObject, IID_IRecorderService);
    if (!service)
        return {};
    IRecorderSession *raw = nullptr;
    if (failed(service->CreateSession(&raw)) || !raw)
        return {};
    return ComPtr<IRecorderSession>::adopt(raw);
}

bool CWebRecorderBinding::StartRecording(IUnknown *webViewObject)
{
    if (!webViewObject || m_recorder)
        return false;
    // Recording needs pages' new windows to open in the program's own browser windows. Declining
    // changes nothing; agreeing stores 1, which stays even if the start fails further down.
    if (GetOwnPopupWindowSetting() == 0) {
        UserPrompt ask;
        ask.text = loadString(IDS_RECORDER_NEEDS_OWN_POPUPS);
        ask.textId = IDS_RECORDER_NEEDS_OWN_POPUPS;
        if (!m_prompts.askYesNo(ask))
            return false;
        SetOwnPopupWindowSetting(1);
    }
    ComPtr<IRecorderSession> recorder = newRecorder(webViewObject);
    auto view = queryInterface<IWebView>(webViewObject, IID_IWebView);
    if (!recorder || !view)
        return false;
    // Passed in as the stored choice and read back afterwards, so what the recorder leaves there
    // is saved even when the start fails.
    int hide = GetHideStartDialog();
    const HResult r = recorder->StartRecording(view.get(), this, &hide);
    SetHideStartDialog(hide);
    if (failed(r))
        return false;
    // Set only after a successful start, so a cancel notice arriving during the StartRecording
    // call finds no session and is answered with E_INVALIDARG.
    m_recorder = std::move(recorder);
    m_view = ComPtr<IUnknown>(webViewObject);
    return true;
}

bool CWebRecorderBinding::StopRecording(IUnknown *target)
{
    if (!m_recorder)
        return false;
    ComPtr<IUnknown> where(target);
    if (!where && m_defaultTarget)
        where = m_defaultTarget();
    // With neither a given nor a default target the recording goes on, and the caller may try
    // again.
    if (!where)
        return false;
    // Taken out of the member first, so a notice sent from within FinishRecording no longer
    // matches a running recording. The local pointer keeps the session alive until the call
    // returns.
    ComPtr<IRecorderSession> recorder = std::move(m_recorder);
    m_view.reset();
    recorder->FinishRecording(where.get(), 0);
    return true;
}

bool CWebRecorderBinding::CancelRecording(bool showMessage)
{
    if (!m_recorder)
        return false;
    ComPtr<IRecorderSession> recorder = std::move(m_recorder);
    m_view.reset();
    // Ended by us: the recorder's own cancel notice must find nothing running.
    recorder->FinishRecording(nullptr, 0);
    if (showMessage)
        tellCanceled();
    return true;
}

bool CWebRecorderBinding::ReplayRecording(IUnknown *webViewObject, IStream *recording)
{
    if (!webViewObject || !recording)
        return false;
    ComPtr<IRecorderSession> player = newRecorder(webViewObject);
    auto view = queryInterface<IWebView>(webViewObject, IID_IWebView);
    // False is kept for missing arguments; an object that cannot play still gives true.
    if (!player || !view)
        return true;
    // The recording must be loaded before Play is called.
    player->SetData(recording, nullptr);
    player->Play(view.get(), 0);
    return true;
}

HResult CWebRecorderBinding::OnRecordingCanceled(IUnknown *recorder)
{
    if (!recorder || !m_recorder)
        return E_INVALIDARG;
    // Both sides are compared as the same interface, since pointers to different interfaces of one
    // object may differ. A notice from any session other than the running one is refused and
    // leaves the recording untouched.
    auto same = queryInterface<IRecorderSession>(recorder, IID_IRecorderSession);
    if (same.get() != m_recorder.get())
        return E_INVALIDARG;
    // Cleared before the warning is shown, so nothing counts as running while the prompt is up.
    m_recorder.reset();
    m_view.reset();
    tellCanceled();
    return S_OK;
}

void CWebRecorderBinding::tellCanceled()
{
    UserPrompt prompt;
    prompt.text = loadString(IDS_RECORDING_CANCELED);
    prompt.textId = IDS_RECORDING_CANCELED;
    m_prompts.warning(prompt);
}
