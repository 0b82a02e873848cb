#include "desktop/core/OXCompressor.h"

#include "desktop/core/OXBitBuffer.h"

#include <algorithm>
#include <bit>
#include <cstring>

using pf::i64;
using pf::u16;
using pf::u32;
using pf::u64;
using pf::u8;

namespace {

constexpr int kRoot = COXCompressor::RingSize; // node whose larger link is the root
constexpr int kRingMask = COXCompressor::RingSize - 1;

inline u64 load64be(const u8 *p)
{
    u64 v;
    std::memcpy(&v, p, 8);
    if constexpr (std::endian::native == std::endian::little)
        v = __builtin_bswap64(v);
    return v;
}

} // namespace

COXCompressor::COXCompressor() = default;

void COXCompressor::InitTree()
{
    // Only the parent links say whether a node is in the tree; the rest of a
    // node is set whenever it enters.
    for (Node &node : m_nodes)
        node.parent = 0;
    m_nodes[kRoot].child[0] = 0;
    m_prev[0] = 0;
    m_next[0] = 0;
    m_present.fill(0);
    Attach(1, load64be(m_ring.data() + 1), kRoot, 1);
}

[[gnu::always_inline]] inline void COXCompressor::Attach(int r, u64 key, int parent, unsigned side)
{
    m_nodes[r] = Node { key, { 0, 0 }, { 0, 0 }, u16(parent), 0 };
    Link(parent, side, r);
    // Slot 0 of the sorted links is the list's own end: its next is the
    // smallest node, its previous the largest.
    int before, after;
    if (parent == kRoot) {
        before = 0;
        after = 0;
    } else if (side) {
        before = parent;
        after = m_next[parent];
    } else {
        before = m_prev[parent];
        after = parent;
    }
    m_prev[r] = u16(before);
    m_next[r] = u16(after);
    m_next[before] = u16(r);
    m_prev[after] = u16(r);
    const unsigned first = unsigned(key >> 56);
    if (before == 0 || unsigned(m_nodes[before].key >> 56) != first) {
        m_head[first] = u16(r);
        m_present[first >> 6] |= u64(1) << (first & 63);
    }
}

void COXCompressor::FillRing(const u8 *data, int from, int count)
{
    const int end = from + count;
    for (int j = std::max(from, end - RingSize); j < end; ++j)
        PutRing((1 + j) & kRingMask, data[j]);
}

// Orders two strings whose first 8 bytes are equal.
int COXCompressor::CompareTail(const u8 *string, int node) const
{
    const u8 *s = m_ring.data() + node;
    const u64 a1 = load64be(string + 8);
    const u64 b1 = load64be(s + 8);
    if (a1 != b1)
        return a1 > b1 ? 1 : -1;
    return int(string[16]) - int(s[16]);
}

// How many leading bytes (at most 17) two strings share.
int COXCompressor::CommonLength(const u8 *string, u64 head, int node) const
{
    const u64 other = m_nodes[node].key;
    if (head != other)
        return std::countl_zero(head ^ other) >> 3;
    const u8 *s = m_ring.data() + node;
    const u64 a1 = load64be(string + 8);
    const u64 b1 = load64be(s + 8);
    if (a1 != b1)
        return 8 + (std::countl_zero(a1 ^ b1) >> 3);
    return string[16] != s[16] ? 16 : MaxMatch;
}

// Finds the longest match for the string at ring position r among the tree's
// strings and enters r into the tree. The search compares r with each node on
// its path and keeps the longest match, ties going to the node met later; a
// string equal over all 17 bytes takes the older node's place.
//
// The walk below only steers and notes the last nodes where it turned right
// (r's predecessor in sorted order) and left (its successor): no node shares
// more with r than these two, both lie on the path, and one of them is the
// node r is attached to, which is met last. So the match is that node unless
// the other neighbour shares more.
void COXCompressor::InsertNode(int r)
{
    if (r == 0) {
        // Position 0 never enters the tree: the decoder reads a match from
        // position 0 at the end of a block as the end token.
        m_matchLength = 0;
        return;
    }
    Node *const nodes = m_nodes.data();
    const u8 *const key = m_ring.data() + r;
    const u64 a0 = load64be(key);

    int p = nodes[kRoot].child[1];
    if (p == 0) {
        Attach(r, a0, kRoot, 1);
        m_matchLength = 0;
        return;
    }
    u64 b0 = nodes[kRoot].childKey[1];
    int lastLeft = 0;
    int lastRight = 0;
    unsigned larger;
    for (;;) {
        if (a0 == b0) [[unlikely]] {
            const int order = CompareTail(key, p);
            if (order == 0) {
                ReplaceNode(p, r, a0);
                m_matchPosition = p;
                m_matchLength = MaxMatch;
                return;
            }
            larger = order > 0;
        } else {
            larger = a0 > b0;
        }
        // Coin tosses on most data: selects, not branches.
        lastRight = larger ? p : lastRight;
        lastLeft = larger ? lastLeft : p;
        const Node &node = nodes[p];
        const int link = node.child[larger];
        const u64 nextKey = node.childKey[larger];
        if (link == 0)
            break;
        p = link;
        b0 = nextKey;
    }
    Attach(r, a0, p, larger);

    const int other = larger ? lastLeft : lastRight;
    const int atParent = CommonLength(key, a0, p);
    const int atOther = other ? CommonLength(key, a0, other) : -1;
    const bool parentWins = atParent >= atOther;
    m_matchPosition = parentWins ? p : other;
    m_matchLength = parentWins ? atParent : atOther;
}

// r takes the place of p, whose string is equal; p leaves the tree.
void COXCompressor::ReplaceNode(int p, int r, u64 key)
{
    Node *const nodes = m_nodes.data();
    const int parent = nodes[p].parent;
    const int small = nodes[p].child[0];
    const int large = nodes[p].child[1];
    nodes[r] = nodes[p];
    nodes[r].key = key;
    if (small)
        nodes[small].parent = u16(r);
    if (large)
        nodes[large].parent = u16(r);
    Link(parent, SideOf(parent, p), r);
    nodes[p].parent = 0;
    const int before = m_prev[p];
    const int after = m_next[p];
    m_prev[r] = u16(before);
    m_next[r] = u16(after);
    m_next[before] = u16(r);
    m_prev[after] = u16(r);
    const unsigned first = unsigned(key >> 56);
    if (m_head[first] == p)
        m_head[first] = u16(r);
}

// Enters r into the tree like InsertNode, starting from a node (the finger)
// whose string is near r's in sorted order. The tree that results is the
// same, since a key has one place in the tree whatever path finds it: from
// the finger the walk climbs only to the first ancestor whose subtree spans
// r's place, then descends as usual.
// Enters r when no node begins with r's first byte: its place is before the
// smallest node of the next first byte that is present, and it matches
// nothing.
void COXCompressor::InsertFresh(int r)
{
    const u64 a0 = load64be(m_ring.data() + r);
    const unsigned first = unsigned(a0 >> 56);
    int after = 0;
    for (unsigned w = first >> 6; w < m_present.size(); ++w) {
        u64 bits = m_present[w];
        if (w == first >> 6)
            bits &= (first & 63) == 63 ? 0 : ~u64(0) << ((first & 63) + 1);
        if (bits) {
            after = m_head[w * 64 + unsigned(std::countr_zero(bits))];
            break;
        }
    }
    const int before = m_prev[after];
    if (before == 0 && after == 0)
        Attach(r, a0, kRoot, 1);
    else if (before != 0 && m_nodes[before].child[1] == 0)
        Attach(r, a0, before, 1);
    else
        Attach(r, a0, after, 0);
    m_matchLength = 0;
}

[[gnu::always_inline]] inline void COXCompressor::InsertNear(int r, int finger)
{
    Node *const nodes = m_nodes.data();
    if (r == 0)
        return;
    if (finger == 0 || finger == r || nodes[finger].parent == 0) {
        InsertNode(r);
        return;
    }
    const u8 *const key = m_ring.data() + r;
    const u64 a0 = load64be(key);
    int parent;
    unsigned side;
    const int nearby = PlaceNearby(r, finger, key, a0, parent, side);
    if (nearby == 2)
        return;
    if (nearby == 1 || Place(r, finger, key, a0, parent, side))
        Attach(r, a0, parent, side);
}

[[gnu::always_inline]] inline void COXCompressor::InsertFrom(int r, int finger)
{
    const u8 *const key = m_ring.data() + r;
    const u64 a0 = load64be(key);
    int parent;
    unsigned side;
    const int nearby = PlaceNearby(r, finger, key, a0, parent, side);
    if (nearby == 0) {
        InsertNode(r);
        return;
    }
    if (nearby == 2) {
        m_matchPosition = parent;
        m_matchLength = MaxMatch;
        return;
    }
    Attach(r, a0, parent, side);
    // The neighbour r hangs from was met last on the root's path, so it wins
    // a tie.
    const int other = side ? m_next[r] : m_prev[r];
    const int atParent = CommonLength(key, a0, parent);
    const int atOther = other ? CommonLength(key, a0, other) : -1;
    const bool parentWins = atParent >= atOther;
    m_matchPosition = parentWins ? parent : other;
    m_matchLength = parentWins ? atParent : atOther;
}

[[gnu::always_inline]] inline int COXCompressor::PlaceNearby(
    int r, int finger, const u8 *key, u64 a0, int &parent, unsigned &side)
{
    constexpr int kSteps = 24;
    Node *const nodes = m_nodes.data();
    const auto order = [&](int node) {
        const u64 other = nodes[node].key;
        return a0 != other ? (a0 > other ? 1 : -1) : CompareTail(key, node);
    };
    int o = order(finger);
    int before, after;
    if (o == 0) {
        ReplaceNode(finger, r, a0);
        parent = finger;
        return 2;
    }
    if (o > 0) {
        before = finger;
        after = m_next[finger];
        for (int i = 0;; ++i) {
            if (after == 0)
                break;
            o = order(after);
            if (o < 0)
                break;
            if (o == 0) {
                ReplaceNode(after, r, a0);
                parent = after;
                return 2;
            }
            if (i == kSteps)
                return 0;
            before = after;
            after = m_next[after];
        }
    } else {
        after = finger;
        before = m_prev[finger];
        for (int i = 0;; ++i) {
            if (before == 0)
                break;
            o = order(before);
            if (o > 0)
                break;
            if (o == 0) {
                ReplaceNode(before, r, a0);
                parent = before;
                return 2;
            }
            if (i == kSteps)
                return 0;
            after = before;
            before = m_prev[before];
        }
    }
    // Of two neighbours one is the other's descendant, and that one has the
    // free link toward r.
    const bool underBefore = before != 0 && nodes[before].child[1] == 0;
    parent = underBefore ? before : after;
    side = underBefore;
    return 1;
}

bool COXCompressor::Place(int r, int finger, const u8 *key, u64 a0, int &parent, unsigned &dir)
{
    Node *const nodes = m_nodes.data();
    const auto order = [&](int node) {
        const u64 other = nodes[node].key;
        return a0 != other ? (a0 > other ? 1 : -1) : CompareTail(key, node);
    };
    int c = finger;
    const int start = order(c);
    if (start == 0) {
        ReplaceNode(c, r, a0);
        parent = c;
        return false;
    }
    const unsigned side = start > 0 ? 1 : 0;
    // Climb while r lies beyond the bound that the subtree of c inherits
    // from above: the first ancestor reached from its other side.
    for (;;) {
        int child = c;
        int a = nodes[c].parent;
        while (a != kRoot && nodes[a].child[side] == child) {
            child = a;
            a = nodes[a].parent;
        }
        if (a == kRoot)
            break;
        const int beyond = order(a);
        if (beyond == 0) {
            ReplaceNode(a, r, a0);
            parent = a;
            return false;
        }
        if ((beyond > 0) != (side == 1))
            break;
        c = a;
    }
    // r lies on side `side` of c and within c's subtree.
    dir = side;
    int p = c;
    for (;;) {
        const int link = nodes[p].child[dir];
        const u64 b0 = nodes[p].childKey[dir];
        if (link == 0)
            break;
        p = link;
        if (a0 == b0) [[unlikely]] {
            const int tail = CompareTail(key, p);
            if (tail == 0) {
                ReplaceNode(p, r, a0);
                parent = p;
                return false;
            }
            dir = tail > 0;
        } else {
            dir = a0 > b0;
        }
    }
    parent = p;
    return true;
}

[[gnu::always_inline]] inline void COXCompressor::DeleteNode(int p)
{
    Node *const nodes = m_nodes.data();
    if (p == 0 || nodes[p].parent == 0)
        return;
    int q;
    const int small = nodes[p].child[0];
    const int large = nodes[p].child[1];
    if (large == 0) {
        q = small;
    } else if (small == 0) {
        q = large;
    } else {
        // The largest node of the smaller subtree, p's predecessor, takes
        // p's place.
        q = m_prev[p];
        if (q != small) {
            const int qParent = nodes[q].parent;
            const int qSmall = nodes[q].child[0];
            Link(qParent, 1, qSmall);
            if (qSmall)
                nodes[qSmall].parent = u16(qParent);
            Link(q, 0, small);
            nodes[small].parent = u16(q);
        }
        Link(q, 1, large);
        nodes[large].parent = u16(q);
    }
    const int parent = nodes[p].parent;
    if (q)
        nodes[q].parent = u16(parent);
    Link(parent, SideOf(parent, p), q);
    nodes[p].parent = 0;
    const int before = m_prev[p];
    const int after = m_next[p];
    m_next[before] = u16(after);
    m_prev[after] = u16(before);
    const unsigned first = unsigned(nodes[p].key >> 56);
    if (m_head[first] == p) {
        if (after != 0 && unsigned(nodes[after].key >> 56) == first) {
            m_head[first] = u16(after);
        } else {
            m_head[first] = 0;
            m_present[first >> 6] &= ~(u64(1) << (first & 63));
        }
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
    if (size < 1) {
        FillRing(input, 0, n);
        return -1;
    }
    if (m_lastDidNotFit && CannotFit(input, n, size)) {
        FillRing(input, 0, n);
        return -1;
    }

    int len = std::min(n, MaxMatch);
    for (int i = 0; i < len; ++i)
        PutRing(1 + i, input[i]);
    int next = len;
    InitTree();
    m_matchLength = 0;
    m_matchPosition = 0;
    int r = 1;
    COXBitBuffer bits(output);

    while (len > 0) {
        if (m_matchLength > len)
            m_matchLength = len;
        int last;
        if (m_matchLength <= 1) {
            bits.PutBits(0x100u | m_ring[r], 9);
            last = 1;
        } else {
            bits.PutBits(pf::u32(m_matchPosition << 4) | pf::u32(m_matchLength - 2), 14);
            last = m_matchLength;
        }
        if (bits.Index() >= size) {
            FillRing(input, next, n - next);
            m_lastDidNotFit = true;
            return -1;
        }
        // Inside a match the string at r + k shares its first bytes with
        // the one at the source + k: a good place to start its insertion.
        // Only the last insertion's match is used.
        const int source = m_matchPosition;
        for (int k = 1; k <= last; ++k) {
            const int ahead = (r + MaxMatch) & kRingMask;
            DeleteNode(ahead);
            if (next < n)
                PutRing(ahead, input[next++]);
            else
                --len;
            r = (r + 1) & kRingMask;
            if (len == 0)
                continue;
            const u32 prefix = u32(load64be(m_ring.data() + r) >> 40);
            u16 &recent = m_recent[(prefix * 2654435761u) >> (32 - RecentBits)];
            u16 &recentPair = m_recentPair[((prefix >> 8) * 2654435761u) >> (32 - PairBits)];
            u16 &recentByte = m_recentByte[prefix >> 16];
            if (k < last) {
                InsertNear(r, (source + k) & kRingMask);
            } else {
                const auto shares = [&](int f, int shift) {
                    return f != 0 && f != r && m_nodes[f].parent != 0
                        && u32(m_nodes[f].key >> (40 + shift)) == prefix >> shift;
                };
                const unsigned first = prefix >> 16;
                int f = recent;
                if (!shares(f, 0)) {
                    f = recentPair;
                    if (!shares(f, 8)) {
                        f = recentByte;
                        if (!shares(f, 16))
                            f = 0;
                    }
                }
                if (r != 0 && f != 0)
                    InsertFrom(r, f);
                else if (r != 0 && !(m_present[first >> 6] >> (first & 63) & 1))
                    InsertFresh(r);
                else
                    InsertNode(r);
            }
            recent = u16(r);
            recentPair = u16(r);
            recentByte = u16(r);
        }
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
