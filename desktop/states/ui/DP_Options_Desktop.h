#pragma once
// The Options node's page "Desktop Options" (313): about a hundred program
// switches as one tree of check boxes and radio buttons over the options
// block, which the page edits in place; the description of the selected
// item below it and "Restore Defaults".
//
// Control ids (objectName): 4441 the tree, 4442 "&Restore Defaults", 4443
// the description. Items carry their option id (index, radio count,
// number) in Qt::UserRole.
//
// Threading: the UI thread.

#include "desktop/controls/CtrlTab2DDlgPage.h"
#include "desktop/states/OptionsBlock.h"

class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

namespace pf {
class IUserPrompts;
}

class CDP_Options_Desktop : public CCtrlTab2DDlgPage
{
    Q_OBJECT
public:
    static constexpr int templateId = 313;
    enum : int { IDC_TREE = 4441, IDC_RESTORE = 4442, IDC_DESCRIPTION = 4443 };
    static constexpr int idRole = Qt::UserRole;

    explicit CDP_Options_Desktop(pf::IUserPrompts &prompts);

    // The block the page edits (not owned); null until the node loads.
    void setBlock(OptionsBlock *block) { m_block = block; }
    // The controls from the block, never marking the dialog modified.
    void LoadFromBlock();
    QTreeWidget *tree() const { return m_tree; }
    // The item of an option index (its first radio item for a group).
    QTreeWidgetItem *itemOf(int index) const;

protected:
    bool OnInitDialog() override;

private:
    void build();
    void refreshChecks();
    void itemChanged(QTreeWidgetItem *item);
    void restoreDefaults();

    pf::IUserPrompts &m_prompts;
    OptionsBlock *m_block = nullptr;
    QTreeWidget *m_tree = nullptr;
    QLabel *m_description = nullptr;
    bool m_filling = false;
};
