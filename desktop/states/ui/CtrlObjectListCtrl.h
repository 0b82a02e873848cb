#pragma once
// A report list of desktop objects, the children of one parent object, for
// the new-object wizards' pages: column 0 the position, column 1 the display
// name, further columns the page's. Sorting by the position follows the
// parent's child order (objects not among its children first), by the name
// ignores letter case, and other columns keep their order. The focused row
// stays selected: a click below the rows or a Ctrl-click on the selected row
// does not leave the list without a selection.
//
// The list holds no reference on the objects; the page keeps them alive
// while they are listed. Threading: the main thread only.

#include <QTreeWidget>

class CZRO_BaseObject;

class CCtrlObjectListCtrl : public QTreeWidget
{
    Q_OBJECT
public:
    explicit CCtrlObjectListCtrl(QWidget *parent = nullptr);

    void setParentObject(CZRO_BaseObject *parent) { m_parentObject = parent; }
    CZRO_BaseObject *parentObject() const { return m_parentObject; }

    // A row for the object; `columns` are the texts from column 0 on.
    QTreeWidgetItem *addObject(CZRO_BaseObject *object, const QStringList &columns);
    static CZRO_BaseObject *objectOf(const QTreeWidgetItem *item);

    // Negative, 0 or positive as the first row sorts before, with or after
    // the second by the column.
    int CompareObjects(const CZRO_BaseObject *first, const CZRO_BaseObject *second, int column) const;

private:
    void keepSelection();

    CZRO_BaseObject *m_parentObject = nullptr;
};
