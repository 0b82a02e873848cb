#pragma once
// The discover-feed wizard: the links of the page the user views are probed
// for RSS (at most 20 at once), the feeds found are listed with their
// titles for the user to tick, a folder of the links tree is chosen, and one
// feed node per ticked feed is made there.
//
// Stop (the discovery page's Next) and Cancel only ask the probes to end:
// the page waits for them, at most 30 ticks of a second, and joins them;
// nothing is killed. The import runs on the user-interface thread, a feed
// at a time between short pauses (the tree is that thread's); Cancel stops
// before the next feed and keeps the feeds made.

#include "desktop/controls/WP_PropertySheetEx.h"

#include <QString>
#include <QStringList>

class CPPIF_Start;
class CPPIF_DiscoverFeed;
class CPPIF_FeedList;
class CPPIF_Destination;
class CPPIF_Finish;

class CPS_ImpFeedWiz : public CWP_PropertySheetEx
{
public:
    enum PageId {
        StartPage = 29541,
        DiscoverPage = 3075,
        FeedListPage = 29542,
        DestinationPage = 29543,
        FinishPage = 29544
    };

    CPS_ImpFeedWiz(const QString &caption, QWidget *parent);
    ~CPS_ImpFeedWiz() override;

    // The page's links, one a line, as the caller hands them over.
    QString m_sLinks;
    // The candidates of the links (the start page's Next).
    QStringList m_aLinks;
    // The feeds the discovery found, index for index.
    QStringList m_aFoundAddresses;
    QStringList m_aFoundTitles;
    // Counts the discoveries started (the list fills once per discovery).
    int m_nDiscovery = 0;
    bool m_bCancelRequested = false;
    bool m_bMayClose = false;

    CPPIF_Start *startPage() const { return m_start; }
    CPPIF_DiscoverFeed *discoverPage() const { return m_discover; }
    CPPIF_FeedList *feedListPage() const { return m_list; }
    CPPIF_Destination *destinationPage() const { return m_destination; }
    CPPIF_Finish *finishPage() const { return m_finish; }

    // Closes the wizard once nothing runs any more.
    void CloseWhenAllowed();

private:
    CPPIF_Start *m_start;
    CPPIF_DiscoverFeed *m_discover;
    CPPIF_FeedList *m_list;
    CPPIF_Destination *m_destination;
    CPPIF_Finish *m_finish;
};

// Runs the wizard modally over the owner (the active window when null) on
// the links text.
void DiscoverFeeds(const QString &linksText, QWidget *owner);
