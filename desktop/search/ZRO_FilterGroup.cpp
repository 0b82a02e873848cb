/*
 * Keeps an ordered list of filter GUIDs and looks the filters up through the owning manager
 * whenever they are needed. Membership is mirrored in the filters: each one found holds a
 * reference back to the group and is given the group's users, so a panel using the group also
 * hears of changes to a single filter. The membership methods therefore update the list and these
 * links together. An emptied group receives the All filter. During editing, m_saved holds the list
 * that Cancel returns to.
 */
#include "desktop/search/ZRO_FilterGroup.h"

#include "desktop/objects/ObjectTypes.h"
#include "desktop/search/FilterObjectPages.h"
#include "desktop/search/ZRO_Filter.h"
#include "desktop/search/ZRO_FilterManager.h"
#include "platform/serial/Archive.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/Filters.h"
#include "strings/VrDesktop.h"

#include <algorithm>

using namespace pf;

namespace {
constexpr u8 storedVersion = 1;
}

CZRO_FilterGroup::CZRO_FilterGroup(CZRO_BaseObject *parent, bool isTemplate)
    : CZRO_BaseObject(parent, true)
    , m_template(isTemplate)
{
    m_typeCode = isTemplate ? ObjectType::FilterGroupTemplate : ObjectType::FilterGroup;
}

// The filters hold plain pointers to this group, so they must drop them now. The owner has to be
// alive still, since the filters are found through it.
CZRO_FilterGroup::~CZRO_FilterGroup()
{
    DetachReferences();
}

// ---- membership

void CZRO_FilterGroup::AddFilter(const CGuid &guid)
{
    m_filters.push_back(guid);
    CZRO_Filter *filter = m_owner ? m_owner->FindFilter(guid) : nullptr;
    if (!filter)
        return;
    filter->AddGroupRef(this);
    for (IFilterUser *user : m_users)
        filter->AddUser(user);
}

void CZRO_FilterGroup::SetFilters(std::vector<CGuid> guids)
{
    if (guids.empty())
        guids.push_back(CGuid(-1));
    // Reads m_filters at the time of each call, so the first pass visits the old members and the
    // second the new ones. Going from A, B to B, C unlinks A and B, then links B and C.
    auto each = [this](const std::function<void(CZRO_Filter *)> &act) {
        if (m_owner)
            for (const CGuid &guid : m_filters)
                if (CZRO_Filter *filter = m_owner->FindFilter(guid))
                    act(filter);
    };
    each([this](CZRO_Filter *filter) {
        filter->RemoveGroupRef(this);
        for (IFilterUser *user : m_users)
            filter->ReleaseUser(user);
    });
    m_filters = std::move(guids);
    each([this](CZRO_Filter *filter) {
        // A GUID that occurs twice in the new list must not register the group twice.
        if (!filter->IsReferencedBy(this))
            filter->AddGroupRef(this);
        for (IFilterUser *user : m_users)
            filter->AddUser(user);
    });
}

// Takes out the last occurrence of the GUID and ignores one that is not a member. It tells no user
// of the change; DetachFromGroups, for one, sends GroupChanged itself afterwards.
void CZRO_FilterGroup::RemoveFilter(const CGuid &guid)
{
    const int index = IndexOfFilter(guid);
    if (index < 0)
        return;
    CZRO_Filter *filter = m_owner ? m_owner->FindFilter(guid) : nullptr;
    if (filter)
        filter->RemoveGroupRef(this);
    m_filters.erase(m_filters.begin() + index);
    if (m_filters.empty())
        AddFilter(CGuid(-1));
    if (filter)
        for (IFilterUser *user : m_users)
            filter->ReleaseUser(user);
}

// Callers have to expect null: for an index out of range, for a group without an owner, and for a
// GUID the manager does not find.
CZRO_Filter *CZRO_FilterGroup::GetFilter(int index) const
{
    if (index < 0 || index >= int(m_filters.size()) || !m_owner)
        return nullptr;
    return m_owner->FindFilter(m_filters[std::size_t(index)]);
}

int CZRO_FilterGroup::IndexOfFilter(const CGuid &guid) const
{
    for (auto i = m_filters.size(); i-- > 0;)
        if (m_filters[i] == guid)
            return int(i);
    return -1;
}

// Steps through the members: a default GUID gives the first one, and passing a member's GUID gives
// the one after it. Null comes back at the end, for a GUID outside the group, or when the next
// entry has no filter.
CZRO_Filter *CZRO_FilterGroup::GetNextFilter(const CGuid &guid) const
{
    if (m_filters.empty())
        return nullptr;
    if (guid == CGuid())
        return GetFilter(0);
    const int index = IndexOfFilter(guid);
    return index < 0 ? nullptr : GetFilter(index + 1);
}

// The All filter adds nothing, so a group holding only that one gives an empty text and false.
bool CZRO_FilterGroup::GetCombinedMaskText(QString &text, bool folders, bool exclude) const
{
    text.clear();
    for (int i = 0; i < filterCount(); ++i) {
        CZRO_Filter *filter = GetFilter(i);
        if (!filter || filter->isAllFilter())
            continue;
        QString part;
        if (filter->GetMaskText(part, folders, exclude))
            text += part + QLatin1Char(';');
    }
    // Each part ends in ';', so "*.cpp;*.h" and "*.txt" arrive as "*.cpp;*.h;*.txt;" and the
    // cleaning removes the last one. It also limits the text to the filter's mask buffer.
    CZRO_Filter::CheckFilterText(text, true);
    return !text.isEmpty();
}

// May be called repeatedly, since filters that already refer to the group are passed over. It
// needs the owner to be set and the filters to be known to it; otherwise it does nothing for them.
void CZRO_FilterGroup::AttachReferences()
{
    for (const CGuid &guid : m_filters)
        if (CZRO_Filter *filter = m_owner ? m_owner->FindFilter(guid) : nullptr)
            if (!filter->IsReferencedBy(this))
                filter->AddGroupRef(this);
}

void CZRO_FilterGroup::DetachReferences()
{
    if (!m_owner)
        return;
    for (auto i = m_filters.size(); i-- > 0;)
        if (CZRO_Filter *filter = m_owner->FindFilter(m_filters[i]))
            filter->RemoveGroupRef(this);
}

// ---- users

bool CZRO_FilterGroup::AddUser(IFilterUser *user)
{
    if (!user || HasUser(user))
        return false;
    m_users.push_back(user);
    for (int i = 0; i < filterCount(); ++i)
        if (CZRO_Filter *filter = GetFilter(i))
            filter->AddUser(user);
    return true;
}

bool CZRO_FilterGroup::ReleaseUser(IFilterUser *user)
{
    const auto it = std::find(m_users.begin(), m_users.end(), user);
    if (it == m_users.end())
        return false;
    m_users.erase(it);
    for (int i = 0; i < filterCount(); ++i)
        if (CZRO_Filter *filter = GetFilter(i))
            filter->ReleaseUser(user);
    return true;
}

bool CZRO_FilterGroup::HasUser(IFilterUser *user) const
{
    return std::find(m_users.begin(), m_users.end(), user) != m_users.end();
}

void CZRO_FilterGroup::NotifyUsers(int event)
{
    // The copy and the second HasUser test let a handler release itself or another user during the
    // round.
    const std::vector<IFilterUser *> users = m_users;
    for (IFilterUser *user : users)
        if (HasUser(user))
            user->OnUsedObjectChanged(this, event);
}

// ---- object operations

void CZRO_FilterGroup::Serialize(Archive &ar)
{
    if (ar.IsStoring()) {
        ar << storedVersion;
        CZRO_BaseObject::Serialize(ar);
        ar << u32(m_filters.size());
        for (CGuid guid : m_filters)
            guid.Serialize(ar);
        return;
    }
    u8 version = 0;
    ar >> version;
    if (version != 0) {
        CZRO_BaseObject::Serialize(ar);
        u32 count = 0;
        ar >> count;
        m_filters.clear();
        for (u32 i = 0; i < count; ++i) {
            CGuid guid;
            guid.Serialize(ar);
            // A default GUID in the record stands for the All filter, as it does when a filter is
            // read.
            m_filters.push_back(guid == CGuid() ? CGuid(-1) : guid);
        }
    }
    AttachReferences();
}

QString CZRO_FilterGroup::GetName(int variant) const
{
    if (m_template)
        return StringTable::text(IDS_FILTER_GROUP_TEMPLATE_NAME);
    return CZRO_BaseObject::GetName(variant);
}

// Only the GUID list is copied. The references held by the filters do not change here;
// AttachReferences makes them for the new list.
void CZRO_FilterGroup::CopyFrom(const CZRO_BaseObject *other)
{
    CZRO_BaseObject::CopyFrom(other);
    if (const auto *group = dynamic_cast<const CZRO_FilterGroup *>(other); group && group != this)
        m_filters = group->m_filters;
}

// The copy shares the owner, so it finds the same filters, but it starts without users. The GUID
// is set last so that it replaces any copied one.
CZRO_BaseObject *CZRO_FilterGroup::Clone() const
{
    auto *copy = new CZRO_FilterGroup(nullptr, false);
    copy->m_owner = m_owner;
    copy->CopyFrom(this);
    CGuid guid;
    guid.Init(1);
    copy->setObjectGuid(guid);
    return copy;
}

CGuid CZRO_FilterGroup::GetDefaultIconGuid() const
{
    // The first field wraps round to 0xFFFFFE08 and all other bits are set.
    return CGuid(Guid(u32(-504), 0xFFFF, 0xFFFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF));
}

int CZRO_FilterGroup::GetImageIndex(bool) const
{
    return 17;
}

QString CZRO_FilterGroup::GetDescription() const
{
    return FilterObjectDescription(*this, IDS_SELECT_FILTER_GROUP);
}

QString CZRO_FilterGroup::GetKindName() const
{
    return objectTypeText(m_typeCode);
}

QString CZRO_FilterGroup::GetTitle() const
{
    if (m_template)
        return StringTable::text(IDS_FILTER_GROUP_TEMPLATE_NAME);
    return StringTable::text(IDS_FILTER_GROUP) + QLatin1String(": ") + CZRO_BaseObject::GetName();
}

// Swaps two neighbours: in A, B, C, index 2 with delta -1 gives A, C, B, while index 0 with delta
// -1 is refused. The members stay the same, so no reference or user has to change.
bool CZRO_FilterGroup::MoveFilter(int index, int delta)
{
    const int other = index + delta;
    if ((delta != -1 && delta != 1) || index < 0 || other < 0 || index >= filterCount()
        || other >= filterCount())
        return false;
    std::swap(m_filters[size_t(index)], m_filters[size_t(other)]);
    return true;
}

// ---- the object-manager window's page

namespace {

CZRO_FilterGroup::PagesFactory &pagesFactory()
{
    static CZRO_FilterGroup::PagesFactory factory;
    return factory;
}

} // namespace

void CZRO_FilterGroup::setPagesFactory(PagesFactory factory)
{
    pagesFactory() = std::move(factory);
}

void CZRO_FilterGroup::CreatePropertyPages(CCtrlTab2DDlg *dialog, CZRO_BaseObject *previous)
{
    // Comes before the template test, so a template has a saved state too although it gets no
    // pages.
    SaveEditState(0);
    if (m_template)
        return;
    takeOverOrMakePages(this, &CZRO_FilterGroup::m_pages, previous, dialog, pagesFactory());
}

void CZRO_FilterGroup::ReleasePropertyPages(CCtrlTab2DDlg *dialog, bool pagesRemoved)
{
    m_saved.reset();
    CZRO_BaseObject::ReleasePropertyPages(dialog, pagesRemoved);
    removePages(m_pages, dialog, pagesRemoved);
}

// The first call finds no saved list and only records one. Later calls tell the users only when
// the list differs, and a changed order counts as a difference.
bool CZRO_FilterGroup::SaveEditState(int)
{
    // The panels that use the group follow its new membership.
    if (m_saved && *m_saved != m_filters)
        NotifyUsers(IFilterUser::GroupChanged);
    m_saved = m_filters;
    return true;
}

void CZRO_FilterGroup::RestoreEditState(CZR_ObjectManager *manager)
{
    if (m_saved && *m_saved != m_filters) {
        // Through the membership operations, so filters and users follow;
        // adding first never leaves the group empty.
        const std::vector<CGuid> saved = *m_saved;
        for (const CGuid &guid : saved)
            if (!ContainsFilter(guid))
                AddFilter(guid);
        // Copied because RemoveFilter erases from m_filters, which would upset a loop running over
        // it.
        const std::vector<CGuid> now = m_filters;
        for (const CGuid &guid : now)
            if (std::find(saved.begin(), saved.end(), guid) == saved.end())
                RemoveFilter(guid);
        // Additions go to the end, so the order can still be wrong. From saved A, B and edited B,
        // C the steps give B, C, A, then B, A, and this line restores A, B.
        m_filters = saved;
        if (m_pages)
            m_pages->refresh(this);
    }
    CZRO_BaseObject::RestoreEditState(manager);
}
