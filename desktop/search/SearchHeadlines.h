#pragma once
// The headlines a feed search found, as the search page keeps them: the
// feed store's headline plus where it lives in the links library, its
// feed's character set and the font character set found for it; the page's
// holder of them (marks and deletions change only this copy), the RSS text
// they travel in as "VrLink:HeadlinesFormat", and the data object a drag
// or copy of headlines hands out.
//
// Links: a headline's link counts as a web address only for http, https
// and ftp and never when it holds a line break, so a feed cannot make the
// desktop open local paths or write extra lines into a shortcut file.
// Threading: the user-interface thread; no state is shared.

#include "links/feeds/RSS_Feed.h"
#include "platform/dnd/DataObject.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

class CSearchHeadline : public CRSS_Item
{
public:
    // Fills the headline from a packed block (the texts, date, flags,
    // charset and optionally the location, each ended by a zero byte); true
    // when no location followed. A short or damaged block leaves what it
    // lacks empty.
    bool ParsePacked(QByteArrayView block);
    // The 15 texts and the location, compared exactly.
    bool Equals(const CSearchHeadline &other) const;
    // Texts, location, date and flags.
    void CopyFrom(const CSearchHeadline &other);

    QString location;
    QString charset;
    int fontCharset = 0;
};

class CSearchFeed
{
public:
    void Clear();
    // One headline per block, in order; 0.
    int LoadPackedItems(const std::vector<QByteArray> &blocks);
    // Removes the last held headline equal to `item`: 0, or -9 for none.
    int RemoveItem(const CSearchHeadline &item);
    int RemoveItemAt(int index);
    // Sets or clears the read bit of every headline; how many changed.
    int SetReadAll(bool read);

    // The headlines' RSS text (UTF-8, declared so): "vr_rss" version 1.0,
    // one empty channel, an item per headline; empty when there is none.
    QByteArray WriteRss() const;
    static QByteArray WriteRss(const std::vector<const CSearchHeadline *> &items);

    std::vector<std::unique_ptr<CSearchHeadline>> items;
    QString charset;
    bool loaded = false;
    bool modified = false;
};

namespace headlines {

// The link a headline opens: its link, or its guid when the link is empty
// and the guid is a web address; empty when that is no safe web address
// (http, https, ftp; no line breaks).
QString webLinkOf(const CRSS_Item &item);
bool isSafeWebLink(const QString &link);
// The shortcut file's text of the headline's web link; empty without one.
QByteArray shortcutText(const CRSS_Item &item);
// The shortcut's file name from the headline's summary (at most 259).
QString shortcutName(const CRSS_Item &item);
// The data object of a drag or copy: "VrLink:HeadlinesFormat" with the RSS
// text, and for a first headline with a web link its shortcut file
// ("FileGroupDescriptor", "FileContents" at index 0). One reference, the
// caller's.
pf::dnd::DataObject *makeDataObject(const std::vector<const CSearchHeadline *> &items);

} // namespace headlines
