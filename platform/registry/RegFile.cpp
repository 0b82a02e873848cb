/*
 * Converts a RegNode tree to REGEDIT4 text and back. Writing goes depth first, each key before its
 * subkeys, and picks for each value the quoted, dword or hex form, using hex wherever a readable
 * form would not bring back the same type and bytes. Reading decodes the text, cuts it into lines
 * and runs a Parser that remembers a current key: a header line sets it, and the value lines that
 * follow apply to it. The first bad line ends the parse, and no partial tree is handed out. The
 * parser also takes forms the writer does not produce, such as comments, deletions and single
 * backslashes in strings.
 */
#include "platform/registry/RegFile_p.h"

#include "platform/core/CodePage.h"

#include <QtEndian>

namespace pf {

namespace {

// The parser compares this, with case, to the first line that is not blank, so even a comment
// placed ahead of it fails the parse.
constexpr QLatin1String kHeader("REGEDIT4");
constexpr int kHexWrapColumn = 76; // keeps lines within 80 columns, as regedit does

// Escapes just the two characters that readQuoted unescapes. Names come here without the check
// that fitsQuotedForm makes on data; Registry refuses line breaks in them beforehand.
QString quoted(QStringView text)
{
    QString out;
    out.reserve(text.size() + 2);
    out += QLatin1Char('"');
    for (QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('"'))
            out += QLatin1Char('\\');
        out += c;
    }
    out += QLatin1Char('"');
    return out;
}

// The quoted form holds text only: one terminator at the end, nothing the
// line structure cannot carry, and bytes that come back exactly.
bool fitsQuotedForm(const QByteArray &data, QString *text)
{
    // The quoted form stands for text plus one zero byte. Data of no bytes, or without the final
    // zero, is a different value and goes to the hex form, which keeps its exact length.
    if (data.isEmpty() || data.back() != '\0')
        return false;
    const QByteArrayView body = QByteArrayView(data).chopped(1);
    if (body.contains('\0') || !cp::isValidUtf8(body))
        return false;
    const QString decoded = QString::fromUtf8(body);
    for (QChar c : decoded) {
        // A line feed here would split the value over two lines of the file. A tab does no such
        // harm and stays readable.
        if (c.unicode() < 0x20 && c != QLatin1Char('\t'))
            return false;
    }
    // Valid UTF-8 can still decode to text that encodes differently, for example when decoding
    // drops a leading byte order mark. Such data must go to hex or it would change on the next
    // load.
    if (decoded.toUtf8() != body)
        return false;
    *text = decoded;
    return true;
}

// column is the number of characters already on the line. After "name"=hex: it is 11, so 21 bytes
// of three characters bring it to 74; a 22nd fits only if it is the last, since it has no comma
// and ends at 76. Continuation lines start at 2 and hold 24 bytes, or 25 when they end the list.
void appendHexList(QString &out, qsizetype column, const QByteArray &data)
{
    static const char digits[] = "0123456789abcdef";
    for (qsizetype i = 0; i < data.size(); ++i) {
        const bool last = i + 1 == data.size();
        const qsizetype width = last ? 2 : 3;
        // The first byte stays on the value's own line even when a long name has already passed
        // the limit.
        if (i > 0 && column + width > kHexWrapColumn) {
            out += QLatin1String("\\\n  ");
            column = 2;
        }
        // Plain char may be signed; without the cast a byte such as 0xff would give a negative
        // index into digits.
        const auto b = static_cast<unsigned char>(data[i]);
        out += QLatin1Char(digits[b >> 4]);
        out += QLatin1Char(digits[b & 15]);
        if (!last)
            out += QLatin1Char(',');
        column += width;
    }
}

void appendValue(QString &out, const RegistryValue &v)
{
    const qsizetype lineStart = out.size();
    // A value really named "@" is written in quotes, so it does not collide with the default
    // value.
    out += v.name.isEmpty() ? QStringLiteral("@") : quoted(v.name);
    out += QLatin1Char('=');
    QString text;
    // A type alone does not decide the form. A REG_DWORD of two bytes fails both tests and is
    // written as hex(4):, which keeps its type and its size.
    if (v.type == REG_SZ && fitsQuotedForm(v.data, &text)) {
        out += quoted(text);
    } else if (v.type == REG_DWORD && v.data.size() == 4) {
        // The number is padded to eight digits: the bytes 10 27 00 00 are 10000 and give
        // dword:00002710.
        out += QStringLiteral("dword:%1")
                   .arg(qFromLittleEndian<u32>(v.data.constData()), 8, 16, QLatin1Char('0'));
    } else {
        if (v.type == REG_BINARY)
            out += QLatin1String("hex:");
        else
            out += QStringLiteral("hex(%1):").arg(v.type, 0, 16);
        appendHexList(out, out.size() - lineStart, v.data);
    }
    out += QLatin1Char('\n');
}

// The root's header is left out when it has no values, so an empty tree gives just the REGEDIT4
// line. Other keys get a header even when empty, as they would otherwise be gone after reading.
void appendKey(QString &out, const RegNode &node, const QString &path, bool isRoot)
{
    if (!isRoot || !node.values.empty()) {
        out += QLatin1String("\n[");
        out += path;
        out += QLatin1String("]\n");
        for (const RegistryValue &v : node.values)
            appendValue(out, v);
    }
    for (const auto &c : node.children)
        appendKey(out, *c, path + QLatin1Char('\\') + c->name, false);
}

// Reads a quoted string at text[*pos]; keeps a backslash that escapes
// nothing (hand-written paths such as "C:\Tools").
bool readQuoted(QStringView text, qsizetype *pos, QString *out)
{
    // *pos moves only on success, to the character after the closing quote. On failure *out may
    // hold part of the text.
    qsizetype i = *pos;
    if (i >= text.size() || text[i] != QLatin1Char('"'))
        return false;
    ++i;
    out->clear();
    while (i < text.size()) {
        const QChar c = text[i];
        if (c == QLatin1Char('"')) {
            *pos = i + 1;
            return true;
        }
        // "C:\\Temp" and "C:\Temp" both read as C:\Temp. A single backslash right before the
        // closing quote does escape it, so "C:\Temp\" counts as unclosed.
        if (c == QLatin1Char('\\') && i + 1 < text.size()
            && (text[i + 1] == QLatin1Char('\\') || text[i + 1] == QLatin1Char('"'))) {
            *out += text[i + 1];
            i += 2;
            continue;
        }
        *out += c;
        ++i;
    }
    return false;
}

// May leave *pos at text.size(), so callers test the bound before they index.
void skipBlanks(QStringView text, qsizetype *pos)
{
    while (*pos < text.size() && (text[*pos] == QLatin1Char(' ') || text[*pos] == QLatin1Char('\t')))
        ++*pos;
}

// pos may equal text.size(), where sliced gives an empty view, but must not exceed it.
bool startsWithAt(QStringView text, qsizetype pos, QLatin1String word)
{
    return text.sliced(pos).startsWith(word, Qt::CaseInsensitive);
}

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

// maxDigits must not exceed 8: eight digits fill the 32 bits, and a ninth would push the first one
// out. *value is written only on success.
bool parseHexNumber(QStringView digits, int maxDigits, u32 *value)
{
    if (digits.isEmpty() || digits.size() > maxDigits)
        return false;
    u32 v = 0;
    for (QChar c : digits) {
        const int d = hexDigit(c);
        if (d < 0)
            return false;
        v = (v << 4) | u32(d);
    }
    *value = v;
    return true;
}

// An empty list is valid and means data of no bytes. "01,02," gives two bytes, while "01,,02" and
// a lone "," fail on their empty token.
bool parseHexList(QStringView list, QByteArray *out)
{
    out->clear();
    const QStringView trimmed = list.trimmed();
    if (trimmed.isEmpty())
        return true;
    const auto tokens = trimmed.split(QLatin1Char(','));
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const QStringView t = tokens[i].trimmed();
        if (t.isEmpty() && i > 0 && i + 1 == tokens.size())
            break; // a trailing comma
        u32 b = 0;
        if (!parseHexNumber(t, 2, &b))
            return false;
        out->append(char(b));
    }
    return true;
}

// Serves one parse call. m_lines holds views into a string local to parse, and m_rootName views
// the caller's text, so neither may be used afterwards.
class Parser
{
public:
    Parser(QStringView rootName, RegFileError *error)
        : m_rootName(rootName)
        , m_error(error)
    {
    }

    std::unique_ptr<RegNode> parse(QByteArrayView bytes)
    {
        // Left in place, the mark would become part of the first line and the header comparison
        // would fail.
        if (bytes.startsWith("\xEF\xBB\xBF"))
            bytes = bytes.sliced(3);
        const QString text = cp::fromSystem(bytes);
        m_lines = QStringView(text).split(QLatin1Char('\n'));
        // Without this, a hex value ending in a backslash on the last line would take the empty
        // remainder as its continuation and be accepted.
        if (m_lines.size() > 1 && m_lines.back().isEmpty())
            m_lines.removeLast(); // the end of the last line
        for (QStringView &l : m_lines) {
            if (l.endsWith(QLatin1Char('\r')))
                l.chop(1);
        }
        m_root = std::make_unique<RegNode>();
        m_root->name = m_rootName.toString();

        bool sawHeader = false;
        // The index is a member because valueLine moves it over continuation lines and fail
        // reports it.
        for (m_index = 0; m_index < m_lines.size(); ++m_index) {
            const QStringView line = m_lines[m_index].trimmed();
            if (line.isEmpty())
                continue;
            if (!sawHeader) {
                if (line != kHeader) {
                    fail(QStringLiteral("the file does not begin with \"REGEDIT4\""));
                    return nullptr;
                }
                sawHeader = true;
                continue;
            }
            bool ok = false;
            if (line.startsWith(QLatin1Char(';')))
                ok = true;
            else if (line.startsWith(QLatin1Char('[')))
                ok = keyLine(line);
            else if (line.startsWith(QLatin1Char('"')) || line.startsWith(QLatin1Char('@')))
                ok = valueLine(line);
            else
                ok = fail(QStringLiteral("unrecognised line"));
            if (!ok)
                return nullptr;
        }
        if (!sawHeader) {
            m_index = 0;
            fail(QStringLiteral("the file does not begin with \"REGEDIT4\""));
            return nullptr;
        }
        return std::move(m_root);
    }

private:
    // Answers false so that callers can report and leave in one statement. m_error may be null.
    bool fail(const QString &reason)
    {
        if (m_error) {
            m_error->line = int(m_index) + 1;
            m_error->reason = reason;
        }
        return false;
    }

    bool keyLine(QStringView line)
    {
        if (!line.endsWith(QLatin1Char(']')))
            return fail(QStringLiteral("a key header without \"]\""));
        QStringView inner = line.sliced(1, line.size() - 2);
        const bool remove = inner.startsWith(QLatin1Char('-'));
        if (remove)
            inner = inner.sliced(1);
        // Empty parts are kept here, unlike in Registry::split, so a doubled or trailing backslash
        // is refused.
        const auto parts = inner.split(QLatin1Char('\\'));
        if (parts.front().compare(m_rootName, Qt::CaseInsensitive) != 0)
            return fail(QStringLiteral("a key outside %1").arg(m_rootName));
        QStringList path;
        for (qsizetype i = 1; i < parts.size(); ++i) {
            if (parts[i].isEmpty())
                return fail(QStringLiteral("a key path with an empty name"));
            path.append(parts[i].toString());
        }
        if (remove) {
            if (path.isEmpty())
                return fail(QStringLiteral("a deletion of the whole hive"));
            const QString last = path.takeLast();
            // A key or parent that does not exist counts as deleted.
            if (RegNode *parent = m_root->find(path))
                parent->removeChild(last);
            // The current key may lie in the subtree just removed. Clearing it also makes a value
            // line after a deletion header an error.
            m_current = nullptr;
            return true;
        }
        RegNode *node = m_root.get();
        // A header seen a second time, in whatever case, returns to the existing key, and its
        // values are merged.
        for (const QString &name : path)
            node = node->ensureChild(name);
        m_current = node;
        return true;
    }

    bool valueLine(QStringView line)
    {
        if (!m_current)
            return fail(QStringLiteral("a value outside a key"));
        RegistryValue v;
        qsizetype pos = 0;
        if (line[0] == QLatin1Char('@')) {
            pos = 1;
        } else if (!readQuoted(line, &pos, &v.name)) {
            return fail(QStringLiteral("a value name without its closing quote"));
        }
        skipBlanks(line, &pos);
        if (pos >= line.size() || line[pos] != QLatin1Char('='))
            return fail(QStringLiteral("a value without \"=\""));
        ++pos;
        skipBlanks(line, &pos);
        if (pos < line.size() && line[pos] == QLatin1Char('"')) {
            QString text;
            if (!readQuoted(line, &pos, &text))
                return fail(QStringLiteral("a string without its closing quote"));
            if (!line.sliced(pos).trimmed().isEmpty())
                return fail(QStringLiteral("text after a string"));
            v.type = REG_SZ;
            v.data = encodeRegistryString(text);
        } else if (startsWithAt(line, pos, QLatin1String("dword:"))) {
            u32 number = 0;
            if (!parseHexNumber(line.sliced(pos + 6).trimmed(), 8, &number))
                return fail(QStringLiteral("a DWORD that is not 1 to 8 hex digits"));
            // This replaces the whole of v, so the name already read has to be passed along.
            v = RegistryValue::fromDword(v.name, number);
        } else if (startsWithAt(line, pos, QLatin1String("hex"))) {
            pos += 3;
            v.type = REG_BINARY;
            if (pos < line.size() && line[pos] == QLatin1Char('(')) {
                const qsizetype close = line.indexOf(QLatin1Char(')'), pos);
                if (close < 0 || !parseHexNumber(line.sliced(pos + 1, close - pos - 1), 8, &v.type))
                    return fail(QStringLiteral("a value type that is not 1 to 8 hex digits"));
                pos = close + 1;
            }
            if (pos >= line.size() || line[pos] != QLatin1Char(':'))
                return fail(QStringLiteral("a hex value without \":\""));
            QString list = line.sliced(pos + 1).trimmed().toString();
            // If the file ends inside the list, the error names the line where the value began; a
            // bad byte is reported at the last line joined.
            const qsizetype first = m_index;
            while (list.endsWith(QLatin1Char('\\'))) {
                list.chop(1);
                if (++m_index >= m_lines.size()) {
                    m_index = first;
                    return fail(QStringLiteral("a continued hex value at the end of the file"));
                }
                list += m_lines[m_index].trimmed();
            }
            if (!parseHexList(list, &v.data))
                return fail(QStringLiteral("a hex value with a byte that is not 1 or 2 hex digits"));
        } else if (line.sliced(pos).trimmed() == QLatin1String("-")) {
            m_current->removeValue(v.name);
            return true;
        } else {
            return fail(QStringLiteral("a value of unknown form"));
        }
        // For a repeated name the last line wins, in the place of the first.
        m_current->setValue(v);
        return true;
    }

    QStringView m_rootName;
    RegFileError *m_error;
    QList<QStringView> m_lines;
    qsizetype m_index = 0;
    std::unique_ptr<RegNode> m_root;
    // Null before the first key header and after a deletion header. It stays valid while siblings
    // are inserted, because the nodes are held by pointer.
    RegNode *m_current = nullptr;
};

} // namespace

QByteArray writeRegFile(const RegNode &root, QStringView rootName)
{
    QString out = kHeader + QLatin1Char('\n');
    appendKey(out, root, rootName.toString(), true);
    return out.toUtf8();
}

std::unique_ptr<RegNode> parseRegFile(QByteArrayView bytes, QStringView rootName, RegFileError *error)
{
    Parser parser(rootName, error);
    return parser.parse(bytes);
}

} // namespace pf
