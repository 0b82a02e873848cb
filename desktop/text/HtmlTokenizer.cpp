/*
 * Walks one HTML text from front to back and turns it into calls on the handler. Parse stores the
 * text in the object, and Scan moves m_pos through it, gathering plain characters and decoded
 * entities until ParseComment or ParseTag recognises markup at a "<". The gathered text goes out
 * before that markup, so reports keep the order of the text. When neither recognises anything, the
 * "<" simply joins the text. The three forward-search caches hold positions in the current text,
 * so Scan resets them before it starts.
 */
#include "desktop/text/HtmlTokenizer.h"

#include "desktop/text/HtmlEntityMap.h"

namespace {

bool isBlank(QChar c)
{
    // Besides the space this takes codes 9 to 13, tab to carriage return. The no-break space (160)
    // is not among them, so a decoded "&nbsp;" survives the trimming in Scan.
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The -1 for anything but a hex digit also ends the digit loop in decodeEntity.
int hexValue(QChar c)
{
    if (isDigit(c))
        return c.unicode() - u'0';
    if (c >= u'a' && c <= u'f')
        return c.unicode() - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    return -1;
}

bool isNameChar(QChar c)
{
    return c.isLetter() || isDigit(c) || c == u'-' || c == u'.' || c == u':' || c == u'_';
}

// The name as the table holds it, from the way the text writes it.
QString tableForm(const QString &name)
{
    // Text may write a name in any case while the table is case-sensitive, so only the case of the
    // first letter counts: "EACUTE" becomes "Eacute" and "AMP" becomes "amp". The name must not be
    // empty, which the length check in decodeEntity ensures.
    const QString lower = name.toLower();
    const bool upperFirst = name[0].isUpper();
    // The capitals of these names are not made by raising the first letter alone: "Thorn" has to
    // become "THORN", and further down "Aelig" becomes "AElig".
    if (lower == u"eth" || lower == u"thorn")
        return upperFirst ? name.toUpper() : lower;
    if (lower == u"oslash")
        return upperFirst ? QStringLiteral("Oslash") : lower;
    if (lower == u"aelig")
        return upperFirst ? QStringLiteral("AElig") : lower;
    static const char16_t *const accents[]
        = { u"grave", u"acute", u"circ", u"uml", u"tilde", u"cedil", u"ring" };
    // Comparing what follows the first letter keeps the bare accent names out: for "uml" the rest
    // is "ml", which matches no accent.
    const QStringView rest = QStringView(lower).mid(1);
    for (const char16_t *accent : accents)
        if (rest == QStringView(accent))
            return name[0] + rest.toString();
    return lower;
}

} // namespace

qsizetype CHtmlTokenizer::Parse(const QString &text)
{
    m_text = text;
    m_length = text.size();
    if (m_length == 0)
        return 0;
    return Scan();
}

bool CHtmlTokenizer::report(unsigned mask, bool &stop)
{
    // Once a handler has set stop, this refuses further reports, so a later handler call cannot
    // clear the flag again.
    return m_sink && (m_eventMask & mask) && !stop;
}

// At "&": a character reference or a named entity of the table, ended by the
// first ";" after the "&".
qsizetype CHtmlTokenizer::findForward(ForwardSearch &cache, QStringView what, qsizetype from) const
{
    // A search from an earlier start stays good while its match lies at or
    // after `from` (or when there was none at all).
    if (cache.from < 0 || from < cache.from || (cache.found >= 0 && cache.found < from)) {
        // For example, a search from 5 that found 20 also answers a request from 12; a request
        // from 21 searches anew.
        cache.from = from;
        cache.found = m_text.indexOf(what, from);
    }
    return cache.found;
}

bool CHtmlTokenizer::decodeEntity(QChar *out, qsizetype *after)
{
    const qsizetype amp = m_pos;
    const qsizetype semi = findForward(m_semicolon, u";", amp + 1);
    // At least two characters must stand between "&" and ";", which also makes the reads at amp +
    // 1 and amp + 2 valid. On failure m_pos and both outputs stay as they were, and Scan keeps the
    // "&" as text.
    if (semi < 0 || semi - amp < 3)
        return false;
    if (m_text[amp + 1] == u'#') {
        const QChar kind = m_text[amp + 2];
        unsigned value = 0;
        qsizetype digits = 0;
        if (isDigit(kind)) {
            // Masking at each step keeps the low 8 bits without overflow, however many digits
            // follow: "&#321;" goes 3, 32, 321 & 0xFF = 65, which is "A".
            for (qsizetype i = amp + 2; i < semi && isDigit(m_text[i]); ++i, ++digits)
                value = (value * 10 + unsigned(m_text[i].unicode() - u'0')) & 0xFF;
        } else if (kind == u'x' || kind == u'X') {
            for (qsizetype i = amp + 3; i < semi && hexValue(m_text[i]) >= 0; ++i, ++digits)
                value = (value * 16 + unsigned(hexValue(m_text[i]))) & 0xFF;
        }
        // No digits, or a zero byte, would put a terminator into the text.
        if (digits == 0 || value == 0)
            return false;
        *out = QChar(char16_t(value));
        *after = semi + 1;
        return true;
    }
    const QString name = m_text.mid(amp + 1, semi - amp - 1);
    const pf::u8 *code = HtmlEntityMap().find(tableForm(name));
    if (!code)
        return false;
    *out = QChar(char16_t(*code));
    *after = semi + 1;
    return true;
}

qsizetype CHtmlTokenizer::Scan()
{
    if (m_text.isEmpty() || m_length == 0)
        return 0;
    bool stop = false;
    m_pos = 0;
    // Positions remembered from an earlier text would be wrong for this one.
    m_semicolon = m_emptyTagEnd = m_tagEnd = ForwardSearch();
    if (report(DocumentEvents, stop))
        m_sink->BeginParse(m_userValue, stop);

    if (!stop) {
        // Leading blanks are skipped before any text is gathered, so they are not reported; blanks
        // written as entities are.
        while (m_pos < m_length && isBlank(m_text[m_pos]))
            ++m_pos;
        qsizetype runStart = m_pos;
        QString buffer;
        CHtmlTag tag;
        // Evaluated at each call, so m_pos must stand at the end of the run when this is called.
        // The buffer holds what came before runStart, the run what has not been copied yet.
        auto run = [&] { return QStringView(m_text).mid(runStart, m_pos - runStart); };

        while (!stop && m_pos < m_length) {
            const QChar c = m_text[m_pos];
            if (c == u'&' && m_decodeEntities) {
                QChar decoded;
                qsizetype after = 0;
                if (decodeEntity(&decoded, &after)) {
                    buffer += run();
                    buffer += decoded;
                    m_pos = runStart = after;
                    continue;
                }
            } else if (c == u'<') {
                const qsizetype markupStart = m_pos;
                QString comment;
                bool isComment = ParseComment(comment);
                bool isStart = false;
                bool isEnd = false;
                bool isTag = false;
                if (!isComment) {
                    // ParseComment is virtual and may have moved the position before it failed.
                    m_pos = markupStart;
                    isTag = ParseTag(tag, isStart, isEnd);
                }
                if (isComment || isTag) {
                    const qsizetype markupEnd = m_pos;
                    // Wound back so that run() ends just before the markup; markupEnd then
                    // restores the position behind it.
                    m_pos = markupStart;
                    if (m_pos > runStart || !buffer.isEmpty()) {
                        buffer += run();
                        OnText(buffer);
                        if (!buffer.isEmpty() && report(TextEvents, stop))
                            m_sink->Characters(buffer, m_userValue, stop);
                        buffer.clear();
                    }
                    m_pos = runStart = markupEnd;
                    if (isComment) {
                        if (!comment.isEmpty() && report(CommentEvents, stop))
                            m_sink->Comment(comment, m_userValue, stop);
                    } else {
                        // A tag such as "<br/>" sets both flags and gives a start report and an
                        // end report from the same record. For "<>" neither is set: "a<>b" reports
                        // "a" and later ">b".
                        if (isStart && report(StartTagEvents, stop))
                            m_sink->StartTag(tag, m_userValue, stop);
                        if (isEnd && report(EndTagEvents, stop))
                            m_sink->EndTag(tag, m_userValue, stop);
                    }
                    continue;
                }
                m_pos = markupStart;
            }
            ++m_pos; // an ordinary byte of the run
        }

        if (!stop && (m_pos > runStart || !buffer.isEmpty())) {
            buffer += run();
            OnText(buffer);
            // Only the last run loses its trailing blanks, decoded ones included; runs that end at
            // markup keep theirs.
            qsizetype end = buffer.size();
            while (end > 0 && isBlank(buffer[end - 1]))
                --end;
            buffer.truncate(end);
            if (!buffer.isEmpty() && report(TextEvents, stop))
                m_sink->Characters(buffer, m_userValue, stop);
        }
    }

    // Does not go through report(), which would refuse after a stop: the end is announced in that
    // case too.
    if (m_sink && (m_eventMask & DocumentEvents))
        m_sink->EndParse(m_userValue, stop);
    const qsizetype reached = m_pos;
    // With the text gone, another Scan without a Parse returns 0 and reports nothing.
    m_text.clear();
    m_length = 0;
    return reached;
}

bool CHtmlTokenizer::ParseComment(QString &comment)
{
    if (!QStringView(m_text).mid(m_pos).startsWith(u"<!--"))
        return false;
    const qsizetype start = m_pos + 4;
    const qsizetype dashes = m_text.indexOf(QStringLiteral("--"), start);
    if (dashes < 0) {
        // An unclosed comment runs to the end of the text.
        comment = m_text.mid(start);
        m_pos = m_length;
        return true;
    }
    qsizetype p = dashes + 2;
    while (p < m_length && isBlank(m_text[p]))
        ++p;
    // Only the first "--" is tried. If something other than blanks and ">" follows it, there is no
    // comment here and m_pos stays put.
    if (p >= m_length || m_text[p] != u'>')
        return false;
    comment = m_text.mid(start, dashes - start);
    m_pos = p + 1;
    return true;
}

bool CHtmlTokenizer::ParseTag(CHtmlTag &tag, bool &isStart, bool &isEnd)
{
    const QStringView text(m_text);
    const qsizetype n = m_length;
    qsizetype p = m_pos;
    if (p >= n || text[p] != u'<')
        return false;
    isStart = isEnd = false;
    ++p;

    if (p < n && text[p] == u'>') {
        // "<>": a tag of one character, neither start nor end; the ">" stays text.
        tag.clear();
        m_pos = p;
        return true;
    }

    if (p < n && text[p] == u'/') {
        qsizetype q = p + 1;
        while (q < n && isNameChar(text[q]))
            ++q;
        // The ">" must follow the name directly; "</>" passes as an end tag with an empty name.
        if (q >= n || text[q] != u'>')
            return false;
        tag.clear();
        tag.name = text.mid(p + 1, q - p - 1).trimmed().toString();
        isEnd = true;
        m_pos = q + 1;
        return true;
    }

    // A letter must follow the "<" directly, so "a < b" and "<3" stay text.
    if (p >= n || !text[p].isLetter())
        return false;
    qsizetype q = p + 1;
    while (q < n && isNameChar(text[q]))
        ++q;
    if (q < n && !isBlank(text[q]) && text[q] != u'>' && text[q] != u'/')
        return false;
    // Filled apart from the caller's record, so that a tag that fails halfway leaves both tag and
    // m_pos unchanged.
    CHtmlTag read;
    read.name = text.mid(p, q - p).trimmed().toString();
    p = q;

    if (p < n && text[p] == u'>') {
        tag = read;
        isStart = true;
        m_pos = p + 1;
        return true;
    }

    while (p < n && isBlank(text[p]))
        ++p;
    if (p >= n || !text[p].isLetter()) {
        // No attribute at all: the tag ends at the first "/>", else at the first ">".
        const qsizetype slash = findForward(m_emptyTagEnd, u"/>", p);
        const qsizetype gt = slash < 0 ? findForward(m_tagEnd, u">", p) : -1;
        if (slash < 0 && gt < 0)
            return false;
        tag = read;
        isStart = true;
        isEnd = slash >= 0;
        m_pos = slash >= 0 ? slash + 2 : gt + 1;
        return true;
    }

    // Attributes, one after another, until no attribute starts.
    for (;;) {
        // Looks ahead with its own index; p stays behind the last attribute read when no other one
        // starts.
        qsizetype a = p;
        while (a < n && isBlank(text[a]))
            ++a;
        if (a >= n || !text[a].isLetter())
            break;
        qsizetype e = a + 1;
        while (e < n && isNameChar(text[e]))
            ++e;
        if (e < n && !isBlank(text[e]) && text[e] != u'=' && text[e] != u'/' && text[e] != u'>')
            return false;
        // A name without "=" keeps an empty value, as in "<input disabled>". Repeated names are
        // all kept, in the order of the text.
        CHtmlTag::Attribute attribute(text.mid(a, e - a).toString(), QString());
        p = e;
        if (p < n && text[p] == u'=') {
            ++p;
            while (p < n && isBlank(text[p]))
                ++p;
            if (p < n && (text[p] == u'"' || text[p] == u'\'')) {
                // Only the same kind of quote closes the value, so it may hold the other kind,
                // blanks or ">". It is stored as written, with entities undecoded.
                const qsizetype close = m_text.indexOf(text[p], p + 1);
                if (close < 0)
                    return false;
                attribute.second = text.mid(p + 1, close - p - 1).toString();
                p = close + 1;
            } else if (p < n) {
                qsizetype v = p + 1;
                while (v < n && !isBlank(text[v]) && text[v] != u'/' && text[v] != u'>')
                    ++v;
                attribute.second = text.mid(p, v - p).toString();
                p = v;
            }
        }
        read.attributes.append(attribute);
    }

    while (p < n && isBlank(text[p]))
        ++p;
    if (p >= n)
        return false;
    // After the attributes only ">" or "/>" completes the tag; anything else makes all of it text.
    bool empty = false;
    if (text[p] == u'/') {
        empty = true;
        ++p;
    }
    if (p >= n || text[p] != u'>')
        return false;
    tag = read;
    isStart = true;
    isEnd = empty;
    m_pos = p + 1;
    return true;
}
