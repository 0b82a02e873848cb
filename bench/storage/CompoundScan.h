#pragma once
// The check the libgsf-based reader ran before libgsf parsed an image, kept
// for the benchmark's reference reader: header fields, the reach of the
// allocation tables and the directory tree. libgsf walks the directory
// recursively, so the depth found here sizes the stack it is given.

#include "platform/core/HResult.h"

#include <QByteArrayView>

#include <cstddef>

namespace bench {

using pf::HResult;

struct CompoundScan
{
    HResult result = pf::S_OK; // STG_E_FILEALREADYEXISTS, _INVALIDHEADER or _DOCFILECORRUPT
    const char *problem = ""; // what was wrong, for the log
    size_t depth = 0; // longest chain of directory links from the root
    size_t entries = 0; // directory entries in the directory's sectors
};

CompoundScan scanCompoundImage(QByteArrayView image);

} // namespace bench
