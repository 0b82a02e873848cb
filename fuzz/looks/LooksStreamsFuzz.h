#pragma once
// Shared by the looks fuzz targets: runs a load over the bytes and checks
// that a record that reads writes a record that reads again.

#include "platform/core/Exception.h"
#include "platform/serial/Archive.h"
#include "platform/serial/MemFile.h"

#include <cstdio>
#include <cstdlib>

#define check(ok) lookFuzzCheck(ok, #ok, __LINE__)
inline void lookFuzzCheck(bool ok, const char *what, int line)
{
    if (!ok) {
        std::fprintf(stderr, "check failed at line %d: %s\n", line, what);
        std::abort();
    }
}

template <typename F> bool loadBytes(const uint8_t *data, size_t size, F load)
{
    pf::MemFile file;
    file.Attach(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    try {
        pf::Archive ar(&file, pf::Archive::load);
        load(ar);
        return true;
    } catch (const pf::Exception &) {
        return false;
    }
}

template <typename F> QByteArray storeBytes(F store)
{
    pf::MemFile file;
    pf::Archive ar(&file, pf::Archive::store);
    store(ar);
    ar.Close();
    return file.Detach();
}
