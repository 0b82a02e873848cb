#include "archive/engine/ALFileAttributes.h"

void ALFileAttributes::SetFromPackedAttributes(short packed)
{
    m_word = (m_word & ~pf::u32(PackedMask)) | (static_cast<unsigned short>(packed) & PackedMask);
}

void ALFileAttributes::SetFromWinOSAttributes(unsigned long win)
{
    // Bits 4 to 13 (the Unix bits) stay as they are.
    pf::u32 w = m_word & ~pf::u32(ReadOnlyBit | SystemBit | HiddenBit | ArchiveBit | DirectoryBit);
    if (win & 0x01)
        w |= ReadOnlyBit;
    else if ((m_word & ReadOnlyBit) && (m_word & UnixBitsPresentBit)
        && !(m_word & (UserWriteBit | GroupWriteBit | OtherWriteBit)))
        w |= UserWriteBit; // read-only switched off: the owner may write again
    if (win & 0x04)
        w |= SystemBit;
    if (win & 0x02)
        w |= HiddenBit;
    if (win & 0x20)
        w |= ArchiveBit;
    if (win & 0x10)
        w |= DirectoryBit;
    m_word = w;
}

unsigned long ALFileAttributes::GetWinOSAttributes() const
{
    unsigned long win = 0;
    if (m_word & ReadOnlyBit)
        win |= 0x01;
    if (m_word & SystemBit)
        win |= 0x04;
    if (m_word & HiddenBit)
        win |= 0x02;
    if (m_word & ArchiveBit)
        win |= 0x20;
    if (m_word & DirectoryBit)
        win |= 0x10;
    return win;
}

namespace {

// Unix permission bits and the packed bits that carry them.
constexpr struct
{
    unsigned mode;
    unsigned packed;
} kModeBits[] = {
    { 0400, ALFileAttributes::UserReadBit },
    { 0200, ALFileAttributes::UserWriteBit },
    { 0100, ALFileAttributes::UserExecuteBit },
    { 040, ALFileAttributes::GroupReadBit },
    { 020, ALFileAttributes::GroupWriteBit },
    { 010, ALFileAttributes::GroupExecuteBit },
    { 04, ALFileAttributes::OtherReadBit },
    { 02, ALFileAttributes::OtherWriteBit },
    { 01, ALFileAttributes::OtherExecuteBit },
};

} // namespace

void ALFileAttributes::SetUnixMode(unsigned mode)
{
    pf::u32 w = m_word | UnixBitsPresentBit;
    for (const auto &b : kModeBits)
        w = (mode & b.mode) ? (w | b.packed) : (w & ~pf::u32(b.packed));
    m_word = w;
}

int ALFileAttributes::UnixMode() const
{
    if (!(m_word & UnixBitsPresentBit))
        return -1;
    int mode = 0;
    for (const auto &b : kModeBits)
        if (m_word & b.packed)
            mode |= static_cast<int>(b.mode);
    // A set read-only attribute takes the write bits; a clear one leaves the
    // member's own bits (a 0444 file from Unix stays 0444).
    if (m_word & ReadOnlyBit)
        mode &= ~0222;
    return mode;
}
