#pragma once
// The clean-up of the web browser's history and cache at exit. Here as the
// desktop core needs it (initialising, the changed flag); the clean-up itself
// and its record come with the states subsystem.

class CInternetCleanup
{
public:
    // 0 on success, else failure bits.
    int Init() { return 0; }
    bool IsChanged() const { return m_changed; }
    void SetChanged(bool changed) { m_changed = changed; }

private:
    bool m_changed = false;
};
