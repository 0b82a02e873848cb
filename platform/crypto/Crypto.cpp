/*
 * Wraps nettle's one-shot digests and its RC4 stream in Qt byte types. A text becomes a key by way
 * of its MD5 digest, and the key object then carries the stream position from one apply call to
 * the next.
 */
#include "platform/crypto/Crypto.h"

#include <nettle/md5.h>
#include <nettle/sha2.h>

namespace pf::crypto {

QByteArray md5(QByteArrayView bytes)
{
    md5_ctx ctx;
    md5_init(&ctx);
    md5_update(&ctx, static_cast<std::size_t>(bytes.size()), reinterpret_cast<const u8 *>(bytes.data()));
    // Needs no clearing, since md5_digest writes all 16 bytes.
    QByteArray digest(kMd5Size, Qt::Uninitialized);
    md5_digest(&ctx, kMd5Size, reinterpret_cast<u8 *>(digest.data()));
    return digest;
}

QByteArray sha256(QByteArrayView bytes)
{
    sha256_ctx ctx;
    sha256_init(&ctx);
    sha256_update(&ctx, static_cast<std::size_t>(bytes.size()), reinterpret_cast<const u8 *>(bytes.data()));
    QByteArray digest(kSha256Size, Qt::Uninitialized);
    sha256_digest(&ctx, kSha256Size, reinterpret_cast<u8 *>(digest.data()));
    return digest;
}

u32 ensureKeyContainer()
{
    // Keys are derived from texts on demand; there is no container to create.
    return 0;
}

Rc4Key Rc4Key::fromText(QByteArrayView textBytes)
{
    return Rc4Key(md5(textBytes));
}

Rc4Key::Rc4Key(QByteArrayView key)
{
    Q_ASSERT(key.size() >= ARCFOUR_MIN_KEY_SIZE && key.size() <= ARCFOUR_MAX_KEY_SIZE);
    arcfour_set_key(&m_ctx, static_cast<std::size_t>(key.size()), reinterpret_cast<const u8 *>(key.data()));
}

void Rc4Key::apply(u8 *data, std::size_t length)
{
    apply(data, data, length);
}

void Rc4Key::apply(const u8 *in, u8 *out, std::size_t length)
{
    // An empty piece leaves the stream where it was. nettle takes the destination before the
    // source, the reverse of this method's order.
    if (length)
        arcfour_crypt(&m_ctx, length, out, in);
}

} // namespace pf::crypto
