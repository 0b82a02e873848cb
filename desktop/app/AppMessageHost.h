#pragma once
// The program's message host: the boxes the headless desktop code asks for
// (a manager that cannot be made, damaged cabinets, the cancel question of a
// load or save) shown over the splash, the progress window or the main
// window, as the application's own messages are. Tests answer them through
// pf::ui's responder.

#include "desktop/file/MessageHost.h"

class CDesktopApp;

class CAppMessageHost : public MessageHost
{
public:
    // Installs itself as MessageHost::application() for its life (the
    // previous host comes back after it).
    explicit CAppMessageHost(CDesktopApp &app);
    ~CAppMessageHost() override;
    CAppMessageHost(const CAppMessageHost &) = delete;
    CAppMessageHost &operator=(const CAppMessageHost &) = delete;

    void showError(const QString &text, const QString &caption) override;
    bool askYesNo(const QString &text, const QString &caption) override;

private:
    CDesktopApp &m_app;
    MessageHost *m_previous = nullptr;
};
