#include "archive/engine/ALPathHelpers.h"

#include "archive/engine/ALDisk_p.h"
#include "platform/core/CodePage.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <string>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool isSep(char c)
{
    return c == '/' || c == '\\';
}

bool hasDriveRoot(const char *p)
{
    return std::isalpha(static_cast<unsigned char>(p[0])) && p[1] == ':' && isSep(p[2]);
}

bool isUncStart(const char *p)
{
    return isSep(p[0]) && isSep(p[1]);
}

bool contains(const std::string &s, const char *what)
{
    return s.find(what) != std::string::npos;
}

// The text with every '/' read as '\', so the Windows rules apply to both.
std::string backslashed(const char *p)
{
    std::string s = p ? p : "";
    for (char &c : s) {
        if (c == '/')
            c = '\\';
    }
    return s;
}

bool isRelative(const char *p)
{
    return p && !isSep(p[0]) && !(std::isalpha(static_cast<unsigned char>(p[0])) && p[1] == ':');
}

// Length of the root of a full path ("C:\", "\\server\", "/"), 0 when none.
std::size_t rootLength(const std::string &s)
{
    if (s.size() >= 3 && hasDriveRoot(s.c_str()))
        return 3;
    if (s.size() >= 2 && isUncStart(s.c_str())) {
        const auto server = s.find_first_of("/\\", 2);
        return server == std::string::npos ? 0 : server + 1;
    }
    if (!s.empty() && isSep(s[0]))
        return 1;
    return 0;
}

} // namespace

const char *Path_FindExtension(const char *path)
{
    if (!path)
        return nullptr;
    const char *dot = nullptr;
    const char *p = path;
    for (; *p; ++p) {
        if (*p == '.')
            dot = p;
        else if (isSep(*p) || *p == ' ')
            dot = nullptr;
    }
    return dot ? dot : p;
}

std::string Path_WithExtension(const char *path, const char *ext)
{
    std::string name = path ? path : "";
    const char *dot = Path_FindExtension(name.c_str());
    const std::size_t at = static_cast<std::size_t>(dot - name.c_str());
    if (*dot == '.' && ::strcasecmp(dot, ext) == 0)
        return name;
    name.erase(at);
    return name + ext;
}

const char *Path_FindFileName(const char *path)
{
    if (!path)
        return nullptr;
    const char *result = path;
    for (const char *p = path; *p; ++p) {
        if ((isSep(*p) || *p == ':') && p[1] && !isSep(p[1]))
            result = p + 1;
    }
    return result;
}

int Path_RemoveFileSpec(char *path)
{
    if (!path || !*path)
        return 0;
    const std::size_t length = std::strlen(path);
    const std::string s(path);
    const std::size_t root = rootLength(s);
    if (root == length && (root == 1 || root == 3))
        return 0; // "C:\" or "/"
    const auto last = s.find_last_of("/\\");
    if (last == std::string::npos) {
        path[0] = '\0';
        return 1;
    }
    if (last < root && (root == 1 || root == 3)) {
        path[root] = '\0';
        return 1;
    }
    if (last == 0) {
        path[1] = '\0';
        return 1;
    }
    path[last] = '\0';
    return 1;
}

void Path_UnifySlashBackslash(char *path, char sep)
{
    if (!path || (sep != '/' && sep != '\\'))
        return;
    for (char *p = path; *p; ++p) {
        if (isSep(*p))
            *p = sep;
    }
}

void SlashChange(int toBackslash, char *text)
{
    if (!text)
        return;
    for (char *p = text; *p; ++p) {
        if (toBackslash && *p == '/')
            *p = '\\';
        else if (!toBackslash && *p == '\\')
            *p = '/';
    }
}

QByteArray AnsiOemText(int toOem, QByteArrayView text, bool *ok)
{
    bool converted = true;
    QByteArray result = toOem ? pf::cp::toOem(pf::cp::fromSystem(text), &converted)
                              : pf::cp::toSystem(pf::cp::fromOem(text));
    if (ok)
        *ok = converted;
    return converted ? result : QByteArray(text.data(), text.size());
}

int AnsiOem(int toOem, char *text, std::size_t capacity)
{
    if (!text)
        return 0;
    bool ok = false;
    const QByteArray converted
        = AnsiOemText(toOem, QByteArrayView(text, static_cast<qsizetype>(std::strlen(text))), &ok);
    // OEM to UTF-8 grows: a result that does not fit leaves the text and
    // says so.
    if (!ok || static_cast<std::size_t>(converted.size()) + 1 > capacity)
        return 0;
    std::memcpy(text, converted.constData(), static_cast<std::size_t>(converted.size()) + 1);
    return 1;
}

int AnsiOem(int toOem, char *text)
{
    return text ? AnsiOem(toOem, text, std::strlen(text) + 1) : 0;
}

int ConvertFileName(int fromOem, char *text)
{
    return AnsiOem(fromOem ? 0 : 1, text);
}

int Path_IsDotOrDotDot(const char *path)
{
    if (!path)
        return 0;
    return (std::strstr(path, ".\\") || std::strstr(path, "./")) ? 1 : 0;
}

int Path_IsExtInList(const char *list, const char *ext)
{
    if (!list || !ext)
        return 0;
    for (const char *p = list; *p; p += std::strlen(p) + 1) {
        if (::strcasecmp(p, ext) == 0)
            return 1;
    }
    return 0;
}

int Path_IsOneOf(const char *path, const char *list)
{
    const char *ext = Path_FindExtension(path);
    return (ext && *ext == '.' && Path_IsExtInList(list, ext)) ? 1 : 0;
}

int Path_IsExe(const char *path)
{
    static const char list[] = ".bat\0.pif\0.exe\0.com\0";
    return Path_IsOneOf(path, list);
}

int Path_IsFullPath(const char *path)
{
    if (!path || !*path)
        return 0;
    if (hasDriveRoot(path))
        return 1;
    if (isUncStart(path))
        return std::strpbrk(path + 2, "/\\") != nullptr ? 1 : 0;
    return path[0] == '/' ? 1 : 0;
}

int Path_IsNetworkPath(const char *path)
{
    if (!path || !isUncStart(path))
        return 0;
    const std::string s(path + 2);
    const auto server = s.find_first_of("/\\");
    if (server == std::string::npos || server == 0)
        return 0;
    const auto share = s.find_first_of("/\\", server + 1);
    return (share != std::string::npos && share > server + 1) ? 1 : 0;
}

int Path_IsValidFileName(const char *name)
{
    if (!name)
        return 0;
    return std::strpbrk(name, "\\/:*?\"<>|") ? 0 : 1;
}

int Path_IsValidDirectoryName(const char *path)
{
    if (!path)
        return 0;
    const std::string s = backslashed(path);
    std::string rest;
    if (s.size() >= 3 && hasDriveRoot(s.c_str())) {
        rest = s.substr(3);
    } else if (s.size() >= 2 && s[0] == '\\' && s[1] == '\\') {
        if (s.find('\\', 2) == std::string::npos)
            return 0;
        rest = s.substr(2);
    } else if (contains(s, "..\\")) {
        rest = s.size() > 3 ? s.substr(3) : std::string();
    } else if (contains(s, ".\\")) {
        rest = s.size() > 2 ? s.substr(2) : std::string();
    } else {
        rest = s;
    }
    if (!rest.empty() && rest[0] == '.')
        return 0;
    for (const char *bad : { "\\\\", "..", ".\\", "\\." }) {
        if (contains(rest, bad))
            return 0;
    }
    return rest.find_first_of(":*?\"<>|") == std::string::npos ? 1 : 0;
}

unsigned Path_GetFullDirectory(const char *path, char *dst, unsigned size)
{
    if (!path || std::strlen(path) >= size)
        return 0;
    if (dst)
        std::memset(dst, 0, size);
    std::string full;
    if (isRelative(path)) {
        char cwd[4096];
        if (!::getcwd(cwd, sizeof cwd))
            return 0;
        full = cwd;
        if (full.empty() || !isSep(full.back()))
            full += '/';
        full += path;
    } else {
        full = path;
    }
    if (!dst)
        return static_cast<unsigned>(full.size() + 1);
    if (full.size() > size - 1)
        return 0;
    std::memcpy(dst, full.c_str(), full.size() + 1);
    return static_cast<unsigned>(full.size());
}

int Path_Append(const char *dir, const char *more, char *dst, unsigned size)
{
    if (!dst || size < 20)
        return 0;
    if (dir && !Path_IsValidDirectoryName(dir))
        return 0;
    if (!more) {
        const std::size_t length = dir ? std::strlen(dir) : 0;
        if (length < size) {
            std::memcpy(dst, dir ? dir : "", length + 1);
            return 1;
        }
        dst[0] = '\0';
        return 0;
    }
    if (!Path_IsValidDirectoryName(more))
        return 0;
    std::string base;
    const char *rest = more;
    if (isSep(more[0])) {
        if (!Path_IsFullPath(dir))
            return 0;
        const std::string d(dir);
        base = d.substr(0, rootLength(d));
    } else {
        if (!isRelative(more))
            return 0;
        base = dir ? dir : "";
    }
    const std::string m(more);
    if (contains(m, "..\\") || contains(m, "../")) {
        const std::size_t root = rootLength(base);
        if (base.empty() || root == base.size())
            return 0;
        const auto last = base.find_last_of("/\\");
        base = last == std::string::npos ? std::string() : base.substr(0, last);
        rest = more + 3;
    } else if (contains(m, ".\\") || contains(m, "./")) {
        rest = more + 2;
    } else if (isSep(*rest)) {
        ++rest;
    }
    if (!base.empty() && !isSep(base.back()))
        base += base.find('/') != std::string::npos ? '/' : '\\';
    const std::string joined = base + rest;
    if (joined.size() >= size)
        return 0;
    std::memcpy(dst, joined.c_str(), joined.size() + 1);
    return 1;
}

namespace {
// Set once as the library loads, before any work reads it; a plain pointer,
// so that the self-extractor, which never sets it, drops the calls.
FolderCreatedHook g_folderCreated = nullptr;
} // namespace

int Path_CreateDirectory(const char *path)
{
    if (!Path_IsValidDirectoryName(path))
        return 0;
    std::string disk = alWithoutTrailingSlash(alDiskPath(path));
    struct stat st
    {
    };
    if (::stat(disk.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        return 1;
    for (std::size_t i = 1; i <= disk.size(); ++i) {
        if (i < disk.size() && disk[i] != '/')
            continue;
        const std::string prefix = disk.substr(0, i);
        if (::stat(prefix.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
            continue;
        if (::mkdir(prefix.c_str(), 0777) != 0) {
            if (errno != EEXIST)
                return 0;
            continue;
        }
        alFolderCreated(prefix);
    }
    return 1;
}

void alFolderCreated(const std::string &path)
{
    if (g_folderCreated)
        g_folderCreated(path.c_str());
}

void Path_SetFolderCreatedHook(FolderCreatedHook hook)
{
    g_folderCreated = hook;
}
