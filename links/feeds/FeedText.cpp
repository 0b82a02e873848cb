/*
 * Rewrites text without shared state: one function reduces an address to its host part, the other
 * edits a name in place.
 */
#include "links/feeds/FeedText.h"

QString GetUrlHost(const QString &address)
{
    if (address.isEmpty())
        return {};
    QString host = address.toLower();
    if (host.startsWith(QLatin1StringView("http://")))
        host = host.mid(7);
    const qsizetype slash = host.indexOf(u'/');
    if (slash > 0)
        host.truncate(slash);
    return host;
}

void MakeSafeFileName(QString &text)
{
    for (QChar &c : text) {
        switch (c.unicode()) {
        case u':':
        case u'/':
        case u'\\':
        case u'<':
        case u'>':
        case u'|':
            c = u'-';
            break;
        case u'"':
        case u'\n':
            c = u' ';
            break;
        default:
            break;
        }
    }
    if (text.size() > 64) {
        // Cut at 61 without splitting a surrogate pair.
        qsizetype end = 61;
        // If the 61st character opens a pair, 60 stay and the result has 63 characters with the
        // dots.
        if (text.at(end - 1).isHighSurrogate())
            --end;
        text.truncate(end);
        text += QLatin1StringView("...");
    }
}
