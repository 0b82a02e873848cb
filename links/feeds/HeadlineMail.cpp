#include "links/feeds/HeadlineMail.h"

#include "desktop/helpers/FeedTextDecoding.h"
#include "desktop/helpers/HtmlToText.h"

QString HeadlinesMailSubject()
{
    return QStringLiteral("RSS Headline Links");
}

void BuildHeadlinesMailText(const QString *introduction, const std::vector<CHeadlineMailItem> &items,
    QString *output, bool includeDescriptions)
{
    if (!output)
        return;
    QString indent;
    if (introduction) {
        *output = *introduction + QStringLiteral("\n\r\n\r");
        indent = QStringLiteral("\t");
    }
    CHtmlToText toText;
    for (const CHeadlineMailItem &item : items) {
        if (!item.selected)
            continue;
        QString text = indent + item.title + QStringLiteral("\n\n");
        if (includeDescriptions && !item.description.isEmpty())
            text += indent + toText.GetText(item.description) + QStringLiteral("\n\r");
        text += indent + u'\t' + item.link + QStringLiteral("\n\r\n\r\n\r");
        // Each item's entities once: decoding the whole body after every
        // item would turn an escaped "&amp;lt;" of an earlier one into "<".
        DecodeHtmlEntities(text);
        *output += text;
    }
}
