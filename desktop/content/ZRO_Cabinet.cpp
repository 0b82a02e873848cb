#include "desktop/content/ZRO_Cabinet.h"

#include "desktop/objects/ObjectTypes.h"

CZRO_Cabinet::CZRO_Cabinet(CZRO_BaseObject *parent)
    : CZRO_BaseObject(parent, true)
{
    m_typeCode = ObjectType::Cabinet;
}

QString CZRO_Cabinet::GetKindName() const
{
    return objectTypeText(ObjectType::Cabinet);
}
