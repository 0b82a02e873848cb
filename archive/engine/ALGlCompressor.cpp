/*
 * Compresses one storage into another by a sliding-window match search followed by Huffman coding
 * in blocks, or copies the bytes when the level is -1 or the coded output would not be smaller.
 * Compress makes a Coder, whose run() reads bytes into a circular window and puts literals and
 * matches into a code buffer, counting frequencies. When that buffer is full or the input has
 * ended, sendBlock builds codes from the counts and writes them ahead of the buffered data.
 * Falling back to a copy sets m_level to -1, so WriteEngineData has the final level only after
 * Compress.
 */
#include "archive/engine/ALGlCompressor.h"

#include "archive/engine/ALGlenvar_p.h"
#include "archive/engine/ALOpenFiles.h"
#include "archive/engine/ALStorage.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

using namespace glenvar;

namespace {

constexpr char kLevelText[]
    = "Incorrect compression level parameter passed to compressor.  Compression level = %d";
constexpr unsigned kCodeBufferSize = 8192;
// A group is one flag byte and up to eight codes of at most 3 bytes, 25 bytes in all. The limit is
// looked at only between groups, so a group begun at 8161 ends by 8186, inside the 8192 bytes of
// the buffer.
constexpr unsigned kBlockLimit = 8162;
// Bounds the chain walk for one position; in a long run of one byte nearly all positions share a
// chain.
constexpr int kMaxCandidates = 128;
constexpr int kNil = -1;

// Why the coder stopped.
enum class End { Done, Expanded, Failed };

// Builds a length-limited Huffman code over n symbols from their
// frequencies. Returns the one symbol of a code with fewer than two used
// symbols (its length 0), else -1 with lengths filled.
int buildTree(int n, const unsigned *freq, std::uint8_t *lengths)
{
    std::vector<int> heap;
    heap.reserve(static_cast<std::size_t>(n) + 1);
    // Nodes 0 to n - 1 are the symbols, n and up the joined nodes. At most n - 1 joins are made,
    // so 2n entries are enough.
    std::vector<unsigned long> f(static_cast<std::size_t>(2 * n));
    std::vector<int> left(static_cast<std::size_t>(2 * n)), right(static_cast<std::size_t>(2 * n));
    std::memset(lengths, 0, static_cast<std::size_t>(n));
    // Entry 0 is a placeholder: counting from 1 puts the children of i at 2i and 2i + 1.
    heap.push_back(0); // heap[1..size]
    for (int i = 0; i < n; ++i) {
        f[static_cast<std::size_t>(i)] = freq[i];
        if (freq[i])
            heap.push_back(i);
    }
    int size = static_cast<int>(heap.size()) - 1;
    // No used symbol answers 0, just as a lone symbol 0 does. This is the case for the distances
    // of a block without matches.
    if (size < 2)
        return size == 1 ? heap[1] : 0;

    auto siftDown = [&](int i) {
        const int k = heap[static_cast<std::size_t>(i)];
        int j;
        while ((j = 2 * i) <= size) {
            if (j < size
                && f[static_cast<std::size_t>(heap[static_cast<std::size_t>(j + 1)])]
                    < f[static_cast<std::size_t>(heap[static_cast<std::size_t>(j)])])
                ++j;
            if (f[static_cast<std::size_t>(k)]
                <= f[static_cast<std::size_t>(heap[static_cast<std::size_t>(j)])])
                break;
            heap[static_cast<std::size_t>(i)] = heap[static_cast<std::size_t>(j)];
            i = j;
        }
        heap[static_cast<std::size_t>(i)] = k;
    };
    for (int i = size / 2; i >= 1; --i)
        siftDown(i);

    std::vector<int> order; // real symbols as they leave the heap
    order.reserve(static_cast<std::size_t>(n));
    int node = n;
    while (size > 1) {
        const int i = heap[1];
        if (i < n)
            order.push_back(i);
        heap[1] = heap[static_cast<std::size_t>(size--)];
        siftDown(1);
        const int j = heap[1];
        if (j < n)
            order.push_back(j);
        const int k = node++;
        f[static_cast<std::size_t>(k)] = f[static_cast<std::size_t>(i)] + f[static_cast<std::size_t>(j)];
        left[static_cast<std::size_t>(k)] = i;
        right[static_cast<std::size_t>(k)] = j;
        // The joined node overwrites j, so the heap shrinks by one each round. Frequencies 1, 1,
        // 2, 4 join to 2, 4 and 8 and give the depths 3, 3, 2, 1.
        heap[1] = k;
        siftDown(1);
    }
    const int root = heap[1];

    // Leaf depths, those past 16 counted as 16.
    unsigned count[kMaxCodeLength + 1] = {};
    std::vector<std::pair<int, int>> stack { { root, 0 } };
    while (!stack.empty()) {
        const auto [at, depth] = stack.back();
        stack.pop_back();
        if (at < n) {
            ++count[std::min(depth, kMaxCodeLength)];
            continue;
        }
        stack.push_back({ left[static_cast<std::size_t>(at)], depth + 1 });
        stack.push_back({ right[static_cast<std::size_t>(at)], depth + 1 });
    }
    unsigned long total = 0;
    // A leaf of depth len takes 2^(16 - len) of the 65536 shares of a full code: depths 3, 3, 2, 1
    // take 8192 + 8192 + 16384 + 32768 = 65536. Leaves cut back to 16 push the total above that.
    for (int len = kMaxCodeLength; len > 0; --len)
        total += static_cast<unsigned long>(count[len]) << (kMaxCodeLength - len);
    while (total != (1ul << kMaxCodeLength)) {
        // One leaf of depth 16 goes; a shorter leaf splits into two.
        if (count[kMaxCodeLength] == 0)
            break;
        --count[kMaxCodeLength];
        for (int len = kMaxCodeLength - 1; len > 0; --len) {
            if (count[len]) {
                // Two leaves one level deeper take the same shares as the one they replace, and
                // they make up for the leaf removed. The number of leaves stays the same and the
                // total falls by exactly one.
                --count[len];
                count[len + 1] += 2;
                break;
            }
        }
        --total;
    }
    // The symbols that left the heap first get the longest codes.
    std::size_t next = 0;
    for (int len = kMaxCodeLength; len > 0; --len)
        for (unsigned c = count[len]; c > 0; --c)
            lengths[order[next++]] = static_cast<std::uint8_t>(len);
    return -1;
}

// The number of significant bits: 0 gives 0, 1 gives 1, 6 gives 3. Used as the distance symbol, so
// codeMatch and sendBlock must both take it from here.
int bitCount(unsigned v)
{
    int n = 0;
    while (v) {
        ++n;
        v >>= 1;
    }
    return n;
}

// The state of one compression run. m_pos is the next byte to code and m_ahead the number of bytes
// read from there on, with indexes wrapping at m_size. A position joins its hash chain when it is
// coded, so bytes still ahead are in no chain.
class Coder
{
public:
    Coder(ALStorage &in, ALStorage &out, int windowBits, bool check)
        : m_in(in)
        , m_out(out)
        , m_size(1 << windowBits)
        , m_check(check)
        , m_inputSize(in.GetSize())
    {
    }

    // Must have answered true before run(), which uses the buffers without looking.
    bool allocate()
    {
        m_window.reset(new (std::nothrow) unsigned char[static_cast<std::size_t>(m_size) + kMaxMatch + 2]);
        m_head.reset(new (std::nothrow) int[4096]);
        m_next.reset(new (std::nothrow) int[static_cast<std::size_t>(m_size)]);
        m_prev.reset(new (std::nothrow) int[static_cast<std::size_t>(m_size)]);
        m_codes.reset(new (std::nothrow) unsigned char[kCodeBufferSize]);
        return m_window && m_head && m_next && m_prev && m_codes;
    }

    End run();

private:
    // Answers -1 at the end and on a read error alike, and from then on without asking the storage
    // again; run() tells the two apart by m_status.
    int readByte()
    {
        if (m_inputEnded)
            return -1;
        const int c = m_in.ReadChar();
        if (c < 0)
            m_inputEnded = true;
        return c;
    }
    void put(int index, int c)
    {
        m_window[static_cast<std::size_t>(index)] = static_cast<unsigned char>(c);
        // The first 255 bytes are repeated behind the window, so 256 bytes can be read from any
        // position without wrapping: from m_size - 1 the last one is at m_size + 254, the copy of
        // byte 254.
        if (index < kMaxMatch - 1)
            m_window[static_cast<std::size_t>(m_size + index)] = static_cast<unsigned char>(c);
    }
    int hashAt(int p) const
    {
        const unsigned char *w = m_window.get();
        const int a = w[p], b = w[p + 1], c = w[p + 2];
        // Gives 0 to 4095, the range of m_head. Bytes 0x61, 0x62, 0x63: 0x610 ^ 0x62 = 0x672, cut
        // to 0x72, then 0x720 ^ 0x63 = 0x743. Different triples can share a value, so findMatch
        // still compares the bytes.
        return ((((a << 4) ^ b) & 0xFF) << 4) ^ c;
    }
    void unlinkPosition(int p)
    {
        // A negative entry means the position is in no chain, as before its first insertion or
        // when it was coded with fewer than three bytes ahead.
        if (m_hashOf[static_cast<std::size_t>(p)] < 0)
            return;
        const int n = m_next[static_cast<std::size_t>(p)];
        const int v = m_prev[static_cast<std::size_t>(p)];
        if (v == kNil)
            m_head[m_hashOf[static_cast<std::size_t>(p)]] = n;
        else
            m_next[static_cast<std::size_t>(v)] = n;
        if (n != kNil)
            m_prev[static_cast<std::size_t>(n)] = v;
        m_hashOf[static_cast<std::size_t>(p)] = -1;
    }
    void insertPosition(int p)
    {
        // With fewer than three bytes ahead the hash would take in bytes that do not follow p in
        // the input.
        if (m_ahead < kMinMatch)
            return;
        const int h = hashAt(p);
        const int first = m_head[h];
        m_next[static_cast<std::size_t>(p)] = first;
        m_prev[static_cast<std::size_t>(p)] = kNil;
        if (first != kNil)
            m_prev[static_cast<std::size_t>(first)] = p;
        // New positions go to the head, so a chain runs from the newest to the oldest.
        m_head[h] = p;
        m_hashOf[static_cast<std::size_t>(p)] = h;
    }
    // The longest earlier match at m_pos: its length (below 3: none).
    int findMatch(int &distance) const;
    // One position coded; the window moves on by one, reading a byte.
    void advance();

    void codeLiteral(int c);
    void codeMatch(int length, int distance);
    void codeEnd();
    void startCode(bool match);
    void sendBlock();
    void writeLengths(int n, const std::uint8_t *lengths, int countBits, int special);
    void writeCodeLengths();
    void putBits(int n, unsigned value);
    bool flushBytes(bool last);

    ALStorage &m_in;
    ALStorage &m_out;
    const int m_size;
    const bool m_check;
    // The size that flushBytes measures the output against when m_check is on.
    const long m_inputSize;
    std::unique_ptr<unsigned char[]> m_window;
    std::unique_ptr<int[]> m_head;
    std::unique_ptr<int[]> m_next;
    std::unique_ptr<int[]> m_prev;
    // The chain each position is in, or -1; it spares unlinkPosition from hashing again.
    std::vector<int> m_hashOf;
    std::unique_ptr<unsigned char[]> m_codes;
    int m_pos = 0;
    int m_ahead = 0;
    bool m_inputEnded = false;

    // The block being collected.
    unsigned m_codeUsed = 0;
    // Index of the open group's flag byte; m_flagBit is the bit for its next code, 0 when a new
    // group is due.
    unsigned m_flagAt = 0;
    unsigned m_flagBit = 0;
    unsigned m_cFreq[2 * kNC] = {};
    unsigned m_pFreq[2 * kNP] = {};
    std::uint8_t m_cLen[kNC] = {};
    std::uint16_t m_cCode[kNC] = {};
    std::uint8_t m_pLen[kNP] = {};
    std::uint16_t m_pCode[kNP] = {};
    std::uint8_t m_tLen[kNT] = {};
    std::uint16_t m_tCode[kNT] = {};

    // Bits to bytes, bytes out 512 at a time.
    unsigned m_bitBuffer = 0;
    int m_bitCount = 0;
    unsigned char m_bytes[512] = {};
    unsigned m_byteCount = 0;
    long m_written = 0;
    bool m_stopped = false;
    bool m_expanded = false;
};

int Coder::findMatch(int &distance) const
{
    const unsigned char *w = m_window.get();
    // A match may not run past the bytes read so far, which matters near the end of the input.
    const int limit = std::min(kMaxMatch, m_ahead);
    int best = kMinMatch - 1;
    if (limit < kMinMatch)
        return 0;
    int candidate = m_head[hashAt(m_pos)];
    for (int tries = 0; candidate != kNil && tries < kMaxCandidates;
         ++tries, candidate = m_next[static_cast<std::size_t>(candidate)]) {
        const unsigned char *a = w + m_pos;
        const unsigned char *b = w + candidate;
        // The byte at best is tested first: a candidate that differs there cannot be longer than
        // the match in hand.
        if (b[best] != a[best] || b[0] != a[0] || b[1] != a[1] || b[2] != a[2])
            continue;
        int length = kMinMatch;
        while (length < limit && a[length] == b[length])
            ++length;
        // Only a strictly longer match replaces the one in hand, so of equal lengths the nearest
        // wins, which never needs more distance bits.
        if (length > best) {
            best = length;
            // Stored as the distance less one, across the wrap: position 5 and candidate 1022 in a
            // window of 1024 give 6, for a match 7 bytes back.
            distance = (m_pos - candidate - 1 + m_size) % m_size;
            if (best >= limit)
                break;
        }
    }
    return best >= kMinMatch ? best : 0;
}

void Coder::advance()
{
    --m_ahead;
    m_pos = (m_pos + 1) % m_size;
    // The first fill leaves a whole window ahead, so nothing is read until fewer than 256 bytes
    // remain. After that each step takes in one byte and keeps 256 ahead until the input ends.
    if (m_ahead < kMaxMatch) {
        const int c = readByte();
        if (c >= 0) {
            const int at = (m_pos + m_ahead) % m_size;
            // The new byte lands on the oldest position, which must leave its chain first;
            // otherwise a later search would follow links to data that is gone.
            unlinkPosition(at);
            put(at, c);
            ++m_ahead;
        }
    }
}

End Coder::run()
{
    m_hashOf.assign(static_cast<std::size_t>(m_size), -1);
    std::fill(m_head.get(), m_head.get() + 4096, kNil);
    m_codeUsed = 0;
    m_flagAt = 0;
    m_flagBit = 0;

    // The first window's worth at once.
    while (m_ahead < m_size) {
        const int c = readByte();
        if (c < 0)
            break;
        put(m_ahead++, c);
    }
    while (m_ahead > 0 && !m_stopped) {
        int distance = 0;
        // The search comes before the insertion, or the position would be found as a match for
        // itself.
        const int length = findMatch(distance);
        insertPosition(m_pos);
        if (length >= kMinMatch) {
            codeMatch(length, distance);
            advance();
            // Positions inside the match are inserted too, without a search, so that later matches
            // can start there.
            for (int k = 1; k < length; ++k) {
                insertPosition(m_pos);
                advance();
            }
        } else {
            codeLiteral(m_window[static_cast<std::size_t>(m_pos)]);
            advance();
        }
        if (m_in.m_status < 0 || m_out.m_status < 0)
            return End::Failed;
    }
    if (!m_stopped) {
        // Empty input comes straight here and gives a block that holds the end code alone.
        codeEnd();
        sendBlock();
        // Zeros carry the last data bits into a whole byte: with 3 bits pending, 5 complete the
        // byte and 2 are left over.
        putBits(7, 0);
        flushBytes(true);
    }
    if (m_in.m_status < 0 || m_out.m_status < 0)
        return End::Failed;
    return m_expanded ? End::Expanded : End::Done;
}

// Must run before the code's own bytes are stored, since it may send the block and start the
// buffer afresh. A full block is sent only when a group is complete.
void Coder::startCode(bool match)
{
    if (m_flagBit == 0) {
        if (m_codeUsed >= kBlockLimit) {
            sendBlock();
            m_codeUsed = 0;
        }
        m_flagAt = m_codeUsed++;
        m_codes[m_flagAt] = 0;
        m_flagBit = 0x80;
    }
    if (match)
        m_codes[m_flagAt] |= static_cast<unsigned char>(m_flagBit);
    m_flagBit >>= 1;
}

void Coder::codeLiteral(int c)
{
    startCode(false);
    m_codes[m_codeUsed++] = static_cast<unsigned char>(c);
    ++m_cFreq[c];
}

void Coder::codeMatch(int length, int distance)
{
    startCode(true);
    const int code = length + kMaxMatch - kMinMatch; // 256..509
    m_codes[m_codeUsed++] = static_cast<unsigned char>(code - kLiteralCodes);
    m_codes[m_codeUsed++] = static_cast<unsigned char>(distance >> 8);
    m_codes[m_codeUsed++] = static_cast<unsigned char>(distance & 0xFF);
    ++m_cFreq[code];
    ++m_pFreq[bitCount(static_cast<unsigned>(distance))];
}

void Coder::codeEnd()
{
    // The end code goes as a match code without distance: its byte 254
    // cannot be a length byte, which end at 253.
    startCode(true);
    m_codes[m_codeUsed++] = static_cast<unsigned char>(kEndCode - kLiteralCodes);
    ++m_cFreq[kEndCode];
}

// Adds the bits highest first: putBits(4, 5) adds 0, 1, 0, 1. After a stop it does nothing, so
// sendBlock can run to its end without checking.
void Coder::putBits(int n, unsigned value)
{
    if (m_stopped)
        return;
    for (int i = n - 1; i >= 0; --i) {
        m_bitBuffer = (m_bitBuffer << 1) | ((value >> i) & 1u);
        if (++m_bitCount == 8) {
            if (m_byteCount == sizeof m_bytes && !flushBytes(false))
                return;
            m_bytes[m_byteCount++] = static_cast<unsigned char>(m_bitBuffer);
            m_bitBuffer = 0;
            m_bitCount = 0;
        }
    }
}

bool Coder::flushBytes(bool last)
{
    if (m_stopped)
        return false;
    if (last && m_bitCount > 0) {
        m_bytes[m_byteCount++] = static_cast<unsigned char>(m_bitBuffer << (8 - m_bitCount));
        m_bitCount = 0;
    }
    // With the check on, output that reaches the input's size is not written.
    if (m_check && m_written + static_cast<long>(m_byteCount) >= m_inputSize) {
        // Earlier chunks may already be in the output, and Compress seeks back over them. For an
        // input of 1000 bytes, 512 written and 488 pending stop here; 487 pending would still go
        // out. An input of size 0 always stops here.
        m_stopped = true;
        m_expanded = true;
        return false;
    }
    if (m_byteCount && m_out.WriteBuffer(m_bytes, m_byteCount) != m_byteCount)
        m_stopped = true;
    m_written += static_cast<long>(m_byteCount);
    m_byteCount = 0;
    return !m_stopped;
}

// Writes the lengths of the two small codes, after their number without trailing zeros. special is
// the index at which a 2-bit count of skipped zeros follows; -1 is never reached and turns this
// off.
void Coder::writeLengths(int n, const std::uint8_t *lengths, int countBits, int special)
{
    while (n > 0 && lengths[n - 1] == 0)
        --n;
    putBits(countBits, static_cast<unsigned>(n));
    for (int i = 0; i < n;) {
        const int k = lengths[i++];
        // Lengths up to 6 take 3 bits; from 7 on, k - 4 ones and a zero: 7 is 1110, 9 is 111110.
        if (k <= 6)
            putBits(3, static_cast<unsigned>(k));
        else
            putBits(k - 3, (1u << (k - 3)) - 2);
        if (i == special) {
            int zeros = 0;
            while (i + zeros < n && zeros < 3 && lengths[i + zeros] == 0)
                ++zeros;
            putBits(2, static_cast<unsigned>(zeros));
            i += zeros;
        }
    }
}

// Writes the lengths of the literal and match code through the code-length code: symbol k + 2 for
// length k, and 0, 1 and 2 for runs of zeros. The runs must be split just as sendBlock counted
// them, or a symbol without a code could be used.
void Coder::writeCodeLengths()
{
    int n = kNC;
    while (n > 0 && m_cLen[n - 1] == 0)
        --n;
    putBits(kCBits, static_cast<unsigned>(n));
    for (int i = 0; i < n;) {
        const int k = m_cLen[i++];
        if (k != 0) {
            putBits(m_tLen[k + 2], m_tCode[k + 2]);
            continue;
        }
        int zeros = 1;
        while (i < n && m_cLen[i] == 0) {
            ++i;
            ++zeros;
        }
        if (zeros <= 2) {
            for (int z = 0; z < zeros; ++z)
                putBits(m_tLen[0], m_tCode[0]);
        } else if (zeros <= 18) {
            putBits(m_tLen[1], m_tCode[1]);
            putBits(4, static_cast<unsigned>(zeros - 3));
        } else if (zeros == 19) {
            // Symbol 1 covers runs of 3 to 18 and symbol 2 starts at 20, so 19 goes as one zero
            // and a run of 18 (15 + 3).
            putBits(m_tLen[0], m_tCode[0]);
            putBits(m_tLen[1], m_tCode[1]);
            putBits(4, 15);
        } else {
            putBits(m_tLen[2], m_tCode[2]);
            putBits(kCBits, static_cast<unsigned>(zeros - 20));
        }
    }
}

// Writes one block: the number of codes, the three code tables, then the codes themselves. It is
// called with at least one code buffered and leaves the counts and the buffer empty for the next
// block.
void Coder::sendBlock()
{
    const int cOne = buildTree(kNC, m_cFreq, m_cLen);
    unsigned total = 0;
    for (int i = 0; i < kNC; ++i)
        total += m_cFreq[i];
    // The buffer holds fewer than 8192 codes, so 16 bits lose nothing.
    putBits(16, total & 0xFFFF);
    // A lone symbol is named in the header and has length 0, so its occurrences add no bits; the
    // count above says how often it comes.
    if (cOne >= 0) {
        putBits(kTBits, 0);
        putBits(kTBits, 0);
        putBits(kCBits, 0);
        putBits(kCBits, static_cast<unsigned>(cOne));
        std::memset(m_cLen, 0, sizeof m_cLen);
    } else {
        canonicalCodes(kNC, m_cLen, m_cCode);
        // The code-length code, from the lengths as they will be written.
        unsigned tFreq[2 * kNT] = {};
        int n = kNC;
        while (n > 0 && m_cLen[n - 1] == 0)
            --n;
        for (int i = 0; i < n;) {
            const int k = m_cLen[i++];
            if (k != 0) {
                ++tFreq[k + 2];
                continue;
            }
            // Counts the run by the same cases as writeCodeLengths.
            int zeros = 1;
            while (i < n && m_cLen[i] == 0) {
                ++i;
                ++zeros;
            }
            if (zeros <= 2)
                tFreq[0] += static_cast<unsigned>(zeros);
            else if (zeros <= 18)
                ++tFreq[1];
            else if (zeros == 19)
                ++tFreq[0], ++tFreq[1];
            else
                ++tFreq[2];
        }
        const int tOne = buildTree(kNT, tFreq, m_tLen);
        // Happens when all the lengths to write are alike: two symbols 0 and 1 of length 1 use
        // just code-length symbol 3. It then takes no bits in writeCodeLengths.
        if (tOne >= 0) {
            putBits(kTBits, 0);
            putBits(kTBits, static_cast<unsigned>(tOne));
            std::memset(m_tLen, 0, sizeof m_tLen);
            m_tCode[tOne] = 0;
        } else {
            canonicalCodes(kNT, m_tLen, m_tCode);
            writeLengths(kNT, m_tLen, kTBits, kTSpecial);
        }
        writeCodeLengths();
    }
    const int pOne = buildTree(kNP, m_pFreq, m_pLen);
    // Also taken by a block without matches, where buildTree answers 0.
    if (pOne >= 0) {
        putBits(kTBits, 0);
        putBits(kTBits, static_cast<unsigned>(pOne));
        std::memset(m_pLen, 0, sizeof m_pLen);
    } else {
        canonicalCodes(kNP, m_pLen, m_pCode);
        writeLengths(kNP, m_pLen, kTBits, -1);
    }

    // The buffered codes.
    unsigned flags = 0;
    int left = 0;
    for (unsigned i = 0; i < m_codeUsed;) {
        if (left == 0) {
            flags = m_codes[i++];
            left = 8;
            if (i >= m_codeUsed)
                break;
        }
        const bool match = (flags & 0x80) != 0;
        flags <<= 1;
        --left;
        if (!match) {
            const int c = m_codes[i++];
            putBits(m_cLen[c], m_cCode[c]);
            continue;
        }
        const int code = m_codes[i++] + kLiteralCodes;
        putBits(m_cLen[code], m_cCode[code]);
        // The end code has no distance bytes behind it.
        if (code == kEndCode)
            continue;
        const unsigned distance = (static_cast<unsigned>(m_codes[i]) << 8) | m_codes[i + 1];
        i += 2;
        const int j = bitCount(distance);
        putBits(m_pLen[j], m_pCode[j]);
        // The symbol already says where the top bit is, so only the bits below it follow: distance
        // 6 (110) has j = 3 and sends 10. Distances 0 and 1 need no further bits.
        if (j >= 2)
            putBits(j - 1, distance & ((1u << (j - 1)) - 1));
    }
    std::memset(m_cFreq, 0, sizeof m_cFreq);
    std::memset(m_pFreq, 0, sizeof m_pFreq);
    m_codeUsed = 0;
    // Makes the next startCode open a new flag byte.
    m_flagBit = 0;
}

} // namespace

ALGlCompressor::ALGlCompressor(short level, short check)
    : ALCompressor(AL_COMPRESSION_GLENVAR, "Glenvar")
    , m_level(level)
    , m_check(check)
{
}

// Null when another type is asked for, or when memory runs out.
ALCompressor *ALGlCompressor::Clone(int type) const
{
    if (type != AL_COMPRESSION_ANY && type != AL_COMPRESSION_GLENVAR)
        return nullptr;
    return new (std::nothrow) ALGlCompressor(m_level, m_check);
}

// The level goes out as it stands, so a fallback made by Compress shows here as -1.
int ALGlCompressor::WriteEngineData(ALStorage *out)
{
    out->WriteGlShort(2);
    out->WriteGlShort(m_level);
    return out->m_status;
}

int ALGlCompressor::ReadEngineData(ALStorage *in)
{
    // The first short is read only to get past it to the level.
    short ignored = 0;
    in->ReadGlShort(ignored);
    in->ReadGlShort(m_level);
    return in->m_status;
}

int ALGlCompressor::Compress(ALStorage &in, ALStorage &out)
{
    ALOpenFiles files(in, out);
    if (TakeStorageError(in, out))
        return m_status;
    // -1 copies; 0 to 4 choose the window size.
    if (m_level < -1 || m_level > 4)
        return m_status.SetError(-1990, kLevelText, static_cast<int>(m_level));
    const long inStart = in.Tell();
    const long outStart = out.Tell();
    in.InitCrc32(0xFFFFFFFFu);
    if (m_level >= 0) {
        // Levels 0 to 4 give windows of 1024 to 16384 bytes.
        Coder coder(in, out, m_level + 10, m_check != 0);
        if (!coder.allocate())
            return m_status.SetError(-1999, "Memory allocation failure in compression startup");
        const End end = coder.run();
        // An error held by a storage is taken first; the general text below serves only when there
        // is none.
        if (TakeStorageError(in, out))
            return m_status;
        if (end == End::Done)
            return m_status;
        if (end == End::Failed)
            return m_status.SetError(-1992, "Write failure in Glenvar compression");
        // The output would not be smaller: the data go in as they are.
        in.Seek(inStart);
        // The copy overwrites what the coder had written, and the CRC starts afresh because the
        // same bytes are read a second time.
        out.Seek(outStart);
        in.InitCrc32(0xFFFFFFFFu);
        // Marks the data as copied. The level stays -1, so later calls on this object copy at
        // once.
        m_level = -1;
    }
    unsigned char chunk[4096];
    for (;;) {
        const unsigned n = in.ReadBuffer(chunk, sizeof chunk);
        if (n == 0 || out.WriteBuffer(chunk, n) != n)
            break;
    }
    // The loop ends in the same way on the end of the data and on a failure, so errors are picked
    // up here.
    TakeStorageError(in, out);
    return m_status;
}

ALGlCompressor *newALGlCompressor(short level, short check)
{
    // Level -2 stands for 4. Other levels out of range are accepted here and refused by Compress.
    // Null when memory runs out.
    return new (std::nothrow) ALGlCompressor(level == -2 ? 4 : level, check);
}
