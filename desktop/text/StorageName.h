#pragma once
// Element names made from an identifier: compound-file names are limited to
// 31 characters, so an identifier's 32 hexadecimal digits do not fit. The
// 16 bytes become 26 base-32 digits ("0"-"9", "A"-"V") instead: bytes 8-15
// as a little-endian signed 64-bit number give characters 1-13 and bytes
// 0-7 characters 14-26, each number as its 13 lowest 5-bit groups, most
// significant first. The groups are taken with a sign-propagating shift, so
// the first digit of a number with its top bit set is 16 or more: names made
// on Windows read the same way.
//
// Errors: none; every identifier has a name.

#include "desktop/text/Guid.h"

#include <QString>

#include <optional>

// The 26-character name of the identifier (cabinet streams, panel storages).
QString GuidToStorageName(const CGuid &guid);

// The identifier a 26-character name stands for (the bit above each half's
// 64 is dropped); nullopt for a name of another length or with a character
// other than "0"-"9" and "A"-"V".
std::optional<CGuid> StorageNameToGuid(QStringView name);
