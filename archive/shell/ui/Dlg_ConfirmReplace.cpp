/*
 * Asks whether one file may replace another and returns the answer as the dialog's result code.
 * The constructor builds everything from an ArchiveReplaceQuestion: its mode picks the wording and
 * whether a file icon is looked up, then one lambda draws the existing side and the new side in
 * the same form. The buttons end the dialog through done() with their own codes, and reject() is
 * turned into the Cancel code, so a caller has one set of values to handle.
 */
#include "archive/shell/ui/Dlg_ConfirmReplace.h"

#include "archive/shell/ArchiveHelpers.h"
#include "platform/shell/gui/FileIcons.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/VrArchive.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

using pf::loadString;

namespace {

QString dateText(const QDateTime &t)
{
    // An unset time leaves the date line empty instead of showing a made-up date.
    if (!t.isValid())
        return {};
    const QLocale l = QLocale::system();
    QString timeFormat = l.timeFormat(QLocale::ShortFormat);
    // The seconds are cut from the system's short format, so "HH:mm:ss" becomes "HH:mm".
    timeFormat.remove(QLatin1String(":ss"));
    return loadString(IDS_DUP_MODIFIED,
        { l.toString(t.toLocalTime().date(), QLocale::LongFormat),
            l.toString(t.toLocalTime().time(), timeFormat) });
}

QLabel *label(QWidget *parent, const char *id, const QString &text = {})
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(id));
    // File names are shown as they are written; without this a name such as "<b>x" could be taken
    // for markup.
    l->setTextFormat(Qt::PlainText);
    return l;
}

} // namespace

CDlg_ConfirmReplace::CDlg_ConfirmReplace(QWidget *parent, const ArchiveReplaceQuestion &q)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("125"));
    setWindowTitle(loadString(IDS_CONFIRM_TITLE));
    auto *layout = new QVBoxLayout(this);
    auto *head = new QHBoxLayout();
    auto *typeIcon = label(this, "1234");
    typeIcon->setPixmap(style()->standardIcon(QStyle::SP_DriveHDIcon).pixmap(32, 32));
    head->addWidget(typeIcon, 0, Qt::AlignTop);
    auto *lines = new QVBoxLayout();
    // Any mode other than 1 gets the archive wording.
    const bool disk = q.mode == 1;
    lines->addWidget(
        label(this, "1194", loadString(disk ? IDS_CONFIRM_DISK_QUESTION : IDS_CONFIRM_ARCHIVE_QUESTION)));
    QString first;
    QString second;
    QString third;
    if (disk) {
        const QFileInfo fi(q.diskPath);
        first = loadString(IDS_CONFIRM_FOLDER, { fi.absolutePath() });
        second = loadString(IDS_CONFIRM_CONTAINS, { fi.fileName() });
        if (q.readOnly)
            third = loadString(IDS_CONFIRM_READ_ONLY);
    } else {
        first = loadString(IDS_LINE_ARCHIVE, { q.archiveName });
        second = loadString(IDS_CONFIRM_ARCHIVE_CONTAINS);
        third = q.newEntryName;
    }
    lines->addWidget(label(this, "1191", first));
    lines->addWidget(label(this, "1192", second));
    lines->addWidget(label(this, "1193", third));
    head->addLayout(lines, 1);
    layout->addLayout(head);

    QIcon diskIcon;
    if (disk) {
        pf::shell::FileInfo info;
        // Runs before the side lambda is called, since that reads diskIcon by reference. When the
        // lookup fails or the question is about an archive entry, the icon stays null and the icon
        // labels stay blank.
        if (pf::shell::FileIcons::instance().fileInfo(q.diskPath, false, pf::shell::shgfi::ICON, &info))
            diskIcon = info.icon;
    }
    auto side = [&](const char *iconId, const char *sizeId, const char *dateId, bool present, qint64 size,
                    const QDateTime &time) {
        auto *row = new QHBoxLayout();
        auto *icon = label(this, iconId);
        if (!diskIcon.isNull())
            icon->setPixmap(diskIcon.pixmap(32, 32));
        row->addWidget(icon);
        auto *texts = new QVBoxLayout();
        // A negative size is shown as 0, because the conversion to unsigned would make it huge. An
        // absent side keeps its labels but leaves them empty.
        texts->addWidget(
            label(this, sizeId, present ? FormatSizeText(pf::u64(qMax<qint64>(0, size))) : QString()));
        texts->addWidget(label(this, dateId, present ? dateText(time) : QString()));
        row->addLayout(texts, 1);
        layout->addLayout(row);
    };
    side("1195", "1196", "1197", q.hasExisting, q.existingSize, q.existingTime);
    layout->addWidget(
        label(this, "1198", loadString(disk ? IDS_CONFIRM_DISK_WITH : IDS_CONFIRM_ARCHIVE_WITH)));
    side("1199", "1200", "1201", true, q.newSize, q.newTime);

    auto *buttons = new QHBoxLayout();
    QPushButton *no = nullptr;
    auto button = [&](int textId, int code) {
        auto *b = new QPushButton(loadString(textId), this);
        b->setObjectName(QString::number(code));
        // Keeps the focus from making another button the default one as the user tabs along; the
        // default is set once, at the end.
        b->setAutoDefault(false);
        buttons->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, code] { done(code); });
        return b;
    };
    button(IDS_BUTTON_YES, 1202);
    button(IDS_BUTTON_YES_ALL, 1203);
    button(IDS_BUTTON_NO_ALL, 1204);
    no = button(IDS_BUTTON_NO, 1205);
    button(IDS_BUTTON_CANCEL, 2);
    layout->addLayout(buttons);
    no->setDefault(true);
    no->setFocus();
}

void CDlg_ConfirmReplace::reject()
{
    // The base class would end with 0, a code that no button has; this way Escape and closing the
    // window read as Cancel.
    done(2);
}
