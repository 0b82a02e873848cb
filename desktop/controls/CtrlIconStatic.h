#pragma once
// One image of an image list, centred on the 3-D face colour. The owning
// dialog sets the list and the index directly; a null list or index -1 shows
// only the face.

#include <QList>
#include <QPixmap>
#include <QWidget>

class CCtrlIconStatic : public QWidget
{
public:
    explicit CCtrlIconStatic(QWidget *parent = nullptr)
        : QWidget(parent)
    {
    }

    const QList<QPixmap> *m_pImageList = nullptr;
    int m_nImage = -1;

protected:
    void paintEvent(QPaintEvent *) override;
};
