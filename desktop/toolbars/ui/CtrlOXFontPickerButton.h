#pragma once
// The program's font picker button: the kit's picker whose dialog offers
// screen fonts without the effects part (no colour, underline or
// strike-out), starts from the button's font and keeps the button's text
// colour. Used by the appearance, caption, splitter and skin pages.

#include "platform/ui/FontPickerButton.h"

class CCtrlOXFontPickerButton : public pf::ui::FontPickerButton
{
    Q_OBJECT
public:
    explicit CCtrlOXFontPickerButton(QWidget *parent = nullptr);

    bool ChooseFont() override;

protected:
    QFontDialog *makeFontDialog() override;
};
