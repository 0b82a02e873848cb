#pragma once
// A check of a compound file image before libgsf parses it (private to
// pf_storage): header fields, the reach of the allocation tables and the
// directory tree, with no allocation beyond a small multiple of the image
// size. libgsf walks the directory recursively, so the depth found here sizes
// the stack it is given.

#include "platform/core/HResult.h"

#include <QByteArrayView>

#include <cstddef>

namespace pf::storage {

struct CompoundScan
{
    HResult result = S_OK; // STG_E_FILEALREADYEXISTS, _INVALIDHEADER or _DOCFILECORRUPT
    const char *problem = ""; // what was wrong, for the log
    size_t depth = 0; // longest chain of directory links from the root
    size_t entries = 0; // directory entries in the directory's sectors
};

CompoundScan scanCompoundImage(QByteArrayView image);

} // namespace pf::storage
