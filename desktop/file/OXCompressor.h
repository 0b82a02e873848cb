#pragma once
// The LZSS coder of the compressed stream: one block of at most 1024 bytes at
// a time, a 512-byte ring and the longest match (lengths 2 to 17) as a binary
// search tree of the ring's strings finds it.
//
// Memory: fixed, inside the object (about 83 KB); nothing is allocated per
// call. Errors: results only, nothing throws. Not thread-safe; one object
// serves one stream at a time.

#include "platform/core/Types.h"

#include <array>
#include <cstdint>

class COXCompressor
{
public:
    static constexpr int RingSize = 512;
    static constexpr int MaxMatch = 17;
    static constexpr int MaxBlock = 1024;

    // Fastest ranks text-like blocks with the processor's vector
    // instructions where it has them; Doubling ranks every block by the
    // doubling rounds alone. Both give the same output (tests compare them).
    enum class Ranking { Fastest, Doubling };
    explicit COXCompressor(Ranking ranking = Ranking::Fastest);

    // Codes n input bytes (at most MaxBlock) into output. Returns the output
    // length, 0 for an empty input, or -1 when the coded form reaches size
    // bytes or the input is longer than a block. The output
    // area must hold size + 1 bytes: the token that reaches size is stored
    // before the test.
    int Compress(const pf::u8 *input, int n, pf::u8 *output, int size);
    // Expands n coded bytes into output (size bytes, zeroed past the result).
    // Returns the output length, or -1 when the tokens would produce more than
    // size bytes; nothing is written past size.
    int Expand(const pf::u8 *input, int n, pf::u8 *output, int size);

    // Takes the state coding the block before left: previous is that block
    // (MaxBlock bytes; null at the stream's start), didNotFit whether it was
    // stored raw. The next Compress then gives what coding every block in
    // turn with one object gives, so blocks can be coded apart (didNotFit
    // only chooses whether the cheap test runs; a wrong guess costs time).
    void Restart(const pf::u8 *previous, bool didNotFit);
    bool LastDidNotFit() const { return m_lastDidNotFit; }

private:
    struct Search;
    friend struct Search;

    // After a block: the ring holds its bytes at positions 1, 2, ... as if
    // the whole block had passed, whatever path the block took.
    void FillRing(const pf::u8 *data, int from, int count);
    // True when no parse of the block in this token format can be shorter
    // than size bytes, so the search may be skipped.
    bool CannotFit(const pf::u8 *input, int n, int size);
    // Gives each of the block's n strings its class: a number that orders
    // the strings and is equal exactly for equal strings (m_class).
    void RankStrings(int n);
    void SortLongRun(pf::u64 *run, int count);
    bool RankInGroups(int m, int groups);
    // Past this sum of squared 2-byte group sizes the doubling rounds are
    // cheaper than counting in groups.
    static constexpr long kMostGroupWork = 32000;
    bool m_countInGroups = false;

    // The ring as the last block left it.
    std::array<pf::u8, RingSize> m_ring {};
    // The strings of the block being coded: its bytes, then the 16 ring
    // bytes its last strings reach into, then 8 zero bytes for word reads,
    // then room for the ranking's reads past them (RankStrings).
    std::array<pf::u8, MaxBlock + MaxMatch - 1 + 16> m_text {};

    // The search tree is not kept as links. Its in-order sequence is the
    // sorted list of its strings, and its shape follows from one number per
    // string, the stamp: of two nodes, the ancestor is the earlier-stamped
    // one, as in a tree built by inserting in stamp order. A new node gets
    // the next stamp; a node that takes another's place takes its stamp.
    // A new string's match is then the better of its two neighbours in the
    // list, a tie going to the later-stamped one, from which the tree hangs
    // it.
    //
    // Each block's strings are ranked once, so the list is a set of classes
    // (equal strings share one, and at most one of them is in the tree at a
    // time): a bit per class, and for each class in the tree the string
    // that stands for it and the stamp of its node, kept with the class so
    // that the neighbours' stamps need no lookup of their strings. A
    // string's neighbours are then the next bits below and above its own,
    // found without a walk. Strings are named by where they start in the
    // block's text; a string is in the tree while it stands for its class.
    std::array<pf::u16, MaxBlock + 32> m_class {};
    std::array<pf::u16, MaxBlock + 64> m_member {};
    std::array<pf::u16, MaxBlock + 64> m_stamp {};
    // Each string's rank by its first 2 bytes, and how many strings of each
    // such rank are in the tree: a string none shares 2 bytes with can only
    // be a literal, and needs no search.
    std::array<pf::u16, MaxBlock + 32> m_pair {};
    std::array<pf::u16, MaxBlock + 32> m_pairLive {};
    alignas(64) std::array<pf::u64, MaxBlock / 64 + 1> m_live {};
    // Scratch of the ranking: two orders and two rank arrays over the
    // block's positions and a few beyond, the end of each rank's bucket,
    // the runs of strings that share their first 8 bytes and their keys.
    std::array<pf::u16, MaxBlock + 32> m_sa {};
    std::array<pf::u16, MaxBlock + 32> m_sb {};
    std::array<pf::u16, MaxBlock + 32> m_ra {};
    std::array<pf::u16, MaxBlock + 32> m_rb {};
    std::array<pf::u16, MaxBlock + 32> m_end {};
    std::array<pf::u16, MaxBlock + 32> m_tie {};
    // The places in the order by 4 bytes of the strings that share them
    // with another.
    std::array<pf::u16, MaxBlock + 32> m_open {};
    std::array<pf::u64, MaxBlock + 32> m_run {};
    // Scratch of the counting sorts of long runs (SortLongRun).
    std::array<pf::u64, MaxBlock + 32> m_moved {};
    std::array<pf::u16, MaxBlock + 34> m_highCount {};
    // Counting in 2-byte groups: the keys by string and by place, the
    // counts by place (vectors of 8 reach past the last place), each
    // string's rank by its first 5 bytes (with zeros past the order for
    // the last strings' keys), and the groups listed by size.
    static constexpr int kRankReach = 19;
    alignas(32) std::array<pf::u32, MaxBlock + 48> m_byString {};
    alignas(32) std::array<pf::u32, MaxBlock + 48> m_key {};
    alignas(32) std::array<pf::u32, MaxBlock + 48> m_place {};
    std::array<pf::u16, MaxBlock + 15 + kRankReach> m_rank5 {};
    // A list per width of group (list 0 for strings alone, 1 for groups of
    // up to 4, then by the vectors of 8 they fill: 1 to 4, then wider); a
    // block counted in groups has at most a third as many groups as strings.
    static constexpr int kGroupLists = 7;
    static constexpr int kGroupListRoom = (MaxBlock + 16) / 2;
    std::array<pf::u16, kGroupLists * kGroupListRoom> m_groupLists {};
    // Set when the last block did not fit; the cheap test runs only then, so
    // compressible data never pays for it.
    bool m_lastDidNotFit = false;
    static constexpr int TripleBits = 16;
    std::array<std::uint64_t, 65536 / 64> m_seenPairs {};
    std::array<std::uint64_t, (1 << TripleBits) / 64> m_seenTriples {};
};
