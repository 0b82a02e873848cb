/*
 * Holds headlines in memory and makes what a headline list needs from them: marks, selections,
 * menus, drag data and a page to show. LoadPackedItems turns packed blocks into the items of a
 * CSearchFeed, which the functions in the headlines namespace then read or mark. Flag changes made
 * through SetReadAll or runMark, and removals, set the feed's modified flag. The free functions
 * keep no state between calls. Shortcuts take their link from webLinkOf, so a headline whose link
 * isSafeWebLink refuses gets no shortcut file.
 */
#include "desktop/search/headlines/SearchHeadlines.h"

#include "links/feeds/HeadlinePage.h"

#include "platform/dnd/ClipboardFormats.h"
#include "platform/dnd/ForeignData.h"

#include <QLocale>

#include <QUrl>
#include <QXmlStreamWriter>
#include <algorithm>

// The block is walked a second time after UnpackHeadline, because the two strings at its end can
// only be found by counting NULs. Empty strings count as parts as well. The result is true when
// the block held no location.
bool CSearchHeadline::ParsePacked(QByteArrayView block)
{
    UnpackHeadline(block);
    // The charset and the location follow the texts, the date and the flags.
    qsizetype pos = 0;
    int part = 0;
    // Parts count from 0: the texts take 0 to TextCount - 1, the date TextCount and the flags
    // TextCount + 1, so the charset is TextCount + 2 and the location the one after it.
    const int charsetPart = TextCount + 2;
    charset.clear();
    location.clear();
    while (pos < block.size() && part <= charsetPart + 1) {
        qsizetype end = pos;
        // The end of the block closes a string just as a NUL does, so a block without a final NUL
        // is not read past its end.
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

// Flags and the received date are left out, so a copy whose read mark has changed is still the
// same headline. The same texts at two locations are two headlines.
bool CSearchHeadline::Equals(const CSearchHeadline &other) const
{
    for (int i = 0; i < TextCount; ++i)
        if (texts[i] != other.texts[i])
            return false;
    return location == other.location;
}

void CSearchHeadline::CopyFrom(const CSearchHeadline &other)
{
    CRSS_Item::operator=(other);
    location = other.location;
}

// The feed's charset and modified flag stay as they are, so LoadPackedItems keeps a charset the
// feed already had.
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
        // The result is not used: a block without a location becomes an item as well, so items and
        // blocks run index for index.
        item->ParsePacked(block);
        // The first headline that names a charset sets the feed's; later ones do not replace it.
        if (charset.isEmpty())
            charset = item->charset;
        items.push_back(std::move(item));
    }
    loaded = true;
    return 0;
}

int CSearchFeed::RemoveItem(const CSearchHeadline &item)
{
    // Searched from the end, so of several equal headlines the last one goes, and only that one.
    // The removal works by index, so the argument may be one of the feed's own items.
    for (int i = int(items.size()) - 1; i >= 0; --i)
        if (items[std::size_t(i)]->Equals(item))
            return RemoveItemAt(i);
    return -9;
}

int CSearchFeed::RemoveItemAt(int index)
{
    if (index < 0 || index >= int(items.size()))
        return -9;
    // Later headlines move down by one, so a caller removing several by index goes from the
    // highest to the lowest.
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
        // Only headlines in the other state get here, so flipping the bit sets or clears it as
        // asked.
        item->flags ^= kHeadlineRead;
        ++changed;
    }
    // When nothing changed the modified flag keeps its value, and the 0 returned is what runMark
    // takes as no change.
    if (changed)
        modified = true;
    return changed;
}

QByteArray CSearchFeed::WriteRss() const
{
    // The list borrows its pointers from items and lives only for this call.
    std::vector<const CSearchHeadline *> list;
    for (const auto &item : items)
        list.push_back(item.get());
    return WriteRss(list);
}

QByteArray CSearchFeed::WriteRss(const std::vector<const CSearchHeadline *> &list)
{
    // The writer escapes every text; the declaration is the Latin-1 one the
    // links library reads, so characters beyond it go as character references.
    QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n");
    // The writer appends to the string, so the declaration has to be in it before the first
    // element.
    QXmlStreamWriter xml(&text);
    xml.writeStartElement(QStringLiteral("vr_rss"));
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("1.0"));
    // The channel is closed at once, and the items follow beside it rather than inside it.
    xml.writeEmptyElement(QStringLiteral("channel"));
    static const std::pair<int, const char *> fields[] = { { CRSS_Item::Title, "title" },
        { CRSS_Item::Link, "link" }, { CRSS_Item::Description, "description" },
        { CRSS_Item::Category, "category" }, { CRSS_Item::Author, "author" },
        { CRSS_Item::Comments, "comments" }, { CRSS_Item::Guid, "guid" }, { CRSS_Item::PubDate, "pubDate" } };
    for (const CSearchHeadline *item : list) {
        if (!item)
            continue;
        xml.writeStartElement(QStringLiteral("item"));
        // In this loop the name text is an index into the headline's texts and hides the output
        // string of the same name. Empty texts leave no element.
        for (const auto &[text, name] : fields)
            if (!item->texts[text].isEmpty())
                xml.writeTextElement(QString::fromLatin1(name), item->texts[text]);
        // Flags of 0 leave the element out; a value of 5 is written as 0x00000005.
        if (item->flags)
            xml.writeTextElement(QStringLiteral("vr_itemflags"), QString::asprintf("0x%08X", item->flags));
        const QDateTime when = item->received.toDateTime();
        // Unlike the flags, this element is written for each headline, and is empty when the date
        // is not valid.
        xml.writeTextElement(QStringLiteral("vr_lastUpdateDate"),
            when.isValid() ? QLocale::system().toString(when, QLocale::ShortFormat) : QString());
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    QByteArray out;
    out.reserve(text.size());
    // toUcs4 joins surrogate pairs, so a character beyond Latin-1 gives one reference and not two.
    // U+00E9 goes out as the single byte 0xE9, the euro sign as a reference to 8364 and U+1F600 as
    // one to 128512.
    for (const char32_t c : text.toUcs4()) {
        if (c <= 0xFF)
            out.append(char(c));
        else
            out.append("&#" + QByteArray::number(uint(c)) + ';');
    }
    return out;
}

namespace headlines {

// Accepts an absolute http, https or ftp URL that has a host; a relative path, a file path or a
// mailto address fails.
bool isSafeWebLink(const QString &link)
{
    // An Internet shortcut file keeps its URL on one line, so a line break inside the link would
    // start another line there.
    if (link.isEmpty() || link.contains(u'\r') || link.contains(u'\n'))
        return false;
    const QUrl url(link, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty()
        && (scheme == QLatin1String("http") || scheme == QLatin1String("https")
            || scheme == QLatin1String("ftp"));
}

QString webLinkOf(const CRSS_Item &item)
{
    QString link = item.link().trimmed();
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
    // Empty bytes mean that there is no link to offer; makeDataObject then leaves out both file
    // formats.
    return link.isEmpty() ? QByteArray() : pf::dnd::internetShortcutFileText(link);
}

QString shortcutName(const CRSS_Item &item)
{
    // The cut comes last, so the name has at most 259 characters whatever shortcutFileName
    // returns.
    return pf::dnd::shortcutFileName(item.GetSummary(5)).left(259);
}

int stateImage(const CRSS_Item &item)
{
    const bool read = item.flags & kHeadlineRead;
    const bool important = item.flags & kHeadlineImportant;
    return read ? (important ? 5 : 1) : (important ? 4 : 2);
}

bool selectedBy(unsigned command, const CRSS_Item &item)
{
    // New and old are values under the mask and are compared whole, while read and important are
    // tested as flags of their own.
    const pf::u32 state = item.flags & kHeadlineStateMask;
    switch (command) {
    case headlinecmd::SelectAll:
        return true;
    case headlinecmd::SelectNew:
        return state == kHeadlineNew;
    case headlinecmd::SelectOld:
        return state == kHeadlineOld;
    case headlinecmd::SelectRead:
        return item.flags & kHeadlineRead;
    case headlinecmd::SelectUnread:
        return !(item.flags & kHeadlineRead);
    case headlinecmd::SelectImportant:
        return item.flags & kHeadlineImportant;
    case headlinecmd::SelectUnimportant:
        return !(item.flags & kHeadlineImportant);
    // InvertSelection ends here too, as it depends on what is selected and not on the headline's
    // flags.
    default:
        return false;
    }
}

// True only when at least one flag changed: marking two read headlines as read gives false and
// leaves the modified flag alone. The pointers in chosen have to belong to this feed, since it is
// the feed that is marked as modified.
bool runMark(unsigned command, CSearchFeed &feed, const std::vector<CSearchHeadline *> &chosen)
{
    bool changed = false;
    auto apply = [&](CSearchHeadline *item, pf::u32 bit, bool on) {
        const pf::u32 before = item->flags;
        item->flags = on ? (before | bit) : (before & ~bit);
        // Once set, changed stays set, so a headline that already had the mark does not undo an
        // earlier change.
        changed = changed || item->flags != before;
    };
    switch (command) {
    case headlinecmd::MarkImportant:
    case headlinecmd::UnmarkImportant:
        for (CSearchHeadline *item : chosen)
            apply(item, kHeadlineImportant, command == headlinecmd::MarkImportant);
        break;
    case headlinecmd::MarkRead:
    case headlinecmd::MarkUnread:
        for (CSearchHeadline *item : chosen)
            apply(item, kHeadlineRead, command == headlinecmd::MarkRead);
        break;
    case headlinecmd::MarkAllRead:
    case headlinecmd::MarkAllUnread:
        // Works on the whole feed; chosen plays no part here.
        changed = feed.SetReadAll(command == headlinecmd::MarkAllRead) > 0;
        break;
    default:
        return false;
    }
    if (changed)
        feed.modified = true;
    return changed;
}

// Builds one of two menus. Away from a headline it offers the marks for all, the selection group
// and mail, without looking at chosen; on a headline the mark entries depend on the flags of the
// chosen ones. A group heading has command 0 and last value 0, and its entries follow with last
// value 1, so heading and entries must stay together and in this order.
std::vector<MenuItem> headlineMenu(const std::vector<const CSearchHeadline *> &chosen, bool onItem)
{
    std::vector<MenuItem> select = { { 0, QStringLiteral("&Select"), false, 0 },
        { headlinecmd::SelectAll, QStringLiteral("&All\tCtrl+A"), false, 1 },
        { headlinecmd::SelectNew, QStringLiteral("All &New"), false, 1 },
        { headlinecmd::SelectOld, QStringLiteral("All &Old"), false, 1 },
        { headlinecmd::SelectRead, QStringLiteral("All &Read"), false, 1 },
        { headlinecmd::SelectUnread, QStringLiteral("All &Unread"), false, 1 },
        { headlinecmd::SelectImportant, QStringLiteral("All &Important"), false, 1 },
        { headlinecmd::SelectUnimportant, QStringLiteral("All UnI&mportant"), false, 1 },
        { headlinecmd::InvertSelection, QStringLiteral("I&nvert selection"), false, 1 } };
    std::vector<MenuItem> menu;
    if (!onItem) {
        menu = { { headlinecmd::MarkAllRead, QStringLiteral("Mark &All as Read") },
            { headlinecmd::MarkAllUnread, QStringLiteral("Mark A&ll as Unread") } };
        menu.insert(menu.end(), select.begin(), select.end());
        menu.push_back({ headlinecmd::SendLinks, QStringLiteral("&Send Link(s) by mail") });
        return menu;
    }
    // A mixed selection gets both directions: with one read and one unread headline, all and none
    // are both false, so "Mark as Read" and "Mark as Unread" both appear. With nothing chosen both
    // are true, and none of the four flag entries is added.
    auto all = [&](pf::u32 bit) {
        return std::all_of(
            chosen.begin(), chosen.end(), [bit](const CSearchHeadline *h) { return h->flags & bit; });
    };
    auto none = [&](pf::u32 bit) {
        return std::none_of(
            chosen.begin(), chosen.end(), [bit](const CSearchHeadline *h) { return h->flags & bit; });
    };
    // Handed on as the third value of the entries that copy or add a single headline link.
    const bool several = chosen.size() > 1;
    menu.push_back({ headlinecmd::OpenLink, QStringLiteral("&Open Headline Link") });
    menu.push_back({ headlinecmd::GoToLocation, QStringLiteral("&Go to Headline Location") });
    if (!all(kHeadlineImportant))
        menu.push_back({ headlinecmd::MarkImportant, QStringLiteral("Mark as &Important") });
    if (!none(kHeadlineImportant))
        menu.push_back({ headlinecmd::UnmarkImportant, QStringLiteral("Unmark as &Important") });
    if (!all(kHeadlineRead))
        menu.push_back({ headlinecmd::MarkRead, QStringLiteral("Mark as &Read") });
    if (!none(kHeadlineRead))
        menu.push_back({ headlinecmd::MarkUnread, QStringLiteral("Mark as &Unread") });
    menu.push_back({ headlinecmd::MarkAllRead, QStringLiteral("Mark &All as Read") });
    menu.push_back({ headlinecmd::MarkAllUnread, QStringLiteral("Mark A&ll as Unread") });
    menu.push_back({ headlinecmd::SendLinks, QStringLiteral("&Send Link(s) by mail") });
    menu.push_back({ headlinecmd::CopyToContainer, QStringLiteral("&Copy To RSS Container...") });
    menu.push_back({ headlinecmd::CopyLink, QStringLiteral("&Copy Headline Link To Clipboard"), several });
    menu.push_back({ headlinecmd::Delete, QStringLiteral("&Delete") });
    menu.push_back({ 0, QStringLiteral("Add"), false, 0 });
    menu.push_back({ headlinecmd::AddAsFolder, QStringLiteral("Add Headline Link as Folder"), several, 1 });
    menu.push_back({ headlinecmd::AddAsSection, QStringLiteral("Add Headline Link as Section"), several, 1 });
    menu.insert(menu.end(), select.begin(), select.end());
    return menu;
}

// Offers the headlines in two ways: all of them as the RSS text of WriteRss, and the first one
// also as an Internet shortcut file that other programs can take. The new object goes to the
// caller; no pointer to it is kept here.
pf::dnd::DataObject *makeDataObject(const std::vector<const CSearchHeadline *> &items)
{
    auto *data = new pf::dnd::DataObject;
    const QByteArray rss = CSearchFeed::WriteRss(items);
    // The added NUL is part of the block, so a reader can take the text as a C string.
    if (!rss.isEmpty())
        data->setBlock(pf::dnd::registerFormat(QStringLiteral("VrLink:HeadlinesFormat")), rss + '\0');
    // A null first entry is treated like an empty list, and WriteRss skips null entries as well.
    // Contents that are not empty therefore prove that first can be dereferenced below.
    const CSearchHeadline *first = items.empty() ? nullptr : items.front();
    const QByteArray contents = first ? shortcutText(*first) : QByteArray();
    if (!contents.isEmpty()) {
        // Descriptor and contents belong together: the size announced here must be that of the
        // contents block, and the index 0 given with the contents stands for the first and only
        // file described.
        data->setBlock(pf::dnd::registerFormat(QStringLiteral("FileGroupDescriptor")),
            pf::dnd::makeFileGroupDescriptor(shortcutName(*first), pf::u32(contents.size())));
        data->setBlock(pf::dnd::registerFormat(QStringLiteral("FileContents")), contents, 0);
    }
    return data;
}

// The upper-case names between percent signs are places for FillHeadlinePage to fill, so they have
// to stay in step with it. %LINK_ITEM% must bring the opening anchor tag, because the template
// holds only the closing one after "Read more ..."; the image has its whole anchor written out
// between its begin and end marks.
QString headlinePageTemplate()
{
    // Scripts, plug-ins and frames are refused by the page itself too.
    return QStringLiteral(
        "<html>\r\n<head>\r\n<meta http-equiv=\"Content-Type\" content=\"text/html; charset=%CHAR_SET%\">\r\n"
        "<meta http-equiv=\"Content-Security-Policy\" content=\"script-src 'none'; object-src 'none'; "
        "frame-src 'none'\">\r\n<title>Velunor Headline</title>\r\n</head>\r\n<body>\r\n"
        "<table border=\"0\" width=\"100%\" height=\"176\" cellpadding=\"0\" cellspacing=\"0\">\r\n"
        "<tr><td colspan=\"2\" height=\"22\" bgcolor=\"#8080FF\" align=\"left\" valign=\"top\">"
        "<p style=\"margin:3px 0 0 5px;line-height:100%\"><b><font "
        "color=\"#FFFFFF\">%RSS_TITLE%</font></b></p>"
        "</td></tr>\r\n"
        "<tr><td colspan=\"2\" bgcolor=\"#8080FF\" align=\"left\" valign=\"middle\">"
        "<p style=\"margin:0 0 5px 5px\">%IMAGE_WITH_LINK_BEGIN%<a href=\"%IMAGE_LINK%\" target=\"_blank\">"
        "<img src=\"%IMAGE_URL%\" border=\"0\" "
        "alt=\"%IMAGE_TOOLTIP%\"></a>%IMAGE_WITH_LINK_END%</p></td></tr>\r\n"
        "<tr><td colspan=\"2\" height=\"21\"><div class=\"headlinetitle\">"
        "<p style=\"margin:10px 0 4px 10px\"><b>%ITEM_TITLE%</b></p></div></td></tr>\r\n"
        "<tr><td colspan=\"2\" height=\"59\"><p style=\"margin:0 0 0 10px\">%ITEM_CONTENT%</p></td></tr>\r\n"
        "<tr><td width=\"50%\" height=\"42\"><p style=\"margin:0 0 0 10px\">%LINK_ITEM%Read more "
        "...</a></p></td>"
        "<td width=\"50%\" height=\"42\"><p align=\"right\">Published Date: "
        "<font face=\"Arial\" size=\"1\">%DATE_TIME%</font></p></td></tr>\r\n"
        "</table>\r\n</body>\r\n</html>\r\n");
}

QString headlinePage(const CSearchFeed &feed, const CSearchHeadline &item)
{
    CRSS_Feed store;
    // The headline's own charset wins over the feed's, and ISO-8859-1 serves when both are empty,
    // so the encoding handed on is never empty.
    store.m_encoding = !item.charset.isEmpty() ? item.charset
        : !feed.charset.isEmpty()              ? feed.charset
                                               : QStringLiteral("ISO-8859-1");
    // A search's feed copy has no channel of its own: no title, no image.
    return FillHeadlinePage(headlinePageTemplate(), store, item, HeadlinePageLink {});
}

} // namespace headlines
