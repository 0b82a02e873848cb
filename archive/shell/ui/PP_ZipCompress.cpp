#include "archive/shell/ui/PP_ZipCompress.h"

#include "archive/engine/ALEntryList.h"
#include "archive/engine/ALPathHelpers.h"
#include "archive/engine/zip/ALPkArchive.h"
#include "archive/shell/ArchiveSettings.h"
#include "archive/shell/ui/ArchiveShellExt.h"
#include "archive/shell/ui/PP_ZipComment.h"
#include "archive/shell/ui/ZipDecompressPage.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalResponder.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/ArchiveShell.h"
#include "strings/VrArchive.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

using pf::loadString;
using pf::u32;

QString ForceArchiveExtension(const QString &name, bool selfExtracting)
{
    if (name.isEmpty())
        return name;
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return (dot > 0 ? name.left(dot) : name)
        + (selfExtracting ? QStringLiteral(".exe") : QStringLiteral(".zip"));
}

int ParseVolumeSize(const QString &text, int previous)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok, 10);
    // A negative size counts as no number: the conversion needs a real size.
    return ok && n > 0 ? n : previous;
}

QString OpenArchiveFileDialog(QWidget *owner, bool exe, const QString &fileName, const QString &folder)
{
    QFileDialog dialog(owner, QString(), folder);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(ArchiveFileFilters(exe ? IDS_FILTER_EXE : IDS_FILTER_ZIP));
    dialog.setDefaultSuffix(exe ? QStringLiteral("exe") : QStringLiteral("zip"));
    dialog.selectFile(fileName);
    if (pf::ui::execModal(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

CPP_ZipCompress::CPP_ZipCompress()
    : CArchivePage(loadString(IDS_PAGE_ZIP_ARCHIVE))
{
    setObjectName(QStringLiteral("220"));
}

QString CPP_ZipCompress::directoryOrDefault() const
{
    return m_strDirectory.isEmpty() ? m_strDefaultDirectory : m_strDirectory;
}

QString CPP_ZipCompress::targetPath() const
{
    const QString dir = directoryOrDefault();
    return (dir.isEmpty() || dir.endsWith(QLatin1Char('/')) ? dir : dir + QLatin1Char('/'))
        + m_strArchiveName;
}

u32 CPP_ZipCompress::resultFlags() const
{
    if (!m_nArchiveExists || m_nAction < 0 || m_nAction > 5)
        return 0;
    return u32(m_nAction) | (m_nConfirm ? (1u << 28) : 0u);
}

void CPP_ZipCompress::OnInitDialog()
{
    if (!Path_IsValidFileName(m_strArchiveName.toUtf8().constData()))
        m_strArchiveName.clear();
    {
        CArchiveSettings s;
        m_nStoreFullPath = s.GetSaveFullPath();
        m_nDeleteSource = s.GetDeleteSource();
        m_nCompressionMethod = int(s.GetCompressionMethod());
        if (m_nCompressionMethod < 0 || m_nCompressionMethod > 2)
            m_nCompressionMethod = 0;
        m_nSelfExtracting = s.GetSelfExtracting();
        m_nMultiVolume = s.GetMultivolume();
        m_nVolumeSize = s.GetMultivolumeSize() ? int(s.GetMultivolumeSize()) : 1440;
        m_nAction = m_nSavedAction = int(s.GetDefaultAction() & 0xFF);
        m_nConfirm = (s.GetDefaultAction() >> 28) & 1;
    }
    m_strArchiveName = ForceArchiveExtension(m_strArchiveName, m_nSelfExtracting);

    auto *grid = new QGridLayout(this);
    int row = 0;
    grid->addWidget(heading(4082, QStringLiteral("Archive")), row++, 0, 1, 3);
    grid->addWidget(label(1182, QStringLiteral("&Directory:")), row, 0);
    m_directory = new QComboBox(this);
    m_directory->setObjectName(QStringLiteral("4083"));
    makeEditable(m_directory);
    m_directory->setInsertPolicy(QComboBox::NoInsert);
    fitPathBox(m_directory);
    grid->addWidget(m_directory, row++, 1, 1, 2);
    grid->addWidget(label(1183, QStringLiteral("Archive &Name:")), row, 0);
    auto *nameRow = new QHBoxLayout;
    m_name = new QLineEdit(m_strArchiveName, this);
    m_name->setObjectName(QStringLiteral("4084"));
    nameRow->addWidget(m_name, 1);
    nameRow->addWidget(browseButton());
    grid->addLayout(nameRow, row++, 1, 1, 2);
    grid->addWidget(label(1235, QStringLiteral("&Action:")), row, 0);
    m_action = new QComboBox(this);
    m_action->setObjectName(QStringLiteral("4085"));
    m_action->addItems({ QStringLiteral("Create new archive file"),
        QStringLiteral("Add new and replace existing files"), QStringLiteral("Add new files only"),
        QStringLiteral("Add new and refresh existing files"), QStringLiteral("Replace existing files only"),
        QStringLiteral("Refresh existing files only"), QStringLiteral("New archive file will be created") });
    m_strPseudoAction = m_action->itemText(6);
    m_action->removeItem(6);
    m_action->setCurrentIndex(qBound(0, m_nAction, 5));
    grid->addWidget(m_action, row++, 1, 1, 2);
    m_confirm = new QCheckBox(QStringLiteral("&Confirm file replacement"), this);
    m_confirm->setObjectName(QStringLiteral("4097"));
    m_confirm->setChecked(m_nConfirm);
    grid->addWidget(m_confirm, row++, 1, 1, 2);

    grid->addWidget(heading(4086, QStringLiteral("Password")), row++, 0, 1, 3);
    grid->addWidget(label(1236, QStringLiteral("&Enter Password:")), row, 0);
    m_pass1 = new QLineEdit(this);
    m_pass1->setObjectName(QStringLiteral("4087"));
    grid->addWidget(m_pass1, row++, 1, 1, 2);
    grid->addWidget(label(1237, QStringLiteral("&Repeat Password:")), row, 0);
    m_pass2 = new QLineEdit(this);
    m_pass2->setObjectName(QStringLiteral("4088"));
    grid->addWidget(m_pass2, row++, 1, 1, 2);
    // Both password fields are masked, as the extract pages mask theirs.
    for (QLineEdit *e : { m_pass1, m_pass2 }) {
        e->setMaxLength(80);
        e->setEchoMode(QLineEdit::Password);
    }

    grid->addWidget(heading(4089, QStringLiteral("Options")), row++, 0, 1, 3);
    grid->addWidget(label(1181, QStringLiteral("Compression &method:")), row, 0);
    m_method = new QComboBox(this);
    m_method->setObjectName(QStringLiteral("4091"));
    m_method->addItems(
        { QStringLiteral("Normal"), QStringLiteral("Best Speed"), QStringLiteral("Best Compression") });
    m_method->setCurrentIndex(m_nCompressionMethod);
    grid->addWidget(m_method, row++, 1, 1, 2);
    m_fullPath
        = new QCheckBox(QStringLiteral("Store &full path (without drive letter) in archive file"), this);
    m_fullPath->setObjectName(QStringLiteral("4092"));
    m_fullPath->setChecked(m_nStoreFullPath);
    grid->addWidget(m_fullPath, row++, 0, 1, 3);
    m_sfx = new QCheckBox(QStringLiteral("Create &self extracting archive file"), this);
    m_sfx->setObjectName(QStringLiteral("4094"));
    m_sfx->setChecked(m_nSelfExtracting);
    grid->addWidget(m_sfx, row++, 0, 1, 3);
    m_multi = new QCheckBox(QStringLiteral("Create multiple &volumes"), this);
    m_multi->setObjectName(QStringLiteral("4095"));
    m_multi->setChecked(m_nMultiVolume);
    grid->addWidget(m_multi, row++, 0, 1, 3);
    grid->addWidget(label(1184, QStringLiteral("Volume Si&ze (KBytes):")), row, 0);
    m_volume = new QComboBox(this);
    m_volume->setObjectName(QStringLiteral("4096"));
    makeEditable(m_volume);
    m_volume->addItems({ QStringLiteral("2048"), QStringLiteral("1440"), QStringLiteral("1200"),
        QStringLiteral("1024"), QStringLiteral("720"), QStringLiteral("360"), QStringLiteral("100") });
    m_volume->setEditText(QString::number(m_nVolumeSize));
    grid->addWidget(m_volume, row++, 1);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(row, 1);

    addToolTips({ 4083, 4084, 4085, 4097, 4087, 4088, 4091, 4092, 4094, 4095, 4096 });
    CArchiveShellExt::LoadPathHistory(m_directory, 1);
    m_directory->setEditText(m_strDefaultDirectory);

    ComputeArchiveExists();
    ReadComment();
    UpdateControls();

    auto directoryDone = [this] {
        m_strDirectory = ExpandHomeFolder(comboText(m_directory));
        ComputeArchiveExists();
        ReadComment();
        UpdateControls();
    };
    connect(m_directory->lineEdit(), &QLineEdit::editingFinished, this, directoryDone);
    connect(m_directory, &QComboBox::activated, this, directoryDone);
    connect(m_name, &QLineEdit::editingFinished, this, [this] {
        readValues();
        ComputeArchiveExists();
        ReadComment();
        UpdateControls();
    });
    connect(m_sfx, &QCheckBox::clicked, this, [this] {
        readValues();
        ComputeArchiveExists();
        UpdateControls();
        m_strArchiveName = ForceArchiveExtension(m_strArchiveName, m_nSelfExtracting);
        m_name->setText(m_strArchiveName);
    });
    connect(m_multi, &QCheckBox::clicked, this, [this] {
        readValues();
        UpdateControls();
        m_strArchiveName = ForceArchiveExtension(m_strArchiveName, m_nSelfExtracting);
        m_name->setText(m_strArchiveName);
    });
    connect(m_fullPath, &QCheckBox::clicked, this, [this] { readValues(); });
    connect(m_method, &QComboBox::activated, this, [this] { readValues(); });
    connect(m_action, &QComboBox::activated, this, [this] {
        const int old = m_nAction;
        readValues();
        if (old != m_nAction)
            UpdateControls();
    });
    connect(m_volume->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        m_nVolumeSize = ParseVolumeSize(m_volume->currentText(), m_nVolumeSize);
        m_volume->setEditText(QString::number(m_nVolumeSize));
    });
    connect(m_pass2, &QLineEdit::editingFinished, this, [this] {
        readValues();
        if (m_strPassword != m_strPassword2) {
            prompts().messageBox({ .text = loadString(IDS_CMP_PASSWORDS_DIFFER),
                .textId = IDS_CMP_PASSWORDS_DIFFER,
                .caption = loadString(IDS_TITLE_WARNING),
                .captionId = IDS_TITLE_WARNING,
                .style = pf::ui::MB_OK | pf::ui::MB_ICONWARNING,
                .owner = this });
            m_pass1->setFocus();
            m_pass1->selectAll();
        }
    });
}

void CPP_ZipCompress::readValues()
{
    if (!m_name)
        return;
    m_strArchiveName = m_name->text();
    m_strPassword = m_pass1->text();
    m_strPassword2 = m_pass2->text();
    m_nCompressionMethod = m_method->currentIndex();
    m_nStoreFullPath = m_fullPath->isChecked();
    m_nSelfExtracting = m_sfx->isChecked();
    m_nMultiVolume = m_multi->isChecked();
    m_nConfirm = m_confirm->isChecked();
    m_nAction = m_action->currentIndex();
}

void CPP_ZipCompress::ComputeArchiveExists()
{
    QString name = m_strArchiveName;
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString ext = dot > 0 ? name.mid(dot) : QString();
    if (ext.compare(QLatin1String(".zip"), Qt::CaseInsensitive) == 0
        || ext.compare(QLatin1String(".exe"), Qt::CaseInsensitive) == 0
        || ext.compare(QLatin1String(".amv"), Qt::CaseInsensitive) == 0)
        name = name.left(dot);
    name += QStringLiteral(".zip");
    const QString dir = directoryOrDefault();
    m_strArchivePath
        = (dir.isEmpty() || dir.endsWith(QLatin1Char('/')) ? dir : dir + QLatin1Char('/')) + name;
    m_nArchiveExists
        = !m_strArchiveName.isEmpty() && !m_nSelfExtracting && QFileInfo(m_strArchivePath).isFile();
}

void CPP_ZipCompress::ReadComment()
{
    if (m_strArchivePath.compare(m_strLastArchiveRead, Qt::CaseInsensitive) == 0)
        return;
    if (!m_nArchiveExists) {
        m_strArchivePath.clear();
        return;
    }
    m_strLastArchiveRead = m_strArchivePath;
    ALPkArchive archive(QFile::encodeName(m_strArchivePath).constData());
    ALEntryList list;
    if (archive.ReadDirectory(list) < 0 || !m_pCommentPage)
        return; // the comment page keeps its text
    const char *comment = archive.GetComment();
    m_pCommentPage->setComment(DecodeArchiveComment(comment ? QByteArrayView(comment) : QByteArrayView()));
}

void CPP_ZipCompress::UpdateControls()
{
    m_volume->setEnabled(m_nMultiVolume);
    QString title = loadString(IDS_CMP_TITLE_ZIP);
    if (m_nSelfExtracting && m_nMultiVolume)
        title = loadString(IDS_CMP_TITLE_SFX_MV);
    else if (m_nSelfExtracting)
        title = loadString(IDS_CMP_TITLE_SFX);
    else if (m_nMultiVolume)
        title = loadString(IDS_CMP_TITLE_MV);
    if (sheet())
        sheet()->SetTitle(title);
    const bool appendable = m_nArchiveExists && !m_nSelfExtracting && !m_nMultiVolume;
    if (appendable) {
        if (m_action->count() > 6) {
            m_action->removeItem(6);
            m_action->setCurrentIndex(qBound(0, m_nSavedAction, 5));
            m_nAction = m_action->currentIndex();
        }
    } else {
        if (m_action->count() == 6) {
            m_action->addItem(m_strPseudoAction);
            m_nSavedAction = m_action->currentIndex();
        }
        m_action->setCurrentIndex(6);
        m_nAction = 6;
    }
    m_action->setEnabled(appendable);
    m_confirm->setEnabled(m_nAction != 0 && appendable);
}

void CPP_ZipCompress::OnBrowse()
{
    readValues();
    m_strDirectory = ExpandHomeFolder(comboText(m_directory));
    const QString file
        = OpenArchiveFileDialog(this, m_nSelfExtracting, m_strArchiveName, directoryOrDefault());
    if (file.isEmpty())
        return;
    m_strDirectory = QFileInfo(file).absolutePath();
    m_directory->setEditText(m_strDirectory);
    m_strArchiveName = ForceArchiveExtension(QFileInfo(file).fileName(), m_nSelfExtracting);
    m_name->setText(m_strArchiveName);
    ComputeArchiveExists();
    ReadComment();
    UpdateControls();
}

bool CPP_ZipCompress::refuse(QWidget *focus, const QString &text, unsigned icon)
{
    prompts().messageBox({ .text = text,
        .caption = loadString(IDS_TITLE_WARNING),
        .captionId = IDS_TITLE_WARNING,
        .style = pf::ui::MB_OK | icon,
        .owner = this });
    setFocusControl(focus);
    return false;
}

bool CPP_ZipCompress::OnApply(bool closing)
{
    if (!closing)
        return CArchivePage::OnApply(closing);
    readValues();
    m_strDirectory = ExpandHomeFolder(comboText(m_directory));
    const QString title = loadString(IDS_TITLE_WARNING);
    if (!m_strDirectory.isEmpty() && !Path_IsValidDirectoryName(m_strDirectory.toUtf8().constData())) {
        m_directory->lineEdit()->selectAll();
        return refuse(m_directory, loadString(IDS_CMP_BAD_PATH));
    }
    if (m_strArchiveName.isEmpty()) {
        m_name->selectAll();
        return refuse(m_name, loadString(IDS_NAME_NOT_SPECIFIED));
    }
    if (!Path_IsValidFileName(m_strArchiveName.toUtf8().constData())) {
        m_name->selectAll();
        return refuse(m_name, loadString(IDS_NAME_BAD_CHARS));
    }
    m_strArchiveName = ForceArchiveExtension(m_strArchiveName, m_nSelfExtracting);
    m_name->setText(m_strArchiveName);
    const QString full = targetPath();
    for (const QString &f : std::as_const(m_files))
        if (f.compare(full, Qt::CaseInsensitive) == 0) {
            m_name->selectAll();
            return refuse(m_name, loadString(IDS_CMP_IN_SOURCE_LIST).replace(QLatin1String("%s"), full));
        }
    const QFileInfo fi(full);
    if (fi.exists()) {
        m_name->selectAll();
        int id = 0;
        unsigned icon = pf::ui::MB_ICONQUESTION;
        if (m_nMultiVolume) {
            id = IDS_CMP_EXISTS_CHANGE;
            icon = pf::ui::MB_ICONWARNING;
        } else if ((m_nAction == 0 || m_nAction == 6) && !m_nSelfExtracting) {
            // The pseudo action creates a new archive as well: it overwrites.
            id = IDS_CMP_EXISTS_APPEND;
        } else if (m_nSelfExtracting) {
            id = IDS_CMP_EXISTS_CHANGE;
        } else if (!fi.isWritable()) {
            id = IDS_CMP_READ_ONLY;
            icon = pf::ui::MB_ICONWARNING;
        }
        if (id) {
            const int answer
                = prompts().messageBox({ .text = loadString(id).replace(QLatin1String("%s"), full),
                    .textId = id,
                    .caption = title,
                    .style = pf::ui::MB_YESNO | icon,
                    .owner = this });
            if (answer != pf::ui::IDYES) {
                setFocusControl(m_name);
                return false;
            }
            if (id == IDS_CMP_READ_ONLY)
                QFile::setPermissions(full, QFile::permissions(full) | QFile::WriteOwner);
        }
    }
    if (m_strPassword != m_strPassword2) {
        m_pass1->selectAll();
        return refuse(m_pass1, loadString(IDS_CMP_PASSWORDS_DIFFER));
    }
    CArchiveShellExt::SavePathHistory(m_directory, 1);
    return CArchivePage::OnApply(closing);
}
