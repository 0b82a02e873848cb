#pragma once
// The desktop settings object ("* Desktop Settings"): the root of the
// options tree, a child of the Desktop Manager with the ten option nodes
// below it (sorted by name), each bound to the settings' owners.
//
// Record: byte 1 and the base record; a stored 0 ends it. After a load the
// name is the string table's again. Errors: the archive's exceptions.
// Threading: the main thread only.

#include "desktop/objects/ManagerObject.h"

class CProgressSink;
class IOptionsOwners;

// The record of a root-level node of the options tree (this one and the
// Graphics Manager): byte 1 and the base record; the name stays the table's.
void SerializeRootNodeRecord(CManagerObject &node, pf::Archive &ar);

class CZRO_DesktopSettings : public CManagerObject
{
public:
    static constexpr pf::u8 storedVersion = 1;

    explicit CZRO_DesktopSettings(const DesktopServices &services);

    // Joins the parent (its last child) and makes the ten nodes over the
    // owners; false without a parent or owners.
    bool BuildOptionsTree(CZRO_BaseObject *parent, IOptionsOwners *owners);
    void Serialize(pf::Archive &ar) override;
    bool IsFeatureEnabled() const override { return true; }
    int GetImageIndex(bool) const override { return 9; }
};
