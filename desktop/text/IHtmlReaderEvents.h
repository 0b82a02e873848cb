#pragma once
// The handler that the HTML tokenizer reports to. Every report may set its
// stop flag to end the walk at once (end of parsing still follows). The base
// operations clear the flag and do nothing else.

#include "desktop/text/HtmlTag.h"

#include <QString>
#include <QtGlobal>

class IHtmlReaderEvents
{
public:
    virtual void BeginParse(quintptr userValue, bool &stop) { stop = false; }
    virtual void StartTag(const CHtmlTag &tag, quintptr userValue, bool &stop) { stop = false; }
    virtual void EndTag(const CHtmlTag &tag, quintptr userValue, bool &stop) { stop = false; }
    virtual void Characters(const QString &text, quintptr userValue, bool &stop) { stop = false; }
    virtual void Comment(const QString &text, quintptr userValue, bool &stop) { stop = false; }
    // `stopped` tells whether a report stopped the walk.
    virtual void EndParse(quintptr userValue, bool stopped) { }
    virtual ~IHtmlReaderEvents() = default;
};
