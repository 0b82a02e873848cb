#pragma once
// A plain list control that may delete itself: with auto delete on, the
// object goes when its window is closed, so an owner that only created it
// need not keep it.

#include <QTreeWidget>

class CCtrlAutoDeleteList : public QTreeWidget
{
public:
    explicit CCtrlAutoDeleteList(bool autoDelete = false, QWidget *parent = nullptr)
        : QTreeWidget(parent)
    {
        setRootIsDecorated(false);
        setAttribute(Qt::WA_DeleteOnClose, autoDelete);
    }
};
