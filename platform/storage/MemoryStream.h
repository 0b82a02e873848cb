#pragma once
// A stream over bytes it owns (CreateStreamOnHGlobal's part here): reads
// and writes at its position, grows as writes need, a gap past the end is
// zeros. Made with one reference for the caller.
// Threading: one thread at a time.

#include "platform/com/ComPtr.h"
#include "platform/storage/IStream.h"

#include <QByteArray>

namespace pf {

ComPtr<IStream> createMemoryStream(QByteArray bytes = {});
// The whole content of a stream made by createMemoryStream (its position
// unchanged); empty for any other stream.
QByteArray memoryStreamBytes(IStream *stream);

} // namespace pf
