#include "archive/engine/ALMemory.h"

#include <new>

namespace {
const ALMemoryBase::Texts kTexts = {
    "Attempt to write past the end of a user owned buffer for ALMemory %s",
    "Attempt to allocate a buffer of %ld bytes for ALMemory %s",
    "Allocation failure when attempting to allocate a buffer of %ld bytes for ALMemory %s",
    "Allocation failure when attempting to initialize a buffer of %ld bytes for ALMemory %s in _Create()",
    "Allocation failure when attempting to create a buffer of %ld bytes for ALMemory %s in _Create()",
    "Attempt to open ALMemory %s with no buffer allocated",
};
} // namespace

ALMemory::ALMemory(const char *name, char *block, unsigned size, ALCase caseMode)
    : ALMemoryBase(name, block, size, caseMode, kTexts)
{
}

ALStorage *ALMemory::Clone(const char *name, int type) const
{
    if (type != AL_CLONE_ANY && type != AL_CLONE_MEMORY)
        return nullptr;
    return new (std::nothrow) ALMemory(name, nullptr, 0, AL_MIXED);
}

ALMemory *newALMemory(const char *name, char *block, int size)
{
    return new (std::nothrow)
        ALMemory(name, size ? block : nullptr, size ? static_cast<unsigned>(size) : 0, AL_MIXED);
}
