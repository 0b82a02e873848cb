/*
 * Builds the viewer's toolbar and its two button kinds on the kit's classes. CopyFrom runs the
 * base part first and then takes the extra flags, but only from a button of the same kind. Of
 * these flags just the menu button's m_menuOnly is also serialized.
 */
#include "archive-viewer/ViewerToolBar.h"

#include "platform/serial/Archive.h"

using namespace pf;

PF_IMPLEMENT_SERIAL(CQXHToolBar, pf::ui::ToolBar, 1)
PF_IMPLEMENT_SERIAL(CQXHToolbarButton, pf::ui::ToolbarButton, 1)
PF_IMPLEMENT_SERIAL(CQXHToolbarMenuButton, pf::ui::ToolbarMenuButton, 1)

CQXHToolBar::CQXHToolBar() = default;

CQXHToolbarButton::CQXHToolbarButton(
    u32 id, int image, const QString &text, bool userImage, bool locked, bool singleLine, bool second)
    : ToolbarButton(id, image, text, userImage, locked)
    , m_singleLineText(singleLine)
    , m_second(second)
{
}

void CQXHToolbarButton::CopyFrom(const ui::ToolbarButton &src)
{
    ToolbarButton::CopyFrom(src);
    if (const auto *b = dynamic_cast<const CQXHToolbarButton *>(&src)) {
        m_singleLineText = b->m_singleLineText;
        m_second = b->m_second;
    }
}

QSize CQXHToolbarButton::OnCalculateSize(QSize defaultSize, bool horizontal)
{
    // The base measures by m_showImage, so it is switched off for a negative image index and put
    // back afterwards.
    const bool hadImage = m_showImage;
    if (GetImage() < 0)
        m_showImage = false;
    const QSize size = ToolbarButton::OnCalculateSize(defaultSize, horizontal);
    m_showImage = hadImage;
    return size;
}

CQXHToolbarMenuButton::CQXHToolbarMenuButton(u32 id, const ui::Menu *menu, int image, const QString &text,
    bool userImage, bool singleLine, bool first, bool openOnClick)
    : ToolbarMenuButton(id, menu, image, text, userImage)
    , m_first(first)
    , m_singleLineText(singleLine)
{
    // Without a menu there is nothing to open, so openOnClick counts only when a menu is given.
    m_menuOnly = menu && openOnClick;
}

void CQXHToolbarMenuButton::CopyFrom(const ui::ToolbarButton &src)
{
    ToolbarMenuButton::CopyFrom(src);
    if (const auto *b = dynamic_cast<const CQXHToolbarMenuButton *>(&src)) {
        m_first = b->m_first;
        m_singleLineText = b->m_singleLineText;
        m_menuOnly = b->m_menuOnly;
    }
}

void CQXHToolbarMenuButton::Serialize(Archive &ar)
{
    ToolbarMenuButton::Serialize(ar);
    if (ar.IsStoring()) {
        ar << u32(m_menuOnly ? 1 : 0);
    } else {
        // Reads the same u32 that storing writes, or the records behind it would shift.
        u32 flag = 0;
        ar >> flag;
        m_menuOnly = flag != 0;
    }
}

std::unique_ptr<ui::ToolbarMenuButton> CQXHToolbarMenuButton::makeItem(u32 id) const
{
    auto item = std::make_unique<CQXHToolbarMenuButton>();
    item->m_id = id;
    return item;
}
