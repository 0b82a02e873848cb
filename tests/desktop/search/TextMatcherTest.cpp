// The query text matcher: words, phrases, wildcards, signed words and the
// operator, over a table of queries and texts.

#include "tests/support/GTestQt.h"

#include "desktop/search/ZR_TextMatcher.h"
#include "platform/com/ComPtr.h"

namespace {

// Runs queries against texts on a fresh matcher and compares whether Match answers S_OK with the
// flag each row expects. Two further tests cover the separators given to one call, refused input
// and reference counting. The matcher is handled as a COM object throughout: AddRef after new,
// SetQuery before Match, and Release instead of delete.
struct MatchCase
{
    const char *query;
    const char *text;
    bool match;
};

class TextMatcherTable : public ::testing::TestWithParam<MatchCase>
{
};

TEST_P(TextMatcherTable, AnswersAsTheQuerySays)
{
    const MatchCase &c = GetParam();
    auto *matcher = new CZR_TextMatcher;
    matcher->AddRef();
    // The result is left unchecked because some rows hold queries that SetQuery refuses, such as
    // "a OR b AND c"; for those, Match must then not answer S_OK.
    matcher->SetQuery(c.query);
    EXPECT_EQ(matcher->Match(c.text, nullptr) == pf::S_OK, c.match) << c.query << " ~ " << c.text;
    matcher->Release();
}

// A "?" straight after "*" stands for exactly one character here: "a*?" takes "ab" but not "abc",
// while "a?*b" takes "axyzb". Rows are named by index since test names cannot hold the queries'
// punctuation.
INSTANTIATE_TEST_SUITE_P(TextMatcher, TextMatcherTable,
    ::testing::Values(MatchCase { "report", "Annual Report 2004", true },
        MatchCase { "report", "Reports", false }, MatchCase { "rep*", "Reports", true },
        MatchCase { "*port", "Reports", false }, MatchCase { "*port*", "Reports", true },
        MatchCase { "r?port", "report", true }, MatchCase { "\"annual report\"", "The annual report.", true },
        MatchCase { "\"annual report\"", "annual  report", false }, MatchCase { "a+", "a++ b", true },
        MatchCase { "a or b", "x b y", true }, MatchCase { "a b", "a x", false },
        MatchCase { "a b", "b a", true }, MatchCase { "a OR b AND c", "a b c", false },
        MatchCase { "+foo -bar", "foo", true }, MatchCase { "+foo -bar", "foo bar", false },
        MatchCase { "-foo", "anything", false }, MatchCase { "*", "x", false },
        MatchCase { "+?", "x", false }, MatchCase { "and", "and", false }, MatchCase { "*b", "bab", false },
        MatchCase { "a*?", "ab", true }, MatchCase { "a*?", "abc", false },
        MatchCase { "a?*b", "axyzb", true }, MatchCase { "a*?b", "axb", true },
        MatchCase { "a*?b", "axyb", false }, MatchCase { "?b*", ".abc", true },
        MatchCase { "a&b", "a&b", true }, MatchCase { "a & b", "b x a", true },
        MatchCase { "*.txt", "file.txt", true }, MatchCase { "ab", "AB", true },
        MatchCase { "a", "a-b", true }, MatchCase { "äpfel", "ÄPFEL und Birnen", true },
        MatchCase { "grüße", "viele Grüße!", true }),
    [](const ::testing::TestParamInfo<MatchCase> &info) { return "row" + std::to_string(info.index); });

TEST(TextMatcher, NonSeparatorsOfACallBindTheWord)
{
    auto *matcher = new CZR_TextMatcher;
    matcher->AddRef();
    ASSERT_EQ(matcher->SetQuery("a"), pf::S_OK);
    EXPECT_EQ(matcher->Match("a-b", nullptr), pf::S_OK);
    // With "-" kept inside words, "a-b" is one word, so the whole word "a" is no longer found.
    EXPECT_EQ(matcher->Match("a-b", "-"), pf::E_FAIL);
    EXPECT_EQ(matcher->Match(nullptr, nullptr), pf::E_INVALIDARG);
    matcher->Release();
}

TEST(TextMatcher, BadQueriesAreRefusedAndItIsACountedObject)
{
    auto *matcher = new CZR_TextMatcher;
    // A new matcher starts at zero references, so this first AddRef answers 1.
    EXPECT_EQ(matcher->AddRef(), 1u);
    EXPECT_EQ(matcher->SetQuery(nullptr), pf::E_INVALIDARG);
    EXPECT_EQ(matcher->SetQuery("   "), pf::E_INVALIDARG);
    EXPECT_EQ(matcher->SetQuery("a OR b AND c"), pf::E_INVALIDARG);
    void *out = nullptr;
    EXPECT_EQ(matcher->QueryInterface(IID_ITextMatcher, &out), pf::S_OK);
    EXPECT_EQ(out, static_cast<ITextMatcher *>(matcher));
    // The successful QueryInterface added a reference, taking the count from 1 to 2, which this
    // call gives back. The refused one below adds none and nulls the pointer, so the last Release
    // reaches 0.
    EXPECT_EQ(matcher->Release(), 1u);
    EXPECT_EQ(matcher->QueryInterface(pf::Guid(), &out), pf::E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(matcher->Release(), 0u);
}

} // namespace
