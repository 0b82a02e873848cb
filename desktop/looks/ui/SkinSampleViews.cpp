/*
 * Builds one of two fixed widgets, a folder tree or a flat list, from hard-coded names and the
 * style's standard icons, so nothing is read from disk. CreateSampleView picks the builder and
 * names the result. Qt parenthood owns the widgets and their items.
 */
#include "desktop/looks/ui/SkinSampleViews.h"

#include <QListWidget>
#include <QStyle>
#include <QTreeWidget>

namespace {

QWidget *makeTree(QWidget *parent)
{
    auto *tree = new QTreeWidget(parent);
    tree->setHeaderHidden(true);
    tree->setRootIsDecorated(true);
    tree->setDragEnabled(false);
    tree->setGeometry(0, 0, 100, 100);
    const QIcon closed = tree->style()->standardIcon(QStyle::SP_DirClosedIcon);
    const QIcon open = tree->style()->standardIcon(QStyle::SP_DirOpenIcon);
    QIcon folder = closed;
    // The open folder is added for the Selected mode only, so a selected item shows it and the
    // others stay closed. The pixmap goes into a copy, which leaves closed unchanged.
    folder.addPixmap(open.pixmap(16, 16), QIcon::Selected);
    auto *root = new QTreeWidgetItem(tree, { QStringLiteral("Windows") });
    root->setIcon(0, folder);
    for (const char *name : { "Command", "Cursors", "Fonts", "System", "Temp" })
        (new QTreeWidgetItem(root, { QString::fromLatin1(name) }))->setIcon(0, folder);
    root->setExpanded(true);
    return tree;
}

QWidget *makeList(QWidget *parent)
{
    auto *list = new QListWidget(parent);
    list->setViewMode(QListView::ListMode);
    list->setFlow(QListView::TopToBottom);
    // With top-to-bottom flow, names that don't fit the height continue in a new column.
    list->setWrapping(true);
    const QIcon folder = list->style()->standardIcon(QStyle::SP_DirClosedIcon);
    const QIcon document = list->style()->standardIcon(QStyle::SP_FileIcon);
    for (const char *name : { "Commands", "Cursors", "Fonts", "System", "Temp" })
        new QListWidgetItem(folder, QString::fromLatin1(name), list);
    for (const char *name : { "File.txt", "Readme.txt", "Windows.xyz" })
        new QListWidgetItem(document, QString::fromLatin1(name), list);
    // A child added to an already visible parent stays hidden until it is shown.
    list->show();
    return list;
}

} // namespace

QWidget *CreateSampleView(QWidget *parent, bool treeKind)
{
    QWidget *view = treeKind ? makeTree(parent) : makeList(parent);
    // Both kinds get the same name, so a lookup by name works for either.
    view->setObjectName(QStringLiteral("1"));
    return view;
}
