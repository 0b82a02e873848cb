#pragma once
// regsvr32 in-process: a library of ours (loaded by name from the program
// folder, as Module does) registers or unregisters its classes through its
// export "DllRegisterServer" or "DllUnregisterServer" (extern "C", no
// arguments, answering an HRESULT). No child process, no wait.
//
// Results: the export's own; E_FAIL when the library does not load or lacks
// the export (both logged). The library is unloaded again afterwards.
// Threading: the UI thread (loading runs the library's static set-up).

#include "platform/core/HResult.h"

#include <QStringView>

namespace pf::com {

// A class's registration rows could not be written or removed.
inline constexpr HResult SELFREG_E_CLASS = hr(0x80040201);

enum class RegisterMode { Register, Unregister };

HResult registerServer(QStringView library, RegisterMode mode);

} // namespace pf::com
