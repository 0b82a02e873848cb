#pragma once
// The drop-down object tree of the Desktop Management window: a small
// popup holding the whole tree under the top object (tree 1000), the
// current object selected. A double click ends it with that object; any
// other end (Escape, a click elsewhere) gives none. It is 250 by 360
// pixels, placed below its anchor (the window's toolbar) when it fits on
// the screen, else above, else in the larger of the two spaces.
//
// Threading: the UI thread.

#include <QDialog>
#include <QRect>

class QTreeWidget;
class QTreeWidgetItem;
class CZRO_BaseObject;

class CWnd_ObjectPicker : public QDialog
{
    Q_OBJECT
public:
    static constexpr int pickerWidth = 250;
    static constexpr int pickerHeight = 360;
    static constexpr int treeId = 1000;

    CWnd_ObjectPicker(QWidget *parent, CZRO_BaseObject *top, CZRO_BaseObject *current);

    // Runs the modal loop under `anchor` (global): the chosen object or none.
    CZRO_BaseObject *pick(const QRect &anchor);
    QTreeWidget *tree() const { return m_tree; }
    CZRO_BaseObject *chosen() const { return m_chosen; }

    // Where a popup of `size` goes for `anchor` on `screen`.
    static QRect placement(const QRect &anchor, QSize size, const QRect &screen);

private:
    QTreeWidgetItem *addItems(CZRO_BaseObject *object, CZRO_BaseObject *current);

    QTreeWidget *m_tree = nullptr;
    QTreeWidgetItem *m_currentItem = nullptr;
    CZRO_BaseObject *m_chosen = nullptr;
};
