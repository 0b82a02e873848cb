#pragma once
// Control ids: every control a dialog numbers carries its number as its
// objectName ("4905"), so code and tests find it by the id.

#include <QString>
#include <QWidget>

namespace pf::ui {

inline void setControlId(QWidget *control, int id)
{
    control->setObjectName(QString::number(id));
}

// The id of a control; 0 when it has none.
inline int controlId(const QWidget *control)
{
    bool ok = false;
    const int id = control->objectName().toInt(&ok);
    return ok ? id : 0;
}

// The descendant of `root` with that id; null when there is none.
template <class T = QWidget> T *findControl(const QWidget *root, int id)
{
    return root->findChild<T *>(QString::number(id));
}

} // namespace pf::ui
