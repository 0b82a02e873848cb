#pragma once
// Per-user data protection, the stand-in for the system's protect and
// unprotect calls: AES-256-GCM under a random key kept for the user in
// $XDG_DATA_HOME/Velunor/keys/protect.key (mode 0600, its folder 0700),
// made on first use.
//
// Blob: the tag "PFP1", a 12-byte nonce, the ciphertext, the 16-byte GCM
// tag. Blobs the Windows service made (version 1 and its provider id at
// the start) cannot be opened here; isWindowsBlob tells them apart so
// callers can treat them as lost rather than as clear text.
//
// Errors: nullopt when the key cannot be had or made, or a blob does not
// open (wrong key, damaged, not ours); the reason is logged, never the data.
// Threading: any thread; the key file is read once per process.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

namespace pf::crypto {

std::optional<QByteArray> protectData(QByteArrayView plain);
std::optional<QByteArray> unprotectData(QByteArrayView blob);

// The blob begins with our tag.
bool isProtectedBlob(QByteArrayView blob);
// The blob begins as the Windows service's blobs do.
bool isWindowsBlob(QByteArrayView blob);

// The key file's path (for tests and messages).
QString protectionKeyPath();

} // namespace pf::crypto
