#pragma once
// One strip of tabs as the program uses it: the kit's TabStrip with per-tab
// colours over strip-wide defaults, pictures, background bitmaps of the
// desktop's bitmap store, a cache of the settings that holds while the strip
// is configured before it shows, the strip appearance record, and the
// focus-on-click policy.
//
// Bitmaps: the strip keeps one use in the bitmap store for each of its two
// background ids (the import file's store while one is read, else the
// current desktop's); the pictures come from the current desktop's store.
// Both through the installed look (ControlLook.h).
//
// Threading: the UI thread. Errors: answers (-1, false).

#include "desktop/text/Guid.h"
#include "platform/ui/menu/LogFont.h"
#include "platform/ui/tabs/ui/TabStrip.h"

#include <QImage>

#include <functional>
#include <vector>

// Moves one use from the old id to the new one; false when they are equal.
bool SetBitmapIdRef(CGuid &destination, const CGuid &source);
void ReleaseBitmapIdRef(const CGuid &id);
void AddBitmapIdRef(const CGuid &id);
// A background bitmap of the current desktop's store; null for none.
QImage TabBitmap(const CGuid &id);

// The exchange record for one tab.
struct CtrlTabInfo
{
    enum Mask : pf::u32 {
        Text = 0x1,
        ToolTip = 0x2,
        Image = 0x4,
        State = 0x8,
        Data = 0x10,
        Color20 = 0x20,
        Color40 = 0x40,
        Color80 = 0x80,
        Color100 = 0x100,
        Color200 = 0x200,
    };
    enum StateBits : pf::u32 { Enabled = 8, Disabled = 4 };

    pf::u32 mask = 0;
    pf::u32 state = 0;
    pf::u32 stateMask = 0;
    QString text;
    QString toolTip;
    // For mask bits 0x20, 0x40, 0x80, 0x100, 0x200 in this order; -1 unset.
    pf::i32 colors[5] = { -1, -1, -1, -1, -1 };
    int imageKind = 0; // 1 icon, 4 callback picture, 5 image list entry
    pf::i32 imageValue = 0; // handed to the picture's callbacks
    int imagePlacement = 0; // 0 the strip's default
    pf::u32 userData = 0;
    QIcon icon;
    // Called with the tab when it is deleted with release (the store's copy).
    std::function<void()> release;
};

// The strip appearance record.
struct CtrlSftTabAppearance
{
    pf::i32 style = 0;
    pf::i32 useInactiveBitmap = 0;
    pf::i32 useActiveBitmap = 0;
    pf::i32 inactiveColor = -1;
    pf::i32 activeColor = -1;
    pf::i32 defaultColors[4] = { -1, -1, -1, -1 }; // bits 0x80, 0x40, 0x100, 0x200
    CGuid inactiveBitmap;
    CGuid activeBitmap;
    pf::i32 kitField48 = 1;
    pf::i32 kitField82 = 1;
    pf::ui::LogFont font;
    pf::i32 beginMargin = 0;
    pf::i32 endMargin = 0;
    pf::i32 imageValue = 0;
    pf::i32 imagePlacement = 7;
    pf::i32 reserved = 0;

    // The uses the record holds on its two ids go back to the store.
    void releaseRefs() const;
};

class CCtrlSftTab : public pf::ui::TabStrip
{
    Q_OBJECT
public:
    explicit CCtrlSftTab(QWidget *parent = nullptr, bool autoDelete = false);
    ~CCtrlSftTab() override;

    int InsertTab(int index, const CtrlTabInfo &info);
    int AddTab(const QString &text);
    bool DeleteTab(int index, bool release);
    void DeleteAllTabs(bool release);
    bool GetTabInfo(int index, CtrlTabInfo *info) const;
    bool SetTabInfo(int index, const CtrlTabInfo &info);
    bool SetTabText(int index, const QString &text);
    bool SetTabToolTip(int index, const QString &text);
    bool SetTabState(int index, pf::u32 stateMask, pf::u32 state);
    pf::u32 GetTabData(int index) const;
    bool IsTabEnabled(int index) const;
    QString GetTabText(int index) const;
    // The colour the strip shows for a mask bit; -1 when the tab is missing.
    pf::i32 GetTabColor(int index, int bit) const;
    int MoveTab(int index, int offset);
    // Scrolls the strip by one tab towards its end (forward) or its start,
    // as a click on the scroll button of that side does; false when that
    // button is hidden or the strip is already at that end.
    bool ScrollByOne(bool forward);
    // A picture named by a bitmap or icon id, drawn by the callbacks with
    // the image value. Null callbacks keep the tab's current ones; false
    // when one is still missing. Image value -1 keeps the current one.
    using ImageSize = std::function<QSize(const CGuid &id, int value)>;
    using ImageDraw = std::function<void(QPainter *painter, const QRect &rect, const CGuid &id, int value)>;
    bool SetTabImageId(
        int index, const CGuid &id, int placement, ImageSize size, ImageDraw draw, int imageValue);
    CGuid tabImageId(int index) const;
    void RedrawAllTabs() { update(); }

    void SetStyle(int style);
    void SetBeginMargin(int margin);
    void SetEndMargin(int margin);
    void SetKitField48(int value);
    void SetKitField82(int value);
    void SetInactiveColor(pf::i32 color);
    void SetActiveColor(pf::i32 color);
    void SetThirdColor(pf::i32 color);
    void SetUseInactiveBitmap(bool on);
    void SetUseActiveBitmap(bool on);
    void SetInactiveBitmap(const CGuid &id);
    void SetActiveBitmap(const CGuid &id);
    void SetLogFont(const pf::ui::LogFont &font);
    // A font of the owner's used instead of the strip's own; null: own.
    void SetSharedFont(const QFont *font);
    bool SetImagePlacement(int code);
    void SetImageValue(int value);
    int imageValue() const { return m_nImageValue; }
    // index 0..3 for bits 0x80, 0x40, 0x100, 0x200.
    void SetDefaultColor(int index, pf::i32 color);
    void ApplyTabColors();

    void GetAppearance(CtrlSftTabAppearance *record) const;
    void SetAppearance(const CtrlSftTabAppearance &record);

    // The background tiles once more from the store (after it changed).
    void refreshBitmaps();
    // The store replaced the picture of a bitmap: the backgrounds that show
    // it take the new one. The number of backgrounds that did (0 to 2).
    int OnBitmapReplaced(const CGuid &id);

    const CGuid &inactiveBitmapId() const { return m_idInactiveBitmap; }
    const CGuid &activeBitmapId() const { return m_idActiveBitmap; }
    bool usesInactiveBitmap() const { return m_bUseInactiveBitmap; }
    bool usesActiveBitmap() const { return m_bUseActiveBitmap; }
    pf::i32 defaultColor(int index) const { return m_crDefault[index]; }
    const pf::ui::LogFont &logFont() const { return m_logFont; }
    int imagePlacement() const { return m_nImagePlacement; }

    int m_nFocusFlags = 0;
    bool m_bFocusParent = false;

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    struct TabRecord
    {
        int placement = 0;
        pf::i32 colors[5] = { -1, -1, -1, -1, -1 };
        pf::u32 userData = 0;
        int imageKind = 0;
        std::function<void()> release;
        CGuid imageId;
        ImageSize imageSize;
        ImageDraw imageDraw;
        int imageValue = 0;
    };
    void applyColors(int index);
    void applyFont();

    std::vector<TabRecord> m_tabs;
    bool m_bAutoDelete = false;
    bool m_bUseInactiveBitmap = false;
    bool m_bUseActiveBitmap = false;
    pf::i32 m_crInactive = -1;
    pf::i32 m_crActive = -1;
    pf::i32 m_crThird = -1;
    CGuid m_idInactiveBitmap;
    CGuid m_idActiveBitmap;
    pf::ui::LogFont m_logFont;
    const QFont *m_pSharedFont = nullptr;
    int m_nImagePlacement = 7;
    int m_nImageValue = 0;
    int m_nReserved = 0;
    pf::i32 m_crDefault[4] = { -1, -1, -1, -1 };
};
