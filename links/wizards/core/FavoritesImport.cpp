/*
 * Copies a favourites tree into the links tree by recursion: each favourite is matched by name
 * among the destination's children, reused or created, and a folder's listing is then imported
 * under that node. Entry goes through either of two wrappers that prepare the top-level folder.
 * The import method, start date and cancel flag are to be set before the first call. The counter
 * and the too-deep mark last as long as the object, so they run on over several imports.
 */
#include "links/wizards/core/FavoritesImport.h"

#include "links/core/LinkUtilities.h"
#include "links/core/NodeData.h"
#include "links/core/NodeTypes.h"
#include "strings/VrLink.h"

namespace {

constexpr int kNameLimit = 64;
constexpr int kLocationLimit = 2083;
constexpr int txtImportTooDeep = IDS_IMPORT_TOO_DEEP;

} // namespace

NodeData *CFavoritesImport::makeChild(NodeData *destination, const QString &name, const QString &location)
{
    // Made here on the worker, without the notifications of a node made
    // from a sheet (they belong to the tree's thread): the wizard rebuilds
    // the folder's item list and tells the views once the import has ended.
    NodeData *child = destination->factory()->CreateNode(links::nodeLinkFolder);
    // Callers take null as a reason to stop the whole import.
    if (!child)
        return nullptr;
    child->m_strName = name;
    child->m_strLocation = location;
    child->m_dtCreated = m_dtStart;
    child->m_dtModified = m_dtStart;
    const bool added = destination->AddChild(child, destination->GetDepth() + 1, nullptr, false);
    // The reference from CreateNode is given up whether or not the child was added, so the pointer
    // returned belongs to the tree and callers must not release it.
    child->release();
    return added ? child : nullptr;
}

bool CFavoritesImport::ImportFavoriteItem(
    NodeData *destination, const FavoriteItem &item, const QString &nameIn)
{
    if (cancelled())
        return false;
    // The name is cut before the lookup, so a 70-character favourite is found again on a second
    // import by the 64 characters it was stored with.
    const QString name = (nameIn.isEmpty() ? item.name : nameIn).left(kNameLimit);
    const QString location = item.url.left(kLocationLimit);
    NodeData *node = destination->FindChildByName(name);
    if (node) {
        if (m_nImportMethod == importReplace) {
            node->RemoveAllChildren(false);
        } else if (m_nImportMethod == importUpdate && !item.isFolder()
            && node->m_strLocation.compare(location, Qt::CaseInsensitive) != 0) {
            // The link and its modification date change only when the addresses differ by more
            // than case, so repeating an import leaves unchanged nodes with their old dates.
            node->m_strLocation = location;
            node->m_dtModified = m_dtStart;
        }
        // Nodes that were found count as imported too, not just new ones.
        ++m_nImported;
    } else if (destination->GetDepth() >= links::maxTreeDepth) {
        if (!m_bTooDeepShown) {
            m_bTooDeepShown = true;
            ShowTooDeepMessage(txtImportTooDeep);
        }
        // True, not false: only this item and what lies under it are left out, and its siblings
        // still come in.
        return true;
    } else {
        node = makeChild(destination, name, location);
        if (!node)
            return false;
        ++m_nImported;
    }
    if (!item.isFolder())
        return true;
    // Children are passed without a name, so the name the caller chose applies to the top item
    // alone.
    for (const FavoriteItem &child : ListFavoritesFolder(item.path)) {
        if (!ImportFavoriteItem(node, child) || cancelled())
            return false;
    }
    return true;
}

bool CFavoritesImport::ImportFolder(NodeData *destination, const QString &folder, const QString &name)
{
    FavoriteItem root;
    root.name = name;
    root.path = folder;
    root.flags = kFavoriteFolderFlag;
    return ImportFavoriteItem(destination, root, name);
}

bool CFavoritesImport::ImportSelected(NodeData *destination, const FavoriteItem &item, const QString &nameIn)
{
    // An empty url is what sends an item in directly under the given name; folder records have
    // none.
    if (item.url.isEmpty())
        return ImportFavoriteItem(destination, item, nameIn);
    if (cancelled())
        return false;
    const QString name = nameIn.left(kNameLimit);
    NodeData *folder = destination->FindChildByName(name);
    if (folder) {
        if (m_nImportMethod == importReplace)
            folder->RemoveAllChildren(false);
    } else {
        folder = makeChild(destination, name, QString());
        if (!folder)
            return false;
        ++m_nImported;
    }
    // The link is passed without a name, so it keeps its own inside the folder.
    return ImportFavoriteItem(folder, item);
}
