#include "desktop/ProgramServices.h"
#include "desktop/app/DesktopApp.h"
#include "desktop/app/DesktopManagerDocument.h"

#include <QCoreApplication>

int main(int argc, char **argv)
{
    // The web engine's views need it before the application object exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    pf::shell::IVerbHandler &verbs = installProgramServices();
    DesktopAppEnvironment environment;
    environment.verbs = &verbs;
    environment.documentFactory = CDesktopManagerDocument::programFactory();
    return CDesktopApp::run(argc, argv, std::move(environment));
}
