/*
 * Builds a member's path from the destination folder and the member name, and refuses a name that
 * leads outside or a path that meets a symbolic link. One walk serves both the look-only checks
 * and the making of folders, so both refuse alike and leave -1995 on the storage. Folder
 * permissions are a separate last step over the whole list, because a folder closed to writing
 * could no longer be filled.
 */
#include "archive/engine/ALExtractPath.h"

#include "archive/engine/ALDisk_p.h"
#include "archive/engine/ALEntry.h"
#include "archive/engine/ALEntryList.h"
#include "archive/engine/ALStorage.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// Splits at both kinds of slash and drops empty parts, so "a//b\c/" gives a, b and c. A "." part
// is kept.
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
    // The prefix is cut by its length, not compared. One longer than the name leaves an empty
    // member, which walk refuses.
    name.erase(0, std::min(s.m_pathRemovePrefix.Length(), name.size()));
    return name;
}

std::string destinationOf(const ALStorage &s)
{
    std::string dest = alDiskPath(s.m_pathAddPrefix.GetSafeName());
    // An empty destination gets no slash: the path would otherwise start at the root.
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
    // Set before the first refusal, so the caller's value is defined on every return.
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
        // With "out/a" kept as missing, the next member "a/b.txt" stops here without asking the
        // disk. Just the last missing path is remembered.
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
            // A missing part is no refusal: the walk ends with 0 and lastExists stays 0.
            break;
        } else if (!last || includeLast) {
            // EEXIST counts as success, since the folder may have been made after the lstat above.
            // Without includeLast the last part is left alone: it is the file's own name.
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
    // The cast matters: isalpha is undefined for a negative char. "C:name" is refused as well as
    // "C:\name".
    if (std::isalpha(static_cast<unsigned char>(name[0])) && name[1] == ':')
        return 0;
    for (const std::string &part : parts(name)) {
        // Just a whole ".." part is refused; "a..b" and "..." pass.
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

unsigned ALProcessUmask()
{
    // Read once per process, so a umask changed later is not noticed.
    static const unsigned mask = [] {
        unsigned found = 022;
        if (FILE *f = std::fopen("/proc/self/status", "re")) {
            char line[256];
            while (std::fgets(line, sizeof line, f)) {
                unsigned m = 0;
                // The value is octal text: "0022" is read as 18, which is 022. The space in the
                // format also matches a tab.
                if (std::sscanf(line, "Umask: %o", &m) == 1) {
                    found = m & 0777;
                    break;
                }
            }
            std::fclose(f);
        }
        return found;
    }();
    return mask;
}

void ALApplyFolderModes(const ALEntryList &list)
{
    std::vector<std::pair<std::string, mode_t>> folders;
    for (ALEntry *e = list.GetFirstEntry(); e; e = e->GetNextEntry()) {
        if (!e->GetMark() || !e->m_storage)
            continue;
        const ALStorage &s = *e->m_storage;
        if (s.GetType() != AL_FILE_OBJECT || !s.m_attributes.Directory() || s.m_status < 0)
            continue;
        // A negative mode means no Unix bits are known; such a folder keeps the mode it was made
        // with.
        const int mode = s.m_attributes.UnixMode();
        if (mode < 0)
            continue;
        // A stored mode of 0775 with a umask of 022 gives 0755.
        folders.emplace_back(
            alWithoutTrailingSlash(alDiskPath(s.prefixedName(s.m_name.GetSafeName()).GetSafeName())),
            static_cast<mode_t>(static_cast<unsigned>(mode) & 0777u & ~ALProcessUmask()));
    }
    // Deepest first: a folder closed to writing is closed after its insides.
    std::sort(folders.begin(), folders.end(),
        [](const auto &a, const auto &b) { return a.first.size() > b.first.size(); });
    // A folder's path is longer than its parent's, so ordering by length puts "out/a/b" before
    // "out/a".
    for (const auto &[path, mode] : folders) {
        struct stat st
        {
        };
        // Never through a link: only a folder the extraction reached.
        if (::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & 07777) != mode)
            ::chmod(path.c_str(), mode);
    }
}
