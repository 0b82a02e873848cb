#pragma once
// Links files (".vrx" exports, ".vrt" data files) between installations: a
// node with its subtree written as a links data file of the export magic,
// its tree record and, when asked, the icons it uses; and such a file read
// back into a node beside its children.
//
// An export is written to a temporary file beside the target and renamed
// over it only when complete, so a cancelled or failed export leaves no
// file that validates. Feed passwords stay out of exports. An icon section
// read back is trusted only for keys of 32 hexadecimal digits and icons of
// at most 1 MB; anything else ends the section with its message and nothing
// is written outside the icon cache folder.
//
// Messages go through the host's prompts over the owner window. Threading:
// the tree's thread.

#include "platform/core/Types.h"

#include "platform/shell/IdList.h"

#include <QString>

#include <functional>
#include <vector>

class CSF_Node;
class ITreeProgress;
class QWidget;

namespace opmlfile {
inline constexpr pf::u32 withNode = 0x4; // the node itself as the outermost outline
inline constexpr pf::u32 feeds = 0x8; // RSS feeds with their feed address
inline constexpr pf::u32 links = 0x10; // links with their address
} // namespace opmlfile

namespace linksfile {
inline constexpr pf::u32 includeVirtualFolders = 0x1;
inline constexpr pf::u32 withIcons = 0x2;
inline constexpr pf::u32 iconSectionMarker = 0x00010000;
inline constexpr pf::u32 maxIconBytes = 1024 * 1024;
} // namespace linksfile

// 0 on success, 1 on a failure (told), 2 when the progress was cancelled.
int ExportNodeToLinksFile(
    CSF_Node *node, const QString &path, pf::u32 flags, ITreeProgress *progress, QWidget *owner);
// A file read into the node by its extension: ".vrx" and ".vrt" links
// files, ".opml" documents, ".ndf" link lists; 0 on success, 1 on any
// failure (told, an unknown extension with message 120).
int ImportFileIntoNode(CSF_Node *into, const QString &path, ITreeProgress *progress, QWidget *owner);
// 0 on success, 1 on any failure (told).
int ImportLinksFile(CSF_Node *into, const QString &path, ITreeProgress *progress, QWidget *owner);

// Where an export goes: the proposed file name, whether the box that
// includes the desktop shortcuts is offered, and the folder the dialog
// opens in (the asker leaves the folder the user last looked at there,
// whatever the answer); false when the user cancelled.
struct ExportFileRequest
{
    QString proposedName;
    bool offerVirtualFolders = false;
    QString folder;
};
// The folder the file dialogs of exports and imports last ended in, one for
// the whole library while it is loaded.
QString &LastExportFolder();

// The views' Export command: the single item (or, with several, the node
// itself) to a ".vrx" file the user names, behind the progress dialog. 0
// when exported, 1 on a failure, 2 when cancelled (or nothing to export).
int ExportItemsToFile(CSF_Node *node, const std::vector<pf::shell::IdList> &items, QWidget *owner);

// An RSS container's headlines as an RSS 2.0 file (without the library's
// own elements), in place of the file only when complete; 0 on success, 1
// on a failure (told).
int ExportRssContainer(CSF_Node *container, const QString &path, ITreeProgress *progress, QWidget *owner);
// The node's feeds and links as an OPML 1.0 document (declared UTF-8); 0 on
// success, 1 on a failure (told).
int ExportNodeToOpml(CSF_Node *node, const QString &path, pf::u32 flags, QWidget *owner);
// An OPML document's outlines as link folders and feeds below the node,
// decoded by the document's own declaration; 0 on success, 1 on a failure.
int ImportOpmlFile(CSF_Node *into, const QString &path, QWidget *owner);
