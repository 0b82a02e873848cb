/*
 * Builds, sizes, paints and stores toolbar buttons that open a list of commands, and walks such
 * lists to count or remove a command. A menu is turned into child buttons in m_commands. Joining a
 * bar settles whether the button shows an arrow and whether it acts as a menu row; sizing,
 * painting and clicking all depend on that, and clicking also needs the direction noted by the
 * last sizing. Icon uses are taken and given back as for the plain buttons, with which the face is
 * shared.
 */
#include "desktop/toolbars/QXHToolbarMenuButton.h"

#include "desktop/objects/IObjectIconStore.h"
#include "desktop/objects/ZRO_BaseObject.h"
#include "desktop/toolbars/DynamicMenuIds.h"
#include "desktop/toolbars/QXHToolbarButton.h"
#include "desktop/toolbars/QXHUserCmdDropDownMenuButton.h"
#include "desktop/toolbars/QXHUserTool.h"
#include "desktop/toolbars/ZRO_ToolbarManager.h"
#include "platform/serial/Archive.h"
#include "platform/ui/bars/BarKit.h"
#include "platform/ui/bars/ToolBar.h"
#include "platform/ui/menu/Menu.h"

#include <QPainter>

using namespace pf::ui;
using pf::i32;
using pf::u32;

PF_IMPLEMENT_SERIAL(CQXHToolbarMenuButton, ToolbarMenuButton, 1)
PF_IMPLEMENT_SERIAL(CQXHHistoryMenuButton, CQXHToolbarMenuButton, 1)

namespace {
bool isPopupOnly(unsigned id)
{
    return CZRO_ToolbarManager::IsPopupOnlyCommand(id);
}
} // namespace

CQXHToolbarMenuButton::CQXHToolbarMenuButton() = default;

CQXHToolbarMenuButton::CQXHToolbarMenuButton(unsigned id, const Menu *popup, int image, const QString &text,
    bool userButton, bool noWrap, bool noDrag, bool locked)
    : m_bNoDrag(noDrag)
    , m_bNoWrapText(noWrap)
{
    // The id and the user and locked flags must be set before SetImage, which reads them. Virtual
    // calls made here stay in this class even when a derived button is being built.
    m_id = id;
    m_userButton = userButton;
    m_locked = locked;
    m_menuOnly = popup && isPopupOnly(id);
    m_showImage = image != -1;
    SetImage(image);
    m_text = text;
    CreateFromMenu(popup);
}

CQXHToolbarMenuButton::~CQXHToolbarMenuButton()
{
    ReleaseButtonIconUse(m_guidIcon);
}

void CQXHToolbarMenuButton::ConstructFromItem(const MenuItemRecord &item)
{
    m_id = item.id;
    // The button may already hold an icon, so its use is given back before the item's GUID
    // replaces it.
    ReleaseButtonIconUse(m_guidIcon);
    m_guidIcon = item.icon;
    AddButtonIconUse(m_guidIcon);
    m_bNoDrag = item.noDrag;
    m_bNoWrapText = item.noWrap;
    m_showText = item.showText;
    m_menuOnly = item.popup && isPopupOnly(item.id);
    m_userButton = false;
    m_showImage = !(m_guidIcon == CGuid());
    // Looks up the command's image, so the id and the user flag above have to be the item's by
    // now.
    SetImage(-1);
    m_text = item.text;
    CreateFromMenu(item.popup);
}

int CQXHToolbarMenuButton::SetIconGuid(const CGuid &icon)
{
    if (icon == m_guidIcon)
        return 0;
    ReleaseButtonIconUse(m_guidIcon);
    m_guidIcon = icon;
    IObjectIconStore *store = CZRO_BaseObject::iconStore();
    return store ? store->AddIconRef(m_guidIcon) : -1;
}

std::unique_ptr<ToolbarMenuButton> CQXHToolbarMenuButton::makeItem(u32 id) const
{
    // A user command in a menu is its drop-down button.
    if (id >= dynmenu::userCommandFirst && id <= dynmenu::userCommandLast) {
        // Without the manager, or when it has no such tool, the item is still a drop-down button,
        // only an empty one. A tool without a list passes null for its menu and keeps its label.
        UserToolsManager *tools = BarKit::instance().userTools();
        auto *tool = tools ? dynamic_cast<CQXHUserTool *>(tools->findTool(id)) : nullptr;
        if (tool)
            return std::make_unique<CQXHUserCmdDropDownMenuButton>(id, tool->m_strLabel,
                tool->m_bDropDown ? tool->GetItem() : nullptr, false, true, tool->m_bDropDown);
        return std::make_unique<CQXHUserCmdDropDownMenuButton>();
    }
    return std::make_unique<CQXHToolbarMenuButton>();
}

void CQXHToolbarMenuButton::CreateFromMenu(const Menu *menu)
{
    ToolbarMenuButton::CreateFromMenu(menu);
    if (!menu) {
        // Without a menu the button acts as a plain command: no arrow, and a click is not taken
        // for the list.
        m_drawArrow = false;
        m_menuOnly = false;
        return;
    }
    // Covers the direct items only; it does not descend into their own lists.
    for (const auto &item : m_commands)
        if (auto *m = dynamic_cast<ToolbarMenuButton *>(item.get()))
            m->m_menuOnly = isPopupOnly(m->m_id);
}

std::unique_ptr<Menu> CQXHToolbarMenuButton::CreateMenu() const
{
    return ToolbarMenuButton::CreateMenu();
}

void CQXHToolbarMenuButton::SetImage(int image)
{
    SetOwnButtonImage(*this, image);
}

void CQXHToolbarMenuButton::Serialize(pf::Archive &ar)
{
    // While customising, a history button's list is only its placeholder.
    std::unique_ptr<ToolbarButton> held;
    // The first item is taken out while the base class runs, so it isn't written with the others,
    // and goes back to the front afterwards.
    if (BarKit::instance().isCustomizeMode() && IsHistoryMenuCommand(m_id) && !m_commands.empty()) {
        held = std::move(m_commands.front());
        m_commands.erase(m_commands.begin());
    }
    ToolbarMenuButton::Serialize(ar);
    if (held)
        m_commands.insert(m_commands.begin(), std::move(held));
    if (ar.IsStoring()) {
        ar << i32(m_menuOnly ? 1 : 0);
    } else {
        // Read in the order written: the base part, the menu-only flag as 32 bits, then the icon
        // GUID. Changing the order would break stored bars.
        i32 menuOnly = 0;
        ar >> menuOnly;
        m_menuOnly = menuOnly != 0;
        ReleaseButtonIconUse(m_guidIcon);
    }
    m_guidIcon.Serialize(ar);
    if (ar.IsLoading())
        AddButtonIconUse(m_guidIcon);
}

void CQXHToolbarMenuButton::CopyFrom(const ToolbarButton &src)
{
    ToolbarMenuButton::CopyFrom(src);
    // A kit menu button as the source leaves the icon and the own flags untouched.
    const auto *own = dynamic_cast<const CQXHToolbarMenuButton *>(&src);
    if (!own)
        return;
    ReleaseButtonIconUse(m_guidIcon);
    m_guidIcon = own->m_guidIcon;
    AddButtonIconUse(m_guidIcon);
    m_bNoWrapText = own->m_bNoWrapText;
    m_bNoDrag = own->m_bNoDrag;
    m_bKeepItemText = own->m_bKeepItemText;
}

QSize CQXHToolbarMenuButton::OnCalculateSize(QSize defaultSize, bool horizontal)
{
    // Kept for OnClick, which has to know on which side the arrow lies.
    m_horizontal = horizontal;
    BarKit &kit = BarKit::instance();
    int column = defaultSize.width();
    const bool hasIcon = !(m_guidIcon == CGuid());
    if (m_showImage && hasIcon && kit.options.largeIcons)
        column = std::max(column, 36);
    // 8 pixels for the arrow, 17 with large icons, and none when there is neither an arrow nor a
    // menu row.
    const int arrow = (m_drawArrow || m_menuMode) ? (kit.options.largeIcons ? 18 : 9) - 1 : 0;
    const bool hasImage = m_showImage && (GetImage() >= 0 || hasIcon);
    QSize size
        = OwnButtonSize(*this, defaultSize, horizontal, hasImage, m_bNoWrapText, MakeButtonLabel(m_text));
    // Makes up for the missing image with some margin, except in menu rows and where the label
    // goes underneath.
    if (!hasImage && !(m_textBelow && horizontal) && !m_menuMode)
        size.rwidth() += 9;
    if (horizontal)
        size.rwidth() += arrow;
    else
        size.rheight() += arrow;
    // A menu row also reserves the icon column: with a default width of 23 that is 29 more, on top
    // of the arrow.
    if (m_menuMode)
        size.rwidth() += column + 6;
    return size;
}

void CQXHToolbarMenuButton::OnDraw(QPainter &p, QRect rect, const ImageCollection *images, bool horizontal,
    bool customize, bool highlight, bool drawBorder, bool grayDisabled)
{
    const int arrow = m_drawArrow ? 9 : 0;
    const QRect main = mainPartRect(rect, horizontal);
    // An open list makes the button look pressed. The style is changed only for the painting and
    // put back at the end, so a return in between would leave it pressed.
    const u32 saved = m_style;
    if (m_popupOpen)
        m_style |= buttonstyle::pressed;
    Look &look = Look::current();
    if (!customize && (IsChecked() || (m_style & buttonstyle::indeterminate)) && !highlight)
        look.fillCheckedBackground(p, rect.adjusted(1, 1, -1, -1));
    // The main part has the face of a plain own button.
    DrawOwnButtonFace(p, *this, m_guidIcon, m_bNoWrapText, main, images, horizontal, customize, highlight,
        false, grayDisabled, imageDrawer());
    const LookButton lb = lookButton(customize);
    // The face was drawn without a border; this one encloses the face and the arrow together.
    if (drawBorder && !customize) {
        if (IsPressed() || IsChecked() || m_popupOpen)
            look.drawButtonBorder(p, lb, rect, ButtonState::Pressed);
        else if (highlight && !IsDisabled())
            look.drawButtonBorder(p, lb, rect, ButtonState::Highlighted);
    }
    if (arrow) {
        // The arrow gets what the main part leaves over. The + 1 is needed because right() and
        // bottom() of a QRect name the last pixel inside it.
        QRect a = horizontal
            ? QRect(main.right(), rect.top(), rect.right() - main.right() + 1, rect.height())
            : QRect(rect.left(), main.bottom(), rect.width(), rect.bottom() - main.bottom() + 1);
        if (IsPressed() || IsChecked() || m_popupOpen)
            a.translate(1, 1);
        // The dividing line appears only where a click can mean two things, the command or its
        // list; a button that only opens its list has none.
        if ((highlight || m_popupOpen) && m_id != 0 && m_id != noCommand && !m_menuOnly)
            look.drawSeparator(p, parentBar() ? parentBar()->lookBar() : LookBar(),
                QRect(a.left() - 1, a.top() + 2, 2, a.height() - 4), true);
        look.drawMenuArrow(p, a, horizontal, IsDisabled());
    }
    m_style = saved;
}

void CQXHToolbarMenuButton::OnChangeParentWnd(ToolBar *parent)
{
    // Calls the base of the kit's menu button directly, passing over that class's own handling,
    // since the mode and the arrow are decided below.
    ToolbarButton::OnChangeParentWnd(parent);
    const bool image = m_showImage;
    if (parent && parent->IsMenuBar()) {
        m_drawArrow = false;
        m_showText = BarKit::instance().isCustomizeMode() || m_showText;
        m_menuMode = false;
    } else if (parent && parent->IsPopupMenuBar()) {
        m_menuMode = true;
        m_showText = true;
        // Without a command the arrow stays even when the list is empty; with one, it shows only
        // if there are items.
        m_drawArrow = m_id == 0 || !m_commands.empty();
    } else {
        m_menuMode = false;
        m_drawArrow = m_id == 0 || !m_commands.empty();
    }
    m_showImage = image;
}

bool CQXHToolbarMenuButton::OnClick(bool delayed)
{
    m_clickedOnMenu = false;
    // A delayed click skips the test of where the mouse is and opens or closes the list directly.
    if (m_drawArrow && !m_menuMode && !delayed) {
        if (m_id == 0 || m_id == noCommand || m_menuOnly) {
            m_clickedOnMenu = true;
        } else {
            // The arrow zone is 11 pixels, or 20 with large icons. With the right edge at 100, a
            // click at x = 89 opens the list and one at 88 returns false, leaving it closed.
            const int zone = (BarKit::instance().options.largeIcons ? 18 : 9) + 2;
            const bool inArrow = m_horizontal ? m_clickPoint.x() >= m_rect.right() - zone
                                              : m_clickPoint.y() >= m_rect.bottom() - zone;
            if (!inArrow)
                return false;
            m_clickedOnMenu = true;
        }
    }
    // A command without an arrow that isn't menu-only has no list to open.
    if (m_id != 0 && m_id != noCommand && !m_drawArrow && !m_menuOnly && !m_clickedOnMenu)
        return false;
    // Toggles, so a second click on the arrow closes the list again.
    m_popupOpen = !m_popupOpen;
    return true;
}

void CQXHHistoryMenuButton::OnChangeParentWnd(ToolBar *parent)
{
    ToolbarButton::OnChangeParentWnd(parent);
    if (parent && (parent->IsMenuBar() || parent->IsPopupMenuBar()))
        m_showText = true;
    m_menuMode = parent && parent->IsPopupMenuBar();
    // The arrow stays on every kind of bar and even with an empty list, unlike in the base class.
    m_drawArrow = true;
}

void RemoveCommandFromMenuButton(ToolbarMenuButton *button, unsigned id)
{
    if (!button)
        return;
    auto &items = button->commands();
    for (auto it = items.begin(); it != items.end();) {
        // A match goes together with its whole sublist, which is therefore not searched.
        // Separators are kept even if their id is the same.
        if ((*it)->m_id == id && !(*it)->IsSeparator()) {
            it = items.erase(it);
            continue;
        }
        // An item that isn't a menu button gives null here, which ends the descent.
        RemoveCommandFromMenuButton(dynamic_cast<ToolbarMenuButton *>(it->get()), id);
        ++it;
    }
}

int CountCommandInMenuButton(const ToolbarMenuButton *button, unsigned id)
{
    if (!button)
        return 0;
    int n = 0;
    for (const auto &item : button->commands()) {
        // Follows the same rule as the removal: a match counts once and its own list is not
        // searched, so the number equals the items that RemoveCommandFromMenuButton would erase.
        if (item->m_id == id && !item->IsSeparator())
            ++n;
        else
            n += CountCommandInMenuButton(dynamic_cast<const ToolbarMenuButton *>(item.get()), id);
    }
    return n;
}

std::unique_ptr<Menu> CQXHHistoryMenuButton::CreateMenu() const
{
    // No menu is made from the items, whatever the list holds, so callers must accept null.
    return nullptr;
}

CGuid ToolbarButtonIconGuid(const ToolbarButton *button)
{
    // The two button classes share only a kit base without an icon GUID, so each is tried in turn.
    // Any other button, or null, gives the null GUID.
    if (auto *own = dynamic_cast<const CQXHToolbarButton *>(button))
        return own->GetIconGuid();
    if (auto *menu = dynamic_cast<const CQXHToolbarMenuButton *>(button))
        return menu->GetIconGuid();
    return {};
}
