#include "links/core/LinkRegistry.h"

#include "desktop/helpers/RegistryHelpers.h"
#include "platform/registry/RegistryValue.h"

bool ReadRegistryValue(
    pf::RegistryRoot root, const QString &key, const QString *name, pf::u32 *type, QByteArray *data)
{
    return RegFindValue(root, key, name ? *name : QString(), type, data);
}

bool ReadRegistryString(pf::RegistryRoot root, const QString &key, const QString *name, QString *text)
{
    pf::u32 type = 0;
    pf::RegistryValue value;
    if (!ReadRegistryValue(root, key, name, &type, &value.data) || type != pf::REG_SZ)
        return false;
    if (text)
        *text = value.text();
    return true;
}

bool WriteRegistryString(pf::RegistryRoot root, const QString &key, const QString &name, const QString &text)
{
    return RegWriteString(root, key, name, text, pf::REG_SZ);
}
