// VrAViewer: shows one archive in a window of its own.
#include "archive-viewer/ArchiveViewerApp.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    CArchiveViewerApp viewer;
    int code = 0;
    if (!viewer.InitInstance(args.value(1), &code))
        return code;
    return QApplication::exec();
}
