#pragma once
// What headless desktop code reaches the user through: the message host and
// the progress window of the load or save under way. The Desktop Manager gets
// it from the program (the application object) at construction and hands it
// to each manager it makes; tests give their own. Neither answer is owned;
// both may be null (nothing is shown, failures are only logged).
//
// Threading: asked on the user-interface thread.

class CDesktopFileStorage;
class CProgressSink;
class MessageHost;

class DesktopServices
{
public:
    virtual MessageHost *messageHost() const = 0;
    virtual CProgressSink *progressSink() const = 0;
    // The container of the desktop file in use (not owned; a holder takes a
    // reference), null while none is open.
    virtual CDesktopFileStorage *desktopContainer() const { return nullptr; }

protected:
    ~DesktopServices() = default;
};
