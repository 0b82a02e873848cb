#include "desktop/app/DesktopApp.h"
#include "desktop/app/DesktopManagerDocument.h"

int main(int argc, char **argv)
{
    CDesktopManagerDocument::installAsProgramDocument();
    return CDesktopApp::run(argc, argv);
}
