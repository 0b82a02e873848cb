#include "platform/shell/ArchiveClasses.h"

namespace pf::shell {

std::optional<Guid> archiveFolderClass(QStringView fileName)
{
    struct Row
    {
        const char *ext;
        Guid clsid;
    };
    static const Row rows[]
        = { { ".zip", CLSID_ZipFolder }, { ".arj", CLSID_ArjFolder }, { ".rar", CLSID_RarFolder },
              { ".tar", CLSID_TarFolder }, { ".lha", CLSID_LhaFolder }, { ".lzh", CLSID_LhaFolder },
              { ".jar", CLSID_JarFolder }, { ".ear", CLSID_EarFolder }, { ".war", CLSID_WarFolder } };
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return std::nullopt;
    const QStringView ext = fileName.mid(dot);
    for (const Row &r : rows)
        if (ext.compare(QLatin1String(r.ext), Qt::CaseInsensitive) == 0)
            return r.clsid;
    return std::nullopt;
}

} // namespace pf::shell
