#include "sfx/SfxMainDlg.h"

#include "archive/engine/ALEntry.h"
#include "archive/engine/ALEntryList.h"
#include "archive/engine/ALExtractPath.h"
#include "archive/engine/ALPathHelpers.h"
#include "archive/engine/ALStorage.h"
#include "archive/engine/zip/ALPkArchive.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalResponder.h"
#include "sfx/SfxMonitor.h"
#include "sfx/SfxOpen.h"
#include "sfx/SfxReplaceDlg.h"
#include "sfx/SfxSelectDlg.h"
#include "strings/ZipSelfExtractor.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

#include <thread>
#include <vector>

#include <sys/stat.h>

using namespace pf::ui;

namespace {

QString entryName(const ALEntry &e)
{
    return QString::fromUtf8(e.m_storage->m_name.GetSafeName());
}

} // namespace

CSfxMainDlg::CSfxMainDlg(const QString &ownPath, QWidget *parent)
    : CSfxDialog(parent, QStringLiteral("Velunor Archive Self Extracting ZIP File"))
    , m_ownPath(ownPath)
{
    auto button = [this](const char *text, const char *name) {
        auto *b = new QPushButton(QString::fromLatin1(text));
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        return b;
    };
    m_extract = button("&Extract", "1000");
    m_extract->setDefault(true);
    m_close = button("C&lose", "2");
    m_content = button("&Content...", "1001");
    m_browse = button("&Browse...", "1002");
    connect(m_extract, &QPushButton::clicked, this, &CSfxMainDlg::Extract);
    connect(m_close, &QPushButton::clicked, this, &CSfxMainDlg::CloseOrCancel);
    connect(m_content, &QPushButton::clicked, this, &CSfxMainDlg::Content);
    connect(m_browse, &QPushButton::clicked, this, &CSfxMainDlg::Browse);

    auto *icon = new QLabel;
    icon->setPixmap(windowIcon().pixmap(32, 32));
    auto *intro
        = new QLabel(QStringLiteral("Press \"Extract\" to extract all compressed files into directory "
                                    "selected below.\nPress \"Content\" to select files seperately "
                                    "for extraction."));
    intro->setWordWrap(true);
    auto *own = new QLabel(ownPath);
    own->setObjectName(QStringLiteral("1005"));
    m_selection = new QLabel;
    m_selection->setObjectName(QStringLiteral("1006"));
    m_targetEdit = new QLineEdit;
    m_targetEdit->setObjectName(QStringLiteral("1003"));
    m_progress = new QLabel(QStringLiteral("Extract Progress"));
    m_progress->setObjectName(QStringLiteral("1004"));
    m_passwordLabel
        = new QLabel(QStringLiteral("Compressed files are encrypted. Please enter decryption password:"));
    m_passwordLabel->setObjectName(QStringLiteral("1010"));
    m_passwordEdit = new QLineEdit;
    m_passwordEdit->setObjectName(QStringLiteral("1009"));
    m_passwordEdit->setEchoMode(QLineEdit::Password);

    auto *grid = new QGridLayout(this);
    auto *top = new QHBoxLayout;
    top->addWidget(icon, 0, Qt::AlignTop);
    top->addWidget(intro, 1);
    grid->addLayout(top, 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Extract from:")), 1, 0);
    grid->addWidget(own, 2, 0);
    grid->addWidget(m_selection, 3, 0);
    grid->addWidget(new QLabel(QStringLiteral("Target directory:")), 4, 0);
    grid->addWidget(m_targetEdit, 5, 0);
    grid->addWidget(m_progress, 6, 0);
    grid->addWidget(m_passwordLabel, 7, 0);
    grid->addWidget(m_passwordEdit, 8, 0);
    auto *buttons = new QVBoxLayout;
    for (QPushButton *b : { m_extract, m_close, m_content, m_browse })
        buttons->addWidget(b);
    buttons->addStretch(1);
    grid->addLayout(buttons, 0, 1, 9, 1);
    grid->setColumnStretch(0, 1);
    grid->setRowStretch(9, 1);
    setMinimumWidth(560);
    m_passwordLabel->hide();
    m_passwordEdit->hide();
}

CSfxMainDlg::~CSfxMainDlg()
{
    // The entries first: they were read from the archive with the monitor.
    m_entries.reset();
    m_archive.reset();
    m_monitor.reset();
}

int CSfxMainDlg::openArchive()
{
    m_entries.reset();
    m_archive.reset();
    m_monitor = std::make_unique<CSfxMonitor>();
    m_entries = std::make_unique<ALEntryList>(m_monitor.get(), FullTools());
    m_archive = std::make_unique<ALPkArchive>(m_ownPath.toUtf8().constData());
    return sfxOpenArchive(*m_archive, *m_entries);
}

bool CSfxMainDlg::anyEncrypted(bool markedOnly) const
{
    if (!m_entries)
        return false;
    for (ALEntry *e = m_entries->GetFirstEntry(); e; e = e->GetNextEntry())
        if ((!markedOnly || e->GetMark()) && e->m_crypto)
            return true;
    return false;
}

bool CSfxMainDlg::Initialise()
{
    const qsizetype slash = m_ownPath.lastIndexOf(QLatin1Char('/'));
    m_defaultTarget = slash > 0 ? m_ownPath.left(slash) : QStringLiteral("/");
    m_target = m_defaultTarget;
    m_targetEdit->setText(m_defaultTarget);

    const int n = openArchive();
    if (n <= 0) {
        messageBox(this, sfxFormat(IDS_SFX_ARCHIVE_CORRUPTED, m_ownPath), sfxText(IDS_SFX_ERROR_TITLE),
            MB_OK | MB_ICONERROR);
        return false;
    }
    m_selection->setText(sfxFormat(IDS_SFX_FILES_SELECTED, n, n));
    m_progress->clear();
    m_progress->hide();
    // Any encrypted member asks for the password, not only a first one.
    if (anyEncrypted(false)) {
        showPassword(true);
        m_passwordEdit->setFocus();
    } else {
        m_targetEdit->setFocus();
    }
    return true;
}

void CSfxMainDlg::showPassword(bool show)
{
    m_passwordLabel->setVisible(show);
    m_passwordEdit->setVisible(show);
}

void CSfxMainDlg::Browse()
{
    QFileDialog chooser(this, sfxText(IDS_SFX_SELECT_TARGET), m_targetEdit->text());
    chooser.setFileMode(QFileDialog::Directory);
    chooser.setOption(QFileDialog::ShowDirsOnly, true);
    if (execModal(&chooser) != QDialog::Accepted)
        return;
    const QStringList chosen = chooser.selectedFiles();
    m_target = chosen.isEmpty() || chosen.first().isEmpty() ? m_defaultTarget : chosen.first();
    m_targetEdit->setText(m_target);
}

void CSfxMainDlg::Content()
{
    CSfxSelectDlg select(*m_entries, m_sortColumn, m_sortAscending, this);
    if (execModal(&select) != QDialog::Accepted)
        return;
    const int marked = m_entries->GetMarkedCount();
    m_selection->setText(sfxFormat(IDS_SFX_FILES_SELECTED, marked, m_entries->GetEntriesCount()));
    m_extract->setEnabled(marked > 0);
}

void CSfxMainDlg::CloseOrCancel()
{
    if (!m_busy) {
        done(QDialog::Rejected);
        return;
    }
    if (messageBox(this, sfxText(IDS_SFX_CANCEL_QUESTION), sfxText(IDS_SFX_TITLE), MB_YESNO | MB_ICONQUESTION)
        == IDYES) {
        m_cancel = true;
        m_monitor->m_goOn = 0;
    }
}

void CSfxMainDlg::reject()
{
    CloseOrCancel();
}

void CSfxMainDlg::closeEvent(QCloseEvent *event)
{
    if (!m_busy) {
        CSfxDialog::closeEvent(event);
        return;
    }
    // The close box ends the program in every state: a run stops at the
    // member's next progress report and the dialog ends after it.
    event->ignore();
    m_cancel = true;
    m_closeAfterRun = true;
    m_monitor->m_goOn = 0;
}

void CSfxMainDlg::setBusy(bool busy)
{
    m_busy = busy;
    for (QWidget *w :
        std::initializer_list<QWidget *> { m_extract, m_content, m_browse, m_targetEdit, m_passwordEdit })
        w->setEnabled(!busy);
    m_close->setText(sfxText(busy ? IDS_SFX_CANCEL : IDS_SFX_CLOSE));
    m_cancel = false;
}

int CSfxMainDlg::extractOne(ALEntryList &runList)
{
    int result = 0;
    QEventLoop wait;
    m_workerRunning = true;
    // A joined thread: its end is seen by every checker, not only Qt's own
    // hand-over inside a QThread.
    std::thread worker([&] {
        result = m_archive->Extract(runList);
        m_workerRunning = false;
        QMetaObject::invokeMethod(&wait, &QEventLoop::quit, Qt::QueuedConnection);
    });
    // The dialog keeps handling events (Cancel) until the worker has ended;
    // a quit posted before the loop runs ends it at once.
    wait.exec();
    worker.join();
    return result;
}

void CSfxMainDlg::Extract()
{
    // The target field: at most 258 characters, a valid folder name.
    const QString target = m_targetEdit->text().left(258);
    if (target.isEmpty() || !Path_IsValidDirectoryName(target.toUtf8().constData())) {
        messageBox(
            this, sfxText(IDS_SFX_TARGET_INVALID), sfxText(IDS_SFX_WARNING_TITLE), MB_OK | MB_ICONERROR);
        m_targetEdit->setFocus();
        return;
    }
    m_target = target;
    if (anyEncrypted(true)) {
        if (m_passwordEdit->text().isEmpty()) {
            messageBox(this, sfxText(IDS_SFX_PASSWORD_MISSING), sfxText(IDS_SFX_WARNING_TITLE),
                MB_OK | MB_ICONERROR);
            showPassword(true);
            m_passwordEdit->setFocus();
            return;
        }
        m_monitor->SetPassword(m_passwordEdit->text());
        showPassword(false);
    }
    m_progress->show();
    setBusy(true);
    run();
    if (m_closeAfterRun)
        done(QDialog::Rejected);
}

void CSfxMainDlg::run()
{
    // The run list: the archive's directory read anew, keeping only the
    // members marked in the dialog's list, all unmarked to start with.
    ALEntryList runList(m_monitor.get(), FullTools());
    m_archive->ReadDirectory(runList);
    for (ALEntry *r = runList.GetFirstEntry(), *e = m_entries->GetFirstEntry(); r;
         r = r->GetNextEntry(), e = e ? e->GetNextEntry() : nullptr) {
        if (!e || !e->GetMark())
            r->ClearMark();
    }
    runList.DeleteUnmarked();
    // Every member goes below the target (the prefix is set on marked ones).
    QString root = m_target;
    if (!root.endsWith(QLatin1Char('/')))
        root += QLatin1Char('/');
    runList.SetPathAddOffset(root.toUtf8().constData());
    runList.ClearMarks(nullptr);

    enum class Replace { Ask, KeepAll, ReplaceAll } choice = Replace::Ask;
    QString lastName;
    bool ask = true;
    // Each run extracts one member, so a folder is made only by the files
    // below it: the folders take their modes once all are in.
    std::vector<ALEntry *> folders;
    for (ALEntry *e = runList.GetFirstEntry(); e && !m_cancel && m_archive->m_status == 0;
         e = e->GetNextEntry()) {
        const QString name = entryName(*e);
        const QByteArray bytes = e->m_storage->m_name.GetSafeName();
        bool extract = true;
        // A member that would leave the target is never looked for there;
        // the engine refuses it.
        struct stat st
        {
        };
        const QString full = root + name;
        // A folder member over a folder that is there overwrites nothing:
        // the folder stays and its members are asked about one by one.
        const bool folderMember = e->m_storage && e->m_storage->m_attributes.Directory();
        if (ALIsSafeMemberName(bytes.constData()) && ::lstat(full.toUtf8().constData(), &st) == 0
            && !(folderMember && S_ISDIR(st.st_mode))) {
            if (choice == Replace::Ask) {
                CSfxReplaceDlg replace(full, this);
                switch (execModal(&replace)) {
                case CSfxReplaceDlg::Cancel:
                    ask = false;
                    m_cancel = true;
                    extract = false;
                    break;
                case CSfxReplaceDlg::YesToAll:
                    choice = Replace::ReplaceAll;
                    break;
                case CSfxReplaceDlg::NoToAll:
                    choice = Replace::KeepAll;
                    extract = false;
                    break;
                case CSfxReplaceDlg::No:
                    extract = false;
                    break;
                default:
                    break;
                }
                if (!ask)
                    break;
            } else {
                extract = choice == Replace::ReplaceAll;
            }
        }
        if (extract) {
            m_progress->setText(sfxFormat(IDS_SFX_EXTRACTING_FILE, name));
            lastName = name;
            e->SetMark();
            const int result = extractOne(runList);
            // A failed password test, or one that passed the test by chance
            // and failed the CRC, is a wrong password.
            if (result == SFX_WRONG_PASSWORD || result == -1975) {
                messageBox(this, sfxText(IDS_SFX_WRONG_PASSWORD), sfxText(IDS_SFX_WARNING_TITLE),
                    MB_OK | MB_ICONERROR);
                showPassword(true);
                m_progress->hide();
                m_passwordEdit->setFocus();
                m_archive->ClearError();
                m_archive->GetStorageObject()->ClearError();
                setBusy(false);
                return;
            }
            e->ClearMark();
            if (e->m_storage && e->m_storage->m_attributes.Directory())
                folders.push_back(e);
        }
        QCoreApplication::processEvents();
    }
    for (ALEntry *folder : folders)
        folder->SetMark();
    ALApplyFolderModes(runList);
    runList.ClearMarks(nullptr);

    if (ask) {
        if (m_cancel) {
            m_archive->ClearError();
            m_archive->GetStorageObject()->ClearError();
            m_monitor->m_goOn = 1;
        }
        if (m_archive->m_status < 0) {
            const QString detail = QString::fromUtf8(m_archive->m_status.GetStatusDetail());
            if (messageBox(this, sfxFormat(IDS_SFX_EXTRACT_FAILURE_QUIT, lastName, detail),
                    sfxText(IDS_SFX_ERROR_TITLE), MB_YESNO | MB_ICONERROR)
                == IDYES) {
                setBusy(false);
                done(QDialog::Accepted);
                return;
            }
            m_archive->ClearError();
            m_archive->GetStorageObject()->ClearError();
        } else if (!m_cancel) {
            if (messageBox(
                    this, sfxText(IDS_SFX_SUCCESS_QUIT), sfxText(IDS_SFX_TITLE), MB_YESNO | MB_ICONQUESTION)
                == IDYES) {
                setBusy(false);
                done(QDialog::Accepted);
                return;
            }
        }
    } else {
        // Cancel in the replace question: the run ends without a question.
        m_archive->ClearError();
        m_archive->GetStorageObject()->ClearError();
    }
    m_progress->hide();
    if (anyEncrypted(false))
        showPassword(true);
    setBusy(false);
}
