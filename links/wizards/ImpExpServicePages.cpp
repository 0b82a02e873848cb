#include "links/wizards/ImpExpPages.h"

#include "desktop/controls/password/CtrlPasswordEdit.h"
#include "links/core/LinkLibrary.h"
#include "links/core/LinkModule.h"
#include "links/core/LinkUtilities.h"
#include "links/feeds/FeedPrompts.h"
#include "links/feeds/XmlRpc.h"
#include "links/views/SheetControls.h"
#include "links/wizards/PS_AccountWiz.h"
#include "links/wizards/core/ServiceAccount.h"
#include "links/wizards/core/ServiceCategories.h"
#include "platform/core/SystemError.h"
#include "platform/ui/ControlId.h"
#include "strings/VrLink.h"

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr unsigned kBack = CWP_PropertySheetEx::PSWIZB_BACK;
constexpr unsigned kNext = CWP_PropertySheetEx::PSWIZB_NEXT;

constexpr int idUserId = 1000;
constexpr int idPassword = 1001;
constexpr int idSaveAccount = 3140;
constexpr int idNewAccount = 1022;
constexpr int idCheckingNotice = 3191;
constexpr int idCategoryTree = 1006;
constexpr int idSearchText = 1018;
constexpr int idLanguage = 1019;
constexpr int idRefresh = 3141;
constexpr int idSearchingNotice = 3192;
constexpr int idResults = 1015;
constexpr int idResultCount = 3143;
constexpr int idResultCaption = 3142;
constexpr int txtLanguages = IDS_ACCOUNT_LANGUAGES;
constexpr int txtNotPrivate = IDS_ACCOUNT_NOT_PRIVATE;
constexpr int kFaultOverloaded = 812;
constexpr int kFaultBadLogin = 801;
constexpr int kFaultNothingFound = 807;
constexpr int kCategoryRole = Qt::UserRole;

const QString kTestUser = QStringLiteral("hpe.testUser");
const QString kSearchSources = QStringLiteral("hpe.searchSources");
const QString kLanguageValue = QStringLiteral("Language");
const QString kAccountInformation = QStringLiteral("Account Information");
// A reply that is neither an answer nor a fault that reads.
constexpr int kUnreadableReply = -2;

QLabel *notice(QWidget *page, int id, const QString &text)
{
    auto *label = new QLabel(text, page);
    pf::ui::setControlId(label, id);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, page->palette().color(QPalette::Highlight));
    label->setPalette(palette);
    label->hide();
    return label;
}

bool portable()
{
    return linkLibrary().g_bPortable;
}

// The call's progress as the client asks: only whether to stop.
class CancelOnly final : public IXmlRpcProgress
{
public:
    explicit CancelOnly(const std::atomic<bool> &cancel)
        : m_cancel(cancel)
    {
    }
    void SetStatus(const QString &) override { }
    void StepIt() override { }
    bool IsCancelled() const override { return m_cancel; }

private:
    const std::atomic<bool> &m_cancel;
};

} // namespace

// ---- a page that asks the service

CPPIE_ServicePage::~CPPIE_ServicePage()
{
    Join();
}

void CPPIE_ServicePage::Join()
{
    if (m_worker.joinable()) {
        m_cancel = true;
        m_worker.join();
    }
}

bool CPPIE_ServicePage::StartCall(std::function<Outcome(const std::atomic<bool> &cancel)> call)
{
    // The user id and the password digest go only where no one else reads them.
    const QString host = newsService().host;
    if (!host.isEmpty() && !XmlRpcTargetIsPrivate(host)) {
        ShowErrorMessage(
            this, -1, LoadResString(txtNotPrivate).replace(QStringLiteral("%s"), host), txtNotPrivate);
        return false;
    }
    Join();
    m_cancel = false;
    m_bEnded = false;
    m_outcome.reset();
    EnableControls(false);
    setButtons(0);
    QPointer<CPPIE_ServicePage> self(this);
    m_worker = std::thread([this, self, call = std::move(call)] {
        const Outcome outcome = call(m_cancel);
        QMetaObject::invokeMethod(
            self,
            [self, outcome] {
                self->m_worker.join();
                self->m_bEnded = true;
                self->m_outcome = outcome;
                self->EnableControls(true);
                // A wizard closed meanwhile goes nowhere.
                if (self->m_pSheet->isVisible() && self->m_pSheet->GetActivePage() == self)
                    self->m_pSheet->PressButton(CWP_PropertySheetEx::ID_WIZNEXT);
            },
            Qt::QueuedConnection);
    });
    return true;
}

CPPIE_ServicePage::Outcome CPPIE_ServicePage::CallService(const QString &host, const QString &method,
    const QList<CXmlRpcValue> &params, const std::atomic<bool> &cancel)
{
    CancelOnly progress(cancel);
    QByteArray header;
    Outcome outcome;
    outcome.code = XmlRpcCall(
        QString::fromLatin1(kXmlRpcPath), host, method, params, &header, &outcome.body, &progress);
    return outcome;
}

std::optional<CPPIE_ServicePage::Outcome> CPPIE_ServicePage::ReadFault(
    const QByteArray &body, const QString &overloaded, const QString &badLogin)
{
    QString text;
    int code = 0;
    if (!XmlRpcIsFault(body) || !XmlRpcGetFault(body, &text, &code))
        return std::nullopt;
    Outcome outcome;
    outcome.code = code;
    outcome.errorText = code == kFaultOverloaded ? overloaded : code == kFaultBadLogin ? badLogin : text;
    return outcome;
}

std::optional<CPPIE_ServicePage::Outcome> CPPIE_ServicePage::TakeOutcome()
{
    std::optional<Outcome> outcome;
    std::swap(outcome, m_outcome);
    return outcome;
}

void CPPIE_ServicePage::TellFailure(const Outcome &outcome)
{
    const QString text = !outcome.errorText.isEmpty()
        ? outcome.errorText
        : QStringLiteral("Cannot connect to Quillora server.\n%1").arg(XmlRpcErrorText(outcome.code));
    ShowErrorMessage(this, -1, text);
}

// ---- the account

CPPIE_Account::CPPIE_Account(CPS_Folder_ImpExp *sheet)
    : CPPIE_ServicePage(sheet, ImpExpPage::account, CPS_Folder_ImpExp::AccountPage)
{
    SetHeader(QStringLiteral("Authentication"),
        QStringLiteral("Enter user identifier and password for your Quillora account.\nIf you do not have an "
                       "account on Quillora then click \"New Account\" button bellow."));
    m_body->setContentsMargins(12, 10, 12, 10);
    auto *form = new QFormLayout;
    m_userId = new QLineEdit(this);
    pf::ui::setControlId(m_userId, idUserId);
    m_password = new CCtrlPasswordEdit(this);
    pf::ui::setControlId(m_password, idPassword);
    form->addRow(QStringLiteral("&User ID:"), m_userId);
    form->addRow(QStringLiteral("&Password:"), m_password);
    m_body->addLayout(form);
    m_save = new QCheckBox(QStringLiteral("&Save User ID and Password"), this);
    pf::ui::setControlId(m_save, idSaveAccount);
    m_body->addWidget(m_save);
    m_newAccount = new QPushButton(QStringLiteral("&New Account"), this);
    pf::ui::setControlId(m_newAccount, idNewAccount);
    m_newAccount->setAutoDefault(false);
    m_body->addWidget(m_newAccount, 0, Qt::AlignLeft);
    m_notice = notice(this, idCheckingNotice, QStringLiteral("Checking account, please wait..."));
    m_body->addWidget(m_notice);
    m_body->addStretch(1);
    connect(m_userId, &QLineEdit::textChanged, this, [this] { UpdateButtons(); });
    connect(m_password, &QLineEdit::textChanged, this, [this] { UpdateButtons(); });
    connect(m_newAccount, &QPushButton::clicked, this, [this] { NewAccount(); });
}

void CPPIE_Account::OnInitDialog()
{
    CPPIE_ServicePage::OnInitDialog();
    LoadAccount();
}

void CPPIE_Account::LoadAccount()
{
    // A value stored the old way is read too; the next save protects it.
    if (const std::optional<ServiceAccount> account = LoadServiceAccount(portable())) {
        m_userId->setText(account->userId);
        m_password->SetPassword(account->password);
        m_save->setChecked(true);
    }
}

bool CPPIE_Account::OnSetActive()
{
    CPPIE_Page::OnSetActive();
    m_bBackAllowed = m_pSheet->m_state.actionPagePresent;
    UpdateButtons();
    return true;
}

void CPPIE_Account::UpdateButtons()
{
    if (m_pSheet->GetActivePage() != this || running())
        return;
    const bool filled = !m_userId->text().isEmpty() && !m_password->password().isEmpty();
    setButtons((m_bBackAllowed ? kBack : 0) | (filled ? kNext : 0));
}

void CPPIE_Account::EnableControls(bool enable)
{
    for (QWidget *w : std::initializer_list<QWidget *> { m_userId, m_password, m_save, m_newAccount })
        w->setEnabled(enable);
    m_notice->setVisible(!enable);
    if (enable)
        UpdateButtons();
}

void CPPIE_Account::NewAccount()
{
    CPS_AccountWiz wizard(QString(), this);
    wizard.DoModal();
    if (!wizard.m_bCreated)
        return;
    m_userId->setText(wizard.m_sUserId);
    m_password->SetPassword(wizard.m_sPassword);
    WriteImportSetting(kAccountInformation,
        QStringList { wizard.m_sUserId, wizard.m_sUserName, wizard.m_sUserEmail, wizard.m_sLanguage }.join(
            u'\n'),
        portable());
}

bool CPPIE_Account::OnKillActive()
{
    if (m_pSheet->m_state.goingBack)
        return true;
    if (running())
        return false;
    if (const std::optional<Outcome> outcome = TakeOutcome()) {
        if (outcome->code != 0) {
            TellFailure(*outcome);
            return false;
        }
        m_pSheet->m_strUserId = m_sPendingUser;
        m_pSheet->m_strPassword = m_sPendingDigest;
        m_sChecked = m_sPendingPassword;
        m_bChecked = true;
        if (m_save->isChecked())
            StoreServiceAccount({ m_userId->text(), m_password->password() }, portable());
        else
            ForgetServiceAccount(portable());
        return true;
    }
    const QString userId = m_userId->text();
    const QString password = m_password->password();
    if (m_bChecked && password == m_sChecked && userId == m_pSheet->m_strUserId)
        return true;
    QString digest = HashPassword(password);
    if (digest.isEmpty())
        digest = m_password->shownText();
    const QString host = newsService().host;
    m_bChecked = false;
    StartCall([host, userId, digest](const std::atomic<bool> &cancel) {
        Outcome outcome = CallService(
            host, kTestUser, { CXmlRpcValue::fromString(userId), CXmlRpcValue::fromString(digest) }, cancel);
        if (outcome.code != 0 || XmlRpcIsResponse(outcome.body))
            return outcome;
        // Only a well-formed answer is a good account; a fault says why not.
        if (std::optional<Outcome> fault = ReadFault(outcome.body,
                QStringLiteral("UserID and password checking failed.\nThe Quillora server is "
                               "overloaded.\nTry again later."),
                QStringLiteral("User name and/or password is incorrect.\nPlease change it and try again.")))
            return *fault;
        outcome.code = kUnreadableReply;
        outcome.errorText
            = QStringLiteral("Cannot connect to Quillora server.\nThe server's answer cannot be read.");
        return outcome;
    });
    // The check's result is taken here when it ends; a good one is
    // remembered, so Next again with the same entries does not ask again.
    m_sPendingUser = userId;
    m_sPendingDigest = digest;
    m_sPendingPassword = password;
    return false;
}

// ---- the categories

CPPIE_Categories::CPPIE_Categories(CPS_Folder_ImpExp *sheet)
    : CPPIE_ServicePage(sheet, ImpExpPage::categories, CPS_Folder_ImpExp::CategoriesPage)
{
    SetHeader(QStringLiteral("Search channels"),
        QStringLiteral(
            "Select category and enter text to search for in RSS feed title and description. You can "
            "also specify RSS feeds language. If you select sub-category search text is not "
            "required."));
    m_tree = new QTreeWidget(this);
    pf::ui::setControlId(m_tree, idCategoryTree);
    m_tree->setHeaderHidden(true);
    m_body->addWidget(m_tree, 1);
    auto *form = new QFormLayout;
    m_text = new QLineEdit(this);
    pf::ui::setControlId(m_text, idSearchText);
    m_language = new CComboBoxValues(this);
    pf::ui::setControlId(m_language, idLanguage);
    m_language->FillFromText(LoadResString(txtLanguages));
    m_language->setCurrentIndex(0);
    form->addRow(QStringLiteral("Search &text:"), m_text);
    form->addRow(QStringLiteral("&Language:"), m_language);
    m_body->addLayout(form);
    auto *row = new QHBoxLayout;
    m_notice = notice(this, idSearchingNotice, QStringLiteral("Searching, please wait..."));
    row->addWidget(m_notice, 1);
    m_refresh = new QPushButton(QStringLiteral("&Refresh"), this);
    pf::ui::setControlId(m_refresh, idRefresh);
    m_refresh->setAutoDefault(false);
    row->addStretch(1);
    row->addWidget(m_refresh);
    m_body->addLayout(row);
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
        m_nCategory = item ? item->data(0, kCategoryRole).toInt() : 0;
        UpdateButtons();
    });
    connect(m_text, &QLineEdit::textChanged, this, [this] { UpdateButtons(); });
    connect(m_refresh, &QPushButton::clicked, this, [this] { LoadCategories(true); });
}

void CPPIE_Categories::OnInitDialog()
{
    CPPIE_ServicePage::OnInitDialog();
    // As stored when the page first shows: the account page may have just
    // kept a new account's language.
    SelectSavedLanguage();
}

void CPPIE_Categories::SelectSavedLanguage()
{
    std::optional<QString> code = ReadImportSetting(kLanguageValue, portable());
    if (!code)
        if (const std::optional<QString> information = ReadImportSetting(kAccountInformation, portable()))
            code = AccountInformationLanguage(*information);
    if (code)
        m_language->SelectValue(*code);
}

bool CPPIE_Categories::OnSetActive()
{
    CPPIE_Page::OnSetActive();
    if (m_tree->topLevelItemCount() > 0 && m_tree->topLevelItem(0)->data(0, kCategoryRole).isValid()) {
        UpdateButtons();
        return true;
    }
    setButtons(kBack);
    // The list comes after the page shows.
    QMetaObject::invokeMethod(
        this, [this] { OnLoad(); }, Qt::QueuedConnection);
    return true;
}

void CPPIE_Categories::OnLoad()
{
    m_tree->clear();
    m_tree->setRootIsDecorated(false);
    new QTreeWidgetItem(m_tree, { QStringLiteral("Categories are being loaded.") });
    new QTreeWidgetItem(m_tree, { QStringLiteral("Please wait.") });
    if (!LoadCategories(false))
        m_tree->clear();
    UpdateButtons();
}

bool CPPIE_Categories::LoadCategories(bool refresh)
{
    if (!refresh) {
        const QString cached = ReadCachedCategories(portable());
        if (!cached.isEmpty())
            return FillCategoryTree(cached);
    }
    LinkModule *module = LinkModule::current();
    if (!module)
        return false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const CategoryDownload download = DownloadCategories(
        newsService().categoriesAddress, this, module->prompts, LinkFeedHost().prompts());
    QApplication::restoreOverrideCursor();
    if (!download.ok || download.text.isEmpty())
        return false;
    const bool filled = FillCategoryTree(download.text);
    if (filled)
        WriteCachedCategories(download.text, portable());
    return filled;
}

bool CPPIE_Categories::FillCategoryTree(const QString &text)
{
    CategoryNode root;
    if (!ParseCategoryOpml(text, &root))
        return false;
    m_tree->setUpdatesEnabled(false);
    m_tree->clear();
    m_tree->setRootIsDecorated(true);
    const std::function<void(QTreeWidgetItem *, const CategoryNode &)> add
        = [&](QTreeWidgetItem *item, const CategoryNode &node) {
              item->setText(0, node.title);
              item->setData(0, kCategoryRole, node.id);
              for (const CategoryNode &child : node.children)
                  add(new QTreeWidgetItem(item), child);
          };
    auto *top = new QTreeWidgetItem(m_tree);
    add(top, root);
    top->setExpanded(true);
    m_tree->setCurrentItem(top);
    m_tree->setUpdatesEnabled(true);
    return true;
}

void CPPIE_Categories::UpdateButtons()
{
    if (m_pSheet->GetActivePage() != this || running())
        return;
    const bool listed
        = m_tree->topLevelItemCount() > 0 && m_tree->topLevelItem(0)->data(0, kCategoryRole).isValid();
    const bool ready = listed && (!m_text->text().isEmpty() || m_nCategory != 0);
    setButtons(kBack | (ready ? kNext : 0));
}

void CPPIE_Categories::EnableControls(bool enable)
{
    for (QWidget *w : std::initializer_list<QWidget *> { m_tree, m_text, m_language, m_refresh })
        w->setEnabled(enable);
    m_notice->setVisible(!enable);
    if (enable)
        UpdateButtons();
}

bool CPPIE_Categories::OnKillActive()
{
    if (m_pSheet->m_state.goingBack)
        return true;
    if (running())
        return false;
    if (const std::optional<Outcome> outcome = TakeOutcome()) {
        if (outcome->code != 0) {
            // The next Next searches again.
            m_nLastCategory = -1;
            TellFailure(*outcome);
            return false;
        }
        m_pSheet->m_strSearchResponse = outcome->body;
        m_pSheet->m_bNewResults = true;
        m_nLastCategory = m_nCategory;
        m_sLastText = m_text->text();
        m_sLastLanguage = m_language->GetSelectedValue();
        return true;
    }
    const QString language = m_language->GetSelectedValue();
    if (m_nCategory == m_nLastCategory && m_text->text() == m_sLastText && language == m_sLastLanguage)
        return true;
    WriteImportSetting(kLanguageValue, language, portable());
    QString text = m_text->text();
    if (text.isEmpty() && m_nCategory != 0)
        text = QStringLiteral(" ");
    QList<CXmlRpcValue> params { CXmlRpcValue::fromString(m_pSheet->m_strUserId),
        CXmlRpcValue::fromString(m_pSheet->m_strPassword), CXmlRpcValue::fromString(text),
        CXmlRpcValue::fromString(language) };
    if (m_nCategory != 0)
        params << CXmlRpcValue::fromInteger(m_nCategory);
    const QString host = newsService().host;
    StartCall([host, params](const std::atomic<bool> &cancel) {
        Outcome outcome = CallService(host, kSearchSources, params, cancel);
        if (outcome.code != 0)
            return outcome;
        // "Nothing found" is a search that went well.
        std::optional<Outcome> fault = ReadFault(outcome.body,
            QStringLiteral("Your query was rejected by Quillora server\nbecause the server is "
                           "overloaded.\nTry again later."),
            QStringLiteral(
                "Username and password are incorrect, go to a previous screen and re-enter them."));
        if (fault && fault->code != kFaultNothingFound)
            return *fault;
        return outcome;
    });
    return false;
}

// ---- the search results

CPPIE_Channels::CPPIE_Channels(CPS_Folder_ImpExp *sheet)
    : CPPIE_Page(sheet, ImpExpPage::channels, CPS_Folder_ImpExp::ChannelsPage)
{
    SetHeader(QStringLiteral("Search Results"),
        QStringLiteral(
            "Select RSS Feeds from the list which you want to add as Velunor Bookmark folders. Use "
            "Ctrl-Click and Shift-Click to select more than one RSS Feed."));
    m_body->addWidget(MakeCaption(idResultCaption, QStringLiteral("RSS Feeds")));
    m_list = new CListCtrlExt(this);
    pf::ui::setControlId(m_list, idResults);
    m_list->setRootIsDecorated(false);
    m_list->setHeaderLabels({ QStringLiteral("Title"), QStringLiteral("Description") });
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->header()->setSectionResizeMode(QHeaderView::Stretch);
    m_body->addWidget(m_list, 1);
    m_count = new QLabel(this);
    pf::ui::setControlId(m_count, idResultCount);
    m_body->addWidget(m_count);
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateButtons(); });
}

bool CPPIE_Channels::OnSetActive()
{
    CPPIE_Page::OnSetActive();
    if (!m_pSheet->m_state.goingBack && m_pSheet->m_bNewResults) {
        m_pSheet->m_bNewResults = false;
        m_list->clear();
        QList<XmlRpcRecord> records;
        XmlRpcParseList(m_pSheet->m_strSearchResponse, &records);
        for (const XmlRpcRecord &record : records) {
            auto *row = new QTreeWidgetItem(m_list, { record.name, record.description });
            row->setData(0, Qt::UserRole, record.id);
            row->setToolTip(0, record.description);
            row->setToolTip(1, record.description);
        }
    }
    UpdateButtons();
    return true;
}

void CPPIE_Channels::UpdateButtons()
{
    const int selected = int(m_list->selectedItems().size());
    m_count->setText(
        QStringLiteral("%1 items of %2 selected").arg(selected).arg(m_list->topLevelItemCount()));
    if (m_pSheet->GetActivePage() == this)
        setButtons(kBack | (selected > 0 ? kNext : 0));
}

bool CPPIE_Channels::OnKillActive()
{
    m_pSheet->m_arrSources.clear();
    if (m_pSheet->m_state.goingBack)
        return true;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *row = m_list->topLevelItem(i);
        if (row->isSelected())
            m_pSheet->m_arrSources.append({ row->text(0), row->text(1), row->data(0, Qt::UserRole).toInt() });
    }
    return true;
}
