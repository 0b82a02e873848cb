/*
 * Keeps the ordered list of a rebar's bands and converts a band's info to and from its fixed
 * 80-byte record. toBytes and fromBytes share one offset table through put and get, so a field has
 * to be added to both. Bands are found by child id, while moving and updating go by position.
 */
#include "platform/ui/bars/Rebar.h"

#include <QtEndian>

namespace pf::ui {

namespace {
// Field offsets of REBARBANDINFOA (32-bit).
enum Offset {
    // These are positions in the stored record and must not change. The last field starts at 76
    // and takes four bytes, which ends the record at 80.
    cbSize = 0,
    fMask = 4,
    fStyle = 8,
    cxMinChild = 36,
    cyMinChild = 40,
    cx = 44,
    wID = 52,
    cyChild = 56,
    cyMaxChild = 60,
    cyIntegral = 64,
    cxIdeal = 68,
    cxHeader = 76,
};

// Fixes the byte order to little-endian on any host. There is no bounds check: four bytes must
// exist from `at` on.
void put(QByteArray &b, int at, u32 v)
{
    qToLittleEndian<quint32>(v, b.data() + at);
}
u32 get(QByteArrayView b, int at)
{
    return qFromLittleEndian<quint32>(b.data() + at);
}
} // namespace

QByteArray RebarBandInfo::toBytes() const
{
    QByteArray b(recordSize, '\0');
    put(b, cbSize, recordSize);
    // The Offset:: prefix is needed because the bare name would mean the struct's own member here.
    put(b, Offset::fMask, fMask);
    put(b, Offset::fStyle, fStyle);
    put(b, Offset::cxMinChild, cxMinChild);
    put(b, Offset::cyMinChild, cyMinChild);
    put(b, Offset::cx, cx);
    put(b, Offset::wID, wID);
    put(b, Offset::cyChild, cyChild);
    put(b, Offset::cyMaxChild, cyMaxChild);
    put(b, Offset::cyIntegral, cyIntegral);
    put(b, Offset::cxIdeal, cxIdeal);
    put(b, Offset::cxHeader, cxHeader);
    return b;
}

bool RebarBandInfo::fromBytes(QByteArrayView b, RebarBandInfo *out)
{
    // The length is tested first, so get cannot read past a short input. Longer input is accepted,
    // and on failure *out stays untouched.
    if (b.size() < recordSize || get(b, cbSize) != recordSize)
        return false;
    out->fMask = get(b, Offset::fMask);
    out->fStyle = get(b, Offset::fStyle);
    out->cxMinChild = get(b, Offset::cxMinChild);
    out->cyMinChild = get(b, Offset::cyMinChild);
    out->cx = get(b, Offset::cx);
    out->wID = get(b, Offset::wID);
    out->cyChild = get(b, Offset::cyChild);
    out->cyMaxChild = get(b, Offset::cyMaxChild);
    out->cyIntegral = get(b, Offset::cyIntegral);
    out->cxIdeal = get(b, Offset::cxIdeal);
    out->cxHeader = get(b, Offset::cxHeader);
    return true;
}

void Rebar::addBand(int childId, u32 style)
{
    Band band;
    band.childId = childId;
    band.info.fStyle = style;
    band.info.wID = u32(childId);
    m_bands.push_back(band);
}

int Rebar::findBand(int childId, int from) const
{
    // To walk through bands with the same child id, pass the last result plus one.
    for (int i = std::max(0, from); i < bandCount(); ++i)
        if (m_bands[size_t(i)].childId == childId)
            return i;
    return -1;
}

void Rebar::moveBand(int from, int to)
{
    if (from < 0 || to < 0 || from >= bandCount() || to >= bandCount() || from == to)
        return;
    // `to` is the final position: moving 0 to 2 in A B C D erases A, leaving B C D, and inserts it
    // to give B C A D.
    Band b = m_bands[size_t(from)];
    m_bands.erase(m_bands.begin() + from);
    m_bands.insert(m_bands.begin() + to, b);
}

void Rebar::setBandInfo(int index, const RebarBandInfo &info)
{
    if (index < 0 || index >= bandCount())
        return;
    RebarBandInfo &b = m_bands[size_t(index)].info;
    if (info.fMask & rbbim::STYLE)
        b.fStyle = info.fStyle;
    // One bit covers five fields, so a caller that sets it must fill in all five; zeros are copied
    // too.
    if (info.fMask & rbbim::CHILDSIZE) {
        b.cxMinChild = info.cxMinChild;
        b.cyMinChild = info.cyMinChild;
        b.cyChild = info.cyChild;
        b.cyMaxChild = info.cyMaxChild;
        b.cyIntegral = info.cyIntegral;
    }
    if (info.fMask & rbbim::SIZE)
        b.cx = info.cx;
    if (info.fMask & rbbim::ID)
        b.wID = info.wID;
    if (info.fMask & rbbim::IDEALSIZE)
        b.cxIdeal = info.cxIdeal;
    if (info.fMask & rbbim::HEADERSIZE)
        b.cxHeader = info.cxHeader;
}

} // namespace pf::ui
