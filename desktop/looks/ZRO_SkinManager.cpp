/*
 * Holds the skins as child objects and looks them up by GUID for registering users and merging.
 * New skins come about by cloning: NewSkin picks a source and inserts a copy, and the default skin
 * takes that same path with a skin built on the spot. Deleting relies on the user lists kept in
 * each skin, so cabinets have to register through AddSkinUser for their claim to count. A merge
 * overwrites known skins in place, so pointers to them stay valid.
 */
#include "desktop/looks/ZRO_SkinManager.h"

#include "desktop/content/ZRO_TemplateManager.h"
#include "desktop/file/ProgressSink.h"
#include "desktop/looks/ZRO_Skin.h"
#include "desktop/objects/DesktopServices.h"
#include "desktop/objects/ObjectTypes.h"
#include "platform/core/Exception.h"
#include "platform/core/IUserPrompts.h"
#include "platform/serial/Archive.h"
#include "platform/ui/strings/StringTable.h"

#include <memory>

CZRO_SkinManager::CZRO_SkinManager(const DesktopServices &services)
    : CManagerObject(ObjectType::SkinManager, services)
{
    SetName(pf::StringTable::text(nameId), true);
    // The Template Manager's skin template is a skin of the template kind.
    CZRO_TemplateManager::setSkinTemplateFactory(
        []() -> CZRO_BaseObject * { return new CZRO_Skin(nullptr, true); },
        [](CZRO_BaseObject *object) {
            if (auto *skin = dynamic_cast<CZRO_Skin *>(object)) {
                CSkinLook &look = skin->look();
                look.treeLook.settings.ReleaseBitmaps();
                look.listLook.settings.ReleaseBitmaps();
                look.filterBarLook.ReleaseBitmaps();
                look.pageBarLook.ReleaseBitmaps();
            }
        });
}

CGuid CZRO_SkinManager::DefaultSkinIconId()
{
    return CGuid(pf::Guid::fromWords(pf::u32(-8), ~0u, ~0u, ~0u));
}

void CZRO_SkinManager::Serialize(pf::Archive &ar)
{
    if (ar.IsStoring()) {
        ar << pf::u8(1);
        CZRO_BaseObject::Serialize(ar);
        // The count must agree with the IsIncluded test in the loop, since the reader takes
        // exactly n skins.
        ar << pf::i32(CountIncludedChildren());
        for (CZRO_BaseObject *child : children())
            if (child->IsIncluded())
                child->Serialize(ar);
        SetName(pf::StringTable::text(nameId), true);
        return;
    }
    pf::u8 present = 0;
    ar >> present;
    if (present == 0)
        return;
    CZRO_BaseObject::Serialize(ar);
    pf::i32 n = 0;
    ar >> n;
    if (n < 0)
        throw pf::ArchiveException(pf::ArchiveException::genericException);
    for (pf::i32 i = 0; i < n; ++i) {
        // The pointer owns the skin until AddChild has taken it, so a stream error halfway frees
        // it.
        auto skin = std::make_unique<CZRO_Skin>(nullptr, false);
        skin->Serialize(ar);
        if (!AddChild(skin.get(), INSERT_LAST))
            throw pf::UserException();
        skin.release();
    }
}

bool CZRO_SkinManager::AddDefaultSkin(CZRO_BaseObject *parent)
{
    if (parent && parentObject() != parent)
        parent->AddChild(this, INSERT_LAST);
    try {
        CZRO_Skin fresh(nullptr, false);
        const QString name = pf::StringTable::text(defaultSkinNameId);
        fresh.SetName(name, true);
        fresh.SetCaption(name);
        fresh.SetIconGuid(DefaultSkinIconId());
        // NewSkin clones, so the local skin may end with this block; passing it also keeps the
        // template from being used.
        if (!NewSkin(INSERT_LAST, &fresh))
            throw pf::UserException();
        return true;
    } catch (const pf::Exception &) {
        return false;
    }
}

bool CZRO_SkinManager::EnsureDefaultSkin(CZRO_BaseObject *parent)
{
    if (parent && parentObject() != parent)
        parent->AddChild(this, INSERT_LAST);
    return !children().empty() || AddDefaultSkin(nullptr);
}

void CZRO_SkinManager::Clear(CProgressSink *progress)
{
    clearChildren(progress, cleaningSkinsId);
}

// An empty GUID names no skin and counts as success. Otherwise the answer is false for an unknown
// skin and also for a cabinet already listed, whereas RemoveSkinUser answers true once the skin is
// found.
bool CZRO_SkinManager::AddSkinUser(const CGuid &skin, CZRO_BaseObject *cabinet)
{
    if (skin == CGuid())
        return true;
    auto *found = dynamic_cast<CZRO_Skin *>(FindChildByGuid(skin));
    return found && found->AddUser(cabinet);
}

bool CZRO_SkinManager::RemoveSkinUser(const CGuid &skin, CZRO_BaseObject *cabinet)
{
    if (skin == CGuid())
        return true;
    auto *found = dynamic_cast<CZRO_Skin *>(FindChildByGuid(skin));
    if (!found)
        return false;
    found->RemoveUser(cabinet);
    return true;
}

CZRO_Skin *CZRO_SkinManager::NewSkin(ChildPosition position, const CZRO_Skin *source)
{
    // The source is the given skin, else the template, else a plain skin that has to live until
    // the clone is made.
    if (!source)
        source = m_template;
    CZRO_Skin fallback(nullptr, false);
    if (!source)
        source = &fallback;
    if (position == ChildPosition(0))
        position = INSERT_FIRST;
    return dynamic_cast<CZRO_Skin *>(const_cast<CZRO_Skin *>(source)->InsertCloneInto(this, position));
}

bool CZRO_SkinManager::DeleteSkin(CZRO_Skin *skin)
{
    if (!skin || skin->parentObject() != this)
        return false;
    const QString caption = pf::StringTable::text(warningCaptionId);
    if (!skin->defaultForPanels().empty()) {
        prompts().warning({ .text = pf::StringTable::text(usedByPanelId),
            .textId = usedByPanelId,
            .caption = caption,
            .captionId = warningCaptionId });
        return false;
    }
    // Asks just when no cabinet stands in the way, so the user is not asked to confirm a deletion
    // that is then refused.
    if (skin->cabinetUsers().empty() && !skin->ConfirmDelete())
        return false;
    if (!skin->cabinetUsers().empty()) {
        prompts().warning(
            { .text = pf::StringTable::text(usedByCabinetsId)
                          .replace(QStringLiteral("%d"), QString::number(skin->cabinetUsers().size())),
                .textId = usedByCabinetsId,
                .caption = caption,
                .captionId = warningCaptionId });
        return false;
    }
    m_busy = true;
    const bool removed = RemoveChild(skin, true);
    m_busy = false;
    return removed;
}

// Counts the skins added or overwritten and answers -1 without a source. With three included
// skins, one of them known here, the result is 2, or 3 with overwrite.
int CZRO_SkinManager::MergeSkins(const CZRO_SkinManager *source, bool overwrite)
{
    if (!source)
        return -1;
    int count = 0;
    for (CZRO_BaseObject *child : source->children()) {
        auto *incoming = dynamic_cast<CZRO_Skin *>(child);
        if (!incoming || !incoming->IsIncluded())
            continue;
        auto *existing = dynamic_cast<CZRO_Skin *>(FindChildByGuid(incoming->objectGuid()));
        if (!existing) {
            auto skin = std::make_unique<CZRO_Skin>(nullptr, false);
            // Assign keeps the GUID, so a later merge recognises the skin; Clone would give a new
            // one and the skin would be added again.
            skin->Assign(*incoming);
            if (!AddChild(skin.get(), INSERT_LAST))
                throw pf::UserException();
            skin.release();
            ++count;
            continue;
        }
        if (!overwrite)
            continue;
        const QString oldName = existing->GetName();
        const QString newName = incoming->GetName();
        existing->Assign(*incoming);
        if (oldName.compare(newName, Qt::CaseInsensitive) != 0) {
            // Assign has already brought the new name, so the old one is put back first to let
            // SetName see the change from old to new.
            existing->SetName(oldName, true);
            existing->SetName(newName, true);
        }
        existing->SetModified();
        // The object stays the same for its panels, so they have to be told that its look changed.
        existing->NotifyPanels();
        ++count;
    }
    return count;
}
