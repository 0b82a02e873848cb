#pragma once
// CSF_Folder, the link folder: every ordinary node of the
// tree (types 0, 1, 2, 9, 10 and the feed-side 64, 65, 66, 74), and the base
// of the playback folder (CSF_Play). It answers its location, lists its
// children and hands out the UI objects of its items.

#include "links/core/SF_Node.h"

class CSF_Folder : public CSF_Node
{
public:
    explicit CSF_Folder(pf::u16 type = links::nodeLinkFolder);

    pf::HResult QueryInterface(const pf::Guid &iid, void **out) override;
    pf::HResult Initialize(const pf::u8 *absoluteList) override;
    pf::HResult EnumObjects(QWidget *owner, pf::u32 shcontf, pf::shell::IEnumIDList **out) override;
    pf::HResult CreateViewObject(QWidget *owner, const pf::Guid &iid, void **out) override;
    pf::HResult GetUIObjectOf(
        QWidget *owner, pf::u32 count, const pf::u8 *const *lists, const pf::Guid &iid, void **out) override;
    pf::HResult GetLocationText(char *buffer, pf::u32 *size) override;
    int RefreshOwnItemId(int flag, pf::u16 newType) override;
    // Drops (FolderDrops.cpp).
    pf::HResult DropShortcut(const LinkDrop &drop) override;
    pf::HResult DropFiles(const LinkDrop &drop) override;
    pf::HResult DropText(const LinkDrop &drop) override;
    pf::HResult DropHeadlines(const LinkDrop &drop) override;
};

// The location protocol of GetLocationText for a text.
pf::HResult CopyLocationText(const QByteArray &text, char *buffer, pf::u32 *size);
