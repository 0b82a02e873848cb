#pragma once
// The "Content" page of the two extraction sheets: the entries of the list
// the builder hands over, whose selection is written straight into the
// entries' marks. OK is enabled exactly while a row is selected (after the
// first change of the selection).

#include "archive/shell/ui/ArchivePage.h"

#include "platform/core/Types.h"
#include <functional>

class ALEntry;
class ALEntryList;
class QStatusBar;
class QTreeWidget;
class QTreeWidgetItem;

class CPP_ArchiveContext : public CArchivePage
{
public:
    CPP_ArchiveContext();

    ALEntryList *m_pEntries = nullptr; // not owned

    pf::u32 m_nTotalBytes = 0;
    int m_nSelectedCount = 0;
    pf::u32 m_nSelectedBytes = 0;
    int m_nSortColumn = -1;
    bool m_bAscending = true;

    void OnInitDialog() override;

    // The two status texts (parts 0 and 1).
    QString selectedText() const;
    QString totalText() const;
    QTreeWidget *list() const { return m_list; }

    // 2000 select all, 40068 deselect all, 40069 invert.
    void OnCommand(int id);
    void SortBy(int column);

private:
    void fill();
    void sort();
    // Selects exactly the rows `wanted` answers for, as one range list.
    void selectRows(const std::function<bool(QTreeWidgetItem *)> &wanted);
    void onSelectionChanged();
    void updateStatus();

    QTreeWidget *m_list = nullptr;
    QStatusBar *m_status = nullptr;
    bool m_bFilling = true;
};
