/*
 * Builds the settings branch of the options tree and reads or writes its record. BuildOptionsTree
 * attaches the root, clears old children and adds the option nodes; if one cannot be added, the
 * children are cleared again and the call fails. SerializeRootNodeRecord does the storing for any
 * root-level node.
 */
#include "desktop/states/ZRO_DesktopSettings.h"

#include "desktop/file/ProgressSink.h"
#include "desktop/objects/ObjectTypes.h"
#include "desktop/states/OptionNodes.h"
#include "platform/serial/Archive.h"

#include <memory>

CZRO_DesktopSettings::CZRO_DesktopSettings(const DesktopServices &services)
    : CManagerObject(ObjectType::DesktopSettings, services)
{
}

bool CZRO_DesktopSettings::BuildOptionsTree(CZRO_BaseObject *parent, IOptionsOwners *owners)
{
    if (!parent || !owners || !Attach(parent))
        return false;
    clearChildren(nullptr);
    const DesktopServices &s = services();
    // Made in this order; the tree sorts them by name.
    std::unique_ptr<COptionNode> nodes[]
        = { std::make_unique<CZRO_StartupOptions>(s), std::make_unique<CZRO_SplitterOptions>(s),
              std::make_unique<CZRO_DragDropOptions>(s), std::make_unique<CZRO_OptionsNode>(s),
              std::make_unique<CZRO_InternetOptions>(s), std::make_unique<CZRO_HistoryOptions>(s),
              std::make_unique<CZRO_ViewerOptions>(s), std::make_unique<CZRO_LoadSaveOptions>(s),
              std::make_unique<CZRO_PasswordOptions>(s), std::make_unique<CZRO_AdvancedOptions>(s) };
    for (auto &node : nodes) {
        node->setOwners(owners);
        if (!AddChild(node.get(), INSERT_SORTED)) {
            clearChildren(nullptr);
            return false;
        }
        // AddChild succeeded, so the tree owns the node now. Nodes not yet released are still
        // deleted by the array when the function returns early.
        node.release();
    }
    return true;
}

void SerializeRootNodeRecord(CManagerObject &node, pf::Archive &ar)
{
    if (ar.IsStoring()) {
        ar << CZRO_DesktopSettings::storedVersion;
        // The qualified name skips the virtual call, which would lead back into this function
        // without end.
        node.CZRO_BaseObject::Serialize(ar);
        return;
    }
    pf::u8 version = 0;
    ar >> version;
    if (version == 0)
        return;
    node.CZRO_BaseObject::Serialize(ar);
    node.SetName(objectTypeText(node.GetTypeCode()), true);
}

void CZRO_DesktopSettings::Serialize(pf::Archive &ar)
{
    SerializeRootNodeRecord(*this, ar);
}
