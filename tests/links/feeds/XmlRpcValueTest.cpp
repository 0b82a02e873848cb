// The XML-RPC value: assignment, clearing, and its request form.

#include "tests/support/GTestQt.h"

#include "links/feeds/XmlRpcValue.h"

#include <cmath>

namespace {

// Assigning through a reference avoids a compiler warning about self-assignment. The pointer must
// stay the same: an operator that freed its text before copying would read freed memory here.
TEST(XmlRpcValue, SelfAssignmentKeepsTheSameText)
{
    CXmlRpcValue v = CXmlRpcValue::fromString(QStringLiteral("abc"));
    const QString *text = v.text();
    const CXmlRpcValue &same = v;
    v = same;
    EXPECT_EQ(v.text(), text);
    EXPECT_EQ(*v.text(), QStringLiteral("abc"));
}

// The differing pointers show that assignment copies the text, so overwriting the source cannot
// change or free what the target holds.
TEST(XmlRpcValue, CopiesOwnTheirTextAlone)
{
    CXmlRpcValue source = CXmlRpcValue::fromString(QStringLiteral("one"));
    CXmlRpcValue target;
    target = source;
    ASSERT_NE(target.text(), source.text());
    source = CXmlRpcValue::fromInteger(5);
    EXPECT_EQ(*target.text(), QStringLiteral("one"));
    // Assigning a value without text over one with text must drop the old text too; text() then
    // gives null rather than a stale pointer.
    for (const CXmlRpcValue &over :
        { CXmlRpcValue(), CXmlRpcValue::fromInteger(1), CXmlRpcValue::fromDouble(2) }) {
        CXmlRpcValue text = CXmlRpcValue::fromString(QStringLiteral("t"));
        text = over;
        EXPECT_EQ(text.kind(), over.kind());
        EXPECT_EQ(text.text(), nullptr);
    }
}

// The raw word 7 survives copying and becomes 1 only when formatted. A kind outside the usual
// ones, 9, is copied unchanged, and clearing twice is harmless.
TEST(XmlRpcValue, ScalarsAndOddKindsCopyWhole)
{
    CXmlRpcValue b;
    b = CXmlRpcValue::fromBoolean(7);
    EXPECT_EQ(b.word(), 7u);
    CXmlRpcValue d;
    d = CXmlRpcValue::fromDouble(M_PI);
    EXPECT_EQ(d.real(), M_PI);
    CXmlRpcValue odd;
    odd = CXmlRpcValue::fromKind(9);
    EXPECT_EQ(odd.kind(), 9);
    odd.Clear();
    EXPECT_EQ(odd.kind(), 0);
    odd.Clear();
    EXPECT_EQ(odd.kind(), 0);
}

// Any nonzero boolean is written as 1, doubles get six decimals, and an empty value keeps its
// outer tags with nothing between them.
TEST(XmlRpcValue, RequestForms)
{
    EXPECT_EQ(FormatXmlRpcValue(CXmlRpcValue::fromBoolean(2)),
        QStringLiteral("<value><boolean>1</boolean></value>"));
    EXPECT_EQ(FormatXmlRpcValue(CXmlRpcValue::fromBoolean(0)),
        QStringLiteral("<value><boolean>0</boolean></value>"));
    EXPECT_EQ(
        FormatXmlRpcValue(CXmlRpcValue::fromInteger(-12)), QStringLiteral("<value><i4>-12</i4></value>"));
    EXPECT_EQ(FormatXmlRpcValue(CXmlRpcValue::fromDouble(1.5)),
        QStringLiteral("<value><double>1.500000</double></value>"));
    EXPECT_EQ(FormatXmlRpcValue(CXmlRpcValue::fromString(QStringLiteral("a<b&c>"))),
        QStringLiteral("<value><string>a&lt;b&amp;c&gt;</string></value>"));
    EXPECT_EQ(FormatXmlRpcValue(CXmlRpcValue()), QStringLiteral("<value></value>"));
}

} // namespace
