#include "desktop/content/ZRO_CabinetManager.h"

#include "desktop/content/ZRO_Cabinet.h"
#include "desktop/objects/ObjectTypes.h"
#include "platform/serial/Archive.h"

namespace {

constexpr char defaultCabinetName[] = "Private";

// The section with that GUID in the drawer, searched from the end; -1.
int sectionIn(const CZRO_BaseObject *drawer, const CGuid &guid)
{
    return drawer ? drawer->LastIndexOfChildByGuid(guid) : -1;
}

} // namespace

CZRO_CabinetManager::CZRO_CabinetManager(CZRO_BaseObject *parent)
    : CZRO_BaseObject(parent)
{
    m_typeCode = ObjectType::CabinetManager;
    m_name = objectTypeText(ObjectType::CabinetManager);
}

CZRO_CabinetManager::~CZRO_CabinetManager()
{
    DeleteAllChildren();
}

CZRO_Cabinet *CZRO_CabinetManager::NewCabinet()
{
    return new CZRO_Cabinet;
}

void CZRO_CabinetManager::Serialize(pf::Archive &ar)
{
    if (ar.IsStoring()) {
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
    if (version == 0)
        return;
    CZRO_BaseObject::Serialize(ar);
    pf::i32 count = 0;
    ar >> count;
    if (count < 0)
        throw pf::ArchiveException(pf::ArchiveException::genericException, ar.GetFile()->filePath());
    for (pf::i32 d = 0; d < count; ++d) {
        // One cabinet at a time as its data arrive: nothing is made for
        // cabinets that are not there.
        CZRO_Cabinet *cabinet = NewCabinet();
        try {
            if (version == 1) {
                cabinet->Serialize(ar); // the whole cabinet, as old files hold it
            } else {
                CGuid guid;
                ar >> guid;
                cabinet->SetName(QStringLiteral("Cabinet%1").arg(d), true);
                cabinet->setObjectGuid(guid);
            }
        } catch (...) {
            deleteOwned(cabinet);
            throw;
        }
        if (!AttachChild(cabinet, true, true)) {
            deleteOwned(cabinet);
            throw pf::MemoryException();
        }
        if (cabinet->parentObject() != this)
            deleteOwned(cabinet); // merged into the cabinet of its GUID
    }
    m_name = objectTypeText(ObjectType::CabinetManager);
    ClearModified(true);
}

bool CZRO_CabinetManager::AttachToParent(CZRO_BaseObject *parent)
{
    if (parent && parentObject() != parent)
        parent->AddChild(this, INSERT_LAST);
    return CreateDefaultCabinet();
}

bool CZRO_CabinetManager::CreateDefaultCabinet()
{
    if (HasChildren())
        return false;
    CZRO_Cabinet *cabinet = NewCabinet();
    cabinet->SetName(QLatin1String(defaultCabinetName), true);
    CGuid guid;
    if (!guid.Init(1) || !AddChild(cabinet, INSERT_LAST)) {
        deleteOwned(cabinet);
        return false;
    }
    cabinet->setObjectGuid(guid);
    SetModified();
    return true;
}

void CZRO_CabinetManager::Clear(CProgressSink *)
{
    while (HasChildren())
        deleteOwned(children().back());
}

int CZRO_CabinetManager::FindCabinet(const CGuid &guid) const
{
    return LastIndexOfChildByGuid(guid);
}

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
