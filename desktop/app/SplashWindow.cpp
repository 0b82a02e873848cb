/*
 * Shows a frameless start-up picture, tracked by one process-wide pointer that ShowSplash() sets
 * and that CloseSplash() or the destructor clears. The status text is global as well and is read
 * at paint time, so a new text appears with the next repaint. The labels ask for the current
 * splash on each paint: while there is one they copy the piece of picture behind them, otherwise
 * they paint as plain labels.
 */
#include "desktop/app/SplashWindow.h"

#include "platform/ui/strings/StringTable.h"
#include "strings/VrDesktop.h"

#include <QApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>

namespace {
CSplashWindow *g_current = nullptr;
bool g_enabled = false;
QString g_statusText;
// A COLORREF holds blue in its high byte, so 0x800000 is blue 0x80, written here in red, green,
// blue order.
constexpr QRgb labelColour = qRgb(0x00, 0x00, 0x80); // COLORREF 0x800000
} // namespace

CSplashWindow *CSplashWindow::current()
{
    return g_current;
}
void CSplashWindow::EnableSplash(bool enable)
{
    g_enabled = enable;
}
bool CSplashWindow::isEnabled()
{
    return g_enabled;
}
void CSplashWindow::SetStatusText(const QString &text)
{
    g_statusText = text;
}
QString CSplashWindow::statusText()
{
    return g_statusText;
}

CSplashWindow::CSplashWindow(QWidget *parent)
    : QWidget(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("VDesktop:Splash"));
    // The window frees itself on close, so it must be created with new.
    setAttribute(Qt::WA_DeleteOnClose);
}

CSplashWindow::~CSplashWindow()
{
    // Deletion after close() is deferred, so a newer splash may already be current; only the
    // splash's own entry is cleared.
    if (g_current == this)
        g_current = nullptr;
}

void CSplashWindow::ShowSplash(QWidget *parent)
{
    if (!g_enabled)
        return;
    if (g_current) {
        g_current->show();
        return;
    }
    auto *splash = new CSplashWindow(nullptr);
    // Set before Create(), which shows the window, so that labels painted meanwhile already find
    // the splash.
    g_current = splash;
    if (!splash->Create(parent)) {
        g_current = nullptr;
        delete splash;
        return;
    }
    // Paints at once, without waiting for the event loop, which may not run while the program
    // loads.
    splash->repaint();
}

void CSplashWindow::CloseSplash()
{
    if (!g_current)
        return;
    CSplashWindow *splash = g_current;
    // Cleared before close(), so code that runs during the closing already sees no splash.
    g_current = nullptr;
    splash->close();
    if (QWidget *main = QApplication::activeWindow())
        main->update();
}

QImage CSplashWindow::makePicture()
{
    QImage image(500, 300, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, 0, 300);
    g.setColorAt(0, QColor(0xF4, 0xF6, 0xFB));
    g.setColorAt(1, QColor(0xC9, 0xD3, 0xE8));
    p.fillRect(image.rect(), g);
    QFont f(QStringLiteral("Sans Serif"));
    f.setPixelSize(40);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(0x1F, 0x2F, 0x5C));
    p.drawText(QRect(0, 60, 500, 60), Qt::AlignCenter, QStringLiteral("Velunor Desktop"));
    return image;
}

bool CSplashWindow::Create(QWidget *parent)
{
    m_picture = makePicture();
    if (m_picture.isNull())
        return false;
    // The flags are passed again because setParent() without them would turn the splash into an
    // embedded child.
    if (parent)
        setParent(parent, windowFlags());
    setWindowTitle(pf::loadString(IDS_VELUNOR_DESKTOP_STARTUP));
    // The dialog frame of the original adds 6 pixels of height.
    setFixedSize(m_picture.width(), m_picture.height() + 6);
    // On an available area of 1920 by 1080 at the origin, the centre (959, 539) less the window's
    // own (249, 152) puts the corner at (710, 387).
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    show();
    return true;
}

void CSplashWindow::AttachChild(QWidget *child)
{
    m_child = child;
    if (!child)
        return;
    // Qt::Widget drops window flags so the child is embedded. setParent() also hides it, hence the
    // show() at the end.
    child->setParent(this, Qt::Widget);
    const int h = child->height();
    // In the 306 pixel high splash a child 100 high starts at 186 and ends at 286.
    child->setGeometry(0, height() - 20 - h, width(), h);
    child->update();
    child->show();
}

void CSplashWindow::PaintBackgroundOf(QWidget *window, QPainter *painter) const
{
    if (!window || !painter)
        return;
    // mapTo() needs the splash to be an ancestor of the window. The mapped origin selects the
    // matching part of the picture, drawn unscaled.
    const QPoint origin = window->mapTo(const_cast<CSplashWindow *>(this), QPoint(0, 0));
    painter->drawImage(QPoint(0, 0), m_picture, QRect(origin, window->size()));
}

void CSplashWindow::PaintChildBackground(QPainter *painter) const
{
    if (m_child)
        PaintBackgroundOf(m_child, painter);
}

void CSplashWindow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.drawImage(QPoint(0, 0), m_picture);
    if (g_statusText.isEmpty())
        return;
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(18);
    f.setWeight(QFont::Bold);
    p.setFont(f);
    const QSize extent = p.fontMetrics().size(Qt::TextSingleLine, g_statusText);
    // Sits in the lower right corner, 4 pixels larger than the text each way, so the centred text
    // keeps about 2 pixels from the edges.
    const QRect r(width() - extent.width() - 4, height() - extent.height() - 4, extent.width() + 4,
        extent.height() + 4);
    p.setPen(QColor(0xFF, 0x00, 0x00));
    p.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, g_statusText);
}

void CCtrlSplashStatic::SetText(const QString &text)
{
    // The two texts are separate: m_text is drawn over the splash, while the label's own text
    // serves without one.
    if (CSplashWindow::current()) {
        m_text = text;
        repaint();
    } else {
        setText(text);
    }
}

void CCtrlSplashStatic::paintEvent(QPaintEvent *event)
{
    CSplashWindow *splash = CSplashWindow::current();
    if (!splash) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter p(this);
    splash->PaintBackgroundOf(this, &p);
    QFont f = parentWidget() ? parentWidget()->font() : font();
    f.setWeight(QFont::DemiBold);
    p.setFont(f);
    p.setPen(QColor(labelColour));
    p.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, m_text);
}
