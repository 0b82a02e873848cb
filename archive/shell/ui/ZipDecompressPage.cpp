/*
 * Lets the user extract an archive or convert it, and checks the answers before the sheet closes.
 * Values live twice, in the m_ fields and in the widgets: OnInitDialog fills the widgets from the
 * fields and readControls copies most of them back. The action and kind handlers read first, then
 * apply the rules to the fields, then refresh the controls. OnApply, when closing, checks the
 * target folder and then the file name, and returns false at the first refusal.
 */
#include "archive/shell/ui/ZipDecompressPage.h"

#include "archive/engine/ALEntry.h"
#include "archive/engine/ALEntryList.h"
#include "archive/engine/ALPathHelpers.h"
#include "archive/shell/ArchiveSettings.h"
#include "archive/shell/ui/ArchiveShellExt.h"
#include "archive/shell/ui/PP_ZipCompress.h"
#include "platform/shell/Shell.h"
#include "platform/shell/views/BrowseForFolder.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalResponder.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/ArchiveShell.h"
#include "strings/VrArchive.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

using pf::loadString;

namespace {

// Adds a slash only where the end lacks one, so "/" does not become "//".
QString withSlash(const QString &dir)
{
    return dir.endsWith(QLatin1Char('/')) ? dir : dir + QLatin1Char('/');
}

// Cuts at the last dot: "a.tar.gz" gives "a.tar". A dot at index 0 does not count, so ".zip" stays
// whole instead of becoming an empty name.
QString withoutExtension(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? name.left(dot) : name;
}

} // namespace

QString ExpandHomeFolder(const QString &path)
{
    // "~name" matches neither test and stays as typed. For "~/x", mid(1) keeps the slash after the
    // home path.
    if (path == QLatin1String("~") || path.startsWith(QLatin1String("~/")))
        return QDir::homePath() + path.mid(1);
    return path;
}

// Turns the typed text into a path and sorts it into a kind, without asking or creating anything.
// The home folder is put in first, then "./" and "../" are resolved, and what is still relative is
// joined to the archive's folder. Incorrect gives back the text as typed, not a half-resolved one.
ArchiveTargetCheck ResolveArchiveTarget(const QString &archiveDirectory, const QString &typed)
{
    QString target = typed;
    if (target.isEmpty())
        return { ArchiveTargetCheck::Kind::Empty, target };
    // "~" stands for the home folder, as everywhere else on the desktop.
    target = ExpandHomeFolder(target);
    // mid(1) drops the dot and keeps the slash: with the archive in "/d/zips", "./out" becomes
    // "/d/zips/out".
    if (target.startsWith(QLatin1String("./")))
        target = archiveDirectory + target.mid(1);
    // Each leading "../" takes one level off the archive's folder. From "/d/zips", "../../out"
    // climbs to "/d", then to "/", and ends as "/out". One more "../" would find dir at "/" and
    // clear ok.
    if (target.startsWith(QLatin1String("../"))) {
        QString dir = archiveDirectory;
        QString rest = target;
        bool ok = true;
        while (rest.startsWith(QLatin1String("../"))) {
            // Without this, lastIndexOf would find the slash at the end, and "/d/zips/" would lose
            // that slash instead of a level. The size test keeps "/" itself.
            while (dir.size() > 1 && dir.endsWith(QLatin1Char('/')))
                dir.chop(1);
            const qsizetype slash = dir.lastIndexOf(QLatin1Char('/'));
            if (slash < 0 || dir == QLatin1String("/")) {
                ok = false;
                break;
            }
            dir = slash == 0 ? QStringLiteral("/") : dir.left(slash);
            rest = rest.mid(3);
        }
        if (ok)
            target = withSlash(dir) + rest;
    }
    // A "../" still in front means the climb failed, since target is replaced only when ok stayed
    // true. Such a text falls through to Incorrect.
    if (!target.startsWith(QLatin1String("../")) && Path_IsValidDirectoryName(target.toUtf8().constData())) {
        if (!QDir::isAbsolutePath(target))
            target = withSlash(archiveDirectory) + target;
        return { QFileInfo(target).isDir() ? ArchiveTargetCheck::Kind::Existing
                                           : ArchiveTargetCheck::Kind::Missing,
            target };
    }
    return { ArchiveTargetCheck::Kind::Incorrect, typed };
}

// Returns true when the caller may go on. target is written only for an accepted path, so after a
// refusal it still holds what the user typed.
bool CheckArchiveTarget(
    pf::IUserPrompts &prompts, QWidget *owner, const QString &archiveDirectory, QString &target)
{
    const QString title = loadString(IDS_TITLE_WARNING2);
    const ArchiveTargetCheck check = ResolveArchiveTarget(archiveDirectory, target);
    switch (check.kind) {
    // Yes accepts the empty target and leaves it empty.
    case ArchiveTargetCheck::Kind::Empty:
        return prompts.messageBox({ .text = loadString(IDS_TARGET_EMPTY),
                   .textId = IDS_TARGET_EMPTY,
                   .caption = title,
                   .style = pf::ui::MB_YESNO | pf::ui::MB_ICONWARNING,
                   .owner = owner })
            == pf::ui::IDYES;
    case ArchiveTargetCheck::Kind::Existing:
        target = check.target;
        return true;
    // Yes only accepts the path; no folder is made in this function.
    case ArchiveTargetCheck::Kind::Missing:
        if (prompts.messageBox({ .text = loadString(IDS_TARGET_CREATE),
                .textId = IDS_TARGET_CREATE,
                .caption = title,
                .style = pf::ui::MB_YESNO | pf::ui::MB_ICONQUESTION,
                .owner = owner })
            != pf::ui::IDYES)
            return false;
        target = check.target;
        return true;
    case ArchiveTargetCheck::Kind::Incorrect:
        break;
    }
    prompts.messageBox({ .text = loadString(IDS_TARGET_INCORRECT),
        .textId = IDS_TARGET_INCORRECT,
        .caption = title,
        .style = pf::ui::MB_OK | pf::ui::MB_ICONWARNING,
        .owner = owner });
    return false;
}

QString BrowseArchiveTarget(QWidget *owner, const QString &start)
{
    // The nearest level of the path that is a folder.
    QString dir = ExpandHomeFolder(start);
    // Climbs to the first existing folder: if only "/d" exists, "/d/new/x" goes to "/d/new" and
    // then "/d". A text with no slash left becomes empty. Each pass shortens the text and "/"
    // stops it, so the loop ends.
    while (!dir.isEmpty() && !QFileInfo(dir).isDir() && dir != QLatin1String("/")) {
        const qsizetype slash = dir.lastIndexOf(QLatin1Char('/'));
        dir = slash <= 0 ? (slash == 0 ? QStringLiteral("/") : QString()) : dir.left(slash);
    }
    pf::shell::BrowseInfo info;
    info.owner = owner;
    info.title = loadString(IDS_SELECT_EXTRACT_FOLDER);
    info.flags
        = pf::shell::bif::NEWDIALOGSTYLE | pf::shell::bif::STATUSTEXT | pf::shell::bif::RETURNONLYFSDIRS;
    // The start folder is selected on INITIALIZED, when there is a dialog to select it in. Later
    // selections show their path as status text, or clear it when they have none.
    info.callback = [dir](pf::shell::IBrowseControl &dialog, pf::u32 msg, const pf::u8 *selection) {
        if (msg == pf::shell::bffm::INITIALIZED) {
            if (!dir.isEmpty() && QFileInfo(dir).isDir())
                dialog.setSelectionPath(dir);
        } else if (msg == pf::shell::bffm::SELCHANGED) {
            const auto path = selection ? pf::shell::pathOfList(selection) : std::nullopt;
            dialog.setStatusText(path ? QFile::decodeName(*path) : QString());
        }
    };
    const pf::shell::IdList chosen = pf::shell::browseForFolder(info);
    // No choice and a choice without a path both come back as an empty string, on which OnBrowse
    // changes nothing.
    const auto path = chosen.isNull() ? std::nullopt : pf::shell::pathOfList(chosen.data());
    return path ? QFile::decodeName(*path) : QString();
}

// The text is set after the history is loaded, so the box ends up showing it whatever loading does
// to the edit field.
void FillTargetBox(QComboBox *box, const QString &text)
{
    CArchiveShellExt::LoadPathHistory(box, 2);
    box->setEditText(text);
}

CPP_ZipDecompress::CPP_ZipDecompress()
    : CArchivePage(loadString(IDS_PAGE_GENERAL))
{
    setObjectName(QStringLiteral("224"));
}

// Builds the page from the fields, so the values given from outside have to be set before this
// runs.
void CPP_ZipDecompress::OnInitDialog()
{
    // There is no box yet, so this works on the fields alone. A target set beforehand differs from
    // the empty m_strLastAutoTarget and is kept.
    ProposeTarget(false);
    {
        CArchiveSettings settings;
        const bool mv = settings.GetMultivolume() != 0;
        const bool sfx = settings.GetSelfExtracting() != 0;
        // The number is also the index in the list of m_kind: self-extracting alone gives 1, both
        // settings give 2, and volumes alone or neither give 0.
        m_nConversionKind = (mv && sfx) ? 2 : (sfx ? 1 : 0);
        // A stored size of 0 counts as not set and becomes 1440.
        m_nVolumeSize = settings.GetMultivolumeSize() ? int(settings.GetMultivolumeSize()) : 1440;
    }
    auto *grid = new QGridLayout(this);
    int row = 0;
    auto *icon = label(4041, QString());
    icon->setPixmap(ArchiveTypePixmap(m_strArchiveName));
    grid->addWidget(icon, row, 0, 2, 1);
    grid->addWidget(
        heading(4042,
            m_nMultiVolume ? loadString(IDS_MULTIVOLUME_HEADING) : QStringLiteral("Archive File Parameters")),
        row++, 1, 1, 3);
    grid->addWidget(label(1182, QStringLiteral("Directory:")), row, 1);
    grid->addWidget(pathLabel(4043, m_strDirectory), row++, 2, 1, 2);
    grid->addWidget(label(1183, QStringLiteral("Archive File Name:")), row, 1);
    grid->addWidget(pathLabel(4044, m_strArchiveName), row++, 2, 1, 2);
    grid->addWidget(label(1181, QStringLiteral("&Action")), row, 1);
    m_action = new QComboBox(this);
    m_action->setObjectName(QStringLiteral("4045"));
    m_action->addItems({ QStringLiteral("Extract selected files from archived file"),
        QStringLiteral("Convert archived file to ...") });
    m_action->setCurrentIndex(m_nAction);
    grid->addWidget(m_action, row++, 2, 1, 2);

    grid->addWidget(heading(4046, QStringLiteral("Password")), row++, 0, 1, 4);
    auto *info = label(4047,
        QStringLiteral("Some archived files are encrypted. Password is required to extract encrypted files"));
    info->setWordWrap(true);
    grid->addWidget(info, row++, 1, 1, 3);
    grid->addWidget(label(4048, QStringLiteral("Enter &Password:")), row, 1);
    m_password = new QLineEdit(m_strPassword, this);
    m_password->setObjectName(QStringLiteral("4049"));
    m_password->setEchoMode(QLineEdit::Password);
    grid->addWidget(m_password, row++, 2, 1, 2);

    grid->addWidget(heading(4050, QStringLiteral("Conversion Options")), row++, 0, 1, 4);
    grid->addWidget(label(4051, QStringLiteral("&Convert to:")), row, 1);
    m_kind = new QComboBox(this);
    m_kind->setObjectName(QStringLiteral("4052"));
    m_kind->addItems({ QStringLiteral("Multi-volume archive"), QStringLiteral("Self-extracting archive file"),
        QStringLiteral("Self-extracting multi-volume archive file ") });
    m_kind->setCurrentIndex(m_nConversionKind);
    grid->addWidget(m_kind, row++, 2, 1, 2);
    grid->addWidget(label(4053, QStringLiteral("&Volume size:")), row, 1);
    m_volume = new QComboBox(this);
    m_volume->setObjectName(QStringLiteral("4054"));
    makeEditable(m_volume);
    m_volume->addItems({ QStringLiteral("2048"), QStringLiteral("1440"), QStringLiteral("1200"),
        QStringLiteral("1024"), QStringLiteral("720"), QStringLiteral("360"), QStringLiteral("100") });
    m_volume->setEditText(QString::number(m_nVolumeSize));
    grid->addWidget(m_volume, row, 2);
    grid->addWidget(label(4055, QStringLiteral("KBytes")), row++, 3);
    grid->addWidget(label(4056, QStringLiteral("File &Name:")), row, 1);
    m_fileName = new QLineEdit(m_strFileName, this);
    m_fileName->setObjectName(QStringLiteral("4057"));
    grid->addWidget(m_fileName, row++, 2, 1, 2);
    m_deleteSource
        = new QCheckBox(QStringLiteral("&Delete source archive file after successful conversion"), this);
    m_deleteSource->setObjectName(QStringLiteral("4058"));
    m_deleteSource->setChecked(m_bDeleteSource);
    grid->addWidget(m_deleteSource, row++, 1, 1, 3);

    m_target = addTargetRow(grid, row, 4059, 4060, 4);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(row, 1);

    // One encrypted entry is enough for UpdateControls to open the password fields. Without an
    // entry list they stay disabled.
    m_bHasEncrypted = false;
    if (m_pEntries)
        for (ALEntry *e = m_pEntries->GetFirstEntry(); e; e = e->GetNextEntry())
            if (e->GetEncrypted()) {
                m_bHasEncrypted = true;
                break;
            }
    FillTargetBox(m_target, m_strTargetDirectory);
    // UpdateControls finds widgets by object name, so those it names must exist by now and
    // m_bHasEncrypted must be settled.
    UpdateControls();
    addToolTips({ 4043, 4044, 4045, 4049, 4052, 4054, 4057, 4058, 4060 });

    // activated comes from the user's choice and not from setCurrentIndex, so setting a box in
    // code does not run these handlers.
    connect(m_action, &QComboBox::activated, this, [this] { onActionChanged(); });
    connect(m_kind, &QComboBox::activated, this, [this] { onKindChanged(); });
    connect(m_volume->lineEdit(), &QLineEdit::editingFinished, this, [this] { onVolumeSizeDone(); });
}

// Before OnInitDialog there are no widgets, and the fields keep their values. The target and the
// volume size are not read here: callers fetch the target themselves, and onVolumeSizeDone stores
// the size.
void CPP_ZipDecompress::readControls()
{
    if (!m_action)
        return;
    m_nAction = m_action->currentIndex();
    m_strPassword = m_password->text();
    m_nConversionKind = m_kind->currentIndex();
    m_bDeleteSource = m_deleteSource->isChecked();
    m_strFileName = m_fileName->text();
}

// Replaces the target only while it still equals the last proposal. For "a.zip" in "/d",
// extracting proposes "/d/a" and converting "/d". Once the user types "/x" the two fields differ,
// and a change of action leaves "/x" alone. With write set, the box is read first and gets the new
// proposal.
void CPP_ZipDecompress::ProposeTarget(bool write)
{
    if (m_target && write)
        m_strTargetDirectory = comboText(m_target);
    if (m_strTargetDirectory != m_strLastAutoTarget)
        return;
    QString t = m_strDirectory;
    if (m_nAction == 0)
        t = withSlash(t) + withoutExtension(m_strArchiveName);
    // Both fields must change together, as their equality is what marks the target as untouched.
    m_strTargetDirectory = m_strLastAutoTarget = t;
    if (write && m_target)
        m_target->setEditText(t);
}

// Fits the name's extension to the conversion kind: "data.rar" becomes "data.zip" for kind 0 and
// "data.exe" for 1 and 2. An empty name is filled from the archive's name only when changed is
// true.
void CPP_ZipDecompress::UpdateFileName(bool changed)
{
    if (m_strFileName.isEmpty() && changed) {
        m_strFileName = m_strArchiveName;
        if (m_nConversionKind != 0)
            m_strFileName = withoutExtension(m_strFileName) + QStringLiteral(".exe");
    }
    if (m_nAction == 1 && !m_strFileName.isEmpty())
        m_strFileName = withoutExtension(m_strFileName)
            + (m_nConversionKind != 0 ? QStringLiteral(".exe") : QStringLiteral(".zip"));
    if (m_fileName)
        m_fileName->setText(m_strFileName);
}

void CPP_ZipDecompress::UpdateControls()
{
    // The password fields serve extraction and the conversion fields serve converting, so the two
    // groups are never enabled together.
    const bool converting = m_nAction == 1 && m_bConversionAllowed;
    m_action->setEnabled(m_bConversionAllowed);
    for (int id : { 4047, 4048, 4049 })
        findChild<QWidget *>(QString::number(id))->setEnabled(!converting && m_bHasEncrypted);
    for (int id : { 4051, 4052, 4056, 4057, 4058 })
        findChild<QWidget *>(QString::number(id))->setEnabled(converting);
    // Kind 1 is a single self-extracting file, which has no volumes to size.
    for (int id : { 4053, 4054, 4055 })
        findChild<QWidget *>(QString::number(id))->setEnabled(converting && m_nConversionKind != 1);
    if (sheet())
        sheet()->SetTitle(loadString(m_nAction == 1 ? IDS_TITLE_CONVERT : IDS_TITLE_EXTRACT_FILES));
}

// The new action must be in m_nAction before the two rules run, because both decide by it. Picking
// the same entry again changes nothing.
void CPP_ZipDecompress::onActionChanged()
{
    const int old = m_nAction;
    readControls();
    if (m_nAction == old)
        return;
    if (m_nAction == 1)
        UpdateFileName(true);
    ProposeTarget(true);
    UpdateControls();
}

// The kind decides the extension and the volume fields, so both are refreshed; the proposed target
// does not depend on it.
void CPP_ZipDecompress::onKindChanged()
{
    const int old = m_nConversionKind;
    readControls();
    if (m_nConversionKind == old)
        return;
    UpdateFileName(true);
    UpdateControls();
}

void CPP_ZipDecompress::onVolumeSizeDone()
{
    m_nVolumeSize = ParseVolumeSize(m_volume->currentText(), m_nVolumeSize);
    // Written back so that the box shows the number that is stored, whatever was typed.
    m_volume->setEditText(QString::number(m_nVolumeSize));
}

void CPP_ZipDecompress::OnBrowse()
{
    // Brings the fields up to date, so that the dialogs start from the name and folder now on the
    // page.
    readControls();
    m_strTargetDirectory = comboText(m_target);
    if (m_nAction == 1) {
        const bool exe = m_nConversionKind != 0;
        const QString start = m_strTargetDirectory.isEmpty() ? m_strDirectory : m_strTargetDirectory;
        const QString file = OpenArchiveFileDialog(this, exe, m_strFileName, start);
        if (file.isEmpty())
            return;
        // Converting needs a file and not just a folder: "/x/b.exe" is split into the target "/x"
        // and the name "b.exe".
        m_strTargetDirectory = QFileInfo(file).absolutePath();
        m_strFileName = QFileInfo(file).fileName();
        m_target->setEditText(m_strTargetDirectory);
        // Puts the extension for the current kind on the chosen name and shows it. Without this
        // the field would keep the old name, and the next readControls would bring that back.
        UpdateFileName(false);
        UpdateControls();
        return;
    }
    const QString dir = BrowseArchiveTarget(this, m_strTargetDirectory);
    if (dir.isEmpty())
        return;
    m_strTargetDirectory = dir;
    m_target->setEditText(dir);
    SetModified(true);
}

// Takes the values over unchecked, so leaving the page is not refused here; the checks wait for
// OnApply.
bool CPP_ZipDecompress::OnKillActive()
{
    readControls();
    if (m_target)
        m_strTargetDirectory = comboText(m_target);
    return true;
}

bool CPP_ZipDecompress::CheckFileName()
{
    const QString title = loadString(IDS_TITLE_WARNING2);
    // Serves as result and message at once: 0 means the name is good, another value picks the
    // warning.
    int id = 0;
    if (m_strFileName.isEmpty())
        id = IDS_NAME_NOT_SPECIFIED;
    else if (!Path_IsValidFileName(m_strFileName.toUtf8().constData()))
        id = IDS_NAME_BAD_CHARS;
    if (!id)
        return true;
    prompts().messageBox({ .text = loadString(id),
        .textId = id,
        .caption = title,
        .style = pf::ui::MB_OK | pf::ui::MB_ICONWARNING,
        .owner = this });
    if (m_fileName) {
        m_fileName->selectAll();
        setFocusControl(m_fileName);
    }
    return false;
}

bool CPP_ZipDecompress::OnApply(bool closing)
{
    // An apply that does not close the sheet skips the checks and goes straight to the base class.
    if (!closing)
        return CArchivePage::OnApply(closing);
    readControls();
    if (m_target)
        m_strTargetDirectory = comboText(m_target);
    // The check gets a copy, so a refused target leaves the field as the user typed it.
    QString target = m_strTargetDirectory;
    if (!CheckArchiveTarget(prompts(), this, m_strDirectory, target)) {
        if (m_target) {
            m_target->lineEdit()->selectAll();
            setFocusControl(m_target);
        }
        return false;
    }
    m_strTargetDirectory = target;
    // Extraction writes no file under this name, so it is checked only for a conversion.
    if (m_nAction == 1 && !CheckFileName())
        return false;
    if (m_target) {
        // The box gets the resolved path before it is handed over for the history. Both steps
        // follow the last check, so a refused entry is not recorded.
        m_target->setEditText(m_strTargetDirectory);
        CArchiveShellExt::SavePathHistory(m_target, 2);
    }
    return CArchivePage::OnApply(closing);
}
