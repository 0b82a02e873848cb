#include "tests/support/GTestQt.h"

#include "platform/serial/MfcStringMap.h"

using pf::MfcStringMap;

namespace {

QString S(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

} // namespace

TEST(MfcStringMap, HashKey_Is33TimesOverSignedBytes)
{
    struct Row { const char *key; pf::u32 hash; };
    const Row rows[] = {
        {"", 0},
        {"a", 97},
        {"ab", 3299},
        {"abc", 108966},
        // Bytes above 0x7F count as negative, as the Windows compiler's char.
        {"\u00e9", 4294965196u},
    };
    for (const Row &r : rows)
        EXPECT_EQ(MfcStringMap<int>::hashKey(QByteArray(r.key)), r.hash) << r.key;
}

// Hand-out order: buckets in index order (a=12, r=12, ab=1, b=13, ba=16,
// c=14, ""=0 with 17 buckets), newest first within a bucket.
TEST(MfcStringMap, Order_BucketsInIndexOrderNewestFirst)
{
    MfcStringMap<int> map;
    EXPECT_EQ(map.bucketCount(), 17);
    int n = 0;
    for (const char *k : {"a", "ab", "b", "r", "ba", "c", ""})
        map.setAt(S(k), n++);
    EXPECT_EQ(map.count(), 7);
    EXPECT_EQ(map.keys(), (QStringList{S(""), S("ab"), S("r"), S("a"), S("b"), S("c"), S("ba")}));

    // Replacing a value keeps the entry's place; removing takes it out.
    map.setAt(S("a"), 100);
    EXPECT_EQ(map.keys(), (QStringList{S(""), S("ab"), S("r"), S("a"), S("b"), S("c"), S("ba")}));
    ASSERT_NE(map.find(S("a")), nullptr);
    EXPECT_EQ(*map.find(S("a")), 100);
    EXPECT_TRUE(map.remove(S("r")));
    EXPECT_FALSE(map.remove(S("r")));
    map.setAt(S("r"), 7);
    EXPECT_EQ(map.keys(), (QStringList{S(""), S("ab"), S("r"), S("a"), S("b"), S("c"), S("ba")}));
    EXPECT_TRUE(map.remove(S("a")));
    map.setAt(S("a"), 1);
    EXPECT_EQ(map.keys(), (QStringList{S(""), S("ab"), S("a"), S("r"), S("b"), S("c"), S("ba")}));
    EXPECT_EQ(map.count(), 7);
}

TEST(MfcStringMap, Lookup_IsCaseSensitiveAndSizedByTheBucketCount)
{
    MfcStringMap<QString> map(1024);
    map.setAt(S("abc"), S("x"));
    map.setAt(S("ABC"), S("y"));
    EXPECT_EQ(map.count(), 2);
    EXPECT_EQ(*map.find(S("abc")), S("x"));
    EXPECT_EQ(*map.find(S("ABC")), S("y"));
    EXPECT_EQ(map.find(S("Abc")), nullptr);
    EXPECT_FALSE(map.contains(S("ab")));
    // "ABC" hashes to 73030 % 1024 = 326, before "abc" at 422.
    EXPECT_EQ(map.keys(), (QStringList{S("ABC"), S("abc")}));
    MfcStringMap<int> small(2);
    small.setAt(S("ABC"), 1); // 73030 % 2 = 0
    small.setAt(S("abc"), 2); // 108966 % 2 = 0, newer
    small.setAt(S("a"), 3);   // 97 % 2 = 1
    EXPECT_EQ(small.keys(), (QStringList{S("abc"), S("ABC"), S("a")}));
    map.clear();
    EXPECT_TRUE(map.isEmpty());
    EXPECT_TRUE(map.keys().isEmpty());
}
