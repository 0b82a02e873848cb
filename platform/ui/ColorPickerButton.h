#pragma once
// The colour picker button of the second kit: a button that opens a popup
// of colour buttons (40 in 4 rows of 18 x 18 by default), a default-colour
// button and "Custom..." (the colour dialog). No colour chosen is an invalid
// QColor (the stored -1).

#include <QColor>
#include <QList>
#include <QPushButton>

class QMenu;

namespace pf::ui {

class ColorPickerButton : public QPushButton
{
    Q_OBJECT
public:
    explicit ColorPickerButton(QWidget *parent = nullptr, int colors = 40, int rows = 4,
        QColor defaultColor = {}, QSize buttonSize = QSize(18, 18),
        const QString &defaultText = QStringLiteral("Default"),
        const QString &customText = QStringLiteral("Custom..."));

    QColor color() const { return m_color; }
    // A colour of the popup or the custom dialog (no longer the default).
    void setColor(const QColor &c);
    // The default entry: its colour and text, whether it is the one shown,
    // and choosing it (the colour shown becomes the default's).
    void setDefault(const QColor &color, const QString &text);
    bool isDefaultChosen() const { return m_defaultChosen; }
    void chooseDefault();
    const QList<QColor> &colors() const { return m_colors; }
    int rows() const { return m_rows; }
    QSize colorButtonSize() const { return m_buttonSize; }
    // The popup (built on first use); its colour buttons are named "color<n>".
    QMenu *popup();
    void showPopup();

signals:
    void colorChanged(const QColor &color);

private:
    QList<QColor> m_colors;
    int m_rows;
    QColor m_default;
    QSize m_buttonSize;
    QString m_defaultText;
    QString m_customText;
    QColor m_color;
    bool m_defaultChosen = false;
    QMenu *m_popup = nullptr;
};

} // namespace pf::ui
