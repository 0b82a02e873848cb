#pragma once
// The HTML tokenizer: walks an HTML text once and reports text runs, start
// tags, end tags and comments to a handler, decoding character entities in
// the text between tags (the names of HtmlEntityMap, "&#" decimal and "&#x"
// hexadecimal references; a reference gives the low 8 bits of its number as
// an ISO 8859-1 character).
//
// Errors: none; malformed markup is text. The walk is linear in the text
// length and allocates only the text it reports.
// Threading: one object, one thread; the handler is called on the caller's
// thread, synchronously.

#include "desktop/text/HtmlTag.h"
#include "desktop/text/IHtmlReaderEvents.h"

#include <QString>

class CHtmlTokenizer
{
public:
    enum EventMask : unsigned {
        DocumentEvents = 1, // begin and end of the document
        StartTagEvents = 2,
        EndTagEvents = 4,
        TextEvents = 8,
        CommentEvents = 16,
        AllEvents = 31,
    };

    CHtmlTokenizer() = default;
    virtual ~CHtmlTokenizer() = default;

    void setDecodeEntities(bool decode) { m_decodeEntities = decode; }
    void setEventMask(unsigned mask) { m_eventMask = mask; }
    void setUserValue(quintptr value) { m_userValue = value; }
    // The handler (not owned; may be null: the walk then reports nothing).
    void setSink(IHtmlReaderEvents *sink) { m_sink = sink; }

    // Stores the text and walks it; an empty text returns 0 without events.
    // Returns the position reached (the text length after a full walk).
    qsizetype Parse(const QString &text);
    // The walk over the stored text; afterwards the text is cleared.
    virtual qsizetype Scan();

protected:
    // At the current position: a comment "<!--" ... "--" [blanks] ">"; on
    // success the position moves past it.
    virtual bool ParseComment(QString &comment);
    // At the current position: a start or end tag with its attributes; on
    // success the position moves past its ">".
    virtual bool ParseTag(CHtmlTag &tag, bool &isStart, bool &isEnd);
    // May rewrite a text run before it is reported; the base leaves it.
    virtual void OnText(QString &text) { }

    QString m_text;
    qsizetype m_length = 0;
    qsizetype m_pos = 0;

private:
    // The first match of `what` at or after `from`, remembered so that a walk
    // that asks again and again from positions further on stays linear.
    struct ForwardSearch
    {
        qsizetype from = -1;
        qsizetype found = -1;
    };
    qsizetype findForward(ForwardSearch &cache, QStringView what, qsizetype from) const;

    bool decodeEntity(QChar *out, qsizetype *after);
    bool report(unsigned mask, bool &stop);

    bool m_decodeEntities = true;
    quintptr m_userValue = 0;
    unsigned m_eventMask = AllEvents;
    IHtmlReaderEvents *m_sink = nullptr;
    ForwardSearch m_semicolon;
    ForwardSearch m_emptyTagEnd;
    ForwardSearch m_tagEnd;
};
