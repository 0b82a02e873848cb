/*
 * Builds the address bar as a row with fixed places: the label at 0, the edit-box button at 1 and,
 * if wanted, the go button at 2. Setup fills the row, and the other methods find the buttons by
 * these places. The edit-box button reserves and paints the room for the box and reports its width
 * through a callback. In stretch mode OnSize works out that width from the room left over,
 * otherwise SetBoxWidth sets it.
 */
#include "desktop/toolbars/QXH_AddressBar.h"

#include "platform/ui/bars/BarKit.h"
#include "platform/ui/bars/Look.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/VrToolbars.h"

#include <QPainter>

using namespace pf::ui;

PF_IMPLEMENT_SERIAL(CQXH_ToolbarLabelButton, CQXHToolbarButton, 1)
PF_IMPLEMENT_SERIAL(CQXH_AddressBarEditButton, ToolbarButton, 1)
PF_IMPLEMENT_SERIAL(CQXH_AddressBar, CQXHToolBar, 1)

namespace {
// One callback for all edit-box buttons: the last one set replaces the one before.
CQXH_AddressBarEditButton::WidthCallback g_widthChanged;
} // namespace

// ---- the label

CQXH_ToolbarLabelButton::CQXH_ToolbarLabelButton() = default;

CQXH_ToolbarLabelButton::CQXH_ToolbarLabelButton(const QString &text)
    : CQXHToolbarButton(0, -1, text)
{
    m_showText = true;
    m_showImage = false;
    m_style |= buttonstyle::disabled;
}

QSize CQXH_ToolbarLabelButton::OnCalculateSize(QSize defaultSize, bool horizontal)
{
    // Measures the label as drawn and adds 8 pixels of room. A vertical bar uses the plain
    // button's size.
    const int w = BarKit::instance().textWidth(MakeButtonLabel(m_text)) + 8;
    return horizontal ? QSize(w, defaultSize.height())
                      : CQXHToolbarButton::OnCalculateSize(defaultSize, false);
}

// ---- the edit-box button

CQXH_AddressBarEditButton::CQXH_AddressBarEditButton() = default;

CQXH_AddressBarEditButton::CQXH_AddressBarEditButton(unsigned id, int width)
    : ToolbarButton(id, BarKit::instance().images.imageOf(id))
    , m_nWidth(width)
{
    m_showImage = false;
}

void CQXH_AddressBarEditButton::setWidthCallback(WidthCallback callback)
{
    g_widthChanged = std::move(callback);
}

void CQXH_AddressBarEditButton::SetWidth(int width)
{
    // The width is stored before the callback runs. The button's rectangle is still the old one
    // then, as the bar calls AdjustLayout only afterwards.
    m_nWidth = width;
    if (g_widthChanged)
        g_widthChanged(width);
}

QSize CQXH_AddressBarEditButton::OnCalculateSize(QSize, bool)
{
    // With a text height of 13 the button is 16 high, or 33 with large icons. A label adds 16
    // below the box and can widen the button beyond the set width.
    const int extra = BarKit::instance().options.largeIcons ? 20 : 3;
    QSize size(m_nWidth, m_textHeight + extra);
    if (!m_text.isEmpty()) {
        size.rheight() += 16;
        size.setWidth(std::max(size.width(), BarKit::instance().textWidth(m_text)));
    }
    return size;
}

QRect CQXH_AddressBarEditButton::editRect(int editHeight) const
{
    // With a label below, the edit box is centred in the upper part only, not in the whole button.
    const int boxHeight = m_text.isEmpty() ? m_rect.height() : m_textHeight + 3;
    const int top = m_rect.top() + std::max(0, (boxHeight - editHeight) / 2);
    return QRect(m_rect.left() + 3, top, std::max(0, m_rect.width() - 6), editHeight);
}

QRect CQXH_AddressBarEditButton::frameRect(int editHeight) const
{
    // Takes back the 3 pixels editRect leaves at each side, so the frame spans the button's width.
    return editRect(editHeight).adjusted(-3, -1, 3, 1);
}

void CQXH_AddressBarEditButton::OnDraw(
    QPainter &p, QRect rect, const ImageCollection *, bool, bool, bool highlight, bool, bool)
{
    const QRect frame = frameRect(m_textHeight + 2).intersected(rect);
    const bool disabled = IsDisabled();
    // Window colour inside, button face while disabled.
    p.fillRect(frame, disabled ? Look::sysColor(15) : Look::sysColor(5));
    LookButton look = lookButton(false);
    Look::current().drawComboBorder(
        p, frame, disabled, m_bDropped, highlight || m_bHighlight || m_bDropped, look);
    if (!m_text.isEmpty()) {
        p.setPen(Look::sysColor(18));
        // QRect::bottom is the last row inside. With the frame ending at 16 and the button at 31,
        // the label gets rows 17 to 31.
        const QRect label(rect.left(), frame.bottom() + 1, rect.width(), rect.bottom() - frame.bottom());
        p.drawText(label, Qt::AlignHCenter | Qt::AlignTop, m_text);
    }
}

// ---- the bar

CQXH_AddressBar::CQXH_AddressBar() = default;
CQXH_AddressBar::~CQXH_AddressBar() = default;

std::unique_ptr<ToolbarButton> CQXH_AddressBar::makeGoButton() const
{
    auto go = std::make_unique<CQXHToolbarButton>(goCommand, BarKit::instance().images.imageOf(goCommand),
        pf::commandSubString(pf::loadString(int(goCommand)), 3));
    go->m_showText = true;
    return go;
}

bool CQXH_AddressBar::Setup(int boxWidth, CQXH_AddressBarEditButton::WidthCallback callback, unsigned editId)
{
    RemoveAllButtons(false);
    // The returned positions are checked because GetEditButton and ShowGoButton count on them.
    if (InsertButton(std::make_unique<CQXH_ToolbarLabelButton>(pf::loadString(IDS_ADDRESS_LABEL))) != 0)
        return false;
    // A negative width keeps the one the bar already has.
    if (boxWidth >= 0)
        m_nBoxWidth = boxWidth;
    if (InsertButton(std::make_unique<CQXH_AddressBarEditButton>(editId, m_nBoxWidth)) != 1)
        return false;
    CQXH_AddressBarEditButton::setWidthCallback(std::move(callback));
    if (m_bShowGo)
        InsertButton(makeGoButton());
    AdjustLayout();
    notifyChanged();
    return true;
}

CQXH_AddressBarEditButton *CQXH_AddressBar::GetEditButton() const
{
    // Null before Setup or when another kind of button stands there, so callers test the result.
    return dynamic_cast<CQXH_AddressBarEditButton *>(GetButton(1));
}

void CQXH_AddressBar::SetBoxWidth(int width)
{
    if (width == m_nBoxWidth)
        return;
    m_nBoxWidth = width;
    // A stretched bar only notes the width here, and the next OnSize replaces it.
    if (m_bStretch)
        return;
    if (CQXH_AddressBarEditButton *edit = GetEditButton()) {
        edit->SetWidth(width);
        AdjustLayout();
        notifyChanged();
    }
}

void CQXH_AddressBar::ShowGoButton(bool on)
{
    if (on == m_bShowGo)
        return;
    m_bShowGo = on;
    // On an empty bar just the flag changes, and Setup adds the button later. The customize button
    // may stand at place 2 and must not be removed in its stead.
    if (GetCount() > 0) {
        if (on)
            InsertButton(makeGoButton(), 2);
        else if (GetCount() > 2 && GetButton(2) != customizeButton())
            RemoveButton(2);
    }
    if (m_bStretch)
        OnSize(layoutSize().width());
    AdjustLayout();
    notifyChanged();
}

void CQXH_AddressBar::OnSize(int clientWidth)
{
    if (!m_bStretch)
        return;
    CQXH_AddressBarEditButton *edit = GetEditButton();
    if (!edit)
        return;
    // The rectangles read below must be current, so the layout runs first and once more after the
    // new width is set.
    AdjustLayout();
    int go = 0;
    if (m_bShowGo && GetCount() > 2 && GetButton(2)->m_id == goCommand)
        go = GetButton(2)->m_rect.width();
    // Example: a client width of 400, a box starting at 60 and a go button of 40 leave 300. A bar
    // too narrow gives 0, not a negative width.
    const int width = std::max(0, clientWidth - edit->m_rect.left() - go);
    m_nBoxWidth = width;
    edit->SetWidth(width);
    AdjustLayout();
    notifyChanged();
}

void CQXH_AddressBar::SendCommand(unsigned id)
{
    // Without an owner the command is dropped.
    if (owner)
        owner(id);
}
