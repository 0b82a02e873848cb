#pragma once
// Data objects as the programs exchange them by drag and drop and through the
// clipboard: formats by number (ClipboardFormats.h), records FormatEtc, the
// medium a QByteArray the receiver owns. IDataObject and IEnumFORMATETC keep
// their Windows IIDs so that QueryInterface works across our libraries.
// User-interface thread.

#include "platform/com/IUnknown.h"
#include "platform/com/RefCounted.h"

#include <QByteArray>
#include <QList>

#include <functional>
#include <memory>

namespace pf::dnd {

constexpr u32 DVASPECT_CONTENT = 1;
constexpr u32 TYMED_HGLOBAL = 1;
constexpr u32 DATADIR_GET = 1;
constexpr u32 DATADIR_SET = 2;

constexpr HResult DV_E_FORMATETC = hr(0x80040064);
constexpr HResult DV_E_LINDEX = hr(0x80040068);
constexpr HResult DV_E_TYMED = hr(0x80040069);
constexpr HResult DV_E_DVASPECT = hr(0x8004006B);

struct FormatEtc
{
    u32 cf = 0;
    const void *ptd = nullptr; // target device: never used, copied as it is
    u32 aspect = DVASPECT_CONTENT;
    i32 lindex = -1;
    u32 tymed = TYMED_HGLOBAL;
};

// The record a reader asks with: index 0 for "FileContents", -1 otherwise.
FormatEtc formatEtcFor(u32 cf);

// {00000103-0000-0000-C000-000000000046}
inline constexpr Guid IID_IEnumFORMATETC { 0x00000103, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x46 };
// {0000010E-0000-0000-C000-000000000046}
inline constexpr Guid IID_IDataObject { 0x0000010E, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x46 };

class IEnumFORMATETC : public IUnknown
{
public:
    virtual HResult Next(u32 count, FormatEtc *records, u32 *fetched) = 0;
    virtual HResult Skip(u32 count) = 0;
    virtual HResult Reset() = 0;
    virtual HResult Clone(IEnumFORMATETC **out) = 0;

protected:
    ~IEnumFORMATETC() = default;
};

class IDataObject : public IUnknown
{
public:
    // S_OK and *medium filled, or an error (DV_E_FORMATETC for a format the
    // object does not hold).
    virtual HResult GetData(const FormatEtc &format, QByteArray *medium) = 0;
    virtual HResult QueryGetData(const FormatEtc &format) = 0;
    virtual HResult SetData(const FormatEtc &format, const QByteArray &medium) = 0;
    virtual HResult EnumFormatEtc(u32 direction, IEnumFORMATETC **out) = 0;

protected:
    ~IDataObject() = default;
};

// A format enumerator over a copy of the caller's records. The count starts
// at 0: the receiver's QueryInterface takes the first reference.
class CEnumFormatEtc final : public IEnumFORMATETC, public RefCounted
{
public:
    CEnumFormatEtc(int count, const FormatEtc *records);

    HResult QueryInterface(const Guid &iid, void **out) override;
    u32 AddRef() override { return addRef(); }
    u32 Release() override { return release(); }

    HResult Next(u32 count, FormatEtc *records, u32 *fetched) override;
    HResult Skip(u32 count) override;
    HResult Reset() override;
    HResult Clone(IEnumFORMATETC **out) override;

    // For tests: the copy failed, so every QueryInterface answers
    // E_OUTOFMEMORY.
    void setCopyFailedForTest() { m_failed = true; }
    u32 position() const { return m_position; }

private:
    u32 m_position = 0;
    i32 m_count = 0;
    std::unique_ptr<FormatEtc[]> m_records;
    bool m_failed = false;
};

// Our own data object: blocks by format, each given at once or made on
// request by a renderer (so large objects are built only when a receiver
// asks). Formats are enumerated in the order they were added. Starts at 0
// references like the helper objects.
class DataObject final : public IDataObject, public RefCounted
{
public:
    using Renderer = std::function<QByteArray()>;

    DataObject();
    ~DataObject() override;

    // Replaces an earlier block of the format (and index).
    void setBlock(u32 cf, const QByteArray &data, i32 lindex = -1);
    void setRenderer(u32 cf, Renderer render, i32 lindex = -1);
    QList<u32> formats() const;

    HResult QueryInterface(const Guid &iid, void **out) override;
    u32 AddRef() override { return addRef(); }
    u32 Release() override { return release(); }

    HResult GetData(const FormatEtc &format, QByteArray *medium) override;
    HResult QueryGetData(const FormatEtc &format) override;
    HResult SetData(const FormatEtc &format, const QByteArray &medium) override;
    HResult EnumFormatEtc(u32 direction, IEnumFORMATETC **out) override;

private:
    struct Entry
    {
        u32 cf = 0;
        i32 lindex = -1;
        bool rendered = false;
        QByteArray data;
        Renderer render;
    };
    Entry *find(u32 cf, i32 lindex);
    QList<Entry> m_entries;
};

// Whether `object` is one of our DataObjects (then `*out` is it, no reference
// added).
bool asOwnDataObject(IDataObject *object, DataObject **out);

} // namespace pf::dnd
