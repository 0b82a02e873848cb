/*
 * Keeps a desktop's filters and filter groups in two child lists of one manager, and covers
 * creating, deleting, saving, loading, merging and listing them in menus. Groups name filters by
 * GUID and not by pointer, so filters have to be in place before groups are read or merged, and
 * groups are torn down before filters. The lists' own create and delete calls serve the
 * interactive path, with prompts, selection and undo, while the manager's add and remove calls do
 * the same work silently and for good. Menu ids are offsets from a first id, which lets a chosen
 * command be turned back into a list index.
 */
#include "desktop/search/ZRO_FilterManager.h"

#include "commands/CommandIds.h"
#include "desktop/file/ProgressSink.h"
#include "desktop/helpers/TextHelpers.h"
#include "desktop/objects/ObjectTypes.h"
#include "desktop/objects/ZR_ObjectManager.h"
#include "desktop/search/ZRO_Filter.h"
#include "desktop/search/ZRO_FilterGroup.h"
#include "platform/core/IUserPrompts.h"
#include "platform/serial/Archive.h"
#include "platform/ui/menu/Menu.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/Filters.h"
#include "strings/VrDesktop.h"
#include "strings/VrToolbars.h"

#include <memory>

using pf::ui::Menu;
namespace mf = pf::ui::mf;

namespace {

// A menu reads a single ampersand as the mark of a shortcut letter, so a name such as "Rock &
// Roll" has to go in as "Rock && Roll" to be shown whole.
QString entryText(const CZRO_BaseObject *object)
{
    return DoubleAmpersands(object->GetDisplayName());
}

// An entry for the object: its text and its icon-store picture.
void appendEntry(
    Menu *menu, pf::u32 flags, unsigned id, const CZRO_BaseObject *object, std::unique_ptr<Menu> sub = {})
{
    menu->append(flags, id, entryText(object), std::move(sub));
    // The picture is set on the item just appended, which is the last one, so nothing may be added
    // to the menu between these two steps.
    menu->itemAt(menu->count() - 1)->image = object->GetIconGuid().toGuid();
}

} // namespace

CZRO_FilterList::CZRO_FilterList(CZRO_BaseObject *parent)
    : CZRO_BaseObject(parent)
{
    m_typeCode = ObjectType::FilterList;
    SetName(pf::StringTable::text(IDS_FILTERS), true);
}

CZRO_FilterGroupList::CZRO_FilterGroupList(CZRO_BaseObject *parent)
    : CZRO_BaseObject(parent)
{
    m_typeCode = ObjectType::FilterGroupList;
    SetName(pf::StringTable::text(IDS_FILTER_GROUPS), true);
}

namespace {

// The limit's warning over the view, then null.
template <class Object>
Object *refuseAtLimit(CZRO_FilterManager *manager, CZR_ObjectManager *view, int textId, int limit)
{
    // Without a view or a manager the refusal is silent, and the caller sees only the null result.
    // The object type appears in the return type alone, so each call has to name it explicitly.
    if (view && manager)
        manager->prompts().warning(
            { .text = pf::StringTable::text(textId).replace(QStringLiteral("%d"), QString::number(limit)),
                .textId = textId,
                .caption = pf::StringTable::text(IDS_VELUNOR_DESKTOP_WARNING),
                .captionId = IDS_VELUNOR_DESKTOP_WARNING });
    return nullptr;
}

// The copy joins the list's manager and, with a view, is selected and
// then, only when selected, put into its label edit.
template <class Object>
Object *insertCopy(CZRO_BaseObject *list, CZRO_FilterManager *manager, const Object &source,
    ChildPosition position, CZR_ObjectManager *view, unsigned flags)
{
    // The source may be a temporary on the caller's stack, since only its clone enters the list.
    // The const_cast is there because InsertCloneInto is not a const method.
    auto *copy = dynamic_cast<Object *>(const_cast<Object &>(source).InsertCloneInto(list, position));
    if (!copy)
        return nullptr;
    copy->setOwner(manager);
    if (view && (flags & CZRO_BaseObject::PasteSelect)) {
        view->SelectObject(copy, false);
        if (flags & CZRO_BaseObject::PasteEditLabel)
            view->EditLabel(copy);
    }
    return copy;
}

} // namespace

// Null when the list's parent is not a filter manager, so callers have to check before they use
// its prompts.
CZRO_FilterManager *CZRO_FilterList::manager() const
{
    return dynamic_cast<CZRO_FilterManager *>(parentObject());
}

CZRO_Filter *CZRO_FilterList::CreateFilter(
    ChildPosition position, const CZRO_Filter *source, CZR_ObjectManager *view, unsigned flags)
{
    // Checked before anything is copied: with 127 filters one more still goes in, with 128 the
    // call ends here.
    if (int(children().size()) >= maxFilters)
        return refuseAtLimit<CZRO_Filter>(manager(), view, IDS_MAX_FILTERS, maxFilters);
    // The blank is built even when a source is given, and lives only until this call returns. It
    // is made as a template and serves purely as something to clone.
    CZRO_Filter blank(nullptr, true);
    blank.SetName(QStringLiteral("New Filter"), true);
    return insertCopy(this, manager(), source ? *source : blank, position, view, flags);
}

bool CZRO_FilterList::DeleteChild(CZRO_BaseObject *child)
{
    auto *filter = dynamic_cast<CZRO_Filter *>(child);
    // The membership test keeps a filter of another list from being deleted through this one.
    if (!filter || filter->isAllFilter() || IndexOfChild(filter) < 0)
        return false;
    // The user gets one question, never both: a filter in no group goes through its usual delete
    // confirmation, while one held by groups brings up the in-use warning, whatever the
    // confirmation setting. A list without a manager has no prompts to ask through, so a filter in
    // use is then kept.
    if (filter->groupRefs().empty()) {
        if (!filter->ConfirmDelete())
            return false;
    } else {
        CZRO_FilterManager *owner = manager();
        if (!owner
            || !owner->prompts().askYesNo({ .text = pf::StringTable::text(IDS_FILTER_IN_USE_DELETE),
                .textId = IDS_FILTER_IN_USE_DELETE,
                .caption = pf::StringTable::text(IDS_VELUNOR_DESKTOP_WARNING),
                .captionId = IDS_VELUNOR_DESKTOP_WARNING,
                .style = pf::ui::MB_ICONEXCLAMATION }))
            return false;
        if (!filter->DetachFromGroups())
            return false;
    }
    // The users are told while the filter is still alive and in the list, so they can still look
    // at it as they let it go. The true passed to RemoveChild keeps the filter for undo instead of
    // dropping it.
    filter->NotifyUsers(IFilterUser::FilterDeleted);
    return RemoveChild(filter, true);
}

void CZRO_FilterList::OnRemovedFromTree()
{
    PurgeRemovedChild(false);
}

CZRO_FilterManager *CZRO_FilterGroupList::manager() const
{
    return dynamic_cast<CZRO_FilterManager *>(parentObject());
}

CZRO_FilterGroup *CZRO_FilterGroupList::CreateGroup(
    ChildPosition position, const CZRO_FilterGroup *source, CZR_ObjectManager *view, unsigned flags)
{
    if (int(children().size()) >= maxGroups)
        return refuseAtLimit<CZRO_FilterGroup>(manager(), view, IDS_MAX_FILTER_GROUPS, maxGroups);
    CZRO_FilterGroup blank(nullptr, true);
    blank.SetName(QStringLiteral("New Filter Group"), true);
    // No view is passed, although the caller may have one: selecting the group here would show it
    // before it has its filters and references. The selection is done below, once the group is
    // complete.
    CZRO_FilterGroup *group = insertCopy(this, manager(), source ? *source : blank, position, nullptr, 0);
    if (!group)
        return nullptr;
    if (group->filterCount() == 0)
        group->AddFilter(CGuid(-1));
    // A cloned group carries the GUIDs of its source, but the filters do not list the new group
    // until this call. Without it, deleting such a filter would not find the group through the
    // filter's references.
    group->AttachReferences();
    if (view && (flags & PasteSelect)) {
        view->SelectObject(group, false);
        if (flags & PasteEditLabel)
            view->EditLabel(group);
    }
    return group;
}

bool CZRO_FilterGroupList::DeleteChild(CZRO_BaseObject *child)
{
    auto *group = dynamic_cast<CZRO_FilterGroup *>(child);
    if (!group || IndexOfChild(group) < 0 || !group->ConfirmDelete())
        return false;
    group->NotifyUsers(IFilterUser::GroupDeleted);
    // The references are dropped only after the removal has succeeded, so a refused removal leaves
    // the group linked to its filters as before.
    if (!RemoveChild(group, true))
        return false;
    group->DetachReferences();
    return true;
}

bool CZRO_FilterGroupList::UndoRemoveChild(CZR_ObjectManager *manager)
{
    // The pointer is taken before the base call, because restoring the child may change
    // m_heldChild. The group was unlinked from its filters when it was deleted, so it has to be
    // linked again once it is back in the list.
    auto *held = dynamic_cast<CZRO_FilterGroup *>(m_heldChild);
    if (!CZRO_BaseObject::UndoRemoveChild(manager))
        return false;
    if (held)
        held->AttachReferences();
    return true;
}

void CZRO_FilterGroupList::OnRemovedFromTree()
{
    PurgeRemovedChild(false);
}

// Both lists are created with the manager as parent, which makes them its children. The two
// members are plain pointers to them and do not own them.
CZRO_FilterManager::CZRO_FilterManager(const DesktopServices &services)
    : CManagerObject(ObjectType::FilterManager, services)
    , m_filters(new CZRO_FilterList(this))
    , m_groups(new CZRO_FilterGroupList(this))
{
}

bool CZRO_FilterManager::Attach(CZRO_BaseObject *parent)
{
    // The default filter comes first, and the parent is not joined at all when it cannot be made.
    return CreateDefaultFilter() && CManagerObject::Attach(parent);
}

CZRO_FilterManager::~CZRO_FilterManager()
{
    // Groups first: they let their filters go.
    m_groups->DeleteAllChildren();
}

namespace {

// Written at the head of the manager's record and of each list's record. On reading, zero means
// that nothing follows and the object stays as it is; other values are all read in the same
// layout.
constexpr pf::u8 storedVersion = 1;

// The list's record: its base, then its included children.
template <class Child>
void serializeList(CZRO_BaseObject *list, pf::Archive &ar, int nameId, CZRO_FilterManager *owner)
{
    if (ar.IsStoring()) {
        ar << storedVersion;
        // The base version is called by its qualified name. A plain virtual call would reach the
        // list's own Serialize, which calls this function again without end.
        list->CZRO_BaseObject::Serialize(ar);
        // The count has to use the same inclusion test as the loop after it. With five children of
        // which two are left out, 3 is written and three records follow; a mismatch would shift
        // everything read later.
        ar << pf::u32(list->CountIncludedChildren());
        for (CZRO_BaseObject *child : list->children())
            if (child->IsIncluded())
                child->Serialize(ar);
        return;
    }
    pf::u8 version = 0;
    ar >> version;
    if (version == 0)
        return;
    list->CZRO_BaseObject::Serialize(ar);
    // The name from the record is replaced by the string table's text, so the list's title follows
    // the running program and not the one that saved it.
    list->SetName(pf::StringTable::text(nameId), true);
    pf::u32 count = 0;
    ar >> count;
    for (pf::u32 i = 0; i < count; ++i) {
        // The unique_ptr owns the child until the list has accepted it, so an exception from
        // reading or a refused attach frees it. The owner is set before reading because a group
        // needs the manager to find its filters by GUID.
        auto child = std::make_unique<Child>(nullptr, false);
        child->setOwner(owner);
        child->Serialize(ar);
        // A group that cannot be added lets its filters go as it is deleted.
        if (!list->AttachChild(child.get(), false, false))
            throw pf::UserException();
        child.release();
    }
}

} // namespace

void CZRO_FilterList::Serialize(pf::Archive &ar)
{
    serializeList<CZRO_Filter>(this, ar, IDS_FILTERS, dynamic_cast<CZRO_FilterManager *>(parentObject()));
}

void CZRO_FilterGroupList::Serialize(pf::Archive &ar)
{
    serializeList<CZRO_FilterGroup>(
        this, ar, IDS_FILTER_GROUPS, dynamic_cast<CZRO_FilterManager *>(parentObject()));
}

void CZRO_FilterManager::Serialize(pf::Archive &ar)
{
    if (ar.IsStoring()) {
        ar << storedVersion;
        CManagerObject::Serialize(ar);
        m_filters->Serialize(ar);
        m_groups->Serialize(ar);
        return;
    }
    pf::u8 version = 0;
    ar >> version;
    // A zero version returns before the lists are cleared, so the filters already present survive.
    if (version == 0)
        return;
    CManagerObject::Serialize(ar);
    SetName(pf::StringTable::text(IDS_FILTER_MANAGER), true);
    // The stream holds every filter, the All filter too.
    Clear(nullptr);
    // The filters are read before the groups, since a group being read looks its filters up in
    // this manager. The lists were emptied first because the All filter made for a new desktop has
    // the same GUID as the stored one, and a taken GUID aborts the load.
    m_filters->Serialize(ar);
    m_groups->Serialize(ar);
}

// This takes the All filter away too and does not make it again, so a caller that needs it has to
// load one or call CreateDefaultFilter. The groups go first, while the filters they refer to still
// exist.
void CZRO_FilterManager::Clear(CProgressSink *progress)
{
    if (progress)
        progress->SetAction(IDS_CLEANING_FILTERS);
    m_groups->DeleteAllChildren();
    m_filters->DeleteAllChildren();
    if (progress)
        progress->SetAction(nullptr);
}

bool CZRO_FilterManager::CreateDefaultFilter()
{
    // Makes repeated calls harmless: the All filter is recognised by its fixed GUID, CGuid(-1),
    // and a second one is never added.
    if (FindAllFilter())
        return true;
    auto *filter = new CZRO_Filter(nullptr, false);
    filter->setOwner(this);
    filter->MakeAllFilter();
    if (!m_filters->AddChild(filter, INSERT_FIRST)) {
        CZRO_BaseObject::deleteOwned(filter);
        return false;
    }
    return true;
}

CZRO_Filter *CZRO_FilterManager::FindFilter(const CGuid &guid) const
{
    // The unchecked cast relies on the filter list holding nothing but filters; the group lookups
    // rely on the same rule for their list.
    return static_cast<CZRO_Filter *>(m_filters->FindChildByGuid(guid));
}

CZRO_Filter *CZRO_FilterManager::FindAllFilter() const
{
    return FindFilter(CGuid(-1));
}

CZRO_FilterGroup *CZRO_FilterManager::FindGroup(const CGuid &guid) const
{
    return static_cast<CZRO_FilterGroup *>(m_groups->FindChildByGuid(guid));
}

int CZRO_FilterManager::filterCount() const
{
    return int(m_filters->children().size());
}

int CZRO_FilterManager::groupCount() const
{
    return int(m_groups->children().size());
}

CZRO_Filter *CZRO_FilterManager::filterAt(int index) const
{
    return static_cast<CZRO_Filter *>(m_filters->GetChildAt(index));
}

CZRO_FilterGroup *CZRO_FilterManager::groupAt(int index) const
{
    return static_cast<CZRO_FilterGroup *>(m_groups->GetChildAt(index));
}

int CZRO_FilterManager::indexOfFilter(const CGuid &guid) const
{
    return m_filters->IndexOfChildByGuid(guid);
}

CZRO_Filter *CZRO_FilterManager::AddFilter(const QString &name)
{
    if (filterCount() >= CZRO_FilterList::maxFilters)
        return nullptr;
    auto *filter = new CZRO_Filter(nullptr, false);
    filter->setOwner(this);
    CGuid guid;
    guid.Init(1);
    // The GUID and a name unique in the list are set before the filter is added, since the list
    // can refuse a child whose GUID or name is taken. A refused filter is still owned here and is
    // deleted at once.
    filter->setObjectGuid(guid);
    filter->SetName(m_filters->GetUniqueChildName(name), true);
    if (!m_filters->AddChild(filter, INSERT_LAST)) {
        CZRO_BaseObject::deleteOwned(filter);
        return nullptr;
    }
    return filter;
}

CZRO_FilterGroup *CZRO_FilterManager::AddGroup(const QString &name)
{
    if (groupCount() >= CZRO_FilterGroupList::maxGroups)
        return nullptr;
    auto *group = new CZRO_FilterGroup(nullptr, false);
    group->setOwner(this);
    CGuid guid;
    guid.Init(1);
    group->setObjectGuid(guid);
    group->SetName(m_groups->GetUniqueChildName(name), true);
    if (!m_groups->AddChild(group, INSERT_LAST)) {
        CZRO_BaseObject::deleteOwned(group);
        return nullptr;
    }
    // Done once the group has joined the list, so the group never reaches the caller without a
    // filter.
    group->AddFilter(CGuid(-1));
    return group;
}

// The silent counterpart of the list's DeleteChild: it asks nothing and keeps nothing for undo, so
// the caller's pointer is dead after a true result. Groups let go first, then users are told while
// the filter still exists, and only then is it taken out and deleted.
bool CZRO_FilterManager::RemoveFilter(CZRO_Filter *filter)
{
    if (!filter || filter->isAllFilter() || m_filters->IndexOfChild(filter) < 0)
        return false;
    if (!filter->DetachFromGroups())
        return false;
    filter->NotifyUsers(IFilterUser::FilterDeleted);
    m_filters->RemoveChild(filter, false);
    CZRO_BaseObject::deleteOwned(filter);
    return true;
}

bool CZRO_FilterManager::RemoveGroup(CZRO_FilterGroup *group)
{
    if (!group || m_groups->IndexOfChild(group) < 0)
        return false;
    group->NotifyUsers(IFilterUser::GroupDeleted);
    m_groups->RemoveChild(group, false);
    CZRO_BaseObject::deleteOwned(group);
    return true;
}

// ---- an import's filters and groups

namespace {

// The copy took the incoming name unchecked: it stays only when no other
// object of the kind in the list bears it, else the old name comes back.
void keepNameUnlessFree(CZRO_BaseObject *object, const QString &oldName)
{
    // The old name is put back first, and the incoming one is then asked for through SetName,
    // which can refuse it, unlike the copy. Names that differ only in case, such as "Music" and
    // "MUSIC", count as the same, and the incoming spelling stays.
    const QString incoming = object->GetName();
    if (oldName.compare(incoming, Qt::CaseInsensitive) == 0)
        return;
    object->SetName(oldName, true);
    object->SetName(incoming, true);
}

} // namespace

int CZRO_FilterManager::MergeFilters(CZRO_FilterList *target, const CZRO_FilterList *source, bool overwrite)
{
    // Merging a list into itself is ruled out, as it would copy filters onto themselves and could
    // add to the list being walked.
    if (!target || !source || target == source)
        return 0;
    int count = 0;
    for (CZRO_BaseObject *child : source->children()) {
        const auto *incoming = dynamic_cast<const CZRO_Filter *>(child);
        if (!incoming || !incoming->IsIncluded())
            continue;
        if (auto *existing = static_cast<CZRO_Filter *>(target->FindChildByGuid(incoming->objectGuid()))) {
            if (!overwrite)
                continue;
            // The name has to be saved before CopyFrom overwrites it, as keepNameUnlessFree may
            // need to bring it back. Users are told last, when the settings and the name are
            // final.
            const QString oldName = existing->GetName();
            existing->CopyFrom(incoming);
            keepNameUnlessFree(existing, oldName);
            existing->SetModified();
            existing->NotifyUsers(IFilterUser::FilterChanged);
            ++count;
            continue;
        }
        // The loop goes on instead of stopping at the limit, because a later incoming filter may
        // match one already here and can still be overwritten without taking a place.
        if (int(target->children().size()) >= CZRO_FilterList::maxFilters)
            continue;
        auto filter = std::make_unique<CZRO_Filter>(nullptr, false);
        filter->setOwner(this);
        filter->CopyFrom(incoming);
        // The true passed here, where loading passes false, lets a filter with a taken name come
        // in under a unique one instead of being refused. A filter that is refused even so is
        // freed by the unique_ptr and not counted.
        if (!target->AttachChild(filter.get(), true, false))
            continue;
        filter.release()->SetModified();
        ++count;
    }
    // A group of the desktop may name a filter that has only now come in.
    for (CZRO_BaseObject *child : m_groups->children())
        static_cast<CZRO_FilterGroup *>(child)->AttachReferences();
    return count;
}

int CZRO_FilterManager::MergeFilterGroups(
    CZRO_FilterGroupList *target, const CZRO_FilterGroupList *source, bool overwrite)
{
    if (!target || !source || target == source)
        return 0;
    // Keeps the order of the incoming group and drops the GUIDs this manager does not hold: a
    // group naming A, B and C where B is unknown becomes A, C. This is why MergeFilters has to run
    // first, or filters from the same import would be dropped.
    auto heldFilters = [this](const CZRO_FilterGroup &group) {
        std::vector<CGuid> held;
        for (const CGuid &guid : group.filterGuids())
            if (FindFilter(guid))
                held.push_back(guid);
        return held;
    };
    int count = 0;
    for (CZRO_BaseObject *child : source->children()) {
        const auto *incoming = dynamic_cast<const CZRO_FilterGroup *>(child);
        if (!incoming || !incoming->IsIncluded())
            continue;
        if (auto *existing
            = static_cast<CZRO_FilterGroup *>(target->FindChildByGuid(incoming->objectGuid()))) {
            if (!overwrite)
                continue;
            const QString oldName = existing->GetName();
            // Only the base part is copied, bypassing the group's own CopyFrom. The membership
            // goes through SetFilters instead, which moves references and users from the old
            // filters to the new ones and puts in the All filter when none is left.
            existing->CZRO_BaseObject::CopyFrom(incoming);
            keepNameUnlessFree(existing, oldName);
            existing->SetFilters(heldFilters(*incoming));
            existing->SetModified();
            existing->NotifyUsers(IFilterUser::GroupChanged);
            ++count;
            continue;
        }
        if (int(target->children().size()) >= CZRO_FilterGroupList::maxGroups)
            continue;
        auto group = std::make_unique<CZRO_FilterGroup>(nullptr, false);
        group->setOwner(this);
        group->CZRO_BaseObject::CopyFrom(incoming);
        if (!target->AttachChild(group.get(), true, false))
            continue;
        CZRO_FilterGroup *added = group.release();
        // The filters are set only after the list has accepted the group, so a refused group never
        // appears among any filter's references.
        added->SetFilters(heldFilters(*incoming));
        added->SetModified();
        ++count;
    }
    return count;
}

// ---- menus

int CZRO_FilterManager::FillGroupMenu(
    Menu *menu, unsigned first, unsigned last, const CGuid &current, bool disableEmpty) const
{
    if (!menu)
        return 0;
    menu->clear();
    int n = groupCount();
    // Keeps the ids below last, with one to spare: for first 100, last 110 and ten groups, n
    // becomes 9 and the ids run from 100 to 108. An empty or reversed range makes n zero or less,
    // which leads to the greyed entry below.
    if (first + unsigned(n) >= last)
        n = int(last) - int(first) - 1;
    for (int i = 0; i < n; ++i) {
        const CZRO_FilterGroup *group = groupAt(i);
        unsigned flags = mf::STRING;
        if (disableEmpty && group->filterCount() == 0)
            flags |= mf::GRAYED;
        if (group->objectGuid() == current)
            flags |= mf::CHECKED;
        appendEntry(menu, flags, first + unsigned(i), group);
    }
    if (n <= 0)
        menu->append(mf::STRING | mf::GRAYED, first, pf::StringTable::text(IDS_EMPTY));
    return 1;
}

int CZRO_FilterManager::FillFilterMenu(
    Menu *menu, unsigned first, unsigned last, const CGuid &current, int groupIndex) const
{
    if (!menu)
        return 0;
    menu->clear();
    auto add = [&](const CZRO_Filter *filter, int index) {
        if (!filter)
            return;
        const unsigned flags = mf::STRING | (filter->objectGuid() == current ? mf::CHECKED : 0);
        appendEntry(menu, flags, first + unsigned(index), filter);
    };
    // The special index is 64, the same as the limit on groups, so it cannot clash with a real
    // group index, which is at most 63.
    if (groupIndex == allFiltersIndex) {
        int n = filterCount();
        if (first + unsigned(n) >= last)
            n = int(last) - int(first) - 1;
        for (int i = 0; i < n; ++i)
            add(filterAt(i), i);
    } else if (const CZRO_FilterGroup *group = groupIndex >= 0 ? groupAt(groupIndex) : nullptr) {
        // The id names the filter by its place in the filter list.
        for (int i = 0; i < group->filterCount(); ++i)
            if (const CZRO_Filter *filter = group->GetFilter(i))
                add(filter, indexOfFilter(filter->objectGuid()));
    }
    return 1;
}

int CZRO_FilterManager::FillGroupSubmenuMenu(
    Menu *menu, unsigned first, unsigned last, const CGuid &current) const
{
    if (!menu)
        return 0;
    // Without groups the menu lists the filters directly. Only this path uses first, last and
    // current; the submenu form below has ids of its own.
    if (groupCount() == 0)
        return FillFilterMenu(menu, first, last, current, allFiltersIndex);
    menu->clear();
    // Each submenu starts with a single dummy entry whose id tells which group it stands for: the
    // placeholder base + 2 for the third group, + 64 for all filters. The same number serves as
    // the groupIndex of FillFilterMenu when the real entries are filled in.
    auto dummy = [](unsigned id) {
        auto popup = std::make_unique<Menu>();
        popup->append(mf::STRING, id, pf::StringTable::text(IDS_FILTER_IN_GROUP_DUMMY));
        return popup;
    };
    for (int i = 0; i < groupCount(); ++i)
        appendEntry(
            menu, mf::POPUP, 0, groupAt(i), dummy(unsigned(ID_FILTER_GROUP_PLACEHOLDER_FIRST) + unsigned(i)));
    menu->appendSeparator();
    menu->append(mf::POPUP, 0, pf::StringTable::text(IDS_ALL_FILTERS),
        dummy(unsigned(ID_FILTER_GROUP_PLACEHOLDER_FIRST) + unsigned(allFiltersIndex)));
    return 1;
}
