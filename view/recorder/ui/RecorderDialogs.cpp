#include "view/recorder/ui/RecorderDialogs.h"

#include "view/recorder/ui/Rec_PropSheetWiz.h"

#include "desktop/controls/password/CtrlPasswordEdit.h"
#include "platform/com/ComPtr.h"
#include "platform/ui/ControlId.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MessageBoxPrompts.h"
#include "platform/ui/ModalResponder.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/VrRecorder.h"
#include "view/previewer/PreviewerModule.h"
#include "view/recorder/RecorderService.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

using pf::loadString;

namespace {

constexpr int kPromptStatic = 1032;
constexpr int kPasswordEdit = 1033;
constexpr int kConfirmEdit = 1034;
constexpr int kNoteStatic = 1071;
constexpr int kRememberBox = 1072;

QDialogButtonBox *okCancel(QDialog *dialog)
{
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    pf::ui::setControlId(buttons->button(QDialogButtonBox::Ok), 1);
    pf::ui::setControlId(buttons->button(QDialogButtonBox::Cancel), 2);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

QLabel *label(const QString &text, int id, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setWordWrap(true);
    if (id)
        pf::ui::setControlId(l, id);
    return l;
}

CCtrlPasswordEdit *passwordEdit(int id, QWidget *parent)
{
    auto *e = new CCtrlPasswordEdit(parent);
    pf::ui::setControlId(e, id);
    e->setMinimumWidth(220);
    return e;
}

} // namespace

CRecNewPasswordDlg::CRecNewPasswordDlg(int templateId, int promptId, QWidget *parent)
    : QDialog(parent)
    , m_templateId(templateId)
    , m_entry(passwordEdit(kPasswordEdit, this))
{
    setWindowTitle(QStringLiteral("Password"));
    pf::ui::setControlId(this, templateId);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label(loadString(promptId), kPromptStatic, this));
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Enter &Password:"), m_entry);
    if (templateId == kTemplateId) {
        m_confirm = passwordEdit(kConfirmEdit, this);
        form->addRow(QStringLiteral("&Confirm Password:"), m_confirm);
    }
    layout->addLayout(form);
    if (templateId == kTemplateId)
        layout->addWidget(label(loadString(IDS_REC_PASSWORD_NOTE)
                                    .replace(QLatin1String("%i"), QString::number(kMinimumPasswordLength)),
            kNoteStatic, this));
    layout->addWidget(okCancel(this));
}

QByteArray CRecNewPasswordDlg::password() const
{
    return m_entry->password().toUtf8();
}

void CRecNewPasswordDlg::accept()
{
    if (m_templateId == kTemplateId) {
        const QString caption = loadString(IDS_REC_CAPTION);
        if (m_entry->password() != m_confirm->password()) {
            pf::ui::messageBox(
                this, loadString(IDS_REC_PASSWORD_DIFFERENT), caption, pf::ui::MB_OK | pf::ui::MB_ICONSTOP);
            return;
        }
        if (m_entry->password().size() < kMinimumPasswordLength) {
            pf::ui::messageBox(this,
                loadString(IDS_REC_PASSWORD_SHORT)
                    .replace(QLatin1String("%i"), QString::number(kMinimumPasswordLength)),
                caption, pf::ui::MB_OK | pf::ui::MB_ICONSTOP);
            return;
        }
    }
    QDialog::accept();
}

CRecPasswordDlg::CRecPasswordDlg(
    const QString &prompt, const QByteArray &initial, bool remember, QWidget *parent)
    : QDialog(parent)
    , m_entry(passwordEdit(kPasswordEdit, this))
    , m_remember(new QCheckBox(QStringLiteral("&Use this password next time"), this))
{
    setWindowTitle(QStringLiteral("Password"));
    pf::ui::setControlId(this, kTemplateId);
    pf::ui::setControlId(m_remember, kRememberBox);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label(prompt, kPromptStatic, this));
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("&Password:"), m_entry);
    layout->addLayout(form);
    layout->addWidget(m_remember);
    m_remember->setChecked(remember);
    if (!initial.isEmpty())
        m_entry->SetPassword(QString::fromUtf8(initial));
    layout->addWidget(okCancel(this));
}

QByteArray CRecPasswordDlg::password() const
{
    return m_entry->password().toUtf8();
}

bool CRecPasswordDlg::remember() const
{
    return m_remember->isChecked();
}

CRecPropSheetStart::CRecPropSheetStart(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(loadString(IDS_REC_CAPTION));
    pf::ui::setControlId(this, kPageTemplateId);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    auto *outer = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    auto *picture = new QLabel(this);
    pf::ui::setControlId(picture, 1044);
    picture->setFixedWidth(120);
    picture->setStyleSheet(QStringLiteral(
        "background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #244f9e, stop:1 #0a2a6b);"));
    row->addWidget(picture);
    auto *page = new QVBoxLayout;
    auto *heading = label(QStringLiteral("Welcome to the Zero Dazivezo"), 1043, this);
    QFont big = heading->font();
    big.setBold(true);
    big.setPixelSize(18);
    heading->setFont(big);
    heading->setStyleSheet(QStringLiteral("color: navy;"));
    page->addWidget(heading);
    page->addWidget(label(loadString(IDS_REC_START_TXT), 1042, this));
    QFont bold = font();
    bold.setBold(true);
    auto *note = label(
        QStringLiteral(
            "Note:  Do not switch to another Section Tab and Do not select another folder in tree view "
            "during recording session, or recording will be canceled.  You must stay within this list "
            "view context the entire time."),
        1063, this);
    note->setFont(bold);
    page->addWidget(note);
    page->addWidget(
        label(QStringLiteral(
                  "After Completing your sequence of keystrokes and clicks, choose stop recording from the "
                  "Tools menu to save your actions."),
            1073, this));
    auto *warning = label(
        QStringLiteral(
            "Warning:  You must wait until a web page is 100% loaded before you continue to the next step."),
        1074, this);
    warning->setFont(bold);
    page->addWidget(warning);
    auto *hide = new QCheckBox(QStringLiteral("Do not show this dialog box next time"), this);
    pf::ui::setControlId(hide, 1036);
    connect(hide, &QCheckBox::toggled, this, [this](bool on) { m_hide = on ? 1 : 0; });
    page->addStretch();
    page->addWidget(hide);
    row->addLayout(page, 1);
    outer->addLayout(row, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *back = new QPushButton(QStringLiteral("< &Back"), this);
    pf::ui::setControlId(back, kBackButton);
    back->hide();
    auto *start = new QPushButton(loadString(IDS_REC_START), this);
    pf::ui::setControlId(start, kStartButton);
    start->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    pf::ui::setControlId(cancel, 2);
    connect(start, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(back);
    buttons->addWidget(start);
    buttons->addWidget(cancel);
    outer->addLayout(buttons);
    resize(560, 380);
}

std::optional<QByteArray> CRecorderWindows::askNewPassword(QWidget *owner, int promptId)
{
    CRecNewPasswordDlg dialog(CRecNewPasswordDlg::kTemplateId, promptId, owner);
    if (pf::ui::execModal(&dialog) != QDialog::Accepted)
        return std::nullopt;
    return dialog.password();
}

std::optional<QByteArray> CRecorderWindows::askPassword(
    QWidget *owner, const QString &prompt, const QByteArray &initial, bool *remember)
{
    CRecPasswordDlg dialog(prompt, initial, remember && *remember, owner);
    if (pf::ui::execModal(&dialog) != QDialog::Accepted)
        return std::nullopt;
    if (remember)
        *remember = dialog.remember();
    return dialog.password();
}

bool CRecorderWindows::runStartSheet(QWidget *owner, int *hide)
{
    CRecPropSheetStart sheet(owner);
    const bool start = pf::ui::execModal(&sheet) == QDialog::Accepted;
    if (hide)
        *hide = sheet.hideValue();
    return start;
}

pf::HResult CRecorderWindows::runWizard(IRecorderSession *session, pf::IUnknown *host)
{
    CRec_PropSheetWiz wizard(session, host);
    return wizard.DoModal() == CWP_PropertySheetEx::ID_WIZFINISH ? pf::S_OK : pf::S_FALSE;
}

namespace {

struct ModuleRecorder
{
    pf::ui::MessageBoxPrompts prompts { loadString(IDS_REC_CAPTION) };
    CRecorderWindows windows;
    pf::ComPtr<CRecorderService> service { new CRecorderService(prompts, windows) };
};

// A plain pointer, not a static object: the library's own start-up object
// ends it at unload, and a static would already be gone by then.
ModuleRecorder *&moduleRecorder()
{
    static ModuleRecorder *recorder = nullptr;
    return recorder;
}

} // namespace

pf::IUnknown *moduleRecorderService()
{
    ModuleRecorder *&r = moduleRecorder();
    if (!r)
        r = new ModuleRecorder;
    return static_cast<IRecorderService *>(r->service.get());
}

void releaseModuleRecorderService()
{
    delete std::exchange(moduleRecorder(), nullptr);
}
