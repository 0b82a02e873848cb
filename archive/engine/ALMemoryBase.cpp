#include "archive/engine/ALMemoryBase.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

ALMemoryBase::ALMemoryBase(
    const char *name, char *block, unsigned long size, ALCase caseMode, const Texts &texts)
    : ALStorage(name, 4096, AL_MEMORY_OBJECT, caseMode)
    , m_texts(texts)
{
    if (block) {
        m_block = block;
        m_userOwned = 1;
        m_blockSize = static_cast<long>(size);
    }
}

ALMemoryBase::~ALMemoryBase()
{
    if (!m_userOwned)
        std::free(m_block);
}

int ALMemoryBase::CreateName(long size)
{
    if (ALStorage::Create(size) < 0)
        return m_status;
    if (m_name.Empty())
        m_name = "AL.TMP";
    return 0;
}

int ALMemoryBase::CloseBuffer()
{
    if (IsOpen()) {
        FlushBuffer();
        ALStorage::Close();
    }
    return m_status;
}

void ALMemoryBase::_LoadBuffer(long position)
{
    std::memcpy(m_buffer.get(), m_block + position, static_cast<std::size_t>(m_validCount));
}

void ALMemoryBase::_FlushBuffer(long position)
{
    std::memcpy(m_block + position, m_buffer.get(), static_cast<std::size_t>(m_writeIndex));
}

int ALMemoryBase::GrowUserBuffer(long size)
{
    if (m_status < 0)
        return m_status;
    if (m_userOwned)
        return m_status.SetError(-1999, m_texts.userOwned, m_name.GetSafeName());
    if (size < 0)
        return m_status.SetError(-1999, m_texts.badSize, size, m_name.GetSafeName());
    // One step of 16384 bytes, or straight to the size needed when a step
    // is not enough (a buffer raised above 16 KB flushes more at once).
    long newSize = m_blockSize + 16384;
    char *grown = nullptr;
    if (newSize >= size)
        grown = static_cast<char *>(std::realloc(m_block, static_cast<std::size_t>(newSize)));
    if (!grown) {
        newSize = size;
        grown
            = static_cast<char *>(std::realloc(m_block, static_cast<std::size_t>(newSize > 0 ? newSize : 1)));
    }
    if (!grown)
        return m_status.SetError(-1999, m_texts.growFailed, size, m_name.GetSafeName());
    m_block = grown;
    m_blockSize = newSize;
    return 0;
}

int ALMemoryBase::Create(long size)
{
    if (ALMemoryBase::CreateName(size) < 0)
        return m_status;
    if (m_block)
        return 0;
    if (size == -1)
        size = 16384;
    if (size < 0)
        return m_status.SetError(-1999, m_texts.initFailed, size, m_name.GetSafeName());
    m_block = static_cast<char *>(std::malloc(static_cast<std::size_t>(size > 0 ? size : 1)));
    if (!m_block)
        return m_status.SetError(-1999, m_texts.createFailed, size, m_name.GetSafeName());
    m_blockSize = size;
    return 0;
}

int ALMemoryBase::Open()
{
    if (ALStorage::Open() < 0)
        return m_status;
    if (!m_block)
        return m_status.SetError(-1995, m_texts.noBlock, m_name.GetSafeName());
    m_size = m_blockSize;
    return 0;
}

int ALMemoryBase::Close()
{
    if (CloseBuffer() < 0)
        return m_status;
    if (m_userOwned || !m_block)
        return 0;
    if (m_size > 0) {
        if (m_size != m_blockSize) {
            if (char *trimmed
                = static_cast<char *>(std::realloc(m_block, static_cast<std::size_t>(m_size)))) {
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

int ALMemoryBase::Delete()
{
    if (!m_userOwned) {
        std::free(m_block);
        m_block = nullptr;
        m_blockSize = 0;
    }
    return 0;
}

int ALMemoryBase::LoadBuffer(long position)
{
    if (m_status < 0)
        return m_status;
    if (!m_buffer)
        return -1;
    if (position < 0 || position > m_blockSize)
        return m_status.SetError(
            -1994, "Attempt to read past end of the buffer in ALMemoryBase %s", m_name.GetSafeName());
    m_validCount = static_cast<int>(std::min<long>(m_bufferSize, m_blockSize - position));
    if (m_validCount == 0) {
        m_readIndex = 0;
        m_bufferPosition = position;
        return -1;
    }
    _LoadBuffer(position);
    if (needsProcess())
        Process(static_cast<unsigned>(m_validCount), 1);
    m_bufferPosition = position + m_validCount;
    m_readIndex = 0;
    YieldTime();
    return m_validCount;
}

int ALMemoryBase::FlushBuffer()
{
    if (m_status < 0)
        return m_status;
    if (m_writeIndex) {
        if (needsProcess())
            Process(static_cast<unsigned>(m_writeIndex), 0);
        if (m_blockSize < m_bufferPosition + m_writeIndex
            && GrowUserBuffer(m_bufferPosition + m_writeIndex) < 0) {
            m_writeIndex = 0;
            return m_status;
        }
        _FlushBuffer(m_bufferPosition);
        m_bufferPosition += m_writeIndex;
        m_writeIndex = 0;
        m_size = std::max(m_size, m_bufferPosition);
    }
    m_readIndex = m_validCount = 0;
    YieldTime();
    return 0;
}

int ALMemoryBase::Seek(long position)
{
    FlushBuffer();
    if (m_status < 0)
        return m_status;
    if (position < 0 || position > m_blockSize)
        return m_status.SetError(
            -1994, "Attempt to read past end of the buffer in ALMemoryBase %s", m_name.GetSafeName());
    m_bufferPosition = position;
    return 0;
}

int ALMemoryBase::Rename(const char *newName, int)
{
    if (newName)
        m_name = newName;
    return 0;
}

int ALMemoryBase::UnRename(int)
{
    const std::string old = m_name.GetSafeOldName();
    m_name = old.c_str();
    return 0;
}

int ALMemoryBase::RenameToBackup(int)
{
    m_name.ChangeExtension(".bak");
    return 0;
}
