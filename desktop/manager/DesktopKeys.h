#pragma once
// The Desktop Manager's keyboard: the shortcut table of the desktop and its
// translation of keys into commands, focus cycling between the panes, the
// Panel Extended Menu switch and the text of the web view last clicked.

#include "desktop/toolbars/HotkeyTable.h"
#include <QString>

class QKeyEvent;
class CZRO_DesktopManager;

class CDesktopKeys
{
public:
    explicit CDesktopKeys(CZRO_DesktopManager &owner)
        : m_dm(owner)
    {
    }
    CDesktopKeys(const CDesktopKeys &) = delete;
    CDesktopKeys &operator=(const CDesktopKeys &) = delete;

    // The 27 default keyboard shortcuts.
    static constexpr int defaultShortcutCount = 27;
    static const pf::ui::Accelerator *defaultShortcuts();

    const QString &rememberedWebViewText() const { return m_webViewText; }
    // ---- keys (DesktopKeys.cpp)
    // The keyboard shortcut table's translation of a key; true when a
    // command ran.
    bool TranslateShortcut(QKeyEvent *event);
    // "Panel Extended Menu" as the panels consult it (-1: not read yet).
    int extendedMenuSetting() const;
    // Ctrl+Shift+Alt+Menu: the stored value turns to 1 when it was 0 or
    // less, else to 0; the new value.
    int ToggleExtendedMenu();
    // The program's own registry key is the portable one while it runs portable.
    bool usesPortableKeys() const;
    CHotkeyTable &hotkeys() { return m_hotkeys; }
    // Takes a combination from the command that holds it: state commands go
    // to the State Manager, user commands keep theirs (false), others lose it.
    bool ReleaseKeyBinding(pf::u8 fVirt, pf::u16 key, pf::u16 cmd);

private:
    friend class CZRO_DesktopManager;
    CZRO_DesktopManager &m_dm;
    CHotkeyTable m_hotkeys;
    QString m_webViewText;
    // ---- the commands' state
    bool cycleFocus(bool backwards);
    mutable int m_extendedMenu = -1;
};
