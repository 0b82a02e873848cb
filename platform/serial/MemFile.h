#pragma once
// A file in memory. Its buffer grows in steps of the growth size (1024 by
// default) as writes need room; bytes past the end of the data read as the
// end, a gap left by seeking past the end is filled with zeros.
//
// Attach hands the file a block of bytes: they become its data. With a
// growth size of 0 the block is fixed in size and a write that needs more
// room fails with diskFull. Detach hands the data back and leaves the file
// empty. Errors: pf::FileException (see File.h).

#include "platform/serial/File.h"

#include <QByteArray>

namespace pf {

class MemFile : public File
{
public:
    explicit MemFile(u32 growBytes = 1024);
    ~MemFile() override;

    void Attach(QByteArray bytes, u32 growBytes = 0);
    // The data (exactly GetLength() bytes); the file is empty afterwards and
    // grows with the step it had before Attach.
    QByteArray Detach();

    u32 Read(void *buffer, u32 count) override;
    void Write(const void *buffer, u32 count) override;
    u64 Seek(i64 offset, SeekFrom from) override;
    u64 GetLength() const override { return u64(m_length); }
    void SetLength(u64 length) override;
    u64 GetPosition() const override { return u64(m_position); }
    void Flush() override { }
    // Keeps the data: a closed memory file can still be detached.
    void Close() override { }
    void Abort() override { }
    std::optional<u64> knownRemaining() const override;

    u32 growBytes() const { return m_growBytes; }
    // The allocated size: a multiple of the growth step, or the attached
    // block's size when it is fixed.
    qsizetype bufferSize() const { return m_buffer.size(); }
    // The data without copying it out.
    QByteArrayView data() const { return QByteArrayView(m_buffer.constData(), m_length); }

private:
    void ensureRoom(qsizetype size);

    QByteArray m_buffer;
    qsizetype m_length = 0;
    qsizetype m_position = 0;
    u32 m_growBytes;
    u32 m_defaultGrowBytes;
};

} // namespace pf
