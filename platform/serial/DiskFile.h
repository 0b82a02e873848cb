#pragma once
// A file on disk, opened with flags in the MFC manner.
//
// Share flags are advisory locks (flock) held for the open's life:
// shareExclusive, shareDenyWrite and shareDenyRead take an exclusive lock,
// shareDenyNone and shareCompat take none. Only openers that ask for a lock
// are checked against each other; a refused lock is sharingViolation (32).
// A missing file is fileNotFound (2), a missing folder on the way badPath (3).
//
// Errors: pf::FileException (see File.h); Open(path, flags, error) reports
// through its out-parameter and returns false instead, as CFile::Open does.

#include "platform/serial/File.h"

#include <QFlags>

namespace pf {

class DiskFile : public File
{
public:
    enum OpenFlag : u32 {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeCreate = 0x1000,
        // With modeCreate: keep an existing file's bytes.
        modeNoTruncate = 0x2000,
    };
    Q_DECLARE_FLAGS(OpenFlags, OpenFlag)

    DiskFile() = default;
    // Opens or throws FileException.
    DiskFile(const QString &path, OpenFlags flags);
    ~DiskFile() override;

    // False with *error filled (when given) on failure; throws nothing.
    // Opening an open file fails with genericException.
    bool Open(const QString &path, OpenFlags flags, FileException *error = nullptr);
    bool isOpen() const { return m_fd >= 0; }

    u32 Read(void *buffer, u32 count) override;
    void Write(const void *buffer, u32 count) override;
    u64 Seek(i64 offset, SeekFrom from) override;
    u64 GetLength() const override;
    void SetLength(u64 length) override;
    u64 GetPosition() const override;
    // Writes the file's data through to the disk (fsync).
    void Flush() override;
    void Close() override;
    void Abort() override;

    QString filePath() const override { return m_path; }
    std::optional<u64> knownRemaining() const override;

private:
    void checkOpen() const;
    [[noreturn]] void throwErrno(int err) const;

    int m_fd = -1;
    u32 m_access = modeRead;
    QString m_path;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(DiskFile::OpenFlags)

} // namespace pf
