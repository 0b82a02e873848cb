#include "desktop/states/ZRO_DesktopState.h"

#include "desktop/objects/ObjectTypes.h"

CZRO_DesktopState::CZRO_DesktopState(CZRO_BaseObject *parent, unsigned kindFlags)
    : CZRO_BaseObject(parent)
    , m_kindFlags(kindFlags)
{
    const int code = (kindFlags & currentDesktopKind) ? ObjectType::CurrentDesktop : ObjectType::DesktopState;
    m_typeCode = code;
    if (code == ObjectType::CurrentDesktop)
        m_name = objectTypeText(code);
}

CZRO_DesktopState::~CZRO_DesktopState()
{
    DeleteAllChildren();
}

void CZRO_DesktopState::Serialize(pf::Archive &) { }

bool CZRO_DesktopState::Attach(CZRO_BaseObject *parent, CZRO_BaseObject *)
{
    if (!parent)
        return false;
    return parentObject() == parent || parent->AddChild(this, INSERT_LAST);
}
