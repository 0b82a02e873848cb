#pragma once
// The library's status texts by string id (32001..32049), as listed in
// archive/res/VrArchive.strings and named in "strings/VrArchive.h". Texts are
// printf formats.

// The text of id, or "" for an id the table does not hold.
const char *ALString(int id);
