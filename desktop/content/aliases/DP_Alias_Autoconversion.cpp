/*
 * Shows three check boxes and keeps their state in three public flags, which are the page's real
 * data. The flags may be written before the controls exist; OnInitDialog builds the controls and
 * then shows the flags through UpdateControls. After that a click copies the boxes back into the
 * flags and reports the change with OnDataChanged.
 */
#include "desktop/content/aliases/DP_Alias_Autoconversion.h"

#include "platform/ui/ControlId.h"

#include <QCheckBox>
#include <QLabel>
#include <QVBoxLayout>

CDP_Alias_Autoconversion::CDP_Alias_Autoconversion(QWidget *parent)
    : CCtrlTab2DDlgPage(IDD, parent)
{
}

bool CDP_Alias_Autoconversion::OnInitDialog()
{
    if (!CCtrlTab2DDlgPage::OnInitDialog())
        return false;
    auto *layout = new QVBoxLayout(this);
    auto *caption = new QLabel(QStringLiteral("Auto conversion of Link Path"), this);
    pf::ui::setControlId(caption, IDC_CAPTION);
    layout->addWidget(caption);
    auto *text = new QLabel(
        QStringLiteral("New link can automatically be converted using Alias list. If part of the link path "
                       "(starting from the path begin) is in the Alias list, this part of the link path "
                       "will be replaced with the alias name. An Alias allows you to create and access a "
                       "link, independent of the actual location or path of the data on your disk."),
        this);
    pf::ui::setControlId(text, 3980);
    text->setWordWrap(true);
    layout->addWidget(text);
    auto *mark = new QLabel(
        QStringLiteral("Mark the Alias types which lists should be used by Link path auto conversion:"),
        this);
    pf::ui::setControlId(mark, 3982);
    mark->setWordWrap(true);
    layout->addWidget(mark);
    m_removable = new QCheckBox(QStringLiteral("&Removable Media Aliases"), this);
    pf::ui::setControlId(m_removable, IDC_REMOVABLE);
    m_predefined = new QCheckBox(QStringLiteral("&Predefined Aliases"), this);
    pf::ui::setControlId(m_predefined, IDC_PREDEFINED);
    m_user = new QCheckBox(QStringLiteral("&User defined Aliases"), this);
    pf::ui::setControlId(m_user, IDC_USER);
    for (QCheckBox *box : { m_removable, m_predefined, m_user }) {
        layout->addWidget(box);
        // clicked follows a user's action and not setChecked, so UpdateControls can set the boxes
        // without reporting a change. All three flags are copied whichever box was clicked.
        connect(box, &QCheckBox::clicked, this, [this] {
            m_bRemovable = m_removable->isChecked();
            m_bPredefined = m_predefined->isChecked();
            m_bUser = m_user->isChecked();
            OnDataChanged();
        });
    }
    layout->addStretch(1);
    AddToolTip(m_predefined, IDC_PREDEFINED);
    AddToolTip(m_removable, IDC_REMOVABLE);
    AddToolTip(m_user, IDC_USER);
    // Brings in flags that were written before the boxes existed.
    UpdateControls();
    m_bReady = true;
    return true;
}

void CDP_Alias_Autoconversion::UpdateControls()
{
    // OnInitDialog makes the three boxes together, so one null test stands for all of them. Until
    // then the call does nothing and the values wait in the flags.
    if (!m_removable)
        return;
    m_removable->setChecked(m_bRemovable);
    m_predefined->setChecked(m_bPredefined);
    m_user->setChecked(m_bUser);
}
