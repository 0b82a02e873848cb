#include "archive/engine/ALExtractPath.h"

#include "archive/engine/ALDisk_p.h"
#include "archive/engine/ALStorage.h"

#include <cctype>
#include <cerrno>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

std::vector<std::string> parts(const std::string &member)
{
    std::vector<std::string> result;
    std::string part;
    for (char c : member) {
        if (c == '/' || c == '\\') {
            if (!part.empty())
                result.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.empty())
        result.push_back(part);
    return result;
}

std::string memberOf(const ALStorage &s)
{
    std::string name = s.m_name.GetSafeName();
    name.erase(0, std::min(s.m_pathRemovePrefix.Length(), name.size()));
    return name;
}

std::string destinationOf(const ALStorage &s)
{
    std::string dest = alDiskPath(s.m_pathAddPrefix.GetSafeName());
    if (!dest.empty() && dest.back() != '/')
        dest += '/';
    return dest;
}

int refuse(ALStorage &s, const std::string &member, const char *why)
{
    return s.m_status.SetError(-1995, "The member \"%s\" was not extracted: %s", member.c_str(), why);
}

// Walks the member's folders below the destination; with create, makes the
// missing ones. Refuses any part that is a symbolic link. Only looking, it
// stops at the first part that is not there: nothing below it can be. With
// missing, that part is kept there, and a path through it is not looked at
// again.
int walk(
    ALStorage &s, bool create, bool includeLast, int *lastExists = nullptr, std::string *missing = nullptr)
{
    if (lastExists)
        *lastExists = 0;
    const std::string member = memberOf(s);
    if (!ALIsSafeMemberName(member.c_str()))
        return refuse(s, member, "its name leads outside the destination folder.");
    const std::string dest = destinationOf(s);
    if (create && !dest.empty() && !alMakeFolders(alWithoutTrailingSlash(dest), true))
        return refuse(s, member, "the destination folder cannot be created.");
    const std::vector<std::string> names = parts(member);
    std::string path = dest;
    for (std::size_t i = 0; i < names.size(); ++i) {
        path += names[i];
        const bool last = i + 1 == names.size();
        if (missing && path == *missing)
            break;
        struct stat st
        {
        };
        if (::lstat(path.c_str(), &st) == 0) {
            if (S_ISLNK(st.st_mode))
                return refuse(s, member, "a part of its path is a symbolic link.");
            if (last && lastExists)
                *lastExists = 1;
        } else if (!create) {
            if (missing)
                *missing = path;
            break;
        } else if (!last || includeLast) {
            if (::mkdir(path.c_str(), 0777) == 0)
                alFolderCreated(path);
            else if (errno != EEXIST)
                return refuse(s, member, "a folder on its path cannot be created.");
        }
        path += '/';
    }
    return 0;
}

} // namespace

int ALIsSafeMemberName(const char *name)
{
    if (!name || !*name)
        return 0;
    if (name[0] == '/' || name[0] == '\\')
        return 0;
    if (std::isalpha(static_cast<unsigned char>(name[0])) && name[1] == ':')
        return 0;
    for (const std::string &part : parts(name)) {
        if (part == "..")
            return 0;
    }
    return 1;
}

int ALCheckExtractTarget(ALStorage &storage, int *lastExists)
{
    return walk(storage, false, false, lastExists);
}

#ifndef AL_SELF_EXTRACTOR_STUB
int ALExtractTargetChecker::Check(ALStorage &storage, int *lastExists)
{
    return walk(storage, false, false, lastExists, &m_missing);
}
#endif

int ALMakeExtractDirectories(ALStorage &storage, int includeLast)
{
    return walk(storage, true, includeLast != 0);
}
