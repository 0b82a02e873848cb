/*
 * Turns a selection of folder children or headlines into byte blocks for the clipboard and for
 * drags, and parses blocks that come back. The format id passed to GetData picks the function that
 * renders the object's own copies of the items into the medium. A paste report reaches SetData
 * later, and its indexes are positions in those copies, so their order and number stay fixed after
 * construction. The source folder or feed is then changed through the node the object holds. Block
 * writers reserve their head words first and fill in sizes and offsets once these are known.
 */
#include "links/core/LinkDataObjects.h"

#include "links/core/LinkItemId.h"
#include "links/core/LinkLibrary.h"
#include "links/core/LinkPidl.h"
#include "links/core/LinkUtilities.h"
#include "links/core/LinksLogging.h"
#include "links/core/NodeTypes.h"
#include "links/core/SF_Node.h"
#include "links/feeds/RSS_Feed.h"
#include "platform/dnd/ClipboardFormats.h"
#include "platform/dnd/ForeignData.h"

#include "desktop/file/XmlDocument.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>

using pf::shell::IdList;
using namespace pf::dnd;

namespace {

constexpr pf::HResult DV_E_CLIPFORMAT = pf::hr(0x8004006A);

const LinkFormats &formats()
{
    return linkLibrary().formats;
}

// The four bytes at this offset must already exist, because nothing here grows the array.
void putU32(QByteArray &out, qsizetype at, pf::u32 value)
{
    qToLittleEndian<pf::u32>(value, out.data() + at);
}

void appendU32(QByteArray &out, pf::u32 value)
{
    const qsizetype at = out.size();
    out.resize(at + 4);
    putU32(out, at, value);
}

// Checks no bounds itself; the two block readers test the size before they call it.
pf::u32 readU32(const QByteArray &block, qsizetype at)
{
    return qFromLittleEndian<pf::u32>(block.constData() + at);
}

// Requests are rendered only for the content, global memory, index -1 (0
// for "FileContents") and no target device.
bool fits(const FormatEtc &f, pf::i32 lindex)
{
    return !f.ptd && (f.aspect & DVASPECT_CONTENT) && f.lindex == lindex && (f.tymed & TYMED_HGLOBAL);
}

QByteArray zeroEnded(const QString &text)
{
    return text.toUtf8() + '\0';
}

// The node part of a child's own item, or null.
const pf::u8 *nodeOf(const IdList &item, std::size_t *available)
{
    // The count leaves out the item's two-byte size word, so it can be passed with the returned
    // pointer straight to the GetNode functions.
    const pf::u8 *node = GetItemNode(item.data());
    *available = node ? pf::shell::itemSize(item.data()) - 2 : 0;
    return node;
}

// Types a folder block carries a record of.
bool travels(pf::u16 type)
{
    // GetNodeType answers 0xFFFF for a node it can't validate, and the upper limit turns that down
    // as well.
    return type < 11 && type != links::nodeReadAsLink && type != links::nodeForeignItem
        && type != links::nodeRoot;
}

} // namespace

// Layout in 32-bit little-endian words: index count, effect, the constant 1, then the indexes.
// Effect 2 with indexes 0 and 3 gives the words 2, 2, 1, 0, 3, which is 20 bytes.
QByteArray MakePasteReport(pf::u32 effect, const std::vector<pf::u32> &indexes)
{
    QByteArray out;
    appendU32(out, pf::u32(indexes.size()));
    appendU32(out, effect);
    appendU32(out, 1);
    for (const pf::u32 i : indexes)
        appendU32(out, i);
    return out;
}

bool ReadPasteReport(const QByteArray &block, PasteReport *report)
{
    if (block.size() < 12)
        return false;
    // The count is compared with the words that really follow, by dividing the size rather than
    // multiplying the count, which could overflow. A 20-byte block allows (20 - 12) / 4 = 2
    // indexes. On failure the caller's report is left unchanged.
    const pf::u32 count = readU32(block, 0);
    if (count > pf::u32((block.size() - 12) / 4))
        return false;
    report->effect = readU32(block, 4);
    report->indexes.clear();
    for (pf::u32 i = 0; i < count; ++i)
        report->indexes.push_back(readU32(block, 12 + qsizetype(i) * 4));
    return true;
}

bool ReadFolderFormatBlock(const QByteArray &block, FolderFormatBlock *out)
{
    *out = {};
    if (block.size() < 12)
        return false;
    // The order of the tests below matters: total is known to be at least 12 before 12 is
    // subtracted from it, so the unsigned difference can't wrap. The path length counts the
    // terminating zero, hence it can't be 0.
    const pf::u32 total = readU32(block, 0);
    const pf::u32 count = readU32(block, 4);
    const pf::u32 pathLength = readU32(block, 8);
    // Never more than the medium holds.
    if (total < 12 || total > pf::u32(block.size()) || count > kMaxFolderRecords || pathLength == 0
        || pathLength > total - 12)
        return false;
    // The last path byte must be zero so that strlen stops inside the block. An earlier zero
    // shortens the path text, but the records still start after the full announced length.
    const char *path = block.constData() + 12;
    if (path[pathLength - 1] != '\0')
        return false;
    // Records are gathered in a local value and moved out at the end, so a bad record halfway
    // leaves the caller with an empty result instead of a partial one.
    FolderFormatBlock read;
    read.sourcePath = QString::fromUtf8(path, qsizetype(std::strlen(path)));
    // With total 222, count 2 and a path length of 2, the records start at 14. Two records of 104
    // bytes move the position to 118 and then to 222.
    std::size_t at = 12 + std::size_t(pathLength);
    for (pf::u32 i = 0; i < count; ++i) {
        // Measured against the announced total, not the block's size, since the medium may be
        // larger than what was written. The position never passes total because each length is
        // held to what is left, so this can't wrap.
        const std::size_t left = total - at;
        const auto *node = reinterpret_cast<const pf::u8 *>(block.constData()) + at;
        if (left < std::size_t(kMinFolderRecord) || !GetValidNode(node, left))
            return false;
        // The record's own length field sets the step to the next record, so it is checked at both
        // ends: a length of 0 would not advance, and one beyond the rest would read outside the
        // block.
        const pf::u32 length = GetNodeLength(node, left);
        if (length < pf::u32(kMinFolderRecord) || length > left)
            return false;
        read.records.emplace_back(reinterpret_cast<const char *>(node), qsizetype(length));
        at += length;
    }
    *out = std::move(read);
    return true;
}

QByteArray MakeFolderFormatBlock(CSF_Node *folder, const std::vector<IdList> &items)
{
    if (!folder)
        return {};
    // Room for the three head words, which stay zero until the path and the records have been
    // added.
    QByteArray out(12, '\0');
    out += zeroEnded(folder->GetFullPath());
    const pf::u32 pathLength = pf::u32(out.size() - 12);
    pf::u32 count = 0;
    // Items that are not link items, or whose type doesn't travel, are left out without an error.
    // If none remains, the result is still a valid block with a count of 0 and the path.
    for (const IdList &item : items) {
        std::size_t available = 0;
        const pf::u8 *node = nodeOf(item, &available);
        if (!node || !IsLinkItemId(item.data()) || !travels(GetNodeType(node, available)))
            continue;
        // The node states its own length, which may be more than the item holds; copying by it
        // unchecked would read past the item.
        const pf::u32 length = GetNodeLength(node, available);
        if (length == 0 || length > available)
            continue;
        out.append(reinterpret_cast<const char *>(node), qsizetype(length));
        ++count;
    }
    putU32(out, 0, pf::u32(out.size()));
    putU32(out, 4, count);
    putU32(out, 8, pathLength);
    return out;
}

// Layout: the item count, then n + 1 offsets from the start of the block, the first for the folder
// and the others for the items, then the id lists themselves. For two items the head is (2 + 2) *
// 4 = 16 bytes, so the folder's list starts at 16.
QByteArray MakeShellIdListArray(const IdList &folder, const std::vector<IdList> &items)
{
    if (folder.isNull())
        return {};
    const pf::u32 n = pf::u32(items.size());
    QByteArray out;
    for (pf::u32 i = 0; i < n + 2; ++i)
        appendU32(out, 0);
    putU32(out, 0, n);
    // Each offset is taken from the current size just before its list is appended; swapping the
    // two steps would make it point behind the list.
    putU32(out, 4, pf::u32(out.size()));
    out.append(reinterpret_cast<const char *>(folder.data()), qsizetype(folder.size()));
    for (pf::u32 i = 0; i < n; ++i) {
        putU32(out, 8 + qsizetype(i) * 4, pf::u32(out.size()));
        const IdList one = IdList::copyFirst(items[i].data(), 1);
        out.append(reinterpret_cast<const char *>(one.data()), qsizetype(one.size()));
    }
    return out;
}

// Layout: the item count, one offset per item from the start of the block, then the records.
// Offsets inside a record count from that record's own start instead.
QByteArray MakeFolderContentsBlock(CSF_Node *folder, const std::vector<IdList> &items)
{
    if (!folder)
        return {};
    const pf::u32 n = pf::u32(items.size());
    QByteArray out;
    appendU32(out, n);
    for (pf::u32 i = 0; i < n; ++i)
        appendU32(out, 0);
    bool any = false;
    for (pf::u32 i = 0; i < n; ++i) {
        const pf::u8 *item = items[i].data();
        // The child is looked up by name in the live folder. Name and comment are written from the
        // copied item, while location, script and data come from the node as it is now.
        const QString name = GetItemName(item);
        CSF_Node *node = CSF_Node::fromData(folder->findChild(name));
        // An item that left the folder keeps an offset of 0 and no record.
        if (!node)
            continue;
        any = true;
        const qsizetype start = out.size();
        putU32(out, 4 + qsizetype(i) * 4, pf::u32(start));
        // The record's head is seven words: its own size of 28, the kind, the offsets of name and
        // comment, and three words whose meaning depends on the kind. Words that a kind doesn't
        // use stay 0. For the name "Ab" the text takes 3 bytes from 28, so the comment starts at
        // 31.
        QByteArray record(28, '\0');
        const pf::u32 kind = node->GetItemKind();
        putU32(record, 0, 28);
        putU32(record, 4, kind);
        putU32(record, 8, 28);
        record += zeroEnded(name);
        putU32(record, 12, pf::u32(record.size()));
        record += zeroEnded(GetItemComment(item));
        // Only the low 16 bits choose the layout; the record's second word keeps the whole value.
        switch (kind & 0xFFFF) {
        case 4:
        case 10:
        case 12:
            putU32(record, 16, pf::u32(record.size()));
            record += zeroEnded(node->m_strLocation);
            putU32(record, 20, pf::u32(record.size()));
            record += zeroEnded(node->m_strScript);
            putU32(record, 24, pf::u32(record.size()));
            record += zeroEnded(node->m_strFeedText);
            break;
        // The location is turned into an id list, from its text form for a virtual folder and by
        // parsing the display name otherwise. If that gives no list, four zero bytes are written
        // so that the offset still points at data inside the record.
        case 6: {
            IdList target;
            if ((node->type() & 0xFF) == links::nodeVirtualFolder)
                target = PidlFromText(node->m_strLocation.toLatin1());
            else
                ParseDisplayNameToPidl(node->m_strLocation, &target);
            putU32(record, 16, pf::u32(record.size()));
            if (target.isNull())
                record += QByteArray(4, '\0');
            else
                record.append(reinterpret_cast<const char *>(target.data()), qsizetype(target.size()));
            break;
        }
        case 8:
            putU32(record, 16, pf::u32(record.size()));
            record += zeroEnded(node->m_strLocation);
            // This word is a byte count, not an offset, because the data may contain zeros and is
            // appended without a terminator.
            putU32(record, 20, pf::u32(node->m_pData.size()));
            putU32(record, 24, pf::u32(record.size()));
            record += node->m_pData;
            break;
        default:
            break;
        }
        out += record;
    }
    // With no child found, the block would hold just a count and zero offsets. It is returned
    // empty instead, which GetData reports as E_INVALIDARG.
    return any ? out : QByteArray();
}

// ---- CI_DataObject

CI_DataObject::CI_DataObject(CSF_Node *folder, const std::vector<IdList> &items)
    : RefCounted(0)
    , m_folder(folder)
{
    // Paired with DllRelease in the destructor, so the library counts this object as live for
    // exactly its lifetime.
    DllAddRef();
    // Keeps only the last item of each list as a list of its own. Null and empty lists are
    // dropped, so indexes in a paste report count the items kept, not those passed in.
    for (const IdList &list : items) {
        const pf::u8 *last = list.isNull() ? nullptr : pf::shell::lastItem(list.data());
        if (last && !pf::shell::isListEnd(last))
            m_items.push_back(IdList::copyFirst(last, 1));
    }
}

CI_DataObject::~CI_DataObject()
{
    // Released by hand, because members are otherwise destroyed after the destructor's body, which
    // would let go of the folder only after DllRelease.
    m_folder = nullptr;
    DllRelease();
}

pf::HResult CI_DataObject::QueryInterface(const pf::Guid &iid, void **out)
{
    return pf::queryInterfaceTable(
        this, iid, out, { pf::interfaceEntry<IDataObject>(IID_IDataObject, this) });
}

// The title is written only when an address is found; otherwise it keeps the caller's value.
QString CI_DataObject::firstWebAddress(QString *title) const
{
    for (const IdList &item : m_items) {
        const pf::u16 t = GetItemType(item.data()) & 0xFF;
        if (t != links::nodeLinkFolder && t != links::nodeLoginFolder)
            continue;
        const QString location = GetItemLocation(item.data());
        if (GetLocationKind(location) == 2 && location.contains(QLatin1String("://"))) {
            *title = GetItemName(item.data());
            return location;
        }
    }
    return {};
}

pf::HResult CI_DataObject::EnumFormatEtc(pf::u32, IEnumFORMATETC **out)
{
    if (!out)
        return pf::E_INVALIDARG;
    *out = nullptr;
    const LinkFormats &f = formats();
    std::vector<FormatEtc> list { formatEtcFor(f.folderFormat), formatEtcFor(f.shellIdList),
        formatEtcFor(f.folderContents) };
    // Other programs read a link's address (text/uri-list, text/x-moz-url).
    QString title;
    if (!firstWebAddress(&title).isEmpty())
        list.push_back(formatEtcFor(registerFormat(QStringLiteral("UniformResourceLocator"))));
    auto *e = new CI_EnumFormatEtc(int(list.size()), list.data());
    return e->QueryInterface(IID_IEnumFORMATETC, reinterpret_cast<void **>(out));
}

// An unknown format gives DV_E_FORMATETC, while a known one asked for with an unsuitable medium,
// aspect or index gives E_INVALIDARG. The address is searched for only when the format id matches,
// and it is offered only if some item has one.
pf::HResult CI_DataObject::QueryGetData(const FormatEtc &format)
{
    const LinkFormats &f = formats();
    QString title;
    const bool url = format.cf == registerFormat(QStringLiteral("UniformResourceLocator"))
        && !firstWebAddress(&title).isEmpty();
    if (format.cf != f.folderFormat && format.cf != f.shellIdList && format.cf != f.folderContents && !url)
        return DV_E_FORMATETC;
    return fits(format, -1) ? pf::S_OK : pf::E_INVALIDARG;
}

pf::HResult CI_DataObject::GetData(const FormatEtc &format, QByteArray *medium)
{
    if (!medium)
        return pf::E_INVALIDARG;
    // Cleared before any test, so a failed call leaves no old bytes behind.
    medium->clear();
    const LinkFormats &f = formats();
    if (!fits(format, -1))
        return DV_E_CLIPFORMAT;
    if (format.cf == f.folderFormat)
        *medium = MakeFolderFormatBlock(m_folder.get(), m_items);
    else if (format.cf == f.shellIdList)
        *medium = MakeShellIdListArray(m_folder ? m_folder->GetAbsoluteIdList() : IdList(), m_items);
    else if (format.cf == f.folderContents) {
        *medium = MakeFolderContentsBlock(m_folder.get(), m_items);
        if (medium->isEmpty())
            return pf::E_INVALIDARG;
    } else if (format.cf == registerFormat(QStringLiteral("UniformResourceLocator"))) {
        QString title;
        const QString url = firstWebAddress(&title);
        if (url.isEmpty())
            return DV_E_CLIPFORMAT;
        *medium = url.toUtf8() + '\0';
    } else {
        return DV_E_CLIPFORMAT;
    }
    // An empty block here means there was no folder or no id list for it, as the other branches
    // have already returned on their own failures.
    return medium->isEmpty() ? pf::E_OUTOFMEMORY : pf::S_OK;
}

pf::HResult CI_DataObject::SetData(const FormatEtc &format, const QByteArray &medium)
{
    const LinkFormats &f = formats();
    // The paste side's probe of a cut: this object takes its format back.
    if (format.cf == f.folderFormat)
        return m_flushed ? pf::E_NOTIMPL : pf::S_OK;
    if (format.cf != f.pasteSucceeded || !fits(format, -1) || !m_folder)
        return pf::E_NOTIMPL;
    PasteReport report;
    if (!ReadPasteReport(medium, &report))
        return pf::E_INVALIDARG;
    // Effect 0 is passed on for all items, whatever indexes the report names.
    if (report.effect == 0)
        return m_folder->OnPasteCompleted(m_items, 0, f.folderFormat) == 0 ? pf::S_OK : pf::E_FAIL;
    if (report.indexes.empty())
        return pf::E_NOTIMPL;
    std::vector<IdList> chosen;
    // When the report names as many indexes as there are items, all are taken in their stored
    // order without looking at the values. Otherwise indexes out of range are skipped: with three
    // items, a report of 0 and 7 passes on the first item alone.
    if (report.indexes.size() == m_items.size()) {
        chosen = m_items;
    } else {
        for (const pf::u32 i : report.indexes)
            if (i < m_items.size())
                chosen.push_back(m_items[i]);
    }
    // The folder may release the last other reference while it works.
    const pf::ComPtr<CSF_Node> folder = m_folder;
    const int r = folder->OnPasteCompleted(chosen, report.effect, f.folderFormat);
    return r == 0 ? pf::S_OK : pf::E_FAIL;
}

// ---- CI_HeadlinesDataObject

QByteArray MakeHeadlinesXml(const std::vector<const CRSS_Item *> &headlines)
{
    // The pointers must not be null, as they are followed unchecked; the data object drops null
    // ones when it is built. The closing zero byte is part of the returned size.
    QString o
        = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<vr_rss version=\"1.0\"><channel>");
    static const struct
    {
        const char *name;
        int text;
    } rows[] = { { "title", CRSS_Item::Title }, { "link", CRSS_Item::Link },
        { "description", CRSS_Item::Description }, { "category", CRSS_Item::Category },
        { "author", CRSS_Item::Author }, { "comments", CRSS_Item::Comments }, { "guid", CRSS_Item::Guid },
        { "pubDate", CRSS_Item::PubDate } };
    for (const CRSS_Item *item : headlines) {
        o += QLatin1String("<item>");
        for (const auto &row : rows) {
            // A row's number indexes the headline's text array. Empty texts get no element at all,
            // so a reader has to treat a missing element as empty.
            const QString &text = item->texts[row.text];
            if (text.isEmpty())
                continue;
            const QString name = QString::fromLatin1(row.name);
            o += u'<' + name + u'>' + CXmlDocument::EncodeText(text, false) + QLatin1String("</") + name
                + u'>';
        }
        // Written only when a flag is set: a value of 5 becomes 0x00000005. The update date that
        // follows is written for every headline.
        if (item->flags)
            o += QLatin1String("<vr_itemflags>") + QString::asprintf("0x%08X", item->flags)
                + QLatin1String("</vr_itemflags>");
        o += QLatin1String("<vr_lastUpdateDate>") + CXmlDocument::EncodeText(item->received.Format(), false)
            + QLatin1String("</vr_lastUpdateDate></item>");
    }
    o += QLatin1String("</channel></vr_rss>");
    return o.toUtf8() + '\0';
}

CI_HeadlinesDataObject::CI_HeadlinesDataObject(
    CSF_Node *source, const std::vector<const CRSS_Item *> &headlines)
    : RefCounted(0)
    , m_source(source)
{
    DllAddRef();
    // Full copies, so the block can still be rendered after the feed has dropped or changed its
    // own headlines. Null entries are skipped and don't count in the indexes of a report.
    for (const CRSS_Item *item : headlines)
        if (item)
            m_headlines.push_back(std::make_unique<CRSS_Item>(*item));
}

CI_HeadlinesDataObject::~CI_HeadlinesDataObject()
{
    m_source = nullptr;
    DllRelease();
}

pf::HResult CI_HeadlinesDataObject::QueryInterface(const pf::Guid &iid, void **out)
{
    return pf::queryInterfaceTable(
        this, iid, out, { pf::interfaceEntry<IDataObject>(IID_IDataObject, this) });
}

pf::HResult CI_HeadlinesDataObject::EnumFormatEtc(pf::u32, IEnumFORMATETC **out)
{
    if (!out)
        return pf::E_INVALIDARG;
    const LinkFormats &f = formats();
    FormatEtc list[3]
        = { formatEtcFor(f.headlines), formatEtcFor(f.fileGroupDescriptor), formatEtcFor(f.fileContents) };
    for (FormatEtc &e : list)
        e.lindex = -1;
    auto *e = new CI_EnumFormatEtc(3, list);
    return e->QueryInterface(IID_IEnumFORMATETC, reinterpret_cast<void **>(out));
}

pf::HResult CI_HeadlinesDataObject::QueryGetData(const FormatEtc &format)
{
    const LinkFormats &f = formats();
    if (format.cf == f.fileContents)
        return fits(format, 0) ? pf::S_OK : pf::E_INVALIDARG;
    if (format.cf == f.headlines || format.cf == f.fileGroupDescriptor)
        return fits(format, -1) ? pf::S_OK : pf::E_INVALIDARG;
    return DV_E_FORMATETC;
}

pf::HResult CI_HeadlinesDataObject::GetData(const FormatEtc &format, QByteArray *medium)
{
    if (!medium)
        return pf::E_INVALIDARG;
    medium->clear();
    const LinkFormats &f = formats();
    const QString link = m_headlines.empty() ? QString() : m_headlines.front()->link();
    // Built once for both file formats, so that the size in the descriptor matches the contents.
    // The descriptor gives the size without the zero added to the contents: a 60-byte shortcut is
    // announced as 60 and delivered as 61 bytes.
    const QByteArray shortcut = m_headlines.empty() ? QByteArray() : internetShortcutFileText(link);
    if (format.cf == f.headlines) {
        std::vector<const CRSS_Item *> items;
        for (const auto &h : m_headlines)
            items.push_back(h.get());
        *medium = MakeHeadlinesXml(items);
        return medium->isEmpty() ? DV_E_CLIPFORMAT : pf::S_OK;
    }
    if (format.cf == f.fileContents && fits(format, 0)) {
        *medium = shortcut + '\0';
        return pf::S_OK;
    }
    if (format.cf == f.fileGroupDescriptor && fits(format, -1)) {
        const QString title = m_headlines.empty() ? QString() : m_headlines.front()->GetSummary(5);
        *medium = makeFileGroupDescriptor(shortcutFileName(title), pf::u32(shortcut.size()));
        return pf::S_OK;
    }
    return DV_E_CLIPFORMAT;
}

pf::HResult CI_HeadlinesDataObject::SetData(const FormatEtc &format, const QByteArray &medium)
{
    const LinkFormats &f = formats();
    if (format.cf == f.headlines)
        return pf::S_OK;
    PasteReport report;
    // The report is parsed in the middle of this condition, and the tests of effect and indexes
    // rely on that order. Anything but a move with at least one index leaves the feed untouched.
    if (format.cf != f.pasteSucceeded || !m_source || !ReadPasteReport(medium, &report)
        || report.effect != DROPEFFECT_MOVE || report.indexes.empty())
        return pf::E_NOTIMPL;
    // Held until the function returns, so finding the store, removing headlines and refreshing the
    // views happen under one lock.
    QMutexLocker lock(&m_source->m_cs);
    CRSS_Feed *store = m_source->GetFeed(nullptr, false);
    if (!store)
        return pf::E_NOTIMPL;
    bool removed = false;
    for (const pf::u32 i : report.indexes) {
        if (i >= m_headlines.size())
            continue;
        // The stored copy identifies the headline, not its position, so the index only has to be
        // valid for this object's own list.
        if (store->RemoveItem(*m_headlines[i]) == 0)
            removed = true;
    }
    // The count, the modified mark and the views are touched only if the store really lost a
    // headline.
    if (removed) {
        m_source->SetUnreadCount(-1);
        store->m_modified = true;
        m_source->refreshHeadlineViews();
    }
    return pf::E_NOTIMPL;
}

// ---- CI_DropSource

CI_DropSource::CI_DropSource()
    : RefCounted(0)
{
    DllAddRef();
}

CI_DropSource::~CI_DropSource()
{
    DllRelease();
}

pf::HResult CI_DropSource::QueryInterface(const pf::Guid &iid, void **out)
{
    return pf::queryInterfaceTable(
        this, iid, out, { pf::interfaceEntry<IDropSource>(IID_IDropSource, this) });
}

pf::HResult CI_DropSource::QueryContinueDrag(bool escapePressed, pf::u32 keyState)
{
    if (escapePressed)
        return DRAGDROP_S_CANCEL;
    // The first call records which buttons began the drag, and nothing resets them later. Begun
    // with the left button, the drag drops once that one is up and cancels if the right one joins.
    // Begun with two buttons, releasing just one also cancels, since the state no longer equals
    // the recorded one. If no button was down at the first call, it drops at once.
    const pf::u32 buttons = keyState & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON);
    if (!m_started) {
        m_started = true;
        m_buttons = buttons;
    }
    if ((buttons & m_buttons) == 0)
        return DRAGDROP_S_DROP;
    return buttons == m_buttons ? pf::S_OK : DRAGDROP_S_CANCEL;
}

pf::HResult CI_DropSource::GiveFeedback(pf::u32)
{
    return DRAGDROP_S_USEDEFAULTCURSORS;
}
