/*
 * Turns the packed blocks of a feed search into headlines, keeps them in a list that can be marked
 * and thinned out, and writes them as RSS text and drag data. LoadPackedItems passes each block
 * through ParsePacked; the feed owns the resulting headlines, while WriteRss and makeDataObject
 * only borrow pointers to them. The shortcut part of a data object hangs on webLinkOf, which
 * leaves the verdict to isSafeWebLink, so a headline without an accepted link travels as RSS
 * alone.
 */
#include "desktop/search/SearchHeadlines.h"

#include "platform/dnd/ClipboardFormats.h"
#include "platform/dnd/ForeignData.h"

#include <QLocale>
#include <QUrl>
#include <QXmlStreamWriter>

bool CSearchHeadline::ParsePacked(QByteArrayView block)
{
    UnpackHeadline(block);
    // The charset and the location follow the texts, the date and the flags.
    qsizetype pos = 0;
    int part = 0;
    // With 15 texts, parts 0 to 14 are the texts, 15 the date, 16 the flags, 17 the charset and 18
    // the location. Empty parts count too, or the later ones would shift.
    const int charsetPart = TextCount + 2;
    // Cleared first so that a headline filled again from a shorter block keeps neither value of
    // the earlier one.
    charset.clear();
    location.clear();
    while (pos < block.size() && part <= charsetPart + 1) {
        qsizetype end = pos;
        // A last part without its zero byte runs to the end of the block; pos then lands one past
        // the size, which ends the outer loop.
        while (end < block.size() && block[end] != '\0')
            ++end;
        if (part == charsetPart) {
            charset = QString::fromUtf8(block.sliced(pos, end - pos));
        } else if (part == charsetPart + 1) {
            if (end == pos)
                break;
            location = QString::fromUtf8(block.sliced(pos, end - pos));
        }
        pos = end + 1;
        ++part;
    }
    return location.isEmpty();
}

bool CSearchHeadline::Equals(const CSearchHeadline &other) const
{
    // Date, flags and charset stay out of the comparison, so a headline still matches its copy
    // after one of the two was marked read.
    for (int i = 0; i < TextCount; ++i)
        if (texts[i] != other.texts[i])
            return false;
    return location == other.location;
}

void CSearchHeadline::CopyFrom(const CSearchHeadline &other)
{
    // The base assignment covers only the inherited part. A field added to this class must be
    // copied here by hand; charset and fontCharset keep the target's values.
    CRSS_Item::operator=(other);
    location = other.location;
}

void CSearchFeed::Clear()
{
    items.clear();
    loaded = false;
}

int CSearchFeed::LoadPackedItems(const std::vector<QByteArray> &blocks)
{
    Clear();
    items.reserve(blocks.size());
    for (const QByteArray &block : blocks) {
        auto item = std::make_unique<CSearchHeadline>();
        item->ParsePacked(block);
        // The first headline that names a charset settles it for the feed; later ones no longer
        // change it.
        if (charset.isEmpty())
            charset = item->charset;
        items.push_back(std::move(item));
    }
    loaded = true;
    return 0;
}

int CSearchFeed::RemoveItem(const CSearchHeadline &item)
{
    // Counts down so that of equal headlines at 1 and 3 the one at 3 goes, and only that one.
    for (int i = int(items.size()) - 1; i >= 0; --i)
        if (items[std::size_t(i)]->Equals(item))
            return RemoveItemAt(i);
    return -9;
}

int CSearchFeed::RemoveItemAt(int index)
{
    if (index < 0 || index >= int(items.size()))
        return -9;
    // Erasing destroys the headline and moves the later ones down by one, so borrowed pointers to
    // it and indexes behind it no longer hold.
    items.erase(items.begin() + index);
    modified = true;
    return 0;
}

int CSearchFeed::SetReadAll(bool read)
{
    int changed = 0;
    for (const auto &item : items) {
        const bool isRead = item->flags & kHeadlineRead;
        if (isRead == read)
            continue;
        // Only headlines whose bit differs from the wanted state get here, so the flip sets or
        // clears just that bit. With 5 headlines, 2 of them read, marking all read returns 3.
        item->flags ^= kHeadlineRead;
        ++changed;
    }
    if (changed)
        modified = true;
    return changed;
}

QByteArray CSearchFeed::WriteRss() const
{
    std::vector<const CSearchHeadline *> list;
    for (const auto &item : items)
        list.push_back(item.get());
    return WriteRss(list);
}

QByteArray CSearchFeed::WriteRss(const std::vector<const CSearchHeadline *> &list)
{
    QByteArray out;
    QXmlStreamWriter xml(&out);
    // The writer escapes every text; the text is UTF-8 and says so.
    xml.writeStartDocument(QStringLiteral("1.0"));
    xml.writeStartElement(QStringLiteral("vr_rss"));
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("1.0"));
    // An empty element is closed at once, so the items become siblings of the channel, not its
    // children.
    xml.writeEmptyElement(QStringLiteral("channel"));
    static const std::pair<int, const char *> fields[] = { { CRSS_Item::Title, "title" },
        { CRSS_Item::Link, "link" }, { CRSS_Item::Description, "description" },
        { CRSS_Item::Category, "category" }, { CRSS_Item::Author, "author" }, { CRSS_Item::Comments, "comments" },
        { CRSS_Item::Guid, "guid" }, { CRSS_Item::PubDate, "pubDate" } };
    for (const CSearchHeadline *item : list) {
        if (!item)
            continue;
        xml.writeStartElement(QStringLiteral("item"));
        for (const auto &[text, name] : fields)
            if (!item->texts[text].isEmpty())
                xml.writeTextElement(QString::fromLatin1(name), item->texts[text]);
        // Flags of 5 are written as 0x00000005; without flags the element is left out.
        if (item->flags)
            xml.writeTextElement(QStringLiteral("vr_itemflags"), QString::asprintf("0x%08X", item->flags));
        const QDateTime when = item->received.toDateTime();
        // The date follows the system's locale, so its form differs between machines. An invalid
        // date still gets its element, with empty text.
        xml.writeTextElement(QStringLiteral("vr_lastUpdateDate"),
            when.isValid() ? QLocale::system().toString(when, QLocale::ShortFormat) : QString());
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    return out;
}

namespace headlines {

bool isSafeWebLink(const QString &link)
{
    if (link.isEmpty() || link.contains(u'\r') || link.contains(u'\n'))
        return false;
    // Text without a scheme parses as a relative path with an empty host, so it fails the host
    // test below.
    const QUrl url(link, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty()
        && (scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("ftp"));
}

QString webLinkOf(const CRSS_Item &item)
{
    QString link = item.link().trimmed();
    // The guid steps in only for an empty link. A link that is present but refused gives an empty
    // result, whatever the guid holds.
    if (link.isEmpty()) {
        const QString guid = item.texts[CRSS_Item::Guid].trimmed();
        if (guid.startsWith(QLatin1String("http://"), Qt::CaseInsensitive))
            link = guid;
    }
    return isSafeWebLink(link) ? link : QString();
}

QByteArray shortcutText(const CRSS_Item &item)
{
    const QString link = webLinkOf(item);
    return link.isEmpty() ? QByteArray() : pf::dnd::internetShortcutFileText(link);
}

QString shortcutName(const CRSS_Item &item)
{
    return pf::dnd::shortcutFileName(item.GetSummary(5)).left(259);
}

pf::dnd::DataObject *makeDataObject(const std::vector<const CSearchHeadline *> &items)
{
    auto *data = new pf::dnd::DataObject;
    const QByteArray rss = CSearchFeed::WriteRss(items);
    // The added zero byte is part of the block, so a reader can take the text as a zero-terminated
    // string.
    if (!rss.isEmpty())
        data->setBlock(pf::dnd::registerFormat(QStringLiteral("VrLink:HeadlinesFormat")), rss + '\0');
    // Only the first headline can become a shortcut file; the others are in the RSS text alone.
    const CSearchHeadline *first = items.empty() ? nullptr : items.front();
    const QByteArray contents = first ? shortcutText(*first) : QByteArray();
    if (!contents.isEmpty()) {
        // The descriptor announces the file's name and size and FileContents holds its bytes, so
        // both must come from the same contents and be set together.
        data->setBlock(pf::dnd::registerFormat(QStringLiteral("FileGroupDescriptor")),
            pf::dnd::makeFileGroupDescriptor(shortcutName(*first), pf::u32(contents.size())));
        data->setBlock(pf::dnd::registerFormat(QStringLiteral("FileContents")), contents, 0);
    }
    return data;
}

} // namespace headlines
