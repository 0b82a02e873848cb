#pragma once
// Hands the current look's drawing steps to what Qt draws itself: pop-up
// menus (panel, frame, items, separators), combo boxes on bars and the tab
// bars of kit tab windows. Everything else is the base style's, which the
// look names (classic "Windows", flat "Fusion", or the desktop's own).
//
// One style per application; installLookStyle() puts it in place for the
// current look and again whenever the look changes. UI thread only.

#include <QProxyStyle>

namespace pf::ui {

class LookStyle : public QProxyStyle
{
    Q_OBJECT
public:
    explicit LookStyle(QStyle *base);

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
        const QWidget *widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
        const QWidget *widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
        const QWidget *widget = nullptr) const override;

    // The style for the current look, installed on the application; from
    // then on every change of the look installs it again and repaints.
    static void installLookStyle();
};

} // namespace pf::ui
