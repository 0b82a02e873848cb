/*
 * Turns a list of file specifications into file names, one for each call of GetNextFile, until it
 * returns null. GetNextWildName cuts the next specification off the list, openSearch opens its
 * folder and nextSearchName reads the matching entries. With the traverse flag set, the folder is
 * read a second time for its subfolders, and each of them is handed to a nested expander of the
 * same class. The place in this walk is kept in m_state, so a call resumes where the last one
 * returned.
 */
#include "archive/engine/ALWildCardExpander.h"

#include "archive/engine/ALDisk_p.h"
#include "archive/engine/ALMatch.h"

#include <cctype>
#include <cstring>
#include <dirent.h>
#include <new>
#include <sys/stat.h>

// The open folder search (FindFirstFile's handle and data).
struct ALWildCardExpander::Search
{
    // Null while no folder is open; whoever closes it early must replace or clear it, or the
    // destructor closes it twice.
    DIR *dir = nullptr;
    // Joined to entry names without a separator, so it must be empty or end in a slash.
    std::string folder;
    std::string pattern;
    // Backs the pointer that nextSearchName returns, which holds until the next match overwrites
    // it.
    std::string found;
    ~Search()
    {
        if (dir)
            ::closedir(dir);
    }
};

namespace {

std::string lower(std::string s)
{
    for (char &c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// FindFirstFile's pattern rules: "*.*" matches every name, case is ignored.
bool matchesSpec(const std::string &name, const std::string &pattern)
{
    if (pattern == "*.*" || pattern == "*")
        return true;
    std::string p = lower(pattern);
    // Drops the need for a dot: "readme.*" is matched as "readme*". The size test leaves a bare
    // ".*" as it is.
    if (p.size() > 2 && p.compare(p.size() - 2, 2, ".*") == 0)
        p.replace(p.size() - 2, 2, "*");
    return match(p.c_str(), lower(name).c_str()) == 1;
}

} // namespace

ALWildCardExpander::ALWildCardExpander(
    const char *fileList, int traverse, int reportDirectories, ALCase caseMode)
    : ALWildCardExpander(fileList, " ,\t", traverse, reportDirectories, caseMode)
{
}

// Null delimiters count as none, so an unquoted list is then one single specification.
ALWildCardExpander::ALWildCardExpander(
    const char *fileList, const char *delimiters, int traverse, int reportDirectories, ALCase caseMode)
    : m_fileList(fileList, AL_MIXED)
    , m_fullWildName("", AL_MIXED)
    , m_wildName("", AL_MIXED)
    , m_wildPath("", AL_MIXED)
    , m_resultFileName("", caseMode)
    , m_traverseFlag(traverse)
    , m_reportDirectories(reportDirectories)
    , m_delimiters(delimiters ? delimiters : "")
    , m_caseMode(caseMode)
{
}

ALWildCardExpander::~ALWildCardExpander()
{
    DestroyOsData();
}

// One Search serves all folders in turn. If the allocation fails, m_search stays null and
// openSearch reports failure.
void ALWildCardExpander::ConstructOsData()
{
    if (!m_search)
        m_search.reset(new (std::nothrow) Search);
}

void ALWildCardExpander::DestroyOsData()
{
    m_search.reset();
}

int ALWildCardExpander::IsDelimiter(char c) const
{
    // strchr also finds the terminating zero, so without the first test a zero character would
    // pass as a delimiter.
    return c && std::strchr(m_delimiters, c) != nullptr;
}

int ALWildCardExpander::GetNextWildName()
{
    const std::string list = m_fileList.GetSafeName();
    std::size_t i = 0;
    while (i < list.size() && IsDelimiter(list[i]))
        ++i;
    std::string spec;
    std::size_t end;
    if (i < list.size() && list[i] == '"') {
        end = list.find('"', i + 1);
        spec = list.substr(i + 1, end == std::string::npos ? std::string::npos : end - i - 1);
        end = end == std::string::npos ? list.size() : end + 1;
    } else {
        end = i;
        while (end < list.size() && !IsDelimiter(list[end]))
            ++end;
        spec = list.substr(i, end - i);
    }
    // An empty or overlong specification leaves the list as it was, and GetNextFile takes the 0 as
    // the end.
    if (spec.empty() || spec.size() > 257)
        return 0;
    m_fullWildName = spec.c_str();
    m_fileList = list.substr(end).c_str();
    return 1;
}

// Leaves the pattern of the previous search in place; the caller sets the new one after a
// successful open.
bool ALWildCardExpander::openSearch(const char *folder)
{
    ConstructOsData();
    if (!m_search)
        return false;
    if (m_search->dir)
        ::closedir(m_search->dir);
    m_search->folder = folder;
    const std::string disk = alDiskPath(*folder ? folder : ".");
    m_search->dir = ::opendir(disk.c_str());
    return m_search->dir != nullptr;
}

// The next entry of the open search that matches its pattern: directories
// when wantDirectories (never "." and ".."), else anything but directories.
const char *ALWildCardExpander::nextSearchName(bool wantDirectories, bool *isDirectory)
{
    if (!m_search || !m_search->dir)
        return nullptr;
    while (dirent *d = ::readdir(m_search->dir)) {
        const std::string name = d->d_name;
        if (name == "." || name == "..")
            continue;
        if (!matchesSpec(name, m_search->pattern))
            continue;
        const std::string full = alDiskPath((m_search->folder + name).c_str());
        struct stat st
        {
        };
        // Links to folders are not followed: a tree walk never loops.
        const bool dir = ::lstat(full.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
        // A link, even to a folder, and an entry that lstat cannot read count as files here.
        if (dir != wantDirectories)
            continue;
        *isDirectory = dir;
        m_search->found = name;
        return m_search->found.c_str();
    }
    ::closedir(m_search->dir);
    // Cleared so that further calls return null and the folder is not closed again.
    m_search->dir = nullptr;
    return nullptr;
}

const char *ALWildCardExpander::GetNextFile()
{
    for (;;) {
        if (m_nested) {
            if (const char *name = m_nested->GetNextFile()) {
                // Copied because the nested expander, and its own result with it, is deleted once
                // it runs dry.
                m_resultFileName = name;
                return m_resultFileName.GetSafeName();
            }
            m_nested.reset();
        }
        bool isDir = false;
        switch (m_state) {
        case 0:
            if (!GetNextWildName())
                return nullptr;
            m_wildPath = m_fullWildName.GetSafeName();
            m_wildPath.StripFileName();
            m_wildName = m_fullWildName.GetSafeName();
            m_wildName.StripPath();
            m_state = 1;
            break;
        case 1:
        case 2:
            if (m_state == 1) {
                if (!openSearch(m_wildPath.GetSafeName())) {
                    m_state = m_traverseFlag ? 3 : 0;
                    break;
                }
                m_search->pattern = m_wildName.GetSafeName();
                m_state = 2;
            }
            if (const char *name = nextSearchName(false, &isDir)) {
                m_resultFileName = (std::string(m_wildPath.GetSafeName()) + name).c_str();
                return m_resultFileName.GetSafeName();
            }
            m_state = m_traverseFlag ? 3 : 0;
            break;
        case 3:
            if (!openSearch(m_wildPath.GetSafeName())) {
                m_state = 0;
                break;
            }
            // Subfolders need not match the wildcard: *.c must still lead into lib.
            m_search->pattern = "*";
            m_state = 4;
            break;
        case 4:
            if (const char *name = nextSearchName(true, &isDir)) {
                m_subdirectory = name;
                // Set before the return below, so a reported folder is followed by its contents on
                // the next calls.
                m_state = 5;
                if (m_reportDirectories) {
                    m_resultFileName = (std::string(m_wildPath.GetSafeName()) + name).c_str();
                    return m_resultFileName.GetSafeName();
                }
                break;
            }
            m_state = 0;
            break;
        case 5: {
            const std::string spec
                = std::string(m_wildPath.GetSafeName()) + m_subdirectory + "/" + m_wildName.GetSafeName();
            // No delimiters: blanks in folder names stay in the specification.
            m_nested.reset(
                new (std::nothrow) ALWildCardExpander(spec.c_str(), "", 1, m_reportDirectories, m_caseMode));
            // This object's search stays open at the current subfolder while the nested one, with
            // a Search of its own, is drained. If its allocation failed, m_nested is null and that
            // subfolder is skipped.
            m_state = 4;
            break;
        }
        default:
            return nullptr;
        }
    }
}

// The caller owns the expander; null means that the allocation failed.
ALWildCardExpander *newALExpander(const char *fileList, int traverse, int reportDirectories)
{
    return new (std::nothrow) ALWildCardExpander(fileList, traverse, reportDirectories, AL_IGNORE_CASE);
}

ALWildCardExpander *newALExpanderWithDelimiters(
    const char *fileList, const char *delimiters, int traverse, int reportDirectories)
{
    return new (std::nothrow)
        ALWildCardExpander(fileList, delimiters, traverse, reportDirectories, AL_IGNORE_CASE);
}
