#pragma once
// What the program wires into the Desktop Manager: the command hooks of its
// windows (handed in when the manager is made), the main frame's private messages, the shell side of the
// panel views' file lists, the status window, the Internet clean-up's host, the links library as the
// namespace engine attaches it, and that it closes.

#include "desktop/manager/DesktopCommandHooks.h"
#include "platform/com/ComPtr.h"
#include "platform/shell/IdList.h"
#include <QString>
#include <functional>
#include <memory>

class ILinkItemAccess;
class ICleanupTraces;
class ICleanupUi;
class CProgressSink;
class CZR_PanelView;
namespace pf::shell {
class IBrowserStatusBar;
class IContextMenu;
class IShellView;
} // namespace pf::shell
class CZRO_DesktopManager;

class CDesktopManagerWiring
{
public:
    CDesktopManagerWiring(CZRO_DesktopManager &owner, const DesktopCommandHooks &hooks)
        : m_dm(owner)
    {
        setCommandHooks(hooks);
    }
    CDesktopManagerWiring(const CDesktopManagerWiring &) = delete;
    CDesktopManagerWiring &operator=(const CDesktopManagerWiring &) = delete;

    // What the Internet cleanup removes and asks with, and the progress
    // window of a run; the start times are taken when it is given.
    struct CleanupHost
    {
        ICleanupTraces *traces = nullptr;
        ICleanupUi *ui = nullptr;
        std::function<std::unique_ptr<CProgressSink>()> progress;
    };
    // The main window gives its status bar (with its width) to the views;
    // the provider answers null once the window is gone.
    using StatusWindowProvider = std::function<pf::shell::IBrowserStatusBar *(int *width)>;
    // The shell side of a panel view's file list, which only the app's views
    // know: the list's shell view (null when the view has none), and the
    // running of a command chosen from a shell menu built in first..last
    // for that view.
    struct PanelShellMenus
    {
        std::function<pf::shell::IShellView *(CZR_PanelView *view)> shellView;
        std::function<bool(
            CZR_PanelView *view, pf::shell::IContextMenu *menu, unsigned id, unsigned first, unsigned last)>
            runCommand;
    };
    using FrameMessageHandler = std::function<qintptr(unsigned message, quintptr wParam, qintptr lParam)>;
    // The main frame's private messages (the app installs the frame's
    // handler); without a handler the answer is 0.
    static constexpr unsigned frameMenuNotice = 1033; // WM_USER + 9
    // The links library inside the desktop, as the namespace engine
    // attaches it: its root (null while not attached) and whether its tree
    // has unsaved changes.
    struct LinksLibraryHooks
    {
        std::function<pf::ComPtr<ILinkItemAccess>()> root;
        std::function<bool()> modified;
        std::function<pf::shell::IdList()> rootList;
    };
    // The links library's data changed (its host let go of the storage
    // after a change or a write); the desktop counts as modified.
    void SetLinksDataChanged(bool changed) { m_linksDataChanged = changed; }
    bool linksDataChanged() const { return m_linksDataChanged; }
    void setLinksLibraryHooks(LinksLibraryHooks hooks) { m_linksLibrary = std::move(hooks); }
    // What the links library's folder of an item says of it: its kind and
    // target text; false when the item is none of its folders.
    bool LinkFolderOf(const pf::u8 *list, pf::u32 *kind, QString *target) const;
    pf::ComPtr<ILinkItemAccess> linksItemAccess() const;
    // The item list of the links root the engine shows; null without one.
    pf::shell::IdList linksRootList() const;
    // The program's windows as the commands see them (replaced as a whole:
    // a test swaps one concern by handing the others back).
    void setCommandHooks(const DesktopCommandHooks &hooks)
    {
        m_frame = &hooks.frame;
        m_addressBar = &hooks.addressBar;
        m_opener = &hooks.opener;
        m_application = &hooks.application;
        m_dialogs = &hooks.dialogs;
    }
    DesktopCommandHooks commandHooks() const
    {
        return { *m_frame, *m_addressBar, *m_opener, *m_application, *m_dialogs };
    }
    IDesktopFrame &frame() const { return *m_frame; }
    IDesktopAddressEdit &addressBar() const { return *m_addressBar; }
    IDesktopOpener &opener() const { return *m_opener; }
    IDesktopFileCommands &application() const { return *m_application; }
    IDesktopDialogs &dialogs() const { return *m_dialogs; }
    void setFrameMessageHandler(FrameMessageHandler handler) { m_frameMessage = std::move(handler); }
    qintptr SendToMainFrame(unsigned message, quintptr wParam, qintptr lParam);
    void setPanelShellMenus(PanelShellMenus menus) { m_panelShellMenus = std::move(menus); }
    const PanelShellMenus &panelShellMenus() const { return m_panelShellMenus; }
    void setStatusWindow(StatusWindowProvider provider) { m_statusWindow = std::move(provider); }
    const StatusWindowProvider &statusWindowProvider() const { return m_statusWindow; }
    const CleanupHost &cleanupHost() const { return m_cleanupHost; }
    // The program tells while it closes (IsApplicationClosing).
    void setApplicationClosing(bool closing) { m_applicationClosing = closing; }
    bool applicationClosing() const { return m_applicationClosing; }
    void setCleanupHost(CleanupHost host);

private:
    friend class CZRO_DesktopManager;
    CZRO_DesktopManager &m_dm;
    CleanupHost m_cleanupHost;
    StatusWindowProvider m_statusWindow;
    // Never null: set from references at construction.
    IDesktopFrame *m_frame = nullptr;
    IDesktopAddressEdit *m_addressBar = nullptr;
    IDesktopOpener *m_opener = nullptr;
    IDesktopFileCommands *m_application = nullptr;
    IDesktopDialogs *m_dialogs = nullptr;
    FrameMessageHandler m_frameMessage;
    PanelShellMenus m_panelShellMenus;
    bool m_linksDataChanged = false;
    LinksLibraryHooks m_linksLibrary;
    bool m_applicationClosing = false;
};
