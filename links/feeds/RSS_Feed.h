#pragma once
// The feed store: one RSS feed or container in memory (channel header,
// headlines with their New/Old/Read/Important state, the address it comes
// from and the text it was last read from), its RSS reader and writer, its
// headline file, its download into the shared cache, and the flat headline
// block of the headline search.
//
// The classes keep no module state: the only process-wide state is the
// download cache map (FeedFiles.h, under its own lock) and the seams that
// the user-interface layer installs (FeedPrompts.h).
//
// Errors: the negative codes of FeedCodes.h; nothing throws and nothing is
// shown except through the seams. Bad input (a damaged or hostile feed, a
// damaged block) gives a code and never costs stored headlines.
// Threading: a store has no lock; one thread at a time (the node's lock or a
// temporary store of one thread). AddItem/AddItems ask the user and belong
// to the user-interface thread.

#include "links/feeds/RSS_Date.h"

#include "platform/core/Types.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

class FeedHost;

// Headline flags: the low byte is the state.
enum : pf::u32 {
    kHeadlineStateMask = 0xFF,
    kHeadlineOld = 1,
    kHeadlineNew = 2,
    kHeadlineRead = 0x100,
    kHeadlineImportant = 0x200,
};

class CRSS_Item
{
public:
    // The 15 texts, in member order.
    enum Text {
        Title,
        Link,
        Description,
        Reserved4,
        Reserved5,
        Reserved6,
        Reserved7,
        Reserved8,
        Reserved9,
        Category,
        Reserved11,
        Author,
        Comments,
        Guid,
        PubDate,
        TextCount
    };

    CRSS_Item() = default;
    virtual ~CRSS_Item() = default;
    CRSS_Item(const CRSS_Item &other) { *this = other; }
    // Texts, received date and flags; never the merge mark.
    CRSS_Item &operator=(const CRSS_Item &other);

    bool IsEqual(const CRSS_Item &other) const;
    bool IsDifferent(const CRSS_Item &other) const { return !IsEqual(other); }
    QString GetSummary(int wordLimit) const;
    // The flat block: the 15 texts, the received date, "0x%08X" flags, the
    // charset and the extra text, each ended by a zero byte, then zeros to
    // twice the texts' size.
    QByteArray PackHeadline(const QString &charset, const QString *extra = nullptr) const;
    // Fills the headline from a block; true when its charset text is empty.
    // A block cut short leaves the fields it lacks empty.
    bool UnpackHeadline(QByteArrayView block);

    QString &title() { return texts[Title]; }
    QString &link() { return texts[Link]; }
    QString &description() { return texts[Description]; }
    const QString &title() const { return texts[Title]; }
    const QString &link() const { return texts[Link]; }
    const QString &description() const { return texts[Description]; }

    QString texts[TextCount];
    CRSS_Date received;
    pf::u32 flags = 0;
    pf::i32 mergeMark = 0;
};

// The owning list of headlines; slots may be empty (taken by another store).
using CRSS_ItemArray = std::vector<std::unique_ptr<CRSS_Item>>;

class CRSS_Channel
{
public:
    enum Text {
        Title,
        Link,
        Description,
        Language,
        ImageUrl,
        ImageTitle,
        ImageLink,
        ImageDescription,
        ImageHeight,
        ImageWidth,
        Copyright,
        WebMaster,
        ManagingEditor,
        Rating,
        PubDate,
        LastBuildDate,
        Docs,
        Reserved18,
        Reserved19,
        Reserved20,
        Reserved21,
        Reserved22,
        Category,
        Generator,
        Ttl,
        Version,
        TextCount
    };

    virtual ~CRSS_Channel() = default;
    void Clear();
    bool IsEqual(const CRSS_Channel &other) const;

    QString texts[TextCount];
};

// What the headline search asks (the host's criteria).
struct HeadlineSearchCriteria
{
    enum FieldMask : pf::u32 { Link = 0x10, Title = 0x40, Description = 0x80, Author = 0x100 };
    bool unreadOnly = false;
    // 1 moment, 2 day, else no date test.
    int dateKind = 0;
    int comparison = 0;
    double date1 = 0;
    double date2 = 0;
    QString text;
    pf::u32 fields = Title | Description;
};
// Zero for a match (the joined text and 0 are passed).
using HeadlineMatcher = std::function<int(const QString &text, int)>;

// The answers of the replace confirmation.
enum HeadlineReplaceAnswer {
    ReplaceYes = 3062,
    ReplaceYesToAll = 3059,
    ReplaceNo = 3060,
    ReplaceNoToAll = 3061,
    ReplaceCancel = 2
};
// Asks whether `incoming` replaces `existing`; empty answers Cancel (a
// caller with no one to ask).
using HeadlineReplaceConfirm
    = std::function<int(QWidget *owner, const CRSS_Item &existing, const CRSS_Item &incoming)>;

class CRSS_Feed
{
public:
    explicit CRSS_Feed(const QString &url = QString(), const QString &itemFile = QString());
    virtual ~CRSS_Feed();
    CRSS_Feed(const CRSS_Feed &) = delete;
    CRSS_Feed(CRSS_Feed &&) = default;
    // Everything but the title and the modified flag; headlines copied.
    CRSS_Feed &operator=(const CRSS_Feed &other);

    void Clear();
    int CopyFrom(const CRSS_Feed *other);

    // --- headlines
    int AddItem(std::unique_ptr<CRSS_Item> &item, QWidget *owner, const HeadlineReplaceConfirm &confirm);
    int AddItems(CRSS_Feed *other, pf::u32 clearFlags, QWidget *owner, const HeadlineReplaceConfirm &confirm);
    int MergeItems(CRSS_Feed *fresh);
    int RemoveItem(const CRSS_Item &item);
    int RemoveItemAt(qsizetype index);
    int GetUnreadCount() const;
    int GetCounts(int *newCount, int *unread, int *old, int *important) const;
    bool MarkAllNew();
    int SetAllRead(int read);
    int FindHeadlines(const HeadlineSearchCriteria &criteria, const HeadlineMatcher &matcher,
        QList<QByteArray> *out, const QString &nodeText) const;

    // --- RSS text
    // Decodes by the declaration (none: UTF-8, then Windows-1252 for bytes
    // that are not UTF-8) and parses.
    int ParseText(const QByteArray &bytes);
    int ParseText(const QString &text);
    int ParseXml();
    QString GetEncoding() const;
    // The document as text (declaring the store's encoding).
    int WriteRss(QString *out, bool full) const;
    // The document as bytes in the declared encoding: characters it cannot
    // hold as numeric references; an encoding not known here is written and
    // declared UTF-8.
    int WriteRssBytes(QByteArray *out, bool full) const;

    // --- files and downloads (FeedFiles.cpp, FeedDownload.cpp)
    int SaveToFile(const QString &path);
    QString GetItemFilePath(const QString &address, const QString &user, const QString &password);
    int ParseFile(const QString &path);
    // The host gives the progress and sign-in dialogs and the "%" paths.
    int DownloadToFile(const FeedHost &host, QWidget *owner, const QString &address, const QString &user,
        const QString &password, QString *itemFile, bool force, int flags,
        const std::atomic<int> *abort = nullptr);
    int Download(const FeedHost &host, QWidget *owner, const QString &address, QString &user,
        QString &password, int flags, const std::atomic<int> *abort = nullptr);
    // A set abort flag (any thread) stops a running download (FeedCancelled).
    int Load(const FeedHost &host, QWidget *owner, const QString *address, const QString &user,
        const QString &password, bool force, const std::atomic<int> *abort = nullptr);
    int LoadAsNew(const FeedHost &host, QWidget *owner, const QString *address, const QString &user,
        const QString &password, bool force, const std::atomic<int> *abort = nullptr);

    QString m_url;
    QString m_itemFile;
    QString m_rawText;
    QString m_title;
    CRSS_Date m_updateDate;
    QString m_encoding;
    CRSS_Channel m_channel;
    CRSS_ItemArray m_items;
    bool m_loaded = false;
    bool m_modified = false;
    // Why the last text could not be read as XML, in the XML reader's words;
    // empty when it could.
    QString m_parseError;

private:
    void readChannel(class CXmlDocument &doc, bool rdf);
    void readItem(class CXmlDocument &doc, bool rdf);
};

// A run from "<" to the next ">" removed, repeatedly.
QString RemoveTags(const QString &text);

// The encoding an XML declaration names (between the first "<?" and "?>",
// the quoted text after "encoding="); empty without one.
QString DeclaredXmlEncoding(QStringView text);
// XML bytes as text in the encoding their declaration names (a leading
// UTF-8 mark skipped); UTF-8, undeclared or unknown encodings read as UTF-8.
QString DecodeXmlBytes(const QByteArray &bytes);
