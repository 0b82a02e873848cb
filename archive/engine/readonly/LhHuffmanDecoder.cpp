/*
 * Decodes LZ77 data, coded with static Huffman tables or with ARJ's plain variable-width fields,
 * into a circular 64 KB window. Bits supplies the bit stream, Table turns code lengths into a
 * decoder, and State joins them with the window and its write index. Each decoding loop reads a
 * literal or a match, sends it through put or copy, and ends in finish, which hands over what is
 * still in the window. The tables must be read in stream order, because the character lengths are
 * coded with the table read before them.
 */
#include "archive/engine/readonly/LhHuffmanDecoder.h"

#include "archive/engine/ALStorage.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kCharCodes = 510; // 0-255 literals, 256-509 match lengths 3..256
constexpr int kLengthCodes = 19; // the code of the code lengths
constexpr int kMaxCodes = 512;
constexpr unsigned kWindow = 1u << 16; // holds every dictionary of the family
constexpr unsigned kMask = kWindow - 1;
constexpr std::size_t kChunk = 65536;

// Bits most significant first from the packed bytes; zeros after them.
struct Bits
{
    Bits(ALStorage &s, long packed)
        : in(s)
        , left(packed)
        , chunk(new unsigned char[kChunk])
    {
    }

    unsigned nextByte()
    {
        if (pos == end) {
            if (left <= 0) {
                // Past the member's data the bits read as zeros, as far as
                // the bit buffer reads ahead; a stream that goes on decoding
                // beyond that (damaged, or a member that claims more than it
                // holds) is the member's damage.
                if (++padding > kReadAhead)
                    overrun = true;
                return 0;
            }
            const unsigned want = static_cast<unsigned>(std::min<long>(left, static_cast<long>(kChunk)));
            const unsigned got = in.ReadBuffer(chunk.get(), want);
            if (got == 0) {
                left = 0;
                failed = in.m_status < 0;
                return 0;
            }
            left -= got;
            pos = 0;
            end = got;
        }
        return chunk[pos++];
    }
    void fill()
    {
        // Whole bytes at once while the chunk has eight: the bits past them
        // are the next byte's own, so taking them again later changes nothing.
        if (end - pos >= 8 && count <= 56) {
            pf::u64 v;
            std::memcpy(&v, chunk.get() + pos, sizeof v);
            v = __builtin_bswap64(v);
            // The swap above puts the first byte in the top bits, as a little-endian host needs.
            // With 13 bits held, 6 of the 8 bytes count as taken and count becomes 61; the 3 bits
            // below belong to the seventh byte.
            const int bytes = (64 - count) >> 3;
            buffer |= v >> count;
            pos += static_cast<std::size_t>(bytes);
            count += bytes * 8;
            return;
        }
        while (count <= 56) {
            buffer |= static_cast<pf::u64>(nextByte()) << (56 - count);
            count += 8;
        }
    }
    // 1 <= n <= 16
    unsigned peek(int n)
    {
        if (count < n)
            fill();
        return static_cast<unsigned>(buffer >> (64 - n));
    }
    void skip(int n)
    {
        buffer <<= n;
        count -= n;
    }
    unsigned get(int n)
    {
        // A width of zero must not reach peek, where the shift by 64 would be undefined. The
        // decoders do ask for it when a length or distance has no extra bits.
        if (n <= 0)
            return 0;
        const unsigned v = peek(n);
        skip(n);
        return v;
    }

    ALStorage &in;
    long left;
    std::unique_ptr<unsigned char[]> chunk;
    std::size_t pos = 0;
    std::size_t end = 0;
    // The next bit of the stream is the top bit, and count tells how many bits from there are
    // valid. Bits below may already be set, but they equal the bytes still to come.
    pf::u64 buffer = 0;
    int count = 0;
    bool failed = false;
    static constexpr int kReadAhead = 16;
    int padding = 0; // zero bytes handed out past the data
    bool overrun = false; // more of them than the read-ahead takes
};

// A canonical Huffman code as the family assigns it: shorter codes first,
// symbols of one length in their order. Codes up to `bits` long are found
// in one look-up, longer ones by counting.
struct Table
{
    explicit Table(int primaryBits)
        : bits(primaryBits)
        , primary(std::size_t(1) << primaryBits)
    {
    }

    void setSingle(int symbol) { single = symbol; }

    bool build(const unsigned char *lengths, int n)
    {
        single = -1;
        std::memset(counts, 0, sizeof counts);
        for (int i = 0; i < n; ++i) {
            if (lengths[i] > 16)
                return false;
            ++counts[lengths[i]];
        }
        counts[0] = 0;
        pf::u32 space = 0;
        // Each code of length l takes 2^(16 - l) of the 65536 patterns of 16 bits. Lengths 1, 2, 2
        // give 32768 + 16384 + 16384 = 65536 and pass; any other sum is refused, which is why
        // decode finds a code for every input.
        for (int l = 1; l <= 16; ++l)
            space += static_cast<pf::u32>(counts[l]) << (16 - l);
        if (space != 0x10000)
            return false;
        int offsets[18] = {};
        for (int l = 1; l <= 16; ++l)
            offsets[l + 1] = offsets[l] + counts[l];
        for (int i = 0; i < n; ++i)
            if (lengths[i])
                sorted[offsets[lengths[i]]++] = static_cast<unsigned short>(i);
        std::fill(primary.begin(), primary.end(), 0u);
        unsigned code = 0;
        int index = 0;
        for (int l = 1; l <= 16; ++l) {
            for (int k = 0; k < counts[l]; ++k, ++code) {
                const unsigned symbol = sorted[index++];
                if (l > bits)
                    continue;
                // A short code owns every index that begins with it: with bits = 8, code 10 of
                // length 2 fills entries 128 to 191. Entries left at 0 send decode to the longer
                // codes.
                const unsigned start = code << (bits - l);
                const unsigned span = 1u << (bits - l);
                for (unsigned j = 0; j < span; ++j)
                    primary[start + j] = (static_cast<pf::u32>(l) << 16) | symbol;
            }
            code <<= 1;
        }
        return true;
    }

    int decode(Bits &b) const
    {
        if (single >= 0)
            return single;
        const unsigned v = b.peek(16);
        const pf::u32 e = primary[v >> (16 - bits)];
        if (e >> 16) {
            b.skip(static_cast<int>(e >> 16));
            return static_cast<int>(e & 0xFFFF);
        }
        // Here first is the lowest code of length l and index its place in sorted. With lengths 1,
        // 2, 2 and input 11, length 1 fails as 1 - 0 is not below 1; then first is 2, and 3 - 2 =
        // 1 picks sorted[1 + 1], symbol 2.
        int code = 0, first = 0, index = 0;
        for (int l = 1; l <= 16; ++l) {
            code |= static_cast<int>((v >> (16 - l)) & 1u);
            const int n = counts[l];
            if (code - first < n) {
                b.skip(l);
                return sorted[index + code - first];
            }
            index += n;
            first = (first + n) << 1;
            code <<= 1;
        }
        return 0; // not reached: the code space is full
    }

    int bits;
    std::vector<pf::u32> primary;
    int counts[17] = {};
    unsigned short sorted[kMaxCodes] = {};
    int single = -1;
};

} // namespace

// The window starts zeroed, so a match that reaches back before the first output byte copies
// zeros.
struct LhHuffmanDecoder::State
{
    State(ALStorage &in, long packed)
        : bits(in, packed)
        , window(new unsigned char[kWindow]())
    {
    }

    // The lengths of the code-length code or of the position code.
    bool readLengthLengths(Table &t, int nn, int nbit, int special)
    {
        unsigned char lengths[32] = {}; // room for every count these formats use
        const int n = static_cast<int>(bits.get(nbit));
        if (n == 0) {
            const int c = static_cast<int>(bits.get(nbit));
            if (c >= nn)
                return false;
            t.setSingle(c);
            return true;
        }
        if (n > nn || nn > 32)
            return false;
        constexpr int room = static_cast<int>(sizeof lengths);
        int i = 0;
        while (i < n && i < room) {
            int c = static_cast<int>(bits.peek(3));
            // Lengths 0 to 6 take three bits. From 7 on, each further 1 bit adds one and a 0 ends
            // the run: 11110 is length 8 and takes 8 - 3 = 5 bits.
            if (c == 7) {
                const unsigned v = bits.peek(16);
                for (unsigned mask = 1u << 12; mask & v; mask >>= 1) {
                    if (++c > 16)
                        return false;
                }
            }
            bits.skip(c < 7 ? 3 : c - 3);
            lengths[i++] = static_cast<unsigned char>(c);
            // After the third length, two bits tell how many further lengths are zero. The
            // position code passes -1, which i never equals.
            if (i == special) // the lengths are zero already
                i = std::min(i + static_cast<int>(bits.get(2)), nn);
        }
        return t.build(lengths, nn);
    }

    bool readCharLengths()
    {
        unsigned char lengths[kCharCodes] = {};
        const int n = static_cast<int>(bits.get(9));
        if (n == 0) {
            const int c = static_cast<int>(bits.get(9));
            if (c >= kCharCodes)
                return false;
            chars.setSingle(c);
            return true;
        }
        if (n > kCharCodes)
            return false;
        int i = 0;
        // Symbol 0 stands for one zero length, 1 for 3 to 18 of them, 2 for 20 to 531, and a
        // higher symbol for the length symbol - 2, at most 16. A run may pass n but not the end of
        // the table.
        while (i < n) {
            int c = lengthCode.decode(bits);
            if (c <= 2) {
                if (c == 0)
                    c = 1;
                else if (c == 1)
                    c = static_cast<int>(bits.get(4)) + 3;
                else
                    c = static_cast<int>(bits.get(9)) + 20;
                if (i + c > kCharCodes)
                    return false;
                while (c-- > 0)
                    lengths[i++] = 0;
            } else {
                lengths[i++] = static_cast<unsigned char>(c - 2);
            }
        }
        return chars.build(lengths, kCharCodes);
    }

    // The window goes to the sink only when full, and its bytes stay as history for later matches.
    // The sink must be done with the pointer when it returns, since the same memory is overwritten
    // next.
    bool put(unsigned char c, const Sink &sink)
    {
        window[w++] = c;
        if (w == kWindow) {
            w = 0;
            return sink(window.get(), kWindow);
        }
        return true;
    }

    bool copy(unsigned distance, unsigned length, const Sink &sink)
    {
        // Distance 0 means the byte written last, hence the - 1; distance 0 with length 5 repeats
        // that byte five times. The unsigned difference may wrap below zero, and the mask brings
        // it back into the window.
        unsigned from = (w - distance - 1) & kMask;
        unsigned char *const win = window.get();
        while (length > 0) {
            // Byte by byte up to the window's end: a match may overlap itself.
            const unsigned n = std::min(length, kWindow - w);
            for (unsigned i = 0; i < n; ++i)
                win[w + i] = win[(from + i) & kMask];
            w += n;
            from = (from + n) & kMask;
            length -= n;
            if (w == kWindow) {
                w = 0;
                if (!sink(win, kWindow))
                    return false;
            }
        }
        return true;
    }

    Result finish(const Sink &sink)
    {
        // A read error outranks the rest, because the zeros that followed it may have been decoded
        // as data.
        if (bits.failed)
            return ReadError;
        if (w > 0 && !sink(window.get(), w))
            return SinkRefused;
        w = 0;
        return Done;
    }

    Bits bits;
    std::unique_ptr<unsigned char[]> window;
    unsigned w = 0;
    Table chars { 12 };
    Table lengthCode { 8 };
    Table positions { 8 };
};

LhHuffmanDecoder::LhHuffmanDecoder(ALStorage &in, long packed)
    : d(new State(in, packed))
{
}

LhHuffmanDecoder::~LhHuffmanDecoder() = default;

LhHuffmanDecoder::Result LhHuffmanDecoder::decodeHuffman(
    const LhParameters &p, pf::u64 original, const Sink &sink)
{
    Bits &b = d->bits;
    unsigned blockLeft = 0;
    for (pf::u64 done = 0; done < original;) {
        if (blockLeft == 0) {
            blockLeft = b.get(16);
            if (!d->readLengthLengths(d->lengthCode, kLengthCodes, 5, 3) || !d->readCharLengths()
                || !d->readLengthLengths(d->positions, p.positionCodes, p.positionBits, -1))
                return b.failed ? ReadError : BadTable;
        }
        // A stored count of 0 means 65536 symbols: the decrement turns it into 65535 still to come
        // after this one.
        blockLeft = (blockLeft - 1) & 0xFFFF;
        const int c = d->chars.decode(b);
        if (b.failed)
            return ReadError;
        if (b.overrun)
            return BadTable;
        if (c < 256) {
            if (!d->put(static_cast<unsigned char>(c), sink))
                return SinkRefused;
            ++done;
            continue;
        }
        const unsigned length
            = static_cast<unsigned>(std::min<pf::u64>(static_cast<unsigned>(c - 253), original - done));
        unsigned distance = static_cast<unsigned>(d->positions.decode(b));
        // A symbol s above 0 gives the top bit of the distance, and s - 1 further bits follow:
        // symbol 5 means 16 plus four bits, so 16 to 31.
        if (distance != 0)
            distance = (1u << (distance - 1)) + b.get(static_cast<int>(distance) - 1);
        if (!d->copy(distance, length, sink))
            return SinkRefused;
        done += length;
        if (b.failed)
            return ReadError;
    }
    return d->finish(sink);
}

LhHuffmanDecoder::Result LhHuffmanDecoder::decodeArjFast(pf::u64 original, const Sink &sink)
{
    Bits &b = d->bits;
    for (pf::u64 done = 0; done < original;) {
        if (b.failed)
            return ReadError;
        if (b.overrun)
            return BadTable;
        int width = 0;
        // Up to seven 1 bits choose the width of the field, and the seventh needs no closing 0.
        // Bits 110 01 give width 2 and value 3 + 1 = 4, a match of 6 bytes; width 0 gives value 0,
        // a literal.
        while (width < 7 && b.get(1))
            ++width;
        const unsigned value = (1u << width) - 1 + b.get(width);
        if (value == 0) {
            if (!d->put(static_cast<unsigned char>(b.get(8)), sink))
                return SinkRefused;
            ++done;
            continue;
        }
        const unsigned length = static_cast<unsigned>(std::min<pf::u64>(value + 2, original - done));
        // The distance works alike with widths 9 to 13, each range starting where the one before
        // ends: width 9 covers 0 to 511, width 10 covers 512 to 1535.
        width = 9;
        while (width < 13 && b.get(1))
            ++width;
        const unsigned distance = (1u << width) - (1u << 9) + b.get(width);
        if (!d->copy(distance, length, sink))
            return SinkRefused;
        done += length;
        if (b.failed)
            return ReadError;
    }
    return d->finish(sink);
}
