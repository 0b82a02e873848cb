#pragma once
// The desktop's stores as the widget kit's look: bitmap uses and pictures
// from the bitmap store (the import file's while one is read), icons from
// the object icon store of desktop objects. Installed once a desktop's
// stores come into use (a current bitmap store, a Desktop Manager).

// Installs the stores' look for the controls (again is harmless).
void InstallStoreControlLook();
