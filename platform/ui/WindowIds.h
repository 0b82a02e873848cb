#pragma once
// The standard window ids of a frame's bars and first pane: stored layouts
// and the code that finds a bar by its object name know them by number.

namespace pf::ui::wid {

inline constexpr int ToolBar = 59392; // 0xE800
inline constexpr int StatusBar = 59393; // 0xE801
inline constexpr int MenuBar = 59398; // 0xE806
// Two more frame bars, whose layout the desktop's bar record leaves out.
inline constexpr int SpareBar1 = 59412; // 0xE814
inline constexpr int SpareBar2 = 59413; // 0xE815
inline constexpr int FirstPane = 59648; // 0xE900

} // namespace pf::ui::wid
