#pragma once
// The 16-byte identifier of desktop objects, icons, bitmaps, skins, filters,
// backgrounds and sections: a plain value, compared byte for byte, stored in
// archives as its 16 raw bytes, shown as 32 upper-case hexadecimal digits.
//
// Besides ordinary identifiers there are fixed kinds (see Init): null (0),
// new unique (1), all-ones ending in 0xFE (2), reserved short codes (-1 to
// -20) and the 50 built-in image codes (0xFFFFFE01 to 0xFFFFFE50, whose low
// byte reads as a decimal number in hexadecimal digits).
//
// Errors: Init and the text readers answer false / nullopt; archive reads
// throw pf::ArchiveException endOfFile when the 16 bytes are not there.

#include "platform/core/Guid.h"
#include "platform/core/Types.h"

#include <QString>
#include <QStringView>

#include <optional>

namespace pf {
class Archive;
}

class CGuid
{
public:
    // The null identifier.
    CGuid() = default;
    // The identifier of that kind; a number that is no kind gives null.
    explicit CGuid(int kind) { Init(kind); }
    explicit CGuid(const pf::Guid &guid)
        : m_guid(guid)
    {
    }

    // Clears the identifier, then makes the one of that kind. False for a
    // number that is no kind (the identifier stays null) and when the
    // generator fails.
    bool Init(int kind);
    // Knows kinds 0, 1, 2 and -1 to -20; 1 holds for every identifier that is
    // none of the others (built-in image codes included). Any other number
    // gives false.
    bool IsKind(int kind) const;

    // "%08X%08X%08X%08X" over the four 32-bit words, each read little-endian.
    QString Format() const;
    // Four fields of up to eight hexadecimal digits each, one after the other
    // as the format lays them out; what follows the fourth is not looked at.
    static std::optional<CGuid> ParseText(QStringView text);
    // For file names and keys: exactly 32 characters, read as above.
    static std::optional<CGuid> ParseKey(QStringView text);

    // A heap copy owned by the caller (plain delete); nullptr for a null
    // identifier unless allowNull, and when memory runs out.
    CGuid *Duplicate(bool allowNull) const;

    // Writes or reads the 16 raw bytes, as the archive's mode says.
    void Serialize(pf::Archive &ar);

    const pf::Guid &toGuid() const { return m_guid; }
    static CGuid fromGuid(const pf::Guid &guid) { return CGuid(guid); }

    friend bool operator==(const CGuid &a, const CGuid &b) { return a.m_guid == b.m_guid; }
    friend bool operator!=(const CGuid &a, const CGuid &b) { return !(a == b); }

private:
    pf::Guid m_guid;
};

static_assert(sizeof(CGuid) == 16, "CGuid is its 16 bytes and nothing else");

pf::Archive &operator<<(pf::Archive &ar, const CGuid &guid);
pf::Archive &operator>>(pf::Archive &ar, CGuid &guid);
