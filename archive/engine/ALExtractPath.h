#pragma once
// The checks that keep extraction inside its destination folder. A member
// name (the storage name less its path remove prefix) must be relative: no
// leading '/' or '\', no drive ("C:"), no UNC prefix, no ".." part. Below the
// destination (the path add prefix) no existing part of the path may be a
// symbolic link, so nothing is written through one; the output file itself
// is opened with O_NOFOLLOW by ALFile.

#include <string>

class ALEntryList;
class ALStorage;

// 1 when name is a safe relative member name.
int ALIsSafeMemberName(const char *name);

// Checks the storage's member name and the folders below its destination.
// On refusal the storage gets status -1995 with a text naming the member,
// and that code is returned; else 0.
// With lastExists, also tells whether the target itself exists (0 or 1).
int ALCheckExtractTarget(ALStorage &storage, int *lastExists = nullptr);

// ALCheckExtractTarget over many members in a row, the file system left as
// it is meanwhile: a part of a path found missing is not looked for again.
class ALExtractTargetChecker
{
public:
    int Check(ALStorage &storage, int *lastExists);

private:
    std::string m_missing;
};

// Creates the folders of a member path below the destination without
// following symbolic links (used for directory members and the folders of
// file members); same refusals and status as ALCheckExtractTarget. 0 on
// success.
int ALMakeExtractDirectories(ALStorage &storage, int includeLast);

// The process's umask (from /proc, which reading does not change), 022 when
// it cannot be read.
unsigned ALProcessUmask();

// After an extraction: each marked folder member made on Unix takes its
// permission bits, less the umask, deepest first so that a folder closed to
// writing was filled before.
void ALApplyFolderModes(const ALEntryList &list);
