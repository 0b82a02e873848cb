/*
 * Expands shrunk members: LZW with codes of 9 to 13 bits, where the stream itself says when codes
 * widen and when part of the table is cleared. Decompress sets up the input, output and counters
 * that the other methods share, and releases the tables afterwards. Unshrink drives the work:
 * readCode fetches a code, decodeString spells its string backwards onto the stack, put writes it,
 * and a new table entry is made from the previous string.
 */
#include "archive/engine/zip/ALShrinkDecompressor.h"

#include "archive/engine/ALOpenFiles.h"
#include "archive/engine/ALStorage.h"
#include "archive/engine/zip/ALPkDecompressor.h"
#include "archive/engine/zip/ZipLogging.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

constexpr int kTableSize = 8192;
// Real codes end at 8191, so this value cannot be mistaken for a prefix.
constexpr pf::u16 kFree = 8192; // prefix word of a free code
// A bit above both the codes and kFree, so marking an entry leaves its prefix readable.
constexpr pf::u16 kMark = 0x4000; // set on codes that are a prefix, while clearing
// Codes below 256 stand for themselves and 256 introduces a control code.
constexpr int kFirstFree = 257;
constexpr int kMaxWidth = 13;
constexpr unsigned kOutputBuffer = 65536;

} // namespace

ALShrinkDecompressor::ALShrinkDecompressor(ALCompressionType type)
    : ALDecompressor(type, "Shrink")
{
}

ALShrinkDecompressor::~ALShrinkDecompressor() = default;

ALDecompressor *ALShrinkDecompressor::Clone(int type) const
{
    if (type == AL_COMPRESSION_ZIP_SHRUNK)
        return new (std::nothrow) ALShrinkDecompressor(AL_COMPRESSION_ZIP_SHRUNK);
    // Any other ZIP method is answered by the ZIP decompressor's rules, so a
    // kit holding only this engine still serves every method.
    ALPkDecompressor pk(AL_COMPRESSION_ZIP_DEFLATE);
    return pk.Clone(type);
}

int ALShrinkDecompressor::Decompress(
    ALStorage &in, ALStorage &out, long compressedLength, long uncompressedLength)
{
    {
        // The inner block destroys guard before the last TakeStorageError, so an error raised
        // while the storages are let go is still taken.
        ALOpenFiles guard(in, out);
        if (TakeStorageError(in, out))
            return m_status.GetStatusCode();

        m_input = &in;
        m_output = &out;
        // -1 reads to the end of the input; any other negative count is none.
        m_remaining = compressedLength < -1 ? 0 : compressedLength;
        // A negative length means no limit on the output.
        m_outputLeft = uncompressedLength;
        m_bitBuffer = 0;
        m_bitCount = 0;
        m_inputEnded = false;
        out.InitCrc32(0xFFFFFFFFu);
        if (Unshrink() != 0)
            qCDebug(lcArchiveZip) << "shrunk data of" << out.m_name.GetSafeName() << "are damaged";
        m_prefix.reset();
        m_suffix.reset();
        m_stack.reset();
        m_input = nullptr;
        m_output = nullptr;
        m_remaining = -1;
    }
    TakeStorageError(in, out);
    return m_status.GetStatusCode();
}

// Codes are packed from the lowest bit up. At width 9 the bytes 0x41 0x02 make 0x0241: the code is
// 0x41, and the 7 bits left over begin the next code. At most 12 bits wait when a byte is added,
// so 32 bits are enough. False means the input ended before a full code; leftover bits are
// dropped.
bool ALShrinkDecompressor::readCode(int width, int &code)
{
    while (m_bitCount < width) {
        if (m_inputEnded || m_remaining == 0)
            return false;
        const int c = m_input->ReadChar();
        if (c < 0) {
            m_inputEnded = true;
            return false;
        }
        if (m_remaining > 0)
            --m_remaining;
        m_bitBuffer |= static_cast<pf::u32>(c) << m_bitCount;
        m_bitCount += 8;
    }
    code = static_cast<int>(m_bitBuffer & ((1u << width) - 1));
    m_bitBuffer >>= width;
    m_bitCount -= width;
    return true;
}

// Fills the stack downwards from end and returns the index of the first byte, or -1. If code 257
// has prefix 65 and suffix 66, then with end 8192 the bytes 65, 66 land at 8190 and 8191 and the
// result is 8190.
int ALShrinkDecompressor::decodeString(int code, int end)
{
    // Walks the prefix chain backwards onto the stack. A chain longer than
    // the stack, or one that meets a free or control code, is damaged data.
    int top = end;
    while (code >= kFirstFree) {
        if (top == 0 || m_prefix[code] == kFree)
            return -1;
        m_stack[--top] = m_suffix[code];
        code = m_prefix[code];
    }
    if (code == 256 || top == 0)
        return -1;
    m_stack[--top] = static_cast<pf::u8>(code);
    return top;
}

bool ALShrinkDecompressor::put(const pf::u8 *bytes, int count)
{
    // With 5 bytes left, a string of 8 is cut to 5 and the call still succeeds; Unshrink then
    // stops because m_outputLeft is 0. The cut also keeps the count from going negative, which
    // would mean no limit.
    if (m_outputLeft >= 0 && count > m_outputLeft)
        count = static_cast<int>(m_outputLeft);
    ALStorage &out = *m_output;
    const int size = static_cast<int>(out.GetBufferSize());
    while (count > 0) {
        if (out.writeIndex() >= size && out.FlushBuffer() < 0)
            return false;
        // Needs a buffer size above zero, which Unshrink checks first; otherwise n would stay 0
        // and the loop would not end.
        const int n = std::min(count, size - out.writeIndex());
        std::memcpy(out.buffer() + out.writeIndex(), bytes, static_cast<std::size_t>(n));
        out.setWriteIndex(out.writeIndex() + n);
        bytes += n;
        count -= n;
        if (m_outputLeft > 0)
            m_outputLeft -= n;
    }
    return true;
}

// Frees the codes that no other code uses as its prefix. If 257 extends a plain byte and 258
// extends 257, only 258 is freed. The marking pass must finish before the freeing pass, since a
// code may be the prefix of one anywhere in the table. A free entry that gets marked comes out
// free again.
void ALShrinkDecompressor::Partial_Clear()
{
    for (int i = kFirstFree; i < kTableSize; ++i) {
        const int p = m_prefix[i] & ~kMark;
        if (p != kFree && p >= kFirstFree)
            m_prefix[p] |= kMark;
    }
    for (int i = kFirstFree; i < kTableSize; ++i) {
        if (m_prefix[i] & kMark)
            m_prefix[i] &= static_cast<pf::u16>(~kMark);
        else
            m_prefix[i] = kFree;
    }
}

int ALShrinkDecompressor::Unshrink()
{
    m_prefix.reset(new (std::nothrow) pf::u16[kTableSize]);
    m_suffix.reset(new (std::nothrow) pf::u8[kTableSize]);
    m_stack.reset(new (std::nothrow) pf::u8[kTableSize]);
    if (!m_prefix || !m_suffix || !m_stack) {
        qCWarning(lcArchiveZip) << "no memory for the Shrink tables";
        return 1;
    }
    for (int i = 0; i < 256; ++i) {
        m_prefix[i] = 0;
        m_suffix[i] = static_cast<pf::u8>(i);
    }
    m_prefix[256] = 0;
    for (int i = kFirstFree; i < kTableSize; ++i)
        m_prefix[i] = kFree;

    ALStorage &out = *m_output;
    // Bytes still waiting are written before the buffer is changed.
    if (out.writeIndex() > 0)
        out.FlushBuffer();
    out.ExpandBufferSize(kOutputBuffer);
    if (!out.buffer() || out.GetBufferSize() == 0) {
        qCWarning(lcArchiveZip) << "the output of a shrunk member has no buffer";
        return 1;
    }

    int width = 9;
    int freeCode = kFirstFree;
    // No string has been read yet; the first code has to be a plain byte, as it has nothing to
    // extend.
    int previous = -1;
    int result = 0;
    int code = 0;
    // Running out of codes is the normal end and leaves result at 0.
    while (m_outputLeft != 0 && readCode(width, code)) {
        if (code == 256) {
            int control = 0;
            if (!readCode(width, control))
                break;
            // Control 1 widens the codes that follow and 2 clears the table; anything else,
            // including widening past 13 bits, counts as damage.
            if (control == 1 && width < kMaxWidth) {
                ++width;
            } else if (control == 2) {
                Partial_Clear();
                // Cleared codes are reused from the lowest up, stepping over the survivors.
                freeCode = kFirstFree;
                while (freeCode < kTableSize && m_prefix[freeCode] != kFree)
                    ++freeCode;
            } else {
                result = 1;
                break;
            }
            continue;
        }
        if (previous < 0) {
            if (code > 255) {
                result = 1;
                break;
            }
            const pf::u8 byte = static_cast<pf::u8>(code);
            if (!put(&byte, 1))
                break;
            previous = code;
            continue;
        }

        int start;
        // After byte 65 with 257 still free, code 257 means the bytes 65, 65. Decoding to one slot
        // below the top leaves room for the repeated first byte.
        if (code >= kFirstFree && m_prefix[code] == kFree) {
            // A code not yet defined: the previous string and its own first byte.
            start = decodeString(previous, kTableSize - 1);
            if (start < 0) {
                result = 1;
                break;
            }
            m_stack[kTableSize - 1] = m_stack[start];
        } else {
            start = decodeString(code, kTableSize);
            if (start < 0) {
                result = 1;
                break;
            }
        }
        if (!put(m_stack.get() + start, kTableSize - start))
            break;
        // The new entry is the previous string plus the first byte of this one: after codes 65 and
        // 66, code 257 gets prefix 65 and suffix 66. Once the table is full, nothing is added
        // until a clearing frees codes.
        if (freeCode < kTableSize) {
            m_prefix[freeCode] = static_cast<pf::u16>(previous);
            m_suffix[freeCode] = m_stack[start];
            while (++freeCode < kTableSize && m_prefix[freeCode] != kFree) { }
        }
        previous = code;
    }
    // Reached after damage too, so what was decoded up to that point is still written.
    if (out.writeIndex() > 0)
        out.FlushBuffer();
    return result;
}
