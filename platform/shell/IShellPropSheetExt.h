#pragma once
// Property pages a file manager's extension adds to a file's sheet
// (IShellPropSheetExt). The callback takes the page (and its ownership) or
// refuses it.

#include "platform/com/IUnknown.h"

#include <functional>

namespace pf::ui {
class PropertyPage;
}

namespace pf::shell {

// {000214E9-0000-0000-C000-000000000046}
inline constexpr Guid IID_IShellPropSheetExt { 0x000214E9, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x46 };

using AddPropertyPage = std::function<bool(pf::ui::PropertyPage *page)>;

class IShellPropSheetExt : public IUnknown
{
public:
    virtual HResult AddPages(const AddPropertyPage &add) = 0;
    virtual HResult ReplacePage(u32 pageId, const AddPropertyPage &replace) = 0;

protected:
    ~IShellPropSheetExt() = default;
};

} // namespace pf::shell
