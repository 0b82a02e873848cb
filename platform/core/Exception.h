#pragma once
// The exception family that stands in for the MFC exceptions the system's
// code throws and catches: a general abort after a reported failure
// (MemoryException), a confirmed user cancel (UserException), file and
// archive failures with their causes.

#include "platform/core/Types.h"

#include <QString>

#include <exception>
#include <string>

namespace pf {

class Exception : public std::exception
{
public:
    explicit Exception(QString message = {});
    const char *what() const noexcept override;
    // A text for the user; empty where the thrower already reported.
    QString message() const { return m_message; }

protected:
    QString m_message;

private:
    mutable std::string m_what;
};

// The general abort ("CMemoryException"): thrown after a failure has been
// reported, and for a real allocation failure.
class MemoryException : public Exception
{
public:
    using Exception::Exception;
};

// A confirmed user cancel ("CUserException").
class UserException : public Exception
{
public:
    using Exception::Exception;
};

class FileException : public Exception
{
public:
    // The causes MFC lists; stored results compare against these numbers.
    enum Cause : int {
        none = 0,
        genericException = 1,
        fileNotFound = 2,
        badPath = 3,
        tooManyOpenFiles = 4,
        accessDenied = 5,
        invalidFile = 6,
        removeCurrentDir = 7,
        directoryFull = 8,
        badSeek = 9,
        hardIO = 10,
        sharingViolation = 11,
        lockViolation = 12,
        diskFull = 13,
        endOfFile = 14,
    };

    FileException(Cause cause, long osError = 0, QString fileName = {});
    Cause cause() const { return m_cause; }
    // The Win32 error number behind the cause (0 when none).
    long osError() const { return m_osError; }
    QString fileName() const { return m_fileName; }

    // Maps an errno value to the cause and Win32 number the callers expect.
    static FileException fromErrno(int err, const QString &fileName);
    [[noreturn]] static void throwErrno(int err, const QString &fileName);
    [[noreturn]] static void throwCause(Cause cause, const QString &fileName = {}, long osError = 0);

private:
    Cause m_cause;
    long m_osError;
    QString m_fileName;
};

class ArchiveException : public Exception
{
public:
    enum Cause : int {
        none = 0,
        genericException = 1,
        readOnly = 2,
        endOfFile = 3,
        writeOnly = 4,
        badIndex = 5,
        badClass = 6,
        badSchema = 7,
    };

    explicit ArchiveException(Cause cause, QString fileName = {});
    Cause cause() const { return m_cause; }
    QString fileName() const { return m_fileName; }

private:
    Cause m_cause;
    QString m_fileName;
};

} // namespace pf
