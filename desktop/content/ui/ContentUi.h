#pragma once
// The widget layer's parts of the content model: menus shown from the menu
// model, the system icons of link targets, the folder and file choosers,
// the Modify Link dialog's place, warnings and the delete question as
// message boxes. installContentUi fills what the model's hooks leave empty.
//
// Threading: the UI thread.

#include "platform/core/Types.h"

#include <QPoint>

class QWidget;

namespace pf::ui {
class Menu;
}

void installContentUi();
// Shows the menu model at the screen point; the chosen command, 0 for none.
pf::u32 popupMenuModel(QWidget *owner, const pf::ui::Menu &menu, QPoint at);
