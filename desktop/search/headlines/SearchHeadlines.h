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

// The commands of the headline list's menus.
namespace headlinecmd {
inline constexpr unsigned MarkImportant = 18001;
inline constexpr unsigned UnmarkImportant = 18002;
inline constexpr unsigned MarkRead = 18003;
inline constexpr unsigned MarkUnread = 18004;
inline constexpr unsigned MarkAllRead = 18005;
inline constexpr unsigned MarkAllUnread = 18006;
inline constexpr unsigned OpenLink = 18007;
inline constexpr unsigned SendLinks = 18008;
inline constexpr unsigned CopyToContainer = 18009;
inline constexpr unsigned CopyLink = 18011;
inline constexpr unsigned Delete = 18012;
inline constexpr unsigned AddAsFolder = 18013;
inline constexpr unsigned AddAsSection = 18014;
inline constexpr unsigned SelectAll = 18015;
inline constexpr unsigned SelectNew = 18016;
inline constexpr unsigned SelectOld = 18017;
inline constexpr unsigned SelectRead = 18018;
inline constexpr unsigned SelectUnread = 18019;
inline constexpr unsigned SelectImportant = 18020;
inline constexpr unsigned SelectUnimportant = 18021;
inline constexpr unsigned InvertSelection = 18022;
inline constexpr unsigned GoToLocation = 51314;
} // namespace headlinecmd

namespace headlines {

// One item of a headline menu: its command (0: a separator), text, and
// whether it is greyed; a sub-menu's items follow its entry with `depth` 1.
struct MenuItem
{
    unsigned id = 0;
    QString text;
    bool greyed = false;
    int depth = 0;
};
// The menu on the chosen headlines (none: the background menu); commands
// that would change nothing are left out, single-headline ones greyed for
// several.
std::vector<MenuItem> headlineMenu(const std::vector<const CSearchHeadline *> &chosen, bool onItem);
// Whether a row is selected by a "Select" command (18015-18021).
bool selectedBy(unsigned command, const CRSS_Item &item);
// Marks (18001-18006) on the chosen headlines or the whole feed; whether
// anything changed (the feed is marked modified then).
bool runMark(unsigned command, CSearchFeed &feed, const std::vector<CSearchHeadline *> &chosen);
// The state image of a headline, also its sort rank: read and important 5,
// read 1, unread and important 4, unread 2.
int stateImage(const CRSS_Item &item);

// The link a headline opens: its link, or its guid when the link is empty
// and the guid is a web address; empty when that is no safe web address
// (http, https, ftp; no line breaks).
QString webLinkOf(const CRSS_Item &item);
bool isSafeWebLink(const QString &link);
// The headline's page for the search page's view: the search's own
// template filled by the feed layer's filler (texts escaped, the
// description sanitised, links never expanded), in the headline's charset,
// else the feed's, else "ISO-8859-1".
QString headlinePage(const CSearchFeed &feed, const CSearchHeadline &item);
QString headlinePageTemplate();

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
