/*
 * Drives IniFile against real files in temporary folders, through tables of reads, writes and
 * refused writes and some single tests for links, file modes and failures. A table row supplies
 * the bytes to start from and the arguments of one call, and the test compares the string returned
 * or the exact bytes left on disk. Reading and writing share one set of rules: section and key
 * names ignore case, and a read stops at the first match. The write rows therefore also fix what a
 * later read would find.
 */
#include "tests/support/GTestQt.h"
#include "tests/support/TestFiles.h"

#include "platform/core/HResult.h"
#include "platform/registry/IniFile.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>

using namespace pf;
using namespace pf::win32;

namespace {

// ---------------------------------------------------------------------------
// Reading

struct ReadRow
{
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char *label;
    const char *content; // null: no file
    const char *section;
    const char *key;
    const char *defaultValue;
    const char *expected; // UTF-8
};

// GoogleTest makes a new fixture object for each row, so each row starts in an empty folder and no
// file is carried over from the row before.
class IniRead : public ::testing::TestWithParam<ReadRow>
{
protected:
    vrtest::TempDir m_tmp;
};

TEST_P(IniRead, FollowsTheWindowsRules)
{
    const ReadRow &row = GetParam();
    const QString path = m_tmp.file(QStringLiteral("Velunor.ini"));
    // For a null content the file is never made, and the IniFile is then opened on a path that
    // does not exist.
    if (row.content)
        vrtest::writeFileBytes(path, QByteArray(row.content));
    const IniFile ini(path);
    // Both sides are decoded from UTF-8, so the comparison is between characters, whatever
    // encoding the file itself had.
    EXPECT_EQ(ini.readString(QString::fromUtf8(row.section), QString::fromUtf8(row.key),
                  QString::fromUtf8(row.defaultValue)),
        QString::fromUtf8(row.expected));
}

// Each oddity here serves a row below: blanks around the equals sign and at the line end, blanks
// inside quotes, a commented key, a key given twice, unpaired quotes, a second section differing
// only in case, and a header with blanks inside its brackets. Changing a line changes what several
// rows prove.
const char kPortable[] = "; Velunor portable settings\r\n"
                         "[Velunor_Desktop]\r\n"
                         "Desktop_File = $USER$\\Standard.zrd  \r\n"
                         "Template_Folder=\"  E:\\Velunor Data\\Templates  \"\r\n"
                         ";Alias_Path=E:\\commented.zra\r\n"
                         "Read_Only=TRUE\r\n"
                         "Read_Only=FALSE\r\n"
                         "Empty=\r\n"
                         "Equals=a=b=c\r\n"
                         "Half=\"quoted\r\n"
                         "Single=\"\r\n"
                         "\r\n"
                         "[velunor_desktop]\r\n"
                         "Alias_Path=E:\\second section.zra\r\n"
                         "[ Other ]\r\n"
                         "Desktop_File=other.zrd\r\n";

// Blanks are trimmed before quotes are dropped: Desktop_File loses its two trailing blanks, while
// Template_Folder loses one pair of quotes and keeps the two blanks on either side within them. A
// quote without a partner stays. Alias_Path stands only in a comment and in the second section of
// the same name, so the search ends in the first section with the default. In the Windows1252 row
// the byte E9 does not form valid UTF-8, so the text is read as Windows-1252, where 80 is the euro
// sign.
const ReadRow kReadRows[] = {
    { "Plain", kPortable, "Velunor_Desktop", "Read_Only", "Missing", "TRUE" },
    { "SectionAndKeyIgnoreCase", kPortable, "VELUNOR_desktop", "read_only", "Missing", "TRUE" },
    { "FirstKeyWins", kPortable, "Velunor_Desktop", "Read_Only", "", "TRUE" },
    { "FirstSectionWins", kPortable, "Velunor_Desktop", "Alias_Path", "Missing", "Missing" },
    { "BlanksAroundTrimmed", kPortable, "Velunor_Desktop", "Desktop_File", "Missing",
        "$USER$\\Standard.zrd" },
    { "QuotesDroppedInsideKept", kPortable, "Velunor_Desktop", "Template_Folder", "",
        "  E:\\Velunor Data\\Templates  " },
    { "CommentIsNoKey", kPortable, "Velunor_Desktop", ";Alias_Path", "Missing", "Missing" },
    { "EmptyValueIsNoDefault", kPortable, "Velunor_Desktop", "Empty", "Missing", "" },
    { "EqualsInValue", kPortable, "Velunor_Desktop", "Equals", "", "a=b=c" },
    { "OneQuoteKept", kPortable, "Velunor_Desktop", "Half", "", "\"quoted" },
    { "LoneQuoteKept", kPortable, "Velunor_Desktop", "Single", "", "\"" },
    { "SectionNameTrimmed", kPortable, "Other", "Desktop_File", "", "other.zrd" },
    { "MissingKey", kPortable, "Velunor_Desktop", "Nothing", "Missing", "Missing" },
    { "MissingSection", kPortable, "Nowhere", "Desktop_File", "Missing", "Missing" },
    { "MissingFile", nullptr, "Velunor_Desktop", "Desktop_File", "Missing", "Missing" },
    { "DefaultTrailingBlanksDropped", nullptr, "S", "K", "dflt  ", "dflt" },
    { "KeyBeforeAnySection", "Desktop_File=x\n[S]\n", "S", "Desktop_File", "Missing", "Missing" },
    { "LfLines", "[S]\nK=v\n", "S", "K", "", "v" },
    { "NoFinalLineEnd", "[S]\r\nK=last", "S", "K", "", "last" },
    { "Utf8",
        "[S]\nK=Gr\xC3\xB6\xC3\x9F"
        "e\n",
        "S", "K", "", "Größe" },
    { "Utf8Bom", "\xEF\xBB\xBF[S]\nK=v\n", "S", "K", "", "v" },
    { "Windows1252", "[S]\r\nK=C:\\Caf\xE9\\cr\xE8me \x80\r\n", "S", "K", "", "C:\\Café\\crème €" },
    { "InternetShortcut",
        "[DEFAULT]\r\nBASEURL=http://a/\r\n[InternetShortcut]\r\nURL=http://example.org/x?a=1\r\n",
        "InternetShortcut", "URL", "", "http://example.org/x?a=1" },
};

INSTANTIATE_TEST_SUITE_P(IniFile, IniRead, ::testing::ValuesIn(kReadRows),
    [](const auto &info) { return std::string(info.param.label); });

TEST(IniFile, ReadSection_GivesEveryKeyOfTheFirstSectionInOrder)
{
    vrtest::TempDir tmp;
    const QString path = tmp.file(QStringLiteral("a.ini"));
    // From the first section come x=1, y=2 without its quotes and x=3, the repeated key being
    // kept. The note and the line without an equals sign are skipped. The list ends at [B], so w=5
    // under the later [a] is not merged in, although the name matches.
    vrtest::writeFileBytes(path, "[A]\nx = 1\n; note\ny=\"2\"\nnot a key\nx=3\n[B]\nz=4\n[a]\nw=5\n");
    const IniFile ini(path);
    using Entries = QList<QPair<QString, QString>>;
    EXPECT_EQ(ini.readSection(QStringLiteral("a")),
        (Entries { { QStringLiteral("x"), QStringLiteral("1") }, { QStringLiteral("y"), QStringLiteral("2") },
            { QStringLiteral("x"), QStringLiteral("3") } }));
    EXPECT_TRUE(ini.readSection(QStringLiteral("C")).isEmpty());
    EXPECT_TRUE(IniFile(tmp.file(QStringLiteral("none.ini"))).readSection(QStringLiteral("A")).isEmpty());
}

// ---------------------------------------------------------------------------
// Writing

struct WriteRow
{
    const char *label;
    const char *before; // null: no file
    // Picks the IniFile method the row calls. The deletes do not use value, and DeleteSection does
    // not use key either.
    enum Op { Write, DeleteKey, DeleteSection } op;
    const char *section;
    const char *key;
    const char *value;
    // The file's exact bytes after the call, line ends and byte order mark included.
    const char *after;
};

class IniWrite : public ::testing::TestWithParam<WriteRow>
{
protected:
    vrtest::TempDir m_tmp;
};

TEST_P(IniWrite, ChangesOnlyItsLine)
{
    const WriteRow &row = GetParam();
    const QString path = m_tmp.file(QStringLiteral("Velunor.ini"));
    if (row.before)
        vrtest::writeFileBytes(path, QByteArray(row.before));
    const IniFile ini(path);
    const QString section = QString::fromUtf8(row.section);
    const QString key = QString::fromUtf8(row.key);
    u32 r = 0;
    switch (row.op) {
    case WriteRow::Write:
        r = ini.writeString(section, key, QString::fromUtf8(row.value));
        break;
    case WriteRow::DeleteKey:
        r = ini.deleteKey(section, key);
        break;
    case WriteRow::DeleteSection:
        r = ini.deleteSection(section);
        break;
    }
    EXPECT_EQ(r, ERROR_SUCCESS);
    // Raw bytes are compared and not values read back, since a read would hide a changed line end,
    // a lost comment or a different encoding.
    EXPECT_EQ(vrtest::fileBytes(path), QByteArray(row.after));
    // A temporary file with such a name left beside the ini file would fail the row, even if the
    // ini file itself is right.
    EXPECT_TRUE(QDir(m_tmp.path()).entryList({ QStringLiteral("*.tmp-*") }, QDir::Files).isEmpty());
}

// The comment between two keys, the blanks around one equals sign and the empty line before
// [Other] are there to be kept: a write to one key must leave them as they are. The refused writes
// start from this text too.
const char kBefore[] = "; portable\r\n"
                       "[Velunor_Desktop]\r\n"
                       "Desktop_File=a.zrd\r\n"
                       "; keep me\r\n"
                       "Read_Only = FALSE\r\n"
                       "\r\n"
                       "[Other]\r\n"
                       "K=v\r\n";

// A replaced line is written anew in the caller's spelling, so "Read_Only = FALSE" becomes
// "READ_ONLY=TRUE", while the header keeps its own. A new key goes after the section's last key,
// before the empty line that follows. Adding UTF-8 text to a Windows-1252 file converts the old
// lines as well, since one file cannot hold both encodings. Deletes remove later duplicates too:
// if only A=1 went, the next read would find a=2.
const WriteRow kWriteRows[] = {
    { "ReplaceKeepsCommentsAndOrder", kBefore, WriteRow::Write, "velunor_desktop", "READ_ONLY", "TRUE",
        "; portable\r\n[Velunor_Desktop]\r\nDesktop_File=a.zrd\r\n; keep "
        "me\r\nREAD_ONLY=TRUE\r\n\r\n[Other]\r\nK=v\r\n" },
    { "NewKeyAfterTheLastKeyOfItsSection", kBefore, WriteRow::Write, "Velunor_Desktop", "Alias_Path",
        "E:\\a.zra",
        "; portable\r\n[Velunor_Desktop]\r\nDesktop_File=a.zrd\r\n; keep me\r\nRead_Only = "
        "FALSE\r\nAlias_Path=E:\\a.zra\r\n"
        "\r\n[Other]\r\nK=v\r\n" },
    { "NewSectionAtTheEnd", kBefore, WriteRow::Write, "Third", "X", "1",
        "; portable\r\n[Velunor_Desktop]\r\nDesktop_File=a.zrd\r\n; keep me\r\nRead_Only = "
        "FALSE\r\n\r\n[Other]\r\nK=v\r\n"
        "[Third]\r\nX=1\r\n" },
    { "SameValueWritesNothingNew", kBefore, WriteRow::Write, "Other", "K", "v", kBefore },
    { "NewFile", nullptr, WriteRow::Write, "InternetShortcut", "URL", "http://example.org/",
        "[InternetShortcut]\r\nURL=http://example.org/\r\n" },
    { "LfFileStaysLf", "[S]\nA=1\n", WriteRow::Write, "S", "B", "2", "[S]\nA=1\nB=2\n" },
    { "BomKept", "\xEF\xBB\xBF[S]\nA=1\n", WriteRow::Write, "S", "A", "2", "\xEF\xBB\xBF[S]\nA=2\n" },
    { "Windows1252BecomesUtf8", "[S]\r\nA=caf\xE9\r\n", WriteRow::Write, "S", "B", "\xC3\xA9t\xC3\xA9",
        "[S]\r\nA=caf\xC3\xA9\r\nB=\xC3\xA9t\xC3\xA9\r\n" },
    { "KeyInEmptySection", "[S]\r\n[T]\r\n", WriteRow::Write, "S", "A", "1", "[S]\r\nA=1\r\n[T]\r\n" },
    { "DeleteKeyRemovesItsDuplicates", "[S]\r\nA=1\r\n;c\r\na=2\r\nB=3\r\n[T]\r\nA=4\r\n",
        WriteRow::DeleteKey, "s", "A", "", "[S]\r\n;c\r\nB=3\r\n[T]\r\nA=4\r\n" },
    { "DeleteMissingKeyChangesNothing", kBefore, WriteRow::DeleteKey, "Other", "Nope", "", kBefore },
    { "DeleteSectionWithItsLines", kBefore, WriteRow::DeleteSection, "VELUNOR_DESKTOP", "", "",
        "; portable\r\n[Other]\r\nK=v\r\n" },
    { "DeleteSectionEveryCopy", "[A]\nx=1\n[B]\ny=2\n[a]\nz=3\n", WriteRow::DeleteSection, "A", "", "",
        "[B]\ny=2\n" },
    { "DeleteOnMissingFile", nullptr, WriteRow::DeleteSection, "A", "", "", "" },
};

INSTANTIATE_TEST_SUITE_P(IniFile, IniWrite, ::testing::ValuesIn(kWriteRows),
    [](const auto &info) { return std::string(info.param.label); });

TEST(IniFile, WrittenValues_ReadBackThroughTheRules)
{
    vrtest::TempDir tmp;
    const IniFile ini(tmp.file(QStringLiteral("p.ini")));
    // Asserted, because the reads below mean nothing if a write failed. Three writes to one file
    // also show that a later write keeps the earlier keys.
    ASSERT_EQ(ini.writeString(QStringLiteral("Velunor_Desktop"), QStringLiteral("Desktop_File"),
                  QStringLiteral("/media/stick/Velunor Data/Standard.zrd")),
        ERROR_SUCCESS);
    ASSERT_EQ(ini.writeString(
                  QStringLiteral("Velunor_Desktop"), QStringLiteral("Read_Only"), QStringLiteral("TRUE")),
        ERROR_SUCCESS);
    ASSERT_EQ(
        ini.writeString(QStringLiteral("Velunor_Desktop"), QStringLiteral("Name"), QStringLiteral("Jürgen")),
        ERROR_SUCCESS);
    EXPECT_EQ(ini.readString(QStringLiteral("velunor_desktop"), QStringLiteral("desktop_file")),
        QStringLiteral("/media/stick/Velunor Data/Standard.zrd"));
    EXPECT_EQ(
        ini.readString(QStringLiteral("Velunor_Desktop"), QStringLiteral("Name")), QStringLiteral("Jürgen"));
    ASSERT_EQ(ini.deleteKey(QStringLiteral("Velunor_Desktop"), QStringLiteral("read_only")), ERROR_SUCCESS);
    EXPECT_EQ(ini.readString(
                  QStringLiteral("Velunor_Desktop"), QStringLiteral("Read_Only"), QStringLiteral("Missing")),
        QStringLiteral("Missing"));
}

TEST(IniFile, NewSection_IsAppendedAfterTheLastLine)
{
    vrtest::TempDir tmp;
    const QString path = tmp.file(QStringLiteral("a.ini"));
    // The last line has no line end. The write must add one first, or the header would be glued on
    // as "A=1[Third]" and read as part of the value.
    vrtest::writeFileBytes(path, "[Velunor_Desktop]\r\nA=1");
    ASSERT_EQ(IniFile(path).writeString(QStringLiteral("Third"), QStringLiteral("X"), QStringLiteral("1")),
        ERROR_SUCCESS);
    EXPECT_EQ(vrtest::fileBytes(path), QByteArray("[Velunor_Desktop]\r\nA=1\r\n[Third]\r\nX=1\r\n"));
}

struct BadWriteRow
{
    const char *label;
    const char *section;
    const char *key;
    const char *value;
};

class IniBadWrite : public ::testing::TestWithParam<BadWriteRow>
{
};

// A refused write must fail before it touches the file. Written as they stand, these names would
// read back as something else: key A=B with value x gives the line "A=B=x", which is key A with
// value "B=x"; a leading bracket makes a header and a leading semicolon a comment. A key of blanks
// alone counts as empty, as blanks are trimmed.
TEST_P(IniBadWrite, IsRefusedAndLeavesTheFile)
{
    const BadWriteRow &row = GetParam();
    vrtest::TempDir tmp;
    const QString path = tmp.file(QStringLiteral("a.ini"));
    vrtest::writeFileBytes(path, kBefore);
    EXPECT_EQ(IniFile(path).writeString(
                  QString::fromUtf8(row.section), QString::fromUtf8(row.key), QString::fromUtf8(row.value)),
        ERROR_INVALID_PARAMETER);
    EXPECT_EQ(vrtest::fileBytes(path), QByteArray(kBefore));
}

// Each would add or change other lines of the file.
const BadWriteRow kBadWrites[] = {
    { "ValueWithNewline", "Velunor_Desktop", "Desktop_File", "x\n[Other]\nK=injected" },
    { "ValueWithCarriageReturn", "Velunor_Desktop", "Desktop_File", "x\ry" },
    { "KeyWithEquals", "Velunor_Desktop", "A=B", "x" },
    { "KeyWithNewline", "Velunor_Desktop", "A\nB", "x" },
    { "KeyStartingWithBracket", "Velunor_Desktop", "[Other]", "x" },
    { "KeyStartingWithSemicolon", "Velunor_Desktop", ";A", "x" },
    { "EmptyKey", "Velunor_Desktop", "  ", "x" },
    { "SectionWithBracket", "A]B", "K", "x" },
    { "SectionWithNewline", "A\nB", "K", "x" },
    { "EmptySection", "", "K", "x" },
};

INSTANTIATE_TEST_SUITE_P(IniFile, IniBadWrite, ::testing::ValuesIn(kBadWrites),
    [](const auto &info) { return std::string(info.param.label); });

TEST(IniFile, Write_KeepsModeAndSymbolicLink)
{
    vrtest::TempDir tmp;
    const QString real = tmp.file(QStringLiteral("real.ini"));
    const QString link = tmp.file(QStringLiteral("link.ini"));
    vrtest::writeFileBytes(real, "[S]\nA=1\n");
    // 0640 differs from the 0644 a new file gets under the common umask 022, so a file made anew
    // without copying the mode would be noticed.
    ASSERT_EQ(::chmod(QFile::encodeName(real).constData(), 0640), 0);
    ASSERT_TRUE(QFile::link(real, link));

    ASSERT_EQ(IniFile(link).writeString(QStringLiteral("S"), QStringLiteral("A"), QStringLiteral("2")),
        ERROR_SUCCESS);
    // Renaming a new file over the link's path would turn the link into a plain file and leave
    // real.ini with its old value. The link must stay and its target change.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(vrtest::fileBytes(real), QByteArray("[S]\nA=2\n"));
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(real).constData(), &st), 0);
    // The mask removes the file type bits, which st_mode holds along with the permissions.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST(IniFile, Write_IntoAMissingFolderFails)
{
    vrtest::TempDir tmp;
    const IniFile ini(tmp.file(QStringLiteral("no/such/folder/a.ini")));
    // The missing parent folders are not created; the caller gets the error.
    EXPECT_EQ(
        ini.writeString(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("v")), ERROR_PATH_NOT_FOUND);
}

TEST(IniFile, UnreadableFile_GivesDefaultsAndIsNeverReplaced)
{
    vrtest::TempDir tmp;
    const QString path = tmp.file(QStringLiteral("a.ini"));
    QDir().mkpath(path); // stands for a file that cannot be read
    const IniFile ini(path);
    EXPECT_EQ(ini.readString(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("Missing")),
        QStringLiteral("Missing"));
    // Must not be treated like a missing file, which a write starts from nothing: that would
    // replace content that merely could not be read.
    EXPECT_EQ(
        ini.writeString(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("v")), ERROR_ACCESS_DENIED);
    EXPECT_TRUE(QFileInfo(path).isDir());
}

} // namespace
