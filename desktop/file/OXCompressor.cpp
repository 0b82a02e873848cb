#include "desktop/file/OXCompressor.h"

#include "desktop/file/OXBitBuffer.h"

#include <algorithm>
#include <bit>
#include <cstring>

using pf::i64;
using pf::u16;
using pf::u32;
using pf::u64;
using pf::u8;

namespace {

constexpr int kRingMask = COXCompressor::RingSize - 1;

inline u64 load64be(const u8 *p)
{
    u64 v;
    std::memcpy(&v, p, 8);
    if constexpr (std::endian::native == std::endian::little)
        v = __builtin_bswap64(v);
    return v;
}

inline unsigned firstByte(u64 key)
{
    return unsigned(key >> 56);
}

// -1, 0 or 1 as a is below, equal to or above b.
inline int sign(u64 a, u64 b)
{
    return int(a > b) - int(a < b);
}

// Leading bytes two different words share.
inline int sharedBytes(u64 difference)
{
    return __builtin_clzll(difference) >> 3;
}

// c ? a : b without a branch, for conditions that are coin tosses.
inline int pick(bool c, int a, int b)
{
    return b ^ ((a ^ b) & -int(c));
}

inline u64 pick64(bool c, u64 a, u64 b)
{
    return b ^ ((a ^ b) & -u64(c));
}

// How many leading bytes two strings share beyond the first 8, which they
// share.
[[gnu::noinline]] int sharedTail(const u8 *string, const u8 *other)
{
    const u64 a1 = load64be(string + 8);
    const u64 b1 = load64be(other + 8);
    if (a1 != b1)
        return 8 + sharedBytes(a1 ^ b1);
    return string[16] != other[16] ? 16 : COXCompressor::MaxMatch;
}

// Orders two strings whose first 8 bytes are equal.
[[gnu::noinline]] int orderTail(const u8 *string, const u8 *other)
{
    const u64 a1 = load64be(string + 8);
    const u64 b1 = load64be(other + 8);
    if (a1 != b1)
        return a1 > b1 ? 1 : -1;
    return sign(string[16], other[16]);
}

} // namespace

COXCompressor::COXCompressor() = default;

// Nodes are named by their byte offset in the node array: a link leads to
// its node without a multiplication.
constexpr int kNodeShift = 4;
constexpr int kOffsetMask = kRingMask << kNodeShift;

// The search state of one block, held in locals so that the compiler keeps
// the counters in registers; the arrays stay in the object.
struct COXCompressor::Search
{
    static_assert(sizeof(Node) == 1 << kNodeShift);
    COXCompressor &c;
    // The block's strings: the input and, past its end, the 16 ring bytes
    // its last strings reach into.
    const u8 *const text;
    // The string one position after the best neighbour of the string last
    // entered: it shares hintLength bytes with the next string and lies next
    // to its place or a few nodes away.
    int hint = 0;
    int hintLength = -1;
    int matchLength = 0;
    int matchPosition = 0;

    explicit Search(COXCompressor &coder)
        : c(coder)
        , text(coder.m_text.data())
    {
#pragma GCC unroll 8
        for (Node &node : c.m_nodes)
            node.stamp = 0;
        c.m_present.fill(0);
        const u64 key = load64be(text);
        constexpr int one = 1 << kNodeShift;
        N(0).link[0] = one;
        N(0).link[1] = one;
        N(one) = Node { key, { 0, 0 }, 1, 0 };
        const unsigned first = firstByte(key);
        const u32 prefix = u32(key >> 40);
        c.m_recent[TripleSlot(prefix)] = one;
        c.m_recentPair[PairSlot(prefix)] = one;
        c.m_recentByte[first] = one;
        c.m_head[first] = one;
        c.m_present[first >> 6] |= u64(1) << (first & 63);
    }

    Node &N(int offset) const
    {
        return c.NodeAt(offset);
    }
    bool Live(int offset) const
    {
        return N(offset).stamp != 0;
    }
    // Table slots of a string's first three bytes (prefix) and first two.
    static int TripleSlot(u32 prefix)
    {
        return int((prefix * 2654435761u) >> (32 - RecentBits));
    }
    static int PairSlot(u32 prefix)
    {
        return int(((prefix >> 8) * 2654435761u) >> (32 - PairBits));
    }

    // r (the string at t) goes next to near on its side dir (1: after it),
    // with far beyond. before is r's key XOR that of the node before it (all
    // ones when there is none): it tells whether r is the smallest node of
    // its first byte.
    [[gnu::always_inline]] void Attach(int r, int t, u64 key, int near, int far, unsigned dir, u64 before)
    {
        Node &node = N(r);
        node.key = key;
        node.link[dir ^ 1] = u16(near);
        node.link[dir] = u16(far);
        node.stamp = u16(t + 1); // strings enter in their order in the block
        node.pos = u16(t);
        N(near).link[dir] = u16(r);
        N(far).link[dir ^ 1] = u16(r);
        const unsigned first = firstByte(key);
        u16 &head = c.m_head[first];
        head = u16(pick((before >> 56) != 0, r, head));
        c.m_present[first >> 6] |= u64(1) << (first & 63);
    }

    // r takes the place of p, whose string is equal; p leaves the tree.
    [[gnu::always_inline]] void Replace(int p, int r, int t, u64 key)
    {
        const int before = N(p).link[0];
        const int after = N(p).link[1];
        N(r) = Node { key, { u16(before), u16(after) }, N(p).stamp, u16(t) };
        N(p).stamp = 0;
        N(before).link[1] = u16(r);
        N(after).link[0] = u16(r);
        u16 &slot = c.m_head[firstByte(key)];
        if (slot == p) [[unlikely]]
            slot = u16(r);
        matchPosition = p >> kNodeShift;
        matchLength = MaxMatch;
        hint = (p + (1 << kNodeShift)) & kOffsetMask;
        hintLength = MaxMatch - 1;
    }

    // A node with two children gives its place to its predecessor, the
    // largest node of its smaller side; with one child or none it simply
    // goes. Both neighbours are its children exactly when both are stamped
    // later.
    [[gnu::always_inline]] void Delete(int p)
    {
        Node &node = N(p);
        const unsigned stamp = node.stamp;
        if (stamp == 0)
            return;
        const int before = node.link[0];
        const int after = node.link[1];
        const bool twoChildren = (N(before).stamp > stamp) & (N(after).stamp > stamp);
        u16 &heir = N(before).stamp;
        heir = u16(heir ^ ((heir ^ stamp) & -unsigned(twoChildren)));
        node.stamp = 0;
        N(before).link[1] = u16(after);
        N(after).link[0] = u16(before);
        // A head that leaves passes to its successor, which may start
        // another first byte: FirstAbove tells.
        u16 &head = c.m_head[firstByte(node.key)];
        head = u16(pick(head == p, after, head));
    }

    [[gnu::always_inline]] int Order(const u8 *string, u64 key, int node) const
    {
        const int o = sign(key, N(node).key);
        if (o == 0) [[unlikely]]
            return orderTail(string, text + N(node).pos);
        return o;
    }

    // Enters the string at t, at ring position r (not 0; given as a node
    // offset), and, when Full, finds its longest match among the strings
    // before it. Full is for the last string of a token, whose match the
    // next token is.
    template <bool Full> [[gnu::always_inline]] void Insert(int r, int t)
    {
        const u8 *const string = text + t;
        const u64 key = load64be(string);
        const u32 prefix = u32(key >> 40);
        const unsigned first = prefix >> 16;
        // The tables learn r at once; their old entries are the starts.
        u16 &recent = c.m_recent[TripleSlot(prefix)];
        const int triple = recent;
        recent = u16(r);
        u16 &recentPair = c.m_recentPair[PairSlot(prefix)];
        const int pair = recentPair;
        recentPair = u16(r);
        const int single = c.m_recentByte[first];
        c.m_recentByte[first] = u16(r);
        // Inside a match a hint sharing two bytes is close enough. The walk
        // need not wait for the tables while the hint is good.
        const bool hintGood = (hintLength >= (Full ? 3 : 2)) & Live(hint);
        int from = hint;
        if (!hintGood) {
            const bool tripleGood = Live(triple) & (u32(N(triple).key >> 40) == prefix);
            from = tripleGood ? triple : c.WeakStart(key, hint, hintLength, pair, single);
        }
        if (from == 0) [[unlikely]] {
            // Nothing shares r's first byte.
            const int after = c.FirstAbove(first);
            Attach(r, t, key, after, N(after).link[0], 0, ~u64(0));
            matchLength = 0;
            hintLength = -1;
            return;
        }

        // Walk the list from the start to r's place, between near and far.
        // A hint that shares 8 bytes or more needs only the tail compared.
        const int o = from == hint && hintLength >= 8 ? orderTail(string, text + N(from).pos)
                                                      : Order(string, key, from);
        if (o == 0) [[unlikely]] {
            Replace(from, r, t, key);
            return;
        }
        const unsigned dir = o > 0;
        int near = from;
        int far = N(near).link[dir];
        int o2 = far ? Order(string, key, far) : -o;
        while (o2 == o) {
            near = far;
            far = N(near).link[dir];
            o2 = far ? Order(string, key, far) : -o;
        }
        if (o2 == 0) [[unlikely]] {
            Replace(far, r, t, key);
            return;
        }

        const u64 xn = key ^ N(near).key;
        if constexpr (!Full) {
            // Inside a match only the next string's start is wanted.
            hint = (near + (1 << kNodeShift)) & kOffsetMask;
            hintLength = (xn ? sharedBytes(xn) : sharedTail(string, text + N(near).pos)) - 1;
            const u64 before = pick64(dir, xn, (N(far).key ^ key) | -u64(far == 0));
            Attach(r, t, key, near, far, dir, before);
            return;
        }
        // The tree hangs r from the later-stamped neighbour, the last node
        // of r's path, which wins a tie. Node 0 at the far end shares
        // nothing; near is never node 0.
        const u64 xf = key ^ N(far).key;
        const int atNear = xn ? sharedBytes(xn) : sharedTail(string, text + N(near).pos);
        int atFar = xf ? sharedBytes(xf) : sharedTail(string, text + N(far).pos);
        atFar = far ? atFar : -1;
        const int laterNear = N(near).stamp > N(far).stamp;
        const bool takeNear = 2 * atNear + laterNear > 2 * atFar + (1 - laterNear);
        const int best = pick(takeNear, near, far);
        const int length = takeNear ? atNear : atFar;
        hint = (best + (1 << kNodeShift)) & kOffsetMask;
        hintLength = length - 1;
        matchPosition = best >> kNodeShift;
        matchLength = length;
        // The node before r: near when walking up, else far (0 at the end).
        const u64 before = pick64(dir, xn, xf | -u64(far == 0));
        Attach(r, t, key, near, far, dir, before);
    }
};

// The smallest node of the first first byte above the given one that the
// tree holds, or 0. The bits of first bytes may be stale (nodes leave
// without clearing them): each is checked against the last node entered
// with that byte, which is in the tree exactly when any node with that byte
// is. The head of a byte with nodes is always right: it is set when a
// smaller node enters and passed on when it leaves.
int COXCompressor::FirstAbove(unsigned first)
{
    for (unsigned w = first >> 6; w < m_present.size(); ++w) {
        u64 bits = m_present[w];
        if (w == first >> 6)
            bits &= (first & 63) == 63 ? 0 : ~u64(0) << ((first & 63) + 1);
        while (bits) {
            const unsigned g = w * 64 + unsigned(std::countr_zero(bits));
            bits &= bits - 1;
            const Node &last = NodeAt(m_recentByte[g]);
            if (last.stamp != 0 && firstByte(last.key) == g)
                return m_head[g];
            m_present[w] &= ~(u64(1) << (g & 63));
        }
    }
    return 0;
}

// A start when neither the hint shares 3 bytes nor a node of the same
// 3-byte prefix is known: the one sharing most, or 0 when no node shares the
// first byte. The last node entered with a first byte is in the tree exactly
// when any node with that byte is (nodes leave in the order they came, or
// for a newer node with the same string), so it is the last resort.
int COXCompressor::WeakStart(u64 key, int hint, int hintLength, int pairNode, int byteNode) const
{
    const u32 prefix = u32(key >> 40);
    const unsigned first = prefix >> 16;
    const auto node = [&](int offset) -> const Node & { return NodeAt(offset); };
    if (node(byteNode).stamp == 0 || firstByte(node(byteNode).key) != first)
        return 0;
    const bool hintLive = node(hint).stamp != 0;
    if (hintLive && hintLength == 2)
        return hint;
    if (node(pairNode).stamp != 0 && u32(node(pairNode).key >> 48) == prefix >> 8)
        return pairNode;
    if (hintLive && hintLength == 1)
        return hint;
    return byteNode;
}

void COXCompressor::FillRing(const u8 *data, int from, int count)
{
    // At most the last 512 bytes, in the two pieces the ring's end splits
    // them into.
    const int end = from + count;
    int j = std::max(from, end - RingSize);
    while (j < end) {
        const int pos = (1 + j) & kRingMask;
        const int piece = std::min(end - j, RingSize - pos);
        std::memcpy(m_ring.data() + pos, data + j, size_t(piece));
        j += piece;
    }
}

bool COXCompressor::CannotFit(const u8 *input, int n, int size)
{
    if (n > MaxBlock || n < 3)
        return false;
    // A match of two bytes can start only where the same two bytes occurred
    // earlier in the block, a longer one only where the same three did. The
    // cheapest parse with matches allowed exactly there (literal 9 bits, a
    // match 14 bits) bounds every real parse from below. The triples are
    // hashed: a false hit only loosens the bound.
    std::array<u8, MaxBlock> reach; // longest match a position may start
    m_seenPairs.fill(0);
    m_seenTriples.fill(0);
    for (int i = 0; i + 1 < n; ++i) {
        const unsigned pair = (unsigned(input[i]) << 8) | input[i + 1];
        std::uint64_t &word = m_seenPairs[pair >> 6];
        const std::uint64_t bit = std::uint64_t(1) << (pair & 63);
        int longest = 1;
        if (word & bit) {
            longest = 2;
            if (i + 2 < n) {
                const unsigned h = ((pair << 8) | input[i + 2]) * 2654435761u >> (32 - TripleBits);
                std::uint64_t &tw = m_seenTriples[h >> 6];
                const std::uint64_t tb = std::uint64_t(1) << (h & 63);
                if (tw & tb)
                    longest = std::min(MaxMatch, n - i);
            }
        }
        word |= bit;
        if (i + 2 < n) {
            const unsigned h = ((pair << 8) | input[i + 2]) * 2654435761u >> (32 - TripleBits);
            m_seenTriples[h >> 6] |= std::uint64_t(1) << (h & 63);
        }
        reach[i] = u8(longest);
    }
    reach[n - 1] = 1;

    std::array<u16, MaxBlock + 1> cost;
    cost[n] = 0;
    for (int i = n - 1; i >= 0; --i) {
        int c = cost[i + 1] + 9;
        const int longest = reach[i];
        if (longest >= 2) {
            int m = cost[i + 2];
            for (int l = 3; l <= longest; ++l)
                m = std::min<int>(m, cost[i + l]);
            c = std::min(c, m + 14);
        }
        cost[i] = u16(c);
    }
    const int bytes = (cost[0] + 1 + 7) / 8; // the end bit, then whole bytes
    return bytes >= size;
}

int COXCompressor::Compress(const u8 *input, int n, u8 *output, int size)
{
    if (n <= 0)
        return 0;
    if (size < 1 || n > MaxBlock || (m_lastDidNotFit && CannotFit(input, n, size))) {
        FillRing(input, 0, n);
        return -1;
    }

    // The strings of the block in one place: the input, then what the ring
    // holds after it (bytes of this block 512 back, else of the last one).
    u8 *const text = m_text.data();
    std::memcpy(text, input, size_t(n));
    for (int j = n; j < n + MaxMatch - 1; ++j)
        text[j] = j >= RingSize ? input[j - RingSize] : m_ring[(1 + j) & kRingMask];
    std::memset(text + n + MaxMatch - 1, 0, 8);
    FillRing(input, 0, n);

    Search search(*this);
    int t = 0; // the string at ring position (1 + t) mod 512
    COXBitBuffer bits(output);
    while (t < n) {
        // Near the end a match cannot reach past the input.
        const int length = std::min(search.matchLength, n - t);
        int last;
        if (length <= 1) {
            bits.PutShort(0x100u | text[t], 9);
            last = 1;
        } else {
            bits.PutShort(pf::u32(search.matchPosition << 4) | pf::u32(length - 2), 14);
            last = length;
        }
        if (bits.Index() >= size) {
            m_lastDidNotFit = true;
            return -1;
        }
        // Each string passed gives its ring position to the string 17 on.
        // Only the last string of a token needs its match; a token never
        // reaches past the input, so only its last step can end the block.
        const int end = t + last;
        while (t + 1 < end) {
            search.Delete(((t + 1 + MaxMatch) & kRingMask) << kNodeShift);
            ++t;
            const int r = (1 + t) & kRingMask;
            if (r == 0) [[unlikely]] {
                search.hintLength = -1;
                continue;
            }
            search.Insert<false>(r << kNodeShift, t);
        }
        search.Delete(((t + 1 + MaxMatch) & kRingMask) << kNodeShift);
        if (++t == n)
            break;
        const int r = (1 + t) & kRingMask;
        if (r == 0) [[unlikely]] {
            // Position 0 never enters the tree: the decoder reads a match
            // from position 0 at the end of a block as the end token.
            search.matchLength = 0;
            search.hintLength = -1;
            continue;
        }
        search.Insert<true>(r << kNodeShift, t);
    }
    bits.PutBit(0);
    bits.Flush();
    const int length = bits.Index();
    m_lastDidNotFit = length >= size;
    return m_lastDidNotFit ? -1 : length;
}

int COXCompressor::Expand(const u8 *input, int n, u8 *output, int size)
{
    n = std::max(n, 0);
    size = std::max(size, 0);
    COXBitBuffer bits(input, n);
    int o = 0;
    int result;

    // Whole tokens while they lie well inside the input and the output has
    // room for the longest: none of the end rules can apply there.
    const i64 fastEnd = i64(n) * 8 - 18;
    while (bits.m_bit <= fastEnd && (bits.m_bit >> 3) + 8 <= n && o + MaxMatch <= size) {
        const u64 w = load64be(input + (bits.m_bit >> 3)) << (bits.m_bit & 7);
        if (w >> 63) {
            output[o++] = u8(w >> 55);
            bits.m_bit += 9;
            continue;
        }
        const int pos = int(w >> 54) & kRingMask;
        const int len = int((w >> 50) & 0xF) + 2;
        bits.m_bit += 14;
        int dist = (o + 1 - pos) & kRingMask;
        if (dist == 0)
            dist = RingSize;
        u8 *dst = output + o;
        if (dist <= o) {
            const u8 *src = dst - dist;
            // The copy may overlap what it produces; bytes past len are
            // overwritten later or cleared at the end.
            if (dist >= 8) {
                std::memcpy(dst, src, 8);
                std::memcpy(dst + 8, src + 8, 8);
                dst[16] = src[16];
            } else {
                for (int k = 0; k < len; ++k)
                    dst[k] = src[k];
            }
        } else {
            // A source before this block's first byte: the ring as the last
            // block left it (only a damaged block asks for it).
            for (int k = 0; k < len; ++k) {
                const int j = o + k - dist;
                dst[k] = j >= 0 ? output[j] : m_ring[(1 + j) & kRingMask];
            }
        }
        o += len;
    }

    for (;;) {
        if (bits.GetBit()) {
            const u8 c = u8(bits.GetBits(8));
            if (o >= size) {
                result = -1;
                break;
            }
            output[o++] = c;
            continue;
        }
        const int pos = int(bits.GetBits(9));
        if (pos == 0 && bits.AtEnd()) {
            result = o;
            break;
        }
        const int len = int(bits.GetBits(4)) + 2;
        int dist = (o + 1 - pos) & kRingMask;
        if (dist == 0)
            dist = RingSize;
        result = 0;
        for (int k = 0; k < len; ++k) {
            if (o >= size) {
                result = -1;
                break;
            }
            const int j = o - dist;
            output[o] = j >= 0 ? output[j] : m_ring[(1 + j) & kRingMask];
            ++o;
        }
        if (result < 0)
            break;
    }

    const int produced = result < 0 ? size : result;
    FillRing(output, 0, produced);
    if (result >= 0)
        std::memset(output + result, 0, size_t(size - result));
    return result;
}
