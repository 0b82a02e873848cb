#include "archive/engine/ALMemory.h"

#include <cstdlib>
#include <cstring>
#include <new>

ALMemory::ALMemory(const char *name, char *block, unsigned size, ALCase caseMode) : ALMemoryBase(name, caseMode)
{
    if (block) {
        m_block = block;
        m_userOwned = 1;
        m_blockSize = static_cast<long>(size);
    }
}

ALMemory::~ALMemory()
{
    if (!m_userOwned)
        std::free(m_block);
}

void ALMemory::_LoadBuffer(long position)
{
    std::memcpy(m_buffer.get(), m_block + position, static_cast<std::size_t>(m_validCount));
}

void ALMemory::_FlushBuffer(long position)
{
    std::memcpy(m_block + position, m_buffer.get(), static_cast<std::size_t>(m_writeIndex));
}

int ALMemory::GrowUserBuffer(long size)
{
    if (m_status < 0)
        return m_status;
    if (m_userOwned)
        return m_status.SetError(-1999, "Attempt to write past the end of a user owned buffer for ALMemory %s",
                                 m_name.GetSafeName());
    if (size < 0)
        return m_status.SetError(-1999, "Attempt to allocate a buffer of %ld bytes for ALMemory %s", size,
                                 m_name.GetSafeName());
    // One step of 16384 bytes, or straight to the size needed when a step
    // is not enough (a buffer raised above 16 KB flushes more at once).
    long newSize = m_blockSize + 16384;
    char *grown = nullptr;
    if (newSize >= size)
        grown = static_cast<char *>(std::realloc(m_block, static_cast<std::size_t>(newSize)));
    if (!grown) {
        newSize = size;
        grown = static_cast<char *>(std::realloc(m_block, static_cast<std::size_t>(newSize > 0 ? newSize : 1)));
    }
    if (!grown)
        return m_status.SetError(-1999, "Allocation failure when attempting to allocate a buffer of %ld bytes for ALMemory %s",
                                 size, m_name.GetSafeName());
    m_block = grown;
    m_blockSize = newSize;
    return 0;
}

int ALMemory::Create(long size)
{
    if (ALMemoryBase::Create(size) < 0)
        return m_status;
    if (m_block)
        return 0;
    if (size == -1)
        size = 16384;
    if (size < 0)
        return m_status.SetError(-1999, "Allocation failure when attempting to initialize a buffer of %ld bytes for ALMemory %s in _Create()", size, m_name.GetSafeName());
    m_block = static_cast<char *>(std::malloc(static_cast<std::size_t>(size > 0 ? size : 1)));
    if (!m_block)
        return m_status.SetError(-1999, "Allocation failure when attempting to create a buffer of %ld bytes for ALMemory %s in _Create()", size, m_name.GetSafeName());
    m_blockSize = size;
    return 0;
}

int ALMemory::Open()
{
    if (ALMemoryBase::Open() < 0)
        return m_status;
    if (!m_block)
        return m_status.SetError(-1995, "Attempt to open ALMemory %s with no buffer allocated", m_name.GetSafeName());
    m_size = m_blockSize;
    return 0;
}

int ALMemory::Close()
{
    if (ALMemoryBase::Close() < 0)
        return m_status;
    if (m_userOwned || !m_block)
        return 0;
    if (m_size > 0) {
        if (m_size != m_blockSize) {
            if (char *trimmed = static_cast<char *>(std::realloc(m_block, static_cast<std::size_t>(m_size)))) {
                m_block = trimmed;
                m_blockSize = m_size;
            }
        }
    } else {
        std::free(m_block);
        m_block = nullptr;
        m_blockSize = 0;
    }
    return 0;
}

int ALMemory::Delete()
{
    if (!m_userOwned) {
        std::free(m_block);
        m_block = nullptr;
        m_blockSize = 0;
    }
    return 0;
}

ALStorage *ALMemory::Clone(const char *name, int type) const
{
    if (type != AL_CLONE_ANY && type != AL_CLONE_MEMORY)
        return nullptr;
    return new (std::nothrow) ALMemory(name, nullptr, 0, AL_MIXED);
}

ALMemory *newALMemory(const char *name, char *block, int size)
{
    return new (std::nothrow) ALMemory(name, size ? block : nullptr, size ? static_cast<unsigned>(size) : 0, AL_MIXED);
}
