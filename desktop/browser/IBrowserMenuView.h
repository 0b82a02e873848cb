#pragma once
// What the engine's item menus ask of the panel view they work for: its own
// entries (ids 0x3021 to 0x3060) and decisions. The folder panel views
// implement it; the engine never owns one.

#include "desktop/browser/ShellItemTree.h"
#include "platform/core/Types.h"

#include <QByteArray>
#include <QString>

namespace pf::ui {
class Menu;
}

class IBrowserMenuView
{
public:
    virtual ~IBrowserMenuView() = default;
    virtual void AddOwnMenuItems(HTREEITEM item, pf::ui::Menu *menu, pf::u32 firstId, pf::u32 lastId) = 0;
    virtual bool IsViewRootItem(HTREEITEM item) = 0;
    // True for a named verb the view carries out itself ("Refresh", ...).
    virtual bool HandlesVerb(const QByteArray &verb) = 0;
    virtual bool RunOwnMenuItem(pf::u32 command, pf::u32 firstId, const QByteArray &verb) = 0;
    // The in-place rename of the entry (the view's command id 0x7000 + offset).
    virtual bool StartInPlaceRename(pf::u32 commandId) = 0;
    // True when the view opened the item itself.
    virtual bool ExploreInPlace() = 0;
    // The working folder for "open"; false when the view gives none.
    virtual bool GetOpenFolder(QString *folder) = 0;
    virtual void AfterDelete() = 0;
    virtual void MarkAsCut(HTREEITEM item) = 0;
    virtual bool GetOwnMenuHelpText(pf::u32 firstId, pf::u32 command, QString *text) = 0;
};
