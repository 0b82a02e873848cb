#pragma once
// Registry strings and values of the links library, read and written through
// the program's registry.

#include "platform/core/Types.h"
#include "platform/registry/RegistryKey.h"

#include <QByteArray>
#include <QString>

// The value of exactly this name (case kept; none: the key's default value):
// true with its type and bytes, else false with the type 0.
bool ReadRegistryValue(
    pf::RegistryRoot root, const QString &key, const QString *name, pf::u32 *type, QByteArray *data);
// The same for a string value (REG_SZ) only, as text.
bool ReadRegistryString(pf::RegistryRoot root, const QString &key, const QString *name, QString *text);
// Writes the text as a REG_SZ value, making the key when it is missing.
bool WriteRegistryString(pf::RegistryRoot root, const QString &key, const QString &name, const QString &text);
