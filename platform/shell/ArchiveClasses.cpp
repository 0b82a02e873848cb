#include "platform/shell/ArchiveClasses.h"

#include <cstring>

namespace pf::shell {

namespace {

// The class of a lower-case three-letter extension.
std::optional<Guid> classOfExtension(const char ext[3])
{
    struct Row
    {
        const char *ext;
        Guid clsid;
    };
    static const Row rows[]
        = { { "zip", CLSID_ZipFolder }, { "arj", CLSID_ArjFolder }, { "rar", CLSID_RarFolder },
              { "tar", CLSID_TarFolder }, { "lha", CLSID_LhaFolder }, { "lzh", CLSID_LhaFolder },
              { "jar", CLSID_JarFolder }, { "ear", CLSID_EarFolder }, { "war", CLSID_WarFolder } };
    for (const Row &r : rows)
        if (std::memcmp(ext, r.ext, 3) == 0)
            return r.clsid;
    return std::nullopt;
}

// Every extension of the table is three ASCII letters: no other character
// folds to one of theirs, so the test needs no Unicode folding.
template <typename Char> std::optional<Guid> classOfName(const Char *name, qsizetype size)
{
    if (size < 4 || name[size - 4] != '.')
        return std::nullopt;
    char ext[3];
    for (int i = 0; i < 3; ++i) {
        const auto c = unsigned(name[size - 3 + i]);
        if (c >= 0x80)
            return std::nullopt;
        ext[i] = char(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
    }
    return classOfExtension(ext);
}

} // namespace

std::optional<Guid> archiveFolderClass(QStringView fileName)
{
    return classOfName(fileName.utf16(), fileName.size());
}

std::optional<Guid> archiveFolderClass(QByteArrayView utf8Name)
{
    return classOfName(reinterpret_cast<const unsigned char *>(utf8Name.data()), utf8Name.size());
}

} // namespace pf::shell
