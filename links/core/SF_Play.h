#pragma once
// CSF_Play, the playback folder (node type 7): a link folder that keeps a
// recorded login for a web site, its start address (optionally followed by a
// script part) and the recorded block the recorder replays in its view.
// Children, item ids, menus and renaming are the link folder's.

#include "links/core/SF_Folder.h"

class CSF_Play final : public CSF_Folder
{
public:
    CSF_Play();

    // The start address: the location before its "javascript:" part.
    QString StartAddress() const;

    // Drops make new items in the folder, as on the root; a drop never
    // changes the folder's own link.
    pf::HResult DropShortcut(const LinkDrop &drop) override;
    pf::HResult DropFiles(const LinkDrop &drop) override;
    pf::HResult DropText(const LinkDrop &drop) override;
};
