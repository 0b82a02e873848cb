#pragma once
// The base of every object that an archive stores by pointer (WriteObject /
// ReadObject): it names its runtime class and reads or writes its own record.

#include "platform/serial/RuntimeClass.h"

namespace pf {

class Archive;

class Serializable
{
public:
    // The root of every class chain; not storable itself.
    static const RuntimeClass classInfo;

    Serializable() = default;
    virtual ~Serializable();

    virtual const RuntimeClass *GetRuntimeClass() const;
    // Reads or writes the object's record, as ar.IsLoading() says. The base
    // record is empty.
    virtual void Serialize(Archive &ar);

    bool IsKindOf(const RuntimeClass *cls) const;

protected:
    Serializable(const Serializable &) = default;
    Serializable &operator=(const Serializable &) = default;
};

} // namespace pf
