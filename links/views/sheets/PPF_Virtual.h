#pragma once
// CPPF_Virtual: the General page of a virtual folder, a node that shows a
// file-system or shell folder inside the links tree. Type 3 keeps the target
// as an item list (stored as its text), type 6 as a path, usually with a path
// placeholder. The page proposes "Link to ..." names until the user types
// one.
//
// Threading: the GUI thread.

#include "links/views/sheets/GeneralPage.h"

class CPPF_Virtual : public CPPF_GeneralCommon
{
public:
    explicit CPPF_Virtual(QWidget *parent = nullptr);

    // The target's list as text (type 3); empty while a path is typed.
    QString m_strIdListText;
    bool m_bNameTyped = false;

    void LoadFromNode(const CSF_Node *node) override;
    bool ApplyChanges() override;
    void UpdateLinkControls() override { }
    void OnInitDialog() override;

    // "Link to" and the list's display name without ':' and '\'.
    static QString MakeDefaultName(const pf::u8 *absolute);

private:
    void OnLinkEdited();
    void UpdateDefaultName();
    void TakeTarget(const pf::shell::IdList &absolute);
    void OnBrowseFolder();
    void EnableSheetButtons(bool apply = true);
    bool m_bBrowsing = false;
};

// 0 without a target; 1 when the target lies inside the links namespace; 4
// when the node has no list, or the target is an item of the namespace, has
// no attributes the shell can tell, or is no folder; 0 when it can be shown.
int CheckVirtualTarget(const pf::u8 *nodeList, const pf::u8 *target);
