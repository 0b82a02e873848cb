/*
 * Fills a form with read-only labels from the given paths: one path gets its full details, a
 * longer list its count, folder and total size. The values are read in the constructor on the
 * calling thread, so they show the state at opening, and a large tree delays the dialog. The sizes
 * come from treeSize, which adds up the files below a folder.
 */
#include "platform/shell/ui/PropertiesDialog.h"
#include "platform/core/ByteSize.h"

#include "platform/shell/FileTypes.h"
#include "platform/shell/Shell.h"
#include "platform/shell/gui/FileIcons.h"

#include <QDateTime>
#include <QDialogButtonBox>
#include <QDirIterator>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>

namespace pf::shell {

namespace {

// The bits and the letters run in parallel, owner first: mode 0640 gives "rw-r-----".
QString permissionsText(const QFileInfo &fi)
{
    const QFile::Permissions p = fi.permissions();
    QString s;
    const QFile::Permission bits[] = { QFile::ReadOwner, QFile::WriteOwner, QFile::ExeOwner, QFile::ReadGroup,
        QFile::WriteGroup, QFile::ExeGroup, QFile::ReadOther, QFile::WriteOther, QFile::ExeOther };
    const char letters[] = "rwxrwxrwx";
    for (int i = 0; i < 9; ++i)
        s += (p & bits[i]) ? QLatin1Char(letters[i]) : QLatin1Char('-');
    return s;
}

// A link is not walked; its size is what QFileInfo reports for it. A folder counts as the sum of
// its files, and an empty one as 0.
qint64 treeSize(const QFileInfo &fi)
{
    if (!fi.isDir() || fi.isSymLink())
        return fi.size();
    qint64 n = 0;
    // Hidden brings in the dot files. Without FollowSymlinks the iterator stays out of linked
    // folders, so a link back to a parent cannot make the walk endless.
    QDirIterator it(
        fi.absoluteFilePath(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        n += it.fileInfo().size();
    }
    return n;
}

// The object name lets a label be found from outside by its role, and the text can be selected so
// that a path can be copied.
QLabel *value(const QString &text, const char *name)
{
    auto *l = new QLabel(text);
    l->setObjectName(QString::fromLatin1(name));
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

// The exact count follows the short form with the locale's grouping: 1234567 ends in "(1,234,567
// bytes)" in an English locale.
QString sizeText(qint64 n)
{
    return QStringLiteral("%1 (%2 bytes)").arg(formatByteSize(n), QLocale().toString(n));
}

} // namespace

PropertiesDialog::PropertiesDialog(const QStringList &paths, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("PropertiesDialog"));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    layout->addLayout(form);
    if (paths.size() == 1) {
        const QFileInfo fi(paths.first());
        setWindowTitle(QStringLiteral("%1 Properties").arg(fi.fileName()));
        FileInfo info;
        FileIcons::instance().fileInfo(
            fi.absoluteFilePath(), fi.isDir(), shgfi::ICON | shgfi::TYPENAME, &info);
        auto *icon = new QLabel;
        icon->setObjectName(QStringLiteral("icon"));
        icon->setPixmap(info.icon.pixmap(32, 32));
        form->addRow(icon, value(fi.fileName(), "name"));
        form->addRow(QStringLiteral("Type:"), value(info.typeName, "type"));
        form->addRow(QStringLiteral("Location:"), value(fi.absolutePath(), "folder"));
        form->addRow(QStringLiteral("Size:"), value(sizeText(treeSize(fi)), "size"));
        form->addRow(QStringLiteral("Modified:"),
            value(QLocale().toString(fi.lastModified(), QLocale::LongFormat), "modified"));
        form->addRow(QStringLiteral("Permissions:"), value(permissionsText(fi), "permissions"));
        if (fi.isSymLink())
            form->addRow(QStringLiteral("Link to:"), value(fi.symLinkTarget(), "target"));
    } else {
        setWindowTitle(QStringLiteral("Properties"));
        qint64 total = 0;
        for (const QString &p : paths)
            total += treeSize(QFileInfo(p));
        form->addRow(QStringLiteral("Items:"), value(QString::number(paths.size()), "count"));
        // Taken from the first path alone, so the list must hold at least one path.
        form->addRow(QStringLiteral("Location:"), value(QFileInfo(paths.first()).absolutePath(), "folder"));
        form->addRow(QStringLiteral("Size:"), value(sizeText(total), "size"));
    }
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    // A Close button has the reject role, so its click arrives as rejected and not as accepted.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void showPropertiesDialog(QWidget *owner, const QStringList &paths)
{
    auto *d = new PropertiesDialog(paths, owner);
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->show();
}

} // namespace pf::shell
