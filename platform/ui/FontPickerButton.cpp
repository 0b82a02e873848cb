/*
 * Keeps a picked font, a text colour and a caption, and shows them on the button and its buddy
 * label. Each setter stores its value and calls updateSample, which rebuilds both displays from
 * the stored state. A click reaches ChooseFont, which takes the dialog's font through
 * setPickedFont and then emits fontPicked; setting a font from code emits nothing.
 */
#include "platform/ui/FontPickerButton.h"

#include "platform/ui/ModalResponder.h"

#include <QFontDialog>
#include <QFontInfo>
#include <QLabel>

#include <memory>

namespace pf::ui {

FontPickerButton::FontPickerButton(QWidget *parent)
    : QPushButton(parent)
{
    connect(this, &QPushButton::clicked, this, [this] { ChooseFont(); });
    updateSample();
}

void FontPickerButton::setPickedFont(const QFont &font)
{
    m_font = font;
    m_hasFont = true;
    updateSample();
}

void FontPickerButton::setTextColor(const QColor &color)
{
    m_textColor = color;
    updateSample();
}

void FontPickerButton::setCaption(const QString &caption)
{
    m_caption = caption;
    updateSample();
}

void FontPickerButton::setBuddy(QLabel *buddy)
{
    m_buddy = buddy;
    updateSample();
}

QFontDialog *FontPickerButton::makeFontDialog()
{
    auto *dialog = new QFontDialog(m_hasFont ? m_font : font(), window());
    dialog->setOption(QFontDialog::DontUseNativeDialog);
    return dialog;
}

bool FontPickerButton::ChooseFont()
{
    std::unique_ptr<QFontDialog> dialog(makeFontDialog());
    if (!dialog || execModal(dialog.get()) != QDialog::Accepted)
        return false;
    setPickedFont(dialog->selectedFont());
    emit fontPicked(m_font);
    return true;
}

void FontPickerButton::updateSample()
{
    const QFont f = m_hasFont ? m_font : font();
    // pointSize is -1 for a font sized in pixels, so the pixel size is shown instead.
    const int size = f.pointSize() > 0 ? f.pointSize() : f.pixelSize();
    const QString description = QStringLiteral("%1, %2").arg(QFontInfo(f).family()).arg(size);
    // A caption needs a buddy to carry the description; without one the button keeps showing face
    // and size, such as "Arial, 12".
    const bool onBuddy = m_buddy && !m_caption.isEmpty();
    setText(onBuddy ? m_caption : description);
    if (m_buddy) {
        if (onBuddy)
            m_buddy->setText(description);
        m_buddy->setFont(f);
        QPalette pal = m_buddy->palette();
        pal.setColor(QPalette::WindowText, m_textColor);
        m_buddy->setPalette(pal);
        m_buddy->update();
    }
}

} // namespace pf::ui
