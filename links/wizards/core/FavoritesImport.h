#pragma once
// The favourites import: a favourites folder or link becomes a node of the
// links tree, a folder with everything under it. A child of the same name
// (without regard to case) is kept (3010), updated to the favourite's link
// (3011), or emptied before the favourites go in (3012); links of the same
// name are never doubled. A destination at the tree's depth limit takes
// nothing more: that subtree is left out and the user is told once.
//
// Threading: the wizard's worker; the cancel flag is read between items.

#include "links/wizards/core/Favorites.h"

#include <atomic>

class NodeData;

enum FavoritesImportMethod { importAddNew = 3010, importUpdate = 3011, importReplace = 3012 };

class CFavoritesImport
{
public:
    int m_nImportMethod = importAddNew;
    // Creation and modification date of every node made (automation date).
    double m_dtStart = 0;
    const std::atomic<bool> *m_pCancel = nullptr;

    // Imports one favourite into the destination; false to stop (cancel, or
    // a node that could not be made).
    bool ImportFavoriteItem(NodeData *destination, const FavoriteItem &item, const QString &name = QString());
    // The whole folder under the name into the destination.
    bool ImportFolder(NodeData *destination, const QString &folder, const QString &name);
    // The favourite the user chose: a folder comes in under the name; a
    // link goes into the folder of that name (found or made; emptied first
    // with 3012) under its own name.
    bool ImportSelected(NodeData *destination, const FavoriteItem &item, const QString &name);

    int imported() const { return m_nImported; }
    bool tooDeepShown() const { return m_bTooDeepShown; }

private:
    bool cancelled() const { return m_pCancel && *m_pCancel; }
    NodeData *makeChild(NodeData *destination, const QString &name, const QString &location);

    int m_nImported = 0;
    bool m_bTooDeepShown = false;
};
