#pragma once
// Turns a list of file specifications with wildcards ("*.txt, *.doc", quoted
// specifications may hold blanks) into the names of the matching files on
// disk, one per call, optionally descending into subdirectories (depth
// first, a folder's files before its subfolders). Symbolic links to folders
// are not descended into. No status: a failed search moves on.

#include "archive/engine/ALName.h"

#include <memory>

class ALWildCardExpander
{
public:
    ALWildCardExpander(
        const char *fileList, int traverse = 0, int reportDirectories = 0, ALCase caseMode = AL_IGNORE_CASE);
    // delimiters is kept by pointer and must outlive the expander.
    ALWildCardExpander(
        const char *fileList, const char *delimiters, int traverse, int reportDirectories, ALCase caseMode);
    ~ALWildCardExpander();
    ALWildCardExpander(const ALWildCardExpander &) = delete;
    ALWildCardExpander &operator=(const ALWildCardExpander &) = delete;

    // The next name (path as given plus the name found), or null when the
    // list is exhausted; valid until the next call.
    const char *GetNextFile();

protected:
    int GetNextWildName();
    int IsDelimiter(char c) const;
    void ConstructOsData();
    void DestroyOsData();

private:
    struct Search;
    bool openSearch(const char *folder);
    const char *nextSearchName(bool wantDirectories, bool *isDirectory);

    int m_state = 0;
    std::unique_ptr<ALWildCardExpander> m_nested;
    ALName m_fileList;
    ALName m_fullWildName;
    ALName m_wildName;
    ALName m_wildPath;
    ALName m_resultFileName;
    int m_traverseFlag = 0;
    int m_reportDirectories = 0;
    std::unique_ptr<Search> m_search;
    const char *m_delimiters;
    ALCase m_caseMode;
    std::string m_subdirectory;
};

extern "C" ALWildCardExpander *newALExpander(const char *fileList, int traverse, int reportDirectories);
extern "C" ALWildCardExpander *newALExpanderWithDelimiters(
    const char *fileList, const char *delimiters, int traverse, int reportDirectories);
