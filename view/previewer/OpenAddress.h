#pragma once
// The Open dialog's rules: the folder placeholders ("%FAVORITES%\..."), the
// typed-address history it lists, and which typed texts it accepts.
// Threading: the UI thread (the settings are the program's).

#include <QString>
#include <QStringList>

namespace open_address {

// The placeholders in table order ("%APPDATA%" .. "%WINDOWS%").
QStringList placeholderNames();
// The folder a text's leading placeholder names; empty when it names none
// (Windows-only folders have none here). "%TMP%" only when it is the whole
// text.
QString placeholderFolder(const QString &text);
// The placeholder between the first two '%' put in as its folder, the text
// before the first '%' dropped; empty when there is none.
QString expandFolderPlaceholder(const QString &text);
// The typed addresses of the settings' "URL History", in key order.
QStringList urlHistory();
// The address OK opens: the expansion when there is one; empty when the
// text is neither a URL nor an existing file that is not a folder.
QString acceptedAddress(const QString &typed);

inline constexpr const char *kInvalidAddress
    = "Address must contain the valid path of an existing local file\nor the Internet address of a document.";
inline constexpr const char *kCaption = "Velunor Viewer";

} // namespace open_address
