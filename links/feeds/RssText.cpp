// Reading RSS 0.9x/2.0, the own headline files and RSS 1.0 into the store,
// and writing the plain and the full form.
#include "links/feeds/FeedCodes.h"
#include "links/feeds/RSS_Feed.h"

#include "desktop/file/XmlDocument.h"
#include "platform/core/CodePage.h"

#include <QDateTime>
#include <QHash>
#include <QLocale>
#include <QStringDecoder>

#include <optional>

namespace {

// The code page of a declared encoding; 0 when it is not known here.
int codePageOf(const QString &encoding)
{
    // Keys are lower case because the lookup lowers its argument. A label missing here yields 0:
    // DecodeXmlBytes then leaves the bytes to fromSystem, and WriteRssBytes writes UTF-8 instead.
    // "us-ascii" shares 65001 because ASCII text is already valid UTF-8.
    static const QHash<QString, int> pages = {
        { QStringLiteral("utf-8"), 65001 },
        { QStringLiteral("utf8"), 65001 },
        { QStringLiteral("us-ascii"), 65001 },
        { QStringLiteral("windows-1250"), 1250 },
        { QStringLiteral("windows-1251"), 1251 },
        { QStringLiteral("windows-1252"), 1252 },
        { QStringLiteral("windows-1253"), 1253 },
        { QStringLiteral("windows-1254"), 1254 },
        { QStringLiteral("windows-1255"), 1255 },
        { QStringLiteral("windows-1256"), 1256 },
        { QStringLiteral("windows-1257"), 1257 },
        { QStringLiteral("windows-1258"), 1258 },
        { QStringLiteral("iso-8859-1"), 28591 },
        { QStringLiteral("latin1"), 28591 },
        { QStringLiteral("iso-8859-2"), 28592 },
        { QStringLiteral("iso-8859-3"), 28593 },
        { QStringLiteral("iso-8859-4"), 28594 },
        { QStringLiteral("iso-8859-5"), 28595 },
        { QStringLiteral("iso-8859-6"), 28596 },
        { QStringLiteral("iso-8859-7"), 28597 },
        { QStringLiteral("iso-8859-8"), 28598 },
        { QStringLiteral("iso-8859-9"), 28599 },
        { QStringLiteral("koi8-r"), 20866 },
        { QStringLiteral("koi8-u"), 21866 },
    };
    return pages.value(encoding.trimmed().toLower(), 0);
}

// A Dublin Core date (W3C form, "2026-12-15T13:05:07Z") as the RFC 822
// text the store's dates are read from; a text of another form stays.
QString rfc822FromW3c(const QString &text)
{
    // The worked case: "2026-12-15T13:05:07Z" becomes "Tue, 15 Dec 2026 13:05:07 +0000". Qt reads
    // a text without a zone as local time, so the offset written below is then the local one.
    const QDateTime when = QDateTime::fromString(text.trimmed(), Qt::ISODate);
    if (!when.isValid())
        return text;
    // Minutes east of UTC. Sign and size are split before dividing, so a zone of less than an hour
    // keeps its sign: -05:30 is -330, giving 5 and 30 and "-0530", and -00:30 gives "-0030".
    const int offset = when.offsetFromUtc() / 60;
    const int hours = qAbs(offset) / 60;
    const int minutes = qAbs(offset) % 60;
    // The C locale keeps day and month names English, as RFC 822 wants them, whatever language the
    // user runs.
    return QLocale::c().toString(when, QStringLiteral("ddd, dd MMM yyyy HH:mm:ss "))
        + QString::asprintf("%c%02d%02d", offset < 0 ? '-' : '+', hours, minutes);
}

// The zone word that ends a date text ("ADT" of "... 10:00:00 ADT").
QStringView zoneWord(const QString &date)
{
    // The result is a view into `date`, so it is valid just as long as that string stays
    // unchanged. Trimming first keeps a trailing blank from producing an empty word; a text
    // without any space has no zone word.
    const QStringView text = QStringView(date).trimmed();
    const qsizetype space = text.lastIndexOf(u' ');
    return space < 0 ? QStringView() : text.mid(space + 1);
}

// "ADT" stands twice in the zone table and its first row, +0400, wins; the
// feeds that use it mostly mean Atlantic Daylight, -0300. A feed whose other
// dates are North American (or say -0300) is taken at its word: its "ADT"
// dates read as -0300. Other feeds keep the table's answer.
void settleAtlanticDaylight(CRSS_Channel &channel, CRSS_ItemArray &items)
{
    // "ADT" itself is absent: it is the word in doubt and cannot vouch for itself. Names are
    // compared whole and without regard to case.
    static const QLatin1String american[] = { QLatin1String("AST"), QLatin1String("EST"),
        QLatin1String("EDT"), QLatin1String("CST"), QLatin1String("CDT"), QLatin1String("MST"),
        QLatin1String("MDT"), QLatin1String("PST"), QLatin1String("PDT"), QLatin1String("AKST"),
        QLatin1String("AKDT"), QLatin1String("NST"), QLatin1String("NDT"), QLatin1String("-0300") };
    // These point straight into the channel and the items so that the second pass can rewrite them
    // in place; `items` must not grow or lose entries while they are in use.
    std::vector<QString *> dates { &channel.texts[CRSS_Channel::PubDate],
        &channel.texts[CRSS_Channel::LastBuildDate] };
    for (auto &item : items)
        if (item)
            dates.push_back(&item->texts[CRSS_Item::PubDate]);
    // The first pass must see the whole feed before anything changes, since the evidence may stand
    // in a later headline. One "EST" date anywhere is enough to settle the "ADT" dates of the
    // channel and all items.
    bool daylight = false;
    bool atlantic = false;
    for (const QString *date : dates) {
        const QStringView zone = zoneWord(*date);
        if (zone.compare(QLatin1String("ADT"), Qt::CaseInsensitive) == 0)
            daylight = true;
        for (QLatin1String name : american)
            atlantic = atlantic || zone.compare(name, Qt::CaseInsensitive) == 0;
    }
    if (!daylight || !atlantic)
        return;
    // Cutting the three letters leaves the space before them, so "10:00:00 ADT" becomes "10:00:00
    // -0300". toString() copies the text before the assignment replaces the buffer that `zone`
    // looks into.
    for (QString *date : dates) {
        const QStringView zone = zoneWord(*date);
        if (zone.compare(QLatin1String("ADT"), Qt::CaseInsensitive) == 0)
            *date = QStringView(*date).trimmed().chopped(zone.size()).toString() + QLatin1String("-0300");
    }
}

// The prefix is compared as plain text: "rdf:RDF" or "dc:date" match by spelling, without looking
// at namespace declarations.
bool nameIs(const QString &tag, QLatin1String name)
{
    return tag.compare(name, Qt::CaseInsensitive) == 0;
}

QString escapeText(const QString &text)
{
    return CXmlDocument::EncodeText(text, false);
}

// An empty text writes no tag at all, so absent and empty fields look alike in the output. `name`
// goes out unescaped and must be a literal that is already a valid XML name.
void element(QString &out, const char *indent, const char *name, const QString &text)
{
    if (text.isEmpty())
        return;
    out += QLatin1String(indent);
    out += u'<';
    out += QLatin1String(name);
    out += u'>';
    out += escapeText(text);
    out += QLatin1String("</");
    out += QLatin1String(name);
    out += QLatin1String(">\r\n");
}

// Characters the code page cannot hold become numeric references.
QByteArray encodeWithReferences(const QString &text, int page)
{
    // Latin-1 needs no conversion table, as code points below 0x100 are their own byte values:
    // U+00E9 is the byte E9, while U+20AC lies outside and becomes "&#8364;". The text is already
    // escaped markup when it gets here, so the ampersand added is not escaped again.
    if (page == 28591) {
        QByteArray out;
        out.reserve(text.size());
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text[i];
            if (c.unicode() < 0x100) {
                out += char(c.unicode());
            } else {
                // A surrogate pair is joined into one code point, and the index moves past its
                // second half. U+1F600 thus gives the single reference "&#128512;"; two references
                // to lone surrogates would not be legal XML.
                char32_t code = c.unicode();
                if (c.isHighSurrogate() && i + 1 < text.size())
                    code = QChar::surrogateToUcs4(c, text[++i]);
                out += "&#" + QByteArray::number(uint(code)) + ';';
            }
        }
        return out;
    }
    // The whole text is tried in one call first; the walk character by character below is needed
    // just when the page cannot hold something in it.
    bool ok = true;
    QByteArray whole = pf::cp::encode(text, page, &ok);
    if (ok)
        return whole;
    QByteArray out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A pair must reach the encoder as one unit, so it takes two code units here and the step
        // at the end of the loop skips the second. ASCII goes around the encoder, which leaves the
        // markup as plain bytes.
        qsizetype len = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QStringView one = QStringView(text).mid(i, len);
        bool one_ok = true;
        const QByteArray bytes = text[i].unicode() < 0x80 ? QByteArray(1, char(text[i].unicode()))
                                                          : pf::cp::encode(one, page, &one_ok);
        if (one_ok) {
            out += bytes;
        } else {
            const char32_t code = len == 2 ? QChar::surrogateToUcs4(text[i], text[i + 1]) : text[i].unicode();
            out += "&#" + QByteArray::number(uint(code)) + ';';
        }
        i += len - 1;
    }
    return out;
}

} // namespace

// The declaration's encoding: between the first "<?" and "?>", the text
// between the double quotes after "encoding=".
QString DeclaredXmlEncoding(QStringView text)
{
    // Both marks are searched from the start of the text, so a "?>" standing before the first "<?"
    // gives an empty result, as does a missing mark.
    const qsizetype open = text.indexOf(u"<?");
    const qsizetype close = text.indexOf(u"?>");
    if (open < 0 || close < 0 || close < open)
        return QString();
    const QStringView span = text.mid(open, close - open);
    const qsizetype at = span.indexOf(u"encoding=\"");
    if (at < 0)
        return QString();
    // Ten is the length of the search text, encoding=" with its quote, so `start` is the first
    // character of the name. The search stays inside the declaration; a missing closing quote
    // gives an empty result.
    const qsizetype start = at + 10;
    const qsizetype end = span.indexOf(u'"', start);
    return end < 0 ? QString() : span.mid(start, end - start).toString();
}

namespace {

// The 16- and 32-bit layouts, told by a byte-order mark or by how "<" is
// laid out in the first bytes (XML 1.0 appendix F).
std::optional<QStringConverter::Encoding> wideEncodingOf(QByteArrayView data, qsizetype *bomSize)
{
    // `bom` is the number of bytes to skip before decoding. It is 0 in the rows that recognise a
    // bare "<", because those bytes belong to the document. The pattern lengths are passed
    // explicitly since the patterns contain zero bytes, which would end an ordinary C string.
    struct Layout
    {
        QByteArrayView start;
        QStringConverter::Encoding encoding;
        qsizetype bom;
    };
    // Longer starts first: "FF FE 00 00" is the UTF-32 mark, not UTF-16's.
    static const Layout layouts[] = {
        { QByteArrayView("\x00\x00\xFE\xFF", 4), QStringConverter::Utf32BE, 4 },
        { QByteArrayView("\xFF\xFE\x00\x00", 4), QStringConverter::Utf32LE, 4 },
        { QByteArrayView("\x00\x00\x00\x3C", 4), QStringConverter::Utf32BE, 0 },
        { QByteArrayView("\x3C\x00\x00\x00", 4), QStringConverter::Utf32LE, 0 },
        { QByteArrayView("\xFE\xFF", 2), QStringConverter::Utf16BE, 2 },
        { QByteArrayView("\xFF\xFE", 2), QStringConverter::Utf16LE, 2 },
        { QByteArrayView("\x00\x3C", 2), QStringConverter::Utf16BE, 0 },
        { QByteArrayView("\x3C\x00", 2), QStringConverter::Utf16LE, 0 },
    };
    // The first match wins, so the order of the rows counts for the bare "<" as well: 3C 00 00 00
    // would also match the shorter 3C 00 row. *bomSize is left alone when nothing matches.
    for (const Layout &l : layouts) {
        if (data.startsWith(l.start)) {
            *bomSize = l.bom;
            return l.encoding;
        }
    }
    return std::nullopt;
}

} // namespace

// Settles the encoding in a fixed order: a UTF-8 mark is dropped, then a 16- or 32-bit layout
// decides, then the declared code page. The wide layouts must come before the declaration, which
// cannot be found as single-byte text while zero bytes stand between its letters.
QString DecodeXmlBytes(const QByteArray &bytes)
{
    QByteArrayView data(bytes);
    if (data.startsWith("\xEF\xBB\xBF"))
        data = data.sliced(3);
    qsizetype bom = 0;
    if (const auto wide = wideEncodingOf(data, &bom)) {
        // The mark is cut off so that the text begins with its first real character. The whole
        // input is decoded in one call, so no state has to be carried over.
        QStringDecoder decoder(*wide, QStringConverter::Flag::Stateless);
        return decoder.decode(data.sliced(bom));
    }
    // The declaration is ASCII in every encoding read here.
    const QString head = QString::fromLatin1(data.first(qMin<qsizetype>(200, data.size())));
    // Latin-1 turns each byte into one character and cannot fail, which makes it fit for peeking
    // at a declaration in a still unknown encoding. A declaration that does not end within these
    // 200 bytes counts as absent.
    const int page = codePageOf(DeclaredXmlEncoding(head));
    if (page != 0 && page != 65001 && pf::cp::isKnownCodePage(page)) {
        bool ok = false;
        const QString text = pf::cp::decode(data, page, &ok);
        if (ok)
            return text;
    }
    // This takes what is left: no declaration, a label codePageOf does not know, a UTF-8 label, or
    // a declared page whose decoding failed.
    return pf::cp::fromSystem(data);
}

// This is the label in the text, not the encoding the bytes were really decoded with: a file
// recognised by its byte-order mark still reports what its declaration says.
QString CRSS_Feed::GetEncoding() const
{
    return DeclaredXmlEncoding(m_rawText);
}

// Empty input clears the feed too, so headlines of an earlier parse do not survive it.
int CRSS_Feed::ParseText(const QByteArray &bytes)
{
    if (bytes.isEmpty()) {
        Clear();
        return FeedEmptyText;
    }
    return ParseText(DecodeXmlBytes(bytes));
}

// Replaces what the feed held. The raw text is kept even when parsing fails, but just a result of
// 0 sets m_loaded here, and WriteRss writes nothing for a feed that is not loaded.
int CRSS_Feed::ParseText(const QString &text)
{
    Clear();
    if (text.isEmpty())
        return FeedEmptyText;
    m_rawText = text;
    const int result = ParseXml();
    if (result == 0)
        m_loaded = true;
    return result;
}

// The root element selects the dialect. Plain RSS and the own form share one reading path, while
// RSS 1.0 sets `rdf` and gets its own element names and layout.
int CRSS_Feed::ParseXml()
{
    if (m_rawText.isEmpty())
        return FeedEmptyText;
    CXmlDocument doc;
    m_encoding = GetEncoding();
    m_parseError.clear();
    if (!doc.SetDoc(m_rawText) || !doc.FindElement()) {
        m_parseError = doc.errorText();
        return FeedNotRss;
    }
    const QString root = doc.GetTagName();
    const bool rdf = nameIs(root, QLatin1String("rdf:RDF"));
    // Well-formed XML with another root ends here with m_parseError empty; a document that could
    // not be read at all returned the same code above, with the parser's message.
    if (!rdf && !nameIs(root, QLatin1String("rss")) && !nameIs(root, QLatin1String("vr_rss")))
        return FeedNotRss;
    // RSS 1.0 has no version attribute: its root names the version.
    m_channel.texts[CRSS_Channel::Version]
        = rdf ? QStringLiteral("1.0") : doc.GetAttribute(doc.currentElement(), QStringLiteral("version"));
    // In RSS 1.0 the items and the image are siblings of the channel, so the loop has to go on
    // after it; in the other forms everything read lies inside the channel.
    doc.IntoElement();
    while (doc.FindElement()) {
        const QString tag = doc.GetTagName();
        if (nameIs(tag, QLatin1String("channel"))) {
            readChannel(doc, rdf);
            if (!rdf)
                break; // items outside the channel are not read
        } else if (rdf && nameIs(tag, QLatin1String("item"))) {
            readItem(doc, true);
        } else if (rdf && nameIs(tag, QLatin1String("image"))) {
            // IntoElement and OutOfElement must stay paired. Without the way back, the outer loop
            // would go on among the children of the image and miss the items after it.
            doc.IntoElement();
            while (doc.FindElement()) {
                const QString child = doc.GetTagName();
                const QString data = doc.GetText();
                if (nameIs(child, QLatin1String("url")))
                    m_channel.texts[CRSS_Channel::ImageUrl] = data;
                else if (nameIs(child, QLatin1String("title")))
                    m_channel.texts[CRSS_Channel::ImageTitle] = data;
                else if (nameIs(child, QLatin1String("link")))
                    m_channel.texts[CRSS_Channel::ImageLink] = data;
            }
            doc.OutOfElement();
        }
    }
    // Runs last because it weighs the dates of all items together. Dublin Core dates are already
    // in numeric form by now, so one of them with -0300 counts as evidence too.
    settleAtlanticDaylight(m_channel, m_items);
    return FeedOk;
}

void CRSS_Feed::readChannel(CXmlDocument &doc, bool rdf)
{
    // Ties an element name to its slot in m_channel.texts. An element found in no table is
    // skipped, and when one repeats, the last one read stays.
    struct Row
    {
        const char *name;
        int text;
    };
    static const Row rssRows[] = { { "title", CRSS_Channel::Title }, { "link", CRSS_Channel::Link },
        { "description", CRSS_Channel::Description }, { "language", CRSS_Channel::Language },
        { "copyright", CRSS_Channel::Copyright }, { "webMaster", CRSS_Channel::WebMaster },
        { "managingEditor", CRSS_Channel::ManagingEditor }, { "rating", CRSS_Channel::Rating },
        { "pubDate", CRSS_Channel::PubDate }, { "lastBuildDate", CRSS_Channel::LastBuildDate },
        { "docs", CRSS_Channel::Docs }, { "category", CRSS_Channel::Category },
        { "generator", CRSS_Channel::Generator }, { "ttl", CRSS_Channel::Ttl } };
    static const Row rdfRows[] = { { "title", CRSS_Channel::Title }, { "link", CRSS_Channel::Link },
        { "description", CRSS_Channel::Description }, { "dc:language", CRSS_Channel::Language },
        { "dc:publisher", CRSS_Channel::Copyright }, { "dc:creator", CRSS_Channel::WebMaster } };
    static const Row imageRows[] = { { "url", CRSS_Channel::ImageUrl }, { "title", CRSS_Channel::ImageTitle },
        { "link", CRSS_Channel::ImageLink }, { "description", CRSS_Channel::ImageDescription },
        { "width", CRSS_Channel::ImageWidth }, { "height", CRSS_Channel::ImageHeight } };

    doc.IntoElement();
    while (doc.FindElement()) {
        const QString tag = doc.GetTagName();
        if (nameIs(tag, QLatin1String("item"))) {
            readItem(doc, rdf);
            continue;
        }
        // An RSS 1.0 channel merely refers to its image; the details come from the image element
        // beside the channel, which ParseXml reads.
        if (!rdf && nameIs(tag, QLatin1String("image"))) {
            doc.IntoElement();
            while (doc.FindElement()) {
                const QString child = doc.GetTagName();
                for (const Row &row : imageRows)
                    if (nameIs(child, QLatin1String(row.name)))
                        m_channel.texts[row.text] = doc.GetText();
            }
            doc.OutOfElement();
            continue;
        }
        // The test is for "not RSS 1.0", so this own element is read under a plain rss root as
        // well. A text that does not parse leaves the date marked invalid, not at its earlier
        // value.
        if (!rdf && nameIs(tag, QLatin1String("vr_lastUpdateDate"))) {
            m_updateDate = CRSS_Date();
            if (!m_updateDate.ParseStored(doc.GetData()))
                m_updateDate.setInvalid();
            continue;
        }
        if (rdf) {
            for (const Row &row : rdfRows)
                if (nameIs(tag, QLatin1String(row.name)))
                    m_channel.texts[row.text] = doc.GetText();
        } else {
            for (const Row &row : rssRows)
                if (nameIs(tag, QLatin1String(row.name)))
                    m_channel.texts[row.text] = doc.GetText();
        }
    }
    doc.OutOfElement();
}

// Expects the cursor on an item and leaves it there, so the caller's next FindElement finds the
// following sibling. The item is added even when none of its elements were known; document order
// is kept.
void CRSS_Feed::readItem(CXmlDocument &doc, bool rdf)
{
    struct Row
    {
        const char *name;
        int text;
    };
    static const Row rows[] = { { "title", CRSS_Item::Title }, { "link", CRSS_Item::Link },
        { "description", CRSS_Item::Description }, { "category", CRSS_Item::Category },
        { "author", CRSS_Item::Author }, { "comments", CRSS_Item::Comments }, { "guid", CRSS_Item::Guid },
        { "pubDate", CRSS_Item::PubDate } };
    auto item = std::make_unique<CRSS_Item>();
    doc.IntoElement();
    while (doc.FindElement()) {
        const QString tag = doc.GetTagName();
        if (!rdf && nameIs(tag, QLatin1String("vr_itemflags"))) {
            const QString text = doc.GetData().trimmed();
            bool ok = false;
            // Takes exactly the form WriteRss produces, "0x" and eight hex digits: "0x00000005"
            // gives 5, while "0x5" or any other length gives 0.
            const pf::u32 flags
                = text.startsWith(QLatin1String("0x")) && text.size() == 10 ? text.mid(2).toUInt(&ok, 16) : 0;
            item->flags = ok ? flags : 0;
            continue;
        }
        if (!rdf && nameIs(tag, QLatin1String("vr_lastUpdateDate"))) {
            if (!item->received.ParseStored(doc.GetData()))
                item->received.setInvalid();
            continue;
        }
        // RSS 1.0 dates its headlines with Dublin Core; a pubDate still wins.
        if (rdf && nameIs(tag, QLatin1String("dc:date"))) {
            // Fills an empty slot and no more, while the table below overwrites. That is how a
            // pubDate wins whether it stands before or after the dc:date.
            if (item->texts[CRSS_Item::PubDate].isEmpty())
                item->texts[CRSS_Item::PubDate] = rfc822FromW3c(doc.GetText());
            continue;
        }
        for (const Row &row : rows) {
            // For RSS 1.0 just these four fields are taken, so an unprefixed category or guid in
            // such an item is ignored.
            if (rdf && row.text != CRSS_Item::Title && row.text != CRSS_Item::Link
                && row.text != CRSS_Item::Description && row.text != CRSS_Item::PubDate)
                continue;
            if (nameIs(tag, QLatin1String(row.name))) {
                QString data = doc.GetText();
                if (row.text == CRSS_Item::Link && !rdf) {
                    // Feeds often put the closing tag on a new line; the line break would
                    // otherwise become part of the address. Blanks at the front are left as they
                    // are.
                    while (!data.isEmpty() && data.back().isSpace())
                        data.chop(1);
                }
                item->texts[row.text] = data;
            }
        }
    }
    doc.OutOfElement();
    m_items.push_back(std::move(item));
}

// Returns 1 with the text in *out, or 0 with *out emptied when the feed is not loaded. The version
// written is 2.0 whatever was read, so an RSS 1.0 feed changes form here. `full` adds the flags
// and received dates that readItem takes back.
int CRSS_Feed::WriteRss(QString *out, bool full) const
{
    if (!out)
        return 0;
    out->clear();
    if (!m_loaded)
        return 0;
    // This fallback label must agree with WriteRssBytes, which encodes as page 28591 when
    // m_encoding is empty. Change both together, or the declaration would name another encoding
    // than the bytes have.
    const QString encoding = m_encoding.isEmpty() ? QStringLiteral("ISO-8859-1") : m_encoding;
    QString &o = *out;
    o.reserve(4096 + qsizetype(m_items.size()) * 512);
    o += QStringLiteral("<?xml version=\"1.0\" encoding=\"%1\"?>\r\n").arg(escapeText(encoding));
    o += full ? QLatin1String("<vr_rss version=\"2.0\">\r\n") : QLatin1String("<rss version=\"2.0\">\r\n");
    o += QLatin1String("\t<channel>\r\n");
    const QString *c = m_channel.texts;
    element(o, "\t\t", "title", c[CRSS_Channel::Title]);
    element(o, "\t\t", "link", c[CRSS_Channel::Link]);
    element(o, "\t\t", "description", c[CRSS_Channel::Description]);
    element(o, "\t\t", "language", c[CRSS_Channel::Language]);
    element(o, "\t\t", "docs", c[CRSS_Channel::Docs]);
    element(o, "\t\t", "generator", c[CRSS_Channel::Generator]);
    element(o, "\t\t", "managingEditor", c[CRSS_Channel::ManagingEditor]);
    element(o, "\t\t", "webMaster", c[CRSS_Channel::WebMaster]);
    element(o, "\t\t", "copyright", c[CRSS_Channel::Copyright]);
    element(o, "\t\t", "rating", c[CRSS_Channel::Rating]);
    element(o, "\t\t", "pubDate", c[CRSS_Channel::PubDate]);
    element(o, "\t\t", "lastBuildDate", c[CRSS_Channel::LastBuildDate]);
    element(o, "\t\t", "category", c[CRSS_Channel::Category]);
    element(o, "\t\t", "ttl", c[CRSS_Channel::Ttl]);
    bool image = false;
    // Walks the enumerators from ImageUrl to ImageWidth, so their order in CRSS_Channel matters
    // here. Without any of these texts no image element is written, not even an empty one.
    for (int i = CRSS_Channel::ImageUrl; i <= CRSS_Channel::ImageWidth; ++i)
        image = image || !c[i].isEmpty();
    if (image) {
        o += QLatin1String("\t\t<image>\r\n");
        element(o, "\t\t\t", "url", c[CRSS_Channel::ImageUrl]);
        element(o, "\t\t\t", "title", c[CRSS_Channel::ImageTitle]);
        element(o, "\t\t\t", "link", c[CRSS_Channel::ImageLink]);
        element(o, "\t\t\t", "description", c[CRSS_Channel::ImageDescription]);
        element(o, "\t\t\t", "height", c[CRSS_Channel::ImageHeight]);
        element(o, "\t\t\t", "width", c[CRSS_Channel::ImageWidth]);
        o += QLatin1String("\t\t</image>\r\n");
    }
    if (full && m_updateDate.m_dt.date > 0)
        element(o, "\t\t", "vr_lastUpdateDate", m_updateDate.Format());
    for (const auto &item : m_items) {
        if (!item)
            continue;
        const QString *t = item->texts;
        o += QLatin1String("\t\t<item>\r\n");
        element(o, "\t\t\t", "title", t[CRSS_Item::Title]);
        element(o, "\t\t\t", "link", t[CRSS_Item::Link]);
        element(o, "\t\t\t", "description", t[CRSS_Item::Description]);
        element(o, "\t\t\t", "category", t[CRSS_Item::Category]);
        element(o, "\t\t\t", "author", t[CRSS_Item::Author]);
        element(o, "\t\t\t", "comments", t[CRSS_Item::Comments]);
        element(o, "\t\t\t", "guid", t[CRSS_Item::Guid]);
        element(o, "\t\t\t", "pubDate", t[CRSS_Item::PubDate]);
        if (full) {
            // The padded format is what readItem insists on: 5 is written as "0x00000005", ten
            // characters. Flags of zero are left out.
            if (item->flags != 0)
                element(o, "\t\t\t", "vr_itemflags", QString::asprintf("0x%08X", item->flags));
            // Written directly, not through element(), so the tag is present even if the date
            // formats to an empty text.
            o += QLatin1String("\t\t\t<vr_lastUpdateDate>") + escapeText(item->received.Format())
                + QLatin1String("</vr_lastUpdateDate>\r\n");
        }
        o += QLatin1String("\t\t</item>\r\n");
    }
    o += QLatin1String("\t</channel>\r\n");
    o += full ? QLatin1String("</vr_rss>\r\n") : QLatin1String("</rss>\r\n");
    return o.isEmpty() ? 0 : 1;
}

// Chooses the code page from the feed's own label, so a feed is normally written in the encoding
// it came in. Returns 0 with *out empty when the feed is not loaded.
int CRSS_Feed::WriteRssBytes(QByteArray *out, bool full) const
{
    if (!out)
        return 0;
    out->clear();
    int page = m_encoding.isEmpty() ? 28591 : codePageOf(m_encoding);
    // UTF-8 and Latin-1 are encoded without the code page library, so they pass unchecked; another
    // page must be known to it. A feed labelled "utf-16" already has page 0 here, as the table has
    // no such entry.
    if (page != 65001 && page != 28591 && !pf::cp::isKnownCodePage(page))
        page = 0;
    if (page == 0) {
        // Not known here: written and declared as UTF-8, so the label is true.
        CRSS_Feed copy;
        // The label is changed on a copy because this method is const and WriteRss takes the
        // declaration from m_encoding. The call below goes one level deep at most, since "UTF-8"
        // maps to 65001.
        copy = *this;
        copy.m_encoding = QStringLiteral("UTF-8");
        return copy.WriteRssBytes(out, full);
    }
    QString text;
    if (!WriteRss(&text, full))
        return 0;
    *out = page == 65001 ? text.toUtf8() : encodeWithReferences(text, page);
    return out->isEmpty() ? 0 : 1;
}
