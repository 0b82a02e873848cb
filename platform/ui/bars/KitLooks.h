#pragma once
// The kit's own looks beside the classic base: the flat look, the themed
// look (the desktop's own style under the flat drawing), and the two looks
// with bar and menu colours of their own (Office 2003 and Visual Studio
// 2005). Each is made by class name; the program's looks derive from the
// classic or the flat one.

#include "platform/ui/bars/Look.h"

namespace pf::ui {

class FlatLook : public Look
{
    PF_DECLARE_RUNTIME_CLASS(FlatLook)
public:
    void fillBarBackground(
        QPainter &p, const LookBar &bar, QRect client, QRect clip, bool nonClient) override;
    void drawBarBorder(QPainter &p, const LookBar &bar, QRect &rect) override;
    void drawMenuBorder(QPainter &p, const LookBar &popup, QRect rect) override;
    void drawGripper(QPainter &p, QRect gripper, bool horizontal, const LookBar &bar) override;
    void drawSeparator(QPainter &p, const LookBar &bar, QRect rect, bool horizontal) override;
    void drawComboDropButton(QPainter &p, QRect rect, bool disabled, bool dropped, bool highlighted,
        const LookButton &combo) override;
    void drawComboBorder(QPainter &p, QRect rect, bool disabled, bool dropped, bool highlighted,
        const LookButton &combo) override;
    void fillButtonInterior(QPainter &p, const LookButton &button, QRect rect, ButtonState state) override;
    void drawButtonBorder(QPainter &p, const LookButton &button, QRect rect, ButtonState state) override;
    void highlightMenuItem(QPainter &p, const LookButton &item, QRect rect, QColor &textColor) override;
    void eraseTabArea(QPainter &p, QRect rect, const LookTabWindow &tabs) override;
    void fillTaskPaneBackground(QPainter &p, QRect rect) override;
    void drawTaskGroupBorder(QPainter &p, QRect rect, bool special) override;
    QString qtStyleName() const override;

protected:
    // The colours the flat look draws with; the coloured looks change them.
    virtual QColor barColor() const;
    virtual QColor barEndColor() const { return barColor(); }
    virtual QColor menuColor() const;
    virtual QColor hotColor() const;
    virtual QColor hotEndColor() const { return hotColor(); }
    virtual QColor pressedColor() const;
    virtual QColor frameColor() const;
};

// The themed look: the flat drawing over the desktop's own Qt style.
class ThemedLook : public FlatLook
{
    PF_DECLARE_RUNTIME_CLASS(ThemedLook)
public:
    // Empty: the style the application started with.
    QString qtStyleName() const override;
};

class Look2003 : public FlatLook
{
    PF_DECLARE_RUNTIME_CLASS(Look2003)
protected:
    QColor barColor() const override;
    QColor barEndColor() const override;
    QColor menuColor() const override;
    QColor hotColor() const override;
    QColor hotEndColor() const override;
    QColor pressedColor() const override;
    QColor frameColor() const override;
};

class Look2005 : public FlatLook
{
    PF_DECLARE_RUNTIME_CLASS(Look2005)
protected:
    QColor barColor() const override;
    QColor barEndColor() const override;
    QColor menuColor() const override;
    QColor hotColor() const override;
    QColor pressedColor() const override;
    QColor frameColor() const override;
};

} // namespace pf::ui
