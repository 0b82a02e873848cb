#pragma once
// A splitter whose pane captions are painted from look records: a gradient
// or solid background, its own font, text colours, text alignment and
// ellipsis, one record for the active pane and one for the others. Each
// cell keeps its looks; panes that trade cells take theirs along. Painted
// captions are cached and drawn again when the pane's window, the caption's
// size, a look or the pane's text changes.

#include "desktop/controls/CtrlSplitter.h"

#include <QPixmap>

// The look record of one caption state.
struct CaptionLook
{
    pf::ui::LogFont font;
    pf::u32 background = 0xFFFFFFFF; // the palette's caption colour
    pf::u32 textColor = 0xFFFFFFFF;
    pf::i32 gradient = 1;
    pf::i32 algorithm = 1; // 0 linear, 1 square
    pf::i32 alignment = 0; // 0, 1 or 2; others draw no background
    pf::i32 ellipsis = 1; // 0 none, 1 end, others path
    pf::i32 horizontal = 0; // 0 left, 1 centre, others right
    pf::i32 vertical = 1; // 0 top, 1 centre, others bottom
    pf::i32 shades = 0; // 0: 64
};

struct CCaptionLook;

// The splitter's record of a caption state from a skin's caption record.
CaptionLook CaptionLookFromSkin(const CCaptionLook &skinLook);

class CCtrlPeSplitter : public CCtrlSplitter
{
    Q_OBJECT
public:
    explicit CCtrlPeSplitter(QWidget *parent = nullptr, bool autoDelete = false);

    // looks: the inactive then the active record, or null to keep them.
    void SetPaneLook(QWidget *window, bool useLook, const CaptionLook *looks);
    void SetUseLookFonts(bool on);
    bool usesLook(int cell) const { return m_slots[cell].useLook; }
    const CaptionLook &look(int cell, bool active) const
    {
        return active ? m_slots[cell].active : m_slots[cell].inactive;
    }

    bool AddPane(int row, int column, QWidget *window) override;
    int UpdateCaptionHeight() override;
    void Refresh() override;
    void DrawPaneCaption(QPainter *painter, int row, int column) override;
    void OnSwapPanes(int sourceRow, int sourceColumn, int targetRow, int targetColumn) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Slot
    {
        QPointer<QWidget> cached;
        bool useLook = false;
        CaptionLook inactive;
        CaptionLook active;
        QPixmap activeBitmap;
        QPixmap inactiveBitmap;
        QSize cachedSize;
    };
    void clearCaches();
    void paintCaption(QPainter &p, int cell, const QSize &size, bool active);

    std::array<Slot, 4> m_slots;
    bool m_bUseLookFonts = false;
};
