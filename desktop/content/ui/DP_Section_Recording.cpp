#include "desktop/content/ui/DP_Section_Recording.h"

#include "desktop/content/ZRO_Section.h"
#include "desktop/content/ZR_Link.h"
#include "desktop/content/ui/IRecordingAccess.h"
#include "desktop/controls/SmallPrompts.h"
#include "platform/ui/ControlId.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/ContentPages.h"
#include "strings/VrDesktop.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using pf::StringTable;

namespace {

IRecordingAccess *&theRecorder()
{
    static IRecordingAccess *recorder = nullptr;
    return recorder;
}

} // namespace

IRecordingAccess *recordingAccess()
{
    // Installed by the open desktop from its previewer's recorder service
    // (makeRecorderRecordingAccess).
    return theRecorder();
}

void setRecordingAccess(IRecordingAccess *recorder)
{
    theRecorder() = recorder;
}

CDP_Section_Recording::CDP_Section_Recording(CZRO_Section *section)
    : CCtrlTab2DDlgPage(templateId, nullptr, true)
    , m_section(section)
{
    if (CZR_Link *link = section->link())
        m_protected = link->recordingProtected();
}

bool CDP_Section_Recording::OnInitDialog()
{
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    auto *type = new QComboBox(this);
    pf::ui::setControlId(type, 6885);
    type->addItem(StringTable::text(IDS_RECORDING_TYPE));
    form->addRow(StringTable::text(IDS_RECORDING_TYPE_LABEL), type);
    m_start = new QLineEdit(this);
    pf::ui::setControlId(m_start, 6886);
    m_start->setReadOnly(true);
    form->addRow(StringTable::text(IDS_RECORDING_START_URL), m_start);
    m_mode = new QComboBox(this);
    pf::ui::setControlId(m_mode, 6891);
    m_mode->addItems(StringTable::text(IDS_RECORDING_MODES).split(QLatin1Char('|')));
    form->addRow(StringTable::text(IDS_RECORDING_MODE), m_mode);
    layout->addLayout(form);
    m_state = new QLabel(this);
    pf::ui::setControlId(m_state, 6883);
    layout->addWidget(m_state);
    auto *buttons = new QHBoxLayout;
    m_removeButton = new QPushButton(StringTable::text(IDS_RECORDING_REMOVE_PASSWORD), this);
    pf::ui::setControlId(m_removeButton, 6881);
    m_passwordButton = new QPushButton(this);
    pf::ui::setControlId(m_passwordButton, 6882);
    buttons->addWidget(m_removeButton);
    buttons->addWidget(m_passwordButton);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    auto *boxes = new QHBoxLayout;
    const int ids[3] = { 6888, 6889, 6890 };
    const int texts[3] = { IDS_LINK_AUTO_NAME, IDS_LINK_AUTO_CAPTION, IDS_LINK_AUTO_TOOLTIP };
    for (int i = 0; i < 3; ++i) {
        m_auto[i] = new QCheckBox(StringTable::text(texts[i]), this);
        pf::ui::setControlId(m_auto[i], ids[i]);
        boxes->addWidget(m_auto[i]);
        connect(m_auto[i], &QCheckBox::toggled, this, [this] {
            if (m_loading)
                return;
            m_section->setAutoFlags(m_auto[1]->isChecked(), m_auto[0]->isChecked(), m_auto[2]->isChecked());
            // Only the renames whose own flag is still set act.
            m_section->AutoRenameCaption(false);
            m_section->AutoRenameTooltip(false);
            m_section->AutoRenameName(false);
            OnDataChanged();
        });
    }
    boxes->addStretch(1);
    layout->addLayout(boxes);
    layout->addStretch(1);
    connect(m_passwordButton, &QPushButton::clicked, this, [this] { setPassword(); });
    connect(m_removeButton, &QPushButton::clicked, this, [this] { removePassword(); });
    connect(m_mode, &QComboBox::activated, this, [this] {
        if (!m_loading)
            OnDataChanged();
    });
    Refresh();
    m_bReady = true;
    return true;
}

int CDP_Section_Recording::recordedModeIndex() const
{
    CZR_Link *link = m_section->link();
    IRecordingAccess *recorder = recordingAccess();
    const std::optional<int> mode
        = link && recorder ? recorder->GetRecordingMode(link->recording()) : std::optional<int>();
    return mode && *mode == IRecordingAccess::Silent ? 1 : 0;
}

void CDP_Section_Recording::Refresh()
{
    CZR_Link *link = m_section->link();
    m_protected = link && link->recordingProtected();
    m_newPassword.clear();
    m_remove = false;
    if (!m_start)
        return;
    m_loading = true;
    m_start->setText(link ? link->GetAddressOrPath() : QString());
    m_mode->setCurrentIndex(recordedModeIndex());
    m_auto[0]->setChecked(m_section->autoName());
    m_auto[1]->setChecked(m_section->autoCaption());
    m_auto[2]->setChecked(m_section->autoTooltip());
    m_loading = false;
    showState();
}

bool CDP_Section_Recording::encrypted() const
{
    return (m_protected && !m_remove) || !m_newPassword.isEmpty();
}

int CDP_Section_Recording::modeIndex() const
{
    return m_mode ? m_mode->currentIndex() : recordedModeIndex();
}

void CDP_Section_Recording::showState()
{
    if (!m_state)
        return;
    const bool on = encrypted();
    m_state->setText(StringTable::text(on ? IDS_RECORDING_ENCRYPTED : IDS_RECORDING_NOT_ENCRYPTED));
    // Red while encrypted, navy while not.
    m_state->setStyleSheet(on ? QStringLiteral("color: #FF0000;") : QStringLiteral("color: #000080;"));
    m_passwordButton->setText(
        StringTable::text(on ? IDS_RECORDING_CHANGE_PASSWORD : IDS_RECORDING_SET_PASSWORD));
    m_removeButton->setEnabled(on);
}

bool CDP_Section_Recording::CanActivate()
{
    if (!m_protected || m_opened)
        return true;
    CZR_Link *link = m_section->link();
    IRecordingAccess *recorder = recordingAccess();
    const std::optional<QString> password = recorder && link
        ? recorder->AskPassword(StringTable::text(IDS_RECORDING_ASK_PASSWORD), window(), link->recording())
        : std::optional<QString>();
    if (!password) {
        pf::ui::messageBox(window(), StringTable::text(IDS_RECORDING_PASSWORD_REFUSED),
            StringTable::text(IDS_VELUNOR_DESKTOP_WARNING), pf::ui::MB_OK | pf::ui::MB_ICONEXCLAMATION);
        return false;
    }
    m_oldPassword = *password;
    m_opened = true;
    return true;
}

void CDP_Section_Recording::setPassword()
{
    CDlgNewPassword dialog(window());
    if (dialog.DoModal() != pf::ui::IDOK)
        return;
    m_newPassword = dialog.m_strPassword;
    m_remove = false;
    showState();
    OnDataChanged();
}

void CDP_Section_Recording::removePassword()
{
    const int answer = pf::ui::messageBox(window(), StringTable::text(IDS_RECORDING_REMOVE_QUESTION),
        StringTable::text(IDS_VELUNOR_DESKTOP_WARNING), pf::ui::MB_YESNO | pf::ui::MB_ICONQUESTION);
    if (answer != pf::ui::IDYES)
        return;
    m_remove = true;
    m_newPassword.clear();
    showState();
    OnDataChanged();
}

bool CDP_Section_Recording::needsReEncoding() const
{
    return m_remove || !m_newPassword.isEmpty() || modeIndex() != recordedModeIndex();
}

bool CDP_Section_Recording::ApplyRecording()
{
    if (!needsReEncoding())
        return true;
    CZR_Link *link = m_section->link();
    IRecordingAccess *recorder = recordingAccess();
    if (!link || !recorder)
        return false;
    const int mode = modeIndex() == 1 ? IRecordingAccess::Silent : IRecordingAccess::Visible;
    const bool protect = !m_remove && (m_protected || !m_newPassword.isEmpty());
    // Without a new password a protected recording keeps the one it has.
    const QString newPassword = !protect ? QString()
        : m_newPassword.isEmpty()        ? m_oldPassword
                                         : m_newPassword;
    const std::optional<QByteArray> encoded = recorder->ReEncode(link->recording(), mode,
        protect ? IRecordingAccess::Protect : IRecordingAccess::NoPassword, m_oldPassword, newPassword);
    if (!encoded || !link->SetRecordingData(*encoded, protect)) {
        // The page shows the recording as it stayed.
        Refresh();
        return false;
    }
    m_protected = protect;
    if (protect)
        m_oldPassword = newPassword;
    m_newPassword.clear();
    m_remove = false;
    showState();
    return true;
}
