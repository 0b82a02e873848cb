#pragma once
// A pinstriped look with ringed buttons, gradient tabs and coloured caption
// buttons (creatable by class, chosen by no look index). Its patterns are
// two-colour 8 x 8 textures made at use from the look's colours.

#include "desktop/looks/bars/ZRS_BaseVisualManager.h"

#include <QImage>

class CZRS_MacNewStyle : public CZRS_BaseVisualManager
{
    PF_DECLARE_RUNTIME_CLASS(CZRS_MacNewStyle)
public:
    CZRS_MacNewStyle();

    void fillBarBackground(
        QPainter &p, const pf::ui::LookBar &bar, QRect client, QRect clip, bool nonClient) override;
    void drawBarBorder(QPainter &p, const pf::ui::LookBar &bar, QRect &rect) override;
    void drawMenuBorder(QPainter &p, const pf::ui::LookBar &popup, QRect rect) override;
    void drawGripper(QPainter &p, QRect gripper, bool horizontal, const pf::ui::LookBar &bar) override;
    void drawCaptionButton(QPainter &p, const pf::ui::LookCaptionButton &button, bool active, bool horizontal,
        bool disabled) override;
    void drawComboDropButton(QPainter &p, QRect rect, bool disabled, bool dropped, bool highlighted,
        const pf::ui::LookButton &combo) override;
    void drawComboBorder(QPainter &p, QRect rect, bool disabled, bool dropped, bool highlighted,
        const pf::ui::LookButton &combo) override;
    void fillButtonInterior(
        QPainter &p, const pf::ui::LookButton &button, QRect rect, pf::ui::ButtonState state) override;
    void drawButtonBorder(
        QPainter &p, const pf::ui::LookButton &button, QRect rect, pf::ui::ButtonState state) override;
    void highlightMenuItem(
        QPainter &p, const pf::ui::LookButton &item, QRect rect, QColor &textColor) override;
    void highlightRarelyUsedItems(QPainter &p, QRect rect) override;
    QColor buttonTextColor(const pf::ui::LookButton &button, pf::ui::ButtonState state) override;
    QColor windowColor() const override;
    bool fillPageButton(
        const pf::ui::LookPageButton &button, QPainter &p, QRect rect, QColor &textColor) override;
    void eraseTabArea(QPainter &p, QRect rect, const pf::ui::LookTabWindow &tabs) override;
    void drawTab(QPainter &p, QRect rect, int tab, bool active, const pf::ui::LookTabWindow &tabs) override;
    QSize extraButtonBorder() const override;
    bool isLook2000Offered() const override;

    // The colours of the look.
    static const QColor frame, light, white, accent, tint, tintDark, text, grey, selection;
    // The two patterns as textures: set bits in `background`, clear bits
    // in `foreground`.
    static QImage Pinstripe(QColor background, QColor foreground);
    static QImage MenuPattern(QColor background, QColor foreground);
};
