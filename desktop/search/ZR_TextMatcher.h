#pragma once
// The query text matcher of the desktop search: words matched as whole
// words, phrases in double quotes, the wildcards '*' and '?' inside a word,
// '+' and '-' words, and one operator for the whole query ("AND"/"&" or
// "OR"/"|"); case is ignored. One matcher per search run, given its query
// once; it crosses into the links library as ITextMatcher.
//
// Texts are UTF-8 (the system code page); positions count bytes, and the
// separators are ASCII, so no multibyte character is cut. A matcher starts
// with a count of 0: its creator AddRefs it at once.
// Threading: the search worker of its run, one thread at a time.

#include "platform/com/IUnknown.h"

#include <QByteArray>
#include <QList>

#include <atomic>

inline constexpr pf::Guid IID_ITextMatcher { 0xEB82B28B, 0x6F59, 0x11D2, 0xBB, 0xD3, 0x00, 0xA0, 0x24, 0x7C,
    0xA5, 0x74 };

class ITextMatcher : public pf::IUnknown
{
public:
    // S_OK, or E_INVALIDARG for a null or unusable query.
    virtual pf::HResult SetQuery(const char *query) = 0;
    // S_OK when the text satisfies the query, E_FAIL when not, E_INVALIDARG
    // for a null text. `nonSeparators` (may be null) are not separators in
    // this call.
    virtual pf::HResult Match(const char *text, const char *nonSeparators) = 0;

protected:
    ~ITextMatcher() = default;
};

class CZR_TextMatcher final : public ITextMatcher
{
public:
    CZR_TextMatcher() = default;
    CZR_TextMatcher(const CZR_TextMatcher &) = delete;
    CZR_TextMatcher &operator=(const CZR_TextMatcher &) = delete;

    pf::HResult QueryInterface(const pf::Guid &iid, void **out) override;
    pf::u32 AddRef() override;
    pf::u32 Release() override;
    pf::HResult SetQuery(const char *query) override;
    pf::HResult Match(const char *text, const char *nonSeparators) override;

    // Convenience for UTF-8 text held as QString.
    bool matches(const QString &text);

private:
    ~CZR_TextMatcher() = default;

    struct Term
    {
        QByteArray text; // upper case
        int kind = 0; // 0 word, 6 phrase
    };
    bool isSeparator(char c) const;
    qsizetype forwardScan(const QByteArray &t, qsizetype p) const;
    qsizetype backwardScan(const QByteArray &t, qsizetype p) const;
    QByteArray span(const QByteArray &t, qsizetype d, qsizetype n) const;
    bool phraseMatch(const QByteArray &t, const QByteArray &s) const;
    bool wordMatch(const QByteArray &t, const QByteArray &s) const;
    bool termMatch(const QByteArray &t, const Term &term) const;

    std::atomic<pf::i32> m_refs { 0 };
    QList<Term> m_orTerms;
    QList<Term> m_andTerms;
    QList<QByteArray> m_include;
    QList<QByteArray> m_exclude;
    QByteArray m_nonSeparators;
};
