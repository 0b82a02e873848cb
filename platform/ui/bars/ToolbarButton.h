#pragma once
// The kit's toolbar button: a command id, style bits, a text and an image
// (a shared image index, or a user image for user buttons), with the kit's
// virtual slots that the program's button classes replace: copy, store,
// draw, measure, parent change, drag test and image setting.
//
// Buttons are serialisable runtime classes: a bar stores its buttons as
// objects of their class, so class names are part of stored bar layouts.
// The kit's record (ours): u32 id, u32 style, text, i32 image, i32 user
// image, u8 flags (1 user button, 2 locked, 4 text shown, 8 image shown,
// 16 text below).

#include "platform/core/Types.h"
#include "platform/serial/Serializable.h"
#include "platform/ui/bars/Look.h"

#include <QRect>
#include <QString>

class QPainter;

namespace pf::ui {

class ImageCollection;
class ToolBar;

class ToolbarButton : public pf::Serializable
{
    PF_DECLARE_RUNTIME_CLASS(ToolbarButton)
public:
    static constexpr u32 noCommand = 0xFFFFFFFF; // the kit's -1

    ToolbarButton();
    ToolbarButton(u32 id, int image, const QString &text = {}, bool userButton = false, bool locked = false);
    ~ToolbarButton() override;

    // The kit's slots.
    virtual void CopyFrom(const ToolbarButton &src);
    void Serialize(pf::Archive &ar) override;
    virtual void OnDraw(QPainter &p, QRect rect, const ImageCollection *images, bool horizontal,
        bool customize, bool highlight, bool drawBorder, bool grayDisabled);
    virtual QSize OnCalculateSize(QSize defaultSize, bool horizontal);
    virtual void OnChangeParentWnd(ToolBar *parent);
    virtual bool CanBeDragged() const { return true; }
    virtual void SetImage(int image);
    // Draws the button in a customisation list; answers the width used.
    virtual int OnDrawOnCustomizeList(QPainter &p, QRect rect, bool selected);
    // A click on the button; true when the button handled it (a menu
    // opened), false to let the bar run the command.
    virtual bool OnClick(bool delayed);
    // Where on the bar the press that leads to OnClick landed (a split
    // button's arrow zone decides); nothing by default.
    virtual void setClickPoint(QPoint point) { }
    virtual bool IsMenuButton() const { return false; }
    virtual void OnCancelMode() { }
    // Called after the button was dropped by an Alt-drag.
    virtual void OnAfterDrop() { }

    // A fresh object of the same class with the same content.
    ToolbarButton *clone() const;

    bool IsSeparator() const { return m_style & buttonstyle::separator; }
    bool IsDisabled() const { return m_style & buttonstyle::disabled; }
    bool IsChecked() const { return m_style & buttonstyle::checked; }
    bool IsPressed() const { return m_style & buttonstyle::pressed; }
    int GetImage() const { return m_userButton ? m_userImage : m_image; }
    LookButton lookButton(bool customize) const;
    ToolBar *parentBar() const { return m_parent; }
    void setParentBar(ToolBar *bar) { m_parent = bar; }

    static ToolbarButton *makeSeparator();

    u32 m_id = 0;
    u32 m_style = 0;
    QString m_text;
    bool m_showText = false;
    bool m_showImage = true;
    bool m_textBelow = false;
    int m_image = -1;
    int m_userImage = -1;
    bool m_userButton = false;
    bool m_locked = false;
    bool m_fromCollection = false; // dragged out of the command library
    QRect m_rect;
    QSize m_textSize;
    bool m_visible = true;
    bool m_wrap = false; // a row of the bar ends after this button

protected:
    ToolBar *m_parent = nullptr;
};

} // namespace pf::ui
