/*
 * Implements the wizard's pages, which collect the user's choices in one shared CInstallEngine and
 * then let it do the work. Choices are written to the engine as soon as the user makes them, and
 * later pages read them back when they become active. Installing leads through drive, mode, start
 * options, summary, progress and finish; modifying branches from the mode page to the action list
 * and from there to the page of the chosen action. The OnWizardNext() and OnWizardBack() overrides
 * name a target by page index wherever the path leaves the sheet's order. The progress page runs
 * the engine and also receives its progress reports.
 */
#include "installer/ui/InstallerPages.h"

#include "desktop/controls/CtrlCaptionStatic.h"
#include "desktop/controls/WP_PropertySheetEx.h"
#include "installer/ui/LogEdit.h"
#include "platform/core/IUserPrompts.h"
#include "platform/shell/notify/ChangeBus.h"
#include "platform/ui/WizardBitmaps.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/RDInst.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QProgressBar>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

using pf::loadString;
using Sheet = CWP_PropertySheetEx;

namespace {

// The position of an id here is the page's index in the sheet, so the order must equal that of the
// AddPage() calls in InitInstance(). For example, 111 stands sixth and so has index 5.
constexpr int kPageIds[] = { 103, 105, 104, 107, 108, 111, 112, 113, 109, 110 };
const QString kCaption = QStringLiteral("Roamdesk Installation");
const QColor kNavy(0, 0, 128);
const QColor kRed(255, 0, 0);

// Replaces every "%s" in the string with the same text, so it suits only strings that take one
// value.
QString fill(int id, const QString &a)
{
    return loadString(id).replace(QStringLiteral("%s"), a);
}

QLabel *label(QWidget *parent, int id, const QString &text = {})
{
    auto *l = new QLabel(text, parent);
    // The id becomes the object name, which is how the OnInitDialog() methods find a label again
    // with findChild().
    l->setObjectName(QString::number(id));
    l->setWordWrap(true);
    return l;
}

// With `large` the point size grows by half, for example from 10 to 15.
void colour(QWidget *w, const QColor &text, bool bold, bool large = false)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, text);
    w->setPalette(p);
    QFont f = w->font();
    f.setBold(bold);
    if (large)
        f.setPointSizeF(f.pointSizeF() * 1.5);
    w->setFont(f);
}

// The cast holds because the CWP_Common constructor gives each page a QVBoxLayout. Replacing that
// layout with another kind would break every caller.
QVBoxLayout *bodyOf(QWidget *page)
{
    return static_cast<QVBoxLayout *>(page->layout());
}

// The white pages (welcome and finish): the tall picture at the left, the
// texts on white.
QVBoxLayout *whitePage(QWidget *page, int pictureId)
{
    // Without this a child widget does not paint its own background, and the white set below would
    // not show.
    page->setAutoFillBackground(true);
    QPalette p = page->palette();
    p.setColor(QPalette::Window, Qt::white);
    page->setPalette(p);
    auto *row = new QHBoxLayout;
    row->setSpacing(0);
    // The picture runs down the page's whole height, whatever the page's size.
    const QPixmap bitmap = wizardBitmap(722);
    auto *picture = label(page, pictureId);
    picture->setWordWrap(false);
    picture->setPixmap(bitmap);
    picture->setScaledContents(true);
    // Ignoring the vertical size hint keeps the bitmap's height from forcing a minimum height on
    // the page. The width stays fixed at the bitmap's own, so only the height is stretched.
    picture->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Ignored);
    picture->setFixedWidth(bitmap.width());
    row->addWidget(picture);
    auto *texts = new QVBoxLayout;
    texts->setContentsMargins(14, 12, 14, 12);
    row->addLayout(texts, 1);
    bodyOf(page)->addLayout(row, 1);
    return texts;
}

} // namespace

// Translates a dialog id into the index used for page jumps, for example 113 into 7. An id that is
// not in the table gives -1.
int installerPageIndex(int dialogId)
{
    for (int i = 0; i < int(std::size(kPageIds)); ++i)
        if (kPageIds[i] == dialogId)
            return i;
    return -1;
}

// ---- base

CWP_Common::CWP_Common(CInstallEngine *engine, int templateId)
    : WizardPage(kCaption)
    , m_pEngine(engine)
    , m_nTemplateId(templateId)
{
    setObjectName(QString::number(templateId));
    auto *layout = new QVBoxLayout(this);
    // No margins here, so that the header and the white pages reach the edges; the inner body
    // layouts bring their own.
    layout->setContentsMargins(0, 0, 0, 0);
}

CCtrlCaptionStatic *CWP_Common::makeHeader(int headerId, const QString &text)
{
    auto *header = new CCtrlCaptionStatic(this);
    header->setObjectName(QString::number(headerId));
    header->SetText(text);
    header->SetBitmap(wizardBitmap(724), true);
    // The header is made in OnInitDialog(), after the constructor has already added the body, so
    // it must be inserted at position 0 to end up on top.
    bodyOf(this)->insertWidget(0, header);
    return header;
}

void CWP_Common::OnInitDialog()
{
    setControlTips();
}

// ---- 103 welcome

CWP_01_Start::CWP_01_Start(CInstallEngine *engine)
    : CWP_Common(engine, 103)
{
    QVBoxLayout *texts = whitePage(this, 1005);
    auto *title = label(this, 1006, QStringLiteral("Welcome to the Roamdesk - Device Manager Wizard"));
    colour(title, kNavy, true, true);
    texts->addWidget(title);
    texts->addWidget(label(this, 1007));
    texts->addStretch();
}

void CWP_01_Start::OnInitDialog()
{
    CWP_Common::OnInitDialog();
    // The constructor creates this label empty under the same name. The lookup result is used
    // unchecked, so the two names must stay in step.
    findChild<QLabel *>(QStringLiteral("1007"))->setText(loadString(IDS_START_TEXT));
}

bool CWP_01_Start::OnSetActive()
{
    // This is the first page, so there is nothing to go back to. OnKillActive() turns Back on
    // again for the pages that follow.
    setButtons(Sheet::PSWIZB_NEXT);
    return true;
}

bool CWP_01_Start::OnKillActive()
{
    setButtons(Sheet::PSWIZB_BACK | Sheet::PSWIZB_NEXT);
    return true;
}

// ---- 105 drive

CWP_02_SelectDrive::CWP_02_SelectDrive(CInstallEngine *engine)
    : CWP_Common(engine, 105)
{
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Roamdesk drive:"), this));
    m_drives = new QComboBox(this);
    m_drives->setObjectName(QStringLiteral("1048"));
    row->addWidget(m_drives, 1);
    m_warning = label(this, 1049);
    colour(m_warning, kRed, true);
    auto *body = new QVBoxLayout;
    body->setContentsMargins(20, 10, 20, 10);
    body->addLayout(row);
    body->addWidget(m_warning);
    body->addStretch();
    bodyOf(this)->addLayout(body, 1);
    // activated() fires only when the user picks an entry, not on setCurrentIndex(). That is why
    // FillDrives() has to store the drive and update the warning itself.
    connect(m_drives, &QComboBox::activated, this, [this](int index) { onSelEndOk(index); });
}

void CWP_02_SelectDrive::OnInitDialog()
{
    CWP_Common::OnInitDialog();
    makeHeader(1012, loadString(IDS_DRIVE_HEADER));
    FillDrives();
}

bool CWP_02_SelectDrive::OnSetActive()
{
    // Lists the drives afresh on each activation, so one plugged in meanwhile appears. The earlier
    // choice survives because it is remembered by root, not by index.
    FillDrives();
    return true;
}

bool CWP_02_SelectDrive::OnKillActive()
{
    setButtons(Sheet::PSWIZB_BACK | Sheet::PSWIZB_NEXT);
    return true;
}

// Selects the earlier choice if it is still listed, else the first removable drive, else the first
// entry. With A fixed and B and C removable, the first visit selects B at index 1; if the user
// then picks C, the next fill selects index 2, and once C is gone it falls back to B.
void CWP_02_SelectDrive::FillDrives()
{
    m_drives->clear();
    m_pEngine->EnumDrives(m_drivesList, false);
    const QFileIconProvider icons;
    int select = -1;
    int firstRemovable = -1;
    for (int i = 0; i < m_drivesList.size(); ++i) {
        const QString &root = m_drivesList[i];
        m_drives->addItem(icons.icon(QFileInfo(root)), m_pEngine->GetDriveDisplayName(root), i);
        if (!m_strDrive.isEmpty() && root == m_strDrive)
            select = i;
        if (firstRemovable < 0 && m_pEngine->GetDriveType(root) == pf::fs::Volume::Type::Removable)
            firstRemovable = i;
    }
    // Without drives there is nothing to select, and the fallback to index 0 below would be out of
    // range.
    if (m_drivesList.isEmpty())
        return;
    if (select < 0)
        select = firstRemovable >= 0 ? firstRemovable : 0;
    m_drives->setCurrentIndex(select);
    m_strDrive = m_drivesList[select];
    UpdateDriveWarning();
}

void CWP_02_SelectDrive::UpdateDriveWarning()
{
    m_warning->setText(m_pEngine->GetDriveType(m_strDrive) != pf::fs::Volume::Type::Removable
            ? fill(IDS_NOT_REMOVABLE, m_strDrive)
            : QString());
    // Besides the warning, this hands the drive to the engine. Each change of m_strDrive must
    // therefore be followed by a call here, or the later pages work on the previous drive.
    m_pEngine->m_strTargetRoot = m_strDrive;
}

void CWP_02_SelectDrive::onSelEndOk(int index)
{
    // Picking the drive that is already selected changes nothing, so it is skipped along with an
    // index outside the list.
    if (index >= 0 && index < m_drivesList.size() && m_drivesList[index] != m_strDrive) {
        m_strDrive = m_drivesList[index];
        UpdateDriveWarning();
    }
}

// ---- 104 mode

CWP_03_SelInstMode::CWP_03_SelInstMode(CInstallEngine *engine, pf::IUserPrompts &prompts)
    : CWP_Common(engine, 104)
    , m_prompts(prompts)
{
    m_install = new QRadioButton(QStringLiteral("Install Roamdesk"), this);
    m_install->setObjectName(QStringLiteral("1008"));
    m_install->setIcon(style()->standardIcon(QStyle::SP_DriveFDIcon));
    m_modify = new QRadioButton(QStringLiteral("Modify Roamdesk"), this);
    m_modify->setObjectName(QStringLiteral("1009"));
    m_modify->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    auto *body = new QVBoxLayout;
    body->setContentsMargins(20, 10, 20, 10);
    body->addWidget(m_install);
    body->addWidget(label(this, 1063));
    body->addSpacing(10);
    body->addWidget(m_modify);
    body->addWidget(label(this, 1064));
    body->addStretch();
    bodyOf(this)->addLayout(body, 1);
    // clicked() reacts to the user only, so the setChecked() in OnInitDialog() does not write back
    // to the engine.
    connect(
        m_install, &QRadioButton::clicked, this, [this] { m_pEngine->m_nMode = CInstallEngine::Install; });
    connect(m_modify, &QRadioButton::clicked, this, [this] { m_pEngine->m_nMode = CInstallEngine::Modify; });
}

// The engine's mode decides which button starts out checked, and the texts are loaded into the
// labels that the constructor left empty.
void CWP_03_SelInstMode::OnInitDialog()
{
    (m_pEngine->m_nMode == CInstallEngine::Modify ? m_modify : m_install)->setChecked(true);
    CWP_Common::OnInitDialog();
    makeHeader(1010, QStringLiteral("Roamdesk - Maintenance\nInstall or modify a Mobile environment"));
    findChild<QLabel *>(QStringLiteral("1063"))->setText(loadString(IDS_MODE_INSTALL_TEXT));
    findChild<QLabel *>(QStringLiteral("1064"))->setText(loadString(IDS_MODE_MODIFY_TEXT));
}

int CWP_03_SelInstMode::OnWizardNext()
{
    // Marks that the page is being left through Next. OnKillActive() runs the checks only then, so
    // going back is never held up by them. This relies on OnWizardNext() being called before
    // OnKillActive().
    m_bCheck = true;
    // Modifying jumps to the action list at index 5. Installing returns 0, which names no jump,
    // and the start options come next in the page order.
    return m_pEngine->m_nMode == CInstallEngine::Modify ? installerPageIndex(111) : 0;
}

bool CWP_03_SelInstMode::OnKillActive()
{
    if (!m_bCheck)
        return true;
    // Cleared before the checks run, so that after a refusal the user can still leave with Back
    // without being asked again.
    m_bCheck = false;
    return runChecks();
}

// Decides whether the page may be left. Modifying only needs an installation on the target.
// Installing stops at missing local files, whereas missing data files and an existing installation
// are questions: a No to either returns false, and only when each question asked gets a Yes does
// the method return true.
bool CWP_03_SelInstMode::runChecks()
{
    const QString root = m_pEngine->m_strTargetRoot;
    // Always returns false, so a failed check can show its message and refuse in a single return
    // statement.
    const auto error = [this](int id, const QString &text) {
        pf::UserPrompt prompt;
        prompt.textId = id;
        prompt.text = text;
        prompt.owner = this;
        m_prompts.error(prompt);
        return false;
    };
    const auto question = [this](int id, const QString &text) {
        pf::UserPrompt prompt;
        prompt.textId = id;
        prompt.text = text;
        prompt.owner = this;
        prompt.style = pf::ui::MB_ICONQUESTION;
        return m_prompts.askYesNo(prompt);
    };
    if (m_pEngine->m_nMode == CInstallEngine::Modify) {
        if (!HasInstallation(root))
            return error(IDS_NO_INSTALLATION, fill(IDS_NO_INSTALLATION, root));
        return true;
    }
    QStringList missing;
    if (!m_pEngine->CheckLocalFiles(missing))
        return error(
            IDS_LOCAL_FILES_MISSING, fill(IDS_LOCAL_FILES_MISSING, missing.join(QStringLiteral(", "))));
    // The list is used again for the data files, so it is emptied first to keep the two sets of
    // names apart.
    missing.clear();
    if (!m_pEngine->CheckLocalDataFiles(missing)
        && !question(
            IDS_LOCAL_DATA_MISSING, fill(IDS_LOCAL_DATA_MISSING, missing.join(QStringLiteral(", ")))))
        return false;
    // Asked even after the data question: an installation there would be
    // overwritten unasked.
    if (HasInstallation(root)
        && !question(IDS_ALREADY_INSTALLED, fill(IDS_ALREADY_INSTALLED, QStringLiteral("Velunor Desktop"))))
        return false;
    return true;
}

// ---- 107 start options

CWP_05_StartParam::CWP_05_StartParam(CInstallEngine *engine)
    : CWP_Common(engine, 107)
{
    m_archive = new QCheckBox(QStringLiteral("Use &Velunor Archive from Mobile Device"), this);
    m_archive->setObjectName(QStringLiteral("1019"));
    m_archive->setIcon(style()->standardIcon(QStyle::SP_DirIcon));
    auto *body = new QVBoxLayout;
    body->setContentsMargins(20, 10, 20, 10);
    body->addWidget(m_archive);
    body->addWidget(label(this, 1072));
    body->addStretch();
    bodyOf(this)->addLayout(body, 1);
    // The tick goes straight to the engine, from where the summary page reads it.
    connect(m_archive, &QCheckBox::clicked, this, [this](bool on) { m_pEngine->m_bArchiveOption = on; });
}

void CWP_05_StartParam::OnInitDialog()
{
    // When modifying, the starting value comes from the start file on the target. It has to be
    // read before the box is set, because the box shows the engine's option.
    if (m_pEngine->m_nMode == CInstallEngine::Modify)
        m_pEngine->ReadStartFile(m_pEngine->m_strTargetRoot);
    m_archive->setChecked(m_pEngine->m_bArchiveOption);
    CWP_Common::OnInitDialog();
    makeHeader(1016,
        QStringLiteral("Roamdesk - Starting Parameters\nClick on check boxes bellow, to decide how Roamdesk "
                       "should be started."));
    findChild<QLabel *>(QStringLiteral("1072"))->setText(loadString(IDS_START_PARAM_TEXT));
}

bool CWP_05_StartParam::OnSetActive()
{
    // Read again on each activation, since the user may have gone back and chosen another drive
    // after the page was first set up.
    if (m_pEngine->m_nMode == CInstallEngine::Modify) {
        m_pEngine->ReadStartFile(m_pEngine->m_strTargetRoot);
        m_archive->setChecked(m_pEngine->m_bArchiveOption);
    }
    return true;
}

int CWP_05_StartParam::OnWizardBack()
{
    // When modifying, the user came from the action list, not from the mode page that stands
    // before this one in the sheet.
    return m_pEngine->m_nMode == CInstallEngine::Modify ? installerPageIndex(111) : 0;
}

int CWP_05_StartParam::OnWizardNext()
{
    return installerPageIndex(108);
}

// ---- 108 summary

CWP_06_InstSummary::CWP_06_InstSummary(CInstallEngine *engine)
    : CWP_Common(engine, 108)
{
    auto *title = label(this, 1050, QStringLiteral("Current Installation Settings"));
    colour(title, palette().color(QPalette::Highlight), true);
    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("1019"));
    m_list->setRootIsDecorated(false);
    m_list->setColumnCount(2);
    m_list->setHeaderHidden(true);
    m_list->setColumnWidth(0, 280);
    auto *notes = label(this, 1053);
    colour(notes, kRed, false);
    auto *body = new QVBoxLayout;
    body->setContentsMargins(20, 10, 20, 10);
    body->addWidget(title);
    body->addWidget(m_list, 1);
    body->addWidget(notes);
    body->addWidget(
        new QLabel(QStringLiteral("If you want to review or change any of your settings, click the "
                                  "\"Back\" button. Click the \"Cancel\" button  to exit the wizard. "
                                  "Click the \"Next\" button to begin the installation."),
            this));
    // Reaches the label just added as the last item of the layout, so this must directly follow
    // that addWidget() call. The cast is valid only for a QLabel.
    static_cast<QLabel *>(body->itemAt(body->count() - 1)->widget())->setWordWrap(true);
    bodyOf(this)->addLayout(body, 1);
}

void CWP_06_InstSummary::OnInitDialog()
{
    CWP_Common::OnInitDialog();
    makeHeader(
        1020, QStringLiteral("Roamdesk - Ready to modify a mobile device\nThe wizard is ready to begin"));
}

bool CWP_06_InstSummary::OnSetActive()
{
    // Rebuilt on each activation, because the settings it shows may have been changed on the pages
    // before.
    FillSummary();
    return true;
}

bool CWP_06_InstSummary::OnKillActive()
{
    setButtons(Sheet::PSWIZB_BACK | Sheet::PSWIZB_NEXT);
    return true;
}

void CWP_06_InstSummary::FillSummary()
{
    m_list->clear();
    const auto yesNo = [](bool on) { return loadString(on ? IDS_YES : IDS_NO); };
    const auto add = [this](int id, const QString &value) {
        // An item built with the tree as its parent adds itself to the tree, which then owns it,
        // so the pointer need not be kept.
        new QTreeWidgetItem(m_list, { loadString(id), value });
    };
    const CInstallEngine &e = *m_pEngine;
    add(IDS_SUMMARY_PATH, e.GetProgramFolder());
    if (e.m_nMode == CInstallEngine::Install) {
        add(IDS_SUMMARY_ARCHIVE, yesNo(e.m_bArchiveOption));
        return;
    }
    switch (e.m_nAction) {
    case CInstallEngine::Update:
        // The combined scope counts for both rows. DataFiles alone, for example, shows No for the
        // program and Yes for the data, while ProgramAndDataFiles shows Yes twice.
        add(IDS_SUMMARY_UPDATE_PROGRAM,
            yesNo(e.m_nUpdateScope == CInstallEngine::ProgramFiles
                || e.m_nUpdateScope == CInstallEngine::ProgramAndDataFiles));
        add(IDS_SUMMARY_UPDATE_DATA,
            yesNo(e.m_nUpdateScope == CInstallEngine::DataFiles
                || e.m_nUpdateScope == CInstallEngine::ProgramAndDataFiles));
        break;
    case CInstallEngine::Delete:
        add(IDS_SUMMARY_DELETE, yesNo(true));
        break;
    case CInstallEngine::ChangeStartParameters:
        add(IDS_SUMMARY_ARCHIVE, yesNo(e.m_bArchiveOption));
        break;
    default:
        break;
    }
}

int CWP_06_InstSummary::OnWizardBack()
{
    // Installing needs no jump, as the start options page stands directly before this one. When
    // modifying, the action decides which page to return to.
    if (m_pEngine->m_nMode == CInstallEngine::Install)
        return 0;
    switch (m_pEngine->m_nAction) {
    case CInstallEngine::Update:
        return installerPageIndex(113);
    case CInstallEngine::Delete:
        return installerPageIndex(112);
    default:
        return installerPageIndex(107);
    }
}

int CWP_06_InstSummary::OnWizardNext()
{
    return installerPageIndex(109);
}

// ---- 111 action

CWP_21_SelAction::CWP_21_SelAction(CInstallEngine *engine)
    : CWP_Common(engine, 111)
{
    auto *choose = label(this, 1030, QStringLiteral("Choose an action to be executed"));
    colour(choose, palette().color(QPalette::Highlight), true);
    m_actions = new QListWidget(this);
    m_actions->setObjectName(QStringLiteral("1029"));
    auto *describe = label(this, 1031, QStringLiteral("Description"));
    colour(describe, palette().color(QPalette::Highlight), true);
    m_description = label(this, 1032);
    m_description->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    auto *body = new QVBoxLayout;
    body->setContentsMargins(20, 10, 20, 10);
    body->addWidget(choose);
    body->addWidget(m_actions, 1);
    body->addWidget(describe);
    body->addWidget(m_description, 1);
    bodyOf(this)->addLayout(body, 1);
    // Unlike clicked(), this signal also fires when code changes the row, so filling the list can
    // reach onSelChange() too.
    connect(m_actions, &QListWidget::currentRowChanged, this, [this] { onSelChange(); });
}

void CWP_21_SelAction::OnInitDialog()
{
    CWP_Common::OnInitDialog();
    makeHeader(1028,
        QStringLiteral(
            "Roamdesk - Update Action Selection\nSelect an update action in the list bellow and click "
            "the \"Next\" button."));
    FillActions();
}

void CWP_21_SelAction::FillActions()
{
    m_actions->clear();
    m_actions->addItems(
        { loadString(IDS_ACTION_UPDATE), loadString(IDS_ACTION_DELETE), loadString(IDS_ACTION_START_PARAM) });
    m_actions->setCurrentRow(0);
    // Called directly as well, so that the engine's action and the description are set without
    // depending on the signal.
    onSelChange();
}

void CWP_21_SelAction::onSelChange()
{
    static const int descriptions[]
        = { IDS_ACTION_UPDATE_TEXT, IDS_ACTION_DELETE_TEXT, IDS_ACTION_START_PARAM_TEXT };
    m_nSelected = m_actions->currentRow();
    // The row number is stored as the action itself. The list entries, the descriptions and the
    // engine's action constants must therefore share one order, and a new action has to be added
    // to all of them.
    m_pEngine->m_nAction = m_nSelected;
    // currentRow() is -1 when nothing is selected; the range check then leaves the description
    // empty instead of reading outside the array.
    m_description->setText(
        m_nSelected >= 0 && m_nSelected < 3 ? loadString(descriptions[m_nSelected]) : QString());
}

int CWP_21_SelAction::OnWizardBack()
{
    // The page before this one in the sheet is the summary, so the way back to the mode page has
    // to be named.
    return installerPageIndex(104);
}

int CWP_21_SelAction::OnWizardNext()
{
    // Each action has its own page next: the update scope, the delete warning or the start
    // options.
    switch (m_nSelected) {
    case CInstallEngine::Update:
        return installerPageIndex(113);
    case CInstallEngine::Delete:
        return installerPageIndex(112);
    case CInstallEngine::ChangeStartParameters:
        return installerPageIndex(107);
    default:
        return 0;
    }
}

// ---- 112 delete

CWP_22_DeleteRD::CWP_22_DeleteRD(CInstallEngine *engine)
    : CWP_Common(engine, 112)
{
    auto *warning = label(this, 1034, QStringLiteral("Warning:"));
    colour(warning, kRed, true, true);
    m_path = label(this, 1035);
    auto *body = new QVBoxLayout;
    body->setContentsMargins(20, 10, 20, 10);
    body->addWidget(warning);
    body->addWidget(new QLabel(
        QStringLiteral(
            "The whole program directory and its subdirectories will be deleted. Be sure all important "
            "Desktop and Velunor Link-files were saved. Click the \"Next\" button to delete an existing "
            "Roamdesk installation. Otherwise click the \"Back\" or \"Cancel\" button."),
        this));
    // Reaches the warning text as the second item of the layout. Inserting another item above it
    // would make this cast hit the wrong one.
    static_cast<QLabel *>(body->itemAt(1)->widget())->setWordWrap(true);
    body->addWidget(m_path);
    body->addStretch();
    bodyOf(this)->addLayout(body, 1);
}

void CWP_22_DeleteRD::OnInitDialog()
{
    CWP_Common::OnInitDialog();
    makeHeader(1033,
        QStringLiteral(
            "Roamdesk - Delete\nClick the \"Next\" button to delete an existing Roamdesk installation. "
            "Otherwise click the \"Back\" button to select other update operation."));
}

bool CWP_22_DeleteRD::OnSetActive()
{
    // Set on each activation, because the program folder depends on choices that can change after
    // the page was first set up.
    m_path->setText(fill(IDS_PROGRAM_PATH, m_pEngine->GetProgramFolder()));
    return true;
}

int CWP_22_DeleteRD::OnWizardBack()
{
    return installerPageIndex(111);
}

int CWP_22_DeleteRD::OnWizardNext()
{
    // Deleting goes straight to the progress page without the summary, so this page is the last
    // stop before the work starts.
    return installerPageIndex(109);
}

// ---- 113 update

CWP_23_UpdateRD::CWP_23_UpdateRD(CInstallEngine *engine)
    : CWP_Common(engine, 113)
{
    auto *body = new QVBoxLayout;
    body->setContentsMargins(20, 10, 20, 10);
    body->addWidget(label(this, 1037));
    auto *warning = label(this, 1038, QStringLiteral("Warning: All Existing files will be overwritten !"));
    colour(warning, kRed, true);
    body->addWidget(warning);
    const char *texts[] = { "Update Program Files", "Update standard desktop files",
        "Update program and standard desktop files" };
    // The index does three jobs: it picks the text, forms the object name (1039, 1040, 1041) and
    // becomes the update scope. The order of the texts must therefore match the engine's scope
    // constants.
    for (int i = 0; i < 3; ++i) {
        m_scope[i] = new QRadioButton(QLatin1String(texts[i]), this);
        m_scope[i]->setObjectName(QString::number(1039 + i));
        body->addWidget(m_scope[i]);
        connect(m_scope[i], &QRadioButton::clicked, this, [this, i] {
            m_nSelected = i;
            m_pEngine->m_nUpdateScope = i;
        });
    }
    body->addStretch();
    bodyOf(this)->addLayout(body, 1);
}

void CWP_23_UpdateRD::OnInitDialog()
{
    m_nSelected = m_pEngine->m_nUpdateScope;
    // A scope outside 0 to 2 leaves all three buttons unchecked instead of reading past the array.
    if (m_nSelected >= 0 && m_nSelected < 3)
        m_scope[m_nSelected]->setChecked(true);
    CWP_Common::OnInitDialog();
    makeHeader(1036,
        QStringLiteral("Roamdesk - Update\nChoose an option bellow and decide what you want to update."));
    findChild<QLabel *>(QStringLiteral("1037"))->setText(loadString(IDS_UPDATE_TEXT));
}

int CWP_23_UpdateRD::OnWizardBack()
{
    return installerPageIndex(111);
}

int CWP_23_UpdateRD::OnWizardNext()
{
    // The next page in the sheet would be the progress page at index 8. The jump to index 4 shows
    // the summary first.
    return installerPageIndex(108);
}

// ---- 109 progress

CWP_07_Progress::CWP_07_Progress(CInstallEngine *engine)
    : CWP_Common(engine, 109)
{
    m_action = label(this, 1051);
    m_message = label(this, 1052);
    colour(m_action, kNavy, true);
    colour(m_message, kNavy, true);
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("1021"));
    m_bar->setTextVisible(false);
    m_log = new CLogEdit(this);
    m_log->setObjectName(QStringLiteral("1057"));
    QPalette p = m_log->palette();
    p.setColor(QPalette::Text, kNavy);
    p.setColor(QPalette::Base, Qt::white);
    m_log->setPalette(p);
    auto *body = new QVBoxLayout;
    body->setContentsMargins(20, 10, 20, 10);
    auto *wait = new QLabel(
        QStringLiteral(
            "Please wait while the Roamdesk installation wizard creates or modifies your installation."),
        this);
    wait->setWordWrap(true);
    body->addWidget(wait);
    body->addWidget(m_action);
    body->addWidget(m_bar);
    body->addWidget(m_log, 1);
    body->addWidget(m_message);
    bodyOf(this)->addLayout(body, 1);
}

void CWP_07_Progress::OnInitDialog()
{
    CWP_Common::OnInitDialog();
    makeHeader(1022,
        QStringLiteral(
            "Roamdesk - Installation Status\nThe program features you selected are being installed "
            "and/or modified.\nPlease be patient, depending on the speed of your connection, this "
            "operation may take a few moments."));
}

// Each visit starts a new run, so the remains of an earlier one are cleared first. Both Back and
// Next stay off until OnStart() knows the result.
bool CWP_07_Progress::OnSetActive()
{
    m_message->clear();
    m_action->clear();
    m_log->Clear();
    m_bar->setValue(0);
    setButtons(0);
    // The page shows before the work starts.
    QTimer::singleShot(0, this, [this] { OnStart(); });
    return true;
}

// Runs the engine with this page as the receiver of its progress reports, then chooses the buttons
// by the result. Cancel is disabled for the duration and enabled again at the end.
void CWP_07_Progress::OnStart()
{
    // The sheet's Cancel button is found by its object name. The pointer may be null, so both uses
    // below test it.
    QPushButton *cancel = sheet() ? sheet()->findChild<QPushButton *>(QStringLiteral("2")) : nullptr;
    if (cancel) {
        cancel->setFocus();
        cancel->setEnabled(false);
    }
    unsigned buttons = 0;
    if (m_pEngine->m_nMode == CInstallEngine::Modify) {
        const int status = m_pEngine->RunModify(*this);
        // A status of 0 means failure. After a successful delete only Next remains, since there is
        // no installation left to modify; any other modify run, failed or not, allows both
        // directions.
        buttons = m_pEngine->m_nAction == CInstallEngine::Delete && status != 0
            ? Sheet::PSWIZB_NEXT
            : Sheet::PSWIZB_BACK | Sheet::PSWIZB_NEXT;
    } else {
        const int status = m_pEngine->RunInstall(*this);
        // A successful installation can only go on to the finish page, and a failed one can only
        // go back to the summary.
        buttons = status != 0 ? Sheet::PSWIZB_NEXT : Sheet::PSWIZB_BACK;
    }
    setButtons(buttons);
    // Sent after failed runs as well, since those may also have changed files on the target.
    // Listeners learn that the target directory's contents changed.
    pf::shell::ChangeBus::instance().notifyPaths(
        pf::shell::shcne::UPDATEDIR, m_pEngine->m_strTargetRoot, QString(), pf::shell::shcnf::PATH);
    if (cancel)
        cancel->setEnabled(true);
}

bool CWP_07_Progress::OnQueryCancel()
{
    // Answers false while the engine is running, which keeps the wizard from being cancelled in
    // the middle of the work.
    return m_pEngine->runStatus() != CInstallEngine::kRunning;
}

bool CWP_07_Progress::OnKillActive()
{
    setButtons(Sheet::PSWIZB_BACK | Sheet::PSWIZB_NEXT);
    return true;
}

int CWP_07_Progress::OnWizardBack()
{
    // Returns to where the choices were made: the action list when modifying, the summary when
    // installing.
    return installerPageIndex(m_pEngine->m_nMode == CInstallEngine::Modify ? 111 : 108);
}

// Lets the engine report from any thread, although widgets may only be touched on their own. On
// the page's thread the work runs at once; from another it is queued and the caller goes on
// without waiting. Queued calls run in the order they were posted by a thread, and those still
// pending when the page is destroyed are dropped.
void CWP_07_Progress::onUiThread(std::function<void()> work)
{
    if (QThread::currentThread() == thread())
        work();
    else
        QMetaObject::invokeMethod(this, std::move(work), Qt::QueuedConnection);
}

void CWP_07_Progress::setAction(const QString &text)
{
    // The text is captured by value because the work may run after the caller's string is gone.
    // The other report methods do the same with their arguments.
    onUiThread([this, text] { m_action->setText(text); });
}

void CWP_07_Progress::setMessage(const QString &text)
{
    onUiThread([this, text] { m_message->setText(text); });
}

void CWP_07_Progress::setRange(int low, int high)
{
    onUiThread([this, low, high] { m_bar->setRange(low, high); });
}

// QProgressBar ignores a value beyond its range, so without the limit the bar would stay where it
// was. With a maximum of 100, a position of 120 shows as 100. The maximum is read inside the
// queued work, after any range change posted earlier by the same thread.
void CWP_07_Progress::setPosition(int position)
{
    // The bar stops at its end.
    onUiThread([this, position] { m_bar->setValue(qMin(position, m_bar->maximum())); });
}

void CWP_07_Progress::appendLine(const QString &text)
{
    onUiThread([this, text] { m_log->AppendLine(text); });
}

void CWP_07_Progress::append(const QString &text)
{
    onUiThread([this, text] { m_log->Append(text); });
}

void CWP_07_Progress::clearLog()
{
    // Goes through the same queue as the appended lines, so lines reported before the clearing
    // cannot turn up after it.
    onUiThread([this] { m_log->Clear(); });
}

// ---- 110 finish

CWP_08_Finish::CWP_08_Finish(CInstallEngine *engine)
    : CWP_Common(engine, 110)
{
    QVBoxLayout *texts = whitePage(this, 1027);
    m_title = label(this, 1024, QStringLiteral("Roamdesk-Installation Wizard Completed"));
    colour(m_title, kNavy, true, true);
    // These texts describe a successful installation and stay as they are in that case.
    // OnSetActive() replaces them for a failed run or a modified installation.
    m_text = label(this, 1025,
        QStringLiteral(
            "The Roamdesk-Installation Wizard has successfully installed Roamdesk on your mobile device."));
    m_more = label(this, 1026,
        QStringLiteral(
            "To launch Roamdesk. double click on the shortcut icon on your desktop (when created), or "
            "select the mobile device drive and double click on the icon \"Start\" int the root "
            "directory on that drive.\n\nClick the \"Finish\" button to exit the wizard."));
    m_shortcut = new QCheckBox(QStringLiteral("Create Desktop shortcut icon to launch Roamdesk"), this);
    m_shortcut->setObjectName(QStringLiteral("1023"));
    texts->addWidget(m_title);
    texts->addWidget(m_text);
    texts->addWidget(m_more);
    texts->addStretch();
    texts->addWidget(m_shortcut);
}

void CWP_08_Finish::OnInitDialog()
{
    CWP_Common::OnInitDialog();
}

bool CWP_08_Finish::OnSetActive()
{
    // The status of the last run decides between the success and failure texts, with 0 meaning
    // failure.
    const bool failed = m_pEngine->lastRunStatus() == 0;
    if (m_pEngine->m_nMode == CInstallEngine::Modify) {
        const bool deleted = m_pEngine->m_nAction == CInstallEngine::Delete;
        // A run that failed is said as such, never as done.
        if (failed)
            m_text->setText(loadString(deleted ? IDS_FINISH_REMOVE_FAILED : IDS_FINISH_MODIFY_FAILED));
        else
            m_text->setText(loadString(deleted ? IDS_FINISH_REMOVED : IDS_FINISH_MODIFIED));
        m_more->setText(loadString(IDS_FINISH_TEXT_MODIFIED));
        // After a delete there is nothing left for a shortcut to launch, so the box is hidden.
        m_shortcut->setVisible(!deleted);
    } else if (failed) {
        m_text->setText(loadString(IDS_FINISH_INSTALL_FAILED));
    }
    // The run is over, so only Finish is offered and there is no way back from here.
    setButtons(Sheet::PSWIZB_FINISH);
    return true;
}

bool CWP_08_Finish::OnWizardFinish()
{
    // A hidden box may still be ticked, so visibility is tested too. This test works because the
    // page is still on screen when Finish is pressed.
    if (m_shortcut->isVisible() && m_shortcut->isChecked())
        m_pEngine->CreateDesktopShortcut();
    return true;
}
