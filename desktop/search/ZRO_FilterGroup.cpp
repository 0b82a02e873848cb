#include "desktop/search/ZRO_FilterGroup.h"

#include "desktop/objects/ObjectTypes.h"

CZRO_FilterGroup::CZRO_FilterGroup(CZRO_BaseObject *parent, bool isTemplate)
    : CZRO_BaseObject(parent, true)
    , m_template(isTemplate)
{
    m_typeCode = isTemplate ? ObjectType::FilterGroupTemplate : ObjectType::FilterGroup;
}

QString CZRO_FilterGroup::GetKindName() const
{
    return objectTypeText(m_typeCode);
}
