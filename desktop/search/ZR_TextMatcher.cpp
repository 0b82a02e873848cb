/*
 * Decides whether a text satisfies a query of words, phrases and wildcards. SetQuery cuts the
 * upper-cased query into tokens, moves signed words to m_include and m_exclude and puts the rest
 * into either m_orTerms or m_andTerms; Match upper-cases the text and tests it against these
 * lists. A test looks for a literal in the text, widens the hit to the separators around it with
 * span and compares the whole word. The lists are appended to and not cleared, so a matcher takes
 * one SetQuery, before its first Match.
 */
#include "desktop/search/ZR_TextMatcher.h"

#include <QString>

#include <vector>

using namespace pf;

namespace {

// The 28 separators, in their table's order.
constexpr char separators[] = { ' ', ',', '.', ';', ':', '?', '!', '"', '\'', '-', '+', '<', '>', '=', '(',
    ')', '[', ']', '{', '}', '&', '*', '|', '\\', '/', '\t', '\n', '\r' };

// Goes through QString because upper-casing single bytes would miss letters outside ASCII.
// SetQuery converts the query the same way, so both sides compare equal.
QByteArray upper(const char *text)
{
    return QString::fromUtf8(text).toUpper().toUtf8();
}

struct Piece
{
    int kind; // 0 literal, 1 '*', 2 '?'
    QByteArray text;
};

// "AB*C?" gives the literal AB, a star, the literal C and a question mark. Literals are never
// empty and never adjacent, which the position arithmetic in wordMatch relies on.
std::vector<Piece> piecesOf(const QByteArray &s)
{
    std::vector<Piece> out;
    QByteArray run;
    for (char c : s) {
        if (c == '*' || c == '?') {
            if (!run.isEmpty())
                out.push_back({ 0, run });
            run.clear();
            out.push_back({ c == '*' ? 1 : 2, {} });
        } else {
            run += c;
        }
    }
    if (!run.isEmpty())
        out.push_back({ 0, run });
    return out;
}

} // namespace

HResult CZR_TextMatcher::QueryInterface(const Guid &iid, void **out)
{
    if (!out)
        return E_POINTER;
    // Both ids lead to the same interface pointer, and the reference added here belongs to the
    // caller.
    if (iid == IID_IUnknown || iid == IID_ITextMatcher) {
        *out = static_cast<ITextMatcher *>(this);
        AddRef();
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

u32 CZR_TextMatcher::AddRef()
{
    return u32(++m_refs);
}

u32 CZR_TextMatcher::Release()
{
    // The count comes from the decrement itself: another thread may change m_refs before a second
    // read, and after the delete there is no member left to read.
    const i32 left = --m_refs;
    if (left <= 0) {
        delete this;
        return 0;
    }
    return u32(left);
}

HResult CZR_TextMatcher::SetQuery(const char *query)
{
    if (!query)
        return E_INVALIDARG;
    const QByteArray q = QString::fromUtf8(query).trimmed().toUpper().toUtf8();
    // Tokens: a quoted phrase, else up to the next blank.
    QList<Term> tokens;
    qsizetype i = 0;
    while (i < q.size()) {
        if (q[i] == '"') {
            // A quote without a partner gives -1 and falls through to the blank search, where it
            // stays part of its word. An empty pair of quotes adds no token.
            const qsizetype close = q.indexOf('"', i + 1);
            if (close > i) {
                const QByteArray phrase = q.mid(i + 1, close - i - 1);
                if (!phrase.isEmpty())
                    tokens.append({ phrase, 6 });
                i = close + 1;
                continue;
            }
        }
        const qsizetype space = q.indexOf(' ', i);
        if (space < 0) {
            tokens.append({ q.mid(i), 0 });
            break;
        }
        // False on a run of blanks, so no empty token arises.
        if (space > i)
            tokens.append({ q.mid(i, space - i), 0 });
        i = space + 1;
    }
    if (tokens.isEmpty())
        return E_INVALIDARG;
    // Signed words, from the last token to the first.
    for (qsizetype t = tokens.size(); t-- > 0;) {
        const QByteArray &text = tokens[t].text;
        // Going from the end, a removal does not shift the tokens still to be visited. A lone '+'
        // or '-' is too short, stays a term and fails the separator test below.
        if (text.size() >= 2 && (text[0] == '+' || text[0] == '-')) {
            (text[0] == '+' ? m_include : m_exclude).append(text.mid(1));
            tokens.removeAt(t);
        }
    }
    // The operator: one kind for the whole query.
    QByteArray op;
    for (qsizetype t = tokens.size(); t-- > 0;) {
        const QByteArray &text = tokens[t].text;
        if (text == "|" || text == "OR" || text == "&" || text == "AND") {
            // The spelling counts: "AND" together with "&" is refused just like "AND" with "OR".
            if (op.isEmpty())
                op = text;
            else if (op != text)
                return E_INVALIDARG;
            tokens.removeAt(t);
        }
    }
    // Without an operator the words go to m_andTerms, so RED CAR asks for both.
    const bool orQuery = op == "OR" || op == "|";
    for (const Term &term : tokens) {
        bool usable = term.text != "AND" && term.text != "OR";
        if (usable) {
            // At least one character must be no separator, so a term such as "***" is refused.
            usable = false;
            for (char c : term.text)
                if (!isSeparator(c)) {
                    usable = true;
                    break;
                }
        }
        if (!usable)
            return E_INVALIDARG;
        (orQuery ? m_orTerms : m_andTerms).append(term);
    }
    return S_OK;
}

bool CZR_TextMatcher::isSeparator(char c) const
{
    for (char s : separators)
        if (s == c)
            return !m_nonSeparators.contains(c);
    // With "-" passed as a non-separator CAR-WASH is one word, and the query CAR no longer finds
    // it.
    return false;
}

qsizetype CZR_TextMatcher::forwardScan(const QByteArray &t, qsizetype p) const
{
    for (qsizetype i = p; i < t.size(); ++i)
        if (i >= 0 && isSeparator(t[i]))
            return i;
    return -1;
}

qsizetype CZR_TextMatcher::backwardScan(const QByteArray &t, qsizetype p) const
{
    // A hit at the very start asks from -1; the loop is skipped and -1 tells span that the word
    // begins with the text.
    for (qsizetype i = qMin(p, t.size() - 1); i >= 0; --i)
        if (isSeparator(t[i]))
            return i;
    return -1;
}

// In RED CARPET a hit for CAR at 4 finds the blank at 3 and no separator after it, so the span is
// CARPET. Separators inside the hit are not looked at, which keeps a phrase with blanks whole.
QByteArray CZR_TextMatcher::span(const QByteArray &t, qsizetype d, qsizetype n) const
{
    const qsizetype before = backwardScan(t, d - 1);
    const qsizetype start = before < 0 ? 0 : before + 1;
    const qsizetype after = forwardScan(t, d + n);
    const qsizetype end = after < 0 ? t.size() : after;
    return t.mid(start, end - start);
}

bool CZR_TextMatcher::phraseMatch(const QByteArray &t, const QByteArray &s) const
{
    // A hit inside a longer word must not hide a later whole one: in CARPET CAR the hit at 0 fails
    // and the one at 7 succeeds.
    for (qsizetype d = t.indexOf(s); d >= 0; d = t.indexOf(s, d + 1))
        if (span(t, d, s.size()) == s)
            return true;
    return false;
}

bool CZR_TextMatcher::wordMatch(const QByteArray &t, const QByteArray &s) const
{
    if (t.isEmpty() || s.isEmpty())
        return false;
    const std::vector<Piece> pieces = piecesOf(s);
    const bool wild = s.contains('*') || s.contains('?');
    if (!wild)
        return phraseMatch(t, s);
    const Piece *first = nullptr;
    for (const Piece &p : pieces)
        if (p.kind == 0) {
            first = &p;
            break;
        }
    if (!first)
        return false;
    // c is the start of the last literal until a wildcard moves it past that literal. COL?R
    // against COLOR: COL sits at 0, '?' moves c to 0 + 3 + 1 = 4, and R must sit at 4 and end the
    // word at 5. COLOUR has its R at 5 and fails.
    auto agrees = [&](const QByteArray &w) {
        qsizetype c = 0;
        bool v = false;
        const Piece *previous = nullptr;
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            const Piece &p = pieces[i];
            const bool last = i + 1 == pieces.size();
            const qsizetype previousLength = previous ? previous->text.size() : 0;
            if (p.kind == 0) {
                const qsizetype h = w.indexOf(p.text, c);
                if (h < 0)
                    return false;
                if (i == 0) {
                    if (h != 0)
                        return false;
                    v = true;
                } else if (previous && previous->kind == 2) {
                    if (h != c)
                        return false;
                    v = !last || h + p.text.size() == w.size();
                } else {
                    // After '*' the literal may lie anywhere from c on, but as the last piece it
                    // must end the word: "*ING" finds ING at 4 in RUNNING, and 4 + 3 is the length
                    // 7.
                    v = !last || h + p.text.size() == w.size();
                }
                c = h;
            } else if (p.kind == 1) {
                c += previousLength;
            } else {
                // CAR? against CARS gives 0 + 3 + 1 = 4, the word's length; against CAR it fails.
                if (last)
                    v = c + previousLength + 1 == w.size();
                c += previous ? previousLength + 1 : 1;
            }
            previous = &p;
        }
        return v;
    };
    // Each hit of the first literal is widened to its word before the pieces are compared, so a
    // wildcard cannot reach across a separator.
    for (qsizetype d = t.indexOf(first->text); d >= 0; d = t.indexOf(first->text, d + 1))
        if (agrees(span(t, d, first->text.size())))
            return true;
    return false;
}

bool CZR_TextMatcher::termMatch(const QByteArray &t, const Term &term) const
{
    if (t.isEmpty() || term.text.isEmpty())
        return false;
    // Inside quotes '*' and '?' are ordinary characters.
    return term.kind == 6 ? phraseMatch(t, term.text) : wordMatch(t, term.text);
}

HResult CZR_TextMatcher::Match(const char *text, const char *nonSeparators)
{
    if (!text)
        return E_INVALIDARG;
    // Kept in a member because isSeparator reads it deep in the scans; two calls at once on one
    // matcher would disturb each other.
    m_nonSeparators = nonSeparators ? QByteArray(nonSeparators) : QByteArray();
    const QByteArray t = upper(text);
    if (!m_orTerms.isEmpty() && !m_andTerms.isEmpty())
        return E_FAIL;
    if (!m_orTerms.isEmpty()) {
        bool any = false;
        for (const Term &term : m_orTerms)
            if (termMatch(t, term)) {
                any = true;
                break;
            }
        if (!any)
            return E_FAIL;
    } else if (!m_andTerms.isEmpty()) {
        for (const Term &term : m_andTerms)
            if (!termMatch(t, term))
                return E_FAIL;
    } else if (m_include.isEmpty()) {
        // A query of excluded words alone matches no text.
        return E_FAIL;
    }
    // Signed words apply on top of the AND or OR terms, and wildcards work in them too.
    for (const QByteArray &word : m_include)
        if (!wordMatch(t, word))
            return E_FAIL;
    for (const QByteArray &word : m_exclude)
        if (wordMatch(t, word))
            return E_FAIL;
    return S_OK;
}

bool CZR_TextMatcher::matches(const QString &text)
{
    return Match(text.toUtf8().constData(), nullptr) == S_OK;
}
