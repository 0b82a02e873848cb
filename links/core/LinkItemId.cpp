/*
 * Builds the shell items that stand for links and reads their fields back out of raw bytes. The
 * GetItem functions take a whole item with its size word, the GetNode functions just the node part
 * and the number of bytes available. Both meet in validNode, which checks version and header size
 * before nodeText follows an offset to a text. An older fixed layout without offsets takes its own
 * path through legacyText. Readers answer bad input with an empty text, null or a fixed value
 * rather than an error.
 */
#include "links/core/LinkItemId.h"

#include "links/core/LinkText.h"
#include "links/core/LinkUtilities.h"
#include "links/core/NodeTypes.h"
#include "platform/core/CodePage.h"
#include "strings/VrLink.h"

#include <QtEndian>

#include <cstring>

namespace {

// The order is part of the format: a value picks the slot in the header's offset table, and
// CreateItemId lists its texts in the same order. Comparisons with fieldLocation also depend on
// it.
enum TextField { fieldName = 0, fieldComment, fieldLocation, fieldScript, fieldTitle };

// These offsets count from the node part, which starts two bytes into the item.
constexpr std::size_t offsetSignature = 4;
constexpr std::size_t offsetIcon = 36;
constexpr std::size_t offsetLength = 80;
constexpr std::size_t offsetTexts = 84;
// Version 0x01 has offsets for three texts only.
constexpr std::size_t headerSizeV1 = 96;

// Items give no alignment, so words are read through qFromLittleEndian and never by casting the
// pointer.
pf::u16 readU16(const pf::u8 *p)
{
    return qFromLittleEndian<pf::u16>(p);
}

pf::u32 readU32(const pf::u8 *p)
{
    return qFromLittleEndian<pf::u32>(p);
}

bool isKnownVersion(pf::u16 version)
{
    switch (version) {
    case 0x0100:
    case 0x0200:
    case 0x0500:
    case 0x0600:
    case 0x0700:
    case 0x0900:
        return true;
    default:
        return false;
    }
}

// The item's bytes after its size field, as far as the size field says.
std::size_t nodeBytes(const pf::u8 *item)
{
    // The size word counts its own two bytes. A value of 0 or 1 yields 0 here instead of wrapping
    // to a huge number.
    const pf::u16 cb = readU16(item);
    return cb >= 2 ? cb - 2u : 0;
}

// The node part of a known version that holds its header; null otherwise.
const pf::u8 *validNode(const pf::u8 *node, std::size_t available)
{
    if (!node || available < 2)
        return nullptr;
    // The high byte of the first word is the version and the low byte is masked off, so 0x0904 is
    // checked as 0x0900.
    const pf::u16 version = readU16(node) & 0xFF00;
    if (!isKnownVersion(version))
        return nullptr;
    const std::size_t needed = version == 0x0100 ? headerSizeV1 : kItemHeaderSize;
    return available >= needed ? node : nullptr;
}

QString decode(const pf::u8 *bytes, std::size_t max, pf::u16 type, TextField field)
{
    const void *end = std::memchr(bytes, 0, max);
    if (!end)
        return {}; // no terminator inside the bound
    const QByteArray text(
        reinterpret_cast<const char *>(bytes), qsizetype(static_cast<const pf::u8 *>(end) - bytes));
    if (field == fieldLocation)
        return links::locationFromBytes(type, text);
    return pf::cp::fromSystem(text);
}

QString nodeText(const pf::u8 *node, std::size_t available, TextField field)
{
    if (!validNode(node, available))
        return {};
    // The older header ends at 84 + 3 * 4 = 96, so a slot for script or title would be read out of
    // whatever follows it.
    const pf::u16 version = readU16(node) & 0xFF00;
    if (version == 0x0100 && field > fieldLocation)
        return {};
    // The script, field 3, has its slot at 84 + 4 * 3 = 96. The offset found there comes from the
    // item itself and is used only if it lies inside the available bytes.
    const pf::u32 offset = readU32(node + offsetTexts + 4 * std::size_t(field));
    if (offset >= available)
        return {};
    return decode(node + offset, available - offset, links::typeOf(readU16(node)), field);
}

// The item must not be null. The size is compared first, so the version word is read only from an
// item large enough to have one.
bool isLegacy(const pf::u8 *item)
{
    return readU16(item) == kLegacyItemSize && (readU16(item + 2) & 0xFF00) == 0;
}

QString legacyText(const pf::u8 *item, TextField field)
{
    // Offsets from the start of the item, size word included; the fields adjoin, as 4 + 255 = 259
    // and 259 + 255 = 514.
    static constexpr std::size_t offsets[] = { 4, 259, 514 };
    static constexpr std::size_t sizes[] = { 255, 255, 256 };
    // The name is read with its first 65 characters, as the old reader cut
    // it (on a copy: the item is not written).
    const std::size_t size = field == fieldName ? 65 : sizes[field];
    const pf::u8 *bytes = item + offsets[field];
    const void *end = std::memchr(bytes, 0, size);
    // A field without a terminator is taken at its full size, unlike in decode, which gives an
    // empty text.
    const std::size_t length = end ? std::size_t(static_cast<const pf::u8 *>(end) - bytes) : size;
    const QByteArray text(reinterpret_cast<const char *>(bytes), qsizetype(length));
    if (field == fieldLocation)
        return links::locationFromBytes(links::typeOf(readU16(item + 2)), text);
    return pf::cp::fromSystem(text);
}

QString itemText(const pf::u8 *item, TextField field)
{
    if (!item)
        return {};
    if (field <= fieldLocation && isLegacy(item))
        return legacyText(item, field);
    // Name, comment and location are read from any item with a known version, but script and title
    // only from one that passes as a link item.
    if (field >= fieldScript && !IsLinkItemId(item))
        return {};
    return nodeText(item + 2, nodeBytes(item), field);
}

} // namespace

QByteArray ItemHeader::toBytes() const
{
    // The length and the text offsets stay zero here; CreateItemId fills them in once the texts
    // are known.
    QByteArray bytes(qsizetype(kItemHeaderSize), '\0');
    char *p = bytes.data();
    qToLittleEndian<pf::u16>(nodeWord, p);
    std::memcpy(p + offsetSignature, CLSID_VelunorLink.data(), 16);
    std::memcpy(p + 20, node.data(), 16);
    std::memcpy(p + offsetIcon, icon.data(), 16);
    qToLittleEndian<double>(created, p + 56);
    qToLittleEndian<double>(modified, p + 64);
    qToLittleEndian<double>(third, p + 72);
    return bytes;
}

bool IsLinkItemId(const pf::u8 *item)
{
    if (!item)
        return false;
    // The old layout is recognised by its type alone, since only newer items are compared with the
    // class id.
    if (isLegacy(item))
        return links::isLinkFolderType(links::typeOf(readU16(item + 2)));
    const pf::u8 *node = validNode(item + 2, nodeBytes(item));
    return node && std::memcmp(node + offsetSignature, CLSID_VelunorLink.data(), 16) == 0;
}

pf::u16 GetItemVersion(const pf::u8 *item)
{
    return item && nodeBytes(item) >= 2 ? readU16(item + 2) & 0xFF00 : 0;
}

pf::u16 GetItemType(const pf::u8 *item)
{
    return item && nodeBytes(item) >= 2 ? links::typeOf(readU16(item + 2)) : 0;
}

const pf::u8 *GetItemNode(const pf::u8 *item)
{
    return item ? validNode(item + 2, nodeBytes(item)) : nullptr;
}

double GetItemModified(const pf::u8 *item)
{
    const pf::u8 *node = GetItemNode(item);
    // Version 0x0100 passes GetItemNode with just 96 bytes, so the full header size is required
    // once more before the date is read.
    if (!node || isLegacy(item) || nodeBytes(item) < kItemHeaderSize)
        return 0;
    return qFromLittleEndian<double>(node + 64);
}

QString GetItemName(const pf::u8 *item)
{
    return itemText(item, fieldName);
}

QString GetItemComment(const pf::u8 *item)
{
    return itemText(item, fieldComment);
}

QString GetItemLocation(const pf::u8 *item)
{
    return itemText(item, fieldLocation);
}

QString GetItemScript(const pf::u8 *item)
{
    return itemText(item, fieldScript);
}

QString GetItemTitle(const pf::u8 *item)
{
    return itemText(item, fieldTitle);
}

void GetItemGuid(const pf::u8 *item, pf::Guid *out)
{
    if (!out)
        return;
    *out = pf::Guid();
    // Version 0x0100 is left with the null id set above, as are old-layout and foreign items.
    if (IsLinkItemId(item) && !isLegacy(item) && GetItemVersion(item) != 0x0100)
        *out = pf::Guid::fromBytes(item + 2 + offsetIcon);
}

// Returns 0xFFFF for an invalid node, whereas GetItemType returns 0 for an item too short to hold
// a type.
pf::u16 GetNodeType(const pf::u8 *node, std::size_t available)
{
    return validNode(node, available) ? links::typeOf(readU16(node)) : 0xFFFF;
}

const pf::u8 *GetValidNode(const pf::u8 *node, std::size_t available)
{
    return validNode(node, available);
}

// This is the length the node claims, not compared with the available bytes, so a caller must do
// that before copying by it.
pf::u32 GetNodeLength(const pf::u8 *node, std::size_t available)
{
    return validNode(node, available) ? readU32(node + offsetLength) : 0;
}

QString GetNodeName(const pf::u8 *node, std::size_t available)
{
    return nodeText(node, available, fieldName);
}

QString GetNodeComment(const pf::u8 *node, std::size_t available)
{
    return nodeText(node, available, fieldComment);
}

QString GetNodeLocation(const pf::u8 *node, std::size_t available)
{
    return nodeText(node, available, fieldLocation);
}

QString GetNodeScript(const pf::u8 *node, std::size_t available)
{
    return nodeText(node, available, fieldScript);
}

QString GetNodeTitle(const pf::u8 *node, std::size_t available)
{
    return nodeText(node, available, fieldTitle);
}

pf::shell::IdList CreateItemId(const QByteArray &header, const QString &name, const QString &comment,
    const QString &location, const QString &script, const QString &title)
{
    if (header.size() < qsizetype(kItemHeaderSize))
        return {};
    const pf::u16 type = links::typeOf(qFromLittleEndian<pf::u16>(header.constData()));
    const QByteArray texts[] = { pf::cp::toSystem(name), pf::cp::toSystem(comment),
        links::locationToBytes(type, location), pf::cp::toSystem(script), pf::cp::toSystem(title) };
    std::size_t length = kItemHeaderSize;
    for (const QByteArray &t : texts)
        length += std::size_t(t.size()) + 1;
    // The size word has 16 bits and also counts itself, so the node part can be 65533 bytes at
    // most.
    if (length + 2 > 0xFFFF) {
        ShowErrorMessage(nullptr, 8, LoadResString(IDS_CANNOT_ENUMERATE_SUBFOLDERS),
            IDS_CANNOT_ENUMERATE_SUBFOLDERS); // ERROR_NOT_ENOUGH_MEMORY
        return {};
    }
    // Two bytes more than the node hold the size word, and two at the end stay zero to close the
    // list. The zero fill also ends each text, because only the text bytes are copied below.
    QByteArray item(qsizetype(length + 4), '\0');
    char *p = item.data();
    qToLittleEndian<pf::u16>(pf::u16(length + 2), p);
    char *node = p + 2;
    // Copied before the length and offsets are written, as it would otherwise overwrite them with
    // the header's own values.
    std::memcpy(node, header.constData(), kItemHeaderSize);
    qToLittleEndian<pf::u32>(pf::u32(length), node + offsetLength);
    // Each text starts one byte after the previous one's end. With the name "Abc" and an empty
    // comment, the comment starts 4 bytes after the header and the location 5 bytes after it.
    pf::u32 offset = pf::u32(kItemHeaderSize);
    for (int i = 0; i < 5; ++i) {
        qToLittleEndian<pf::u32>(offset, node + offsetTexts + 4 * i);
        std::memcpy(node + offset, texts[i].constData(), std::size_t(texts[i].size()));
        offset += pf::u32(texts[i].size()) + 1;
    }
    return pf::shell::IdList::parse(item);
}
