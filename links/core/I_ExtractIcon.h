#pragma once
// CI_ExtractIcon, where the icon of one item of a link folder comes from:
// its own icon file in the icon cache when it has one, else the library's
// icon for its kind (by index in the library's icons). The caller extracts
// the icon itself (Extract answers S_FALSE). Starts at 0 references.

#include "platform/com/RefCounted.h"
#include "platform/core/Guid.h"
#include "platform/shell/IExtractIconA.h"

// The module name the library's own icons are registered under.
inline constexpr char kLinkIconModule[] = "VrLink.dll";

class CI_ExtractIcon final : public pf::shell::IExtractIconA, public pf::RefCounted
{
public:
    // The item's own bytes (a child's item id).
    explicit CI_ExtractIcon(const pf::u8 *item);

    pf::HResult QueryInterface(const pf::Guid &iid, void **out) override;
    pf::u32 AddRef() override { return addRef(); }
    pf::u32 Release() override { return release(); }

    pf::HResult GetIconLocation(pf::u32 flags, QString *location, int *index, pf::u32 *outFlags) override;
    pf::HResult Extract(
        const QString &location, pf::u32 index, void **large, void **small, pf::u32 sizes) override;

private:
    ~CI_ExtractIcon() override;
    int m_locationKind = 0;
    pf::u16 m_type = 0;
    pf::Guid m_icon {};
};
