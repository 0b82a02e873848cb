#include "desktop/toolbars/ui/CtrlOXFontPickerButton.h"

#include "platform/ui/ModalResponder.h"

#include <QCheckBox>
#include <QFontDialog>
#include <QGroupBox>

#include <memory>

CCtrlOXFontPickerButton::CCtrlOXFontPickerButton(QWidget *parent)
    : FontPickerButton(parent)
{
}

QFontDialog *CCtrlOXFontPickerButton::makeFontDialog()
{
    QFontDialog *dialog = FontPickerButton::makeFontDialog();
    // Screen fonts only, and no effects: the effects group (underline,
    // strike-out) is the one group box with check boxes in the dialog.
    dialog->setOption(QFontDialog::ScalableFonts, false);
    for (QGroupBox *group : dialog->findChildren<QGroupBox *>()) {
        if (!group->findChildren<QCheckBox *>().isEmpty())
            group->hide();
    }
    return dialog;
}

bool CCtrlOXFontPickerButton::ChooseFont()
{
    std::unique_ptr<QFontDialog> dialog(makeFontDialog());
    if (!dialog || pf::ui::execModal(dialog.get()) != QDialog::Accepted)
        return false;
    QFont chosen = dialog->selectedFont();
    chosen.setUnderline(false);
    chosen.setStrikeOut(false);
    // The font is taken whether or not a sample static is set, and the text
    // colour stays the button's (the dialog offers none).
    const QColor color = textColor();
    setPickedFont(chosen);
    setTextColor(color);
    emit fontPicked(chosen);
    return true;
}
