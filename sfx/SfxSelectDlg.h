#pragma once
// The choice of the members to extract: a list of the archive's members with
// size and modification time, sorted by name; a click on a column header
// sorts by that column (a second click turns the order round). OK writes the
// selection into the entries' marks; Cancel leaves the marks as they were.
// The sort state is the main dialog's, kept between uses.

#include "sfx/SfxDialog.h"

class ALEntry;
class ALEntryList;
class QTreeWidget;

class CSfxSelectDlg : public CSfxDialog
{
public:
    CSfxSelectDlg(ALEntryList &entries, int &sortColumn, int &sortAscending, QWidget *parent);

    // "0 bytes", else whole kilobytes rounded up past the last full one
    // ("1 KB" for 1..1023 bytes, "2 KB" for 1024), with digit groups.
    static QString SizeText(long size);
    // Ordering of two entries by a column (0 name, 1 size, 2 modified):
    // folders first, then the column's value, then the name; -1, 0 or 1.
    static int Compare(const ALEntry &a, const ALEntry &b, int column);

    QTreeWidget *List() const { return m_list; }
    void SortBy(int column);
    void accept() override;

private:
    void fill();

    ALEntryList &m_entries;
    int &m_sortColumn;
    int &m_sortAscending;
    QTreeWidget *m_list = nullptr;
};
