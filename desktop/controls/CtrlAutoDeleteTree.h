#pragma once
// A plain tree control that may delete itself: with auto delete on, the
// object goes when its window is closed.

#include <QTreeWidget>

class CCtrlAutoDeleteTree : public QTreeWidget
{
public:
    explicit CCtrlAutoDeleteTree(bool autoDelete = false, QWidget *parent = nullptr)
        : QTreeWidget(parent)
    {
        setHeaderHidden(true);
        setAttribute(Qt::WA_DeleteOnClose, autoDelete);
    }
};
