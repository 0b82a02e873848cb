#pragma once
// The start-up splash: a 500 by 300 picture in a dialog frame centred on the
// screen, with an optional status line at the lower right, hosting the
// monitor window of loading so that its lines appear drawn on the picture.
// At most one exists per process (current()); it deletes itself when closed.

#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QWidget>

class CSplashWindow : public QWidget
{
    Q_OBJECT
public:
    static CSplashWindow *current();
    static void EnableSplash(bool enable);
    static bool isEnabled();
    static void SetStatusText(const QString &text);
    static QString statusText();
    // Nothing when splashes are off; shows the existing one again; else
    // creates one (no splash when the picture cannot be made).
    static void ShowSplash(QWidget *parent = nullptr);
    static void CloseSplash();

    bool Create(QWidget *parent);
    // Makes the window a child at the splash's left edge, as wide as the
    // client area, its bottom 20 pixels above the client's bottom.
    void AttachChild(QWidget *child);
    QWidget *attachedChild() const { return m_child; }
    // Paints the part of the picture under the window into the painter.
    void PaintBackgroundOf(QWidget *window, class QPainter *painter) const;
    void PaintChildBackground(class QPainter *painter) const;
    const QImage &picture() const { return m_picture; }

    // The picture the program shows (its own artwork, made at run time).
    static QImage makePicture();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    explicit CSplashWindow(QWidget *parent);
    ~CSplashWindow() override;

    QImage m_picture;
    QPointer<QWidget> m_child;
};

// The labels of the monitor window: drawn over the splash's picture in dark
// blue, semi-bold and centred while a splash is up; a plain label otherwise.
class CCtrlSplashStatic : public QLabel
{
    Q_OBJECT
public:
    using QLabel::QLabel;
    void SetText(const QString &text);
    QString m_text;

protected:
    void paintEvent(QPaintEvent *event) override;
};
