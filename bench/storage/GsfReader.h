#pragma once
// The libgsf-based reader the product used before it read compound files
// itself, kept for the benchmark only: an image -> the in-memory tree through
// GsfInfileMSOle, on a worker thread whose stack is sized from the
// directory's depth, since libgsf recurses over directory links.

#include "platform/core/HResult.h"
#include "platform/storage/StorageNode_p.h"

#include <QByteArray>

#include <memory>

namespace bench {

// Reads an image (either format version) into a tree. Answers
// STG_E_FILEALREADYEXISTS, STG_E_INVALIDHEADER or STG_E_DOCFILECORRUPT for
// bad input and STG_E_INSUFFICIENTMEMORY when memory runs out. Stream bytes
// read in total never exceed the image's size.
pf::HResult readCompoundImageWithGsf(
    const QByteArray &image, std::unique_ptr<pf::storage::StorageNode> *root);

} // namespace bench
