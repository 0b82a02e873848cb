#pragma once
// The font picker button of the second kit: a button that shows the chosen
// font's face and size, opens the font dialog when clicked, and keeps a text
// colour; an optional sample static (the buddy) shows the font in that
// colour. Subclasses change the dialog by overriding ChooseFont.
//
// The dialog runs through execModal, so tests can answer it.

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

class QFontDialog;

namespace pf::ui {

class FontPickerButton : public QPushButton
{
    Q_OBJECT
public:
    explicit FontPickerButton(QWidget *parent = nullptr);

    QFont pickedFont() const { return m_font; }
    void setPickedFont(const QFont &font);
    bool hasPickedFont() const { return m_hasFont; }
    QColor textColor() const { return m_textColor; }
    void setTextColor(const QColor &color);
    // The sample static that shows the font (not owned).
    void setBuddy(QLabel *buddy);
    QLabel *buddy() const { return m_buddy.data(); }
    // The button keeps `caption` and the buddy shows the face and size, in
    // the font; an empty caption puts the face and size back on the button.
    void setCaption(const QString &caption);

    // Opens the font dialog; answers whether a font was chosen.
    virtual bool ChooseFont();

signals:
    void fontPicked(const QFont &font);

protected:
    // The dialog the kit shows, set up from the current font; the caller
    // owns it.
    virtual QFontDialog *makeFontDialog();
    void updateSample();

private:
    QFont m_font;
    bool m_hasFont = false;
    QColor m_textColor = Qt::black;
    QPointer<QLabel> m_buddy;
    QString m_caption;
};

} // namespace pf::ui
