#pragma once
// The progress window of a load, save or close: made over the splash while
// the program starts, over the main window afterwards, and by nobody before
// the desktop was shown unless the start asks for it. The one who made it
// ends it. The application owns one; the session reaches it as its
// IDesktopProgressHost. User-interface thread only.

#include "desktop/app/DesktopSession.h"

#include <functional>

class CDlgProgress;
class QWidget;

class CDesktopProgressMonitor final : public IDesktopProgressHost
{
public:
    struct Links
    {
        std::function<QWidget *()> frame;
        // True while a window of its own may come up (the desktop is shown
        // or the start runs).
        std::function<bool()> mayShowWindow;
    };
    explicit CDesktopProgressMonitor(Links links);
    ~CDesktopProgressMonitor();

    CDlgProgress *dialog() const { return m_dialog; }

    // IDesktopProgressHost
    bool createMonitor(int captionId, bool *created) override;
    void destroyMonitor(bool created) override;
    bool hasMonitor() const override { return m_dialog != nullptr; }
    void setOperation(const QString &text) override;
    // The window stays up after the main window has gone (closing the
    // program), until destroyMonitor(true).
    void outliveFrame();

private:
    Links m_links;
    // Cleared by the window itself when it goes.
    CDlgProgress *m_dialog = nullptr;
};
