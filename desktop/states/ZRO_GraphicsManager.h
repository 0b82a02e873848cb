#pragma once
// The Graphics Manager: the object-tree face of the icon and bitmap stores.
// Its Clear puts the built-in images back, which the Desktop Manager does:
// the manager is given that step when it attaches.
//
// Threading: the main thread only.

#include "desktop/objects/ZRO_BaseObject.h"

#include <functional>

class CProgressSink;

class CZRO_GraphicsManager : public CZRO_BaseObject
{
public:
    // Runs the Desktop Manager's LoadBuiltInIcons and ResetBitmaps.
    using ResetImages = std::function<void()>;

    CZRO_GraphicsManager();
    ~CZRO_GraphicsManager() override;

    void Serialize(pf::Archive &ar) override;
    bool Attach(CZRO_BaseObject *parent, ResetImages resetImages);
    void Clear(CProgressSink *progress);

private:
    ResetImages m_resetImages;
};
