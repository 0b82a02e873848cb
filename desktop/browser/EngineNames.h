#pragma once
// Item names, icons and FTP addresses: the system image lists' index of an
// item's icon (the ZIP file's kept once), an item's names and a file's or a
// shortcut's target path, and the parse of an FTP address.

#include "desktop/browser/ShellItemData.h"
#include "platform/core/Types.h"
#include "platform/shell/IdList.h"

#include <QString>

class CShellBrowserEngine;

class CEngineNames
{
public:
    explicit CEngineNames(CShellBrowserEngine &owner)
        : m_engine(owner)
    {
    }
    CEngineNames(const CEngineNames &) = delete;
    CEngineNames &operator=(const CEngineNames &) = delete;

    int GetIconIndex(const pf::u8 *list, bool open, int kind);
    bool GetItemName(HTREEITEM item, pf::u32 flags, QString *name);
    QString GetItemTargetPath(HTREEITEM item);
    bool ParseFtpAddress(const QString &text, pf::shell::IdList *out);

private:
    friend class CShellBrowserEngine;
    CShellBrowserEngine &m_engine;
    int m_cachedZipIcon[2] = { -1, -1 };
};
