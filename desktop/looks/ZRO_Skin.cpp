/*
 * Keeps a panel look as a desktop object and tracks at run time who depends on it. The look
 * travels with the base part through streaming and the three ways of copying, while the user lists
 * stay with the object they were filled on. Those lists hold plain pointers that are not owned, so
 * whoever is added has to be removed before it goes. Nothing here calls NotifyPanels by itself;
 * whoever changes the look does so afterwards.
 */
#include "desktop/looks/ZRO_Skin.h"

#include "desktop/objects/ObjectTypes.h"
#include "platform/serial/Archive.h"
#include "platform/ui/strings/StringTable.h"

#include <algorithm>

namespace {

// Answers how many entries are left, or -1 when the item was not listed: taking one of three gives
// 2, while 0 means the last one went. Just the first match is removed.
template <typename T> int removeFirst(std::vector<T *> &list, T *item)
{
    const auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end())
        return -1;
    list.erase(it);
    return int(list.size());
}

} // namespace

CZRO_Skin::CZRO_Skin(CZRO_BaseObject *parent, bool isTemplate)
    : CZRO_BaseObject(parent, true)
    , m_isTemplate(isTemplate)
{
    m_typeCode = isTemplate ? ObjectType::SkinTemplate : ObjectType::Skin;
}

CZRO_Skin::~CZRO_Skin() = default;

void CZRO_Skin::Serialize(pf::Archive &ar)
{
    if (ar.IsStoring()) {
        ar << pf::u8(1);
        CZRO_BaseObject::Serialize(ar);
        m_look.Serialize(ar);
        return;
    }
    pf::u8 present = 0;
    ar >> present;
    // A zero byte stands alone, so nothing more is read and the skin keeps its present values.
    if (present == 0)
        return;
    CZRO_BaseObject::Serialize(ar);
    m_look.Serialize(ar);
}

QString CZRO_Skin::GetKindName() const
{
    return pf::StringTable::text(
        m_isTemplate || m_typeCode == ObjectType::SkinTemplate ? skinTemplateTypeNameId : skinTypeNameId);
}

QString CZRO_Skin::GetName(int variant) const
{
    if (m_isTemplate || m_typeCode == ObjectType::SkinTemplate)
        return pf::StringTable::text(skinTemplateNameId);
    return CZRO_BaseObject::GetName(variant);
}

bool CZRO_Skin::CanRename() const
{
    return !m_isTemplate && m_typeCode != ObjectType::SkinTemplate;
}

CGuid CZRO_Skin::GetDefaultIconGuid() const
{
    return CGuid(pf::Guid::fromWords(pf::u32(-506), ~0u, ~0u, ~0u));
}

QString CZRO_Skin::GetDescription() const
{
    const QString caption = this->caption();
    // The qualified call goes past the override, so a template without a caption shows its base
    // name, not the fixed template text.
    const QString shown = caption.isEmpty() ? CZRO_BaseObject::GetName() : caption;
    QString text = pf::StringTable::text(selectSkinId).replace(QStringLiteral("%s"), shown);
    if (!GetComment().isEmpty())
        text += QStringLiteral(" - ") + GetComment();
    else if (!GetTooltip().isEmpty() && GetTooltip() != shown)
        text += QStringLiteral(" - ") + GetTooltip();
    return text;
}

QString CZRO_Skin::GetTitle() const
{
    if (!CanRename())
        return pf::StringTable::text(skinTemplateNameId);
    return QStringLiteral("%1: %2").arg(pf::StringTable::text(skinTypeNameId), GetName());
}

void CZRO_Skin::CopyFrom(const CZRO_BaseObject *other)
{
    CZRO_BaseObject::CopyFrom(other);
    if (const auto *skin = dynamic_cast<const CZRO_Skin *>(other))
        m_look = skin->m_look;
}

CZRO_BaseObject *CZRO_Skin::Clone() const
{
    auto *copy = new (std::nothrow) CZRO_Skin(nullptr, false);
    if (!copy)
        return nullptr;
    copy->CopyFrom(this);
    // A copy needs its own GUID, because the manager looks skins up by GUID and two alike could
    // not be told apart.
    copy->setObjectGuid(CGuid(pf::Guid::createNew()));
    return copy;
}

// Keeps the incoming GUID, unlike Clone, and leaves the user lists alone, so panels registered on
// this object stay registered.
void CZRO_Skin::Assign(const CZRO_Skin &other)
{
    CZRO_BaseObject::operator=(other);
    setObjectGuid(other.objectGuid());
    m_look = other.m_look;
}

bool CZRO_Skin::AddUser(CZRO_BaseObject *cabinet)
{
    if (std::find(m_cabinetUsers.begin(), m_cabinetUsers.end(), cabinet) != m_cabinetUsers.end())
        return false;
    m_cabinetUsers.push_back(cabinet);
    return true;
}

int CZRO_Skin::RemoveUser(CZRO_BaseObject *cabinet)
{
    return removeFirst(m_cabinetUsers, cabinet);
}

// Unlike AddUser there is no check for doubles: a panel added twice is notified twice and needs
// two removals.
int CZRO_Skin::AddPanel(ISkinPanel *panel)
{
    m_shownInPanels.push_back(panel);
    return int(m_shownInPanels.size());
}

int CZRO_Skin::RemovePanel(ISkinPanel *panel)
{
    return removeFirst(m_shownInPanels, panel);
}

int CZRO_Skin::AddDefaultPanel(ISkinPanel *panel)
{
    m_defaultForPanels.push_back(panel);
    return int(m_defaultForPanels.size());
}

int CZRO_Skin::RemoveDefaultPanel(ISkinPanel *panel)
{
    return removeFirst(m_defaultForPanels, panel);
}

int CZRO_Skin::NotifyPanels()
{
    if (!CanRename() || !m_notifyPanels)
        return 0;
    int answer = 0;
    // Walks a copy, since a panel may add or remove itself while it answers. The result is the
    // last panel's answer.
    const std::vector<ISkinPanel *> panels = m_shownInPanels;
    for (ISkinPanel *panel : panels)
        answer = panel->OnSkinNotify(ISkinPanel::skinChangedCode, this);
    return answer;
}

int CZRO_Skin::CountBitmapUses(const CGuid &bitmap) const
{
    const std::vector<CGuid> all = m_look.BitmapGuids();
    return int(std::count(all.begin(), all.end(), bitmap));
}

// For a look holding A, an empty GUID, B and A, the list becomes A, B and the result 2;
// CountBitmapUses also answers 2 for A, as it counts doubles.
int CZRO_Skin::CollectBitmaps(std::vector<CGuid> &out) const
{
    out.clear();
    for (const CGuid &id : m_look.BitmapGuids())
        if (id != CGuid() && std::find(out.begin(), out.end(), id) == out.end())
            out.push_back(id);
    return int(out.size());
}

bool CZRO_Skin::GetCaptionLook(
    int view, bool *painted, const CCaptionLook **pair, bool *autoHeight, int *height) const
{
    int slot = 0;
    pf::i32 on = 0;
    const CCaptionLook *looks = nullptr;
    if (m_look.sameCaptionForAllViews) {
        on = m_look.allViewsCaptionPainted;
        looks = m_look.allViewsCaption.data();
    } else if (view >= 0 && view <= 2) {
        // Height slot 0 belongs to the shared caption and slots 1 to 3 to the views, so view 1
        // reads slot 2 but viewCaptions[1].
        slot = view + 1;
        on = view == 0  ? m_look.treeCaptionPainted
            : view == 1 ? m_look.listCaptionPainted
                        : m_look.previewCaptionPainted;
        looks = m_look.viewCaptions[size_t(view)].data();
    } else {
        return false;
    }
    if (painted)
        *painted = on != 0;
    if (pair)
        *pair = looks;
    if (autoHeight)
        *autoHeight = m_look.captionHeights[size_t(slot)].autoCaptionHeight != 0;
    if (height)
        *height = m_look.captionHeights[size_t(slot)].captionHeight;
    return true;
}
