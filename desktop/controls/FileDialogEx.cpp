/*
 * Offers Qt's file dialog through MFC-style arguments and results. The constructor translates open
 * or save, the OFN_ flags and the "|" filter string into QFileDialog settings, DoModal runs the
 * dialog, and GetPathName gives the chosen path afterwards.
 */
#include "desktop/controls/FileDialogEx.h"

#include "platform/ui/ModalResponder.h"

#include <QHeaderView>
#include <QShowEvent>
#include <QStandardPaths>
#include <QTreeView>
#include <QUrl>

QStringList CFileDialogEx::NameFiltersFromMfc(const QString &filter)
{
    QStringList out;
    const QStringList parts = filter.split(QLatin1Char('|'));
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString name = parts.at(i);
        const QString patterns = parts.at(i + 1);
        if (name.isEmpty())
            break; // "||" ends the list
        QStringList p = patterns.split(QLatin1Char(';'), Qt::SkipEmptyParts);
        // As a Qt wildcard "*.*" needs a dot in the name, so files without an extension would be
        // hidden.
        for (QString &one : p)
            one = one.trimmed() == QLatin1String("*.*") ? QStringLiteral("*") : one.trimmed();
        // The name often repeats its patterns in brackets already.
        out.append(name.contains(QLatin1Char('('))
                ? name.left(name.indexOf(QLatin1Char('('))).trimmed() + QStringLiteral(" (")
                    + p.join(QLatin1Char(' ')) + QLatin1Char(')')
                : name + QStringLiteral(" (") + p.join(QLatin1Char(' ')) + QLatin1Char(')'));
    }
    return out;
}

CFileDialogEx::CFileDialogEx(bool open, const QString &defaultExtension, const QString &fileName,
    unsigned flags, const QString &filter, QWidget *parent)
    : QFileDialog(parent)
{
    // The sidebar and the tree view adjusted below exist only in Qt's own dialog.
    setOption(QFileDialog::DontUseNativeDialog);
    setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    // Multiple selection takes precedence over OFN_FILEMUSTEXIST when both are given. Saving keeps
    // the default mode, which accepts a name that does not exist yet.
    if (open)
        setFileMode(flags & OFN_ALLOWMULTISELECT ? QFileDialog::ExistingFiles
                : flags & OFN_FILEMUSTEXIST      ? QFileDialog::ExistingFile
                                                 : QFileDialog::AnyFile);
    setOption(QFileDialog::DontConfirmOverwrite, !open && !(flags & OFN_OVERWRITEPROMPT));
    if (!defaultExtension.isEmpty())
        setDefaultSuffix(
            defaultExtension.startsWith(QLatin1Char('.')) ? defaultExtension.mid(1) : defaultExtension);
    const QStringList filters = NameFiltersFromMfc(filter);
    if (!filters.isEmpty())
        setNameFilters(filters);
    if (!fileName.isEmpty())
        selectFile(fileName);
    // The places bar: the user's standard folders.
    QList<QUrl> places;
    for (const auto location :
        { QStandardPaths::HomeLocation, QStandardPaths::DesktopLocation, QStandardPaths::DocumentsLocation,
            QStandardPaths::PicturesLocation, QStandardPaths::DownloadLocation }) {
        const QString path = QStandardPaths::writableLocation(location);
        const QUrl url = QUrl::fromLocalFile(path);
        // Several standard locations can name the same folder, which is then listed once.
        if (!path.isEmpty() && !places.contains(url))
            places.append(url);
    }
    places.append(QUrl::fromLocalFile(QStringLiteral("/")));
    setSidebarUrls(places);
    // Size, type and date are read whole; the name takes the rest.
    if (auto *details = findChild<QTreeView *>(QStringLiteral("treeView"))) {
        QHeaderView *header = details->header();
        header->setStretchLastSection(false);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
        for (int column = 1; column < header->count(); ++column)
            header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
        resize(std::max(width(), 760), height());
    }
}

QString CFileDialogEx::GetPathName() const
{
    const QStringList files = selectedFiles();
    // With a multiple selection this is only the first file; the result is empty when nothing is
    // selected.
    return files.isEmpty() ? QString() : files.first();
}

int CFileDialogEx::DoModal()
{
    const int r = pf::ui::execModal(this);
    // Maps to the Windows values IDOK (1) and IDCANCEL (2), so a cancelled dialog is not 0.
    return r == QDialog::Accepted ? 1 : 2;
}

void CFileDialogEx::showEvent(QShowEvent *event)
{
    QFileDialog::showEvent(event);
    if (QWidget *owner = parentWidget()) {
        const QRect o = owner->window()->frameGeometry();
        // Moved after the base class has handled the event, on each showing. The centre is that of
        // the owner's top-level window with its frame; a dialog 760 wide starts 380 to the left of
        // it.
        move(o.center() - QPoint(width() / 2, height() / 2));
    }
}
