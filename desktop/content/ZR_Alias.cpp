/*
 * Holds the values behind aliases and the pool of user-alias ids, and moves both through an
 * archive. One Serialize writes and reads a record, so both halves must keep the same field order.
 * A removable medium's value counts only while it is mounted.
 */
#include "desktop/content/ZR_Alias.h"

#include "platform/serial/Archive.h"

QString CZR_Alias::GetValue()
{
    return m_value;
}

void CZR_Alias::Serialize(pf::Archive &ar)
{
    if (ar.IsStoring()) {
        ar << pf::u8(1) << m_name << m_comment << m_value << pf::u8(1);
        return;
    }
    pf::u8 version = 0;
    ar >> version;
    if (version == 1)
        ar >> m_name >> m_comment >> m_value;
    pf::u8 kindVersion = 0;
    ar >> kindVersion;
}

QString CZR_RemovableMediaAlias::GetValue()
{
    // Drops the old root on the first read after unmounting; mountedAsText only hides it.
    if (!m_mounted)
        m_value.clear();
    return m_value;
}

QString CZR_RemovableMediaAlias::mountedAsText() const
{
    return m_mounted ? m_value : QStringLiteral("Not mounted");
}

void CZR_RemovableMediaAlias::Serialize(pf::Archive &ar)
{
    if (ar.IsStoring()) {
        ar << pf::u8(1) << m_name << m_comment << m_value << pf::u8(1) << m_label << m_serial;
        return;
    }
    pf::u8 version = 0;
    ar >> version;
    if (version == 1)
        ar >> m_name >> m_comment >> m_value;
    pf::u8 kindVersion = 0;
    ar >> kindVersion;
    if (kindVersion == 1)
        ar >> m_label >> m_serial;
}

bool CZR_AliasIdPool::Size(int ids)
{
    if (m_count > 0 || ids <= 0)
        return false;
    // One byte more than asked, as ids start at 1: Size(10) makes 11 bytes for ids 1 to 10.
    m_count = ids + 1;
    m_bytes = QByteArray(m_count, '\0');
    m_bytes[0] = 1;
    return true;
}

void CZR_AliasIdPool::Clear()
{
    m_bytes.fill('\0');
}

int CZR_AliasIdPool::FirstFree() const
{
    for (int i = 1; i < m_bytes.size(); ++i)
        if (m_bytes[i] == 0)
            return i;
    return -1;
}

void CZR_AliasIdPool::Serialize(pf::Archive &ar)
{
    if (ar.IsStoring()) {
        ar << pf::u8(1) << m_count;
        ar.WriteCount(pf::u32(m_bytes.size()));
        ar.Write(m_bytes.constData(), pf::u32(m_bytes.size()));
        return;
    }
    pf::u8 version = 0;
    ar >> version;
    // Another version leaves the pool as it was.
    if (version != 1)
        return;
    pf::i32 count = 0;
    ar >> count;
    const pf::u32 n = ar.ReadCount();
    QByteArray bytes = ar.readBytes(n);
    m_count = count;
    m_bytes = bytes;
}
