#pragma once
// Two shell item helpers of the file browser and the search pane: the
// target of a shortcut file and the one item a shell view has selected.
// Shortcuts here are symbolic links and ".desktop" links ("Type=Link");
// ".lnk" files are plain files on this system.
//
// Threading: the UI thread (the shell's folders are).

#include "platform/com/ComPtr.h"
#include "platform/shell/IShellFolder.h"
#include "platform/shell/IdList.h"

#include <QString>

class QWidget;
namespace pf::shell {
class IShellView;
}

// What ResolveShortcutFile found; the first five fields are cleared by each
// call, the path limit is the caller's.
struct ShortcutTarget
{
    static constexpr pf::u32 attributesValid = 2;
    static constexpr pf::u32 pathValid = 4;
    pf::u32 valid = 0;
    // With keepItems: the target's parent folder, its list relative to the
    // parent and its absolute list.
    pf::ComPtr<pf::shell::IShellFolder> parentFolder;
    pf::shell::IdList childItem;
    pf::shell::IdList targetItem;
    pf::u32 attributes = 0;
    // With wantPath: the target's path, empty when it has none or it would
    // not fit in pathLimit characters.
    QString path;
    int pathLimit = 260;
};

namespace shortcutflag {
constexpr pf::u32 keepItems = 1;
constexpr pf::u32 wantAttributes = 2;
constexpr pf::u32 wantPath = 4;
} // namespace shortcutflag

// The shortcut `item` of `folder` resolved without asking the user; true
// when what the flags ask for was found. A shortcut whose target is gone
// fails at once.
bool ResolveShortcutFile(QWidget *owner, pf::shell::IShellFolder *folder, const pf::u8 *item,
    ShortcutTarget *target, pf::u32 flags);

// The first selected item of the view: its parent's list, its list relative
// to the parent and its absolute list (each output optional); false, with
// every output null, for no view or no selection.
bool GetViewSelectionIdLists(pf::shell::IShellView *view, pf::shell::IdList *parent, pf::shell::IdList *item,
    pf::shell::IdList *absolute);
