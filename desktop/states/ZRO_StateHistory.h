#pragma once
// The state history: the desktop's back and forward list of recorded events,
// with its recording switches. Here as the desktop core needs it (attaching,
// clearing, the switches and the size); the entries come with the states
// subsystem. A member of the Desktop Manager, not one of its children.
//
// Threading: the main thread only.

#include "desktop/objects/ZRO_BaseObject.h"

#include <array>

class CZRO_StateHistory : public CZRO_BaseObject
{
public:
    CZRO_StateHistory();
    ~CZRO_StateHistory() override;

    bool Attach(CZRO_BaseObject *desktopManager);
    // Clears the entries; 1.
    int Clear(int flag);
    void SetSize(int entries) { m_size = entries; }
    int size() const { return m_size; }

    std::array<pf::i32, 26> recordSwitches {};
    // Each two 16-bit on/off values.
    std::array<pf::u32, 5> pairedSwitches {};

private:
    CZRO_BaseObject *m_desktopManager = nullptr;
    int m_size = 50;
};
