#pragma once
// The editors of the content objects in the Desktop Management window: the
// keys on their tree nodes and their context menus (the Duzeved Oruzoza,
// cabinets, drawers, sections), with Move/Copy through its dialog. A key
// that is handled but cannot act beeps (pf::ui::messageBeep).

#include "desktop/content/ui/ObjectEditor.h"

#include <memory>

// Null for an object that is not content.
std::unique_ptr<CObjectEditor> contentEditorFor(CZR_ObjectManagerWindow *window, CZRO_BaseObject *object);

// Runs the Move/Copy dialog for a drawer or section and does what it chose;
// the Copy flags as the caller gives them. True when something happened.
bool runMoveCopy(CZR_ObjectManagerWindow *window, CZRO_BaseObject *object, unsigned copyFlags);

// The new-object dialogs mark an object while it is being created: its
// Location row then shows the New Position page and Copy is refused.
void setBeingCreated(const CZRO_BaseObject *object, bool creating);
bool isBeingCreated(const CZRO_BaseObject *object);
