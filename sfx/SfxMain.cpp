// The self-extractor program: the ZIP archive that follows this program's
// own bytes in its file is extracted through one dialog. The command line is
// not used.

#include "platform/ui/ModalResponder.h"
#include "sfx/SfxMainDlg.h"

#include <QApplication>
#include <QFileInfo>

#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    // Without a display Qt would abort; say why instead.
    const char *platform = std::getenv("QT_QPA_PLATFORM");
    const char *x11 = std::getenv("DISPLAY");
    const char *wayland = std::getenv("WAYLAND_DISPLAY");
    if ((!platform || !*platform) && (!x11 || !*x11) && (!wayland || !*wayland)) {
        std::fputs("ZipSelfExtractor: no display to show the extraction window on "
                   "(DISPLAY and WAYLAND_DISPLAY are not set).\n",
            stderr);
        return 2;
    }
    QApplication app(argc, argv);
    // The program file itself, by its real name: the volumes of a spanned
    // set are looked for beside it.
    const QString own = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    CSfxMainDlg dialog(own);
    if (!dialog.Initialise())
        return 1;
    pf::ui::execModal(&dialog);
    return 0;
}
