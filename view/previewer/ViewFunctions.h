#pragma once
// The library's free functions for addresses, shortcut files, folders,
// error texts, file names and menus. Stateless; failures answer a neutral
// value (empty text, false, 0) and show nothing.
// Threading: any thread.

#include "platform/core/Types.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace pf::ui {
class Menu;
}

namespace vrview {

// True for "scheme:" followed by "//" or "\\" (any scheme: "https://" too)
// and for "about:", "javascript:" and "mailto:" addresses; false for paths
// and host names without a scheme.
bool HasUrlScheme(const QString &text);
// URLs resolve by URL rules; paths join with one "/" between base and name.
QString JoinPath(const QString &base, const QString &name);
QString StripScriptPart(const QString &text);
QString GetScriptPart(const QString &text);
bool BeginsWithScript(const QString &text);
// "about:blank" when no start page is set.
QString GetStartPage();

// The [InternetShortcut] "URL" value (at most 2048 bytes); empty when missing.
QString ReadUrlFromShortcutFile(const QString &path);

// The library's private temporary folder (mode 0700), made when missing;
// empty when it cannot be made.
QString GetTempFolder();
// Every missing level is made; false as soon as one cannot be.
bool CreateFolderPath(const QString &path);

// The system's text for a Win32 error number without its final line break;
// empty when the system has none.
QString GetSystemErrorText(pf::u32 code);
// Line breaks removed; < > : " / \ | become "-".
QString MakeFileNameText(const QString &text);
bool IsRelativePath(const QString &path);
// The extension, dot included, without regard to case; false without one.
bool ExtensionInList(const QString &path, const QStringList &list);

// Merges `source` into `destination` at `position` by the shell's rules:
// flag 1 separators around the merged items, flag 2 submenus carry ids.
// Ids are raised by `offset`; items above `highest` are left out. Answers
// one more than the highest id used, at least the offset.
pf::u32 CopyMenuItems(pf::ui::Menu *destination, const pf::ui::Menu *source, int position, pf::u32 offset,
    pf::u32 highest, pf::u32 flags);
// Renumbers the command items from 1, last item first, keeping their old ids
// in `ids`; counter -1 starts afresh. Answers how many were renumbered.
int NumberMenuCommands(pf::ui::Menu *menu, std::vector<pf::u32> *ids, int *counter);

// Opens the Favorites folder (the folder of ".url" files) in the file manager.
void OrganizeFavorites();
// The Internet options dialog: there is no such panel here.
void ShowInternetOptions();

} // namespace vrview
