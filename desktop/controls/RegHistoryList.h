#pragma once
// A short most-recent-first list of strings kept in the program's profile
// (section, entries named by a format such as "File%d" from 1) and shown in
// any number of combo boxes at once.
//
// Combo boxes are not owned; one that is destroyed is dropped at the next
// refresh. UI thread only.

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

class QComboBox;

namespace pf {
class Profile;
}

class CRegHistoryList
{
public:
    // `profile` null: the program's profile.
    CRegHistoryList(QString section, QString entryFormat, pf::Profile *profile = nullptr);
    virtual ~CRegHistoryList();

    virtual void Add(const QString &text);
    virtual void FillCombo(QComboBox *combo);
    virtual void ReadList();
    virtual void RefreshCombos();
    virtual bool AttachCombo(QComboBox *combo, bool fill);
    virtual void Remove(int index);
    virtual bool SetMaxCount(int count);
    virtual bool DetachCombo(QComboBox *combo);
    virtual void WriteList();

    int maxCount() const { return int(m_entries.size()); }
    QStringList entries() const { return m_entries; }

private:
    QString entryName(int i) const;
    pf::Profile &profile() const;

    QList<QPointer<QComboBox>> m_combos;
    QStringList m_entries; // one per slot; empty ones at the end
    QString m_section;
    QString m_format;
    pf::Profile *m_profile;
};
