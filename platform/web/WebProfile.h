#pragma once
// The one persistent web profile "Velunor" that every view of the program
// shares: its storage (cookies, local storage) in the Cookies folder and its
// HTTP cache in the Internet cache folder, both of the special folders (so the
// portable mode's redirection moves them). Set before the first view is made;
// later calls change nothing for views already made.
//
// Threading: the user-interface thread only.

#include <QString>

namespace pf::web {

// Empty texts keep the special folders.
void setProfileFolders(const QString &storage, const QString &cache);

// What the user may clear: the whole HTTP cache, every cookie, the
// visited-links list.
void clearHttpCache();
void deleteAllCookies();
void clearVisitedLinks();

} // namespace pf::web
