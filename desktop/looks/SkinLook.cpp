/*
 * Gives a skin's look its starting values, streams it to and from an archive, and lists the
 * bitmaps it names. The constructor runs the defaults, so a freshly made look is filled before it
 * is read into, and what an older record lacks keeps the value already there. The page bar is the
 * exception: it then copies the filter bar. Storing and reading are two branches over one field
 * order, so a change to one has to be made in the other.
 */
#include "desktop/looks/SkinLook.h"

#include "desktop/looks/SkinFields.h"
#include "desktop/looks/ZR_BMPManager.h"
#include "platform/serial/Archive.h"

namespace {

CCaptionLook defaultCaption(bool active)
{
    return CCaptionLook::Default(active);
}

// A new skin's tab bar: the record's slots as the skin pages read them
// (active colour and the three text colours, bold and flyby, start and end,
// icon place, margin); the panel puts its own style and option words in.
void setNewSkinBar(CBackgroundSettings &bar)
{
    // The bar must still name its old bitmaps when they are released, since the next assignment
    // overwrites the GUIDs.
    bar.ReleaseBitmaps();
    bar = CBackgroundSettings();
    bar.Style = 24;
    bar.TextColors = { pf::i32(0xC09E7D), 0, pf::i32(0xFFFFFF), pf::i32(0xFF0000) };
    bar.StripValue1 = 1;
    bar.StripValue2 = 1;
    bar.StripValue3 = 5;
    bar.StripValue4 = 5;
    bar.StripValue5 = 0;
    bar.StripValue6 = 7;
    bar.BandThickness = 5;
}

} // namespace

// Sets words and fonts only. s.bitmaps is left alone, so the caller settles the bitmaps and their
// uses itself, as SetDefaults does.
void SetNewSkinStrips(CSkinSettings &s)
{
    using namespace skinfield;
    auto &a = s.firstStrip;
    auto &b = s.secondStrip;
    auto &c = s.common;
    // The words no page edits stay 0, as the tab control's own record has
    // no use for them; empty fonts are the control's default font.
    a.fill(0);
    b.fill(0);
    c.fill(0);
    s.firstExtra = s.secondExtra = 0;
    s.firstFont.fill(0);
    s.secondFont.fill(0);
    a[strip::borderWidthH] = 2;
    a[strip::borderWidthV] = 2;
    a[strip::borderFill] = 1;
    a[strip::borderColor] = -1;
    a[strip::drawerBackColor] = -1;
    a[strip::drawerInactiveColor] = -1;
    a[strip::drawerActiveColor] = 0xC09E7D;
    a[strip::drawerInactiveTextColor] = -1;
    a[strip::drawerActiveTextColor] = 0xFFFFFF;
    a[strip::drawerHoverTextColor] = 0xFF0000;
    a[strip::drawerMargin] = 5;
    a[strip::drawerBoldActive] = 1;
    a[strip::drawerFlyby] = 1;
    // The drawer's values run on from the first strip into the second, and the section's from the
    // second into the common words; movePane follows the same split.
    b[second::drawerIconPosition] = 5;
    b[second::drawerStart] = 5;
    b[second::drawerEnd] = 5;
    b[second::sectionBackColor] = -1;
    b[second::sectionInactiveColor] = -1;
    b[second::sectionActiveColor] = 0xC09E7D;
    b[second::sectionInactiveTextColor] = -1;
    b[second::sectionActiveTextColor] = 0xFFFFFF;
    b[second::sectionHoverTextColor] = 0xFF0000;
    b[second::sectionMargin] = 5;
    b[second::sectionBoldActive] = 1;
    b[second::sectionFlyby] = 1;
    c[common::sectionIconPosition] = 7;
    c[common::sectionStart] = 5;
    c[common::sectionEnd] = 5;
}

CSkinLook::CSkinLook()
{
    SetDefaults();
}

void CSkinLook::SetDefaults()
{
    sameForAllViews = 1;
    treeLook.Flag = 1;
    CSkinSettings &tree = treeLook.settings;
    SetNewSkinStrips(tree);
    // Release, overwrite, then add: the old GUIDs give up their uses while they are still known.
    // Filling first would release uses that were not taken and leave the old ones counted.
    tree.ReleaseBitmaps();
    tree.bitmaps.fill(CZR_BMPManager::DefaultBitmapId());
    tree.AddBitmapRefs();
    listLook = treeLook;
    setNewSkinBar(filterBarLook);
    setNewSkinBar(pageBarLook);
    treeBorderStyle = 4;
    listBorderStyle = 4;
    sameCaptionForAllViews = 1;
    allViewsCaptionPainted = 1;
    treeCaptionPainted = listCaptionPainted = previewCaptionPainted = 1;
    allViewsCaption = { defaultCaption(true), defaultCaption(false) };
    for (auto &pair : viewCaptions)
        pair = { defaultCaption(true), defaultCaption(false) };
    // Slot 0 is the height for all views, slots 1 to 3 are those of the single views.
    captionHeights.fill(CaptionHeight {});
}

void CSkinLook::Serialize(pf::Archive &ar)
{
    std::array<CCaptionLook *, 8> captions
        = { &allViewsCaption[0], &allViewsCaption[1], &viewCaptions[0][0], &viewCaptions[0][1],
              &viewCaptions[1][0], &viewCaptions[1][1], &viewCaptions[2][0], &viewCaptions[2][1] };
    pf::i32 *flags[6] = { &sameForAllViews, &treeCaptionPainted, &listCaptionPainted, &previewCaptionPainted,
        &sameCaptionForAllViews, &allViewsCaptionPainted };
    if (ar.IsStoring()) {
        ar << storedVersion;
        treeLook.Serialize(ar);
        listLook.Serialize(ar);
        filterBarLook.Serialize(ar);
        for (const CCaptionLook *c : captions) {
            ar << pf::u8(1);
            c->Write(ar);
        }
        for (pf::i32 *f : flags)
            ar << *f;
        for (const CaptionHeight &h : captionHeights)
            ar << h.autoCaptionHeight << h.captionHeight;
        ar << treeBorderStyle << listBorderStyle;
        pageBarLook.Serialize(ar);
        return;
    }
    pf::u8 version = 0;
    ar >> version;
    // After a version byte of 0 nothing more is read, and the look keeps its values apart from the
    // page bar.
    if (version != 0) {
        treeLook.Serialize(ar);
        listLook.Serialize(ar);
        filterBarLook.Serialize(ar);
        for (CCaptionLook *c : captions) {
            pf::u8 present = 0;
            ar >> present;
            // A presence byte of 0 means no caption bytes follow, and the caption stays as it is.
            if (present)
                c->Read(ar);
        }
        for (pf::i32 *f : flags)
            ar >> *f;
        for (CaptionHeight &h : captionHeights)
            ar >> h.autoCaptionHeight >> h.captionHeight;
        // A version 1 record has no border styles, so both keep their present values, 4 after
        // SetDefaults.
        if (version >= 2)
            ar >> treeBorderStyle >> listBorderStyle;
        if (version >= 3) {
            pageBarLook.Serialize(ar);
            return;
        }
    }
    // Reached for versions 0 to 2, which hold no page bar.
    pageBarLook = filterBarLook;
}

// Repeats are kept: a new skin gives the default bitmap once for each pane slot.
std::vector<CGuid> CSkinLook::BitmapGuids() const
{
    std::vector<CGuid> out;
    for (const CSkinData *data : { &treeLook, &listLook })
        for (const CGuid &id : data->settings.bitmaps)
            out.push_back(id);
    for (const CBackgroundSettings *bar : { &filterBarLook, &pageBarLook }) {
        out.push_back(bar->ActiveBitmap);
        out.push_back(bar->InactiveBitmap);
    }
    return out;
}
