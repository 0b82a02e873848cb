#include "links/wizards/ImpExpWiz.h"

#include "desktop/controls/WizardIntro.h"
#include "links/core/HostStorage.h"
#include "links/core/LinkLibrary.h"
#include "links/core/LinkUtilities.h"
#include "links/core/SF_Top.h"
#include "links/core/ui/ProgressDlg.h"
#include "links/wizards/WizardParts.h"
#include "links/wizards/core/Favorites.h"
#include "links/wizards/core/FavoritesImport.h"
#include "links/wizards/core/ImpExpFlow.h"
#include "platform/core/OleDate.h"
#include "platform/shell/ShellTypes.h"
#include "platform/shell/notify/ChangeBus.h"
#include "platform/ui/ControlId.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStyle>

namespace {

constexpr unsigned kBack = CWP_PropertySheetEx::PSWIZB_BACK;
constexpr unsigned kNext = CWP_PropertySheetEx::PSWIZB_NEXT;
constexpr unsigned kFinish = CWP_PropertySheetEx::PSWIZB_FINISH;

constexpr int idStartTitle = 3046;
constexpr int idFinishTitle = 3047;
constexpr int idPicture = 3045;
constexpr int idDescription = 3004;
constexpr int idCancelButton = 2;
constexpr int kTitlePixels = 18;
constexpr int txtWizardError = 127;
constexpr int txtClose = 33113;

const QString kQuickTitle = QStringLiteral("Import IE favorites into Velunor Desktop");
const QString kQuickText = QStringLiteral(
    "Click \"Finish\" to import your IE favorites, click Cancel to abort.\n\nIf you choose to abort you can "
    "import your favorites from the Export/Import command in the Bookmarks menu.\n\n Note: If you have "
    "hundreds of favorites, this process may take a few minutes.\n");
const QString kWelcomeTitle = QStringLiteral("Welcome to the Import/Export Wizard");
const QString kWelcomeText = QStringLiteral(
    "The Import/Export Wizard allows you to easily import and export information from and to "
    "Velunor Bookmark.\n\n\n\nClick Next to continue or Cancel to exit this wizard.");
const QString kPleaseWait = QStringLiteral("Please Wait");
const QString kImportingFavorites = QStringLiteral("Importing Favorites");

} // namespace

// ---- the start page

class CPPIE_Start : public WizardPage
{
public:
    explicit CPPIE_Start(CPS_Folder_ImpExp *sheet)
        : m_pSheet(sheet)
    {
        setPageId(CPS_Folder_ImpExp::StartPage);
        pf::ui::setControlId(this, CPS_Folder_ImpExp::StartPage);
    }
    void OnInitDialog() override
    {
        const bool quick = m_pSheet->m_nAction == kImpExpQuickFavorites;
        const WizardIntroLabels labels = buildWizardIntro(this, idPicture, idStartTitle,
            quick ? kQuickTitle : kWelcomeTitle, kTitlePixels, false, idDescription, 0);
        labels.text->setText(quick ? kQuickText : kWelcomeText);
        labels.text2->hide();
    }
    bool OnSetActive() override
    {
        m_pSheet->SetActionTitle(true);
        setButtons(m_pSheet->m_nAction == kImpExpQuickFavorites ? kFinish : kNext);
        return true;
    }
    // The quick import's Finish leads to the finish page, which runs it.
    bool OnWizardFinish() override
    {
        if (m_pSheet->m_nAction == kImpExpQuickFavorites)
            m_pSheet->SetActivePage(m_pSheet->GetPageCount() - 1);
        return false;
    }

private:
    CPS_Folder_ImpExp *m_pSheet;
};

// ---- the finish page

class CPPIE_Finish : public WizardPage
{
public:
    explicit CPPIE_Finish(CPS_Folder_ImpExp *sheet)
        : m_pSheet(sheet)
    {
        setPageId(CPS_Folder_ImpExp::FinishPage);
        pf::ui::setControlId(this, CPS_Folder_ImpExp::FinishPage);
    }
    ~CPPIE_Finish() override { JoinWorker(); }

    void OnInitDialog() override
    {
        const WizardIntroLabels labels = buildWizardIntro(this, idPicture, idFinishTitle,
            ImpExpFinishTitle(m_pSheet->m_nAction), kTitlePixels, false, idDescription, 0);
        m_title = labels.title;
        m_text = labels.text;
        labels.text2->hide();
    }
    bool OnSetActive() override
    {
        m_pSheet->SetActionTitle(false);
        if (m_pSheet->m_bDone)
            return true;
        setButtons(kBack | kFinish);
        m_title->setText(ImpExpFinishTitle(m_pSheet->m_nAction));
        if (m_pSheet->m_nAction == kImpExpQuickFavorites)
            StartOperation();
        else
            m_text->setText(ImpExpFinishDescription(m_pSheet->m_nAction));
        return true;
    }
    bool OnWizardFinish() override
    {
        if (m_pSheet->m_bDone)
            return true;
        StartOperation();
        return false;
    }

    bool IsRunning() const { return m_worker.joinable(); }
    CProgressDlg *progress() const { return m_progress; }

    void StartOperation()
    {
        if (m_progress || IsRunning())
            return;
        const int action = m_pSheet->m_nAction;
        if (action != kImpExpQuickFavorites)
            return;
        CSF_Top *root = linkLibrary().g_pRoot;
        if (!root)
            return;
        m_text->clear();
        m_title->setText(kPleaseWait);
        m_progress = ShowEmbeddedProgress(this);
        m_progress->SetOperationText(kImportingFavorites);
        setButtons(unsigned(ImpExpRunningButtons(action)));

        // What the worker needs, taken now.
        const QString folder = m_pSheet->m_sFavoritesFolder.isEmpty() ? DefaultFavoritesFolder()
                                                                      : m_pSheet->m_sFavoritesFolder;
        QString name = QStringLiteral("Favorites");
        MakeUniqueName(root, name);
        m_sImported = name;
        const double started = pf::oleDateNow();
        QPointer<CPPIE_Finish> self(this);
        m_pSheet->m_bCancel = false;
        m_worker = std::thread([this, self, root, folder, name, started] {
            CFavoritesImport import;
            import.m_dtStart = started;
            import.m_pCancel = &m_pSheet->m_bCancel;
            const bool ok = import.ImportFolder(root, folder, name);
            QMetaObject::invokeMethod(
                self, [self, ok] { self->OnWorkerEnded(ok); }, Qt::QueuedConnection);
        });
    }

    void JoinWorker()
    {
        if (m_worker.joinable()) {
            m_pSheet->m_bCancel = true;
            m_worker.join();
        }
    }

private:
    void OnWorkerEnded(bool ok)
    {
        if (m_worker.joinable())
            m_worker.join();
        // The views learn of the folder the worker made, which is kept,
        // also after a Cancel.
        if (CSF_Top *root = linkLibrary().g_pRoot) {
            root->ClearItemList();
            if (CSF_Node *made = CSF_Node::fromData(root->FindChildByName(m_sImported)))
                root->NotifyShellChange(made->GetItemId().data(), nullptr, pf::shell::shcne::MKDIR,
                    pf::shell::shcnf::FLUSHNOWAIT);
        }
        const bool saved = RequestHostSave(HostBrowser());
        if (m_pSheet->m_bUserCancelled && saved) {
            ShowEnd(ImpExpCancelledText(m_pSheet->m_nAction));
            return;
        }
        if (!ok || !saved) {
            ShowErrorMessage(nullptr, 0, LoadResString(txtWizardError), txtWizardError);
            m_pSheet->m_bCancel = true;
            DropProgress();
            m_pSheet->done(CWP_PropertySheetEx::IDCANCEL);
            return;
        }
        ShowEnd(ImpExpSucceededText(m_pSheet->m_nAction));
    }

    void DropProgress()
    {
        if (m_progress) {
            m_progress->hide();
            m_progress->deleteLater();
            m_progress = nullptr;
        }
    }

    void ShowEnd(const QString &text)
    {
        DropProgress();
        if (m_pSheet->m_nAction == kImpExpQuickFavorites)
            m_title->clear();
        m_text->setText(text);
        setButtons(kFinish);
        if (QPushButton *cancel = WizardButton(m_pSheet, idCancelButton))
            cancel->setEnabled(false);
        m_pSheet->SetFinishText(LoadResString(txtClose));
        m_pSheet->m_bDone = true;
    }

    CPS_Folder_ImpExp *m_pSheet;
    QLabel *m_title = nullptr;
    QLabel *m_text = nullptr;
    QPointer<CProgressDlg> m_progress;
    std::thread m_worker;
    QString m_sImported;
};

// ---- the sheet

CPS_Folder_ImpExp::CPS_Folder_ImpExp(const QString &caption, QWidget *parent)
    : CWP_PropertySheetEx(caption, parent)
    , m_start(new CPPIE_Start(this))
    , m_finish(new CPPIE_Finish(this))
{
    setWindowIcon(style()->standardIcon(QStyle::SP_DirHomeIcon));
    setWindowTitle(caption);
    setMinimumSize(560, 400);
}

CPS_Folder_ImpExp::~CPS_Folder_ImpExp()
{
    m_finish->JoinWorker();
    // The pages not in the sheet are not its children.
    for (WizardPage *page : { static_cast<WizardPage *>(m_start), static_cast<WizardPage *>(m_finish) })
        if (!page->parent())
            delete page;
}

bool CPS_Folder_ImpExp::Initialize(CSF_Node *startNode, int argument)
{
    Q_UNUSED(startNode);
    const ImpExpSetup setup = ImpExpPagesFor(argument);
    // Deferred: the pages of the seven actions (links wizards); only the quick favourites import runs.
    if (setup.pages != QList<ImpExpPage> { ImpExpPage::start, ImpExpPage::finish })
        return false;
    m_nAction = setup.action;
    AddPage(m_start);
    AddPage(m_finish);
    return true;
}

void CPS_Folder_ImpExp::SetActionTitle(bool general)
{
    setWindowTitle(ImpExpWindowTitle(m_nAction, general));
}

void CPS_Folder_ImpExp::reject()
{
    // While the operation runs Cancel only asks; the worker's end shows the
    // cancelled text.
    if (GetActivePage() == m_finish && m_finish->IsRunning()) {
        if (!m_bCancel) {
            if (QPushButton *cancel = WizardButton(this, idCancelButton))
                cancel->setEnabled(false);
            m_bCancel = true;
            m_bUserCancelled = true;
        }
        return;
    }
    CWP_PropertySheetEx::reject();
}

void CPS_Folder_ImpExp::closeEvent(QCloseEvent *event)
{
    if (GetActivePage() == m_finish && m_finish->IsRunning()) {
        reject();
        event->ignore();
        return;
    }
    CWP_PropertySheetEx::closeEvent(event);
}

bool RunImportExportWizard(CSF_Node *node, int argument, QWidget *owner)
{
    CPS_Folder_ImpExp sheet(QStringLiteral("Velunor Bookmark"), owner);
    if (!sheet.Initialize(node, argument))
        return false;
    sheet.DoModal();
    return true;
}
