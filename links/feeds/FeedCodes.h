#pragma once
// Result codes of the feed layer (0 and positive values are success). The
// downloader's own codes (HTTPDownload.h) are mapped into these.

enum FeedResult {
    FeedRss = 5, // Download: the address holds an RSS document that was read
    FeedWebPage = 4, // Download: a web page whose title was taken
    FeedLocalMissing = 2, // Download: a local path that does not exist
    FeedLocalFile = 1, // Download: a local file that is not RSS
    FeedOk = 0,
    FeedNoAddress = -3,
    FeedEmptyText = -4,
    FeedNotRss = -5,
    FeedNothingToWrite = -6,
    FeedNoConnection = -7,
    FeedNoCacheFolder = -8,
    FeedMissingArgument = -9,
    FeedCannotDelete = -10,
    FeedWriteFailed = -11,
    FeedFileMissing = -12,
    FeedCannotRead = -13,
    FeedNothingNew = -15,
    FeedAuthRequired = -16,
    FeedAuthCancelled = -17,
    FeedCancelled = -18,
    FeedRequestFailed = -19,
    FeedNoData = -20,
    FeedNotFound = -21,
    FeedProbeNotRss = -22,
    FeedTooLarge = -23, // the download passed the size limit (FeedLimits.h)
    FeedTimedOut = -24, // the server was silent or slow past the time limits
};

// Download flags: a probe parses nothing and leaves the cache index alone.
enum FeedDownloadFlag { FeedCheckRss = 1, FeedTitleMode = 2 };
