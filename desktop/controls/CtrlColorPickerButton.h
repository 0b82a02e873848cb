#pragma once
// The program's colour picker: the kit's picker with 40 colours in 4 rows of
// 18 x 18, no default colour and "Custom...", drawn as a combo: a framed
// white field with the colour swatch (under the text when there is one) and
// the drop arrow, which looks pressed, hot or disabled with the button. The
// space bar presses it from the keyboard.

#include "platform/ui/ColorPickerButton.h"

class CCtrlColorPickerButton : public pf::ui::ColorPickerButton
{
    Q_OBJECT
public:
    explicit CCtrlColorPickerButton(QWidget *parent = nullptr);
    // With a default entry (choosing it leaves no colour, the stored -1)
    // and a custom entry of these texts.
    CCtrlColorPickerButton(QWidget *parent, const QString &defaultText, const QString &customText);
    // -1 disabled, 0 normal, 1 pressed, 2 hot.
    int visualState() const;
    // The swatch the colour fills, in widget coordinates.
    QRect swatchRect() const;
    static constexpr int kColorBarHeight = 7;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    int arrowWidth() const;
    bool m_hover = false;
};
