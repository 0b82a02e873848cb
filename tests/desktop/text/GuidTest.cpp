#include "tests/support/GTestQt.h"

#include "desktop/text/Guid.h"
#include "platform/serial/Archive.h"
#include "platform/serial/MemFile.h"

#include <memory>

namespace {

const QString kOnes24 = QString(24, u'F');

// {48A31AC2-BE9D-11D6-B6EF-0080C6FF3928}
const pf::Guid kExample(0x48A31AC2, 0xBE9D, 0x11D6, 0xB6, 0xEF, 0x00, 0x80, 0xC6, 0xFF, 0x39, 0x28);

struct InitRow
{
    const char *name;
    int kind;
    bool ok;
    QString text;
};

void PrintTo(const InitRow &r, std::ostream *os)
{
    *os << r.name;
}

class CGuidInit : public ::testing::TestWithParam<InitRow>
{
};

TEST_P(CGuidInit, MakesTheKindOrClearsToNull)
{
    const InitRow &r = GetParam();
    CGuid g;
    ASSERT_TRUE(g.Init(1)); // Init clears whatever was there first
    EXPECT_EQ(g.Init(r.kind), r.ok);
    EXPECT_EQ(g.Format(), r.text);
    EXPECT_EQ(CGuid(r.kind), g);
}

INSTANTIATE_TEST_SUITE_P(CGuid, CGuidInit,
    ::testing::Values(InitRow { "Null", 0, true, QString(32, u'0') },
        InitRow { "AllOnes", 2, true, QStringLiteral("FFFFFFFFFFFFFFFFFFFFFFFFFEFFFFFF") },
        InitRow { "ShortCode1", -1, true, QStringLiteral("FFFFFFFF") + kOnes24 },
        InitRow { "ShortCode17", -17, true, QStringLiteral("FFFFFFEF") + kOnes24 },
        InitRow { "ShortCode20", -20, true, QStringLiteral("FFFFFFEC") + kOnes24 },
        InitRow { "Image01", -511, true, QStringLiteral("FFFFFE01") + kOnes24 },
        InitRow { "Image09", -503, true, QStringLiteral("FFFFFE09") + kOnes24 },
        InitRow { "Image10", -496, true, QStringLiteral("FFFFFE10") + kOnes24 },
        InitRow { "Image49", -439, true, QStringLiteral("FFFFFE49") + kOnes24 },
        InitRow { "Image50", -432, true, QStringLiteral("FFFFFE50") + kOnes24 },
        InitRow { "Three", 3, false, QString(32, u'0') },
        InitRow { "ShortCode21", -21, false, QString(32, u'0') },
        InitRow { "Image00", int(0xFFFFFE00), false, QString(32, u'0') },
        InitRow { "Image0A", int(0xFFFFFE0A), false, QString(32, u'0') },
        InitRow { "Image1F", int(0xFFFFFE1F), false, QString(32, u'0') },
        InitRow { "Image51", int(0xFFFFFE51), false, QString(32, u'0') },
        InitRow { "Image60", int(0xFFFFFE60), false, QString(32, u'0') },
        InitRow { "Large", 0x7FFFFFFF, false, QString(32, u'0') }),
    vrtest::RowName());

TEST(CGuid, NewUnique_IsOrdinaryAndDiffers)
{
    CGuid a, b;
    EXPECT_TRUE(a.Init(1));
    EXPECT_TRUE(b.Init(1));
    EXPECT_NE(a, b);
    EXPECT_TRUE(a.IsKind(1));
    EXPECT_FALSE(a.IsKind(0));
    EXPECT_FALSE(a.IsKind(2));
    EXPECT_EQ(a.Format().size(), 32);
    EXPECT_TRUE(CGuid().IsKind(0)); // default-constructed is null
}

TEST(CGuid, IsKind_KnowsOnlyNullOnesAndShortCodes)
{
    struct Row
    {
        const char *name;
        CGuid guid;
        std::vector<int> trueFor;
    };
    const std::vector<int> asked = { 0, 1, 2, -1, -17, -20, -21, -432, 3 };
    const Row rows[] = {
        { "null", CGuid(0), { 0 } },
        { "all-ones", CGuid(2), { 2 } },
        { "short -1", CGuid(-1), { -1 } },
        { "short -17", CGuid(-17), { -17 } },
        { "short -20", CGuid(-20), { -20 } },
        // Built-in image codes are no kind IsKind knows: they count as ordinary.
        { "image -432", CGuid(-432), { 1 } },
        { "example", CGuid(kExample), { 1 } },
        // A short code with one byte changed is no longer reserved.
        { "short -1 altered", CGuid(pf::Guid::fromWords(0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0x7FFFFFFF)),
            { 1 } },
        // All ones without the 0xFE byte is the short code -1.
        { "all 0xFF", CGuid(pf::Guid::fromWords(0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF)), { -1 } },
    };
    for (const Row &r : rows)
        for (int kind : asked) {
            const bool expected = std::find(r.trueFor.begin(), r.trueFor.end(), kind) != r.trueFor.end();
            EXPECT_EQ(r.guid.IsKind(kind), expected) << r.name << " asked " << kind;
        }
}

TEST(CGuid, Format_PrintsTheFourWordsLittleEndian)
{
    EXPECT_EQ(CGuid(kExample).Format(), QStringLiteral("48A31AC211D6BE9D8000EFB62839FFC6"));
}

TEST(CGuid, Equality_ComparesEveryByte)
{
    for (int byte = 0; byte < 16; ++byte) {
        pf::Guid changed = kExample;
        changed.data()[byte] ^= 0x01;
        EXPECT_NE(CGuid(changed), CGuid(kExample)) << "byte " << byte;
    }
    EXPECT_EQ(CGuid(kExample), CGuid::fromGuid(kExample));
    EXPECT_EQ(CGuid(kExample).toGuid(), kExample);
}

TEST(CGuid, TextForms_LenientAndExact)
{
    struct Row
    {
        const char *name;
        QString text;
        const char *lenient;
        const char *key;
    };
    const QString example = QStringLiteral("48A31AC211D6BE9D8000EFB62839FFC6");
    const char *exampleText = "48A31AC211D6BE9D8000EFB62839FFC6";
    const Row rows[] = {
        { "exact", example, exampleText, exampleText },
        { "lower case", example.toLower(), exampleText, exampleText },
        { "31 characters", example.left(31), "48A31AC211D6BE9D8000EFB602839FFC", nullptr },
        { "33 characters", example + u'0', exampleText, nullptr },
        { "trailing text", example + QStringLiteral(".ico"), exampleText, nullptr },
        { "three fields", example.left(24), nullptr, nullptr },
        { "not hexadecimal", QStringLiteral("48A31AC2G1D6BE9D8000EFB62839FFC6"), nullptr, nullptr },
        { "blank inside", QStringLiteral("48A31AC2 11D6BE9D8000EFB62839FFC"), nullptr, nullptr },
        { "empty", QString(), nullptr, nullptr },
        { "braced registry form", kExample.toRegistryString(), nullptr, nullptr },
    };
    for (const Row &r : rows) {
        const std::optional<CGuid> lenient = CGuid::ParseText(r.text);
        const std::optional<CGuid> key = CGuid::ParseKey(r.text);
        EXPECT_EQ(lenient.has_value(), r.lenient != nullptr) << r.name;
        EXPECT_EQ(key.has_value(), r.key != nullptr) << r.name;
        if (lenient && r.lenient) {
            EXPECT_EQ(lenient->Format(), QLatin1String(r.lenient)) << r.name;
        }
        if (key && r.key) {
            EXPECT_EQ(key->Format(), QLatin1String(r.key)) << r.name;
        }
    }
    EXPECT_EQ(CGuid::ParseKey(example), CGuid(kExample));
}

TEST(CGuid, TextForm_RoundTripsEveryKind)
{
    CGuid fresh;
    fresh.Init(1);
    for (const CGuid &g : { CGuid(0), CGuid(2), CGuid(-1), CGuid(-20), CGuid(-432), CGuid(kExample), fresh })
        EXPECT_EQ(CGuid::ParseKey(g.Format()), g) << g.Format().toStdString();
}

TEST(CGuid, Duplicate_HeapCopyUnlessNullIsRefused)
{
    EXPECT_EQ(CGuid().Duplicate(false), nullptr);
    std::unique_ptr<CGuid> nullCopy(CGuid().Duplicate(true));
    ASSERT_NE(nullCopy, nullptr);
    EXPECT_TRUE(nullCopy->IsKind(0));
    for (bool allowNull : { false, true }) {
        std::unique_ptr<CGuid> copy(CGuid(kExample).Duplicate(allowNull));
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(*copy, CGuid(kExample));
    }
}

TEST(CGuid, Archive_Is16RawBytes)
{
    const CGuid guids[] = { CGuid(kExample), CGuid(0), CGuid(2), CGuid(-7), CGuid(-432) };
    pf::MemFile f;
    {
        pf::Archive ar(&f, pf::Archive::store);
        ar << guids[0];
        for (int i = 1; i < 5; ++i) {
            CGuid g = guids[i];
            g.Serialize(ar);
        }
        ar.Close();
    }
    const QByteArray bytes = f.Detach();
    ASSERT_EQ(bytes.size(), 5 * 16);
    EXPECT_EQ(bytes.left(16).toHex(), QByteArray("c21aa3489dbed611b6ef0080c6ff3928"));
    EXPECT_EQ(bytes.mid(32, 16).toHex(), QByteArray("fffffffffffffffffffffffffffffffe"));
    EXPECT_EQ(bytes.mid(48, 16).toHex(), QByteArray("f9ffffffffffffffffffffffffffffff"));

    f.Attach(bytes);
    pf::Archive ar(&f, pf::Archive::load);
    for (int i = 0; i < 5; ++i) {
        CGuid g;
        if (i % 2)
            ar >> g;
        else
            g.Serialize(ar);
        EXPECT_EQ(g, guids[i]) << i;
    }
}

TEST(CGuid, Archive_ShortInputIsEndOfFileAndLeavesTheValue)
{
    pf::MemFile f;
    f.Attach(QByteArray(15, '\x11'));
    pf::Archive ar(&f, pf::Archive::load);
    CGuid g(kExample);
    try {
        g.Serialize(ar);
        ADD_FAILURE() << "no exception";
    } catch (const pf::ArchiveException &e) {
        EXPECT_EQ(e.cause(), pf::ArchiveException::endOfFile);
    }
    EXPECT_EQ(g, CGuid(kExample));
}

} // namespace
