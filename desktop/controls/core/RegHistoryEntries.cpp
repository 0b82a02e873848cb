/*
 * Keeps a fixed row of text slots in memory and copies them from or to the profile only when
 * ReadList or WriteList is called. Add, Remove and Replace change the slots and then call
 * changed(), but save nothing. SetMaxCount must come first: with no slots, adding and reading do
 * nothing.
 */
#include "desktop/controls/core/RegHistoryEntries.h"

#include "platform/registry/Profile.h"

CRegHistoryEntries::CRegHistoryEntries(QString section, QString entryFormat, pf::Profile *profile)
    : m_section(std::move(section))
    , m_format(std::move(entryFormat))
    , m_profile(profile)
{
}

CRegHistoryEntries::~CRegHistoryEntries() = default;

pf::Profile &CRegHistoryEntries::profile() const
{
    return m_profile ? *m_profile : pf::Profile::program();
}

QString CRegHistoryEntries::entryName(int i) const
{
    // The format holds one "%d".
    QString n = m_format;
    // Names count from 1: slot 0 of "URL%d" is "URL1".
    n.replace(QLatin1String("%d"), QString::number(i + 1));
    return n;
}

bool CRegHistoryEntries::SetMaxCount(int n)
{
    if (n <= 0 || n == int(m_entries.size()))
        return true;
    // Shrinking drops the last, oldest entries; growing adds empty slots.
    QStringList e = m_entries.mid(0, n);
    while (e.size() < n)
        e.append(QString());
    m_entries = e;
    return true;
}

void CRegHistoryEntries::ReadList()
{
    for (int i = 0; i < int(m_entries.size()); ++i)
        m_entries[i] = profile().GetProfileString(m_section, entryName(i));
}

void CRegHistoryEntries::WriteList()
{
    // Clears names left from a longer list, so the section must hold nothing else. Numbering skips
    // empty slots: "a", "", "b" are saved as 1 and 2.
    profile().deleteSection(m_section);
    int n = 0;
    for (const QString &e : m_entries)
        if (!e.isEmpty())
            profile().WriteProfileString(m_section, entryName(n++), e);
}

void CRegHistoryEntries::Add(const QString &text)
{
    const int max = int(m_entries.size());
    if (max == 0)
        return;
    if (max == 1) {
        m_entries[0] = text;
    } else {
        // The last slot is not compared, since it is the one overwritten when nothing matches.
        // With A, B, C, adding "b" gives b, A, C, and adding D gives D, A, B.
        int slot = max - 1;
        for (int i = 0; i <= max - 2; ++i) {
            if (m_entries[i].compare(text, Qt::CaseInsensitive) == 0) {
                slot = i;
                break;
            }
        }
        for (int i = slot; i > 0; --i)
            m_entries[i] = m_entries[i - 1];
        m_entries[0] = text;
    }
    changed();
}

void CRegHistoryEntries::Remove(int index)
{
    const int max = int(m_entries.size());
    if (index < 0 || index >= max)
        return;
    for (int i = index; i < max - 1; ++i)
        m_entries[i] = m_entries[i + 1];
    m_entries[max - 1].clear();
    changed();
}

void CRegHistoryEntries::Replace(int index, const QString &text)
{
    if (index < 0 || index >= int(m_entries.size()))
        return;
    // Does not look for duplicates; an empty text leaves a gap that WriteList closes.
    m_entries[index] = text;
    changed();
}
