// VrAViewer: shows one archive in a window of its own.
#include "archive-viewer/ArchiveViewerApp.h"
#include "platform/ui/MenuPopup.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // Context menus show as the widget layer's menus.
    pf::ui::installMenuTracker();
    const QStringList args = QApplication::arguments();
    CArchiveViewerApp viewer;
    int code = 0;
    if (!viewer.InitInstance(args.value(1), &code))
        return code;
    return QApplication::exec();
}
