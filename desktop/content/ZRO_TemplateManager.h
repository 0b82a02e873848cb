#pragma once
// The Template Manager: the eight templates new objects are cloned from
// (skin, cabinet, drawer, section, Home section, state, filter, filter
// group), its children once Init ran. The cabinet template always holds one
// drawer with one section; before a cabinet or drawer is made from it they
// become copies of the drawer template and of the Home or ordinary section
// template (PrepareCabinetTemplate).
//
// Record (version 4): byte 4; the base record; the section, Home section,
// drawer, cabinet, filter, filter group, skin and state templates' records.
// Version 1 lacks skin and state, versions 2 and 3 the state. After any load
// the filter template's GUID is the reserved one (first word -2).
//
// Threading: the main thread only.

#include "desktop/content/ContentServices.h"
#include "desktop/objects/ManagerObject.h"
#include "desktop/objects/ZRO_BaseObject.h"
#include <functional>

class CProgressSink;
class CZRO_Cabinet;
class CZRO_DesktopState;
class CZRO_Drawer;
class CZRO_Filter;
class CZRO_FilterGroup;
class CZRO_Section;
class CZRO_Skin;

class CZRO_TemplateManager : public CManagerObject, public ContentServicesHolder
{
public:
    static constexpr pf::u8 storedVersion = 4;

    // The services are not owned (null: nothing is shown).
    explicit CZRO_TemplateManager(const DesktopServices &services);
    ~CZRO_TemplateManager() override;

    void Serialize(pf::Archive &ar) override;
    int GetImageIndex(bool selected) const override;

    // Builds the default templates; false without a shell owner or when the
    // cabinet template had content already.
    bool Init(CZRO_BaseObject *parent, CZRO_BaseObject *shellOwner);
    CZRO_Cabinet *PrepareCabinetTemplate(bool home);
    void ResetTemplateIcons();
    void Clear(CProgressSink *progress);
    // Gives a section template without a link the desktop folder, as Init
    // does: a new section copies its template's link, and a section stored
    // without one comes back showing the desktop folder.
    void LinkSectionTemplatesToDesktop();

    // The Desktop Manager's accessors.
    CZRO_Cabinet *GetNewObjectTemplate() { return PrepareCabinetTemplate(true); }
    CZRO_Drawer *GetNewObjectTemplateChild();
    CZRO_Section *GetSectionTemplate(bool home) const { return home ? m_homeSection : m_section; }
    CZRO_Filter *GetFilterTemplate() const { return m_filter; }
    CZRO_FilterGroup *GetFilterGroupTemplate() const { return m_filterGroup; }
    CZRO_BaseObject *skinTemplate() const { return m_skin; }
    // Makes the skin template (the skins' own kind sets it); without one the
    // template is a plain object of the template kind.
    using SkinTemplateFactory = std::function<CZRO_BaseObject *()>;
    // What Clear does to the template's look: its bitmaps given back.
    using SkinTemplateReleaser = std::function<void(CZRO_BaseObject *)>;
    static void setSkinTemplateFactory(SkinTemplateFactory factory, SkinTemplateReleaser releaser = {});
    CZRO_Cabinet *cabinetTemplate() const { return m_cabinet; }
    CZRO_Drawer *drawerTemplate() const { return m_drawer; }
    CZRO_DesktopState *stateTemplate() const { return m_state; }

private:
    CZRO_BaseObject *m_skin;
    CZRO_Cabinet *m_cabinet;
    CZRO_Drawer *m_drawer;
    CZRO_Section *m_section;
    CZRO_Section *m_homeSection;
    CZRO_DesktopState *m_state;
    CZRO_Filter *m_filter;
    CZRO_FilterGroup *m_filterGroup;
    CZRO_BaseObject *m_shellOwner = nullptr;
};
