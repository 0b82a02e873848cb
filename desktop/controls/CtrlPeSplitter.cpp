/*
 * Paints pane captions from per-cell looks and keeps the results as pixmaps. A cell is row * 2 +
 * column, so two rows of two columns fill slots 0 to 3. DrawPaneCaption plays two parts: without a
 * painter it only asks for a repaint, with one it checks the slot's cache, has a missing pixmap
 * painted and copies it out. Changes to looks or fonts forget the cached window, and title or icon
 * changes forget the cached size; either mismatch makes the next draw start from empty pixmaps.
 * Cells without a look are left to the base class.
 */
#include "desktop/controls/CtrlPeSplitter.h"

#include "desktop/controls/core/CaptionBand.h"
#include "desktop/controls/look/CaptionLook.h"
#include "platform/ui/font/LogFontQt.h"

#include <QEvent>
#include <QPainter>

#include <algorithm>
#include <cstdlib>

CCtrlPeSplitter::CCtrlPeSplitter(QWidget *parent, bool autoDelete)
    : CCtrlSplitter(parent, autoDelete)
{
}

void CCtrlPeSplitter::clearCaches()
{
    // Forgetting the window is enough: the next draw finds that it differs from the pane's window,
    // drops both pixmaps and stores the size anew.
    for (Slot &s : m_slots)
        s.cached = nullptr;
}

CaptionLook CaptionLookFromSkin(const CCaptionLook &c)
{
    CaptionLook l;
    pf::ui::LogFont::fromBytes(
        QByteArrayView(reinterpret_cast<const char *>(c.font.data()), qsizetype(c.font.size())), &l.font);
    // Colours stay packed with red in the low byte, the order in which paintCaption takes them
    // apart.
    l.background = pf::u32(c.backColor);
    l.textColor = pf::u32(c.textColor);
    l.gradient = c.gradient;
    l.algorithm = c.gradientAlgorithm;
    l.alignment = c.gradientStart;
    l.ellipsis = c.ellipsis;
    l.horizontal = c.horzAlign;
    l.vertical = c.vertAlign;
    l.shades = c.shades;
    return l;
}

void CCtrlPeSplitter::SetPaneLook(QWidget *window, bool useLook, const CaptionLook *looks)
{
    const int cell = PaneFromWindow(window);
    if (cell < 0)
        return;
    m_slots[cell].useLook = useLook;
    if (looks) {
        m_slots[cell].inactive = looks[0];
        m_slots[cell].active = looks[1];
    }
    clearCaches();
    update();
}

void CCtrlPeSplitter::SetUseLookFonts(bool on)
{
    m_bUseLookFonts = on;
    clearCaches();
    update();
    Refresh();
}

bool CCtrlPeSplitter::AddPane(int row, int column, QWidget *window)
{
    if (!CCtrlSplitter::AddPane(row, column, window))
        return false;
    // Looks belong to cells, so a window placed in a cell with a look may need another caption
    // height at once.
    if (CaptionHeightFromFont)
        UpdateCaptionHeight();
    if (window)
        window->show();
    return true;
}

int CCtrlPeSplitter::UpdateCaptionHeight()
{
    if (!ShowCaptions || !CaptionHeightFromFont || !m_bUseLookFonts)
        return CCtrlSplitter::UpdateCaptionHeight();
    const int common = commonCaptionHeight();
    auto forFont = [this](const pf::ui::LogFont &f) {
        // A font height may be negative, so only its magnitude counts; widening first keeps the
        // lowest int from overflowing. A height of -11 gives 11 + 6 = 17, which icons raise to 20
        // and the edge then to 22.
        int h = std::max(int(std::min<long long>(std::llabs((long long)f.height), 0x7FFF)) + 6, 17);
        if (CaptionIcons)
            h = std::max(h, 20);
        return CaptionEdge ? h + 2 : h;
    };
    // A cell with a look takes the taller of its two fonts' heights, so the caption doesn't jump
    // when the pane becomes active: 17 for one state and 22 for the other give 22.
    for (int c = 0; c < 4; ++c) {
        if (!panes[c])
            continue;
        // A pane with a height of its own keeps it.
        if (!panes[c]->followsCommonHeight)
            panes[c]->captionHeight = panes[c]->ownCaptionHeight;
        else if (m_slots[c].useLook)
            panes[c]->captionHeight
                = std::max(forFont(m_slots[c].inactive.font), forFont(m_slots[c].active.font));
        else
            panes[c]->captionHeight = common;
    }
    return common;
}

void CCtrlPeSplitter::Refresh()
{
    clearCaches();
    CCtrlSplitter::Refresh();
}

void CCtrlPeSplitter::OnSwapPanes(int sourceRow, int sourceColumn, int targetRow, int targetColumn)
{
    // Only the looks trade places. The pixmaps stay behind and are dropped through clearCaches,
    // since each was painted with the look its cell had before.
    Slot &a = m_slots[sourceRow * 2 + sourceColumn];
    Slot &b = m_slots[targetRow * 2 + targetColumn];
    std::swap(a.useLook, b.useLook);
    std::swap(a.inactive, b.inactive);
    std::swap(a.active, b.active);
    clearCaches();
}

void CCtrlPeSplitter::paintCaption(QPainter &p, int cell, const QSize &size, bool active)
{
    const CaptionLook &look = active ? m_slots[cell].active : m_slots[cell].inactive;
    QColor base = captionColor(active);
    // 0xFFFFFFFF keeps the colour from captionColor; a value such as 0x000080FF reads as red 255,
    // green 128, blue 0.
    if (look.background != 0xFFFFFFFF)
        base = QColor(int(look.background & 0xFF), int((look.background >> 8) & 0xFF),
            int((look.background >> 16) & 0xFF));
    QColor text = captionTextColor(active);
    if (look.textColor != 0xFFFFFFFF)
        text = QColor(int(look.textColor & 0xFF), int((look.textColor >> 8) & 0xFF),
            int((look.textColor >> 16) & 0xFF));
    p.fillRect(QRect(QPoint(0, 0), size), palette().color(QPalette::Button));
    for (const CaptionBand &b : captionGradientBands(size.width(), base.red(), base.green(), base.blue(),
             look.gradient != 0, look.algorithm, look.alignment, look.shades))
        p.fillRect(QRect(b.x, 0, b.width, size.height()), QColor(b.r, b.g, b.b));
    QWidget *w = GetPane(cell / 2, cell % 2);
    const int h = size.height();
    int textLeft = 2;
    if (CaptionIcons && w && !w->windowIcon().isNull()) {
        w->windowIcon().paint(&p, QRect((h - 16) / 2, (h - 16) / 2, 16, 16));
        textLeft = std::max(h, 20);
    }
    // The painter works on a pixmap, so the rectangle starts at 0, 0. The returned width is kept
    // free of the title: 200 pixels with 40 for buttons and text from 22 leave 200 - 40 - 6 - 22 =
    // 132.
    const int buttons = DrawCaptionButtons(&p, cell / 2, cell % 2, WinRect { 0, 0, size.width(), h }, true);
    const int room = size.width() - buttons - 6 - textLeft;
    const QString title = w ? w->windowTitle().left(259) : QString();
    if (title.isEmpty() || room <= 0)
        return;
    p.setFont(m_bUseLookFonts ? pf::ui::fontFromLogFont(look.font) : captionFont());
    p.setPen(text);
    Qt::Alignment align
        = look.horizontal == 0 ? Qt::AlignLeft : (look.horizontal == 1 ? Qt::AlignHCenter : Qt::AlignRight);
    align |= look.vertical == 0 ? Qt::AlignTop : (look.vertical == 1 ? Qt::AlignVCenter : Qt::AlignBottom);
    const Qt::TextElideMode elide
        = look.ellipsis == 0 ? Qt::ElideNone : (look.ellipsis == 1 ? Qt::ElideRight : Qt::ElideMiddle);
    const QRect r(textLeft, 0, room, h);
    p.drawText(r, int(align) | Qt::TextSingleLine, p.fontMetrics().elidedText(title, elide, room));
}

void CCtrlPeSplitter::DrawPaneCaption(QPainter *p, int row, int column)
{
    const int cell = row * 2 + column;
    if (!hasPane(cell) || !GetPane(row, column) || panes[cell]->captionHeight <= 0)
        return;
    Slot &slot = m_slots[cell];
    const WinRect pane = GetPaneRect(cell);
    if (pane.height() < panes[cell]->captionHeight + 2 * PaneBorderY || pane.width() < 2 * PaneBorderX + 2) {
        // Too small to draw: the caption's band is drawn again once it grows.
        if (!p) {
            const WinRect band { pane.left, pane.top + PaneBorderY, pane.right,
                pane.top + PaneBorderY + panes[cell]->captionHeight };
            update(toWidget(band));
        }
        return;
    }
    WinRect cap = GetCaptionRect(cell);
    if (cap.isEmpty())
        return;
    if (!p) {
        update(toWidget(cap.adjusted(0, 0, 0, 1)));
        return;
    }
    if (slot.cached != GetPane(row, column)) {
        slot.cached = GetPane(row, column);
        slot.activeBitmap = QPixmap();
        slot.inactiveBitmap = QPixmap();
        slot.cachedSize = QSize(cap.width(), cap.height());
    }
    if (!slot.useLook) {
        CCtrlSplitter::DrawPaneCaption(p, row, column);
        return;
    }
    const QSize size(cap.width(), cap.height());
    // eventFilter stores an invalid size, which no real caption size equals, so this branch also
    // serves title and icon changes.
    if (size != slot.cachedSize) {
        slot.cachedSize = size;
        slot.activeBitmap = QPixmap();
        slot.inactiveBitmap = QPixmap();
    }
    // Each state has its own pixmap, painted on first need, so a change of active pane costs no
    // repainting once both exist.
    const bool active = activePane() == cell;
    QPixmap &bitmap = active ? slot.activeBitmap : slot.inactiveBitmap;
    if (bitmap.isNull()) {
        bitmap = QPixmap(size);
        QPainter bp(&bitmap);
        paintCaption(bp, cell, size, active);
    }
    p->drawPixmap(cap.left, cap.top, bitmap);
    // The buttons are drawn again after the copy, on every paint, rather than relying on what the
    // pixmap holds.
    DrawCaptionButtons(p, row, column, cap, false);
}

bool CCtrlPeSplitter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::WindowTitleChange || event->type() == QEvent::WindowIconChange) {
        const int cell = PaneIndexOfWindow(qobject_cast<QWidget *>(watched));
        if (cell >= 0)
            m_slots[cell].cachedSize = QSize(); // a fresh drawing is due
    }
    return CCtrlSplitter::eventFilter(watched, event);
}
