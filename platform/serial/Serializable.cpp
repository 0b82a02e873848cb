#include "platform/serial/Serializable.h"

namespace pf {

const RuntimeClass Serializable::classInfo("CObject", RuntimeClass::noSchema, nullptr, nullptr);

Serializable::~Serializable() = default;

const RuntimeClass *Serializable::GetRuntimeClass() const
{
    return &classInfo;
}

void Serializable::Serialize(Archive &) { }

bool Serializable::IsKindOf(const RuntimeClass *cls) const
{
    return GetRuntimeClass()->isDerivedFrom(cls);
}

} // namespace pf
