/*
 * Holds the numeric command ids as compile-time constants and has no logic. Some names come in
 * variants with separate values, such as cut (196) and toolbarCut (28696), or rename (199) and
 * renameAlt (28871), so code that tests for one value does not catch the other. The values must
 * stay distinct, because a command arrives as a bare number and is recognised by comparison alone.
 */
#pragma once
// The commands of the links library's folder views, as its menus, toolbar
// buttons and keys give them.

#include "platform/core/Types.h"

namespace linkcmd {
inline constexpr pf::u32 newVirtualFolder = 22;
inline constexpr pf::u32 newBookmark = 23;
inline constexpr pf::u32 newFeed = 24;
inline constexpr pf::u32 newContainer = 25;
inline constexpr pf::u32 newQuery = 26;
inline constexpr pf::u32 importExport = 27;
inline constexpr pf::u32 remove = 193;
inline constexpr pf::u32 properties = 195;
inline constexpr pf::u32 cut = 196;
inline constexpr pf::u32 copy = 197;
inline constexpr pf::u32 paste = 198;
inline constexpr pf::u32 rename = 199;
inline constexpr pf::u32 selectAll = 200;
inline constexpr pf::u32 invertSelection = 201;
inline constexpr pf::u32 refresh = 202;
inline constexpr pf::u32 explore = 203;
inline constexpr pf::u32 open = 204;
inline constexpr pf::u32 pasteShortcut = 222;
inline constexpr pf::u32 toolbarDelete = 28689;
inline constexpr pf::u32 toolbarProperties = 28691;
inline constexpr pf::u32 toolbarCut = 28696;
inline constexpr pf::u32 toolbarCopy = 28697;
inline constexpr pf::u32 toolbarPaste = 28698;
inline constexpr pf::u32 toolbarLargeIcons = 28713;
inline constexpr pf::u32 toolbarDetails = 28716;
inline constexpr pf::u32 menuLargeIcons = 28785;
inline constexpr pf::u32 menuDetails = 28788;
inline constexpr pf::u32 autoArrange = 28789;
inline constexpr pf::u32 lineUpIcons = 28790;
inline constexpr pf::u32 renameAlt = 28871;
inline constexpr pf::u32 sortByName = 28904;
inline constexpr pf::u32 sortByComment = 28907;
inline constexpr pf::u32 selectAllAlt = 28920;
inline constexpr pf::u32 invertSelectionAlt = 28921;
// CSV_Folder answers this one before its base class: OnCommand switches the presentation, and
// isCommandEnabled refuses it for an empty location.
inline constexpr pf::u32 webMode = 29010;
inline constexpr pf::u32 pasteShortcutAlt = 29012;
inline constexpr pf::u32 newBookmarkAlt = 29281;
} // namespace linkcmd
