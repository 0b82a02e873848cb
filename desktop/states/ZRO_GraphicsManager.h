#pragma once
// The Graphics Manager: the object-tree face of the icon and bitmap stores.
// Its Clear puts the built-in images back, which the Desktop Manager does:
// the manager is given that step when it attaches.
//
// Record: byte 1 and the base record; a stored 0 ends it. After a load the
// name is the string table's again. Errors: the archive's exceptions.
// Threading: the main thread only.

#include "desktop/objects/ManagerObject.h"

#include <functional>

class CProgressSink;

class CZRO_GraphicsManager : public CManagerObject
{
public:
    static constexpr pf::u8 storedVersion = 1;
    // Runs the Desktop Manager's LoadBuiltInIcons and ResetBitmaps.
    using ResetImages = std::function<void()>;

    explicit CZRO_GraphicsManager(const DesktopServices *services = nullptr);

    void Serialize(pf::Archive &ar) override;
    bool IsFeatureEnabled() const override { return true; }
    int GetImageIndex(bool) const override { return 11; }
    using CManagerObject::Attach;
    bool Attach(CZRO_BaseObject *parent, ResetImages resetImages);
    void Clear(CProgressSink *progress);

private:
    ResetImages m_resetImages;
};
