#pragma once
// The kit's toolbar as a model: an ordered list of buttons with the hot,
// pressed and selected indexes, a customise button at the end, text labels,
// the locked flag, its own layout (rows, separators, sizes) and painting
// through the current Look. A widget hosts it on screen (BarWidget); the
// model itself draws as well into a QImage.
//
// The stored record (ours): the title, u32 style, u8 flags (1 text labels,
// 2 locked, 4 customise button), then the buttons as an object list (the
// customise button left out). Reading checks the count against the bytes
// left.
//
// Observers: `changed` is called when the bar needs a new layout or paint.

#include "platform/core/Types.h"
#include "platform/serial/Serializable.h"
#include "platform/ui/bars/Look.h"

#include <QImage>
#include <QRect>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QPainter;

namespace pf::ui {

class ImageCollection;
class ToolbarButton;

class ToolBar : public pf::Serializable
{
    PF_DECLARE_RUNTIME_CLASS(ToolBar)
public:
    ToolBar();
    ~ToolBar() override;
    ToolBar(const ToolBar &) = delete;
    ToolBar &operator=(const ToolBar &) = delete;

    void Serialize(pf::Archive &ar) override;

    int controlId() const { return m_controlId; }
    void setControlId(int id) { m_controlId = id; }
    QString title() const { return m_title; }
    void setTitle(const QString &title) { m_title = title; }
    u32 barStyle() const { return m_style; }
    void setBarStyle(u32 style) { m_style = style; }
    bool isHorizontal() const;
    bool isVisible() const { return m_visible; }
    void setVisible(bool visible);
    bool isFloating() const { return m_floating; }
    void setFloating(bool floating) { m_floating = floating; }
    bool isLocked() const { return m_locked; }
    void setLocked(bool locked) { m_locked = locked; }
    bool textLabels() const { return m_textLabels; }
    virtual void setTextLabels(bool on);
    virtual bool AllowShowTextLabels() const { return true; }
    virtual bool IsMenuBar() const { return false; }
    virtual bool IsPopupMenuBar() const { return false; }
    virtual bool CanBeRestored() const { return false; }
    virtual bool CanBeClosed() const { return true; }
    virtual bool SaveState() { return true; }

    int GetCount() const { return int(m_buttons.size()); }
    ToolbarButton *GetButton(int index) const;
    int ButtonToIndex(const ToolbarButton *button) const;
    int CommandToIndex(u32 id) const;
    // Inserts at `index` (-1: before the customise button); answers the
    // index, or -1 (the button is then deleted).
    int InsertButton(std::unique_ptr<ToolbarButton> button, int index = -1);
    int InsertSeparator(int index = -1);
    std::unique_ptr<ToolbarButton> TakeButton(int index);
    bool RemoveButton(int index);
    // Deletes every button, the customise button too unless kept.
    virtual void RemoveAllButtons(bool keepCustomize = false);

    // The kit's customise button at the end of the bar.
    void EnableCustomizeButton(bool on, u32 command, const QString &text);
    ToolbarButton *customizeButton() const { return m_customize; }

    int hotIndex() const { return m_hot; }
    virtual void SetHotButton(int index);
    int pressedIndex() const { return m_pressed; }
    void setPressedIndex(int index) { m_pressed = index; }
    int selectedIndex() const { return m_selected; }
    void setSelectedIndex(int index) { m_selected = index; }
    int insertIndex() const { return m_insert; }
    void setInsertIndex(int index) { m_insert = index; }

    // The height of a row: the kit's button height (the menu buttons' on a
    // menu bar).
    virtual int GetRowHeight() const;
    // The bar's own tooltip of a button; false to take the command's.
    virtual bool GetButtonTooltip(const ToolbarButton &button, QString *text) const;
    // Lays the buttons out in one row or column (breaking at wrap marks);
    // answers the bar's size.
    virtual QSize AdjustLayout();
    QSize layoutSize() const { return m_size; }
    // The room the bar's window gives it along the bar (0: all it asks for).
    // With less room than the buttons need, those past the end are hidden
    // and the customise button (or a chevron) stands at the end to list
    // them; the layout size stays what the bar would need.
    void setAvailableExtent(int extent);
    int availableExtent() const { return m_available; }
    // False for a bar that shrinks its own parts to the room instead.
    virtual bool HidesWhatDoesNotFit() const { return true; }
    // The buttons hidden for lack of room, in bar order (separators left out).
    const std::vector<int> &overflowButtons() const { return m_overflow; }
    // Where a click lists them: the customise button, or on a bar without
    // one the chevron at its end. Empty while nothing is hidden.
    QRect overflowRect() const { return m_overflow.empty() ? QRect() : m_chevron; }
    int HitTest(QPoint point) const;
    // The insertion index for a point (between buttons), -1 outside.
    int FindDropIndex(QPoint point) const;
    QRect insertionMarkRect(int index) const;

    // Paints the bar into `p` (client coordinates, clip rectangle).
    virtual void DoPaint(QPainter &p, QRect clip);
    // The picture a rebar band shows behind the bar, tiled from the frame's
    // corner; null: the look's own background.
    void setBandBackground(const QImage &image) { m_bandBackground = image; }
    const QImage &bandBackground() const { return m_bandBackground; }
    // The bar's background in `client` within `clip`: the band's picture,
    // else the look's.
    void FillBackground(QPainter &p, QRect client, QRect clip) const;
    LookBar lookBar() const;
    // The collection buttons draw with.
    virtual const ImageCollection *imagesFor(const ToolbarButton &button, bool highlight) const;

    std::function<void()> changed;
    void notifyChanged();

protected:
    void drawButton(QPainter &p, ToolbarButton &button, int index, const ImageCollection *images);
    bool isHighlighted(int index) const;

    std::vector<std::unique_ptr<ToolbarButton>> m_buttons;
    QImage m_bandBackground;
    ToolbarButton *m_customize = nullptr;
    int m_controlId = 0;
    QString m_title;
    u32 m_style = barstyle::alignTop;
    bool m_visible = true;
    bool m_floating = false;
    bool m_locked = false;
    bool m_textLabels = false;
    int m_hot = -1;
    int m_pressed = -1;
    int m_selected = -1;
    int m_insert = -1;
    QSize m_size;
    int m_available = 0;
    std::vector<int> m_overflow;
    QRect m_chevron;

private:
    void hideWhatDoesNotFit(bool horizontal);
};

} // namespace pf::ui
