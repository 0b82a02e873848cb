#pragma once
// The entries of a short most-recent-first list kept in the program's
// profile (section, entries named by a format such as "URL%d" from 1): a
// fixed number of slots, empty ones at the end. Window-free, so the
// desktop's models keep histories; CRegHistoryList adds the combo boxes.
//
// Threading: the UI thread (the profile is not locked).

#include <QString>
#include <QStringList>

namespace pf {
class Profile;
}

class CRegHistoryEntries
{
public:
    // `profile` null: the program's profile.
    CRegHistoryEntries(QString section, QString entryFormat, pf::Profile *profile = nullptr);
    virtual ~CRegHistoryEntries();

    // At the top; an entry equal but for letter case moves up instead.
    virtual void Add(const QString &text);
    virtual void ReadList();
    virtual void Remove(int index);
    virtual bool SetMaxCount(int count);
    virtual void WriteList();
    // An entry's text in place (the slot keeps its position).
    void Replace(int index, const QString &text);

    int maxCount() const { return int(m_entries.size()); }
    QStringList entries() const { return m_entries; }

protected:
    // The entries changed (the combo boxes refresh).
    virtual void changed() { }

private:
    QString entryName(int i) const;
    pf::Profile &profile() const;

    QStringList m_entries; // one per slot; empty ones at the end
    QString m_section;
    QString m_format;
    pf::Profile *m_profile;
};
