#pragma once
// The LZSS coder of the compressed stream: one block of at most 1024 bytes at
// a time, a 512-byte ring and a binary search tree of 513 nodes for the
// longest match (lengths 2 to 17).
//
// Memory: fixed, inside the object (about 60 KB); nothing is allocated per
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

    // Codes n input bytes into output. Returns the output length, 0 for an
    // empty input, or -1 when the coded form reaches size bytes. The output
    // area must hold size + 1 bytes: the token that reaches size is stored
    // before the test.
    int Compress(const pf::u8 *input, int n, pf::u8 *output, int size);
    // Expands n coded bytes into output (size bytes, zeroed past the result).
    // Returns the output length, or -1 when the tokens would produce more than
    // size bytes; nothing is written past size.
    int Expand(const pf::u8 *input, int n, pf::u8 *output, int size);

private:
    void InitTree();
    void InsertNode(int r);
    void InsertNear(int r, int finger);
    // InsertNode from a finger, with the same match and the same tree.
    void InsertFrom(int r, int finger);
    void InsertFresh(int r);
    // Walks from the finger to r's place; false when r replaced a node.
    bool Place(int r, int finger, const pf::u8 *key, pf::u64 a0, int &parent, unsigned &side);
    void Attach(int r, pf::u64 key, int parent, unsigned side);
    // Walks the sorted order from the finger, at most a few steps: 1 when
    // r's place was found, 2 when r replaced a node, 0 when too far.
    int PlaceNearby(int r, int finger, const pf::u8 *key, pf::u64 a0, int &parent, unsigned &side);
    void MatchNeighbours(int r, const pf::u8 *key, pf::u64 a0, int parent, unsigned side);
    void DeleteNode(int p);
    void ReplaceNode(int p, int r, pf::u64 key);
    int CompareTail(const pf::u8 *string, int node) const;
    int CommonLength(const pf::u8 *string, pf::u64 head, int node) const;
    void PutRing(int pos, pf::u8 c)
    {
        m_ring[pos] = c;
        if (pos < MaxMatch - 1)
            m_ring[RingSize + pos] = c;
    }
    // After a block: the ring holds its bytes at positions 1, 2, ... as if
    // the whole block had passed, whatever path the block took.
    void FillRing(const pf::u8 *data, int from, int count);
    // True when no parse of the block in this token format can be shorter
    // than size bytes, so the tree search may be skipped.
    bool CannotFit(const pf::u8 *input, int n, int size);

    // The ring, with the first 16 positions repeated after position 511 so
    // that a 17-byte string never wraps; 8 spare bytes for word reads.
    alignas(64) std::array<pf::u8, RingSize + MaxMatch - 1 + 8> m_ring {};
    // Tree nodes; node 0 is the empty link, node 512 holds the root in its
    // larger child. A node keeps the first 8 bytes of its string (big-endian),
    // which do not change while it is in the tree: the ring bytes a node's
    // string covers are overwritten only after the node has left. Each node
    // also keeps its children's keys, so a walk decides its next step before
    // the next node arrives from memory.
    struct Node
    {
        pf::u64 key = 0;
        pf::u64 childKey[2] = { 0, 0 };
        pf::u16 child[2] = { 0, 0 }; // smaller, larger
        pf::u16 parent = 0;
        pf::u16 unused = 0;
    };
    void Link(int parent, unsigned side, int child)
    {
        m_nodes[parent].child[side] = pf::u16(child);
        m_nodes[parent].childKey[side] = m_nodes[child].key;
    }
    unsigned SideOf(int parent, int child) const { return m_nodes[parent].child[1] == child ? 1 : 0; }
    alignas(64) std::array<Node, RingSize + 1> m_nodes {};
    // The tree's nodes in sorted order (0 at either end): a node's neighbours
    // are its best matches, and the largest node of a smaller subtree is the
    // predecessor.
    std::array<pf::u16, RingSize + 1> m_prev {};
    std::array<pf::u16, RingSize + 1> m_next {};
    // The node last entered for each hashed 3-byte prefix: a finger near a
    // new string's place. Checked before use, never cleared.
    static constexpr int RecentBits = 12;
    std::array<pf::u16, 1 << RecentBits> m_recent {};
    // The same for the first two bytes and for the first byte, when no node
    // shares three.
    static constexpr int PairBits = 13;
    std::array<pf::u16, 1 << PairBits> m_recentPair {};
    std::array<pf::u16, 256> m_recentByte {};
    // The smallest node of each first byte, and which first bytes the tree
    // holds at all.
    std::array<pf::u16, 256> m_head {};
    std::array<pf::u64, 4> m_present {};
    int m_matchLength = 0;
    int m_matchPosition = 0;
    // Set when the last block did not fit; the cheap test runs only then, so
    // compressible data never pays for it.
    bool m_lastDidNotFit = false;
    static constexpr int TripleBits = 16;
    std::array<std::uint64_t, 65536 / 64> m_seenPairs {};
    std::array<std::uint64_t, (1 << TripleBits) / 64> m_seenTriples {};
};
