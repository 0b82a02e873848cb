/*
 * Supplies a concrete memory storage: the buffer handling comes from ALMemoryBase, while the code
 * here adds the message texts and the ways to create one. A null result means that memory ran out
 * or, from Clone, that another kind of storage was asked for.
 */
#include "archive/engine/ALWinMemory.h"

#include <new>

namespace {
const ALMemoryBase::Texts kTexts = {
    "Attempt to write past the end of a user owned buffer for ALWinMemory %s",
    "Attempt to allocate a buffer of %ld bytes for ALWinMemory %s",
    "Allocation failure when attempting to allocate a buffer of %ld bytes for ALMemoryBase %s",
    "Allocation failure when attempting to create a buffer of %ld bytes for ALWinMemory %s in Create()",
    "Allocation failure when attempting to create a buffer of %ld bytes for ALWinMemory %s in Create()",
    "Attempt to open ALWinMemory %s with no buffer allocated",
};
} // namespace

ALWinMemory::ALWinMemory(const char *name, char *block, unsigned long size, ALCase caseMode)
    : ALMemoryBase(name, block, size, caseMode, kTexts)
{
}

ALStorage *ALWinMemory::Clone(const char *name, int type) const
{
    if (type != AL_CLONE_ANY && type != AL_CLONE_MEMORY)
        return nullptr;
    return new (std::nothrow) ALWinMemory(name, nullptr, 0, AL_MIXED);
}

ALWinMemory *newALWinMemory(const char *name, char *block, int size)
{
    // A size of 0 drops block too, so a buffer without a length is not passed on.
    return new (std::nothrow)
        ALWinMemory(name, size ? block : nullptr, size ? static_cast<unsigned>(size) : 0, AL_MIXED);
}
