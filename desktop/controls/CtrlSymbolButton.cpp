/*
 * Shows one symbol character on a push button and gives windows a polled leave notice. The button
 * keeps face, code and height, and a new symbol goes through DisplayChar to become the text;
 * TrackMouseLeave stands apart and uses none of them.
 */
#include "desktop/controls/CtrlSymbolButton.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QTimer>

CCtrlSymbolButton::CCtrlSymbolButton(QWidget *parent)
    : QPushButton(parent)
{
    setText(QString(DisplayChar(m_face, m_code)));
}

QChar CCtrlSymbolButton::DisplayChar(const QString &face, int code)
{
    if (face.compare(QLatin1String("Wingdings"), Qt::CaseInsensitive) == 0) {
        if (code == 239)
            return QChar(0x21E6);
        if (code == 240)
            return QChar(0x21E8);
    }
    return QChar(char16_t(code));
}

int CCtrlSymbolButton::FontHeight(int points, int dpi)
{
    // MulDiv rounds to the nearest.
    const long long v = static_cast<long long>(points) * dpi;
    // Half of 72 is added before the division so that it rounds: 8 points at 96 dpi give 768, then
    // 804 / 72 = 11, so -11.
    return -int((v + (v >= 0 ? 36 : -36)) / 72);
}

void CCtrlSymbolButton::SetSymbol(int points, const QString &face, int code)
{
    m_height = FontHeight(points, logicalDpiY());
    m_face = face;
    m_code = code;
    QFont f = font();
    // Only the size reaches the font; the face just picks the character. The pixel size is the
    // negative height turned positive.
    f.setPixelSize(-m_height);
    setFont(f);
    setText(QString(DisplayChar(m_face, m_code)));
}

void CCtrlSymbolButton::SetSymbolChar(int code)
{
    m_code = code;
    setText(QString(DisplayChar(m_face, m_code)));
}

int TrackMouseLeave(const TrackMouseEventRecord &record)
{
    QWidget *w = record.window.data();
    if (record.cbSize < 16 || !w || !(record.dwFlags & 2))
        return 0;
    auto *timer = new QTimer(w);
    timer->setInterval(100);
    QPointer<QWidget> window(w);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, window] {
        if (!window) {
            timer->deleteLater();
            return;
        }
        const QPoint at = QCursor::pos();
        // A child widget under the pointer counts as outside, because widgetAt then names the
        // child.
        const bool inside
            = window->rect().contains(window->mapFromGlobal(at)) && QApplication::widgetAt(at) == window;
        if (!inside) {
            timer->stop();
            timer->deleteLater();
            QEvent *leave = new QEvent(QEvent::Leave);
            QApplication::postEvent(window, leave);
        }
    });
    timer->start();
    return int(record.dwFlags);
}
