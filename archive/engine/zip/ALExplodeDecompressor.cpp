/*
 * Unpacks the ZIP implode method: literals and matches coded with two or three Shannon-Fano trees.
 * Decompress opens the storages and sets the limits; Explode then reads the trees, builds the
 * tables and picks the loop for the dictionary size and tree count. The loop draws symbols with
 * decode and take, which refill through need, and writes with putByte. The output storage's buffer
 * doubles as the sliding window, so nothing else may flush or resize it while the loop runs. Zero
 * bits stand in for missing input, and overrun tells them from real ones.
 */
#include "archive/engine/zip/ALExplodeDecompressor.h"

#include "archive/engine/ALOpenFiles.h"
#include "archive/engine/ALStorage.h"
#include "archive/engine/zip/ALPkDecompressor.h"
#include "archive/engine/zip/ZipLogging.h"

#include <algorithm>
#include <iterator>
#include <new>

namespace {

constexpr unsigned kWindowBuffer = 32768;
constexpr int kMaxCodeBits = 16;
// Above this compressed size the distance table gets one more root bit.
constexpr long kLargeMember = 200000;

// The stream delivers the first bit of a code lowest, so table indexes need the code turned round:
// 110 of length 3 becomes 011.
unsigned reverseBits(unsigned code, int length)
{
    unsigned r = 0;
    for (int i = 0; i < length; ++i) {
        r = (r << 1) | (code & 1);
        code >>= 1;
    }
    return r;
}

} // namespace

ALExplodeDecompressor::ALExplodeDecompressor(ALCompressionType type)
    : ALDecompressor(type, "Implode")
{
    // The offset within the implode types carries two flags: bit 0 chooses the 8 KB dictionary,
    // bit 1 a tree for literals.
    if (type >= AL_COMPRESSION_ZIP_IMPLODE && type <= AL_COMPRESSION_ZIP_IMPLODE_LAST)
        m_option = type - AL_COMPRESSION_ZIP_IMPLODE;
}

ALExplodeDecompressor::~ALExplodeDecompressor() = default;

ALDecompressor *ALExplodeDecompressor::Clone(int type) const
{
    if (type >= AL_COMPRESSION_ZIP_IMPLODE && type <= AL_COMPRESSION_ZIP_IMPLODE_LAST)
        return new (std::nothrow) ALExplodeDecompressor(static_cast<ALCompressionType>(type));
    ALPkDecompressor pk(AL_COMPRESSION_ZIP_DEFLATE);
    return pk.Clone(type);
}

int ALExplodeDecompressor::Decompress(
    ALStorage &in, ALStorage &out, long compressedLength, long uncompressedLength)
{
    // The output buffer is the sliding window.
    if (out.IsOpen() && out.writeIndex() > 0)
        out.FlushBuffer();
    out.ExpandBufferSize(kWindowBuffer);
    {
        ALOpenFiles guard(in, out);
        if (TakeStorageError(in, out))
            return m_status.GetStatusCode();
        m_input = &in;
        m_output = &out;
        // -1 reads to the end of the input; any other negative count is none.
        m_compressedSize = compressedLength < -1 ? 0 : compressedLength;
        m_uncompressedSize = uncompressedLength;
        out.InitCrc32(0xFFFFFFFFu);
        // The code is only logged. The returned status comes from the storages, which are asked
        // once more after the guard's scope has ended.
        const int rc = Explode();
        if (rc != 0)
            qCDebug(lcArchiveZip) << "imploded data of" << out.m_name.GetSafeName() << "end early, code"
                                  << rc;
        m_literals = {};
        m_lengths = {};
        m_distances = {};
        m_input = nullptr;
        m_output = nullptr;
        m_compressedSize = -1;
        m_uncompressedSize = -1;
    }
    TakeStorageError(in, out);
    return m_status.GetStatusCode();
}

void ALExplodeDecompressor::need(int bits)
{
    // Past the member's end the decoder sees zero bits; overrun() tells.
    while (m_bitCount < bits) {
        int c = -1;
        // Bytes past the compressed size are not this member's, so the budget stops before them; a
        // negative size sets no budget.
        const bool inBudget = m_compressedSize < 0 || m_bytesRead < static_cast<pf::u64>(m_compressedSize);
        if (!m_inputEnded && inBudget) {
            c = m_input->ReadChar();
            if (c < 0)
                m_inputEnded = true;
        }
        if (c >= 0)
            ++m_bytesRead;
        else
            c = 0;
        m_bitBuffer |= static_cast<pf::u64>(c) << m_bitCount;
        m_bitCount += 8;
    }
}

unsigned ALExplodeDecompressor::take(int bits)
{
    need(bits);
    const unsigned v = static_cast<unsigned>(m_bitBuffer & ((1u << bits) - 1));
    m_bitBuffer >>= bits;
    m_bitCount -= bits;
    m_bitsUsed += static_cast<pf::u64>(bits);
    return v;
}

bool ALExplodeDecompressor::overrun() const
{
    // Bits that were only looked at do not count: after 3 real bytes, 24 used bits are fine and
    // the 25th is an overrun.
    return m_bitsUsed > m_bytesRead * 8;
}

bool ALExplodeDecompressor::decode(const HuftTable &table, unsigned &symbol)
{
    // The method stores every code with its bits inverted.
    need(kMaxCodeBits);
    // The index is the next rootBits bits, inverted. A link entry (kind 1) leads to a second table
    // for the rest of the code; the 16 bits fetched above cover both parts.
    const unsigned rootMask = (1u << table.rootBits) - 1;
    const Huft *e = &table.entries[~static_cast<unsigned>(m_bitBuffer) & rootMask];
    if (e->kind == 1) {
        const unsigned base = e->value;
        const int subBits = e->bits;
        take(table.rootBits);
        const unsigned index = ~static_cast<unsigned>(m_bitBuffer) & ((1u << subBits) - 1);
        e = &table.entries[base + index];
    }
    if (e->kind != 0)
        return false;
    take(e->bits);
    symbol = e->value;
    return true;
}

int ALExplodeDecompressor::Get_Tree(unsigned *lengths, unsigned count)
{
    // Each byte after this count packs a repeat count and a code length, both less one: 0x35 means
    // 4 codes of length 6. The repeats must add up to count exactly, and lengths come out as 1 to
    // 16, never 0.
    const unsigned bytes = take(8) + 1;
    unsigned k = 0;
    for (unsigned i = 0; i < bytes; ++i) {
        const unsigned b = take(8);
        const unsigned n = (b >> 4) + 1;
        const unsigned length = (b & 0x0F) + 1;
        if (k + n > count)
            return 4;
        for (unsigned j = 0; j < n; ++j)
            lengths[k++] = length;
    }
    return k == count ? 0 : 4;
}

// Returns 0 for a complete code, 1 for an incomplete one, 2 for impossible lengths and 3 when
// memory runs out; Explode accepts only 0.
int ALExplodeDecompressor::Huft_Build(const unsigned *lengths, unsigned count, int rootBits, HuftTable &table)
{
    unsigned counts[kMaxCodeBits + 1] = {};
    for (unsigned i = 0; i < count; ++i) {
        if (lengths[i] > kMaxCodeBits)
            return 2;
        ++counts[lengths[i]];
    }
    counts[0] = 0;
    // left counts the codes still free at each length. Lengths 1, 2, 2 give 2 - 1 = 1, then 2 - 2
    // = 0, a complete code; below 0 there are more codes than patterns.
    long left = 1;
    for (int len = 1; len <= kMaxCodeBits; ++len) {
        left <<= 1;
        left -= counts[len];
        if (left < 0)
            return 2;
    }
    const bool incomplete = left > 0;

    // Canonical codes: shorter first, in symbol order within a length. The
    // method's Shannon-Fano codes are these with every bit inverted.
    unsigned next[kMaxCodeBits + 2] = {};
    unsigned code = 0;
    for (int len = 1; len <= kMaxCodeBits; ++len) {
        code = (code + counts[len - 1]) << 1;
        next[len] = code;
    }

    try {
        const unsigned rootSize = 1u << rootBits;
        table.rootBits = rootBits;
        table.entries.assign(rootSize, Huft {});
        std::vector<pf::u8> subMax(rootSize, 0);
        std::vector<unsigned> codes(count, 0);
        unsigned probe[kMaxCodeBits + 2];
        std::copy(std::begin(next), std::end(next), std::begin(probe));
        // The first pass assigns the codes and finds how many bits the longest code at each root
        // index has beyond the root. The second makes subtables of that size, and the third fills
        // all entries.
        for (unsigned s = 0; s < count; ++s) {
            const int len = static_cast<int>(lengths[s]);
            if (len == 0)
                continue;
            codes[s] = reverseBits(probe[len]++, len);
            if (len > rootBits) {
                pf::u8 &m = subMax[codes[s] & (rootSize - 1)];
                m = std::max<pf::u8>(m, static_cast<pf::u8>(len - rootBits));
            }
        }
        for (unsigned r = 0; r < rootSize; ++r) {
            if (!subMax[r])
                continue;
            Huft &link = table.entries[r];
            // The fields are set before the resize, which may move the entries and leave this
            // reference dangling.
            link.kind = 1;
            link.bits = subMax[r];
            link.value = static_cast<pf::u16>(table.entries.size());
            table.entries.resize(table.entries.size() + (std::size_t { 1 } << subMax[r]), Huft {});
        }
        for (unsigned s = 0; s < count; ++s) {
            const int len = static_cast<int>(lengths[s]);
            if (len == 0)
                continue;
            const unsigned r = codes[s];
            if (len <= rootBits) {
                // The bits above a code are whatever follows it, so each entry whose low bits
                // match gets the symbol: with 7 root bits, a code of 3 bits fills 16 entries, 8
                // apart.
                for (unsigned i = r; i < rootSize; i += 1u << len)
                    table.entries[i] = Huft { 0, static_cast<pf::u8>(len), static_cast<pf::u16>(s) };
            } else {
                const Huft link = table.entries[r & (rootSize - 1)];
                const int subLen = len - rootBits;
                const unsigned subSize = 1u << link.bits;
                for (unsigned i = r >> rootBits; i < subSize; i += 1u << subLen)
                    table.entries[link.value + i]
                        = Huft { 0, static_cast<pf::u8>(subLen), static_cast<pf::u16>(s) };
            }
        }
    } catch (const std::bad_alloc &) {
        table = {};
        return 3;
    }
    return incomplete ? 1 : 0;
}

// Flushes only when the window is full and a further byte arrives. explodeLoop counts on
// FlushBuffer to restart the index at 0 and leave the old bytes in place, since they are its
// history.
bool ALExplodeDecompressor::putByte(pf::u8 byte)
{
    ALStorage &out = *m_output;
    if (out.writeIndex() >= m_window) {
        out.setWriteIndex(m_window);
        if (out.FlushBuffer() < 0)
            return false;
    }
    out.buffer()[out.writeIndex()] = byte;
    out.setWriteIndex(out.writeIndex() + 1);
    ++m_produced;
    return true;
}

// Returns 0 at the full size or when a flush fails, 1 for a code without a symbol and 5 when the
// input ran out.
template <bool literalTree, int lowBits> int ALExplodeDecompressor::explodeLoop()
{
    constexpr unsigned minMatch = literalTree ? 3 : 2;
    const pf::u64 size = m_uncompressedSize < 0 ? ~pf::u64 { 0 } : static_cast<pf::u64>(m_uncompressedSize);
    while (m_produced < size) {
        if (take(1)) {
            unsigned literal = 0;
            if constexpr (literalTree) {
                if (!decode(m_literals, literal))
                    return 1;
            } else {
                literal = take(8);
            }
            if (overrun())
                return 5;
            if (!putByte(static_cast<pf::u8>(literal)))
                return 0;
            continue;
        }
        unsigned distance = take(lowBits);
        unsigned high = 0;
        if (!decode(m_distances, high))
            return 1;
        // The low bits come plain and the high six from the tree. With 6 low bits, low 5 and high
        // 2 give 2 * 64 + 5 + 1 = 134; the largest distance is 4096, or 8192 with 7 low bits.
        distance = ((high << lowBits) | distance) + 1;
        unsigned length = 0;
        if (!decode(m_lengths, length))
            return 1;
        // 63 is an escape that eight more bits extend, so with a literal tree the longest match is
        // 63 + 255 + 3 = 321 bytes.
        if (length == 63)
            length += take(8);
        length += minMatch;
        if (overrun())
            return 5;

        ALStorage &out = *m_output;
        // One byte at a time, because a match may overlap its own output. A negative index wraps
        // to the end of the window, where the bytes of the round before still lie.
        for (unsigned i = 0; i < length && m_produced < size; ++i) {
            pf::u8 byte = 0; // before the start of the output
            if (distance <= m_produced) {
                int from = out.writeIndex() - static_cast<int>(distance);
                if (from < 0)
                    from += m_window;
                byte = out.buffer()[from];
            }
            if (!putByte(byte))
                return 0;
        }
    }
    return 0;
}

int ALExplodeDecompressor::Explode_Lit8()
{
    return explodeLoop<true, 7>();
}
int ALExplodeDecompressor::Explode_Lit4()
{
    return explodeLoop<true, 6>();
}
int ALExplodeDecompressor::Explode_Nolit8()
{
    return explodeLoop<false, 7>();
}
int ALExplodeDecompressor::Explode_Nolit4()
{
    return explodeLoop<false, 6>();
}

int ALExplodeDecompressor::Explode()
{
    ALStorage &out = *m_output;
    m_input->ResetBytesCounter();
    m_bitBuffer = 0;
    m_bitCount = 0;
    m_bytesRead = 0;
    m_bitsUsed = 0;
    m_inputEnded = false;
    m_produced = 0;

    // The window must start empty, so that m_produced and the write index begin together at 0.
    if (out.writeIndex() > 0)
        out.FlushBuffer();
    m_window = static_cast<int>(out.GetBufferSize());
    const int dictionary = (m_option & 1) ? 8192 : 4096;
    if (!out.buffer() || m_window < dictionary) {
        qCWarning(lcArchiveZip) << "no window for an imploded member";
        return 3;
    }

    const bool threeTrees = (m_option & 2) != 0;
    unsigned lengths[256];
    if (threeTrees) {
        // The trees come in a fixed order: literals if present, lengths, distances. overrun is
        // tested after each, since zero padding would read as valid length bytes.
        if (Get_Tree(lengths, 256) != 0 || overrun())
            return 4;
        if (Huft_Build(lengths, 256, 9, m_literals) != 0)
            return 4;
    }
    if (Get_Tree(lengths, 64) != 0 || overrun())
        return 4;
    if (Huft_Build(lengths, 64, 7, m_lengths) != 0)
        return 4;
    if (Get_Tree(lengths, 64) != 0 || overrun())
        return 4;
    const int distanceBits = (m_compressedSize >= 0 && m_compressedSize <= kLargeMember) ? 7 : 8;
    if (Huft_Build(lengths, 64, distanceBits, m_distances) != 0)
        return 4;

    int rc;
    switch (m_option & 3) {
    case 3:
        rc = Explode_Lit8();
        break;
    case 2:
        rc = Explode_Lit4();
        break;
    case 1:
        rc = Explode_Nolit8();
        break;
    default:
        rc = Explode_Nolit4();
        break;
    }
    // This also runs after an error, so the bytes decoded before it still reach the output.
    if (out.writeIndex() > 0)
        out.FlushBuffer();
    return rc;
}
