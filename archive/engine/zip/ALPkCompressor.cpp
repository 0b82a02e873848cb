/*
 * Turns a member's bytes into a raw deflate stream through zlib, using the storages' own buffers
 * as zlib's input and output. Compress alternates two helpers: feed lends zlib the unread part of
 * the input buffer, and drain writes out what zlib produced and gives it an empty buffer again.
 * The level is chosen before the job, by the constructor, SetType or Clone, together with a
 * display name and the option bits that go into the ZIP flags.
 */
#include "archive/engine/zip/ALPkCompressor.h"

#include "archive/engine/ALCopyCompressor.h"
#include "archive/engine/ALOpenFiles.h"
#include "archive/engine/ALStorage.h"
#include "archive/engine/zip/ALZlibStream_p.h"

#include <new>
#include <zlib.h>

namespace {

struct LevelRow
{
    const char *name;
    int option;
    int level;
};

// Keeps name, option bits and zlib level in step. A level outside 0 to 9 becomes -1, which zlib
// takes as its own default level.
LevelRow rowForLevel(int level)
{
    if (level == 0)
        return { "Stored", 0, 0 };
    if (level == 1)
        return { "Deflate Fast", 2, 1 };
    if (level >= 2 && level <= 8)
        return { "Deflate Normal", 0, level };
    if (level == 9)
        return { "Deflate Maximum", 1, 9 };
    return { "???", 0, -1 };
}

// Hands zlib the unread bytes of in's buffer, loading the next block when
// the buffer is used up. 0 when in has no more data.
unsigned feed(ALStorage &in, z_stream &z, long *due)
{
    // Call this only when zlib has used up its input: loading the next block reuses the buffer
    // that next_in points into.
    if (in.readIndex() >= in.validCount()) {
        if (in.LoadBuffer(in.bufferPosition()) <= 0)
            return 0;
    }
    unsigned n = static_cast<unsigned>(in.validCount() - in.readIndex());
    // A null or negative due means no limit. Otherwise it caps what is handed over and is counted
    // down.
    if (due && *due >= 0 && static_cast<long>(n) > *due)
        n = static_cast<unsigned>(*due);
    z.next_in = in.buffer() + in.readIndex();
    z.avail_in = n;
    in.setReadIndex(in.readIndex() + static_cast<int>(n));
    if (due && *due >= 0)
        *due -= n;
    return n;
}

// Writes what zlib produced into out's buffer; false when out failed.
bool drain(ALStorage &out, z_stream &z)
{
    // This holds because zlib was given the buffer from its first byte: with a 4096-byte buffer
    // and avail_out 1000, 3096 bytes are written.
    const unsigned produced = out.GetBufferSize() - z.avail_out;
    if (produced) {
        out.setWriteIndex(static_cast<int>(produced));
        out.FlushBuffer();
    }
    z.next_out = out.buffer();
    z.avail_out = out.GetBufferSize();
    return out.m_status >= 0 && out.buffer();
}

} // namespace

ALPkCompressor::ALPkCompressor(int level, int windowBits, int memLevel)
    : ALCompressor(AL_COMPRESSION_ZIP_DEFLATE, nullptr)
    , m_windowBits(windowBits)
    , m_memLevel(memLevel)
{
    const LevelRow row = rowForLevel(level);
    m_name = row.name;
    m_option = row.option;
    m_level = row.level;
}

void ALPkCompressor::SetType(int type)
{
    // The type numbers are not the option bits: type 1 (fast) sets option 2, and type 2 (maximum)
    // sets option 1.
    switch (type) {
    case 0:
        m_option = 0, m_name = "Deflate Normal", m_level = 6;
        break;
    case 1:
        m_option = 2, m_name = "Deflate Fast", m_level = 1;
        break;
    case 2:
        m_option = 1, m_name = "Deflate Maximum", m_level = 9;
        break;
    default:
        break;
    }
}

ALCompressor *ALPkCompressor::Clone(int type) const
{
    if (type == AL_COMPRESSION_COPY || type == AL_COMPRESSION_ZIP_STORED)
        return new (std::nothrow) ALCopyCompressor();
    if (type != AL_COMPRESSION_ANY
        && (type < AL_COMPRESSION_ZIP_DEFLATE || type > AL_COMPRESSION_ZIP_DEFLATE_SUPERFAST))
        return nullptr;
    auto *clone = new (std::nothrow) ALPkCompressor(6, m_windowBits, m_memLevel);
    if (!clone)
        return nullptr;
    // Name and level are taken over from this object; only the option bits follow the requested
    // type.
    clone->m_name = m_name;
    clone->m_level = m_level;
    clone->m_option = type == AL_COMPRESSION_ANY ? 0 : type - AL_COMPRESSION_ZIP_DEFLATE;
    return clone;
}

int ALPkCompressor::Compress(ALStorage &in, ALStorage &out)
{
    ALOpenFiles files(in, out);
    if (TakeStorageError(in, out))
        return m_status;
    if (!out.buffer() || !in.buffer())
        return m_status.SetError(-1999, "Compression needs buffered storages");
    // The checksum runs on the input because ZIP records the CRC of the uncompressed data.
    in.InitCrc32(0xFFFFFFFFu);

    ALZlibStream stream(ALZlibStream::Deflate, -m_windowBits, m_level, m_memLevel);
    int r = stream.result();
    if (r != Z_OK)
        return m_status.SetError(-1998, "Error creating deflate engine. ZLIB returned %d\n", r);
    z_stream &z = stream.z();
    // Pending output must leave first, since zlib fills the buffer from its start and would
    // overwrite it.
    out.FlushBuffer();
    z.next_out = out.buffer();
    z.avail_out = out.GetBufferSize();

    bool failed = false;
    for (;;) {
        if (z.avail_in == 0 && feed(in, z, nullptr) == 0)
            break;
        r = deflate(&z, Z_NO_FLUSH);
        if (!drain(out, z) || r != Z_OK) {
            failed = true;
            break;
        }
    }
    // An empty input comes here directly, and Z_FINISH still writes the final block a deflate
    // stream needs. Z_OK or Z_BUF_ERROR means more output is waiting for the buffer just emptied.
    if (!failed && in.m_status >= 0) {
        do {
            r = deflate(&z, Z_FINISH);
            if (!drain(out, z))
                break;
        } while (r == Z_OK || r == Z_BUF_ERROR);
    }
    // Storage errors go first, so a failed write is not reported as a zlib failure.
    if (TakeStorageError(in, out))
        return m_status;
    if (failed || r != Z_STREAM_END)
        return m_status.SetError(-1998, "Deflate failed. ZLIB returned %d\n", r);
    return m_status;
}

ALPkCompressor *newALPkCompressor(int level, int windowBits, int memLevel)
{
    return new (std::nothrow) ALPkCompressor(
        level == -2 ? 6 : level, windowBits == -2 ? 15 : windowBits, memLevel == -2 ? 8 : memLevel);
}
