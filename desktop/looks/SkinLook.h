#pragma once
// Everything a skin decides about a panel's look: the two two-level tab
// control looks (TreeView and ListView pane), the filter and page bar looks,
// the view border styles, and the caption painting of the three views
// (TreeView 0, ListView 1, PreView 2) for the active and inactive window.
//
// Stored form (look version 3): byte 3; treeLook and listLook (CSkinData);
// filterBarLook (CBackgroundSettings); eight caption records (byte 1 and
// the 96 bytes of a CCaptionLook): all views active, inactive, then
// TreeView, ListView, PreView, each active and inactive; six int32 flags;
// eight int32 caption heights; two int32 border styles; pageBarLook.
//
// Bitmaps: every GUID held holds one use in the bitmap store; copying and
// reading release the old uses and take new ones, destruction releases.
// Threading: the main thread only. Errors: pf::ArchiveException.

#include "desktop/content/BackgroundSettings.h"
#include "desktop/content/SkinSettings.h"
#include "desktop/controls/look/CaptionLook.h"
#include "platform/core/Types.h"

#include <array>
#include <vector>

struct CaptionHeight
{
    pf::i32 autoCaptionHeight = 1;
    pf::i32 captionHeight = 17;
};

class CSkinLook
{
public:
    static constexpr pf::u8 storedVersion = 3;

    CSkinLook();
    CSkinLook(const CSkinLook &other) = default;
    CSkinLook &operator=(const CSkinLook &other) = default;

    void SetDefaults();
    void Serialize(pf::Archive &ar);

    pf::i32 sameForAllViews = 1;
    CSkinData treeLook;
    CSkinData listLook;
    CBackgroundSettings filterBarLook;
    CBackgroundSettings pageBarLook;
    pf::i32 treeBorderStyle = 4;
    pf::i32 listBorderStyle = 4;
    pf::i32 sameCaptionForAllViews = 1;
    pf::i32 allViewsCaptionPainted = 1;
    std::array<CCaptionLook, 2> allViewsCaption;
    pf::i32 treeCaptionPainted = 1;
    pf::i32 listCaptionPainted = 1;
    pf::i32 previewCaptionPainted = 1;
    std::array<std::array<CCaptionLook, 2>, 3> viewCaptions;
    std::array<CaptionHeight, 4> captionHeights;

    // Every bitmap GUID the look holds, in the order of its elements.
    std::vector<CGuid> BitmapGuids() const;
};

// A new skin's drawer and section strips and view border.
void SetNewSkinStrips(CSkinSettings &settings);

// The window styles a view gets for a border style (0..4); 0 for others.
// Inline: the headless panels read them too.
inline pf::u32 BorderStyleToWindowStyle(int style)
{
    return style == 1 ? 0x00800000u : 0u;
}

inline pf::u32 BorderStyleToExStyle(int style)
{
    switch (style) {
    case 2:
        return 0x200;
    case 3:
        return 0x101;
    case 4:
        return 0x301;
    default:
        return 0;
    }
}
