#pragma once
// A named block of shared memory with its lock: the text block through which
// the program's processes hand requests to one another.
//
// The block is a file "<name>.block" of the given size in the user's channel
// folder (mode 0600), mapped into every process that opens it; an exclusive
// flock on it is the lock. The kernel frees a lock whose holder died, so a
// crashed writer never blocks the others.
//
// Contents: text (UTF-8, the system code page here) ending at the first zero
// byte. A writer only writes texts shorter than the block, so the terminator
// always fits; a reader reads at most size - 1 bytes and stops there even
// when the block holds no zero, and empties the block by zeroing its first
// byte.
//
// Errors: isMapped() false and errorString() when the block could not be
// opened; write and read then do nothing. Threads: one object per thread.

#include <QByteArray>
#include <QString>

namespace pf::ipc {

class SharedBlock
{
public:
    SharedBlock(const QString &dir, const QString &name, int size);
    ~SharedBlock();
    SharedBlock(const SharedBlock &) = delete;
    SharedBlock &operator=(const SharedBlock &) = delete;

    bool isMapped() const { return m_data != nullptr; }
    QString errorString() const { return m_error; }
    int size() const { return m_size; }
    QString filePath() const { return m_path; }

    enum class WriteResult { Written, TooLong, NotMapped };
    // Under the lock. A text of size() bytes or more is refused whole and the
    // block keeps what it held.
    WriteResult write(const QByteArray &text);
    WriteResult writeText(const QString &text) { return write(text.toUtf8()); }
    // The same once the block is empty, so that a request a reader has not
    // taken yet is not overwritten by the next; after waitMs it is
    // overwritten all the same (its reader may be gone).
    WriteResult writeWhenEmpty(const QByteArray &text, int waitMs);
    // Under the lock: the text, and the block is emptied (ReadSharedBlock).
    QByteArray take();
    QString takeText() { return QString::fromUtf8(take()); }

private:
    void lock();
    void unlock();

    QString m_path;
    QString m_error;
    int m_size = 0;
    int m_fd = -1;
    char *m_data = nullptr;
};

} // namespace pf::ipc
