/*
 * Shows an archive's item counts and sizes and lets its comment be edited. OnInitDialog builds the
 * page read-only and starts a reader, whose reports reach onWorker() and fill in the comment and
 * the counts. Edits by typing, loading, clearing or restoring change m_strComment and m_bModified,
 * and OnApply writes the comment back only when it is modified. While code fills the edit box,
 * m_writing is set so that this does not pass for typing.
 */
#include "archive/shell/ui/PP_ArchiveProperties.h"

#include "archive/shell/ArchiveHelpers.h"
#include "archive/shell/ArchivePropertiesReader.h"
#include "archive/shell/ui/PP_ZipComment.h"
#include "platform/shell/gui/FileIcons.h"
#include "platform/ui/ModalResponder.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/ArchiveShell.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QToolButton>

using namespace pf;
using pf::loadString;

CPP_ArchiveProperties::CPP_ArchiveProperties()
    : CArchivePage(loadString(IDS_PAGE_ARCHIVE))
{
    setObjectName(QStringLiteral("151"));
}

CPP_ArchiveProperties::~CPP_ArchiveProperties()
{
    // The worker's sent calls still reach this page: end it while the page is whole.
    if (m_reader)
        m_reader->Stop();
}

bool CPP_ArchiveProperties::workerRunning() const
{
    return m_reader && m_reader->running();
}

// From 4 GiB on the second figure is in KB, below that in bytes: 5 GiB (5368709120 bytes) is given
// as 5242880 KB, while 2048 bytes stay 2048. The KB figure is held in 32 bits, which is enough
// below 4 TiB.
QString CPP_ArchiveProperties::SizeWithBytes(u64 size)
{
    if (size >= (u64(1) << 32))
        return loadString(IDS_PROP_SIZE_KB,
            { FormatSizeText(size), GroupThousands(QString::number(u32((size / 1024) & 0xFFFFFFFFu))) });
    return loadString(IDS_PROP_SIZE_BYTES, { FormatSizeText(size), GroupThousands(QString::number(size)) });
}

// This and the next two return an empty string until OnInitDialog has made the labels.
QString CPP_ArchiveProperties::itemsText() const
{
    return m_items ? m_items->text() : QString();
}

QString CPP_ArchiveProperties::totalText() const
{
    return m_total ? m_total->text() : QString();
}

QString CPP_ArchiveProperties::archiveSizeText() const
{
    return m_size ? m_size->text() : QString();
}

void CPP_ArchiveProperties::OnInitDialog()
{
    auto *grid = new QGridLayout(this);
    int row = 0;
    auto *icon = label(5001, QString());
    shell::FileInfo info;
    if (shell::FileIcons::instance().fileInfo(m_strArchivePath, false, shell::shgfi::ICON, &info))
        icon->setPixmap(info.icon.pixmap(32, 32));
    grid->addWidget(icon, row, 0);
    grid->addWidget(label(5002, m_strFileName), row++, 1, 1, 2);
    grid->addWidget(label(1181, QStringLiteral("Archive file contains :")), row, 0, 1, 2);
    m_items = label(5004, QString());
    grid->addWidget(m_items, row++, 2);
    grid->addWidget(label(0, QStringLiteral("Size uncompressed :")), row, 0, 1, 2);
    m_total = label(5005, QString());
    grid->addWidget(m_total, row++, 2);
    grid->addWidget(label(0, QStringLiteral("Size compressed :")), row, 0, 1, 2);
    m_size = label(5006, QString());
    grid->addWidget(m_size, row++, 2);

    // The archive file's own size (its low 32 bits, as the page always showed it).
    const u64 fileSize = u64(QFileInfo(m_strArchivePath).size()) & 0xFFFFFFFFu;
    m_size->setText(loadString(
        IDS_PROP_SIZE_BYTES, { FormatSizeText(fileSize), GroupThousands(QString::number(fileSize)) }));

    // The comment heading with the tool bar at its right end; no Save: OK and Apply save.
    auto *top = new QHBoxLayout;
    top->addWidget(heading(5007, QStringLiteral("Comment")), 1);
    auto tool = [this, top](int id, const QString &tip, const QKeySequence &key, std::function<void()> slot) {
        QToolButton *b = toolButton(id, tip, key, std::move(slot));
        top->addWidget(b);
        return b;
    };
    m_load = tool(
        kLoadComment, QStringLiteral("Load from file (Ctrl+O)"), QKeySequence(Qt::CTRL | Qt::Key_O), [this] {
            // LoadFromFile() tests this too; the test here keeps the file dialog from opening at
            // all.
            if (m_bReadOnly)
                return;
            QFileDialog dialog(
                this, loadString(IDS_COMMENT_OPEN_TITLE), QFileInfo(m_strArchivePath).absolutePath());
            dialog.setOption(QFileDialog::DontUseNativeDialog);
            dialog.setFileMode(QFileDialog::ExistingFile);
            dialog.setNameFilters(ArchiveFileFilters(IDS_COMMENT_FILTER));
            if (ui::execModal(&dialog) == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
                LoadFromFile(dialog.selectedFiles().constFirst());
        });
    m_clear = tool(kClearComment, QStringLiteral("Clear comment (Del)"),
        QKeySequence(Qt::CTRL | Qt::Key_Delete), [this] { Clear(); });
    m_restore = tool(kRestoreComment, QStringLiteral("Restore comment (Ctrl+Z)"),
        QKeySequence(Qt::CTRL | Qt::Key_Z), [this] { Restore(); });
    grid->addLayout(top, row++, 0, 1, 3);
    m_edit = new QPlainTextEdit(this);
    m_edit->setObjectName(QStringLiteral("1278"));
    // Read-only until the worker has read the directory.
    m_edit->setReadOnly(true);
    grid->addWidget(m_edit, row++, 0, 1, 3);
    grid->setColumnStretch(2, 1);
    // The row counter has already moved past the edit box, so row - 1 is the box's own row, which
    // takes the spare height.
    grid->setRowStretch(row - 1, 1);
    // Handles typing only. The places that set the text from code raise m_writing and update the
    // comment and flags themselves.
    connect(m_edit, &QPlainTextEdit::textChanged, this, [this] {
        if (m_writing)
            return;
        m_bModified = true;
        m_strComment = m_edit->toPlainText();
        updateToolBar();
        SetModified(true);
    });
    m_bReadOnly = true;
    updateToolBar();
    showCounts();
    // Comes last because the reports write to the edit box, the labels and the buttons. The reader
    // is stored before Start(), since onWorker() reads the results through m_reader.
    m_reader
        = std::make_unique<CArchivePropertiesReader>(m_strArchivePath, [this](int what) { onWorker(what); });
    m_reader->Start();
}

// Report 1 brings the comment and whether it may be edited; any other value brings new counts.
// Replacing the text loses no input, because the box is read-only until report 1 arrives.
void CPP_ArchiveProperties::onWorker(int what)
{
    if (what == 1) {
        m_strComment = m_reader->m_strComment;
        m_strSavedComment = m_reader->m_strSavedComment;
        m_bReadOnly = m_reader->m_bReadOnly;
        m_writing = true;
        m_edit->setPlainText(m_strComment);
        m_writing = false;
        m_edit->setReadOnly(m_bReadOnly);
        updateToolBar();
        return;
    }
    m_nFolders = m_reader->m_nFolders;
    m_nFiles = m_reader->m_nFiles;
    m_nTotalSize = m_reader->m_nTotal;
    showCounts();
    repaint();
}

// Shows the sum of folders and files, then the files and the folders: 3 folders and 12 files give
// 15, 12 and 3. It is called once before the reader starts, so the labels are not blank while it
// works.
void CPP_ArchiveProperties::showCounts()
{
    m_nItems = m_nFolders + m_nFiles;
    m_total->setText(SizeWithBytes(m_nTotalSize));
    m_items->setText(loadString(IDS_PROP_ITEMS,
        { GroupThousands(QString::number(m_nItems)), GroupThousands(QString::number(m_nFiles)),
            QString::number(m_nFolders) }));
}

// Must follow each change of the read-only flag, the comment or the modified flag, as the buttons
// depend on all three. Clear needs some text, Restore needs an unsaved change. The buttons are
// made together, so testing one of them is enough.
void CPP_ArchiveProperties::updateToolBar()
{
    if (!m_load)
        return;
    m_load->setEnabled(!m_bReadOnly);
    m_clear->setEnabled(!m_bReadOnly && !m_strComment.isEmpty());
    m_restore->setEnabled(!m_bReadOnly && m_bModified);
}

void CPP_ArchiveProperties::LoadFromFile(const QString &path)
{
    if (m_bReadOnly)
        return;
    // Read into a local string, so a file that cannot be read leaves the comment and the box
    // untouched.
    QString text;
    if (!ReadCommentFile(prompts(), this, path, &text))
        return;
    m_strComment = text;
    m_writing = true;
    m_edit->setPlainText(text);
    m_writing = false;
    m_bModified = true;
    SetModified(true);
    updateToolBar();
}

// An already empty comment returns early, so the page is not marked as changed for nothing.
void CPP_ArchiveProperties::Clear()
{
    if (m_bReadOnly || m_strComment.isEmpty())
        return;
    m_strComment.clear();
    m_writing = true;
    m_edit->clear();
    m_writing = false;
    SetModified(true);
    m_bModified = true;
    updateToolBar();
}

// Goes back to the comment last read or saved, not one step as an undo would. With the modified
// flag cleared, a following OK writes nothing to the archive.
void CPP_ArchiveProperties::Restore()
{
    if (m_bReadOnly)
        return;
    m_strComment = m_strSavedComment;
    m_writing = true;
    m_edit->setPlainText(m_strComment);
    m_writing = false;
    m_bModified = false;
    SetModified(false);
    updateToolBar();
}

bool CPP_ArchiveProperties::OnApply(bool closing)
{
    // An unmodified comment is never written, so closing the sheet with OK leaves the archive file
    // alone.
    if (!m_bModified)
        return CArchivePage::OnApply(closing);
    if (!m_bReadOnly && !m_strArchivePath.isEmpty()) {
        // A comment that could not be saved stays changed, so Apply can try again.
        // OK keeps the sheet open rather than drop the text.
        if (!SaveZipComment(prompts(), this, m_strArchivePath, m_strComment)) {
            updateToolBar();
            if (closing)
                setFocusControl(m_edit);
            // After a failed save Apply gets true and OK gets false. In both cases m_bModified
            // stays set and the base class is not called.
            return !closing;
        }
    }
    // From here on Restore returns to the comment just applied.
    m_strSavedComment = m_strComment;
    m_bModified = false;
    updateToolBar();
    return CArchivePage::OnApply(closing);
}
