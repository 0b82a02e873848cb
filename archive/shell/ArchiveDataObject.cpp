/*
 * Packs the selected archive items into byte blocks for the clipboard or a drag, and reads two of
 * those blocks back. GetData matches the asked format, tests the request and calls the record
 * builder for it; the builders work from the copied item lists and the held folder. The two Read
 * functions at the end undo hdropRecord and privateRecord, so a change to either layout must be
 * made on both sides. One flag shared by all objects links the calls: giving the private record
 * sets it, and QueryGetData clears it.
 */
#include "archive/shell/ArchiveDataObject.h"

#include "archive/shell/ArchiveFolder.h"
#include "archive/shell/ArchiveItemId.h"
#include "archive/shell/ArchiveModule.h"
#include "platform/dnd/ClipboardFormats.h"
#include "platform/shell/IdListArray.h"

#include <QFile>

#include <cstring>

using namespace pf;
using namespace pf::dnd;

namespace {

// Shared by every data object of the module, not kept per object: a query on one object also
// clears what another has set.
bool s_privateGiven = false;

u32 fmt(const char *name)
{
    return registerFormat(QString::fromLatin1(name));
}

// Writes v with its low byte first, whatever the machine's byte order: 332 (0x14C) becomes 4C 01
// 00 00. The four bytes at offset at must already exist in b.
void putU32(QByteArray &b, qsizetype at, u32 v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = char((v >> (8 * i)) & 0xFF);
}

// The request test of the item formats: no target device, the content
// aspect, global memory and (unless not asked) index -1.
bool plainRequest(const FormatEtc &f, bool index)
{
    return f.ptd == nullptr && (f.aspect & DVASPECT_CONTENT) && (f.tymed & TYMED_HGLOBAL)
        && (!index || f.lindex == -1);
}

constexpr HResult DV_E_CLIPFORMAT_ = hr(0x8004006A);
constexpr qsizetype kDescriptorSize = 332;

} // namespace

// The item lists are copied through CopyItemLevels, and the folder is held by a counted pointer,
// so it outlives the caller's own reference. The module's object count goes up here and down in
// the destructor; the two calls must stay paired.
CArchiveDataObject::CArchiveDataObject(
    CArchiveFolder *folder, QWidget *owner, u32 count, const u8 *const *items)
    : RefCounted(0)
    , m_items(CArchiveFolder::CopyItemLevels(count, items))
    , m_folder(folder)
    , m_owner(owner)
{
    ArchiveModule::objectCreated();
}

CArchiveDataObject::~CArchiveDataObject()
{
    m_folder = nullptr; // before the object counts as gone
    ArchiveModule::objectDestroyed();
}

HResult CArchiveDataObject::QueryInterface(const Guid &iid, void **out)
{
    if (!out)
        return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IDataObject) {
        *out = static_cast<IDataObject *>(this);
        AddRef();
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

bool CArchiveDataObject::privateFormatGiven()
{
    return s_privateGiven;
}

// Gives an empty list when the folder or its document is gone. privateRecord relies on this: a
// non-empty result means that it can use the document without testing again.
QList<QByteArray> CArchiveDataObject::itemPaths() const
{
    QList<QByteArray> out;
    if (!m_folder || !m_folder->document())
        return out;
    for (const shell::IdList &item : m_items)
        out.push_back(m_folder->document()->GetItemPath(m_folder->node(), item.data(), false));
    return out;
}

// Layout: archive path, then each item path, each ended by a zero byte, and one more zero byte to
// close the list. The archive path is cut to 259 bytes.
QByteArray CArchiveDataObject::hdropRecord() const
{
    if (m_items.isEmpty() || !m_folder || !m_folder->document())
        return {};
    QByteArray b = m_folder->document()->path().toUtf8().left(259);
    b += '\0';
    for (const QByteArray &p : itemPaths()) {
        b += p;
        b += '\0';
    }
    b += '\0';
    return b;
}

// Layout: four bytes for the cut flag (1 for a cut, 0 for a copy), then the archive path, the
// folder and the item paths, each ended by a zero byte, and a closing zero byte.
QByteArray CArchiveDataObject::privateRecord() const
{
    const QList<QByteArray> paths = itemPaths();
    if (paths.isEmpty() || paths.first().isEmpty())
        return {};
    QByteArray b(4, '\0');
    putU32(b, 0, m_cut ? 1 : 0);
    b += m_folder->document()->path().toUtf8();
    b += '\0';
    QByteArray folder = paths.first();
    // Trailing slashes go first, or the last one would be taken for the separator before the name.
    // "a/b/" becomes "a/b" and gives the folder "a"; "x.txt" has no slash and gives an empty
    // folder.
    while (folder.endsWith('/'))
        folder.chop(1);
    const qsizetype cut = folder.lastIndexOf('/');
    folder = cut < 0 ? QByteArray() : folder.left(cut);
    b += folder;
    b += '\0';
    for (const QByteArray &p : paths) {
        b += p;
        b += '\0';
    }
    b += '\0';
    return b;
}

QByteArray CArchiveDataObject::idListArrayRecord() const
{
    if (m_items.isEmpty() || !m_folder)
        return {};
    const u8 *parent = m_folder->archiveFileList();
    const shell::IdList inside = m_folder->GetAbsoluteList(false);
    if (!parent || inside.isNull())
        return {};
    QList<shell::IdList> lists;
    QList<const u8 *> pointers;
    for (const shell::IdList &item : m_items) {
        // Items are joined to the folder's list inside the archive, so that each one is counted
        // from the archive file's list, the parent of the array.
        lists.push_back(inside.concat(item));
        pointers.push_back(lists.back().data());
    }
    return shell::makeIdListArray(parent, pointers);
}

QByteArray CArchiveDataObject::fileGroupDescriptor() const
{
    if (m_items.isEmpty())
        return {};
    // The block starts zeroed, so fields not written below stay 0. Two items take 4 + 2 * 332 =
    // 668 bytes, the second descriptor starting at 336.
    QByteArray b(4 + kDescriptorSize * m_items.size(), '\0');
    putU32(b, 0, u32(m_items.size()));
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        const u8 *it = m_items[i].data();
        const qsizetype d = 4 + i * kDescriptorSize;
        putU32(b, d, 0x64);
        putU32(b, d + 36, ArchiveItem::attributes(it));
        const u64 t = ArchiveItem::fileTime(it);
        putU32(b, d + 56, u32(t & 0xFFFFFFFFu));
        putU32(b, d + 60, u32(t >> 32));
        putU32(b, d + 64, 0);
        putU32(b, d + 68, u32(ArchiveItem::size(it)));
        // The name field runs from offset 72 to the descriptor's end, 332 - 72 = 260 bytes.
        // Cutting the name to 259 keeps a zero byte after it and stops it from running into the
        // next descriptor.
        const QByteArray name = ArchiveItem::name(it).toByteArray().left(259);
        std::memcpy(b.data() + d + 72, name.constData(), size_t(name.size()));
    }
    return b;
}

HResult CArchiveDataObject::GetData(const FormatEtc &f, QByteArray *medium)
{
    if (!medium)
        return E_INVALIDARG;
    *medium = QByteArray();
    QByteArray block;
    if (f.cf == fmt("Velunor Archive IDList Array")) {
        if (!plainRequest(f, true))
            return DV_E_FORMATETC;
        if (m_items.isEmpty())
            return E_UNEXPECTED;
        block = idListArrayRecord();
    } else if (f.cf == fmt("Velunor Archive HDROP Format")) {
        if (!plainRequest(f, true))
            return DV_E_FORMATETC;
        if (m_items.isEmpty())
            return E_UNEXPECTED;
        block = hdropRecord();
    } else if (f.cf == fmt("FileGroupDescriptor")) {
        // A receiver that took the private record gets no descriptors.
        if (!plainRequest(f, true) || s_privateGiven)
            return DV_E_FORMATETC;
        if (m_items.isEmpty())
            return E_UNEXPECTED;
        block = fileGroupDescriptor();
    } else if (f.cf == fmt("FileContents")) {
        return DV_E_FORMATETC;
    } else if (f.cf == fmt("Velunor Archive Private")) {
        if (!plainRequest(f, false))
            return DV_E_CLIPFORMAT_;
        if (m_items.isEmpty())
            return E_UNEXPECTED;
        block = privateRecord();
        if (block.isEmpty())
            return E_UNEXPECTED;
        // Set only once a non-empty record is ready, so a failed request does not hold back the
        // descriptors.
        s_privateGiven = true;
    } else {
        return DV_E_CLIPFORMAT_;
    }
    // An empty block from the other builders, for example when the folder has no document, ends
    // here as E_OUTOFMEMORY; the private record has reported its own as E_UNEXPECTED.
    if (block.isEmpty())
        return E_OUTOFMEMORY;
    *medium = block;
    return S_OK;
}

HResult CArchiveDataObject::QueryGetData(const FormatEtc &f)
{
    // Cleared before the format is looked at, so any query, even for an unknown format, lets
    // FileGroupDescriptor be given again.
    s_privateGiven = false;
    if (f.cf == fmt("Velunor Archive IDList Array") || f.cf == fmt("FileGroupDescriptor"))
        return plainRequest(f, true) ? S_OK : E_INVALIDARG;
    if (f.cf == fmt("FileContents") || f.cf == fmt("Velunor Archive Private"))
        return plainRequest(f, false) ? S_OK : E_INVALIDARG;
    return E_NOTIMPL;
}

HResult CArchiveDataObject::SetData(const FormatEtc &, const QByteArray &)
{
    return E_NOTIMPL;
}

HResult CArchiveDataObject::EnumFormatEtc(u32, IEnumFORMATETC **out)
{
    if (!out)
        return E_INVALIDARG;
    const FormatEtc records[] = { { fmt("Velunor Archive Private") }, { fmt("Velunor Archive IDList Array") },
        { fmt("Velunor Archive HDROP Format") }, { fmt("FileContents") }, { fmt("FileGroupDescriptor") } };
    // The count must match the records above. The nothrow form returns null on failure, which the
    // test below needs.
    auto *e = new (std::nothrow) CEnumFormatEtc(5, records);
    if (!e)
        return E_OUTOFMEMORY;
    return e->QueryInterface(IID_IEnumFORMATETC, reinterpret_cast<void **>(out));
}

// Splits the block at its zero bytes until an empty text closes it. "a.zip", "x" and the closing
// zero byte give the archive "a.zip" and one item, "x". At least one item is required, and either
// output may be null.
bool ReadArchiveHdropRecord(const QByteArray &block, QString *archivePath, QList<QByteArray> *items)
{
    QList<QByteArray> all;
    qsizetype at = 0;
    while (true) {
        const qsizetype end = block.indexOf('\0', at);
        if (end < 0)
            return false; // no closing empty text
        if (end == at)
            break;
        all.push_back(block.mid(at, end - at));
        at = end + 1;
    }
    if (all.size() < 2)
        return false;
    if (archivePath)
        *archivePath = QString::fromUtf8(all.first());
    if (items)
        *items = all.mid(1);
    return true;
}

bool ReadArchivePrivateRecord(
    const QByteArray &block, bool *cut, QString *archivePath, QByteArray *folder, QList<QByteArray> *items)
{
    // The smallest size worth parsing: the flag plus the zero bytes that end the path, the folder
    // and the list.
    if (block.size() < 4 + 3)
        return false;
    const u32 flag
        = u32(u8(block[0])) | u32(u8(block[1])) << 8 | u32(u8(block[2])) << 16 | u32(u8(block[3])) << 24;
    qsizetype at = 4;
    // Takes the text up to the next zero byte and moves past it; false when no zero byte is left,
    // which is how a truncated block is noticed.
    auto next = [&](QByteArray *text) {
        const qsizetype end = block.indexOf('\0', at);
        if (end < 0)
            return false;
        *text = block.mid(at, end - at);
        at = end + 1;
        return true;
    };
    QByteArray path;
    QByteArray inner;
    // The archive path must not be empty, but the folder may be: privateRecord writes an empty one
    // for items at the top level.
    if (!next(&path) || path.isEmpty() || !next(&inner))
        return false;
    QList<QByteArray> names;
    QByteArray name;
    while (true) {
        if (!next(&name))
            return false;
        if (name.isEmpty())
            break;
        names.push_back(name);
    }
    if (names.isEmpty())
        return false;
    // Outputs are written only after the whole block has parsed, so a false return leaves them
    // untouched. Each may be null.
    if (cut)
        *cut = flag == 1;
    if (archivePath)
        *archivePath = QString::fromUtf8(path);
    if (folder)
        *folder = inner;
    if (items)
        *items = names;
    return true;
}
