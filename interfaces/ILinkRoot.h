#pragma once
// The links library's private interface on the root of its tree, through
// which the desktop keeps the feed side of its sections: one hidden node per
// section, filed under a category folder inside a hidden top folder, named by
// the section's identifier text. Only the root folder object answers it.
//
// Methods are declared in their slot order after IUnknown's three; the
// desktop calls a few of them by name.
//
// Texts cross as zero-terminated UTF-8 (the system code page). Texts and
// item-identifier lists handed out are allocated with the task allocator
// (std::malloc) and freed by the caller with std::free. Every operation
// answers E_INVALIDARG when a required text or pointer argument is null.
// Threading: the main thread only.

#include "platform/com/IUnknown.h"
#include "platform/core/HResult.h"
#include "platform/core/Types.h"

#include <QtGlobal>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

// Not inline: internal linkage, so no library exports these ids.
// {48A31AC2-BE9D-11D6-B6EF-0080C6FF3928}
constexpr pf::Guid IID_ILinkRoot { 0x48A31AC2, 0xBE9D, 0x11D6, 0xB6, 0xEF, 0x00, 0x80, 0xC6, 0xFF, 0x39,
    0x28 };

class ILinkRoot : public pf::IUnknown
{
public:
    // Kinds of a section feed.
    enum FeedKind { FeedRss = 1, FeedContainer = 2, FeedNewsQuery = 3 };

    // The 16-byte schedule block of a section feed.
    struct FeedSchedule
    {
        double lastUpdate = 0; // OLE automation date
        pf::i32 updateInterval = 0;
        pf::i32 cleanup = 0;
    };

    // 1 reachable web address, 2 feed, 3 local file, 0 other; negative on
    // failure (E_FAIL for an empty text).
    virtual pf::HResult ClassifyAddress(const char *address) = 0;
    // The feed's or page's title, made fit for a file name, into at most
    // size - 1 bytes (the rest zero); the download's result, negative on
    // failure (the buffer untouched then).
    virtual pf::HResult GetAddressTitle(const char *address, char *buffer, pf::i32 size) = 0;
    // S_OK when made; E_FAIL when the category already has that section.
    virtual pf::HResult CreateSectionFeed(
        const char *category, pf::i32 kind, const char *section, const char *address, const char *title)
        = 0;
    // May ask the user first; E_FAIL when declined (nothing changes).
    virtual pf::HResult UpdateSectionFeed(
        const char *category, const char *section, pf::i32 kind, const char *address, const char *title)
        = 0;
    virtual pf::HResult RemoveSectionFeed(const char *category, const char *section) = 0;
    virtual pf::HResult RemoveFeedCategory(const char *category) = 0;
    virtual pf::HResult RenameFeedCategory(const char *category, const char *newName) = 0;
    virtual pf::HResult GetSectionChannelXml(const char *category, const char *section, char **text) = 0;
    virtual pf::HResult SetSectionChannel(const char *category, const char *section, const char *rssText) = 0;
    virtual pf::HResult GetSectionFeedSchedule(
        const char *category, const char *section, FeedSchedule *schedule)
        = 0;
    virtual pf::HResult SetSectionFeedSchedule(
        const char *category, const char *section, const FeedSchedule *schedule)
        = 0;
    // Modal property sheet of the section feed.
    virtual pf::HResult ShowSectionFeedProperties(QWidget *owner, const char *category, const char *section)
        = 0;
    // The feed wizard, preset from the section feed when category and
    // section name one, else from the text *address brings; on finishing
    // *address holds a new text (the old one is not freed). Cancel: E_FAIL.
    virtual pf::HResult EditNewsQuery(
        QWidget *owner, const char *category, const char *section, char **address)
        = 0;
    // The section feed's absolute item-identifier list (owned by the caller).
    virtual pf::HResult GetSectionFeedIdList(const char *category, const char *section, pf::u8 **idList) = 0;
    // The section feed's folder (IShellFolder) with one reference for the
    // caller; E_FAIL when the feed or its folders are missing.
    virtual pf::HResult GetSectionFeedFolder(const char *category, const char *section, pf::IUnknown **folder)
        = 0;
    virtual pf::HResult RetitleSectionFeed(const char *category, const char *section, const char *title) = 0;
    virtual pf::HResult MailSectionHeadlines(QWidget *owner, const char *category, const char *section) = 0;
    // E_INVALIDARG when the two names are equal or either is no container.
    virtual pf::HResult CopySectionHeadlines(const char *category, const char *source, const char *target)
        = 0;

protected:
    ~ILinkRoot() = default;
};
