#pragma once
// The Toolbar Manager: toolbars, menus and user tools of the main frame. Here
// as the desktop core needs it (attaching, the toolbar rebuild steps, the
// user-tools flag and record, bitmap use counts); the bars and both stored
// records come with the toolbars subsystem, so Serialize and
// SerializeUserTools store nothing yet.
//
// Threading: the main thread only.

#include "desktop/objects/ManagerObject.h"

class CProgressSink;

class CZRO_ToolbarManager : public CManagerObject
{
public:
    explicit CZRO_ToolbarManager(const DesktopServices *services = nullptr);

    void Serialize(pf::Archive &ar) override;
    void Clear(CProgressSink *progress);

    // Takes the toolbars off the frame; the sink is not used.
    void RemoveToolbars(CProgressSink *progress);
    // Makes the toolbars anew from the manager's state.
    void CreateToolbars();
    // Writes or reads the user tools and clears the user-tools flag.
    void SerializeUserTools(pf::Archive &ar);
    bool IsUserToolsModified() const { return m_userToolsModified; }
    void SetUserToolsModified(bool modified) { m_userToolsModified = modified; }
    bool IsCustomizing() const { return m_customizing; }
    // Toolbar buttons that show the bitmap.
    int CountBitmapUsers(const CGuid &bitmap, int value1, int value2) const;

private:
    bool m_userToolsModified = true;
    bool m_customizing = false;
};
