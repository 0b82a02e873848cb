/*
 * Shows one history in several combo boxes. Attached boxes are held as QPointers, and changed()
 * refills each live one through FillCombo, which carries the selection or the typed text over
 * where it can.
 */
#include "desktop/controls/RegHistoryList.h"

#include <QComboBox>
#include <QLineEdit>

CRegHistoryList::CRegHistoryList(QString section, QString entryFormat, pf::Profile *profile)
    : CRegHistoryEntries(std::move(section), std::move(entryFormat), profile)
{
}

CRegHistoryList::~CRegHistoryList() = default;

bool CRegHistoryList::AttachCombo(QComboBox *combo, bool fill)
{
    if (!combo)
        return false;
    for (const auto &c : m_combos) {
        if (c == combo) {
            // A second attach takes the box out and answers false; the return must follow at once,
            // since the removal invalidates the loop's iterators.
            DetachCombo(combo);
            return false;
        }
    }
    m_combos.append(combo);
    if (fill)
        FillCombo(combo);
    return true;
}

bool CRegHistoryList::DetachCombo(QComboBox *combo)
{
    for (qsizetype i = 0; i < m_combos.size(); ++i) {
        if (m_combos[i] == combo) {
            m_combos.removeAt(i);
            return true;
        }
    }
    return false;
}

void CRegHistoryList::RefreshCombos()
{
    // Backwards, so that dropping a destroyed box doesn't shift one not yet visited.
    for (qsizetype i = m_combos.size() - 1; i >= 0; --i) {
        if (m_combos[i])
            FillCombo(m_combos[i]);
        else
            m_combos.removeAt(i);
    }
}

void CRegHistoryList::FillCombo(QComboBox *combo)
{
    const bool selected = combo->currentIndex() >= 0
        && (!combo->isEditable() || combo->currentText() == combo->itemText(combo->currentIndex()));
    // Read before clear(), which also empties the edit field.
    const QString remembered = combo->currentText();
    combo->clear();
    int match = -1;
    for (const QString &e : entries()) {
        if (e.isEmpty())
            continue;
        combo->addItem(e);
        if (match < 0 && !remembered.isEmpty() && e == remembered)
            match = combo->count() - 1;
    }
    if (selected) {
        if (match >= 0)
            combo->setCurrentIndex(match);
        else if (combo->isEditable())
            combo->setEditText(remembered);
    } else {
        // Qt makes the first item added to an empty box current, so -1 is set to leave nothing
        // chosen. That blanks the edit field, hence the typed text goes back afterwards.
        if (match >= 0)
            combo->setCurrentIndex(match);
        else
            combo->setCurrentIndex(-1);
        if (match < 0 && combo->isEditable())
            combo->setEditText(remembered);
    }
}
