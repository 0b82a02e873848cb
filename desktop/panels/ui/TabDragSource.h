#pragma once
// The drop source of tab drags (drawer and section tabs, page tabs): the
// program's own drag cursors, two sets of one per effect (496..502), drawn
// by the program the first time a drag begins. One instance for the whole
// program. Threading: the main thread only.

#include "platform/dnd/DragLook.h"
#include "platform/dnd/ui/DragDrop.h"

#include <QMap>
#include <QPixmap>

class QPainter;

// The arrow of the program's drag cursors, white with a black edge, its tip
// at the top left of a 32 x 32 picture; the callers add their badges.
void PaintDragArrow(QPainter &painter);

class CTabDragSource final : public pf::dnd::IDropSource
{
public:
    static CTabDragSource &instance();

    pf::HResult QueryInterface(const pf::Guid &iid, void **out) override;
    // The one instance lives as long as the program: counts change nothing.
    pf::u32 AddRef() override { return 2; }
    pf::u32 Release() override { return 1; }
    pf::HResult QueryContinueDrag(bool escapePressed, pf::u32 keyState) override;
    pf::HResult GiveFeedback(pf::u32 effect) override;

    void OnBeginDrag();
    void setCursorSet(int set) { m_cursorSet = set == 1 ? 1 : 0; }
    int cursorSet() const { return m_cursorSet; }
    bool dragBegun() const { return m_dragBegun; }
    bool escapePressed() const { return m_escapePressed; }
    // The cursor id GiveFeedback showed last (0 none yet).
    int lastCursor() const { return m_lastCursor; }
    // The per-effect cursors of the present set for Qt's drag loop.
    pf::dnd::DragLook look() const;
    // A cursor's picture by id (loaded on first use).
    QPixmap cursorPicture(int id);

private:
    CTabDragSource();
    void loadCursors();

    bool m_escapePressed = false;
    bool m_dragBegun = false;
    int m_cursorSet = 0;
    int m_lastCursor = 0;
    QMap<int, QPixmap> m_cursors;
};
