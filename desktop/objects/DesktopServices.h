#pragma once
// What headless desktop code reaches the user through: the message host and
// the progress window of the load or save under way. The Desktop Manager gets
// it from the program (the application object) at construction and hands it
// to each manager it makes; tests give their own. Neither answer is owned;
// both may be null (nothing is shown, failures are only logged).
//
// Threading: asked on the user-interface thread.

class CProgressSink;
class MessageHost;

class DesktopServices
{
public:
    virtual MessageHost *messageHost() const = 0;
    virtual CProgressSink *progressSink() const = 0;

protected:
    ~DesktopServices() = default;
};
