/*
 * Builds single items as one-item lists and reads them back from raw bytes. The builders hand over
 * only the data after cb, while the decoders take a pointer to cb itself, so data offset 0 is item
 * offset 2. The decoders test size and tag before they read any other field.
 */
#include "platform/shell/ItemIds.h"

#include <cstring>

namespace pf::shell {

namespace {
constexpr char kTag[] = "PF_01.00";
constexpr char kArchiveTag[] = "ZR_01.00";
constexpr u8 kRootMarker = 0x1F;
} // namespace

u8 rootSortByte(const Guid &clsid)
{
    if (clsid == CLSID_MyDocuments)
        return sortbyte::MyDocuments;
    if (clsid == CLSID_MyComputer)
        return sortbyte::MyComputer;
    if (clsid == CLSID_Network)
        return sortbyte::Network;
    if (clsid == CLSID_RecycleBin)
        return sortbyte::RecycleBin;
    if (clsid == CLSID_Internet)
        return sortbyte::Internet;
    if (clsid == CLSID_ControlPanel || clsid == CLSID_Printers)
        return sortbyte::InComputer;
    // Any class not listed above, CLSID_LinksRoot among them, gets 0x30.
    return sortbyte::LinksRoot;
}

IdList makeRootItem(const Guid &clsid, u8 sort)
{
    QByteArray d;
    d.reserve(18);
    d.append(char(kRootMarker));
    d.append(char(sort));
    d.append(reinterpret_cast<const char *>(clsid.data()), 16);
    return IdList::fromItemData(d);
}

IdList makeRootItem(const Guid &clsid)
{
    return makeRootItem(clsid, rootSortByte(clsid));
}

IdList makeFsItem(ItemKind kind, u8 flags, QByteArrayView nameBytes)
{
    char head[10];
    std::memcpy(head, kTag, 8);
    head[8] = char(kind);
    head[9] = char(flags);
    return IdList::fromItemData(QByteArrayView(head, 10), nameBytes);
}

IdList makeUrlItem(QByteArrayView urlUtf8)
{
    return makeFsItem(ItemKind::Url, 0, urlUtf8);
}

std::optional<Guid> rootItemClass(const u8 *item)
{
    // 20 is cb (2), marker, sort byte and the 16-byte class id, which puts the id at offset 4; the
    // sort byte is not checked.
    if (!item || itemSize(item) != 20 || item[2] != kRootMarker)
        return std::nullopt;
    return Guid::fromBytes(item + 4);
}

std::optional<FsItemData> fsItemData(const u8 *item)
{
    if (!item)
        return std::nullopt;
    const u16 cb = itemSize(item);
    // 12 is cb (2), tag (8), kind and flags, so cb 12 means an empty name and cb 15 a name of
    // three bytes.
    if (cb < 12 || std::memcmp(item + 2, kTag, 8) != 0)
        return std::nullopt;
    const u8 kind = item[10];
    if (kind < 1 || kind > 4)
        return std::nullopt;
    FsItemData d;
    d.kind = ItemKind(kind);
    d.flags = item[11];
    d.name = QByteArrayView(reinterpret_cast<const char *>(item + 12), cb - 12);
    return d;
}

bool isFolderKind(ItemKind k)
{
    return k == ItemKind::VolumeRoot || k == ItemKind::Folder;
}

bool isArchiveItem(const u8 *item)
{
    // The size is tested first, so that memcmp stays inside the item.
    return item && itemSize(item) >= 11 && std::memcmp(item + 2, kArchiveTag, 8) == 0;
}

} // namespace pf::shell
