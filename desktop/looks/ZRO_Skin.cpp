#include "desktop/looks/ZRO_Skin.h"

#include "desktop/objects/ObjectTypes.h"

CZRO_Skin::CZRO_Skin(CZRO_BaseObject *parent)
    : CZRO_BaseObject(parent, true)
{
    m_typeCode = ObjectType::Skin;
}

QString CZRO_Skin::GetKindName() const
{
    return objectTypeText(ObjectType::Skin);
}
