#pragma once
// File attributes packed into the low 15 bits of one word (the bits above are
// left alone). Each predicate answers -1 when its bit is set, 0 when clear.

#include "platform/core/Types.h"

class ALFileAttributes
{
public:
    enum : unsigned {
        ReadOnlyBit = 0x0001,
        SystemBit = 0x0002,
        HiddenBit = 0x0004,
        ArchiveBit = 0x0008,
        UnixBitsPresentBit = 0x0010,
        UserReadBit = 0x0020,
        UserWriteBit = 0x0040,
        UserExecuteBit = 0x0080,
        OtherReadBit = 0x0100,
        OtherWriteBit = 0x0200,
        OtherExecuteBit = 0x0400,
        GroupReadBit = 0x0800,
        GroupWriteBit = 0x1000,
        GroupExecuteBit = 0x2000,
        DirectoryBit = 0x4000,
        PackedMask = 0x7FFF,
    };

    ALFileAttributes() = default;

    void SetFromPackedAttributes(short packed);
    unsigned short PackedAttributes() const { return static_cast<unsigned short>(m_word & PackedMask); }
    // Windows attribute bits (read-only 0x01, hidden 0x02, system 0x04,
    // directory 0x10, archive 0x20) to and from the packed form.
    void SetFromWinOSAttributes(unsigned long winAttributes);
    unsigned long GetWinOSAttributes() const;

    int ReadOnly() const { return bit(ReadOnlyBit); }
    int System() const { return bit(SystemBit); }
    int Hidden() const { return bit(HiddenBit); }
    int Archive() const { return bit(ArchiveBit); }
    int UnixBitsPresent() const { return bit(UnixBitsPresentBit); }
    int UserRead() const { return bit(UserReadBit); }
    int UserWrite() const { return bit(UserWriteBit); }
    int UserExecute() const { return bit(UserExecuteBit); }
    int OtherRead() const { return bit(OtherReadBit); }
    int OtherWrite() const { return bit(OtherWriteBit); }
    int OtherExecute() const { return bit(OtherExecuteBit); }
    int GroupRead() const { return bit(GroupReadBit); }
    int GroupWrite() const { return bit(GroupWriteBit); }
    int GroupExecute() const { return bit(GroupExecuteBit); }
    int Directory() const { return bit(DirectoryBit); }
    // The nine permission bits of a Unix mode (0755 and the like): setting
    // them marks the Unix bits present; without them the mode answers -1.
    // A set read-only attribute clears the write bits.
    void SetUnixMode(unsigned mode);
    int UnixMode() const;

private:
    int bit(unsigned mask) const { return (m_word & mask) ? -1 : 0; }
    pf::u32 m_word = 0;
};
