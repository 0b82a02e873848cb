/*
 * Creates eight template objects up front and keeps them as the models that new desktop objects
 * are copied from. The constructor makes them without a parent; Init then names them, hangs them
 * under the manager and links both section templates to the desktop folder. A load fills the same
 * eight objects in place, so pointers to them stay valid, while Clear strips their content but
 * keeps the objects. The cabinet template carries a drawer and section of its own, which
 * PrepareCabinetTemplate brings back in line with the separate drawer and section templates before
 * each use.
 */
#include "desktop/content/ZRO_TemplateManager.h"

#include "desktop/content/ContentServices.h"
#include "desktop/content/ZRO_Cabinet.h"
#include "desktop/content/ZRO_Drawer.h"
#include "desktop/content/ZRO_Section.h"
#include "desktop/file/ProgressSink.h"
#include "desktop/objects/ObjectTypes.h"
#include "desktop/search/ZRO_Filter.h"
#include "desktop/search/ZRO_FilterGroup.h"
#include "desktop/states/ZRO_DesktopState.h"
#include "platform/serial/Archive.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/VrDesktop.h"

namespace {

// The state kind has no template flag of its own yet; its template is the
// kind with the template type code.

class CStateTemplate : public CZRO_DesktopState
{
public:
    CStateTemplate()
        : CZRO_DesktopState(nullptr, 0)
    {
        m_typeCode = ObjectType::StateTemplate;
    }
};

void nameAll(CZRO_BaseObject *object, const QString &text)
{
    object->SetName(text, true);
    object->SetCaption(text);
    object->SetTooltip(text);
}

void plainLook(CZRO_BaseObject *object)
{
    for (int kind = 1; kind <= 5; ++kind)
        object->SetDisplaySetting(kind, -1);
    object->setIconAlignment(0);
    object->SetUseDefaultIcon(true);
}

// Held as a function-local static, so it is constructed on first use and can be set even during
// another module's static initialization. One factory serves all managers in the program.
CZRO_TemplateManager::SkinTemplateFactory &skinTemplateFactory()
{
    static CZRO_TemplateManager::SkinTemplateFactory factory;
    return factory;
}

CZRO_TemplateManager::SkinTemplateReleaser &skinTemplateReleaser()
{
    static CZRO_TemplateManager::SkinTemplateReleaser releaser;
    return releaser;
}

CZRO_BaseObject *makeSkinTemplate()
{
    // An empty std::function tests false, so without a factory the plain class below stands in and
    // m_skin is still a usable object.
    if (skinTemplateFactory())
        return skinTemplateFactory()();
    class PlainSkinTemplate : public CZRO_BaseObject
    {
    public:
        PlainSkinTemplate()
            : CZRO_BaseObject(nullptr, true)
        {
            m_typeCode = ObjectType::SkinTemplate;
        }
    };
    return new PlainSkinTemplate;
}

} // namespace

// Takes effect only for managers constructed afterwards, because the constructor calls the factory
// once. The releaser is looked up at each Clear instead; leaving it out here empties any earlier
// one.
void CZRO_TemplateManager::setSkinTemplateFactory(SkinTemplateFactory factory, SkinTemplateReleaser releaser)
{
    skinTemplateFactory() = std::move(factory);
    skinTemplateReleaser() = std::move(releaser);
}

CZRO_TemplateManager::CZRO_TemplateManager(const DesktopServices &services)
    : CManagerObject(ObjectType::TemplateManager, services)
    , m_skin(makeSkinTemplate())
    , m_cabinet(new CZRO_Cabinet(nullptr, true))
    , m_drawer(new CZRO_Drawer(nullptr, true))
    , m_section(new CZRO_Section(nullptr, true, false))
    , m_homeSection(new CZRO_Section(nullptr, true, true))
    , m_state(new CStateTemplate)
    , m_filter(new CZRO_Filter(nullptr, true))
    , m_filterGroup(new CZRO_FilterGroup(nullptr, true))
{
}

CZRO_TemplateManager::~CZRO_TemplateManager()
{
    // Cleared only when it points here, so destroying a second manager leaves the registered one
    // in place.
    if (contentOf(this).templates == this)
        contentOf(this).templates = nullptr;
    // The templates are deleted by pointer because they have no parent if Init never ran or
    // stopped early. This comes before DeleteAllChildren, which would otherwise leave these
    // pointers dangling for templates already in the tree.
    for (CZRO_BaseObject *t : std::initializer_list<CZRO_BaseObject *> {
             m_filterGroup, m_filter, m_state, m_homeSection, m_section, m_drawer, m_cabinet, m_skin })
        deleteOwned(t);
    DeleteAllChildren();
}

int CZRO_TemplateManager::GetImageIndex(bool) const
{
    return 6;
}

bool CZRO_TemplateManager::Init(CZRO_BaseObject *parent, CZRO_BaseObject *shellOwner)
{
    if (!shellOwner)
        return false;
    m_shellOwner = shellOwner;
    if (parent && parentObject() != parent)
        parent->AddChild(this, INSERT_LAST);
    // Gives the cabinet template its first drawer and section, which are overwritten below. On
    // failure the manager has already joined the parent, but no template has been added to it.
    if (!m_cabinet->EnsureSkinAndContent())
        return false;
    const IdList desktop = contentOf(this).shell->SpecialFolder(0);

    nameAll(m_skin, QStringLiteral("New Skin"));
    m_skin->SetUseDefaultIcon(true);
    AddChild(m_skin, INSERT_SORTED);

    nameAll(m_cabinet, QStringLiteral("New Cabinet"));
    m_cabinet->SetUseDefaultIcon(true);
    AddChild(m_cabinet, INSERT_SORTED);

    nameAll(m_drawer, QStringLiteral("New Drawer"));
    AddChild(m_drawer, INSERT_SORTED);
    plainLook(m_drawer);
    m_drawer->OnAttach();
    // Copied only after the drawer template has its final name and look, so the cabinet's drawer
    // starts out identical to it.
    if (CZRO_Drawer *first = m_cabinet->drawerAt(0))
        first->CopyFrom(m_drawer);

    // Linked once in the tree, so the link is shared in the tree's Link
    // Manager.
    nameAll(m_section, QStringLiteral("New Section"));
    AddChild(m_section, INSERT_SORTED);
    m_section->SetLinkFromPidl(desktop.data(), true);
    plainLook(m_section);
    m_section->OnAttach();

    m_homeSection->SetName(QStringLiteral("Home"), true);
    m_homeSection->SetCaption(QStringLiteral("Home"));
    m_homeSection->SetTooltip(QStringLiteral("Default Cabinet Section"));
    AddChild(m_homeSection, INSERT_SORTED);
    m_homeSection->SetLinkFromPidl(desktop.data(), true);
    plainLook(m_homeSection);
    m_homeSection->OnAttach();
    if (CZRO_Section *first = m_cabinet->GetSectionAt(0, 0)) {
        first->CopyFrom(m_homeSection);
        first->OnAttach();
    }

    nameAll(m_filter, QStringLiteral("New Filter"));
    m_filter->setObjectGuid(reservedGuid(-2));
    AddChild(m_filter, INSERT_SORTED);
    m_filter->SetUseDefaultIcon(true);
    m_filter->setIconAlignment(0);

    nameAll(m_filterGroup, QStringLiteral("New Filter Group"));
    m_filterGroup->setObjectGuid(CGuid());
    m_filterGroup->SetUseDefaultIcon(true);
    AddChild(m_filterGroup, INSERT_SORTED);

    nameAll(m_state, pf::StringTable::text(IDS_STATE));
    m_state->setObjectGuid(CGuid());
    m_state->SetUseDefaultIcon(true);
    AddChild(m_state, INSERT_SORTED);
    return true;
}

// Returns the one shared cabinet template, changed in place: a later call with the other value of
// home overwrites the result, so a caller must copy what it needs first. A missing drawer or
// section, as after Clear, is made anew. With home true, section 0 becomes a copy of
// m_homeSection; with false, of m_section.
CZRO_Cabinet *CZRO_TemplateManager::PrepareCabinetTemplate(bool home)
{
    CZRO_Drawer *drawer = m_cabinet->drawerAt(0);
    if (!drawer) {
        drawer = new CZRO_Drawer(nullptr, false);
        m_cabinet->AddChild(drawer, INSERT_LAST);
    }
    drawer->CopyFrom(m_drawer);
    CZRO_Section *section = drawer->sectionAt(0);
    if (!section) {
        section = new CZRO_Section(nullptr, false, false);
        drawer->AddChild(section, INSERT_LAST);
    }
    section->CopyFrom(home ? m_homeSection : m_section);
    section->OnAttach();
    // Set in both directions, since the same section object may have served as Home in the
    // previous call.
    section->setHome(home);
    // With the auto flags on, the section would rename itself after its link and lose the name
    // "Home".
    if (home)
        section->setAutoFlags(false, false, false);
    return m_cabinet;
}

// Never null, as the call has just made sure of drawer 0. The drawer still belongs to the cabinet
// template, and its section is the ordinary one.
CZRO_Drawer *CZRO_TemplateManager::GetNewObjectTemplateChild()
{
    return PrepareCabinetTemplate(false)->drawerAt(0);
}

void CZRO_TemplateManager::ResetTemplateIcons()
{
    if (CZRO_Drawer *drawer = m_cabinet->drawerAt(0)) {
        drawer->SetUseDefaultIcon(true);
        if (CZRO_Section *section = drawer->sectionAt(0))
            section->SetUseDefaultIcon(true);
    }
}

// Afterwards the section templates have no link and the cabinet template no drawer.
// PrepareCabinetTemplate rebuilds the drawer, and LinkSectionTemplatesToDesktop restores the
// links.
void CZRO_TemplateManager::Clear(CProgressSink *progress)
{
    if (progress)
        progress->SetAction(QStringLiteral("Cleaning Templates..."));
    m_skin->SetUseDefaultIcon(true);
    if (skinTemplateReleaser())
        skinTemplateReleaser()(m_skin);
    m_drawer->DeleteAllChildren();
    m_drawer->SetUseDefaultIcon(true);
    m_filterGroup->SetUseDefaultIcon(true);
    m_filter->SetUseDefaultIcon(true);
    for (CZRO_Section *section : { m_section, m_homeSection }) {
        section->ReleaseLinks();
        section->SetUseDefaultIcon(true);
    }
    m_cabinet->DeleteAllChildren();
    m_cabinet->SetUseDefaultIcon(true);
    ContentServices &s = contentOf(this);
    // The cabinet is signed off while it still holds the skin's GUID, which names the skin to
    // leave; resetting the GUID first would lose it. A null GUID means there is no skin to leave.
    if (!(m_cabinet->skinGuid() == CGuid()) && s.removeSkinUser)
        s.removeSkinUser(m_cabinet->skinGuid(), m_cabinet);
    m_cabinet->setSkinGuid(CGuid());
    for (int pane : { CZRO_Cabinet::TreePane, CZRO_Cabinet::ListPane, CZRO_Cabinet::PreviewPane })
        m_cabinet->setPaneIcon(pane, CGuid());
    m_state->SetUseDefaultIcon(true);
    if (progress)
        progress->SetAction(nullptr);
}

void CZRO_TemplateManager::Serialize(pf::Archive &ar)
{
    if (ar.IsStoring()) {
        ar << storedVersion;
        CZRO_BaseObject::Serialize(ar);
        // This order is the file format and must match the reads below. Skin and state stand last
        // because later versions added them, so older records are a prefix of this one.
        for (CZRO_BaseObject *t : std::initializer_list<CZRO_BaseObject *> {
                 m_section, m_homeSection, m_drawer, m_cabinet, m_filter, m_filterGroup, m_skin, m_state })
            t->Serialize(ar);
        return;
    }
    pf::u8 version = 0;
    ar >> version;
    // A version 0 record brings nothing further, and the templates keep their present content.
    // Version 3, for example, reads up to the skin and leaves m_state untouched.
    if (version >= 1) {
        CZRO_BaseObject::Serialize(ar);
        // Replaces the name just read from the record with the program's own text for this type.
        m_name = objectTypeText(ObjectType::TemplateManager);
        m_section->Serialize(ar);
        m_homeSection->Serialize(ar);
        // Forced on, so the Home flag does not depend on what the section's record held.
        m_homeSection->setHome(true);
        m_drawer->Serialize(ar);
        // The record brings the cabinet template's drawer and section.
        m_cabinet->DeleteAllChildren();
        m_cabinet->Serialize(ar);
        m_filter->Serialize(ar);
        m_filterGroup->Serialize(ar);
        if (version >= 2)
            m_skin->Serialize(ar);
        if (version >= 4)
            m_state->Serialize(ar);
    }
    // Runs for every version, since the filter's record may have brought another GUID.
    m_filter->setObjectGuid(reservedGuid(-2));
    LinkSectionTemplatesToDesktop();
}

void CZRO_TemplateManager::LinkSectionTemplatesToDesktop()
{
    // Returns before asking the shell when nothing is missing, so repeated calls are harmless. If
    // only the Home template lacks a link, the ordinary one keeps its own.
    if (m_section->link() && m_homeSection->link())
        return;
    const IdList desktop = contentOf(this).shell->SpecialFolder(0);
    for (CZRO_Section *section : { m_section, m_homeSection })
        if (!section->link())
            section->SetLinkFromPidl(desktop.data(), true);
}
