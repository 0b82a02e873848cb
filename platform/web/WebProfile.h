#pragma once
// The one persistent web profile "Velunor" that every view of the program
// shares: its storage (cookies, local storage) in the Cookies folder and its
// HTTP cache in the Internet cache folder, both of the special folders (so the
// portable mode's redirection moves them). Set before the first view is made;
// later calls change nothing for views already made.
//
// Threading: the user-interface thread only.

#include <QDateTime>
#include <QString>

#include <optional>

namespace pf::web {

// Empty texts keep the special folders.
void setProfileFolders(const QString &storage, const QString &cache);

// What the user may clear: the whole HTTP cache, every cookie, the
// visited-links list.
void clearHttpCache();
void deleteAllCookies();
void clearVisitedLinks();

// The profile follows its cookies from now on (it is made if it was not).
void watchCookies();
// Removes every cookie, or those the store added after `since` (cookies it
// held before the program's first page loaded count as older); waits up to
// waitMs for the store to confirm. True when every one went.
bool deleteCookies(const std::optional<QDateTime> &since, int waitMs = 3000);
// The cookies the profile holds as far as it has seen.
int cookieCount();

} // namespace pf::web
