/*
 * Collects the data for a new account page by page, sends it from a worker thread and shows how
 * that ended. The pages share their state through the sheet: the account page checks its fields
 * when left forward and copies them there, and the finish page reads them from there when Finish
 * is pressed. The first Finish press starts the worker, whose queued end arrives in OnWorkerEnded.
 * That either shows a final text and sets m_bFinished, after which Finish closes the wizard, or
 * reports the error and goes back to the account page for another try.
 */
#include "links/wizards/PS_AccountWiz.h"

#include "links/wizards/WizardParts.h"
#include "links/wizards/core/ServiceAccount.h"

#include "desktop/controls/CtrlCaptionStatic.h"
#include "desktop/controls/WizardIntro.h"
#include "desktop/controls/password/CtrlPasswordEdit.h"
#include "links/core/LinkModule.h"
#include "links/core/LinkUtilities.h"
#include "links/core/ui/ProgressDlg.h"
#include "links/feeds/XmlRpc.h"
#include "links/views/SheetControls.h"
#include "platform/core/IUserPrompts.h"
#include "platform/core/MessageBoxStyle.h"
#include "platform/ui/ControlId.h"
#include "strings/VrLink.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// Dialog templates and controls.
constexpr int kStartTemplate = 29523;
constexpr int kAccountTemplate = 29524;
constexpr int kFinishTemplate = 29526;
constexpr int idStartTitle = 3145;
constexpr int idStartPicture = 3146;
constexpr int idFinishPicture = 3045;
constexpr int kTitlePixels = 18;
constexpr int idStartText = 3144;
constexpr int idUserId = 1000;
constexpr int idPassword = 1001;
constexpr int idConfirm = 1002;
constexpr int idUserName = 3147;
constexpr int idUserEmail = 3148;
constexpr int idLanguage = 1019;
constexpr int idHeader = 3065;
constexpr int idFinishTitle = 3149;
// The same number as idUserEmail. The two controls sit on different pages, so a lookup by id has
// to start from the page, not from the sheet.
constexpr int idFinishText = 3148;
constexpr int idCancelButton = 2;

// Texts.
constexpr int txtLanguages = IDS_ACCOUNT_LANGUAGES;
constexpr int txtAccountTitle = IDS_ACCOUNT_INFO_TITLE;
constexpr int txtAccountInfo = IDS_ACCOUNT_INFO;
constexpr int txtWelcome = IDS_ACCOUNT_WELCOME;
constexpr int txtWelcomeTitle = IDS_ACCOUNT_WELCOME_TITLE;
constexpr int txtFinishTitle = IDS_ACCOUNT_FINISH_TITLE;
constexpr int txtFinish = IDS_ACCOUNT_FINISH;
constexpr int txtCreated = IDS_ACCOUNT_CREATED;
constexpr int txtCancelled = IDS_ACCOUNT_CANCELLED;
constexpr int txtBadUserId = IDS_BAD_USER_ID;
constexpr int txtPasswordsDiffer = IDS_PASSWORDS_DIFFER;
constexpr int txtBadPassword = IDS_BAD_PASSWORD;
constexpr int txtInUse = IDS_ACCOUNT_IN_USE;
constexpr int txtNotPrivate = IDS_ACCOUNT_NOT_PRIVATE;
constexpr int txtClose = IDS_CLOSE;
constexpr int txtErrorCaption = IDS_BOOKMARK_ERROR;

constexpr int kUserIdLimit = 32;
constexpr int kPasswordShortest = 5;
constexpr int kPasswordLongest = 10;
constexpr int kFaultInUse = 804;
constexpr char kCreateUser[] = "hpe.createUser";
const QString kWizardCaption = QStringLiteral("Velunor Bookmark - Create Account Wizard");

// Each value replaces the first "%s" still in the text, so the order of the values is the order of
// the placeholders: "%s (%s)" with { "a", "b" } gives "a (b)". The text must hold at least as many
// placeholders as there are values.
QString formatted(int textId, const QStringList &values)
{
    QString text = LoadResString(textId);
    for (const QString &v : values)
        text.replace(text.indexOf(QLatin1String("%s")), 2, v);
    return text;
}

void tellError(QWidget *owner, int textId)
{
    pf::UserPrompt prompt;
    prompt.text = LoadResString(textId);
    prompt.textId = textId;
    prompt.caption = LoadResString(txtErrorCaption);
    prompt.captionId = txtErrorCaption;
    prompt.style = pf::ui::MB_OK | pf::ui::MB_ICONERROR;
    prompt.owner = owner;
    // Without a current module no message appears, but the calling page still refuses to be left.
    if (LinkModule *module = LinkModule::current())
        module->prompts.messageBox(prompt);
}

} // namespace

// An empty id passes, because all_of is true for an empty range; the account page keeps Next
// disabled while the id is empty. Exactly 32 characters are still accepted.
bool CheckAccountUserId(const QString &id)
{
    if (id.size() > kUserIdLimit)
        return false;
    return std::all_of(id.begin(), id.end(), [](QChar c) { return c.isLetterOrNumber(); });
}

// 0 when good, else the message to show.
int CheckAccountPassword(const QString &password, const QString &confirmation)
{
    // The comparison comes first, so "abc" against "abd" is reported as different and not as too
    // short. After that both limits are inclusive: "ab-12" with its five characters passes, "ab
    // 12" fails on the space.
    if (password != confirmation)
        return txtPasswordsDiffer;
    if (password.size() < kPasswordShortest || password.size() > kPasswordLongest)
        return txtBadPassword;
    static const QString signs = QStringLiteral("!-.[]_");
    const bool good = std::all_of(
        password.begin(), password.end(), [](QChar c) { return c.isLetterOrNumber() || signs.contains(c); });
    return good ? 0 : txtBadPassword;
}

// ---- the pages

class CPPAW_Start : public WizardPage
{
public:
    explicit CPPAW_Start(CPS_AccountWiz *sheet)
        : WizardPage(kWizardCaption)
        , m_pSheet(sheet)
    {
        setPageId(kStartTemplate);
        pf::ui::setControlId(this, kStartTemplate);
        const WizardIntroLabels labels = buildWizardIntro(this, idStartPicture, idStartTitle,
            LoadResString(txtWelcomeTitle), kTitlePixels, false, idStartText, 0);
        labels.text->setText(LoadResString(txtWelcome));
        labels.text2->hide();
    }
    bool OnSetActive() override
    {
        setButtons(CWP_PropertySheetEx::PSWIZB_NEXT);
        return true;
    }

private:
    CPS_AccountWiz *m_pSheet;
};

class CPPAW_Account : public WizardPage
{
public:
    explicit CPPAW_Account(CPS_AccountWiz *sheet)
        : WizardPage(kWizardCaption)
        , m_pSheet(sheet)
    {
        setPageId(kAccountTemplate);
        pf::ui::setControlId(this, kAccountTemplate);
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        m_header = new CCtrlCaptionStatic(this);
        pf::ui::setControlId(m_header, idHeader);
        // The sheet's constructor sets its window icon in its first member initialiser, before
        // this page is built. If the page were created earlier, the header would get an icon that
        // is not set yet.
        m_header->SetIcon(sheet->windowIcon());
        m_header->SetText(LoadResString(txtAccountTitle) + u'\n' + LoadResString(txtAccountInfo));
        m_header->setMinimumHeight(84);
        column->addWidget(m_header);
        auto *form = new QFormLayout;
        form->setContentsMargins(40, 12, 40, 12);
        column->addLayout(form);
        // Registers a field and ties it to OnChange. OnChange reads all five edits, and their
        // pointers are not set until the calls below have run, so no text may be put into a field
        // before the last one exists.
        const auto edit = [this, form](int id, const QString &label, QLineEdit *e) {
            pf::ui::setControlId(e, id);
            form->addRow(label, e);
            connect(e, &QLineEdit::textChanged, this, &CPPAW_Account::OnChange);
            return e;
        };
        m_userId = edit(idUserId, tr("&User ID:"), new QLineEdit(this));
        m_password = edit(idPassword, tr("&Password:"), new CCtrlPasswordEdit(this));
        m_confirm = edit(idConfirm, tr("Password &Confirmation:"), new CCtrlPasswordEdit(this));
        m_userName = edit(idUserName, tr("User &Name:"), new QLineEdit(this));
        m_userEmail = edit(idUserEmail, tr("User &Email:"), new QLineEdit(this));
        m_language = new CComboBoxValues(this);
        pf::ui::setControlId(m_language, idLanguage);
        m_language->FillFromText(LoadResString(txtLanguages));
        m_language->setCurrentIndex(0);
        form->addRow(tr("&Language:"), m_language);
        column->addStretch(1);
    }

    bool OnSetActive() override
    {
        setButtons(!m_userId->text().isEmpty() && !m_password->text().isEmpty()
                ? CWP_PropertySheetEx::PSWIZB_BACK | CWP_PropertySheetEx::PSWIZB_NEXT
                : CWP_PropertySheetEx::PSWIZB_BACK);
        return true;
    }
    int OnWizardBack() override
    {
        m_pSheet->m_bBack = true;
        return 0;
    }
    int OnWizardNext() override
    {
        // Clears what Back on the finish page has left set. Without this, OnKillActive would take
        // the next step forward for a step back and skip the checks.
        m_pSheet->m_bBack = false;
        return 0;
    }
    bool OnKillActive() override
    {
        // Going back skips the copying as well as the checks, so the sheet keeps the values from
        // the last time the page was left forward.
        if (m_pSheet->m_bBack)
            return true;
        if (!CheckAccountUserId(m_userId->text())) {
            tellError(this, txtBadUserId);
            m_userId->setFocus();
            return false;
        }
        if (const int bad = CheckAccountPassword(m_password->text(), m_confirm->text())) {
            tellError(this, bad);
            m_password->setFocus();
            return false;
        }
        // Reached only with valid data. The finish page reads these copies and not the edits; of
        // the language it sends the value and shows the text.
        m_pSheet->m_sUserId = m_userId->text();
        m_pSheet->m_sPassword = m_password->text();
        m_pSheet->m_sUserName = m_userName->text();
        m_pSheet->m_sUserEmail = m_userEmail->text();
        m_pSheet->m_sLanguage = m_language->GetSelectedValue();
        m_pSheet->m_sLanguageText = m_language->currentText();
        return true;
    }

private:
    // Next needs all five text fields filled. The language does not count, since the constructor
    // has already selected its first entry.
    void OnChange()
    {
        const bool all = !m_userId->text().isEmpty() && !m_password->text().isEmpty()
            && !m_confirm->text().isEmpty() && !m_userName->text().isEmpty()
            && !m_userEmail->text().isEmpty();
        setButtons(all ? CWP_PropertySheetEx::PSWIZB_BACK | CWP_PropertySheetEx::PSWIZB_NEXT
                       : CWP_PropertySheetEx::PSWIZB_BACK);
    }

    CPS_AccountWiz *m_pSheet;
    CCtrlCaptionStatic *m_header;
    QLineEdit *m_userId;
    QLineEdit *m_password;
    QLineEdit *m_confirm;
    QLineEdit *m_userName;
    QLineEdit *m_userEmail;
    CComboBoxValues *m_language;
};

// What the worker reports back.
struct CreationResult
{
    int code = 0; // the call's result
    int faultCode = 0;
    QString faultText;
    // Set when the call itself succeeded but the reply is not a proper response. The code and text
    // above are then filled only as far as the reply could be read.
    bool fault = false;
};

class CPPAW_Finish : public WizardPage
{
public:
    explicit CPPAW_Finish(CPS_AccountWiz *sheet)
        : WizardPage(kWizardCaption)
        , m_pSheet(sheet)
    {
        setPageId(kFinishTemplate);
        pf::ui::setControlId(this, kFinishTemplate);
        const WizardIntroLabels labels = buildWizardIntro(this, idFinishPicture, idFinishTitle,
            LoadResString(txtFinishTitle), kTitlePixels, false, idFinishText, 0);
        m_text = labels.text;
        labels.text2->hide();
    }
    // Destroying a std::thread that is still joinable ends the program. The join also keeps this
    // page and m_cancel alive for as long as the worker uses them, at the price of blocking until
    // the call has returned.
    ~CPPAW_Finish() override { JoinWorker(); }

    bool OnSetActive() override
    {
        setButtons(CWP_PropertySheetEx::PSWIZB_BACK | CWP_PropertySheetEx::PSWIZB_FINISH);
        m_text->setText(LoadResString(txtFinish));
        return true;
    }
    int OnWizardBack() override
    {
        m_pSheet->m_bBack = true;
        return 0;
    }
    bool OnKillActive() override
    {
        // A progress pane still here on the way back belongs to a failed attempt. It has to go,
        // because StartCreation does nothing while one exists.
        if (m_pSheet->m_bBack && m_progress) {
            DropProgress();
            m_text->show();
        }
        return true;
    }
    // Returning false keeps the wizard open. The first press therefore just starts the work, and a
    // press after ShowEnd has set m_bFinished closes it.
    bool OnWizardFinish() override
    {
        if (m_pSheet->m_bFinished)
            return true;
        StartCreation();
        return false;
    }

    // A thread stays joinable after its function has returned, so this remains true until
    // OnWorkerEnded has joined it. A Cancel that comes between the worker's end and that queued
    // call is thus still taken.
    bool IsCreating() const { return m_worker.joinable(); }
    void RequestCancel() { m_cancel = true; }

    void StartCreation()
    {
        // The pane exists from the start of an attempt until its outcome has been dealt with,
        // including while an error message is open, so a second Finish press in that time is
        // ignored.
        if (m_progress)
            return;
        JoinWorker();
        m_pSheet->m_bCancelRequested = false;
        m_pSheet->m_bCancelPending = false;
        // The join that ended an earlier attempt left this true; without the reset a retry would
        // start out cancelled.
        m_cancel = false;
        const QString host = newsService().host;
        // Checked before the pane and the worker exist, so returning here leaves the page as it
        // was and Finish can be pressed again.
        if (!host.isEmpty() && !XmlRpcTargetIsPrivate(host)) {
            // Account data never goes to the service in the clear.
            ShowErrorMessage(this, -1, formatted(txtNotPrivate, { host }), txtNotPrivate);
            return;
        }
        m_text->hide();
        m_progress = ShowEmbeddedProgress(this);
        m_progress->SetRange(0, 3);
        setButtons(CWP_PropertySheetEx::PSWIZB_DISABLEDFINISH);

        QList<CXmlRpcValue> params;
        // XML-RPC parameters are positional, so this order is part of the call. The list is built
        // here on the page's thread and copied into the lambda, which keeps the worker from
        // reading the sheet's strings.
        for (const QString &text : { newsService().serviceKey, m_pSheet->m_sUserId, m_pSheet->m_sPassword,
                 m_pSheet->m_sUserName, m_pSheet->m_sUserEmail, m_pSheet->m_sLanguage })
            params << CXmlRpcValue::fromString(text);
        QPointer<CPPAW_Finish> self(this);
        // The raw this gives the worker m_progress and m_cancel, and is valid because the
        // destructor joins first. The end is queued since a thread cannot join itself;
        // OnWorkerEnded runs later on the page's thread, when m_worker has surely been assigned.
        // If the page is destroyed before that, Qt discards the queued call.
        m_worker = std::thread([this, self, host, params] {
            WorkerProgress progress(self, m_progress, m_cancel);
            CreationResult result;
            QByteArray header;
            QByteArray body;
            result.code = XmlRpcCall(QString::fromLatin1(kXmlRpcPath), host, QString::fromLatin1(kCreateUser),
                params, &header, &body, &progress);
            // Only a well-formed answer to the call is an account made; a
            // fault, readable or not, and an empty or broken reply are not.
            if (result.code == 0 && !m_cancel && !XmlRpcIsResponse(body)) {
                // Set whatever XmlRpcGetFault manages to read, so that an unreadable reply still
                // counts as a failure. OnWorkerEnded has a text for the case that faultText stays
                // empty.
                result.fault = true;
                XmlRpcGetFault(body, &result.faultText, &result.faultCode);
            }
            QMetaObject::invokeMethod(
                self, [self, result] { self->OnWorkerEnded(result); }, Qt::QueuedConnection);
        });
    }

private:
    // Lives on the worker's stack and is called from there during XmlRpcCall. The two methods that
    // change the pane post their work to the page's thread.
    class WorkerProgress : public IXmlRpcProgress
    {
    public:
        WorkerProgress(
            QPointer<CPPAW_Finish> page, QPointer<CProgressDlg> dialog, const std::atomic<bool> &cancel)
            : m_page(std::move(page))
            , m_dialog(std::move(dialog))
            , m_cancelled(cancel)
        {
        }
        void SetStatus(const QString &text) override
        {
            // A copy, because the queued lambda may run when this object has already gone with the
            // worker's stack; capturing this would leave it dangling.
            QPointer<CProgressDlg> d = m_dialog;
            QMetaObject::invokeMethod(
                m_page,
                [d, text] {
                    if (d)
                        d->SetOperationText(text);
                },
                Qt::QueuedConnection);
        }
        void StepIt() override
        {
            QPointer<CProgressDlg> d = m_dialog;
            QMetaObject::invokeMethod(
                m_page,
                [d] {
                    // The position is read when the call runs, not when it is queued, so steps
                    // that pile up still add up: three of them take the bar from 0 to 3.
                    if (d)
                        d->SetPos(d->GetPos() + 1);
                },
                Qt::QueuedConnection);
        }
        bool IsCancelled() const override { return m_cancelled; }

    private:
        QPointer<CPPAW_Finish> m_page;
        QPointer<CProgressDlg> m_dialog;
        // A reference to the page's own flag, so a request made during the call is seen at the
        // next look.
        const std::atomic<bool> &m_cancelled;
    };

    // The dialog's own close only asks for a cancel; the page removes it.
    void DropProgress()
    {
        if (m_progress) {
            m_progress->hide();
            m_progress->deleteLater();
            // deleteLater leaves the pane alive until the event loop gets to it, and the QPointer
            // would stay set until then. Clearing it lets the next attempt start at once.
            m_progress = nullptr;
        }
    }

    void JoinWorker()
    {
        if (m_worker.joinable()) {
            // Asks the call to stop so that the join does not wait longer than needed. The flag
            // stays true afterwards, which is why StartCreation resets it.
            m_cancel = true;
            m_worker.join();
        }
    }

    void OnWorkerEnded(const CreationResult &result)
    {
        // Comes first, so that isCreating is false for whatever follows. The worker has nothing
        // left to do after queuing this call, so the wait is short.
        JoinWorker();
        // Tests the sheet's flag and not m_cancel, which the join above has just set to true in
        // every case.
        if (m_pSheet->m_bCancelRequested) {
            ShowEnd(txtCancelled, {});
            return;
        }
        // A failed call goes before a fault, as there is then no reply to judge. With code 0,
        // fault 804 gives the in-use text, and another fault gives the service's own text or, if
        // that is empty, the in-use text again.
        if (result.code != 0 || result.fault) {
            if (result.code != 0)
                ShowErrorMessage(this, -1, XmlRpcErrorText(result.code));
            else if (result.faultCode == kFaultInUse)
                ShowErrorMessage(this, -1, LoadResString(txtInUse), txtInUse);
            else
                ShowErrorMessage(
                    this, -1, result.faultText.isEmpty() ? LoadResString(txtInUse) : result.faultText);
            // Back to the account page, as the user's Back would go.
            setButtons(CWP_PropertySheetEx::PSWIZB_BACK | CWP_PropertySheetEx::PSWIZB_FINISH);
            // OnWizardBack sets m_bBack on this way, which makes OnKillActive remove the pane and
            // show the page's text again. Back has to be enabled before this.
            m_pSheet->PressButton(CWP_PropertySheetEx::ID_WIZBACK);
            return;
        }
        ShowEnd(txtCreated,
            { m_pSheet->m_sUserId, m_pSheet->m_sUserName, m_pSheet->m_sUserEmail,
                m_pSheet->m_sLanguageText });
        // A cancelled run also ends in ShowEnd with m_bFinished set, so m_bFinished tells nothing
        // about success; this flag does.
        m_pSheet->m_bCreated = true;
    }

    // The common end of a cancelled and a successful run: Back and Cancel are no longer offered,
    // and the Finish button takes the close text.
    void ShowEnd(int textId, const QStringList &values)
    {
        DropProgress();
        m_text->setText(formatted(textId, values));
        m_text->show();
        setButtons(CWP_PropertySheetEx::PSWIZB_FINISH);
        if (QPushButton *cancel = WizardButton(m_pSheet, idCancelButton))
            cancel->setEnabled(false);
        m_pSheet->SetFinishText(LoadResString(txtClose));
        m_pSheet->m_bFinished = true;
    }

    CPS_AccountWiz *m_pSheet;
    QLabel *m_text;
    QPointer<CProgressDlg> m_progress;
    std::thread m_worker;
    std::atomic<bool> m_cancel { false };
};

// ---- the sheet

CPS_AccountWiz::CPS_AccountWiz(const QString &caption, QWidget *parent)
    : CWP_PropertySheetEx(caption, parent)
    , m_start((setWindowIcon(style()->standardIcon(QStyle::SP_DriveNetIcon)), new CPPAW_Start(this)))
    , m_account(new CPPAW_Account(this))
    , m_finish(new CPPAW_Finish(this))
{
    setWindowTitle(caption.isEmpty() ? kWizardCaption : caption);
    AddPage(m_start);
    AddPage(m_account);
    AddPage(m_finish);
    // Over the import wizard: its top-left corner plus its frame's height.
    if (auto *over = qobject_cast<QDialog *>(parent ? parent->window() : nullptr)) {
        // The difference is the height of the title bar and borders, used for both directions.
        // With the other dialog at (100, 80), 430 high with its frame and 400 without, this wizard
        // goes to (130, 110).
        const int frame = over->frameGeometry().height() - over->geometry().height();
        move(over->pos() + QPoint(frame, frame));
    }
}

CPS_AccountWiz::~CPS_AccountWiz() = default;

bool CPS_AccountWiz::isCreating() const
{
    return m_finish->IsCreating();
}

bool CPS_AccountWiz::CancelCreation()
{
    if (GetActivePage() != m_finish || !m_finish->IsCreating())
        return false;
    // Only the first request acts. Later ones still return true, so reject keeps the wizard open
    // until the worker has ended.
    if (!m_bCancelRequested) {
        if (QPushButton *cancel = WizardButton(this, idCancelButton))
            cancel->setEnabled(false);
        m_bCancelRequested = true;
        m_bCancelPending = true;
        m_finish->RequestCancel();
    }
    return true;
}

void CPS_AccountWiz::reject()
{
    if (CancelCreation())
        return;
    // Once the outcome shows, rejecting does nothing, so a finished run does not end as a rejected
    // dialog.
    if (m_bFinished && GetActivePage() == m_finish)
        return;
    CWP_PropertySheetEx::reject();
}

void CPS_AccountWiz::closeEvent(QCloseEvent *event)
{
    // The close box does not close the wizard while its finish page shows.
    if (GetActivePage() == m_finish && !m_bFinished) {
        // With no worker running this does nothing, but the event is ignored either way.
        CancelCreation();
        event->ignore();
        return;
    }
    CWP_PropertySheetEx::closeEvent(event);
}
