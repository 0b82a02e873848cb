#pragma once
// What the checksum stream and the checksum file share: the sum, the
// progress steps and the whole-content check.

#include "platform/core/HResult.h"
#include "platform/core/Types.h"

#include <functional>

class CProgressSink;

namespace checksum {

// The Win32 error number a storage result carries (its low word for the
// storage and Win32 facilities).
pf::u32 systemErrorOf(pf::HResult result);

pf::u32 byteSum(const void *data, pf::u32 count);

// Before a read (reading) or after a write: asks about a requested cancel
// (pf::UserException when confirmed), then moves the sink to the position
// in kilobytes, doubling its range when the position has passed it.
void progress(CProgressSink *sink, bool reading, pf::u64 position, pf::u64 length);

// The range a sink gets when it is attached to content of this length.
void startProgress(CProgressSink *sink, pf::u64 length);

// Reads the whole content through read (from the start) and compares the
// sum of all but the last 4 bytes with the 32-bit word those hold.
bool verify(const std::function<pf::u32(void *, pf::u32)> &read);

} // namespace checksum
