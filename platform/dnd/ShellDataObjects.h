#pragma once
// The data objects of file-system items for the namespace's folders
// (GetUIObjectOf with IID_IDataObject): the file drop (CF_HDROP as file
// URLs) and "Shell IDList Array" of the items, so that drags and copies of
// them reach our own windows and the file manager alike.

#include "platform/dnd/DataObject.h"

#include <QByteArray>
#include <QList>

namespace pf::dnd {

// Makes the folders hand out these objects; the program calls it once.
void installShellDataObjects();
// The object for items of one folder (a reference for the caller).
IDataObject *makeFileSystemDataObject(const QByteArray &folderPath, const QList<QByteArray> &names);

} // namespace pf::dnd
