#pragma once
// Bit reader and writer over a byte buffer for the compressed stream coder.
// Bits go most significant first into each byte; a value of k bits is written
// from its highest bit down.
//
// Writing: the caller's buffer must have room for every byte the bits fill,
// and one more for PutShort (the coder checks Index() after each token). Reading never touches a byte
// at or past the length: a reader that runs out sees zeros, and GetBits
// answers 0 once the bits it needs reach the end of the buffer (see GetBits).
// Neither side allocates or throws.

#include "platform/core/Types.h"

#include <bit>
#include <cstring>

class COXBitBuffer
{
public:
    // A writer into output.
    explicit COXBitBuffer(pf::u8 *output)
        : m_out(output)
    {
    }
    // A reader over length bytes of input.
    COXBitBuffer(const pf::u8 *input, int length)
        : m_in(input)
        , m_length(length < 0 ? 0 : length)
        , m_totalBits(pf::i64(m_length) * 8)
    {
    }

    void PutBit(int bit) { PutBits(bit ? 1u : 0u, 1); }
    // k is 1 to 24.
    void PutBits(pf::u32 value, int k)
    {
        m_acc = (m_acc << k) | (value & ((1u << k) - 1));
        m_pending += k;
        while (m_pending >= 8) {
            m_pending -= 8;
            m_out[m_index++] = pf::u8(m_acc >> m_pending);
        }
    }
    // The same for k of 1 to 16, without a loop: the byte after the last
    // one filled is written too (its bits are the pending ones, written
    // again by the next call or by Flush), so the buffer needs one byte of
    // room past the bits.
    void PutShort(pf::u32 value, int k)
    {
        m_acc = (m_acc << k) | (value & ((1u << k) - 1));
        const int pending = m_pending + k;
        const pf::u32 top = m_acc << (32 - pending);
        m_out[m_index] = pf::u8(top >> 24);
        m_out[m_index + 1] = pf::u8(top >> 16);
        m_index += pending >> 3;
        m_pending = pending & 7;
    }
    // Completes the last byte with zero bits.
    void Flush()
    {
        if (m_pending > 0) {
            m_out[m_index++] = pf::u8(m_acc << (8 - m_pending));
            m_pending = 0;
        }
    }

    // A bit past the end reads as 0.
    int GetBit()
    {
        int bit = 0;
        if (m_bit < m_totalBits)
            bit = (m_in[m_bit >> 3] >> (7 - (m_bit & 7))) & 1;
        ++m_bit;
        return bit;
    }
    // k is 1 to 16. The result is 0 when the k bits would take the last bit
    // of the buffer or run past it: a well-formed block never ends inside a
    // literal or a match, so this only shapes how the end token reads.
    pf::u32 GetBits(int k)
    {
        if (m_bit + k >= m_totalBits) {
            m_bit = m_bit < m_totalBits ? m_totalBits : (m_bit + 7) & ~pf::i64(7);
            return 0;
        }
        const pf::i64 byte = m_bit >> 3;
        pf::u32 value;
        if (byte + 4 <= m_length) {
            pf::u32 word;
            std::memcpy(&word, m_in + byte, 4);
            if constexpr (std::endian::native == std::endian::little)
                word = __builtin_bswap32(word);
            value = (word << (m_bit & 7)) >> (32 - k);
        } else {
            value = 0;
            for (int i = 0; i < k; ++i) {
                const pf::i64 b = m_bit + i;
                value = (value << 1) | ((m_in[b >> 3] >> (7 - (b & 7))) & 1);
            }
        }
        m_bit += k;
        return value;
    }

    // Bytes stored so far (writing) or bytes begun so far (reading).
    int Index() const { return m_out ? m_index : int((m_bit + 7) >> 3); }
    // Reading: whether every byte of the buffer has been begun.
    bool AtEnd() const { return ((m_bit + 7) >> 3) >= m_length; }

private:
    friend class COXCompressor; // the expander's fast path reads whole tokens

    // writing
    pf::u8 *m_out = nullptr;
    pf::u32 m_acc = 0;
    int m_pending = 0;
    int m_index = 0;

    // reading: the count of bits consumed stands for the mask, byte index and
    // current byte of a byte-at-a-time reader
    const pf::u8 *m_in = nullptr;
    pf::i64 m_length = 0;
    pf::i64 m_totalBits = 0;
    pf::i64 m_bit = 0;
};
