#pragma once
// The items this platform writes into lists (a stored format: lists live in
// desktop files), after each item's u16 cb:
//   root item       0x1F, sort byte, 16-byte CLSID (cb 20)
//   file-system     "PF_01.00", u8 kind (1 volume root, 2 folder, 3 file),
//                   u8 flags (1 symlink, 2 dot name), the name's bytes as on
//                   disk, no terminator (cb 12 + n)
//   URL             "PF_01.00", kind 4, flags 0, the URL's UTF-8 bytes
// No size or time goes into an item, so two parses of one path give equal
// bytes. Archive items ("ZR_01.00") and links nodes belong to their
// libraries; anything else is a foreign item: opaque, bound to nothing.

#include "platform/core/Guid.h"
#include "platform/shell/IdList.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace pf::shell {

enum class ItemKind : u8 { None = 0, VolumeRoot = 1, Folder = 2, File = 3, Url = 4 };
enum ItemFlag : u8 { SymlinkFlag = 1, DotNameFlag = 2 };

// Root items and their sort bytes.
inline constexpr Guid CLSID_MyDocuments { 0x450D8FBA, 0xAD25, 0x11D0, 0x98, 0xA8, 0x08, 0x00, 0x36, 0x1B,
    0x11, 0x03 };
inline constexpr Guid CLSID_MyComputer { 0x20D04FE0, 0x3AEA, 0x1069, 0xA2, 0xD8, 0x08, 0x00, 0x2B, 0x30, 0x30,
    0x9D };
inline constexpr Guid CLSID_LinksRoot { 0xD6BD9E90, 0xF7F8, 0x11D2, 0x9F, 0xA5, 0x00, 0x80, 0xC6, 0xFF, 0x39,
    0x28 };
inline constexpr Guid CLSID_Network { 0x208D2C60, 0x3AEA, 0x1069, 0xA2, 0xD7, 0x08, 0x00, 0x2B, 0x30, 0x30,
    0x9D };
inline constexpr Guid CLSID_RecycleBin { 0x645FF040, 0x5081, 0x101B, 0x9F, 0x08, 0x00, 0xAA, 0x00, 0x2F, 0x95,
    0x4E };
inline constexpr Guid CLSID_Internet { 0x871C5380, 0x42A0, 0x1069, 0xA2, 0xEA, 0x08, 0x00, 0x2B, 0x30, 0x30,
    0x9D };
inline constexpr Guid CLSID_ControlPanel { 0x21EC2020, 0x3AEA, 0x1069, 0xA2, 0xDD, 0x08, 0x00, 0x2B, 0x30,
    0x30, 0x9D };
inline constexpr Guid CLSID_Printers { 0x2227A280, 0x3AEA, 0x1069, 0xA2, 0xDE, 0x08, 0x00, 0x2B, 0x30, 0x30,
    0x9D };

namespace sortbyte {
constexpr u8 MyDocuments = 0x10;
constexpr u8 MyComputer = 0x20;
constexpr u8 LinksRoot = 0x30; // also every registered plug-in
constexpr u8 Network = 0x40;
constexpr u8 RecycleBin = 0x50;
constexpr u8 Internet = 0x60;
constexpr u8 InComputer = 0x70; // Control Panel and Printers inside My Computer
} // namespace sortbyte

// The sort byte of a known root class (plug-ins sort with the links root).
u8 rootSortByte(const Guid &clsid);

IdList makeRootItem(const Guid &clsid, u8 sort);
IdList makeRootItem(const Guid &clsid);
IdList makeFsItem(ItemKind kind, u8 flags, QByteArrayView nameBytes);
IdList makeUrlItem(QByteArrayView urlUtf8);

// Decoders of one item (trusted: inside a list).
std::optional<Guid> rootItemClass(const u8 *item);
struct FsItemData
{
    ItemKind kind = ItemKind::None;
    u8 flags = 0;
    QByteArrayView name; // points into the item
};
// A file-system or URL item; nullopt for any other.
std::optional<FsItemData> fsItemData(const u8 *item);
bool isFolderKind(ItemKind k);
// "ZR_01.00" with a cb of at least 11.
bool isArchiveItem(const u8 *item);

} // namespace pf::shell
