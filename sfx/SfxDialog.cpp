#include "sfx/SfxDialog.h"

#include "platform/ui/strings/StringTable.h"

#include <QApplication>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>

CSfxDialog::CSfxDialog(QWidget *parent, const QString &caption)
    : QDialog(parent)
{
    setWindowTitle(caption);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
        | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setWindowIcon(style()->standardIcon(QStyle::SP_DriveHDIcon));
}

void CSfxDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (const QScreen *screen = this->screen()) {
        const QRect area = screen->geometry();
        move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    }
}

QString sfxText(int id)
{
    return pf::loadString(id);
}

QString sfxFormat(int id, const QString &a)
{
    return QString::asprintf(sfxText(id).toUtf8().constData(), a.toUtf8().constData());
}

QString sfxFormat(int id, int a, int b)
{
    return QString::asprintf(sfxText(id).toUtf8().constData(), a, b);
}

QString sfxFormat(int id, const QString &a, const QString &b)
{
    return QString::asprintf(
        sfxText(id).toUtf8().constData(), a.toUtf8().constData(), b.toUtf8().constData());
}
