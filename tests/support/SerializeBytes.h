#pragma once
// A record's bytes as its Serialize writes them, and a Serialize reading
// given bytes (throwing what it throws).

#include "platform/serial/Archive.h"
#include "platform/serial/MemFile.h"

#include <QByteArray>

namespace vrtest {

template <typename T> QByteArray storedBytes(T &object)
{
    pf::MemFile file;
    {
        pf::Archive ar(&file, pf::Archive::store);
        object.Serialize(ar);
        ar.Close();
    }
    return file.Detach();
}

template <typename T> void loadFromBytes(T &object, const QByteArray &bytes)
{
    pf::MemFile file;
    file.Attach(bytes);
    pf::Archive ar(&file, pf::Archive::load);
    object.Serialize(ar);
}

} // namespace vrtest
