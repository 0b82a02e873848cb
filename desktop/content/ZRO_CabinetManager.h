#pragma once
// The Duzeved Oruzoza: the manager of the cabinets (its children, each with
// its object GUID; drawers are a cabinet's children, sections a drawer's).
// Here as the desktop core needs it: attaching with the default cabinet,
// clearing, finding cabinets and sections, and its record in "ZR
// PortalsRep" (the list of cabinet GUIDs; each cabinet's content is read
// from its own stream). Panels, pages, wizards and notices come with the
// content subsystem.
//
// Record (version 2 when stored): byte version; the base record; int32
// count; count 16-byte cabinet GUIDs. Version 1 records hold whole cabinet
// records instead; version 0 holds nothing. Each cabinet read is merged
// into the manager (a cabinet of a GUID already there gives it its data).
// Loading makes one cabinet per entry as it is read, so a count larger than
// the data ends in an archive exception (endOfFile) without allocating for
// it; a negative count is genericException. After loading, the name is the
// manager's again and nothing is marked modified.
//
// Threading: the main thread only.

#include "desktop/linkclient/LinkLibClient.h"
#include "desktop/objects/ZRO_BaseObject.h"

class CProgressSink;
class CZRO_Cabinet;

// It answers the links-library client where the desktop's sections are.
class CZRO_CabinetManager : public CZRO_BaseObject, public ISectionDirectory
{
public:
    static constexpr pf::u8 storedVersion = 2;

    explicit CZRO_CabinetManager(CZRO_BaseObject *parent = nullptr);
    ~CZRO_CabinetManager() override;

    void Serialize(pf::Archive &ar) override;

    // Becomes the parent's last child and makes the default cabinet; the
    // answer is CreateDefaultCabinet's.
    bool AttachToParent(CZRO_BaseObject *parent);
    // Makes the cabinet "Private" when there is none; false when cabinets
    // exist.
    bool CreateDefaultCabinet();
    // Deletes every cabinet, last first.
    void Clear(CProgressSink *progress);
    // Index of the cabinet with that GUID (searched from the end), or -1.
    int FindCabinet(const CGuid &guid) const;
    // The section's index in its drawer, or -1. The cabinet and drawer
    // indexes are hints on the way in (tried first) and the place found on
    // the way out (-1 each when nothing matched).
    int FindSection(const CGuid &guid, int &cabinetIndex, int &drawerIndex) const;

    const CZRO_BaseObject *SectionCabinets() const override { return this; }
    int FindSectionPlace(const CGuid &section, int &cabinetIndex, int &drawerIndex) const override
    {
        return FindSection(section, cabinetIndex, drawerIndex);
    }

protected:
    // The cabinet objects the manager makes (loading, default cabinet).
    virtual CZRO_Cabinet *NewCabinet();
};
