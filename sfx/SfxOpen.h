#pragma once
// How the self-extractor opens the archive in its own file: the directory
// read into entries, and a spanned set told where its other volumes are
// (named after the program without ".exe") and how many program bytes lead
// the program file. Headless, so the fuzz target runs the same steps.

class ALEntryList;
class ALPkArchive;

// The number of members, or the negative status of the archive.
int sfxOpenArchive(ALPkArchive &archive, ALEntryList &entries);
