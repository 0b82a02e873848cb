#pragma once
// A grey look with rounded buttons, a tiled gripper picture and picture
// caption buttons. Its colours are taken once, when it is made.

#include "platform/ui/bars/Look.h"

#include <QImage>

class CZRS_MacStyleX : public pf::ui::Look
{
    PF_DECLARE_RUNTIME_CLASS(CZRS_MacStyleX)
public:
    CZRS_MacStyleX();

    void fillBarBackground(
        QPainter &p, const pf::ui::LookBar &bar, QRect client, QRect clip, bool nonClient) override;
    void drawGripper(QPainter &p, QRect gripper, bool horizontal, const pf::ui::LookBar &bar) override;
    void drawSeparator(QPainter &p, const pf::ui::LookBar &bar, QRect rect, bool horizontal) override;
    void drawCaptionButton(QPainter &p, const pf::ui::LookCaptionButton &button, bool active, bool horizontal,
        bool disabled) override;
    void fillButtonInterior(
        QPainter &p, const pf::ui::LookButton &button, QRect rect, pf::ui::ButtonState state) override;
    void drawButtonBorder(
        QPainter &p, const pf::ui::LookButton &button, QRect rect, pf::ui::ButtonState state) override;
    void eraseTabArea(QPainter &p, QRect rect, const pf::ui::LookTabWindow &tabs) override;
    void drawTaskGroupBorder(QPainter &p, QRect rect, bool special) override;

    // The kit's menu shadow depth under this look.
    static constexpr int menuShadowDepth = 3;

    QColor face() const { return m_face; }
    QColor mid() const { return m_mid; }
    QColor rim() const { return m_rim; }
    QColor shadow() const { return m_shadow; }
    QColor highlight() const { return m_highlight; }
    QColor dark() const { return m_dark; }

    // The look's pictures: 590 the caption button, 591 the 9 x 9 gripper
    // cell, 592 the pressed close button.
    static QImage Picture(int id);

private:
    QColor m_face, m_shadow, m_highlight, m_dark, m_light, m_mid, m_rim;
    QImage m_gripper; // made at the first gripper
};
