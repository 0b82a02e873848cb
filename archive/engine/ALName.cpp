#include "archive/engine/ALName.h"

#include "archive/engine/ALHeapText_p.h"
#include "archive/engine/ALMatch.h"

#include <algorithm>
#include <cctype>

namespace {

std::string upper(std::string s)
{
    for (char &c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string lower(std::string s)
{
    for (char &c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string slashes(std::string s)
{
    std::replace(s.begin(), s.end(), '\\', '/');
    return s;
}

// Position of the separator StripPath/StripFileName cut at: the last '\',
// else the last '/', else the last ':'.
std::string_view::size_type lastSeparator(std::string_view s)
{
    auto p = s.rfind('\\');
    if (p == std::string_view::npos)
        p = s.rfind('/');
    if (p == std::string_view::npos)
        p = s.rfind(':');
    return p;
}

} // namespace

const char *ALName::emptyText()
{
    static const char empty[1] = { 0 };
    return empty;
}

ALName::ALName(const char *text, ALCase mode)
    : m_case(mode)
{
    setCasedText(text ? text : "");
}

ALName::ALName(const ALName &other)
    : m_case(other.m_case)
{
    setCasedText(other.GetSafeName());
}

void ALName::setText(std::string_view text)
{
    m_text = alHeapCopy(text);
    m_hasText = true;
}

std::string ALName::applyCase(std::string text) const
{
    if (m_case == AL_UPPER)
        return upper(std::move(text));
    if (m_case == AL_LOWER)
        return lower(std::move(text));
    return text;
}

// The copy is made before anything is let go: text may be this name's own.
std::unique_ptr<char[]> ALName::casedCopy(std::string_view text) const
{
    auto copy = alHeapCopy(text);
    if (copy && (m_case == AL_UPPER || m_case == AL_LOWER)) {
        for (std::size_t i = 0; i < text.size(); ++i) {
            const int c = static_cast<unsigned char>(copy[i]);
            copy[i] = static_cast<char>(m_case == AL_UPPER ? std::toupper(c) : std::tolower(c));
        }
    }
    return copy;
}

void ALName::setCasedText(std::string_view text)
{
    m_text = casedCopy(text);
    m_hasText = true;
}

void ALName::setCurrent(std::string_view text)
{
    auto fresh = casedCopy(text);
    m_old = std::move(m_text);
    m_hasOld = m_hasText;
    m_text = std::move(fresh);
    m_hasText = true;
}

ALName &ALName::operator=(const char *text)
{
    if (m_hasText && text == GetSafeName())
        return *this;
    setCurrent(text ? text : "");
    return *this;
}

ALName &ALName::operator=(const ALName &other)
{
    if (this == &other)
        return *this;
    return *this = other.GetSafeName();
}

ALName ALName::operator+(const char *s) const
{
    ALName result(GetSafeName(), m_case);
    if (s)
        result.setText(std::string(result.GetSafeName()) + result.applyCase(s));
    return result;
}

void ALName::Strcpy(const char *text)
{
    setCasedText(text ? text : "");
}

ALName &ALName::ChangeExtension(const char *ext)
{
    std::string text = GetSafeName();
    auto dot = text.rfind('.');
    if (dot != std::string::npos)
        text.erase(dot);
    text += ext ? ext : "";
    setCurrent(std::move(text));
    return *this;
}

ALName &ALName::ChangeTrailingChar(char c)
{
    std::string cc = applyCase(std::string(1, c));
    std::string text = GetSafeName();
    auto dot = text.rfind('.');
    if (dot == std::string::npos) {
        text += '.';
        text += cc;
    } else if (dot + 1 < text.size() && text[dot + 1] == '0') {
        text.erase(dot + 1);
        text += cc;
    } else if (!text.empty()) {
        text.back() = cc[0];
    }
    setCurrent(std::move(text));
    return *this;
}

ALName &ALName::StripPath()
{
    const std::string_view text = GetSafeName();
    const auto p = lastSeparator(text);
    if (p != std::string_view::npos)
        setText(text.substr(p + 1));
    return *this;
}

ALName &ALName::StripFileName()
{
    const std::string_view text = GetSafeName();
    const auto p = lastSeparator(text);
    setText(p == std::string_view::npos ? std::string_view() : text.substr(0, p + 1));
    return *this;
}

ALName &ALName::ZipName()
{
    std::string text = slashes(GetSafeName());
    if (text.size() > 3 && text[0] == '/' && text[1] == '/') {
        // "//server/share/rest": drop up to and including the slash after the share.
        auto server = text.find('/', 2);
        auto share = server == std::string::npos ? std::string::npos : text.find('/', server + 1);
        text = share == std::string::npos ? std::string() : text.substr(share + 1);
    } else if (text.size() > 2 && text[1] == ':' && std::isalpha(static_cast<unsigned char>(text[0]))) {
        text.erase(0, 2);
    }
    if (!text.empty() && text[0] == '/')
        text.erase(0, 1);
    setText(text);
    return *this;
}

namespace {

// A byte as comparisons see it under a case rule: upper or lower cased, '\'
// read as '/'.
template <int (*Fold)(int)> unsigned char foldedByte(char c)
{
    const int f = Fold(static_cast<unsigned char>(c));
    return f == '\\' ? static_cast<unsigned char>('/') : static_cast<unsigned char>(f);
}

int noFold(int c)
{
    return c;
}

// Compares the folded texts byte by byte as unsigned characters, the shorter
// first when one is the start of the other; nothing is copied.
template <int (*Fold)(int)> int compareFolded(std::string_view a, std::string_view b)
{
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (a[i] == b[i])
            continue;
        const unsigned char x = foldedByte<Fold>(a[i]);
        const unsigned char y = foldedByte<Fold>(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

int toUpper(int c)
{
    return std::toupper(c);
}

int toLower(int c)
{
    return std::tolower(c);
}

} // namespace

int ALName::CompareText(std::string_view a, std::string_view b, ALCase mode)
{
    switch (mode) {
    case AL_UPPER:
        return compareFolded<toUpper>(a, b);
    case AL_LOWER:
    case AL_IGNORE_CASE:
        return compareFolded<toLower>(a, b);
    case AL_MIXED:
        break;
    }
    return compareFolded<noFold>(a, b);
}

void ALName::appendCompareKey(std::string &to) const
{
    const std::string_view text = GetSafeName();
    const std::size_t at = to.size();
    to.append(text);
    for (std::size_t i = at; i < to.size(); ++i) {
        char &c = to[i];
        switch (m_case) {
        case AL_UPPER:
            c = static_cast<char>(foldedByte<toUpper>(c));
            break;
        case AL_LOWER:
        case AL_IGNORE_CASE:
            c = static_cast<char>(foldedByte<toLower>(c));
            break;
        case AL_MIXED:
            c = static_cast<char>(foldedByte<noFold>(c));
            break;
        }
    }
}

int ALName::Compare(const ALName &other) const
{
    return CompareText(GetSafeName(), other.GetSafeName(), m_case);
}

int ALName::IsDirPart(const ALName &dir) const
{
    const std::string_view self = GetSafeName();
    const std::string_view d = dir.GetSafeName();
    if (d.size() >= self.size())
        return 0;
    // dir followed by '/' against as many leading bytes of this name.
    if (CompareText(self.substr(0, d.size()), d, m_case) != 0)
        return 0;
    const char next = self[d.size()];
    return next == '/' || next == '\\' ? 1 : 0;
}

int ALName::WildCardMatch(const char *pattern) const
{
    if (!pattern)
        return 0;
    std::string p = pattern;
    switch (m_case) {
    case AL_UPPER:
        p = upper(std::move(p));
        break;
    case AL_LOWER:
    case AL_IGNORE_CASE:
        p = lower(std::move(p));
        break;
    case AL_MIXED:
        break;
    }
    if (p.size() > 2 && p.compare(p.size() - 2, 2, ".*") == 0)
        p.replace(p.size() - 2, 2, "*");
    // A backslash is a separator unless it escapes one of the pattern characters.
    static const std::string escapable = "!*-?[]^";
    for (std::size_t i = 0; i < p.size(); ++i) {
        if (p[i] != '\\')
            continue;
        if (i + 1 < p.size() && escapable.find(p[i + 1]) != std::string::npos)
            ++i;
        else
            p[i] = '/';
    }
    std::string text = GetSafeName();
    if (m_case == AL_IGNORE_CASE)
        text = lower(std::move(text));
    text = slashes(std::move(text));
    int error = 0;
    if (!is_valid_pattern(p.c_str(), &error))
        return 0;
    return match(p.c_str(), text.c_str());
}
