/*
 * Draws a preview bar's buttons from the bar's own image lists instead of the kit's. The bar wraps
 * DrawImage in a drawer object; a button takes a pointer to it when it joins the bar and hands it
 * to DrawOwnButtonFace, which calls back into the bar.
 */
#include "desktop/toolbars/QXHToolBarPreview.h"

#include "platform/ui/bars/BarKit.h"
#include "platform/ui/bars/ToolbarButton.h"

#include <QPainter>

using namespace pf::ui;

PF_IMPLEMENT_SERIAL(CQXHToolBarPreview, CQXHToolBar, 0xFFFF)
PF_IMPLEMENT_SERIAL(CQXHToolbarButtonPreview, CQXHToolbarButton, 0xFFFF)

CQXHToolBarPreview::CQXHToolBarPreview()
    : m_drawer([this](QPainter &p, QRect cell, int image, bool disabled, bool hot) {
        DrawImage(p, cell, image, disabled, hot);
    })
{
}

CQXHToolBarPreview::~CQXHToolBarPreview() = default;

void CQXHToolBarPreview::DrawImage(QPainter &p, QRect cell, int image, bool disabled, bool hot) const
{
    // Hot wins over disabled, so a cell that is both is drawn from the hot list.
    const ImageCollection &list = hot ? m_hot : (disabled ? m_disabled : m_normal);
    if (image < 0 || image >= list.count())
        return;
    const QSize size = list.imageSize();
    // An image 16 high in a cell 20 high starts (20 - 16) / 2 + 1 = 3 below the top.
    const QPoint at(cell.left() + (cell.width() - size.width()) / 2,
        cell.top() + (cell.height() - size.height()) / 2 + 1);
    list.draw(p, image, at);
}

bool CQXHToolBarPreview::GetButtonTooltip(const ToolbarButton &button, QString *text) const
{
    const int index = CommandToIndex(button.m_id);
    if (index < 0 || index >= m_texts.size())
        return false;
    *text = m_texts[index].section(QLatin1Char('\n'), 0, 0);
    return true;
}

int CQXHToolBarPreview::GetRowHeight() const
{
    const int kit = CQXHToolBar::GetRowHeight();
    const int least = Look::current().minimumBarHeight(isHorizontal());
    return std::max(kit, least);
}

void CQXHToolbarButtonPreview::OnChangeParentWnd(ToolBar *parent)
{
    CQXHToolbarButton::OnChangeParentWnd(parent);
    // The cast gives null for another kind of bar or none, which clears the old pointer; it points
    // into the bar and must not outlive it.
    const auto *preview = dynamic_cast<const CQXHToolBarPreview *>(parent);
    m_pImageDrawer = preview ? &preview->drawer() : nullptr;
}

void CQXHToolbarButtonPreview::OnDraw(QPainter &p, QRect rect, const ImageCollection *images, bool horizontal,
    bool customize, bool highlight, bool drawBorder, bool grayDisabled)
{
    DrawOwnButtonFace(p, *this, m_guidIcon, m_bNoWrapText, rect, images, horizontal, customize, highlight,
        drawBorder, grayDisabled, m_pImageDrawer);
}
