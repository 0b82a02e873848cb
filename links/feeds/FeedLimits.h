#pragma once
// What one feed may take: its download's size and time, and the headlines
// one download keeps. Each is a DWORD under the links library's "Feed Limits"
// key of the user's registry; a missing or zero value takes the default.

#include "links/feeds/HTTPDownload.h"

struct FeedLimits
{
    static constexpr qint64 kDefaultMaxKilobytes = 16 * 1024;
    static constexpr int kDefaultTimeoutSeconds = 120;
    static constexpr int kDefaultStallSeconds = 30;
    static constexpr int kDefaultMaxHeadlines = 5000;

    qint64 maxBytes = kDefaultMaxKilobytes * 1024;
    int timeoutSeconds = kDefaultTimeoutSeconds;
    int stallSeconds = kDefaultStallSeconds;
    int maxHeadlines = kDefaultMaxHeadlines;

    HttpLimits transfer() const { return { maxBytes, timeoutSeconds * 1000, stallSeconds * 1000 }; }
};

// The key and its value names.
QString FeedLimitsKey();
inline constexpr const char kFeedMaxKilobytesValue[] = "MaxKilobytes";
inline constexpr const char kFeedTimeoutValue[] = "TimeoutSeconds";
inline constexpr const char kFeedStallValue[] = "StallSeconds";
inline constexpr const char kFeedMaxHeadlinesValue[] = "MaxHeadlines";

// Read afresh on every call (any thread), so a changed setting holds from
// the next download.
FeedLimits ReadFeedLimits();
