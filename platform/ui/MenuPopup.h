#pragma once
// The pop-up menu tracker of the widget layer: a QMenu made from the menu
// model (default entry bold, greyed and checked entries, sub-menus),
// shown at the screen point until the user chooses or dismisses it.

namespace pf::ui {

void installMenuTracker();

} // namespace pf::ui
