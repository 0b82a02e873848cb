#include "links/cipher/PasswordCipher.h"

#include "platform/core/HResult.h"
#include "platform/crypto/Crypto.h"

#include <QIODevice>

#include <cstring>

namespace {

constexpr int kCheckBlockSize = 128;
constexpr qint64 kPieceSize = 1000;
// Fixed in the build: every writer and reader of the stored form uses it.
constexpr char kCheckText[] = VR_CIPHER_CHECK_TEXT;
static_assert(sizeof kCheckText == 15, "the check text is 14 characters");

QByteArrayView passPhraseBytes(QByteArrayView phrase)
{
    // Its bytes up to, not including, a terminating zero.
    const qsizetype zero = phrase.indexOf('\0');
    return zero < 0 ? phrase : phrase.first(zero);
}

// The rest of the input in pieces of 1000 bytes through the key stream.
pf::u32 pump(pf::crypto::Rc4Key &key, QIODevice &input, QIODevice &output)
{
    char buffer[kPieceSize];
    for (;;) {
        const qint64 got = input.read(buffer, kPieceSize);
        if (got < 0)
            return kCipherStreamError;
        key.apply(reinterpret_cast<pf::u8 *>(buffer), std::size_t(got));
        if (got > 0 && output.write(buffer, got) != got)
            return kCipherStreamError;
        if (got < kPieceSize)
            return 0;
    }
}

} // namespace

pf::u32 CPasswordCipher::EnsureKeyContainer()
{
    if (!m_keyContainerReady)
        m_keyContainerReady = pf::crypto::ensureKeyContainer() == 0;
    return 0;
}

pf::u32 CPasswordCipher::Encipher(QIODevice &input, QIODevice &output, QByteArrayView passPhrase)
{
    pf::crypto::Rc4Key key = pf::crypto::Rc4Key::fromText(passPhraseBytes(passPhrase));
    char block[kCheckBlockSize] = {};
    std::memcpy(block, kCheckText, sizeof kCheckText - 1);
    key.apply(reinterpret_cast<pf::u8 *>(block), kCheckBlockSize);
    if (output.write(block, kCheckBlockSize) != kCheckBlockSize)
        return kCipherStreamError;
    return pump(key, input, output);
}

pf::u32 CPasswordCipher::Decipher(QIODevice &input, QIODevice &output, QByteArrayView passPhrase)
{
    pf::crypto::Rc4Key key = pf::crypto::Rc4Key::fromText(passPhraseBytes(passPhrase));
    char block[kCheckBlockSize] = {};
    const qint64 got = input.read(block, kCheckBlockSize);
    if (got < 0)
        return kCipherStreamError;
    key.apply(reinterpret_cast<pf::u8 *>(block), std::size_t(got));
    // A stored form cut inside its check block is damaged, even when the
    // part that came holds the check text; the text is compared as a
    // zero-terminated text of at most 127 bytes.
    if (got < kCheckBlockSize || std::strncmp(block, kCheckText, kCheckBlockSize - 1) != 0)
        return pf::win32::ERROR_INVALID_PASSWORDNAME;
    return pump(key, input, output);
}
