#pragma once
// The program's menu button: on toolbars a button with a drop-down arrow,
// on the menu bar a top-level menu, in pop-ups an item with a sub-menu.
// Like the plain button it can show an icon-store image by GUID (holding
// one use), keep its label on one line and be fixed in place. Other parts
// of the program put desktop objects into menus through ConstructFromItem.
// The record: the kit's menu button, then the menu-only flag (int32) and
// the 16 GUID bytes.

#include "desktop/text/Guid.h"
#include "platform/ui/bars/ToolbarMenuButton.h"

#include <functional>

struct MenuItemRecord
{
    unsigned id = 0;
    const pf::ui::Menu *popup = nullptr;
    CGuid icon;
    QString text;
    bool showText = false;
    bool noWrap = false;
    bool noDrag = false;
};

class CQXHToolbarMenuButton : public pf::ui::ToolbarMenuButton
{
    PF_DECLARE_RUNTIME_CLASS(CQXHToolbarMenuButton)
public:
    CQXHToolbarMenuButton();
    CQXHToolbarMenuButton(unsigned id, const pf::ui::Menu *popup, int image, const QString &text = {},
        bool userButton = false, bool noWrap = false, bool noDrag = false, bool locked = false);
    ~CQXHToolbarMenuButton() override;

    void ConstructFromItem(const MenuItemRecord &item);
    int SetIconGuid(const CGuid &icon);
    CGuid GetIconGuid() const { return m_guidIcon; }

    void Serialize(pf::Archive &ar) override;
    void CopyFrom(const pf::ui::ToolbarButton &src) override;
    void OnDraw(QPainter &p, QRect rect, const pf::ui::ImageCollection *images, bool horizontal,
        bool customize, bool highlight, bool drawBorder, bool grayDisabled) override;
    QSize OnCalculateSize(QSize defaultSize, bool horizontal) override;
    void OnChangeParentWnd(pf::ui::ToolBar *parent) override;
    bool CanBeDragged() const override { return !m_bNoDrag; }
    void SetImage(int image) override;
    void CreateFromMenu(const pf::ui::Menu *menu) override;
    std::unique_ptr<pf::ui::Menu> CreateMenu() const override;
    bool OpenPopupOnRight() const override { return !m_commands.empty(); }
    bool OnClick(bool delayed) override;
    // Where on the button the last click landed (the arrow zone decides).
    void setClickPoint(QPoint point) override { m_clickPoint = point; }

    bool m_bKeepItemText = false;
    bool m_bNoDrag = false;
    CGuid m_guidIcon;
    bool m_bNoWrapText = false;

protected:
    std::unique_ptr<pf::ui::ToolbarMenuButton> makeItem(pf::u32 id) const override;
    // Draws the button's image in place of the kit's; null: the kit's.
    virtual const std::function<void(QPainter &p, QRect cell, int image, bool disabled, bool hot)> *
    imageDrawer() const
    {
        return nullptr;
    }

private:
    QPoint m_clickPoint { -1, -1 };
};

// A menu button that always shows its arrow and never opens a pop-up of
// its own (made only when a stored bar layout names it).
class CQXHHistoryMenuButton : public CQXHToolbarMenuButton
{
    PF_DECLARE_RUNTIME_CLASS(CQXHHistoryMenuButton)
public:
    void OnChangeParentWnd(pf::ui::ToolBar *parent) override;
    std::unique_ptr<pf::ui::Menu> CreateMenu() const override;
    bool OpenPopupOnRight() const override { return true; }
};

// Removes every item of the command list (any depth) with that command.
void RemoveCommandFromMenuButton(pf::ui::ToolbarMenuButton *button, unsigned id);
int CountCommandInMenuButton(const pf::ui::ToolbarMenuButton *button, unsigned id);

// The desktop icon a button of ours (plain or menu) shows; none for others.
CGuid ToolbarButtonIconGuid(const pf::ui::ToolbarButton *button);
