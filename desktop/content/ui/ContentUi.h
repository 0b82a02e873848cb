#pragma once
// The widget layer's parts of the content model: menus shown from the menu
// model, the system icons of link targets, the folder and file choosers,
// the Modify Link dialog's place, warnings and the delete question as
// message boxes. fillContentUi fills what a desktop's hooks leave empty;
// installContentUi gives the objects their delete question.
//
// Threading: the UI thread.

#include "platform/core/Types.h"

#include <QPoint>

#include <functional>

class CGuid;
class QString;

class QWidget;

namespace pf::ui {
class Menu;
}

struct ContentUiHooks;

void installContentUi();
// The widget layer's hooks where the given ones are empty (a test's or the
// program's own stay).
void fillContentUi(ContentUiHooks &ui);
// The same once installContentUi has run; a headless run keeps its hooks
// empty.
void fillInstalledContentUi(ContentUiHooks &ui);
// Shows the menu model at the screen point; the chosen command, 0 for none.
pf::u32 popupMenuModel(QWidget *owner, const pf::ui::Menu &menu, QPoint at);

// The icon store's image chooser with the given title ("Select Image",
// "Select Icon"); `icon` in and out, true when the user chose. The object
// takes its icon references when the page is applied, so the chooser moves
// none.
bool chooseIcon(QWidget *parent, const QString &title, CGuid *icon);
using IconChooser = std::function<bool(QWidget *parent, const QString &title, CGuid *icon)>;
// Replaces the chooser (tests); an empty one puts the store's back.
void setIconChooser(IconChooser chooser);
