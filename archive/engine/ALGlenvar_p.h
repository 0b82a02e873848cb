#pragma once
// What the Glenvar coder and decoder share: the stream's alphabets and the
// canonical Huffman codes of a set of code lengths.

#include <cstdint>

namespace glenvar {

constexpr int kLiteralCodes = 256;
constexpr int kMaxMatch = 256;
constexpr int kMinMatch = 3;
constexpr int kEndCode = 510;
constexpr int kNC = 511; // literal/length alphabet
constexpr int kNT = 19; // code-length alphabet
constexpr int kNP = 15; // distance bit counts
constexpr int kTBits = 5; // count fields of the code-length and distance codes
constexpr int kCBits = 9; // count field of the literal/length code
constexpr int kTSpecial = 3;
constexpr int kMaxCodeLength = 16;

// Canonical codes: length 1 first, within a length in symbol order. False
// when the lengths of two or more symbols do not fill the code space.
inline bool canonicalCodes(int n, const std::uint8_t *lengths, std::uint16_t *codes)
{
    unsigned count[kMaxCodeLength + 1] = {};
    for (int i = 0; i < n; ++i)
        if (lengths[i] > kMaxCodeLength)
            return false;
        else
            ++count[lengths[i]];
    unsigned next[kMaxCodeLength + 2] = {};
    unsigned code = 0;
    unsigned long space = 0;
    for (int len = 1; len <= kMaxCodeLength; ++len) {
        next[len] = code;
        code = (code + count[len]) << 1;
        space += static_cast<unsigned long>(count[len]) << (kMaxCodeLength - len);
    }
    for (int i = 0; i < n; ++i)
        if (lengths[i])
            codes[i] = static_cast<std::uint16_t>(next[lengths[i]]++);
    return space == (1ul << kMaxCodeLength);
}

} // namespace glenvar
