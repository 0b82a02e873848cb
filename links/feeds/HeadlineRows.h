#pragma once
// What a row of a headline list shows and how two rows sort: the state rank
// (the row's image and column 0's key), the texts of columns 1 to 7 and the
// comparison of each column kind.
//
// Threading: plain functions; the caller holds the store's node lock while
// the headlines are read.

#include "platform/core/Types.h"

#include <QHash>
#include <QString>

class CRSS_Item;

enum HeadlineColumn {
    ColumnState,
    ColumnTitle,
    ColumnReceived,
    ColumnPublished,
    ColumnAuthor,
    ColumnCategory,
    ColumnLink,
    ColumnComment,
    HeadlineColumnCount
};

// Read and important 5, read 1, unread and important 4, unread 2; 3 marks
// the message rows of an empty or failed feed.
int HeadlineStateRank(pf::u32 flags);
inline constexpr int kMessageRowImage = 3;

// The dates of one fill or update as shown, so that equal dates (the
// headlines of one download share theirs) are parsed and formatted once.
struct HeadlineDateCache
{
    QHash<double, QString> received;
    QHash<QString, QString> published;
};

// The texts of the row's columns (column 0 stays empty). `fallbackDate` is
// the channel's date text, shown for a feed's headline that has none.
void MakeHeadlineRowTexts(const CRSS_Item &item, const QString &fallbackDate,
    QString (&texts)[HeadlineColumnCount], HeadlineDateCache *cache = nullptr);

// -1, 0 or 1 by the column kind; a missing headline and other kinds compare equal.
int CompareHeadlines(const CRSS_Item *a, const CRSS_Item *b, int kind);
