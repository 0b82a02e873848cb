/*
 * Lets the user pick a template, folder and name for a new desktop file and ends with OK only
 * after the choice has been tried on disk. The constructor builds the controls, and the first show
 * event loads the caller's members into them, so folder, name, profile and checkTemplate have to
 * be set before that. From then on text and selection changes run through UpdateSelection, which
 * keeps m_strName and the OK button in step. accept() runs ValidateNewDesktop and, on success,
 * turns m_strTemplate from the templates folder into the path of the chosen template.
 */
#include "desktop/app/DlgNewDesktop.h"

#include "desktop/app/DlgNewDesktopFile.h"
#include "desktop/controls/CtrlDropEdits.h"
#include "desktop/helpers/PathHelpers.h"
#include "desktop/helpers/TextHelpers.h"
#include "desktop/manager/ProfileSettings.h"
#include "platform/fs/Volumes.h"
#include "platform/ui/ControlId.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalResponder.h"
#include "platform/ui/WindowIds.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/StartWizard.h"
#include "strings/VrDesktop.h"

#include <QAction>
#include <QActionGroup>
#include <QDialogButtonBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStorageInfo>
#include <QStyle>
#include <QTemporaryFile>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

bool hasZrdExtension(const QString &name)
{
    return name.endsWith(QLatin1String(".zrd"), Qt::CaseInsensitive);
}

// The default for freeSpace. -1 is below any required size, so a volume that cannot be read is
// refused like a full one.
qint64 storageFree(const QString &folder)
{
    QStorageInfo info(folder);
    return info.isValid() && info.isReady() ? info.bytesAvailable() : -1;
}

// Override cursors stack, so each set needs its own restore; tying the pair to a scope covers the
// early returns of ValidateNewDesktop.
struct WaitCursor
{
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
};

} // namespace

CDlgNewDesktop::CDlgNewDesktop(QWidget *parent)
    : QDialog(parent)
    , freeSpace(storageFree)
{
    pf::ui::setControlId(this, IDD);
    setWindowTitle(QStringLiteral("New Desktop"));
    resize(560, 420);
    auto *layout = new QVBoxLayout(this);
    auto *head = new QHBoxLayout;
    auto *heading = new QLabel(QStringLiteral("&Select Template"), this);
    pf::ui::setControlId(heading, IDC_HEADING);
    QPalette p = heading->palette();
    p.setColor(QPalette::WindowText, p.color(QPalette::Highlight));
    heading->setPalette(p);
    head->addWidget(heading, 1);
    m_toolbar = new QToolBar(this);
    pf::ui::setControlId(m_toolbar, pf::ui::wid::ToolBar);
    m_toolbar->setIconSize(QSize(16, 15));
    auto *group = new QActionGroup(m_toolbar);
    const std::pair<int, QStyle::StandardPixmap> buttons[]
        = { { IDC_LARGE, QStyle::SP_FileDialogContentsView }, { IDC_SMALL, QStyle::SP_FileDialogListView } };
    // The object name is the command id, by which SetViewMode finds the action again. Its
    // setChecked calls do not loop back here, since triggered is not emitted for them.
    for (const auto &[id, icon] : buttons) {
        QAction *a = m_toolbar->addAction(style()->standardIcon(icon), QString());
        a->setObjectName(QString::number(id));
        a->setCheckable(true);
        a->setToolTip(pf::commandTooltip(pf::loadString(id)));
        group->addAction(a);
        const int mode = id == IDC_LARGE ? 0 : 1;
        connect(a, &QAction::triggered, this, [this, mode] { SetViewMode(mode); });
    }
    head->addWidget(m_toolbar);
    layout->addLayout(head);
    heading->setBuddy(nullptr);

    m_list = new QListWidget(this);
    pf::ui::setControlId(m_list, IDC_LIST);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    // Set explicitly because icon mode would otherwise let items be dragged about; setViewMode
    // leaves properties alone that were already set.
    m_list->setMovement(QListView::Static);
    m_list->setResizeMode(QListView::Adjust);
    // The buddy gives the "&S" shortcut of the heading its target, the list.
    heading->setBuddy(m_list);
    layout->addWidget(m_list, 1);

    auto *grid = new QGridLayout;
    auto addLabel = [&](int row, int id, const QString &text) {
        auto *label = new QLabel(text, this);
        pf::ui::setControlId(label, id);
        grid->addWidget(label, row, 0);
        return label;
    };
    addLabel(0, IDC_TEMPLATE_LABEL, QStringLiteral("Template:"));
    m_templateName = new QLabel(QStringLiteral("<Template Name>"), this);
    // With the label's automatic format, a file name that contains tags could be drawn as rich
    // text.
    m_templateName->setTextFormat(Qt::PlainText);
    pf::ui::setControlId(m_templateName, IDC_TEMPLATE_NAME);
    grid->addWidget(m_templateName, 0, 1);
    addLabel(1, 3980, QStringLiteral("Desktop Path:"));
    m_folder = new QLabel(QStringLiteral("<Path>"), this);
    m_folder->setTextFormat(Qt::PlainText);
    pf::ui::setControlId(m_folder, IDC_FOLDER);
    grid->addWidget(m_folder, 1, 1);
    QLabel *nameLabel = addLabel(2, 3981, QStringLiteral("Desktop &Name:"));
    m_name = new CCtrlXPDropEditWithIcon(this);
    pf::ui::setControlId(m_name, IDC_NAME);
    m_name->SetIconAreaWidth(0);
    nameLabel->setBuddy(m_name);
    grid->addWidget(m_name, 2, 1);
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);

    auto *box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // UpdateSelection looks the OK button up by this id.
    pf::ui::setControlId(box->button(QDialogButtonBox::Ok), 1);
    pf::ui::setControlId(box->button(QDialogButtonBox::Cancel), 2);
    connect(box, &QDialogButtonBox::accepted, this, &CDlgNewDesktop::accept);
    connect(box, &QDialogButtonBox::rejected, this, &CDlgNewDesktop::reject);
    layout->addWidget(box);
}

// The extension test ignores case: "Plan" becomes "Plan.zrd", while "Plan.ZRD" is kept as it is.
QString CDlgNewDesktop::GetNewDesktopPath() const
{
    const QString path = CombinePath(m_strFolder, m_strName);
    return hasZrdExtension(m_strName) ? path : path + QStringLiteral(".zrd");
}

int CDlgNewDesktop::DoModal()
{
    return pf::ui::execModal(this);
}

void CDlgNewDesktop::showEvent(QShowEvent *event)
{
    // Waits for the first show so that members set after construction are seen; the flag keeps a
    // later show from overwriting what the user has entered.
    if (!m_bInitialised)
        OnInitDialog();
    QDialog::showEvent(event);
}

void CDlgNewDesktop::OnInitDialog()
{
    m_bInitialised = true;
    // With a profile, the stored view mode replaces whatever the caller put into m_nViewMode.
    if (m_profile)
        m_nViewMode = profilesettings::newDesktopImages.read(*m_profile);
    m_name->SetButtonKind(CCtrlDropEditBase::PushButton);
    m_name->SetHotKey(Qt::Key_Space, CCtrlDropEditBase::ModCtrl);
    m_name->SetButtonWidth(18);
    m_name->SetReadOnlyColors(Qt::black, QColor(0xC0, 0xC0, 0xC0));
    m_name->setText(m_strName);
    m_folder->setText(m_strFolder);
    // Connected after the text is set, as the list is after it is filled, so UpdateSelection does
    // not run on half-loaded controls; the call at the end brings everything in step once.
    connect(m_name, &CCtrlXPDropEditWithIcon::buttonCommand, this, &CDlgNewDesktop::BrowseForFile);
    connect(m_name, &QLineEdit::textChanged, this, &CDlgNewDesktop::UpdateSelection);
    FillTemplateList();
    connect(m_list, &QListWidget::itemSelectionChanged, this, &CDlgNewDesktop::UpdateSelection);
    UpdateSelection();
}

// Builds m_names and m_paths as parallel lists, with the blank desktop and its empty path at index
// 0. Each item carries its index in UserRole, which accept() uses to find the path: the second
// template taken in has index 2 and its path is m_paths[2].
void CDlgNewDesktop::FillTemplateList()
{
    m_names = { pf::loadString(IDS_SW_BLANK_DESKTOP) };
    m_paths = { QString() };
    QString folder = m_strTemplate;
    // Trailing slashes are cut, but the last character stays so that the root survives: "/data//"
    // becomes "/data" and "/" remains "/".
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    if (!m_strTemplate.isEmpty() && QFileInfo(folder).isDir()) {
        // File-system order, as the folder hands the names out.
        QDirIterator it(folder, { QStringLiteral("*.zrd") }, QDir::Files | QDir::Readable);
        while (it.hasNext()) {
            it.next();
            const QString path = QDir(m_strTemplate).filePath(it.fileName());
            // Skipped before either list grows, which keeps their indexes aligned.
            if (checkTemplate && !checkTemplate(path))
                continue;
            // Only the last suffix is dropped: "Home.Office.zrd" is listed as "Home.Office".
            m_names << it.fileInfo().completeBaseName();
            m_paths << path;
        }
    }
    const QIcon blank = style()->standardIcon(QStyle::SP_FileIcon);
    const QIcon templ = style()->standardIcon(QStyle::SP_FileDialogDetailedView);
    for (int i = 0; i < m_names.size(); ++i) {
        auto *item = new QListWidgetItem(i == 0 ? blank : templ, m_names[i], m_list);
        item->setData(Qt::UserRole, i);
    }
    // Values other than 0 count as 1. Setting the member to -1 then gets the call past
    // SetViewMode's "no change" test and marks it as the first one, which is applied but not
    // written to the profile.
    m_nViewMode = m_nViewMode == 0 ? 0 : 1;
    const int mode = m_nViewMode;
    m_nViewMode = -1;
    SetViewMode(mode);
    if (m_list->count() > 0) {
        // A template is selected from the start, so OK at first depends only on the name.
        m_list->setCurrentRow(0);
        m_list->item(0)->setSelected(true);
    }
}

void CDlgNewDesktop::SetViewMode(int mode)
{
    if (mode == m_nViewMode)
        return;
    const bool first = m_nViewMode == -1;
    m_nViewMode = mode;
    // Only a change made after the list was filled is stored; the first call merely applies the
    // value just read.
    if (m_profile && !first)
        profilesettings::newDesktopImages.write(*m_profile, mode);
    m_toolbar->findChild<QAction *>(QString::number(IDC_LARGE))->setChecked(mode == 0);
    m_toolbar->findChild<QAction *>(QString::number(IDC_SMALL))->setChecked(mode != 0);
    m_list->setViewMode(mode == 0 ? QListView::IconMode : QListView::ListMode);
    m_list->setIconSize(mode == 0 ? QSize(32, 32) : QSize(16, 16));
    // An empty size switches the fixed grid off, so small items take their natural size.
    m_list->setGridSize(mode == 0 ? QSize(96, 64) : QSize());
}

// Copies the edit into m_strName and enables OK when a template is selected and the name is not
// empty. Forbidden characters are not looked at here; they are reported when OK is pressed.
void CDlgNewDesktop::UpdateSelection()
{
    m_strName = m_name->text();
    const QList<QListWidgetItem *> selected = m_list->selectedItems();
    m_templateName->setText(selected.isEmpty() ? QString() : selected.first()->text());
    if (QPushButton *ok = findChild<QPushButton *>(QStringLiteral("1")))
        ok->setEnabled(!selected.isEmpty() && !m_strName.isEmpty());
}

// Takes folder and name from the file dialog. Unless it is accepted with a file, the members and
// controls stay as they were.
void CDlgNewDesktop::BrowseForFile()
{
    CDlgNewDesktopFile dialog(this, m_strFolder, m_strName);
    if (pf::ui::execModal(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QFileInfo chosen(dialog.selectedFiles().constFirst());
    m_strFolder = chosen.absolutePath();
    m_folder->setText(m_strFolder);
    // Cuts the four characters of ".zrd", so "Plan.zrd" gives "Plan": ValidateNewDesktop refuses a
    // dot in the name and adds the extension itself.
    m_strName = hasZrdExtension(chosen.fileName()) ? chosen.fileName().chopped(4) : chosen.fileName();
    m_name->setText(m_strName);
    m_name->selectAll();
    m_name->setFocus();
}

// Puts the user back into the name edit with the text selected. The result is always false, so
// that a failed check can end with "return refuse()".
bool CDlgNewDesktop::refuse()
{
    m_name->selectAll();
    m_name->setFocus();
    return false;
}

// Twice the size of the template plus baseSpace: a template of 100000 bytes needs 2 * 100000 +
// 204800 = 404800. Without a template, or with one that cannot be opened, baseSpace alone is
// returned.
qint64 CDlgNewDesktop::RequiredSpace(const QString &templatePath)
{
    qint64 required = baseSpace;
    QFile file(templatePath);
    if (!templatePath.isEmpty() && file.open(QIODevice::ReadOnly))
        required = qint64(pf::u32(2 * pf::u32(file.size()) + pf::u32(baseSpace)));
    return required;
}

// Checks in turn the name, overwriting, the folder, the free space and finally the creation of a
// file. The first failure ends the run through refuse(), after a message or after an overwrite
// question not answered with Yes. It works on its arguments and leaves the dialog's path members
// alone.
bool CDlgNewDesktop::ValidateNewDesktop(
    const QString &folder, const QString &name, const QString &templatePath)
{
    WaitCursor wait;
    auto warn = [this](const QString &text, int titleId) {
        pf::ui::messageBox(this, text, pf::loadString(titleId), pf::ui::MB_OK | pf::ui::MB_ICONEXCLAMATION);
    };
    // The dot is on the list, so a name such as "Plan.v2" is turned down.
    for (QChar c : QStringLiteral("\\/:\"<>|.?*")) {
        if (name.contains(c)) {
            warn(pf::loadString(IDS_NEW_DESKTOP_BAD_NAME), IDS_VELUNOR_DESKTOP_WARNING);
            return refuse();
        }
    }
    const QString full
        = CombinePath(folder, name) + (hasZrdExtension(name) ? QString() : QStringLiteral(".zrd"));
    const bool exists = QFileInfo::exists(full);
    if (exists
        && pf::ui::messageBox(this, pf::loadString(IDS_NEW_DESKTOP_EXISTS_OVERWRITE, { name, folder }),
               pf::loadString(IDS_VELUNOR_DESKTOP_WARNING), pf::ui::MB_YESNO | pf::ui::MB_ICONEXCLAMATION)
            != pf::ui::IDYES)
        return refuse();
    const qint64 required = RequiredSpace(templatePath);
    const QString place = QFileInfo(full).absolutePath();
    if (!QFileInfo(place).isDir()) {
        warn(pf::loadString(IDS_NEW_DESKTOP_FOLDER_ERROR, { place, GetSystemErrorText(3) }),
            IDS_VELUNOR_DESKTOP_ERROR);
        return refuse();
    }
    // An unset freeSpace counts as unreadable and leads to the refusal below.
    const qint64 available = freeSpace ? freeSpace(place) : -1;
    if (available < required) {
        // The message names the volume's root when one is found, otherwise the folder.
        const QString root = pf::fs::volumeRootOf(place, pf::fs::mountedVolumes());
        warn(pf::loadString(
                 IDS_NEW_DESKTOP_NO_SPACE, { root.isEmpty() ? place : root, FormatByteSize(required) }),
            IDS_VELUNOR_DESKTOP_WARNING);
        return refuse();
    }
    // The old file stays: a temporary file beside it shows that the folder
    // takes the new one, which replaces it when the new desktop is saved.
    QString reason;
    bool created = false;
    if (exists) {
        // The X's are replaced to make a name not yet in use, and the file is removed when probe
        // goes out of scope.
        QTemporaryFile probe(place + QStringLiteral("/.new-desktop-XXXXXX"));
        created = probe.open();
        // Copied out because probe no longer exists when the warning is shown.
        reason = probe.errorString();
    } else {
        QFile probe(full);
        // NewOnly makes the open fail if a file of this name has turned up since the exists test,
        // instead of opening it and losing its contents.
        created = probe.open(QIODevice::NewOnly | QIODevice::ReadWrite);
        reason = probe.errorString();
        if (created) {
            // The trial file is removed again, so cancelling later leaves no empty desktop behind.
            probe.close();
            probe.remove();
        }
    }
    if (!created) {
        warn(pf::loadString(IDS_NEW_DESKTOP_CREATE_FAILED, { full, reason }), IDS_VELUNOR_DESKTOP_WARNING);
        return refuse();
    }
    return true;
}

// Returning without calling QDialog::accept() keeps the dialog open for another try.
void CDlgNewDesktop::accept()
{
    const QList<QListWidgetItem *> selected = m_list->selectedItems();
    const QString templ
        = selected.isEmpty() ? QString() : m_paths.value(selected.first()->data(Qt::UserRole).toInt());
    m_strName = m_name->text();
    if (!ValidateNewDesktop(m_strFolder, m_strName, templ))
        return;
    // Assigned only after validation, since until then the member holds the templates folder.
    m_strTemplate = templ;
    QDialog::accept();
}
