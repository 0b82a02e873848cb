#pragma once
// The values behind a skin's property pages and how they move between the
// pages and the skin's look: each edit page keeps one record per view
// (TreeView 0, ListView 1, shared 2; the Captions page also PreView 2 and
// shared 3), its sharing flag and view types. The sheet loads every page
// from the look, writes an applied page back into it (shared: one record
// into both panes; not shared: each pane its own), and keeps the view type
// of the pages that follow the look's "same for all views" switch in step.
//
// The pages' widgets read and write these states; the model itself is
// headless and runs on the main thread.

#include "desktop/looks/SkinLook.h"

#include <array>
#include <functional>
#include <vector>

struct CSkinPageRecord
{
    // View border.
    pf::i32 widthH = 0, widthV = 0, borderStyle = 0, fill = 0, useBitmap = 0, color = -1;
    CGuid bitmap;
    // Background and tab colours (the inactive tabs use useBitmap, color
    // and bitmap); the active tab's colour, -1 = as the inactive tabs.
    pf::i32 activeColor = -1;
    // Text colours.
    pf::i32 inactiveText = -1, activeText = -1, hoverText = -1;
    // Font.
    std::array<pf::u8, 60> font {};
    pf::i32 bold = 0, flyby = 0;
    // Margins.
    pf::i32 margin = 0, start = 0, end = 0;
    // Icons.
    pf::i32 iconPosition = 0;
    // Captions.
    std::array<CCaptionLook, 2> captions {};
    pf::i32 painted = 0;
    CaptionHeight height;

    bool operator==(const CSkinPageRecord &other) const;
};

enum class SkinPageKind { Captions, ViewBorder, Background, TabColor, TextColors, TextFont, Margins, Icons };
enum class SkinTabKind { None, Drawer, Section, Filter, PageTab };

struct CSkinPageState
{
    SkinPageKind kind = SkinPageKind::Background;
    SkinTabKind tab = SkinTabKind::None;
    std::array<CSkinPageRecord, 4> records {};
    int sharedFlag = 0;
    int currentView = 0;
    int chosenView = -1;
    int viewTypesEnabled = 0;
    // Tells the page's widgets to show the records again.
    std::function<void()> reload;

    int sharedRecord() const { return kind == SkinPageKind::Captions ? 3 : 2; }
    bool isBar() const { return tab == SkinTabKind::Filter || tab == SkinTabKind::PageTab; }
    // After loading or storing: a chosen view of -1 becomes the current one
    // (0 for the shared record).
    void settleChosenView();
};

class CSkinSheetModel
{
public:
    // The edit pages in the order the sheet shows them: Captions, View
    // Border, then per tab kind (drawer, section, filter, page tab) the
    // Background, Tab Color, Text Colors, Text Font, Margins and Icons pages.
    static constexpr int pageCount = 2 + 4 * 6;

    explicit CSkinSheetModel(CSkinLook *look);

    CSkinPageState &page(int index) { return m_pages[size_t(index)]; }
    int indexOf(SkinPageKind kind, SkinTabKind tab) const;
    CSkinPageState &page(SkinPageKind kind, SkinTabKind tab) { return page(indexOf(kind, tab)); }

    // Loads every page from the look.
    void FillPages();
    // Writes the page's values into the look; true (a skin page).
    bool ApplyPage(int index);
    // Keeps the pages that follow the shared switch on `viewType`.
    void SyncViewType(int callerIndex, int viewType);

    int previewViewType = 0;
    bool previewFrozen = false;
    // The preview shows the look again (skipped while frozen).
    std::function<void()> refreshPreview;
    // The skin was changed by a page.
    std::function<void()> modified;

    void RefreshPreview();

private:
    void loadPage(CSkinPageState &page);
    void writePage(const CSkinPageState &page);

    CSkinLook *m_look;
    std::array<CSkinPageState, pageCount> m_pages;
};
