/*
 * Draws a caption band with gradient, font and aligned text, and lets its two styles, active and
 * inactive, be edited on tabbed pages. CaptionPaintSettings is the exchange form: it converts to
 * and from bytes, to and from CCaptionLook, and through SetSettings and GetSettings to the
 * painter's own style. Pages hand their values back through ApplyPage, which finds the style by
 * comparing page pointers. Customize runs the whole cycle on a local painter and writes the result
 * into the caller's records.
 */
#include "desktop/looks/ui/CtrlOXCaptionPainter.h"

#include "desktop/controls/CtrlTab2DDlg.h"
#include "desktop/controls/core/CaptionBand.h"
#include "desktop/looks/ui/DP_CaptionPainting.h"
#include "desktop/looks/ui/LooksUi.h"
#include "platform/serial/Archive.h"
#include "platform/serial/MemFile.h"
#include "platform/ui/font/LogFontQt.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/VrLooks.h"

#include <QApplication>
#include <QPainter>
#include <QPalette>

#include <cstring>

// ---- the record

QByteArray CaptionPaintSettings::toBytes() const
{
    // The record is 96 bytes: 60 of font, then nine 32-bit values of 4 bytes each. fromBytes reads
    // the same fields in the same order, so the two lists must change together.
    QByteArray out(reinterpret_cast<const char *>(font.data()), int(font.size()));
    // Each value is written low byte first, whatever the machine's byte order: 0x00FF8000 becomes
    // 00 80 FF 00, and -1 becomes four FF bytes.
    for (pf::i32 v : { backColor, textColor, gradient, gradientAlgorithm, gradientStart, ellipsis, horzAlign,
             vertAlign, shades })
        for (int i = 0; i < 4; ++i)
            out.append(char((pf::u32(v) >> (8 * i)) & 0xFF));
    return out;
}

bool CaptionPaintSettings::fromBytes(const QByteArray &bytes, CaptionPaintSettings *out)
{
    // Shorter input fails and leaves *out untouched; bytes after the first 96 are ignored.
    if (bytes.size() < 96 || !out)
        return false;
    std::memcpy(out->font.data(), bytes.constData(), out->font.size());
    pf::i32 *fields[] = { &out->backColor, &out->textColor, &out->gradient, &out->gradientAlgorithm,
        &out->gradientStart, &out->ellipsis, &out->horzAlign, &out->vertAlign, &out->shades };
    // The values start right behind the 60 font bytes, and the last one begins at 92.
    int at = 60;
    for (pf::i32 *f : fields) {
        pf::u32 v = 0;
        for (int i = 0; i < 4; ++i)
            v |= pf::u32(pf::u8(bytes[at + i])) << (8 * i);
        *f = pf::i32(v);
        at += 4;
    }
    return true;
}

// Copies field by field, as ToLook does in the other direction. A field added to the record needs
// a line in both, or it is lost on the way.
CaptionPaintSettings CaptionPaintSettings::FromLook(const CCaptionLook &look)
{
    CaptionPaintSettings s;
    s.font = look.font;
    s.backColor = look.backColor;
    s.textColor = look.textColor;
    s.gradient = look.gradient;
    s.gradientAlgorithm = look.gradientAlgorithm;
    s.gradientStart = look.gradientStart;
    s.ellipsis = look.ellipsis;
    s.horzAlign = look.horzAlign;
    s.vertAlign = look.vertAlign;
    s.shades = look.shades;
    return s;
}

CCaptionLook CaptionPaintSettings::ToLook() const
{
    CCaptionLook look;
    look.font = font;
    look.backColor = backColor;
    look.textColor = textColor;
    look.gradient = gradient;
    look.gradientAlgorithm = gradientAlgorithm;
    look.gradientStart = gradientStart;
    look.ellipsis = ellipsis;
    look.horzAlign = horzAlign;
    look.vertAlign = vertAlign;
    look.shades = shades;
    return look;
}

// ---- the painter

namespace {

pf::ui::LogFont logFontOf(const std::array<pf::u8, 60> &bytes)
{
    pf::ui::LogFont lf;
    pf::ui::LogFont::fromBytes(QByteArrayView(reinterpret_cast<const char *>(bytes.data()), 60), &lf);
    return lf;
}

std::array<pf::u8, 60> bytesOf(const pf::ui::LogFont &lf)
{
    std::array<pf::u8, 60> out {};
    const QByteArray b = lf.toBytes();
    // Copies no more than either side holds; if the font gives fewer than 60 bytes, the rest stays
    // zero.
    std::memcpy(out.data(), b.constData(), std::min<size_t>(out.size(), size_t(b.size())));
    return out;
}

// Red is the lowest byte, as in a Windows COLORREF: 0x00FF8000 gives red 0, green 128, blue 255.
// The top byte is ignored.
QColor colorOf(pf::i32 colorRef)
{
    const pf::u32 c = pf::u32(colorRef);
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

} // namespace

CCtrlOXCaptionPainter::CCtrlOXCaptionPainter() = default;

// Pages hold a pointer to this painter and may outlive it, so those still registered are told to
// drop it.
CCtrlOXCaptionPainter::~CCtrlOXCaptionPainter()
{
    for (CDP_CaptionPainting *p : { m_activePage, m_inactivePage })
        if (p)
            p->ForgetOwner();
}

void CCtrlOXCaptionPainter::GetSettings(bool active, CaptionPaintSettings *out) const
{
    if (!out)
        return;
    const Style &s = style(active);
    out->font = bytesOf(s.font);
    out->backColor = s.backColor;
    out->textColor = s.textColor;
    out->gradient = s.gradient ? 1 : 0;
    out->gradientAlgorithm = s.algorithm;
    out->gradientStart = s.alignment;
    out->shades = s.shades;
    // Reads the alignment back from the format flags, testing right before centre and bottom
    // before middle. When neither flag is set the result is 0, for left or top.
    out->horzAlign = (s.format & dtRight) ? 2 : (s.format & dtCenter) ? 1 : 0;
    out->vertAlign = (s.format & dtBottom) ? 2 : (s.format & dtVCenter) ? 1 : 0;
    out->ellipsis = (s.format & dtEndEllipsis) ? 1 : (s.format & dtPathEllipsis) ? 2 : 0;
}

void CCtrlOXCaptionPainter::SetSettings(bool active, const CaptionPaintSettings &r)
{
    Style &s = active ? m_active : m_inactive;
    s.font = logFontOf(r.font);
    s.backColor = r.backColor;
    s.textColor = r.textColor;
    s.gradient = r.gradient != 0;
    s.algorithm = r.gradientAlgorithm;
    s.alignment = r.gradientStart;
    // Zero shades means "not given" and keeps the number the style already has.
    if (r.shades != 0)
        s.shades = r.shades;
    // The format is built anew, so no flag of the former style survives. Values other than 1 and 2
    // set no flag: a horzAlign of 7 is drawn left-aligned and comes back from GetSettings as 0.
    pf::u32 format = dtSingleLine | dtModifyString;
    format |= r.horzAlign == 1 ? dtCenter : r.horzAlign == 2 ? dtRight : 0;
    format |= r.vertAlign == 1 ? dtVCenter : r.vertAlign == 2 ? dtBottom : 0;
    format |= r.ellipsis == 1 ? dtEndEllipsis : r.ellipsis == 2 ? dtPathEllipsis : 0;
    s.format = format;
}

bool CCtrlOXCaptionPainter::ApplyPage(CDP_CaptionPainting *page)
{
    // The null test matters because an unset page pointer is null too, and a null page would
    // otherwise match it and be dereferenced. A page that is neither of the two changes nothing,
    // yet the result is still true.
    if (page && page == m_activePage)
        SetSettings(true, page->Settings());
    else if (page && page == m_inactivePage)
        SetSettings(false, page->Settings());
    return true;
}

// After this neither ApplyPage nor the destructor can reach the page through the painter. Both
// pointers are checked separately.
void CCtrlOXCaptionPainter::ForgetPage(CDP_CaptionPainting *page)
{
    if (page == m_activePage)
        m_activePage = nullptr;
    if (page == m_inactivePage)
        m_inactivePage = nullptr;
}

void CCtrlOXCaptionPainter::setChangeCallback(ChangeCallback callback, void *context)
{
    m_change = std::move(callback);
    m_context = context;
}

void CCtrlOXCaptionPainter::notifyChange()
{
    // The callback is optional; it gets the context given with it and this painter.
    if (m_change)
        m_change(m_context, this);
}

QColor CCtrlOXCaptionPainter::systemBackColor(bool active)
{
    const QPalette pal = QApplication::palette();
    return active ? pal.color(QPalette::Active, QPalette::Highlight)
                  : pal.color(QPalette::Inactive, QPalette::Mid);
}

QColor CCtrlOXCaptionPainter::systemTextColor(bool active)
{
    const QPalette pal = QApplication::palette();
    return active ? pal.color(QPalette::Active, QPalette::HighlightedText)
                  : pal.color(QPalette::Inactive, QPalette::Window);
}

void CCtrlOXCaptionPainter::Paint(QPainter &p, QRect rect, const QString &text, bool active) const
{
    const Style &s = style(active);
    // A colour of -1, or any with bits above 0xFFFFFF, stands for the system colour of that state.
    // The text colour below follows the same rule.
    const QColor base = s.backColor == -1 || pf::u32(s.backColor) > 0xFFFFFF ? systemBackColor(active)
                                                                             : colorOf(s.backColor);
    p.save();
    // The plain fill comes first, so the base colour shows wherever no band covers it. The x of a
    // band counts from the left edge of rect.
    p.fillRect(rect, base);
    for (const CaptionBand &b : captionGradientBands(rect.width(), base.red(), base.green(), base.blue(),
             s.gradient, s.algorithm, s.alignment, s.shades))
        p.fillRect(QRect(rect.left() + b.x, rect.top(), b.width, rect.height()), QColor(b.r, b.g, b.b));
    QFont font = s.font.face().isEmpty() ? QApplication::font() : pf::ui::fontFromLogFont(s.font);
    // With no face name the application font is used, and only the height is taken over. Its sign
    // is dropped, so -12 gives 12 pixels; 0 keeps the application's own size.
    if (s.font.face().isEmpty() && s.font.height != 0)
        font.setPixelSize(std::abs(s.font.height));
    p.setFont(font);
    p.setPen(s.textColor == -1 || pf::u32(s.textColor) > 0xFFFFFF ? systemTextColor(active)
                                                                  : colorOf(s.textColor));
    Qt::Alignment align = (s.format & dtRight) ? Qt::AlignRight
        : (s.format & dtCenter)                ? Qt::AlignHCenter
                                               : Qt::AlignLeft;
    align |= (s.format & dtBottom) ? Qt::AlignBottom
        : (s.format & dtVCenter)   ? Qt::AlignVCenter
                                   : Qt::AlignTop;
    const Qt::TextElideMode elide = (s.format & dtEndEllipsis) ? Qt::ElideRight
        : (s.format & dtPathEllipsis)                          ? Qt::ElideMiddle
                                                               : Qt::ElideNone;
    // Leaves 4 pixels free at either side. The text is shortened to this narrower width, so for a
    // 200 pixel caption it has to fit into 192.
    const QRect textRect = rect.adjusted(4, 0, -4, 0);
    p.drawText(
        textRect, int(align) | Qt::TextSingleLine, p.fontMetrics().elidedText(text, elide, textRect.width()));
    p.restore();
}

// ---- the page source

CCtrlTab2DDlgPage *CCtrlOXCaptionPainter::CreatePage(int index)
{
    // Page 0 is the active style and page 1 the inactive one. The records of Customize are
    // numbered the other way round.
    if (index != 0 && index != 1)
        return nullptr;
    auto *page = new CDP_CaptionPainting(this, index == 0, false);
    (index == 0 ? m_activePage : m_inactivePage) = page;
    return page;
}

bool CCtrlOXCaptionPainter::GetPageName(int index, char *buffer, int size)
{
    if (index != 0 && index != 1)
        return false;
    return copyText(
        pf::loadString(index == 0 ? IDS_CAPTION_PAGE_ACTIVE : IDS_CAPTION_PAGE_INACTIVE), buffer, size);
}

bool CCtrlOXCaptionPainter::GetPageDescription(int index, char *buffer, int size)
{
    if (index != 0 && index != 1)
        return false;
    return copyText(pf::loadString(index == 0 ? IDS_CAPTION_PAGE_ACTIVE_TIP : IDS_CAPTION_PAGE_INACTIVE_TIP),
        buffer, size);
}

bool CCtrlOXCaptionPainter::GetGroupName(char *buffer, int size)
{
    return copyText(pf::loadString(IDS_CAPTION_ROW), buffer, size);
}

bool CCtrlOXCaptionPainter::GetGroupDescription(char *buffer, int size)
{
    return copyText(pf::loadString(IDS_CAPTION_ROW_TIP), buffer, size);
}

// ---- the dialog

bool CCtrlOXCaptionPainter::Customize(std::array<CaptionPaintSettings, 2> &records, QWidget *parent,
    int flags, ChangeCallback change, void *context)
{
    CCtrlOXCaptionPainter painter;
    // Record 0 is the inactive caption and record 1 the active one.
    painter.SetSettings(false, records[0]);
    painter.SetSettings(true, records[1]);
    CaptionPaintSettings inactiveValues, activeValues;
    // The pages start from values read back out of the painter, not from the raw records. Odd
    // values are thus already normalised: a gradient of 5 has become 1, and 0 shades the painter's
    // own number.
    painter.GetSettings(false, &inactiveValues);
    painter.GetSettings(true, &activeValues);
    painter.setChangeCallback(std::move(change), context);
    {
        CCtrlTab2DDlg dialog(parent);
        Q_UNUSED(flags); // the tabbed dialog takes no option flags of its own
        auto *active = new CDP_CaptionPainting(&painter, true, true);
        auto *inactive = new CDP_CaptionPainting(&painter, false, true);
        // These pages are not made by CreatePage, so they are registered by hand; without that
        // ApplyPage would not recognise them.
        painter.m_activePage = active;
        painter.m_inactivePage = inactive;
        const QSize size = LooksUi::dialogSizeFor(dialog, CDP_CaptionPainting::pageSize(), QSize(45, 140));
        dialog.DialogWidth = size.width();
        dialog.DialogHeight = size.height();
        dialog.ShowHelp = false;
        dialog.ShowUndo = false;
        const QString title = pf::loadString(IDS_CUSTOMIZE_CAPTION_PAINTING);
        dialog.setWindowTitle(title);
        dialog.Caption = title;
        // Every modification reported by the dialog is passed on to the caller's callback through
        // the painter.
        dialog.ModifiedCallback = [&painter](void *, CCtrlTab2DDlgPage *) {
            painter.notifyChange();
            return 0;
        };
        dialog.InsertRow(0, pf::loadString(IDS_CAPTION_ROW), pf::loadString(IDS_CAPTION_ROW_TIP));
        dialog.InsertPage(0, 0, pf::loadString(IDS_CAPTION_PAGE_ACTIVE),
            pf::loadString(IDS_CAPTION_PAGE_ACTIVE_TIP), active);
        dialog.InsertPage(0, 1, pf::loadString(IDS_CAPTION_PAGE_INACTIVE),
            pf::loadString(IDS_CAPTION_PAGE_INACTIVE_TIP), inactive);
        dialog.container()->ShowRowStrip(false);
        active->SetValues(activeValues);
        active->setSibling(inactive);
        inactive->SetValues(inactiveValues);
        inactive->setSibling(active);
        dialog.DoModal();
        // Cleared before the dialog is torn down, so nothing that happens during destruction
        // reaches the caller's callback or context.
        painter.setChangeCallback(nullptr, nullptr);
    }
    // The result of DoModal is not looked at: the records take whatever the painter holds now.
    // Settings that were never applied are not in it, but the records still come back in
    // normalised form.
    painter.GetSettings(false, &records[0]);
    painter.GetSettings(true, &records[1]);
    return true;
}
