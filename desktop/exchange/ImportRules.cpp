// The import template's choices object by object and the carrying over of
// its rules to the loaded file. Every change asks, before and after,
// whether the object comes in, and moves the use of its image when that
// changed, so the image counts always equal a count over what will come in.

#include "desktop/exchange/ImportTemplate.h"
#include "desktop/exchange/ZRO_ExportImportManager.h"
#include "desktop/looks/ZRO_SkinManager.h"
#include "desktop/looks/ZR_BMPManager.h"
#include "desktop/looks/ZR_Images.h"
#include "desktop/search/ZRO_Filter.h"
#include "desktop/search/ZRO_FilterGroup.h"
#include "desktop/search/ZRO_FilterManager.h"
#include "platform/core/IUserPrompts.h"

#include <functional>

namespace {

// Mixed counts as selected here, so a cabinet or drawer with just part of its contents chosen
// still has its own images counted.
bool nodeSelected(const CExpImpNode &node)
{
    const int s = node.GetCheckState();
    return s == CExpImpNode::CheckAll || s == CExpImpNode::CheckMixed;
}

// Compares the low four bits alone; higher bits of status don't disturb the answer.
bool isPresent(const CExpImpNode &node)
{
    return (node.status & 0xF) == CExpImpNode::statusPresent;
}

// Turns a one-bit group number into its slot in methodsChanged: 1, 2, 4, 8 and 16 give 0 to 4. A
// combination gives -1, even 31, which is why GetKindRule answers 31 before it asks here.
int kindRuleIndex(int group)
{
    switch (group) {
    case 1:
        return 0;
    case 2:
        return 1;
    case 4:
        return 2;
    case 8:
        return 3;
    case 16:
        return 4;
    default:
        return -1;
    }
}

} // namespace

// Runs the change between two calls of IsFilterImported and moves one image use when the answers
// differ. A filter that was chosen and also used by a group still comes in once it is unselected,
// so its image count stays. The change must not move the same image use itself, or it would be
// counted twice.
template <typename Change> void CImportTemplate::keepFilterImageUse(int index, Change change)
{
    const bool before = IsFilterImported(index);
    change();
    const bool after = IsFilterImported(index);
    if (before != after)
        UpdateImageUse(filters[size_t(index)].imageUid, after);
}

template <typename Change> void CImportTemplate::keepSkinImageUse(int index, Change change)
{
    const bool before = IsSkinImported(index);
    change();
    const bool after = IsSkinImported(index);
    if (before != after)
        UpdateImageUse(skins[size_t(index)].imageUid, after);
}

// A cabinet carries pane icons besides its own image, and they come and go with it. Callers pass
// add as the node's new state, once for a change of state, since nothing here remembers what was
// counted.
void CImportTemplate::updateNodeImages(const CExpImpNode &node, bool add)
{
    UpdateImageUse(node.imageUid, add);
    if (node.kind == CExpImpNode::Cabinet)
        for (const CGuid &icon : node.paneIcons)
            UpdateImageUse(icon, add);
}

// ---- choices

void CImportTemplate::SetFilterSelected(int index, bool selected)
{
    // An unchanged value ends here, before the flag is set, so m_selectionChanged tells of real
    // changes.
    if (index < 0 || index >= int(filters.size()) || (filters[size_t(index)].selected != 0) == selected)
        return;
    keepFilterImageUse(index, [&] { filters[size_t(index)].selected = selected ? 1 : 0; });
    m_selectionChanged = 1;
    // Chosen and no-replace exclude each other. With selected 0 and importFlag 1, choosing sets
    // selected to 1 and then clears the flag; that call passes false and so doesn't come back
    // here. SetFilterNoReplace does the reverse when it sets the flag.
    if (selected && filters[size_t(index)].importFlag)
        SetFilterNoReplace(index, false);
}

void CImportTemplate::SetSkinSelected(int index, bool selected)
{
    if (index < 0 || index >= int(skins.size()) || (skins[size_t(index)].selected != 0) == selected)
        return;
    keepSkinImageUse(index, [&] { skins[size_t(index)].selected = selected ? 1 : 0; });
    m_selectionChanged = 1;
    if (selected && skins[size_t(index)].importFlag)
        SetSkinNoReplace(index, false);
}

void CImportTemplate::SetFilterGroupSelected(int index, bool selected)
{
    // The test for an unchanged value also protects the member counts below: a second call with
    // the same value would add or take one more use from each member filter.
    if (index < 0 || index >= int(filterGroups.size())
        || (filterGroups[size_t(index)].selected != 0) == selected)
        return;
    CExpImpObjectEntry &g = filterGroups[size_t(index)];
    g.selected = selected ? 1 : 0;
    m_selectionChanged = 1;
    // A group's image hangs on its selected field alone, so the use moves directly, with no
    // comparison before and after. RecountImageUses applies the same test to groups.
    UpdateImageUse(g.imageUid, selected);
    const std::vector<CGuid> *members = groupFilters.listOf(g.uid);
    if (!members)
        return;
    // Each chosen group adds one use to its members. A filter in two chosen groups has 2 uses;
    // dropping one group leaves 1, and its image use moves only if IsFilterImported changes its
    // answer. Members that have no entry in the filter list are passed over.
    for (const CGuid &uid : *members) {
        const int f = FindFilterIndex(uid);
        if (f >= 0)
            keepFilterImageUse(f, [&] { filters[size_t(f)].useCount += selected ? 1 : -1; });
    }
}

// Answers true only when the flag really changed. An entry with no object in the desktop is
// refused, as there is nothing there to replace.
bool CImportTemplate::SetFilterNoReplace(int index, bool value)
{
    if (index < 0 || index >= int(filters.size()))
        return false;
    CExpImpObjectEntry &e = filters[size_t(index)];
    if ((e.importFlag != 0) == value || !e.object)
        return false;
    keepFilterImageUse(index, [&] { e.importFlag = value ? 1 : 0; });
    if (value && e.selected)
        SetFilterSelected(index, false);
    return true;
}

bool CImportTemplate::SetSkinNoReplace(int index, bool value)
{
    if (index < 0 || index >= int(skins.size()))
        return false;
    CExpImpObjectEntry &e = skins[size_t(index)];
    if ((e.importFlag != 0) == value || !e.object)
        return false;
    // The flag is changed first and the choice dropped after it, each step through the keeper, so
    // the image use follows the state after both.
    keepSkinImageUse(index, [&] { e.importFlag = value ? 1 : 0; });
    if (value && e.selected)
        SetSkinSelected(index, false);
    return true;
}

// This rule bears on the whole filter list at once, so the keeper for one filter doesn't serve.
void CImportTemplate::SetFilterSource(bool value)
{
    if ((rule(NoReplaceFilters) != 0) == value)
        return;
    // The answers must be taken before setRule, because IsFilterImported reads the rule in force
    // at the time of the call.
    std::vector<bool> before(filters.size());
    for (int i = int(filters.size()) - 1; i >= 0; --i)
        before[size_t(i)] = IsFilterImported(i);
    setRule(NoReplaceFilters, value ? 1 : 0);
    for (int i = int(filters.size()) - 1; i >= 0; --i)
        if (IsFilterImported(i) != before[size_t(i)])
            UpdateImageUse(filters[size_t(i)].imageUid, !before[size_t(i)]);
}

// Group 31 (1+2+4+8+16) asks whether any kind was changed by hand; a single bit asks for its own
// kind, and other numbers answer false.
bool CImportTemplate::GetKindRule(int group) const
{
    if (group == 31)
        return std::any_of(
            std::begin(methodsChanged), std::end(methodsChanged), [](int v) { return v != 0; });
    const int i = kindRuleIndex(group);
    return i >= 0 && methodsChanged[i] != 0;
}

void CImportTemplate::SetKindRule(int group, bool value)
{
    // Numbers that are not a single known bit are ignored, 31 among them, so the kinds have to be
    // cleared one at a time, as ApplyTemplateRules does.
    if (const int i = kindRuleIndex(group); i >= 0)
        methodsChanged[i] = value ? 1 : 0;
}

// ---- the rules

void CImportTemplate::ApplyTreeRules(CExpImpNode *node)
{
    // A null node starts at the root. The root itself gets no rule, as only children are treated.
    if (!node)
        node = m_root.get();
    if (!node)
        return;
    for (const auto &child : node->children()) {
        CExpImpNode &c = *child;
        // The state before must be read ahead of the switch and the recursion, since both can
        // change it.
        const bool before = nodeSelected(c);
        const bool moved = (c.status & CExpImpNode::statusMoved) != 0;
        const bool present = isPresent(c);
        switch (c.kind) {
        case CExpImpNode::Cabinet:
            c.importRule = rule(present ? ExistingCabinets : NewCabinets);
            break;
        case CExpImpNode::Drawer:
            // The move bit is added to the drawer's rule only when the drawer is marked as moved
            // and the template has the rule for moved drawers on; otherwise 0 is added.
            c.importRule = present
                ? rule(ExistingDrawers) | (moved && rule(MovedDrawers) ? CExpImpNode::ruleMove : 0)
                : rule(NewDrawers);
            break;
        case CExpImpNode::Section:
            if (present) {
                c.importRule
                    = rule(ExistingSections) | (moved && rule(MovedSections) ? CExpImpNode::ruleMove : 0);
                c.checked = rule(ExistingSections);
            } else {
                c.importRule = rule(NewSections);
                c.checked = rule(NewSections);
            }
            break;
        default:
            break;
        }
        // The sections below get their checked values in this call, so the check state of a
        // cabinet or drawer is final only after it.
        ApplyTreeRules(&c);
        const bool after = nodeSelected(c);
        if (before != after)
            updateNodeImages(c, after);
    }
}

// With resolve the desktop is searched again for each skin; without it the objects found earlier
// stand.
void CImportTemplate::ApplySkinRules(bool resolve)
{
    for (int i = 0; i < int(skins.size()); ++i) {
        CExpImpObjectEntry &e = skins[size_t(i)];
        if (resolve)
            keepSkinImageUse(
                i, [&] { e.object = m_desktop.skins ? m_desktop.skins->FindChildByGuid(e.uid) : nullptr; });
        // For a skin the desktop has, with ExistingSkins at 0, the first call unselects it and the
        // second sets no-replace. With the rule at 1 it is selected and no-replace is cleared. For
        // a new skin the second call does nothing, since SetSkinNoReplace refuses entries without
        // an object.
        SetSkinSelected(i, rule(e.object ? ExistingSkins : NewSkins) != 0);
        SetSkinNoReplace(i, !rule(ExistingSkins));
    }
}

void CImportTemplate::ApplyFilterRules(bool resolve)
{
    for (int i = 0; i < int(filters.size()); ++i) {
        CExpImpObjectEntry &e = filters[size_t(i)];
        if (resolve)
            keepFilterImageUse(i, [&] {
                e.object = m_desktop.filters
                    ? static_cast<CZRO_BaseObject *>(m_desktop.filters->FindFilter(e.uid))
                    : nullptr;
            });
        SetFilterSelected(i, rule(e.object ? ExistingFilters : NewFilters) != 0);
        SetFilterNoReplace(i, !rule(ExistingFilters));
    }
}

// Groups go by the filters' rules. The object found doesn't decide whether a group's image is
// used, so it is set without a keeper.
void CImportTemplate::ApplyFilterGroupRules(bool resolve)
{
    for (int i = 0; i < int(filterGroups.size()); ++i) {
        CExpImpObjectEntry &e = filterGroups[size_t(i)];
        if (resolve)
            e.object = m_desktop.filters ? static_cast<CZRO_BaseObject *>(m_desktop.filters->FindGroup(e.uid))
                                         : nullptr;
        SetFilterGroupSelected(i, rule(e.object ? ExistingFilters : NewFilters) != 0);
    }
}

// Here reserved holds 1 when the desktop has the image. Without a desktop image store the images
// count as new.
void CImportTemplate::ApplyImageRules(bool resolve)
{
    for (CExpImpStoreEntry &e : images) {
        if (resolve)
            e.reserved = m_desktop.images && m_desktop.images->HasImage(e.uid) ? 1 : 0;
        e.selected = rule(e.reserved ? ExistingImages : NewImages);
    }
}

void CImportTemplate::ApplyBitmapRules(bool resolve)
{
    for (CExpImpStoreEntry &e : bitmaps) {
        if (resolve)
            e.reserved = m_desktop.bitmaps && m_desktop.bitmaps->HasBitmap(e.uid) ? 1 : 0;
        e.selected = rule(e.reserved ? ExistingBitmaps : NewBitmaps);
    }
}

// Builds the counts from zero, so it can be called repeatedly. Its tests must stay the same as
// those of the keepers and of updateNodeImages, or later changes would move counts that were never
// added.
void CImportTemplate::RecountImageUses()
{
    for (CExpImpStoreEntry &e : images)
        e.useCount = 0;
    std::function<void(const CExpImpNode &)> walk = [&](const CExpImpNode &n) {
        for (const auto &c : n.children()) {
            if (nodeSelected(*c))
                updateNodeImages(*c, true);
            // Goes down below unselected nodes too; each node is judged by its own state.
            walk(*c);
        }
    };
    if (m_root)
        walk(*m_root);
    for (int i = 0; i < int(skins.size()); ++i)
        if (IsSkinImported(i))
            AddImageUse(skins[size_t(i)].imageUid);
    for (int i = 0; i < int(filters.size()); ++i)
        if (IsFilterImported(i))
            AddImageUse(filters[size_t(i)].imageUid);
    for (const CExpImpObjectEntry &g : filterGroups)
        if (g.selected)
            AddImageUse(g.imageUid);
}

void CImportTemplate::ApplyTemplateRules(pf::IUserPrompts *ui)
{
    // The template's rules may have changed the no-replace flags, which
    // decide what comes in by use.
    RecountImageUses();
    if (GetKindRule(31)) {
        // With changes made by hand and nobody to ask, those choices are kept and the rules are
        // not applied. The recount above has been done all the same.
        if (!ui)
            return;
        if (m_manager && m_manager->settings().confirmUpdateImportSettings()) {
            bool dontShow = false;
            const int answer = ui->askDontShow(
                { .text = QStringLiteral(
                      "You have already changed the import methods by some objects for import. Should import "
                      "methods be updated, to reflect settings in selected import template?"),
                    .style = pf::ui::MB_YESNO | pf::ui::MB_ICONQUESTION },
                &dontShow);
            // The wish not to be asked is stored whatever the answer was. From then on the rules
            // are applied without a question.
            if (dontShow)
                m_manager->settings().SetConfirmUpdateImportSettings(false);
            if (answer != pf::ui::IDYES)
                return;
        }
    }
    ApplyTreeRules(nullptr);
    SetKindRule(1, false);
    // These counts follow the tree because they come from the cabinets selected there; the skin
    // rules after them work with the new counts.
    CountSkinUses();
    CountBitmapUses();
    ApplySkinRules(false);
    SetKindRule(2, false);
    // Groups and filters share kind 4, so its mark is cleared after both are done.
    ApplyFilterGroupRules(false);
    ApplyFilterRules(false);
    SetKindRule(4, false);
    ApplyImageRules(false);
    SetKindRule(8, false);
    ApplyBitmapRules(false);
    SetKindRule(16, false);
}

// Pairs nodes by position, not by identity, so both trees should come from the same file. Where
// the child counts differ, the surplus children are left as they are.
bool CImportTemplate::TakeTreeStates(const CExpImpNode &otherRoot)
{
    if (!m_root)
        return false;
    bool changed = false;
    std::function<void(CExpImpNode &, const CExpImpNode &)> take
        = [&](CExpImpNode &mine, const CExpImpNode &theirs) {
              const int n = std::min(mine.childCount(), theirs.childCount());
              for (int i = 0; i < n; ++i) {
                  CExpImpNode &c = *mine.childAt(i);
                  const CExpImpNode &o = *theirs.childAt(i);
                  const bool before = nodeSelected(c);
                  if (c.kind == CExpImpNode::Section) {
                      changed |= c.checked != o.checked || c.disabled != o.disabled;
                      c.checked = o.checked;
                      c.disabled = o.disabled;
                  } else {
                      take(c, o);
                  }
                  changed |= c.importRule != o.importRule;
                  c.importRule = o.importRule;
                  const bool after = nodeSelected(c);
                  if (before != after)
                      updateNodeImages(c, after);
              }
          };
    take(*m_root, otherRoot);
    // Equal trees leave counts and marks untouched, so the kind is not reported as changed by
    // hand.
    if (!changed)
        return false;
    CountSkinUses();
    CountBitmapUses();
    // Marks the tree as changed by hand, which makes ApplyTemplateRules ask before it overwrites
    // these states.
    SetKindRule(1, true);
    m_selectionChanged = 1;
    return true;
}

// A skin can come in just because chosen cabinets use it, so even a new count goes through the
// keeper: going from 0 to 1 may bring its image in.
void CImportTemplate::CountSkinUses()
{
    for (int i = 0; i < int(skins.size()); ++i)
        keepSkinImageUse(
            i, [&] { skins[size_t(i)].useCount = CountSelectedCabinetsWithSkin(skins[size_t(i)].uid); });
}

void CImportTemplate::CountBitmapUses()
{
    for (CExpImpStoreEntry &e : bitmaps)
        e.useCount = CountMappedBitmapUse(e.uid);
}
