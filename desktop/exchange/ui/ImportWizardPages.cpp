/*
 * Builds the pages of the import wizard and works out the way between them: pick a file, load it,
 * choose a template, check the totals, then start at once or refine the selection kind by kind.
 * The pages share the manager's working import template: the file page writes the path into it,
 * the loading page fills it, the template page applies rules to it, and the finish page runs the
 * import from it. Next and Back handlers return a page id. The summary lies on two routes, so the
 * template and instant-import pages set its neighbours before they lead to it.
 */
#include "desktop/exchange/ui/ImportWizardPages.h"

#include "desktop/controls/CtrlDropEdits.h"
#include "desktop/controls/CtrlImageListBox.h"
#include "desktop/controls/WP_PropertySheetEx.h"
#include "desktop/exchange/ExportFileInfo.h"
#include "desktop/exchange/ZRO_ExportImportManager.h"
#include "desktop/exchange/ui/ExportPageParts.h"
#include "desktop/exchange/ui/ImportSelectionPages.h"
#include "desktop/file/ProgressSink.h"
#include "platform/core/ByteSize.h"
#include "platform/core/IUserPrompts.h"
#include "platform/shell/gui/ShellIconHelpers.h"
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
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <iterator>

using namespace exportpage;

namespace {

// Bits for setButtons(), joined with |: kBack | kNext asks for both buttons, and 0, as passed
// while a file loads, asks for none.
constexpr unsigned kBack = CWP_PropertySheetEx::PSWIZB_BACK;
constexpr unsigned kNext = CWP_PropertySheetEx::PSWIZB_NEXT;
constexpr unsigned kFinish = CWP_PropertySheetEx::PSWIZB_FINISH;
// The folder edit's combo arrow, and the folder tree it drops: its height
// and the engine's kinds of folders (file-system folders and their
// ancestors).
constexpr int kFolderButtonWidth = 18;
constexpr int kFolderTreeHeight = 270;
constexpr pf::u32 kFolderTreeKinds = 3;
// Data kept in column 0 of each file row: the absolute path, and whether the row is a folder.
// ShowRow() and openRow() work from these and not from the text shown.
constexpr int kPathRole = Qt::UserRole;
constexpr int kFolderRole = Qt::UserRole + 1;

// The suffix is what follows the last dot, and case is ignored: "a.b.ZRX" passes, while
// "a.zrx.bak" has the suffix "bak" and is left out.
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

// What the export file's reader would tell the user, kept for the file
// page's description instead of a box for every row the focus passes.
class ReaderMessages final : public pf::IUserPrompts
{
public:
    int messageBox(const pf::UserPrompt &prompt) override
    {
        // The first message wins and later ones are dropped. simplified() folds line breaks and
        // runs of spaces into single spaces, so the text reads as one paragraph in the description
        // field.
        if (text.isEmpty())
            text = prompt.text.simplified();
        // Answers OK at once, so the reader goes on without waiting for the user.
        return pf::ui::IDOK;
    }
    int askDontShow(const pf::UserPrompt &prompt, bool *) override { return messageBox(prompt); }
    // Nobody is there to ask, so a question about replacing gets the answer Cancel.
    pf::ReplaceAnswer askReplace(const pf::UserPrompt &) override { return pf::ReplaceAnswer::Cancel; }
    QString text;
};

} // namespace

// ---- the welcome page

CWP_I_01_Start::CWP_I_01_Start()
    : CWP_StartPage(ImportPage::Start)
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
    // The stretch takes up the spare height and so keeps the last line at the foot of the page.
    column->addStretch(1);
    column->addWidget(
        whiteText(area, 2281, QStringLiteral("Click Next to continue or Cancel to exit the wizard.")));
}

// ---- the file

CWP_I_02_ImportFile::CWP_I_02_ImportFile()
    : CWP_E_Common(ImportPage::ImportFile)
{
}

void CWP_I_02_ImportFile::OnInitDialog()
{
    // m_strFile may be set before the page is built. If it names an existing file, its folder is
    // opened and its row chosen. Otherwise it is cleared, and the folder is the last import
    // directory or, when that is empty or no longer a directory, the process's current directory.
    if (!m_strFile.isEmpty() && QFileInfo(m_strFile).isFile()) {
        m_strFolder = QFileInfo(m_strFile).absolutePath();
    } else {
        m_strFile.clear();
        m_strFolder = m_pManager ? m_pManager->settings().lastImportDirectory() : QString();
        if (m_strFolder.isEmpty() || !QFileInfo(m_strFolder).isDir())
            m_strFolder = QDir::currentPath();
    }
    QVBoxLayout *body = headedBody(this,
        makeHeader(5827,
            QStringLiteral(
                "Import Source\nSelect a file to import from the list below.  The drop down button "
                "bellow, lets you select the source folder.")));
    auto *row = new QHBoxLayout;
    // The folder with its icon and a combo arrow that drops the folder tree.
    m_folder = new CCtrlXPDropEditWithIcon(this);
    pf::ui::setControlId(m_folder, IDC_FOLDER);
    m_folder->SetButtonKind(CCtrlDropEditBase::ComboArrow);
    m_folder->SetButtonWidth(kFolderButtonWidth);
    showFolder();
    m_folder->installEventFilter(this);
    // Return in the edit tries the typed path. ChangeFolder() puts the old path back if the new
    // one can't be opened.
    connect(m_folder, &QLineEdit::returnPressed, this, [this] { ChangeFolder(m_folder->text()); });
    connect(m_folder, &CCtrlXPDropEditWithIcon::buttonCommand, this, [this] { DropFolderTree(); });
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
    // The one path by which a file gets picked: mouse, keyboard and fill() all change the current
    // item, and ShowRow() follows. With no current item the index is -1, which ShowRow() takes as
    // no choice.
    connect(m_files, &QTreeWidget::currentItemChanged, this,
        [this](QTreeWidgetItem *item) { ShowRow(m_files->indexOfTopLevelItem(item)); });
    connect(m_files, &QTreeWidget::itemDoubleClicked, this,
        [this](QTreeWidgetItem *item) { openRow(m_files->indexOfTopLevelItem(item)); });
    body->addWidget(m_files, 2);
    body->addWidget(makeSectionLabel(IDC_DESCRIPTION_LABEL, QStringLiteral("Description")));
    // Read-only and wrapped: a long description or error shows whole.
    m_description = new QPlainTextEdit(this);
    pf::ui::setControlId(m_description, IDC_DESCRIPTION);
    m_description->setReadOnly(true);
    m_description->setTabChangesFocus(true);
    // Room for three lines of text plus 12 pixels: with a line spacing of 16 the height is 3 * 16
    // + 12 = 60. Longer text scrolls.
    m_description->setFixedHeight(m_description->fontMetrics().lineSpacing() * 3 + 12);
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
    // Has to come after all the widgets are made: fill() uses m_up and ends in ShowRow(), which
    // writes to m_description and m_contents.
    fill(m_strFile);
    m_files->setFocus();
}

// Lists the subfolders and import files of m_strFolder and makes the row whose path equals select
// the current one. With an empty select, or one that is not in the folder, no row is chosen and
// the details are emptied.
void CWP_I_02_ImportFile::fill(const QString &select)
{
    m_files->clear();
    const QDir dir(m_strFolder);
    // Folders come first, then files, each by name without regard to case. QDir::Hidden is not
    // asked for, so hidden entries don't show.
    const QFileInfoList entries = dir.entryInfoList(
        QDir::AllDirs | QDir::Files | QDir::NoDotAndDotDot, QDir::DirsFirst | QDir::Name | QDir::IgnoreCase);
    // The match is remembered and made current after the loop. OnInitDialog() passes m_strFile
    // itself as select, and ShowRow() clears m_strFile, so choosing the row inside the loop would
    // empty select while it is still being compared.
    QTreeWidgetItem *chosen = nullptr;
    for (const QFileInfo &entry : entries) {
        const bool folder = entry.isDir();
        if (!folder && !isImportFile(entry))
            continue;
        auto *item = new QTreeWidgetItem(m_files);
        item->setText(0, entry.fileName());
        // The shell may have no icon for the entry; the style's plain folder or file icon then
        // stands in.
        const QIcon icon = GetFileIcon(entry.absoluteFilePath(), true);
        item->setIcon(0,
            !icon.isNull() ? icon : style()->standardIcon(folder ? QStyle::SP_DirIcon : QStyle::SP_FileIcon));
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
    // The root has no parent to go to. UpOneLevel() makes the same test, since Backspace reaches
    // it without the button.
    m_up->setEnabled(m_strFolder != QStringLiteral("/"));
    if (chosen)
        m_files->setCurrentItem(chosen);
    else
        ShowRow(-1);
}

// Every change of folder after the page is built comes through here: typed path, folder tree,
// parent button and double-click. A path that is not a readable directory leaves the folder and
// the list as they were and just restores the text of the edit.
void CWP_I_02_ImportFile::ChangeFolder(const QString &folder)
{
    const QFileInfo info(folder);
    if (!info.isDir() || !info.isReadable()) {
        m_folder->setText(m_strFolder);
        return;
    }
    // A relative path is resolved against the current directory. The cleaned form has no ".." and
    // no trailing slash, so UpOneLevel() finds the true parent: "/data/in" leads to "/data".
    m_strFolder = QDir::cleanPath(info.absoluteFilePath());
    if (m_pManager)
        m_pManager->settings().SetLastImportDirectory(m_strFolder);
    showFolder();
    // No row is chosen in the new folder, so m_strFile becomes empty and Next goes off until the
    // user picks a file.
    fill(QString());
}

void CWP_I_02_ImportFile::showFolder()
{
    m_folder->setText(m_strFolder);
    m_folder->selectAll();
    m_folder->SetIcon(GetFileIcon(m_strFolder, true));
}

void CWP_I_02_ImportFile::DropFolderTree()
{
    // The tree comes from a hook that the desktop may leave unset; the arrow and the Space key
    // then do nothing.
    if (!m_pManager || !m_pManager->desktop().folderDropDown)
        return;
    const QString chosen
        = m_pManager->desktop().folderDropDown(m_folder, m_strFolder, kFolderTreeHeight, kFolderTreeKinds);
    // An empty result means that no folder was chosen, and the present one stays.
    if (!chosen.isEmpty())
        ChangeFolder(chosen);
}

void CWP_I_02_ImportFile::UpOneLevel()
{
    if (m_strFolder == QStringLiteral("/")) {
        QApplication::beep();
        return;
    }
    ChangeFolder(QFileInfo(m_strFolder).absolutePath());
}

// Opens folder rows; a file row or a row of -1 does nothing, as picking a file is done by making
// it current. The path is taken out of the item as a string first, because ChangeFolder() refills
// the list and deletes the item during the call.
void CWP_I_02_ImportFile::openRow(int row)
{
    const QTreeWidgetItem *item = m_files->topLevelItem(row);
    if (item && item->data(0, kFolderRole).toBool())
        ChangeFolder(item->data(0, kPathRole).toString());
}

// Shows the description and object counts of a file row and decides whether Next is on. A folder
// row, or -1 for no row, leaves the details empty.
void CWP_I_02_ImportFile::ShowRow(int row)
{
    // Cleared first and set again after the file has been read, so a non-empty m_strFile stands
    // for a file whose information could be read. OnSetActive() and OnWizardNext() rely on this.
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
    ReaderMessages reader;
    // The file is tested again because it may have gone since the list was filled. In that case
    // the reader is not called, reader.text is empty and the general message below is shown.
    if (!QFileInfo(path).isFile() || !ReadExportFileInfo(&reader, path, &info)) {
        m_description->setPlainText(!reader.text.isEmpty()
                ? reader.text
                : QStringLiteral("Invalid export file. Please select another one to continue!"));
        setButtons(kBack);
        return;
    }
    m_strFile = path;
    m_description->setPlainText(info.description);
    // The names go by position: names[i] labels info.counts[i], so their order has to follow the
    // kinds of ExportFileInfo. Too many names would not compile, but a missing one would be a null
    // pointer and give a row without a name.
    static const char *const names[ExportFileInfo::CountKinds]
        = { "Cabinets", "Drawers", "Sections", "Skins", "Filter Groups", "Filters", "Images", "Bitmaps" };
    for (int i = 0; i < ExportFileInfo::CountKinds; ++i) {
        auto *line = new QTreeWidgetItem(m_contents);
        line->setText(0, QString::fromLatin1(names[i]));
        const int count = info.counts[size_t(i)];
        // A kind the file doesn't hold keeps its row, greyed and with a blank instead of 0, so the
        // table has the same rows for every file.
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
    // The buttons belong to the whole sheet and other pages change them, so they are set again
    // from m_strFile on each return to this page.
    setButtons(m_strFile.isEmpty() ? kBack : kBack | kNext);
    m_files->setFocus();
    return true;
}

bool CWP_I_02_ImportFile::OnKillActive()
{
    // Turns both buttons on again for the page that comes next. The loading page depends on it:
    // Load() returns before touching the buttons when the file is loaded already.
    setButtons(kBack | kNext);
    return true;
}

int CWP_I_02_ImportFile::OnWizardNext()
{
    if (m_strFile.isEmpty())
        return -1;
    if (m_pManager) {
        // Stored here too, because the first folder may come from a preset file and then never
        // went through ChangeFolder().
        m_pManager->settings().SetLastImportDirectory(m_strFolder);
        CImportTemplate &t = m_pManager->workingImportTemplate();
        // Has to be set before the loading page shows, as Load() takes its path from here.
        t.exportPath = m_strFile;
        // A file loaded already is not read again; paths compare exactly.
        if (!t.loadedFile.isEmpty() && t.loadedFile == m_strFile)
            return ImportPage::SelTemplate;
    }
    return ImportPage::LoadFile;
}

// Handles the plain keys of the list and the folder edit. Returning true ends the event there, so
// the widget itself doesn't see the key as well.
bool CWP_I_02_ImportFile::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && (watched == m_files || watched == m_folder)) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Tests just Shift, Ctrl and Alt, not for an absence of all modifiers: Enter on the number
        // pad carries the keypad modifier and would otherwise be missed.
        const bool plain = !(key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
        // In the folder edit Backspace goes up when the text is empty; with text in it, the key
        // still deletes a character.
        if (plain && key->key() == Qt::Key_Backspace && (watched == m_files || m_folder->text().isEmpty())) {
            UpOneLevel();
            return true;
        }
        // Space drops the tree from the edit and is not typed into the path.
        if (plain && watched == m_folder && key->key() == Qt::Key_Space) {
            DropFolderTree();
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

// Loads the file named in the working template and reports the outcome on the page. It does
// nothing without a manager, during a running load, or when the path is the one this page loaded
// last, so coming back to the page does not load the file twice.
void CWP_I_03_LoadFile::Load()
{
    if (!m_pManager || m_running)
        return;
    CImportTemplate &t = m_pManager->workingImportTemplate();
    if (t.exportPath == m_strLoaded)
        return;
    m_status->setText(QStringLiteral("File contents loading  in progress\n\nPlease wait!"));
    // No button is offered during the load, so the user can't leave the page while the template is
    // being filled.
    setButtons(0);
    m_running = true;
    m_pane = ShowPane(m_status, m_status->height() + 5);
    // Noted before the load and cleared again below if it fails. After a failure the same file can
    // therefore be tried again.
    m_strLoaded = t.exportPath;
    // A protected library file asks for its password over the page.
    t.passwordAsker = [this](const QString &prompt, QString *password) {
        QInputDialog dialog(this);
        dialog.setWindowTitle(QStringLiteral("Velunor Desktop"));
        dialog.setLabelText(prompt);
        dialog.setTextEchoMode(QLineEdit::Password);
        // Cancelling the box returns false and leaves *password untouched; the text is handed over
        // on acceptance alone, and may be empty.
        if (pf::ui::execModal(&dialog) != QDialog::Accepted)
            return false;
        *password = dialog.textValue();
        return true;
    };
    const int result = t.LoadImportFile(m_pManager->services(), m_pane.sink);
    // The pane lives for one load. Emptying m_pane after the delete leaves no pointer to the
    // deleted widget behind.
    delete m_pane.widget;
    m_pane = {};
    // Success is the plain value 1. Cancelling and a wrong version get their own texts, and any
    // other value counts as an error.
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
    // Reset last, so the guard at the top also covers the matching and the rules.
    m_running = false;
}

// ---- the template

CWP_I_04_SelTemplate::CWP_I_04_SelTemplate()
    : CWP_TemplateCommands(ImportPage::SelTemplate)
{
}

void CWP_I_04_SelTemplate::OnInitDialog()
{
    QVBoxLayout *body = headedBody(this,
        makeHeader(IDC_HEADER_BAND,
            QStringLiteral(
                "Select and/or create a new Import Template\nYou can select an Import template from "
                "the menu below, or create a new template.  Templates offer you the ability to "
                "determine the parameters that specify the actions to be taken by the Import "
                "function.")));
    body->addWidget(wrapped(this,
        QStringLiteral(
            "In order to make importing of files easier, import templates  let you pre-define import "
            "actions to streamline the import of velunor desktop Cabinets and its associated "
            "objects.")));
    auto *top = new QHBoxLayout;
    top->addWidget(makeSectionLabel(IDC_LABEL, QStringLiteral("Template List")), 1);
    top->addWidget(makeTemplateBar(
                       { { ID_PROPERTIES, QStyle::SP_FileDialogDetailedView, "Template Properties (Ctrl+P)" },
                           { ID_REMOVE, QStyle::SP_TrashIcon, "Remove Template from the list (Del)" },
                           { ID_CREATE, QStyle::SP_FileDialogNewFolder, "Create New Template (Ctrl+C)" } }),
        0, Qt::AlignRight | Qt::AlignBottom);
    body->addLayout(top);
    m_list = new CCtrlOXTreeEx(this);
    pf::ui::setControlId(m_list, IDC_LIST);
    m_list->setRootIsDecorated(false);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setColumnCount(2);
    m_list->setHeaderLabels({ QStringLiteral("Template Name"), QStringLiteral("Description") });
    m_list->setColumnWidth(0, 200);
    m_list->installEventFilter(this);
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, [this] { updateBar(); });
    body->addWidget(m_list, 1);
    body->addWidget(
        wrapped(this, QStringLiteral("The default template is chosen if no other templates are created.")));
}

// Rebuilds the list from the manager. Row 0 is the default template with data -1, and template i
// stands in row i + 1 with data i. OnCommand() counts on this offset when it looks up a row.
void CWP_I_04_SelTemplate::fill()
{
    m_nTemplate = m_pManager ? m_pManager->selectedImportTemplate() : -1;
    m_list->clear();
    auto add = [this](const QString &name, const QString &comment, int data, bool blue) {
        auto *item = new QTreeWidgetItem(m_list, { name, comment });
        item->setData(0, Qt::UserRole, data);
        item->setSizeHint(0, QSize(0, 17));
        if (blue)
            for (int c = 0; c < 2; ++c)
                item->setForeground(c, QColor(0, 0, 255));
        // Any negative m_nTemplate picks the default row. With m_nTemplate 2, the template with
        // data 2, in row 3, becomes current.
        if ((data < 0 && m_nTemplate < 0) || (data >= 0 && data == m_nTemplate))
            m_list->setCurrentItem(item);
    };
    add(QStringLiteral("Default Template"),
        QStringLiteral("Select this item if you want use default import settings"), -1, true);
    for (int i = 0; m_pManager && i < m_pManager->importTemplateCount(); ++i)
        add(m_pManager->importTemplateAt(i)->GetName(), m_pManager->importTemplateAt(i)->GetComment(), i,
            false);
    updateBar();
}

// Gives the template's index, -1 for the default template, or -2 when no row is selected.
int CWP_I_04_SelTemplate::chosen() const
{
    const QList<QTreeWidgetItem *> selected = m_list->selectedItems();
    return selected.isEmpty() ? -2 : selected.first()->data(0, Qt::UserRole).toInt();
}

bool CWP_I_04_SelTemplate::commandEnabled(int id) const
{
    switch (id) {
    case ID_PROPERTIES:
        return chosen() != -2;
    case ID_REMOVE:
        return chosen() >= 0;
    case ID_CREATE:
        return m_pManager != nullptr;
    default:
        return false;
    }
}

void CWP_I_04_SelTemplate::updateBar()
{
    enableCommands();
}

void CWP_I_04_SelTemplate::OnCommand(int id)
{
    if (!commandEnabled(id)) {
        // Removing is refused on the default row or without a selection. It is the one command
        // that beeps then; the others just end.
        if (id == ID_REMOVE)
            QApplication::beep();
        return;
    }
    const int n = chosen();
    switch (id) {
    case ID_PROPERTIES:
        // EditImportTemplate() gets the index of an existing template, -2 for the default one and
        // -1, further down, for a new one. So the default row's own -1 has to be turned into -2,
        // or it would ask for a new template. A negative result leaves the row as it is.
        if (m_pManager->EditImportTemplate(n < 0 ? -2 : n) >= 0) {
            if (n >= 0) {
                QTreeWidgetItem *row = m_list->topLevelItem(n + 1);
                row->setText(0, m_pManager->importTemplateAt(n)->GetName());
                row->setText(1, m_pManager->importTemplateAt(n)->GetComment());
            }
            // The template in use has changed, though the selection has not. Setting -2, which no
            // selected row has, makes OnKillActive() see a difference and apply the rules again.
            if (n == m_nTemplate)
                m_nTemplate = -2;
        }
        break;
    case ID_REMOVE:
        if (m_pManager->DeleteImportTemplate(n)) {
            // Row n + 1 holds template n. Of templates 0, 1 and 2 in rows 1 to 3, removing 1 takes
            // out row 2; the last template moves up to row 2 and its data changes from 2 to 1.
            delete m_list->takeTopLevelItem(n + 1);
            // The rows after it name the templates that moved up.
            for (int row = n + 1; row < m_list->topLevelItemCount(); ++row)
                m_list->topLevelItem(row)->setData(0, Qt::UserRole, row - 1);
            // Selection falls back to the default template, whose row can't be removed.
            m_list->setCurrentItem(m_list->topLevelItem(0));
        }
        break;
    case ID_CREATE: {
        const int index = m_pManager->EditImportTemplate(-1);
        if (index >= 0) {
            auto *item = new QTreeWidgetItem(m_list,
                { m_pManager->importTemplateAt(index)->GetName(),
                    m_pManager->importTemplateAt(index)->GetComment() });
            // The row goes to the end of the list, where its data fits the row-minus-one rule as
            // long as the manager puts new templates last.
            item->setData(0, Qt::UserRole, index);
            m_list->setCurrentItem(item);
        }
        break;
    }
    default:
        break;
    }
    updateBar();
}

bool CWP_I_04_SelTemplate::OnCtrlKey(int key)
{
    return runKeyCommand(importTemplateCommandOfKey(key));
}

bool CWP_I_04_SelTemplate::eventFilter(QObject *watched, QEvent *event)
{
    // Del on the list removes the chosen template (never in a text field).
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Delete
            && !(key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))) {
            OnCommand(ID_REMOVE);
            return true;
        }
    }
    return CWP_E_Common::eventFilter(watched, event);
}

bool CWP_I_04_SelTemplate::OnSetActive()
{
    // Rebuilt on each visit, which also sets m_nTemplate back to the manager's present choice
    // before it is compared on leaving.
    fill();
    return true;
}

// The choice takes effect on leaving the page, not on each click. No selection counts as the
// default template. If the choice is unchanged and the template was not edited, the rules are not
// run again.
bool CWP_I_04_SelTemplate::OnKillActive()
{
    WaitCursor wait;
    const int n = chosen() == -2 ? -1 : chosen();
    if (n != m_nTemplate && m_pManager) {
        // -2: the template in use was edited here and applies again.
        const bool again = m_nTemplate == -2;
        m_nTemplate = n;
        // SelectImportTemplate() stands first so that it is called in either case. If the default
        // template was edited, m_nTemplate is -2 and n is -1: again is true, and the rules are
        // applied even when the selection call returns false.
        if (m_pManager->SelectImportTemplate(n) || again)
            m_pManager->workingImportTemplate().ApplyTemplateRules(&m_pManager->prompts());
    }
    return true;
}

int CWP_I_04_SelTemplate::OnWizardNext()
{
    // Sets the summary's route for one visit: Next leads to the instant-import choice and Back
    // returns here. The summary drops the route when it is left.
    if (m_pTotalPage) {
        m_pTotalPage->m_nNextPage = ImportPage::SelInstantImport;
        m_pTotalPage->m_nBackPage = ImportPage::SelTemplate;
    }
    return ImportPage::ImportTotal;
}

// ---- the summary

CWP_I_15_ImportTotal::CWP_I_15_ImportTotal()
    : CWP_E_Common(ImportPage::ImportTotal)
{
}

// m_bPanel has to be set before this runs, as it picks the layout and the control ids. As a panel
// the page has neither header nor m_goBack, which is why FillSummary() tests that pointer.
void CWP_I_15_ImportTotal::OnInitDialog()
{
    QVBoxLayout *body;
    if (m_bPanel) {
        body = new QVBoxLayout(this);
        body->setContentsMargins(10, 4, 10, 5);
    } else {
        body = headedBody(this,
            makeHeader(IDC_HEADER_BAND,
                QStringLiteral(
                    "Import Summary\nA summary of all the objects to be imported is outlined below.  Please "
                    "review and make sure you have selected the appropriate template and actions before "
                    "proceeding to the next screen.")));
    }
    body->addWidget(makeSectionLabel(
        m_bPanel ? IDC_PANEL_LABEL : IDC_LABEL, QStringLiteral("Summary of Imported Objects")));
    m_list = makeSummaryList(this, m_bPanel ? IDC_PANEL_LIST : IDC_LIST, QStringLiteral("In Import File"),
        QStringLiteral("To Import"));
    body->addWidget(m_list, 1);
    m_nothing = redLabel(this, m_bPanel ? IDC_PANEL_NOTHING : IDC_NOTHING,
        QStringLiteral("No objects for import selected!"), true);
    body->addWidget(m_nothing);
    // The expert page's tab has no going back.
    if (!m_bPanel) {
        m_goBack
            = redLabel(this, IDC_GO_BACK, QStringLiteral("Go back and select some objects for import"), true);
        body->addWidget(m_goBack);
    }
}

void CWP_I_15_ImportTotal::FillSummary()
{
    static const struct
    {
        const char *label;
        int kind;
        int image;
    } rows[] = { { "Cabinets", ExchangeKind::Cabinets, 13 }, { "Drawers", ExchangeKind::Drawers, 18 },
        { "Sections", ExchangeKind::Sections, 19 }, { "Skins", ExchangeKind::Skins, 20 },
        { "Filters", ExchangeKind::Filters, 16 }, { "Filter Groups", ExchangeKind::FilterGroups, 17 },
        { "Images", ExchangeKind::Images, 11 }, { "Bitmaps", ExchangeKind::Bitmaps, 11 } };
    m_list->clear();
    m_total = 0;
    const CImportTemplate *t = m_pManager ? &m_pManager->workingImportTemplate() : nullptr;
    for (const auto &row : rows) {
        // CountObjects() with true counts what is set to be imported, with false everything in the
        // file. Without a manager both columns show 0.
        const int carried = t ? t->CountObjects(row.kind, true) : 0;
        addCountRow(m_list, row.label, row.image, t ? t->CountObjects(row.kind, false) : 0, carried);
        m_total += carried;
    }
    m_list->setCurrentItem(m_list->topLevelItem(0));
    m_nothing->setVisible(m_total == 0);
    // The advice to go back shows when nothing is selected and no route is set, that is, after the
    // selection pages. On the route from the template page the user can still refine the selection
    // further on.
    if (m_goBack)
        m_goBack->setVisible(m_total == 0 && m_nNextPage == 0);
}

bool CWP_I_15_ImportTotal::OnSetActive()
{
    FillSummary();
    // Next is withheld in the same case as the advice above; with a route set it stays on even at
    // a total of 0.
    if (!m_bPanel && m_total == 0 && m_nNextPage == 0)
        setButtons(kBack);
    return true;
}

bool CWP_I_15_ImportTotal::OnKillActive()
{
    if (m_bPanel)
        return true;
    // The route holds for one visit. OnWizardNext() and OnWizardBack() read it, so it must not be
    // cleared before they have been asked. The next visit from a selection page then finds 0 and
    // follows the default rules.
    m_nNextPage = 0;
    m_nBackPage = 0;
    setButtons(kBack | kNext);
    return true;
}

int CWP_I_15_ImportTotal::OnWizardNext()
{
    // A set route comes first. Otherwise instant mode goes straight to the finish page, and a
    // refined selection goes on to the question about the expert page.
    if (m_nNextPage)
        return m_nNextPage;
    return m_pManager && m_pManager->settings().instantImportMode() ? int(ImportPage::Finish)
                                                                    : int(ImportPage::AskShowExpert);
}

int CWP_I_15_ImportTotal::OnWizardBack()
{
    if (m_nBackPage)
        return m_nBackPage;
    if (!m_pManager || m_pManager->settings().instantImportMode())
        return ImportPage::SelInstantImport;
    // Finds the last selection page whose kind is in the file, so Back skips the pages that Next
    // skipped.
    return PreviousSelectionPage(m_pManager->workingImportTemplate(), ImportPage::ImportTotal);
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
        QStringLiteral("&Refine Selection"),
        { { 3980,
              QStringLiteral("If you choose the Start Import and Exit Wizard option, your current selections "
                             "will be used to complete the import process.") },
            { 3981,
                QStringLiteral(
                    "If you choose the \"Refine Selection\" option, the wizard will walk you through "
                    "the selection process and allow you to review and refine your selections") } });
    m_group->button(0)->setToolTip(QStringLiteral("Select this option to complete the import"));
    m_group->button(1)->setToolTip(
        QStringLiteral("Select this option to continue with the selection wizard"));
    // Button 0 starts the import at once, button 1 refines. The stored mode is shown before the
    // handler is connected, and idClicked comes from clicks, so showing the value doesn't write it
    // back.
    setValue(m_pManager && !m_pManager->settings().instantImportMode() ? 1 : 0);
    connect(m_group, &QButtonGroup::idClicked, this, [this](int id) {
        if (m_pManager)
            m_pManager->SetInstantImportMode(id == 0);
    });
}

int CWP_I_05_SelInstantImport::OnWizardBack()
{
    // Going back enters the summary from the other side, so the same route is set as on the way
    // forward: Back again leads to the templates, Next returns here.
    if (m_pTotalPage) {
        m_pTotalPage->m_nNextPage = ImportPage::SelInstantImport;
        m_pTotalPage->m_nBackPage = ImportPage::SelTemplate;
    }
    return ImportPage::ImportTotal;
}

int CWP_I_05_SelInstantImport::OnWizardNext()
{
    return m_pManager && m_pManager->settings().instantImportMode() ? int(ImportPage::Finish)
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
    // The path is read on each visit, because the user may have gone back and picked another file.
    if (m_pManager)
        m_task->setText(QStringLiteral("You are ready to import selected objects from the import file:\n%1")
                            .arg(m_pManager->workingImportTemplate().exportPath));
    setButtons(kBack | kFinish);
    return true;
}

int CWP_I_17_Finish::OnWizardBack()
{
    rearm();
    // Back depends on how the user got here: instant mode came from the choice page, the other
    // ways from the expert page or the question before it.
    if (!m_pManager || m_pManager->settings().instantImportMode())
        return ImportPage::SelInstantImport;
    return m_pManager->settings().exportWizardMode() != 0 || m_pManager->settings().showImportExpertPage()
        ? int(ImportPage::Expert)
        : int(ImportPage::AskShowExpert);
}

void CWP_I_17_Finish::RunImport()
{
    if (!beginRun(QStringLiteral("Import in progress!\nPlease wait!")))
        return;
    // Cleared at the start, so a run that is cancelled or fails doesn't keep the success of an
    // earlier one.
    m_bSucceeded = false;
    // The task text makes way during the run and comes back below whatever the result is.
    m_task->hide();
    const int result = m_pManager->workingImportTemplate().RunImport(m_pManager->services(), m_pane.sink);
    if (endRun(result,
            QStringLiteral(
                "Import canceled!\nPress \"Cancel\" to close or \"Back\" to enter another import file "
                "path."),
            QStringLiteral(
                "Import failure!\nPress \"Cancel\" to close or \"Back\" to enter another import file "
                "path."))) {
        m_status->setText(
            QStringLiteral("Object import successful!\nPress \"Close\" to exit the Import Wizard.."));
        m_bSucceeded = true;
    }
    m_task->show();
}

// ---- the order of the selection pages

namespace {

struct SelectionKind
{
    int page;
    int kind;
};
// The order in which the refining pages appear, used in both directions. Drawers and sections are
// counted in the summary but have no entry here. A new selection page needs one, or both functions
// below would pass it over.
constexpr SelectionKind kSelectionOrder[] = {
    { ImportPage::SelCabinets, ExchangeKind::Cabinets },
    { ImportPage::SelSkins, ExchangeKind::Skins },
    { ImportPage::SelFilterGroups, ExchangeKind::FilterGroups },
    { ImportPage::SelFilters, ExchangeKind::Filters },
    { ImportPage::SelImages, ExchangeKind::Images },
    { ImportPage::SelBitmaps, ExchangeKind::Bitmaps },
};
constexpr int kSelectionCount = int(std::size(kSelectionOrder));

// Gives the page's place in the table, or -1 for a page that is not in it.
int selectionPosition(int page)
{
    for (int i = 0; i < kSelectionCount; ++i)
        if (kSelectionOrder[i].page == page)
            return i;
    return -1;
}

bool kindPresent(const CImportTemplate &t, int position)
{
    // Counts everything in the file and not just what is selected, so a page stays reachable after
    // the user has deselected all its objects.
    return t.CountObjects(kSelectionOrder[position].kind, false) > 0;
}

} // namespace

// For a file with skins and images alone, the wizard-mode page starts from -1, passes position 0
// (cabinets) and gives the skins page at 1. From there positions 2 and 3 are passed and the images
// page at 4 follows. After that no kind is left, and the summary is next.
int NextSelectionPage(const CImportTemplate &t, int page)
{
    // The wizard-mode page leads to the first present kind.
    const int from = page == ImportPage::SelWizardMode ? -1 : selectionPosition(page);
    for (int i = from + 1; i < kSelectionCount; ++i)
        if (kindPresent(t, i))
            return kSelectionOrder[i].page;
    return ImportPage::ImportTotal;
}

// The mirror of NextSelectionPage(). With skins and images alone, the summary starts from 6,
// passes bitmaps at 5 and gives the images page at 4; the skins page finds nothing before it and
// leads to the wizard-mode page. A page that is not in the table ends there too.
int PreviousSelectionPage(const CImportTemplate &t, int page)
{
    // The summary goes back to the last present kind.
    const int from = page == ImportPage::ImportTotal ? kSelectionCount : selectionPosition(page);
    for (int i = from - 1; i >= 0; --i)
        if (kindPresent(t, i))
            return kSelectionOrder[i].page;
    return ImportPage::SelWizardMode;
}

// ---- the sheet

void RegisterImportWizard(CZRO_ExportImportManager &manager, CWP_E_RunPage::PaneFactory pane)
{
    // Stores a function that builds fresh pages for every run, so no page state is carried from
    // one import to the next. It captures the pane factory alone; the manager it works on is the
    // one passed in with each call, not the one registered with.
    manager.sheets().importWizard
        = [pane = std::move(pane)](CZRO_ExportImportManager &manager, const QString &path) {
              auto *file = new CWP_I_02_ImportFile;
              // Given before the page is built, which lets OnInitDialog() open the file's folder.
              // An empty path starts the page without a file.
              file->m_strFile = path;
              auto *templates = new CWP_I_04_SelTemplate;
              auto *instant = new CWP_I_05_SelInstantImport;
              auto *total = new CWP_I_15_ImportTotal;
              // Both pages must point to the same summary page that goes into the list below, or
              // the route they set would land on a page that is never shown.
              templates->m_pTotalPage = total;
              instant->m_pTotalPage = total;
              const QList<CWP_E_Common *> pages { new CWP_I_01_Start, file, new CWP_I_03_LoadFile, templates,
                  instant, new CWP_I_06_SelWizardMode, new CWP_I_09_SelCabinets, new CWP_I_10_SelSkins,
                  new CWP_I_11_SelFilterGroups, new CWP_I_12_SelFilters, new CWP_I_13_SelImages,
                  new CWP_I_14_SelBitmaps, total, new CWP_I_16_AskShowExpertPage, new CWP_I_16_Expert,
                  new CWP_I_17_Finish };
              // Turned off before each run, so the expert page starts out unasked for whatever the
              // last import chose.
              manager.SetShowExpertPage(false);
              return RunExchangeWizard(manager, pages, pane);
          };
}
