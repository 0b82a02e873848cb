// Element names made from identifiers: 26 base-32 digits, the second half of
// the bytes first, with the sign carried into the top digit.

#include "tests/support/GTestQt.h"

#include "desktop/text/StorageName.h"

namespace {

struct NameCase
{
    const char *name;
    const char *hexBytes; // the 16 bytes in memory order
    const char *expected;
};

class StorageName : public ::testing::TestWithParam<NameCase>
{
};

TEST_P(StorageName, GuidToStorageName_GivesThe26DigitName)
{
    const NameCase &c = GetParam();
    const QByteArray bytes = QByteArray::fromHex(c.hexBytes);
    ASSERT_EQ(bytes.size(), 16);
    const CGuid guid(pf::Guid::fromBytes(reinterpret_cast<const pf::u8 *>(bytes.constData())));
    const QString name = GuidToStorageName(guid);
    EXPECT_EQ(name, QLatin1String(c.expected));
    EXPECT_EQ(name.size(), 26);
}

// Expected names computed apart from this code, from the rule: bytes 8-15 and
// 0-7 as signed little-endian numbers, 13 groups of 5 bits each, shifted
// with the sign.
INSTANTIATE_TEST_SUITE_P(Guids, StorageName,
    ::testing::Values(NameCase { "zero", "00000000000000000000000000000000", "00000000000000000000000000" },
        NameCase { "lowestBit", "01000000000000000000000000000000", "00000000000000000000000001" },
        NameCase { "secondHalfFirst", "00000000000000002100000000000000", "00000000000110000000000000" },
        // A top bit set gives a first digit of 16 or more (sign copies).
        NameCase { "signOfFirstHalf", "00000000000000800000000000000000", "0000000000000O000000000000" },
        NameCase { "allOnes", "fffffffffffffffffffffffffffffffe", "VTVVVVVVVVVVVVVVVVVVVVVVVV" },
        NameCase { "counting", "000102030405060708090a0b0c0d0e0f", "0U3GD1G5GK2880E1G50G1G4080" },
        NameCase { "linkRootIid", "c21aa3489dbed611b6ef0080c6ff3928", "2GEFVOQ001RTM13LLUJL4A66M2" }),
    [](const auto &info) { return std::string(info.param.name); });

TEST(StorageNameRules, NamesFitTheCompoundFileLimitAndAreDistinct)
{
    QSet<QString> seen;
    for (int i = 0; i < 200; ++i) {
        const QString name = GuidToStorageName(CGuid(1));
        EXPECT_LE(name.size(), 31);
        for (QChar ch : name)
            EXPECT_TRUE((ch >= QLatin1Char('0') && ch <= QLatin1Char('9'))
                || (ch >= QLatin1Char('A') && ch <= QLatin1Char('V')))
                << name.toStdString();
        seen.insert(name);
    }
    EXPECT_EQ(seen.size(), 200);
}

} // namespace
