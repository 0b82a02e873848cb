#pragma once
// The viewer's toolbar and buttons: thin kinds of the kit's classes without
// the desktop's objects (no icon ids, no desktop drops, no user tools). A
// menu button stores the kit's record and then its open-on-click flag.

#include "platform/ui/bars/ToolBar.h"
#include "platform/ui/bars/ToolbarButton.h"
#include "platform/ui/bars/ToolbarMenuButton.h"

class CQXHToolBar : public pf::ui::ToolBar
{
    PF_DECLARE_RUNTIME_CLASS(CQXHToolBar)
public:
    CQXHToolBar();
    bool m_resetAllowed = false;
};

class CQXHToolbarButton : public pf::ui::ToolbarButton
{
    PF_DECLARE_RUNTIME_CLASS(CQXHToolbarButton)
public:
    CQXHToolbarButton() = default;
    CQXHToolbarButton(pf::u32 id, int image, const QString &text, bool userImage, bool locked,
        bool singleLine, bool second);
    void CopyFrom(const pf::ui::ToolbarButton &src) override;
    // A button without an image has no image area.
    QSize OnCalculateSize(QSize defaultSize, bool horizontal) override;
    bool m_singleLineText = false;
    bool m_second = false;
};

class CQXHToolbarMenuButton : public pf::ui::ToolbarMenuButton
{
    PF_DECLARE_RUNTIME_CLASS(CQXHToolbarMenuButton)
public:
    CQXHToolbarMenuButton() = default;
    CQXHToolbarMenuButton(pf::u32 id, const pf::ui::Menu *menu, int image, const QString &text,
        bool userImage, bool singleLine, bool first, bool openOnClick);
    void CopyFrom(const pf::ui::ToolbarButton &src) override;
    void Serialize(pf::Archive &ar) override;
    bool m_first = false;
    bool m_singleLineText = false;

protected:
    // Items of a menu are plain menu buttons without the open-on-click flag.
    std::unique_ptr<pf::ui::ToolbarMenuButton> makeItem(pf::u32 id) const override;
};
