#pragma once
// The string registries of the modules of a process. Each module (program or
// shared library) keeps its own texts (platform/ui/strings/StringTable.h); a look-up
// that finds nothing among its module's tables asks the other modules, in the
// order they registered, so that a helper library that shows a text by its
// caller's id (a bar's tooltips, a dialog's title) finds the caller's text.
//
// Threads: any; a module adds itself with its first table and removes itself
// with its last.

#include <QString>

#include <optional>

namespace pf::detail {

using ModuleTextFinder = std::optional<QString> (*)(int id);

void addTextModule(ModuleTextFinder own);
void removeTextModule(ModuleTextFinder own);
// The text from the first module other than `own` that has the id.
std::optional<QString> findInOtherTextModules(int id, ModuleTextFinder own);

} // namespace pf::detail
