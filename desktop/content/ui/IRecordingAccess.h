#pragma once
// What the Recording page needs of the web login recorder: a recording's
// mode, its password asked from the user, and the recording encoded anew.
// A recording is the recorder's bytes (a 20-byte header first, from which
// the recorder reads the mode). Passwords stay in memory, never logged.
//
// Threading: the UI thread.

#include <QByteArray>
#include <QString>

#include <optional>

class QWidget;

class IRecordingAccess
{
public:
    enum Mode { Visible = 2, Silent = 4 };
    enum PasswordAction { NoPassword = 0, Protect = 2 };

    virtual ~IRecordingAccess() = default;
    // The mode in the recording's header; nullopt when the header is short.
    virtual std::optional<int> GetRecordingMode(const QByteArray &recording) = 0;
    // The password that opens the recording, asked over the parent with the
    // prompt; nullopt when the user cancels or it does not open it.
    virtual std::optional<QString> AskPassword(
        const QString &prompt, QWidget *parent, const QByteArray &recording)
        = 0;
    // The recording encoded with the mode and the password action; nullopt
    // on failure.
    virtual std::optional<QByteArray> ReEncode(const QByteArray &recording, int mode, int action,
        const QString &oldPassword, const QString &newPassword)
        = 0;
};

// The recorder the previewer answers; null while there is none.
IRecordingAccess *recordingAccess();
void setRecordingAccess(IRecordingAccess *recorder);
