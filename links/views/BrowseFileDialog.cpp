/*
 * Two file pickers that leave their result in m_strPath: one for an existing file, one for a
 * folder. The folder picker keeps a marker text in the file name box; if the marker is still there
 * on accept, the open folder is the answer, and OnFileNameOK cuts the marker off the path again.
 */
#include "links/views/BrowseFileDialog.h"

#include "links/core/LinkUtilities.h"
#include "strings/VrLink.h"

#include <QDir>
#include <QLineEdit>
#include <QShowEvent>
#include <QTimer>

namespace {
constexpr int kBrowseTitle = IDS_BROWSE;
constexpr int kDirectorySelection = IDS_DIRECTORY_SELECTION;
} // namespace

CBrowseFileDialog::CBrowseFileDialog(
    const QString &filter, const QString &defaultExtension, const QString &fileName, QWidget *owner)
    : CFileDialogEx(true, defaultExtension, fileName, OFN_OVERWRITEPROMPT, filter, owner)
    , m_strTitle(LoadResString(kBrowseTitle))
{
    if (!m_strTitle.isEmpty())
        setWindowTitle(m_strTitle);
    setFileMode(QFileDialog::ExistingFile);
}

QLineEdit *CBrowseFileDialog::fileNameBox() const
{
    // Found by the object name inside Qt's own dialog; callers must cope with null.
    return findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
}

bool CBrowseFileDialog::OnFileNameOK(const QString &fullPath)
{
    m_strPath = fullPath;
    return true;
}

void CBrowseFileDialog::accept()
{
    // The dialog's own checks first (an existing file); then ours.
    const QStringList files = selectedFiles();
    const QString path = files.isEmpty() ? QString() : files.first();
    // A false answer from OnFileNameOK keeps the dialog open.
    if (!path.isEmpty() && QFileInfo(path).isFile() && !OnFileNameOK(path))
        return;
    QFileDialog::accept();
}

CDirectoryDialog::CDirectoryDialog(const QString &filter, const QString &defaultExtension,
    const QString &fileName, bool moveToOwnerClient, QWidget *owner)
    : CBrowseFileDialog(filter, defaultExtension, fileName, owner)
    , m_bMove(moveToOwnerClient)
{
    // Replaces the base constructor's ExistingFile mode, since the marker names no existing file.
    setFileMode(QFileDialog::AnyFile);
    connect(this, &QFileDialog::currentChanged, this, [this] { offerSelectionText(true); });
    // Entering a folder overwrites the box, while a mere selection change fills it only when
    // empty.
    connect(this, &QFileDialog::directoryEntered, this, [this] { offerSelectionText(false); });
    offerSelectionText(false);
}

QString CDirectoryDialog::selectionText()
{
    const QString text = LoadResString(kDirectorySelection);
    // The marker must never be empty: contains() would then match every typed name and accept()
    // would always take the open folder.
    return text.isEmpty() ? QStringLiteral("Directory Selection") : text;
}

void CDirectoryDialog::offerSelectionText(bool onlyWhenEmpty)
{
    QLineEdit *box = fileNameBox();
    if (!box)
        return;
    if (!onlyWhenEmpty || box->text().isEmpty())
        box->setText(selectionText());
}

bool CDirectoryDialog::OnFileNameOK(const QString &fullPath)
{
    QString path = fullPath;
    // "/home/a/Directory Selection" is cut at 8 to "/home/a/" and then loses its slash, giving
    // "/home/a"; "/Directory Selection" stays "/". A path without the marker is kept whole.
    const qsizetype at = path.indexOf(selectionText());
    if (at >= 0) {
        path.truncate(at);
        if (path.size() > 1 && path.endsWith(QLatin1Char('/')))
            path.chop(1);
    }
    m_strPath = path;
    return true;
}

void CDirectoryDialog::accept()
{
    QLineEdit *box = fileNameBox();
    const QString typed = box ? box->text() : QString();
    if (typed.contains(selectionText())) {
        // The open folder is the answer; the box's text names no file.
        OnFileNameOK(QDir(directory().absolutePath()).filePath(typed));
        // Closes through done(), because QFileDialog::accept would treat the marker as a file
        // name.
        done(QDialog::Accepted);
        return;
    }
    const QStringList files = selectedFiles();
    if (!files.isEmpty() && QFileInfo::exists(files.first())) {
        OnFileNameOK(files.first());
        done(QDialog::Accepted);
        return;
    }
    QFileDialog::accept();
}

void CDirectoryDialog::showEvent(QShowEvent *event)
{
    CBrowseFileDialog::showEvent(event);
    offerSelectionText(true);
    if (!m_bMove)
        return;
    if (QWidget *owner = parentWidget()) {
        QWidget *w = owner->window();
        // The height of title bar and borders serves as the sideways shift too: a frame 630 high
        // around a client area of 600, with its left edge at 200, puts the dialog at x 230, level
        // with the client top.
        const int frameDiff = w->frameGeometry().height() - w->geometry().height();
        const QPoint clientTop = w->mapToGlobal(QPoint(0, 0));
        move(w->frameGeometry().left() + frameDiff, clientTop.y());
    }
}
