/*
 * Turns a Glenvar stream back into bytes, or copies the data unchanged at level -1. Decompress
 * checks the level and builds a Decoder whose window size follows from it; allocate must succeed
 * before run is called. For each block, run reads a code count and three Huffman tables, then
 * decodes literals and matches into a ring window that put writes out whenever it fills. Bits pass
 * through one 32-bit buffer, which drop and fill keep stocked with at least 16 bits for the next
 * lookup. A bad table comes back as a result code, while storage errors are collected by
 * Decompress afterwards.
 */
#include "archive/engine/ALGlDecompressor.h"

#include "archive/engine/ALGlenvar_p.h"
#include "archive/engine/ALOpenFiles.h"
#include "archive/engine/ALStorage.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

using namespace glenvar;

namespace {

constexpr char kLevelText[]
    = "Incorrect compression level parameter passed to compressor.  Compression level = %d";
// fill reads up to four bytes ahead, so a complete stream can need up to four zero padding bytes
// after its end. A fifth means 40 padding bits went into a 32-bit buffer, so at least 8 were
// already consumed and the stream is cut short.
constexpr int kMaxFailedReads = 5;

// A decoding table: codes of up to `bits` bits by one lookup of the next
// `bits` bits, longer ones by their canonical order.
struct Table
{
    int bits = 0;
    int symbols = 0;
    int single = -1; // the one symbol of a code of length 0
    // Sized for the largest alphabet, so that one struct serves all three codes.
    std::uint8_t lengths[kNC] = {};
    std::uint16_t codes[kNC] = {};
    std::unique_ptr<std::int16_t[]> lookup; // symbol, or -1 for a longer code
    // Long codes: per length, the first code and where its symbols start.
    unsigned first[kMaxCodeLength + 2] = {};
    unsigned count[kMaxCodeLength + 2] = {};
    unsigned offset[kMaxCodeLength + 2] = {};
    std::int16_t sorted[kNC] = {};
};

class Decoder
{
public:
    Decoder(ALStorage &in, ALStorage &out, int windowBits, long compressedLength)
        : m_in(in)
        , m_out(out)
        , m_size(1 << windowBits)
        , m_left(compressedLength)
    {
    }

    // The lookup sizes and the bits fields must change together: a table of 1 << 12 entries is
    // indexed by exactly 12 bits. The window is zeroed because a match at the start of the output
    // may point back before the first byte, and then reads zeros.
    bool allocate()
    {
        m_window.reset(new (std::nothrow) unsigned char[static_cast<std::size_t>(m_size) + 2]);
        m_c.lookup.reset(new (std::nothrow) std::int16_t[1u << 12]);
        m_t.lookup.reset(new (std::nothrow) std::int16_t[1u << 8]);
        m_p.lookup.reset(new (std::nothrow) std::int16_t[1u << 8]);
        if (m_window)
            std::memset(m_window.get(), 0, static_cast<std::size_t>(m_size) + 2);
        m_c.bits = 12;
        m_t.bits = m_p.bits = 8;
        return m_window && m_c.lookup && m_t.lookup && m_p.lookup;
    }

    // 0, or -1989 with the text in text.
    int run(const char *&text);

private:
    void fill();
    unsigned peek16() const { return m_bits >> 16; }
    unsigned getBits(int n)
    {
        // Without this, n = 0 would shift a 32-bit value by 32, which is undefined. run does ask
        // for 0 bits when the distance symbol is 1.
        if (n == 0)
            return 0;
        const unsigned v = (m_bits >> (32 - n)) & ((1u << n) - 1);
        drop(n);
        return v;
    }
    // Callers may drop at most 16 bits, the number guaranteed to be present. Refilling below 16
    // restores that guarantee before the next peek16 or getBits.
    void drop(int n)
    {
        m_bits <<= n;
        m_bitCount -= n;
        if (m_bitCount < 16)
            fill();
    }
    int build(Table &t, int n);
    int decode(Table &t);
    int readLengths(Table &t, int n, int countBits, int special);
    int readCodeLengths();
    bool put(int c)
    {
        m_window[static_cast<std::size_t>(m_at++)] = static_cast<unsigned char>(c);
        if (m_at == m_size) {
            if (m_out.WriteBuffer(m_window.get(), static_cast<unsigned>(m_size))
                != static_cast<unsigned>(m_size))
                return false;
            // Only the position is reset. The old bytes stay in place, since later matches may
            // still refer to them.
            m_at = 0;
        }
        return true;
    }
    bool stopped() const { return m_failedReads >= kMaxFailedReads; }

    ALStorage &m_in;
    ALStorage &m_out;
    const int m_size;
    // Compressed bytes that may still be read from m_in; negative means no limit.
    long m_left;
    std::unique_ptr<unsigned char[]> m_window;
    int m_at = 0;
    Table m_c, m_t, m_p;

    unsigned char m_input[512] = {};
    unsigned m_inputCount = 0;
    unsigned m_inputAt = 0;
    std::uint32_t m_bits = 0; // bits left-aligned
    int m_bitCount = 0;
    int m_failedReads = 0;
};

// Tops the buffer up to between 25 and 32 bits. Each new byte goes directly below the valid bits:
// with 10 bits held it is shifted left by 14.
void Decoder::fill()
{
    while (m_bitCount <= 24) {
        if (m_inputAt == m_inputCount) {
            m_inputAt = m_inputCount = 0;
            unsigned want = sizeof m_input;
            // Stops at the end of this member's data, so that bytes which follow it in the storage
            // are not consumed.
            if (m_left >= 0)
                want = static_cast<unsigned>(std::min<long>(m_left, want));
            const unsigned got = want ? m_in.ReadBuffer(m_input, want) : 0;
            if (got == 0) {
                // No byte: zero bits stand in, and the failure counts.
                ++m_failedReads;
                m_bitCount += 8;
                continue;
            }
            m_inputCount = got;
            if (m_left >= 0)
                m_left -= static_cast<long>(got);
        }
        m_bits |= static_cast<std::uint32_t>(m_input[m_inputAt++]) << (24 - m_bitCount);
        m_bitCount += 8;
    }
}

// Prepares a table from t.lengths. Clearing single matters because a previous block may have set
// it, and decode looks at it first.
int Decoder::build(Table &t, int n)
{
    t.symbols = n;
    t.single = -1;
    if (!canonicalCodes(n, t.lengths, t.codes)) {
        // The lengths must fill the code space (or hold one code too long).
        for (int i = 0; i < n; ++i)
            if (t.lengths[i] > kMaxCodeLength)
                return -2;
        return -1;
    }
    const unsigned size = 1u << t.bits;
    std::fill(t.lookup.get(), t.lookup.get() + size, static_cast<std::int16_t>(-1));
    std::memset(t.count, 0, sizeof t.count);
    for (int i = 0; i < n; ++i)
        ++t.count[t.lengths[i]];
    unsigned code = 0;
    unsigned at = 0;
    // Repeats the numbering of canonicalCodes. For lengths 1, 2, 2 the codes are 0, 10 and 11,
    // giving first[1] = 0, first[2] = 2 and offset[2] = 1. Length 0 marks an unused symbol and is
    // left out.
    for (int len = 1; len <= kMaxCodeLength; ++len) {
        t.first[len] = code;
        t.offset[len] = at;
        at += t.count[len];
        code = (code + t.count[len]) << 1;
    }
    unsigned fillAt[kMaxCodeLength + 2];
    std::memcpy(fillAt, t.offset, sizeof fillAt);
    for (int i = 0; i < n; ++i) {
        const int len = t.lengths[i];
        if (!len)
            continue;
        t.sorted[fillAt[len]++] = static_cast<std::int16_t>(i);
        if (len <= t.bits) {
            // A short code owns every entry that begins with its bits. With 8 lookup bits, code 10
            // of length 2 fills 64 entries, 128 to 191.
            const unsigned from = static_cast<unsigned>(t.codes[i]) << (t.bits - len);
            const unsigned span = 1u << (t.bits - len);
            for (unsigned k = 0; k < span; ++k)
                t.lookup[from + k] = static_cast<std::int16_t>(i);
        }
    }
    return 0;
}

int Decoder::decode(Table &t)
{
    // A single-symbol code takes no bits from the stream.
    if (t.single >= 0)
        return t.single;
    const unsigned top = peek16();
    const int direct = t.lookup[top >> (16 - t.bits)];
    if (direct >= 0) {
        drop(t.lengths[direct]);
        return direct;
    }
    for (int len = t.bits + 1; len <= kMaxCodeLength; ++len) {
        const unsigned code = top >> (16 - len);
        // The subtraction is unsigned, so a code below first[len] wraps to a huge value and one
        // comparison checks both ends of the range.
        if (code - t.first[len] < t.count[len]) {
            drop(len);
            return t.sorted[t.offset[len] + (code - t.first[len])];
        }
    }
    drop(kMaxCodeLength); // cannot happen with a whole code
    return 0;
}

// Reads the lengths of a small code and builds it. Symbols from count up to n keep the length 0
// set here. A count of 0 means that one symbol follows instead, brought into the alphabet by the
// remainder.
int Decoder::readLengths(Table &t, int n, int countBits, int special)
{
    std::memset(t.lengths, 0, sizeof t.lengths);
    const int count = static_cast<int>(getBits(countBits));
    if (count == 0) {
        t.single = static_cast<int>(getBits(countBits)) % n;
        t.symbols = n;
        return 0;
    }
    if (count > n)
        return -2;
    for (int i = 0; i < count;) {
        int k = static_cast<int>(getBits(3));
        // Lengths from 7 up continue in unary: 111 followed by 110 gives 7 + 2 = 9.
        if (k == 7) {
            while (getBits(1) == 1) {
                if (++k > kMaxCodeLength || stopped())
                    return -2;
            }
        }
        t.lengths[i++] = static_cast<std::uint8_t>(k);
        // After the third length, two bits tell how many zero lengths follow. The distance code
        // passes -1, which i cannot equal here.
        if (i == special) {
            const int zeros = static_cast<int>(getBits(2));
            for (int z = 0; z < zeros && i < count; ++z)
                t.lengths[i++] = 0;
        }
    }
    return build(t, n);
}

// The literal/length code's own lengths are coded with m_t, so that table must be read first.
int Decoder::readCodeLengths()
{
    std::memset(m_c.lengths, 0, sizeof m_c.lengths);
    const int count = static_cast<int>(getBits(kCBits));
    if (count == 0) {
        m_c.single = static_cast<int>(getBits(kCBits)) % kNC;
        m_c.symbols = kNC;
        return 0;
    }
    if (count > kNC)
        return -2;
    for (int i = 0; i < count;) {
        const int c = decode(m_t);
        // The table is left unbuilt here; run tests stopped() before it uses any table.
        if (stopped())
            return 0;
        if (c > 2) {
            m_c.lengths[i++] = static_cast<std::uint8_t>(c - 2);
            continue;
        }
        // Symbol 0 is one zero length, 1 a run of 3 to 18, and 2 a run of 20 or more. Larger
        // symbols are a length plus 2, so 18 stands for length 16.
        int zeros = 1;
        if (c == 1)
            zeros = static_cast<int>(getBits(4)) + 3;
        else if (c == 2)
            zeros = static_cast<int>(getBits(kCBits)) + 20;
        // Keeps a long run from writing past the lengths array.
        if (i + zeros > count)
            return -2;
        while (zeros-- > 0)
            m_c.lengths[i++] = 0;
    }
    return build(m_c, kNC);
}

int Decoder::run(const char *&text)
{
    fill();
    unsigned blockLeft = 0;
    while (!stopped()) {
        if (blockLeft == 0) {
            blockLeft = getBits(16);
            int r = readLengths(m_t, kNT, kTBits, kTSpecial);
            if (r == 0)
                r = readCodeLengths();
            if (r == 0)
                r = readLengths(m_p, kNP, kTBits, -1);
            // Tested before r, so input that ends inside the tables ends the output early instead
            // of reporting a bad table.
            if (stopped())
                break;
            if (r != 0) {
                text = r == -1 ? "Internal 1 error in Glenvar Decompression routine"
                               : "Internal 2 error in Glenvar Decompression routine";
                return -1989;
            }
            if (blockLeft == 0)
                continue;
        }
        --blockLeft;
        const int c = decode(m_c);
        if (c < kLiteralCodes) {
            if (!put(c))
                return 0;
            continue;
        }
        if (c == kEndCode)
            break;
        // Code 256 is length 3 and code 509 is length 256.
        const int length = c - (kMaxMatch - kMinMatch);
        const int j = decode(m_p);
        // The symbol gives the number of significant bits, and the bits below the top one follow.
        // For j = 5 the distance is 16 plus 4 bits, 16 to 31. Distance 0 means the byte just
        // written.
        const int distance = j == 0 ? 0 : static_cast<int>((1u << (j - 1)) + getBits(j - 1));
        int from = m_at - distance - 1;
        // Distances reach 16383 whatever the level, so a 1024-byte window may need several turns.
        while (from < 0)
            from += m_size;
        // Copied byte by byte because source and target may overlap: distance 0 with length 5
        // repeats the last byte five times.
        for (int k = 0; k < length; ++k) {
            if (!put(m_window[static_cast<std::size_t>(from)]))
                return 0;
            if (++from == m_size)
                from = 0;
        }
    }
    // Writes the part of the window that put has not yet passed on, also when the input ended
    // early.
    if (m_at > 0)
        m_out.WriteBuffer(m_window.get(), static_cast<unsigned>(m_at));
    return 0;
}

} // namespace

ALGlDecompressor::ALGlDecompressor(short level)
    : ALDecompressor(AL_COMPRESSION_GLENVAR, "Glenvar")
    , m_level(level)
{
}

ALDecompressor *ALGlDecompressor::Clone(int type) const
{
    if (type != AL_COMPRESSION_ANY && type != AL_COMPRESSION_GLENVAR)
        return nullptr;
    return new (std::nothrow) ALGlDecompressor(m_level);
}

int ALGlDecompressor::WriteEngineData(ALStorage *out)
{
    out->WriteGlShort(2);
    out->WriteGlShort(m_level);
    return out->m_status;
}

// The stored length is read only to step past it. The level is taken as it comes, and Decompress
// checks its range.
int ALGlDecompressor::ReadEngineData(ALStorage *in)
{
    short ignored = 0;
    in->ReadGlShort(ignored);
    in->ReadGlShort(m_level);
    return in->m_status;
}

int ALGlDecompressor::Decompress(ALStorage &in, ALStorage &out, long compressedLength, long)
{
    ALOpenFiles files(in, out);
    if (TakeStorageError(in, out))
        return m_status;
    // Must come before the Decoder is built, as the level sets the window's shift: level 4 gives 1
    // << 14, or 16384 bytes.
    if (m_level < -1 || m_level > 4)
        return m_status.SetError(-1990, kLevelText, static_cast<int>(m_level));
    out.InitCrc32(0xFFFFFFFFu);
    if (m_level == -1) {
        unsigned char chunk[4096];
        long left = compressedLength;
        // A negative length copies until a read returns nothing; 0 copies nothing.
        while (left != 0) {
            const unsigned want = left < 0 ? static_cast<unsigned>(sizeof chunk)
                                           : static_cast<unsigned>(std::min<long>(left, sizeof chunk));
            const unsigned n = in.ReadBuffer(chunk, want);
            if (n == 0 || out.WriteBuffer(chunk, n) != n)
                break;
            if (left > 0)
                left -= static_cast<long>(n);
        }
        TakeStorageError(in, out);
        return m_status;
    }
    Decoder decoder(in, out, m_level + 10, compressedLength);
    if (!decoder.allocate())
        return m_status.SetError(-1999, "Memory allocation failure in expansion startup");
    const char *text = nullptr;
    if (const int r = decoder.run(text); r < 0)
        return m_status.SetError(r, "%s", text);
    TakeStorageError(in, out);
    return m_status;
}

// Level -2 selects 4. The result is null when memory runs out.
ALGlDecompressor *newALGlDecompressor(short level)
{
    return new (std::nothrow) ALGlDecompressor(level == -2 ? 4 : level);
}
