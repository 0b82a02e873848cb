#pragma once
// The links tree in the desktop file: the host stream "VR Data" (the header
// record and the root's tree record through the desktop coder, no sum),
// loaded once after the host attached and written when the host asks, and
// the host told of every change. The tree and flags are the current
// module's (LinkModule).
//
// Errors: messages through the module's prompts ("Velunor Bookmark Error");
// results 1 (true) or 0. A host stream that cannot be read, or of another
// version, leaves the tree empty and the stream as it is: the next save is
// refused until a load succeeds or a host attaches again.

#include "platform/com/ComPtr.h"

#include <QString>

namespace pf {
class Archive;
}
class IHostBrowser;
class ILinkLibraryHost;
class ITreeProgress;
class QWidget;

// The desktop's link-library service of the host browser (none without).
pf::ComPtr<ILinkLibraryHost> GetLinkLibraryHost(IHostBrowser *host);
bool LoadTreeFromHostStorage(IHostBrowser *host);
bool SaveTreeToHostStorage(ILinkLibraryHost *storageHost, IHostBrowser *host);
bool RequestHostSave(IHostBrowser *host);
bool EnsureTreeLoaded();
// Without the dialog the load of the attached host's stream.
bool LoadTreeWithProgress(int reserved1, bool withDialog, QWidget *parentWindow, int reserved2);
// A version-1 body (a list of flat records) into the tree.
bool ConvertFlatRecordStream(pf::Archive &ar, ITreeProgress *progress);
// Deletes the icon files no node uses and rebuilds the host's icon storage.
void PurgeUnusedIcons(QWidget *ownerWindow);
