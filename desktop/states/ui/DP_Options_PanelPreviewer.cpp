/*
 * The page sets how the preview follows selected files and typed addresses. Its controls are made
 * through m_controls, each tied to a field of the copies, and three of them are kept because the
 * automatic box decides which of the other two can be used. That rule is stored in
 * m_controls.changed before LoadFromCopies runs, and m_bReady is set once the fill is done.
 */
#include "desktop/states/ui/DP_Options_PanelPreviewer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

bool CDP_Options_PanelPreviewer::OnInitDialog()
{
    auto *layout = new QVBoxLayout(this);
    auto *files = OptionGroup(QStringLiteral("Files selected in ListView"));
    auto *filesLayout = new QVBoxLayout(files);
    // Takes the address of a field in m_copies, as the calls below do, so the pointer must be
    // valid before this runs.
    m_automatic = m_controls.check(
        4706, QStringLiteral("View selected file in PreView window &automatically"), &m_copies->automatic);
    filesLayout->addWidget(m_automatic);
    auto *delay = new QFormLayout;
    m_delay = m_controls.spin(4705, 0, 10000, &m_copies->delay);
    delay->addRow(QStringLiteral("&Delay in ms:"), m_delay);
    filesLayout->addLayout(delay);
    m_onlySelected = m_controls.check(
        4710, QStringLiteral("View file only if PreView window is &selected"), &m_copies->onlySelected);
    filesLayout->addWidget(m_onlySelected);
    QComboBox *clear = m_controls.combo(4704,
        { QStringLiteral("Always"), QStringLiteral("Never"),
            QStringLiteral("Only if no Web site content is shown in PreView window") },
        &m_copies->clearMode);
    auto *clearLabel = new QLabel(QStringLiteral("&Clear PreView when file is de-selected in ListView"));
    // The label is a widget of its own in a box layout, so its buddy is set by hand; without it
    // the marked letter would not lead to the combo box.
    clearLabel->setBuddy(clear);
    filesLayout->addWidget(clearLabel);
    filesLayout->addWidget(clear);
    filesLayout->addWidget(m_controls.check(
        4712, QStringLiteral("&Keep file open in Viewer when Window is hidden"), &m_copies->keepOpen));
    layout->addWidget(files);
    auto *addresses = OptionGroup(QStringLiteral("Addresses typed into the address bar"));
    auto *addressLayout = new QVBoxLayout(addresses);
    // The three buttons share the field asBrowser and differ in the number passed: 0, 1 or 2.
    // These numbers are the stored setting, so they must stay with their texts.
    addressLayout->addWidget(m_controls.radio(4701, QStringLiteral("&Never"), 0, &m_copies->asBrowser));
    addressLayout->addWidget(m_controls.radio(
        4702, QStringLiteral("&Only if PreView window is selected"), 1, &m_copies->asBrowser));
    addressLayout->addWidget(m_controls.radio(4703,
        QStringLiteral("If &PreView is selected, or a browser is not open in ListView"), 2,
        &m_copies->asBrowser));
    layout->addWidget(addresses);
    layout->addStretch(1);
    // The delay counts only with the automatic preview, which makes the
    // selected-window rule moot.
    m_controls.changed = [this] {
        // The two follow the box in opposite ways: checked, the delay can be edited and the
        // selected-window box cannot. Disabling leaves their values as they are.
        m_delay->setEnabled(m_automatic->isChecked());
        m_onlySelected->setEnabled(!m_automatic->isChecked());
    };
    AddIdToolTips(this, { 4710, 4705, 4706, 4701, 4702, 4703, 4704, 4712 });
    LoadFromCopies();
    m_bReady = true;
    return true;
}
