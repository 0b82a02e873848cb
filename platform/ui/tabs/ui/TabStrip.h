#pragma once
// The tab strip of the program's tab kit, on QTabBar: one row of tabs in any
// of the thirty styles (TabStyles.h), with a two-phase selection that the
// owner may refuse, per-tab colours, greyed tabs that stay visible and
// clickable, background tiles, hit kinds and a drop marker.
//
// Selection: every change the user makes (mouse, wheel, arrow keys, Home and
// End) and every SetCurSel first raises notice 4 "changing" with the pending
// index; a nonzero answer refuses it and nothing changes. A change that
// happens raises notice 5 "changed". Inserting and deleting tabs raise no
// notice (the strip picks its new current tab silently).
// Other notices: 50 a greyed tab was clicked with the left button (flag 1;
// the click goes on only when the answer is nonzero); 51 a tab was clicked
// with Alt held (flag 0; the click goes no further).
//
// Colours are COLORREF values (0x00BBGGRR); -1 stands for the palette's
// button colour and follows palette changes. Per-tab colours by mask bit:
// 0x20 text, 0x40 background, 0x80 background while current, 0x100 text
// while current, 0x200 text under the mouse.
//
// Threading: the UI thread. Errors: answers (-1, false), no exceptions.

#include "platform/ui/tabs/TabControlInfo.h"

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QTabBar>

#include <functional>
#include <vector>

namespace pf::ui {

// The kit's registration and message entry points: the strip needs no
// registration, and every window event reaches it directly, so they do
// nothing (false: the message was not handled).
inline void SftTabs_RegisterApp() { }
inline void SftTabs_UnregisterApp() { }
inline bool SftTabs_HandleWindowMessage(QWidget *, int, long long, long long, long long *)
{
    return false;
}

class TabStrip : public QTabBar
{
    Q_OBJECT
public:
    enum Notice { changing = 4, changed = 5, greyedClick = 50, altClick = 51 };
    // Hit kinds of TestHit.
    enum Hit {
        hitNone = 0,
        hitTab = 1,
        hitGreyedTab = 2,
        hitStrip = 3,
        hitScrollFirst = 4,
        hitScrollSecond = 5
    };
    // (strip, notice code, tab index or pending index, flag) -> answer.
    using NoticeHandler = std::function<int(TabStrip *, int, int, int)>;

    explicit TabStrip(QWidget *parent = nullptr);

    void setNoticeHandler(NoticeHandler handler) { m_notice = std::move(handler); }

    // Style 0..35 (30..35 draw as style 0 on the top); changes the side.
    void setTabStyle(int style);
    int tabStyle() const { return m_info.style; }
    // 1 top, 2 right, 3 bottom, 4 left.
    int position() const;

    // The control information: the strip fills `thickness` itself.
    TabControlInfo controlInfo() const;
    void setControlInfo(const TabControlInfo &info);
    void setTabsetMargins(int begin, int end);
    void setHotTracking(bool on);
    // The feature level callers ask for: 20, 21, 22, 30 or 35; false for
    // another.
    bool setFeatureLevel(int level);
    int featureLevel() const { return m_featureLevel; }

    // Tabs. Negative index appends; the new index, or -1.
    int InsertTab(int index, const QString &text);
    bool DeleteTab(int index);
    void DeleteAllTabs();
    // -1 while no tab is current (after setCurrentSilently(-1)).
    int GetCurSel() const { return m_noCurrent ? -1 : currentIndex(); }
    // Through the veto; true when the tab is current afterwards.
    bool SetCurSel(int index);
    // Without any notice (the owner restores its own state); -1 shows no
    // tab as current.
    void setCurrentSilently(int index);

    bool isTabGreyed(int index) const;
    void setTabGreyed(int index, bool greyed);
    // -1 for unset (the strip defaults apply where they exist).
    i32 tabColor(int index, int bit) const;
    void setTabColor(int index, int bit, i32 colorRef);
    void setTabPicture(int index, const QIcon &icon, int placement);
    int tabPlacement(int index) const;
    QIcon tabPicture(int index) const;
    // The side of the tabs' pictures in pixels (16 unless set).
    void setPictureSide(int side);
    int pictureSide() const { return m_pictureSide; }

    // Strip backgrounds: colours, and tiles that take their place when set.
    void setInactiveColor(i32 colorRef);
    void setActiveColor(i32 colorRef);
    void setThirdColor(i32 colorRef);
    i32 inactiveColor() const { return m_inactive; }
    i32 activeColor() const { return m_active; }
    i32 thirdColor() const { return m_third; }
    void setInactiveTile(const QImage &tile);
    void setActiveTile(const QImage &tile);
    // Where the inactive tile's grid is anchored, in strip coordinates, so a
    // pattern continues from the owner's areas into the strip.
    void setTileOrigin(QPoint origin);

    // The hit kind at a point; *tab is the tab there or -1.
    Hit TestHit(QPoint pos, int *tab = nullptr) const;
    // The tab under the point, plus one past its middle; -1 when none.
    int DropIndexAtPoint(QPoint pos) const;
    void SetDropMarker(int index);
    int dropMarker() const { return m_dropIndex; }
    QRect dropMarkerRect(int index) const;

    // COLORREF to a colour, -1 taking the fallback role of the palette.
    QColor colorFromRef(i32 colorRef, QPalette::ColorRole fallback) const;

protected:
    // Asks the owner; true when the change may happen.
    virtual bool allowChange(int pending);
    virtual void tabChanged(int index);
    int sendNotice(int code, int index, int flag);

    QSize tabSizeHint(int index) const override;
    QSize minimumTabSizeHint(int index) const override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void tabInserted(int index) override;
    void changeEvent(QEvent *event) override;
    void tabRemoved(int index) override;

private:
    struct TabExtra
    {
        bool greyed = false;
        i32 colors[5] = { -1, -1, -1, -1, -1 };
        QIcon icon;
        int placement = 0;
        // The text's width, measured once: the bar lays every tab out again
        // on each insert, so measuring there made filling it quadratic.
        mutable QString measuredText;
        mutable int textWidth = -1;
    };
    static int colorSlot(int bit);
    bool upright() const;
    bool vertical() const;
    int stepFrom(int from, int step) const;
    void select(int index);
    void paintTab(QPainter &p, int index, const QRect &r, bool current, bool hot);
    void paintBackground(QPainter &p, const QRect &r, const QImage &tile, i32 colorRef);

    TabControlInfo m_info;
    mutable int m_fontHeight = -1;
    int m_pictureSide = 16;
    std::vector<TabExtra> m_extra;
    NoticeHandler m_notice;
    i32 m_inactive = -1;
    i32 m_active = -1;
    i32 m_third = -1;
    QImage m_inactiveTile;
    QImage m_activeTile;
    QPoint m_tileOrigin;
    int m_dropIndex = -1;
    int m_hot = -1;
    int m_silent = 0;
    int m_lastCurrent = -1;
    bool m_noCurrent = false;
    int m_featureLevel = 35;
};

} // namespace pf::ui
