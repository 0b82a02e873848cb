#include "desktop/file/XmlDocument.h"

namespace {

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

// Characters that end an unquoted token and stand as tokens of their own.
bool isSpecial(QChar c)
{
    return c == u'<' || c == u'>' || c == u'=' || c == u'\\' || c == u'/' || c == u'?' || c == u'!';
}

const QString kCrLf = QStringLiteral("\r\n");

} // namespace

CXmlDocument::CXmlDocument()
{
    m_elements.resize(1);
}

CXmlDocument::Token CXmlDocument::token(qsizetype pos) const
{
    Token t;
    const qsizetype n = m_doc.size();
    while (pos < n && isBlank(m_doc[pos]))
        ++pos;
    if (pos >= n)
        return t;
    t.found = true;
    const QChar c = m_doc[pos];
    if (c == u'"' || c == u'\'') {
        t.quoted = true;
        t.start = pos + 1;
        const qsizetype close = m_doc.indexOf(c, t.start);
        t.end = close < 0 ? n : close;
        t.next = close < 0 ? n : close + 1;
        return t;
    }
    t.start = pos;
    if (isSpecial(c)) {
        t.end = t.next = pos + 1;
        return t;
    }
    qsizetype end = pos;
    while (end < n && !isBlank(m_doc[end]) && !isSpecial(m_doc[end]))
        ++end;
    t.end = t.next = end;
    return t;
}

bool CXmlDocument::tokenIs(const Token &t, QChar c) const
{
    return t.found && !t.quoted && t.end == t.start + 1 && m_doc[t.start] == c;
}

QStringView CXmlDocument::tokenText(const Token &t) const
{
    return QStringView(m_doc).mid(t.start, t.end - t.start);
}

// The token's characters equal the name's, and the name ends there or goes
// on with a blank, "=", "/" or "[".
bool CXmlDocument::tokenMatches(const Token &t, const QString &name) const
{
    if (!t.found || t.quoted)
        return false;
    const QStringView text = tokenText(t);
    if (text.isEmpty() || !QStringView(name).startsWith(text))
        return false;
    if (name.size() == text.size())
        return true;
    const QChar c = name[text.size()];
    return c == u' ' || c == u'=' || c == u'/' || c == u'[';
}

// Skips a node that starts with "<!" or "<?"; `bang` is the position of the
// "!" or "?". On success *after is the position after the node.
bool CXmlDocument::skipNode(qsizetype bang, qsizetype *after) const
{
    const QStringView doc(m_doc);
    auto to = [&](QStringView end) {
        const qsizetype at = m_doc.indexOf(end, bang + 1);
        if (at < 0)
            return false;
        *after = at + end.size();
        return true;
    };
    if (doc[bang] == u'?')
        return to(u"?>");
    if (doc.mid(bang + 1).startsWith(u'['))
        return to(u"]]>");
    if (doc.mid(bang + 1).startsWith(u'-'))
        return to(u"-->");
    // A declaration: the first ">" outside quotes and brackets.
    int depth = 0;
    for (Token t = token(bang + 1); t.found; t = token(t.next)) {
        if (t.quoted) {
            if (t.end >= m_doc.size())
                return false; // unclosed quote
            continue;
        }
        for (qsizetype i = t.start; i < t.end; ++i) {
            if (doc[i] == u'[')
                ++depth;
            else if (doc[i] == u']')
                --depth;
        }
        if (depth <= 0 && tokenIs(t, u'>')) {
            *after = t.next;
            return true;
        }
    }
    return false;
}

bool CXmlDocument::fail(const QString &message)
{
    m_error = message;
    m_elements.resize(1);
    m_elements[0] = Element();
    return false;
}

int CXmlDocument::newElement(int parent)
{
    // The index grows by half its size when full, as the stored positions
    // only ever come from the text, at most one element per three characters.
    if (m_elements.size() == m_elements.capacity())
        m_elements.reserve(m_elements.size() + m_elements.size() / 2 + 1);
    Element e;
    e.parent = parent;
    m_elements.push_back(e);
    return int(m_elements.size()) - 1;
}

void CXmlDocument::link(int parent, int lastChild, int element)
{
    if (lastChild)
        m_elements[size_t(lastChild)].nextSibling = element;
    else
        m_elements[size_t(parent)].firstChild = element;
}

bool CXmlDocument::SetDoc(const QString &text)
{
    m_parent = m_current = m_child = 0;
    m_valid = false;
    m_doc = text;
    m_elements.clear();
    m_elements.reserve(size_t(text.size() / 64 + 8));
    m_elements.resize(1);
    if (m_doc.isEmpty())
        return false;
    return parse();
}

// One pass over the text with an explicit stack of open elements: each level
// finds its next "<", skips comments and declarations, opens a child or, at
// "</", closes the innermost open element.
bool CXmlDocument::parse()
{
    struct Open
    {
        int element;
        int lastChild;
    };
    std::vector<Open> open;
    int topLastChild = 0;
    qsizetype pos = 0;
    const qsizetype n = m_doc.size();

    for (;;) {
        const int parent = open.empty() ? 0 : open.back().element;
        const qsizetype lt = m_doc.indexOf(u'<', pos);
        if (lt < 0) {
            if (parent)
                return fail(QStringLiteral("End tag of %1 element not found").arg(GetTagName(parent)));
            return fail(QStringLiteral("Element tag not found"));
        }
        const Token first = token(lt + 1);
        if (!first.found)
            return fail(QStringLiteral("Abrupt end within tag"));
        if (first.quoted)
            return fail(QStringLiteral("Tag starts with quote"));
        if (tokenIs(first, u'!') || tokenIs(first, u'?')) {
            if (!skipNode(first.start, &pos))
                return fail(QStringLiteral("Invalid No_de"));
            continue;
        }
        if (tokenIs(first, u'/')) {
            if (!parent)
                return fail(QStringLiteral("Element tag not found"));
            // The end tag of the innermost open element.
            const QString name = GetTagName(parent);
            const Token tagName = token(first.next);
            if (!tagName.found)
                return fail(QStringLiteral("End tag not completed for element %1").arg(name));
            if (tagName.quoted || tokenText(tagName) != name)
                return fail(QStringLiteral("End tag does not correspond to %1").arg(name));
            Token t = token(tagName.next);
            while (t.found && !tokenIs(t, u'>'))
                t = token(t.next);
            if (!t.found)
                return fail(QStringLiteral("End tag not completed for element %1").arg(name));
            Element &e = m_elements[size_t(parent)];
            e.endLeft = lt;
            e.endRight = t.start;
            pos = t.next;
            open.pop_back();
            if (open.empty())
                return true; // content after the top-level element is not parsed
            continue;
        }

        // A start tag. Its ">" is the first one outside quoted values.
        Token t = token(first.next);
        while (t.found && !tokenIs(t, u'>'))
            t = token(t.next);
        if (!t.found || t.start >= n)
            return fail(QStringLiteral("End of tag not found"));
        const int e = newElement(parent);
        Element &rec = m_elements[size_t(e)];
        rec.startLeft = lt;
        rec.startRight = t.start;
        int &lastChild = open.empty() ? topLastChild : open.back().lastChild;
        link(parent, lastChild, e);
        lastChild = e;
        pos = t.next;
        if (m_doc[rec.startRight - 1] == u'/') {
            rec.endLeft = rec.startRight - 1;
            rec.endRight = rec.startRight;
            if (open.empty())
                return true;
            continue;
        }
        open.push_back({ e, 0 });
    }
}

bool CXmlDocument::IsWellFormed() const
{
    return m_elements.size() > 1 && m_elements[0].firstChild != 0;
}

bool CXmlDocument::isElement(int element) const
{
    return element > 0 && size_t(element) < m_elements.size();
}

bool CXmlDocument::FindElement(const QString &name)
{
    int e = m_current ? m_elements[size_t(m_current)].nextSibling : m_elements[size_t(m_parent)].firstChild;
    for (; e; e = m_elements[size_t(e)].nextSibling) {
        if (name.isEmpty() || tokenMatches(token(m_elements[size_t(e)].startLeft + 1), name)) {
            m_current = e;
            m_child = 0;
            m_valid = true;
            return true;
        }
    }
    return false;
}

bool CXmlDocument::FindChildElement(const QString &name)
{
    if (!m_current && !FindElement())
        return false;
    int e = m_child ? m_elements[size_t(m_child)].nextSibling : m_elements[size_t(m_current)].firstChild;
    for (; e; e = m_elements[size_t(e)].nextSibling) {
        if (name.isEmpty() || tokenMatches(token(m_elements[size_t(e)].startLeft + 1), name)) {
            m_child = e;
            m_valid = true;
            return true;
        }
    }
    return false;
}

bool CXmlDocument::IntoElement()
{
    if (!m_current)
        return false;
    m_parent = m_current;
    m_current = m_child;
    m_child = 0;
    m_valid = true;
    return true;
}

bool CXmlDocument::OutOfElement()
{
    if (!m_parent)
        return false;
    m_child = m_current;
    m_current = m_parent;
    m_parent = m_elements[size_t(m_parent)].parent;
    m_valid = true;
    return true;
}

QString CXmlDocument::GetTagName(int element) const
{
    if (!isElement(element))
        return QString();
    const Token t = token(m_elements[size_t(element)].startLeft + 1);
    return t.found && !t.quoted ? tokenText(t).toString() : QString();
}

QString CXmlDocument::GetAttribute(int element, const QString &name) const
{
    if (!isElement(element) || name.isEmpty())
        return QString();
    const Token value = attributeValue(m_elements[size_t(element)], name);
    return value.found ? DecodeText(tokenText(value)) : QString();
}

// The quoted value token of the first attribute of that name in the start
// tag; not found when there is none.
CXmlDocument::Token CXmlDocument::attributeValue(const Element &e, const QString &name) const
{
    const Token tagName = token(e.startLeft + 1);
    for (Token t = token(tagName.next); t.found && t.start < e.startRight; t = token(t.next)) {
        if (tokenIs(t, u'/') || tokenIs(t, u'>') || tokenIs(t, u'?'))
            break;
        if (!tokenMatches(t, name))
            continue;
        const Token eq = token(t.next);
        if (!tokenIs(eq, u'='))
            continue;
        const Token value = token(eq.next);
        if (value.found && value.quoted && value.end < e.startRight)
            return value;
    }
    return Token {};
}

QString CXmlDocument::GetData(int element) const
{
    return elementText(element, false);
}

QString CXmlDocument::GetText(int element) const
{
    return elementText(element, true);
}

QString CXmlDocument::elementText(int element, bool references) const
{
    if (!isElement(element))
        return QString();
    const Element &e = m_elements[size_t(element)];
    if (e.firstChild || e.endRight == e.startRight)
        return QString();
    const QStringView doc(m_doc);
    qsizetype start = e.startRight + 1;
    while (start < e.endLeft && isBlank(doc[start]))
        ++start;
    const QStringView cdataOpen = u"<![CDATA[";
    if (doc.mid(start, e.endLeft - start).startsWith(cdataOpen)) {
        const qsizetype from = start + cdataOpen.size();
        const qsizetype close = m_doc.indexOf(QStringLiteral("]]>"), from);
        if (close >= 0 && close + 3 <= e.endLeft)
            return doc.mid(from, close - from).toString();
    }
    const QStringView content = doc.mid(e.startRight + 1, e.endLeft - e.startRight - 1);
    return references ? DecodeTextAndReferences(content) : DecodeText(content);
}

void CXmlDocument::shiftPositions(qsizetype from, qsizetype delta)
{
    for (size_t i = 1; i < m_elements.size(); ++i) {
        Element &e = m_elements[i];
        for (qsizetype *p : { &e.startLeft, &e.startRight, &e.endLeft, &e.endRight })
            if (*p >= from)
                *p += delta;
    }
}

bool CXmlDocument::SetAttribute(int element, const QString &name, const QString &value)
{
    if (!isElement(element) || !m_valid || name.isEmpty())
        return false;
    const Element &e = m_elements[size_t(element)];
    const QString escaped = EncodeText(value, true);
    const Token old = attributeValue(e, name);
    if (old.found) {
        m_doc.replace(old.start, old.end - old.start, escaped);
        shiftPositions(old.end, escaped.size() - (old.end - old.start));
        return true;
    }
    const bool empty = e.endRight == e.startRight;
    const qsizetype at = empty ? emptyTagSlashes(element) : e.startRight;
    const QString insert = QLatin1Char(' ') + name + QStringLiteral("=\"") + escaped + QLatin1Char('"');
    m_doc.insert(at, insert);
    shiftPositions(at, insert.size());
    return true;
}

// Where the closing slashes of an empty element's start tag begin: "<a/>",
// "<a />" and "<a//>" all lose every one of them when the tag gets content,
// or it would still read as empty.
qsizetype CXmlDocument::emptyTagSlashes(int element) const
{
    const Element &e = m_elements[size_t(element)];
    qsizetype p = e.endLeft;
    while (p - 1 > e.startLeft && (m_doc[p - 1] == u'/' || isBlank(m_doc[p - 1])))
        --p;
    while (p < e.endLeft && isBlank(m_doc[p]))
        ++p;
    return p;
}

int CXmlDocument::lastChildOf(int parent) const
{
    int last = 0;
    for (int e = m_elements[size_t(parent)].firstChild; e; e = m_elements[size_t(e)].nextSibling)
        last = e;
    return last;
}

int CXmlDocument::previousSiblingOf(int element) const
{
    int previous = 0;
    for (int e = m_elements[size_t(m_elements[size_t(element)].parent)].firstChild; e && e != element;
         e = m_elements[size_t(e)].nextSibling)
        previous = e;
    return previous;
}

bool CXmlDocument::AddElement(const QString &name, const QString &text, bool insertBefore, bool asChild)
{
    if (name.isEmpty())
        return false;
    if (asChild && !m_current)
        return false;
    const int parent = asChild ? m_current : m_parent;
    const int at = asChild ? m_child : m_current;

    // Siblings the new element goes between.
    int previous = 0;
    int following = 0;
    if (at) {
        previous = insertBefore ? previousSiblingOf(at) : at;
        following = insertBefore ? at : m_elements[size_t(at)].nextSibling;
    } else if (insertBefore) {
        following = m_elements[size_t(parent)].firstChild;
    } else {
        previous = lastChildOf(parent);
    }

    QString element;
    if (text.isEmpty())
        element = QLatin1Char('<') + name + QStringLiteral("/>") + kCrLf;
    else
        element = QLatin1Char('<') + name + QLatin1Char('>') + EncodeText(text, false) + QStringLiteral("</")
            + name + QLatin1Char('>') + kCrLf;

    qsizetype pos = 0; // where the text goes in
    QString insert; // what goes in
    qsizetype offset = 0; // the new element's "<" within `insert`
    bool rewriteEmptyParent = false;
    if (previous) {
        pos = m_elements[size_t(previous)].endRight + 1;
        qsizetype q = pos;
        while (q < m_doc.size() && isBlank(m_doc[q]))
            ++q;
        if (q == m_doc.size() || m_doc[q] == u'<')
            pos = q;
        insert = element;
    } else if (following) {
        pos = m_elements[size_t(following)].startLeft;
        insert = element;
    } else if (!parent) {
        pos = m_doc.size();
        insert = element;
    } else {
        const Element &p = m_elements[size_t(parent)];
        if (p.endRight == p.startRight) {
            // "<p/>" becomes "<p>" CR LF, the element, "</p>".
            rewriteEmptyParent = true;
            pos = emptyTagSlashes(parent);
            offset = 1 + kCrLf.size();
            insert = QLatin1Char('>') + kCrLf + element + QStringLiteral("</") + GetTagName(parent);
        } else if (p.endLeft == p.startRight + 1) {
            pos = p.endLeft;
            offset = kCrLf.size();
            insert = kCrLf + element;
        } else {
            pos = p.endLeft;
            insert = element;
        }
    }

    const int e = newElement(parent);
    if (rewriteEmptyParent) {
        Element &p = m_elements[size_t(parent)];
        const qsizetype removed = p.startRight - pos;
        m_doc.replace(pos, removed, insert);
        shiftPositions(p.startRight, insert.size() - removed);
        p.startRight = pos;
        p.endLeft = pos + offset + element.size();
        p.endRight = p.endLeft + 2 + GetTagName(parent).size();
    } else {
        m_doc.insert(pos, insert);
        shiftPositions(pos, insert.size());
    }

    Element &rec = m_elements[size_t(e)];
    rec.startLeft = pos + offset;
    if (text.isEmpty()) {
        rec.endLeft = rec.startLeft + 1 + name.size();
        rec.startRight = rec.endRight = rec.endLeft + 1;
    } else {
        rec.startRight = rec.startLeft + 1 + name.size();
        rec.endLeft = rec.startRight + 1 + (element.size() - 2 * name.size() - 5 - kCrLf.size());
        rec.endRight = rec.endLeft + 2 + name.size();
    }
    rec.nextSibling = following;
    link(parent, previous, e);

    if (asChild) {
        m_child = e;
    } else {
        m_current = e;
        m_child = 0;
    }
    m_valid = true;
    return true;
}

QString CXmlDocument::EncodeText(const QString &text, bool quotes)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            out += c;
            out += text[++i];
            continue;
        }
        // No XML 1.0 document may hold these, not even as references.
        if (c.isSurrogate() || !isXmlChar(c.unicode()))
            continue;
        switch (c.unicode()) {
        case u'<':
            out += QStringLiteral("&lt;");
            break;
        case u'&':
            out += QStringLiteral("&amp;");
            break;
        case u'>':
            out += QStringLiteral("&gt;");
            break;
        case u'\'':
            if (quotes)
                out += QStringLiteral("&apos;");
            else
                out += c;
            break;
        case u'"':
            if (quotes)
                out += QStringLiteral("&quot;");
            else
                out += c;
            break;
        default:
            out += c;
        }
    }
    return out;
}

QString CXmlDocument::DecodeText(QStringView text)
{
    return decode(text, false);
}

QString CXmlDocument::DecodeTextAndReferences(QStringView text)
{
    return decode(text, true);
}

QString CXmlDocument::decode(QStringView text, bool references)
{
    struct Entity
    {
        QStringView name;
        QChar c;
    };
    static const Entity entities[] = {
        { u"&lt;", u'<' },
        { u"&amp;", u'&' },
        { u"&gt;", u'>' },
        { u"&apos;", u'\'' },
        { u"&quot;", u'"' },
    };
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        if (text[i] == u'&') {
            bool replaced = false;
            for (const Entity &en : entities) {
                if (text.mid(i).startsWith(en.name)) {
                    out += en.c;
                    i += en.name.size();
                    replaced = true;
                    break;
                }
            }
            if (replaced)
                continue;
            if (references) {
                const qsizetype after = decodeReference(text, i, &out);
                if (after > i) {
                    i = after;
                    continue;
                }
            }
        }
        out += text[i++];
    }
    return out;
}

qsizetype CXmlDocument::decodeReference(QStringView text, qsizetype at, QString *out)
{
    if (at + 2 >= text.size() || text[at + 1] != u'#')
        return at;
    const bool hex = text[at + 2] == u'x';
    const qsizetype digits = at + (hex ? 3 : 2);
    const qsizetype semi = text.indexOf(u';', digits);
    if (semi <= digits || semi - digits > 8)
        return at;
    bool ok = false;
    const uint code = text.mid(digits, semi - digits).toUInt(&ok, hex ? 16 : 10);
    // A reference to a character XML forbids stays as written.
    if (!ok || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF) || !isXmlChar(char32_t(code)))
        return at;
    const char32_t c = char32_t(code);
    *out += QString::fromUcs4(&c, 1);
    return semi + 1;
}

bool CXmlDocument::isXmlChar(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
        || (c >= 0x10000 && c <= 0x10FFFF);
}
