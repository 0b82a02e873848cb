#pragma once
// The location pages: a tree of the links namespace's folders in which the
// user chooses where a new node goes, with "New &Folder". CPPF_Location is
// the folder sheet's page; the add sheet's page derives from the same base.
// When the sheet makes a new node and has a location page, the General
// page's Apply lets this page create the node in the chosen folder.
//
// Threading: the GUI thread. Only the levels down to the current folder
// (and those the user opens) are read.

#include "platform/com/ComPtr.h"
#include "platform/shell/IdList.h"
#include "platform/ui/PropertySheet.h"

class CPS_Folder_Common;
class CSF_Node;
class CShellTreeCtrl;
class QPushButton;
class QWidget;

// The tree's levels under "Velunor Bookmark" opened down to the list's
// folder, which is selected (the root without a list); the root's list.
pf::shell::IdList FillLinksFolderTree(CShellTreeCtrl *tree, const pf::u8 *absolute);
// The folder node of an absolute list of the links namespace, or null.
pf::ComPtr<CSF_Node> LinkFolderOfList(const pf::shell::IdList &absolute);
// Whether a folder of the tree can take new nodes: the root, or a link
// folder that is not virtual.
bool LinkFolderCanHold(const pf::shell::IdList &absolute);
// "New Folder" under the tree's current folder: the new folder's sheet (a
// node of the given type), and the folder made is added to the tree and
// selected.
void NewLinkFolderInTree(CShellTreeCtrl *tree, QWidget *owner, pf::u16 type = 0);

class CPPF_LocationCommon : public pf::ui::PropertyPage
{
public:
    explicit CPPF_LocationCommon(QWidget *parent = nullptr);

    CPS_Folder_Common *m_pSheet = nullptr;
    // The chosen folder's absolute list (null until one is chosen).
    pf::shell::IdList m_pidlChosen;

    // Opens the tree under "Velunor Bookmark" down to the list's folder and
    // selects it (the root without a list); the root's list.
    pf::shell::IdList FillTree(const pf::u8 *absolute);
    bool HasChosenFolder() const { return !m_pidlChosen.isNull(); }
    // The folder node of the chosen list, or null.
    pf::ComPtr<CSF_Node> ChosenFolder() const;
    // The new node in the chosen folder; false when it was not made.
    virtual bool CreateNode();

    CShellTreeCtrl *tree() const { return m_tree; }
    QPushButton *newFolderButton() const { return m_newFolder; }

protected:
    void OnSelectionChanged();
    void OnNewFolder();

    CShellTreeCtrl *m_tree = nullptr;
    QPushButton *m_newFolder = nullptr;
};

class CPPF_Location : public CPPF_LocationCommon
{
public:
    explicit CPPF_Location(QWidget *parent = nullptr);
    void OnInitDialog() override;
};
