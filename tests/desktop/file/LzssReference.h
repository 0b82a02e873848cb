/*
 * Packs a block of bytes into a bit stream and unpacks it again. compress looks for earlier copies
 * of the coming bytes in a 512-byte ring, using a binary search tree over ring positions, and
 * writes either a plain byte or a position and length; expand replays these into a ring of its
 * own. The ring is the one state carried from call to call. Old bytes beyond the end of a short
 * block still take part in the tree's comparisons, so the output can depend on the block before,
 * and blocks must be fed in the same order as to the coder under test.
 */
#pragma once
// A plain, slow transcription of the block coder, one byte and one bit at a
// time with modulo ring arithmetic, used as the oracle for the fast coder.
// It keeps the same ring rule as the product: after a block the ring holds
// the block's bytes at positions 1, 2, ..., also when the block did not fit.

#include <cstdint>
#include <cstring>
#include <vector>

namespace vrtest {

class LzssReference
{
public:
    static constexpr int N = 512;
    static constexpr int F = 17;

    // Returns the packed size, 0 for empty input, or -1 when the result would not be smaller than
    // size; reaching size exactly also counts as not fitting.
    int compress(const uint8_t *in, int n, uint8_t *out, int size)
    {
        if (n <= 0)
            return 0;
        if (size < 1) {
            fillRing(in, 0, n);
            return -1;
        }
        int len = n < F ? n : F;
        for (int i = 0; i < len; ++i)
            ring[(1 + i) % N] = in[i];
        int s = len;
        // Index 0 means "no node" in the links, which is why the data starts at position 1 and
        // position 0 is never inserted. Index N is the root, with the first real node as its right
        // child.
        for (int i = 0; i <= N; ++i)
            dad[i] = lson[i] = rson[i] = 0;
        rson[N] = 1;
        dad[1] = N;
        matchLen = 0;
        matchPos = 0;
        int r = 1;
        Writer w { out };
        while (len > 0) {
            // Near the end the ring still holds older bytes behind the input, and a match may have
            // run on into them.
            if (matchLen > len)
                matchLen = len;
            int last;
            // A plain byte costs 1 + 8 = 9 bits and a match 1 + 9 + 4 = 14, so a match pays from
            // two bytes on (14 against 18). Lengths 2 to 17 are stored as 0 to 15.
            if (matchLen <= 1) {
                w.putBit(1);
                w.putBits(ring[r], 8);
                last = 1;
            } else {
                w.putBit(0);
                w.putBits(matchPos, 9);
                w.putBits(matchLen - 2, 4);
                last = matchLen;
            }
            if (w.index >= size) {
                fillRing(in, s, n - s);
                return -1;
            }
            for (int k = 0; k < last; ++k) {
                // The node must leave the tree before its byte is overwritten, or later
                // comparisons would follow links ordered by the old content.
                deleteNode((r + F) % N);
                if (s < n)
                    ring[(r + F) % N] = in[s++];
                else
                    --len;
                r = (r + 1) % N;
                if (len != 0)
                    insertNode(r);
            }
        }
        // End mark: a match flag followed by zero padding. The reader gets position 0 with the
        // input used up, which no real match can give because position 0 is never in the tree.
        w.putBit(0);
        w.flush();
        return w.index >= size ? -1 : w.index;
    }

    int expand(const uint8_t *in, int n, uint8_t *out, int size)
    {
        std::memset(out, 0, size_t(size));
        Reader rd { in, n };
        int o = 0;
        int r = 1;
        for (;;) {
            if (rd.getBit()) {
                const int c = rd.getBits(8);
                if (o >= size)
                    return -1;
                out[o++] = uint8_t(c);
                ring[r] = uint8_t(c);
                r = (r + 1) % N;
            } else {
                const int pos = rd.getBits(9);
                if (pos == 0 && rd.index >= n)
                    return o;
                const int len = rd.getBits(4) + 2;
                for (int k = 0; k < len; ++k) {
                    // Read and written one byte at a time because a match may overlap its own
                    // output: with r = 6, position 5 and length 4, the byte at 5 is repeated into
                    // 6 to 9.
                    const uint8_t c = ring[(pos + k) % N];
                    if (o >= size)
                        return -1;
                    out[o++] = c;
                    ring[r] = c;
                    r = (r + 1) % N;
                }
            }
        }
    }

private:
    struct Writer
    {
        uint8_t *buf;
        int index = 0;
        unsigned mask = 0x80;
        uint8_t cur = 0;
        void putBit(int bit)
        {
            if (bit)
                cur |= uint8_t(mask);
            mask >>= 1;
            if (mask == 0) {
                buf[index++] = cur;
                cur = 0;
                mask = 0x80;
            }
        }
        void putBits(int v, int k)
        {
            for (int i = k - 1; i >= 0; --i)
                putBit((v >> i) & 1);
        }
        void flush()
        {
            if (mask != 0x80 && mask != 0)
                buf[index++] = cur;
        }
    };

    struct Reader
    {
        const uint8_t *buf;
        int length;
        int index = 0;
        unsigned mask = 0x80;
        uint8_t cur = 0;
        int getBit()
        {
            if (mask == 0x80) {
                cur = index < length ? buf[index] : 0;
                ++index;
            }
            const int bit = (cur & mask) != 0;
            mask >>= 1;
            if (mask == 0)
                mask = 0x80;
            return bit;
        }
        int getBits(int k)
        {
            int v = 0;
            for (int i = 0; i < k; ++i) {
                if (mask == 0x80) {
                    if (index >= length)
                        return 0;
                    cur = buf[index++];
                }
                v = (v << 1) | ((cur & mask) != 0);
                mask >>= 1;
                if (mask == 0) {
                    mask = 0x80;
                    // A field that ends on the very last bit reads as 0. The end mark's flag bit
                    // follows the last token, so no token written by compress ends there.
                    if (index == length)
                        return 0;
                }
            }
            return v;
        }
    };

    // Byte 0 goes to position 1 and byte 511 to position 0; longer input overwrites from position
    // 1 again.
    void fillRing(const uint8_t *in, int from, int count)
    {
        for (int j = from; j < from + count; ++j)
            ring[(1 + j) % N] = in[j];
    }

    void insertNode(int r)
    {
        if (r == 0) {
            matchLen = 0;
            return;
        }
        int p = rson[N];
        int best = 0;
        for (;;) {
            int i = 0;
            int d = 0;
            for (; i < F; ++i) {
                d = int(ring[(r + i) % N]) - int(ring[(p + i) % N]);
                if (d != 0)
                    break;
            }
            // On a tie the node met later wins. The position is part of the output, so using >
            // here would change the packed bytes.
            if (i >= best) {
                matchPos = p;
                best = i;
                // All 17 bytes are equal, so the newer position takes over the old node's place
                // and links. Clearing dad[p] makes a later deleteNode(p) do nothing.
                if (i == F) {
                    dad[r] = dad[p];
                    lson[r] = lson[p];
                    rson[r] = rson[p];
                    if (lson[p])
                        dad[lson[p]] = r;
                    if (rson[p])
                        dad[rson[p]] = r;
                    if (rson[dad[p]] == p)
                        rson[dad[p]] = r;
                    else
                        lson[dad[p]] = r;
                    dad[p] = 0;
                    matchLen = F;
                    return;
                }
            }
            int &link = d > 0 ? rson[p] : lson[p];
            if (link == 0) {
                link = r;
                dad[r] = p;
                lson[r] = rson[r] = 0;
                matchLen = best;
                return;
            }
            p = link;
        }
    }

    void deleteNode(int p)
    {
        if (p == 0 || dad[p] == 0)
            return;
        int q;
        if (rson[p] == 0) {
            q = lson[p];
        } else if (lson[p] == 0) {
            q = rson[p];
        } else {
            q = lson[p];
            // With two children, the rightmost node of the left subtree moves up, which keeps the
            // order of the tree.
            if (rson[q]) {
                while (rson[q])
                    q = rson[q];
                rson[dad[q]] = lson[q];
                if (lson[q])
                    dad[lson[q]] = dad[q];
                lson[q] = lson[p];
                dad[lson[p]] = q;
            }
            rson[q] = rson[p];
            dad[rson[p]] = q;
        }
        if (q)
            dad[q] = dad[p];
        if (rson[dad[p]] == p)
            rson[dad[p]] = q;
        else
            lson[dad[p]] = q;
        dad[p] = 0;
    }

    uint8_t ring[N] = {};
    int lson[N + 1] = {};
    int rson[N + 1] = {};
    int dad[N + 1] = {};
    int matchLen = 0;
    int matchPos = 0;
};

} // namespace vrtest
