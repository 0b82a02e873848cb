#pragma once
// The in-memory tree -> a compound file image (private to pf_storage):
// version 3, 512-byte sectors, streams under 4096 bytes in the mini stream,
// each storage's children as a balanced red-black tree. Element names,
// classes, state bits and storage modification times are kept.

#include "platform/core/HResult.h"
#include "platform/storage/StorageNode_p.h"

#include <QByteArray>

namespace pf::storage {

// STG_E_MEDIUMFULL when the image would pass the format's 2 GB,
// STG_E_INSUFFICIENTMEMORY when memory runs out.
HResult writeCompoundImage(const StorageNode &root, QByteArray *image);

} // namespace pf::storage
