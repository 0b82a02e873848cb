#pragma once
// A file manager's extension set up with the folder and the selected items
// (IShellExtInit): context menus, property pages and directory drops.

#include "platform/com/IUnknown.h"

namespace pf::dnd {
class IDataObject;
}

namespace pf::shell {

// {000214E8-0000-0000-C000-000000000046}
inline constexpr Guid IID_IShellExtInit { 0x000214E8, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x46 };

class IShellExtInit : public IUnknown
{
public:
    // `folder`: the absolute list of the folder (directory drops), may be
    // null; `data`: the selection or the dragged data.
    virtual HResult Initialize(const u8 *folder, pf::dnd::IDataObject *data, void *key) = 0;

protected:
    ~IShellExtInit() = default;
};

} // namespace pf::shell
