#pragma once
// A skin: a named desktop object holding a complete look of a panel
// (CSkinLook), with the run-time lists of who uses it: cabinets that name
// it, panels that show it, panels whose own default it is. Only the base
// part and the look are stored: byte 1, the base part, the look record.
//
// Threading: the main thread only. Errors: the archive's exceptions.

#include "desktop/looks/SkinLook.h"
#include "desktop/objects/ZRO_BaseObject.h"

#include <vector>

class CZRO_Skin;

// A panel as a skin sees it: told when the skin it shows changed (the
// object notification with code 19).
class ISkinPanel
{
public:
    static constexpr int skinChangedCode = 19;
    virtual int OnSkinNotify(int code, CZRO_Skin *skin) = 0;

protected:
    ~ISkinPanel() = default;
};

class CZRO_Skin : public CZRO_BaseObject
{
public:
    static constexpr int skinTemplateNameId = 52181;
    static constexpr int skinTypeNameId = 52160;
    static constexpr int skinTemplateTypeNameId = 52182;
    static constexpr int selectSkinId = 52427;

    explicit CZRO_Skin(CZRO_BaseObject *parent = nullptr, bool isTemplate = false);
    ~CZRO_Skin() override;

    void Serialize(pf::Archive &ar) override;
    QString GetKindName() const override;
    QString GetName(int variant = 0) const override;
    bool CanRename() const override;
    CGuid GetDefaultIconGuid() const override;
    // The skin's picture in the object tree, selected or not.
    int GetImageIndex(bool) const override { return 20; }
    QString GetDescription() const override;
    QString GetTitle() const override;
    // Deleting asks while the program-wide "Delete Skin" switch is on.
    void SetConfirmDelete(bool ask) override { s_confirmDelete = ask; }
    bool GetConfirmDelete() const override { return s_confirmDelete; }
    static bool &confirmDeleteSwitch() { return s_confirmDelete; }
    void CopyFrom(const CZRO_BaseObject *other) override;
    CZRO_BaseObject *Clone() const override;
    // The whole base part, object GUID included, then the look (import).
    void Assign(const CZRO_Skin &other);

    bool IsTemplate() const { return m_isTemplate; }
    CSkinLook &look() { return m_look; }
    const CSkinLook &look() const { return m_look; }

    bool AddUser(CZRO_BaseObject *cabinet);
    int RemoveUser(CZRO_BaseObject *cabinet);
    int AddPanel(ISkinPanel *panel);
    int RemovePanel(ISkinPanel *panel);
    int AddDefaultPanel(ISkinPanel *panel);
    int RemoveDefaultPanel(ISkinPanel *panel);
    int NotifyPanels();
    void SetNotifyPanels(bool on) { m_notifyPanels = on; }
    const std::vector<CZRO_BaseObject *> &cabinetUsers() const { return m_cabinetUsers; }
    const std::vector<ISkinPanel *> &shownInPanels() const { return m_shownInPanels; }
    const std::vector<ISkinPanel *> &defaultForPanels() const { return m_defaultForPanels; }

    // How many look elements paint with the bitmap; the bitmaps the look
    // paints with, without doubles. The use flags' places belong to the tab
    // controls' records, so every bitmap the look holds counts.
    int CountBitmapUses(const CGuid &bitmap) const;
    int CollectBitmaps(std::vector<CGuid> &out) const;
    // TRUE with the caption values of a view (0, 1, 2), or the shared ones.
    bool GetCaptionLook(
        int view, bool *painted, const CCaptionLook **pair, bool *autoHeight, int *height) const;

private:
    static inline bool s_confirmDelete = true;
    CSkinLook m_look;
    std::vector<ISkinPanel *> m_defaultForPanels;
    std::vector<ISkinPanel *> m_shownInPanels;
    std::vector<CZRO_BaseObject *> m_cabinetUsers;
    int m_previewViewType = -1;
    bool m_notifyPanels = true;
    bool m_isTemplate = false;
};
