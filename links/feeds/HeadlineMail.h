#pragma once
// The body of a mail of headline links: the feed's name, then each chosen
// headline's title, its description as plain text (when asked for) and its
// link, with the line breaks the mail clients of the feed readers expect
// ("\n\r", a title's "\n\n").
//
// Threading: plain functions, any thread.

#include <QString>

#include <vector>

struct CHeadlineMailItem
{
    QString title;
    QString link;
    QString description;
    bool selected = true;
};

// The mail's subject.
QString HeadlinesMailSubject();

// With an introduction the output is replaced by it and the items follow
// indented by a tab; without one they are appended to what it holds.
void BuildHeadlinesMailText(const QString *introduction, const std::vector<CHeadlineMailItem> &items,
    QString *output, bool includeDescriptions);
