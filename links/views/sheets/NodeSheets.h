#pragma once
// Puts the node sheets behind the folders' hooks (new items, properties,
// the root's sheet, the add sheet). The library calls it once at start on
// the main thread.

void InstallNodeSheets();
