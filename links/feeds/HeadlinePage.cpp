// The headline page. Texts from the feed are escaped where they are plain
// text (titles, dates, addresses) and sanitised where they are markup (the
// description): the page is the feed's words, never its code.
#include "links/feeds/HeadlinePage.h"

#include "links/feeds/RSS_Feed.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <vector>

namespace {

// These two markers enclose the template's image row content. FillHeadlinePage handles them before
// it fills the placeholders, since they have the same %...% form but no entry in its value table,
// so one left in would appear as text.
const QLatin1String kImageBegin("%IMAGE_WITH_LINK_BEGIN%");
const QLatin1String kImageEnd("%IMAGE_WITH_LINK_END%");

// Looks only at the scheme, in any letter case and past leading blanks; an address without one,
// such as "/news/1.html", counts as no web address. The caller's string itself is not trimmed.
bool isWebAddress(const QString &address, bool allowMail)
{
    const QString a = address.trimmed();
    return a.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
        || a.startsWith(QLatin1String("https://"), Qt::CaseInsensitive)
        || (allowMail && a.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive));
}

// Double quotes are escaped too, so a value can't end the quoted attribute it is put into. Callers
// must therefore always write the surrounding quotes as double quotes.
QString attribute(const QString &value)
{
    return value.toHtmlEscaped();
}

// Elements whose content goes with them.
const QSet<QString> &droppedWithContent()
{
    static const QSet<QString> tags { QStringLiteral("script"), QStringLiteral("style"),
        QStringLiteral("iframe"), QStringLiteral("frame"), QStringLiteral("frameset"),
        QStringLiteral("object"), QStringLiteral("embed"), QStringLiteral("applet"),
        QStringLiteral("noscript"), QStringLiteral("template"), QStringLiteral("svg"), QStringLiteral("math"),
        QStringLiteral("textarea"), QStringLiteral("select"), QStringLiteral("title"),
        QStringLiteral("head") };
    return tags;
}

// The names must be lower case, as SanitizeHeadlineHtml lowers a tag before it looks it up here.
// The same names also bound what can stand on its stack of open elements.
const QSet<QString> &keptTags()
{
    static const QSet<QString> tags { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("i"),
        QStringLiteral("u"), QStringLiteral("s"), QStringLiteral("em"), QStringLiteral("strong"),
        QStringLiteral("small"), QStringLiteral("big"), QStringLiteral("sub"), QStringLiteral("sup"),
        QStringLiteral("p"), QStringLiteral("br"), QStringLiteral("hr"), QStringLiteral("div"),
        QStringLiteral("span"), QStringLiteral("font"), QStringLiteral("ul"), QStringLiteral("ol"),
        QStringLiteral("li"), QStringLiteral("dl"), QStringLiteral("dt"), QStringLiteral("dd"),
        QStringLiteral("blockquote"), QStringLiteral("pre"), QStringLiteral("code"), QStringLiteral("cite"),
        QStringLiteral("q"), QStringLiteral("h1"), QStringLiteral("h2"), QStringLiteral("h3"),
        QStringLiteral("h4"), QStringLiteral("h5"), QStringLiteral("h6"), QStringLiteral("img"),
        QStringLiteral("table"), QStringLiteral("thead"), QStringLiteral("tbody"), QStringLiteral("tfoot"),
        QStringLiteral("tr"), QStringLiteral("td"), QStringLiteral("th"), QStringLiteral("caption") };
    return tags;
}

// The attributes a kept element keeps: plain texts and checked addresses.
QString keptAttributes(const QString &tag, const QString &text)
{
    // A name, then optionally "=" and a value in double quotes, in single quotes or bare. Text
    // that fits none of this, such as the "/" of "<br/>", is passed over by the global match.
    static const QRegularExpression attr(QStringLiteral(
        R"re(([A-Za-z_:][-A-Za-z0-9_:.]*)\s*(?:=\s*(?:"([^"]*)"|'([^']*)'|([^\s"'=<>`]+)))?)re"));
    QString out;
    auto it = attr.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const QString name = m.captured(1).toLower();
        // At most one of the three value groups takes part in a match and the others are empty, so
        // joining them gives the value however it was quoted. An attribute without a value gives
        // an empty text.
        QString value = m.captured(2) + m.captured(3) + m.captured(4);
        bool keep = false;
        // A list of what is allowed: a name that meets no branch, such as "onclick" or "style",
        // leaves keep false and is dropped. Addresses are tied to their element, so an href counts
        // only on "a" and a src only on "img".
        if (name == QLatin1String("title") || name == QLatin1String("alt"))
            keep = true;
        else if ((name == QLatin1String("width") || name == QLatin1String("height"))
            && tag == QLatin1String("img"))
            keep = true;
        else if (name == QLatin1String("href") && tag == QLatin1String("a"))
            keep = isWebAddress(value, true);
        else if (name == QLatin1String("src") && tag == QLatin1String("img"))
            keep = isWebAddress(value, false);
        else if ((name == QLatin1String("colspan") || name == QLatin1String("rowspan"))
            && (tag == QLatin1String("td") || tag == QLatin1String("th")))
            keep = true;
        // The value is always written back in double quotes, whatever quoting the feed used, which
        // is what the escaping in attribute() relies on.
        if (keep)
            out += u' ' + name + QStringLiteral("=\"") + attribute(value) + u'"';
    }
    // Added to each link, even one whose href was dropped. The feed's own target attribute is not
    // in the list above, so it can't appear twice.
    if (tag == QLatin1String("a"))
        out += QStringLiteral(" target=\"_blank\"");
    return out;
}

// The ">" that ends a tag, quoted attribute values skipped; -1 when none.
qsizetype tagEnd(const QString &html, qsizetype from)
{
    QChar quote;
    for (qsizetype i = from; i < html.size(); ++i) {
        const QChar c = html.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            // Only a quote after "=" opens a value.
            qsizetype k = i - 1;
            // Blanks before the quote are skipped, so title = "a>b" still opens a value and its
            // ">" doesn't end the tag. The apostrophe in <p don't> follows no "=", so the next ">"
            // ends that tag.
            while (k >= from && html.at(k).isSpace())
                --k;
            if (k >= from && html.at(k) == u'=')
                quote = c;
        } else if (c == u'>') {
            return i;
        }
    }
    return -1;
}

} // namespace

QString SanitizeHeadlineHtml(const QString &html)
{
    QString out;
    out.reserve(html.size());
    // The elements the description opened: an end tag closes only those
    // (and what was opened inside them), so a description never closes the
    // page's own cell or table; what stays open is closed at its end.
    std::vector<QString> open;
    // Counts each name on the stack, so an end tag that matches nothing is recognised without
    // searching the stack. Both must change together: a push raises the count and a pop lowers it.
    QHash<QString, int> openCount;
    static const QSet<QString> empty { QStringLiteral("br"), QStringLiteral("hr"), QStringLiteral("img"),
        QStringLiteral("wbr") };
    // Pops and closes elements until the named one is closed. For "<b><i>x</b>" it writes
    // "</i></b>", and a later "</i>" finds its count at 0 and is dropped. A name that is not on
    // the stack empties it, so callers check the count first unless they want that.
    auto closeTo = [&](const QString &tag) {
        while (!open.empty()) {
            const QString last = std::move(open.back());
            open.pop_back();
            --openCount[last];
            out += QStringLiteral("</") + last + u'>';
            if (last == tag)
                break;
        }
    };
    qsizetype i = 0;
    const qsizetype n = html.size();
    while (i < n) {
        const QChar c = html.at(i);
        // Ordinary text is copied as it stands and not escaped, because a description is markup
        // and its entities must reach the page unchanged.
        if (c != u'<') {
            out += c;
            ++i;
            continue;
        }
        // Comments are handled before tagEnd, since a ">" inside one would otherwise end it early
        // and let the rest through as text. One that is never closed swallows the remaining input.
        if (html.mid(i, 4) == QLatin1String("<!--")) {
            const qsizetype end = html.indexOf(QLatin1String("-->"), i + 4);
            i = end < 0 ? n : end + 3;
            continue;
        }
        const qsizetype close = tagEnd(html, i + 1);
        if (close < 0) {
            // A tag never closed: what is left is text.
            out += html.mid(i).toHtmlEscaped();
            break;
        }
        const QString inner = html.mid(i + 1, close - i - 1);
        // Moved past the tag before any of the branches below can continue, so the loop advances
        // for dropped tags as well.
        i = close + 1;
        const bool ending = inner.startsWith(u'/');
        static const QRegularExpression nameOf(QStringLiteral(R"re(^/?\s*([A-Za-z][A-Za-z0-9]*))re"));
        const QRegularExpressionMatch m = nameOf.match(inner);
        if (!m.hasMatch())
            continue; // "<!DOCTYPE", "<?xml", stray "<": dropped
        const QString tag = m.captured(1).toLower();
        if (!ending && droppedWithContent().contains(tag)) {
            static const QString endTag = QStringLiteral("</%1");
            // The search begins after the start tag and nothing between is parsed, so markup
            // inside a dropped element never reaches the output. Without an end tag the rest of
            // the description goes too.
            const qsizetype end = html.indexOf(endTag.arg(tag), i, Qt::CaseInsensitive);
            if (end < 0) {
                i = n;
            } else {
                const qsizetype endClose = html.indexOf(u'>', end);
                i = endClose < 0 ? n : endClose + 1;
            }
            continue;
        }
        if (!keptTags().contains(tag))
            continue;
        if (ending) {
            // A "</td>" or "</table>" that the description never opened has a count of 0 and is
            // left out, which keeps the page's own table intact.
            if (openCount.value(tag) > 0)
                closeTo(tag);
            continue;
        }
        // The tag is rebuilt from its lowered name and the filtered attributes, never copied.
        // "<BR/>" becomes "<br>".
        out += u'<' + tag + keptAttributes(tag, inner.mid(m.capturedEnd(1))) + u'>';
        // Elements without an end tag stay off the stack; otherwise the closing pass would write
        // "</br>" or "</img>".
        if (!empty.contains(tag)) {
            open.push_back(tag);
            ++openCount[tag];
        }
    }
    // No tag has an empty name, so this closes everything still open, innermost first.
    closeTo(QString());
    return out;
}

QString HeadlinePageTemplate()
{
    // FillHeadlinePage depends on this text: the "Read more ...</a>" must stay literally as it is,
    // because its closing tag is removed when there is no link, and %LINK_ITEM% supplies the
    // opening tag.
    return QStringLiteral(
        "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=%CHAR_SET%\">"
        "<meta http-equiv=\"Content-Security-Policy\" content=\"script-src 'none'; object-src 'none'; "
        "frame-src 'none'\">"
        "<title>Headline</title>"
        "<style>body{margin:0;font-family:sans-serif;font-size:10pt}.headlinetitle{padding:2px 4px}"
        "td{padding:2px 4px;vertical-align:top}</style></head><body>"
        "<table width=\"100%\" height=\"176\" border=\"0\" cellpadding=\"0\" cellspacing=\"0\">"
        "<tr height=\"22\" bgcolor=\"#8080FF\"><td colspan=\"2\"><b><font "
        "color=\"#FFFFFF\">%RSS_TITLE%</font></b>"
        "</td></tr>"
        "<tr bgcolor=\"#8080FF\"><td colspan=\"2\">%IMAGE_WITH_LINK_BEGIN%<a href=\"%IMAGE_LINK%\" "
        "target=\"_blank\"><img src=\"%IMAGE_URL%\" border=\"0\" alt=\"%IMAGE_TOOLTIP%\"></a>"
        "%IMAGE_WITH_LINK_END%</td></tr>"
        "<tr height=\"21\"><td colspan=\"2\"><div class=\"headlinetitle\"><b>%ITEM_TITLE%</b></div></td></tr>"
        "<tr height=\"59\"><td colspan=\"2\">%ITEM_CONTENT%</td></tr>"
        "<tr height=\"42\"><td>%LINK_ITEM%Read more ...</a></td>"
        "<td align=\"right\"><font face=\"Arial\" size=\"1\">Published Date: %DATE_TIME%</font></td></tr>"
        "</table></body></html>");
}

QString HeadlineLinkOf(const CRSS_Item &item, const HeadlinePageLink &link)
{
    QString address = item.link();
    // Without an expander such a link gives an empty result at once, and the guid is not tried. An
    // expander that returns nothing leaves the "%" link as it was.
    if (address.startsWith(u'%')) {
        // Only a container the user filled may name a local path.
        if (!link.expandLink)
            return QString();
        const QString expanded = link.expandLink(address);
        if (!expanded.isEmpty())
            address = expanded.left(2083);
    }
    if (address.isEmpty()) {
        const QString &guid = item.texts[CRSS_Item::Guid];
        if (!link.guidMustBeWeb || guid.startsWith(QLatin1String("http://"), Qt::CaseInsensitive))
            address = guid;
    }
    return address;
}

QString FillHeadlinePage(const CRSS_Feed &store, const CRSS_Item &item, const HeadlinePageLink &link)
{
    return FillHeadlinePage(HeadlinePageTemplate(), store, item, link);
}

QString FillHeadlinePage(
    const QString &pageTemplate, const CRSS_Feed &store, const CRSS_Item &item, const HeadlinePageLink &link)
{
    QString page = pageTemplate;
    if (page.isEmpty())
        return page;
    const CRSS_Channel &channel = store.m_channel;
    QString charset = store.m_encoding;
    // The charset comes from the feed and enters the page unescaped, so only a plain name of 1 to
    // 40 characters is taken. An empty name, or one with a blank or a quote, falls back to
    // ISO-8859-1.
    static const QRegularExpression charsetName(QStringLiteral("^[A-Za-z0-9_.:-]{1,40}$"));
    if (!charsetName.match(charset).hasMatch())
        charset = QStringLiteral("ISO-8859-1");
    const QString imageUrl = channel.texts[CRSS_Channel::ImageUrl];
    const qsizetype begin = page.indexOf(kImageBegin);
    const qsizetype end = page.indexOf(kImageEnd);
    const bool image = isWebAddress(imageUrl, false);
    // With a usable image only the markers go and the content between them stays; without one the
    // whole stretch is cut, its placeholders included. A template that lacks the markers is left
    // alone.
    if (image) {
        page.remove(kImageBegin);
        page.remove(kImageEnd);
    } else if (begin >= 0 && end > begin) {
        page.remove(begin, end + kImageEnd.size() - begin);
    }
    const QString address = HeadlineLinkOf(item, link);
    // With an expander any non-empty address counts, since an expanded link may be a local path
    // that has no web scheme.
    const bool opens = !address.isEmpty() && (isWebAddress(address, true) || link.expandLink);
    if (!opens)
        page.replace(QLatin1String("Read more ...</a>"), QLatin1String("Read more ..."));
    const QString imageLink = channel.texts[CRSS_Channel::ImageLink];
    const QString date = item.texts[CRSS_Item::PubDate];
    // Each value is made ready for its place here, because the pass below inserts it unchanged:
    // plain texts escaped, the description sanitised, an unusable image link empty.
    const QHash<QString, QString> values {
        { QStringLiteral("CHAR_SET"), charset },
        { QStringLiteral("RSS_TITLE"), channel.texts[CRSS_Channel::Title].toHtmlEscaped() },
        { QStringLiteral("ITEM_TITLE"), item.title().toHtmlEscaped() },
        { QStringLiteral("ITEM_CONTENT"), SanitizeHeadlineHtml(item.description()) },
        { QStringLiteral("IMAGE_LINK"), isWebAddress(imageLink, false) ? attribute(imageLink) : QString() },
        { QStringLiteral("IMAGE_TOOLTIP"), attribute(channel.texts[CRSS_Channel::ImageTitle]) },
        { QStringLiteral("IMAGE_URL"), attribute(imageUrl) },
        { QStringLiteral("LINK_ITEM"),
            opens ? QStringLiteral("<a href=\"%1\" target=\"_blank\">").arg(attribute(address)) : QString() },
        { QStringLiteral("DATE_TIME"), date.isEmpty() ? QStringLiteral("Unknown") : date.toHtmlEscaped() },
    };
    // One pass over the template: a feed's text that looks like a
    // placeholder stays text.
    static const QRegularExpression placeholder(QStringLiteral("%([A-Z_]+)%"));
    QString out;
    out.reserve(page.size() + item.description().size());
    qsizetype at = 0;
    auto it = placeholder.globalMatch(page);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const auto value = values.constFind(m.captured(1));
        // The position in "at" doesn't move for an unknown name, so the next copied stretch takes
        // it along and it stays in the page as written.
        if (value == values.constEnd())
            continue;
        out += QStringView(page).mid(at, m.capturedStart() - at);
        out += *value;
        at = m.capturedEnd();
    }
    // The text after the last placeholder, or the whole template when it has none.
    out += QStringView(page).mid(at);
    return out;
}
