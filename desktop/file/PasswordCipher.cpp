#include "desktop/file/PasswordCipher.h"

#include "platform/core/CodePage.h"
#include "platform/crypto/Crypto.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace {

constexpr pf::u32 kErrorInvalidPassword = 1216; // ERROR_INVALID_PASSWORDNAME
constexpr pf::u32 kErrorInsufficientBuffer = 122; // ERROR_INSUFFICIENT_BUFFER
// The service takes data in pieces of at most this many bytes.
constexpr pf::u32 kPieceSize = 1000;

// One constant shared by every writer and reader of these blocks.
constexpr char kCheckText[] = "Velunor Desktop protected data: verification block 1.0";
static_assert(sizeof(kCheckText) <= 128, "the check text must leave room for its terminator");

void checkBlock(pf::u8 (&block)[kPasswordCheckBlockSize])
{
    std::memset(block, 0, sizeof block);
    std::memcpy(block, kCheckText, sizeof kCheckText - 1);
}

void applyInPieces(pf::crypto::Rc4Key &key, const pf::u8 *in, pf::u8 *out, pf::u32 length)
{
    for (pf::u32 done = 0; done < length;) {
        const pf::u32 piece = std::min(kPieceSize, length - done);
        key.apply(in + done, out + done, piece);
        done += piece;
    }
}

// Deciphers the verification block with the key of these bytes; on a match
// returns the key positioned at the start of the data.
std::optional<pf::crypto::Rc4Key> openWithKey(const QByteArray &textBytes, const pf::u8 *input)
{
    pf::crypto::Rc4Key key = pf::crypto::Rc4Key::fromText(textBytes);
    pf::u8 block[kPasswordCheckBlockSize];
    key.apply(input, block, kPasswordCheckBlockSize);
    // The zero-terminated text at the block's start, over at most 127 bytes.
    if (std::strncmp(reinterpret_cast<const char *>(block), kCheckText, kPasswordCheckBlockSize - 1) != 0)
        return std::nullopt;
    return key;
}

bool hasNonAscii(const QString &text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() > 0x7F; });
}

} // namespace

pf::u32 EnsureCryptoKeyContainer()
{
    return pf::crypto::ensureKeyContainer();
}

pf::u32 EncryptWithPassword(
    const pf::u8 *input, pf::u8 *output, pf::u32 &length, pf::u32 capacity, const QString &text)
{
    const pf::u32 dataLength = length;
    length = 0;
    // Checked before anything is written, so a short buffer is left untouched.
    if (capacity < kPasswordCheckBlockSize || capacity - kPasswordCheckBlockSize < dataLength)
        return kErrorInsufficientBuffer;

    pf::crypto::Rc4Key key = pf::crypto::Rc4Key::fromText(pf::cp::toSystem(text));
    pf::u8 block[kPasswordCheckBlockSize];
    checkBlock(block);
    key.apply(block, output, kPasswordCheckBlockSize);
    applyInPieces(key, input, output + kPasswordCheckBlockSize, dataLength);
    length = kPasswordCheckBlockSize + dataLength;
    return 0;
}

pf::u32 DecryptWithPassword(const pf::u8 *input, pf::u8 *output, pf::u32 &length, const QString &text)
{
    const pf::u32 blockLength = length;
    length = 0;
    if (blockLength < kPasswordCheckBlockSize)
        return kErrorInvalidPassword;

    std::optional<pf::crypto::Rc4Key> key = openWithKey(pf::cp::toSystem(text), input);
    if (!key && hasNonAscii(text)) {
        bool representable = false;
        const QByteArray windowsBytes = pf::cp::toWindows1252(text, &representable);
        if (representable)
            key = openWithKey(windowsBytes, input);
    }
    if (!key)
        return kErrorInvalidPassword;

    const pf::u32 dataLength = blockLength - kPasswordCheckBlockSize;
    applyInPieces(*key, input + kPasswordCheckBlockSize, output, dataLength);
    length = dataLength;
    return 0;
}
