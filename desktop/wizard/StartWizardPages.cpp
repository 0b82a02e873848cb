/*
 * Builds the wizard's pages and turns what the user types or picks into a path, a coloured status
 * line and the state of the Back and Next buttons. On the two choosing pages every change ends in
 * that page's Validate, which reads the edit or combo box, stores the path in the page and sets
 * label and buttons together. Text written by the code itself is fenced off by a flag, so that the
 * change handlers react to the user only. The file page asks CStartWizard to judge files and takes
 * the template start folder from the templates page; Run reads the results from the pages after
 * Finish.
 */
#include "desktop/wizard/StartWizardPages.h"

#include "desktop/controls/CtrlCaptionStatic.h"
#include "desktop/controls/DlgWarningQuestion.h"
#include "desktop/controls/FileDialogEx.h"
#include "desktop/controls/SeparatorLabel.h"
#include "desktop/controls/WP_PropertySheetEx.h"
#include "desktop/controls/WizardIntro.h"
#include "desktop/file/ResourceText_p.h"
#include "desktop/wizard/StartWizard.h"
#include "platform/ui/ColorRef.h"
#include "platform/ui/ControlId.h"
#include "platform/ui/ModalResponder.h"
#include "platform/ui/WizardBitmaps.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/StartWizard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QShortcut>
#include <QStandardPaths>
#include <QToolButton>
#include <QVBoxLayout>

#include <cerrno>
#include <cstring>

namespace {

// The colour values are in the order blue, green, red from the high byte down: 0x800000 is blue at
// 128 and 0x0000FF is red at 255.
const QColor kDarkBlue = colorFromRef(0x800000);
const QColor kRed = colorFromRef(0x0000FF);
const QString kCaption = QStringLiteral("Velunor Desktop - Start Wizard");

using Sheet = CWP_PropertySheetEx;

// "%PERSONAL%\Velunor Data", or the personal folder when that is missing.
QString dataFolderStart()
{
    const QString personal = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString data = personal + QStringLiteral("/Velunor Data");
    return QFileInfo(data).isDir() ? data : personal;
}

void showError(QWidget *parent, const QString &text)
{
    CDlgWarningQuestion dlg(parent);
    dlg.SetOptions(true, true, QString());
    dlg.m_strMessage = text;
    dlg.DoModal();
}

// The last part of a path, without a trailing separator.
QString lastName(const QString &path)
{
    // Without cleanPath a path such as "D:/Work/Icons/" would have an empty file name; cleaned, it
    // gives "Icons".
    return QFileInfo(QDir::cleanPath(path)).fileName();
}

// A template's file name less its last four characters (".zrd").
QString templateName(const QString &path)
{
    // "Office.zrd" has ten characters, so the first six remain. The lower bound of 0 keeps a name
    // shorter than four characters from asking for a negative length.
    const QString name = QFileInfo(path).fileName();
    return name.left(qMax<qsizetype>(0, name.size() - 4));
}

} // namespace

// --- common base ---------------------------------------------------------

CWP_SW_Common::CWP_SW_Common(QWidget *parent)
    : WizardPage(kCaption, parent)
{
}

// --- start and finish ------------------------------------------------------

CWP_SW_IntroPage::CWP_SW_IntroPage(int pictureId, int titleId, const QString &title, int textId, int text2Id)
{
    // The two text labels are kept because the start and finish pages write their own wording into
    // them after this constructor has run.
    const WizardIntroLabels labels
        = buildWizardIntro(this, pictureId, titleId, title, 18, false, textId, text2Id);
    m_text = labels.text;
    m_text2 = labels.text2;
}

CWP_SW_01_Start::CWP_SW_01_Start()
    : CWP_SW_IntroPage(6402, 6401, QStringLiteral("Welcome to the Start Wizard"), 6403, 6404)
{
    m_text2->setText(QStringLiteral("To continue, click Next."));
    // An empty list still has to go through SetReasons, since that is what puts the welcome text
    // into the label.
    SetReasons({});
}

void CWP_SW_01_Start::SetReasons(const QStringList &lines)
{
    QString text
        = QStringLiteral("Velunor Desktop needs a desktop file to work with and may use a folder of "
                         "desktop templates to make new desktops from. This wizard helps you to choose "
                         "them.\n\n%1\n%2\n%3\n%4");
    // One pass, so a reason that holds "%2" stays as it is.
    m_text->setText(text.arg(lines.value(0), lines.value(1), lines.value(2), lines.value(3)).trimmed());
}

bool CWP_SW_01_Start::OnSetActive()
{
    // As the first page it offers Next only.
    setButtons(Sheet::PSWIZB_NEXT);
    return true;
}

bool CWP_SW_01_Start::OnKillActive()
{
    // Set before the next page's activation, so that page's own state wins.
    setButtons(Sheet::PSWIZB_BACK | Sheet::PSWIZB_NEXT);
    return true;
}

CWP_SW_06_Finish::CWP_SW_06_Finish()
    : CWP_SW_IntroPage(6452, 6451, QStringLiteral("Completing the Start Wizard"), 6453, 6454)
{
    m_text->setText(QStringLiteral("You have chosen what Velunor Desktop starts with."));
    m_text2->setText(QStringLiteral("To start Velunor Desktop, click Finish."));
}

bool CWP_SW_06_Finish::OnSetActive()
{
    setButtons(Sheet::PSWIZB_BACK | Sheet::PSWIZB_FINISH);
    return true;
}

// --- templates folder ----------------------------------------------------

CWP_SW_04_Templates::CWP_SW_04_Templates()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_header = new CCtrlCaptionStatic(this);
    pf::ui::setControlId(m_header, 6431);
    m_header->setMinimumHeight(58);
    layout->addWidget(m_header);
    auto *body = new QVBoxLayout;
    body->setContentsMargins(20, 12, 20, 12);
    body->addWidget(makeSeparatorLabel(6432, QStringLiteral("Template Folder"), this));
    auto *row = new QHBoxLayout;
    m_edit = new QLineEdit(this);
    pf::ui::setControlId(m_edit, 6437);
    // An empty root path lets the completion reach the whole file system, and the filter offers
    // folders only. Model and completer belong to the edit and go with it.
    auto *model = new QFileSystemModel(m_edit);
    model->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    model->setRootPath(QString());
    auto *completer = new QCompleter(model, m_edit);
    m_edit->setCompleter(completer);
    m_select = makeToolButton(IDS_SW_SELECT_FOLDER, QKeySequence(Qt::CTRL | Qt::Key_S));
    m_create = makeToolButton(IDS_SW_CREATE_NEW_FOLDER, QKeySequence(Qt::CTRL | Qt::Key_N));
    row->addWidget(m_edit, 1);
    row->addWidget(m_select, 0, Qt::AlignVCenter);
    row->addWidget(m_create, 0, Qt::AlignVCenter);
    body->addLayout(row);
    m_label = new QLabel(this);
    pf::ui::setControlId(m_label, 6434);
    // Needed for the window colour that OnInitDialog puts into the label's palette to be painted.
    m_label->setAutoFillBackground(true);
    body->addWidget(m_label);
    m_check = new QCheckBox(QStringLiteral("Don't specify a Template folder now"), this);
    pf::ui::setControlId(m_check, 6436);
    body->addWidget(m_check);
    body->addStretch(1);
    layout->addLayout(body, 1);

    // Only typing may change m_strFolder here. When the box is checked, onCheck empties the edit
    // through writeEdit; without the flag that would also wipe the remembered folder, and
    // unchecking the box could not bring it back.
    connect(m_edit, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (m_bWritingEdit)
            return;
        m_strFolder = text;
        Validate();
    });
    connect(m_check, &QCheckBox::toggled, this, &CWP_SW_04_Templates::onCheck);
    connect(m_select, &QToolButton::clicked, this, &CWP_SW_04_Templates::OnSelectFolder);
    connect(m_create, &QToolButton::clicked, this, &CWP_SW_04_Templates::OnCreateFolder);
}

// Only stores the values; OnInitDialog carries them into the controls, so this has to be called
// before the sheet sets the page up.
void CWP_SW_04_Templates::SetFolder(const QString &folder, bool dontSpecify)
{
    m_strFolder = folder;
    m_bDontSpecify = dontSpecify;
}

void CWP_SW_04_Templates::OnInitDialog()
{
    m_header->SetBitmap(724, true);
    m_header->SetText(pf::loadString(IDS_SW_TEMPLATES_PAGE));
    QPalette pal = m_label->palette();
    pal.setColor(QPalette::Window, palette().color(QPalette::Button));
    m_label->setPalette(pal);
    setLabel(QString(), kRed);
    {
        // With signals open, setChecked could run onCheck, and through it Validate, before the
        // edit has its text.
        const QSignalBlocker block(m_check);
        m_check->setChecked(m_bDontSpecify);
    }
    m_edit->setEnabled(!m_bDontSpecify);
    writeEdit(m_bDontSpecify ? QString() : m_strFolder);
    setControlTips();
}

bool CWP_SW_04_Templates::OnSetActive()
{
    // Run again at each activation, because the folder may have been made or removed elsewhere in
    // the meantime and the buttons have to fit this page.
    Validate();
    return true;
}

void CWP_SW_04_Templates::writeEdit(const QString &text)
{
    // setText emits textChanged before it returns, so the flag needs to cover just this one call.
    // Callers that want the new text judged call Validate themselves.
    m_bWritingEdit = true;
    m_edit->setText(text);
    m_bWritingEdit = false;
}

void CWP_SW_04_Templates::setLabel(const QString &text, QColor color)
{
    m_labelColor = color;
    QPalette pal = m_label->palette();
    pal.setColor(QPalette::WindowText, color);
    m_label->setPalette(pal);
    m_label->setText(text);
}

QString CWP_SW_04_Templates::labelText() const
{
    return m_label->text();
}

void CWP_SW_04_Templates::updateToolbar()
{
    const QString folder = m_edit->text();
    m_select->setEnabled(!m_bDontSpecify);
    // Create makes sense only for a path that is typed in but is not yet a folder. OnSelectFolder
    // and OnCreateFolder repeat their conditions, since both are public and can be called without
    // a button.
    m_create->setEnabled(!m_bDontSpecify && !folder.isEmpty() && !QFileInfo(folder).isDir());
}

void CWP_SW_04_Templates::Validate()
{
    updateToolbar();
    // Returns before m_strFolder is set from the edit, which is empty while the box is checked;
    // the remembered folder survives that way. Choosing no folder is a complete answer, so Next is
    // open.
    if (m_bDontSpecify) {
        setLabel(QString(), kRed);
        setButtons(Sheet::PSWIZB_BACK | Sheet::PSWIZB_NEXT);
        return;
    }
    const QString folder = m_edit->text();
    m_strFolder = folder;
    bool exists = false;
    if (folder.isEmpty()) {
        setLabel(pf::loadString(IDS_SW_FOLDER_PATH_NOT_SPECIFIED), kRed);
    } else if (QFileInfo(folder).isDir()) {
        exists = true;
        const int count = CStartWizard::CountDesktopFiles(folder);
        // The count decides the colour only. A folder with three desktop files shows in dark blue
        // and one with none in red, but both let the user go on, because the folder exists.
        setLabel(formatResource(IDS_SW_FOLDER_CONTAINS_TEMPLATE, count), count > 0 ? kDarkBlue : kRed);
    } else {
        setLabel(pf::loadString(IDS_SW_FOLDER_DOES_NOT_EXIST), kRed);
    }
    setButtons(exists ? Sheet::PSWIZB_BACK | Sheet::PSWIZB_NEXT : Sheet::PSWIZB_BACK);
}

void CWP_SW_04_Templates::onCheck(bool checked)
{
    // The flag comes first, as Validate and updateToolbar both depend on it. Unchecking writes the
    // remembered folder back into the edit.
    m_bDontSpecify = checked;
    writeEdit(checked ? QString() : m_strFolder);
    m_edit->setEnabled(!checked);
    Validate();
}

void CWP_SW_04_Templates::OnSelectFolder()
{
    if (m_bDontSpecify)
        return;
    // The folder in the edit, or its nearest existing ancestor.
    QString start = m_edit->text();
    // Climbs one level at a time: from "D:/Work/New/Deep", with only "D:/Work" present, it passes
    // "D:/Work/New" and stops at "D:/Work". The test inside ends the loop at a root, or where the
    // parent is the path itself, which would otherwise repeat forever.
    while (!start.isEmpty() && !QFileInfo(start).isDir()) {
        const QString parent = QFileInfo(QDir::cleanPath(start)).path();
        if (parent == start || QDir(start).isRoot())
            break;
        start = parent;
    }
    // Reached with an empty edit or a drive that is not there; the dialog then starts in the data
    // folder.
    if (!QFileInfo(start).isDir())
        start = dataFolderStart();
    QFileDialog dialog(this, pf::loadString(IDS_SW_SELECT_ICON_DIRECTORY), start);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (pf::ui::execModal(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    // Qt returns the path with forward slashes, so it is converted for display. writeEdit keeps
    // the change handler quiet, which is why m_strFolder is set here and Validate is called at the
    // end.
    m_strFolder = QDir::toNativeSeparators(dialog.selectedFiles().constFirst());
    writeEdit(m_strFolder);
    m_edit->selectAll();
    Validate();
}

void CWP_SW_04_Templates::OnCreateFolder()
{
    const QString folder = m_edit->text();
    if (m_bDontSpecify || folder.isEmpty() || QFileInfo(folder).isDir())
        return;
    // Only the last part of the path is ever created. For "D:/Work/New/Deep" with "New" missing,
    // the message names "Deep" and the missing parent, and nothing is made.
    const QString parent = QFileInfo(QDir::cleanPath(folder)).path();
    if (!QFileInfo(parent).isDir()) {
        showError(this,
            formatResource(IDS_SW_FOLDER_PARENT_MISSING, lastName(folder).toUtf8().constData(),
                QDir::toNativeSeparators(parent).toUtf8().constData()));
        return;
    }
    if (!QDir().mkdir(folder)) {
        const int err = errno;
        QString reason = QString::fromLocal8Bit(std::strerror(err ? err : EACCES));
        showError(this,
            formatResource(IDS_SW_CREATING_FOLDER_FAILED, lastName(folder).toUtf8().constData(),
                reason.toUtf8().constData()));
        return;
    }
    // The path is now a folder, so this opens Next and disables the create button; the label turns
    // to the count of desktop files, in red while there are none.
    Validate();
}

// --- desktop file ----------------------------------------------------------

CWP_SW_05_DesktopFile::CWP_SW_05_DesktopFile(CStartWizard &wizard, CWP_SW_04_Templates &templates)
    : m_wizard(wizard)
    , m_templates(templates)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_header = new CCtrlCaptionStatic(this);
    pf::ui::setControlId(m_header, 6441);
    m_header->setMinimumHeight(58);
    layout->addWidget(m_header);
    auto *body = new QVBoxLayout;
    body->setContentsMargins(20, 12, 20, 12);
    body->addWidget(makeSeparatorLabel(6442, QStringLiteral("Desktop File"), this));
    m_existing = new QRadioButton(QStringLiteral("Select an existing Desktop file"), this);
    pf::ui::setControlId(m_existing, 6446);
    m_new = new QRadioButton(QStringLiteral("Create a new Desktop file"), this);
    pf::ui::setControlId(m_new, 6445);
    body->addWidget(m_existing);
    body->addWidget(m_new);
    auto *row = new QHBoxLayout;
    m_combo = new QComboBox(this);
    pf::ui::setControlId(m_combo, 6443);
    m_combo->setEditable(true);
    // A typed path stays in the edit field and is not added to the list of recent files.
    m_combo->setInsertPolicy(QComboBox::NoInsert);
    m_select = makeToolButton(IDS_SW_SELECT_FILE, QKeySequence(Qt::CTRL | Qt::Key_S));
    m_create = makeToolButton(IDS_SW_CREATE_NEW_FILE, QKeySequence(Qt::CTRL | Qt::Key_N));
    row->addWidget(m_combo, 1);
    row->addWidget(m_select, 0, Qt::AlignVCenter);
    row->addWidget(m_create, 0, Qt::AlignVCenter);
    body->addLayout(row);
    m_label = new QLabel(this);
    pf::ui::setControlId(m_label, 6444);
    m_label->setWordWrap(true);
    body->addWidget(m_label);
    body->addStretch(1);
    layout->addLayout(body, 1);

    // clicked comes from the user's action and not from setChecked, so OnInitDialog can preset the
    // button without running setMode.
    connect(m_existing, &QRadioButton::clicked, this, [this] { setMode(0); });
    connect(m_new, &QRadioButton::clicked, this, [this] { setMode(1); });
    // While the user types, no extension is added and no streams are checked. Adding it here would
    // turn the first letter "a" into "a.zrd" under the cursor.
    connect(m_combo, &QComboBox::editTextChanged, this, [this] {
        if (!m_bWritingCombo)
            Validate(nullptr, false, false);
    });
    connect(m_combo, &QComboBox::textActivated, this, [this](const QString &text) {
        if (text != m_strExistingFile)
            Validate(&text, true, true);
    });
    connect(m_select, &QToolButton::clicked, this, &CWP_SW_05_DesktopFile::OnSelectFile);
    connect(m_create, &QToolButton::clicked, this, &CWP_SW_05_DesktopFile::OnCreateFile);
}

void CWP_SW_05_DesktopFile::OnInitDialog()
{
    m_existing->setChecked(true);
    m_nMode = 0;
    m_header->SetBitmap(724, true);
    m_header->SetText(pf::loadString(IDS_SW_DESKTOP_FILE_PAGE));
    m_label->clear();
    {
        // Clearing and filling the combo box changes its text. Without the flag the handler would
        // run Validate, which would overwrite m_strExistingFile before the next line can show it.
        m_bWritingCombo = true;
        m_wizard.FillRecentFiles(m_combo);
        m_combo->setEditText(m_strExistingFile);
        m_bWritingCombo = false;
    }
    setControlTips();
    updateControls();
}

// Changes the text without starting the validation for typed input. The flag always ends up false,
// so this is not for use inside another stretch that holds it.
void CWP_SW_05_DesktopFile::setComboText(const QString &text)
{
    m_bWritingCombo = true;
    m_combo->setEditText(text);
    m_bWritingCombo = false;
}

void CWP_SW_05_DesktopFile::updateControls()
{
    // An existing file can be typed or picked, while a new one is named only through the create
    // dialog, so in mode 1 the combo box just displays it.
    m_combo->setEnabled(m_nMode == 0);
    m_select->setEnabled(m_nMode == 0);
    m_create->setEnabled(m_nMode == 1);
}

void CWP_SW_05_DesktopFile::setMode(int mode)
{
    // The mode has to change first: the text, the controls and Validate all go by it. Each mode
    // keeps its own path, so switching back and forth loses neither.
    m_nMode = mode;
    setComboText(mode == 0 ? m_strExistingFile : m_strNewFile);
    updateControls();
    Validate(nullptr, true, true);
}

QString CWP_SW_05_DesktopFile::labelText() const
{
    return m_label->text();
}

// Judges the path for the current mode, stores it and updates label, colour and buttons in one go.
// The path is stored even when it is refused, so the page always keeps what the box shows.
bool CWP_SW_05_DesktopFile::Validate(const QString *given, bool addExtension, bool checkStreams)
{
    QString path = given ? *given : m_combo->currentText();
    // "main" becomes "main.zrd" and "main.ZRD" stays as it is. An empty path is left empty, so
    // that the user is told no file was given and not that ".zrd" is missing.
    if (addExtension && !path.isEmpty() && !path.endsWith(QLatin1String(".zrd"), Qt::CaseInsensitive)) {
        path += QStringLiteral(".zrd");
        setComboText(path);
    }
    QString text;
    bool valid = false;
    if (m_nMode == 0) {
        valid = m_wizard.ValidateDesktopFile(path, checkStreams, &text);
        // A usable file may come with a message of its own, such as password protection; it is
        // kept and shown in dark blue.
        if (valid && text.isEmpty())
            text = pf::loadString(IDS_SW_DESKTOP_FILE_VALID);
        m_strExistingFile = path;
    } else {
        // In mode 1 the answer rests only on whether the create dialog was once accepted; the path
        // itself is not examined here. An empty template then stands for a blank desktop.
        if (m_bTemplateChosen) {
            valid = true;
            text = m_strNewTemplate.isEmpty() ? pf::loadString(IDS_SW_BLANK_DESKTOP)
                                              : formatResource(IDS_SW_NEW_DESKTOP_TEMPLATE,
                                                  templateName(m_strNewTemplate).toUtf8().constData());
        } else {
            text = pf::loadString(IDS_SW_PRESS_CREATE_NEW_FILE);
        }
        m_strNewFile = path;
    }
    m_labelColor = valid ? kDarkBlue : kRed;
    QPalette pal = m_label->palette();
    pal.setColor(QPalette::WindowText, m_labelColor);
    m_label->setPalette(pal);
    m_label->setText(text);
    setButtons(valid ? Sheet::PSWIZB_BACK | Sheet::PSWIZB_NEXT : Sheet::PSWIZB_BACK);
    if (!valid && m_bLeavingByNext && m_combo->lineEdit()) {
        m_combo->lineEdit()->selectAll();
        m_combo->setFocus();
    }
    return valid;
}

bool CWP_SW_05_DesktopFile::OnSetActive()
{
    // The full check, streams included, runs at each activation, since the file or the free space
    // may have changed while another page was shown.
    setComboText(m_nMode == 0 ? m_strExistingFile : m_strNewFile);
    Validate(nullptr, true, true);
    updateControls();
    return true;
}

int CWP_SW_05_DesktopFile::OnWizardNext()
{
    m_bLeavingByNext = true;
    return 0;
}

int CWP_SW_05_DesktopFile::OnWizardBack()
{
    m_bLeavingByNext = false;
    return 0;
}

bool CWP_SW_05_DesktopFile::OnKillActive()
{
    // Going back needs no valid file. Going on does, and the result of the full check is the
    // answer. This relies on OnWizardNext or OnWizardBack having set the flag beforehand.
    if (!m_bLeavingByNext)
        return true;
    return Validate(nullptr, true, true);
}

void CWP_SW_05_DesktopFile::OnSelectFile()
{
    if (m_nMode != 0)
        return;
    // Brings m_strExistingFile up to date with the box, extension included, before the start
    // folder is taken from it. The streams can wait, because the full check follows at the end.
    Validate(nullptr, true, false);
    const QFileInfo current(m_strExistingFile);
    const QString start = current.exists() ? current.absolutePath() : dataFolderStart();
    // A file dialog can change the current directory of the process, so it is saved here and put
    // back whether or not a file was chosen.
    const QString saved = QDir::currentPath();
    CFileDialogEx dialog(true, QStringLiteral("zrd"), QString(), CFileDialogEx::OFN_FILEMUSTEXIST,
        pf::loadString(IDS_SW_DESKTOP_FILE_FILTER), this);
    dialog.setDirectory(start);
    if (dialog.DoModal() == 1 && !dialog.GetPathName().isEmpty()) {
        m_strExistingFile = dialog.GetPathName();
        setComboText(m_strExistingFile);
    }
    QDir::setCurrent(saved);
    // Also runs after a cancel, where it replaces the result of the quick check made before the
    // dialog.
    Validate(nullptr, true, true);
}

void CWP_SW_05_DesktopFile::OnCreateFile()
{
    if (m_nMode != 1)
        return;
    Validate(nullptr, true, false);
    // The dialog works on copies because AskNewDesktop empties both strings on cancel; the earlier
    // file and template then remain as they were.
    QString file = m_strNewFile;
    // Empty while the templates page has its box checked, so the dialog then gets no folder to
    // start from.
    QString templatePath = m_templates.templateStart();
    if (m_wizard.AskNewDesktop(&file, &templatePath, this)) {
        m_strNewFile = file;
        m_strNewTemplate = templatePath;
        // Nothing in this page resets the flag, so a choice once made still counts after a switch
        // to the other mode and back.
        m_bTemplateChosen = true;
        setComboText(file);
        Validate(nullptr, true, false);
    }
}
