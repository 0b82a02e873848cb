/*
 * Packs recordings as a 20-byte little-endian header followed by a plain or enciphered body, and
 * unpacks them again. The stream helpers do exact reads, whole writes and header packing; the
 * service's methods build on them and reach the cipher through seal and decipher. Bodies are held
 * whole in memory while they are converted. The default modes, the remembered password and its
 * tick are state that later calls reuse. Methods that just inspect a recording put the stream back
 * where it stood, so a caller can go on to read the same header.
 */
#include "view/recorder/RecorderService.h"

#include "platform/core/IUserPrompts.h"
#include "platform/storage/IStream.h"
#include "platform/storage/MemoryStream.h"
#include "platform/storage/StorageTypes.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/VrRecorder.h"
#include "view/recorder/IRecorderWindows.h"
#include "view/recorder/RecorderSession.h"
#include "view/recorder/core/RecordedAction.h"

#include <QBuffer>
#include <QtEndian>

#include <algorithm>

using namespace pf;

namespace recorder_stream {

// Reads exactly length bytes or fails. The buffer grows by at most 64 KB at a time, so its size
// follows the data that really arrives and not a length taken from a header. A length of 150000
// takes reads of 65536, 65536 and 18928; a length of 0 gives S_OK and an empty array.
HResult readExact(IStream *stream, u64 length, QByteArray *out)
{
    out->clear();
    constexpr u32 piece = 64 * 1024;
    while (u64(out->size()) < length) {
        const u32 want = u32(std::min<u64>(piece, length - u64(out->size())));
        const qsizetype at = out->size();
        out->resize(at + want);
        u32 got = 0;
        const HResult r = stream->Read(out->data() + at, want, &got);
        // Trimmed before the result is checked, so out holds no filler bytes even when the read
        // failed.
        out->resize(at + got);
        if (failed(r))
            return r;
        // A short read counts as the end of the data, so the loop cannot spin on a stream that has
        // run dry.
        if (got < want)
            return E_FAIL;
    }
    return S_OK;
}

HResult writeAll(IStream *stream, const QByteArray &bytes)
{
    u32 written = 0;
    const HResult r = stream->Write(bytes.constData(), u32(bytes.size()), &written);
    if (failed(r))
        return r;
    // A stream may report success for a partial write; that is a failure here, since the recording
    // would be cut off.
    return written == u32(bytes.size()) ? S_OK : E_FAIL;
}

// On success the stream stands at the first body byte, which the callers rely on. The values are
// passed on unchecked, and a failed read leaves *header untouched.
HResult readHeader(IStream *stream, RecordingHeader *header)
{
    QByteArray bytes;
    const HResult r = readExact(stream, 20, &bytes);
    if (failed(r))
        return r;
    const char *p = bytes.constData();
    header->size = qFromLittleEndian<u32>(p);
    header->reserved = qFromLittleEndian<u32>(p + 4);
    header->bodyLength = qFromLittleEndian<u32>(p + 8);
    header->protection = qFromLittleEndian<u32>(p + 12);
    header->playbackMode = qFromLittleEndian<u32>(p + 16);
    return S_OK;
}

QByteArray headerBytes(const RecordingHeader &header)
{
    // Always the 20 bytes every reader takes, whatever the size word says:
    // a larger word must not copy memory past the header.
    QByteArray out(20, '\0');
    char *p = out.data();
    qToLittleEndian(header.size, p);
    qToLittleEndian(header.reserved, p + 4);
    qToLittleEndian(header.bodyLength, p + 8);
    qToLittleEndian(header.protection, p + 12);
    qToLittleEndian(header.playbackMode, p + 16);
    return out;
}

HResult position(IStream *stream, u64 *at)
{
    return stream->Seek(0, STREAM_SEEK_CUR, at);
}

HResult seekTo(IStream *stream, u64 at)
{
    return stream->Seek(i64(at), STREAM_SEEK_SET, nullptr);
}

// Serves the usual two-call pattern: ask for the size with a null buffer, then fetch. For "abc"
// the first call sets *size to 4. A buffer of 2 gets an empty string, *size becomes 4 and the
// result is kRecorderBufferTooSmall.
HResult copyText(const QByteArray &text, char *buffer, int *size)
{
    if (!size)
        return E_INVALIDARG;
    const int needed = int(text.size()) + 1;
    if (!buffer) {
        *size = needed;
        return S_OK;
    }
    if (*size < needed) {
        // With a size of 0 there is no room even for the terminator.
        if (*size > 0)
            buffer[0] = '\0';
        *size = needed;
        return kRecorderBufferTooSmall;
    }
    std::copy(text.begin(), text.end(), buffer);
    buffer[text.size()] = '\0';
    return S_OK;
}

} // namespace recorder_stream

using namespace recorder_stream;

namespace {

// The cipher's answer for a pass phrase that does not open the body.
constexpr u32 kCipherWrongPassword = 1216;

// Overwrites the bytes before the memory is given up. fill() detaches from shared data first, so
// wiping an entered password leaves a copy kept in m_rememberedPassword intact.
void wipe(QByteArray &secret)
{
    secret.fill('\0');
    secret.clear();
}

// A plain action list with its typed passwords emptied; other bytes (an
// archive we cannot read) pass as they are.
QByteArray plainWithoutPasswords(const QByteArray &plain)
{
    // A list that holds no passwords is returned as the very bytes that came in, not written anew.
    const auto list = recording_archive::read(plain);
    if (!list || !recording_archive::holdsPasswords(*list))
        return plain;
    return recording_archive::write(recording_archive::withoutPasswords(*list));
}

} // namespace

// The cipher reports success as 0, and the key container has to be there before Encipher runs. An
// empty key is valid and is what the EmptyPassword protection uses. Callers take sealed only after
// true.
bool CRecorderService::seal(const QByteArray &plain, QByteArrayView key, QByteArray *sealed)
{
    QBuffer in;
    in.setData(plain);
    in.open(QIODevice::ReadOnly);
    QBuffer out(sealed);
    out.open(QIODevice::WriteOnly);
    return m_cipher.EnsureKeyContainer() == 0 && m_cipher.Encipher(in, out, key) == 0;
}

// The reference count starts at 0, so the creator must take a reference to own the service. The
// prompts and windows are held by reference and must outlive it.
CRecorderService::CRecorderService(IUserPrompts &prompts, IRecorderWindows &windows)
    : RefCounted(0)
    , m_prompts(prompts)
    , m_windows(windows)
{
}

CRecorderService::~CRecorderService()
{
    wipe(m_rememberedPassword);
}

HResult CRecorderService::QueryInterface(const Guid &iid, void **out)
{
    return queryInterfaceTable(
        this, iid, out, { interfaceEntry<IRecorderService>(IID_IRecorderService, this) });
}

HResult CRecorderService::CreateSession(IRecorderSession **out)
{
    if (!out)
        return E_INVALIDARG;
    *out = nullptr;
    IRecorderSession *session = createRecorderSession(m_windows);
    if (!session)
        return E_OUTOFMEMORY;
    void *p = nullptr;
    // The caller's pointer comes from this query; if it fails, *out stays null and the session is
    // never tied to this service.
    const HResult r = session->QueryInterface(IID_IRecorderSession, &p);
    if (succeeded(r)) {
        *out = static_cast<IRecorderSession *>(p);
        (*out)->SetService(this);
    }
    return r;
}

void CRecorderService::tell(int textId, unsigned icon)
{
    UserPrompt prompt;
    prompt.text = loadString(textId);
    prompt.textId = textId;
    prompt.caption = loadString(IDS_REC_CAPTION);
    prompt.captionId = IDS_REC_CAPTION;
    prompt.style = ui::MB_OK | icon;
    m_prompts.messageBox(prompt);
}

// Peeks at one header word: offset 12 picks the protection, any other value the playback mode.
HResult CRecorderService::readWord(IStream *stream, int offset, int *out)
{
    if (!stream || !out)
        return E_INVALIDARG;
    u64 at = 0;
    HResult r = position(stream, &at);
    if (failed(r))
        return r;
    RecordingHeader h;
    r = readHeader(stream, &h);
    // Put back before the result is checked, so a stream too short for a header also returns to
    // its old position.
    seekTo(stream, at);
    if (failed(r))
        return r;
    *out = int(offset == 12 ? h.protection : h.playbackMode);
    return S_OK;
}

HResult CRecorderService::GetProtection(IStream *stream, int *mode)
{
    return readWord(stream, 12, mode);
}

HResult CRecorderService::GetPlaybackMode(IStream *stream, int *mode)
{
    return readWord(stream, 16, mode);
}

HResult CRecorderService::GetDefaultProtection(int *mode)
{
    if (!mode)
        return E_INVALIDARG;
    *mode = m_defaultProtection;
    return S_OK;
}

HResult CRecorderService::SetDefaultProtection(int mode)
{
    // A refused value leaves the earlier default in force.
    if (mode < 0 || mode > 2)
        return E_INVALIDARG;
    m_defaultProtection = mode;
    return S_OK;
}

HResult CRecorderService::GetDefaultPlaybackMode(int *mode)
{
    if (!mode)
        return E_INVALIDARG;
    *mode = m_defaultPlaybackMode;
    return S_OK;
}

HResult CRecorderService::SetDefaultPlaybackMode(int mode)
{
    if (mode != playback_mode::Visible && mode != playback_mode::Silent)
        return E_INVALIDARG;
    m_defaultPlaybackMode = mode;
    return S_OK;
}

// Only a null pointer opens the dialog; an empty string is a password like any other. Returns
// nullopt when the user cancels.
std::optional<QByteArray> CRecorderService::passwordFor(const char *given)
{
    if (given)
        return QByteArray(given);
    // The dialog changes this copy, so Cancel leaves the remembered choice and password as they
    // were.
    bool remember = m_remember;
    auto entered
        = m_windows.askPassword(nullptr, loadString(IDS_REC_DECRYPT_PROMPT), m_rememberedPassword, &remember);
    if (!entered)
        return std::nullopt;
    m_remember = remember;
    if (remember)
        m_rememberedPassword = *entered;
    else
        wipe(m_rememberedPassword);
    return entered;
}

// Tells a wrong password (kRecorderPasswordRefused) apart from every other failure (E_FAIL), so
// callers can react to each. With show false nothing is reported to the user, which CheckPassword
// needs for a silent test.
HResult CRecorderService::decipher(
    const QByteArray &body, const QByteArray &password, QByteArray *plain, bool show)
{
    if (m_cipher.EnsureKeyContainer() != 0)
        return E_FAIL;
    QBuffer in;
    in.setData(body);
    in.open(QIODevice::ReadOnly);
    QBuffer out(plain);
    out.open(QIODevice::WriteOnly);
    const u32 r = m_cipher.Decipher(in, out, password);
    if (r == 0)
        return S_OK;
    // Output written before the failure must not pass for a recording.
    plain->clear();
    if (r == kCipherWrongPassword) {
        if (show)
            tell(IDS_REC_PASSWORD_REFUSED, ui::MB_ICONINFORMATION);
        return kRecorderPasswordRefused;
    }
    if (show)
        tell(IDS_REC_CANNOT_DECRYPT, ui::MB_ICONSTOP);
    return E_FAIL;
}

// Writes the header twice, because the body's length is known only after sealing; the destination
// must therefore be seekable. Starting at 100, the header takes 100 to 119 and a 50-byte body ends
// at 170; the header is then rewritten at 100 and the stream goes back to 170.
HResult CRecorderService::WrapRecording(IStream *plain, IStream *destination, const char *password)
{
    if (!plain || !destination)
        return E_INVALIDARG;
    u64 start = 0;
    HResult r = position(destination, &start);
    if (failed(r))
        return r;
    RecordingHeader h;
    h.protection = u32(m_defaultProtection);
    h.playbackMode = u32(m_defaultPlaybackMode);
    r = writeAll(destination, headerBytes(h));
    if (failed(r))
        return r;
    StatStg stat;
    u64 from = 0;
    // The body runs from the current position to the end: at 20 in a stream of 500 it is 480
    // bytes. A position beyond the end is refused, as the unsigned subtraction below would wrap.
    if (failed(plain->Stat(&stat, 1)) || failed(position(plain, &from)) || from > stat.size)
        return E_FAIL;
    QByteArray body;
    r = readExact(plain, stat.size - from, &body);
    if (failed(r))
        return E_FAIL;
    if (m_defaultProtection == recording_protection::Password) {
        QByteArray key;
        // An empty password needs the user's consent: Yes keeps the empty key, any other answer
        // leads to the new-password dialog.
        if (password && !*password) {
            UserPrompt ask;
            ask.text = loadString(IDS_REC_EMPTY_PASSWORD);
            ask.textId = IDS_REC_EMPTY_PASSWORD;
            ask.caption = loadString(IDS_REC_CAPTION);
            ask.captionId = IDS_REC_CAPTION;
            ask.style = ui::MB_YESNO | ui::MB_ICONEXCLAMATION;
            if (m_prompts.messageBox(ask) != ui::IDYES) {
                auto entered = m_windows.askNewPassword(nullptr, IDS_REC_ENCRYPT_PROMPT);
                if (!entered)
                    return E_FAIL;
                key = *entered;
            }
        } else if (password) {
            key = password;
        } else {
            auto entered = m_windows.askNewPassword(nullptr, IDS_REC_ENCRYPT_PROMPT);
            if (!entered)
                return E_FAIL;
            key = *entered;
        }
        QByteArray sealed;
        const bool ok = seal(body, key, &sealed);
        // Wiped before the result is checked, so the failing path clears it too.
        wipe(key);
        if (!ok)
            return E_FAIL;
        body = sealed;
    } else if (m_defaultProtection == recording_protection::EmptyPassword) {
        // Read only elsewhere; still written readable if asked for here.
        QByteArray sealed;
        if (!seal(plainWithoutPasswords(body), QByteArray(), &sealed))
            return E_FAIL;
        body = sealed;
    } else {
        // Typed passwords stay in the body only under Password protection; here and in the branch
        // above they are emptied first.
        body = plainWithoutPasswords(body);
    }
    r = writeAll(destination, body);
    if (failed(r))
        return E_FAIL;
    // The length of the body as stored, so after sealing or emptying, not that of the input.
    h.bodyLength = u32(body.size());
    u64 end = 0;
    position(destination, &end);
    if (failed(r = seekTo(destination, start)) || failed(r = writeAll(destination, headerBytes(h))))
        return r;
    // Leaves the destination behind the recording, so that a caller may append to it.
    seekTo(destination, end);
    return S_OK;
}

// Writes the bare body without a header. Reading stops after bodyLength bytes, so anything that
// follows the recording stays in the source.
HResult CRecorderService::UnwrapRecording(IStream *source, IStream *destination, const char *password)
{
    if (!source || !destination)
        return E_INVALIDARG;
    RecordingHeader h;
    HResult r = readHeader(source, &h);
    if (failed(r))
        return r;
    QByteArray body;
    if (failed(readExact(source, h.bodyLength, &body)))
        return E_FAIL;
    if (h.protection == recording_protection::None)
        return writeAll(destination, body);
    if (h.protection != recording_protection::Password
        && h.protection != recording_protection::EmptyPassword) {
        tell(IDS_REC_CANNOT_DECRYPT, ui::MB_ICONSTOP);
        return E_FAIL;
    }
    // An EmptyPassword body opens with the empty key, and the user is not asked.
    std::optional<QByteArray> key = h.protection == recording_protection::EmptyPassword
        ? std::optional<QByteArray>(QByteArray())
        : passwordFor(password);
    // Reached when the password dialog was cancelled, which counts as a refused password.
    if (!key) {
        tell(IDS_REC_PASSWORD_REFUSED, ui::MB_ICONINFORMATION);
        return kRecorderPasswordRefused;
    }
    QByteArray plain;
    r = decipher(body, *key, &plain, true);
    wipe(*key);
    if (failed(r))
        return r;
    return writeAll(destination, plain);
}

// Tests a password by deciphering the whole body and dropping the result. An unprotected recording
// accepts any password; a protection other than None or Password gives E_FAIL. The stream returns
// to its starting position on each path after that position is known.
HResult CRecorderService::CheckPassword(IStream *stream, const char *password)
{
    if (!stream || !password)
        return E_INVALIDARG;
    u64 at = 0;
    HResult r = position(stream, &at);
    if (failed(r))
        return r;
    RecordingHeader h;
    r = readHeader(stream, &h);
    if (failed(r)) {
        seekTo(stream, at);
        return E_FAIL;
    }
    if (h.protection == recording_protection::None) {
        seekTo(stream, at);
        return S_OK;
    }
    if (h.protection != recording_protection::Password) {
        seekTo(stream, at);
        return E_FAIL;
    }
    QByteArray body;
    r = readExact(stream, h.bodyLength, &body);
    seekTo(stream, at);
    if (failed(r))
        return E_FAIL;
    QByteArray plain;
    r = decipher(body, QByteArray(password), &plain, false);
    wipe(plain);
    return r == S_OK || r == kRecorderPasswordRefused ? r : E_FAIL;
}

// Asks, tests the answer against the recording, then copies it out. A wrong password returns
// CheckPassword's result without a message, so the caller decides whether to ask again.
HResult CRecorderService::AskPassword(
    QWidget *owner, IStream *stream, const char *prompt, char *buffer, int size, int, int)
{
    if (!stream || !prompt || !buffer)
        return E_INVALIDARG;
    bool remember = m_remember;
    auto entered = m_windows.askPassword(owner, QString::fromUtf8(prompt), m_rememberedPassword, &remember);
    if (!entered)
        return E_FAIL;
    const HResult r = CheckPassword(stream, entered->constData());
    if (failed(r)) {
        wipe(*entered);
        return r;
    }
    // The terminator needs a byte too: a password of 8 bytes takes a size of 9.
    if (size < int(entered->size()) + 1) {
        wipe(*entered);
        return E_FAIL;
    }
    std::copy(entered->begin(), entered->end(), buffer);
    buffer[entered->size()] = '\0';
    // Remembered only now, when the password has opened the recording and fitted the buffer.
    m_remember = remember;
    if (remember)
        m_rememberedPassword = *entered;
    else
        wipe(m_rememberedPassword);
    wipe(*entered);
    return S_OK;
}

// Expects the source at the first body byte, with *header already read from it: bodyLength says
// how much to take. A mode other than Password seals with an empty key. *header comes back
// describing the sealed body.
HResult CRecorderService::EncipherBody(
    IStream *source, IStream *destination, const char *password, RecordingHeader *header, int mode)
{
    if (!source || !destination || !header)
        return E_INVALIDARG;
    QByteArray key;
    if (mode == recording_protection::Password) {
        if (password) {
            key = password;
        } else {
            auto entered = m_windows.askNewPassword(nullptr, IDS_REC_ENCRYPT_PROMPT);
            if (!entered)
                return E_FAIL;
            key = *entered;
        }
    }
    QByteArray body;
    HResult r = readExact(source, header->bodyLength, &body);
    if (failed(r))
        return E_FAIL;
    QByteArray sealed;
    const bool ok = seal(body, key, &sealed);
    wipe(key);
    if (!ok)
        return E_FAIL;
    // Sealing is finished before anything is written, so the header goes out once with its final
    // length and no seek is needed.
    header->bodyLength = u32(sealed.size());
    header->protection = u32(mode);
    if (failed(r = writeAll(destination, headerBytes(*header))))
        return r;
    return writeAll(destination, sealed);
}

// The reverse of EncipherBody, with the same demands on source and header. Typed passwords inside
// the list are left in place; ChangeProtection empties them where the result is stored plain.
HResult CRecorderService::DecipherBody(
    IStream *source, IStream *destination, const char *password, RecordingHeader *header)
{
    if (!source || !destination || !header)
        return E_INVALIDARG;
    QByteArray key;
    if (header->protection == recording_protection::Password) {
        auto given = passwordFor(password);
        if (!given) {
            tell(IDS_REC_PASSWORD_REFUSED, ui::MB_ICONINFORMATION);
            return kRecorderPasswordRefused;
        }
        key = *given;
    }
    QByteArray body;
    HResult r = readExact(source, header->bodyLength, &body);
    if (failed(r)) {
        wipe(key);
        return E_FAIL;
    }
    QByteArray plain;
    r = decipher(body, key, &plain, true);
    wipe(key);
    if (failed(r))
        return r;
    header->bodyLength = u32(plain.size());
    header->protection = recording_protection::None;
    if (failed(r = writeAll(destination, headerBytes(*header))))
        return r;
    return writeAll(destination, plain);
}

// Changes the playback mode and, where asked, the protection. The new mode is put into the header
// first, so it reaches the destination through each path that writes.
HResult CRecorderService::ChangeProtection(IStream *source, IStream *destination, int playbackMode,
    int protection, const char *oldPassword, const char *newPassword)
{
    if (!source || !destination)
        return E_INVALIDARG;
    RecordingHeader h;
    HResult r = readHeader(source, &h);
    if (failed(r))
        return r;
    h.playbackMode = u32(playbackMode);
    const int old = int(h.protection);
    using namespace recording_protection;
    if (old == Password && protection == None) {
        // Deciphered, the typed passwords are emptied: none is ever stored
        // plain.
        auto plainStream = createMemoryStream();
        // DecipherBody changes the header it is given, so it works on a copy.
        RecordingHeader plainHeader = h;
        r = DecipherBody(source, plainStream.get(), oldPassword, &plainHeader);
        if (failed(r))
            return r;
        // The first 20 bytes are the header that DecipherBody wrote. Emptying passwords can change
        // the size, so the length is set again below.
        const QByteArray plain = plainWithoutPasswords(memoryStreamBytes(plainStream.get()).mid(20));
        plainHeader.bodyLength = u32(plain.size());
        if (failed(r = writeAll(destination, headerBytes(plainHeader))))
            return r;
        return writeAll(destination, plain);
    }
    if (old == None && protection == Password)
        return EncipherBody(source, destination, newPassword, &h, Password);
    if (old != protection)
        return S_OK;
    // A new key needs both passwords, and they must differ. Otherwise the body is copied below as
    // it is, still enciphered, under the updated header.
    if (old == Password && oldPassword && newPassword && QByteArray(oldPassword) != QByteArray(newPassword)) {
        auto middle = createMemoryStream();
        RecordingHeader plainHeader = h;
        r = DecipherBody(source, middle.get(), oldPassword, &plainHeader);
        if (failed(r))
            return r;
        // Skips the intermediate header. plainHeader already holds the plain length, so for 300
        // plain bytes the stream has 320 and EncipherBody reads 300 from offset 20.
        seekTo(middle.get(), 20);
        return EncipherBody(middle.get(), destination, newPassword, &plainHeader, Password);
    }
    QByteArray body;
    if (failed(readExact(source, h.bodyLength, &body)))
        return E_FAIL;
    if (failed(r = writeAll(destination, headerBytes(h))))
        return r;
    return writeAll(destination, body);
}
