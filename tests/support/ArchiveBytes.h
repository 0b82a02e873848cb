#pragma once
// The bytes an archive engine wrote to a memory storage.

#include "archive/engine/ALMemory.h"

#include <QByteArray>

namespace vrtest {

// What the storage holds; `close` first closes it, so that what a writer
// still buffers is in the block (an engine test reading a storage it keeps
// using passes false).
inline QByteArray archiveBytes(ALMemory &m, bool close = true)
{
    if (close)
        m.Close();
    return m.GetSize() > 0 ? QByteArray(m.GetBlock(), static_cast<qsizetype>(m.GetSize())) : QByteArray();
}

} // namespace vrtest
