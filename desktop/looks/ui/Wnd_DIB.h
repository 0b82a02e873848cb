#pragma once
// A window that shows one picture, tiled from its top-left corner over the
// whole client area (the last row and column cut), whatever its mode.

#include <QImage>
#include <QWidget>

class CWnd_DIB : public QWidget
{
    Q_OBJECT
public:
    explicit CWnd_DIB(QWidget *parent = nullptr);

    // Loads the program's picture with that resource id and shows itself
    // at rect inside parent; false for an id without a picture.
    bool Create(int resource, int mode, const QRect &rect, QWidget *parent, int id);

    int mode() const { return m_nMode; }
    const QImage &picture() const { return m_picture; }

    bool m_bAutoDelete = false;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_picture;
    int m_nMode = 1;
};
