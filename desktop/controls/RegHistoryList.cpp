#include "desktop/controls/RegHistoryList.h"

#include "platform/registry/Profile.h"

#include <QComboBox>
#include <QLineEdit>

CRegHistoryList::CRegHistoryList(QString section, QString entryFormat, pf::Profile *profile)
    : m_section(std::move(section))
    , m_format(std::move(entryFormat))
    , m_profile(profile)
{
}

CRegHistoryList::~CRegHistoryList() = default;

pf::Profile &CRegHistoryList::profile() const
{
    return m_profile ? *m_profile : pf::Profile::program();
}

QString CRegHistoryList::entryName(int i) const
{
    // The format holds one "%d".
    QString n = m_format;
    n.replace(QLatin1String("%d"), QString::number(i + 1));
    return n;
}

bool CRegHistoryList::SetMaxCount(int n)
{
    if (n <= 0 || n == int(m_entries.size()))
        return true;
    QStringList e = m_entries.mid(0, n);
    while (e.size() < n)
        e.append(QString());
    m_entries = e;
    return true;
}

void CRegHistoryList::ReadList()
{
    for (int i = 0; i < int(m_entries.size()); ++i)
        m_entries[i] = profile().GetProfileString(m_section, entryName(i));
}

void CRegHistoryList::WriteList()
{
    profile().deleteSection(m_section);
    int n = 0;
    for (const QString &e : m_entries)
        if (!e.isEmpty())
            profile().WriteProfileString(m_section, entryName(n++), e);
}

void CRegHistoryList::Add(const QString &text)
{
    const int max = int(m_entries.size());
    if (max == 0)
        return;
    if (max == 1) {
        m_entries[0] = text;
    } else {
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
    RefreshCombos();
}

void CRegHistoryList::Remove(int index)
{
    const int max = int(m_entries.size());
    if (index < 0 || index >= max)
        return;
    for (int i = index; i < max - 1; ++i)
        m_entries[i] = m_entries[i + 1];
    m_entries[max - 1].clear();
    RefreshCombos();
}

bool CRegHistoryList::AttachCombo(QComboBox *combo, bool fill)
{
    if (!combo)
        return false;
    for (const auto &c : m_combos) {
        if (c == combo) {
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
    const QString remembered = combo->currentText();
    combo->clear();
    int match = -1;
    for (const QString &e : m_entries) {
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
        if (match >= 0)
            combo->setCurrentIndex(match);
        else
            combo->setCurrentIndex(-1);
        if (match < 0 && combo->isEditable())
            combo->setEditText(remembered);
    }
}
