#pragma once
// New sections made from the panel: from a shell item or from a text link
// (a web address, with its title and script text), inserted into a drawer
// of the panel's cabinet at a position (0 the start, negative the end, n
// after the section at n - 1). With the dialog flag the object manager's
// window opens on the new section ("New Section"); cancelling it removes
// the section again and leaves the drawer's modified flag as it was.
// Threading: the main thread only.

#include "platform/core/Types.h"

#include <QString>

class CZR_Panel;
class CZRO_Section;

// Drawer -1 is the current drawer. Null when nothing was made (a full
// drawer has told the user; a file inside an archive is refused with its
// message).
CZRO_Section *AddSectionFromItem(CZR_Panel *panel, int drawer, int position, const pf::u8 *item, bool dialog);
CZRO_Section *AddSectionFromUrl(CZR_Panel *panel, int drawer, int position, const QString &address,
    const QString &title, const QString &script, int extra, bool dialog);
