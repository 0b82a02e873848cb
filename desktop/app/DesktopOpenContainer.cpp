/*
 * Holds one CDesktopFileStorage and passes calls on to it. The object exists from Open on, even
 * after a failure, while m_open records success. The storage, the commit and the version calls
 * need m_open; path, format and error code need only the object, so a failed Open can still be
 * asked for its error.
 */
#include "desktop/app/DesktopOpenContainer.h"

#include "desktop/file/DesktopFileStorage.h"

using namespace pf;

CDesktopOpenContainer::CDesktopOpenContainer() = default;

CDesktopOpenContainer::~CDesktopOpenContainer()
{
    Close();
}

void CDesktopOpenContainer::Close()
{
    if (!m_file)
        return;
    // Only an object that opened is given up through its reference count.
    if (m_open)
        m_file->Release(); // the last reference deletes it
    else
        delete m_file;
    m_file = nullptr;
    m_open = false;
}

HResult CDesktopOpenContainer::Open(const QString &path, bool create, bool readOnly)
{
    Close();
    m_file = new CDesktopFileStorage();
    const HResult r = m_file->Open(path, create, readOnly);
    m_open = succeeded(r);
    return r;
}

HResult CDesktopOpenContainer::Commit()
{
    if (!m_open)
        return E_FAIL;
    const HResult r = m_file->Commit(0);
    if (failed(r))
        m_commitError = u32(r) & 0xFFFF;
    return r;
}

IStorage *CDesktopOpenContainer::storage() const
{
    return m_open ? m_file : nullptr;
}

QString CDesktopOpenContainer::path() const
{
    return m_file ? m_file->path() : QString();
}

int CDesktopOpenContainer::CheckVersion()
{
    return m_open ? m_file->CheckVersion() : -5;
}

bool CDesktopOpenContainer::WriteVersion()
{
    return m_open && m_file->WriteVersion();
}

bool CDesktopOpenContainer::IsCurrentVersion() const
{
    return m_open && m_file->IsCurrentVersion();
}

void CDesktopOpenContainer::SetCurrentFormat()
{
    if (m_file)
        m_file->SetCurrentFormat();
}

bool CDesktopOpenContainer::IsCurrentFormat() const
{
    return m_file && m_file->IsCurrentFormat();
}

// The storage's own error comes first; a failed commit's low 16 bits are the fallback, so
// 0x80070070 is kept as 0x70. Close does not clear that value.
u32 CDesktopOpenContainer::GetLastErrorCode(bool clear)
{
    u32 e = m_file ? m_file->GetLastErrorCode(clear) : 0;
    if (!e)
        e = m_commitError;
    if (clear)
        m_commitError = 0;
    return e;
}
