/*
 * Lets the user pick a list background colour for seven archive types and what a double click
 * inside an archive does, then stores both. The settings are read into members, the controls are
 * built from those, and a user's choice goes back into the members and marks the page changed.
 * Applying writes the settings first and then recolours the open views. One index ties a row of
 * the table to its colour and its picker.
 */
#include "archive/shell/ui/PP_ArchiveViewProperty.h"

#include "archive/shell/ArchiveSettings.h"
#include "archive/shell/ui/ArchiveShellView.h"
#include "platform/ui/ColorPickerButton.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/ArchiveShell.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QRadioButton>

using namespace pf;
using pf::loadString;

namespace {

// Asked of the palette on every call, so a changed palette counts from the next call on.
QColor windowColour()
{
    return QApplication::palette().color(QPalette::Base);
}

// Red sits in the lowest byte and blue in the third: 0xC08040 gives red 0x40, green 0x80 and blue
// 0xC0.
QColor fromColorRef(i32 c)
{
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

// The picker shows its colour as a swatch beside its text.
void showSwatch(ui::ColorPickerButton *picker)
{
    QPixmap swatch(28, 14);
    swatch.fill(picker->color().isValid() ? picker->color() : windowColour());
    QPainter p(&swatch);
    p.setPen(QColor(0x80, 0x80, 0x80));
    // An outline drawn with a thin pen reaches one pixel past the rectangle's size, so 28 by 14 is
    // cut to 27 by 13 to keep the right and bottom edges inside the pixmap.
    p.drawRect(swatch.rect().adjusted(0, 0, -1, -1));
    p.end();
    picker->setIconSize(swatch.size());
    picker->setIcon(QIcon(swatch));
}

// The reverse of fromColorRef. Alpha is dropped, so the result lies between 0 and 0xFFFFFF and
// cannot be mistaken for -1.
i32 toColorRef(const QColor &c)
{
    return i32(u32(c.red()) | (u32(c.green()) << 8) | (u32(c.blue()) << 16));
}

} // namespace

const std::array<CPP_ArchiveViewProperty::ColourRow, 7> &CPP_ArchiveViewProperty::colourRows()
{
    static const std::array<ColourRow, 7> rows { {
        { 5049, "&ZIP", 1 },
        { 5050, "&ARJ", 2 },
        { 5051, "&RAR", 4 },
        { 5052, "&TAR", 8 },
        { 5056, "&JAR", 64 },
        { 5057, "&EAR", 128 },
        { 5058, "&WAR", 256 },
    } };
    return rows;
}

CPP_ArchiveViewProperty::CPP_ArchiveViewProperty(bool selfDelete)
    : CArchivePage(loadString(IDS_PAGE_VIEW))
{
    setObjectName(QStringLiteral("226"));
    // Without a sheet to own it, the page goes when it is closed.
    if (selfDelete)
        setAttribute(Qt::WA_DeleteOnClose);
}

void CPP_ArchiveViewProperty::OnInitDialog()
{
    const auto &rows = colourRows();
    {
        CArchiveSettings s;
        for (size_t i = 0; i < rows.size(); ++i)
            m_colours[i] = s.GetBkColor(rows[i].type);
        m_nDoubleClick = s.GetPreviewOnDblClk() != 0 ? 1 : 0;
    }
    auto *grid = new QGridLayout(this);
    int row = 0;
    grid->addWidget(
        heading(5048, QStringLiteral("Archive File Background Color in Listview")), row++, 0, 1, 6);
    for (size_t i = 0; i < rows.size(); ++i) {
        auto *picker = new ui::ColorPickerButton(this, 40, 4, windowColour(), QSize(18, 18),
            loadString(IDS_COLOR_SYSTEM), loadString(IDS_COLOR_CUSTOM));
        picker->setObjectName(QString::number(rows[i].control));
        picker->setText(QLatin1String(rows[i].text));
        picker->setDefault(windowColour(), loadString(IDS_COLOR_SYSTEM));
        // The test below is unsigned so that it catches negative values too: -1 becomes
        // 0xFFFFFFFF, which is past 0xFFFFFF.
        const i32 c = m_colours[i];
        // -1 (or anything past 0xFFFFFF) shows the window colour.
        if (u32(c) > 0xFFFFFFu)
            picker->chooseDefault();
        else
            picker->setColor(fromColorRef(c));
        m_pickers[i] = picker;
        showSwatch(picker);
        picker->setMinimumWidth(90);
        // Four pickers go in a row: index 5, EAR, lands in the second row at column 2. The seven
        // fill the two rows that are skipped after the loop.
        grid->addWidget(picker, row + int(i / 4), 1 + int(i % 4));
        // Connected only after the stored colour is set, so that filling the page does not count
        // as a user's change.
        connect(picker, &ui::ColorPickerButton::colorChanged, this, [this, i, picker] {
            showSwatch(picker);
            OnColourChosen(int(i));
        });
    }
    row += 2;
    grid->addWidget(
        heading(5053, QStringLiteral("Default Action for Files within Archives")), row++, 0, 1, 6);
    m_extract = new QRadioButton(QStringLiteral("&Extract compressed file"), this);
    m_extract->setObjectName(QStringLiteral("5055"));
    m_open = new QRadioButton(QStringLiteral("&Open compressed file"), this);
    m_open->setObjectName(QStringLiteral("5054"));
    auto *group = new QButtonGroup(this);
    group->addButton(m_extract, 0);
    group->addButton(m_open, 1);
    (m_nDoubleClick ? m_open : m_extract)->setChecked(true);
    grid->addWidget(m_extract, row++, 1, 1, 4);
    grid->addWidget(m_open, row++, 1, 1, 4);
    for (QRadioButton *b : { m_extract, m_open })
        connect(b, &QRadioButton::clicked, this, [this] {
            // A click on the button that is already chosen gives the same index and leaves the
            // page unmodified.
            const int index = m_open->isChecked() ? 1 : 0;
            if (index != m_nDoubleClick) {
                m_nDoubleClick = index;
                m_bChanged = true;
                SetModified(true);
            }
        });
    grid->setColumnMinimumWidth(0, 12);
    // The room to spare goes right of the pickers, which stay alike.
    grid->setColumnStretch(5, 1);
    grid->setRowStretch(row, 1);
    addToolTips({ 5049, 5050, 5051, 5052, 5056, 5057, 5058, 5055, 5054 });
}

void CPP_ArchiveViewProperty::OnColourChosen(int index)
{
    ui::ColorPickerButton *picker = m_pickers[size_t(index)];
    if (!picker)
        return;
    const QColor chosen = picker->color();
    // The comparison is by value: with a white window, picking white by hand also gives -1, so
    // that type follows the window colour if it changes later.
    const i32 colour = (!chosen.isValid() || chosen.rgb() == windowColour().rgb()) ? -1 : toColorRef(chosen);
    if (colour == m_colours[size_t(index)])
        return;
    m_colours[size_t(index)] = colour;
    m_bChanged = true;
    SetModified(true);
}

bool CPP_ArchiveViewProperty::OnApply(bool closing)
{
    if (!m_bChanged)
        return CArchivePage::OnApply(closing);
    const auto &rows = colourRows();
    {
        CArchiveSettings s;
        s.SetPreviewOnDblClk(m_nDoubleClick == 1 ? 1 : 0);
        for (size_t i = 0; i < rows.size(); ++i)
            s.SetBkColor(rows[i].type, m_colours[i]);
        s.Save();
    }
    // All seven types are recoloured, including those whose colour did not change, because
    // m_bChanged covers the page as a whole.
    for (size_t i = 0; i < rows.size(); ++i)
        CArchiveShellView::RecolorArchiveViews(rows[i].type, m_colours[i]);
    m_bChanged = false;
    return CArchivePage::OnApply(closing);
}
