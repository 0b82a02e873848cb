#include "platform/core/TextModules.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace pf::detail {

namespace {

struct Modules
{
    std::mutex mutex;
    std::vector<ModuleTextFinder> finders;
};

Modules &modules()
{
    static Modules m;
    return m;
}

} // namespace

void addTextModule(ModuleTextFinder own)
{
    Modules &m = modules();
    std::lock_guard lock(m.mutex);
    if (std::find(m.finders.begin(), m.finders.end(), own) == m.finders.end())
        m.finders.push_back(own);
}

void removeTextModule(ModuleTextFinder own)
{
    Modules &m = modules();
    std::lock_guard lock(m.mutex);
    std::erase(m.finders, own);
}

std::optional<QString> findInOtherTextModules(int id, ModuleTextFinder own)
{
    // Held while the others look up, so that a module cannot unload under its
    // look-up; a finder searches its own tables only, so it never comes back.
    Modules &m = modules();
    std::lock_guard lock(m.mutex);
    for (ModuleTextFinder finder : m.finders) {
        if (finder == own)
            continue;
        if (std::optional<QString> text = finder(id))
            return text;
    }
    return std::nullopt;
}

} // namespace pf::detail
