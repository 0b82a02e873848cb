#include "desktop/toolbars/HotkeyTable.h"

bool CHotkeyTable::Create(QWidget *mainFrame, const Accelerator *defaults, int count)
{
    if (count < 0 || (count > 0 && !defaults))
        return false;
    m_mainFrame = mainFrame;
    SetShortcuts(defaults, count);
    return true;
}

void CHotkeyTable::SetShortcuts(const Accelerator *items, int count)
{
    m_shortcuts.assign(items, items + (count > 0 ? count : 0));
    m_modified = true;
    ApplyShortcuts();
}

// The frame's accelerator tables belong to the toolbars subsystem.
void CHotkeyTable::ApplyShortcuts() { }

void CHotkeyTable::Serialize(pf::Archive &) { }
