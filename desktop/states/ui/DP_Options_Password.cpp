/*
 * The page edits whether the desktop file has a password, along with the password and its
 * confirmation. Changes go straight into the copies and are reported with OnDataChanged, while
 * m_filling silences the handlers during LoadFromCopies. The protect box alone decides whether the
 * two edits can be used.
 */
#include "desktop/states/ui/DP_Options_Password.h"

#include "desktop/controls/password/CtrlPasswordEdit.h"
#include "platform/ui/ControlId.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

CDP_Options_Password::CDP_Options_Password(CZRO_PasswordOptions::Copies *copies)
    : CCtrlTab2DDlgPage(templateId, nullptr, true)
    , m_copies(copies)
{
}

bool CDP_Options_Password::OnInitDialog()
{
    auto *layout = new QVBoxLayout(this);
    auto *group = new QGroupBox(QStringLiteral("Password Protection"));
    auto *form = new QFormLayout(group);
    m_protect = new QCheckBox(QStringLiteral("&Protect Desktop file with password"));
    pf::ui::setControlId(m_protect, IDC_PROTECT);
    form->addRow(m_protect);
    m_password = new CCtrlPasswordEdit;
    pf::ui::setControlId(m_password, IDC_PASSWORD);
    m_confirm = new CCtrlPasswordEdit;
    pf::ui::setControlId(m_confirm, IDC_CONFIRM);
    form->addRow(QStringLiteral("&Enter Password:"), m_password);
    form->addRow(QStringLiteral("&Confirm Password:"), m_confirm);
    auto *note = new QLabel(QStringLiteral(
        "NOTE:\tPassword length: 5 - 20 characters\n\t(Remember that passwords are case-sensitive.)"));
    pf::ui::setControlId(note, IDC_NOTE);
    form->addRow(note);
    layout->addWidget(group);
    layout->addStretch(1);
    connect(m_protect, &QCheckBox::toggled, this, [this](bool on) {
        if (m_filling || !m_copies)
            return;
        m_copies->protect = on;
        enable();
        OnDataChanged(0);
    });
    // Shared by both edits, so it stores both texts whichever was typed in. They are stored as
    // they stand, even while they differ partway through typing.
    const auto typed = [this] {
        if (m_filling || !m_copies)
            return;
        m_copies->password = m_password->password();
        m_copies->confirmation = m_confirm->password();
        OnDataChanged(0);
    };
    connect(m_password, &QLineEdit::textEdited, this, typed);
    connect(m_confirm, &QLineEdit::textEdited, this, typed);
    LoadFromCopies();
    m_bReady = true;
    return true;
}

// Reads the box and not the copies, so the box must have its new state before the call.
void CDP_Options_Password::enable()
{
    // Switched off, the typed texts wait: on again, they are back.
    m_password->setEnabled(m_protect->isChecked());
    m_confirm->setEnabled(m_protect->isChecked());
}

void CDP_Options_Password::LoadFromCopies()
{
    // The box is null until OnInitDialog has run, which then does the first load itself.
    if (!m_copies || !m_protect)
        return;
    const bool ready = m_bReady;
    m_bReady = false;
    // Keeps a signal raised while the first edit is set from storing the second edit's old text
    // over the confirmation still to be loaded.
    m_filling = true;
    m_protect->setChecked(m_copies->protect);
    m_password->SetPassword(m_copies->password);
    m_confirm->SetPassword(m_copies->confirmation);
    // Called directly because the toggled handler returns early during a fill, and toggled does
    // not come at all when the box keeps its state.
    enable();
    m_filling = false;
    m_bChanged = false;
    m_bReady = ready;
}
