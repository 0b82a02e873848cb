#pragma once
// The program's one binding to the web login recorder: starts a recording
// in a web view (a previewer or an HTML view, which answers the recorder
// service), stops it and stores it in a desktop object, cancels it, replays
// a stored recording in a web view, and keeps the profile setting that hides
// the recorder's start sheet. It is the callback the recorder calls when it
// ends a recording on its own. At most one recording runs at a time.
//
// Messages go through the host's IUserPrompts.
// Threading: the UI thread only.

#include "interfaces/RecorderInterfaces.h"
#include "platform/com/ComPtr.h"

#include <functional>

namespace pf {
class IUserPrompts;
}

class CWebRecorderBinding final : public IRecorderCallback
{
public:
    // `defaultTarget` gives the desktop object a recording without a target
    // is stored in (the Desktop Manager's host), with a reference, or null.
    using TargetProvider = std::function<pf::ComPtr<pf::IUnknown>()>;
    CWebRecorderBinding(pf::IUserPrompts &prompts, TargetProvider defaultTarget = {});
    ~CWebRecorderBinding();

    pf::HResult QueryInterface(const pf::Guid &iid, void **out) override;
    pf::u32 AddRef() override;
    pf::u32 Release() override;
    pf::HResult OnRecordingCanceled(pf::IUnknown *recorder) override;

    bool StartRecording(pf::IUnknown *webViewObject);
    bool StopRecording(pf::IUnknown *target);
    bool CancelRecording(bool showMessage);
    bool ReplayRecording(pf::IUnknown *webViewObject, pf::IStream *recording);
    pf::ComPtr<pf::IUnknown> GetRecordedView() const { return m_view; }
    bool isRecording() const { return bool(m_recorder); }

    int GetHideStartDialog() const;
    void SetHideStartDialog(int value);

private:
    pf::ComPtr<IRecorderSession> newRecorder(pf::IUnknown *webViewObject) const;
    void tellCanceled();

    pf::IUserPrompts &m_prompts;
    TargetProvider m_defaultTarget;
    pf::ComPtr<IRecorderSession> m_recorder;
    pf::ComPtr<pf::IUnknown> m_view;
    pf::u32 m_refs = 1;
};

// The program's binding; null while none is installed.
CWebRecorderBinding *webRecorderBinding();
void setWebRecorderBinding(CWebRecorderBinding *binding);
