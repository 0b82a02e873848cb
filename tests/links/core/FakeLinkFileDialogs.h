#pragma once
// The tree operations' file dialogs for tests: each answers through the
// function the test sets; unset, a clash is replaced (as a user who
// answers Yes) and an export is cancelled.

#include "links/core/ILinkFileDialogs.h"

#include <functional>

namespace vrtest {

class FakeLinkFileDialogs final : public ILinkFileDialogs
{
public:
    std::function<int(QWidget *owner, const FolderReplaceQuestion &question)> onAskFolderReplace;
    std::function<bool(
        QWidget *owner, ExportFileRequest &request, QString *path, bool *includeVirtualFolders)>
        onAskExportFile;

    int askFolderReplace(QWidget *owner, const FolderReplaceQuestion &question) override
    {
        return onAskFolderReplace ? onAskFolderReplace(owner, question) : replaceanswer::yes;
    }
    bool askExportFile(
        QWidget *owner, ExportFileRequest &request, QString *path, bool *includeVirtualFolders) override
    {
        return onAskExportFile && onAskExportFile(owner, request, path, includeVirtualFolders);
    }
};

} // namespace vrtest
