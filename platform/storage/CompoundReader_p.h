#pragma once
// A compound file image -> the in-memory tree (private to pf_storage): both
// format versions (512- and 4096-byte sectors), the sector and mini-sector
// allocation tables, and the directory's sibling trees walked with a list of
// pending entries, never by recursion. Each sector, mini sector and directory
// entry is taken once at most, so loops and cross-links are damage, and
// stream bytes read in total never exceed the image's size.

#include "platform/core/HResult.h"
#include "platform/storage/StorageNode_p.h"

#include <QByteArray>

#include <memory>

namespace pf::storage {

// Answers STG_E_FILEALREADYEXISTS for bytes that are not a compound file,
// STG_E_INVALIDHEADER for a broken header, STG_E_DOCFILECORRUPT for any
// damage behind it and STG_E_INSUFFICIENTMEMORY when memory runs out.
HResult readCompoundImage(const QByteArray &image, std::unique_ptr<StorageNode> *root);

} // namespace pf::storage
