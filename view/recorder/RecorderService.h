#pragma once
// The recorder service: makes recording sessions, keeps the default
// protection and playback mode, and reads and writes stored recordings (the
// 20-byte header, then the action list plain or enciphered with a password).
// One lives in the previewer library while it is loaded.
//
// A recording that holds a typed password value is stored plain only with
// that value emptied: a password leaves memory only enciphered. Messages go
// through the host's IUserPrompts, the password dialogs through the
// recorder's windows. Passwords are never logged.
// Threading: the host's UI thread only (dialogs are modal).

#include "interfaces/RecorderInterfaces.h"
#include "links/cipher/PasswordCipher.h"
#include "platform/com/RefCounted.h"

#include <QByteArray>

namespace pf {
class IUserPrompts;
}
class IRecorderWindows;

class CRecorderService final : public IRecorderService, public pf::RefCounted
{
public:
    CRecorderService(pf::IUserPrompts &prompts, IRecorderWindows &windows);
    ~CRecorderService() override;

    pf::HResult QueryInterface(const pf::Guid &iid, void **out) override;
    pf::u32 AddRef() override { return addRef(); }
    pf::u32 Release() override { return release(); }

    pf::HResult CreateSession(IRecorderSession **out) override;
    pf::HResult ChangeProtection(pf::IStream *source, pf::IStream *destination, int playbackMode,
        int protection, const char *oldPassword, const char *newPassword) override;
    pf::HResult GetProtection(pf::IStream *stream, int *mode) override;
    pf::HResult GetDefaultProtection(int *mode) override;
    pf::HResult SetDefaultProtection(int mode) override;
    pf::HResult GetDefaultPlaybackMode(int *mode) override;
    pf::HResult GetPlaybackMode(pf::IStream *stream, int *mode) override;
    pf::HResult SetDefaultPlaybackMode(int mode) override;
    pf::HResult WrapRecording(pf::IStream *plain, pf::IStream *destination, const char *password) override;
    pf::HResult UnwrapRecording(pf::IStream *source, pf::IStream *destination, const char *password) override;
    pf::HResult CheckPassword(pf::IStream *stream, const char *password) override;
    pf::HResult AskPassword(
        QWidget *owner, pf::IStream *stream, const char *prompt, char *buffer, int size, int, int) override;
    pf::HResult EncipherBody(pf::IStream *source, pf::IStream *destination, const char *password,
        RecordingHeader *header, int mode) override;
    pf::HResult DecipherBody(pf::IStream *source, pf::IStream *destination, const char *password,
        RecordingHeader *header) override;

    pf::IUserPrompts &prompts() const { return m_prompts; }
    IRecorderWindows &windows() const { return m_windows; }

private:
    pf::HResult readWord(pf::IStream *stream, int offset, int *out);
    // The password for a protected body: asked when none is given. Null
    // when the user cancelled.
    std::optional<QByteArray> passwordFor(const char *given);
    // Deciphers `body`; the refused and failed cases are told to the user.
    pf::HResult decipher(const QByteArray &body, const QByteArray &password, QByteArray *plain, bool tell);
    void tell(int textId, unsigned icon);

    pf::IUserPrompts &m_prompts;
    IRecorderWindows &m_windows;
    int m_defaultProtection = 0;
    int m_defaultPlaybackMode = 2;
    QByteArray m_rememberedPassword;
    bool m_remember = false;
    // The body enciphered under the key; false when the cipher refuses.
    bool seal(const QByteArray &plain, QByteArrayView key, QByteArray *sealed);

    CPasswordCipher m_cipher;
};

// Stream helpers the session shares.
namespace recorder_stream {
// Exactly `length` bytes (read in pieces, so memory follows what is there);
// E_FAIL when fewer came.
pf::HResult readExact(pf::IStream *stream, pf::u64 length, QByteArray *out);
pf::HResult writeAll(pf::IStream *stream, const QByteArray &bytes);
pf::HResult readHeader(pf::IStream *stream, RecordingHeader *header);
QByteArray headerBytes(const RecordingHeader &header);
pf::HResult position(pf::IStream *stream, pf::u64 *at);
pf::HResult seekTo(pf::IStream *stream, pf::u64 at);
// Text output by the recorder's convention (null size E_INVALIDARG, null
// buffer asks, short buffer TYPE_E_BUFFERTOOSMALL with a zero first byte).
pf::HResult copyText(const QByteArray &text, char *buffer, int *size);
} // namespace recorder_stream
