#include "desktop/search/ZRO_Filter.h"

#include "desktop/objects/ObjectTypes.h"

CZRO_Filter::CZRO_Filter(CZRO_BaseObject *parent, bool isTemplate)
    : CZRO_BaseObject(parent, true)
    , m_template(isTemplate)
{
    m_typeCode = isTemplate ? ObjectType::FilterTemplate : ObjectType::Filter;
}

QString CZRO_Filter::GetKindName() const
{
    return objectTypeText(m_typeCode);
}
