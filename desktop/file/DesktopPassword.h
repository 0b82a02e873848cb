#pragma once
// The password record of a desktop file: the stream "ZR Extra Data" in the
// root of the file's container holds a fixed check text enciphered under the
// user's password (or, for a file saved without one, under a built-in key
// text). Opening a file asks for the password when the record says so and
// compares the deciphered record with the check text; saving writes it. The
// other streams are not enciphered: the record only gates opening the file.
//
// Record, little-endian: int32 password flag (1 the user's password, 0 the
// built-in key), int32 length n, n bytes of the cipher's block (128-byte
// verification block, then the check text and its zero byte: n is 159).
//
// Format versions (major * 65536 + minor): below 1.4 a file has no record;
// up to 3.0 it may lack one; above 3.0 it must have one.
//
// The check code of CheckDesktopPassword: 0 may open, -1 no such file, -2
// sharing or lock violation, -4 not a desktop file, -5 other failure, -6 no
// path, -9 the prompt was cancelled, -14 record missing or damaged, or the
// container's version check code (-3, -8).
//
// Threading: the main thread (the prompt is a dialog). Errors: codes and
// bools as stated; nothing throws. Damaged records are bounded: a length
// above 1024 or one that cannot hold the check text is refused without
// asking for a password.

#include "platform/core/Types.h"
#include "strings/VrDesktop.h"

#include <QString>

#include <functional>

namespace pf {
class IStorage;
}

// The application's password members.
struct DesktopPasswordState
{
    // The password of the open desktop (empty: none).
    QString password;
    // The password the prompt is filled with while *remember* is set.
    QString rememberedPassword;
    bool hasPassword = false;
    // The next save must write the record.
    bool recordDue = false;
    bool rememberPassword = false;
    // The key of files saved without a password: a setting (the program
    // profile's "Settings\Unprotected Key"), so that no key text lives only
    // in the code; every installation that shares files keeps the default.
    QString unprotectedKey = defaultUnprotectedKey();

    static QString defaultUnprotectedKey();
};

// What the check shows the user.
class IDesktopPasswordPrompt
{
public:
    // The password prompt for the file; `password` and `remember` fill it and
    // receive what the user left there. False for Cancel.
    virtual bool AskPassword(const QString &fileName, QString &password, bool &remember) = 0;
    // The error form of the warning dialog, without the do-not-show-again
    // box.
    virtual void ShowPasswordError(const QString &text) = 0;
    // The monitor window goes out of the way of the prompt: true when it was
    // visible and is now hidden (ShowMonitor follows then).
    virtual bool HideMonitor() { return false; }
    virtual void ShowMonitor() { }

protected:
    ~IDesktopPasswordPrompt() = default;
};

namespace DesktopPassword {
inline const QString streamName = QStringLiteral("ZR Extra Data");
// The reader's block buffer; writers produce 159 bytes.
inline constexpr pf::u32 maxBlockSize = 1024;
inline constexpr pf::u32 firstVersionWithRecord = 0x10004; // 1.4
inline constexpr pf::u32 lastVersionWithoutRecord = 0x30000; // 3.0
inline constexpr int wrongPasswordTextId = IDS_WRONG_PASSWORD;

// Check codes.
enum Check : int {
    Ok = 0,
    NoFile = -1,
    SharingViolation = -2,
    NotADesktopFile = -4,
    OtherFailure = -5,
    NoPath = -6,
    Cancelled = -9,
    RecordDamaged = -14,
};

} // namespace DesktopPassword

// Writes (or replaces) the record: under the password, or under the built-in
// key when it is empty. False, and nothing written, when enciphering or the
// stream fails.
bool WritePasswordRecord(pf::IStorage *container, const QString &password,
    const QString &unprotectedKey = DesktopPasswordState::defaultUnprotectedKey());
// Whether the container has the record's stream.
bool HasPasswordRecord(pf::IStorage *container);

// The check on a container that is open and whose version check passed;
// steps past that of CheckDesktopPassword.
int CheckPasswordRecord(pf::IStorage *container, pf::u32 version, const QString &fileName,
    DesktopPasswordState &state, IDesktopPasswordPrompt &prompt);
// Opens the desktop file for reading, runs its version check and then the
// record's check. A file older than 1.4, or one the version check refuses,
// clears the password state and answers the version check's code.
int CheckDesktopPassword(const QString &path, DesktopPasswordState &state, IDesktopPasswordPrompt &prompt);

// The record's password flag; 0 when the file cannot be opened, fails its
// version check, is older than 1.4 or has no readable record.
pf::u32 ReadPasswordFlag(const QString &path);

// The start-up test that the cipher can be used; on failure the message is
// handed to `showError` and the answer is false (the program ends).
bool CheckKeyContainer(const std::function<void(const QString &)> &showError);
