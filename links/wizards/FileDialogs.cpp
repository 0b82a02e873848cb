/*
 * Asks for an export file, an import file or the answer to a folder replace question.
 * CLinkFileDialogs builds a fresh dialog for each export or replace question, fills it from the
 * request, runs it and copies the answer out. The export dialog follows the folder while the user
 * browses, so that the caller gets the last folder back even after a cancel. The replace dialog
 * closes with the id of the pressed button, and that id is the answer.
 */
#include "links/wizards/FileDialogs.h"

#include "links/core/IconFiles.h"
#include "links/core/LinkPaths.h"
#include "links/core/LinkText.h"
#include "links/core/LinkUtilities.h"
#include "links/core/LinksExchange.h"
#include "links/views/LinkListModel.h"
#include "platform/core/MessageBoxStyle.h"
#include "platform/ui/ControlId.h"
#include "platform/ui/ModalResponder.h"
#include "strings/VrLink.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

constexpr int txtSelectFile = IDS_SELECT_A_FILE;
constexpr int txtExportFilter = IDS_VRX_FILTER;
constexpr int kIconPixels = 32;

} // namespace

// ---- the export save dialog

CExportFileDialog::CExportFileDialog(
    const QString &fileName, const QString &filter, bool showBox, QWidget *owner)
    : CFileDialogEx(false, QString(), fileName, OFN_OVERWRITEPROMPT, filter, owner)
    , m_bShowBox(showBox)
{
    // Without the box m_box stays null, which DoModal and accept() test before using it.
    if (m_bShowBox) {
        m_box = new QCheckBox(QStringLiteral("Include &Desktop Shortcuts (VFolders)"), this);
        pf::ui::setControlId(m_box, IDC_INCLUDE_VFOLDERS);
        // rowCount() is one past the last row, so the box gets a row of its own below the file
        // dialog's controls, across all columns.
        if (auto *grid = qobject_cast<QGridLayout *>(layout()))
            grid->addWidget(m_box, grid->rowCount(), 0, 1, grid->columnCount());
    }
    // Selecting an entry and entering a folder are separate signals, and both are needed to keep
    // the followed folder current.
    connect(this, &QFileDialog::currentChanged, this, [this](const QString &path) { followFolder(path); });
    connect(this, &QFileDialog::directoryEntered, this, [this](const QString &path) { followFolder(path); });
}

// A folder is taken itself and a file stands for the folder it is in: /a/b/list.vrx gives /a/b. An
// empty path, as when nothing is selected, keeps the folder known so far.
void CExportFileDialog::followFolder(const QString &path)
{
    if (path.isEmpty())
        return;
    const QFileInfo info(path.left(260));
    m_strCurrentFolder = info.isDir() ? info.absoluteFilePath() : info.absolutePath();
}

int CExportFileDialog::DoModal()
{
    // A name typed without an extension gets this one: "links" becomes "links.vrx".
    setDefaultSuffix(QStringLiteral("vrx"));
    setWindowTitle(LoadResString(txtSelectFile));
    // Folder and box state are read here and not in the constructor, because the caller sets them
    // in between.
    if (!m_strCurrentFolder.isEmpty())
        setDirectory(m_strCurrentFolder);
    if (m_box)
        m_box->setChecked(m_nBoxState != 0);
    const int answer = CFileDialogEx::DoModal();
    // accept() has recorded the folder only for an OK. After any other answer it is taken from the
    // directory the dialog still shows.
    if (answer != 1)
        followFolder(directory().absolutePath());
    return answer;
}

void CExportFileDialog::accept()
{
    // Read while the dialog is still open, before the base class handles the OK. Without a box the
    // state is 1, so askExportFile then reports virtual folders as included.
    m_nBoxState = m_box ? (m_box->isChecked() ? 1 : 0) : 1;
    const QStringList chosen = selectedFiles();
    if (!chosen.isEmpty())
        followFolder(chosen.first());
    CFileDialogEx::accept();
}

// ---- the import open dialog

CSelectFileDialog::CSelectFileDialog(const QString &filter, QWidget *owner)
    : CFileDialogEx(true, QString(), QString(), OFN_FILEMUSTEXIST, filter, owner)
{
}

int CSelectFileDialog::DoModal()
{
    setWindowTitle(LoadResString(txtSelectFile));
    // An empty initial folder leaves the start directory to the base class.
    if (!m_strInitialFolder.isEmpty())
        setDirectory(m_strInitialFolder);
    return CFileDialogEx::DoModal();
}

// ---- the folder replace question

CConfirmFolderReplaceDlg::CConfirmFolderReplaceDlg(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QString::number(IDD));
    setWindowTitle(QStringLiteral("Velunor Bookmark - Confirm Folder Replace"));
    auto *row = new QHBoxLayout(this);
    auto *picture = new QLabel(this);
    pf::ui::setControlId(picture, IDC_PICTURE);
    picture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(48, 48));
    picture->setAlignment(Qt::AlignTop);
    row->addWidget(picture);
    auto *column = new QVBoxLayout;
    row->addLayout(column, 1);
    column->addWidget(
        new QLabel(QStringLiteral("Destination folder already contains a folder named:"), this));
    m_name = new QLabel(this);
    pf::ui::setControlId(m_name, IDC_NAME);
    // The name comes from a folder, so it is shown literally; with automatic detection a name such
    // as <b>x</b> would be drawn as rich text.
    m_name->setTextFormat(Qt::PlainText);
    m_name->setWordWrap(true);
    column->addWidget(m_name);
    column->addSpacing(6);
    // Adds one caption with its icon and date line. The last argument is the slot in m_icons and
    // m_dates, 0 for the existing folder and 1 for the incoming one, and SetFolders relies on that
    // order.
    const auto folderLine = [&](const QString &before, int iconId, int dateId, int which) {
        column->addWidget(new QLabel(before, this));
        auto *line = new QHBoxLayout;
        m_icons[which] = new QLabel(this);
        pf::ui::setControlId(m_icons[which], iconId);
        // The fixed size keeps both date lines aligned even when a folder has no icon to show.
        m_icons[which]->setFixedSize(kIconPixels, kIconPixels);
        line->addSpacing(12);
        line->addWidget(m_icons[which]);
        line->addWidget(new QLabel(QStringLiteral("modified on:"), this));
        m_dates[which] = new QLabel(this);
        pf::ui::setControlId(m_dates[which], dateId);
        line->addWidget(m_dates[which], 1);
        column->addLayout(line);
    };
    folderLine(QStringLiteral("Would you like to replace the existing folder"), IDC_EXISTING_ICON,
        IDC_EXISTING_DATE, 0);
    folderLine(QStringLiteral("with this one?"), IDC_INCOMING_ICON, IDC_INCOMING_DATE, 1);
    column->addSpacing(8);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    const struct
    {
        int id;
        const char *text;
    } keys[] = { { IDC_YES, "&Yes" }, { IDC_YES_TO_ALL, "Yes to &All" }, { IDC_NO, "&No" },
        { pf::ui::IDCANCEL, "Cancel" } };
    for (const auto &k : keys) {
        auto *button = new QPushButton(QString::fromLatin1(k.text), this);
        pf::ui::setControlId(button, k.id);
        // Auto-default buttons would take over the default as focus moves; with it off, Yes stays
        // the default button.
        button->setAutoDefault(false);
        button->setDefault(k.id == IDC_YES);
        // The lambda runs long after the loop, so it captures a copy of the id and not the loop's
        // reference.
        const int id = k.id;
        connect(button, &QPushButton::clicked, this, [this, id] { done(id); });
        buttons->addWidget(button);
    }
    column->addLayout(buttons);
}

// Only the low byte of the type counts, and types 0 to 3, 6, 7, 9 and 10 have a slot. A location
// shorter than three characters is given kind 0 without a lookup: "C:" is too short, while "C:\"
// is looked up.
int CConfirmFolderReplaceDlg::DefaultIconKind(pf::u16 type, const QString &location)
{
    const pf::u16 t = type & 0xFF;
    if (!(t <= 3 || t == 6 || t == 7 || t == 9 || t == 10))
        return -1;
    return CIconIndexCache::SlotOf(t, location.size() >= 3 ? GetLocationKind(location) : 0);
}

// May be called again for another question: each label is set anew, in the index order used by the
// constructor.
void CConfirmFolderReplaceDlg::SetFolders(const FolderReplaceQuestion &q)
{
    m_name->setText(u'"' + q.name + u'"');
    m_dates[0]->setText(FormatDateTime(q.existingModified));
    m_dates[1]->setText(FormatDateTime(q.incomingModified));
    const pf::Guid icons[] = { q.existingIcon, q.incomingIcon };
    const pf::u16 types[] = { q.existingType, q.incomingType };
    const QString locations[] = { q.existingLocation, q.incomingLocation };
    for (int i = 0; i < 2; ++i) {
        QPixmap pixmap;
        // A null id means the folder has no icon of its own and takes the one for its type and
        // location. Otherwise the icon is read from the cache folder, in a file named after the
        // id.
        if (icons[i].isNull()) {
            const QIcon &icon = LinkSlotIcon(DefaultIconKind(types[i], locations[i]));
            if (!icon.isNull())
                pixmap = icon.pixmap(kIconPixels, kIconPixels);
        } else {
            // A file that cannot be read leaves the icon empty.
            const QIcon file(
                QDir(GetIconCacheFolder()).filePath(IconKeyOf(icons[i]) + QStringLiteral(".ico")));
            if (!file.availableSizes().isEmpty())
                pixmap = file.pixmap(kIconPixels, kIconPixels);
        }
        // Set even when the pixmap is empty, which clears an icon left from an earlier call.
        m_icons[i]->setPixmap(pixmap);
    }
}

int CConfirmFolderReplaceDlg::DoModal()
{
    // The buttons close with their own ids, so Yes arrives as 3062 and passes through. Rejected is
    // 0 and is not a button id, hence the mapping to 2 below.
    const int answer = pf::ui::execModal(this);
    // Escape and the close box are Cancel.
    return answer == QDialog::Rejected ? pf::ui::IDCANCEL : answer;
}

int CLinkFileDialogs::askFolderReplace(QWidget *owner, const FolderReplaceQuestion &question)
{
    CConfirmFolderReplaceDlg dialog(owner);
    dialog.SetFolders(question);
    return dialog.DoModal();
}

// request.folder goes in as the start folder and comes back as the last one seen. The path and the
// box state are written only when true is returned.
bool CLinkFileDialogs::askExportFile(
    QWidget *owner, ExportFileRequest &request, QString *path, bool *includeVirtualFolders)
{
    CExportFileDialog dialog(
        request.proposedName, LoadResString(txtExportFilter), request.offerVirtualFolders, owner);
    dialog.m_strCurrentFolder = request.folder;
    const bool chosen = dialog.DoModal() == 1;
    // Stands before the cancel check so that the folder is also handed back when no file was
    // chosen.
    request.folder = dialog.currentFolder();
    if (!chosen)
        return false;
    *path = dialog.GetPathName();
    *includeVirtualFolders = dialog.boxState() != 0;
    return true;
}
