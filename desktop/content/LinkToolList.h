#pragma once
// The link tools: user tools bound to a range of command ids (32868 to 32995
// for the Desktop Manager). Here as the desktop core needs it (the range,
// attaching, the changed flag); the tools themselves come with the content
// subsystem.

class CZRO_BaseObject;

class CLinkToolList
{
public:
    CLinkToolList(int firstCommand, int lastCommand)
        : m_firstCommand(firstCommand)
        , m_lastCommand(lastCommand)
    {
    }
    bool Attach(CZRO_BaseObject *desktopManager)
    {
        m_desktopManager = desktopManager;
        return true;
    }
    bool IsChanged() const { return m_changed; }
    void SetChanged(bool changed) { m_changed = changed; }
    int firstCommand() const { return m_firstCommand; }
    int lastCommand() const { return m_lastCommand; }

private:
    int m_firstCommand;
    int m_lastCommand;
    CZRO_BaseObject *m_desktopManager = nullptr;
    bool m_changed = false;
};
