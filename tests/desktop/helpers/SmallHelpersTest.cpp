/*
 * Drives the small file and text helpers with known input: two stream adapters, a line reader, a
 * list that closes its oldest pages, and an HTML stripper. The stream tests put a memory file, a
 * descriptor, a disk file or an archive underneath and check result codes and byte counts. The
 * page tests use pages that take themselves off the list when closed, then read the list's order
 * back as a string. Line and HTML cases are tables, with one test body run over named rows.
 */
#include "tests/support/GTestQt.h"
#include "tests/support/TestFiles.h"

#include "desktop/helpers/ArchiveStream.h"
#include "desktop/helpers/FileStream.h"
#include "desktop/helpers/HtmlToText.h"
#include "desktop/helpers/LineReaderFile.h"
#include "desktop/helpers/PageLimitList.h"
#include "platform/com/RefCounted.h"
#include "platform/serial/DiskFile.h"
#include "platform/serial/MemFile.h"
#include "platform/storage/StorageTypes.h"

#include <fcntl.h>
#include <unistd.h>

using namespace pf;

namespace {

TEST(FileStream, MemoryFileRoundTripAndFixedAnswers)
{
    MemFile f;
    CFileStream s(&f);
    u32 n = 0;
    EXPECT_EQ(s.Write("0123456789", 10, &n), S_OK);
    EXPECT_EQ(n, 10u);
    // Starts at 99 so that the 0 expected below can only have been written by Seek.
    u64 pos = 99;
    EXPECT_EQ(s.Seek(0, STREAM_SEEK_SET, &pos), S_OK);
    EXPECT_EQ(pos, 0u);
    char buf[16] = {};
    EXPECT_EQ(s.Read(buf, 10, &n), S_OK);
    EXPECT_EQ(QByteArray(buf, int(n)), QByteArray("0123456789"));
    StatStg st;
    EXPECT_EQ(s.Stat(&st, 0), STG_E_ACCESSDENIED);
    EXPECT_EQ(s.SetSize(1), E_NOTIMPL);
    EXPECT_EQ(s.CopyTo(nullptr, 1, nullptr, nullptr), E_FAIL);
    EXPECT_EQ(s.LockRegion(0, 1, 0), STG_E_INVALIDFUNCTION);
    s.detach();

    // A stream without a file fails differently per call: S_FALSE for reading, E_FAIL for writing,
    // STG_E_INVALIDPOINTER for seeking.
    CFileStream none;
    EXPECT_EQ(none.Read(buf, 1, &n), S_FALSE);
    EXPECT_EQ(none.Write(buf, 1, &n), E_FAIL);
    EXPECT_EQ(none.Seek(0, STREAM_SEEK_SET, &pos), STG_E_INVALIDPOINTER);
}

TEST(FileStream, Handle_AFailedReadAnswersSFalse)
{
    vrtest::TempDir tmp;
    vrtest::writeFileBytes(tmp.file(QStringLiteral("f")), "abc");
    // A descriptor opened for writing only: reading fails.
    const int fd = ::open(QFile::encodeName(tmp.file(QStringLiteral("f"))).constData(), O_WRONLY);
    ASSERT_GE(fd, 0);
    auto *s = new CFileStream(fd);
    void *p = nullptr;
    // The count is 1 after this query, so a new stream starts at zero and the query takes its
    // first reference. The single Release at the end matches it.
    ASSERT_EQ(s->QueryInterface(IID_IStream, &p), S_OK);
    EXPECT_EQ(s->refCount(), 1u);
    char buf[4];
    // A non-zero start shows that a failed read clears the count instead of leaving it alone.
    u32 n = 7;
    EXPECT_EQ(s->Read(buf, 3, &n), S_FALSE);
    EXPECT_EQ(n, 0u);
    u64 pos = 0;
    EXPECT_EQ(s->Seek(0, STREAM_SEEK_END, &pos), S_OK);
    EXPECT_EQ(pos, 3u);
    EXPECT_EQ(s->QueryInterface(Guid(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11), &p), E_NOINTERFACE);
    s->Release(); // closes the descriptor
}

TEST(FileStream, DestroyingItClosesItsFile)
{
    vrtest::TempDir tmp;
    const QString path = tmp.file(QStringLiteral("kept.bin"));
    pf::DiskFile file;
    ASSERT_TRUE(file.Open(path, pf::DiskFile::modeCreate | pf::DiskFile::modeWrite));
    {
        // The inner block ends the stream's life before the file is looked at, so the closed state
        // below is the destructor's work.
        CFileStream s(&file);
        u32 n = 0;
        ASSERT_EQ(s.Write("written", 7, &n), S_OK);
    }
    EXPECT_FALSE(file.isOpen());
    EXPECT_EQ(vrtest::fileBytes(path), QByteArray("written"));
}

TEST(ArchiveStream, ShortReadAtTheEndIsOk)
{
    MemFile f;
    f.Attach(QByteArray("hello"));
    Archive ar(&f, Archive::load);
    CArchiveStream s(&ar);
    char buf[16];
    u32 n = 0;
    // Five bytes of the sixteen asked for is still S_OK; the caller learns of the end from the
    // count.
    EXPECT_EQ(s.Read(buf, 16, &n), S_OK);
    EXPECT_EQ(n, 5u);
    EXPECT_EQ(s.Write("x", 1, &n), STG_E_MEDIUMFULL); // a loading archive cannot store
}

// A file whose reads fail, as a damaged medium's would.
class UnreadableFile : public MemFile
{
public:
    // The exception must stop inside CArchiveStream, which turns it into S_FALSE and a count of
    // zero.
    u32 Read(void *, u32) override { throw FileException(FileException::genericException, 5, QString()); }
};

TEST(ArchiveStream, AFailedReadAnswersSFalseWithNothingRead)
{
    UnreadableFile f;
    Archive ar(&f, Archive::load);
    CArchiveStream s(&ar);
    char buf[16];
    u32 n = 7;
    EXPECT_EQ(s.Read(buf, 16, &n), S_FALSE);
    EXPECT_EQ(n, 0u);
}

struct LineCase
{
    const char *name;
    QByteArray bytes;
    // Expected return code and text of successive ReadLine calls. The table shows 0 for a line
    // ended by a line feed, -1 for the end of the file or an escape, -2 for a bad character and -3
    // for a line that is too long.
    std::vector<std::pair<int, QByteArray>> lines;
};
// GoogleTest finds this by argument type, so it must stay in the namespace of LineCase; reports
// then show the row's name.
void PrintTo(const LineCase &c, std::ostream *os)
{
    *os << c.name;
}
class LineReader : public testing::TestWithParam<LineCase>
{
};
TEST_P(LineReader, Reads)
{
    vrtest::TempDir tmp;
    vrtest::writeFileBytes(tmp.file(QStringLiteral("t")), GetParam().bytes);
    CLineReaderFile f(tmp.file(QStringLiteral("t")), DiskFile::modeRead);
    for (const auto &[code, text] : GetParam().lines) {
        QByteArray line;
        EXPECT_EQ(f.ReadLine(line), code);
        EXPECT_EQ(line, text);
    }
}
// After a bad character the next call goes on behind it: in "ab\rXcd\n" the X is swallowed with
// the carriage return and "cd" follows. The literals are split after \x1b and \xff because a hex
// escape would take in the letters behind it. The row with a zero byte gives its length, as a
// plain literal would end there. In "too_long", 2047 characters fill the line, and the line feed
// left over reads as an empty line.
INSTANTIATE_TEST_SUITE_P(Table, LineReader,
    testing::Values(LineCase { "lf_and_crlf", "a\nb\r\nc", { { 0, "a" }, { 0, "b" }, { -1, "c" } } },
        LineCase { "escape_ends",
            "ab\x1b"
            "cd\n",
            { { -1, "ab" }, { 0, "cd" } } },
        LineCase { "nul_is_bad", QByteArray("ab\0cd\n", 6), { { -2, "ab" }, { 0, "cd" } } },
        LineCase { "lone_cr_eats_next", "ab\rXcd\n", { { -2, "ab" }, { 0, "cd" } } },
        LineCase { "cr_at_end", "ab\r", { { -1, "ab" } } },
        LineCase { "ff_is_a_character",
            "a\xff"
            "b\n",
            { { 0,
                "a\xff"
                "b" } } },
        LineCase { "too_long", QByteArray(2047, 'x') + "\n",
            { { -3, QByteArray(2047, 'x') }, { 0, "" }, { -1, "" } } }),
    [](const testing::TestParamInfo<LineCase> &i) { return std::string(i.param.name); });

// A page that closes when asked, unless it refuses.
class Page final : public CPageEntry, public RefCounted
{
public:
    // The count begins at 1 for the test's own hold, so balanced AddRef and Release pairs never
    // bring a page on the stack to zero.
    Page(CPageLimitList *owner, char name, bool refuse = false)
        : RefCounted(1)
        , m_owner(owner)
        , m_refuse(refuse)
        , name(name)
    {
    }
    HResult QueryInterface(const Guid &, void **out) override
    {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    u32 AddRef() override { return addRef(); }
    u32 Release() override { return release(); }
    // Counts the request even when it is refused. Otherwise it calls Remove on the list from
    // within the list's own call, so the list must bear losing an entry while it closes pages.
    void Close() override
    {
        ++closes;
        if (!m_refuse && m_owner)
            m_owner->Remove(this);
    }
    int closes = 0;

private:
    CPageLimitList *m_owner;
    bool m_refuse;

public:
    char name;
};

// Names from least to most recently touched. The cast holds because these tests list only Page
// objects.
std::string order(const CPageLimitList &l)
{
    std::string s;
    for (CPageEntry *p : l.pages())
        s += static_cast<Page *>(p)->name;
    return s;
}

TEST(PageLimitList, LeastRecentlyUsedCloses)
{
    CPageLimitList l(3);
    ASSERT_TRUE(l.Create(nullptr));
    Page a(&l, 'A'), b(&l, 'B'), c(&l, 'C'), d(&l, 'D');
    l.Touch(&a);
    l.Touch(&b);
    l.Touch(&c);
    l.Touch(&c);
    EXPECT_EQ(order(l), "ABC");
    EXPECT_EQ(a.closes, 0);
    l.Touch(&a);
    EXPECT_EQ(order(l), "BCA");
    EXPECT_EQ(b.closes, 0);
    // D is the fourth page on a list limited to three. The order was "BCA", so B is the oldest and
    // goes.
    l.Touch(&d);
    EXPECT_EQ(b.closes, 1);
    EXPECT_EQ(order(l), "CAD");
}

TEST(PageLimitList, RefusedCloseKeepsThePage)
{
    CPageLimitList l(3);
    ASSERT_TRUE(l.Create(nullptr));
    Page a(&l, 'A', true), b(&l, 'B'), c(&l, 'C'), d(&l, 'D'), e(&l, 'E');
    l.Touch(&a);
    l.Touch(&b);
    l.Touch(&c);
    l.Touch(&d);
    EXPECT_EQ(a.closes, 1);
    EXPECT_EQ(order(l), "ABCD");
    // B is not closed in place of the refusing A, so the list stands at five with a limit of
    // three.
    l.Touch(&e);
    EXPECT_EQ(b.closes, 0);
    EXPECT_EQ(order(l), "ABCDE");
    // Lowering asks each entry at most once, so a refusing page cannot make it spin.
    l.SetMaxCount(1);
    EXPECT_EQ(a.closes, 2);
    EXPECT_EQ(order(l), "A");
}

TEST(PageLimitList, LoweringClosesOldestFirstAndZeroSwitchesOff)
{
    CPageLimitList desk(100);
    CPageLimitList l(5);
    ASSERT_TRUE(desk.Create(nullptr));
    // With desk as parent, pages touched or removed through l are touched or removed there too.
    // The limit of 100 keeps desk from closing pages itself.
    ASSERT_TRUE(l.Create(&desk));
    std::vector<std::unique_ptr<Page>> pages;
    for (char n : std::string("ABCDE")) {
        pages.push_back(std::make_unique<Page>(&l, n));
        l.Touch(pages.back().get());
    }
    EXPECT_EQ(order(desk), "ABCDE");
    l.SetMaxCount(2);
    EXPECT_EQ(order(l), "DE");
    EXPECT_EQ(order(desk), "DE");
    Page stranger(nullptr, 'X');
    EXPECT_FALSE(l.Remove(&stranger));
    // Zero empties the list without closing: pages[3] is D, still listed until now, and its count
    // stays 0.
    l.SetMaxCount(0);
    EXPECT_EQ(order(l), "");
    EXPECT_EQ(pages[3]->closes, 0);
    l.Touch(&stranger);
    EXPECT_EQ(order(l), "");
    // While switched off, Remove answers true even for a page that was never listed; with a limit
    // of 2 the same page gave false.
    EXPECT_TRUE(l.Remove(&stranger));
}

struct HtmlCase
{
    const char *name;
    const char *html;
    const char *text;
};
void PrintTo(const HtmlCase &c, std::ostream *os)
{
    *os << c.name;
}
class HtmlText : public testing::TestWithParam<HtmlCase>
{
};
TEST_P(HtmlText, Converts)
{
    CHtmlToText t;
    EXPECT_EQ(t.GetText(QString::fromUtf8(GetParam().html)), QString::fromUtf8(GetParam().text));
}
// Tags vanish without leaving a separator, so two paragraphs run together. What does not parse as
// a tag or comment stays as text: the inner "--" spoils the comment, while the <i> tags after it
// still go. Blanks are trimmed at the ends only.
INSTANTIATE_TEST_SUITE_P(Table, HtmlText,
    testing::Values(HtmlCase { "paragraphs", "<p>one</p><p>two</p>", "onetwo" },
        HtmlCase { "bold_keeps_spaces", "a <b>bold</b> word", "a bold word" },
        HtmlCase { "trim_ends_keep_inner_breaks", "\n  <p>a</p>\n<p>b</p>  \n ", "a\nb" },
        HtmlCase { "comment_before_word", "<!-- note -->word", "word" },
        HtmlCase { "broken_comment_stays", "<!-- a -- b --> <i>x</i>", "<!-- a -- b --> x" },
        HtmlCase { "quoted_gt_in_attribute", "<a title=\"a>b\">x</a>", "x" },
        HtmlCase { "unquoted_url_fails_the_tag", "<a href=http://x.org/>y", "<a href=http://x.org/>y" },
        HtmlCase { "empty_element", "a<br/>b", "ab" }, HtmlCase { "lt_space_stays", "a < b", "a < b" },
        HtmlCase { "curly_quotes", "&ldquo;word&rdquo; &lsquo;x&rsquo;", "\"word\" 'x'" }),
    [](const testing::TestParamInfo<HtmlCase> &i) { return std::string(i.param.name); });

} // namespace
