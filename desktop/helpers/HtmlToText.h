#pragma once
// Plain text of an HTML fragment (a feed item's description): the text runs
// joined as they are, entities resolved, tags and comments gone, the
// whitespace at the very start and at the end of the last run removed, and
// curly quote entities the tokenizer leaves ("&lsquo;" ...) made plain.

#include "desktop/text/HtmlTokenizer.h"

#include <QString>

class CHtmlToText : private IHtmlReaderEvents
{
public:
    CHtmlToText();
    QString GetText(const QString &html);

private:
    void Characters(const QString &text, quintptr userValue, bool &stop) override;

    CHtmlTokenizer m_reader;
    QString m_output;
};
