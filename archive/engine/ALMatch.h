#pragma once
// The library's own wildcard language: '*', '?', character sets in brackets
// ('[a-c]', '[!x]', '[^x]') and '\' escapes. Case is compared as it stands;
// callers fold case beforehand. Recursion depth is bounded by the pattern's
// number of '*'.

// Results of matche.
enum ALMatchResult {
    MATCH_VALID = 1, // the text matches
    MATCH_END = 2, // the pattern ended before the text
    MATCH_ABORT = 3, // the text ended before the pattern
    MATCH_RANGE = 4, // a character set did not match
    MATCH_LITERAL = 5, // a literal character did not match
    MATCH_PATTERN = 6, // the pattern is malformed
};

// Errors of is_valid_pattern.
enum ALPatternError {
    PATTERN_VALID = 0,
    PATTERN_ESC = -1, // an escape at the end of the pattern
    PATTERN_RANGE = -2, // a range without its upper end
    PATTERN_CLOSE = -3, // a set that is not closed
    PATTERN_EMPTY = -4, // an empty set
};

int is_pattern(const char *text);
int is_valid_pattern(const char *pattern, int *error);
int matche(const char *pattern, const char *text);
int match(const char *pattern, const char *text);
