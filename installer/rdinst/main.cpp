// RDInst: the portable-edition installer, one wizard.
#include "installer/ui/InstallerApp.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Roamdesk Installation"));
    CInstallerApp installer;
    // The wizard runs modally inside this call, so no app.exec() follows and the result is
    // ignored.
    installer.InitInstance();
    return 0;
}
