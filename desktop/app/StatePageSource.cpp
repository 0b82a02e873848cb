/*
 * Answers the state pages' questions by walking the open desktop's objects afresh on each call and
 * copying identifier, name and icon into plain items. Pages hold identifiers instead of object
 * pointers, so objects may come and go between calls. A missing manager or an unknown identifier
 * passes through the nested lookups as null and ends as an empty list, false or a null identifier.
 * Nothing is cached here, and a single shared source serves all pages.
 */
#include "desktop/app/StatePageSource.h"

#include "desktop/content/ZRO_Cabinet.h"
#include "desktop/content/ZRO_CabinetManager.h"
#include "desktop/content/ZRO_Drawer.h"
#include "desktop/content/ZRO_Section.h"
#include "desktop/content/ZR_Link.h"
#include "desktop/controls/core/RegHistoryEntries.h"
#include "desktop/looks/ZRO_Skin.h"
#include "desktop/looks/ZRO_SkinManager.h"
#include "desktop/looks/ZR_Images.h"
#include "desktop/manager/ZRO_DesktopManager.h"
#include "desktop/panels/PanelTabs.h"
#include "desktop/panels/ZR_PanelApp.h"
#include "desktop/search/ZRO_Filter.h"
#include "desktop/search/ZRO_FilterGroup.h"
#include "desktop/search/ZRO_FilterManager.h"
#include "desktop/states/ui/StatePages.h"

namespace {

using Items = std::vector<IStatePageSource::Item>;

// An entry of an object with its small icon.
IStatePageSource::Item objectItem(const CZRO_BaseObject *object, const QString &name)
{
    // Without an icon store, or without an image for the object, the item keeps an empty icon and
    // is still listed.
    const CZR_Images *store = GetDesktopIconStore();
    QIcon icon;
    if (store)
        if (const QImage image = store->GetIcon(object->GetIconGuid(), true); !image.isNull())
            icon = QIcon(QPixmap::fromImage(image));
    return { object->objectGuid(), name, icon };
}

// A filter or filter group shows its display name.
IStatePageSource::Item filterItem(const CZRO_BaseObject *object)
{
    return objectItem(object, object->GetDisplayName());
}

// Lists the direct children of one kind in the parent's order and passes over other kinds. A null
// parent gives an empty list, so a failed lookup can be handed in directly.
template <class Kind> Items childrenOf(const CZRO_BaseObject *parent)
{
    Items items;
    if (parent)
        for (const CZRO_BaseObject *child : parent->children())
            if (dynamic_cast<const Kind *>(child))
                items.push_back(objectItem(child, child->GetName()));
    return items;
}

// Both the type and the identifier must match, and only direct children are searched. Accepting
// and returning null lets calls be nested: a cabinet that is not found makes the drawer search
// inside it return null too.
template <class Kind> Kind *childById(const CZRO_BaseObject *parent, const CGuid &id)
{
    if (parent)
        for (CZRO_BaseObject *child : parent->children())
            if (auto *k = dynamic_cast<Kind *>(child); k && child->objectGuid() == id)
                return k;
    return nullptr;
}

class DesktopPageSource final : public IStatePageSource
{
public:
    Items cabinets() const override { return childrenOf<CZRO_Cabinet>(cabinetManager()); }
    Items drawers(const CGuid &cabinet) const override
    {
        return childrenOf<CZRO_Drawer>(childById<CZRO_Cabinet>(cabinetManager(), cabinet));
    }
    Items sections(const CGuid &cabinet, const CGuid &drawer) const override
    {
        return childrenOf<CZRO_Section>(drawerOf(cabinet, drawer));
    }
    bool sectionAccessible(const CGuid &cabinet, const CGuid &drawer, const CGuid &section) const override
    {
        CZRO_Section *s = childById<CZRO_Section>(drawerOf(cabinet, drawer), section);
        // Any state other than 0 counts as accessible.
        return s && s->GetLinkState(nullptr) != 0;
    }
    pf::shell::IdList sectionFolder(
        const CGuid &cabinet, const CGuid &drawer, const CGuid &section) const override
    {
        // Folder kinds of link: files, folders, drives, shares and archives.
        constexpr pf::u32 folderKinds = 0x3C63;
        // Each way of failing gives a null list: no such section, no link on it, link state 0, no
        // item list, or a link that is not of a folder kind.
        CZRO_Section *s = childById<CZRO_Section>(drawerOf(cabinet, drawer), section);
        CZR_Link *link = s ? s->link() : nullptr;
        if (!link || s->GetLinkState(nullptr) == 0)
            return {};
        pf::shell::IdList list = link->GetItemIdList(false, false);
        // The null test must come first, as data() is read right after it. One shared bit is
        // enough: type 0x20 passes the mask 0x3C63, type 0x04 does not.
        return !list.isNull() && (GetLinkTypeFromPidl(list.data()) & folderKinds) ? list
                                                                                  : pf::shell::IdList();
    }
    CGuid liveDrawer(int panel, const CGuid &cabinet) const override
    {
        CZRO_DesktopManager *dm = GetDesktopManager();
        CZR_PanelApp *live = dm ? dm->paneLayout().panelAt(panel) : nullptr;
        const CZRO_Cabinet *shown = live ? live->cabinet() : nullptr;
        // The current tab row says something only about the cabinet the panel shows now. For
        // another cabinet, or a panel without tabs, the answer is a null identifier.
        if (!shown || !(shown->objectGuid() == cabinet) || !live->treeTabs())
            return CGuid();
        // Uses the tab row directly as a child index, so the tabs must stand in the same order as
        // the cabinet's children. A row without a child gives a null identifier.
        const CZRO_BaseObject *drawer = shown->GetChildAt(live->treeTabs()->CurRow());
        return drawer ? drawer->objectGuid() : CGuid();
    }
    Items skins() const override { return childrenOf<CZRO_Skin>(GetPanelSkinManager()); }
    CGuid cabinetSkin(const CGuid &cabinet) const override
    {
        const CZRO_Cabinet *c = childById<CZRO_Cabinet>(cabinetManager(), cabinet);
        // A null identifier also results when the cabinet is not found, so callers cannot tell
        // that from a cabinet whose own skin identifier is null.
        return c ? c->skinGuid() : CGuid();
    }
    Items filters() const override
    {
        Items items;
        // Filters come from the manager by index, not through children(), so this list has the
        // manager's order and needs no type check.
        if (const CZRO_FilterManager *m = filterManager())
            for (int i = 0; i < m->filterCount(); ++i)
                items.push_back(filterItem(m->filterAt(i)));
        return items;
    }
    Items filterGroups() const override
    {
        Items items;
        if (const CZRO_FilterManager *m = filterManager())
            for (int i = 0; i < m->groupCount(); ++i)
                items.push_back(filterItem(m->groupAt(i)));
        return items;
    }
    Items groupFilters(const CGuid &group) const override
    {
        Items items;
        const CZRO_FilterManager *m = filterManager();
        // Entries for which the group returns no filter are skipped, so the list can be shorter
        // than filterCount().
        if (const CZRO_FilterGroup *g = m ? m->FindGroup(group) : nullptr)
            for (int i = 0; i < g->filterCount(); ++i)
                if (const CZRO_Filter *f = g->GetFilter(i))
                    items.push_back(filterItem(f));
        return items;
    }
    unsigned checkFilterText(QString &text) const override
    {
        return CZRO_Filter::CheckFilterText(text, true);
    }
    QStringList filterExpressions() const override
    {
        CZRO_DesktopManager *dm = GetDesktopManager();
        CRegHistoryEntries *history = dm ? dm->managers().filterHistory() : nullptr;
        QStringList entries = history ? history->entries() : QStringList();
        // A null QString equals an empty one, so this removes all blank entries from the copy; the
        // history itself is left alone.
        entries.removeAll(QString());
        return entries;
    }

private:
    // The manager is fetched again on each call and not kept, so the source never holds a pointer
    // to a desktop that has since closed.
    static CZRO_CabinetManager *cabinetManager()
    {
        CZRO_DesktopManager *dm = GetDesktopManager();
        return dm ? dm->GetCabinetManager() : nullptr;
    }
    static CZRO_FilterManager *filterManager()
    {
        CZRO_DesktopManager *dm = GetDesktopManager();
        return dm ? dm->managers().filterManager() : nullptr;
    }
    static CZRO_Drawer *drawerOf(const CGuid &cabinet, const CGuid &drawer)
    {
        // Searches the drawer only inside the given cabinet; the same drawer identifier under
        // another cabinet is not found.
        return childById<CZRO_Drawer>(childById<CZRO_Cabinet>(cabinetManager(), cabinet), drawer);
    }
};

} // namespace

void RegisterStatePageSource()
{
    // Only a pointer is handed over, so the source must outlive the pages; as a static it lasts
    // until the process ends. Repeated calls pass the same object.
    static const DesktopPageSource source;
    CStatePages::setPageSource(&source);
}
