#pragma once
// The icon helpers the program names icons with: a path's icon, the image
// list indexes of an item, and the index of an icon that one of our modules
// registered (the archive library's icons, the program's own). They sit on
// the process-wide image lists of FileIcons, whose small and large lists
// share their indexes. UI thread only (QtGui).

#include "platform/shell/gui/FileIcons.h"

#include <QIcon>
#include <QString>

// The icon of a file or folder path, at 16 pixels when small is set, else
// at 32; a null icon when the path does not exist.
QIcon GetFileIcon(const QString &path, bool small);

// The image list indexes of an absolute list's icon and of its open icon
// (both -1 when they cannot be had); the image lists, or null when the first
// look-up failed. `large` chooses the 32-pixel list; the indexes are the same.
pf::shell::FileIcons *GetPidlSysIconIndexes(const pf::u8 *absoluteList, int *normal, int *open, bool large);

// The image list index of icon `iconIndex` of a module file of ours
// ("/…/libVrArchive.so", "VrArchive.dll", the program's path): the icon the
// module registered under its name (FileIcons::registerModuleIcon), -1 when
// it registered none. On a system of neither family the answer is -1 for
// flags 0, else 0.
int GetCachedImageIndex(const QString &filePath, int iconIndex, pf::u32 flags);
// The module name an icon is registered under for a module file: the file
// name without folder, "lib" prefix and ".so", ".dll" or ".exe" suffix.
QString moduleNameOfFile(const QString &filePath);
