#pragma once
// System error numbers and their texts (FormatMessage's role).

#include "platform/core/Types.h"

#include <QString>

namespace pf {

// Win32 error number for an errno value; the codes the system's code branches on.
u32 win32FromErrno(int err);

// The system's text for a Win32 error number, or an empty string when the
// number is unknown (callers supply their own fallback, "Unknown Error\n").
QString systemErrorText(u32 win32Code);

} // namespace pf
