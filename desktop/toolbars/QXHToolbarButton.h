#pragma once
// The program's command button on toolbars: besides the kit's image it can
// show an icon-store image named by an icon GUID (each non-null GUID it
// holds keeps one use in the icon store), show its label on one line under
// the image, and be fixed in place. Also MakeButtonLabel, the label rule of
// every own button, and ConvertToOwnButton for dropped buttons.

#include "desktop/text/Guid.h"
#include "platform/ui/bars/ToolbarButton.h"

#include <functional>
#include <memory>

class CQXHToolbarButton : public pf::ui::ToolbarButton
{
    PF_DECLARE_RUNTIME_CLASS(CQXHToolbarButton)
public:
    CQXHToolbarButton();
    CQXHToolbarButton(unsigned id, int image, const QString &text = {}, bool userButton = false,
        bool locked = false, bool noWrap = false, bool noDrag = false);
    CQXHToolbarButton(
        unsigned id, const CGuid &icon, const QString &text, bool noWrap = false, bool noDrag = false);
    ~CQXHToolbarButton() override;

    void Serialize(pf::Archive &ar) override;
    void CopyFrom(const pf::ui::ToolbarButton &src) override;
    void OnDraw(QPainter &p, QRect rect, const pf::ui::ImageCollection *images, bool horizontal,
        bool customize, bool highlight, bool drawBorder, bool grayDisabled) override;
    QSize OnCalculateSize(QSize defaultSize, bool horizontal) override;
    bool CanBeDragged() const override { return !m_bNoDrag; }
    void SetImage(int image) override;

    // 0 when unchanged; else what the icon store answers for the new GUID.
    int SetIconGuid(const CGuid &icon);
    CGuid GetIconGuid() const { return m_guidIcon; }
    bool hasImage() const;

    CGuid m_guidIcon;
    bool m_bNoWrapText = false;
    bool m_bNoDrag = false;
};

// A button that switches to a desktop state (commands 32996..33123); it
// shows the state's own icon.
class CQXHToolbarZRButton : public CQXHToolbarButton
{
    PF_DECLARE_RUNTIME_CLASS(CQXHToolbarZRButton)
public:
    CQXHToolbarZRButton();
    CQXHToolbarZRButton(unsigned command, const QString &name, const CGuid &icon);
    // The user image when a user button, else the image; the command
    // images stay as they are.
    void SetImage(int image) override;
};

// "&&" becomes "&"; every other "&" (an access-key mark) goes.
// A use of an icon of the icon store taken or given back (none without a store).
void AddButtonIconUse(const CGuid &icon);
void ReleaseButtonIconUse(const CGuid &icon);
QString MakeButtonLabel(const QString &text);
// Shared by the own buttons: the image-set rule, the size rule and the icon
// cell (22 x 20 with big images, 16 x 15 else; doubled with large icons).
void SetOwnButtonImage(pf::ui::ToolbarButton &button, int image);
QSize OwnButtonSize(pf::ui::ToolbarButton &button, QSize defaultSize, bool horizontal, bool hasImage,
    bool noWrap, const QString &sideLabel);
QSize OwnIconCell();
// Draws a kit image elsewhere: the cell, the image index, disabled, hot.
using KitImageDrawer = std::function<void(QPainter &p, QRect cell, int image, bool disabled, bool hot)>;
// The face of every own button: background, kit image (through the drawer
// when one is given), icon-store image by GUID, label and border.
void DrawOwnButtonFace(QPainter &p, const pf::ui::ToolbarButton &button, const CGuid &icon, bool noWrap,
    QRect rect, const pf::ui::ImageCollection *images, bool horizontal, bool customize, bool highlight,
    bool drawBorder, bool grayDisabled, const KitImageDrawer *drawer = nullptr);
// Replaces a kit button by the program's own class (the old one is deleted).
void ConvertToOwnButton(std::unique_ptr<pf::ui::ToolbarButton> &button, bool fromDrop);
