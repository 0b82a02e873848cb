/*
 * Builds two settings pages that edit value copies handed in by their owner. On the splitter page
 * a control change goes through takeMembers into the copies, then showOnSample pushes the copies
 * into a live sample splitter. The caption font takes its own path: the chooser's answer goes
 * straight into the copies. LoadFromCopies runs the other way, from copies to members, sample and
 * controls, and needs the sample built first. The switching page has no members in between,
 * because its controls are bound directly to the fields of its copies.
 */
#include "desktop/states/ui/DP_Options_Splitter.h"

#include "desktop/controls/CtrlSplitter.h"
#include "platform/ui/ControlId.h"
#include "platform/ui/font/LogFontQt.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/Options.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTextEdit>
#include <QVBoxLayout>

// ---- the splitter page

CDP_Options_Splitter::CDP_Options_Splitter(SplitterValues *copies, FontChooser chooser)
    : CCtrlTab2DDlgPage(templateId, nullptr, true)
    , m_copies(copies)
    , m_chooser(std::move(chooser))
{
}

// Builds the controls, then the sample, and loads the copies last, because LoadFromCopies returns
// early while there is no sample. m_bReady is set once the controls hold their first values.
bool CDP_Options_Splitter::OnInitDialog()
{
    auto *layout = new QHBoxLayout(this);
    auto *controls = new QVBoxLayout;
    auto *general = OptionGroup(QStringLiteral(" Splitter "));
    auto *form = new QFormLayout(general);
    form->addRow(QStringLiteral("Border &3D effect:"),
        m_controls.combo(4381,
            { QStringLiteral("[None]"), QStringLiteral("Lowered"), QStringLiteral("Raised ") }, &m_border));
    // The control shows the bar size without its fixed share of 4, so 1 to 10 here stands for a
    // stored barWidth of 5 to 14.
    form->addRow(QStringLiteral("&Bar size:"), m_controls.spin(4382, 1, 10, &m_barSize));
    form->addRow(QStringLiteral("View &margin:"), m_controls.spin(4383, 0, 10, &m_margin));
    controls->addWidget(general);
    auto *positions = OptionGroup(QStringLiteral(" Default Splitter Position "));
    auto *positionForm = new QFormLayout(positions);
    positionForm->addRow(QStringLiteral("&Horizontal in %:"), m_controls.spin(4384, 1, 99, &m_percentX));
    positionForm->addRow(QStringLiteral("&Vertical in %:"), m_controls.spin(4385, 1, 99, &m_percentY));
    controls->addWidget(positions);
    auto *caption = OptionGroup(QStringLiteral("Caption Settings"));
    auto *captionLayout = new QVBoxLayout(caption);
    captionLayout->addWidget(
        m_controls.check(IDC_CAPTION_ICONS, QStringLiteral("&Show icons in Caption"), &m_icons));
    auto *fontRow = new QHBoxLayout;
    auto *fontButton = new QPushButton(QStringLiteral("Default Caption &Font..."));
    pf::ui::setControlId(fontButton, IDC_FONT);
    m_fontName = new QLabel;
    pf::ui::setControlId(m_fontName, IDC_FONT_NAME);
    fontRow->addWidget(fontButton);
    fontRow->addWidget(m_fontName, 1);
    captionLayout->addLayout(fontRow);
    controls->addWidget(caption);
    controls->addStretch(1);
    layout->addLayout(controls);

    // The sample: three panes as the desktop shows its views.
    m_sample = new CCtrlSplitter(this);
    m_sample->AllowFloat = 0;
    m_sample->AllowPaneDrag = 0;
    m_sample->StatusBandHeight = 0;
    m_sample->KeepProportions = 0;
    m_sample->SetCaptionButtons(false, true, false, false);
    m_sample->setMinimumSize(240, 200);
    const QString title = pf::StringTable::text(IDS_VIEW_SAMPLE);
    // Row and column of each pane: two side by side in the first row and one at the start of the
    // second, which gives the sample both a vertical and a horizontal bar.
    const std::pair<int, int> cells[] = { { 0, 0 }, { 0, 1 }, { 1, 0 } };
    for (const auto &[row, column] : cells) {
        auto *pane = new QTextEdit;
        pane->setReadOnly(true);
        pane->setWindowTitle(title);
        // Both roles are set to white, so the empty panes look the same whatever palette the
        // application uses.
        QPalette p = pane->palette();
        p.setColor(QPalette::Base, Qt::white);
        p.setColor(QPalette::Window, Qt::white);
        pane->setPalette(p);
        // A refused pane has no parent yet and is deleted here. Returning false leaves m_bReady
        // unset and the copies unloaded.
        if (!m_sample->AddPane(row, column, pane)) {
            delete pane;
            return false;
        }
    }
    layout->addWidget(m_sample, 1);

    // The order matters: the sample is drawn from the copies, so the members have to reach the
    // copies first.
    m_controls.changed = [this] {
        takeMembers();
        showOnSample();
    };
    // The chooser starts from the font the sample really shows, which also works while the copies
    // hold no caption font of their own. An empty answer or an equal font leaves the copies alone
    // and reports no change.
    connect(fontButton, &QPushButton::clicked, this, [this] {
        if (!m_copies || !m_chooser)
            return;
        const pf::ui::LogFont current = m_sample->captionLogFont();
        const std::optional<pf::ui::LogFont> chosen = m_chooser(current);
        // The same font again changes nothing.
        if (!chosen || *chosen == current)
            return;
        m_copies->captionFont = *chosen;
        // refreshFont reads the font back from the sample, so the sample has to be updated before
        // the label.
        showOnSample();
        refreshFont();
        OnDataChanged(0);
    });
    LoadFromCopies();
    AddIdToolTips(this, { 4381, 4382, 4383, 4384, 4385, IDC_CAPTION_ICONS, IDC_FONT, IDC_FONT_NAME });
    m_bReady = true;
    return true;
}

// Carries the members into the copies. A bar size of 0 or less, or a percentage outside 0 to 100,
// leaves the stored value as it was; the remaining members are copied unchecked.
void CDP_Options_Splitter::takeMembers()
{
    if (!m_copies)
        return;
    // Adds back the 4 that LoadFromCopies takes off: a bar size of 6 is stored as 10 and loads as
    // 6 again.
    if (m_barSize > 0)
        m_copies->barWidth = m_barSize + 4;
    m_copies->margin = m_margin;
    m_copies->border = m_border;
    m_copies->captionIcons = m_icons;
    if (m_percentX >= 0 && m_percentX <= 100)
        m_copies->percentX = m_percentX;
    if (m_percentY >= 0 && m_percentY <= 100)
        m_copies->percentY = m_percentY;
}

// Applies every shown setting at once, so callers need not know which one changed. It reads the
// copies and leaves them untouched.
void CDP_Options_Splitter::showOnSample()
{
    if (!m_sample || !m_copies)
        return;
    const SplitterValues &v = *m_copies;
    m_sample->BarWidth = m_sample->BarHeight = v.barWidth;
    m_sample->MarginX = m_sample->MarginY = v.margin;
    m_sample->FrameStyle = v.border;
    m_sample->CaptionHeightFromFont = v.captionHeightFromFont;
    m_sample->FixedCaptionHeight = v.fixedCaptionHeight;
    m_sample->PercentX = pf::u16(v.percentX);
    m_sample->PercentY = pf::u16(v.percentY);
    // Compared before the assignments below; afterwards the sample and the copies would agree and
    // a caption change would go unnoticed.
    const bool captions = m_sample->CaptionIcons != v.captionIcons || m_sample->CaptionFont != v.captionFont;
    m_sample->CaptionIcons = v.captionIcons;
    // The font is optional: with none in the copies, a null pointer is passed in place of a font.
    if (m_sample->CaptionFont != v.captionFont)
        m_sample->SetCaptionFont(v.captionFont ? &*v.captionFont : nullptr);
    m_sample->UpdateLayout();
    m_sample->InitBarPositions();
    m_sample->RecalcLayout();
    if (captions)
        m_sample->Refresh();
    m_sample->update();
}

// Shows family and size, written in the font itself. The font comes from the sample, so
// showOnSample has to run first.
void CDP_Options_Splitter::refreshFont()
{
    if (!m_fontName || !m_sample)
        return;
    const QFont font = pf::ui::fontFromLogFont(m_sample->captionLogFont());
    // Qt reports a point size of -1 for a font sized in pixels. A font of 9 points ends in ", 9",
    // one of 12 pixels in ", 12 px".
    const QString size = font.pointSize() > 0 ? QString::number(font.pointSize())
                                              : QStringLiteral("%1 px").arg(font.pixelSize());
    m_fontName->setText(QStringLiteral("%1, %2").arg(font.family(), size));
    m_fontName->setFont(font);
}

// Can be called before the page is built, when it does nothing; OnInitDialog calls it again at its
// end. The members are filled before m_controls.load(), since the controls are bound to them.
void CDP_Options_Splitter::LoadFromCopies()
{
    if (!m_copies || !m_sample)
        return;
    m_barSize = m_copies->barWidth - 4;
    m_margin = m_copies->margin;
    m_border = m_copies->border;
    m_icons = m_copies->captionIcons;
    m_percentX = m_copies->percentX;
    m_percentY = m_copies->percentY;
    showOnSample();
    m_controls.load();
    refreshFont();
}

// ---- the switching page

bool CDP_Options_Switching::OnInitDialog()
{
    // The calls below take the addresses of fields in the copies, so the page needs its copies by
    // now and they have to outlive the controls.
    auto *layout = new QVBoxLayout(this);
    auto *tabs = OptionGroup(QStringLiteral("Switching between Drawers && Sections"));
    auto *tabsForm = new QFormLayout(tabs);
    tabsForm->addRow(QStringLiteral("Delay in milliseconds, during mouseover:"),
        m_controls.spin(4421, 10, 10000, &m_copies->tabDelay));
    layout->addWidget(tabs);
    auto *trees = OptionGroup(QStringLiteral("Expanding/Collapsing Trees"));
    auto *treesLayout = new QVBoxLayout(trees);
    auto *treeForm = new QFormLayout;
    treeForm->addRow(QStringLiteral("Delay in milliseconds, during mouseover:"),
        m_controls.spin(4422, 10, 10000, &m_copies->treeDelay));
    treesLayout->addLayout(treeForm);
    treesLayout->addWidget(
        m_controls.check(4423, QStringLiteral("On expanded/collapsed &button"), &m_copies->onButton));
    treesLayout->addWidget(m_controls.check(4424, QStringLiteral("On Folder &Icon"), &m_copies->onIcon));
    treesLayout->addWidget(m_controls.check(4425, QStringLiteral("On Folder &Label"), &m_copies->onLabel));
    layout->addWidget(trees);
    auto *drops = OptionGroup(QStringLiteral("Dropping"));
    auto *dropsLayout = new QVBoxLayout(drops);
    // Both radio buttons are bound to the same field: this one stands for 0, the next for 1.
    dropsLayout->addWidget(
        m_controls.radio(4429, QStringLiteral("Drop new Section at the &beginning of Section list in Drawer"),
            0, &m_copies->dropPosition));
    dropsLayout->addWidget(
        m_controls.radio(4430, QStringLiteral("Drop new Section at the &end of Section list in Drawer"), 1,
            &m_copies->dropPosition));
    layout->addWidget(drops);
    layout->addStretch(1);
    LoadFromCopies();
    AddIdToolTips(this, { 4421, 4422, 4423, 4424, 4425, 4429, 4430 });
    m_bReady = true;
    return true;
}
