#pragma once
// A colour value read from markup or a setter: "r,g,b" in decimal (blue 0
// when missing, each value's low 8 bits), "#RRGGBB" (any other length with a
// "#" gives black), or one of 140 colour names, case ignored (unknown names
// give black). Answers COLORREF 0x00BBGGRR.

#include <QList>
#include <QString>

#include <cstdint>

class CHtmlColor
{
public:
    struct Named
    {
        const char *name;
        std::uint32_t rgb; // 0xRRGGBB
    };
    explicit CHtmlColor(const QString &text);
    std::uint32_t value() const { return m_value; }
    operator std::uint32_t() const { return m_value; }

    // The names in alphabetical order.
    static const QList<Named> &names();

private:
    std::uint32_t m_value = 0;
};
