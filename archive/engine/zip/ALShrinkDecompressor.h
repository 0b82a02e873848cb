#pragma once
// Decoder of ZIP method 1 (Shrink): LZW with 9- to 13-bit codes that the
// compressor widens (256,1) and partially clears (256,2). There is no
// matching compressor; shrunk members are extracted and copied only.
//
// Errors: only storage errors become status codes. Damaged data ends the
// member early; the extraction job's CRC test reports it. Memory: three
// tables of 8192 entries per member and the output storage's buffer (raised
// to 64 KB); the output never grows past the member's stated size.

#include "archive/engine/ALDecompressor.h"
#include "platform/core/Types.h"

#include <memory>

class ALShrinkDecompressor : public ALDecompressor
{
public:
    explicit ALShrinkDecompressor(ALCompressionType type = AL_COMPRESSION_ZIP_SHRUNK);
    ~ALShrinkDecompressor() override;

    // 101 (and -1 through the ZIP decompressor): a Shrink decoder; any other
    // type is answered by a temporary ALPkDecompressor.
    ALDecompressor *Clone(int type) const override;
    int Decompress(
        ALStorage &in, ALStorage &out, long compressedLength = -1, long uncompressedLength = -1) override;

protected:
    // Returns 0 at the end of the input, 1 when the data are damaged.
    int Unshrink();
    void Partial_Clear();

private:
    bool readCode(int width, int &code);
    // Puts the string of code on the stack; its first byte's index, or -1.
    int decodeString(int code, int end);
    bool put(const pf::u8 *bytes, int count);

    ALStorage *m_input = nullptr;
    ALStorage *m_output = nullptr;
    long m_remaining = -1;
    long m_outputLeft = -1;
    pf::u32 m_bitBuffer = 0;
    int m_bitCount = 0;
    bool m_inputEnded = false;
    std::unique_ptr<pf::u16[]> m_prefix;
    std::unique_ptr<pf::u8[]> m_suffix;
    std::unique_ptr<pf::u8[]> m_stack;
};
