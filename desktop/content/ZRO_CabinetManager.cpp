/*
 * Keeps the list of the user's cabinets and does the work that concerns them as a set: records,
 * default content, limits, lookup by GUID, change notices, merging an import and a service
 * interface for sections. Panels, skins, toolbars and templates are reached through the structure
 * that contentOf returns, whose entries may be unset. OnChildModified turns a change into a code
 * for the owning cabinet's NotifyViews, while the manager's own NotifyViews hands codes to two
 * panels. m_notifyEnabled silences both methods here during bulk work. A merge detaches the
 * existing cabinets first, fills new objects before attaching them, and reattaches the cabinets at
 * the end.
 */
#include "desktop/content/ZRO_CabinetManager.h"

#include "desktop/content/ChildIntake.h"
#include "desktop/content/ContentServices.h"
#include "desktop/content/ZRO_Cabinet.h"
#include "desktop/content/ZRO_Drawer.h"
#include "desktop/content/ZRO_Section.h"
#include "desktop/content/ZRO_TemplateManager.h"
#include "desktop/file/ProgressSink.h"
#include "desktop/objects/ObjectTypes.h"
#include "desktop/objects/ZR_ObjectManager.h"
#include "platform/core/Exception.h"
#include "platform/serial/Archive.h"

#include <set>

namespace {

constexpr pf::u32 takeFlag = 0x1;
// On an import object that already exists here: its data replace the existing ones. Without the
// flag the existing object stays as it is, though its children are still merged.
constexpr pf::u32 updateFlag = 0x4;
// On an import drawer or section that exists elsewhere in this tree: it is moved to the parent it
// has in the import. Without the flag it stays in its present place.
constexpr pf::u32 moveFlag = 0x10000000;

// A null drawer answers -1, the same as a miss, so FindSection can pass the result of GetChildAt
// straight in with a remembered index that no longer fits.
int sectionIn(const CZRO_BaseObject *drawer, const CGuid &guid)
{
    return drawer ? drawer->LastIndexOfChildByGuid(guid) : -1;
}

bool taken(const CZRO_BaseObject *object)
{
    return object->IsIncluded();
}

// A merged object takes the other's name through the sibling rule.
void renameLikeImport(CZRO_BaseObject *target, const QString &oldName, const QString &newName)
{
    // The callers run Assign first, so names that differ only in case, such as "Mail" and "MAIL",
    // stay as Assign left them.
    if (QString::compare(oldName, newName, Qt::CaseInsensitive) == 0)
        return;
    target->SetName(oldName, true);
    target->SetName(newName, true);
}

} // namespace

CZRO_CabinetManager::CZRO_CabinetManager(const DesktopServices &services)
    : CManagerObject(ObjectType::CabinetManager, services)
{
}

CZRO_CabinetManager::~CZRO_CabinetManager()
{
    // Another manager may exist beside the registered one, such as the source of a merge. Its end
    // must not clear the shared pointer, hence the comparison.
    if (contentOf(this).cabinets == this)
        contentOf(this).cabinets = nullptr;
    // Notices go off before the first cabinet is deleted, so no panel is called about a tree that
    // is being taken down. The loop ends only because deleteOwned takes the child out of
    // children().
    m_notifyEnabled = false;
    while (HasChildren())
        deleteOwned(children().front());
}

CZRO_Cabinet *CZRO_CabinetManager::NewCabinet()
{
    return new CZRO_Cabinet;
}

// Answers null when GetChildAt finds nothing or the child is of another type; MergeFrom relies on
// this when FindCabinet answers -1.
CZRO_Cabinet *CZRO_CabinetManager::cabinetAt(int index) const
{
    return dynamic_cast<CZRO_Cabinet *>(GetChildAt(index));
}

int CZRO_CabinetManager::GetImageIndex(bool) const
{
    return 4;
}

// ---- records

void CZRO_CabinetManager::Serialize(pf::Archive &ar)
{
    if (ar.IsStoring()) {
        // The list record holds just the GUIDs of the cabinets, in their order; their content is
        // not written here. The order is version byte, base record, count, GUIDs, and the reading
        // half below must follow it.
        ar << storedVersion;
        CZRO_BaseObject::Serialize(ar);
        m_name = objectTypeText(ObjectType::CabinetManager);
        ar << pf::i32(children().size());
        for (CZRO_BaseObject *cabinet : children())
            ar << cabinet->objectGuid();
        return;
    }
    pf::u8 version = 0;
    ar >> version;
    // Version 0 is an empty record: nothing follows the byte, and the manager stays as it was.
    if (version == 0)
        return;
    CZRO_BaseObject::Serialize(ar);
    pf::i32 count = 0;
    ar >> count;
    // The count is signed in the record, so a damaged one can be negative. It is refused before
    // the loop, which would otherwise take it for an empty list.
    if (count < 0)
        throw pf::ArchiveException(pf::ArchiveException::genericException, ar.GetFile()->filePath());
    CChildIntake intake(this);
    for (pf::i32 d = 0; d < count; ++d) {
        // Version 1 holds whole cabinet records in place of GUIDs; the later form makes empty
        // cabinets that carry just the GUID and a provisional name.
        if (version == 1) {
            readCabinetInto(ar, intake);
            continue;
        }
        // One cabinet at a time as its data arrive: nothing is made for
        // cabinets that are not there.
        CGuid guid;
        ar >> guid;
        // A GUID listed twice names the one cabinet it already made.
        if (intake.hasGuid(guid))
            continue;
        CZRO_Cabinet *cabinet = NewCabinet();
        // The number is the place in the list, not the count of cabinets made: the GUIDs A, A, B
        // give Cabinet0 and Cabinet2.
        cabinet->SetName(QStringLiteral("Cabinet%1").arg(d), true);
        cabinet->setObjectGuid(guid);
        // A cabinet that was not taken in still belongs to this method, so it is deleted before
        // the exception leaves.
        if (!intake.add(cabinet)) {
            deleteOwned(cabinet);
            throw pf::MemoryException();
        }
    }
    // Set after the base record has been read, so the fixed text wins over a name that came with
    // it. Clearing the modified state comes last, since filling the list is not a change by the
    // user.
    m_name = objectTypeText(ObjectType::CabinetManager);
    ClearModified(true);
}

// Shared by the version 1 list and the export record. The cabinet is read in full before it joins
// the manager, so a record that breaks off never leaves a half-read cabinet among the children.
void CZRO_CabinetManager::readCabinetInto(pf::Archive &ar, CChildIntake &intake)
{
    CZRO_Cabinet *cabinet = NewCabinet();
    // The cabinet has no parent yet through which to find the services, so they are handed to it
    // before its content is read.
    cabinet->rememberContentServices(findContentServices(this));
    try {
        cabinet->Serialize(ar);
    } catch (...) {
        deleteOwned(cabinet);
        throw;
    }
    // A cabinet whose GUID is taken keeps its content under a fresh one.
    if (!intake.add(cabinet)) {
        deleteOwned(cabinet);
        throw pf::MemoryException();
    }
}

int CZRO_CabinetManager::WriteExportRecord(pf::Archive &ar)
{
    ar << exportVersion;
    // The count is written ahead of the cabinets, so CountIncludedChildren has to agree with the
    // IsIncluded test in the loop. If they differed, the reader would stop early or run into the
    // data that follow.
    const pf::i32 count = pf::i32(CountIncludedChildren());
    ar << count;
    for (CZRO_BaseObject *cabinet : children())
        if (cabinet->IsIncluded())
            cabinet->Serialize(ar);
    return count;
}

// Counterpart of WriteExportRecord. Unlike the list record it has no base record between the
// version and the count. Cabinets are added to those already present, and the answer is the number
// of records read, 0 for version 0.
int CZRO_CabinetManager::ReadExportRecord(pf::Archive &ar)
{
    pf::u8 version = 0;
    ar >> version;
    if (version == 0)
        return 0;
    pf::i32 count = 0;
    ar >> count;
    if (count < 0)
        throw pf::ArchiveException(pf::ArchiveException::genericException, QString());
    CChildIntake intake(this);
    for (pf::i32 i = 0; i < count; ++i)
        readCabinetInto(ar, intake);
    return count;
}

// ---- life

bool CZRO_CabinetManager::AttachToParent(CZRO_BaseObject *parent)
{
    // Does nothing when the manager already hangs under this parent, so a second call does not add
    // it twice. The method's answer tells whether a default cabinet was made, not whether
    // attaching worked: false is normal when cabinets exist.
    if (parent && parentObject() != parent)
        parent->AddChild(this, INSERT_LAST);
    // The default content is built in silence. CreateDefaultCabinet turns a failure while building
    // into false, so notices come back on in that case too.
    m_notifyEnabled = false;
    const bool made = CreateDefaultCabinet();
    m_notifyEnabled = true;
    return made;
}

// Builds the first cabinet without a template to clone, for a tree that has no template manager.
// Skin and content are settled before AddChild; if the cabinet cannot be added it is deleted and
// the answer is null.
CZRO_Cabinet *CZRO_CabinetManager::fallbackDefaultCabinet()
{
    CZRO_Cabinet *cabinet = NewCabinet();
    CGuid guid;
    guid.Init(1);
    cabinet->setObjectGuid(guid);
    cabinet->EnsureSkinAndContent();
    if (!AddChild(cabinet, INSERT_LAST)) {
        deleteOwned(cabinet);
        return nullptr;
    }
    cabinet->OnAttach();
    return cabinet;
}

// False has two meanings: there are cabinets already, or making one failed. An exception is not
// passed on, so the caller cannot tell the two apart without looking at the children.
bool CZRO_CabinetManager::CreateDefaultCabinet()
{
    if (HasChildren())
        return false;
    CZRO_Cabinet *cabinet = nullptr;
    try {
        CZRO_TemplateManager *templates = contentOf(this).templates;
        if (templates) {
            // With no source given, InsertCabinet clones the template for new objects. noNotify
            // leaves out the toolbar rebuild for this internal insertion.
            cabinet = InsertCabinet(INSERT_LAST, nullptr, nullptr, CZRO_Drawer::noNotify);
            templates->ResetTemplateIcons();
        } else {
            cabinet = fallbackDefaultCabinet();
        }
        if (!cabinet)
            return false;
        cabinet->MakeDefaultContent();
    } catch (...) {
        deleteOwned(cabinet);
        return false;
    }
    SetModified();
    return true;
}

CZRO_Cabinet *CZRO_CabinetManager::InsertCabinet(
    ChildPosition position, CZRO_Cabinet *source, CZR_ObjectManager *manager, unsigned flags, QWidget *window)
{
    // The limit is tested before anything is cloned, so a full manager is left untouched. The
    // warning appears over the main window when the caller names no window.
    if (!CheckCapacity(this, window ? window : contentOf(this).mainWindow))
        return nullptr;
    CZRO_TemplateManager *templates = contentOf(this).templates;
    // A source given by the caller wins over the template. With neither a source nor a template
    // manager there is nothing to clone, and the answer is null.
    if (!source && templates)
        source = templates->GetNewObjectTemplate();
    if (!source)
        return nullptr;
    if (!position.isValid())
        position = INSERT_FIRST;
    auto *cabinet = dynamic_cast<CZRO_Cabinet *>(source->InsertCloneInto(this, position));
    if (!cabinet)
        return nullptr;
    // Needs the finished clone as its target, so it follows InsertCloneInto and comes before
    // selection or label editing shows the cabinet to the user.
    cabinet->CopyLinkLibraryData(source);
    if (manager) {
        if (flags & PasteSelect)
            manager->SelectObject(cabinet, false);
        if (flags & PasteEditLabel)
            manager->EditLabel(cabinet);
    }
    if (!(flags & CZRO_Drawer::noNotify) && contentOf(this).rebuildToolbars)
        contentOf(this).rebuildToolbars();
    SetModified();
    return cabinet;
}

// Tells whether one more child fits, and warns the user if not. The container's type picks the
// limit, templates counting like the real objects; a container of another kind has no limit, and
// null never has room.
bool CZRO_CabinetManager::CheckCapacity(const CZRO_BaseObject *container, QWidget *window)
{
    if (!container)
        return false;
    int limit = 0;
    QString text;
    switch (container->GetTypeCode()) {
    case ObjectType::CabinetManager:
        limit = cabinetLimit;
        text = QStringLiteral("The maximum of %1 Cabinets is defined already!").arg(cabinetLimit);
        break;
    case ObjectType::Cabinet:
    case ObjectType::CabinetTemplate:
        limit = drawerLimit;
        text = QStringLiteral("The maximum of %1 Drawers in this Cabinet is defined already!")
                   .arg(drawerLimit);
        break;
    case ObjectType::Drawer:
    case ObjectType::DrawerTemplate:
        limit = sectionLimit;
        text = QStringLiteral("The maximum of %1 Sections in this Drawer is defined already!")
                   .arg(sectionLimit);
        break;
    default:
        return true;
    }
    // The test is made before the insertion: with a limit of 30, a container with 29 children
    // passes and one with 30 is refused.
    if (int(container->children().size()) < limit)
        return true;
    contentOf(container).warning(window, text);
    return false;
}

void CZRO_CabinetManager::Clear(CProgressSink *progress)
{
    const int count = int(children().size());
    if (count == 0)
        return;
    if (progress) {
        progress->SetRange(0, count);
        progress->SetAction(QStringLiteral("Unloading Cabinets..."));
    }
    // The former state is kept and put back rather than set to true, so a caller that had already
    // silenced the manager stays silent afterwards.
    const bool was = m_notifyEnabled;
    m_notifyEnabled = false;
    int done = 0;
    while (HasChildren()) {
        // Taken from the back, so the remaining cabinets keep their indexes while the list
        // shrinks.
        CZRO_BaseObject *cabinet = children().back();
        RemoveChild(cabinet, false);
        deleteOwned(cabinet);
        if (progress)
            progress->SetPos(++done);
    }
    m_notifyEnabled = was;
    if (progress)
        progress->SetAction(QString());
}

// The general way of deleting a child is closed for cabinets; DeleteCabinet is the way, because it
// guards the last and the active cabinet and looks after skins and toolbars.
bool CZRO_CabinetManager::DeleteChild(CZRO_BaseObject *)
{
    return false;
}

// Removes a cabinet but does not delete the object, which UndoRemoveChild can bring back. A
// template, a cabinet of another manager and the last one left are refused without a message, so
// the user keeps at least one cabinet.
bool CZRO_CabinetManager::DeleteCabinet(CZRO_Cabinet *cabinet, bool silent, QWidget *window)
{
    if (!cabinet || cabinet->isTemplate() || children().size() <= 1 || IndexOfChild(cabinet) < 0)
        return false;
    // A cabinet shown by a panel cannot go even when silent is set; silent drops the message and
    // the question, not the refusal.
    if (cabinet->isActive()) {
        if (!silent)
            contentOf(this).warning(window ? window : contentOf(this).mainWindow,
                QStringLiteral(
                    "Cabinet is active and cannot be deleted.\nDeactivate Cabinet and try again!"));
        return false;
    }
    if (!silent && !cabinet->ConfirmDelete())
        return false;
    if (auto *held = dynamic_cast<CZRO_Cabinet *>(m_heldChild))
        held->setSkinGuid(CGuid()); // it left its skin's users when it was removed
    RemoveChild(cabinet, true);
    ContentServices &s = contentOf(this);
    // An empty GUID means that no skin was chosen, so there is no user to take off.
    // UndoRemoveChild makes the matching entry again under the same condition.
    if (!(cabinet->skinGuid() == CGuid()) && s.removeSkinUser)
        s.removeSkinUser(cabinet->skinGuid(), cabinet);
    // Sent after the removal, so panels that look at the list find it without the cabinet. The
    // pointer is still good because the object was not deleted.
    NotifyViews(cabinet, 3, cabinet, 0, 0);
    if (s.rebuildToolbars)
        s.rebuildToolbars();
    return true;
}

bool CZRO_CabinetManager::UndoRemoveChild(CZR_ObjectManager *manager)
{
    // The pointer is fetched before the base method runs, because it is needed afterwards to enter
    // the cabinet with its skin again.
    auto *held = dynamic_cast<CZRO_Cabinet *>(m_heldChild);
    if (!held || !CZRO_BaseObject::UndoRemoveChild(manager))
        return false;
    ContentServices &s = contentOf(this);
    if (!(held->skinGuid() == CGuid()) && s.addSkinUser)
        s.addSkinUser(held->skinGuid(), held);
    if (s.rebuildToolbars)
        s.rebuildToolbars();
    return true;
}

// ---- lookups

int CZRO_CabinetManager::FindCabinet(const CGuid &guid) const
{
    return LastIndexOfChildByGuid(guid);
}

// cabinetIndex goes in as a hint and comes out as the place found. The hinted cabinet is searched
// first, so it wins if the GUID occurs twice; then the cabinets are searched from the last. A miss
// sets it to -1 and answers -1.
int CZRO_CabinetManager::FindDrawer(const CGuid &guid, int &cabinetIndex) const
{
    if (const CZRO_BaseObject *cabinet = GetChildAt(cabinetIndex)) {
        const int hit = cabinet->LastIndexOfChildByGuid(guid);
        if (hit >= 0)
            return hit;
    }
    for (int c = int(children().size()) - 1; c >= 0; --c) {
        const int hit = GetChildAt(c)->LastIndexOfChildByGuid(guid);
        if (hit >= 0) {
            cabinetIndex = c;
            return hit;
        }
    }
    cabinetIndex = -1;
    return -1;
}

// Both indexes are hints on entry and the place found on return. With the hints 1 and 0 and the
// section in drawer 2 of cabinet 1, the second step finds it and changes just drawerIndex to 2. A
// miss sets both to -1.
int CZRO_CabinetManager::FindSection(const CGuid &guid, int &cabinetIndex, int &drawerIndex) const
{
    // The remembered drawer first, then every drawer of that cabinet, then
    // every drawer of every cabinet; each from the last.
    if (const CZRO_BaseObject *cabinet = GetChildAt(cabinetIndex)) {
        const int hit = sectionIn(cabinet->GetChildAt(drawerIndex), guid);
        if (hit >= 0)
            return hit;
        for (int d = int(cabinet->children().size()) - 1; d >= 0; --d) {
            const int section = sectionIn(cabinet->GetChildAt(d), guid);
            if (section >= 0) {
                drawerIndex = d;
                return section;
            }
        }
    }
    for (int c = int(children().size()) - 1; c >= 0; --c) {
        const CZRO_BaseObject *cabinet = GetChildAt(c);
        for (int d = int(cabinet->children().size()) - 1; d >= 0; --d) {
            const int section = sectionIn(cabinet->GetChildAt(d), guid);
            if (section >= 0) {
                cabinetIndex = c;
                drawerIndex = d;
                return section;
            }
        }
    }
    cabinetIndex = -1;
    drawerIndex = -1;
    return -1;
}

bool CZRO_CabinetManager::SectionExists(const QString &category, const QString &guidText) const
{
    // The key must have exactly 32 characters; another length or category answers false before any
    // parsing, and so does a text that ParseKey rejects.
    if (category != QLatin1String("VD_Sections") || guidText.size() != 32)
        return false;
    const std::optional<CGuid> guid = CGuid::ParseKey(guidText);
    if (!guid)
        return false;
    // No place is remembered here, so the search starts without a hint.
    int c = -1, d = -1;
    return FindSection(*guid, c, d) >= 0;
}

// ---- notices

namespace {
// One set serves all managers. It holds bare addresses, so a hold has to be lifted before its
// object is deleted; otherwise a later object at the same address would be silent too.
std::set<const CZRO_BaseObject *> &heldObjects()
{
    static std::set<const CZRO_BaseObject *> held;
    return held;
}
} // namespace

// Holds do not nest: after two calls with true, a single call with false lifts the hold.
void CZRO_CabinetManager::SetNotificationHold(const CZRO_BaseObject *object, bool hold)
{
    if (hold)
        heldObjects().insert(object);
    else
        heldObjects().erase(object);
}

bool CZRO_CabinetManager::HasNotificationHold(const CZRO_BaseObject *object)
{
    return heldObjects().count(object) != 0;
}

void CZRO_CabinetManager::OnChildModified(CZRO_BaseObject *child)
{
    // The base method runs first and unconditionally; the tests below suppress the notice to the
    // panels, not the base handling of the change.
    CZRO_BaseObject::OnChildModified(child);
    if (!m_notifyEnabled || !child || HasNotificationHold(child))
        return;
    switch (child->GetTypeCode()) {
    case ObjectType::Section:
        if (auto *section = dynamic_cast<CZRO_Section *>(child))
            if (CZRO_Cabinet *cabinet = section->cabinet())
                cabinet->NotifyViews(13, section->drawer(), qintptr(section), 0);
        break;
    case ObjectType::Drawer:
        if (auto *drawer = dynamic_cast<CZRO_Drawer *>(child))
            if (CZRO_Cabinet *cabinet = drawer->cabinet())
                cabinet->NotifyViews(8, drawer, 0, 0);
        break;
    case ObjectType::Cabinet:
        if (auto *cabinet = dynamic_cast<CZRO_Cabinet *>(child))
            cabinet->NotifyViews(1, cabinet, 0, 0);
        break;
    default:
        break;
    }
}

// Both panels are told, but the answer is that of the second; the first one's is dropped. It is 0
// when notices are off, the cabinet is detached or there is no second panel. A null cabinet is let
// through.
int CZRO_CabinetManager::NotifyViews(
    CZRO_Cabinet *cabinet, int code, CZRO_BaseObject *object, qintptr argument1, qintptr argument2)
{
    if (!m_notifyEnabled || (cabinet && !cabinet->isAttached()))
        return 0;
    ContentServices &s = contentOf(this);
    int answer = 0;
    if (s.panels[0])
        s.panels[0]->OnContentChanged(cabinet, code, object, argument1, argument2);
    if (s.panels[1])
        answer = s.panels[1]->OnContentChanged(cabinet, code, object, argument1, argument2);
    return answer;
}

// ---- merging an import

int CZRO_CabinetManager::MergeFrom(const CZRO_CabinetManager *source)
{
    // Merges on three levels with one pattern: look for the object by GUID, update it if its flag
    // says so, or else make it under the same GUID. The answer counts the cabinets, drawers and
    // sections taken, including those found but not changed; -1 means no source.
    if (!source)
        return -1;
    // Detached cabinets count their changes from zero instead of telling the panels one by one;
    // the loop at the end sends one notice for the sum.
    for (CZRO_BaseObject *c : children())
        if (auto *cabinet = dynamic_cast<CZRO_Cabinet *>(c)) {
            cabinet->setAttached(false);
            cabinet->setPendingChanges(0);
        }
    ContentServices &services = contentOf(this);
    int count = 0;
    for (CZRO_BaseObject *sc : source->children()) {
        auto *x = dynamic_cast<CZRO_Cabinet *>(sc);
        // Leaving out an object leaves out all below it: the drawers of a cabinet that is not
        // taken are not looked at, even if they are marked themselves.
        if (!x || !taken(x))
            continue;
        CZRO_Cabinet *t = nullptr;
        bool existed = false;
        // Each object has its own try block, so a failure costs that object and what lies below it
        // in the import, while the merge goes on with the next.
        try {
            t = cabinetAt(FindCabinet(x->objectGuid()));
            existed = t != nullptr;
            if (t) {
                if (x->importFlags() & updateFlag) {
                    const QString oldName = t->GetName();
                    t->Assign(*x);
                    renameLikeImport(t, oldName, x->GetName());
                    t->NotifyViews(1, t, 0, 0);
                }
            } else {
                t = NewCabinet();
                // Filled before it is placed: its sections share their
                // links in this tree's Link Manager.
                t->rememberContentServices(&services);
                t->Assign(*x);
                // The import's GUID is kept, so a later merge of the same content finds this
                // cabinet and does not make a second one.
                t->setObjectGuid(x->objectGuid());
                if (!AttachChild(t, true, false)) {
                    deleteOwned(t);
                    continue;
                }
            }
            ++count;
        } catch (...) {
            continue;
        }
        if (!(t->skinGuid() == CGuid())) {
            // The import may name a skin that is not present here; the first skin then takes its
            // place. The swap precedes addSkinUser, so the cabinet is entered with the skin it
            // really uses.
            if (services.hasSkin && !services.hasSkin(t->skinGuid()) && services.firstSkin)
                t->setSkinGuid(services.firstSkin());
            if (services.addSkinUser)
                services.addSkinUser(t->skinGuid(), t);
        }
        for (CZRO_BaseObject *sd : x->children()) {
            auto *d = dynamic_cast<CZRO_Drawer *>(sd);
            if (!d || !taken(d))
                continue;
            CZRO_Drawer *td = nullptr;
            try {
                // The target cabinet is searched before the whole tree, so a drawer that is
                // already in the right place is never moved.
                td = dynamic_cast<CZRO_Drawer *>(t->FindChildByGuid(d->objectGuid()));
                if (!td) {
                    int ci = 0;
                    const int di = FindDrawer(d->objectGuid(), ci);
                    if (di >= 0) {
                        CZRO_Cabinet *from = cabinetAt(ci);
                        CZRO_Drawer *l = from->drawerAt(di);
                        if (d->importFlags() & moveFlag) {
                            // The source cabinet must not end up empty, and its Home section needs
                            // a drawer to go to. The replacement is therefore inserted before the
                            // last drawer leaves.
                            if (from->children().size() == 1)
                                from->InsertDrawer(INSERT_LAST, nullptr, nullptr, 0);
                            // The setting is put back after the move, so a merge leaves the user's
                            // choice about hints as it was.
                            const bool hints = services.homeHints;
                            from->MoveDrawer(l, t, INSERT_LAST);
                            services.homeHints = hints;
                        }
                        td = l;
                    }
                }
                if (!td) {
                    td = new CZRO_Drawer(nullptr, false);
                    // A drawer without a parent cannot reach the services through the tree, and
                    // Assign fills it before AttachChild gives it one.
                    td->rememberContentServices(&services);
                    td->Assign(*d);
                    td->setObjectGuid(d->objectGuid());
                    if (!t->AttachChild(td, true, false)) {
                        deleteOwned(td);
                        continue;
                    }
                    t->NotifyViews(7, td, qintptr(INSERT_LAST), 0);
                    ++count;
                } else {
                    if (d->importFlags() & updateFlag) {
                        const QString oldName = td->GetName();
                        td->Assign(*d);
                        // Renaming goes by the siblings, so a drawer without a parent keeps the
                        // name Assign gave it.
                        if (td->parentObject())
                            renameLikeImport(td, oldName, d->GetName());
                        t->NotifyViews(8, td, 0, 0);
                    }
                    ++count;
                }
            } catch (...) {
                continue;
            }
            for (CZRO_BaseObject *ss : d->children()) {
                auto *s = dynamic_cast<CZRO_Section *>(ss);
                if (!s || !taken(s))
                    continue;
                try {
                    auto *ts = dynamic_cast<CZRO_Section *>(td->FindChildByGuid(s->objectGuid()));
                    if (!ts) {
                        int ci = 0, di = 0;
                        const int si = FindSection(s->objectGuid(), ci, di);
                        if (si >= 0) {
                            CZRO_Drawer *from = cabinetAt(ci)->drawerAt(di);
                            CZRO_Section *l = from->sectionAt(si);
                            // A Home section may change drawers within its own cabinet but not
                            // leave it, whatever the import asks; otherwise one cabinet would lose
                            // its Home section and another would have two.
                            if ((s->importFlags() & moveFlag) && (!l->isHome() || l->cabinet() == t)) {
                                // As with drawers above: the drawer gets a new section before its
                                // last one is moved away.
                                if (from->children().size() == 1)
                                    from->InsertSection(INSERT_LAST, nullptr, nullptr, 0);
                                from->MoveSection(l, td, INSERT_LAST);
                            }
                            ts = l;
                        }
                    }
                    if (!ts) {
                        // An existing cabinet has its own Home section, so one from the import
                        // that is unknown here is skipped and not counted. A cabinet made by this
                        // merge takes it.
                        if (s->isHome() && existed)
                            continue;
                        ts = new CZRO_Section(nullptr, false, false);
                        ts->rememberContentServices(&services);
                        ts->Assign(*s);
                        ts->setObjectGuid(s->objectGuid());
                        if (!td->AttachChild(ts, true, false)) {
                            deleteOwned(ts);
                            continue;
                        }
                        t->NotifyViews(12, td, qintptr(ts), qintptr(INSERT_LAST));
                        ++count;
                    } else {
                        if (s->importFlags() & updateFlag) {
                            const QString oldName = ts->GetName();
                            // Assign may bring the import's Home mark along. The former mark is
                            // put back, so an update changes the content but not which section is
                            // Home.
                            const bool home = ts->isHome();
                            ts->Assign(*s);
                            ts->setHome(home);
                            renameLikeImport(ts, oldName, s->GetName());
                            t->NotifyViews(13, td, qintptr(ts), 0);
                        }
                        ++count;
                    }
                } catch (...) {
                    continue;
                }
            }
        }
        // A new cabinet gets here without a Home section when the import's was not taken or lay in
        // a drawer that was left out.
        if (!t->FindHomeSection()) {
            // A cabinet taken without drawers first gets one; its Home
            // section does not count against the section limit.
            CZRO_Drawer *first = t->drawerAt(0);
            if (!first)
                first = t->InsertDrawer(INSERT_LAST, nullptr, nullptr, CZRO_Drawer::noNotify);
            if (first)
                t->AddHomeSection(first);
        }
    }
    for (auto i = children().size(); i-- > 0;) {
        auto *cabinet = dynamic_cast<CZRO_Cabinet *>(children()[i]);
        if (!cabinet)
            continue;
        // The count is read before it is reset, and the cabinet is attached before the notice,
        // because NotifyViews drops notices of a detached cabinet. Forty changes thus reach the
        // panels as a single code 6.
        const int pending = cabinet->pendingChanges();
        cabinet->setAttached(true);
        cabinet->setPendingChanges(0);
        if (pending > 0)
            cabinet->NotifyViews(6, nullptr, 0, 0);
    }
    return count;
}

// ---- the section service

pf::HResult CZRO_CabinetManager::QueryInterface(const pf::Guid &iid, void **out)
{
    if (out && iid == IID_IDesktopSectionService) {
        *out = static_cast<IDesktopSectionService *>(&m_service);
        // The service is a member of the manager and has no life of its own, so the reference is
        // counted on the manager, which must outlive the pointer handed out.
        AddRef();
        return pf::S_OK;
    }
    return CZRO_BaseObject::QueryInterface(iid, out);
}

pf::HResult CZRO_CabinetManager::SectionService::QueryInterface(const pf::Guid &iid, void **out)
{
    // Passing the query to the owner makes both interfaces answer as one object, as COM identity
    // demands.
    return m_owner->QueryInterface(iid, out);
}

pf::u32 CZRO_CabinetManager::SectionService::AddRef()
{
    return m_owner->AddRef();
}

pf::u32 CZRO_CabinetManager::SectionService::Release()
{
    return m_owner->Release();
}

pf::HResult CZRO_CabinetManager::SectionService::GetCurrentSection(
    IDesktopObject **cabinet, IDesktopObject **drawer, IDesktopObject **section)
{
    if (!cabinet || !drawer || !section)
        return pf::E_INVALIDARG;
    *cabinet = *drawer = *section = nullptr;
    // The outputs are already null at this point and are filled after the last test, so a failed
    // call never leaves a partial place behind.
    ContentServices &s = contentOf(m_owner);
    CZRO_Cabinet *shown = nullptr;
    int d = -1, i = -1;
    if (!s.currentPlace || !s.currentPlace(shown, d, i) || !shown)
        return pf::E_FAIL;
    CZRO_Drawer *currentDrawer = shown->drawerAt(d);
    CZRO_Section *currentSection = currentDrawer ? currentDrawer->sectionAt(i) : nullptr;
    if (!currentSection)
        return pf::E_FAIL;
    *cabinet = shown;
    *drawer = currentDrawer;
    *section = currentSection;
    return pf::S_OK;
}

// The look for new sections is read from the section template. Without a template manager or
// template the call fails and leaves the caller's structure untouched.
pf::HResult CZRO_CabinetManager::SectionService::GetDefaultSectionLook(DefaultSectionLook *look)
{
    if (!look)
        return pf::E_INVALIDARG;
    CZRO_TemplateManager *templates = contentOf(m_owner).templates;
    CZRO_Section *source = templates ? templates->GetSectionTemplate(false) : nullptr;
    if (!source)
        return pf::E_FAIL;
    look->syncCaption = source->synchronizesCaption() ? 1 : 0;
    look->syncTooltip = source->synchronizesTooltip() ? 1 : 0;
    look->icon = source->ownIconGuid();
    return pf::S_OK;
}

pf::HResult CZRO_CabinetManager::SectionService::AddSection(
    IDesktopObject *cabinet, IDesktopObject *drawer, qintptr position, const NewSectionRecord *record)
{
    if (!record || !cabinet || !drawer || position == 0)
        return pf::E_INVALIDARG;
    // The caller's pointers are compared by address with the objects in this tree and not used
    // before they match. A pointer to something else, or to a drawer of another cabinet, gives
    // E_INVALIDARG.
    CZRO_Cabinet *c = nullptr;
    for (int i = int(m_owner->children().size()) - 1; i >= 0 && !c; --i)
        if (static_cast<IDesktopObject *>(m_owner->GetChildAt(i)) == cabinet)
            c = m_owner->cabinetAt(i);
    CZRO_Drawer *d = nullptr;
    for (int i = c ? int(c->children().size()) - 1 : -1; i >= 0 && !d; --i)
        if (static_cast<IDesktopObject *>(c->GetChildAt(i)) == drawer)
            d = c->drawerAt(i);
    if (!c || !d)
        return pf::E_INVALIDARG;
    ChildPosition where = INSERT_LAST;
    if (position == INSERT_FIRST) {
        where = INSERT_FIRST;
    } else if (position != INSERT_LAST) {
        // Any other value is taken as the address of a section in this drawer. If none matches,
        // the new section goes to the end rather than the call failing.
        for (int i = int(d->children().size()) - 1; i >= 0; --i)
            if (qintptr(static_cast<IDesktopObject *>(d->GetChildAt(i))) == position) {
                where = ChildPosition(d->GetChildAt(i));
                break;
            }
    }
    // Inserted without a notice, because the section still has the template's data; code 12
    // follows below once the record's data are in.
    CZRO_Section *section = d->InsertSection(where, nullptr, nullptr, CZRO_Drawer::noNotify);
    if (!section)
        return pf::E_FAIL;
    // A copy is needed, since MakeUniqueChildName changes the name in place and the record is
    // const.
    QString name = record->name;
    d->MakeUniqueChildName(name);
    section->SetName(name, true);
    section->SetCaption(record->caption);
    section->SetIconGuid(record->icon);
    section->setComment(record->comment);
    section->SetTooltip(record->tooltip);
    // Without its recording the section is of no use to the caller, so it is deleted again. Code
    // 12 has not been sent at this point.
    if (!section->SetRecordingLink(
            record->recordingName, record->recording, record->protectedFlag != 0, true)) {
        CZRO_BaseObject::deleteOwned(section);
        return pf::E_FAIL;
    }
    // The notice names the section before the new one: at index 3 it carries the section at index
    // 2, at index 0 INSERT_FIRST.
    const int index = d->IndexOfChild(section);
    c->NotifyViews(
        12, d, qintptr(section), index <= 0 ? qintptr(INSERT_FIRST) : qintptr(d->GetChildAt(index - 1)));
    return pf::S_OK;
}

// The Desktop Manager's command 32846 calls it.
void CZRO_CabinetManager::RunDesktopWizard(const CGuid &cabinet, QWidget *parent)
{
    // The wizard starts from the given cabinet; the other two entries are cleared so that no
    // choice from an earlier run is carried over.
    m_wizardSelection[0] = cabinet;
    m_wizardSelection[1] = CGuid();
    m_wizardSelection[2] = CGuid();
    const ContentServices &services = contentOf(this);
    // The calls with true and false form a pair around the wizard, so a return added between them
    // would leave the modal state on.
    if (services.modalScope)
        services.modalScope(true);
    if (services.ui.desktopWizard)
        services.ui.desktopWizard(this, parent);
    if (services.modalScope)
        services.modalScope(false);
    // What the wizard made is kept at once, finished or cancelled.
    if (services.saveIfModified)
        services.saveIfModified();
}
