#pragma once
// A short most-recent-first list of strings kept in the program's profile
// (section, entries named by a format such as "File%d" from 1) and shown in
// any number of combo boxes at once.
//
// Combo boxes are not owned; one that is destroyed is dropped at the next
// refresh. UI thread only.

#include "desktop/controls/core/RegHistoryEntries.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

class QComboBox;

namespace pf {
class Profile;
}

class CRegHistoryList : public CRegHistoryEntries
{
public:
    // `profile` null: the program's profile.
    CRegHistoryList(QString section, QString entryFormat, pf::Profile *profile = nullptr);
    ~CRegHistoryList() override;

    virtual void FillCombo(QComboBox *combo);
    virtual void RefreshCombos();
    virtual bool AttachCombo(QComboBox *combo, bool fill);
    virtual bool DetachCombo(QComboBox *combo);

protected:
    void changed() override { RefreshCombos(); }

private:
    QList<QPointer<QComboBox>> m_combos;
};
