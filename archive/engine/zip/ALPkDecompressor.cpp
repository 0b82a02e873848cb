/*
 * Selects the engine for a ZIP member's method and inflates the deflated ones. Clone maps a method
 * number to a decompressor or null; Decompress then runs zlib between the two storages' buffers,
 * bounded by the compressed length and the expected size when these are given. It leaves the
 * input's read index just behind the bytes the stream really used, so that reading can go on with
 * what follows the member.
 */
#include "archive/engine/zip/ALPkDecompressor.h"

#include "archive/engine/ALCopyDecompressor.h"
#include "archive/engine/ALOpenFiles.h"
#include "archive/engine/ALStorage.h"
#include "archive/engine/zip/ALExplodeDecompressor.h"
#include "archive/engine/zip/ALShrinkDecompressor.h"
#include "archive/engine/zip/ALZlibStream_p.h"

#include <new>
#include <zlib.h>

ALPkDecompressor::ALPkDecompressor(int type)
    : ALDecompressor(static_cast<ALCompressionType>(type), "Inflate")
{
    if (type >= AL_COMPRESSION_ZIP_DEFLATE_MAX && type <= AL_COMPRESSION_ZIP_DEFLATE_SUPERFAST)
        m_option = type - AL_COMPRESSION_ZIP_DEFLATE;
}

ALDecompressor *ALPkDecompressor::Clone(int type) const
{
    if (type == AL_COMPRESSION_COPY || type == AL_COMPRESSION_ZIP_STORED)
        return new (std::nothrow) ALCopyDecompressor();
    if (type == AL_COMPRESSION_ZIP_SHRUNK)
        return new (std::nothrow) ALShrinkDecompressor(AL_COMPRESSION_ZIP_SHRUNK);
    if (type >= AL_COMPRESSION_ZIP_IMPLODE && type <= AL_COMPRESSION_ZIP_IMPLODE_LAST)
        return new (std::nothrow) ALExplodeDecompressor(static_cast<ALCompressionType>(type));
    if (type == AL_COMPRESSION_ANY || type == AL_COMPRESSION_ZIP_DEFLATE
        || (type >= AL_COMPRESSION_ZIP_REDUCED_1 && type <= AL_COMPRESSION_ZIP_REDUCED_4))
        return new (std::nothrow) ALPkDecompressor(AL_COMPRESSION_ZIP_DEFLATE);
    if (type >= AL_COMPRESSION_ZIP_DEFLATE_MAX && type <= AL_COMPRESSION_ZIP_DEFLATE_SUPERFAST)
        return new (std::nothrow) ALPkDecompressor(type);
    return nullptr;
}

int ALPkDecompressor::Decompress(ALStorage &in, ALStorage &out, long compressedLength, long size)
{
    ALOpenFiles files(in, out);
    if (TakeStorageError(in, out))
        return m_status;
    if (!out.buffer() || !in.buffer())
        return m_status.SetError(-1999, "Decompression needs buffered storages");
    // The checksum runs on the output here, as the ZIP CRC covers the uncompressed bytes.
    out.InitCrc32(0xFFFFFFFFu);
    out.FlushBuffer();

    // Negative window bits select raw deflate, and 15 is the largest window, so streams made with
    // a smaller one can be read too.
    ALZlibStream stream(ALZlibStream::Inflate, -15);
    int r = stream.result();
    if (r != Z_OK)
        return m_status.SetError(-1998, "Error creating inflate engine. ZLIB returned %d\n", r);
    z_stream &z = stream.z();
    z.next_out = out.buffer();
    z.avail_out = out.GetBufferSize();
    // A negative length sets no limit; the end of the stream then ends the input.
    long due = compressedLength;
    // A stream that gives more than the member's size is not followed past
    // one more buffer: the job's size check reports it, and a bomb never
    // fills the disk.
    long producedInAll = 0;
    do {
        if (z.avail_in == 0 && due != 0) {
            if (in.readIndex() >= in.validCount() && in.LoadBuffer(in.bufferPosition()) <= 0) {
                // No more input: inflate below can only finish what it holds.
            } else if (in.readIndex() < in.validCount()) {
                // With 4096 bytes unread and 3000 due, zlib gets 3000, due falls to 0 and the
                // other 1096 stay unread. Later rounds pass no new input but still collect output
                // that zlib holds back.
                unsigned n = static_cast<unsigned>(in.validCount() - in.readIndex());
                if (due >= 0 && static_cast<long>(n) > due)
                    n = static_cast<unsigned>(due);
                z.next_in = in.buffer() + in.readIndex();
                z.avail_in = n;
                in.setReadIndex(in.readIndex() + static_cast<int>(n));
                if (due >= 0)
                    due -= n;
            }
        }
        // Kept to detect a round that neither takes input nor gives output; such a round ends the
        // loop.
        const unsigned before = z.avail_in;
        r = inflate(&z, Z_NO_FLUSH);
        const unsigned produced = out.GetBufferSize() - z.avail_out;
        const bool consumed = z.avail_in != before;
        if (produced) {
            out.setWriteIndex(static_cast<int>(produced));
            out.FlushBuffer();
            z.next_out = out.buffer();
            z.avail_out = out.GetBufferSize();
            producedInAll += static_cast<long>(produced);
        }
        // For a size of 10000 and a 4096-byte buffer filled each time, the loop stops after the
        // third round, with 12288 bytes written.
        if (out.m_status < 0 || in.m_status < 0 || (!produced && !consumed)
            || (size >= 0 && producedInAll > size))
            break;
    } while (r == Z_OK);
    // Bytes handed over but not used belong to what follows the member.
    if (z.avail_in)
        in.setReadIndex(in.readIndex() - static_cast<int>(z.avail_in));
    // The status comes from the storages; zlib's last result only ends the loop.
    TakeStorageError(in, out);
    return m_status;
}

ALPkDecompressor *newALPkDecompressor()
{
    return new (std::nothrow) ALPkDecompressor(AL_COMPRESSION_ZIP_DEFLATE);
}
