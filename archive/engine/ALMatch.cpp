/*
 * Matches text against wildcard patterns with '*', '?', sets in brackets and backslash escapes,
 * comparing bytes with regard to case. matche rejects null arguments and starts matcheImpl, which
 * walks pattern and text together and hands over to matchAfterStar at a '*'; that in turn calls
 * matcheImpl at each promising text position. The results tell a plain mismatch from text that ran
 * out, and the search after a star depends on this difference. is_valid_pattern is a separate
 * check that matching does not call.
 */
#include "archive/engine/ALMatch.h"

namespace {

int matchAfterStar(const char *p, const char *t);

int matcheImpl(const char *p, const char *t)
{
    for (; *p; ++p, ++t) {
        // With the text used up, a final '*' still matches nothing, so "a*" accepts "a". "a?" does
        // not, and gives MATCH_ABORT.
        if (!*t)
            return (p[0] == '*' && p[1] == '\0') ? MATCH_VALID : MATCH_ABORT;
        switch (*p) {
        case '?':
            break;
        case '*':
            return matchAfterStar(p, t);
        case '[': {
            ++p;
            bool invert = false;
            if (*p == '!' || *p == '^') {
                invert = true;
                ++p;
            }
            if (*p == ']')
                return MATCH_PATTERN;
            bool member = false;
            bool loop = true;
            while (loop) {
                if (*p == ']') {
                    loop = false;
                    continue;
                }
                char first;
                if (*p == '\\') {
                    first = *++p;
                    if (!first)
                        return MATCH_PATTERN;
                } else {
                    first = *p;
                }
                if (!first)
                    return MATCH_PATTERN;
                char last = first;
                ++p;
                // A '-' directly before the closing bracket is an ordinary character: [a-] accepts
                // 'a' or '-'.
                if (*p == '-' && p[1] != ']') {
                    ++p;
                    if (*p == '\\')
                        ++p;
                    if (!*p)
                        return MATCH_PATTERN;
                    last = *p++;
                }
                if (!*p)
                    return MATCH_PATTERN;
                // The ends may come in either order, so [9-0] accepts the digits too.
                const auto lo = static_cast<unsigned char>(first < last ? first : last);
                const auto hi = static_cast<unsigned char>(first < last ? last : first);
                const auto c = static_cast<unsigned char>(*t);
                if (c >= lo && c <= hi) {
                    member = true;
                    loop = false;
                }
            }
            // For [!a], the text 'a' makes both flags true and fails, while 'b' leaves member
            // false and passes.
            if (invert == member)
                return MATCH_RANGE;
            // Skip the rest of the set.
            if (member) {
                // A hit leaves p in the middle of the set. It must reach the closing bracket,
                // which the outer loop then steps over; an escaped bracket does not end the set.
                while (*p != ']') {
                    if (!*p)
                        return MATCH_PATTERN;
                    if (*p == '\\') {
                        ++p;
                        if (!*p)
                            return MATCH_PATTERN;
                    }
                    ++p;
                }
            }
            break;
        }
        case '\\':
            ++p;
            if (!*p)
                return MATCH_PATTERN;
            [[fallthrough]];
        default:
            if (*p != *t)
                return MATCH_LITERAL;
        }
    }
    // Pattern "ab" on text "abc" ends here with MATCH_END.
    return *t ? MATCH_END : MATCH_VALID;
}

// Tries the rest of the pattern at successive text positions, so the cost can grow quickly with
// several stars.
int matchAfterStar(const char *p, const char *t)
{
    // Consume further '*' and '?'; each '?' takes one text character.
    while (*p == '?' || *p == '*') {
        if (*p == '?' && !*t++)
            return MATCH_ABORT;
        ++p;
    }
    if (!*p)
        return MATCH_VALID;
    // The next literal lets most positions be passed over without a recursive call. A set has no
    // single first character, so it is tried everywhere.
    const char next = *p == '\\' ? p[1] : *p;
    do {
        if (next == *t || next == '[') {
            const int result = matcheImpl(p, t);
            // MATCH_ABORT ends the search because a later start has even less text. Other
            // mismatches move on: "*ab" on "aab" fails at the first 'a' and succeeds at the
            // second.
            if (result == MATCH_VALID || result == MATCH_ABORT || result == MATCH_PATTERN)
                return result;
        }
    } while (*t++);
    return MATCH_ABORT;
}

} // namespace

int is_pattern(const char *text)
{
    if (!text)
        return 0;
    for (; *text; ++text) {
        if (*text == '*' || *text == '?' || *text == '[')
            return 1;
    }
    return 0;
}

// Checks only the bracketed sets. error may be null; otherwise it is set on every call, to
// PATTERN_VALID when nothing is wrong.
int is_valid_pattern(const char *p, int *error)
{
    int dummy = 0;
    int &err = error ? *error : dummy;
    err = PATTERN_VALID;
    if (!p)
        return 1;
    for (; *p; ++p) {
        if (*p != '[')
            continue;
        ++p;
        if (*p == ']') {
            err = PATTERN_EMPTY;
            return 0;
        }
        if (!*p) {
            err = PATTERN_CLOSE;
            return 0;
        }
        // Steps over one character of the set, perhaps escaped; false (with
        // the error) when the pattern ends inside the set.
        const auto setCharacter = [&]() {
            if (*p == '\\' && !*++p) {
                err = PATTERN_ESC;
                return false;
            }
            if (!*++p) {
                err = PATTERN_CLOSE;
                return false;
            }
            return true;
        };
        while (*p != ']') {
            if (!setCharacter())
                return 0;
            // A '-' after a set character needs an end of its own, so [a-] gives PATTERN_RANGE. A
            // leading '-' was already stepped over as a character.
            if (*p == '-') {
                ++p;
                if (!*p || *p == ']') {
                    err = PATTERN_RANGE;
                    return 0;
                }
                if (!setCharacter())
                    return 0;
            }
        }
    }
    return 1;
}

int matche(const char *pattern, const char *text)
{
    if (!pattern || !text)
        return MATCH_PATTERN;
    return matcheImpl(pattern, text);
}

// Folds each kind of failure into 0, a malformed pattern included; call matche to tell them apart.
int match(const char *pattern, const char *text)
{
    return matche(pattern, text) == MATCH_VALID ? 1 : 0;
}
