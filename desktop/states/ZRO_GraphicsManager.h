#pragma once
// The Graphics Manager: the object-tree face of the icon and bitmap stores.
// Its Clear puts the built-in images back, which the Desktop Manager does:
// the manager is given that step when it attaches.
//
// Threading: the main thread only.

#include "desktop/objects/ManagerObject.h"

#include <functional>

class CProgressSink;

class CZRO_GraphicsManager : public CManagerObject
{
public:
    // Runs the Desktop Manager's LoadBuiltInIcons and ResetBitmaps.
    using ResetImages = std::function<void()>;

    explicit CZRO_GraphicsManager(const DesktopServices *services = nullptr);

    void Serialize(pf::Archive &ar) override;
    using CManagerObject::Attach;
    bool Attach(CZRO_BaseObject *parent, ResetImages resetImages);
    void Clear(CProgressSink *progress);

private:
    ResetImages m_resetImages;
};
