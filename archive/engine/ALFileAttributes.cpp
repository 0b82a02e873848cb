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
