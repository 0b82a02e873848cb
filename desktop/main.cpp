#include "desktop/core/DesktopApp.h"

int main(int argc, char **argv)
{
    return CDesktopApp::run(argc, argv);
}
