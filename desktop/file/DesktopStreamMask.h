#pragma once
// The bits of the desktop file's stream mask, one a stream (the cabinets'
// storage counts as one). A check, load or save covers the streams whose bits
// are set.

#include "platform/core/Types.h"

namespace streammask {

inline constexpr pf::u32 Application = 0x1;
inline constexpr pf::u32 NameSpace = 0x2;
inline constexpr pf::u32 Desktop = 0x4;
inline constexpr pf::u32 Bitmaps = 0x8;
inline constexpr pf::u32 Filters = 0x10;
inline constexpr pf::u32 Hotkeys = 0x20;
inline constexpr pf::u32 Icons = 0x40;
inline constexpr pf::u32 Cabinets = 0x80;
inline constexpr pf::u32 PanelSkins = 0x100;
inline constexpr pf::u32 States = 0x200;
inline constexpr pf::u32 Templates = 0x400;
inline constexpr pf::u32 Toolbars = 0x800;
inline constexpr pf::u32 UserTools = 0x1000;
inline constexpr pf::u32 ExportImport = 0x2000;
inline constexpr pf::u32 PopupManager = 0x4000;
inline constexpr pf::u32 LoginManager = 0x8000;
inline constexpr pf::u32 ZozIvuravo = 0x10000;
inline constexpr pf::u32 SearchManager = 0x20000;
// The application's three streams, and every stream.
inline constexpr pf::u32 ApplicationStreams = Application | NameSpace | Desktop;
inline constexpr pf::u32 All = 0x3FFFF;

} // namespace streammask
