#pragma once
// The static-Huffman LZ77 block format of the LHA family, as LZH methods
// "-lh4-" and "-lh5-" and ARJ methods 1 to 3 write it, and ARJ's method 4
// (no Huffman coding). One decoder with the parameters of each format.
//
// Input: `packed` bytes of a storage, read in large pieces; bits past them
// read as zeros. Output: exactly `original` bytes handed to the sink in
// pieces. Memory: fixed (a 64 KB window and the tables), whatever the input.
// Errors: a table whose lengths do not fill the code space ("Bad table"),
// lengths that run past their table, a read error of the storage, or the
// sink refusing a piece end the decoding with a negative result.

#include "platform/core/Types.h"

#include <cstddef>
#include <functional>
#include <memory>

class ALStorage;

struct LhParameters
{
    int positionCodes; // 14 for LZH, 17 for ARJ
    int positionBits; // the width of their count: 4 for LZH, 5 for ARJ
};

constexpr LhParameters kLzhParameters { 14, 4 };
constexpr LhParameters kArjParameters { 17, 5 };

class LhHuffmanDecoder
{
public:
    enum Result {
        Done = 0,
        BadTable = -1, // "Bad table" / "Bad Huffman code"
        ReadError = -2, // the storage's status tells why
        SinkRefused = -3,
    };

    // Returns false to stop the decoding.
    using Sink = std::function<bool(const unsigned char *data, std::size_t n)>;

    LhHuffmanDecoder(ALStorage &in, long packed);
    ~LhHuffmanDecoder();
    LhHuffmanDecoder(const LhHuffmanDecoder &) = delete;
    LhHuffmanDecoder &operator=(const LhHuffmanDecoder &) = delete;

    Result decodeHuffman(const LhParameters &p, pf::u64 original, const Sink &sink);
    Result decodeArjFast(pf::u64 original, const Sink &sink);

private:
    struct State;
    std::unique_ptr<State> d;
};
