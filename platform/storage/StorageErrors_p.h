#pragma once
// The STG_E_ results that system errors stand for (private to pf_storage).

#include "platform/core/HResult.h"

#include <QString>

namespace pf::storage {

// A failed open of path: missing file or folder, no permission, ...
HResult hresultForOpenErrno(int err, const QString &path);

// A failed write of a whole file: STG_E_MEDIUMFULL when no space or quota is
// left, else STG_E_WRITEFAULT.
HResult hresultForWriteErrno(int err);

} // namespace pf::storage
