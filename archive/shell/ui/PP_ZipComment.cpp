#include "archive/shell/ui/PP_ZipComment.h"

#include "archive/engine/ALEntryList.h"
#include "archive/engine/zip/ALPkArchive.h"
#include "archive/shell/ArchiveHelpers.h"
#include "archive/shell/ArchiveOperationHelpers_p.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalResponder.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/ArchiveShell.h"
#include "strings/VrArchive.h"

#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QStringDecoder>
#include <QToolButton>
#include <QVBoxLayout>

using pf::loadString;

// Each "%s" in turn gets the next text.
QString fillText(QString text, const QStringList &values)
{
    qsizetype from = 0;
    for (const QString &v : values) {
        const qsizetype at = text.indexOf(QLatin1String("%s"), from);
        if (at < 0)
            break;
        text.replace(at, 2, v);
        from = at + v.size();
    }
    return text;
}

bool IsCommentText(QByteArrayView bytes)
{
    for (char ch : bytes) {
        const uchar c = uchar(ch);
        if (c < 7 || (c >= 14 && c <= 25) || (c >= 27 && c <= 31))
            return false;
    }
    return true;
}

CPP_ZipComment::CPP_ZipComment()
    : CArchivePage(loadString(IDS_PAGE_COMMENT))
{
    setObjectName(QStringLiteral("223"));
}

void CPP_ZipComment::setComment(const QString &text)
{
    m_strComment = text;
    if (m_edit) {
        m_writing = true;
        m_edit->setPlainText(text);
        m_writing = false;
        Update();
    }
}

void CPP_ZipComment::OnInitDialog()
{
    m_strStoredComment = m_strComment;
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    top->addWidget(heading(1185, QStringLiteral("Comment:")), 1);
    auto tool = [this, top](int id, const QString &tip, const QKeySequence &key, std::function<void()> slot) {
        QToolButton *b = toolButton(id, tip, key, std::move(slot));
        top->addWidget(b);
        return b;
    };
    // A new archive has nothing to save or restore.
    if (!m_nNewArchive)
        m_save = tool(kSaveComment, QStringLiteral("Save modified comment (Ctrl+S)"),
            QKeySequence(Qt::CTRL | Qt::Key_S), [this] { Save(); });
    m_load = tool(
        kLoadComment, QStringLiteral("Load from file (Ctrl+O)"), QKeySequence(Qt::CTRL | Qt::Key_O), [this] {
            if (m_nReadOnly)
                return;
            QFileDialog dialog(this, loadString(IDS_COMMENT_OPEN_TITLE), m_strFileFolder);
            dialog.setOption(QFileDialog::DontUseNativeDialog);
            dialog.setFileMode(QFileDialog::ExistingFile);
            dialog.setNameFilters(ArchiveFileFilters(IDS_COMMENT_FILTER));
            if (pf::ui::execModal(&dialog) == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
                LoadFile(dialog.selectedFiles().constFirst());
        });
    m_clear = tool(kClearComment, QStringLiteral("Clear comment (Del)"),
        QKeySequence(Qt::CTRL | Qt::Key_Delete), [this] { Clear(); });
    if (!m_nNewArchive)
        m_restore = tool(kRestoreComment, QStringLiteral("Restore comment (Ctrl+Z)"),
            QKeySequence(Qt::CTRL | Qt::Key_Z), [this] { Restore(); });
    layout->addLayout(top);
    m_edit = new QPlainTextEdit(this);
    m_edit->setObjectName(QStringLiteral("1210"));
    m_edit->setPlainText(m_strComment);
    m_edit->setReadOnly(m_nReadOnly);
    layout->addWidget(m_edit, 1);
    m_mark = label(1233, loadString(IDS_COMMENT_MODIFIED));
    QPalette p = m_mark->palette();
    p.setColor(QPalette::WindowText, QColor(255, 0, 0));
    m_mark->setPalette(p);
    layout->addWidget(m_mark);
    connect(m_edit, &QPlainTextEdit::textChanged, this, [this] { onTextChanged(); });
    Update();
}

void CPP_ZipComment::onTextChanged()
{
    if (m_writing)
        return;
    m_nModified = 1;
    m_strComment = m_edit->toPlainText();
    Update();
}

void CPP_ZipComment::Update()
{
    if (!m_edit)
        return;
    const bool editable = !m_nReadOnly;
    if (m_save)
        m_save->setEnabled(m_nModified && editable && !m_nNewArchive);
    m_load->setEnabled(editable);
    m_clear->setEnabled(editable && !m_strComment.isEmpty());
    if (m_restore)
        m_restore->setEnabled(m_nModified && editable && !m_nNewArchive);
    m_mark->setVisible(m_nModified && !m_nNewArchive);
}

void CPP_ZipComment::Save()
{
    if (m_nReadOnly || m_nNewArchive || !m_nModified || m_strArchivePath.isEmpty())
        return;
    if (!SaveZipComment(prompts(), this, m_strArchivePath, m_strComment))
        return;
    m_strStoredComment = m_strComment;
    m_nModified = 0;
    m_nSaved = 1;
    Update();
}

bool ReadCommentFile(pf::IUserPrompts &prompts, QWidget *owner, const QString &path, QString *comment)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        prompts.messageBox(
            { .text = fillText(loadString(IDS_COMMENT_FILE_OPEN_FAILED), { path, file.errorString() }),
                .textId = IDS_COMMENT_FILE_OPEN_FAILED,
                .caption = loadString(IDS_TITLE_ERROR),
                .captionId = IDS_TITLE_ERROR,
                .style = pf::ui::MB_OK | pf::ui::MB_ICONERROR,
                .owner = owner });
        return false;
    }
    const QByteArray bytes = file.read(8191);
    if (!IsCommentText(bytes)) {
        prompts.messageBox({ .text = loadString(IDS_COMMENT_NOT_TEXT).replace(QLatin1String("%s"), path),
            .textId = IDS_COMMENT_NOT_TEXT,
            .caption = loadString(IDS_TITLE_ERROR),
            .captionId = IDS_TITLE_ERROR,
            .style = pf::ui::MB_OK | pf::ui::MB_ICONERROR,
            .owner = owner });
        return false;
    }
    *comment = DecodeCommentFile(bytes, !file.atEnd());
    return true;
}

QString DecodeCommentFile(QByteArray bytes, bool cut)
{
    auto isUtf8 = [](QByteArrayView b) {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        (void)utf8(b);
        return !utf8.hasError();
    };
    // A cut inside a character of a UTF-8 file drops that character rather
    // than reading the whole file in the other code page.
    if (cut) {
        for (int k = 1; k <= 3 && k <= bytes.size(); ++k) {
            const uchar c = uchar(bytes.at(bytes.size() - k));
            if ((c & 0xC0) == 0x80)
                continue;
            const int need = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
            if (c >= 0xC0 && need > k && isUtf8(QByteArrayView(bytes).first(bytes.size() - k)))
                bytes.chop(k);
            break;
        }
    }
    // As an archive's comment: UTF-8 when it is, else the DOS code page of
    // the comment files that come with archives.
    return DecodeArchiveComment(bytes);
}

bool SaveZipComment(
    pf::IUserPrompts &prompts, QWidget *owner, const QString &archivePath, const QString &comment)
{
    ALPkArchive archive(QFile::encodeName(archivePath).constData());
    ALEntryList list;
    int rc = archive.ReadDirectory(list);
    if (rc >= 0)
        rc = archive.SaveComment(EncodeArchiveComment(comment).constData());
    if (rc != 0) {
        prompts.messageBox({ .text = loadString(IDS_COMMENT_SAVE_FAILED)
                                         .replace(QLatin1String("%s"), ArchiveOps::statusText(archive)),
            .textId = IDS_COMMENT_SAVE_FAILED,
            .caption = loadString(IDS_TITLE_ERROR),
            .captionId = IDS_TITLE_ERROR,
            .style = pf::ui::MB_OK | pf::ui::MB_ICONERROR,
            .owner = owner });
        return false;
    }
    return true;
}

bool CPP_ZipComment::LoadFile(const QString &path)
{
    if (m_nReadOnly)
        return false;
    QString text;
    if (!ReadCommentFile(prompts(), this, path, &text))
        return false;
    m_nModified = 1;
    setComment(text);
    return true;
}

void CPP_ZipComment::Clear()
{
    if (m_strComment.isEmpty() || m_nReadOnly)
        return;
    m_nModified = 1;
    setComment(QString());
}

void CPP_ZipComment::Restore()
{
    if (m_nNewArchive || m_nReadOnly)
        return;
    m_nModified = 0;
    setComment(m_strStoredComment);
}

bool CPP_ZipComment::OnKillActive()
{
    if (m_edit)
        m_strComment = m_edit->toPlainText();
    return true;
}

bool CPP_ZipComment::OnSetActive()
{
    if (m_edit && m_edit->toPlainText() != m_strComment)
        setComment(m_strComment);
    return true;
}
