/*
 * Keeps a drawer's sections: reading and writing them, cloning, and inserting, copying, moving or
 * deleting them while the views are kept informed. Changes to the tree go through the base class
 * or the section's own insert and move calls, and the matching notice then goes through
 * NotifyViews to the owning cabinet. Insert and copy first ask CZRO_CabinetManager whether there
 * is room, as does a move unless told to ignore the limit. Template drawers share this code but
 * send no notices. Services such as the shell, templates and link library are looked up through
 * the content services, so an object without a parent must be given them first.
 */
#include "desktop/content/ZRO_Drawer.h"

#include "desktop/content/ChildIntake.h"
#include "desktop/content/ContentServices.h"
#include "desktop/content/ContentText.h"
#include "desktop/content/ZRO_Cabinet.h"
#include "desktop/content/ZRO_CabinetManager.h"
#include "desktop/content/ZRO_Section.h"
#include "desktop/content/ZRO_TemplateManager.h"
#include "desktop/objects/DesktopCoreLogging.h"
#include "desktop/objects/ObjectTypes.h"
#include "desktop/objects/ZR_ObjectManager.h"
#include "platform/core/Exception.h"
#include "platform/serial/Archive.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/VrDesktop.h"

// Static, so one setting covers all drawers: SetConfirmDelete on one changes the answer of
// GetConfirmDelete on the others.
bool CZRO_Drawer::s_confirmDelete = true;

CZRO_Drawer::CZRO_Drawer(CZRO_BaseObject *parent, bool isTemplate)
    : CContentContainer(parent, isTemplate)
{
    m_typeCode = isTemplate ? ObjectType::DrawerTemplate : ObjectType::Drawer;
}

CZRO_Cabinet *CZRO_Drawer::cabinet() const
{
    // Null when there is no parent or the parent is not a cabinet; NotifyViews then drops the
    // notice.
    return dynamic_cast<CZRO_Cabinet *>(parentObject());
}

CZRO_Section *CZRO_Drawer::sectionAt(int index) const
{
    return dynamic_cast<CZRO_Section *>(GetChildAt(index));
}

void CZRO_Drawer::NotifyViews(int code, qintptr argument1, qintptr argument2)
{
    if (m_template)
        return;
    if (CZRO_Cabinet *c = cabinet())
        c->NotifyViews(code, this, argument1, argument2);
}

void CZRO_Drawer::Serialize(pf::Archive &ar)
{
    if (ar.IsStoring()) {
        ar << storedVersion;
        CZRO_BaseObject::Serialize(ar);
        // The count and the loop below must use the same filter, because loading reads exactly
        // this many records. With five sections of which two are not included, 3 is written,
        // followed by three records.
        ar << pf::i32(CountIncludedChildren());
        for (CZRO_BaseObject *section : children())
            if (section->IsIncluded())
                section->Serialize(ar);
        return;
    }
    pf::u8 version = 0;
    ar >> version;
    // A version 0 record ends here: nothing follows the byte, and the drawer stays as it was
    // constructed.
    if (version == 0)
        return;
    CZRO_BaseObject::Serialize(ar);
    pf::i32 count = 0;
    ar >> count;
    if (count < 0)
        throw pf::ArchiveException(pf::ArchiveException::genericException, QString());
    CChildIntake intake(this);
    for (pf::i32 i = 0; i < count; ++i) {
        auto *section = new CZRO_Section(nullptr, false, false);
        // Read before it joins: its link goes into this tree's pool.
        section->rememberContentServices(findContentServices(this));
        try {
            section->Serialize(ar);
        } catch (...) {
            // The section has not joined the drawer yet, so nothing else would free it when its
            // read throws.
            deleteOwned(section);
            throw;
        }
        // A section read without a link is pointed at the desktop folder, so it does not join the
        // drawer with a null link.
        if (!section->link()) {
            const IdList desktop = contentOf(this).shell->SpecialFolder(0);
            section->SetLinkFromPidl(desktop.data(), true);
        }
        if (!intake.add(section)) {
            deleteOwned(section);
            throw pf::MemoryException();
        }
    }
}

void CZRO_Drawer::OnAttach()
{
    attachChildren();
}

CZRO_BaseObject *CZRO_Drawer::Clone() const
{
    auto *copy = new CZRO_Drawer(nullptr, false);
    // The copy has no parent to find services through, so it gets this drawer's before any
    // sections are attached.
    copy->rememberContentServices(findContentServices(this));
    copy->CZRO_BaseObject::CopyFrom(this);
    CGuid guid;
    guid.Init(1);
    // Set after CopyFrom, so this is the GUID the copy ends up with.
    copy->setObjectGuid(guid);
    for (CZRO_BaseObject *section : children()) {
        CZRO_BaseObject *clone = section->Clone();
        // A clone that cannot be attached is still owned here and is deleted; the copy then simply
        // has fewer sections.
        if (clone && !copy->AttachChild(clone, false, false))
            deleteOwned(clone);
    }
    return copy;
}

void CZRO_Drawer::Assign(const CZRO_Drawer &other)
{
    CZRO_BaseObject::CopyFrom(&other);
}

bool CZRO_Drawer::DeleteChild(CZRO_BaseObject *child)
{
    // A drawer keeps at least one section, so the last one is refused. The confirmation comes last
    // in the test, so the user is not asked about a deletion that would be refused anyway.
    if (children().size() < 2 || IndexOfChild(child) < 0 || !child->ConfirmDelete())
        return false;
    // Codes 16 and 17 bracket the removal: the views hear of it while the section is still in the
    // drawer, and again once it is gone.
    NotifyViews(16, qintptr(child), 0);
    RemoveChild(child, true);
    NotifyViews(17, qintptr(child), 0);
    return true;
}

bool CZRO_Drawer::UndoRemoveChild(CZR_ObjectManager *manager)
{
    // Taken before the base call, since the notice below needs the section after it is back in the
    // drawer.
    CZRO_BaseObject *held = m_heldChild;
    if (!held || !CZRO_BaseObject::UndoRemoveChild(manager))
        return false;
    SetModified();
    const int index = IndexOfChild(held);
    // Code 12 names the sibling the section now follows: at index 3 that is the child at index 2,
    // at index 0 it is INSERT_FIRST.
    NotifyViews(12, qintptr(held), index <= 0 ? qintptr(INSERT_FIRST) : qintptr(GetChildAt(index - 1)));
    return true;
}

CGuid CZRO_Drawer::GetDefaultIconGuid() const
{
    return reservedGuid(-510);
}

int CZRO_Drawer::GetImageIndex(bool) const
{
    return 18;
}

QString CZRO_Drawer::GetDescription() const
{
    return describeObject(QStringLiteral("Select Drawer"), this);
}

QString CZRO_Drawer::GetKindName() const
{
    return pf::StringTable::text(m_template ? IDS_DRAWER_TEMPLATE : IDS_DRAWER);
}

QString CZRO_Drawer::GetTitle() const
{
    return m_template ? GetKindName() : QStringLiteral("Drawer: %1").arg(m_name);
}

int CZRO_Drawer::MoveChild(CZRO_BaseObject *child, int delta)
{
    const int moved = CZRO_BaseObject::MoveChild(child, delta);
    // The views are told the section's new place, not how far it went.
    if (moved && !m_template)
        NotifyViews(18, qintptr(child), IndexOfChild(child));
    return moved;
}

void CZRO_Drawer::SetConfirmDelete(bool ask)
{
    s_confirmDelete = ask;
}

bool CZRO_Drawer::GetConfirmDelete() const
{
    return s_confirmDelete;
}

pf::u32 CZRO_Drawer::GetKindFlags()
{
    return 0x40000000;
}

int CZRO_Drawer::FindHomeSection() const
{
    // Searches from the end, so with home sections at 1 and 4 the answer is 4; -1 means there is
    // none.
    for (int i = int(children().size()) - 1; i >= 0; --i)
        if (CZRO_Section *s = sectionAt(i); s && s->isHome())
            return i;
    return -1;
}

CZRO_Section *CZRO_Drawer::InsertSection(
    ChildPosition position, CZRO_Section *source, CZR_ObjectManager *manager, unsigned flags, QWidget *window)
{
    if (!CZRO_CabinetManager::CheckCapacity(this, window))
        return nullptr;
    if (!position.isValid())
        position = INSERT_FIRST;
    // Without a source the section template serves as one. Either way a clone is inserted and the
    // source itself stays where it is.
    if (!source && contentOf(this).templates)
        source = contentOf(this).templates->GetSectionTemplate(false);
    if (!source)
        return nullptr;
    auto *section = dynamic_cast<CZRO_Section *>(source->InsertCloneInto(this, position));
    if (!section)
        return nullptr;
    if (manager) {
        if (flags & PasteSelect)
            manager->SelectObject(section, false);
        if (flags & PasteEditLabel)
            manager->EditLabel(section);
    }
    if (!m_template && !(flags & noNotify)) {
        const int index = IndexOfChild(section);
        NotifyViews(
            12, qintptr(section), index == 0 ? qintptr(INSERT_FIRST) : qintptr(GetChildAt(index - 1)));
    }
    return section;
}

bool CZRO_Drawer::CopySection(CZRO_Section *section, CZRO_Drawer *target, ChildPosition position,
    unsigned flags, CZR_ObjectManager *manager, QWidget *window)
{
    if (!section || !target || !CZRO_CabinetManager::CheckCapacity(target, window))
        return false;
    if (!position.isValid())
        position = INSERT_FIRST;
    auto *copy = dynamic_cast<CZRO_Section *>(section->InsertCloneInto(target, position));
    if (!copy)
        return false;
    if (m_template)
        return false;
    // Library sections are registered, and a container's content is copied from the old GUID to
    // the new one, before the views are told about the copy.
    if (copy->libraryKind()) {
        copy->RegisterWithLinkLibrary();
        if (copy->libraryKind() == CZRO_Section::ContainerSection)
            contentOf(this).linkLibrary->CopyContainer(section->objectGuid(), copy->objectGuid());
    }
    const int index = target->IndexOfChild(copy);
    target->NotifyViews(
        12, qintptr(copy), index == 0 ? qintptr(INSERT_FIRST) : qintptr(target->GetChildAt(index - 1)));
    if (manager) {
        if (flags & PasteSelect)
            manager->SelectObject(copy, false);
        if (flags & PasteEditLabel)
            manager->EditLabel(copy);
    }
    return true;
}

bool CZRO_Drawer::MoveSection(
    CZRO_Section *section, CZRO_Drawer *target, ChildPosition position, QWidget *window, bool ignoreLimit)
{
    if (!section || !target || IndexOfChild(section) < 0)
        return false;
    // The limit also applies when the target is this drawer, so reordering within a full one needs
    // ignoreLimit.
    if (!ignoreLimit && !CZRO_CabinetManager::CheckCapacity(target, window))
        return false;
    if (!section->MoveToParent(target, position.isValid() ? position : ChildPosition(INSERT_FIRST)))
        return false;
    // A move within the same drawer succeeds without any notice from here.
    if (target == this || m_template)
        return true;
    const int index = target->IndexOfChild(section);
    // The section has already moved when these go out: the old drawer's 16 and 17 enclose the
    // target's 12, which carries the new place.
    NotifyViews(16, qintptr(section), 0);
    target->NotifyViews(
        12, qintptr(section), index == 0 ? qintptr(INSERT_FIRST) : qintptr(target->GetChildAt(index - 1)));
    NotifyViews(17, qintptr(section), 0);
    return true;
}
