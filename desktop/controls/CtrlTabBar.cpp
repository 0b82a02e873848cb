/*
 * Paints the band of a tab bar and passes context-menu requests to a callback, while a child strip
 * holds the tabs. SetTabStyle feeds both: it sets the band, side and record that paintEvent reads
 * and hands the same record to the strip. Menu requests reach contextMenuAt from the bar's own
 * event or through the event filter on the strip.
 */
#include "desktop/controls/CtrlTabBar.h"

#include "platform/ui/ControlId.h"
#include "platform/ui/tabs/TabStyles.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QPainter>

CCtrlTabBar::CCtrlTabBar(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    m_strip = new CCtrlSftTab(this);
    m_strip->hide();
    m_strip->installEventFilter(this);
    m_strip->GetAppearance(&m_appearance);
}

CCtrlTabBar::~CCtrlTabBar()
{
    m_appearance.releaseRefs();
}

bool CCtrlTabBar::Create(QWidget *parent, int id)
{
    setParent(parent);
    pf::ui::setControlId(this, id);
    setGeometry(0, 0, 10, 10);
    return true;
}

int CCtrlTabBar::GetThickness() const
{
    switch (m_nSide) {
    case 1:
    case 3:
        return height();
    case 2:
    case 4:
        return width();
    default:
        return 0;
    }
}

void CCtrlTabBar::SetTabStyle(const CtrlSftTabAppearance &record)
{
    // The record's uses move to the bar's copy.
    AddBitmapIdRef(record.inactiveBitmap);
    AddBitmapIdRef(record.activeBitmap);
    // Released only after the new uses are counted, so a bitmap found in both records does not
    // lose its last reference in between.
    m_appearance.releaseRefs();
    m_appearance = record;
    m_nBand = record.reserved;
    m_nSide = pf::ui::TabPositionFromStyle(record.style);
    m_strip->SetAppearance(record);
    update();
}

int CCtrlTabBar::ReplaceBitmap(const CGuid &id)
{
    int changed = 0;
    if (m_strip->usesInactiveBitmap() && m_strip->inactiveBitmapId() == id) {
        ++changed;
        update();
    }
    if (m_strip->usesActiveBitmap() && m_strip->activeBitmapId() == id)
        ++changed;
    if (changed)
        m_strip->refreshBitmaps();
    return changed;
}

bool CCtrlTabBar::HasFocus() const
{
    const QWidget *f = QApplication::focusWidget();
    return f && (f == this || isAncestorOf(f));
}

void CCtrlTabBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Button));
    if (m_nBand == 0)
        return;
    QRect band;
    const int t = m_nBand;
    switch (m_nSide) {
    case 1:
        band = QRect(0, 0, width(), t);
        break;
    case 2:
        band = QRect(width() - t, 0, t, height());
        break;
    case 3:
        band = QRect(0, height() - t, width(), t);
        break;
    case 4:
        band = QRect(0, 0, t, height());
        break;
    default:
        return;
    }
    const QImage tile = m_appearance.useInactiveBitmap ? TabBitmap(m_appearance.inactiveBitmap) : QImage();
    if (tile.isNull() || tile.width() == 0 || tile.height() == 0) {
        const pf::i32 c = m_appearance.inactiveColor;
        p.fillRect(
            band, c == -1 ? palette().color(QPalette::Button) : m_strip->colorFromRef(c, QPalette::Button));
        return;
    }
    // Anchored at the band's inner edge; for a right or bottom bar further
    // in by the strip's thickness, so the pattern runs on under the tabs.
    const int strip = m_strip->controlInfo().thickness;
    QPoint anchor;
    switch (m_nSide) {
    case 1:
        // QRect::bottom() is the last row inside the band, hence the + 1. For a band 40 high the
        // offset passed below is 0 - 40 = -40, so a tile edge falls where the band ends.
        anchor = QPoint(0, band.bottom() + 1);
        break;
    case 2:
        // In a bar 60 wide with a band of 40 and a strip of 24, band.left() is 20 and the anchor
        // -4, so drawing starts 24 pixels into the pattern.
        anchor = QPoint(band.left() - strip, 0);
        break;
    case 3:
        anchor = QPoint(0, band.top() - strip);
        break;
    default:
        anchor = QPoint(band.right() + 1, 0);
        break;
    }
    p.drawTiledPixmap(band, QPixmap::fromImage(tile), band.topLeft() - anchor);
}

void CCtrlTabBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A resize while the bar is not visible lays nothing out.
    if (isVisible())
        LayoutContents(width(), height());
}

void CCtrlTabBar::contextMenuAt(QPoint global, bool onStrip)
{
    int tab = -1;
    if (onStrip)
        m_strip->TestHit(m_strip->mapFromGlobal(global), &tab);
    // Point (300, 200) packs to 200 * 65536 + 300 = 13107500. The mask keeps 16 bits, so x = -5 on
    // a screen to the left arrives as 65531 and has to be read back as signed.
    if (m_pfnContextMenu)
        m_pfnContextMenu(
            m_pContextMenuData, 1, tab, pf::u32(global.x() & 0xFFFF) | pf::u32(global.y() & 0xFFFF) << 16);
}

void CCtrlTabBar::contextMenuEvent(QContextMenuEvent *event)
{
    contextMenuAt(event->globalPos(), false);
}

bool CCtrlTabBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_strip && event->type() == QEvent::ContextMenu) {
        contextMenuAt(static_cast<QContextMenuEvent *>(event)->globalPos(), true);
        // True ends the event here, so the strip does not handle it and it does not go on to
        // contextMenuEvent, which would report tab -1.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
