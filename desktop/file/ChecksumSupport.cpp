/*
 * Does the arithmetic behind the trailing sum and drives the progress display. The functions hold
 * no state: callers add up byteSum results themselves, and verify pulls the content through the
 * callback it is given. startProgress sets the first range in kilobytes, and progress widens it as
 * the position grows.
 */
#include "desktop/file/ChecksumSupport_p.h"

#include "desktop/file/DesktopFileLogging.h"
#include "desktop/file/ProgressSink.h"
#include "desktop/file/ResourceText_p.h"
#include "platform/core/Exception.h"
#include "strings/VrDesktop.h"

#include <cstring>

namespace checksum {

namespace {
} // namespace

pf::u32 systemErrorOf(pf::HResult result)
{
    // 0x80030005 has facility 3 and gives 5; a result of another facility comes back whole.
    const pf::u32 facility = (pf::u32(result) >> 16) & 0x1FFF;
    if (facility == 3 || facility == 7)
        return pf::u32(result) & 0xFFFF;
    return pf::u32(result);
}

pf::u32 byteSum(const void *data, pf::u32 count)
{
    const pf::u8 *p = static_cast<const pf::u8 *>(data);
    pf::u32 sum = 0;
    for (pf::u32 i = 0; i < count; ++i)
        sum += p[i];
    return sum;
}

void startProgress(CProgressSink *sink, pf::u64 length)
{
    const pf::u64 kb = length / 1024;
    // Below 1 KB the range would be empty, so 100 is used.
    sink->SetRange(0, kb == 0 ? 100 : int(qMin<pf::u64>(kb, 0x7FFFFFFF)));
}

void progress(CProgressSink *sink, bool reading, pf::u64 position, pf::u64 length)
{
    if (!sink)
        return;
    if (sink->IsCancelled(true)) {
        if (sink->ConfirmCancel(reading)) {
            qCInfo(lcDesktopFile) << "cancelled by the user";
            throw pf::UserException();
        }
    }
    const int kb = int(qMin<pf::u64>(position / 1024, 0x3FFFFFFF));
    const int upper = sink->GetUpper();
    // With an upper end of 100, position 150 makes it 200; the 64-bit product keeps the doubling
    // from overflowing.
    if (kb > upper)
        sink->SetRange(0, int(qMin<qint64>(qint64(upper) * 2, 0x7FFFFFFF)));
    if (sink->SetPos(kb)) {
        sink->SetInfo(reading
                ? formatResource(IDS_KBYTES_READ_OF, kb, int(qMin<pf::u64>(length / 1024, 0x7FFFFFFF)))
                : formatResource(IDS_KBYTES_WRITTEN, kb));
    }
}

bool verify(const std::function<pf::u32(void *, pf::u32)> &read)
{
    // Two halves: the sum's 4 bytes may straddle the last two reads.
    pf::u8 buffer[2048] = {};
    pf::u32 sum = 0;
    pf::u32 length = read(buffer, 1024);
    if (length == 1024) {
        for (;;) {
            const pf::u32 more = read(buffer + 1024, 1024);
            if (more < 4) {
                // With more = 1 the sum takes bytes 1021 to 1024: the first 1021 bytes are added,
                // then the 3 and 1 remaining ones are joined at the front.
                sum += byteSum(buffer, 1020 + more);
                std::memmove(buffer, buffer + 1020 + more, 4 - more);
                std::memmove(buffer + 4 - more, buffer + 1024, more);
                length = 4;
                break;
            }
            sum += byteSum(buffer, 1024);
            std::memmove(buffer, buffer + 1024, more);
            length = more;
            // A short read is taken as the end of the content.
            if (more != 1024)
                break;
        }
    }
    if (length < 4)
        return false;
    sum += byteSum(buffer, length - 4);
    const pf::u8 *s = buffer + length - 4;
    const pf::u32 expected
        = pf::u32(s[0]) | (pf::u32(s[1]) << 8) | (pf::u32(s[2]) << 16) | (pf::u32(s[3]) << 24);
    return sum == expected;
}

} // namespace checksum
