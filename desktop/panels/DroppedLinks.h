#pragma once
// Reading what is dropped on a panel's tabs and page bars: the web link of
// a dragged Internet shortcut, address or text, and whether a page bar
// takes the data (a file, a web address or links-library items, never a
// folder).
// Threading: the main thread only (data objects are read there).

#include "platform/core/Types.h"

#include <QString>

#include <functional>

namespace pf::dnd {
class IDataObject;
}

// A dropped web link. The title comes from `pageTitle` (the links library's
// title for the address) when it gives one, else from the shortcut's file
// name. A "javascript:" address is kept as the script text and the address
// becomes `dragPageAddress` (the page the drag began on). True when the
// address is not empty.
bool GetDroppedLinkText(pf::dnd::IDataObject *data, const std::function<QString(const QString &)> &pageTitle,
    const QString &dragPageAddress, QString *title, QString *address, QString *script);

// Whether a page bar takes the data.
bool PageBarAcceptsData(pf::dnd::IDataObject *data);
// The effect over a page bar: off a page tab link; on one copy (Ctrl: link)
// when the source allows copy, else link.
pf::u32 PageBarDropEffect(bool overPageTab, pf::u32 allowed, pf::u32 keyState);

// A dropped link's address as a page opens it: one that starts with a path
// placeholder ("%PERSONAL%/a.html") becomes the real path (up to 2,048
// characters); any other address, or a placeholder without a folder, stays.
QString ExpandDroppedAddress(const QString &address);
