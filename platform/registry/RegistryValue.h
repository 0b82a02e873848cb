#pragma once
// A registry value as the system's code sees it: a name, a type number and the
// raw bytes. Strings are bytes of the system code page (UTF-8) with their
// terminator, as the ANSI registry calls store them, so code that copies
// values byte for byte (registry-tree records) keeps sizes and terminators.

#include "platform/core/HResult.h"
#include "platform/core/Types.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace pf {

// Value types with the Windows numbers; any other number is kept as it is.
enum RegistryType : u32 {
    REG_NONE = 0,
    REG_SZ = 1,
    REG_EXPAND_SZ = 2,
    REG_BINARY = 3,
    REG_DWORD = 4,
    REG_MULTI_SZ = 7,
};

struct RegistryValue
{
    QString name; // empty: the key's default value
    u32 type = REG_NONE;
    QByteArray data;

    static RegistryValue fromString(const QString &name, QStringView text, u32 type = REG_SZ);
    static RegistryValue fromDword(const QString &name, u32 value);
    static RegistryValue fromBinary(const QString &name, const QByteArray &bytes);
    static RegistryValue fromMultiString(const QString &name, const QStringList &strings);

    // Decoders of the data, whatever the type: text up to the first zero
    // byte; the first four bytes little-endian (0 when shorter); the strings
    // of a zero-separated list up to the empty one that ends it.
    QString text() const;
    u32 dword() const;
    QStringList strings() const;

    bool operator==(const RegistryValue &) const = default;
};

// Bytes of a string value: system code page plus the terminator.
QByteArray encodeRegistryString(QStringView text);
QByteArray encodeRegistryMultiString(const QStringList &strings);

} // namespace pf
