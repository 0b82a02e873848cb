#pragma once
// What the engine needs of the desktop around it: the Desktop Manager's
// link objects and panels, its menus and the program's message box. The
// Desktop Manager gives one to the engine; tests give fakes. Main thread.

#include "platform/core/Guid.h"
#include "platform/core/HResult.h"
#include "platform/core/Types.h"

#include <QString>

class QWidget;
namespace pf {
class IStorage;
class IUnknown;
} // namespace pf

class IShellEngineHost
{
public:
    virtual ~IShellEngineHost() = default;
    // The desktop's link objects that point at the old list now point at the new.
    virtual void UpdateLinksAfterRename(const pf::u8 *oldList, const pf::u8 *newList) = 0;
    // The views of the Desktop Manager's two panels read their folders again.
    virtual void RefreshPanelViews() = 0;
    // The menu entries derived from the shell are no longer current.
    virtual void InvalidateShellMenus() = 0;
    // A warning box (exclamation icon, OK) with the title given.
    virtual void ShowWarning(const QString &text, const QString &title) = 0;
    // Whether some section of the desktop has the GUID text, in the
    // category "VD_Sections".
    virtual bool HasSection(const QString &category, const QString &guidText) { return false; }
    // An error box (stop icon, OK) with the title given.
    virtual void ShowError(const QString &text, const QString &title) { ShowWarning(text, title); }
    // A pop-up menu of the engine is shown (on) or closed (off), so that
    // the desktop holds back what it does while one is open.
    virtual void MenuTracking(bool on) { }
    // The typed-URL history dropped down under the window; the address
    // chosen, empty when cancelled or without one.
    virtual QString ShowUrlHistory(QWidget *window) { return {}; }
    // The window text of the web view around the window a previewer was
    // last asked for (empty when none).
    virtual QString WebViewLocationText() const { return {}; }
    // The program runs portable (-m, or from a removable or CD-ROM drive).
    virtual bool IsPortableInstall() const { return false; }
    // The current panel shows the item (the menus' "Explore"); false when
    // there is no panel to show it.
    virtual bool BrowseCurrentPanelTo(const pf::u8 *list) { return false; }
    // A hosted view asks for a new window (a pop-up or a link opened in a
    // new window) in the first panel or in the current one: `out` receives
    // the new page's object (a reference for the caller), `flags` goes in
    // (bit 0x100: the user asked for it) and is cleared when refused.
    // Answers 0 when the panel took the request, 1 when it refused, and a
    // failure without such a panel.
    virtual pf::HResult ForwardNewWindow(bool firstPanel, pf::IUnknown **out, pf::u32 *flags)
    {
        return pf::E_FAIL;
    }
    // A service of the desktop asked for by interface id (the path
    // resolver, ...): S_OK with a reference for the caller, else
    // E_NOINTERFACE with a null result.
    virtual pf::HResult QueryDesktopService(const pf::Guid &iid, void **out)
    {
        *out = nullptr;
        return pf::E_NOINTERFACE;
    }
    // A links-library host (its ILinkLibraryHost, with a reference for the
    // caller) writing into the root storage given, or into the open
    // desktop file when null; E_NOINTERFACE without one.
    virtual pf::HResult CreateLinkLibraryHost(pf::IStorage *root, pf::IUnknown **out)
    {
        *out = nullptr;
        return pf::E_NOINTERFACE;
    }
};
