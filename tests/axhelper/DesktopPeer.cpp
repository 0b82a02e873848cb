// A stand-in for the desktop's end of its channel, in a process of its own
// (the instance is always another process): registers on the folder given,
// prints "ready", then one line per message received, its name, wParam and
// block text (hex), until its input closes.
#include "desktop/requests/DesktopRequests.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTextStream>

#include <unistd.h>

using namespace pf::ipc;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2)
        return 2;
    InstanceManager manager(
        QString::fromLocal8Bit(argv[1]), QString(kDesktopInstanceName), kDesktopBlockSize);
    if (!manager.registerInstance())
        return 3;
    QTextStream out(stdout);
    QObject::connect(
        &manager, &InstanceManager::messageReceived, [&](const QString &name, qint64 wParam, qint64) {
            out << name << ' ' << wParam << ' ' << manager.block().takeText().toUtf8().toHex() << Qt::endl;
        });
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char c;
        if (::read(STDIN_FILENO, &c, 1) <= 0)
            app.quit();
    });
    out << "ready" << Qt::endl;
    return app.exec();
}
