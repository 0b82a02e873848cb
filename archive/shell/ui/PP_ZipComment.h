#pragma once
// The "Comment" page: shows and edits a ZIP archive's comment; in the
// property sheets of an existing archive it saves the comment at once.
//

#include "archive/shell/ArchiveHelpers.h"
#include "archive/shell/ui/ArchivePage.h"

class QLabel;
class QPlainTextEdit;
class QToolButton;

// The comment tools of the comment and properties pages.
inline constexpr int kSaveComment = 40071, kLoadComment = 40072, kClearComment = 40073,
                     kRestoreComment = 40074;

// A comment file's first 8191 bytes are text when no byte is below 7,
// between 14 and 25 or between 27 and 31.
bool IsCommentText(QByteArrayView bytes);
// A comment file's first 8191 bytes when they are text; false, with the
// message shown over `owner`, when the file cannot be read or is no text.
bool ReadCommentFile(pf::IUserPrompts &prompts, QWidget *owner, const QString &path, QString *comment);
// The text of a comment file's bytes (`cut`: the file went on after them).
QString DecodeCommentFile(QByteArray bytes, bool cut);
// Writes a ZIP archive's comment (CP437 when it fits, else UTF-8); false,
// with the engine's status text shown over `owner`, when it failed.
bool SaveZipComment(
    pf::IUserPrompts &prompts, QWidget *owner, const QString &archivePath, const QString &comment);
// Each "%s" of a message in turn gets the next value.
QString fillText(QString text, const QStringList &values);

class CPP_ZipComment : public CArchivePage
{
public:
    CPP_ZipComment();

    QString m_strComment;
    QString m_strStoredComment;
    QString m_strArchivePath;
    QString m_strFileFolder;
    int m_nModified = 0;
    int m_nReadOnly = 1;
    int m_nNewArchive = 1;
    int m_nSaved = 0;

    void setComment(const QString &text);
    QString comment() const { return m_strComment; }

    void OnInitDialog() override;
    bool OnKillActive() override;
    bool OnSetActive() override;

    // The tool bar's commands (buttons and keys).
    void Save();
    // Loads a file as the comment; false (with the message shown) when it
    // cannot be read or is no text.
    bool LoadFile(const QString &path);
    void Clear();
    void Restore();
    void Update();

private:
    void onTextChanged();

    QPlainTextEdit *m_edit = nullptr;
    QLabel *m_mark = nullptr;
    QToolButton *m_save = nullptr;
    QToolButton *m_load = nullptr;
    QToolButton *m_clear = nullptr;
    QToolButton *m_restore = nullptr;
    bool m_writing = false;
};
