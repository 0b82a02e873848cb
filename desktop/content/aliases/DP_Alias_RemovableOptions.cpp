/*
 * Builds the options page and moves values between its three controls and the public members.
 * UpdateControls pushes the members into the controls, readControls pulls them back, and the
 * signal handlers report a user's change through OnDataChanged. The members can be set before the
 * controls exist, since OnInitDialog shows them once everything is built.
 */
#include "desktop/content/aliases/DP_Alias_RemovableOptions.h"

#include "platform/ui/ControlId.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

CDP_Alias_RemovableOptions::CDP_Alias_RemovableOptions(QWidget *parent)
    : CCtrlTab2DDlgPage(IDD, parent)
{
}

bool CDP_Alias_RemovableOptions::OnInitDialog()
{
    if (!CCtrlTab2DDlgPage::OnInitDialog())
        return false;
    auto *layout = new QVBoxLayout(this);
    auto *startup = new QLabel(QStringLiteral("Startup"), this);
    pf::ui::setControlId(startup, IDC_STARTUP);
    layout->addWidget(startup);
    m_search = new QCheckBox(QStringLiteral("Search for new removable media at startup time"), this);
    pf::ui::setControlId(m_search, IDC_SEARCH);
    layout->addWidget(m_search);
    auto *notify = new QLabel(QStringLiteral("Removable Media Notification"), this);
    pf::ui::setControlId(notify, IDC_NOTIFY);
    layout->addSpacing(8);
    layout->addWidget(notify);
    auto *text = new QLabel(
        QStringLiteral("If Velunor Desktop finds a new Media item in an added drive, or a media item that "
                       "is not associated with an existing removable Media label, you can select the "
                       "action to be performed by Velunor Desktop."),
        this);
    pf::ui::setControlId(text, IDC_TEXT);
    text->setWordWrap(true);
    layout->addWidget(text);
    auto *form = new QFormLayout;
    // Both combos share this list, and the stored value is the position in it, so reordering the
    // entries would change the meaning of saved numbers. For example, 2 selects the automatic add.
    const QStringList items = { QStringLiteral("Ignore Event"),
        QStringLiteral("Display \"Add New Media\" dialog"), QStringLiteral("Add new media automatically") };
    m_added = new QComboBox(this);
    pf::ui::setControlId(m_added, IDC_ADDED);
    m_added->addItems(items);
    form->addRow(QStringLiteral("Added Drive:"), m_added);
    m_inserted = new QComboBox(this);
    pf::ui::setControlId(m_inserted, IDC_INSERTED);
    m_inserted->addItems(items);
    form->addRow(QStringLiteral("Inserted Media:"), m_inserted);
    layout->addLayout(form);
    layout->addStretch(1);

    AddToolTip(m_search, IDC_SEARCH);
    AddToolTip(m_added, IDC_ADDED);
    AddToolTip(m_inserted, IDC_INSERTED);
    // Shows values that were assigned before the page was created. The signals connected below
    // fire on user action only, so setting the controls from code reports no change.
    UpdateControls();
    connect(m_search, &QCheckBox::clicked, this, [this] {
        readControls();
        OnDataChanged();
    });
    // The activated signal also fires when the current entry is picked again, so the member's old
    // value is taken before readControls overwrites it. Going from 0 to 2 reports a change, 2 to 2
    // does not.
    for (QComboBox *combo : { m_added, m_inserted })
        connect(combo, &QComboBox::activated, this, [this, combo] {
            const int before = combo == m_added ? m_nAdded : m_nInserted;
            readControls();
            if ((combo == m_added ? m_nAdded : m_nInserted) != before)
                OnDataChanged();
        });
    m_bReady = true;
    return true;
}

void CDP_Alias_RemovableOptions::readControls()
{
    // m_search stands for all three controls, as they are created together in OnInitDialog. Before
    // that, the members keep their values.
    if (!m_search)
        return;
    m_bSearch = m_search->isChecked();
    m_nAdded = m_added->currentIndex();
    m_nInserted = m_inserted->currentIndex();
}

void CDP_Alias_RemovableOptions::UpdateControls()
{
    if (!m_search)
        return;
    m_search->setChecked(m_bSearch);
    // An index of -1, the members' initial value, leaves the combo with nothing selected.
    m_added->setCurrentIndex(m_nAdded);
    m_inserted->setCurrentIndex(m_nInserted);
}
