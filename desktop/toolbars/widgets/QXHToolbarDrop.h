#pragma once
// Drags over the program's bars: outside data (files, shell items, text)
// with Alt held starts the temporary customisation mode, which leaving the
// bar or dropping ends; buttons dragged from the command library or from
// another bar move or copy, except the insertion points that only menus may
// hold; a link dropped on the Section Bar goes to the active panel.
// Drops of outside data that would make user commands are refused (the
// user commands issue makes them).

#include "platform/ui/bars/BarWidget.h"

class CZRO_ToolbarManager;

class CQXHToolbarDrop : public pf::ui::BarDropHandler
{
public:
    // The MIME type of a dragged bar button (its command id as text).
    static QString buttonMimeType();

    bool dragEnter(pf::ui::ToolBar *bar, QDragEnterEvent *event) override;
    void dragMove(pf::ui::ToolBar *bar, QDragMoveEvent *event) override;
    void dragLeave(pf::ui::ToolBar *bar) override;
    void drop(pf::ui::ToolBar *bar, QDropEvent *event) override;

    static bool externalDragCustomize();

private:
    void endTemporaryMode();
    int dropIndex(pf::ui::ToolBar *bar, QPoint point) const;
};

// The title of a dropped address: without a leading "http://" and one
// trailing "/", at most 259 characters.
QString DroppedLinkTitle(const QString &text);
