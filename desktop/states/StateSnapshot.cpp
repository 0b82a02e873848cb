/*
 * Writes and reads the captured desktop as a binary record whose field order is fixed by the code.
 * A snapshot starts with its version byte, nests two panel records that carry version bytes of
 * their own, and continues with the window, toolbar and splitter values. Storing and loading are
 * separate branches of each Serialize and must list the same fields in the same order. Loading
 * overwrites the object field by field, so an exception leaves the values read up to then in
 * place.
 */
#include "desktop/states/StateSnapshot.h"

#include "platform/serial/Archive.h"

#include <algorithm>

namespace {

void writeList(pf::Archive &ar, const pf::shell::IdList &list)
{
    // A null list is stored as the size 0 alone, which readList turns back into an empty list.
    const pf::u32 size = list.isNull() ? 0 : pf::u32(list.size());
    ar << size;
    if (size)
        ar.Write(list.data(), size);
}

// A stored list must be exactly one well-formed list of its stored size.
pf::shell::IdList readList(pf::Archive &ar)
{
    pf::u32 size = 0;
    ar >> size;
    if (size == 0)
        return {};
    const QByteArray bytes = ar.readBytes(size);
    size_t used = 0;
    pf::shell::IdList list = pf::shell::IdList::parse(bytes.constData(), size_t(bytes.size()), &used);
    // Comparing the bytes used with the stored size rejects a valid list followed by surplus
    // bytes.
    if (list.isNull() || used != size_t(bytes.size()))
        throw pf::ArchiveException(pf::ArchiveException::genericException);
    return list;
}

} // namespace

void WriteStateRect(pf::Archive &ar, const QRect &rect)
{
    // QRect's right and bottom are inclusive; the stored ones are not.
    ar << pf::i32(rect.left()) << pf::i32(rect.left() + rect.width()) << pf::i32(rect.top())
       << pf::i32(rect.top() + rect.height());
}

QRect ReadStateRect(pf::Archive &ar)
{
    pf::i32 left = 0, right = 0, top = 0, bottom = 0;
    ar >> left >> right >> top >> bottom;
    // A damaged record's extremes are cut to what screens reach, so that no
    // width or height overflows.
    static constexpr pf::i32 limit = 1 << 24;
    // After the cut a difference is at most 2^25, well within 32 bits.
    auto fit = [](pf::i32 v) { return std::clamp<pf::i32>(v, -limit, limit); };
    left = fit(left), right = fit(right), top = fit(top), bottom = fit(bottom);
    // Built from a size because the stored edges are exclusive: 100 and 900 give width 800, while
    // QRect's own right() is then 899.
    return QRect(QPoint(left, top), QSize(right - left, bottom - top));
}

void PanelStateRecord::Serialize(pf::Archive &ar)
{
    if (ar.IsStoring()) {
        ar << storedVersion;
        for (int i = 0; i < 5; ++i)
            ar << tabStyle[size_t(i)];
        // Stops at index 3, since the filter tabs' visibility is not stored. Index 5, the page
        // tabs, follows at the end of the record.
        for (int i = 0; i < 4; ++i)
            ar << tabVisible[size_t(i)];
        ar << useCabinetSkin << skinId << cabinetId << drawerId << sectionId;
        writeList(ar, folder);
        writeList(ar, listItem);
        ar << itemAction << listViewType << listViewExtended << filterBarVisible << filtersActive
           << filterMode;
        ar << filterId << filterGroupId << groupFilterId << filterExpression;
        for (pf::i32 f : expressionFlags)
            ar << f;
        ar << filterBarPosition;
        for (int i = 0; i < 5; ++i)
            ar << tabSize[size_t(i)];
        ar << tabStyle[5] << tabVisible[5] << tabSize[5] << pageTabsEnabled;
        return;
    }
    pf::u8 version = 0;
    ar >> version;
    // Version 0 has no fields behind it, so the record keeps its values.
    if (version < 1)
        return;
    for (int i = 0; i < 5; ++i)
        ar >> tabStyle[size_t(i)];
    for (int i = 0; i < 4; ++i)
        ar >> tabVisible[size_t(i)];
    ar >> useCabinetSkin >> skinId >> cabinetId >> drawerId >> sectionId;
    folder = readList(ar);
    listItem = readList(ar);
    ar >> itemAction >> listViewType >> listViewExtended >> filterBarVisible >> filtersActive >> filterMode;
    ar >> filterId >> filterGroupId >> groupFilterId >> filterExpression;
    for (pf::i32 &f : expressionFlags)
        ar >> f;
    ar >> filterBarPosition;
    // Values that a lower version lacks are skipped and keep what the object held before the call.
    // Fields tied to a version stand at the end, in rising order of version, so the earlier part
    // reads alike for all.
    if (version >= 2)
        for (int i = 0; i < 5; ++i)
            ar >> tabSize[size_t(i)];
    if (version >= 3)
        ar >> tabStyle[5] >> tabVisible[5] >> tabSize[5];
    if (version >= 4)
        ar >> pageTabsEnabled;
}

void StateSnapshot::Serialize(pf::Archive &ar)
{
    if (ar.IsStoring()) {
        ar << storedVersion;
        panels[0].Serialize(ar);
        panels[1].Serialize(ar);
        WriteStateRect(ar, windowRect);
        ar << showState << pf::i32(toolbars.size());
        for (const ToolbarVisibilityEntry &e : toolbars)
            ar << e.visible << e.barId;
        ar << pf::i32(toolbarLayout.size());
        if (!toolbarLayout.isEmpty())
            ar.Write(toolbarLayout.constData(), pf::u32(toolbarLayout.size()));
        ar << captionsVisible;
        for (pf::u32 w : viewSlots)
            ar << w;
        ar << maximizedPane << paneFlags;
        for (double d : proportions)
            ar << d;
        ar << toolbarLayoutVersion;
        return;
    }
    pf::u8 version = 0;
    ar >> version;
    if (version < 1)
        return;
    panels[0].Serialize(ar);
    panels[1].Serialize(ar);
    windowRect = ReadStateRect(ar);
    pf::i32 count = 0;
    ar >> showState >> count;
    // Must come before the cast below, which would turn a negative count into a huge unsigned one.
    if (count < 0)
        throw pf::ArchiveException(pf::ArchiveException::genericException);
    // Each entry takes two int32, 8 bytes; a count of 3 needs 24 bytes left in the archive.
    // Checking first keeps a damaged count from causing a large allocation.
    ar.requireBytes(pf::u64(count), 8);
    toolbars.resize(size_t(count));
    for (ToolbarVisibilityEntry &e : toolbars)
        ar >> e.visible >> e.barId;
    pf::i32 length = 0;
    ar >> length;
    if (length < 0)
        throw pf::ArchiveException(pf::ArchiveException::genericException);
    // Length 0 replaces an earlier layout with an empty one.
    toolbarLayout = length ? ar.readBytes(pf::u64(length)) : QByteArray();
    ar >> captionsVisible;
    for (pf::u32 &w : viewSlots)
        ar >> w;
    ar >> maximizedPane >> paneFlags;
    for (double &d : proportions)
        ar >> d;
    // A version 1 record ends before this value, so the object's own stays.
    if (version >= 2)
        ar >> toolbarLayoutVersion;
}
