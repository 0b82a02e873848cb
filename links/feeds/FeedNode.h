#pragma once
// What the feed services need of a feed node of the links tree: its key,
// its lock and the fields they read and write, and the two store operations
// that run under the lock (a download merged in, old headlines taken out).
// The tree's node object implements it; the services hold references while
// a node is registered.
//
// Threading: the key and the type never change; the fields are read and
// written under feedNodeLock() (a recursive lock, so the store operations
// may take it again); the force-refresh flag is atomic.

#include "links/feeds/RSS_Feed.h"

#include "platform/core/Types.h"

#include <QRecursiveMutex>
#include <QString>

#include <atomic>
#include <functional>

// The address and sign-in of a download, copied under the node lock.
struct FeedNodeRequest
{
    QString url;
    QString user;
    QString password;
};

class IFeedNode
{
public:
    virtual void retainFeedNode() = 0;
    virtual void releaseFeedNode() = 0;
    // The node's type word and its key (the GUID's 32 hexadecimal digits).
    virtual pf::u16 feedNodeType() const = 0;
    virtual QString feedNodeKey() const = 0;
    virtual QRecursiveMutex &feedNodeLock() = 0;
    virtual std::atomic<bool> &feedForceRefresh() = 0;

    // Under the node lock.
    virtual FeedNodeRequest feedRequest() = 0;
    virtual pf::i32 feedIntervalCode() = 0;
    virtual pf::i32 feedAgeCode() = 0;
    // An automation date, 0 when never updated.
    virtual double feedLastUpdate() = 0;
    virtual void setFeedLastUpdate(double when) = 0;
    virtual QString feedHeadlineFile() = 0;

    // Section feeds: whether the host still has the section (any thread).
    virtual bool feedSectionStillThere() = 0;
    // Merges a download into the node's store (loaded from its headline
    // file first when no view holds it, then written back and freed): the
    // merge's result (the number of new headlines), FeedNothingNew, or the
    // failure of loading the store.
    virtual int mergeDownloadedHeadlines(CRSS_Feed &fresh) = 0;
    // Removes the headlines `isOld` picks, last first (a store no view held
    // is loaded, written back when something went and freed). The number
    // removed; *viewsHoldStore tells whether views keep the store.
    virtual int removeHeadlines(const std::function<bool(const CRSS_Item &)> &isOld, bool *viewsHoldStore)
        = 0;
    // User-interface thread: the node's open views bring their headline
    // lists in line with the store.
    virtual void refreshHeadlineViews() = 0;

protected:
    ~IFeedNode() = default;
};
