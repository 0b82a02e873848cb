#include "archive/engine/ALMemoryBase.h"

#include <algorithm>

ALMemoryBase::ALMemoryBase(const char *name, ALCase caseMode) : ALStorage(name, 4096, AL_MEMORY_OBJECT, caseMode) {}

int ALMemoryBase::Open()
{
    if (ALStorage::Open() < 0)
        return m_status;
    return 0;
}

int ALMemoryBase::Create(long size)
{
    if (ALStorage::Create(size) < 0)
        return m_status;
    if (m_name.Empty())
        m_name = "AL.TMP";
    return 0;
}

int ALMemoryBase::Close()
{
    if (IsOpen()) {
        FlushBuffer();
        ALStorage::Close();
    }
    return m_status;
}

int ALMemoryBase::LoadBuffer(long position)
{
    if (m_status < 0)
        return m_status;
    if (!m_buffer)
        return -1;
    if (position < 0 || position > m_blockSize)
        return m_status.SetError(-1994, "Attempt to read past end of the buffer in ALMemoryBase %s",
                                 m_name.GetSafeName());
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
        if (m_blockSize < m_bufferPosition + m_writeIndex && GrowUserBuffer(m_bufferPosition + m_writeIndex) < 0) {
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
        return m_status.SetError(-1994, "Attempt to read past end of the buffer in ALMemoryBase %s",
                                 m_name.GetSafeName());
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
