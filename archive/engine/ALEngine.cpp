/*
 * Supplies the default engine data block and copies storage errors into the engine's status.
 */
#include "archive/engine/ALEngine.h"

#include "archive/engine/ALStorage.h"

int ALEngine::WriteEngineData(ALStorage *out)
{
    if (!out)
        return m_status;
    out->WriteGlShort(0);
    return out->m_status;
}

int ALEngine::ReadEngineData(ALStorage *in)
{
    if (!in)
        return m_status;
    short ignored = 0;
    in->ReadGlShort(ignored);
    return in->m_status;
}

// With no storage error, the engine's own earlier status is left as it was.
bool ALEngine::TakeStorageError(const ALStorage &in, const ALStorage &out)
{
    if (in.m_status < 0)
        m_status = in.m_status;
    else if (out.m_status < 0)
        m_status = out.m_status;
    else
        return false;
    return true;
}
