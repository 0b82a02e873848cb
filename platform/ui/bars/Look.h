#pragma once
// The look of bars and menus (the kit's visual manager): one current look
// per process, asked by every bar, button, menu and docking frame for each
// drawing step. The base class is the kit's classic look; looks of their
// own derive from it and replace chosen steps.
//
// Callers describe what they draw with the small records below, so a look
// needs no bar or button class and draws as well on a QImage as on screen.
// Looks link QtGui only. Everything runs on the UI thread.

#include "platform/core/Types.h"
#include "platform/serial/Serializable.h"

#include <QColor>
#include <QImage>
#include <QPalette>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QStringList>

#include <vector>

#include <memory>

class QPainter;

namespace pf::ui {

// Alignment bits of a bar's style (CBRS_ALIGN_*).
namespace barstyle {
constexpr u32 alignLeft = 0x1000;
constexpr u32 alignTop = 0x2000;
constexpr u32 alignRight = 0x4000;
constexpr u32 alignBottom = 0x8000;
constexpr u32 alignAny = 0xF000;
constexpr u32 borderLeft = 0x0100;
constexpr u32 borderTop = 0x0200;
constexpr u32 borderRight = 0x0400;
constexpr u32 borderBottom = 0x0800;
constexpr u32 borderAny = 0x0F00;
} // namespace barstyle

// Style bits of a button that looks read.
namespace buttonstyle {
constexpr u32 separator = 0x0001;
constexpr u32 checked = 0x10000;
constexpr u32 pressed = 0x20000;
constexpr u32 disabled = 0x40000;
constexpr u32 indeterminate = 0x100000;
} // namespace buttonstyle

// What a bar tells the look about itself.
struct LookBar
{
    enum class Kind { ToolBar, MenuBar, PopupMenu, DockingBar };
    Kind kind = Kind::ToolBar;
    u32 style = barstyle::alignTop;
    bool floating = false;
    // The bar window's rectangle in its client coordinates (origin 0,0 when
    // painting the non-client area), so gradients of border and client meet.
    QRect windowRect;
    // The top-level frame's top-left corner in the bar's client coordinates,
    // so tiled backgrounds of docked bars line up.
    QPoint frameOrigin;
    bool allowsExtraSize = false;
    // A sizing docking bar's title and whether the focus is inside it.
    QString title;
    bool focusInside = false;

    bool isHorizontal() const
    {
        return (style & (barstyle::alignTop | barstyle::alignBottom)) || !(style & barstyle::alignAny);
    }
    bool isPopup() const { return kind == Kind::PopupMenu; }
};

// What a button tells the look about itself.
struct LookButton
{
    u32 style = 0;
    bool showsImage = true;
    bool showsText = false;
    bool textBelow = false;
    int textHeight = 0; // height of the label under the image
    bool isMenuButton = false;
    bool onMenuBar = false; // a menu button on a menu bar
    bool hasExtraBorder = false; // the bar gives it the look's extra border
    bool customizeMode = false;

    bool isChecked() const { return style & buttonstyle::checked; }
    bool isPressed() const { return style & buttonstyle::pressed; }
    bool isDisabled() const { return style & buttonstyle::disabled; }
    bool isIndeterminate() const { return style & buttonstyle::indeterminate; }
};

// A caption button of a docking bar (close, pin, maximise).
struct LookCaptionButton
{
    enum class Kind { Close, Pin, Maximize, Restore };
    Kind kind = Kind::Close;
    QRect rect;
    bool pushed = false;
    bool focused = false;
};

// A page button of the shortcut bar, and a tab window, as far as looks read
// them.
struct LookPageButton
{
    QRect rect;
    bool highlighted = false;
    bool pressed = false;
};

struct LookTabWindow
{
    bool flat = false;
    bool bottom = false;
    int tabCount = 0;
    int activeTab = -1;
    QStringList labels; // one per tab
    std::vector<QImage> images; // one per tab (null: none); empty: no image list
};

enum class ButtonState { Regular = 0, Pressed = 1, Highlighted = 2 };

class Look : public pf::Serializable
{
    PF_DECLARE_RUNTIME_CLASS(Look)
public:
    Look();
    ~Look() override;

    // The drawing steps, in the kit's order.
    virtual void fillBarBackground(QPainter &p, const LookBar &bar, QRect client, QRect clip, bool nonClient);
    // Draws the border and shrinks `rect` by what it drew.
    virtual void drawBarBorder(QPainter &p, const LookBar &bar, QRect &rect);
    virtual void drawMenuBorder(QPainter &p, const LookBar &popup, QRect rect);
    virtual void drawGripper(QPainter &p, QRect gripper, bool horizontal, const LookBar &bar);
    virtual void drawSeparator(QPainter &p, const LookBar &bar, QRect rect, bool horizontal);
    virtual void drawCaptionButton(
        QPainter &p, const LookCaptionButton &button, bool active, bool horizontal, bool disabled);
    virtual void drawComboDropButton(
        QPainter &p, QRect rect, bool disabled, bool dropped, bool highlighted, const LookButton &combo);
    virtual void drawComboBorder(
        QPainter &p, QRect rect, bool disabled, bool dropped, bool highlighted, const LookButton &combo);
    virtual void fillButtonInterior(QPainter &p, const LookButton &button, QRect rect, ButtonState state);
    virtual void drawButtonBorder(QPainter &p, const LookButton &button, QRect rect, ButtonState state);
    // Fills the highlight of a menu item and sets the item's text colour.
    virtual void highlightMenuItem(QPainter &p, const LookButton &item, QRect rect, QColor &textColor);
    virtual void highlightRarelyUsedItems(QPainter &p, QRect rect);
    virtual QColor buttonTextColor(const LookButton &button, ButtonState state);
    virtual QColor windowColor() const;
    // True when the look filled the page button.
    virtual bool fillPageButton(const LookPageButton &button, QPainter &p, QRect rect, QColor &textColor);
    virtual void eraseTabArea(QPainter &p, QRect rect, const LookTabWindow &tabs);
    virtual void drawTab(QPainter &p, QRect rect, int tab, bool active, const LookTabWindow &tabs);
    virtual QSize extraButtonBorder() const;
    virtual void fillTaskPaneBackground(QPainter &p, QRect rect);
    virtual void fillTaskGroupInterior(QPainter &p, QRect rect);
    virtual void drawTaskGroupBorder(QPainter &p, QRect rect, bool special);
    virtual bool isLook2000Offered() const;
    // The least height of a bar (horizontal: docked at the top or bottom);
    // 0 for no limit.
    virtual int minimumBarHeight(bool horizontal) const;

    // The Qt style that draws what Qt itself draws under this look (pop-up
    // menus and tab bars through the look's proxy style).
    virtual QString qtStyleName() const;

    // Kit helpers the bars use beside the steps (not replaced by looks).
    // The glyph of a caption button alone (close cross, pin, frame).
    void drawCaptionGlyph(QPainter &p, const LookCaptionButton &button, bool active, bool disabled) const;
    void drawMenuArrow(QPainter &p, QRect rect, bool horizontal, bool disabled) const;
    void fillCheckedBackground(QPainter &p, QRect rect) const;
    void drawDragFrame(QPainter &p, QRect rect) const;
    void drawInsertionMark(QPainter &p, QRect rect, bool horizontal) const;

    // The kit's "Office 2000" switch of this look.
    bool look2000() const { return m_look2000; }
    void setLook2000(bool on) { m_look2000 = on; }

    // The colours the classic look draws with (Windows system colours by
    // index: 5 window, 15 face, 16 shadow, 20 highlight, 21 dark shadow,
    // 22 light), from the application palette, or a fixed classic set
    // without an application (tests on a QImage).
    static QColor sysColor(int index);

    // The one current look; a base look is made when none is set.
    static Look &current();
    static bool hasCurrent();
    // Makes `look` current; the previous look is deleted.
    static void setCurrent(std::unique_ptr<Look> look);
    // Called after the current look changed (bars repaint).
    using ChangeHook = void (*)();
    static void setChangeHook(ChangeHook hook);

private:
    bool m_look2000 = false;
};

} // namespace pf::ui
