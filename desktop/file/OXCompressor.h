#pragma once
// The LZSS coder of the compressed stream: one block of at most 1024 bytes at
// a time, a 512-byte ring and the longest match (lengths 2 to 17) as a binary
// search tree of the ring's strings finds it.
//
// Memory: fixed, inside the object (about 50 KB); nothing is allocated per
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

    COXCompressor();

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

private:
    struct Search;
    friend struct Search;
    int FirstAbove(unsigned first);
    int WeakStart(pf::u64 key, int hint, int hintLength, int pairNode, int byteNode) const;

    // After a block: the ring holds its bytes at positions 1, 2, ... as if
    // the whole block had passed, whatever path the block took.
    void FillRing(const pf::u8 *data, int from, int count);
    // True when no parse of the block in this token format can be shorter
    // than size bytes, so the search may be skipped.
    bool CannotFit(const pf::u8 *input, int n, int size);

    // The ring as the last block left it.
    std::array<pf::u8, RingSize> m_ring {};
    // The strings of the block being coded: its bytes, then the 16 ring
    // bytes its last strings reach into, then 8 spare bytes for word reads.
    std::array<pf::u8, MaxBlock + MaxMatch - 1 + 8> m_text {};

    // The search tree is not kept as links. Its in-order sequence is the
    // sorted list of its strings, and its shape follows from one number per
    // node, the stamp: of two nodes, the ancestor is the earlier-stamped
    // one, as in a tree built by inserting in stamp order. A new node gets
    // the next stamp; a node that takes another's place takes its stamp.
    // A new string's match is then the better of its two neighbours in the
    // list, a tie going to the later-stamped one, from which the tree hangs
    // it.
    //
    // Nodes 1 to 511 are ring positions, named in the code by their byte
    // offset in the array; node 0 ends the list at both sides (its next is
    // the smallest node, its previous the largest). A node keeps the first 8
    // bytes of its string (big-endian) and where the string starts in the
    // block's text. A node is in the tree when its stamp is not 0; node 0's
    // stays 0. Stamps start again with each block: the order the block's
    // strings enter in is all they tell.
    struct Node
    {
        pf::u64 key = 0;
        pf::u16 link[2] = { 0, 0 }; // previous, next
        pf::u16 stamp = 0;
        pf::u16 pos = 0; // where the string starts in the block's text
    };
    alignas(64) std::array<Node, RingSize> m_nodes {};
    Node &NodeAt(int offset)
    {
        return *reinterpret_cast<Node *>(reinterpret_cast<char *>(m_nodes.data()) + offset);
    }
    const Node &NodeAt(int offset) const
    {
        return *reinterpret_cast<const Node *>(reinterpret_cast<const char *>(m_nodes.data()) + offset);
    }
    // The node last entered for each hashed 3-byte prefix, and for the first
    // two bytes and the first byte: a place to start the walk when the last
    // string's neighbours tell little. Checked before use, never cleared.
    // The one for the first byte is exact: it is in the tree exactly when any
    // node with that byte is.
    static constexpr int RecentBits = 12;
    std::array<pf::u16, 1 << RecentBits> m_recent {};
    static constexpr int PairBits = 13;
    std::array<pf::u16, 1 << PairBits> m_recentPair {};
    std::array<pf::u16, 256> m_recentByte {};
    // The smallest node of each first byte (when the last one of a byte
    // leaves, its successor, of another byte), and the first bytes the tree
    // may hold: set as nodes enter, cleared only where read (FirstAbove).
    std::array<pf::u16, 256> m_head {};
    std::array<pf::u64, 4> m_present {};
    // Set when the last block did not fit; the cheap test runs only then, so
    // compressible data never pays for it.
    bool m_lastDidNotFit = false;
    static constexpr int TripleBits = 16;
    std::array<std::uint64_t, 65536 / 64> m_seenPairs {};
    std::array<std::uint64_t, (1 << TripleBits) / 64> m_seenTriples {};
};
