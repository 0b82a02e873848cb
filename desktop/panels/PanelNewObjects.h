#pragma once
// New sections made from the panel: from a shell item or from a text link
// (a web address, with its title and script text), inserted into a drawer
// of the panel's cabinet at a position (0 the start, negative the end, n
// after the section at n - 1). With the dialog flag the object manager's
// window opens on the new section ("New Section"); cancelling it removes
// the section again and leaves the drawer's modified flag as it was.
// New drawers and cabinets always open that window ("New Drawer", "New
// Cabinet"), with the same undoing on Cancel.
// Threading: the main thread only.

#include "desktop/objects/ChildPosition.h"
#include "desktop/text/Guid.h"
#include "platform/core/Types.h"

#include <QString>

#include <functional>

class CZR_Panel;
namespace pf::dnd {
class IDataObject;
}
class CZRO_Cabinet;
class CZRO_Drawer;
class CZRO_Section;

// Drawer -1 is the current drawer. Null when nothing was made (a full
// drawer has told the user; a file inside an archive is refused with its
// message).
CZRO_Section *AddSectionFromItem(CZR_Panel *panel, int drawer, int position, const pf::u8 *item, bool dialog);
CZRO_Section *AddSectionFromUrl(CZR_Panel *panel, int drawer, int position, const QString &address,
    const QString &title, const QString &script, int extra, bool dialog, const CGuid &login = CGuid());

// What happens after a new object was confirmed (the Desktop Manager's
// options): the panel switches to a new section, a new drawer, a new
// cabinet.
struct NewObjectOptions
{
    bool selectNewSection = true;
    bool selectNewDrawer = true;
    bool showNewCabinet = true;
};
NewObjectOptions &newObjectOptions();

// A new drawer in the panel's cabinet at the position (INSERT_FIRST,
// INSERT_LAST or after a drawer); null when the cabinet is full or the user
// cancelled.
CZRO_Drawer *NewDrawer(CZR_Panel *panel, ChildPosition position);
// A new cabinet at the end of the Duzeved Oruzoza; null when it is full or
// the user cancelled.
CZRO_Cabinet *NewCabinet(CZR_Panel *panel);

// How a panel's tab controls take a data object dropped as a new section
// (where no tab is under the pointer: the current drawer); the tab
// controls install it and remove it (empty) when they go.
using SectionDropper = std::function<void(pf::dnd::IDataObject *data, pf::u32 keys)>;
void setSectionDropper(CZR_Panel *panel, SectionDropper dropper);
const SectionDropper *sectionDropper(CZR_Panel *panel);
