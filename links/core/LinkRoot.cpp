// The root's interface for the desktop's section feeds: hidden feed nodes
// under "#VELUNOR_LINK_HIDDEN_RSS_GROUPS#", one folder per category, named
// by the section's identifier text.
#include "links/core/SF_Top.h"

#include "desktop/file/XmlDocument.h"
#include "links/core/HostStorage.h"
#include "links/core/ILinkFeedChoices.h"
#include "links/core/ILinkWizards.h"
#include "links/core/LinkLibrary.h"
#include "links/core/LinkModule.h"
#include "links/core/LinkPaths.h"
#include "links/core/LinkUtilities.h"
#include "links/core/NodeTypes.h"
#include "links/feeds/FeedCodes.h"
#include "links/feeds/FeedPrompts.h"
#include "links/feeds/RSS_Feed.h"
#include "platform/core/MessageBoxStyle.h"
#include "platform/shell/ShellIids.h"
#include "strings/VrLink.h"

#include <cstdlib>
#include <cstring>

namespace {

const QString kGroupsFolder = QStringLiteral("#VELUNOR_LINK_HIDDEN_RSS_GROUPS#");

QString text(const char *s)
{
    return QString::fromUtf8(s);
}

pf::u16 typeOfKind(pf::i32 kind)
{
    return kind == ILinkRoot::FeedRss ? 65 : kind == ILinkRoot::FeedContainer ? 66 : 74;
}

bool validKind(pf::i32 kind)
{
    return kind >= ILinkRoot::FeedRss && kind <= ILinkRoot::FeedNewsQuery;
}

char *copyOut(const QByteArray &bytes)
{
    char *out = static_cast<char *>(std::malloc(size_t(bytes.size()) + 1));
    if (out)
        std::memcpy(out, bytes.constData(), size_t(bytes.size()) + 1);
    return out;
}

// Asks before a change that drops headlines; true for OK.
bool confirmLoss(int captionId, int textId)
{
    LinkModule *module = LinkModule::current();
    if (!module)
        return false;
    pf::UserPrompt prompt;
    prompt.captionId = captionId;
    prompt.caption = LoadResString(captionId);
    prompt.textId = textId;
    prompt.text = LoadResString(textId);
    prompt.style = pf::ui::MB_OKCANCEL | pf::ui::MB_ICONQUESTION | pf::ui::MB_DEFBUTTON2;
    return module->prompts.messageBox(prompt) == pf::ui::IDOK;
}

} // namespace

CSF_Node *CSF_Top::hiddenFolder(CSF_Node *parent, const QString &name, bool create, pf::HResult *error)
{
    if (CSF_Node *found = fromData(parent->findChild(name)))
        return found;
    if (!create) {
        *error = pf::E_FAIL;
        return nullptr;
    }
    const QByteArray bytes = name.toUtf8();
    LinkItemSource source;
    source.kind = 64;
    source.name = bytes.constData();
    const pf::HResult made = parent->AddItemFromSource(&source);
    if (made < 0) {
        *error = made;
        return nullptr;
    }
    CSF_Node *found = fromData(parent->findChild(name));
    if (!found)
        *error = pf::E_UNEXPECTED;
    return found;
}

pf::HResult CSF_Top::lookUp(const char *category, const char *section, CSF_Node **feed)
{
    if (!category || !section)
        return pf::E_INVALIDARG;
    pf::HResult error = pf::E_FAIL;
    *feed = sectionFeed(category, section, &error);
    return *feed ? pf::S_OK : error;
}

CSF_Node *CSF_Top::sectionFeed(const char *category, const char *section, pf::HResult *error)
{
    *error = pf::E_FAIL;
    CSF_Node *groups = hiddenFolder(this, kGroupsFolder, false, error);
    CSF_Node *folder = groups ? hiddenFolder(groups, text(category), false, error) : nullptr;
    CSF_Node *feed = folder ? fromData(folder->findChild(text(section))) : nullptr;
    *error = feed ? pf::S_OK : pf::E_FAIL;
    return feed;
}

pf::HResult CSF_Top::GetSectionFeedFolder(const char *category, const char *section, pf::IUnknown **folder)
{
    if (!category || !section || !folder)
        return pf::E_INVALIDARG;
    *folder = nullptr;
    pf::HResult error;
    CSF_Node *feed = sectionFeed(category, section, &error);
    if (!feed)
        return error;
    return feed->QueryInterface(pf::shell::IID_IShellFolder, reinterpret_cast<void **>(folder));
}

pf::HResult CSF_Top::GetSectionFeedIdList(const char *category, const char *section, pf::u8 **idList)
{
    if (!category || !section || !idList)
        return pf::E_INVALIDARG;
    CSF_Node *feed = nullptr;
    if (const pf::HResult found = lookUp(category, section, &feed); found != pf::S_OK)
        return found;
    *idList = feed->GetAbsoluteIdList().release();
    return *idList ? pf::S_OK : pf::E_OUTOFMEMORY;
}

pf::HResult CSF_Top::CreateSectionFeed(
    const char *category, pf::i32 kind, const char *section, const char *address, const char *title)
{
    if (!category || !section || !address || !title || !validKind(kind))
        return pf::E_INVALIDARG;
    pf::HResult error = pf::S_OK;
    CSF_Node *groups = hiddenFolder(this, kGroupsFolder, true, &error);
    CSF_Node *folder = groups ? hiddenFolder(groups, text(category), true, &error) : nullptr;
    if (!folder)
        return error;
    if (folder->findChild(text(section)))
        return pf::E_FAIL;
    LinkItemSource source;
    source.kind = typeOfKind(kind);
    source.name = section;
    source.location = address;
    source.title = title;
    return folder->AddItemFromSource(&source);
}

pf::HResult CSF_Top::UpdateSectionFeed(
    const char *category, const char *section, pf::i32 kind, const char *address, const char *title)
{
    if (!category || !section || !address || !title || !validKind(kind))
        return pf::E_INVALIDARG;
    pf::HResult error;
    CSF_Node *feed = sectionFeed(category, section, &error);
    if (!feed)
        return error;
    const pf::u16 oldType = feed->type() & 0xFF;
    const pf::u16 newType = typeOfKind(kind);
    const QString location = text(address);
    const bool addressChanged = feed->m_strLocation.compare(location, Qt::CaseInsensitive) != 0;
    if (oldType == newType && (newType == 65 || newType == 74) && addressChanged
        && !confirmLoss(IDS_CONFIRM_LINK_CHANGE, IDS_FEED_LINK_CHANGE))
        return pf::E_FAIL;
    if (oldType == 66 && newType != 66 && !confirmLoss(IDS_CONFIRM_TYPE_CHANGE, IDS_CONTAINER_TYPE_CHANGE))
        return pf::E_FAIL;
    {
        QMutexLocker locker(&feed->m_cs);
        // A new address or kind starts from fresh headlines, as the user was told.
        if (oldType != newType || (addressChanged && newType != 66)) {
            feed->m_pFeed.reset();
            feed->m_bFeedFileValid = 0;
            feed->SetUnreadCount(0);
        }
        feed->m_wType = pf::u16((feed->m_wType & ~0xFF) | newType);
        feed->m_strLocation = location;
        feed->m_strTitle = text(title);
        if (feed->m_pFeed)
            feed->m_pFeed->m_url = location;
    }
    if (LinkModule *module = LinkModule::current())
        module->g_bTreeDirty = true;
    RequestHostSave(HostBrowser());
    return pf::S_OK;
}

pf::HResult CSF_Top::RetitleSectionFeed(const char *category, const char *section, const char *title)
{
    if (!category || !section || !title)
        return pf::E_INVALIDARG;
    CSF_Node *feed = nullptr;
    if (const pf::HResult found = lookUp(category, section, &feed); found != pf::S_OK)
        return found;
    const pf::u16 type = feed->type() & 0xFF;
    const pf::i32 kind = type == 65 ? FeedRss : type == 66 ? FeedContainer : type == 74 ? FeedNewsQuery : 0;
    if (!kind)
        return pf::E_INVALIDARG;
    const QByteArray location = feed->m_strLocation.toUtf8();
    return UpdateSectionFeed(category, section, kind, location.constData(), title);
}

pf::HResult CSF_Top::RemoveSectionFeed(const char *category, const char *section)
{
    if (!category || !section)
        return pf::E_INVALIDARG;
    pf::HResult error;
    CSF_Node *groups = hiddenFolder(this, kGroupsFolder, false, &error);
    CSF_Node *folder = groups ? hiddenFolder(groups, text(category), false, &error) : nullptr;
    if (!folder || !folder->findChild(text(section)) || linkLibrary().g_bReadOnly)
        return pf::E_FAIL;
    return folder->RemoveItem(text(section), true) ? pf::S_OK : pf::E_FAIL;
}

pf::HResult CSF_Top::RemoveFeedCategory(const char *category)
{
    if (!category)
        return pf::E_INVALIDARG;
    pf::HResult error;
    CSF_Node *groups = hiddenFolder(this, kGroupsFolder, false, &error);
    if (!groups || !groups->findChild(text(category)) || linkLibrary().g_bReadOnly)
        return pf::E_FAIL;
    return groups->RemoveItem(text(category), true) ? pf::S_OK : pf::E_FAIL;
}

pf::HResult CSF_Top::RenameFeedCategory(const char *category, const char *newName)
{
    if (!category || !newName)
        return pf::E_INVALIDARG;
    pf::HResult error;
    CSF_Node *groups = hiddenFolder(this, kGroupsFolder, false, &error);
    CSF_Node *folder = groups ? hiddenFolder(groups, text(category), false, &error) : nullptr;
    if (!folder)
        return pf::E_FAIL;
    if (!IsValidName(text(newName)))
        return pf::E_INVALIDARG;
    return folder->Rename(text(newName)) ? pf::S_OK : pf::E_FAIL;
}

QString CSF_Top::WriteChannelXml(const CRSS_Feed &feed)
{
    const QString encoding = feed.m_encoding.isEmpty() ? QStringLiteral("ISO-8859-1") : feed.m_encoding;
    QString out
        = QStringLiteral("<?xml version=\"1.0\" encoding=\"%1\"?>\r\n<vr_rss version=\"2.0\"><channel>")
              .arg(CXmlDocument::EncodeText(encoding, true));
    const QString *c = feed.m_channel.texts;
    const struct
    {
        const char *name;
        int text;
    } rows[] = { { "title", CRSS_Channel::Title }, { "link", CRSS_Channel::Link },
        { "description", CRSS_Channel::Description }, { "category", CRSS_Channel::Category },
        { "language", CRSS_Channel::Language }, { "pubDate", CRSS_Channel::PubDate },
        { "version", CRSS_Channel::Version } };
    for (const auto &row : rows) {
        if (c[row.text].isEmpty())
            continue;
        const QString name = QString::fromLatin1(row.name);
        out += u'<' + name + u'>' + CXmlDocument::EncodeText(c[row.text], false) + QStringLiteral("</") + name
            + u'>';
    }
    return out + QStringLiteral("</channel></vr_rss>");
}

pf::HResult CSF_Top::GetSectionChannelXml(const char *category, const char *section, char **textOut)
{
    if (!category || !section || !textOut)
        return pf::E_INVALIDARG;
    CSF_Node *feed = nullptr;
    if (const pf::HResult found = lookUp(category, section, &feed); found != pf::S_OK)
        return found;
    CRSS_Feed *store = feed->GetFeed(nullptr, true);
    if (!store)
        return pf::E_FAIL;
    const QByteArray bytes = WriteChannelXml(*store).toUtf8();
    if (bytes.isEmpty())
        return pf::E_FAIL;
    *textOut = copyOut(bytes);
    return *textOut ? pf::S_OK : pf::E_OUTOFMEMORY;
}

pf::HResult CSF_Top::SetSectionChannel(const char *category, const char *section, const char *rssText)
{
    if (!category || !section || !rssText)
        return pf::E_INVALIDARG;
    CSF_Node *feed = nullptr;
    if (const pf::HResult found = lookUp(category, section, &feed); found != pf::S_OK)
        return found;
    if ((feed->type() & 0xFF) != 66)
        return pf::E_INVALIDARG;
    CRSS_Feed temporary;
    if (temporary.ParseText(QByteArray(rssText)) != FeedOk)
        return pf::S_OK;
    if (CRSS_Feed *store = feed->GetFeed(nullptr, true)) {
        store->m_channel = temporary.m_channel;
        RequestHostSave(HostBrowser());
    }
    return pf::S_OK;
}

pf::HResult CSF_Top::GetSectionFeedSchedule(const char *category, const char *section, FeedSchedule *schedule)
{
    if (!category || !section || !schedule)
        return pf::E_INVALIDARG;
    CSF_Node *feed = nullptr;
    if (const pf::HResult found = lookUp(category, section, &feed); found != pf::S_OK)
        return found;
    schedule->lastUpdate = feed->m_dtFeedUpdated.date;
    schedule->updateInterval = pf::i32(feed->m_nUpdateInterval);
    schedule->cleanup = pf::i32(feed->m_nCleanup);
    return pf::S_OK;
}

pf::HResult CSF_Top::SetSectionFeedSchedule(
    const char *category, const char *section, const FeedSchedule *schedule)
{
    if (!category || !section || !schedule)
        return pf::E_INVALIDARG;
    CSF_Node *feed = nullptr;
    if (const pf::HResult found = lookUp(category, section, &feed); found != pf::S_OK)
        return found;
    feed->m_dtFeedUpdated.date = schedule->lastUpdate;
    feed->m_dtFeedUpdated.status = pf::OleDate::valid;
    feed->m_nUpdateInterval = pf::u32(schedule->updateInterval);
    feed->m_nCleanup = pf::u32(schedule->cleanup);
    RequestHostSave(HostBrowser());
    return pf::S_OK;
}

pf::HResult CSF_Top::ShowSectionFeedProperties(QWidget *owner, const char *category, const char *section)
{
    CSF_Node *feed = nullptr;
    if (const pf::HResult found = lookUp(category, section, &feed); found != pf::S_OK)
        return found;
    feed->ShowNodeProperties(owner, true);
    return pf::S_OK;
}

pf::HResult CSF_Top::EditNewsQuery(QWidget *owner, const char *category, const char *section, char **address)
{
    QString link;
    if (category && section) {
        pf::HResult error;
        CSF_Node *feed = sectionFeed(category, section, &error);
        if (!feed)
            return error;
        link = feed->m_strLocation;
    } else if (address && *address && **address) {
        link = QString::fromUtf8(*address);
    }
    if (address)
        *address = nullptr;
    if (!LinkWizards().editNewsQuery(owner, link))
        return pf::E_FAIL;
    if (address) {
        *address = copyOut(link.toUtf8());
        if (!*address)
            return pf::E_OUTOFMEMORY;
    }
    return pf::S_OK;
}

pf::HResult CSF_Top::MailSectionHeadlines(QWidget *owner, const char *category, const char *section)
{
    CSF_Node *feed = nullptr;
    if (const pf::HResult found = lookUp(category, section, &feed); found != pf::S_OK)
        return found;
    return LinkFeedChoices().mailHeadlines(owner, feed) ? pf::S_OK : pf::E_FAIL;
}

pf::HResult CSF_Top::CopySectionHeadlines(const char *category, const char *source, const char *target)
{
    if (!category || !source || !target || std::strcmp(source, target) == 0)
        return pf::E_INVALIDARG;
    pf::HResult error;
    CSF_Node *from = sectionFeed(category, source, &error);
    if (!from)
        return error;
    CSF_Node *to = sectionFeed(category, target, &error);
    if (!to)
        return error;
    if (!links::isContainerType(from->type() & 0xFF) || !links::isContainerType(to->type() & 0xFF))
        return pf::E_INVALIDARG;
    CRSS_Feed *a = from->GetFeed(nullptr, true);
    CRSS_Feed *b = to->GetFeed(nullptr, true);
    if (!a || !b)
        return pf::E_FAIL;
    *b = *a;
    to->SetUnreadCount(-1);
    return pf::S_OK;
}

pf::HResult CSF_Top::ClassifyAddress(const char *address)
{
    if (!address)
        return pf::E_INVALIDARG;
    QString location = text(address);
    if (location.isEmpty())
        return pf::E_FAIL;
    if (IsPlaceholderPath(location))
        location = GetExpandedPath(location);
    CRSS_Feed probe;
    QString user, password;
    const int answer = probe.Download(LinkFeedHost(), nullptr, location, user, password, FeedCheckRss);
    switch (answer) {
    case ::FeedRss:
        return 2;
    case ::FeedWebPage:
        return 1;
    case ::FeedLocalFile:
    case ::FeedLocalMissing:
        return 3;
    case ::FeedTimedOut:
        return ::FeedRequestFailed; // to the caller a silent server is one it cannot reach
    default:
        return answer < 0 ? answer : 0;
    }
}

pf::HResult CSF_Top::GetAddressTitle(const char *address, char *buffer, pf::i32 size)
{
    if (!address || !buffer || size <= 0)
        return pf::E_INVALIDARG;
    if (!*address) {
        buffer[0] = 0;
        return pf::S_OK;
    }
    CRSS_Feed probe;
    QString user, password;
    const int result = probe.Download(LinkFeedHost(), nullptr, text(address), user, password, FeedTitleMode);
    if (result >= 0) {
        QString title = probe.m_title;
        MakeSafeFileName(title);
        QByteArray bytes = title.toUtf8();
        // Cut at a character's start, never inside one.
        qsizetype cut = qMin<qsizetype>(bytes.size(), size - 1);
        while (cut > 0 && cut < bytes.size() && (uchar(bytes[cut]) & 0xC0) == 0x80)
            --cut;
        std::memset(buffer, 0, size_t(size));
        std::memcpy(buffer, bytes.constData(), size_t(cut));
    }
    return result;
}
