/*
 * Turns strings, numbers and string lists into the raw bytes of a registry value and back. The
 * builders store the terminators as part of the data, and the decoders read the bytes without
 * looking at the type number.
 */
#include "platform/registry/RegistryValue.h"

#include "platform/core/CodePage.h"

#include <QtEndian>

namespace pf {

QByteArray encodeRegistryString(QStringView text)
{
    QByteArray bytes = cp::toSystem(text);
    bytes.append('\0');
    return bytes;
}

QByteArray encodeRegistryMultiString(const QStringList &strings)
{
    QByteArray bytes;
    // Each string brings its own zero, so "a", "b" becomes a 0 b 0 0. An empty string in the
    // middle would end the list when strings() reads it.
    for (const QString &s : strings)
        bytes += encodeRegistryString(s);
    bytes.append('\0');
    return bytes;
}

RegistryValue RegistryValue::fromString(const QString &name, QStringView text, u32 type)
{
    return { name, type, encodeRegistryString(text) };
}

RegistryValue RegistryValue::fromDword(const QString &name, u32 value)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return { name, REG_DWORD, bytes };
}

RegistryValue RegistryValue::fromBinary(const QString &name, const QByteArray &bytes)
{
    return { name, REG_BINARY, bytes };
}

RegistryValue RegistryValue::fromMultiString(const QString &name, const QStringList &strings)
{
    return { name, REG_MULTI_SZ, encodeRegistryMultiString(strings) };
}

QString RegistryValue::text() const
{
    // Without a zero byte the whole data is the text.
    const qsizetype end = data.indexOf('\0');
    return cp::fromSystem(QByteArrayView(data).first(end < 0 ? data.size() : end));
}

u32 RegistryValue::dword() const
{
    return data.size() < 4 ? 0 : qFromLittleEndian<u32>(data.constData());
}

QStringList RegistryValue::strings() const
{
    QStringList out;
    qsizetype pos = 0;
    // For a 0 b 0 0 this takes "a" at 0 and "b" at 2, then stops at 4.
    while (pos < data.size()) {
        qsizetype end = data.indexOf('\0', pos);
        if (end < 0)
            end = data.size(); // an unterminated last string still counts
        if (end == pos)
            break; // the empty string that ends the list
        out.append(cp::fromSystem(QByteArrayView(data).sliced(pos, end - pos)));
        pos = end + 1;
    }
    return out;
}

} // namespace pf
