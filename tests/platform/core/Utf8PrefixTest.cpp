// UTF-8 text cut to fit a fixed buffer.
#include "tests/support/GTestQt.h"

#include "platform/core/CodePage.h"

using namespace pf;

// A fixed buffer takes whole characters only: the cut steps back over the
// continuation bytes of a character that does not fit.
TEST(CodePage, Utf8PrefixEndsBetweenCharacters)
{
    const struct
    {
        const char *bytes;
        qsizetype max;
        qsizetype length;
    } rows[] = {
        { "abc", 2, 2 },
        { "abc", 9, 3 },
        { "abc", -1, 0 },
        { "a\xc3\xa4", 2, 1 }, // the two-byte a-umlaut does not fit
        { "a\xc3\xa4", 3, 3 },
        { "\xe2\x82\xac!", 2, 0 }, // nor the three-byte euro sign
        { "\xe2\x82\xac!", 3, 3 },
        { "\xf0\x9f\x98\x80", 3, 0 },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.bytes);
        EXPECT_EQ(cp::utf8PrefixLength(QByteArrayView(row.bytes), row.max), row.length);
    }
}
