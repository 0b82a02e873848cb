#pragma once
// CPPF_Attributes: the "Attributes" page of every node sheet: the created
// and modified dates, and for folders a census of what they hold.
//
// Threading: the GUI thread. The census walks the node's subtree once, when
// the page is first shown.

#include "platform/ui/PropertySheet.h"

#include <QHash>

class CPS_Folder_Common;
class CSF_Node;
class QLabel;

class CPPF_Attributes : public pf::ui::PropertyPage
{
public:
    explicit CPPF_Attributes(QWidget *parent = nullptr);

    CPS_Folder_Common *m_pSheet = nullptr;
    double m_dtCreated;
    double m_dtModified;

    void LoadFromNode(const CSF_Node *node);
    // Apply (not OK) shows the modified date the node now keeps.
    bool ApplyCommand(int command);

    QLabel *control(int id) const { return m_controls.value(id); }

    void OnInitDialog() override;

private:
    QHash<int, QLabel *> m_controls;
};

// The nine census lines (label and number controls) of the Attributes page
// and the root's contents page, filled from a count of the node's subtree:
// the first line's format takes the number of folders.
void FillCensus(const QHash<int, QLabel *> &controls, const CSF_Node *node, const QString &firstLineFormat);
// Builds the census controls 3068 to 3084 into the grid from its row on.
class QGridLayout;
void BuildCensus(QWidget *page, QGridLayout *grid, int row, QHash<int, QLabel *> *controls);
