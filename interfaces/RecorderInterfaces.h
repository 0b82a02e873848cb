#pragma once
// The web login recorder as its hosts see it: the service (answered by every
// previewer for IID_IRecorderService) that makes sessions and keeps the
// stored-recording format, and the session that records in a web view and
// plays a recording back. A stored recording is the 20-byte header and the
// body (the action list, plain or enciphered under a password).
//
// Header only, plain abstract classes; slots are declaration order. Texts
// cross as UTF-8. Text outputs take a buffer and a size in bytes: a null size
// is E_INVALIDARG, a null buffer asks for the size (length + 1), a short
// buffer gets a zero first byte, the needed size and TYPE_E_BUFFERTOOSMALL.
// A refused or cancelled password is kRecorderPasswordRefused.
// Threading: the host's UI thread only.

#include "interfaces/PreviewerInterfaces.h"
#include "platform/com/IUnknown.h"

class QWidget;
class IWebView;

namespace pf {
class IStream;
namespace web {
class WebView;
}
} // namespace pf

// Not inline: internal linkage, so no library exports these ids.
// IID_IRecorderService is the previewer's (PreviewerInterfaces.h).
// {E4D11320-BF7E-11D6-B6EF-0080C6FF3928}
constexpr pf::Guid IID_IRecorderSession { 0xE4D11320, 0xBF7E, 0x11D6, 0xB6, 0xEF, 0x00, 0x80, 0xC6, 0xFF,
    0x39, 0x28 };
// The host that hears of a recording ended unsaved:
// {EB82B286-6F59-11D2-BBD3-00A0247CA574}.
constexpr pf::Guid IID_IRecorderCallback { 0xEB82B286, 0x6F59, 0x11D2, 0xBB, 0xD3, 0x00, 0xA0, 0x24, 0x7C,
    0xA5, 0x74 };

inline constexpr pf::HResult kRecorderPasswordRefused = pf::hr(0x80110414); // COMADMIN_E_USERPASSWDNOTVALID
inline constexpr pf::HResult kRecorderBufferTooSmall = pf::hr(0x80028016); // TYPE_E_BUFFERTOOSMALL

namespace recording_protection {
inline constexpr int None = 0;
inline constexpr int EmptyPassword = 1; // read only: never written by the wizard
inline constexpr int Password = 2;
} // namespace recording_protection

namespace playback_mode {
inline constexpr int Visible = 2;
inline constexpr int Silent = 4;
} // namespace playback_mode

// GetState bits.
namespace recorder_state {
inline constexpr int Recording = 1;
inline constexpr int Playing = 2;
inline constexpr int Silent = 4;
} // namespace recorder_state

// The header in front of every stored recording (little-endian words).
struct RecordingHeader
{
    pf::u32 size = 20;
    pf::u32 reserved = 0;
    pf::u32 bodyLength = 0;
    pf::u32 protection = 0;
    pf::u32 playbackMode = 2;
};

// One recorded form field as GetFormFields hands it out; the texts belong to
// the session.
struct FieldEntry
{
    int elementIndex = 0;
    const char *name = nullptr;
    const char *type = nullptr;
    const char *value = nullptr;
    int number = 0;
};

// One action as GetAction copies it; `version` must be 0 on the way in.
struct ActionEntry
{
    int version = 0;
    int kind = 0;
    int linkTextKind = 0;
    char text[2049] {};
    char linkText[2049] {};
};

class IRecorderSession;

class IRecorderCallback : public pf::IUnknown
{
public:
    virtual pf::HResult OnRecordingCanceled(pf::IUnknown *recorder) = 0;

protected:
    ~IRecorderCallback() = default;
};

// The page and navigation callbacks a host may set on a session: before
// each navigation step the URL (a 2085-byte buffer, `size` 2084) may be
// rewritten in place; when a completed page ends a playback the page
// callback hears OnPage (1, ...) and the navigation callback OnFinished (2, ...).
class IRecorderPlaybackCallback : public pf::IUnknown
{
public:
    virtual pf::HResult OnNavigate(char *url, int size, int reserved) = 0;
    virtual pf::HResult OnPage(
        int code, pf::web::WebView *browser, const char *url, IRecorderSession *session, qintptr param)
        = 0;
    virtual pf::HResult OnFinished(
        int code, pf::web::WebView *browser, const char *url, IRecorderSession *session, qintptr param)
        = 0;

protected:
    ~IRecorderPlaybackCallback() = default;
};

class IRecorderService : public pf::IUnknown
{
public:
    virtual pf::HResult CreateSession(IRecorderSession **out) = 0;
    virtual pf::HResult ChangeProtection(pf::IStream *source, pf::IStream *destination, int playbackMode,
        int protection, const char *oldPassword, const char *newPassword)
        = 0;
    virtual pf::HResult GetProtection(pf::IStream *stream, int *mode) = 0;
    virtual pf::HResult GetDefaultProtection(int *mode) = 0;
    virtual pf::HResult SetDefaultProtection(int mode) = 0;
    virtual pf::HResult GetDefaultPlaybackMode(int *mode) = 0;
    virtual pf::HResult GetPlaybackMode(pf::IStream *stream, int *mode) = 0;
    virtual pf::HResult SetDefaultPlaybackMode(int mode) = 0;
    virtual pf::HResult WrapRecording(pf::IStream *plain, pf::IStream *destination, const char *password) = 0;
    virtual pf::HResult UnwrapRecording(pf::IStream *source, pf::IStream *destination, const char *password)
        = 0;
    virtual pf::HResult CheckPassword(pf::IStream *stream, const char *password) = 0;
    virtual pf::HResult AskPassword(
        QWidget *owner, pf::IStream *stream, const char *prompt, char *buffer, int size, int, int)
        = 0;
    virtual pf::HResult EncipherBody(pf::IStream *source, pf::IStream *destination, const char *password,
        RecordingHeader *header, int mode)
        = 0;
    virtual pf::HResult DecipherBody(
        pf::IStream *source, pf::IStream *destination, const char *password, RecordingHeader *header)
        = 0;

protected:
    ~IRecorderService() = default;
};

class IRecorderSession : public pf::IUnknown
{
public:
    virtual pf::HResult GetData(pf::IStream **out, const char *password, int reserved) = 0;
    virtual int GetDownloadControl() = 0;
    virtual pf::HResult GetLastPageTitle(char *buffer, int *size) = 0;
    virtual pf::HResult GetState(int *state) = 0;
    virtual pf::HResult IsHiddenPlayback(int *hidden) = 0;
    virtual pf::HResult SetService(IRecorderService *service) = 0;
    virtual pf::HResult OnBrowserEvent(
        int code, pf::web::WebView *browser, const char *url, qintptr param1, qintptr param2)
        = 0;
    virtual pf::HResult SetData(pf::IStream *stream, const char *password) = 0;
    virtual pf::HResult SetHiddenPlayback(int hidden) = 0;
    virtual pf::HResult Play(IWebView *view, int reload) = 0;
    virtual pf::HResult StartRecording(IWebView *view, pf::IUnknown *host, int *hideStart) = 0;
    virtual pf::HResult StopPlayback(int reserved) = 0;
    virtual pf::HResult FinishRecording(pf::IUnknown *host, int flag) = 0;
    virtual pf::HResult GetService(IRecorderService **out) = 0;
    virtual pf::HResult GetStartUrl(char *buffer, int *size) = 0;
    virtual pf::HResult GetPlaybackTitle(char *buffer, int *size) = 0;
    virtual pf::HResult GetMessagePage(char *buffer, int *size) = 0;
    virtual pf::HResult AddView(IWebView *view, int reserved) = 0;
    virtual pf::HResult RemoveView(IWebView *view, int reserved) = 0;
    virtual pf::HResult GetFormCount(int *count) = 0;
    virtual pf::HResult GetFormFields(int index, int *count, FieldEntry **fields, int reserved) = 0;
    virtual pf::HResult SetFormFields(int index, int count, const FieldEntry *fields, int reserved) = 0;
    virtual pf::HResult SetPageCallback(IRecorderPlaybackCallback *callback, int reserved) = 0;
    virtual pf::HResult RemovePageCallback(IRecorderPlaybackCallback *callback, int reserved) = 0;
    virtual pf::HResult SetNavigationCallback(IRecorderPlaybackCallback *callback, int reserved) = 0;
    virtual pf::HResult RemoveNavigationCallback(IRecorderPlaybackCallback *callback, int reserved) = 0;
    virtual pf::HResult GetActionCount(int *count) = 0;
    virtual pf::HResult GetAction(int index, ActionEntry *entry) = 0;

protected:
    ~IRecorderSession() = default;
};
