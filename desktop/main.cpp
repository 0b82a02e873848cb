#include "desktop/app/DesktopApp.h"
#include "desktop/app/DesktopManagerDocument.h"

int main(int argc, char **argv)
{
    DesktopAppEnvironment environment;
    environment.documentFactory = CDesktopManagerDocument::programFactory();
    return CDesktopApp::run(argc, argv, std::move(environment));
}
