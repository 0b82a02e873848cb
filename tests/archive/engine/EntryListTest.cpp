// Entries and entry lists: the ring, marks, stored names, duplicates and the
// questions asked about them, prefixes.
#include "tests/support/GTestQt.h"

#include "archive/engine/ALDir.h"
#include "archive/engine/ALEntry.h"
#include "archive/engine/ALEntryList.h"
#include "archive/engine/ALMemory.h"
#include "archive/engine/ALMonitor.h"
#include "archive/engine/zip/ALPkCompressor.h"

namespace {

// The storage has no buffer and size 0, since these tests need little more than names. The entry
// joins the list in its constructor, so callers may ignore the returned pointer. Every entry gets
// a compressor of its own, which matters where a test changes engine settings.
ALEntry *add(ALEntryList &list, const char *name, ALCase mode = AL_IGNORE_CASE)
{
    return new ALEntry(list, new ALMemory(name, nullptr, 0, mode), new ALPkCompressor, nullptr);
}

// A directory entry has no engines, and ALDir ends the name with a separator: "sub" reads back as
// "sub\\".
ALEntry *addDir(ALEntryList &list, const char *name)
{
    return new ALEntry(list, new ALDir(name, 1), nullptr, nullptr);
}

// Names come in the order the entries were added and in their stored form, after the case rule.
// GetNextEntry gives null after the last entry, which ends the walk although the entries form a
// ring.
std::vector<std::string> marked(ALEntryList &list)
{
    std::vector<std::string> names;
    for (ALEntry *e = list.GetFirstEntry(); e; e = e->GetNextEntry()) {
        if (e->GetMark())
            names.push_back(e->m_storage->m_name.GetSafeName());
    }
    return names;
}

// Records the questions a job asks.
class RecordingMonitor : public ALMonitor
{
public:
    void DirectoryExist(ALName *name) override { log.push_back(std::string("dir:") + name->GetSafeName()); }
    // The log puts the existing entry first and the new one after the arrow. The return value
    // decides: 0 keeps the existing entry and 1 lets the new one replace it.
    int ReplaceExistingFile(ALEntry *existing, ALEntry *replacement) override
    {
        log.push_back(std::string("replace:") + existing->m_storage->m_name.GetSafeName() + "<-"
            + replacement->m_storage->m_name.GetSafeName());
        return answer;
    }
    // Only the code is recorded; the format and its arguments are ignored.
    void VerboseMessage(ALArchiveOperation code, const char *, ...) override
    {
        log.push_back("verbose:" + std::to_string(code));
    }
    std::vector<std::string> log;
    int answer = 1;
};

} // namespace

TEST(ALEntryList, Ring_CountsAndMarks)
{
    ALEntryList list;
    EXPECT_EQ(list.GetFirstEntry(), nullptr);
    // An empty list counts as all marked and, at the end of this test, as all unmarked too, so
    // neither answer proves that there are entries.
    EXPECT_EQ(list.AreAllMarked(), 1);
    ALEntry *a = add(list, "a.txt");
    ALEntry *b = add(list, "b.doc");
    ALEntry *c = addDir(list, "sub");
    EXPECT_EQ(list.GetFirstEntry(), a);
    EXPECT_TRUE(a->IsFirstEntry());
    EXPECT_EQ(a->GetNextEntry(), b);
    EXPECT_EQ(c->GetNextEntry(), nullptr);
    EXPECT_EQ(list.GetEntriesCount(), 3);
    // Entries start out marked. The directory counts as an entry but not as a file, hence 3 and 2.
    EXPECT_EQ(list.CountMarkedFiles(), 2);
    // The pattern ignores case, so "*.TXT" clears a.txt, and the result is the number of marks
    // cleared. ToggleMarks then returns 3, the entries it flipped, and leaves only a.txt marked.
    EXPECT_EQ(list.ClearMarks("*.TXT"), 1);
    EXPECT_EQ(marked(list), (std::vector<std::string> { "b.doc", "sub\\" }));
    EXPECT_EQ(list.ToggleMarks(), 3);
    EXPECT_EQ(marked(list), (std::vector<std::string> { "a.txt" }));
    EXPECT_EQ(list.GetUnmarkedCount(), 2);
    // This deletes the entries themselves, so b and c must not be used afterwards.
    EXPECT_EQ(list.DeleteUnmarked(), 2);
    EXPECT_EQ(list.GetEntriesCount(), 1);
    // Deleting an entry directly also takes it out of the ring, which leaves the list empty.
    delete a;
    EXPECT_EQ(list.GetFirstEntry(), nullptr);
    EXPECT_EQ(list.AreAllUnmarked(), 1);
}

TEST(ALEntryList, UnmarkDuplicates_WithinOneList)
{
    RecordingMonitor monitor;
    ALEntryList list(&monitor);
    add(list, "a.txt");
    add(list, "B.TXT");
    ALEntry *second = add(list, "A.TXT");
    add(list, "c.txt");
    // The list is compared with itself, so an entry must not count as its own duplicate. Only
    // a.txt and A.TXT collide, which leaves three of four marked. The loop below counts the
    // dropped entry without saying which of the two it is, and checks that its storage carries the
    // error code and the given text.
    list.UnmarkDuplicates(list, "Files are duplicated");
    EXPECT_EQ(list.GetMarkedCount(), 3);
    int dropped = 0;
    for (ALEntry *e = list.GetFirstEntry(); e; e = e->GetNextEntry()) {
        if (!e->GetMark()) {
            ++dropped;
            EXPECT_EQ(int(e->m_storage->m_status), -1976);
            EXPECT_STREQ(e->m_storage->m_status.GetStatusDetail(), "Files are duplicated");
        }
    }
    EXPECT_EQ(dropped, 1);
    (void)second;
    // The two verbose messages enclose the run: 14 comes first and 15 last.
    EXPECT_EQ(monitor.log.front(), "verbose:14");
    EXPECT_EQ(monitor.log.back(), "verbose:15");
}

TEST(ALEntryList, UnmarkDuplicates_ManyNames_SortsWithoutDeepRecursion)
{
    ALEntryList list;
    // The names n0 to n999 each occur three times, so 1000 marks must remain. The null message
    // used here is allowed.
    for (int i = 0; i < 3000; ++i)
        add(list, ("n" + std::to_string(i % 1000)).c_str());
    list.UnmarkDuplicates(list, nullptr);
    EXPECT_EQ(list.GetMarkedCount(), 1000);
}

// Names that differ only by case or by '/' against '\\': which stay marked
// under each case rule, and in a list whose names have different rules.
TEST(ALEntryList, UnmarkDuplicates_CaseAndSeparatorTable)
{
    struct Name
    {
        const char *text;
        ALCase mode;
    };
    struct Row
    {
        const char *what;
        std::vector<Name> names;
        std::vector<std::string> kept;
    };
    // Which of two equal names survives is fixed row by row and is not simply the later one:
    // "mixed" keeps a/b over the later a\\b, while "upper" keeps the later X\\Y. A final slash
    // makes a name different, so a/b/ stays beside a/b. Upper and lower rules change the stored
    // name, which is why x/z is expected as X/Z.
    const Row rows[] = {
        { "ignore case",
            { { "Docs/Read.me", AL_IGNORE_CASE }, { "docs\\READ.ME", AL_IGNORE_CASE },
                { "docs/read.me2", AL_IGNORE_CASE }, { "DOCS/read.me", AL_IGNORE_CASE },
                { "docs", AL_IGNORE_CASE } },
            { "docs/read.me2", "DOCS/read.me", "docs" } },
        { "mixed",
            { { "a/b", AL_MIXED }, { "a\\b", AL_MIXED }, { "A/b", AL_MIXED }, { "a/B", AL_MIXED },
                { "a/b/", AL_MIXED } },
            { "a/b", "A/b", "a/B", "a/b/" } },
        { "upper", { { "x/y", AL_UPPER }, { "X\\Y", AL_UPPER }, { "x/z", AL_UPPER } }, { "X\\Y", "X/Z" } },
        { "lower", { { "Q\\R", AL_LOWER }, { "q/r", AL_LOWER }, { "q/rr", AL_LOWER } }, { "q/r", "q/rr" } },
        { "bytes above 127 keep their case",
            { { "\xC3\xA9.txt", AL_IGNORE_CASE }, { "\xC3\x89.txt", AL_IGNORE_CASE },
                { "\xC3\xA9.TXT", AL_IGNORE_CASE } },
            { "\xC3\x89.txt", "\xC3\xA9.TXT" } },
        { "rules differ within the list",
            { { "a.txt", AL_MIXED }, { "A.TXT", AL_IGNORE_CASE }, { "b\\c", AL_MIXED },
                { "B/C", AL_IGNORE_CASE }, { "b/c", AL_MIXED } },
            { "A.TXT", "B/C", "b/c" } },
    };
    for (const Row &r : rows) {
        ALEntryList list;
        for (const Name &n : r.names)
            add(list, n.text, n.mode);
        list.UnmarkDuplicates(list, nullptr);
        // The expected names stand in the order they were added, so finding duplicates must not
        // reorder the list itself.
        EXPECT_EQ(marked(list), r.kept) << r.what;
    }
}

TEST(ALEntryList, UnmarkDuplicates_AgainstAnotherList)
{
    ALEntryList archive, files;
    add(archive, "docs/a.txt");
    add(files, "docs\\A.TXT");
    add(files, "new.txt");
    // Marks are taken from the list the method is called on. docs\\A.TXT equals docs/a.txt once
    // case and separator are ignored, and new.txt has no counterpart.
    files.UnmarkDuplicates(archive, nullptr);
    EXPECT_EQ(marked(files), (std::vector<std::string> { "new.txt" }));
}

TEST(ALEntry, FullPath_Table)
{
    struct Row
    {
        const char *name;
        const char *remove;
        const char *add;
        bool strip;
        const char *expected;
    };
    // The remove prefix is cut first, strip then drops the remaining folders, and the add prefix
    // goes in front: C:\\data\\sub\\x.txt becomes sub\\x.txt, then x.txt if stripped, then
    // docs/x.txt. Drive, leading slash and the server and share parts go even without a prefix.
    // "docs" gets its missing slash, and backslashes come out as slashes.
    const Row rows[] = {
        { "C:\\data\\sub\\x.txt", "C:\\data\\", "docs/", false, "docs/sub/x.txt" },
        { "C:\\data\\sub\\x.txt", "C:\\data\\", "docs/", true, "docs/x.txt" },
        { "C:\\data\\sub\\x.txt", "", "docs", false, "docs/data/sub/x.txt" },
        { "/home/u/f.txt", "", "", false, "home/u/f.txt" },
        { "\\\\srv\\share\\a\\b", "", "", false, "a/b" },
    };
    for (const Row &r : rows) {
        ALEntryList list;
        ALEntry *e = add(list, r.name, AL_MIXED);
        e->m_storage->m_pathRemovePrefix = r.remove;
        e->m_storage->m_pathAddPrefix = r.add;
        if (r.strip)
            list.SetStripOnInsert(1);
        EXPECT_STREQ(e->GetFullPath().GetSafeName(), r.expected) << r.name;
    }
}

TEST(ALEntryList, ResolveDuplicates_AsksTheRightQuestion)
{
    RecordingMonitor monitor;
    ALEntryList archive(&monitor), files(&monitor);
    add(archive, "pics/a.jpg");
    addDir(archive, "docs/");
    add(archive, "same.txt");
    ALEntry *pics = add(files, "pics");
    ALEntry *docs = add(files, "docs");
    ALEntry *same = add(files, "same.txt");
    ALEntry *docsDir = addDir(files, "docs");
    // Answer 0 keeps the old members, so a new file that raises the replace question loses its
    // mark.
    monitor.answer = 0;
    files.ResolveDuplicatesProblem(archive);
    // The file pics collides with a member beneath a folder of that name, so the question names
    // pics/a.jpg. The file docs meets a real directory entry: that is only reported through
    // DirectoryExist, and the file loses its mark without a question.
    EXPECT_EQ(monitor.log,
        (std::vector<std::string> { "replace:pics/a.jpg<-pics", "dir:docs", "replace:same.txt<-same.txt" }));
    EXPECT_FALSE(pics->GetMark());
    EXPECT_FALSE(docs->GetMark());
    EXPECT_FALSE(same->GetMark());
    EXPECT_TRUE(docsDir->GetMark()); // both directories: nothing changes

    // Answer 1: the old member is dropped for the new file.
    RecordingMonitor yes;
    ALEntryList old(&yes), fresh(&yes);
    ALEntry *member = add(old, "x.txt");
    ALEntry *file = add(fresh, "X.TXT");
    // x.txt and X.TXT match without regard to case, and the default answer 1 moves the loss to the
    // old list.
    fresh.ResolveDuplicatesProblem(old);
    EXPECT_FALSE(member->GetMark());
    EXPECT_TRUE(file->GetMark());
}

TEST(ALEntryList, ResolveDuplicates_StopsWhenCanceled)
{
    RecordingMonitor monitor;
    ALEntryList archive(&monitor), files(&monitor);
    add(archive, "a");
    add(archive, "b");
    add(files, "a");
    add(files, "b");
    // The flag is cleared before the start, yet one entry still reaches the log: the job notices
    // the stop after the first conflict and never gets to the second.
    monitor.SetContinue(0);
    files.ResolveDuplicatesProblem(archive);
    EXPECT_EQ(monitor.log.size(), 1u);
}

TEST(ALEntryList, MarkFromList_NamesAndFolders)
{
    ALEntryList list;
    add(list, "docs/a.txt");
    add(list, "docs/sub/b.txt");
    add(list, "docs/");
    add(list, "other.txt");
    // Each name ends with a zero byte and an empty name ends the list. The literal's own
    // terminator supplies the second zero.
    static const char names[] = "docs/\0";
    // The marks all entries started with are replaced, so other.txt loses its mark. With 1 a
    // folder brings everything below it, at any depth; with 0 only the entry of exactly that name
    // is marked. The result is 1 both times, though three entries are marked first and one later,
    // so it does not count entries.
    EXPECT_EQ(list.MarkFromList(names, 1), 1);
    EXPECT_EQ(marked(list), (std::vector<std::string> { "docs/a.txt", "docs/sub/b.txt", "docs/" }));
    EXPECT_EQ(list.MarkFromList(names, 0), 1);
    EXPECT_EQ(marked(list), (std::vector<std::string> { "docs/" }));
    static const char two[] = "OTHER.TXT\0docs/a.txt\0";
    list.MarkFromList(two, 0);
    // The result follows the list's order, not that of the names given, and OTHER.TXT finds
    // other.txt.
    EXPECT_EQ(marked(list), (std::vector<std::string> { "docs/a.txt", "other.txt" }));
    EXPECT_EQ(list.MarkFromList(nullptr, 0), 0);

    // A folder written without its slash (as ARJ writes folders) is the
    // folder named with one; a file of that name is not.
    ALEntryList arj;
    add(arj, "private/f.txt");
    // The storage is a plain memory one, so this attribute bit alone tells that the entry is a
    // folder.
    add(arj, "private")->m_storage->m_attributes.SetFromPackedAttributes(ALFileAttributes::DirectoryBit);
    add(arj, "plain");
    static const char folders[] = "private/\0plain/\0";
    arj.MarkFromList(folders, 1);
    EXPECT_EQ(marked(arj), (std::vector<std::string> { "private/f.txt", "private" }));
}

TEST(ALEntryList, MarkFromEntryList_ComparesTimeSizeAndAttributes)
{
    ALEntryList list, other;
    ALEntry *a = add(list, "a");
    add(list, "b");
    ALEntry *o = add(other, "A");
    a->m_storage->SetSize(10);
    o->m_storage->SetSize(11);
    // With 1 the name is enough, so a matches A despite sizes 10 and 11. With 0 such differences
    // count and no entry matches, which also clears the mark left by the first call.
    list.MarkFromEntryList(other, 1);
    EXPECT_EQ(marked(list), (std::vector<std::string> { "a" }));
    list.MarkFromEntryList(other, 0);
    EXPECT_TRUE(marked(list).empty());
}

TEST(ALEntryList, Prefixes_SlashRulesAndRemoveAddPath)
{
    ALEntryList list;
    ALEntry *e = add(list, "C:\\data\\x.txt");
    // Prefixes are passed on to entries already in the list. A missing final slash is added, and
    // null resets the prefix to empty.
    list.SetPathAddOffset("docs");
    EXPECT_STREQ(e->m_storage->m_pathAddPrefix.GetSafeName(), "docs/");
    list.SetPathAddOffset(nullptr);
    EXPECT_STREQ(e->m_storage->m_pathAddPrefix.GetSafeName(), "");
    // A prefix that ends in a separator is kept: it is cut by its length.
    list.SetPathRemoveOffset("C:\\data\\");
    EXPECT_STREQ(e->m_storage->m_pathRemovePrefix.GetSafeName(), "C:\\data\\");
    list.SetPathAddOffset("out\\");
    EXPECT_EQ(list.RemoveAddPath(), 1);
    EXPECT_STREQ(e->m_storage->m_name.GetSafeName(), "out\\x.txt");

    // The name is now out\\x.txt with 9 characters, longer than 3 but not than 20.
    EXPECT_EQ(list.GetFirstEntryLongerAs(20), nullptr);
    EXPECT_EQ(list.GetFirstEntryLongerAs(3), e);
}

TEST(ALEntryList, SetPkCompressorType_ChangesTheZipEngines)
{
    ALEntryList list;
    ALEntry *e = add(list, "a");
    list.SetPkCompressorType(2);
    EXPECT_EQ(static_cast<ALPkCompressor *>(e->m_compressor)->m_level, 9);
    // The unlisted type 5 does not keep the 9 set before but goes back to the default level 6.
    list.SetPkCompressorType(5);
    EXPECT_EQ(static_cast<ALPkCompressor *>(e->m_compressor)->m_level, 6);
}

TEST(ALEntry, CommentAndExtraFields_AreCopies)
{
    ALEntryList list;
    ALEntry *e = add(list, "a");
    EXPECT_EQ(e->GetComment(), nullptr);
    std::string text = "comment";
    EXPECT_EQ(e->SetComment(text.c_str()), 0);
    // Changing the caller's text afterwards must not reach the entry, which shows that it holds
    // its own copy.
    text[0] = 'X';
    EXPECT_STREQ(e->GetComment(), "comment");
    e->SetComment("");
    ASSERT_NE(e->GetComment(), nullptr); // an empty comment is one
    EXPECT_STREQ(e->GetComment(), "");
    e->SetComment(nullptr);
    EXPECT_EQ(e->GetComment(), nullptr);
    const unsigned char extra[] = { 1, 2, 3 };
    EXPECT_EQ(e->SetExtraDataCD(extra, 3), 0);
    EXPECT_EQ(e->m_centralExtraLength, 3);
    EXPECT_EQ(e->m_centralExtra[2], 3);
    // A length of 0 stores nothing and leaves the pointer null, even though valid bytes were
    // passed.
    e->SetExtraDataLD(extra, 0);
    EXPECT_EQ(e->m_localExtra, nullptr);
    e->SetComment(nullptr);
    EXPECT_EQ(e->GetComment(), nullptr);
    e->SetEncrypted();
    // The flag reads back as -1, so callers should test it for nonzero and not compare it with 1.
    EXPECT_EQ(e->GetEncrypted(), -1);
}
