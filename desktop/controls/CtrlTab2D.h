#pragma once
// The two-level tab control: a row strip with one tab per row, a tab strip
// with the tabs of the current row, and the page area that shows the
// current tab's window or page. A hidden store strip keeps the tabs of every
// row (row r's tabs at store indexes first(r) .. first(r) + count(r) - 1).
//
// Selection runs in two phases: OnRowChanging / OnTabChanging may refuse
// (the strip's change is then cancelled and nothing changes), then
// OnRowChanged / OnTabChanged report. Pages are built on first activation,
// kept hidden while other tabs or rows show, and destroyed through
// DestroyPage when their tab is removed with destruction or the control
// goes. Windows of window tabs are not owned unless removed with
// destruction.
//
// Sides: 1 top, 2 bottom, 3 left, 4 right. Colours are COLORREF values,
// -1 the palette's button colour. Bitmap ids name pictures of the desktop's
// bitmap store; the control keeps one use for each of its five ids.
//
// Threading: the UI thread. Errors: answers (-1, false, null).

#include "desktop/controls/CtrlSftTab.h"
#include "desktop/controls/core/Tab2DLayout.h"
#include "desktop/text/Guid.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <vector>

class CCtrlTab2DDlgPage;

// The appearance record of a two-level tab control.
struct CtrlTab2DAppearance
{
    pf::i32 unused = 0;
    pf::i32 pageMarginX = 5;
    pf::i32 pageMarginY = 5;
    pf::i32 pageMode = 0;
    pf::i32 pageColor = -1;
    pf::i32 pageUsesBitmap = 0;
    pf::i32 rowUsesInactiveBitmap = 0;
    pf::i32 rowUsesActiveBitmap = 0;
    pf::i32 rowThirdColor = -1;
    pf::i32 rowInactiveColor = -1;
    pf::i32 rowActiveColor = -1;
    pf::i32 rowDefaultColors[4] = { -1, -1, -1, -1 };
    pf::i32 rowStyle = 26;
    pf::i32 rowShown = 1;
    pf::i32 rowOffset = 5;
    pf::i32 noRowIndent = 0;
    pf::i32 rowKitField48 = 1;
    pf::i32 rowKitField82 = 1;
    pf::ui::LogFont rowFont;
    pf::i32 rowImageValue = 0;
    pf::i32 rowImagePlacement = 7;
    pf::i32 rowBeginMargin = 0;
    pf::i32 rowEndMargin = 0;
    pf::i32 tabThirdColor = -1;
    pf::i32 tabInactiveColor = -1;
    pf::i32 tabActiveColor = -1;
    pf::i32 tabDefaultColors[4] = { -1, -1, -1, -1 };
    pf::i32 tabUsesInactiveBitmap = 0;
    pf::i32 tabUsesActiveBitmap = 0;
    pf::i32 tabStyle = 0;
    pf::i32 tabShown = 1;
    pf::i32 tabGap = 5;
    pf::i32 tabKitField48 = 1;
    pf::i32 tabKitField82 = 1;
    pf::ui::LogFont tabFont;
    pf::i32 tabImageValue = 0;
    pf::i32 tabImagePlacement = 7;
    pf::i32 tabBeginMargin = 0;
    pf::i32 tabEndMargin = 0;
    // Null in a fresh record, which holds no uses yet; GetAppearance fills
    // them and takes a use for each.
    CGuid pageBitmap;
    CGuid rowInactiveBitmap;
    CGuid rowActiveBitmap;
    CGuid tabInactiveBitmap;
    CGuid tabActiveBitmap;

    CtrlTab2DAppearance();
    // The five uses the record holds go back to the store.
    void releaseRefs() const;
};

class CCtrlTab2D : public QWidget
{
    Q_OBJECT
public:
    static constexpr int rowStripId = 0xF000;
    static constexpr int tabStripId = 0xF001;

    explicit CCtrlTab2D(QWidget *parent = nullptr, bool autoDelete = false);
    ~CCtrlTab2D() override;

    // Rows and tabs.
    int InsertRow(int position, const CtrlTabInfo &info);
    int InsertRow(int position, const QString &caption);
    int InsertTab(int row, int position, const CtrlTabInfo &info, CCtrlTab2DDlgPage *page);
    int InsertTab(int row, int position, const QString &caption, CCtrlTab2DDlgPage *page);
    int InsertWndTab(int row, int position, const CtrlTabInfo &info, QWidget *window);
    bool RemoveTab(int row, int tab, bool destroy);
    bool RemoveRow(int row, bool destroy);
    bool RemoveAll(bool destroy, bool redraw);
    int GetRowCount() const;
    int GetTabCount(int row) const;
    bool SetRowInfo(int row, const CtrlTabInfo &info);
    bool SetTabInfo(int row, int tab, const CtrlTabInfo &info);
    QWidget *SetTabWnd(int row, int tab, QWidget *window);
    QString GetRowText(int row) const;
    QString GetTabText(int row, int tab) const;
    pf::u32 GetRowData(int row) const;
    pf::u32 GetTabData(int row, int tab) const;
    bool EnableTab(int row, int tab, bool enable);
    bool IsTabEnabled(int row, int tab) const;
    int GetRowCurTab(int row) const;
    CCtrlTab2DDlgPage *GetTabPage(int row, int tab) const;
    QWidget *GetTabWnd(int row, int tab) const;

    // Move by a signed offset, clamped inside; the offset applied.
    int MoveRow(int row, int offset);
    int MoveTab(int row, int tab, int offset);

    // Where a client point lies (area codes: row strip 2 tab, 1 greyed tab,
    // 8 strip, 256 / 512 scroll buttons; tab strip 4, 4100, 16, 1024 /
    // 2048; 32 page area; 64 elsewhere); false outside the control.
    bool HitTest(QPoint point, int *tab, int *area) const;
    // The insertion index in the strip under a point, for dragging onto
    // the strips; *area without the greyed bit, 64 and -1 elsewhere.
    int GetDropIndex(QPoint point, int *area) const;
    void ShowDropMarker(int index, bool tabStrip);
    // Steps the row strip or the tab strip by one tab (a drag resting on
    // its scroll buttons); false when it cannot go further that way.
    bool ScrollStripByOne(bool tabStrip, bool forward);

    // Selection.
    bool SelectRow(int row);
    bool SelectTab(int row, int tab, bool keepRow = false);
    int GetCurRow() const { return m_nCurRow; }
    int GetCurTab() const { return m_nCurTab; }

    // Focus: 0 elsewhere, 1 row strip, 2 tab strip, 3 inside (page area).
    int GetFocusArea() const;
    bool FocusRowStrip();
    bool FocusTabStrip();
    bool FocusPage();
    bool MoveFocus(bool backward);

    void RecalcLayout(int width = -1, int height = -1);
    // Redrawing off freezes the layout; on again lays out once.
    void SetRedraw(bool on);
    void ShowRowStrip(bool show);
    void ShowTabStrip(bool show);
    bool isTabStripShown() const { return m_bShowTabs; }
    bool isRowStripShown() const { return m_bShowRows; }
    bool SetRowStyle(int style);
    bool SetTabStyle(int style);
    bool SetRowStripStyle(int family, int side, int variant);
    bool SetTabStripStyle(int family, int side, int variant);

    // Appearance.
    void GetAppearance(CtrlTab2DAppearance *record) const;
    bool SetAppearance(
        const CtrlTab2DAppearance &record, bool keepStyles = false, bool keepVisibility = false);
    void SetPageBackgroundMode(int mode);
    void SetPageColor(pf::i32 color);
    void SetPageUsesBitmap(bool on);
    void SetPageBitmap(const CGuid &id);
    void SetRowInactiveBitmap(const CGuid &id);
    void SetRowUsesInactiveBitmap(bool on);
    void SetRowInactiveColor(pf::i32 color);
    void SetRowActiveBitmap(const CGuid &id);
    void SetRowUsesActiveBitmap(bool on);
    void SetRowActiveColor(pf::i32 color);
    void SetTabInactiveBitmap(const CGuid &id);
    void SetTabUsesInactiveBitmap(bool on);
    void SetTabInactiveColor(pf::i32 color);
    void SetTabActiveBitmap(const CGuid &id);
    void SetTabUsesActiveBitmap(bool on);
    void SetTabActiveColor(pf::i32 color);
    void SetRowOffset(int offset);
    void SetTabGap(int gap);
    void SetRowThirdColor(pf::i32 color);
    void SetTabThirdColor(pf::i32 color);
    void SetRowFont(const pf::ui::LogFont &font);
    void SetTabFont(const pf::ui::LogFont &font);
    void SetTabBeginMargin(int margin);
    void SetTabEndMargin(int margin);
    void SetTabImageValue(int value);
    void SetTabImagePlacement(int code);
    void SetTabKitField48(int value);
    void SetTabKitField82(int value);
    // The tab strips' control information (kept as their template), or the
    // row strip's.
    void SetTabControlInfo(const pf::ui::TabControlInfo &info);
    void SetRowControlInfo(const pf::ui::TabControlInfo &info);
    // The store replaced a bitmap's picture; the number of strips that
    // show it, their areas repainted.
    int OnBitmapReplaced(const CGuid &id);
    void RedrawTab(int row, int tab);
    void RedrawAllTabs();

    CCtrlSftTab *rowStrip() const { return m_rowStrip; }
    CCtrlSftTab *tabStrip() const { return m_tabStrip; }
    CCtrlSftTab *tabStore() const { return m_tabStore; }
    const Tab2DLayout &layoutRects() const { return m_layout; }

    bool m_bAutoDelete = false;
    bool m_bRowNotify = true;
    bool m_bTabNotify = true;
    int m_nRowStyle = 26;
    int m_nRowSide = 4;
    int m_nTabStyle = 0;
    int m_nTabSide = 1;
    bool m_bShowRows = true;
    bool m_bShowTabs = true;
    int m_nDefaultRowHeight = 20;
    int m_nRowOffset = 5;
    int m_nTabGap = 5;
    int m_nMarginX = 5;
    int m_nMarginY = 5;
    bool m_bNoRowIndent = false;
    int m_nFocusFlags = 0;
    bool m_bFocusParent = false;
    bool m_bMeasureStore = true;
    bool m_bMeasureStoreH = true;
    bool m_bLayoutLocked = false;

protected:
    virtual void OnRowChanged(int row) { }
    virtual bool OnRowChanging(int row) { return true; }
    virtual void OnTabChanged(int row, int tab) { }
    virtual bool OnTabChanging(int row, int tab) { return true; }
    virtual bool OnRowSelChanging(int pending);
    virtual void OnRowSelChanged();
    // Notices 50 and 51 of the strips (1 row strip, 2 tab strip); the answer
    // goes back to the strip.
    virtual int OnStripNotice(int strip, int code, int index, int flag) { return 0; }
    void ActivateTab(int row, int tab);

    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    struct Row
    {
        int first = -1;
        int count = 0;
        int remembered = -1;
        std::vector<QPointer<QWidget>> windows;
        std::vector<CCtrlTab2DDlgPage *> pages;
    };
    bool validRow(int row) const { return row >= 0 && row < int(m_rows.size()); }
    void recomputeFirsts();
    int insertTabInfo(
        int row, int position, const CtrlTabInfo &info, CCtrlTab2DDlgPage *page, QWidget *window);
    void showContent(int row, int tab);
    void hideContent(int row, int tab);
    void placeContent(int row, int tab);
    void fillTabStrip(int row);
    void UpdateRowMargins();
    int tabNotice(int code, int index, int flag);
    int rowNotice(int code, int index, int flag);
    QRect pageContentRect() const;
    void paintArea(
        QPainter &p, const WinRect &area, const WinRect &anchor, const QImage &tile, pf::i32 color);
    QImage tile(const CGuid &id) const;
    static QColor color(pf::i32 ref, const QPalette &palette);
    void applyTabStrips(const std::function<void(CCtrlSftTab *)> &change);

    CCtrlSftTab *m_rowStrip = nullptr;
    CCtrlSftTab *m_tabStrip = nullptr;
    CCtrlSftTab *m_tabStore = nullptr;
    std::vector<std::unique_ptr<Row>> m_rows;
    int m_nCurRow = -1;
    int m_nCurTab = -1;
    Tab2DLayout m_layout;
    QFont m_font;

    int m_nPageMode = 0;
    pf::i32 m_crPage = -1;
    bool m_bPageUsesBitmap = false;
    CGuid m_idPage;
    CGuid m_idRowInactive;
    CGuid m_idRowActive;
    CGuid m_idTabInactive;
    CGuid m_idTabActive;
    pf::i32 m_crRowInactive = -1;
    pf::i32 m_crRowActive = -1;
    pf::i32 m_crTabInactive = -1;
    pf::i32 m_crTabActive = -1;
    bool m_bRowUsesInactive = false;
    bool m_bRowUsesActive = false;
    bool m_bTabUsesInactive = false;
    bool m_bTabUsesActive = false;
};
