#pragma once
// Two small controls of the second kit: a hyperlink static (its text
// underlined in the link colour, the hand cursor, a click reported to the
// owner instead of opened) and a bitmap button (a picture, and its text
// beside it when there is one).

#include <QLabel>
#include <QPushButton>

namespace pf::ui {

class Hyperlink : public QLabel
{
    Q_OBJECT
public:
    explicit Hyperlink(QWidget *parent = nullptr);
    void setLinkText(const QString &text);
    QString linkText() const { return m_text; }

signals:
    void activated();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QString m_text;
};

class BitmapButton : public QPushButton
{
    Q_OBJECT
public:
    explicit BitmapButton(QWidget *parent = nullptr);
    void setBitmap(const QPixmap &pixmap);
    QPixmap bitmap() const { return m_pixmap; }

private:
    QPixmap m_pixmap;
};

} // namespace pf::ui
