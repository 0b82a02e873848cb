#pragma once
// What headless desktop code reaches the user through: the prompts and the
// progress window of the load or save under way. The Desktop Manager gets it
// from the program (the application object) at construction and hands it to
// each manager it makes; tests give their own. Nothing is owned; the
// progress sink may be null.
//
// Threading: asked on the user-interface thread.

#include <memory>

class CDesktopFileStorage;
class CProgressSink;

namespace pf {
class IUserPrompts;
namespace net {
class NetworkConnections;
}
namespace shell {
class IVerbHandler;
}
} // namespace pf

class DesktopServices
{
public:
    virtual pf::IUserPrompts &prompts() const = 0;
    virtual CProgressSink *progressSink() const = 0;
    // The container of the desktop file in use (not owned; a holder takes a
    // reference), null while none is open.
    virtual CDesktopFileStorage *desktopContainer() const { return nullptr; }
    // The program runs portable (-m, or from a removable or CD-ROM volume).
    virtual bool isPortableMode() const { return false; }
    // The client of the system's network connections (the dial-up entries);
    // none without one (tests, a manager made alone).
    virtual std::shared_ptr<pf::net::NetworkConnections> networkConnections() const { return nullptr; }
    // What the verbs of the folders' menus do (open, properties, the
    // clipboard's); none without one (tests, a manager made alone), and the
    // folders' menus then fail those verbs.
    virtual pf::shell::IVerbHandler *verbHandler() const { return nullptr; }

protected:
    ~DesktopServices() = default;
};
