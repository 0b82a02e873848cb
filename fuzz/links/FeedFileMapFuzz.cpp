// Fuzz target for the download cache index (a file the desktop program
// writes too): any bytes as "RSS_URLFiles.ors", read into the map and
// written back.
// Built with clang's -fsanitize=fuzzer,address,undefined.

#include "links/feeds/FeedFiles.h"

#include <QDir>
#include <QFile>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const bool ready = [] {
        const QString cache = QDir::tempPath() + QStringLiteral("/vr-fuzz-feedmap-%1").arg(::getpid());
        qputenv("XDG_CACHE_HOME", cache.toUtf8());
        return !FeedCacheFolder(true).isEmpty();
    }();
    if (!ready || size > 1 << 20)
        return 0;
    {
        QFile index(FeedCacheIndexPath());
        if (!index.open(QIODevice::WriteOnly))
            return 0;
        index.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    ResetFeedFileMap();
    LoadFeedFileMap();
    // Every entry kept names a file that exists (none do here but the index).
    for (const QString &key : FeedCacheKeys())
        if (!QFile::exists(FeedCacheEntry(key)))
            std::abort();
    SaveFeedFileMap();
    return 0;
}
