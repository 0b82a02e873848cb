#include "desktop/core/DesktopApp.h"
#include "desktop/core/DesktopOpenManager.h"

int main(int argc, char **argv)
{
    CDesktopManagerDocument::installAsProgramDocument();
    return CDesktopApp::run(argc, argv);
}
