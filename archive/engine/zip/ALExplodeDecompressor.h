#pragma once
// Decoder of ZIP method 6 (Implode): a 4 KB or 8 KB sliding dictionary with
// Shannon-Fano coded lengths and distances and, with three trees, literals.
// Types 206 to 209 are 206 plus the member's flag bits 1-2; in the option
// (type - 206) bit 0 means the 8 KB window and bit 1 three trees. There is
// no matching compressor.
//
// Errors: only storage errors become status codes. Damaged or truncated data
// end the member early; the extraction job's CRC test reports it. Memory:
// the lookup tables of the three trees per member; the output storage's
// buffer (raised to 32 KB) is the window.

#include "archive/engine/ALDecompressor.h"
#include "platform/core/Types.h"

#include <vector>

class ALExplodeDecompressor : public ALDecompressor
{
public:
    explicit ALExplodeDecompressor(ALCompressionType type = AL_COMPRESSION_ZIP_IMPLODE);
    ~ALExplodeDecompressor() override;

    // 206 to 209: an Explode decoder of that type; any other type is
    // answered by a temporary ALPkDecompressor.
    ALDecompressor *Clone(int type) const override;
    int Decompress(
        ALStorage &in, ALStorage &out, long compressedLength = -1, long uncompressedLength = -1) override;

    // One entry of a lookup table: a symbol, a link to a sub-table, or no code.
    struct Huft
    {
        pf::u8 kind = 2; // 0 symbol, 1 sub-table, 2 invalid
        pf::u8 bits = 0; // bits this entry consumes (of a sub-table: its index bits)
        pf::u16 value = 0;
    };
    struct HuftTable
    {
        std::vector<Huft> entries; // the root of 2^rootBits entries, then sub-tables
        int rootBits = 0;
    };

    int m_option = 0; // type - 206

protected:
    // Results: 0 done, 1 invalid code, 4 bad tree, 5 input overrun.
    int Explode();
    int Get_Tree(unsigned *lengths, unsigned count);
    // 0 done, 1 incomplete code, 2 bad lengths, 3 out of memory.
    static int Huft_Build(const unsigned *lengths, unsigned count, int rootBits, HuftTable &table);
    int Explode_Lit8();
    int Explode_Lit4();
    int Explode_Nolit8();
    int Explode_Nolit4();

private:
    template <bool literalTree, int lowBits> int explodeLoop();
    void need(int bits);
    unsigned take(int bits);
    bool decode(const HuftTable &table, unsigned &symbol);
    bool overrun() const;
    bool putByte(pf::u8 byte);

    ALStorage *m_input = nullptr;
    ALStorage *m_output = nullptr;
    long m_compressedSize = -1;
    long m_uncompressedSize = -1;

    HuftTable m_literals;
    HuftTable m_lengths;
    HuftTable m_distances;
    pf::u64 m_bitBuffer = 0;
    int m_bitCount = 0;
    pf::u64 m_bytesRead = 0; // real bytes taken from the input
    pf::u64 m_bitsUsed = 0; // bits consumed by the decoder
    bool m_inputEnded = false;
    pf::u64 m_produced = 0;
    int m_window = 0; // the output buffer's size
};
