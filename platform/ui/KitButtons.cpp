/*
 * Implements a label that acts as a link, activated by mouse or keyboard, and a push button sized
 * to its picture.
 */
#include "platform/ui/KitButtons.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace pf::ui {

Hyperlink::Hyperlink(QWidget *parent)
    : QLabel(parent)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    // Plain text keeps markup characters in a link text from being interpreted.
    setTextFormat(Qt::PlainText);
}

void Hyperlink::setLinkText(const QString &text)
{
    m_text = text;
    setText(text);
    QFont f = font();
    f.setUnderline(true);
    setFont(f);
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, pal.color(QPalette::Link));
    setPalette(pal);
}

void Hyperlink::mouseReleaseEvent(QMouseEvent *event)
{
    // A release outside the label does not count, so the user can drag off it to call the click
    // back.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit activated();
    QLabel::mouseReleaseEvent(event);
}

void Hyperlink::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
        emit activated();
        return;
    }
    QLabel::keyPressEvent(event);
}

BitmapButton::BitmapButton(QWidget *parent)
    : QPushButton(parent)
{
}

void BitmapButton::setBitmap(const QPixmap &pixmap)
{
    m_pixmap = pixmap;
    setIcon(QIcon(pixmap));
    // Without this the icon would be limited to the style's default icon size.
    setIconSize(pixmap.size());
}

} // namespace pf::ui
