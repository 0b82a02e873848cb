/*
 * Works out what a link points to and keeps that target as an item list, a text, an address and a
 * kind that have to agree. SetFromText and SetFromItemIdList accept input only while the target is
 * empty, sort it by shell attributes or by its placeholder, and end in changed(), which has the
 * manager reindex the link. Later queries mostly trust the list first and fall back to the text,
 * and some settle an undecided kind on the way. Rebase and ReplacePrefix move a filled target,
 * reindex it and then tell its users.
 */
#include "desktop/content/ZR_Link.h"

#include "desktop/content/ContentServices.h"
#include "desktop/content/LinkFolderContents.h"
#include "desktop/content/ZRO_LinkManager.h"
#include "desktop/content/ZR_PathResolver.h"
#include "desktop/helpers/PathHelpers.h"
#include "desktop/objects/ZRO_BaseObject.h"
#include "desktop/pidl/PidlHelpers.h"
#include "platform/com/ComPtr.h"
#include "platform/dnd/ClipboardFormats.h"
#include "platform/dnd/DataHelpers.h"
#include "platform/dnd/DataObject.h"
#include "platform/fs/Probe.h"
#include "platform/serial/Archive.h"

#include <algorithm>

namespace {

constexpr pf::u32 sfgaoFileSystem = 0x40000000;
constexpr pf::u32 sfgaoFolder = 0x20000000;
constexpr pf::u32 shgdnForParsing = 0x8000;
constexpr pf::u32 shgdnNormal = 0;
const char oldBookmarkPrefix[] = "Velunor Link";
const char newBookmarkPrefix[] = "Velunor Bookmark";

// Kinds are compared as whole values, not as a mask, so a combination such as 3 is not a plain
// shell kind.
bool isPlainShellKind(pf::u32 k)
{
    return k == 1 || k == 2 || k == 4 || k == 8 || k == 4096 || k == 8192;
}

// A single bit from 32 to 2048: 64 & 63 is 0 and passes, while 96 & 95 is 64 and fails.
bool isPlaceholderKind(pf::u32 k)
{
    return k >= 32 && k <= 2048 && (k & (k - 1)) == 0;
}

bool isLibraryKind(pf::u32 k)
{
    return k == LinkKind::RssFeed || k == LinkKind::RssContainer || k == LinkKind::NewsQuery;
}

// The shell calls of the link's tree: its Link Manager's.
CContentShell *shellOf(const CZRO_LinkManager *owner)
{
    return contentOf(owner).shell;
}

// An empty path is refused without a probe. If both flags are set, folderOnly wins because it is
// tested first.
bool existsOnDisk(const QString &path, bool folderOnly = false, bool fileOnly = false)
{
    if (path.isEmpty())
        return false;
    const pf::fs::ProbeResult r = pf::fs::probe(path);
    if (folderOnly)
        return r == pf::fs::ProbeResult::Folder;
    if (fileOnly)
        return r == pf::fs::ProbeResult::File;
    return r == pf::fs::ProbeResult::File || r == pf::fs::ProbeResult::Folder;
}

// Of the list's shell attributes, by what it is.
enum class Item { None, ArchiveItem, FsFolder, FsFile, VirtualFolder, VirtualItem };

// Tests run in a fixed order: archive items are recognised before any attributes are asked for.
// None means a null list or one that reports no attributes, so callers need their own fallback.
Item itemOf(const pf::u8 *list)
{
    if (!list)
        return Item::None;
    // The empty list is the desktop, a virtual folder.
    if (pf::shell::isListEnd(list))
        return Item::VirtualFolder;
    if (IsArchiveFolderPidl(list))
        return Item::ArchiveItem;
    const pf::u32 a = GetPidlAttributes(list);
    if (a == 0)
        return Item::None;
    // The file system bit is looked at before the folder bit alone: 0x60000000 is a folder on
    // disk, 0x40000000 a file, and 0x20000000 a virtual folder.
    if (a & sfgaoFileSystem)
        return (a & sfgaoFolder) ? Item::FsFolder : Item::FsFile;
    // An Internet item counts as a virtual folder even without the folder bit.
    if ((a & sfgaoFolder) || shellOf(nullptr)->IsInternetItem(list))
        return Item::VirtualFolder;
    return Item::VirtualItem;
}

// The kind of a placeholder target from its list.
pf::u32 placeholderKindOf(const pf::u8 *list, const QString &text)
{
    switch (itemOf(list)) {
    case Item::ArchiveItem:
        // Inside an archive only a text ending in a slash gets the archive kind; the rest stay
        // unresolved until GetState settles them.
        return text.endsWith(QLatin1Char('/')) ? LinkKind::AliasArchiveItem : LinkKind::AliasUnresolved;
    case Item::FsFolder:
        return LinkKind::AliasFolder;
    case Item::FsFile:
        // The path comes from the list, because the text still holds the placeholder.
        return shellOf(nullptr)->IsArchiveFile(GetPidlPath(list)) ? LinkKind::AliasArchiveFile
                                                                  : LinkKind::AliasFile;
    case Item::VirtualFolder:
        return LinkKind::AliasVirtualFolder;
    case Item::VirtualItem:
        return LinkKind::AliasVirtualItem;
    case Item::None:
        break;
    }
    // A list without attributes still names something, so only a null list makes the target
    // unresolved.
    return list ? LinkKind::AliasVirtualItem : LinkKind::AliasUnresolved;
}

// The kind of a plain target from its list.
pf::u32 plainKindOf(const pf::u8 *list, const QString &path)
{
    switch (itemOf(list)) {
    case Item::ArchiveItem:
        return LinkKind::ArchiveItem;
    case Item::FsFolder:
        return LinkKind::Folder;
    case Item::FsFile:
        // This is the one case that reads path, so it has to be the file's real path here.
        return shellOf(nullptr)->IsArchiveFile(path) ? LinkKind::ArchiveFile : LinkKind::File;
    case Item::VirtualFolder:
        return LinkKind::VirtualFolder;
    case Item::VirtualItem:
        return LinkKind::VirtualItem;
    case Item::None:
        break;
    }
    // Zero means undecided. SetFromText puts VirtualItem in its place, and resolvedKind goes on to
    // its next source.
    return 0;
}

// With no slash, lastIndexOf gives -1 and the cut starts at 0, so the whole text is returned. A
// text that ends in a slash gives an empty name.
QString fileNamePart(const QString &text)
{
    QString t = text;
    if (!GetPathResolver()->IsPlainPath(t))
        t = CZR_PathResolver::GetPlaceholderPrefix(t) + placeholderRest(t);
    return t.mid(t.lastIndexOf(QLatin1Char('/')) + 1);
}

QString hostPart(const QString &address)
{
    QString t = address;
    const int scheme = t.indexOf(QLatin1String("://"));
    if (scheme >= 0)
        t = t.mid(scheme + 3);
    const int slash = t.indexOf(QLatin1Char('/'));
    return slash >= 0 ? t.left(slash) : t;
}

// An empty result stands for failure, which ReadablePath relies on to fall back to the raw text.
QString expanded(const QString &text)
{
    QString out;
    if (GetPathResolver()->ExpandPath(text, &out, CZR_Link::textBufferSize) == pf::S_OK)
        return out;
    return {};
}

// The result code is not looked at; callers test the list for null instead.
IdList parsePlaceholder(const QString &text)
{
    IdList list;
    GetPathResolver()->ParsePath(text, &list);
    return list;
}

QString withoutTrailingSlash(QString path)
{
    NormalizePath(path, true);
    return path;
}

} // namespace

// Only the placeholder prefix is folded to upper case. The rest keeps its case, so two texts that
// differ in the case of a file name have different keys.
QString pathKey(const QString &text)
{
    const QString prefix = CZR_PathResolver::GetPlaceholderPrefix(text);
    if (prefix.isEmpty())
        return text;
    return prefix.toUpper() + placeholderRest(text);
}

QString addressKey(const QString &text)
{
    const int scheme = text.indexOf(QLatin1String("://"));
    const int hostStart = scheme >= 0 ? scheme + 3 : 0;
    int hostEnd = text.indexOf(QLatin1Char('/'), hostStart);
    if (hostEnd < 0)
        hostEnd = int(text.size());
    return text.left(hostEnd).toLower() + text.mid(hostEnd);
}

bool samePathText(const QString &a, const QString &b)
{
    return pathKey(a) == pathKey(b);
}

bool sameAddress(const QString &a, const QString &b)
{
    return addressKey(a) == addressKey(b);
}

// The text decides between the two forms of a kind: Folder with a text starting with '%' becomes
// AliasFolder, and AliasFolder with a plain or empty text becomes Folder. Kinds outside the listed
// pairs pass through unchanged.
pf::u32 pairedLinkKind(pf::u32 kind, const QString &text)
{
    const bool placeholder = !text.isEmpty() && text.startsWith(QLatin1Char('%'));
    switch (kind) {
    case LinkKind::Folder:
    case LinkKind::AliasFolder:
        return placeholder ? LinkKind::AliasFolder : LinkKind::Folder;
    case LinkKind::File:
    case LinkKind::AliasFile:
        return placeholder ? LinkKind::AliasFile : LinkKind::File;
    case LinkKind::ArchiveFile:
    case LinkKind::AliasArchiveFile:
        return placeholder ? LinkKind::AliasArchiveFile : LinkKind::ArchiveFile;
    case LinkKind::ArchiveItem:
    case LinkKind::AliasArchiveItem:
        return placeholder ? LinkKind::AliasArchiveItem : LinkKind::ArchiveItem;
    case LinkKind::AliasUnresolved:
        // A plain text cannot be an unresolved placeholder, so it becomes VirtualItem, which
        // resolvedKind and GetState treat as still open.
        return placeholder ? LinkKind::AliasUnresolved : LinkKind::VirtualItem;
    default:
        return kind;
    }
}

pf::u32 GetLinkTypeFromPidl(const pf::u8 *list)
{
    if (!list)
        return 0;
    QString path;
    if (IsArchiveFolderPidl(list))
        path = shellOf(nullptr)->ArchiveParsingName(list);
    else
        path = GetPidlPath(list);
    return plainKindOf(list, path);
}

// Follows the same steps as SetFromText without storing anything. A non-empty text gets a kind in
// each branch, so zero comes back only for an empty one.
pf::u32 GetLinkTypeFromPath(const QString &text)
{
    if (text.isEmpty())
        return 0;
    QString t = text;
    CZR_PathResolver *resolver = GetPathResolver();
    if (resolver->IsPlainPath(text)) {
        QString contracted;
        // A plain path is first offered to the resolver for a placeholder form; if that fails, the
        // text is used as it came.
        if (resolver->ExpandPath(text, &contracted, 260) == pf::S_OK)
            t = contracted;
    }
    if (resolver->IsPlainPath(t)) {
        IdList list;
        // A text with "://" is not probed on disk. Whatever gives no list here is taken as a web
        // address.
        if (!t.contains(QLatin1String("://")) && existsOnDisk(text))
            list = PidlFromPath(text);
        if (list.isNull())
            return LinkKind::Web;
        const pf::u32 k = plainKindOf(list.data(), text);
        return k ? k : LinkKind::VirtualItem;
    }
    const IdList list = parsePlaceholder(t);
    if (list.isNull())
        return LinkKind::AliasUnresolved;
    // The caller's text is passed, not the contracted one, as its trailing slash decides the kind
    // of an archive item.
    return placeholderKindOf(list.data(), text);
}

// ---- lifetime

CZR_Link::CZR_Link(CZRO_LinkManager *owner)
    : m_owner(owner)
{
    // The link registers before it has a target; the later changed() call lets the manager index
    // the filled values. A link made with a null owner, as in Clone, skips both.
    if (m_owner)
        m_owner->RegisterLink(this);
}

CZR_Link::~CZR_Link()
{
    if (m_owner)
        m_owner->UnregisterLink(this);
}

// Returns 1 when the user was added and 0 for null or a duplicate. Each user is therefore listed
// once, and each login use reported here has one matching report in RemoveUser.
int CZR_Link::AddUser(ILinkUser *user)
{
    if (!user || HasUser(user))
        return 0;
    m_users.push_back(user);
    if (m_owner)
        m_owner->loginUseChanged(m_loginId, true);
    return 1;
}

bool CZR_Link::RemoveUser(ILinkUser *user)
{
    const auto it = std::find(m_users.begin(), m_users.end(), user);
    if (it == m_users.end())
        return false;
    m_users.erase(it);
    if (m_owner)
        m_owner->loginUseChanged(m_loginId, false);
    return true;
}

bool CZR_Link::HasUser(ILinkUser *user) const
{
    return std::find(m_users.begin(), m_users.end(), user) != m_users.end();
}

// Deletes the link once no holds are left and no users are listed, so the caller must not touch it
// after a result of 0 or less. RemoveUser itself deletes nothing. The count is copied first
// because m_holds goes away with the object.
pf::i32 CZR_Link::Release()
{
    const pf::i32 left = --m_holds;
    if (left <= 0 && m_users.empty())
        delete this;
    return left;
}

// The copy has no owner and no users, so it is not registered and reports no login use. It starts
// with the given number of holds, and its confirmed mark and cached properties answer are not
// carried over.
CZR_Link *CZR_Link::Clone(pf::i32 holds) const
{
    auto *copy = new CZR_Link(nullptr);
    copy->m_list = m_list;
    copy->m_text = m_text;
    copy->m_kind = m_kind;
    copy->m_address = m_address;
    copy->m_script = m_script;
    copy->m_frames = m_frames;
    copy->m_loginId = m_loginId;
    copy->m_recording = m_recording;
    copy->m_recordingProtected = m_recordingProtected;
    copy->m_holds = holds;
    return copy;
}

// Call this after the fields have their final values, since Reindex is handed the link as it
// stands. The cached answer of HasPropertiesVerb belonged to the old target.
void CZR_Link::changed()
{
    m_hasProperties = -1;
    if (m_owner)
        m_owner->Reindex(this);
}

// Walks a copy because a callback may add or remove users. HasUser is asked again before each call
// so that a user removed meanwhile is not called, and users added meanwhile wait for the next
// change. The link must stay alive until the loop ends.
void CZR_Link::notifyUsers(int code)
{
    const std::vector<ILinkUser *> users = m_users;
    for (ILinkUser *user : users)
        if (HasUser(user))
            user->OnLinkChanged(this, code);
}

QByteArray CZR_Link::listKey() const
{
    return m_list.isNull() ? QByteArray() : m_list.toByteArray();
}

// The leading letter keeps an address and a path with equal text apart. RSS containers all share
// one key, in line with HasSameValues, which compares no address for them.
QString CZR_Link::valueKey() const
{
    switch (m_kind) {
    case LinkKind::Web:
    case LinkKind::RssFeed:
    case LinkKind::NewsQuery:
        return QStringLiteral("a:") + addressKey(m_address);
    case LinkKind::RssContainer:
        return QStringLiteral("c:");
    default:
        return QStringLiteral("t:") + pathKey(m_text);
    }
}

// ---- the record

void CZR_Link::Serialize(pf::Archive &ar)
{
    if (ar.IsStoring()) {
        ar << recordVersion;
        // A size of zero stands for no list, and the reader then skips the list bytes.
        if (m_list.isNull()) {
            ar << pf::u32(0);
        } else {
            ar << pf::u32(m_list.size());
            ar.Write(m_list.data(), pf::u32(m_list.size()));
        }
        ar << m_text << m_address << m_kind << m_script << m_frames;
        ar << pf::i32(m_recordingProtected ? 1 : 0) << pf::u32(m_recording.size());
        if (!m_recording.isEmpty())
            ar.Write(m_recording.constData(), pf::u32(m_recording.size()));
        ar << m_loginId;
        return;
    }
    pf::u8 version = 0;
    ar >> version;
    // Version 0 carries nothing more; the link stays as it was and is not reindexed.
    if (version == 0)
        return;
    // Version 1 has a base object's record in front. It is read into a throwaway object only to
    // move the archive to the link's own fields.
    if (version == 1) {
        CZRO_BaseObject scratch;
        scratch.Serialize(ar);
    }
    pf::u32 listSize = 0;
    ar >> listSize;
    m_list = {};
    bool badList = false;
    if (listSize > 0) {
        // readBytes refuses a size beyond the bytes left before allocating.
        const QByteArray bytes = ar.readBytes(listSize);
        // The parsed list must use up exactly the stored bytes. A damaged list does not stop the
        // reading, because the archive already stands after it and the remaining fields can still
        // be read.
        size_t used = 0;
        m_list = IdList::parse(bytes.constData(), size_t(bytes.size()), &used);
        if (m_list.isNull() || used != size_t(bytes.size())) {
            m_list = {};
            badList = true;
        }
    }
    ar >> m_text;
    // Each version added fields at the end: address and kind with 2, script with 3, frames and
    // recording with 4, login id with 5. An older record leaves the later fields at the values
    // they had.
    if (version >= 2)
        ar >> m_address >> m_kind;
    if (version >= 3)
        ar >> m_script;
    if (version >= 4) {
        pf::i32 protectedFlag = 0;
        pf::u32 recordingSize = 0;
        ar >> m_frames >> protectedFlag >> recordingSize;
        m_recording = recordingSize ? ar.readBytes(recordingSize) : QByteArray();
        m_recordingProtected = protectedFlag != 0;
    }
    if (version >= 5)
        ar >> m_loginId;
    // sizeof also counts the closing zero: the old prefix has 12 characters and a sizeof of 13, so
    // mid(12) keeps what follows it.
    if (version >= 2 && m_text.startsWith(QLatin1String(oldBookmarkPrefix)))
        m_text = QLatin1String(newBookmarkPrefix) + m_text.mid(int(sizeof oldBookmarkPrefix) - 1);
    // A stored list may be out of date, so GetState may refresh it once.
    m_listConfirmed = false;
    // Runs after the text is final, since a stored kind that disagrees with the text gives way to
    // it.
    m_kind = pairedLinkKind(m_kind, m_text);
    // A damaged list is made again from the text it was stored with.
    if (badList && GetPathResolver()->IsPlainPath(m_text) && existsOnDisk(m_text))
        m_list = shellOf(m_owner)->PidlFromArchivePath(m_text);
    changed();
}

// ---- filling

bool CZR_Link::SetFromItemIdList(const pf::u8 *list, pf::u32 kind, const QString &text)
{
    m_hasProperties = -1;
    if (!isEmptyTarget() || !list)
        return false;
    QString path;
    // The empty desktop list has no path to look for, and a text from the caller makes the search
    // needless.
    if (pf::shell::listCount(list) >= 1 && text.isEmpty()) {
        if (IsArchiveFolderPidl(list))
            path = shellOf(m_owner)->ArchiveParsingName(list);
        else if (kind & (LinkKind::File | LinkKind::ArchiveFile))
            path = GetPidlName(list, shgdnForParsing);
        else if (kind == 0)
            path = GetPidlPath(list);
        if (!path.isEmpty()) {
            // An FTP path is handed on as a text, so SetFromText and not the given kind decides
            // what it is.
            if (path.startsWith(QLatin1String("ftp://")))
                return SetFromText(path, QString(), QString(), CGuid());
            QString contracted;
            // A path with a placeholder form is stored as that text instead of the list, so the
            // target follows the alias when it moves.
            if (GetPathResolver()->ExpandPath(path, &contracted, textBufferSize) == pf::S_OK)
                return SetFromText(contracted, QString(), QString(), CGuid());
        }
    }
    m_list = IdList::copyOf(list);
    if (m_list.isNull())
        return false;
    // A kind from the caller is taken as given; only zero is worked out from the list.
    m_kind = kind ? kind : plainKindOf(list, path);
    m_text = text;
    if (m_text.isEmpty())
        m_text = GetPidlAddressName(list);
    // Last resort, so that a link filled from a list has a text to show.
    if (m_text.isEmpty())
        m_text = QStringLiteral("<No Name or Path>");
    changed();
    return true;
}

// Ends in one of three forms: a list with its text for something found on disk, an address for
// other plain text, or a placeholder text without a list. Script, frames and login id are stored
// only with an address and are dropped in the other two.
bool CZR_Link::SetFromText(
    const QString &text, const QString &script, const QString &frames, const CGuid &loginId)
{
    m_hasProperties = -1;
    if (!isEmptyTarget() || text.isEmpty())
        return false;
    CZR_PathResolver *resolver = GetPathResolver();
    m_text = text;
    if (resolver->IsPlainPath(text)) {
        QString contracted;
        // From here m_text may be the placeholder form, while text stays the real path for the
        // disk checks below.
        if (resolver->ExpandPath(text, &contracted, 260) == pf::S_OK)
            m_text = contracted;
    }
    if (resolver->IsPlainPath(m_text)) {
        IdList list;
        if (!text.contains(QLatin1String("://")) && existsOnDisk(text))
            list = PidlFromPath(text);
        if (!list.isNull()) {
            const pf::u32 k = plainKindOf(list.data(), text);
            m_kind = k ? k : LinkKind::VirtualItem;
            m_list = list;
        } else {
            m_kind = LinkKind::Web;
            m_address = text;
            // A web link keeps its target in m_address alone; valueKey and HasSameValues read it
            // from there.
            m_text.clear();
            m_script = script;
            m_frames = frames;
            m_loginId = loginId;
        }
    } else {
        // The list serves only to find the kind and is not kept. GetItemIdList parses the text
        // anew each time, so it follows the alias's present value.
        const IdList list = parsePlaceholder(m_text);
        m_kind = list.isNull() ? LinkKind::AliasUnresolved : placeholderKindOf(list.data(), text);
    }
    changed();
    return true;
}

// Stores the caller's kind unchecked, and a list only if the plain path exists. An empty text is
// stored too, but the result is then false.
bool CZR_Link::SetFromPath(const QString &text, pf::u32 kind)
{
    if (!isEmptyTarget())
        return false;
    m_text = text;
    m_kind = kind;
    if (GetPathResolver()->IsPlainPath(text) && existsOnDisk(text))
        m_list = PidlFromPath(text);
    changed();
    return !text.isEmpty();
}

// The name goes into m_address, where GetDisplayName and HasSameRecording look for it. Empty bytes
// are refused, as is a link that already has a kind or an address.
bool CZR_Link::SetRecording(const QString &name, const QByteArray &bytes, bool protectedData)
{
    if (m_kind || !isEmptyTarget() || !m_address.isEmpty() || name.isEmpty() || bytes.isEmpty())
        return false;
    m_recording = bytes;
    m_address = name;
    m_kind = LinkKind::Recording;
    m_recordingProtected = protectedData;
    changed();
    return true;
}

bool CZR_Link::SetRecordingData(const QByteArray &bytes, bool protectedData)
{
    if (bytes.isEmpty())
        return false;
    // No changed() is needed, since neither listKey nor valueKey depends on the recording's bytes.
    m_recording = bytes;
    m_recordingProtected = protectedData;
    return true;
}

// ---- comparison

bool CZR_Link::HasSameValues(const QString &text, const QString &script, const QString &frames, pf::u32 kind,
    const CGuid &loginId) const
{
    // A kind of zero matches a link of any kind.
    if (kind && kind != m_kind)
        return false;
    switch (m_kind) {
    case LinkKind::Web:
    case LinkKind::RssFeed:
    case LinkKind::NewsQuery:
        // A null script or frames argument asks for a link without one; it is not a wildcard. The
        // login id must match as well, so one address under two logins counts as two targets.
        return sameAddress(m_address, text) && (script.isNull() ? m_script.isEmpty() : m_script == script)
            && (frames.isNull() ? m_frames.isEmpty() : m_frames == frames) && m_loginId == loginId;
    case LinkKind::RssContainer:
        return text.isEmpty();
    // Text cannot identify these two. HasItemIdList compares the list, and HasSameRecording the
    // recording.
    case LinkKind::VirtualItem:
    case LinkKind::Recording:
        return false;
    default:
        if (isPlainShellKind(m_kind) || isPlaceholderKind(m_kind))
            return samePathText(m_text, text);
        return false;
    }
}

bool CZR_Link::HasItemIdList(const pf::u8 *list) const
{
    // A different number of items settles the answer before the lists themselves are compared.
    return list && !m_list.isNull() && pf::shell::listCount(list) == m_list.count()
        && pf::shell::listsEqual(list, m_list.data());
}

bool CZR_Link::HasSameRecording(const QString &name, const QByteArray &bytes, bool protectedData) const
{
    // The name is compared without regard to case, the bytes exactly and last.
    return m_kind == LinkKind::Recording && QString::compare(m_address, name, Qt::CaseInsensitive) == 0
        && m_recordingProtected == protectedData && m_recording == bytes;
}

bool CZR_Link::Equals(const CZR_Link &other) const
{
    // Two missing lists are equal, while one missing list makes the links differ. Recording bytes
    // take no part here.
    const bool sameList = (m_list.isNull() && other.m_list.isNull())
        || (!m_list.isNull() && !other.m_list.isNull() && m_list == other.m_list);
    return sameList && m_kind == other.m_kind && samePathText(m_text, other.m_text)
        && sameAddress(m_address, other.m_address) && m_script == other.m_script && m_frames == other.m_frames
        && m_loginId == other.m_loginId;
}

// ---- texts

QString CZR_Link::GetDisplayName() const
{
    QString name;
    if (isPlainShellKind(m_kind)) {
        name = m_text.isEmpty() ? GetPidlName(m_list.data(), shgdnNormal) : fileNamePart(m_text);
        // A root item's parsing text ("::{...}", My Documents) has no file
        // name in it: its list names it.
        if (name.startsWith(QLatin1String("::{")) && !m_list.isNull())
            name = GetPidlName(m_list.data(), shgdnNormal);
    } else if (m_kind == LinkKind::Web || m_kind == LinkKind::Recording || m_kind == LinkKind::RssFeed
        || m_kind == LinkKind::NewsQuery) {
        const QString t = m_address.isEmpty() ? m_text : m_address;
        if (!t.isEmpty()) {
            name = contentOf(m_owner).linkLibrary->GetAddressTitle(t);
            if (name.isEmpty())
                name = hostPart(t);
        }
    } else if (isPlaceholderKind(m_kind)) {
        // A placeholder that resolves shows the shell's name for the item; otherwise the last part
        // of its text has to do.
        const IdList list = parsePlaceholder(m_text);
        name = list.isNull() ? fileNamePart(m_text) : GetPidlName(list.data(), shgdnNormal);
    } else if (m_kind == LinkKind::RssContainer) {
        name = QStringLiteral("RSS Container");
    }
    return name.left(textBufferSize - 1);
}

// The size leaves one character spare: 260 gives at most 259. Sizes below 10 give an empty text,
// and quote affects only a name taken from the list.
QString CZR_Link::GetPath(int size, bool resolve, bool quote) const
{
    if (size < 10)
        return {};
    // A placeholder that does not resolve falls through and returns its raw text.
    if (resolve && isPlaceholderKind(m_kind)) {
        const IdList list = parsePlaceholder(m_text);
        if (!list.isNull())
            return GetPidlAddressName(list.data()).left(size - 1);
    }
    if (m_text.isEmpty()) {
        if (m_list.isNull())
            return {};
        QString name = GetPidlAddressName(m_list.data());
        if (quote)
            name = QLatin1Char('"') + name + QLatin1Char('"');
        return name.left(size - 1);
    }
    return m_text.left(size - 1);
}

QString CZR_Link::GetAddressOrPath() const
{
    if (!m_address.isEmpty())
        return m_address;
    if (!m_text.isEmpty())
        return m_text;
    if (!m_list.isNull())
        return GetPidlName(m_list.data(), shgdnForParsing).left(textBufferSize - 1);
    return {};
}

QString CZR_Link::ReadablePath(const QString &text)
{
    CZR_PathResolver *resolver = GetPathResolver();
    if (text.isEmpty() || !resolver || resolver->IsPlainPath(text))
        return text;
    const QString real = expanded(text);
    // Showing the placeholder itself is better than showing nothing when it cannot be expanded.
    return real.isEmpty() ? text : real;
}

QString CZR_Link::GetLibraryAddress() const
{
    if (!isLibraryKind(m_kind))
        return {};
    // A container returns its address even when that is empty; the other library kinds fall back
    // to the text.
    if (!m_address.isEmpty() || m_kind == LinkKind::RssContainer)
        return m_address;
    return m_text;
}

pf::u32 CZR_Link::resolvedKind()
{
    // VirtualItem also stands in for an undecided kind, so it is looked at again like zero. A
    // non-empty text gives some kind, which means the address is asked only when the text is
    // empty.
    if (m_kind != 0 && m_kind != LinkKind::VirtualItem)
        return m_kind;
    pf::u32 k = GetLinkTypeFromPidl(m_list.data());
    if (!k)
        k = GetLinkTypeFromPath(m_text);
    if (!k)
        k = GetLinkTypeFromPath(m_address);
    if (k)
        m_kind = k;
    return m_kind;
}

// ---- shell side

IdList CZR_Link::GetItemIdList(bool noPlaceholders, bool refresh)
{
    if (!m_list.isNull()) {
        // A refresh takes the name from the list and, for a folder on disk, builds a new list from
        // that name. If the shell gives no name, the old list is returned as it is.
        if (refresh) {
            bool ok = false;
            const QString name = GetPidlName(m_list.data(), 0xC000, &ok);
            if (ok && !name.isEmpty()) {
                m_text = name;
                if (existsOnDisk(name, true)) {
                    IdList fresh = PidlFromPath(name);
                    if (fresh.isNull())
                        return {};
                    m_list = fresh;
                }
                changed();
            }
        }
        return m_list;
    }
    // The parsed list is returned but not stored, so m_list stays null and later calls follow the
    // alias again.
    if (isPlaceholderKind(m_kind))
        return noPlaceholders ? IdList() : parsePlaceholder(m_text);
    if (isLibraryKind(m_kind))
        return {};
    // The list built from the text is handed out without being kept.
    return shellOf(m_owner)->PidlFromArchivePath(m_text);
}

// Returns 1 for an available target and 0 otherwise. It is more than a query: it can fill in a
// missing list or text, refresh a list and narrow an open kind.
int CZR_Link::GetState(QWidget *window)
{
    CContentShell *sh = shellOf(m_owner);
    if (isPlaceholderKind(m_kind)) {
        const IdList temp = parsePlaceholder(m_text);
        switch (m_kind) {
        case LinkKind::AliasVirtualFolder:
        case LinkKind::AliasFolder:
        case LinkKind::AliasArchiveItem:
            return !temp.isNull() && sh->IsItemAvailable(window, temp.data());
        case LinkKind::AliasFile:
        case LinkKind::AliasArchiveFile:
            // Files are checked on disk, so a folder under the same name gives 0.
            return !temp.isNull() && existsOnDisk(GetPidlPath(temp.data()), false, true);
        // These are the unresolved and virtual item kinds. Once the item is available its
        // attributes tell what it is, and the next call takes the matching case above.
        default: { // 256, 512
            if (temp.isNull() || !sh->IsItemAvailable(window, temp.data()))
                return 0;
            const Item item = itemOf(temp.data());
            if (item == Item::FsFile && sh->IsArchiveFile(expanded(m_text)))
                m_kind = LinkKind::AliasArchiveFile;
            else if (item == Item::ArchiveItem)
                m_kind = LinkKind::AliasArchiveItem;
            else if (item == Item::FsFolder)
                m_kind = LinkKind::AliasFolder;
            else if (item == Item::FsFile)
                m_kind = LinkKind::AliasFile;
            else if (item == Item::VirtualFolder)
                m_kind = LinkKind::AliasVirtualFolder;
            else
                m_kind = LinkKind::AliasVirtualItem;
            return 1;
        }
        }
    }
    switch (m_kind) {
    case LinkKind::VirtualFolder:
    case LinkKind::Folder:
    case LinkKind::ArchiveItem:
        // Two rounds, because a link without a list spends the first on building one from the
        // text; the second then tests it. With a list the first round already returns.
        for (int attempt = 0; attempt < 2; ++attempt) {
            if (!m_list.isNull()) {
                // The window is passed only for a confirmed list or after the refresh below.
                // RefreshItemIdList confirms the list, so a target that stays away is not
                // refreshed on each call.
                bool ok = sh->IsItemAvailable(m_listConfirmed ? window : nullptr, m_list.data());
                if (!ok && !m_listConfirmed) {
                    RefreshItemIdList();
                    ok = sh->IsItemAvailable(window, m_list.data());
                }
                return ok;
            }
            if (m_text.isEmpty())
                return 0;
            m_list = PidlFromPath(m_text);
            if (m_list.isNull())
                return 0;
            changed();
        }
        return 0;
    case LinkKind::VirtualItem: {
        if (m_list.isNull())
            return 0;
        bool ok = sh->IsItemAvailable(window, m_list.data());
        if (!ok && !m_listConfirmed) {
            RefreshItemIdList();
            ok = sh->IsItemAvailable(window, m_list.data());
        }
        // The kind stays open while the item is away, since its attributes can be judged only when
        // it is reachable.
        if (!ok)
            return 0;
        const Item item = itemOf(m_list.data());
        if (item == Item::ArchiveItem) {
            m_kind = LinkKind::ArchiveItem;
        } else if (item == Item::FsFolder || item == Item::FsFile) {
            // The archive test below reads m_text, so the text has to be filled first.
            if (m_text.isEmpty())
                m_text = GetPidlName(m_list.data(), shgdnForParsing);
            m_kind = sh->IsArchiveFile(m_text) ? LinkKind::ArchiveFile
                : item == Item::FsFolder       ? LinkKind::Folder
                                               : LinkKind::File;
        } else {
            m_kind = item == Item::VirtualFolder ? LinkKind::VirtualFolder : LinkKind::VirtualItem;
        }
        changed();
        return 1;
    }
    case LinkKind::File:
    case LinkKind::ArchiveFile:
        // A link that has only a list gets its path here, as the disk check needs a text.
        if (m_text.isEmpty() && !m_list.isNull()) {
            m_text = GetPidlName(m_list.data(), shgdnForParsing);
            changed();
        }
        return existsOnDisk(m_text, false, true);
    case LinkKind::Web:
    // These report as available without any check of the address.
    case LinkKind::Recording:
    case LinkKind::RssFeed:
    case LinkKind::RssContainer:
    case LinkKind::NewsQuery:
        return 1;
    default:
        return 0;
    }
}

// Compares lists where it can and texts only as a fallback. An own list is used first, a
// placeholder is expanded to its real path, and a plain text is turned into a list before its
// characters are compared.
bool CZR_Link::IsUnder(const pf::u8 *folder) const
{
    if (!folder)
        return false;
    if (!m_list.isNull())
        return shellOf(m_owner)->IsPidlUnder(folder, m_list.data());
    const QString f = withoutTrailingSlash(GetPidlName(folder, shgdnForParsing));
    if (f.isEmpty())
        return false;
    if (isPlaceholderKind(m_kind))
        return IsPathUnder(f, expanded(m_text));
    const IdList list = GetPathResolver()->IsPlainPath(m_text) && !m_text.isEmpty()
        ? shellOf(m_owner)->PidlFromArchivePath(m_text)
        : IdList();
    if (!list.isNull())
        return shellOf(m_owner)->IsPidlUnder(folder, list.data());
    return IsPathUnder(f, m_text);
}

bool CZR_Link::IsLinkLibraryTarget() const
{
    return !m_list.isNull() && shellOf(m_owner)->IsUnderLinkLibrary(m_list.data());
}

bool CZR_Link::IsArchiveTarget() const
{
    return !m_list.isNull() && IsArchiveFolderPidl(m_list.data());
}

// ---- moving targets

int CZR_Link::QueryFolderValue() const
{
    // Without a list the answer is 0, the same as a folder kind of 0.
    if (m_list.isNull())
        return 0;
    return shellOf(m_owner)->LinkFolderKind(m_list.data());
}

bool CZR_Link::IsFeedContainerTarget() const
{
    if (m_kind == LinkKind::RssContainer)
        return true;
    // Only the low 16 bits are compared: 0x3000B & 0xFFFF is 11 and matches.
    return m_kind == LinkKind::VirtualFolder && IsLinkLibraryTarget() && (QueryFolderValue() & 0xFFFF) == 11;
}

namespace {

bool linkFolderRecordOf(const IdList &list, LinkFolderRecord *record)
{
    if (list.isNull())
        return false;
    // The pointer object keeps the reference, so it is given back on each way out of this
    // function.
    auto object = pf::ComPtr<pf::dnd::IDataObject>::adopt(GetPidlDataObject(list.data()));
    if (!object)
        return false;
    QByteArray block;
    const pf::u32 format = pf::dnd::registerFormat(QStringLiteral("VrLink:FolderContents"));
    return pf::dnd::GetDataObjectData(object.get(), format, &block) && parseLinkFolderContents(block, record);
}

} // namespace

// Keeps only the first item of the block. The order of the texts matters, as GetLinkLibraryTexts
// picks entries 2 to 4 by index. The record is emptied first, so a failed read leaves no old
// values in it.
bool parseLinkFolderContents(const QByteArray &block, LinkFolderRecord *record)
{
    *record = {};
    QList<LinkFolderItem> items;
    if (!readLinkFolderContents(block, &items))
        return false;
    // first() needs a filled list, so a true result from the reader has to mean at least one item.
    const LinkFolderItem &first = items.first();
    record->kind = first.kind;
    record->texts[0] = first.name;
    record->texts[1] = first.comment;
    record->texts[2] = first.location;
    record->texts[3] = first.script;
    record->texts[4] = first.sixth;
    return true;
}

bool CZR_Link::GetLinkLibraryNameAndComment(QString *name, QString *comment) const
{
    // Cleared before anything can fail, so the caller does not see old texts after a false result.
    name->clear();
    comment->clear();
    LinkFolderRecord r;
    if (!linkFolderRecordOf(m_list, &r))
        return false;
    *name = r.texts[0];
    *comment = r.texts[1];
    // The result depends on the name alone; the comment may be filled even when this is false.
    return !name->isEmpty();
}

bool CZR_Link::GetLinkLibraryTexts(QString *first, QString *second, QString *third) const
{
    first->clear();
    second->clear();
    third->clear();
    LinkFolderRecord r;
    if (!linkFolderRecordOf(m_list, &r))
        return false;
    // Kind 4 fills all three texts and kind 10 only the first. Other kinds leave them empty and
    // the result false.
    if (r.kind == 4) {
        *first = r.texts[2];
        *second = r.texts[3];
        *third = r.texts[4];
    } else if (r.kind == 10) {
        *first = r.texts[2];
    }
    return !first->isEmpty();
}

namespace {

// Web, library and recording targets are in neither group, so ShowContextMenu and ShowProperties
// do nothing for them.
bool hasShellMenuKind(pf::u32 k)
{
    return isPlainShellKind(k) || isPlaceholderKind(k);
}

} // namespace

bool CZR_Link::HasContextMenu()
{
    const IdList list = GetItemIdList(false, false);
    return shellOf(m_owner)->HasContextMenu(list.data());
}

bool CZR_Link::HasPropertiesVerb()
{
    // -1 means not asked yet. The answer is kept until changed() or a filling method resets it,
    // which saves asking the shell for the verb again.
    if (m_hasProperties < 0) {
        const IdList list = GetItemIdList(false, false);
        m_hasProperties = shellOf(m_owner)->HasVerb(list.data(), QByteArrayLiteral("properties")) ? 1 : 0;
    }
    return m_hasProperties == 1;
}

int CZR_Link::ShowContextMenu(QWidget *window, int x, int y)
{
    // resolvedKind first settles an open kind, so a link stored without one can still get its
    // menu. The result is 0 whether or not a menu was shown.
    if (hasShellMenuKind(resolvedKind())) {
        const IdList list = GetItemIdList(false, false);
        shellOf(m_owner)->TrackItemContextMenu(window, list.data(), x, y);
    }
    return 0;
}

int CZR_Link::ShowProperties(QWidget *window)
{
    if (!hasShellMenuKind(resolvedKind()))
        return 0;
    const IdList list = GetItemIdList(false, false);
    return shellOf(m_owner)->InvokeVerb(window, list.data(), QByteArrayLiteral("properties")) ? 1 : 0;
}

bool CZR_Link::Rebase(const pf::u8 *oldFolder, const pf::u8 *newFolder)
{
    // A link outside the old folder is left alone, so the caller can offer a move to any link.
    if (!newFolder || !IsUnder(oldFolder))
        return false;
    bool result = false;
    if (!m_list.isNull()) {
        IdList moved = PidlReplaceHead(m_list.data(), newFolder);
        if (!moved.isNull()) {
            m_list = moved;
            // The text is made again from the moved list so that both name the same place.
            m_text = GetPidlAddressName(m_list.data());
            result = true;
        }
    } else {
        const QString o = withoutTrailingSlash(GetPidlName(oldFolder, shgdnForParsing));
        const QString n = withoutTrailingSlash(GetPidlName(newFolder, shgdnForParsing));
        if (o.isEmpty() || n.isEmpty())
            return false;
        QString text;
        if (isPlaceholderKind(m_kind)) {
            // With o "/d/old", n "/d/new" and f "/d", an e of "/d/old/x" gives s "/d/new/x", and
            // the text becomes p + "/new/x".
            const QString e = expanded(m_text);
            const QString p = CZR_PathResolver::GetPlaceholderPrefix(m_text);
            const QString f = withoutTrailingSlash(GetPathResolver()->ResolvePlaceholder(p));
            // The new folder must stay below the placeholder's folder, or the
            // placeholder form would name another place.
            if (p.isEmpty() || f.isEmpty() || f.size() >= o.size() || !IsPathUnder(f, o)
                || !IsPathUnder(f, n))
                return false;
            QString s = n;
            // If e is no longer than o, the link is the moved folder itself and nothing is
            // appended.
            if (e.size() > o.size())
                s += e.mid(o.size());
            // When the placeholder stands for "/", cutting its one character would also take the
            // slash that separates p from the rest.
            text = p + s.mid(f == QLatin1String("/") ? 0 : f.size());
        } else {
            // With o "/d/old" and n "/d/new", "/d/old/x" keeps its "/x" and becomes "/d/new/x".
            text = n + m_text.mid(o.size());
        }
        result = text != m_text;
        m_text = text;
    }
    if (result) {
        // Reindexing comes first, so users who look the link up from their callback find it under
        // its new values.
        changed();
        notifyUsers(1);
    }
    return result;
}

void CZR_Link::RefreshItemIdList()
{
    if (m_list.isNull())
        return;
    // Only a folder or file whose text still fits the disk gets a new list; other targets keep the
    // one they have.
    if ((m_kind == LinkKind::Folder && existsOnDisk(m_text, true))
        || (m_kind == LinkKind::File && existsOnDisk(m_text, false, true))) {
        IdList fresh = PidlFromPath(m_text);
        if (!fresh.isNull()) {
            m_list = fresh;
            changed();
        }
    }
    // Set even when nothing was rebuilt, which limits GetState to one refresh for a list.
    m_listConfirmed = true;
}

bool CZR_Link::ReplacePrefix(const QString &oldPrefix, const QString &newPrefix)
{
    const QString d = GetDisplayPath(false, false);
    if (d.isEmpty() || oldPrefix.isEmpty())
        return false;
    // Both sides are compared as keys, so the case of a placeholder name does not matter.
    const QString oldKey = withoutTrailingSlash(pathKey(oldPrefix));
    if (!IsPathUnder(oldKey, pathKey(d)))
        return false;
    // The rest is cut from the key, not from d, so that the position matches the length of oldKey.
    const QString rest = pathKey(d).mid(oldKey.size());
    // An empty rest means the link was the prefix itself, and the new prefix is used exactly as
    // given.
    const QString text = rest.isEmpty() ? newPrefix : CombinePath(withoutTrailingSlash(newPrefix), rest);
    // The old list has to go before the new text is used, since GetItemIdList prefers a list and
    // would still lead to the old place.
    m_list = {};
    m_text = text;
    m_address.clear();
    m_script.clear();
    m_frames.clear();
    if (!GetPathResolver()->IsPlainPath(text))
        m_list = parsePlaceholder(text);
    else if (existsOnDisk(text))
        m_list = PidlFromPath(text);
    // Needs the new text: a Folder moved to a text starting with '%' becomes AliasFolder, and the
    // reverse.
    m_kind = pairedLinkKind(m_kind, text);
    changed();
    notifyUsers(3);
    return true;
}
