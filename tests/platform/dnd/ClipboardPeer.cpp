// On a real X display: "copy FILE..." puts our file list (cut) on the
// clipboard and keeps it until stdin closes; "paste" prints the CF_HDROP
// names the clipboard gives, one a line.
#include "platform/com/ComPtr.h"
#include "platform/dnd/ClipboardFormats.h"
#include "platform/dnd/ForeignData.h"
#include "platform/dnd/ui/ClipboardAccess.h"
#include "platform/dnd/ui/DragDrop.h"

#include <QApplication>
#include <QClipboard>
#include <QSocketNotifier>
#include <QTimer>

#include <cstdio>
#include <unistd.h>

using namespace pf;
using namespace pf::dnd;

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.value(0) == QLatin1String("copy")) {
        auto *o = new DataObject;
        ComPtr<IDataObject> hold(o);
        o->setBlock(cf::HDROP, uriListFromFiles(args.mid(1)));
        o->setBlock(registerFormat(QStringLiteral("Preferred DropEffect")), QByteArray("\x02\0\0\0", 4));
        OleSetClipboard(o);
        std::printf("ready\n");
        std::fflush(stdout);
        QSocketNotifier in(STDIN_FILENO, QSocketNotifier::Read);
        QObject::connect(&in, &QSocketNotifier::activated, &app, [&] {
            char c;
            if (::read(STDIN_FILENO, &c, 1) <= 0)
                app.quit();
        });
        return app.exec();
    }
    if (args.value(0) == QLatin1String("paste")) {
        ClipboardAccess &clip = systemClipboard();
        if (!clip.open() || !clip.hasFormat(cf::HDROP))
            return 2;
        for (const QString &f : filesFromUriList(clip.data(cf::HDROP)))
            std::printf("%s\n", f.toUtf8().constData());
        clip.close();
        return 0;
    }
    return 1;
}
