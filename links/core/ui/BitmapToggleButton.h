#pragma once
// CBitmapToggleButton: a push button drawn with one of two pictures that
// flips its state on each click released inside it. The owner chooses the
// picture pair by the style and may size the button to its picture; every
// release (inside or not) reaches the owner as a click.
//
// Threading: the GUI thread.

#include <QAbstractButton>
#include <QPixmap>

class CBitmapToggleButton : public QAbstractButton
{
    Q_OBJECT

public:
    explicit CBitmapToggleButton(QWidget *parent = nullptr);

    // Style 0: pictures 129 (on) and 130 (off); else 132 and 131.
    void SetStyle(int style) { m_nStyle = style; }
    void SetSizeToBitmap(bool size) { m_bSizeToBitmap = size; }
    void LoadBitmaps();
    void SetState(int state);
    int GetState() const { return m_nState; }

    // The picture of a resource id (129 to 132).
    static QPixmap bitmap(int id);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    QSize sizeHint() const override;

private:
    int m_nState = 0;
    bool m_bHot = false;
    int m_nStyle = 0;
    QPixmap m_bmpOn;
    QPixmap m_bmpOff;
    bool m_bPressed = false;
    bool m_bSizeToBitmap = false;
};
