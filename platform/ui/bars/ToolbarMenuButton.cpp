/*
 * A toolbar button that owns a tree of items converts between that tree and a Menu, and draws a
 * drop-down arrow when it needs one. CreateFromMenu builds the tree recursively and CreateMenu
 * turns it back into a menu, with id 0 standing for a separator and noCommand for a popup without
 * a command. OnChangeParentWnd derives the arrow and menu mode from the bar and the items, so it
 * has to run again after either changes. Measuring, drawing and click handling then rely on those
 * flags, and OnClick records the open state that OnDraw shows as pressed.
 */
#include "platform/ui/bars/ToolbarMenuButton.h"

#include "platform/serial/Archive.h"
#include "platform/ui/bars/BarKit.h"
#include "platform/ui/bars/ToolBar.h"
#include "platform/ui/menu/Menu.h"

#include <QPainter>

namespace pf::ui {

PF_IMPLEMENT_SERIAL(ToolbarMenuButton, ToolbarButton, 1)

namespace {
constexpr u32 kBreakStyle = 0x0004; // the kit's menu-break style of an item
}

ToolbarMenuButton::ToolbarMenuButton() = default;

ToolbarMenuButton::ToolbarMenuButton(
    u32 id, const Menu *menu, int image, const QString &text, bool userButton)
    : ToolbarButton(id, image, text, userButton)
{
    m_showImage = image != -1;
    // Inside a constructor makeItem resolves to this class's version, so the items built here are
    // plain ToolbarMenuButton objects even when a derived class is being constructed.
    CreateFromMenu(menu);
}

ToolbarMenuButton::~ToolbarMenuButton() = default;

std::unique_ptr<ToolbarMenuButton> ToolbarMenuButton::makeItem(u32) const
{
    return std::make_unique<ToolbarMenuButton>();
}

// Replaces the current items; a null menu just leaves the list empty.
void ToolbarMenuButton::CreateFromMenu(const Menu *menu)
{
    m_commands.clear();
    if (!menu)
        return;
    for (int pos = 0; pos < menu->count(); ++pos) {
        const Menu::Item *it = menu->itemAt(pos);
        if (it->isSeparator()) {
            m_commands.emplace_back(ToolbarButton::makeSeparator());
            continue;
        }
        u32 id = normalizeCommandId(it->id);
        // A submenu often has no id of its own, and CreateMenu would turn an item with id 0 into a
        // separator, so it is marked noCommand instead.
        if (it->subMenu && id == 0)
            id = noCommand;
        std::unique_ptr<ToolbarMenuButton> item = makeItem(id);
        item->m_id = id;
        item->m_text = it->text;
        if (it->subMenu)
            item->CreateFromMenu(it->subMenu.get());
        else if (menu->defaultItem() == i64(it->id))
            item->m_isDefault = true;
        // Both break flags fold into one style bit, so CreateMenu gives either back as MENUBREAK.
        if (it->flags & (mf::MENUBREAK | mf::MENUBARBREAK))
            item->m_style |= kBreakStyle;
        m_commands.push_back(std::move(item));
    }
}

std::unique_ptr<Menu> ToolbarMenuButton::CreateMenu() const
{
    // Null means a plain command with nothing to drop down. A button with id 0 or noCommand, or
    // one marked menu-only, yields an empty menu instead.
    if (m_commands.empty() && m_id != 0 && m_id != noCommand && !m_menuOnly)
        return nullptr;
    auto menu = std::make_unique<Menu>();
    for (const auto &item : m_commands) {
        u32 flags = (item->m_style & kBreakStyle) ? mf::MENUBREAK : 0;
        // Items can be plain ToolbarButton objects, as separators are, so sub may be null and is
        // tested before each use.
        auto *sub = dynamic_cast<ToolbarMenuButton *>(item.get());
        if (sub && sub->m_tearOffId)
            flags |= mf::MENUBARBREAK;
        if (item->IsSeparator() || item->m_id == 0) {
            menu->appendSeparator();
            continue;
        }
        // A popup entry needs a child menu even when there are no items for it. noCommand goes
        // back to 0, reversing the mapping in CreateFromMenu.
        if (item->m_id == noCommand || (sub && !sub->m_commands.empty())) {
            std::unique_ptr<Menu> child = sub ? sub->CreateMenu() : std::make_unique<Menu>();
            if (!child)
                child = std::make_unique<Menu>();
            menu->append(
                mf::POPUP | flags, item->m_id == noCommand ? 0 : item->m_id, item->m_text, std::move(child));
            continue;
        }
        menu->append(mf::STRING | flags, item->m_id, item->m_text);
        if (sub && sub->m_isDefault)
            menu->setDefaultItem(item->m_id);
    }
    return menu;
}

void ToolbarMenuButton::CopyFrom(const ToolbarButton &src)
{
    ToolbarButton::CopyFrom(src);
    const auto *m = dynamic_cast<const ToolbarMenuButton *>(&src);
    if (!m)
        return;
    // The items are cloned deeply, so both buttons own separate trees. The source must be a
    // different button, because this list is emptied before the source's is read. A source that is
    // not a menu button leaves the existing items alone.
    m_commands.clear();
    for (const auto &item : m->m_commands)
        m_commands.emplace_back(item->clone());
    m_drawArrow = m->m_drawArrow;
    m_menuMode = m->m_menuMode;
    m_menuOnly = m->m_menuOnly;
    m_isDefault = m->m_isDefault;
    m_tearOffId = m->m_tearOffId;
}

void ToolbarMenuButton::Serialize(pf::Archive &ar)
{
    ToolbarButton::Serialize(ar);
    if (ar.IsStoring()) {
        // Menu mode is not stored; OnChangeParentWnd sets it again from the bar.
        ar << u8((m_drawArrow ? 1 : 0) | (m_isDefault ? 2 : 0)) << m_tearOffId;
        ar.WriteCount(u32(m_commands.size()));
        for (const auto &item : m_commands)
            ar.WriteObject(item.get());
        return;
    }
    u8 flags = 0;
    ar >> flags >> m_tearOffId;
    m_drawArrow = flags & 1;
    m_isDefault = flags & 2;
    const u32 count = ar.ReadCount();
    // Checking first stops a damaged count from driving the loop: 100 items need at least 200
    // bytes left.
    ar.requireBytes(count, 2); // each item is at least its class tag
    Items items;
    for (u32 i = 0; i < count; ++i) {
        pf::Serializable *object = ar.ReadObject(&ToolbarButton::classInfo);
        auto *button = dynamic_cast<ToolbarButton *>(object);
        if (!button) {
            // The object is not yet owned by the list, so it must be deleted before the throw.
            // Items already read are freed with the local list, and m_commands changes only after
            // all have loaded.
            delete object;
            throw ArchiveException(ArchiveException::badClass);
        }
        items.emplace_back(button);
    }
    m_commands = std::move(items);
}

QSize ToolbarMenuButton::OnCalculateSize(QSize defaultSize, bool horizontal)
{
    m_horizontal = horizontal;
    QSize size = ToolbarButton::OnCalculateSize(defaultSize, horizontal);
    if (m_drawArrow || m_menuMode) {
        // The extra room is 1 * 9 - 1 = 8 pixels, or 2 * 9 - 1 = 17 with large icons.
        const int arrow = (BarKit::instance().options.largeIcons ? 2 : 1) * 9 - 1;
        if (horizontal)
            size.rwidth() += arrow;
        else
            size.rheight() += arrow;
    }
    return size;
}

QRect ToolbarMenuButton::mainPartRect(QRect rect, bool horizontal) const
{
    if (!m_drawArrow)
        return rect;
    // The arrow strip takes 11 pixels off the end: a 34 wide button keeps 23 for its image and
    // text.
    if (horizontal)
        rect.setRight(rect.right() - 9 - 2);
    else
        rect.setBottom(rect.bottom() - 9 - 2);
    return rect;
}

void ToolbarMenuButton::OnDraw(QPainter &p, QRect rect, const ImageCollection *images, bool horizontal,
    bool customize, bool highlight, bool drawBorder, bool grayDisabled)
{
    const int arrow = m_drawArrow ? 9 : 0;
    const QRect main = mainPartRect(rect, horizontal);
    const u32 saved = m_style;
    // An open popup is drawn as pressed by setting the bit for the duration of the painting. The
    // saved style must be restored on every way out, or the button would stay pressed.
    if (m_popupOpen)
        m_style |= buttonstyle::pressed;
    // The base class draws only the main part and is told to omit the border, which is drawn below
    // around the whole button, arrow included.
    ToolbarButton::OnDraw(p, main, images, horizontal, customize, highlight, false, grayDisabled);
    Look &look = Look::current();
    const LookButton lb = lookButton(customize);
    if (drawBorder && !customize) {
        if (IsPressed() || IsChecked())
            look.drawButtonBorder(p, lb, rect, ButtonState::Pressed);
        else if (highlight && !IsDisabled())
            look.drawButtonBorder(p, lb, rect, ButtonState::Highlighted);
    }
    if (arrow) {
        QRect a = horizontal
            ? QRect(main.right() + 1, rect.top(), rect.right() - main.right(), rect.height())
            : QRect(rect.left(), main.bottom() + 1, rect.width(), rect.bottom() - main.bottom());
        if (IsPressed() || m_popupOpen)
            a.translate(1, 1);
        look.drawMenuArrow(p, a, horizontal, IsDisabled());
    }
    m_style = saved;
}

void ToolbarMenuButton::OnChangeParentWnd(ToolBar *parent)
{
    ToolbarButton::OnChangeParentWnd(parent);
    if (parent && parent->IsPopupMenuBar()) {
        m_menuMode = true;
        m_showText = true;
    } else {
        m_menuMode = false;
    }
    // Menu mode must be settled first, since it suppresses the arrow. On an ordinary bar, a button
    // with id 0 gets an arrow even without items, while one with a command gets it only when it
    // has items.
    m_drawArrow = !m_menuMode && !(parent && parent->IsMenuBar()) && (m_id == 0 || !m_commands.empty());
}

bool ToolbarMenuButton::OnClick(bool)
{
    m_clickedOnMenu = false;
    // A click while the popup is marked open closes it and counts as handled, so the command does
    // not run.
    if (m_popupOpen) {
        m_popupOpen = false;
        return true;
    }
    // Only a real command with no arrow, no items and no menu-only mark is left to the bar. For
    // the rest, this method just records the open state and answers true.
    if (m_id != 0 && m_id != noCommand && !m_menuOnly && !m_drawArrow && m_commands.empty())
        return false;
    m_clickedOnMenu = true;
    m_popupOpen = true;
    return true;
}

} // namespace pf::ui
