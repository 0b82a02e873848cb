#pragma once
// Node icons between the icon cache folder (one "<GUID text>.ico" file per
// icon, GetIconCacheFolder) and the host's icon storage "VR Icons" in the
// desktop file (one sub-storage per icon, named by the GUID's 26 base-32
// digits, holding the stream "Icon Data": the file's bytes through the
// desktop coder, the sub-storage's time the file's time). And the views'
// cache of system image-list indexes.
//
// Every operation starts from the host browser (IHostBrowser2) and asks it
// for ILinkLibraryHost; without one it returns false and touches nothing.
// An operation that changes the storage ends with ReleaseStorage (the
// desktop file is then marked changed).
//
// Errors: files or elements that cannot be opened are skipped silently; a
// file or stream error while an icon is copied is shown with its text and
// ends the pass (the operation still returns true).

#include "platform/core/Guid.h"
#include "platform/serial/MfcStringMap.h"

#include <QString>

#include <array>
#include <optional>

class IHostBrowser;

// The 26-character element name of a 32-digit GUID text (any other text
// stands for the zero GUID).
// An icon GUID's key and file name in the icon cache ("%08X%08X%08X%08X").
QString IconKeyOf(const pf::Guid &icon);
QString IconGuidToElementName(const QString &guidText);
// The GUID text of an element name; empty when the name is no icon name.
QString ElementNameToIconGuid(const QString &elementName);
std::optional<pf::Guid> DecodeElementName(const QString &elementName);

bool ExtractIconFiles(IHostBrowser *hostBrowser);
bool StoreIconFiles(IHostBrowser *hostBrowser, const QString &folder);
bool StoreIconFile(IHostBrowser *hostBrowser, const QString &filePath);
bool ClearIconStorage(IHostBrowser *hostBrowser);

// System image-list indexes of items: by node type and location kind for
// items without an icon of their own, by icon GUID text for the others.
class CIconIndexCache
{
public:
    CIconIndexCache();

    // The slot of a type (low 16 bits) and kind (GetLocationKind); -1 for
    // types without one.
    static int SlotOf(pf::u32 type, int kind);
    void SetIndex(pf::u32 type, int kind, int index);
    int GetIndex(pf::u32 type, int kind) const;
    int Lookup(const pf::u8 *item) const;
    void Store(const pf::u8 *item, int index);

private:
    std::array<pf::i32, 16> m_slots;
    pf::MfcStringMap<int> m_byGuid;
};
