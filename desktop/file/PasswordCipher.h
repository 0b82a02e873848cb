#pragma once
// The password cipher of the desktop file's password record and of library
// files: RC4 under the MD5 digest of a text, with a fixed verification block
// enciphered ahead of the data so that a wrong text is told before any data
// are deciphered. The format is weak (unsalted key, fixed check block) and is
// kept only so that existing files stay readable and writable.
//
// Errors: every function returns 0 or a Win32 error number (1216 wrong text,
// 122 output too small); on failure the in/out length is 0 and nothing is
// shown to the user. Nothing throws.
// Text: the text's bytes are UTF-8. When deciphering fails with a text that
// holds non-ASCII characters, its Windows-1252 bytes are tried once, so that
// blocks made on Windows still open; new blocks always use UTF-8.

#include "platform/core/Types.h"

#include <QString>

// Size of the verification block ahead of the data.
inline constexpr pf::u32 kPasswordCheckBlockSize = 128;

// Makes sure the cryptographic service can be used. Always 0 here.
pf::u32 EnsureCryptoKeyContainer();

// Enciphers `length` bytes of `input` into `output` (which holds `capacity`
// bytes and must not overlap the input). On success `length` becomes
// 128 + the input length; with too little capacity the result is 122 and
// nothing is written.
pf::u32 EncryptWithPassword(
    const pf::u8 *input, pf::u8 *output, pf::u32 &length, pf::u32 capacity, const QString &text);

// Deciphers a block of `length` bytes made by EncryptWithPassword. `output`
// must hold length - 128 bytes and must not overlap the input. On success
// `length` becomes the data length. A block shorter than 128 bytes, or one
// whose verification block does not decipher to the fixed text, gives 1216
// and no output at all.
pf::u32 DecryptWithPassword(const pf::u8 *input, pf::u8 *output, pf::u32 &length, const QString &text);
