#pragma once
// The interface ids of the shell interfaces, as Windows gives them, so that
// QueryInterface works across our libraries.

#include "platform/core/Guid.h"

namespace pf::shell {

// The shell's own family {000214xx-0000-0000-C000-000000000046}.
constexpr Guid shellFamilyIid(u32 d1)
{
    return Guid(d1, 0, 0, 0xC0, 0, 0, 0, 0, 0, 0, 0x46);
}

inline constexpr Guid IID_IShellBrowser = shellFamilyIid(0x000214E2);
inline constexpr Guid IID_IShellView = shellFamilyIid(0x000214E3);
inline constexpr Guid IID_IContextMenu = shellFamilyIid(0x000214E4);
inline constexpr Guid IID_IShellFolder = shellFamilyIid(0x000214E6);
inline constexpr Guid IID_IPersistFolder = shellFamilyIid(0x000214EA);
inline constexpr Guid IID_IExtractIconA = shellFamilyIid(0x000214EB);
inline constexpr Guid IID_IShellLinkA = shellFamilyIid(0x000214EE);
inline constexpr Guid IID_ICommDlgBrowser = shellFamilyIid(0x000214F1);
inline constexpr Guid IID_IEnumIDList = shellFamilyIid(0x000214F2);
inline constexpr Guid IID_IContextMenu2 = shellFamilyIid(0x000214F4);
inline constexpr Guid IID_IPersist = Guid(0x0000010C, 0, 0, 0xC0, 0, 0, 0, 0, 0, 0, 0x46);
inline constexpr Guid IID_IShellView2
    = Guid(0x88E39E80, 0x3578, 0x11CF, 0xAE, 0x69, 0x08, 0x00, 0x2B, 0x2E, 0x12, 0x62);

} // namespace pf::shell
