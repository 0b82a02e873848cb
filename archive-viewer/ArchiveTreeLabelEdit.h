#pragma once
// The folder tree's label editing, owned by the tree: the rename of a folder
// item through its parent folder once the editor has closed, the editor
// opened again with what was typed when the folder refuses the name, and
// whether a label (the tree's or the view's) is being edited, which keeps the
// frame's keys off. User-interface thread only.

#include "platform/shell/IdList.h"

#include <QString>

class ArchiveTreeItem;
class CArchiveFolderTree;
class QTreeWidgetItem;

class CArchiveTreeLabelEdit
{
public:
    explicit CArchiveTreeLabelEdit(CArchiveFolderTree &tree);

    // Opens the label editor on a folder that may be renamed.
    bool begin(ArchiveTreeItem *item);
    bool isEditing() const { return m_editing; }
    void setEditing(bool on) { m_editing = on; }
    // The editor closed: editing ends unless a rename is on its way.
    void editorClosed();
    // The tree's item changed: an edited label becomes a rename.
    void itemChanged(QTreeWidgetItem *changed);

private:
    void rename(const pf::shell::IdList &where, const QString &text);

    CArchiveFolderTree &m_tree;
    bool m_editing = false;
    bool m_reopenEditor = false;
    QString m_before;
};
