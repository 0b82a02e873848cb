#include "desktop/file/OXCompressor.h"

#include "desktop/file/OXBitBuffer.h"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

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

// c ? a : b without a branch, for conditions that are coin tosses.
inline int pick(bool c, int a, int b)
{
    return b ^ ((a ^ b) & -int(c));
}

// Leading bytes two strings share (0 to 16).
inline int sharedBytes(const u8 *a, const u8 *b)
{
#if defined(__x86_64__)
    // All 16 at once, without a branch: in text, whether two neighbours
    // part within their first 8 bytes is a coin toss.
    const __m128i same = _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i *>(a)),
        _mm_loadu_si128(reinterpret_cast<const __m128i *>(b)));
    return __builtin_ctz(~unsigned(_mm_movemask_epi8(same)));
#else
    if constexpr (std::endian::native == std::endian::little) {
        // The first byte is the lowest: the lowest differing bit tells.
        u64 x0, y0, x1, y1;
        std::memcpy(&x0, a, 8);
        std::memcpy(&y0, b, 8);
        if (x0 != y0)
            return __builtin_ctzll(x0 ^ y0) >> 3;
        std::memcpy(&x1, a + 8, 8);
        std::memcpy(&y1, b + 8, 8);
        if (x1 != y1)
            return 8 + (__builtin_ctzll(x1 ^ y1) >> 3);
        return 16;
    }
    const u64 x0 = load64be(a) ^ load64be(b);
    if (x0)
        return __builtin_clzll(x0) >> 3;
    const u64 x1 = load64be(a + 8) ^ load64be(b + 8);
    if (x1)
        return 8 + (__builtin_clzll(x1) >> 3);
    return 16;
#endif
}

#if defined(__x86_64__)
// Where most strings share their first 2 bytes with others (text), the
// strings of each 2-byte group are ranked by counting, for each, the strings
// of its group with a smaller key: eight 32-bit keys at a time, in two
// rounds (see RankInGroups). end[r] is the end of group r in the order by 2
// bytes (end[0] is 0). place[i] gets one more than the place where the group
// of place i starts plus the count; the places of strings alone in their
// group keep what they hold.
constexpr int kWidestGroup = 4; // in vectors of 8, compared without a loop

// Stores the lanes of a group's vector that belong to it.
__attribute__((target("avx2"), always_inline)) inline void putLanes(u32 *place, __m256i value, __m256i valid)
{
    __m256i *const to = reinterpret_cast<__m256i *>(place);
    _mm256_storeu_si256(to, _mm256_blendv_epi8(_mm256_loadu_si256(to), value, valid));
}

// The groups of 2 to 4 strings, the most common in text: one vector of 4,
// compared with its three rotations.
__attribute__((target("avx2"))) void countInQuarters(
    const u16 *end, const u16 *list, int count, const u32 *key, u32 *place)
{
    const __m128i lanes = _mm_setr_epi32(0, 1, 2, 3);
    const __m128i largest = _mm_set1_epi32(0x7FFFFFFF);
    for (int l = 0; l < count; ++l) {
        const int s = end[list[l] - 1];
        const int g = end[list[l]] - s;
        const __m128i valid = _mm_cmpgt_epi32(_mm_set1_epi32(g), lanes);
        const __m128i x
            = _mm_blendv_epi8(largest, _mm_loadu_si128(reinterpret_cast<const __m128i *>(key + s)), valid);
        __m128i acc = _mm_set1_epi32(s + 1);
        acc = _mm_sub_epi32(acc, _mm_cmpgt_epi32(x, _mm_shuffle_epi32(x, 0x39)));
        acc = _mm_sub_epi32(acc, _mm_cmpgt_epi32(x, _mm_shuffle_epi32(x, 0x4E)));
        acc = _mm_sub_epi32(acc, _mm_cmpgt_epi32(x, _mm_shuffle_epi32(x, 0x93)));
        __m128i *const to = reinterpret_cast<__m128i *>(place + s);
        _mm_storeu_si128(to, _mm_blendv_epi8(_mm_loadu_si128(to), acc, valid));
    }
}

// The groups of 8 (K - 1) + 1 to 8 K strings, held in K vectors and compared
// with every rotation of each, without a loop whose length the branch
// predictor would have to guess. Keys past a group's end stand in as the
// largest key, which is never counted; a key against itself counts nothing.
template <int K>
__attribute__((target("avx2"))) void countInVectors(
    const u16 *end, const u16 *list, int count, const u32 *key, u32 *place)
{
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const __m256i largest = _mm256_set1_epi32(0x7FFFFFFF);
    const __m256i one = _mm256_set1_epi32(1);
    const __m256i seven = _mm256_set1_epi32(7);
    for (int l = 0; l < count; ++l) {
        const int s = end[list[l] - 1];
        const int g = end[list[l]] - s;
        const __m256i valid = _mm256_cmpgt_epi32(_mm256_set1_epi32(g - 8 * (K - 1)), lanes);
        __m256i x[K];
        __m256i acc[K];
#pragma GCC unroll 4
        for (int a = 0; a < K; ++a) {
            x[a] = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(key + s + 8 * a));
            acc[a] = _mm256_set1_epi32(s + 1);
        }
        x[K - 1] = _mm256_blendv_epi8(largest, x[K - 1], valid);
        __m256i turn = lanes;
#pragma GCC unroll 8
        for (int j = 0; j < 8; ++j) {
#pragma GCC unroll 4
            for (int b = 0; b < K; ++b) {
                const __m256i y = j ? _mm256_permutevar8x32_epi32(x[b], turn) : x[b];
#pragma GCC unroll 4
                for (int a = 0; a < K; ++a)
                    acc[a] = _mm256_sub_epi32(acc[a], _mm256_cmpgt_epi32(x[a], y));
            }
            turn = _mm256_and_si256(_mm256_add_epi32(turn, one), seven);
        }
#pragma GCC unroll 4
        for (int a = 0; a + 1 < K; ++a)
            _mm256_storeu_si256(reinterpret_cast<__m256i *>(place + s + 8 * a), acc[a]);
        putLanes(place + s + 8 * (K - 1), acc[K - 1], valid);
    }
}

// The larger groups: eight strings at a time against each key of the group.
__attribute__((target("avx2"))) void countInLoops(
    const u16 *end, const u16 *list, int count, const u32 *key, u32 *place)
{
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    for (int l = 0; l < count; ++l) {
        const int s = end[list[l] - 1];
        const int g = end[list[l]] - s;
        const u32 *const k = key + s;
        for (int c = 0; c < g; c += 8) {
            const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(k + c));
            // Two sums, so that the compares do not wait on each other.
            __m256i a = _mm256_set1_epi32(s + 1);
            __m256i b = _mm256_setzero_si256();
            int y = 0;
            for (; y + 1 < g; y += 2) {
                a = _mm256_sub_epi32(a, _mm256_cmpgt_epi32(x, _mm256_set1_epi32(int(k[y]))));
                b = _mm256_sub_epi32(b, _mm256_cmpgt_epi32(x, _mm256_set1_epi32(int(k[y + 1]))));
            }
            if (y < g)
                a = _mm256_sub_epi32(a, _mm256_cmpgt_epi32(x, _mm256_set1_epi32(int(k[y]))));
            putLanes(
                place + s + c, _mm256_add_epi32(a, b), _mm256_cmpgt_epi32(_mm256_set1_epi32(g - c), lanes));
        }
    }
}

// The list each size of group goes to: 0 for strings alone, 1 for groups of
// 2 to 4, then 1 + the vectors of 8 they fill, kWidestGroup + 2 for more.
constexpr int kGroupsListed = 8 * kWidestGroup + 1;
constexpr std::array<u8, kGroupsListed + 1> kListOfGroup = [] {
    std::array<u8, kGroupsListed + 1> list {};
    for (int g = 2; g <= kGroupsListed; ++g)
        list[g] = u8(g <= 4 ? 1 : 1 + std::min((g + 7) / 8, kWidestGroup + 1));
    return list;
}();

// lists[w] holds count[w] groups of list w (kListOfGroup).
__attribute__((target("avx2"))) void countInGroups(
    const u16 *end, const u16 *const *lists, const int *count, const u32 *key, u32 *place)
{
    static_assert(kWidestGroup == 4);
    countInQuarters(end, lists[1], count[1], key, place);
    countInVectors<1>(end, lists[2], count[2], key, place);
    countInVectors<2>(end, lists[3], count[3], key, place);
    countInVectors<3>(end, lists[4], count[4], key, place);
    countInVectors<4>(end, lists[5], count[5], key, place);
    countInLoops(end, lists[6], count[6], key, place);
}

// Bytes 2 to 4 of each string t < m (rounded up to 8), big-endian, and
// each place's first guess, the one a string alone keeps: place + 1.
__attribute__((target("avx2"))) void keysOfBytes(const u8 *text, int m, u32 *byString, u32 *place)
{
    const __m256i pick = _mm256_setr_epi8(4, 3, 2, -1, 5, 4, 3, -1, 6, 5, 4, -1, 7, 6, 5, -1, //
        4, 3, 2, -1, 5, 4, 3, -1, 6, 5, 4, -1, 7, 6, 5, -1);
    const __m256i eight = _mm256_set1_epi32(8);
    __m256i next = _mm256_setr_epi32(1, 2, 3, 4, 5, 6, 7, 8);
    for (int t = 0; t < m; t += 8) {
        const __m256i v = _mm256_loadu2_m128i(
            reinterpret_cast<const __m128i *>(text + t + 4), reinterpret_cast<const __m128i *>(text + t));
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(byString + t), _mm256_shuffle_epi8(v, pick));
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(place + t), next);
        next = _mm256_add_epi32(next, eight);
    }
}

// Eight ranks from rank5, widened.
__attribute__((target("avx2"), always_inline)) inline __m256i ranksAt(const u16 *rank5)
{
    return _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i *>(rank5)));
}

// The key of bytes 2 to 16 of each string t < m (rounded up to 8) from the
// ranks by 5 bytes of the strings 2, 7 and 12 on: ranks are at most m, so
// with d = m + 1 the key (a d + b) d + c orders as the three do and stays
// below 2^31 (m is at most MaxBlock + 15).
__attribute__((target("avx2"))) void keysOfRanks(const u16 *rank5, int m, u32 *byString)
{
    const __m256i d = _mm256_set1_epi32(m + 1);
    for (int t = 0; t < m; t += 8) {
        const __m256i ab
            = _mm256_add_epi32(_mm256_mullo_epi32(ranksAt(rank5 + t + 2), d), ranksAt(rank5 + t + 7));
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(byString + t),
            _mm256_add_epi32(_mm256_mullo_epi32(ab, d), ranksAt(rank5 + t + 12)));
    }
}

bool canCountInGroups()
{
    // A coder made before the runtime's own start-up code has run (a static
    // object) still asks the processor.
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}
#else
bool canCountInGroups()
{
    return false;
}
#endif

} // namespace

COXCompressor::COXCompressor(Ranking ranking)
    : m_countInGroups(ranking == Ranking::Fastest && canCountInGroups())
{
}

// Classes count from 1; class 0 and the last bit of the set are always
// there, below and above every string, stamped 0, and stand for a string
// (kNone) that shares nothing.
constexpr int kTop = COXCompressor::MaxBlock + 63;
constexpr int kNone = COXCompressor::MaxBlock + 16;

// The search state of one block, held in locals so that the compiler keeps
// the counters in registers; the arrays stay in the object.
struct COXCompressor::Search
{
    // All the arrays through one base, which leaves the registers to the
    // counters.
    COXCompressor &c;
    int matchLength = 0;
    int matchPosition = 0;

    explicit Search(COXCompressor &coder, int n)
        : c(coder)
    {
        c.m_live.fill(0);
        std::memset(c.m_member.data(), 0, sizeof(u16) * size_t(n + 16));
        std::memset(c.m_pairLive.data(), 0, sizeof(u16) * size_t(n + 16));
        c.m_pairLive[c.m_pair[0]] = 1;
        Set(0);
        Set(kTop);
        c.m_member[0] = kNone;
        c.m_member[kTop] = kNone;
        c.m_stamp[0] = 0;
        c.m_stamp[kTop] = 0;
        Set(c.m_class[0]);
        c.m_member[c.m_class[0]] = 0;
        c.m_stamp[c.m_class[0]] = 1;
    }

    void Set(int k) { c.m_live[k >> 6] |= u64(1) << (k & 63); }
    // The highest set bit of m (not 0): 63 ^ clz folds to one bsr.
    static int Top(u64 m) { return 63 ^ __builtin_clzll(m); }
    // The classes in the tree next below and next above k, whose word of
    // the set is word and whose bit is bit.
    unsigned Below(unsigned k, u64 word, u64 bit) const
    {
        const u64 m = word & (bit - 1);
        if (m) [[likely]]
            return (k & ~63u) | unsigned(Top(m));
        // Class 0 ends the search.
        unsigned v = (k >> 6) - 1;
        while (c.m_live[v] == 0)
            --v;
        return (v << 6) | unsigned(Top(c.m_live[v]));
    }
    unsigned Above(unsigned k, u64 word, u64 bit) const
    {
        const u64 m = word & (-bit ^ bit);
        if (m) [[likely]]
            return (k & ~63u) | unsigned(__builtin_ctzll(m));
        // The top class ends it.
        unsigned v = (k >> 6) + 1;
        while (c.m_live[v] == 0)
            ++v;
        return (v << 6) | unsigned(__builtin_ctzll(c.m_live[v]));
    }

    // A node with two children gives its place to its predecessor, the
    // largest node of its smaller side; with one child or none it simply
    // goes. Both neighbours are its children exactly when both are stamped
    // later. A class keeps its stamp when its string leaves: no one reads
    // it before a string of the class enters again.
    void Delete(int s) { Delete(s, c.m_class[s]); }
    void Delete(int s, unsigned k)
    {
        if (c.m_member[k] != s) [[unlikely]]
            return;
        const unsigned st = c.m_stamp[k];
        u64 &word = c.m_live[k >> 6];
        const u64 bit = u64(1) << (k & 63);
        const unsigned ka = Below(k, word, bit);
        const unsigned kb = Above(k, word, bit);
        const unsigned sa = c.m_stamp[ka];
        const unsigned earlier = std::min(sa, unsigned(c.m_stamp[kb]));
        c.m_stamp[ka] = u16(earlier > st ? st : sa);
        word ^= bit;
        --c.m_pairLive[c.m_pair[s]];
    }

    // Enters the string at t (its ring position is not 0) and, when Full,
    // finds its longest match among the strings before it. Full is for the
    // last string of a token, whose match the next token is.
    template <bool Full> void Insert(int t)
    {
        const unsigned k = c.m_class[t];
        u64 &word = c.m_live[k >> 6];
        const u64 bit = u64(1) << (k & 63);
        if (word & bit) [[unlikely]] {
            // An equal string: t takes its place, and the node keeps its
            // stamp.
            const int old = c.m_member[k];
            c.m_member[k] = u16(t);
            matchLength = MaxMatch;
            matchPosition = (1 + old) & kRingMask;
            return;
        }
        word |= bit;
        c.m_member[k] = u16(t);
        c.m_stamp[k] = u16(t + 1);
        const int sharing = c.m_pairLive[c.m_pair[t]]++;
        if constexpr (!Full)
            return;
        if (sharing == 0) {
            matchLength = 0;
            return;
        }
        const unsigned ka = Below(k, word, bit);
        const unsigned kb = Above(k, word, bit);
        const int a = c.m_member[ka];
        const int b = c.m_member[kb];
        const int la = ka ? sharedBytes(c.m_text.data() + t, c.m_text.data() + a) : -1;
        const int lb = kb != kTop ? sharedBytes(c.m_text.data() + t, c.m_text.data() + b) : -1;
        // The tree hangs t from the later-stamped neighbour, the last node
        // of its path, which wins a tie. Only the position needs the stamps:
        // the length is the longer one's either way, and the next token
        // need not wait for them.
        const bool takeA = 2 * la + (c.m_stamp[ka] > c.m_stamp[kb]) > 2 * lb;
        matchLength = std::max(la, lb);
        matchPosition = (1 + pick(takeA, a, b)) & kRingMask;
    }
};

namespace {

using Lanes16 = u16 __attribute__((vector_size(16)));

// The buckets of both placings of orderByPairs, eight bytes at a time,
// from the counts of the strings' second bytes (a: of the first half of
// the strings, b: of the rest). a and b get where each half starts in the
// buckets by the second byte; first and top where each bucket by the first
// byte starts and ends. The first bytes are the second bytes shifted by
// one: one byte more (more) and one less (gone).
void bucketStarts(u16 *a, u16 *b, u16 *first, u16 *top, unsigned more, unsigned gone)
{
    const Lanes16 zero {};
    Lanes16 byte = { 0, 1, 2, 3, 4, 5, 6, 7 };
    Lanes16 carry {};
    for (int at = 0; at < 256; at += 8) {
        Lanes16 ca, cb;
        std::memcpy(&ca, a + at, 16);
        std::memcpy(&cb, b + at, 16);
        const Lanes16 c = ca + cb;
        Lanes16 sum = c + __builtin_shufflevector(zero, c, 0, 8, 9, 10, 11, 12, 13, 14);
        sum += __builtin_shufflevector(zero, sum, 0, 1, 8, 9, 10, 11, 12, 13);
        sum += __builtin_shufflevector(zero, sum, 0, 1, 2, 3, 8, 9, 10, 11);
        sum += carry;
        const Lanes16 start = sum - c;
        // A true compare is all ones: subtracting it adds one.
        const Lanes16 begin = start - Lanes16(byte > u16(more)) + Lanes16(byte > u16(gone));
        const Lanes16 end = sum - Lanes16(byte >= u16(more)) + Lanes16(byte >= u16(gone));
        const Lanes16 second = start + ca;
        std::memcpy(a + at, &start, 16);
        std::memcpy(b + at, &second, 16);
        std::memcpy(first + at, &begin, 16);
        std::memcpy(top + at, &end, 16);
        carry = __builtin_shufflevector(sum, sum, 7, 7, 7, 7, 7, 7, 7, 7);
        byte += 8;
    }
}

// The order of the strings t < m by their first 2 bytes (sa), each
// string's rank by them (pairs) and where each rank's bucket ends in the
// order (end[1..r]); returns r. Two counting placings, by the second byte,
// then by the first, each in two chains (the first and the last half of
// the strings, or both ends of each bucket), so that a byte repeated does
// not make each step wait for the one before. A function of its own, so
// that its loops keep their pointers in registers.
__attribute__((noinline)) int orderByPairs(const u8 *text, int m, u16 *sa, u16 *sb, u16 *end, u16 *pairs)
{
    const int half = m / 2;
    alignas(16) std::array<u16, 256> a {};
    alignas(16) std::array<u16, 256> b {};
#pragma GCC unroll 8
    for (int u = 1; u <= half; ++u) {
        ++a[text[u]];
        ++b[text[half + u]];
    }
    if (m & 1)
        ++b[text[m]];
    alignas(16) std::array<u16, 256> first;
    alignas(16) std::array<u16, 256> top;
    bucketStarts(a.data(), b.data(), first.data(), top.data(), text[0], text[m]);
    // By the second byte: sb holds the strings, not the bytes after them.
#pragma GCC unroll 8
    for (int u = 1; u <= half; ++u) {
        sb[a[text[u]]++] = u16(u - 1);
        sb[b[text[half + u]]++] = u16(half + u - 1);
    }
    if (m & 1) {
        sb[b[text[m]]++] = u16(m - 1);
    }
    // By the first: equal pairs need no order among them, so the front of
    // the order fills each bucket from its start and the back from its
    // end, backwards, and the pairs stay in order.
#pragma GCC unroll 8
    for (int i = 0; i < half; ++i) {
        const int t = sb[i];
        sa[first[text[t]]++] = u16(t);
        const int v = sb[m - 1 - i];
        sa[--top[text[v]]] = u16(v);
    }
    if (m & 1) {
        const int t = sb[half];
        sa[first[text[t]]++] = u16(t);
    }
    // The pairs come in order, so a new one is a larger one (a compare and
    // an add with its carry).
    const auto pairAt = [text](int t) {
        u16 v;
        std::memcpy(&v, text + t, 2);
        // Either way the 2 bytes order as the pair does.
        if constexpr (std::endian::native == std::endian::little)
            return __builtin_bswap32(v);
        return u32(v);
    };
    std::size_t r = 1;
    unsigned prev = pairAt(sa[0]);
    int i = 0;
#pragma GCC unroll 4
    for (; i + 1 < m; i += 2) {
        const int t = sa[i];
        const int v = sa[i + 1];
        const unsigned kt = pairAt(t);
        const unsigned kv = pairAt(v);
        r += prev < kt;
        end[r] = u16(i + 1);
        pairs[t] = u16(r);
        r += kt < kv;
        end[r] = u16(i + 2);
        pairs[v] = u16(r);
        prev = kv;
    }
    if (i < m) {
        const int t = sa[i];
        r += prev < pairAt(t);
        end[r] = u16(i + 1);
        pairs[t] = u16(r);
    }
    return int(r);
}

} // namespace

// Prefix doubling: the order by the first byte, then by 2 bytes (pairs of
// bytes 1 apart), 4 (pairs of 2-byte ranks 2 apart) and 8; each round
// places the strings into the buckets of the last round in the order of
// the strings h bytes on, so the pairs come out sorted. Ranks count from 1
// in order; 0 stands for past the end, below everything. The few strings
// that share 8 bytes are sorted by the rest. The rounds cover n + 15
// positions (the text's n + 16 bytes hold the strings by 8 up to n + 8, each
// string of the block and the one 8 on); those beyond rank only as far as
// the text goes, as second halves of strings that do not need them (their
// run keys read the text up to n + 30).
void COXCompressor::RankStrings(int n)
{
    const u8 *const text = m_text.data();
    const int m = n + 15;
    u16 *sa = m_sa.data();
    u16 *sb = m_sb.data();
    // Ranks from 8 positions before the text: a string h bytes before the
    // first has no place and goes to a spare bucket past the order.
    u16 *ra = m_ra.data() + 8;
    u16 *rb = m_rb.data() + 8;
    u16 *const end = m_end.data();
    const int spare = m + 1;
    for (int t = -8; t < 0; ++t) {
        ra[t] = u16(spare);
        rb[t] = u16(spare);
    }

    u16 *const pairs2 = m_pair.data();
    int r = orderByPairs(text, m, sa, sb, end, pairs2);
    u32 prev = ~0u;
    // Where many strings already differ in their first 2 bytes (binary
    // data), many are alone in their group by 4: their order and class are
    // final there. The ranking by 4 then gives them their class and lists
    // the places of the others, in order, and the last round ranks only
    // those. Text shares most of its pairs and ranks every place.
    if (m_countInGroups && 3 * r <= m && RankInGroups(m, r))
        return;
    std::memcpy(ra, pairs2, size_t(m) * sizeof(u16));
    std::memset(ra + m, 0, 8 * sizeof(u16));
    const bool settle = 3 * r > m;
    u16 *const cls = m_class.data();
    u16 *const open = m_open.data();
    int kept = m;
    for (int h = 2;; h *= 2) {
        // Buckets fill from their ends, in the reverse order; those without
        // a second half go first in their buckets, so last.
        end[spare] = u16(m + 16);
#pragma GCC unroll 8
        for (int i = m - 1; i >= 0; --i) {
            const int t = sa[i] - h;
            sb[--end[ra[t]]] = u16(t);
        }
        for (int t = m - 1; t >= m - h; --t)
            sb[--end[ra[t]]] = u16(t);
        if (h == 4)
            break;
        r = 0;
        prev = ~0u;
        if (settle) {
            // A place is listed when its string equals the one before or
            // the one after, which the next step knows.
            bool equal = false;
            kept = 0;
#pragma GCC unroll 8
            for (int i = 0; i < m; ++i) {
                const int t = sb[i];
                const u32 key = u32(ra[t]) << 16 | ra[t + h];
                const bool differs = key != prev;
                prev = key;
                r += differs;
                end[r] = u16(i + 1);
                rb[t] = u16(r);
                cls[t] = u16(i + 1);
                open[kept] = u16(i - 1);
                kept += !differs | equal;
                equal = !differs;
            }
            open[kept] = u16(m - 1);
            kept += equal;
        } else {
#pragma GCC unroll 8
            for (int i = 0; i < m; ++i) {
                const int t = sb[i];
                const u32 key = u32(ra[t]) << 16 | ra[t + h];
                r += key != prev;
                prev = key;
                end[r] = u16(i + 1);
                rb[t] = u16(r);
            }
        }
        std::memset(rb + m, 0, 8 * sizeof(u16));
        std::swap(sa, sb);
        std::swap(ra, rb);
    }
    // sb: the positions in the order of their first 8 bytes; ra: their
    // ranks by 4. A string's class is one more than where its run of equal
    // strings starts in the order, which leaves room to split the runs that
    // share 8 bytes: they are sorted by the class by 8 of the string 8 bytes
    // on, then by the 17th byte.
    u16 *const ties = m_tie.data();
    int tied = 0;
    const auto rankBy8 = [&](auto place) {
        int head = 0;
        prev = ~0u;
        bool was = true;
#pragma GCC unroll 8
        for (int j = 0; j < kept; ++j) {
            const int i = place(j);
            const int t = sb[i];
            const u32 key = u32(ra[t]) << 16 | ra[t + 4];
            const bool differs = key != prev;
            prev = key;
            head = std::max(head, i & -int(differs));
            cls[t] = u16(head + 1);
            end[head] = u16(i + 1);
            ties[tied] = u16(head);
            tied += !differs & was;
            was = differs;
        }
    };
    if (settle)
        rankBy8([open](int j) { return int(open[j]); });
    else
        rankBy8([](int j) { return j; });
    // Keys of all the runs first (the ranks by 8 of the strings 8 on must
    // be read before any class is refined), then each run in order.
    u64 *const keys = m_run.data();
    int k = 0;
    for (int g = 0; g < tied; ++g) {
        const int s = ties[g];
        const int count = end[s] - s;
        for (int x = 0; x < count; ++x) {
            const int t = sb[s + x];
            keys[k + x] = u64(cls[t + 8]) << 24 | u64(text[t + 16]) << 16 | u64(t);
        }
        k += count;
    }
    k = 0;
    for (int g = 0; g < tied; ++g) {
        const int s = ties[g];
        const int count = end[s] - s;
        u64 *const run = keys + k;
        k += count;
        if (count == 2) {
            const u64 lo = std::min(run[0], run[1]);
            const u64 hi = std::max(run[0], run[1]);
            cls[u16(hi)] = u16(pick((hi >> 16) != (lo >> 16), s + 2, s + 1));
            continue;
        }
        if (count <= 32) {
            // Small runs: a string's place is the number of smaller keys,
            // counted without a branch.
            for (int x = 0; x < count; ++x) {
                const u64 key = run[x] >> 16;
                int smaller = 0;
                for (int y = 0; y < count; ++y)
                    smaller += (run[y] >> 16) < key;
                cls[u16(run[x])] = u16(s + 1 + smaller);
            }
            continue;
        }
        SortLongRun(run, count);
        int c = s + 1;
        for (int x = 1; x < count; ++x) {
            c = pick((run[x] >> 16) != (run[x - 1] >> 16), s + 1 + x, c);
            cls[u16(run[x])] = u16(c);
        }
    }
}

// Text-like blocks: each string's class from its 2-byte group, in two
// rounds of counting (countInGroups). The first ranks every string by its
// first 5 bytes (the group, then bytes 2 to 4 as the key); the second by
// all 17, with bytes 2 to 16 as the key the ranks by 5 bytes of the strings
// 2, 7 and 12 on make. Ranks and classes are one more than the place where
// the run of equal strings starts, as the doubling rounds give them. False,
// with nothing changed but scratch, where the groups are too large for it to
// pay (a long run of one byte).
bool COXCompressor::RankInGroups(int m, int groups)
{
#if !defined(__x86_64__)
    (void)m;
    (void)groups;
    return false;
#else
    u16 *const end = m_end.data();
    end[0] = 0;
    // The groups by the vectors of 8 they fill, those alone in list 0.
    constexpr int kLists = kGroupLists;
    static_assert(kLists == kWidestGroup + 3);
    u16 *lists[kLists];
    int count[kLists] = {};
    for (int w = 0; w < kLists; ++w)
        lists[w] = m_groupLists.data() + w * kGroupListRoom;
    long work = 0;
    for (int r = 1; r <= groups; ++r) {
        const int g = end[r] - end[r - 1];
        work += long(g) * g;
        const int w = kListOfGroup[std::min(g, kGroupsListed)];
        lists[w][count[w]++] = u16(r);
    }
    if (work > kMostGroupWork)
        return false;
    const u16 *const order = m_sa.data();
    u32 *const byString = m_byString.data();
    u32 *const key = m_key.data();
    u32 *const place = m_place.data();
    u16 *const rank5 = m_rank5.data();
    keysOfBytes(m_text.data(), m, byString, place);
#pragma GCC unroll 8
    for (int i = 0; i < m; ++i)
        key[i] = byString[order[i]];
    countInGroups(end, lists, count, key, place);
#pragma GCC unroll 8
    for (int i = 0; i < m; ++i)
        rank5[order[i]] = u16(place[i]);
    // The strings past the block read ranks past the order (their classes
    // are not used); zeros keep them from depending on earlier blocks.
    std::memset(rank5 + m, 0, kRankReach * sizeof(u16));
    keysOfRanks(rank5, m, byString);
#pragma GCC unroll 8
    for (int i = 0; i < m; ++i)
        key[i] = byString[order[i]];
    countInGroups(end, lists, count, key, place);
    u16 *const cls = m_class.data();
#pragma GCC unroll 8
    for (int i = 0; i < m; ++i)
        cls[order[i]] = u16(place[i]);
    return true;
#endif
}

// Long runs come from one byte repeated (padding, blank records). Their
// keys (the class of the string 8 bytes on, then the 17th byte, then the
// position) are put in order by two counting sorts, the 17th byte first,
// without a comparison.
void COXCompressor::SortLongRun(u64 *run, int count)
{
    std::array<u16, 257> low {};
    int first = MaxBlock + 64;
    int last = 0;
    for (int x = 0; x < count; ++x) {
        ++low[((run[x] >> 16) & 0xFF) + 1];
        const int c = int(run[x] >> 24);
        first = std::min(first, c);
        last = std::max(last, c);
    }
    for (int b = 0; b < 256; ++b)
        low[b + 1] = u16(low[b + 1] + low[b]);
    u64 *const moved = m_moved.data();
    for (int x = 0; x < count; ++x)
        moved[low[(run[x] >> 16) & 0xFF]++] = run[x];
    u16 *const high = m_highCount.data();
    std::fill(high, high + (last - first + 2), u16(0));
    for (int x = 0; x < count; ++x)
        ++high[int(moved[x] >> 24) - first + 1];
    for (int c = 0; c <= last - first; ++c)
        high[c + 1] = u16(high[c + 1] + high[c]);
    for (int x = 0; x < count; ++x)
        run[high[int(moved[x] >> 24) - first]++] = moved[x];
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

void COXCompressor::Restart(const u8 *previous, bool didNotFit)
{
    if (previous)
        FillRing(previous, 0, MaxBlock);
    else
        m_ring.fill(0);
    m_lastDidNotFit = didNotFit;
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
    // The most any parse can save against all literals: each possible match
    // at its longest, as if none overlapped. Where even that leaves the
    // block too long, the cheapest parse need not be found.
    int saving = 0;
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
        saving += std::max(0, 9 * longest - 14);
    }
    reach[n - 1] = 1;
    if (9 * n - saving + 1 + 7 >= 8 * size)
        return true;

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

    RankStrings(n);
    Search search(*this, n);
    COXBitBuffer bits(output);
    // One straight loop over the strings: each enters the tree, and the
    // string a token starts at (next) is asked for its match, which is the
    // token. A token's length is only where the next one starts, not the
    // count of an inner loop, which the branch predictor would miss at
    // nearly every token. Each string passed gives its ring position to the
    // string 17 on, the one that entered 495 strings before. A token never
    // reaches past the input.
    constexpr int kWindow = RingSize - MaxMatch;
    int next = 0;
    const auto token = [&](int t) {
        // Near the end a match cannot reach past the input.
        const int length = std::min(search.matchLength, n - t);
        if (length <= 1)
            bits.PutShort(0x100u | text[t], 9);
        else
            bits.PutShort(pf::u32(search.matchPosition << 4) | pf::u32(length - 2), 14);
        next = t + std::max(length, 1);
        return bits.Index() < size;
    };
    // The strings from..to-1, none of them at ring position 0, the string
    // 495 before each leaving first once there is one (leave).
    const auto run = [&, &c = *this](int from, int to, auto leave) {
        // The class of the string that leaves is read a step early: after a
        // missed guess at a token the step restarts with it at hand.
        int leaving = leave ? c.m_class[from - 1 - kWindow] : 0;
        for (int t = from; t < to; ++t) {
            if constexpr (leave) {
                const int k = leaving;
                leaving = c.m_class[t - kWindow];
                search.Delete(t - 1 - kWindow, k);
            }
            if (t == next) {
                search.Insert<true>(t);
                if (!token(t))
                    return false;
            } else {
                search.Insert<false>(t);
            }
        }
        return true;
    };
    bool fits = token(0) && run(1, std::min(n, kWindow + 1), std::false_type());
    for (int from = kWindow + 1; fits && from < n;) {
        // Position 0 never enters the tree: the decoder reads a match from
        // position 0 at the end of a block as the end token.
        const int zero = from | kRingMask;
        fits = run(from, std::min(n, zero), std::true_type());
        if (!fits || zero >= n)
            break;
        search.Delete(zero - 1 - kWindow);
        if (zero == next) {
            search.matchLength = 0;
            fits = token(zero);
        }
        from = zero + 1;
    }
    if (!fits) {
        m_lastDidNotFit = true;
        return -1;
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
    // A run of literals goes at once, up to six (their flags are 9 bits
    // apart in the word), so that the branch between literal and match is
    // taken once a run, not once a byte; the last literal of six starts 45
    // bits on, and the run writes 8 bytes, fewer than a match may.
    const i64 fastEnd = i64(n) * 8 - 18 - 45;
    while (bits.m_bit <= fastEnd && (bits.m_bit >> 3) + 8 <= n && o + MaxMatch <= size) {
        const u64 w = load64be(input + (bits.m_bit >> 3)) << (bits.m_bit & 7);
        if (w >> 63) {
            const unsigned flags = unsigned((w >> 63) & 1) | unsigned((w >> 53) & 2) | unsigned((w >> 43) & 4)
                | unsigned((w >> 33) & 8) | unsigned((w >> 23) & 16) | unsigned((w >> 13) & 32);
            const int run = std::countr_zero(~flags);
            // One store: bytes past the run are written over later.
            u64 six = 0;
            for (int i = 0; i < 6; ++i)
                six |= ((w >> (55 - 9 * i)) & 0xFF) << (8 * i);
            if constexpr (std::endian::native == std::endian::big)
                six = __builtin_bswap64(six);
            std::memcpy(output + o, &six, 8);
            o += run;
            bits.m_bit += 9 * run;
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
