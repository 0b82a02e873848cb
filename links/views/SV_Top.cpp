#include "links/views/SV_Top.h"

#include "interfaces/IHostBrowser.h"
#include "links/core/LinkUtilities.h"
#include "links/core/SF_Top.h"
#include "platform/shell/IShellBrowser.h"
#include "strings/VrLink.h"

namespace {
constexpr int kInvalidBrowser = IDS_INVALID_BROWSER;
}

CSV_Top::CSV_Top(CSF_Top *root)
    : CSV_Folder(root)
{
}

QString CSV_Top::pageLocation() const
{
    return QStringLiteral("about:blank");
}

bool CSV_Top::CreateViewWindowImpl(const pf::shell::FolderSettings *settings,
    pf::shell::IShellBrowser *browser, const QRect &rect, QWidget **out)
{
    // Only the desktop's browser answers the view site.
    if (!browser || !pf::queryInterface<pf::IUnknown>(browser, IID_IHostBrowser)) {
        QWidget *owner = nullptr;
        if (browser)
            browser->GetWindow(&owner);
        ShowErrorMessage(owner, -1, LoadResString(kInvalidBrowser), kInvalidBrowser);
        return false;
    }
    return CSV_Folder::CreateViewWindowImpl(settings, browser, rect, out);
}
