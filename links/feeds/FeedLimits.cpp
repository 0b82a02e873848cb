/*
 * Starts from the built-in defaults and overwrites only those for which the user's registry holds
 * a usable number, so a key that cannot be opened gives the defaults unchanged.
 */
#include "links/feeds/FeedLimits.h"

#include "platform/registry/Registry.h"
#include "platform/registry/RegistryKey.h"

QString FeedLimitsKey()
{
    return QStringLiteral("Software\\Corvana\\Velunor Link\\Feed Limits");
}

FeedLimits ReadFeedLimits()
{
    FeedLimits limits;
    pf::RegistryKey key;
    if (pf::Registry::program().openKey(
            pf::RegistryRoot::CurrentUser, FeedLimitsKey(), pf::RegistryAccess::Read, &key)
        != 0)
        return limits;
    const auto read = [&key](const char *name, auto *target) {
        // Beyond 0x7FFFFFFF a value would not fit the int fields, so it is ignored like a missing
        // one.
        pf::u32 value = 0;
        if (key.readDword(QLatin1String(name), &value) == 0 && value > 0 && value <= 0x7FFFFFFF)
            *target = std::remove_reference_t<decltype(*target)>(value);
    };
    // Held in 64 bits because the largest accepted number times 1024 overflows an int.
    qint64 kilobytes = 0;
    read(kFeedMaxKilobytesValue, &kilobytes);
    if (kilobytes > 0)
        limits.maxBytes = kilobytes * 1024;
    read(kFeedTimeoutValue, &limits.timeoutSeconds);
    read(kFeedStallValue, &limits.stallSeconds);
    read(kFeedMaxHeadlinesValue, &limits.maxHeadlines);
    return limits;
}
