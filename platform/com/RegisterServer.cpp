/*
 * Loads a library, calls its registration export and passes the result back, logging a failure.
 */
#include "platform/com/RegisterServer.h"

#include "platform/com/ComLogging.h"
#include "platform/com/Module.h"

namespace pf::com {

HResult registerServer(QStringView library, RegisterMode mode)
{
    // Being local, it unloads the library on each return, but only after the export has run and
    // its result is copied.
    Module module;
    if (!module.load(library))
        return E_FAIL;
    const char *name = mode == RegisterMode::Register ? "DllRegisterServer" : "DllUnregisterServer";
    using Entry = HResult (*)();
    const auto entry = module.function<Entry>(name);
    if (!entry) {
        qCWarning(lcCom).noquote() << module.path() << "has no" << name;
        return E_FAIL;
    }
    const HResult result = entry();
    if (failed(result))
        qCWarning(lcCom).noquote() << name << "of" << module.path() << "failed:" << Qt::hex
                                   << pf::u32(result);
    return result;
}

} // namespace pf::com
