#pragma once
// The cryptographic service as the stored formats use it: MD5 digests and RC4
// keys derived from them the way the Windows service derives a 128-bit RC4
// key without salt (the key is the digest itself). nettle does the work.
//
// Errors: nothing here fails; the functions take any input length.
// Threading: a key is one object's state; use one per thread.

#include "platform/core/Types.h"

#include <QByteArray>
#include <QByteArrayView>

#include <nettle/arcfour.h>

#include <cstddef>

namespace pf::crypto {

constexpr int kMd5Size = 16;

// The 16-byte MD5 digest of the bytes.
QByteArray md5(QByteArrayView bytes);

constexpr int kSha256Size = 32;
// The 32-byte SHA-256 digest of the bytes (cache keys; .toHex() gives the
// lower-case text form).
QByteArray sha256(QByteArrayView bytes);

// The service's user key container has no meaning here; the check always
// succeeds (0) so callers take their normal path.
u32 ensureKeyContainer();

// An RC4 key stream. One object runs one continuous stream: enciphering a
// block in pieces gives the same bytes as enciphering it whole, as the
// service does for non-final and final pieces of one key.
class Rc4Key
{
public:
    // The key the service derives from a text's bytes: RC4 keyed with the
    // 16-byte MD5 digest of those bytes.
    static Rc4Key fromText(QByteArrayView textBytes);
    // RC4 keyed with the given bytes as they are (1 to 256 bytes).
    explicit Rc4Key(QByteArrayView key);

    // Enciphers (or deciphers: the same operation) `length` bytes in place,
    // continuing the key stream.
    void apply(u8 *data, std::size_t length);
    // Same, from `in` to `out` (they may be the same buffer).
    void apply(const u8 *in, u8 *out, std::size_t length);

private:
    arcfour_ctx m_ctx;
};

} // namespace pf::crypto
