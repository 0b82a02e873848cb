#include "archive/engine/ALOpenFiles.h"

#include "archive/engine/ALStorage.h"

ALOpenInputFile::ALOpenInputFile(ALStorage &storage)
    : m_storage(storage)
    , m_wasOpen(storage.IsOpen())
{
    if (!m_wasOpen)
        m_storage.Open();
}

ALOpenInputFile::~ALOpenInputFile()
{
    if (!m_wasOpen && m_storage.IsOpen())
        m_storage.Close();
}

ALOpenOutputFile::ALOpenOutputFile(ALStorage &storage)
    : m_storage(storage)
    , m_wasOpen(storage.IsOpen())
{
    if (!m_wasOpen)
        m_storage.Create(-1);
}

ALOpenOutputFile::~ALOpenOutputFile()
{
    if (!m_wasOpen && m_storage.IsOpen())
        m_storage.Close();
}

void ALOpenOutputFile::ForceClose()
{
    m_storage.Close();
    m_wasOpen = false;
}
