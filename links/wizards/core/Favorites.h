#pragma once
// The favourites folder as the import wizard lists it: one record per item,
// folders first, then links, each run sorted by name without regard to case
// (equal names keep the folder's order). A ".url" file's link is its
// "InternetShortcut" URL, a symbolic link's its target, a ".lnk" file's
// nothing (they are not resolved here), any other file's its own path.
//
// Errors: an item that cannot be read is skipped; a folder that cannot be
// read lists nothing.

#include "platform/core/Types.h"

#include <QList>
#include <QString>

constexpr pf::u32 kFavoriteFolderFlag = 0x20000000;
// The longest link a shortcut gives.
constexpr int kShortcutUrlLimit = 2048;

struct FavoriteItem
{
    QString name;
    QString url;
    pf::u32 flags = 0;
    // The item's own path (the folder to list for a folder).
    QString path;

    bool isFolder() const { return flags == kFavoriteFolderFlag; }
};

// $XDG_DATA_HOME/Velunor/Favorites.
QString DefaultFavoritesFolder();
QList<FavoriteItem> ListFavoritesFolder(const QString &folder);
// The "URL" value of the "InternetShortcut" section; empty when absent.
QString ReadInternetShortcut(const QString &path);
