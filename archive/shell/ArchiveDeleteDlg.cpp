/*
 * Asks whether to delete items from an archive: an icon beside four text lines, with Yes and No
 * buttons below them. It deletes nothing itself; the answer is the dialog's result, accepted for
 * Yes and rejected for No.
 */
#include "archive/shell/ArchiveDeleteDlg.h"

#include "platform/ui/strings/StringTable.h"
#include "strings/VrArchive.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

using pf::loadString;

CArchiveDeleteDlg::CArchiveDeleteDlg(
    QWidget *parent, const QString &archivePath, const QString &itemText, int count, bool folder)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("134"));
    setWindowTitle(loadString(IDS_DELETE_DIALOG_TITLE));
    auto *layout = new QHBoxLayout(this);
    auto *icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
    layout->addWidget(icon, 0, Qt::AlignTop);
    auto *lines = new QVBoxLayout();
    // Adds one text line to the column. A null id leaves the label without an object name.
    auto line = [&](const char *id, const QString &text) {
        auto *l = new QLabel(text, this);
        if (id)
            l->setObjectName(QLatin1String(id));
        // Item and archive names may hold characters that look like markup; plain text shows them
        // as they are.
        l->setTextFormat(Qt::PlainText);
        lines->addWidget(l);
    };
    // Several items: an empty question line and the count in the name line.
    QString question = loadString(IDS_DELETE_FILE_QUESTION);
    QString item = itemText;
    if (count > 1) {
        item = loadString(IDS_DELETE_COUNT_QUESTION, { QString::number(count) });
        question.clear();
    }
    // Tested after the count, so it also replaces the question cleared above: three items with
    // folder set show the folder question and the count of 3, while three without it show an empty
    // line and the count.
    if (folder)
        question = loadString(IDS_DELETE_FOLDER_QUESTION);
    line("1043", question);
    line("1042", item);
    line(nullptr, loadString(IDS_DELETE_FROM_ARCHIVE));
    line("1006", archivePath);
    auto *buttons = new QHBoxLayout();
    auto *yes = new QPushButton(loadString(IDS_BUTTON_YES), this);
    yes->setObjectName(QStringLiteral("1"));
    // Enter answers Yes, as this is the default button.
    yes->setDefault(true);
    auto *no = new QPushButton(loadString(IDS_BUTTON_NO), this);
    no->setObjectName(QStringLiteral("2"));
    connect(yes, &QPushButton::clicked, this, &QDialog::accept);
    connect(no, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addStretch();
    buttons->addWidget(yes);
    buttons->addWidget(no);
    lines->addLayout(buttons);
    layout->addLayout(lines, 1);
}
