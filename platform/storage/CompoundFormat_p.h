#pragma once
// Numbers of the compound file format shared by its checker and its writer
// (private to pf_storage).

#include "platform/core/Types.h"

namespace pf::storage::cfb {

constexpr unsigned char kMagic[8] = { 0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1 };
// Allocation-table places in the header; the rest sit in chained index sectors.
constexpr u32 kHeaderDifat = 109;
constexpr u32 kEntrySize = 128; // one directory entry
constexpr u32 kMiniSectorSize = 64;
constexpr u32 kMiniCutoff = 4096; // smaller streams live in the mini stream

// Allocation-table values.
constexpr u32 kFree = 0xFFFFFFFF;
constexpr u32 kEndOfChain = 0xFFFFFFFE;
constexpr u32 kFatSector = 0xFFFFFFFD;
constexpr u32 kDifatSector = 0xFFFFFFFC;
// No sibling or child in a directory link.
constexpr u32 kNoStream = 0xFFFFFFFF;

} // namespace pf::storage::cfb
