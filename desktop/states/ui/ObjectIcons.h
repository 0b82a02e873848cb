#pragma once
// An object's small icon drawn from the desktop's icon store, for the
// states' lists and dialogs.
//
// Threading: the UI thread.

#include <QIcon>

class CZRO_BaseObject;

// The 16 x 16 icon of the object's icon GUID; none without an object or store.
QIcon SmallObjectIcon(const CZRO_BaseObject *object);
