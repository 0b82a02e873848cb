#include "links/views/sheets/PlaybackSheet.h"

#include "interfaces/IHostBrowser.h"
#include "interfaces/PreviewerInterfaces.h"
#include "interfaces/RecorderInterfaces.h"
#include "links/core/LinkLibrary.h"
#include "links/core/LinkUtilities.h"
#include "links/core/NodeTypes.h"
#include "links/core/SF_Play.h"
#include "links/views/NodeNameCheck.h"
#include "links/views/sheets/EnterPasswordDlg.h"
#include "links/views/sheets/PPF_Attributes.h"
#include "links/views/sheets/SheetMessages.h"
#include "platform/com/ClassRegistry.h"
#include "platform/storage/MemoryStream.h"
#include "platform/ui/ControlId.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalResponder.h"
#include "strings/VrLink.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kBookmarkCaption = IDS_BOOKMARK;
constexpr int kPropertiesSuffix = IDS_PROPERTIES_SUFFIX;
constexpr int kPlaybackFolderType = IDS_TYPE_PLAYBACK_FOLDER;
constexpr int kPasswordCancelled = IDS_PLAYBACK_PASSWORD_CANCELLED;
constexpr int kNotEncrypted = IDS_PLAYBACK_NOT_ENCRYPTED;
constexpr int kEncrypted = IDS_PLAYBACK_ENCRYPTED;
constexpr int kRemovePasswordQuestion = IDS_PLAYBACK_REMOVE_PASSWORD;
constexpr int kSetPassword = IDS_PLAYBACK_SET_PASSWORD;
constexpr int kChangePassword = IDS_PLAYBACK_CHANGE_PASSWORD;
constexpr int kPasswordPrompt = IDS_PLAYBACK_PASSWORD_PROMPT;
constexpr int kPasswordBuffer = 260;
constexpr int kFileError = -1;
constexpr int kBadFormat = IDS_BAD_FORMAT;

// The recorder service of the previewer the host lends, or of one made
// here when the host lends none.
pf::ComPtr<IRecorderService> hostRecorder(QWidget *window)
{
    pf::ComPtr<pf::IUnknown> lent;
    if (IHostBrowser *host = HostBrowser()) {
        const pf::HResult r = host->GetPreviewer(window, lent.put());
        if (pf::failed(r) && r != pf::E_NOTIMPL)
            return {};
    }
    void *raw = nullptr;
    if (lent) {
        lent->QueryInterface(IID_IRecorderService, &raw);
        lent = nullptr;
    } else {
        pf::com::ClassRegistry::instance().createInstance(
            CLSID_VelunorViewer, nullptr, IID_IRecorderService, &raw);
    }
    return pf::ComPtr<IRecorderService>::adopt(static_cast<IRecorderService *>(raw));
}

} // namespace

CPPF_Playback_General::CPPF_Playback_General(QWidget *parent)
    : CPPF_GeneralCommon(parent)
{
    // The start address is the link box; a playback folder has no script
    // box and no link tools.
    for (QLabel *label : findChildren<QLabel *>()) {
        if (label->text() == QLatin1String("&Link:"))
            label->setText(QStringLiteral("&Start URL:"));
        else if (label->text() == QLatin1String("&Script:"))
            label->hide();
    }
    m_script->hide();
    for (QToolButton *tool : m_tools)
        tool->hide();
}

void CPPF_Playback_General::OnInitDialog()
{
    CPPF_GeneralCommon::OnInitDialog();
    m_comment->setText(m_strComment);
    m_tooltip->setText(m_strTooltip);
    {
        const QSignalBlocker block(m_type);
        m_type->clear();
        m_type->addItem(LoadResString(kPlaybackFolderType), int(links::nodePlayback));
        m_type->setCurrentIndex(0);
        m_type->setEnabled(false);
    }
    if (m_pSheet)
        m_pSheet->SetTitle(m_strName + LoadResString(kPropertiesSuffix));
}

bool CPPF_Playback_General::ApplyChanges()
{
    CPS_Folder_Play *sheet = m_pPlaySheet;
    QWidget *owner = sheet ? static_cast<QWidget *>(sheet) : window();
    readControls(true);
    if (!CheckNodeName(owner, m_strName)) {
        if (sheet)
            sheet->SetActivePage(this);
        m_name->setFocus(Qt::OtherFocusReason);
        return false;
    }
    if (!sheet)
        return true;
    if (sheet->m_pagePlayMode->isInitialized())
        sheet->m_pagePlayMode->ApplyCommand(pf::ui::IDOK);
    if (!SaveIconFile() || !sheet->RewriteRecording())
        return false;
    if (!sheet->m_pNode || !sheet->m_pNode->ApplyProperties(owner, sheet->Values())) {
        sheet->SetActivePage(this);
        m_name->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return true;
}

CPPF_Playback_Mode::CPPF_Playback_Mode(QWidget *parent)
    : pf::ui::PropertyPage(QStringLiteral("Playback"), parent)
{
    auto *column = new QVBoxLayout(this);
    auto *modeHeader = new QLabel(QStringLiteral("Playback Mode"), this);
    pf::ui::setControlId(modeHeader, 3030);
    column->addWidget(modeHeader);
    m_visible = new QRadioButton(QStringLiteral("&Visible"), this);
    pf::ui::setControlId(m_visible, ID_VISIBLE);
    m_silent = new QRadioButton(QStringLiteral("&Silent"), this);
    pf::ui::setControlId(m_silent, ID_SILENT);
    column->addWidget(m_visible);
    column->addWidget(m_silent);
    auto *passwordHeader = new QLabel(QStringLiteral("Password"), this);
    pf::ui::setControlId(passwordHeader, 3031);
    column->addSpacing(12);
    column->addWidget(passwordHeader);
    for (QLabel *header : { modeHeader, passwordHeader }) {
        QFont bold = header->font();
        bold.setBold(true);
        header->setFont(bold);
        header->setForegroundRole(QPalette::Highlight);
    }
    m_status = new QLabel(this);
    pf::ui::setControlId(m_status, ID_STATUS);
    column->addWidget(m_status);
    auto *buttons = new QHBoxLayout;
    m_remove = new QPushButton(QStringLiteral("&Remove Password"), this);
    pf::ui::setControlId(m_remove, ID_REMOVE_PASSWORD);
    m_change = new QPushButton(LoadResString(kSetPassword), this);
    pf::ui::setControlId(m_change, ID_CHANGE_PASSWORD);
    for (QPushButton *b : { m_remove, m_change }) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    column->addLayout(buttons);
    column->addStretch();
    connect(m_remove, &QPushButton::clicked, this, [this] { OnRemovePassword(); });
    connect(m_change, &QPushButton::clicked, this, [this] { OnChangePassword(); });
}

void CPPF_Playback_Mode::OnInitDialog()
{
    RefreshProtection();
    const bool silent = m_pSheet && (m_pSheet->m_nPlaybackMode & CPS_Folder_Play::kModeSilent);
    (silent ? m_silent : m_visible)->setChecked(true);
    connect(m_visible, &QRadioButton::toggled, this, [this] { SetModified(); });
}

bool CPPF_Playback_Mode::ApplyCommand(int command)
{
    if ((command == pf::ui::IDOK || command == pf::ui::PropertySheet::ID_APPLY_NOW) && m_pSheet)
        m_pSheet->m_nPlaybackMode
            = m_silent->isChecked() ? CPS_Folder_Play::kModeSilent : CPS_Folder_Play::kModeVisible;
    return true;
}

void CPPF_Playback_Mode::RefreshProtection()
{
    const bool protectedData = m_pSheet && m_pSheet->m_nProtection != CPS_Folder_Play::kProtectionNone;
    m_remove->setEnabled(protectedData);
    m_change->setText(LoadResString(protectedData ? kChangePassword : kSetPassword));
    m_status->setText(LoadResString(protectedData ? kEncrypted : kNotEncrypted));
    QPalette palette = m_status->palette();
    palette.setColor(QPalette::WindowText, protectedData ? QColor(255, 0, 0) : QColor(0, 0, 128));
    m_status->setPalette(palette);
    update();
}

void CPPF_Playback_Mode::OnRemovePassword()
{
    if (!m_pSheet)
        return;
    if (SheetMessage(
            this, kBookmarkCaption, kRemovePasswordQuestion, pf::ui::MB_YESNO | pf::ui::MB_ICONQUESTION)
        == pf::ui::IDNO)
        return;
    m_pSheet->m_nProtection = CPS_Folder_Play::kProtectionNone;
    m_pSheet->m_strEnteredPassword = m_pSheet->m_strPassword;
    SetModified();
    RefreshProtection();
}

void CPPF_Playback_Mode::OnChangePassword()
{
    if (!m_pSheet)
        return;
    CEnterPasswordDlg dialog(nullptr);
    if (pf::ui::execModal(&dialog) != QDialog::Accepted)
        return;
    m_pSheet->m_nProtection = CPS_Folder_Play::kProtectionPassword;
    m_pSheet->m_strEnteredPassword = dialog.m_strPassword;
    SetModified();
    RefreshProtection();
}

CPS_Folder_Play::CPS_Folder_Play(CSF_Play *node, const QString &caption, QWidget *parent)
    : CPS_Folder(node, caption, parent)
    , m_pPlayFolder(node)
    , m_pagePlayGeneral(new CPPF_Playback_General(this))
    , m_pagePlayMode(new CPPF_Playback_Mode(this))
{
    m_pagePlayGeneral->hide();
    m_pagePlayMode->hide();
    m_pagePlayGeneral->m_pPlaySheet = this;
    m_pagePlayMode->m_pSheet = this;
}

CPS_Folder_Play::~CPS_Folder_Play() = default;

bool CPS_Folder_Play::ShowForItem(IRecorderService *recorder)
{
    if (!m_pPlayFolder)
        return false;
    m_pRecorded = pf::createMemoryStream(m_pPlayFolder->m_pData);
    if (!m_pRecorded) {
        ShowErrorMessage(parentWidget(), kFileError);
        return false;
    }
    m_pRecorder = recorder ? pf::ComPtr<IRecorderService>(recorder) : hostRecorder(parentWidget());
    if (!m_pRecorder)
        return false;
    // The stored mode is kept, so OK does not turn a silent replay visible.
    int mode = kModeVisible;
    if (pf::failed(m_pRecorder->GetPlaybackMode(m_pRecorded.get(), &mode))
        || pf::failed(m_pRecorder->GetProtection(m_pRecorded.get(), &m_nProtection))) {
        // A damaged recorded block says so and stays as it is.
        ShowErrorMessage(parentWidget(), 0,
            LoadResString(kBadFormat).replace(QStringLiteral("%s"), m_pPlayFolder->m_strName), kBadFormat);
        return false;
    }
    m_nPlaybackMode = mode & kModeSilent ? kModeSilent : kModeVisible;
    if (m_nProtection == kProtectionPassword) {
        char buffer[kPasswordBuffer] = {};
        const QByteArray prompt = LoadResString(kPasswordPrompt).toUtf8();
        if (pf::failed(m_pRecorder->AskPassword(QApplication::activeWindow(), m_pRecorded.get(),
                prompt.constData(), buffer, kPasswordBuffer, 0, 0))) {
            SheetMessage(parentWidget(), kBookmarkCaption, kPasswordCancelled,
                pf::ui::MB_OK | pf::ui::MB_ICONINFORMATION);
            return false;
        }
        m_strPassword = QString::fromUtf8(buffer);
        m_strEnteredPassword = m_strPassword;
        std::fill(std::begin(buffer), std::end(buffer), '\0');
    }
    m_bNewItem = false;
    m_bFeedOnly = false;
    m_pLocation = nullptr;
    m_wNodeType = links::nodePlayback;
    m_pGeneral = m_pagePlayGeneral;
    linkPages();
    m_pagePlayGeneral->LoadFromNode(m_pNode.get());
    m_pageAttributes->LoadFromNode(m_pNode.get());
    AddPage(m_pagePlayGeneral);
    AddPage(m_pageAttributes);
    AddPage(m_pagePlayMode);
    DoModal();
    return true;
}

QString CPS_Folder_Play::GetScript() const
{
    // A playback folder keeps the script it has; the sheet has no box for it.
    return m_pagePlayGeneral->m_strScript;
}

std::optional<QByteArray> CPS_Folder_Play::GetRecordedData() const
{
    if (!m_pRecorded)
        return std::nullopt;
    return pf::memoryStreamBytes(m_pRecorded.get());
}

bool CPS_Folder_Play::RewriteRecording()
{
    if (!m_pRecorded || !m_pRecorder)
        return true;
    pf::ComPtr<pf::IStream> rewritten = pf::createMemoryStream();
    if (!rewritten) {
        ShowErrorMessage(this, kFileError);
        return false;
    }
    m_pRecorded->Seek(0, pf::STREAM_SEEK_SET, nullptr);
    const QByteArray oldPassword = m_strPassword.toUtf8();
    const QByteArray newPassword = m_strEnteredPassword.toUtf8();
    if (pf::failed(m_pRecorder->ChangeProtection(m_pRecorded.get(), rewritten.get(), m_nPlaybackMode,
            m_nProtection, oldPassword.constData(), newPassword.constData())))
        return false;
    rewritten->Seek(0, pf::STREAM_SEEK_SET, nullptr);
    m_pRecorded = rewritten;
    // Later applies rewrite from the new block, under the password it now has.
    m_strPassword = m_strEnteredPassword;
    return true;
}

void CPS_Folder_Play::PressButton(int id)
{
    if (id != pf::ui::IDOK && id != ID_APPLY_NOW) {
        CPS_Folder_Common::PressButton(id);
        return;
    }
    if (!m_pagePlayGeneral->ApplyChanges())
        return;
    if (m_pageAttributes->isInitialized())
        m_pageAttributes->ApplyCommand(id);
    CPS_Folder_Common::PressButton(id);
}
