#pragma once
// The file dialogs of the tree's operations (links/wizards): the question
// when a copied node meets one of its name, and where an export goes;
// handed in with the library's other services (SetLinkServices).
// Threading: the user-interface thread.

#include "links/core/LinksExchange.h"
#include "links/core/TreeOperations.h"

class ILinkFileDialogs
{
public:
    virtual ~ILinkFileDialogs() = default;
    // "Confirm Folder Replace": a replaceanswer.
    virtual int askFolderReplace(QWidget *owner, const FolderReplaceQuestion &question) = 0;
    // The export's save dialog: true with the chosen path and whether the
    // desktop shortcuts go too; the folder the user last looked at stays in
    // the request, whatever the answer.
    virtual bool askExportFile(
        QWidget *owner, ExportFileRequest &request, QString *path, bool *includeVirtualFolders)
        = 0;
};
