#include "archive-viewer/ArchiveTreeLabelEdit.h"

#include "archive-viewer/ArchiveFolderTree.h"
#include "platform/shell/IShellFolder.h"
#include "platform/shell/ShellTypes.h"

#include <QApplication>
#include <QLineEdit>

using namespace pf;
using namespace pf::shell;

CArchiveTreeLabelEdit::CArchiveTreeLabelEdit(CArchiveFolderTree &tree)
    : m_tree(tree)
{
}

bool CArchiveTreeLabelEdit::begin(ArchiveTreeItem *item)
{
    // Only a folder the library lets rename, never the archive itself.
    if (!item || item->root || !(item->attributes & sfgao::CANRENAME))
        return false;
    m_before = item->text(0);
    m_editing = true;
    m_tree.editItem(item, 0);
    return true;
}

void CArchiveTreeLabelEdit::editorClosed()
{
    if (!m_reopenEditor)
        m_editing = false;
}

void CArchiveTreeLabelEdit::itemChanged(QTreeWidgetItem *changed)
{
    if (m_tree.m_filling || !m_editing || !changed)
        return;
    auto *item = static_cast<ArchiveTreeItem *>(changed);
    const QString text = item->text(0).left(260);
    const QString before = m_before;
    {
        const QSignalBlocker block(&m_tree);
        item->setText(0, before);
    }
    if (text.isEmpty() || text == before || !item->parentFolder)
        return;
    // The rename runs once the editor has closed: the library's notices
    // change the tree, which must not pull the editor away under Qt.
    m_reopenEditor = true;
    const IdList where = item->absolute;
    QMetaObject::invokeMethod(
        &m_tree, [this, where, text] { rename(where, text); }, Qt::QueuedConnection);
}

void CArchiveTreeLabelEdit::rename(const IdList &where, const QString &text)
{
    m_reopenEditor = false;
    ArchiveTreeItem *item = m_tree.FindItem(where.data(), false, false);
    if (!item || !item->parentFolder) {
        m_editing = false;
        return;
    }
    IdList renamed;
    const HResult r
        = item->parentFolder->SetNameOf(&m_tree, item->relative.data(), text, shgdn::NORMAL, &renamed);
    // The library's notice may have found the item already.
    item = m_tree.FindItem(where.data(), false, false);
    if (succeeded(r) && !renamed.isNull()) {
        m_editing = false;
        if (item) {
            m_tree.rebuildLists(item, renamed.data());
            const QSignalBlocker block(&m_tree);
            item->setText(
                0, m_tree.displayNameOf(item->parentFolder.get(), item->relative.data(), shgdn::NORMAL));
            m_tree.sortChildrenOf(static_cast<ArchiveTreeItem *>(item->parent()));
            // The address of a folder renamed while shown follows it.
            if (item == m_tree.currentFolderItem())
                m_tree.FillAddressCurrent();
        }
        return;
    }
    // The editor opens again with what was typed.
    if (!item) {
        m_editing = false;
        return;
    }
    m_editing = true;
    m_tree.editItem(item, 0);
    if (auto *line = qobject_cast<QLineEdit *>(QApplication::focusWidget())) {
        line->setText(text);
        line->selectAll();
    }
    m_tree.scrollToItem(item);
}
