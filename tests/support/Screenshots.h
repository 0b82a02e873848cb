#pragma once
// Pictures of a window for a person to look at: with VR_SHOT_DIR set, the
// window as it draws itself goes to <dir>/<name>, and under a window manager
// (the xcb platform) the whole screen as well, to <name> with "-screen"
// before ".png" (ImageMagick's import). Without VR_SHOT_DIR nothing happens.

#include <QApplication>
#include <QProcess>
#include <QString>
#include <QWidget>

namespace vrtest {

inline void saveScreenshot(QWidget &window, const QString &name)
{
    const QByteArray shots = qgetenv("VR_SHOT_DIR");
    if (shots.isEmpty())
        return;
    QApplication::processEvents();
    const QString path = QString::fromLocal8Bit(shots) + QLatin1Char('/') + name;
    window.grab().save(path);
    if (qgetenv("QT_QPA_PLATFORM") == "xcb")
        QProcess::execute(QStringLiteral("import"),
            { QStringLiteral("-window"), QStringLiteral("root"),
                QString(path).replace(QLatin1String(".png"), QLatin1String("-screen.png")) });
}

} // namespace vrtest
