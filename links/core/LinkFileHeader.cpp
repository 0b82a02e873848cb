/*
 * Reads or writes the header in one fixed field order, with the archive's direction choosing the
 * branch, so a field added to one branch needs the same place in the other.
 */
#include "links/core/LinkFileHeader.h"

#include "links/core/LinkText.h"
#include "platform/core/CodePage.h"
#include "platform/serial/Archive.h"

namespace {

void serializeText(pf::Archive &ar, QByteArray &text)
{
    if (ar.IsStoring()) {
        ar << pf::u32(text.size());
        ar.Write(text.constData(), pf::u32(text.size()));
        return;
    }
    pf::u32 length = 0;
    ar >> length;
    text = ar.readBytes(length);
}

} // namespace

void CLinkFileHeader::Serialize(pf::Archive &ar)
{
    if (ar.IsStoring()) {
        ar << m_magic << m_version << m_flags;
        for (pf::u32 w : m_words)
            ar << w;
    } else {
        ar >> m_magic >> m_version >> m_flags;
        for (pf::u32 &w : m_words)
            ar >> w;
    }
    serializeText(ar, m_description);
    serializeText(ar, m_text2);
    serializeText(ar, m_text3);
}

pf::u32 CLinkFileHeader::SetDescription(int stringId)
{
    const QString text = links::linkString(stringId);
    // Returning here keeps the earlier description, since the member is assigned only after the
    // text was found.
    if (text.isEmpty())
        return 1814; // ERROR_RESOURCE_NAME_NOT_FOUND
    m_description = pf::cp::toSystem(text);
    return 0;
}
