#include "desktop/exchange/ui/ImportWizardPages.h"

#include "desktop/controls/WP_PropertySheetEx.h"
#include "desktop/exchange/ExportFileInfo.h"
#include "desktop/exchange/ZRO_ExportImportManager.h"
#include "desktop/exchange/ui/ExportPageParts.h"
#include "desktop/file/ProgressSink.h"
#include "platform/core/ByteSize.h"
#include "platform/ui/ControlId.h"
#include "platform/ui/ModalResponder.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace exportpage;

namespace {

constexpr unsigned kBack = CWP_PropertySheetEx::PSWIZB_BACK;
constexpr unsigned kNext = CWP_PropertySheetEx::PSWIZB_NEXT;
constexpr unsigned kFinish = CWP_PropertySheetEx::PSWIZB_FINISH;
constexpr unsigned kDisabledFinish = CWP_PropertySheetEx::PSWIZB_DISABLEDFINISH;
constexpr int kPathRole = Qt::UserRole;
constexpr int kFolderRole = Qt::UserRole + 1;

bool isImportFile(const QFileInfo &file)
{
    const QString suffix = file.suffix();
    return suffix.compare(QLatin1String("zrx"), Qt::CaseInsensitive) == 0
        || suffix.compare(QLatin1String("tmx"), Qt::CaseInsensitive) == 0;
}

// The text lines of a start or finish page beside the tall picture.
QLabel *whiteText(QWidget *area, int id, const QString &text)
{
    QLabel *label = wrapped(area, text);
    pf::ui::setControlId(label, id);
    return label;
}

} // namespace

// ---- the welcome page

CWP_I_01_Start::CWP_I_01_Start()
    : CWP_E_Common(ImportPage::Start)
{
}

void CWP_I_01_Start::OnInitDialog()
{
    QWidget *area = whitePage();
    auto *column = new QVBoxLayout(area);
    column->setContentsMargins(16, 20, 16, 16);
    column->addWidget(makeWhiteTitle(5721, QStringLiteral("Welcome to the Import Wizard")));
    column->addSpacing(16);
    column->addWidget(whiteText(area, 5722,
        QStringLiteral("The Import Wizard lets you import Velunor Desktop (*.zrx) files. These  files  are  "
                       "created  when  you use the Export module to export  your  Cabinets,  Drawers,  "
                       "Sections, filters, icons, bitmaps and skins.")));
    column->addWidget(whiteText(area, 2279,
        QStringLiteral("This  Wizard  will  walk  you  through  all the steps and explain each  step  in "
                       "detail.  This process is very easy and only takes   a moment.")));
    column->addWidget(whiteText(area, 2280,
        QStringLiteral("Sharing  Cabinets  in  Velunor  Desktop  is  a  very   unique  and powerful  "
                       "collaboration  tool.   you can also use this module to archive  projects  and  "
                       "search  results  and  share   them  with others.")));
    column->addStretch(1);
    column->addWidget(
        whiteText(area, 2281, QStringLiteral("Click Next to continue or Cancel to exit the wizard.?")));
}

bool CWP_I_01_Start::OnSetActive()
{
    setButtons(kNext);
    return true;
}

bool CWP_I_01_Start::OnKillActive()
{
    setButtons(kBack | kNext);
    return true;
}

// ---- the file

CWP_I_02_ImportFile::CWP_I_02_ImportFile()
    : CWP_E_Common(ImportPage::ImportFile)
{
}

void CWP_I_02_ImportFile::OnInitDialog()
{
    if (!m_strFile.isEmpty() && QFileInfo(m_strFile).isFile()) {
        m_strFolder = QFileInfo(m_strFile).absolutePath();
    } else {
        m_strFile.clear();
        m_strFolder = m_pManager ? m_pManager->lastImportDirectory() : QString();
        if (m_strFolder.isEmpty() || !QFileInfo(m_strFolder).isDir())
            m_strFolder = QDir::currentPath();
    }
    QVBoxLayout *body = headedBody(this,
        makeHeader(5827,
            QStringLiteral(
                "Import Source\nSelect a file to import from the list below.  The drop down button "
                "bellow, lets you select the source folder.")));
    auto *row = new QHBoxLayout;
    m_folder = new QLineEdit(m_strFolder, this);
    pf::ui::setControlId(m_folder, IDC_FOLDER);
    m_folder->installEventFilter(this);
    connect(m_folder, &QLineEdit::returnPressed, this, [this] { ChangeFolder(m_folder->text()); });
    row->addWidget(m_folder, 1);
    auto *bar = new QToolBar(this);
    bar->setIconSize(QSize(16, 15));
    m_up = bar->addAction(style()->standardIcon(QStyle::SP_FileDialogToParent),
        QStringLiteral("Up one Level"), this, [this] { UpOneLevel(); });
    if (QWidget *button = bar->widgetForAction(m_up))
        pf::ui::setControlId(button, ID_UP);
    row->addWidget(bar);
    body->addLayout(row);
    m_files = new QTreeWidget(this);
    pf::ui::setControlId(m_files, IDC_FILES);
    m_files->setRootIsDecorated(false);
    m_files->setHeaderLabels({ QStringLiteral("Name"), QStringLiteral("Size") });
    m_files->header()->setStretchLastSection(false);
    m_files->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_files->setColumnWidth(1, 70);
    m_files->installEventFilter(this);
    connect(m_files, &QTreeWidget::currentItemChanged, this,
        [this](QTreeWidgetItem *item) { ShowRow(m_files->indexOfTopLevelItem(item)); });
    connect(m_files, &QTreeWidget::itemDoubleClicked, this,
        [this](QTreeWidgetItem *item) { openRow(m_files->indexOfTopLevelItem(item)); });
    body->addWidget(m_files, 2);
    body->addWidget(makeSectionLabel(IDC_DESCRIPTION_LABEL, QStringLiteral("Description")));
    m_description = new QLineEdit(this);
    pf::ui::setControlId(m_description, IDC_DESCRIPTION);
    m_description->setReadOnly(true);
    body->addWidget(m_description);
    body->addWidget(makeSectionLabel(IDC_CONTENTS_LABEL, QStringLiteral("Contents")));
    m_contents = new QTreeWidget(this);
    pf::ui::setControlId(m_contents, IDC_CONTENTS);
    m_contents->setRootIsDecorated(false);
    m_contents->setHeaderLabels({ QStringLiteral("Object Name"), QStringLiteral("Count") });
    m_contents->header()->setStretchLastSection(false);
    m_contents->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_contents->setColumnWidth(1, 60);
    body->addWidget(m_contents, 2);
    applyTips();
    fill(m_strFile);
    m_files->setFocus();
}

void CWP_I_02_ImportFile::fill(const QString &select)
{
    m_files->clear();
    const QDir dir(m_strFolder);
    const QFileInfoList entries = dir.entryInfoList(
        QDir::AllDirs | QDir::Files | QDir::NoDotAndDotDot, QDir::DirsFirst | QDir::Name | QDir::IgnoreCase);
    QTreeWidgetItem *chosen = nullptr;
    for (const QFileInfo &entry : entries) {
        const bool folder = entry.isDir();
        if (!folder && !isImportFile(entry))
            continue;
        auto *item = new QTreeWidgetItem(m_files);
        item->setText(0, entry.fileName());
        item->setIcon(0, style()->standardIcon(folder ? QStyle::SP_DirIcon : QStyle::SP_FileIcon));
        item->setData(0, kPathRole, entry.absoluteFilePath());
        item->setData(0, kFolderRole, folder);
        if (!folder) {
            item->setText(1, pf::formatByteSize(entry.size()));
            item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        }
        // Paths compare exactly: "A.zrx" is not "a.zrx".
        if (!select.isEmpty() && entry.absoluteFilePath() == QFileInfo(select).absoluteFilePath())
            chosen = item;
    }
    m_up->setEnabled(m_strFolder != QStringLiteral("/"));
    if (chosen)
        m_files->setCurrentItem(chosen);
    else
        ShowRow(-1);
}

void CWP_I_02_ImportFile::ChangeFolder(const QString &folder)
{
    const QFileInfo info(folder);
    if (!info.isDir() || !info.isReadable()) {
        m_folder->setText(m_strFolder);
        return;
    }
    m_strFolder = QDir::cleanPath(info.absoluteFilePath());
    if (m_pManager)
        m_pManager->SetLastImportDirectory(m_strFolder);
    m_folder->setText(m_strFolder);
    m_folder->selectAll();
    fill(QString());
}

void CWP_I_02_ImportFile::UpOneLevel()
{
    if (m_strFolder == QStringLiteral("/")) {
        QApplication::beep();
        return;
    }
    ChangeFolder(QFileInfo(m_strFolder).absolutePath());
}

void CWP_I_02_ImportFile::openRow(int row)
{
    const QTreeWidgetItem *item = m_files->topLevelItem(row);
    if (item && item->data(0, kFolderRole).toBool())
        ChangeFolder(item->data(0, kPathRole).toString());
}

void CWP_I_02_ImportFile::ShowRow(int row)
{
    m_strFile.clear();
    m_description->clear();
    m_contents->clear();
    const QTreeWidgetItem *item = m_files->topLevelItem(row);
    if (!item || item->data(0, kFolderRole).toBool()) {
        setButtons(kBack);
        return;
    }
    const QString path = item->data(0, kPathRole).toString();
    ExportFileInfo info;
    if (!QFileInfo(path).isFile() || !ReadExportFileInfo(nullptr, path, &info)) {
        m_description->setText(QStringLiteral("Invalid export file. Please select another one to continue!"));
        setButtons(kBack);
        return;
    }
    m_strFile = path;
    m_description->setText(info.description);
    static const char *const names[ExportFileInfo::CountKinds]
        = { "Cabinets", "Drawers", "Sections", "Skins", "Filter Groups", "Filters", "Images", "Bitmaps" };
    for (int i = 0; i < ExportFileInfo::CountKinds; ++i) {
        auto *line = new QTreeWidgetItem(m_contents);
        line->setText(0, QString::fromLatin1(names[i]));
        const int count = info.counts[size_t(i)];
        line->setText(1, count ? QString::asprintf("%4d", count) : QString());
        line->setTextAlignment(1, Qt::AlignCenter);
        if (count == 0)
            for (int c = 0; c < 2; ++c)
                line->setForeground(c, palette().color(QPalette::Disabled, QPalette::Text));
    }
    setButtons(kBack | kNext);
}

bool CWP_I_02_ImportFile::OnSetActive()
{
    setButtons(m_strFile.isEmpty() ? kBack : kBack | kNext);
    m_files->setFocus();
    return true;
}

bool CWP_I_02_ImportFile::OnKillActive()
{
    setButtons(kBack | kNext);
    return true;
}

int CWP_I_02_ImportFile::OnWizardNext()
{
    if (m_strFile.isEmpty())
        return -1;
    if (m_pManager) {
        m_pManager->SetLastImportDirectory(m_strFolder);
        CImportTemplate &t = m_pManager->workingImportTemplate();
        t.exportPath = m_strFile;
        // A file loaded already is not read again; paths compare exactly.
        if (!t.loadedFile.isEmpty() && t.loadedFile == m_strFile)
            return ImportPage::SelInstantImport;
    }
    return ImportPage::LoadFile;
}

bool CWP_I_02_ImportFile::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && (watched == m_files || watched == m_folder)) {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool plain = !(key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
        if (plain && key->key() == Qt::Key_Backspace && (watched == m_files || m_folder->text().isEmpty())) {
            UpOneLevel();
            return true;
        }
        if (plain && watched == m_files && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            openRow(m_files->indexOfTopLevelItem(m_files->currentItem()));
            return true;
        }
    }
    return CWP_E_Common::eventFilter(watched, event);
}

// ---- loading

CWP_I_03_LoadFile::CWP_I_03_LoadFile()
    : CWP_E_RunPage(ImportPage::LoadFile)
{
}

void CWP_I_03_LoadFile::OnInitDialog()
{
    buildRunPage(IDC_TITLE, QStringLiteral("Loading Import File"), IDC_STATUS,
        QStringLiteral("File contents loading  in progress\n\nPlease wait!"), 0, QString());
}

bool CWP_I_03_LoadFile::OnSetActive()
{
    // The page shows before the load starts.
    QTimer::singleShot(0, this, [this] { Load(); });
    return true;
}

void CWP_I_03_LoadFile::Load()
{
    if (!m_pManager || m_running)
        return;
    CImportTemplate &t = m_pManager->workingImportTemplate();
    if (t.exportPath == m_strLoaded)
        return;
    m_status->setText(QStringLiteral("File contents loading  in progress\n\nPlease wait!"));
    setButtons(0);
    m_running = true;
    m_pane = ShowPane(this, m_status, m_status->height() + 5);
    m_strLoaded = t.exportPath;
    // A protected library file asks for its password over the page.
    t.passwordAsker = [this](const QString &prompt, QString *password) {
        QInputDialog dialog(this);
        dialog.setWindowTitle(QStringLiteral("Velunor Desktop"));
        dialog.setLabelText(prompt);
        dialog.setTextEchoMode(QLineEdit::Password);
        if (pf::ui::execModal(&dialog) != QDialog::Accepted)
            return false;
        *password = dialog.textValue();
        return true;
    };
    const int result = t.LoadImportFile(m_pManager->prompts(), m_pane.sink);
    delete m_pane.widget;
    m_pane = {};
    switch (result) {
    case 1:
        m_status->setText(QStringLiteral("Loading file contents has been successful!"));
        setButtons(kBack | kNext);
        break;
    case ExchangeResult::Cancelled:
        m_status->setText(
            QStringLiteral("Loading file contents canceled!\nPress \"Back\" button to select another file."));
        break;
    case ExchangeResult::WrongVersion:
        m_status->setText(QStringLiteral(
            "Wrong Version of the import file!\nPress \"Back\" button to select another file."));
        break;
    default:
        m_status->setText(QStringLiteral("Error loading contents\nPress \"Back\" to select another file!"));
        break;
    }
    if (result != 1) {
        m_strLoaded.clear();
        setButtons(kBack);
    }
    // The loaded objects are matched with the desktop as it is now.
    t.MatchWithDesktop(nullptr);
    t.ApplyTemplateRules(nullptr);
    m_running = false;
}

// ---- instant import

CWP_I_05_SelInstantImport::CWP_I_05_SelInstantImport()
    : CWP_E_RadioChoice(ImportPage::SelInstantImport)
{
}

void CWP_I_05_SelInstantImport::OnInitDialog()
{
    buildChoice(
        QStringLiteral("Choose Import action\nYou can start the import process according to your existing "
                       "selections, or select a wizard that will walk you through the selection process "
                       "and allow you to refine your selections."),
        IDC_START, QStringLiteral("&Start import and exit Wizard"), IDC_REFINE,
        QStringLiteral("&Refine Selection"));
    m_group->button(0)->setToolTip(QStringLiteral("Select this option to complete the import"));
    m_group->button(1)->setToolTip(
        QStringLiteral("Select this option to continue with the selection wizard"));
    // Deferred: refining the selection needs the import selection, summary and expert pages (the import
    // wizard's selection pages); until then the import runs with the template's rules.
    m_group->button(1)->setEnabled(sheet() && sheet()->IndexOfPageId(ImportPage::SelWizardMode) >= 0);
    setValue(m_pManager && !m_pManager->instantImportMode() && m_group->button(1)->isEnabled() ? 1 : 0);
    connect(m_group, &QButtonGroup::idClicked, this, [this](int id) {
        if (m_pManager)
            m_pManager->SetInstantImportMode(id == 0);
    });
}

int CWP_I_05_SelInstantImport::OnWizardNext()
{
    return value() == 0 || !m_group->button(1)->isEnabled() ? int(ImportPage::Finish)
                                                            : int(ImportPage::SelWizardMode);
}

// ---- the finish page

CWP_I_17_Finish::CWP_I_17_Finish()
    : CWP_E_RunPage(ImportPage::Finish)
{
}

void CWP_I_17_Finish::OnInitDialog()
{
    buildRunPage(IDC_TITLE, QStringLiteral("Import and Exit the Wizard"), IDC_STATUS,
        QStringLiteral(
            "Now you are ready to import your selections.  Press the Finish button to complete the "
            "process."),
        IDC_TASK, QStringLiteral("< Task Description >"));
}

bool CWP_I_17_Finish::OnSetActive()
{
    if (m_pManager)
        m_task->setText(QStringLiteral("You are ready to import selected objects from the import file:\n%1")
                            .arg(m_pManager->workingImportTemplate().exportPath));
    setButtons(kBack | kFinish);
    return true;
}

int CWP_I_17_Finish::OnWizardBack()
{
    rearm();
    return ImportPage::SelInstantImport;
}

void CWP_I_17_Finish::RunImport()
{
    if (!m_pManager || m_running)
        return;
    m_started = true;
    m_running = true;
    m_bSucceeded = false;
    setButtons(kDisabledFinish);
    m_pane = ShowPane(this, m_task);
    m_task->clear();
    m_task->hide();
    m_status->setText(QStringLiteral("Import in progress!\nPlease wait!"));
    const int result = m_pManager->workingImportTemplate().RunImport(m_pManager->prompts(), m_pane.sink);
    delete m_pane.widget;
    m_pane = {};
    if (result == 1) {
        ShowClose(sheet());
        m_status->setText(
            QStringLiteral("Object import successful!\nPress \"Close\" to exit the Import Wizard.."));
        m_bSucceeded = true;
    } else {
        m_status->setText(result == ExchangeResult::Cancelled
                ? QStringLiteral(
                    "Import canceled!\nPress \"Cancel\" to close or \"Back\" to enter another import file "
                    "path.")
                : QStringLiteral(
                    "Import failure!\nPress \"Cancel\" to close or \"Back\" to enter another import file "
                    "path."));
        setButtons(kBack | kDisabledFinish);
    }
    m_task->show();
    m_running = false;
}

// ---- the sheet

void RegisterImportWizard()
{
    CZRO_ExportImportManager::registeredSheets().importWizard
        = [](CZRO_ExportImportManager &manager, const QString &path) {
              CWP_PropertySheetEx sheet(QStringLiteral("Import/Export Wizard"));
              auto *file = new CWP_I_02_ImportFile;
              file->m_strFile = path;
              const QList<CWP_E_Common *> pages { new CWP_I_01_Start, file, new CWP_I_03_LoadFile,
                  new CWP_I_05_SelInstantImport, new CWP_I_17_Finish };
              for (CWP_E_Common *page : pages) {
                  page->m_pManager = &manager;
                  sheet.AddPage(page);
              }
              return sheet.DoModal() == CWP_PropertySheetEx::ID_WIZFINISH;
          };
}
