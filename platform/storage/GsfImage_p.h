#pragma once
// Compound file images -> the in-memory tree, through libgsf (private to
// pf_storage). libgsf runs on a worker thread whose stack is sized from the
// directory's depth, since it recurses over directory links.

#include "platform/core/HResult.h"
#include "platform/storage/StorageNode_p.h"

#include <QByteArray>

#include <memory>

namespace pf::storage {

// Reads an image (either format version) into a tree. Answers
// STG_E_FILEALREADYEXISTS, STG_E_INVALIDHEADER or STG_E_DOCFILECORRUPT for
// bad input and STG_E_INSUFFICIENTMEMORY when memory runs out. Stream bytes
// read in total never exceed the image's size.
HResult readCompoundImage(const QByteArray &image, std::unique_ptr<StorageNode> *root);

} // namespace pf::storage
