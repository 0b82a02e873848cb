/*
 * Builds, recognises and converts identifiers. Init makes the fixed kinds as word patterns, and
 * IsKind recognises them by building the same pattern and comparing, so the two must agree on each
 * code. Text goes through the four 32-bit words, archives through the raw bytes.
 */
#include "desktop/text/Guid.h"

#include "platform/serial/Archive.h"

#include <new>

namespace {

constexpr pf::u32 kOnes = 0xFFFFFFFFu;

// Built-in image codes: 0xFFFFFE00 plus a low byte whose two hexadecimal
// digits read as a decimal number from 01 to 50.
bool isImageCode(pf::u32 w0)
{
    if ((w0 & 0xFFFFFF00u) != 0xFFFFFE00u)
        return false;
    const pf::u32 low = w0 & 0xFF;
    // Both digits must be decimal: 0x10 passes as 10, 0x0A does not.
    return (low & 0xF) <= 9 && (low >> 4) <= 5 && low != 0 && low <= 0x50;
}

bool isShortCode(int kind)
{
    return kind >= -20 && kind <= -1;
}

int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return -1;
}

} // namespace

bool CGuid::Init(int kind)
{
    m_guid = pf::Guid();
    if (kind == 0)
        return true;
    if (kind == 1) {
        // The generator (QUuid, random) cannot fail.
        m_guid = pf::Guid::createNew();
        return true;
    }
    if (kind == 2) {
        // Differs from short code -1, which is all ones, in the last byte alone.
        m_guid = pf::Guid::fromWords(kOnes, kOnes, kOnes, 0xFEFFFFFFu);
        return true;
    }
    if (isShortCode(kind) || isImageCode(pf::u32(kind))) {
        m_guid = pf::Guid::fromWords(pf::u32(kind), kOnes, kOnes, kOnes);
        return true;
    }
    return false;
}

bool CGuid::IsKind(int kind) const
{
    if (kind == 1) {
        const int code = int(m_guid.words()[0]);
        // The first word only hints at a short code; IsKind(code) compares all 16 bytes. Kind 2
        // also starts with all ones, so it needs its own test.
        return !IsKind(0) && !IsKind(2) && !(isShortCode(code) && IsKind(code));
    }
    if (kind == 0 || kind == 2 || isShortCode(kind))
        return *this == CGuid(kind);
    return false;
}

QString CGuid::Format() const
{
    const auto w = m_guid.words();
    return QString::asprintf("%08X%08X%08X%08X", w[0], w[1], w[2], w[3]);
}

std::optional<CGuid> CGuid::ParseText(QStringView text)
{
    pf::u32 w[4] = {};
    qsizetype at = 0;
    for (pf::u32 &word : w) {
        int digits = 0;
        while (digits < 8 && at < text.size()) {
            const int v = hexValue(text[at]);
            if (v < 0)
                break;
            word = word << 4 | pf::u32(v);
            ++at;
            ++digits;
        }
        // A character that is no digit is not consumed, so the next field would start on it and
        // fail. Only the fourth field can therefore be short.
        if (digits == 0)
            return std::nullopt;
    }
    return CGuid(pf::Guid::fromWords(w[0], w[1], w[2], w[3]));
}

std::optional<CGuid> CGuid::ParseKey(QStringView text)
{
    if (text.size() != 32)
        return std::nullopt;
    return ParseText(text);
}

CGuid *CGuid::Duplicate(bool allowNull) const
{
    if (!allowNull && IsKind(0))
        return nullptr;
    return new (std::nothrow) CGuid(*this);
}

void CGuid::Serialize(pf::Archive &ar)
{
    if (ar.IsStoring())
        ar << *this;
    else
        ar >> *this;
}

pf::Archive &operator<<(pf::Archive &ar, const CGuid &guid)
{
    ar.Write(guid.toGuid().data(), 16);
    return ar;
}

pf::Archive &operator>>(pf::Archive &ar, CGuid &guid)
{
    // Read into a local first: if the archive throws, the caller's identifier keeps its value.
    pf::Guid g;
    ar.readExact(g.data(), 16);
    guid = CGuid(g);
    return ar;
}
