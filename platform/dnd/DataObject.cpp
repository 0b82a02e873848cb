/*
 * Holds drag and clipboard data as entries keyed by format number and item index, and serves them
 * through the data object and enumerator interfaces. GetData checks a request with QueryGetData,
 * finds the entry and runs its renderer if the bytes do not exist yet. EnumFormatEtc hands the
 * enumerator a snapshot of the formats, so later changes to the object do not disturb a running
 * enumeration.
 */
#include "platform/dnd/DataObject.h"

#include "platform/dnd/ClipboardFormats.h"

#include <algorithm>
#include <new>

namespace pf::dnd {

FormatEtc formatEtcFor(u32 cf)
{
    FormatEtc f;
    f.cf = cf;
    // Registering is harmless if the name is known and otherwise creates its number, so the
    // comparison works whatever was registered before.
    f.lindex = cf == registerFormat(QStringLiteral("FileContents")) ? 0 : -1;
    return f;
}

CEnumFormatEtc::CEnumFormatEtc(int count, const FormatEtc *records)
    : RefCounted(0)
    , m_count(std::max(count, 0))
{
    // The extra element gives even a count of 0 a real array. A failed allocation yields null
    // instead of throwing, and QueryInterface reports it later because a constructor has no
    // result.
    m_records.reset(new (std::nothrow) FormatEtc[size_t(m_count) + 1]);
    if (!m_records) {
        m_failed = true;
        m_count = 0;
        return;
    }
    if (records)
        std::copy(records, records + m_count, m_records.get());
    else
        m_count = 0;
}

HResult CEnumFormatEtc::QueryInterface(const Guid &iid, void **out)
{
    if (m_failed) {
        if (out)
            *out = nullptr;
        return E_OUTOFMEMORY;
    }
    return queryInterfaceTable(this, iid, out, { interfaceEntry<IEnumFORMATETC>(IID_IEnumFORMATETC, this) });
}

HResult CEnumFormatEtc::Next(u32 count, FormatEtc *records, u32 *fetched)
{
    // The min keeps the unsigned subtraction from wrapping. With 5 records and position 3, a
    // request for 4 copies 2, moves to 5 and answers S_FALSE.
    const u32 left = u32(m_count) - std::min(m_position, u32(m_count));
    const u32 n = records ? std::min(count, left) : 0;
    for (u32 i = 0; i < n; ++i)
        records[i] = m_records[m_position + i];
    m_position += n;
    if (fetched)
        *fetched = n;
    return n == count ? S_OK : S_FALSE;
}

HResult CEnumFormatEtc::Skip(u32 count)
{
    // Added in 64 bits so that a huge count cannot wrap round; skipping too far leaves the
    // position at the end.
    if (u64(m_position) + count > u64(m_count)) {
        m_position = u32(m_count);
        return S_FALSE;
    }
    m_position += count;
    return S_OK;
}

HResult CEnumFormatEtc::Reset()
{
    m_position = 0;
    return S_OK;
}

HResult CEnumFormatEtc::Clone(IEnumFORMATETC **out)
{
    if (out)
        *out = nullptr;
    return E_NOTIMPL;
}

DataObject::DataObject()
    : RefCounted(0)
{
}

DataObject::~DataObject() = default;

DataObject::Entry *DataObject::find(u32 cf, i32 lindex)
{
    // -1 (all) and 0 (the first) name the same block of a one-item format.
    for (Entry &e : m_entries) {
        // A request for index 0 therefore finds an entry stored with -1, while index 2 matches
        // only an entry stored with 2.
        if (e.cf == cf && (e.lindex == lindex || (e.lindex <= 0 && lindex <= 0)))
            return &e;
    }
    return nullptr;
}

void DataObject::setBlock(u32 cf, const QByteArray &data, i32 lindex)
{
    Entry *e = find(cf, lindex);
    if (!e) {
        m_entries.append(Entry { cf, lindex, true, data, {} });
        return;
    }
    // Changing the entry in place keeps its position in the enumeration, and dropping the renderer
    // ends any pending request for the old content.
    e->rendered = true;
    e->data = data;
    e->render = {};
}

void DataObject::setRenderer(u32 cf, Renderer render, i32 lindex)
{
    Entry *e = find(cf, lindex);
    if (!e) {
        m_entries.append(Entry { cf, lindex, false, {}, std::move(render) });
        return;
    }
    // Marking the entry as not rendered makes the next GetData call the new renderer instead of
    // returning old bytes.
    e->rendered = false;
    e->data.clear();
    e->render = std::move(render);
}

QList<u32> DataObject::formats() const
{
    QList<u32> out;
    // A format stored under several indexes appears once for each entry.
    for (const Entry &e : m_entries)
        out.append(e.cf);
    return out;
}

HResult DataObject::QueryInterface(const Guid &iid, void **out)
{
    return queryInterfaceTable(this, iid, out, { interfaceEntry<IDataObject>(IID_IDataObject, this) });
}

HResult DataObject::QueryGetData(const FormatEtc &format)
{
    if (format.aspect != DVASPECT_CONTENT)
        return DV_E_DVASPECT;
    // The medium is a bit mask, so a request that offers several kinds passes as long as global
    // memory is among them.
    if (!(format.tymed & TYMED_HGLOBAL))
        return DV_E_TYMED;
    return find(format.cf, format.lindex) ? S_OK : DV_E_FORMATETC;
}

HResult DataObject::GetData(const FormatEtc &format, QByteArray *medium)
{
    if (!medium)
        return E_INVALIDARG;
    const HResult r = QueryGetData(format);
    if (r != S_OK)
        return r;
    // Cannot be null, because QueryGetData has just found the same entry.
    Entry *e = find(format.cf, format.lindex);
    if (!e->rendered) {
        // Made once; a second receiver gets the same bytes.
        e->data = e->render ? e->render() : QByteArray();
        e->rendered = true;
        // Also frees whatever the renderer had captured.
        e->render = {};
    }
    *medium = e->data;
    return S_OK;
}

HResult DataObject::SetData(const FormatEtc &format, const QByteArray &medium)
{
    if (format.aspect != DVASPECT_CONTENT)
        return DV_E_DVASPECT;
    if (!(format.tymed & TYMED_HGLOBAL))
        return DV_E_TYMED;
    setBlock(format.cf, medium, format.lindex);
    return S_OK;
}

HResult DataObject::EnumFormatEtc(u32 direction, IEnumFORMATETC **out)
{
    if (!out)
        return E_INVALIDARG;
    *out = nullptr;
    if (direction != DATADIR_GET)
        return E_NOTIMPL;
    QList<FormatEtc> records;
    for (const Entry &e : m_entries) {
        FormatEtc f;
        f.cf = e.cf;
        f.lindex = -1;
        records.append(f);
    }
    // The constructor copies the records, so the local list may go away when this method returns.
    auto *en = new CEnumFormatEtc(int(records.size()), records.constData());
    const HResult r = en->QueryInterface(IID_IEnumFORMATETC, reinterpret_cast<void **>(out));
    // A failed QueryInterface took no reference, so the enumerator has to be deleted by hand.
    if (failed(r))
        delete en;
    return r;
}

bool asOwnDataObject(IDataObject *object, DataObject **out)
{
    // A null object gives a null result here, and so false.
    auto *own = dynamic_cast<DataObject *>(object);
    if (out)
        *out = own;
    return own != nullptr;
}

} // namespace pf::dnd
