#pragma once
// Drags over the program's bars: outside data (files, shell items, text)
// with Alt held starts the temporary customisation mode, which leaving the
// bar or dropping ends; buttons dragged from the command library or from
// another bar move or copy, except the insertion points that only menus may
// hold; a link dropped on the Section Bar goes to the active panel.
// Outside data dropped on any other bar becomes a user-command button:
// the drop only copies the item or address, its title and Shift, and the
// Toolbar Manager makes the command (and may ask) once the drag has ended.
// The address bar takes no drops.

#include "desktop/toolbars/ZRO_ToolbarManager.h"
#include "platform/ui/bars/ui/BarWidget.h"

class CZRO_ToolbarManager;
class QMimeData;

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

// The button a command dragged out of the command library makes: a copy of
// the library's button in the program's own class; a command that opens a
// drop-down list a menu button with its placeholder; a user command with
// text and image; a desktop state with its image when it has an icon, else
// its name up to a tab; labelled from the command's string (its menu line
// on a menu bar) where the string has one.
std::unique_ptr<pf::ui::ToolbarButton> DroppedCommandButton(unsigned id, bool menuBar);
// The title of a dropped address: without a leading "http://" and one
// trailing "/", at most 259 characters.
QString DroppedLinkTitle(const QString &text);
// What a drop of outside data on the Section Bar makes a section of: the
// first shell item (or local file), else an Internet shortcut's URL titled
// by its file name, else a web address or text titled as above. A
// "javascript:" shortcut keeps its URL as the script and takes
// `dragPageAddress` (the page the drag began on) as the address.
struct SectionBarDrop
{
    IdList item;
    QString address, title, script;
};
SectionBarDrop DroppedSectionBarData(const QMimeData *data, const QString &dragPageAddress);
// What a drop of outside data makes a user command of: the first shell item
// (a local file or folder), else a web address with its title; Shift alone
// asks for the dialog.
CZRO_ToolbarManager::DroppedData DroppedUserCommandData(const QMimeData *data, Qt::KeyboardModifiers keys);
