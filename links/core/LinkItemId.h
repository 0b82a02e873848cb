#pragma once
// The links library's own item identifiers: a 16-bit size, then the node
// part (node word, the library's class id as signature, node and icon GUIDs,
// three dates, the part's length, five text offsets, then the five texts
// each with its zero terminator). Versions 0x01, 0x02, 0x05, 0x06, 0x07 and
// 0x09 are read (0x01 carries only name, comment and location); the legacy
// item of exactly 770 bytes (version 0) holds three fixed text fields.
// Every item the library makes has version 0x07.
//
// Untrusted bytes: an item is bounded by its size field, a node part held
// alone by the bytes the caller has; every offset and text is checked
// against that bound, and one outside it reads as an empty text. No
// accessor writes into the item it is given.
//
// Texts are the system code page's (UTF-8; Windows-1252 when not valid
// UTF-8); a virtual folder's location keeps its bytes (LinkText.h).

#include "platform/core/Guid.h"
#include "platform/shell/IdList.h"

#include <QString>

#include <cstddef>

// {D6BD9E90-F7F8-11D2-9FA5-0080C6FF3928}, the signature of own items.
inline constexpr pf::Guid CLSID_VelunorLink { 0xD6BD9E90, 0xF7F8, 0x11D2, 0x9F, 0xA5, 0x00, 0x80, 0xC6, 0xFF,
    0x39, 0x28 };

inline constexpr std::size_t kItemHeaderSize = 104;
inline constexpr std::size_t kLegacyItemSize = 770;

// The first 104 bytes of a node part as a node builds them.
struct ItemHeader
{
    pf::u16 nodeWord = 0x0700;
    pf::Guid node;
    pf::Guid icon;
    double created = 0;
    double modified = 0;
    double third = 0;

    QByteArray toBytes() const;
};

bool IsLinkItemId(const pf::u8 *item);
pf::u16 GetItemVersion(const pf::u8 *item);
pf::u16 GetItemType(const pf::u8 *item);
// The node part of a versioned item; null otherwise.
const pf::u8 *GetItemNode(const pf::u8 *item);
QString GetItemName(const pf::u8 *item);
// The node's modification date (0 when the item has none).
double GetItemModified(const pf::u8 *item);
QString GetItemComment(const pf::u8 *item);
QString GetItemLocation(const pf::u8 *item);
QString GetItemScript(const pf::u8 *item);
QString GetItemTitle(const pf::u8 *item);
// The icon GUID of own items of versions 0x02 and later; zeros otherwise.
void GetItemGuid(const pf::u8 *item, pf::Guid *out);

// Node parts held without their size field (the clipboard's folder format),
// within `available` bytes.
pf::u16 GetNodeType(const pf::u8 *node, std::size_t available);
const pf::u8 *GetValidNode(const pf::u8 *node, std::size_t available);
pf::u32 GetNodeLength(const pf::u8 *node, std::size_t available);
QString GetNodeName(const pf::u8 *node, std::size_t available);
QString GetNodeComment(const pf::u8 *node, std::size_t available);
QString GetNodeLocation(const pf::u8 *node, std::size_t available);
QString GetNodeScript(const pf::u8 *node, std::size_t available);
QString GetNodeTitle(const pf::u8 *node, std::size_t available);

// A single item followed by the list terminator, from the 104 header bytes
// (length and offsets are filled in) and the five texts; null when the
// texts do not fit the 16-bit size field (string 108 is shown then).
pf::shell::IdList CreateItemId(const QByteArray &header, const QString &name, const QString &comment,
    const QString &location, const QString &script, const QString &title);
