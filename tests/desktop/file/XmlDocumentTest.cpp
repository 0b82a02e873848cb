/*
 * Tests an XML document that keeps its text together with an index of element records and a cursor
 * over them. A parse fills the index, navigation moves the cursor, and edits change text and index
 * together without a new parse. The helpers look at a document in two ways: dump walks it with the
 * cursor and prints the tree, while records reads the index by number. Tests that edit then
 * compare the edited index with one parsed afresh from the edited text, so a position that was not
 * shifted shows up as a difference. The last two tests put the parser under load, with extreme
 * nesting and with randomly damaged text.
 */
#include "tests/support/GTestQt.h"

#include "desktop/file/XmlDocument.h"

#include <QRandomGenerator>

namespace {

// Decodes as UTF-8, so literals with non-ASCII characters rely on the compiler storing them in
// that encoding.
QString S(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// The tree as the cursor sees it: name, attributes asked for, data, children.
QString dumpLevel(CXmlDocument &doc, const QStringList &attributes)
{
    QString out;
    // FindElement moves to the next sibling of the current element, or to the first element when
    // the level has no current one. The loop therefore expects a level that has not been walked
    // yet.
    while (doc.FindElement()) {
        const int e = doc.currentElement();
        out += QLatin1Char('(') + doc.GetTagName();
        for (const QString &a : attributes) {
            const QString v = doc.GetAttribute(e, a);
            // An attribute set to an empty string is left out just like a missing one, so a dump
            // cannot tell the two apart.
            if (!v.isEmpty())
                out += QLatin1Char(' ') + a + QLatin1Char('=') + v;
        }
        const QString data = doc.GetData();
        if (!data.isEmpty())
            out += QStringLiteral(" '") + data + QLatin1Char('\'');
        // Entering succeeds on an element without children too; the nested call then finds nothing
        // and adds nothing.
        if (doc.IntoElement()) {
            out += dumpLevel(doc, attributes);
            // Makes the parent current again, so the next FindElement goes on to the parent's
            // sibling. Without it the walk would stay on the inner level.
            doc.OutOfElement();
        }
        out += QLatin1Char(')');
    }
    return out;
}

// A failed parse is returned as text, so a comparison in a test shows the parser's message instead
// of an empty tree.
QString dump(const QString &text, const QStringList &attributes = {})
{
    CXmlDocument doc;
    if (!doc.SetDoc(text))
        return QStringLiteral("error: ") + doc.errorText();
    return dumpLevel(doc, attributes);
}

// Every record of the index as (tag, data, attributes), sorted: an edited
// index must hold the same records, at the right positions, as a fresh
// parse of its text.
QStringList records(const CXmlDocument &doc, const QStringList &attributes)
{
    QStringList out;
    // Records are numbered from 1, and record 0 has no tag name. The first number without a name
    // ends the index.
    for (int e = 1; !doc.GetTagName(e).isEmpty(); ++e) {
        // With the attributes k, t and m, the element c of the SetAttribute test becomes "c|text|a
        // much longer value||2"; the empty field stands for the missing t.
        QString r = doc.GetTagName(e) + QLatin1Char('|') + doc.GetData(e);
        for (const QString &a : attributes)
            r += QLatin1Char('|') + doc.GetAttribute(e, a);
        out << r;
    }
    // Sorting takes the numbering out of the comparison: an element added by an edit need not have
    // the number that a fresh parse would give it.
    out.sort();
    return out;
}

// Data and attributes are read from the text through the positions in the index, so a wrong
// position shows as wrong content. ASSERT leaves just this helper; the calling test goes on.
void expectIndexMatchesText(const CXmlDocument &edited, const QStringList &attributes)
{
    CXmlDocument fresh;
    ASSERT_TRUE(fresh.SetDoc(edited.GetDoc())) << fresh.errorText().toStdString();
    EXPECT_EQ(records(edited, attributes), records(fresh, attributes));
}

} // namespace

TEST(XmlDocument, Parse_ReadsNestedElementsAndUnescapesData)
{
    CXmlDocument doc;
    ASSERT_TRUE(doc.SetDoc(S("<a><b/><c>x &amp; y</c></a>")));
    EXPECT_TRUE(doc.IsWellFormed());
    ASSERT_TRUE(doc.FindElement(S("a")));
    ASSERT_TRUE(doc.FindChildElement(S("c")));
    // FindChildElement moves the child cursor and leaves the current element where it is, so a is
    // still the element that GetData reads below.
    EXPECT_EQ(doc.GetChildTagName(), S("c"));
    EXPECT_EQ(doc.GetChildData(), S("x & y"));
    // An element with children and an empty element have no data.
    EXPECT_EQ(doc.GetData(), QString());
    // Into the element: the child becomes current, searches walk its level.
    ASSERT_TRUE(doc.IntoElement());
    EXPECT_EQ(doc.GetTagName(), S("c"));
    EXPECT_FALSE(doc.FindElement(S("b"))) << "b comes before c";
    // Leaving and entering again lands on c once more: the level remembers which child was
    // current.
    ASSERT_TRUE(doc.OutOfElement());
    ASSERT_TRUE(doc.IntoElement());
    EXPECT_EQ(doc.GetTagName(), S("c"));
    ASSERT_TRUE(doc.OutOfElement());
    EXPECT_EQ(doc.GetTagName(), S("a"));
    EXPECT_EQ(doc.GetChildTagName(), S("c"));
    EXPECT_FALSE(doc.FindChildElement()) << "c is the last child";
}

TEST(XmlDocument, Parse_SkipsDeclarationsCommentsAndDoctype)
{
    struct Row
    {
        const char *text;
        const char *tree;
    };
    // In the second row neither the quoted ">" nor the ">" of the inner declarations ends the
    // DOCTYPE; its closing "]>" does. In the third row "<notatag>" and "<z/>" add no elements,
    // because CDATA and processing instructions are skipped whole. The fourth row shows that text
    // before the root is passed over and that parsing stops after the first top-level element, so
    // "<after/>" is missing from the tree.
    const Row rows[] = {
        { "<?xml version=\"1.0\"?>\r\n<!-- a comment -->\r\n<a/>", "(a)" },
        { "<!DOCTYPE r [ <!ENTITY e \"v>\"> <!ELEMENT r ANY> ]><r><!-- <x/> --><y/></r>", "(r(y))" },
        { "<r><![CDATA[ <notatag> ]]><y>1</y><?pi <z/> ?></r>", "(r(y '1'))" },
        { "text before <a>\r\n  <b>one</b>\r\n  <b>two</b>\r\n</a> <after/>", "(a(b 'one')(b 'two'))" },
        { "< a >x</ a >", "(a 'x')" },
        { "<a></a  junk >", "(a)" },
    };
    for (const Row &r : rows)
        EXPECT_EQ(dump(S(r.text)), S(r.tree)) << r.text;
}

// A ">" inside a quoted attribute value is part of the value, not the end of
// the start tag.
TEST(XmlDocument, Parse_QuotedGreaterThanDoesNotEndTheStartTag)
{
    CXmlDocument doc;
    // Both kinds of quote are covered. The plain attribute n comes after them, so finding it shows
    // that the scan steps out of each quoted value correctly.
    ASSERT_TRUE(doc.SetDoc(S("<a title=\"x > y\" alt='p>q' n=\"1\"><b k=\"/>\">t</b></a>")))
        << doc.errorText().toStdString();
    ASSERT_TRUE(doc.FindElement(S("a")));
    EXPECT_EQ(doc.GetAttribute(doc.currentElement(), S("title")), S("x > y"));
    EXPECT_EQ(doc.GetAttribute(doc.currentElement(), S("alt")), S("p>q"));
    EXPECT_EQ(doc.GetAttribute(doc.currentElement(), S("n")), S("1"));
    ASSERT_TRUE(doc.FindChildElement(S("b")));
    EXPECT_EQ(doc.GetAttribute(doc.currentChild(), S("k")), S("/>"));
    // The quoted "/>" does not make b an empty element.
    EXPECT_EQ(doc.GetChildData(), S("t"));
}

TEST(XmlDocument, Parse_ErrorsNameTheFirstStructuralFault)
{
    struct Row
    {
        const char *text;
        const char *error;
    };
    // The rows pin the exact wording of each message. "</ab>" shows that an end tag must match the
    // whole name, not just begin with it. In "</a x=\">" the open quote swallows the ">", so the
    // end tag counts as not completed. With two elements open, the message names the inner one if
    // a wrong end tag comes ("<a><b></a>" blames b) and the outer one if only that is left open
    // ("<a><b></b>" blames a).
    const Row rows[] = {
        { "hello", "Element tag not found" },
        { "</a>", "Element tag not found" },
        { "<", "Abrupt end within tag" },
        { "<a><  ", "Abrupt end within tag" },
        { "<\"a\">", "Tag starts with quote" },
        { "<a", "End of tag not found" },
        { "<a title=\"x>", "End of tag not found" },
        { "<!-- never closed <a/>", "Invalid No_de" },
        { "<?xml <a/>", "Invalid No_de" },
        { "<![CDATA[ <a/>", "Invalid No_de" },
        { "<!DOCTYPE a [ <a/>", "Invalid No_de" },
        { "<a>text", "End tag of a element not found" },
        { "<a><b></b>", "End tag of a element not found" },
        { "<a><b></a>", "End tag does not correspond to b" },
        { "<a></ab>", "End tag does not correspond to a" },
        { "<a></'a'>", "End tag does not correspond to a" },
        { "<a></", "End tag not completed for element a" },
        { "<a></a", "End tag not completed for element a" },
        { "<a></a x=\">", "End tag not completed for element a" },
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.text);
        CXmlDocument doc;
        EXPECT_FALSE(doc.SetDoc(S(r.text)));
        EXPECT_EQ(doc.errorText(), S(r.error));
        // The text stays, the index is empty and navigation finds nothing.
        EXPECT_EQ(doc.GetDoc(), S(r.text));
        // A failed parse must leave nothing half built: the calls below would otherwise read
        // positions from an index that does not fit the text.
        EXPECT_FALSE(doc.IsWellFormed());
        EXPECT_FALSE(doc.FindElement());
        EXPECT_FALSE(doc.FindChildElement());
        EXPECT_FALSE(doc.IntoElement());
        EXPECT_EQ(doc.GetTagName(1), QString());
        EXPECT_EQ(doc.GetData(1), QString());
    }
}

// Empty text is refused before the parser runs, so errorText still holds the message of the
// previous parse. Callers must go by the return value and not by the error text.
TEST(XmlDocument, SetDoc_EmptyTextFailsWithoutParsing)
{
    CXmlDocument doc;
    EXPECT_FALSE(doc.SetDoc(S("<a>")));
    const QString error = doc.errorText();
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(doc.SetDoc(QString()));
    EXPECT_EQ(doc.errorText(), error);
    EXPECT_FALSE(doc.IsWellFormed());
    // A good parse after a bad one starts clean.
    EXPECT_TRUE(doc.SetDoc(S("<a/>")));
    EXPECT_TRUE(doc.FindElement(S("a")));
}

TEST(XmlDocument, Navigation_WalksLevelsAndKeepsCursorOnFailure)
{
    CXmlDocument doc;
    // The element items stands between the two item elements to show that a search for "item" does
    // not stop at a name that merely begins with it.
    ASSERT_TRUE(doc.SetDoc(S("<rss version=\"2.0\"><channel><item>1</item><items>x</items><item>2</item>"
                             "<title>t</title></channel></rss>")));
    // A name matches a tag that equals it, also when the name goes on with
    // a blank, "=", "/" or "[".
    EXPECT_TRUE(doc.FindElement(S("rss version")));
    ASSERT_TRUE(doc.IntoElement());
    ASSERT_TRUE(doc.FindElement(S("channel")));
    ASSERT_TRUE(doc.IntoElement());
    // Number 0 means no current element. The level was entered without a child having been chosen,
    // so the search starts before the first child.
    EXPECT_EQ(doc.currentElement(), 0);
    QStringList items;
    while (doc.FindElement(S("item")))
        items << doc.GetData();
    EXPECT_EQ(items, (QStringList { S("1"), S("2") }));
    // No further match: the cursor stays on the last item.
    EXPECT_EQ(doc.GetTagName(), S("item"));
    // The element exists but lies before the current one. Searches go forward only, and a failed
    // search does not move the cursor, so the data is still "2".
    EXPECT_FALSE(doc.FindElement(S("items")));
    EXPECT_EQ(doc.GetData(), S("2"));
    EXPECT_TRUE(doc.FindElement(S("title")));
    ASSERT_TRUE(doc.OutOfElement());
    EXPECT_EQ(doc.GetTagName(), S("channel"));
    // Going out turns the element that was current inside into the current child of its parent.
    EXPECT_EQ(doc.GetChildTagName(), S("title"));
    ASSERT_TRUE(doc.OutOfElement());
    EXPECT_EQ(doc.GetTagName(), S("rss"));
    // The element rss is at the top level, so there is nothing to go out to.
    EXPECT_FALSE(doc.OutOfElement());
    // Records out of range read as nothing.
    EXPECT_EQ(doc.GetTagName(0), QString());
    EXPECT_EQ(doc.GetTagName(999), QString());
    // A negative number has to be caught as well as one beyond the end of the index.
    EXPECT_EQ(doc.GetAttribute(-1, S("version")), QString());
}

TEST(XmlDocument, GetData_CdataIsRawAndEntitiesOnlyTheFive)
{
    struct Row
    {
        const char *text;
        const char *data;
    };
    // White space before a CDATA section is dropped, but white space around plain text is data and
    // stays. Unescaping is a single pass: "&amp;lt;" gives "&lt;" and is not decoded again to "<".
    // Numeric references, unknown names and a lone "&" are kept as they stand.
    const Row rows[] = {
        { "<d><![CDATA[a<b]]></d>", "a<b" },
        { "<d>\r\n  <![CDATA[&amp;]]></d>", "&amp;" },
        { "<d>&lt;&gt;&amp;&apos;&quot;</d>", "<>&'\"" },
        { "<d>&amp;lt; &nbsp; &#65; & &am</d>", "&lt; &nbsp; &#65; & &am" },
        { "<d>  spaced  </d>", "  spaced  " },
    };
    for (const Row &r : rows) {
        CXmlDocument doc;
        ASSERT_TRUE(doc.SetDoc(S(r.text))) << r.text;
        ASSERT_TRUE(doc.FindElement());
        EXPECT_EQ(doc.GetData(), S(r.data)) << r.text;
    }
}

TEST(XmlDocument, GetAttribute_FindsOnlyQuotedValuesInTheStartTag)
{
    CXmlDocument doc;
    // Blanks around "=" are accepted, but a value without quotes is not read. An unquoted "?" ends
    // the search, so w is not found either although it is well formed.
    ASSERT_TRUE(doc.SetDoc(S("<a x=1 y = 'two' z=\"a &amp; b\" ?q=\"no\" w=\"3\"><b y=\"inner\"/></a>")));
    ASSERT_TRUE(doc.FindElement());
    const int a = doc.currentElement();
    EXPECT_EQ(doc.GetAttribute(a, S("x")), QString()); // unquoted
    EXPECT_EQ(doc.GetAttribute(a, S("y")), S("two"));
    EXPECT_EQ(doc.GetAttribute(a, S("z")), S("a & b"));
    EXPECT_EQ(doc.GetAttribute(a, S("q")), QString()); // after an unquoted "?"
    EXPECT_EQ(doc.GetAttribute(a, S("w")), QString());
    EXPECT_EQ(doc.GetAttribute(a, S("missing")), QString());
}

TEST(XmlDocument, SetAttribute_EscapesAndKeepsEveryPositionRight)
{
    CXmlDocument doc;
    ASSERT_TRUE(doc.SetDoc(S("<a><b/><c k=\"old\">text</c><d>after</d></a>")));
    // Record 2 exists after the parse, yet the edit is refused as long as no element has been
    // found.
    EXPECT_FALSE(doc.SetAttribute(2, S("n"), S("v"))) << "no valid cursor position yet";
    ASSERT_TRUE(doc.FindElement());
    ASSERT_TRUE(doc.FindChildElement(S("b")));
    // Holds all five characters that need escaping, so each of them must come back unchanged from
    // GetAttribute.
    const QString value = S("say \"<hi>\" & 'bye'");
    // The element b is empty, so its first attribute has to go in front of the closing slash.
    ASSERT_TRUE(doc.SetAttribute(doc.currentChild(), S("t"), value));
    ASSERT_TRUE(doc.FindChildElement(S("c")));
    // Replaces a value by a longer one, which moves the end of c and everything after it; the next
    // call then adds a second attribute at the moved position.
    ASSERT_TRUE(doc.SetAttribute(doc.currentChild(), S("k"), S("a much longer value")));
    ASSERT_TRUE(doc.SetAttribute(doc.currentChild(), S("m"), S("2")));
    // The start tag of a lies before all the other elements, so this last insertion shifts each of
    // their positions once more.
    ASSERT_TRUE(doc.SetAttribute(doc.currentElement(), S("k"), S("")));
    EXPECT_EQ(doc.GetDoc(),
        S("<a k=\"\"><b t=\"say &quot;&lt;hi&gt;&quot; &amp; &apos;bye&apos;\"/>"
          "<c k=\"a much longer value\" m=\"2\">text</c><d>after</d></a>"));
    EXPECT_EQ(doc.GetAttribute(2, S("t")), value);
    EXPECT_EQ(doc.GetChildData(), S("text"));
    // The element d has not been edited yet, so its data reads correctly only if the earlier edits
    // carried its positions along.
    ASSERT_TRUE(doc.FindChildElement(S("d")));
    EXPECT_EQ(doc.GetChildData(), S("after"));
    ASSERT_TRUE(doc.SetAttribute(doc.currentChild(), S("k"), S("shorter")));
    const QStringList keys { S("k"), S("t"), S("m") };
    // The element a shows no k here because dump leaves out empty values; the comparison with
    // GetDoc above covers it.
    const QString expected
        = S("(a(b t=say \"<hi>\" & 'bye')(c k=a much longer value m=2 'text')(d k=shorter 'after'))");
    EXPECT_EQ(dump(doc.GetDoc(), keys), expected);
    // The edited index agrees with a fresh parse of the text.
    expectIndexMatchesText(doc, keys);
    // On an empty element the attribute goes before all of its slashes, where
    // it can be read back.
    CXmlDocument slashes;
    ASSERT_TRUE(slashes.SetDoc(S("<r><e //></r>")));
    ASSERT_TRUE(slashes.FindChildElement(S("e")));
    ASSERT_TRUE(slashes.SetAttribute(slashes.currentChild(), S("n"), S("v")));
    EXPECT_EQ(slashes.GetDoc(), S("<r><e  n=\"v\"//></r>"));
    EXPECT_EQ(slashes.GetAttribute(slashes.currentChild(), S("n")), S("v"));
    // Numbers outside the index are refused even though the cursor is valid now.
    EXPECT_FALSE(doc.SetAttribute(0, S("x"), S("y")));
    EXPECT_FALSE(doc.SetAttribute(99, S("x"), S("y")));
}

// A new element becomes the current one, which is why it can be entered at once and why body lands
// after head. The parent starts as an empty element and is opened into a start and an end tag when
// its first child arrives.
TEST(XmlDocument, AddElement_BuildsAnOutlineFromNothing)
{
    CXmlDocument doc;
    ASSERT_TRUE(doc.AddElement(S("opml")));
    ASSERT_TRUE(doc.IntoElement());
    ASSERT_TRUE(doc.AddElement(S("head")));
    ASSERT_TRUE(doc.AddElement(S("body")));
    EXPECT_EQ(doc.GetDoc(), S("<opml>\r\n<head/>\r\n<body/>\r\n</opml>\r\n"));
    EXPECT_TRUE(doc.IsWellFormed());
}

TEST(XmlDocument, AddElement_PlacesEscapesAndStaysConsistent)
{
    CXmlDocument doc;
    ASSERT_TRUE(doc.AddElement(S("rss")));
    ASSERT_TRUE(doc.SetAttribute(doc.currentElement(), S("version"), S("2.0")));
    // The arguments after the name are the data, whether to insert before instead of after, and
    // whether to add a child of the current element instead of a sibling.
    ASSERT_TRUE(doc.AddElement(S("channel"), QString(), false, true));
    // Into rss: channel is the current element of that level.
    ASSERT_TRUE(doc.IntoElement());
    ASSERT_EQ(doc.GetTagName(), S("channel"));
    ASSERT_TRUE(doc.AddElement(S("title"), S("News & <Views>"), false, true));
    ASSERT_TRUE(doc.AddElement(S("item"), QString(), false, true));
    // The element item was added last and is therefore the current child, so this enters item and
    // not title; link then becomes its child.
    ASSERT_TRUE(doc.IntoElement());
    ASSERT_TRUE(doc.AddElement(S("link"), S("http://x/?a=1&b=2"), false, true));
    ASSERT_TRUE(doc.OutOfElement());
    // Before the current child, then a child before the first one.
    ASSERT_TRUE(doc.AddElement(S("first"), S("1"), true, true));
    // The newly added element is now the current child, and item follows it, so a forward search
    // still reaches it.
    ASSERT_TRUE(doc.FindChildElement(S("item")));
    ASSERT_TRUE(doc.IntoElement());
    ASSERT_TRUE(doc.AddElement(S("guid"), S("g"), true, true));
    EXPECT_EQ(doc.GetDoc(),
        S("<rss version=\"2.0\">\r\n<channel>\r\n<title>News &amp; &lt;Views&gt;</title>\r\n"
          "<first>1</first>\r\n<item>\r\n<guid>g</guid>\r\n"
          "<link>http://x/?a=1&amp;b=2</link>\r\n</item>\r\n</channel>\r\n</rss>\r\n"));
    EXPECT_EQ(dump(doc.GetDoc(), { S("version") }),
        S("(rss version=2.0(channel(title 'News & <Views>')(first '1')(item(guid 'g')"
          "(link 'http://x/?a=1&b=2'))))"));
    expectIndexMatchesText(doc, { S("version") });
}

TEST(XmlDocument, AddElement_IntoExistingTextPutsLinesInPlace)
{
    struct Row
    {
        const char *text;
        bool child;
        bool insert;
        const char *result;
    };
    // With child set the new element goes inside a, otherwise beside it; insert places it in
    // front. In the row with several slashes the quoted one belongs to the value of x and stays.
    // The row with "tail" shows that the blank before the text stays with the text, after the new
    // line end.
    const Row rows[] = {
        // A parent whose end tag follows its start tag gets CR LF first.
        { "<a></a>", true, false, "<a>\r\n<n>v</n>\r\n</a>" },
        { "<a/>", true, false, "<a>\r\n<n>v</n>\r\n</a>" },
        // Every closing slash goes, or the parent would still read as empty.
        { "<a x=\"/\" / //>", true, false, "<a x=\"/\" >\r\n<n>v</n>\r\n</a>" },
        { "<a>\r\n<b/>\r\n<c/>\r\n</a>", true, false, "<a>\r\n<b/>\r\n<c/>\r\n<n>v</n>\r\n</a>" },
        { "<a>\r\n<b/>\r\n<c/>\r\n</a>", true, true, "<a>\r\n<n>v</n>\r\n<b/>\r\n<c/>\r\n</a>" },
        // White space after the previous sibling is kept when text follows it.
        { "<a><b/> tail</a>", true, false, "<a><b/><n>v</n>\r\n tail</a>" },
        // At the top level, after the element (and its line end).
        { "<a/>\r\n", false, false, "<a/>\r\n<n>v</n>\r\n" },
        { "<a/>\r\n", false, true, "<n>v</n>\r\n<a/>\r\n" },
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.text);
        CXmlDocument doc;
        ASSERT_TRUE(doc.SetDoc(S(r.text)));
        // The top-level rows skip the search and so add with no current element: the new one goes
        // behind the existing element, or before it when insert is set.
        if (r.child) {
            ASSERT_TRUE(doc.FindElement());
        }
        ASSERT_TRUE(doc.AddElement(S("n"), S("v"), r.insert, r.child));
        EXPECT_EQ(doc.GetDoc(), S(r.result));
        // The added element must be the current one of its level, so its data can be read without
        // another search.
        EXPECT_EQ(r.child ? doc.GetChildData() : doc.GetData(), S("v"));
        // Only the first top-level element is parsed again.
        if (r.child) {
            // The top-level rows are left out: a fresh parse would hold one record and the edited
            // index two.
            expectIndexMatchesText(doc, {});
        }
    }
    CXmlDocument none;
    EXPECT_FALSE(none.AddElement(S("x"), QString(), false, true)) << "a child needs a current element";
    // An empty tag name is refused, even for a document that has no text yet.
    EXPECT_FALSE(none.AddElement(QString()));
}

// Quotes may stand as they are in element text but could end an attribute value, so the flag is
// meant for attribute values. With it set, decoding gives back exactly what was encoded, non-ASCII
// characters included.
TEST(XmlDocument, EncodeText_EscapesQuotesOnlyWhenAsked)
{
    EXPECT_EQ(CXmlDocument::EncodeText(S("a<b>&'\""), false), S("a&lt;b&gt;&amp;'\""));
    EXPECT_EQ(CXmlDocument::EncodeText(S("a<b>&'\""), true), S("a&lt;b&gt;&amp;&apos;&quot;"));
    const QString all = S("<>&'\" \u00e9\u4e2d");
    EXPECT_EQ(CXmlDocument::DecodeText(CXmlDocument::EncodeText(all, true)), all);
}

TEST(XmlDocument, DeepNesting_ParsesWithoutExhaustingTheStack)
{
    // Deep enough that a parser calling itself once per level would be likely to run out of stack.
    // The helpers dump and dumpLevel do recurse, so the levels are counted with a loop here.
    const int depth = 200000;
    QString open, close;
    for (int i = 0; i < depth; ++i) {
        open += S("<e>");
        close += S("</e>");
    }
    CXmlDocument doc;
    EXPECT_TRUE(doc.SetDoc(open + S("deep") + close));
    int levels = 0;
    // Each round goes one level deeper. The innermost element can be entered too, so it is
    // counted, and the next search inside it ends the loop.
    while (doc.FindElement() && doc.IntoElement())
        ++levels;
    EXPECT_EQ(levels, depth);
    // All the elements are left open here, so the error path has to cope with the same depth.
    EXPECT_FALSE(doc.SetDoc(open));
    EXPECT_EQ(doc.errorText(), S("End tag of e element not found"));
}

TEST(XmlDocument, DamagedText_NeverCrashesAnyOperation)
{
    const QString seed = S("<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY a \"b\">]><r a=\"1\" b='2'>"
                           "<x>t &amp; u</x><![CDATA[c]]><!-- c --><y/><z q=\"w\">v</z></r>");
    // Mostly characters that mean something to the parser, so a single insertion often opens or
    // closes a tag, a quote or a section.
    const QString alphabet = S("<>/=\"'![]-?& \r\nabxyz\u00e9");
    // The fixed seed makes each run repeat the same texts and steps, so a failing round can be
    // reproduced.
    QRandomGenerator rng(4711);
    for (int round = 0; round < 3000; ++round) {
        QString text = seed;
        const int edits = 1 + int(rng.bounded(6));
        for (int k = 0; k < edits; ++k) {
            // The added 1 allows the position just past the end, so text can be appended. It also
            // keeps the bound above 0 when an earlier edit has emptied the text.
            const qsizetype at = qsizetype(rng.bounded(quint32(text.size() + 1)));
            switch (rng.bounded(3)) {
            case 0:
                text.insert(at, alphabet[rng.bounded(quint32(alphabet.size()))]);
                break;
            case 1:
                text.remove(at, 1 + qsizetype(rng.bounded(3)));
                break;
            default:
                text.truncate(at);
                break;
            }
        }
        CXmlDocument doc;
        const bool parsed = doc.SetDoc(text);
        bool secondTopLevel = false;
        // The steps run even when the parse failed, since the calls must cope with an empty index
        // and a cursor that points nowhere.
        for (int step = 0; step < 40; ++step) {
            switch (rng.bounded(8)) {
            case 0:
                doc.FindElement();
                break;
            case 1:
                doc.FindChildElement();
                break;
            case 2:
                doc.IntoElement();
                break;
            case 3:
                doc.OutOfElement();
                break;
            case 4:
                // The value contains a quote and a ">", which would end the attribute and the tag
                // early if they were not escaped.
                doc.SetAttribute(doc.currentElement(), S("n"), S("v\">"));
                break;
            case 5: {
                const bool asChild = rng.bounded(2);
                // With no parent the cursor is at the top level, and a sibling added there would
                // be missing from a fresh parse. The mark has to be set before AddElement moves
                // the cursor, and it is set even if the call then fails.
                secondTopLevel |= !asChild && doc.parentElement() == 0;
                doc.AddElement(S("k"), S("<&>"), rng.bounded(2), asChild);
                break;
            }
            case 6:
                doc.GetAttribute(doc.currentChild(), S("a"));
                break;
            default:
                // The undamaged seed has four elements, r, x, y and z, so numbers up to 11 cover
                // record 0, real records and ones past the end.
                doc.GetData(int(rng.bounded(12)));
                break;
            }
        }
        // Edits on a parsed document leave text that parses again into the
        // same records.
        if (parsed && !secondTopLevel) {
            SCOPED_TRACE(text.toStdString() + "\n->\n" + doc.GetDoc().toStdString());
            expectIndexMatchesText(doc, { S("a"), S("n") });
        }
    }
}
