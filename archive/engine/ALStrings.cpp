#include "archive/engine/ALStrings.h"

#include "archive/engine/ALLogging.h"
#include "platform/ui/strings/StringTable.h"

#include <map>
#include <mutex>
#include <string>

Q_LOGGING_CATEGORY(lcArchive, "vr.archive")

const char *ALString(int id)
{
    // The status texts are printf formats in bytes; each id is converted once
    // and kept for the life of the module (jobs on several threads may ask).
    static std::mutex mutex;
    static std::map<int, std::string> cache;
    std::lock_guard lock(mutex);
    auto it = cache.find(id);
    if (it == cache.end()) {
        const auto text = pf::StringTable::find(id);
        if (!text)
            qCWarning(lcArchive) << "missing archive string" << id;
        it = cache.emplace(id, text ? text->toUtf8().toStdString() : std::string()).first;
    }
    return it->second.c_str();
}
