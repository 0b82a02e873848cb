/*
 * Builds Qt's application object, then the main frame, and returns the event loop's result as the
 * exit code.
 */
#include "desktop/core/DesktopApp.h"

#include "desktop/core/ZR_MainFrame.h"

#include <QApplication>

CDesktopApp::CDesktopApp() = default;
// Defined here because unique_ptr's delete needs the complete CZR_MainFrame.
CDesktopApp::~CDesktopApp() = default;

bool CDesktopApp::InitInstance()
{
    m_mainFrame = std::make_unique<CZR_MainFrame>();
    m_mainFrame->show();
    return true;
}

int CDesktopApp::run(int argc, char **argv)
{
    QApplication qapp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velunor Desktop"));
    QApplication::setOrganizationName(QStringLiteral("Corvana"));
    CDesktopApp app;
    if (!app.InitInstance())
        return 1;
    const int rc = QApplication::exec();
    // The frame goes while qapp still exists.
    app.m_mainFrame.reset();
    return rc;
}
