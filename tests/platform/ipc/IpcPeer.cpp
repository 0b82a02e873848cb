// Another process on the channel, driven by the tests:
//   ipc_peer start <dir> <wait ms> [arguments...]   a start of the program;
//       exits with 10 + the start decision
//   ipc_peer addurl <dir> <desktop|links> <kind> <address> <title> <page>
//       exits with the request result

#include "desktop/requests/DesktopRequests.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

using namespace pf::ipc;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3)
        return 2;
    const QString mode = args[1];
    InstanceManager manager(args[2], QString(kDesktopInstanceName), kDesktopBlockSize);
    if (mode == QLatin1String("start") && args.size() >= 4) {
        const QString commandLine = joinCommandLine(args.mid(4));
        const StartDecision d = checkSingleInstance(manager, commandLine, args[3].toInt());
        std::fflush(stdout);
        return 10 + int(d);
    }
    if (mode == QLatin1String("addurl") && args.size() == 8) {
        const AddUrlRequest request { args[5], args[6], args[7] };
        const RequestResult r = args[3] == QLatin1String("links")
            ? postAddUrlToLinks(manager, request, args[4].toInt())
            : postAddUrlToDesktop(manager, request);
        return int(r);
    }
    return 2;
}
