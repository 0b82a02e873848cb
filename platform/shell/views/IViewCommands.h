#pragma once
// The commands of a folder view that its host sends as menu or toolbar ids
// (our extension, in-process only; QueryInterface on any of our views).

#include "platform/com/IUnknown.h"

namespace pf::ui {
class Menu;
}

namespace pf::shell {

namespace viewcmd {
constexpr u32 ICONS = 28713;
constexpr u32 SMALL_ICONS = 28714;
constexpr u32 LIST = 28715;
constexpr u32 DETAILS = 28716;
constexpr u32 NOTHING = 28720;
constexpr u32 THUMBNAILS = 28721;
constexpr u32 PROPERTIES = 28691;
constexpr u32 PASTE = 28698;
constexpr u32 UNDO = 28699;
constexpr u32 AUTO_ARRANGE = 28737;
constexpr u32 AUTO_ARRANGE_ALT = 28753;
constexpr u32 NEW_FOLDER = 29281;
// The selection's context-menu commands: FIRST_ITEM_VERB + offset.
constexpr u32 FIRST_ITEM_VERB = 0x7000;
constexpr u32 LAST_ITEM_VERB = 0x7FFF;
} // namespace viewcmd

// {6C0E4D61-3B7A-4F0E-9D52-1A7F5C9B2E01}
inline constexpr Guid IID_IViewCommands { 0x6C0E4D61, 0x3B7A, 0x4F0E, 0x9D, 0x52, 0x1A, 0x7F, 0x5C, 0x9B,
    0x2E, 0x01 };

class IViewCommands : public IUnknown
{
public:
    // S_OK when done, S_FALSE when the command is off now, E_INVALIDARG for
    // an id the view does not know.
    virtual HResult execCommand(u32 id) = 0;
    virtual bool isCommandEnabled(u32 id) = 0;
    // The current view mode's command, auto-arrange when on.
    virtual bool isCommandChecked(u32 id) = 0;

    // The browser's menu loop over the menus the view merged into its
    // shared menu: a loop starts or ends, and one of the view's pop-ups
    // (at its position in the shared menu) is about to show, so the view
    // brings its items up to date. A view that merges nothing ignores them.
    virtual void menuLoop(bool entered) { Q_UNUSED(entered); }
    virtual void initMenuPopup(pf::ui::Menu *menu, int position)
    {
        Q_UNUSED(menu);
        Q_UNUSED(position);
    }

    // The host starts a drag of its own over the view (true) or ends it.
    // A view that keeps such a drag inside itself answers kHostDragInside
    // at the start; the others 0.
    static constexpr u32 kHostDragInside = 0x20000001;
    virtual u32 hostDrag(bool starting)
    {
        Q_UNUSED(starting);
        return 0;
    }

protected:
    ~IViewCommands() = default;
};

} // namespace pf::shell
