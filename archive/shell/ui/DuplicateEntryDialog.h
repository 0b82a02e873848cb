#pragma once
// Resolves the duplicated entries of an archive (136) over a list whose
// entries are marked 1 (stays) or -1 (waits): each waiting entry is paired
// with an entry of the same name marked 1 at that moment; "First" removes
// the first of the pair (mark 0), "Second" the second. Ends with IDOK when no
// pair is left, IDCANCEL on Cancel (the marks set so far stay).

#include <QDialog>

class ALEntry;
class ALEntryList;
class QLabel;

class CDuplicateEntryDialog final : public QDialog
{
public:
    CDuplicateEntryDialog(const QString &archivePath, ALEntryList &list, QWidget *parent = nullptr);

    // Finds the first pair; false when there is none (the run ends with OK).
    bool start();
    void chooseFirst();
    void chooseSecond();
    ALEntry *first() const { return m_first; }
    ALEntry *second() const { return m_second; }

private:
    bool nextPair();
    void showPair();

    ALEntryList &m_list;
    ALEntry *m_first = nullptr;
    ALEntry *m_second = nullptr;
    bool m_started = false;
    QLabel *m_name;
    QLabel *m_size1;
    QLabel *m_size2;
    QLabel *m_date1;
    QLabel *m_date2;
};
