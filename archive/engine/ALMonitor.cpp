#include "archive/engine/ALMonitor.h"

#include "archive/engine/ALStorage.h"

ALMonitor::ALMonitor(ALMonitorType type)
    : m_monitorType(type & 0xFF)
{
}

ALMonitor::~ALMonitor() = default;

void ALMonitor::DirectoryExist(ALName *) { }

int ALMonitor::OverwriteExistingFile(ALStorage *target, int)
{
    return (!target || m_overwriteMode == 2) ? 1 : 0;
}

int ALMonitor::OperationContinue()
{
    return m_continue;
}

int ALMonitor::ReplaceExistingFile(ALEntry *existing, ALEntry *replacement)
{
    if (!existing || !replacement)
        return 1;
    return m_overwriteMode == 2 ? 1 : 0;
}

void ALMonitor::SetContinue(int value)
{
    m_continue = value;
}

int ALMonitor::Progress(long position, ALStorage &storage)
{
    m_count = position - m_objectStart;
    if (m_objectSize == -1)
        m_objectSize = storage.GetSize();
    long reference = m_objectSize;
    if (m_monitorType == AL_MONITOR_WHOLE_JOB) {
        m_count += m_jobSoFar;
        reference = m_jobSize;
    }
    if (reference == 0)
        m_percent = -1;
    else if (reference >= 1000000)
        m_percent = static_cast<int>(m_count / (reference / 100));
    else
        m_percent = static_cast<int>(m_count * 100 / reference);
    return m_continue;
}

int ALMonitor::ArchiveOperation(ALArchiveOperation, ALArchive *, ALEntry *)
{
    return m_continue;
}

void ALMonitor::VerboseMessage(ALArchiveOperation, const char *, ...) { }

int ALMonitor::GetDecryptPassword(ALStorage *, ALStorage *, int, const char **password)
{
    if (password)
        *password = nullptr;
    return AL_NO_PASSWORD;
}

ALMonitor &ALDefaultMonitor()
{
    static ALMonitor monitor(AL_MONITOR_EACH_OBJECT);
    return monitor;
}
