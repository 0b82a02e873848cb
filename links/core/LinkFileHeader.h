#pragma once
// The header record that starts every links file: magic, format version,
// flags, eight further 32-bit words (the second one the node count) and three
// counted texts (a 32-bit length, then the bytes, no terminator).
//
// Format versions: 2 (one tree record follows in the host stream; the record
// list in data files), 1 (a list of flat records), 0 (older data files).
//
// Errors: a header that ends early or holds a text length beyond the bytes
// left throws pf::ArchiveException.

#include "platform/core/Types.h"

#include <QByteArray>

#include <array>

namespace pf {
class Archive;
}

class CLinkFileHeader
{
public:
    static constexpr pf::u32 kMagic = 0xFEDA2002;
    static constexpr pf::u32 kExportMagic = 0xFED92002;

    void Serialize(pf::Archive &ar);
    // The description from the library's table (33090 for data files); 0,
    // or the system error code when the text is missing.
    pf::u32 SetDescription(int stringId);

    pf::u32 m_magic = kMagic;
    pf::u32 m_version = 2;
    pf::u32 m_flags = 0;
    // Words 4 to 11; index 1 is the node count.
    std::array<pf::u32, 8> m_words {};
    QByteArray m_description;
    QByteArray m_text2;
    QByteArray m_text3;

    pf::u32 nodeCount() const { return m_words[1]; }
    void setNodeCount(pf::u32 count) { m_words[1] = count; }
};
