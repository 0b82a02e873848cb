/*
 * Holds the registered browser-window implementation and a few small settings for the rest of the
 * desktop. The pop-up setting is kept in memory after its first read and written through to the
 * profile, while the encoding switch goes to the registry on every call. The drag address lives in
 * memory only.
 */
#include "desktop/web/browser/BrowserWindows.h"

#include "desktop/helpers/RegistryHelpers.h"
#include "platform/registry/Profile.h"

namespace {

IBrowserWindows *g_windows = nullptr;
int g_ownPopup = -1; // not read yet

const QString internationalKey = QStringLiteral("Software\\Microsoft\\Internet Explorer\\International");

} // namespace

IBrowserWindows *browserWindows()
{
    return g_windows;
}

void setBrowserWindows(IBrowserWindows *windows)
{
    g_windows = windows;
}

int GetOwnPopupWindowSetting()
{
    // A negative value means the profile has not been asked; an absent entry then counts as 1.
    if (g_ownPopup < 0)
        g_ownPopup = pf::Profile::program().GetProfileInt(
            QStringLiteral("Settings"), QStringLiteral("IE Own Popup Window"), 1);
    return g_ownPopup;
}

void SetOwnPopupWindowSetting(int value)
{
    g_ownPopup = value;
    pf::Profile::program().WriteProfileInt(
        QStringLiteral("Settings"), QStringLiteral("IE Own Popup Window"), value);
}

bool IsEncodingAutoDetectOn()
{
    return RegReadDword(pf::RegistryRoot::CurrentUser, internationalKey, QStringLiteral("AutoDetect"), 0)
        != 0;
}

void FlipEncodingAutoDetect()
{
    // An absent value reads as 0, so the first flip stores 1.
    RegWriteDword(pf::RegistryRoot::CurrentUser, internationalKey, QStringLiteral("AutoDetect"),
        IsEncodingAutoDetectOn() ? 0 : 1);
}

namespace {
QString &dragPageAddress()
{
    static QString address;
    return address;
}
} // namespace

QString GetDragPageAddress()
{
    return dragPageAddress();
}

void SetDragPageAddress(const QString &address)
{
    dragPageAddress() = address;
}
