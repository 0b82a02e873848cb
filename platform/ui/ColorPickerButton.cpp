/*
 * A push button that opens a menu holding a default button, a grid of palette colours and a button
 * for a custom colour. Every choice ends in setColor or chooseDefault, which update the current
 * colour, record whether it stands for the default, and emit colorChanged. The menu is built on
 * first use and then kept.
 */
#include "platform/ui/ColorPickerButton.h"

#include "platform/ui/ModalResponder.h"

#include <QColorDialog>
#include <QGridLayout>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace pf::ui {

namespace {
// The kit's palette of 40, row by row.
const unsigned kPalette[40] = { 0x000000, 0x993300, 0x333300, 0x003300, 0x003366, 0x000080, 0x333399,
    0x333333, 0x800000, 0xFF6600, 0x808000, 0x008000, 0x008080, 0x0000FF, 0x666699, 0x808080, 0xFF0000,
    0xFF9900, 0x99CC00, 0x339966, 0x33CCCC, 0x3366FF, 0x800080, 0x969696, 0xFF00FF, 0xFFCC00, 0xFFFF00,
    0x00FF00, 0x00FFFF, 0x00CCFF, 0x993366, 0xC0C0C0, 0xFF99CC, 0xFFCC99, 0xFFFF99, 0xCCFFCC, 0xCCFFFF,
    0x99CCFF, 0xCC99FF, 0xFFFFFF };
} // namespace

// At least one row is kept because popup() divides by the row count. At most 40 colours are taken,
// the size of the palette.
ColorPickerButton::ColorPickerButton(QWidget *parent, int colors, int rows, QColor defaultColor,
    QSize buttonSize, const QString &defaultText, const QString &customText)
    : QPushButton(parent)
    , m_rows(std::max(1, rows))
    , m_default(defaultColor)
    , m_buttonSize(buttonSize)
    , m_defaultText(defaultText)
    , m_customText(customText)
{
    for (int i = 0; i < std::min(colors, 40); ++i)
        m_colors.append(QColor::fromRgb(kPalette[i]));
    connect(this, &QPushButton::clicked, this, &ColorPickerButton::showPopup);
}

void ColorPickerButton::setColor(const QColor &c)
{
    // Picking the same colour explicitly after the default was chosen still goes through, since
    // the choice no longer follows later changes of the default.
    if (c == m_color && !m_defaultChosen)
        return;
    m_color = c;
    m_defaultChosen = false;
    update();
    emit colorChanged(c);
}

void ColorPickerButton::setDefault(const QColor &color, const QString &text)
{
    m_default = color;
    m_defaultText = text;
    // A menu that already exists needs its button relabelled; one built later reads m_defaultText
    // itself.
    if (m_popup)
        if (auto *def = m_popup->findChild<QToolButton *>(QStringLiteral("default")))
            def->setText(text);
    // While the default is the current choice the shown colour follows it, but colorChanged is not
    // emitted.
    if (m_defaultChosen) {
        m_color = color;
        update();
    }
}

void ColorPickerButton::chooseDefault()
{
    if (m_defaultChosen && m_color == m_default)
        return;
    m_color = m_default;
    m_defaultChosen = true;
    update();
    emit colorChanged(m_color);
}

QMenu *ColorPickerButton::popup()
{
    if (m_popup)
        return m_popup;
    m_popup = new QMenu(this);
    auto *panel = new QWidget;
    auto *box = new QVBoxLayout(panel);
    box->setContentsMargins(4, 4, 4, 4);
    auto *def = new QToolButton;
    def->setObjectName(QStringLiteral("default"));
    def->setText(m_defaultText);
    def->setToolButtonStyle(Qt::ToolButtonTextOnly);
    def->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(def, &QToolButton::clicked, this, [this] {
        chooseDefault();
        // Clicks on widgets embedded through a QWidgetAction do not close the menu, so each
        // handler closes it.
        m_popup->close();
    });
    box->addWidget(def);
    auto *grid = new QGridLayout;
    grid->setSpacing(2);
    // Rounds up so the colours fit in the rows: 40 colours in 5 rows give 8 per row, 10 in 3 rows
    // give 4. With no colours this is 0, but the loop dividing by it never runs.
    const int perRow = (int(m_colors.size()) + m_rows - 1) / m_rows;
    for (int i = 0; i < m_colors.size(); ++i) {
        auto *b = new QToolButton;
        b->setObjectName(QStringLiteral("color%1").arg(i));
        b->setFixedSize(m_buttonSize);
        b->setStyleSheet(
            QStringLiteral("background-color: %1; border: 1px solid gray;").arg(m_colors[i].name()));
        b->setToolTip(m_colors[i].name());
        const QColor c = m_colors[i];
        connect(b, &QToolButton::clicked, this, [this, c] {
            setColor(c);
            m_popup->close();
        });
        // With 8 per row, colour 17 lands in row 2, column 1, both counted from 0.
        grid->addWidget(b, i / perRow, i % perRow);
    }
    box->addLayout(grid);
    auto *custom = new QToolButton;
    custom->setObjectName(QStringLiteral("custom"));
    custom->setText(m_customText);
    custom->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(custom, &QToolButton::clicked, this, [this] {
        // The menu goes away before the modal dialog starts.
        m_popup->close();
        // QColorDialog::getColor's dialog, run through the door.
        QColorDialog dialog(this);
        dialog.setCurrentColor(m_color.isValid() ? m_color : Qt::white);
        execModal(&dialog);
        // Invalid when the dialog was cancelled, in which case the current colour stays.
        const QColor c = dialog.selectedColor();
        if (c.isValid())
            setColor(c);
    });
    box->addWidget(custom);
    auto *action = new QWidgetAction(m_popup);
    // The action takes ownership of the panel, which was created without a parent.
    action->setDefaultWidget(panel);
    m_popup->addAction(action);
    return m_popup;
}

void ColorPickerButton::showPopup()
{
    // The point (0, height()) is the button's lower left corner, so the menu opens just below it.
    popup()->popup(mapToGlobal(QPoint(0, height())));
}

} // namespace pf::ui
