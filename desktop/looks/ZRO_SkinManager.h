#pragma once
// The panel-skin manager: owns the skins (its children) and makes the
// default skin. Only as the desktop core needs it; its stored record comes
// with the skins and images subsystem, so Serialize stores nothing yet.
//
// Threading: the main thread only.

#include "desktop/objects/ManagerObject.h"

class CProgressSink;

class CZRO_SkinManager : public CManagerObject
{
public:
    // String id of the default skin's name.
    static constexpr int defaultSkinNameId = 52162;

    explicit CZRO_SkinManager(const DesktopServices *services = nullptr);

    void Serialize(pf::Archive &ar) override;

    // With a parent the manager first becomes its last child; then the
    // default skin is made when there is no skin. True.
    bool EnsureDefaultSkin(CZRO_BaseObject *parent);
    // Deletes every skin.
    void Clear(CProgressSink *progress);
};
