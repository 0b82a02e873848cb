#pragma once
// The rebar: bands that each hold one bar, in rows broken where a band has
// RBBS_BREAK, with the band record of the common controls
// (REBARBANDINFOA, 80 bytes, 32-bit fields at their SDK offsets) that
// stored layouts carry. On screen the bands are toolbars in the frame's top
// area, a row break before each band with RBBS_BREAK.

#include "platform/core/Types.h"

#include <QByteArray>
#include <QByteArrayView>

#include <vector>

namespace pf::ui {

namespace rbbs {
constexpr u32 BREAK = 0x01;
constexpr u32 FIXEDSIZE = 0x02;
constexpr u32 CHILDEDGE = 0x04;
constexpr u32 HIDDEN = 0x08;
constexpr u32 FIXEDBMP = 0x20;
constexpr u32 GRIPPERALWAYS = 0x80;
} // namespace rbbs

namespace rbbim {
constexpr u32 STYLE = 0x001;
constexpr u32 COLORS = 0x002;
constexpr u32 TEXT = 0x004;
constexpr u32 IMAGE = 0x008;
constexpr u32 CHILD = 0x010;
constexpr u32 CHILDSIZE = 0x020;
constexpr u32 SIZE = 0x040;
constexpr u32 BACKGROUND = 0x080;
constexpr u32 ID = 0x100;
constexpr u32 IDEALSIZE = 0x200;
constexpr u32 LPARAM = 0x400;
constexpr u32 HEADERSIZE = 0x800;
} // namespace rbbim

struct RebarBandInfo
{
    static constexpr int recordSize = 80;
    u32 fMask = 0;
    u32 fStyle = 0;
    u32 cxMinChild = 0;
    u32 cyMinChild = 0;
    u32 cx = 0;
    u32 wID = 0;
    u32 cyChild = 0;
    u32 cyMaxChild = 0;
    u32 cyIntegral = 0;
    u32 cxIdeal = 0;
    u32 cxHeader = 0;

    // The 80-byte record; handles, colours, text and image stay 0.
    QByteArray toBytes() const;
    // False when fewer than 80 bytes are given or cbSize is not 80.
    static bool fromBytes(QByteArrayView bytes, RebarBandInfo *out);
    bool operator==(const RebarBandInfo &) const = default;
};

class Rebar
{
public:
    struct Band
    {
        int childId = 0;
        RebarBandInfo info;
    };

    explicit Rebar(int controlId = 0)
        : m_controlId(controlId)
    {
    }
    int controlId() const { return m_controlId; }
    std::vector<Band> &bands() { return m_bands; }
    const std::vector<Band> &bands() const { return m_bands; }
    int bandCount() const { return int(m_bands.size()); }
    void addBand(int childId, u32 style);
    int findBand(int childId, int from = 0) const;
    void moveBand(int from, int to);
    // The info of the bands' changed fields (the mask says which).
    void setBandInfo(int index, const RebarBandInfo &info);

private:
    int m_controlId;
    std::vector<Band> m_bands;
};

} // namespace pf::ui
