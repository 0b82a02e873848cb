#pragma once
// Registration of the add-URL helper (what DllRegisterServer and
// DllUnregisterServer do): the browser's eight context-menu entries, which
// name pages installed beside the module, and the class with its interface
// and type library, per user on the systems that take per-user classes, else
// into the classes root.
//
// Errors: SELFREG_E_CLASS when a page path would not fit 259 characters or
// a class key or value cannot be written or deleted; nothing written before
// is rolled back. Menu keys that cannot be made or deleted are passed over.

#include "platform/com/RegisterServer.h"

#include <QString>

namespace pf {
class Registry;
}

namespace AxRegistration {

enum class ClassScope { PerUser, ClassesRoot };

// The scope this system takes: per user on Windows 2000 and XP.
ClassScope systemScope();

pf::HResult registerServer(pf::Registry &registry, const QString &modulePath, ClassScope scope);
pf::HResult unregisterServer(pf::Registry &registry, ClassScope scope);

// The menu entry key of a menu text, below the current user.
QString menuKey(const QString &menuText);

} // namespace AxRegistration
