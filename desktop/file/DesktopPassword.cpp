#include "desktop/file/DesktopPassword.h"

#include "desktop/file/DesktopFileLogging.h"
#include "desktop/file/DesktopFileStorage.h"
#include "desktop/file/PasswordCipher.h"
#include "platform/com/ComPtr.h"
#include "platform/core/HResult.h"
#include "platform/storage/IStorage.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/VrDesktop.h"

#include <QFileInfo>

#include <cstring>
#include <exception>

// A line break, nine letters, a line break. It protects nothing; it only
// gives files saved without a password a record of the same form.
QString DesktopPasswordState::defaultUnprotectedKey()
{
    return QStringLiteral("\nCorvanaVD\n");
}

namespace {

using namespace DesktopPassword;

// Build constants: every build that reads the same files must keep them.
// The check text has 30 characters, so the plain block is 31 bytes.
constexpr char kCheckText[] = "Velunor Desktop Password Check";
static_assert(sizeof kCheckText == 31);
constexpr pf::u32 kPlainSize = sizeof kCheckText;
constexpr pf::u32 kRecordBlockSize = kPasswordCheckBlockSize + kPlainSize;
constexpr pf::u32 kWriteBuffer = 260;
constexpr pf::u32 kModeRead = 0x10; // STGM_READ | STGM_SHARE_EXCLUSIVE
constexpr pf::u32 kModeReplace = 0x1012; // STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE

// Reads up to `count` bytes; the number read (short at the stream's end or
// on an error).
pf::u32 readSome(pf::IStream *stream, void *buffer, pf::u32 count)
{
    pf::u32 total = 0;
    while (total < count) {
        pf::u32 got = 0;
        const pf::HResult r = stream->Read(static_cast<char *>(buffer) + total, count - total, &got);
        if (pf::failed(r) || got == 0)
            break;
        total += got;
    }
    return total;
}

bool readInt32(pf::IStream *stream, pf::u32 &value)
{
    pf::u8 b[4];
    if (readSome(stream, b, 4) != 4)
        return false;
    value = pf::u32(b[0]) | pf::u32(b[1]) << 8 | pf::u32(b[2]) << 16 | pf::u32(b[3]) << 24;
    return true;
}

// The deciphered block is the check text, byte for byte.
bool opens(const pf::u8 *block, pf::u32 length, const QString &key)
{
    pf::u8 plain[maxBlockSize];
    pf::u32 plainLength = length;
    if (DecryptWithPassword(block, plain, plainLength, key) != 0)
        return false;
    return plainLength == kPlainSize && std::memcmp(plain, kCheckText, kPlainSize) == 0;
}

// Opening errors as the desktop-file checks map them.
int openCode(pf::HResult r)
{
    if (r == pf::STG_E_READFAULT || r == pf::STG_E_FILEALREADYEXISTS || r == pf::STG_E_INVALIDHEADER
        || r == pf::STG_E_DOCFILECORRUPT)
        return NotADesktopFile;
    if (r == pf::STG_E_SHAREVIOLATION || r == pf::STG_E_LOCKVIOLATION)
        return SharingViolation;
    return OtherFailure;
}

// Opens the desktop file for reading and runs its version check; the check
// code, with the container and the version key on success.
int openChecked(const QString &path, pf::ComPtr<CDesktopFileStorage> &file, pf::u32 &version)
{
    file.reset();
    if (path.isEmpty())
        return NoPath;
    if (!QFileInfo::exists(path))
        return NoFile;
    pf::HResult r = pf::S_OK;
    file = CDesktopFileStorage::OpenFile(path, false, true, &r);
    if (!file)
        return openCode(r);
    const int code = file->CheckVersion();
    version = pf::u32(file->major()) << 16 | (pf::u32(file->minor()) & 0xFFFF);
    return code;
}

} // namespace

bool WritePasswordRecord(pf::IStorage *container, const QString &password, const QString &unprotectedKey)
{
    if (!container)
        return false;
    if (EnsureCryptoKeyContainer() != 0)
        return false;
    pf::u8 block[kWriteBuffer];
    pf::u32 length = kPlainSize;
    const QString key = password.isEmpty() ? unprotectedKey : password;
    if (EncryptWithPassword(reinterpret_cast<const pf::u8 *>(kCheckText), block, length, kWriteBuffer, key)
        != 0)
        return false;

    pf::u8 record[8 + kWriteBuffer];
    const pf::u32 flag = password.isEmpty() ? 0 : 1;
    for (int i = 0; i < 4; ++i) {
        record[i] = pf::u8(flag >> (8 * i));
        record[4 + i] = pf::u8(length >> (8 * i));
    }
    std::memcpy(record + 8, block, length);

    pf::ComPtr<pf::IStream> stream;
    if (pf::failed(container->CreateStream(streamName, kModeReplace, stream.put())))
        return false;
    pf::u32 written = 0;
    const pf::HResult r = stream->Write(record, 8 + length, &written);
    return pf::succeeded(r) && written == 8 + length;
}

bool HasPasswordRecord(pf::IStorage *container)
{
    if (!container)
        return false;
    pf::ComPtr<pf::IStream> stream;
    return pf::succeeded(container->OpenStream(streamName, kModeRead, stream.put()));
}

int CheckPasswordRecord(pf::IStorage *container, pf::u32 version, const QString &fileName,
    DesktopPasswordState &state, IDesktopPasswordPrompt &prompt)
{
    // A file without a record opens unprotected: the password of the desktop
    // open before must not pass to it (its next save would protect it).
    pf::ComPtr<pf::IStream> stream;
    if (pf::failed(container->OpenStream(streamName, kModeRead, stream.put()))) {
        if (version > lastVersionWithoutRecord)
            return RecordDamaged;
        state.hasPassword = false;
        state.password.clear();
        return Ok;
    }

    pf::u32 flag = 0;
    if (!readInt32(stream.get(), flag)) {
        // A record too short for its flag is as good as none: files above
        // 3.0 must have one.
        if (version > lastVersionWithoutRecord)
            return RecordDamaged;
        state.hasPassword = false;
        state.password.clear();
        state.recordDue = false;
        return Ok;
    }

    QString entered;
    bool remember = false;
    if (state.rememberPassword) {
        entered = state.rememberedPassword;
        remember = true;
    }

    pf::u32 length = 0;
    if (!readInt32(stream.get(), length) || length > maxBlockSize) {
        qCWarning(lcDesktopFile) << "Password record of" << fileName << "has no usable length";
        return RecordDamaged;
    }
    pf::u8 block[maxBlockSize];
    if (readSome(stream.get(), block, length) != length)
        return RecordDamaged;
    // Only a block of this size can hold the check text: no password can
    // open any other, so the user is not asked for one in vain.
    if (length != kRecordBlockSize) {
        qCWarning(lcDesktopFile) << "Password record of" << fileName << "has a block of" << length << "bytes";
        return RecordDamaged;
    }

    const bool monitorHidden = prompt.HideMonitor();
    int result = RecordDamaged;
    const bool protectedFile = flag != 0;
    for (;;) {
        if (protectedFile && !prompt.AskPassword(fileName, entered, remember)) {
            result = Cancelled;
            break;
        }
        const QString key = protectedFile ? entered : state.unprotectedKey;
        if (EnsureCryptoKeyContainer() == 0 && opens(block, length, key)) {
            if (protectedFile) {
                state.password = entered;
                state.rememberPassword = remember;
                state.rememberedPassword = remember ? entered : QString();
            } else {
                state.password.clear();
            }
            state.recordDue = false;
            state.hasPassword = protectedFile;
            result = Ok;
            break;
        }
        if (!protectedFile) {
            result = RecordDamaged;
            break;
        }
        prompt.ShowPasswordError(pf::StringTable::text(wrongPasswordTextId));
    }
    if (monitorHidden)
        prompt.ShowMonitor();
    return result;
}

int CheckDesktopPassword(const QString &path, DesktopPasswordState &state, IDesktopPasswordPrompt &prompt)
{
    try {
        pf::ComPtr<CDesktopFileStorage> file;
        pf::u32 version = 0;
        const int code = openChecked(path, file, version);
        if (!file)
            return code;
        if (code != Ok || version < firstVersionWithRecord) {
            state.hasPassword = false;
            state.password.clear();
            return code;
        }
        return CheckPasswordRecord(file.get(), version, QFileInfo(path).fileName(), state, prompt);
    } catch (const std::exception &e) {
        qCWarning(lcDesktopFile) << "Checking the password of" << path << "failed:" << e.what();
        return OtherFailure;
    }
}

pf::u32 ReadPasswordFlag(const QString &path)
{
    pf::ComPtr<CDesktopFileStorage> file;
    pf::u32 version = 0;
    if (openChecked(path, file, version) != Ok || !file || version < firstVersionWithRecord)
        return 0;
    pf::ComPtr<pf::IStream> stream;
    if (pf::failed(file->OpenStream(streamName, kModeRead, stream.put())))
        return 0;
    pf::u32 flag = 0;
    return readInt32(stream.get(), flag) ? flag : 0;
}

bool CheckKeyContainer(const std::function<void(const QString &)> &showError)
{
    const pf::u32 error = EnsureCryptoKeyContainer();
    if (error == 0)
        return true;
    // The key store is our own (no Windows key-container folder to name), so
    // every failure takes the general message with its code.
    QString text = pf::StringTable::text(IDS_ENCRYPTION_ENGINE_FAILED);
    text.replace(QLatin1String("%X"), QString::number(error, 16).toUpper());
    if (showError)
        showError(text);
    return false;
}
