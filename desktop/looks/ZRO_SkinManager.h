#pragma once
// The Skin Manager: owns the desktop's skins (its children, in the user's
// order), registers their cabinet users, makes the default skin, deletes a
// skin only when no panel and no cabinet uses it, and merges imported
// skins. Stored as "ZR Panel Skins": byte 1, the base part, int32 n, then
// the n included skins.
//
// Threading: the main thread only. Errors: the archive's exceptions while
// streaming; answers otherwise. Messages go to the services' message host.

#include "desktop/objects/ManagerObject.h"

class CProgressSink;
class CZRO_Skin;

class CZRO_SkinManager : public CManagerObject
{
public:
    static constexpr int nameId = 55412;
    // String id of the default skin's name.
    static constexpr int defaultSkinNameId = 52162;
    static constexpr int usedByPanelId = 52178;
    static constexpr int usedByCabinetsId = 52188;
    static constexpr int warningCaptionId = 54901;
    static constexpr int cleaningSkinsId = 52283;

    explicit CZRO_SkinManager(const DesktopServices &services);

    void Serialize(pf::Archive &ar) override;
    int GetImageIndex(bool) const override { return 5; }

    // With a parent the manager first becomes its last child; then a clone
    // of a fresh "Velunor Skin" is added at the end. False when it failed.
    bool AddDefaultSkin(CZRO_BaseObject *parent);
    // The default skin only when there is no skin yet.
    bool EnsureDefaultSkin(CZRO_BaseObject *parent);
    void Clear(CProgressSink *progress);
    bool AddSkinUser(const CGuid &skin, CZRO_BaseObject *cabinet);
    bool RemoveSkinUser(const CGuid &skin, CZRO_BaseObject *cabinet);
    // A clone of source (the template when null) at the position.
    CZRO_Skin *NewSkin(ChildPosition position, const CZRO_Skin *source);
    bool DeleteSkin(CZRO_Skin *skin);
    int MergeSkins(const CZRO_SkinManager *source, bool overwrite);

    // The skin template new skins start from (the Template Manager's).
    void SetSkinTemplate(const CZRO_Skin *skin) { m_template = skin; }
    // A deleted skin waits to be restored.
    bool holdsRemovedSkin() const { return m_heldChild != nullptr; }
    // Set while the Skins list deletes a skin: the list is not reloaded then.
    bool isBusy() const { return m_busy; }
    void setBusy(bool busy) { m_busy = busy; }
    // The built-in icon of a new default skin (reserved identifier -8).
    static CGuid DefaultSkinIconId();

private:
    const CZRO_Skin *m_template = nullptr;
    bool m_busy = false;
};
