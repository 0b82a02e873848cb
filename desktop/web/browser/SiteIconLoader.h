#pragma once
// Site icons of web pages for the page tabs: the icon's address is worked
// out from the page (its "shortcut icon" link, resolved against the page,
// else "/favicon.ico" of its server), then fetched on a worker thread
// through the HTTP client and a disk cache in which an icon stays a day
// ($XDG_CACHE_HOME/Velunor/site-icons). Only http and https icons are
// fetched, at most 64 KiB and 10 seconds each, and at most kMaxIconFetches
// at once: the rest wait their turn in the order asked.
//
// Threading: start on the user-interface thread; `done` runs there later
// (queued), also on failure (with no bytes). The worker touches only its own
// request.

#include "platform/core/HResult.h"
#include "platform/web/dom/DomSnapshot.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <functional>

namespace siteicons {

inline constexpr qint64 kMaxIconBytes = 64 * 1024;
inline constexpr int kIconTimeoutMs = 10000;
inline constexpr int kMaxIconFetches = 4;

using Done = std::function<void(const QByteArray &iconBytes)>;

// E_INVALIDARG for an empty page address, "about:blank", a file address or
// a page whose icon is not http or https; S_OK when the fetch was queued.
// `snapshot` (links at least) may be null: the server's "/favicon.ico".
pf::HResult StartSiteIconLoad(const QString &pageUrl, const pf::web::PageSnapshot *snapshot, Done done);

// The fetch alone (the address already worked out).
pf::HResult FetchSiteIcon(const QString &iconUrl, Done done);

bool IsFileUrl(const QString &address);
bool IsHttpUrl(const QString &address);

// The icon file's first pictures near 16 and 32 pixels (either may come out
// null); false when the bytes are no picture.
bool DecodeSiteIcon(const QByteArray &bytes, QImage *small, QImage *large);

// The cache folder (made when missing); tests may point it elsewhere.
QString cacheFolder();
void setCacheFolder(const QString &folder);

} // namespace siteicons
