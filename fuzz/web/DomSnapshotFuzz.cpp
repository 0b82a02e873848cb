// Fuzz target for what the DOM bridge reports of a page: the snapshot reader
// on any bytes, its write-back (read again, it must give the same bytes) and
// the site-icon address taken from it.
// Built with clang's -fsanitize=fuzzer,address,undefined.

#include "platform/web/dom/DomSnapshot.h"

#include <QByteArray>
#include <QUrl>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size > 1 << 20)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    pf::web::PageSnapshot snapshot;
    QString error;
    if (!pf::web::readSnapshot(bytes, &snapshot, &error)) {
        if (error.isEmpty() || !snapshot.links.isEmpty() || !snapshot.url.isEmpty())
            std::abort();
        return 0;
    }
    if (snapshot.links.size() > pf::web::kMaxSnapshotEntries
        || snapshot.forms.size() > pf::web::kMaxSnapshotEntries)
        std::abort();
    const QByteArray written = pf::web::writeSnapshot(snapshot);
    pf::web::PageSnapshot again;
    if (!pf::web::readSnapshot(written, &again) || pf::web::writeSnapshot(again) != written)
        std::abort();
    const QString icon = pf::web::siteIconAddress(snapshot);
    if (!icon.isEmpty()) {
        const QString scheme = QUrl(icon).scheme();
        if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
            std::abort();
    }
    return 0;
}
