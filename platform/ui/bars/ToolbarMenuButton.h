#pragma once
// The kit's menu button: a button with a command list (the items of its
// pop-up, themselves buttons), a drop-down arrow, the menu mode of an item
// inside a pop-up, the menu-only flag (any click opens the pop-up), the
// default-item mark and a tear-off bar id. CreateFromMenu fills the list
// from a menu; CreateMenu makes a menu from the list when the pop-up opens.
// The record (ours): the button's, then the command list as an object list.

#include "platform/ui/bars/ToolbarButton.h"

#include <memory>
#include <vector>

namespace pf::ui {

class Menu;

class ToolbarMenuButton : public ToolbarButton
{
    PF_DECLARE_RUNTIME_CLASS(ToolbarMenuButton)
public:
    ToolbarMenuButton();
    ToolbarMenuButton(u32 id, const Menu *menu, int image, const QString &text = {}, bool userButton = false);
    ~ToolbarMenuButton() override;

    void CopyFrom(const ToolbarButton &src) override;
    void Serialize(pf::Archive &ar) override;
    QSize OnCalculateSize(QSize defaultSize, bool horizontal) override;
    void OnDraw(QPainter &p, QRect rect, const ImageCollection *images, bool horizontal, bool customize,
        bool highlight, bool drawBorder, bool grayDisabled) override;
    void OnChangeParentWnd(ToolBar *parent) override;
    bool IsMenuButton() const override { return true; }
    bool OnClick(bool delayed) override;
    void OnCancelMode() override { m_popupOpen = false; }

    virtual void CreateFromMenu(const Menu *menu);
    // A new menu from the command list; null when there is none to show.
    virtual std::unique_ptr<Menu> CreateMenu() const;
    // Whether Right opens the submenu of an item that has its own command.
    virtual bool OpenPopupOnRight() const { return false; }

    using Items = std::vector<std::unique_ptr<ToolbarButton>>;
    const Items &commands() const { return m_commands; }
    Items &commands() { return m_commands; }
    void clearCommands() { m_commands.clear(); }

    bool m_drawArrow = false;
    bool m_menuMode = false; // an item of a pop-up
    bool m_menuOnly = false;
    bool m_isDefault = false;
    u32 m_tearOffId = 0;
    bool m_popupOpen = false;
    bool m_clickedOnMenu = false;
    bool m_horizontal = true;

protected:
    // The button without its arrow part.
    QRect mainPartRect(QRect rect, bool horizontal) const;
    // The class that CreateFromMenu makes for an item (a plain menu button).
    virtual std::unique_ptr<ToolbarMenuButton> makeItem(u32 id) const;

    Items m_commands;
};

} // namespace pf::ui
