#pragma once
// CBrowserTreeWnd: the window of a browser tree, a QTreeWidget that shows
// the nodes of its owner's CBrowserTreeNode tree. Its items are the nodes'
// item handles; texts and images marked "callback" are asked from the owner
// when an item is inserted or refreshed. It passes typed keys to the owner
// first, can select the item under the pointer (hover select), hands double
// clicks to the owner when the default is off, and draws drag images.

#include "desktop/browser/BrowserTreeNode.h"

#include <QTreeWidget>

#include <functional>

class CBrowserTreeWnd : public QTreeWidget, public IBrowserTreeWindow
{
public:
    // What the owner tree answers and hears.
    struct Owner
    {
        // Text and images of an item whose record says "callback".
        std::function<void(const BrowserTreeItem &item, QString *text, int *image, int *selectedImage)>
            displayInfo;
        std::function<QIcon(int image)> icon;
        std::function<bool(QKeyEvent *key)> key; // true: handled
        std::function<void(quintptr item)> doubleClick;
        std::function<void()> destroyed;
    };

    explicit CBrowserTreeWnd(QWidget *parent = nullptr);
    ~CBrowserTreeWnd() override;
    void setOwner(Owner owner) { m_owner = std::move(owner); }
    void setHoverSelect(bool on) { m_hoverSelect = on; }
    void setDefaultDoubleClick(bool on) { m_defaultDoubleClick = on; }

    // IBrowserTreeWindow
    quintptr InsertItem(quintptr parent, quintptr after, const BrowserTreeItem &item) override;
    void DeleteItem(quintptr item) override;
    void ExpandItem(quintptr item) override;

    // Asks the owner again for the texts and images of an item.
    void RefreshItem(quintptr handle, const BrowserTreeItem &item);
    static QTreeWidgetItem *itemOf(quintptr handle) { return reinterpret_cast<QTreeWidgetItem *>(handle); }
    static quintptr handleOf(QTreeWidgetItem *item) { return reinterpret_cast<quintptr>(item); }
    // The item's icon and label, the label highlighted when it is current.
    QPixmap CreateDragImage(quintptr item);

protected:
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void apply(QTreeWidgetItem *w, const BrowserTreeItem &item);

    Owner m_owner;
    bool m_hoverSelect = false;
    bool m_defaultDoubleClick = true;
};
