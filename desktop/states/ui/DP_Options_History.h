#pragma once
// The History node's page "History Settings" (470): the history's size
// (10 to 250, the sizes the history takes), whether it records, and the
// kinds of change it records as a tree of check boxes whose parents show
// their children's state. Select all and deselect all (Ctrl+S, Ctrl+U)
// never touch the entries that are always on; collapse and expand
// (Ctrl+C, Ctrl+E) report no change.
//
// Control ids (objectName): 4841 the tree, 4842 the size, 4846 the combo
// box, the toolbar's actions 50120..50123.
//
// Threading: the UI thread.

#include "desktop/controls/CtrlTab2DDlgPage.h"
#include "desktop/states/OptionNodes.h"

class QComboBox;
class QSpinBox;
class QTreeWidget;
class QTreeWidgetItem;

class CDP_Options_History : public CCtrlTab2DDlgPage
{
    Q_OBJECT
public:
    static constexpr int templateId = 470;
    enum : int { IDC_TREE = 4841, IDC_SIZE = 4842, IDC_ON = 4846 };
    enum : int { SelectAll = 50120, DeselectAll = 50121, CollapseAll = 50122, ExpandAll = 50123 };

    explicit CDP_Options_History(CZRO_HistoryOptions::Copies *copies);
    // The controls from the node's copies, never marking the dialog modified.
    void LoadFromCopies();
    // The item of an event flag's index.
    QTreeWidgetItem *itemOf(int flag) const;
    void RunCommand(int command);

protected:
    bool OnInitDialog() override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void build();
    void refresh();

    CZRO_HistoryOptions::Copies *m_copies;
    QTreeWidget *m_tree = nullptr;
    QSpinBox *m_size = nullptr;
    QComboBox *m_on = nullptr;
    bool m_filling = false;
};
