#pragma once
// The cipher of stored service passwords: RC4 under the MD5 digest of a pass
// phrase, one key stream over an enciphered 128-byte check block and then the
// data, so a wrong phrase is told before any data comes out. The stored form
// is exactly 128 + n bytes for n plain bytes; there is no salt, so the same
// input always gives the same bytes. The form is weak and is kept to read
// what earlier versions stored; new secrets go through pf::crypto's per-user
// protection.
//
// Errors: 0, a stream error (kCipherStreamError), or 1216 for a wrong phrase
// or an input shorter than the 128-byte check block (nothing written then).
// Threading: one object, one thread.

#include "platform/core/Types.h"

#include <QByteArrayView>

class QIODevice;

// A read or write of a stream failed.
constexpr pf::u32 kCipherStreamError = 30; // ERROR_READ_FAULT

class CPasswordCipher
{
public:
    // The user's key container has no meaning here; always ready.
    pf::u32 EnsureKeyContainer();
    // The whole input from its position, as the stored form.
    pf::u32 Encipher(QIODevice &input, QIODevice &output, QByteArrayView passPhrase);
    // A stored form back to the plain data.
    pf::u32 Decipher(QIODevice &input, QIODevice &output, QByteArrayView passPhrase);

private:
    bool m_keyContainerReady = false;
};
