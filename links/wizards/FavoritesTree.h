#pragma once
// CFavoritesTree: a favourites folder as a tree, folders first, then links,
// each run sorted by name without regard to case; a folder is listed when
// it is first opened, and one with nothing to list loses its expand button.
// Each item carries its FavoriteItem, the unit the favourites import takes.
//
// Threading: the GUI thread.

#include "links/wizards/core/Favorites.h"

#include <QTreeWidget>

class CFavoritesTree : public QTreeWidget
{
public:
    explicit CFavoritesTree(QWidget *parent = nullptr);

    // Starts over with one item for the folder (the user's favourites for
    // an empty path), opened at its first level; null when the folder has
    // no name to show.
    QTreeWidgetItem *SetRoot(const QString &folder);
    // The folder's items under the parent; the number inserted.
    int FillFolder(QTreeWidgetItem *parent, const QString &folder);
    // Lists a folder item the first time only.
    void ExpandOnce(QTreeWidgetItem *item);
    // The record of an item, or null for none.
    static const FavoriteItem *Record(const QTreeWidgetItem *item);
};
