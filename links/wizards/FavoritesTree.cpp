/*
 * Reads a favourites folder one level at a time. SetRoot lists the first level, and each folder
 * opened later reaches ExpandOnce through itemExpanded, where the item's listed flag limits
 * FillFolder to one run. The record kept in the item supplies the path for that listing.
 */
#include "links/wizards/FavoritesTree.h"

#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QStyle>

namespace {

class FavoriteTreeItem final : public QTreeWidgetItem
{
public:
    explicit FavoriteTreeItem(const FavoriteItem &record)
        : record(record)
    {
    }
    FavoriteItem record;
    bool listed = false;
};

} // namespace

CFavoritesTree::CFavoritesTree(QWidget *parent)
    : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setColumnCount(1);
    connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem *item) { ExpandOnce(item); });
}

const FavoriteItem *CFavoritesTree::Record(const QTreeWidgetItem *item)
{
    // The pointer leads into the item itself, so it is good only until the item is deleted, for
    // instance by the next SetRoot.
    const auto *own = dynamic_cast<const FavoriteTreeItem *>(item);
    return own ? &own->record : nullptr;
}

QTreeWidgetItem *CFavoritesTree::SetRoot(const QString &folderIn)
{
    clear();
    const QString folder = QDir::cleanPath(folderIn.isEmpty() ? DefaultFavoritesFolder() : folderIn);
    FavoriteItem record;
    record.name = QFileInfo(folder).fileName();
    // A root path such as "/" has no file name, so the whole path becomes the caption.
    if (record.name.isEmpty())
        record.name = folder;
    if (record.name.isEmpty())
        return nullptr;
    record.path = folder;
    record.flags = kFavoriteFolderFlag;
    auto *root = new FavoriteTreeItem(record);
    root->setText(0, record.name);
    root->setIcon(0, style()->standardIcon(QStyle::SP_DirIcon));
    root->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    addTopLevelItem(root);
    // Listed before it is opened; the itemExpanded signal that follows finds listed set and does
    // nothing.
    ExpandOnce(root);
    root->setExpanded(true);
    return root;
}

int CFavoritesTree::FillFolder(QTreeWidgetItem *parent, const QString &folder)
{
    const QIcon folderIcon = style()->standardIcon(QStyle::SP_DirIcon);
    const QIcon linkIcon = style()->standardIcon(QStyle::SP_FileLinkIcon);
    int inserted = 0;
    for (const FavoriteItem &record : ListFavoritesFolder(folder)) {
        auto *item = new FavoriteTreeItem(record);
        item->setText(0, record.name);
        item->setIcon(0, record.isFolder() ? folderIcon : linkIcon);
        item->setToolTip(0, record.isFolder() ? record.path : record.url);
        // The folder has no child items yet, so without a forced indicator it would offer no
        // button to open it and trigger its listing.
        if (record.isFolder())
            item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
        parent->addChild(item);
        ++inserted;
    }
    return inserted;
}

void CFavoritesTree::ExpandOnce(QTreeWidgetItem *item)
{
    auto *own = dynamic_cast<FavoriteTreeItem *>(item);
    if (!own || own->listed || !own->record.isFolder())
        return;
    own->listed = true;
    if (FillFolder(own, own->record.path) == 0)
        own->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicator);
}
