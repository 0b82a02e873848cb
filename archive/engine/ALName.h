#pragma once
// A name (file, member or folder) in bytes of the system code page (UTF-8
// here), with a case mode and a memory of its previous text. Archive member
// names use '/' or '\'; comparisons and matches treat both alike.

#include <cstring>
#include <memory>
#include <string>
#include <string_view>

enum ALCase {
    AL_UPPER = 0, // stored in upper case; the other operand is upper-cased
    AL_LOWER = 1, // stored in lower case; the other operand is lower-cased
    AL_MIXED = 2, // kept as given; exact comparisons
    AL_IGNORE_CASE = 3, // kept as given; both operands compared in lower case
};

class ALName
{
public:
    struct _ALTag_ALNameTag
    {
        unsigned char value = 0;
    };

    ALName(const char *text = "", ALCase mode = AL_MIXED);
    ALName(const ALName &other);
    ~ALName() = default;

    // The current text becomes the old text; a copy of the new text (case
    // applied) becomes current. Assigning the name's own text changes nothing.
    ALName &operator=(const char *text);
    ALName &operator=(const ALName &other);

    ALName operator+(const char *s) const;

    const char *GetSafeName() const { return m_text ? m_text.get() : emptyText(); }
    operator const char *() const { return GetSafeName(); }
    const char *GetName() const { return m_hasText ? GetSafeName() : nullptr; }
    const char *GetBuffer() const { return GetName(); }
    const char *GetOldName() const { return m_hasOld ? GetSafeOldName() : nullptr; }
    const char *GetSafeOldName() const { return m_old ? m_old.get() : emptyText(); }
    int Empty() const { return !m_hasText || !m_text; }
    ALCase GetCaseMode() const { return m_case; }
    std::size_t Length() const { return m_text ? std::strlen(m_text.get()) : 0; }

    ALName &ChangeExtension(const char *ext);
    ALName &ChangeTrailingChar(char c);
    ALName &StripPath();
    ALName &StripFileName();
    ALName &ZipName();

    // -1, 0 or 1 after this name's case rule, with '\' read as '/'.
    int Compare(const ALName &other) const;
    // Compare's rule on two texts under the case rule mode, without copies.
    static int CompareText(std::string_view a, std::string_view b, ALCase mode);
    // Appends the text as Compare sees it under this name's case rule: two
    // keys compare as bytes as their names do when both names have the same
    // case rule.
    void appendCompareKey(std::string &to) const;
    // 1 when this name lies inside the folder dir.
    int IsDirPart(const ALName &dir) const;
    // 1 when the wildcard pattern is valid and matches this name.
    int WildCardMatch(const char *pattern) const;

    _ALTag_ALNameTag tag;

protected:
    void Strcpy(const char *text);

private:
    void setCurrent(std::string_view text); // current -> old, text (case applied) -> current
    void setText(std::string_view text); // current only, as given
    void setCasedText(std::string_view text); // current only, case applied
    std::unique_ptr<char[]> casedCopy(std::string_view text) const;
    std::string applyCase(std::string text) const;
    // The text of an empty name: one address that is no caller's.
    static const char *emptyText();

    // A name is one of many in an archive's directory: the texts are exact
    // heap copies (an empty text holds none) and the flags sit in the tag's
    // word.
    bool m_hasText = true;
    bool m_hasOld = false;
    ALCase m_case = AL_MIXED;
    std::unique_ptr<char[]> m_text;
    std::unique_ptr<char[]> m_old;
};
