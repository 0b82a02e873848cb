#pragma once
// The keyboard shortcuts of the main frame: accelerator entries (virtual-key
// flags, key, command) and the modified flag of the "ZR Hotkeys" stream.
// Here as the desktop core needs it (creating, replacing, rebuilding); the
// stored record and the frame's accelerator tables come with the toolbars
// subsystem, so Serialize stores nothing yet.
//
// Threading: the main thread only.

#include "platform/core/Types.h"

#include <span>
#include <vector>

class QWidget;

namespace pf {
class Archive;
}

// One accelerator entry as the frame's accelerator table holds it.
struct Accelerator
{
    enum Flag : pf::u8 { VirtKey = 0x01, Shift = 0x04, Control = 0x08, Alt = 0x10 };
    pf::u8 fVirt;
    pf::u16 key;
    pf::u16 cmd;
    friend bool operator==(const Accelerator &, const Accelerator &) = default;
};

class CHotkeyTable
{
public:
    bool Create(QWidget *mainFrame, const Accelerator *defaults, int count);
    // Replaces every shortcut and rebuilds the accelerator tables.
    void SetShortcuts(const Accelerator *items, int count);
    // Rebuilds the accelerator tables from the shortcuts just read.
    void ApplyShortcuts();
    void Serialize(pf::Archive &ar);

    const std::vector<Accelerator> &shortcuts() const { return m_shortcuts; }
    bool IsModified() const { return m_modified; }
    void SetModified(bool modified) { m_modified = modified; }

private:
    QWidget *m_mainFrame = nullptr;
    std::vector<Accelerator> m_shortcuts;
    bool m_modified = false;
};
