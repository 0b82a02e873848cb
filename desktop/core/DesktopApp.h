#pragma once
// The desktop program's application object: start-up, the main frame and the
// end of the program.

#include <memory>

class CZR_MainFrame;

class CDesktopApp
{
public:
    CDesktopApp();
    ~CDesktopApp();

    // The whole life of the program; returns its exit code.
    static int run(int argc, char **argv);

    CZR_MainFrame *mainFrame() const { return m_mainFrame.get(); }
    bool InitInstance();

private:
    std::unique_ptr<CZR_MainFrame> m_mainFrame;
};
