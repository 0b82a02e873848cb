#pragma once
// What one desktop search asks for (the criteria record, kept by the Search
// Manager and stored byte for byte in the desktop file) and what it found
// (the result block, owned by the search page).
//
// The stored form is 384 little-endian bytes; the words that hold objects
// or item lists in a running program (the cabinet, the two start folders)
// are written as 0 and read back as none. The cancel word of a running
// search lives in the run (an atomic), not here.
// Threading: plain values; a run copies its criteria before its worker starts.

#include "platform/core/Guid.h"
#include "platform/core/Types.h"
#include "platform/shell/IdList.h"

#include <QByteArray>
#include <QString>

#include <vector>

struct SearchCriteria
{
    enum Kind : pf::i32 { DesktopObjects = 1, BookmarkFolders = 2, Headlines = 3 };
    enum ObjectKind : pf::u32 { Cabinets = 1, Drawers = 2, Sections = 4 };
    enum ObjectField : pf::u32 {
        Name = 1,
        Caption = 2,
        Tooltip = 4,
        Comment = 8,
        LinkText = 16,
        LinkScript = 32
    };
    enum FolderType : pf::u32 {
        LinkFolders = 1,
        VirtualFolders = 2,
        PlaybackFolders = 4,
        RssFolders = 8,
        RssContainers = 16
    };
    enum FolderField : pf::u32 {
        FolderName = 1,
        FolderTooltip = 4,
        FolderComment = 8,
        FolderLink = 16,
        FolderScript = 32
    };
    enum HeadlineField : pf::u32 {
        HeadlineLink = 16,
        HeadlineTitle = 64,
        HeadlineDescription = 128,
        HeadlineAuthor = 256
    };

    static constexpr int StoredSize = 384;
    // The text's bytes, its terminator included.
    static constexpr int TextSize = 260;

    pf::i32 kind = DesktopObjects;
    pf::i32 reserved4 = 0;
    // UTF-8, at most TextSize - 1 bytes (setText cuts, never inside a character).
    QByteArray text;

    // Kind 1: the cabinet searched (null: every cabinet), object kinds, fields.
    pf::Guid cabinet;
    pf::u32 objectKinds = Cabinets | Drawers | Sections;
    pf::u32 objectFields = 63;

    // Kind 2: start folder (null: the links library's root), folder types,
    // fields, date kind (0 none, 1 created, 2 modified), comparison (0 after,
    // 1 before, 2 between) and the two dates (automation dates).
    pf::shell::IdList folderStart;
    pf::u32 folderTypes = 31;
    pf::u32 folderFields = 61;
    pf::i32 folderDateKind = 0;
    pf::i32 folderDateCompare = 0;
    pf::i32 reserved300 = 0;
    double folderDate1 = 0;
    double folderDate2 = 0;

    // Kind 3: start folder, subfolders, folder types, fields, only unread,
    // posting-date comparison (0 at, 1 before, 2 after, 3 between), age
    // comparison (0 older, 1 newer), age index, date mode (0 none, 1 item
    // age, 2 item posted) and the two dates.
    pf::shell::IdList headlineStart;
    pf::i32 includeSubfolders = 1;
    pf::u32 headlineFolders = RssFolders | RssContainers;
    pf::u32 headlineFields = HeadlineLink | HeadlineTitle | HeadlineDescription | HeadlineAuthor;
    pf::i32 unreadOnly = 0;
    pf::i32 postedCompare = 1;
    pf::i32 ageCompare = 0;
    pf::i32 age = 0;
    pf::i32 dateMode = 0;
    pf::i32 reserved356 = 0;
    double posted1 = 0;
    double posted2 = 0;

    pf::i32 cancelWord = 0;
    pf::i32 reserved380 = 0;

    void setText(const QString &value);
    QString textString() const { return QString::fromUtf8(text); }
    // Whether the kind's conditions leave the text optional (a date
    // condition for kinds 2 and 3).
    bool needsText() const;

    QByteArray toStored() const;
    // Reads 384 bytes (fewer: the rest stays at its defaults); the text is
    // taken up to its terminator within its 260 bytes.
    static SearchCriteria fromStored(QByteArrayView bytes);
};

// One desktop object found: named by its GUID and looked up again before
// each use, so an object deleted meanwhile is simply gone.
struct SearchObjectHit
{
    pf::Guid guid;
    int type = 0; // 19 cabinet, 11 drawer, 9 section
};

// The results of one run; the page owns it.
struct SearchResultBlock
{
    pf::i32 kind = SearchCriteria::DesktopObjects;
    pf::i32 reserved = 0;
    // Kind 3: feed folders not searched because their headline file is gone.
    pf::i32 missingFeedFiles = 0;
    std::vector<SearchObjectHit> objects; // kind 1, in the order found
    std::vector<pf::shell::IdList> folders; // kind 2, absolute lists
    std::vector<QByteArray> headlines; // kind 3, packed headlines

    int count() const;
};

// The status bar's summary of a page's results (empty: no results);
// `selectedHeadlines` counts for kind 3 only.
QString searchStatusText(const SearchResultBlock *results, int selectedHeadlines = 0);
