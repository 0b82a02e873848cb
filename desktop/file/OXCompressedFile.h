#pragma once
// The compressed stream of the desktop and export files: a file that codes
// what is written to it in blocks of 1024 bytes into another file, and
// expands such blocks again on reading.
//
// Stream format: blocks one after another, nothing before or after. Each
// block is a 16-bit little-endian header (bits 0-13 the byte count n, at most
// 1024; bit 15 set when the block is coded; bit 14 set only on a final coded
// block, which is then followed by its expanded length as a 16-bit value),
// then n bytes: the coded bit stream or the raw data. Every block but the
// last holds 1024 bytes of data; an empty stream has no blocks.
//
// Use: Attach to an open file for reading or for writing, pass the bytes,
// Close (which writes the final block). One direction per attachment; the
// attached file is not owned and stays open. No random access.
//
// Errors: pf::FileException. A call against the attached direction is
// accessDenied; a block header with a count above 1024 and a block that does
// not expand are genericException; Flush, SetLength, GetLength and seeking
// are not offered (genericException), except seeking back within the block
// being read, which a loading archive does when it is closed. Failures of the
// attached file come through as they are.
//
// Memory: a 32-block buffer, its coded forms and the coder (about 150 KB),
// fixed; reading never allocates by a size taken from the stream.
//
// Threads: a long stream's blocks are coded 32 at a time, spread over up to
// three threads of the object's own beside the caller's (each block is coded
// from its bytes and the block before, so the stream is the same as one
// coder's); the file is written on the caller's thread only.

#include "desktop/file/OXCompressor.h"
#include "platform/serial/File.h"

#include <memory>

namespace pf {
class DiskFile;
}

class COXCompressedFile : public pf::File
{
public:
    enum Mode { modeRead = 0, modeWrite = 1, modeReadWrite = 2 };

    COXCompressedFile();
    // Closes when still attached; a failure of that last write is logged.
    ~COXCompressedFile() override;

    // Attaches to file for reading (modeRead) or writing (modeWrite);
    // modeReadWrite, a null file or an object still attached give false.
    bool Attach(pf::File *file, int mode);
    // The same on a disk file the object opens (and later closes) itself.
    bool Open(const QString &path, int mode);
    bool IsOpen() const { return m_open; }

    pf::u32 Read(void *buffer, pf::u32 count) override;
    void Write(const void *buffer, pf::u32 count) override;
    pf::u64 Seek(pf::i64 offset, SeekFrom from) override;
    pf::u64 GetLength() const override;
    void SetLength(pf::u64 length) override;
    // Bytes passed to or handed out by this object since it was attached.
    pf::u64 GetPosition() const override { return m_position; }
    void Flush() override;
    // Writing: writes what is buffered as the final block. Then detaches.
    void Close() override;
    // Aborts the attached file (or its own) and detaches, writing nothing.
    void Abort() override;
    QString filePath() const override;

private:
    void requireMode(bool write) const;
    [[noreturn]] void notSupported() const;
    struct Batch;
    struct Helpers;
    // Codes the first count full blocks of the buffer and writes them.
    void WriteBatch(int count);
    // Writes a block in its coded form (length from the coder; coded has 4
    // bytes of room before it) or raw.
    void WriteCoded(const pf::u8 *data, int count, pf::u8 *coded, int length, bool final);
    // The last block, shorter than a full one.
    void WriteFinal(const pf::u8 *data, int count);
    // After writing ends: the next attachment starts a stream afresh.
    void forgetWriting();
    // Loads the next block into the buffer; false at the end of the data.
    bool LoadBlock();
    pf::u32 ReadFully(void *buffer, pf::u32 count);

    COXCompressor m_coder;
    std::unique_ptr<pf::u8[]> m_block;
    // Writing: the coded forms of a batch, and the last block written (the
    // next block's coding starts from it).
    std::unique_ptr<pf::u8[]> m_coded;
    std::unique_ptr<pf::u8[]> m_previous;
    bool m_hasPrevious = false;
    bool m_previousDidNotFit = false;
    std::unique_ptr<Helpers> m_helpers;
    int m_index = 0; // next byte of the block buffer
    int m_count = 0; // valid bytes in the buffer (reading)
    pf::u64 m_position = 0;
    bool m_open = false;
    bool m_write = false;
    pf::File *m_file = nullptr;
    std::unique_ptr<pf::DiskFile> m_ownFile;
};
