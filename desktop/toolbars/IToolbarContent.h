#pragma once
// What the Desktop Manager and the panels hand the Toolbar Manager: the
// cabinets, drawers and sections of the object bars, the desktop states,
// the fillers of generated menus, command updates and link drops.

#include "desktop/text/Guid.h"
#include "platform/core/Types.h"

#include <QPoint>
#include <QString>

#include <vector>

namespace pf::ui {
class Menu;
}

class IToolbarContent
{
public:
    struct Object
    {
        QString name;
        CGuid icon;
    };
    struct State
    {
        unsigned command = 0;
        QString name;
        QString comment;
        CGuid icon;
    };
    virtual ~IToolbarContent() = default;
    virtual std::vector<Object> cabinets() const = 0;
    // The drawers of a cabinet (-1: the active panel's current cabinet).
    virtual std::vector<Object> drawers(int cabinet) const = 0;
    virtual std::vector<Object> sections(int cabinet, int drawer) const = 0;
    // Fills a pop-up at its placeholder; false when it had nothing to do.
    virtual bool fillPopup(pf::ui::Menu *popup, unsigned placeholder) = 0;
    // The Desktop Manager's update of commands from 0x8000 on: enabled,
    // checked; false when it has no answer.
    virtual bool updateCommand(unsigned id, bool *enabled, bool *checked) = 0;
    // Whether the Desktop Management window is open (no lists generated).
    virtual bool isObjectManagerOpen() const { return false; }
    // Whether the active panel's current view shows a web page.
    virtual bool activeViewIsWebPage() const { return false; }
    // The kind of the active panel's current view (0xD000 a preview,
    // 0x9000 a file browser), 0 without an active panel.
    virtual int activePanelViewKind() const { return 0; }
    // The view mode of the active panel's list (1 large icons .. 4 details),
    // 0 when it has none.
    virtual int activePanelViewMode() const { return 0; }
    // Whether the active panel's list shows a links-library view.
    virtual bool activePanelShowsLinksView() const { return false; }
    // Whether the active panel's file browser has a shell view ready to
    // give its menu items.
    virtual bool shellViewItemsAvailable() const { return false; }
    // The shell's context menu of the active panel's selection, its command
    // ids within first..last, into the pop-up; false when there is none.
    // The content keeps what it needs to run a command until the release.
    virtual bool buildSelectionMenu(pf::ui::Menu *popup, unsigned first, unsigned last)
    {
        Q_UNUSED(popup);
        Q_UNUSED(first);
        Q_UNUSED(last);
        return false;
    }
    virtual bool invokeSelectionCommand(unsigned id)
    {
        Q_UNUSED(id);
        return false;
    }
    virtual void releaseSelectionMenu() { }
    // A sub-menu of the selection's menu about to open, at `position` in
    // its parent: the shell fills it when its menu can (IContextMenu2);
    // without that form it opens as it is.
    virtual void initSelectionSubMenu(pf::ui::Menu *menu, int position)
    {
        Q_UNUSED(menu);
        Q_UNUSED(position);
    }
    // The tooltip of the cabinet, drawer or section a bar command names
    // (cabinets of the desktop, drawers and sections of the active panel's
    // cabinet); empty when the command names none.
    virtual QString objectTooltip(unsigned command) const { return {}; }
    // The icon of the section the active panel's cabinet maps to the
    // command; null when there is none.
    virtual CGuid sectionIcon(unsigned command) const { return {}; }
    // The desktop states in the State Manager's order.
    virtual std::vector<State> states() const { return {}; }
    // A bar was shown or hidden (the desktop states follow it).
    virtual void barVisibilityChanged(int barId, bool visible) { }
    // A link dropped on the Section Bar: the active panel inserts it at the
    // position (the third text is a dropped script address, else empty).
    virtual bool insertLink(
        int position, const QString &address, const QString &title, const QString &script, bool copy)
        = 0;
    // A shell item (its full item-identifier list) dropped on the Section
    // Bar: the active panel inserts it at the position.
    virtual bool insertItem(int position, const pf::u8 *item, bool copy) { return false; }
    // Whether a section made from a drop opens its dialog (without: only
    // with Shift held).
    virtual bool sectionDialogOnDrop() const { return true; }
    // The address of the page a drag began on (a dropped script link's
    // address); empty when none.
    virtual QString dragPageAddress() const { return {}; }

    // ---- what user commands ask of the Desktop Manager (no answer: false)
    // A folder opened in the desktop (the active panel browses to it).
    virtual bool openFolder(const QString &path) { return false; }
    // The active panel's context menu of a cabinet (kind 1), drawer (2) or
    // section (4), index -1 for none, at the screen point; false when no
    // menu opened.
    virtual bool showObjectMenu(int kind, int index, QPoint globalPos) { return false; }
    // A file offered to the active panel by the open-files policy.
    virtual bool openFileInPanel(const QString &path) { return false; }
    // A web link with its parameters (the Desktop Manager's OpenLinkText).
    virtual bool openLinkText(const QString &link, const QString &parameters) { return false; }
    // Whether a file is a program (1), a document (0), or no answer (-1).
    virtual int isProgram(const QString &path) const { return -1; }
    // Every shortcut of a command goes from the shortcut table at once.
    virtual void removeShortcuts(unsigned command) { }
    // A pop-up offered to both panels before the bars fill it; true when a
    // panel filled it.
    virtual bool offerPopupToPanels(pf::ui::Menu *popup) { return false; }
    // The desktop-file autosave check after a change (the application's).
    virtual void saveIfModified() { }
};
