#pragma once
// The pictures of the viewer's toolbar buttons: the desktop theme's icons
// where it has them, else pictures of our own, registered with the kit's
// images (22 by 20, with their disabled forms).

#include "platform/core/Types.h"

#include <QImage>

// The button picture of a command (never null for the toolbar's commands;
// null for others).
QImage ToolbarPicture(pf::u32 command);
// Puts the pictures of the toolbar's commands into the kit's images; the
// image index of each command, -1 for one without a picture.
void RegisterToolbarPictures();
int ToolbarPictureIndex(pf::u32 command);
