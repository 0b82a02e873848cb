/*
 * Makes previewers for the panels and takes them back through a queue, so that one still loading a
 * page is not closed in the middle of its work. RetirePreviewer hides and parks a previewer and
 * appends it; CloseNextRetired takes the oldest and either closes it or puts it back at the end;
 * CloseAll repeats that step until the queue is empty. Each operation gathers the interfaces it
 * needs into a short-lived Interfaces value.
 */
#include "desktop/manager/PreviewerManager.h"

#include "platform/com/ClassRegistry.h"

namespace {

// The seven interfaces of one previewer, asked for together; valid when the
// window interface and the others the operations rely on were given.
struct Interfaces
{
    explicit Interfaces(IPreviewer *p)
    {
        window = ask<IPreviewerWindow>(p, IID_IPreviewerWindow);
        if (!window)
            return;
        commands = ask<IPreviewerCommands>(p, IID_IPreviewerCommands);
        options = ask<IPreviewerOptions>(p, IID_IPreviewerOptions);
        associations = ask<IPreviewerAssociations>(p, IID_IPreviewerAssociations);
        browser = ask<IPreviewerBrowser>(p, IID_IPreviewerBrowser);
        menus = ask<IPreviewerMenus>(p, IID_IPreviewerMenus);
        // Without any one of these three the whole set is emptied, window included, so
        // CreatePreviewer refuses such a previewer. Missing commands or options are accepted and
        // stay null.
        if (!associations || !browser || !menus) {
            *this = Interfaces();
            return;
        }
        valid = true;
    }
    Interfaces() = default;

    template <class I> static pf::ComPtr<I> ask(IPreviewer *p, const pf::Guid &iid)
    {
        void *out = nullptr;
        if (pf::failed(p->QueryInterface(iid, &out)))
            return {};
        // QueryInterface has already counted this reference, so it is adopted without adding
        // another; the ComPtr releases it when the set goes.
        return pf::ComPtr<I>::adopt(static_cast<I *>(out));
    }

    bool valid = false;
    pf::ComPtr<IPreviewerWindow> window;
    pf::ComPtr<IPreviewerCommands> commands;
    pf::ComPtr<IPreviewerOptions> options;
    pf::ComPtr<IPreviewerAssociations> associations;
    pf::ComPtr<IPreviewerBrowser> browser;
    pf::ComPtr<IPreviewerMenus> menus;
};

// Still loading: the web viewer reports progress below 100.
bool isBusy(const Interfaces &i)
{
    int percent = 100;
    // A previewer that cannot report its progress counts as finished and does not hold up the
    // queue.
    return pf::succeeded(i.browser->GetProgress(&percent)) && percent < 100;
}

} // namespace

CPreviewerManager::CPreviewerManager(Create create)
    : m_create(std::move(create))
{
    if (!m_create) {
        m_create = [] {
            pf::ComPtr<IPreviewer> p;
            pf::com::ClassRegistry::instance().createInstance(CLSID_VelunorViewer, IID_IPreviewer, p);
            return p;
        };
    }
}

CPreviewerManager::~CPreviewerManager()
{
    // The list's previewers were closed at shutdown; what is left goes with it.
    m_retired.clear();
}

pf::ComPtr<IPreviewer> CPreviewerManager::CreatePreviewer(
    QWidget *parent, const PreviewerRect &client, IPreviewerSite *site)
{
    pf::ComPtr<IPreviewer> previewer = m_create();
    if (!previewer)
        return {};
    Interfaces i(previewer.get());
    if (!i.window)
        return {};
    if (parent && !i.window->Create(0, kWindowStyle, client, parent, kWindowId))
        return {};
    if (site)
        previewer->SetSite(site);
    return previewer;
}

void CPreviewerManager::RetirePreviewer(pf::ComPtr<IPreviewer> previewer)
{
    if (!previewer)
        return;
    m_busy = true;
    Interfaces i(previewer.get());
    if (i.window) {
        // The previewer lives on in the queue after its caller has let it go, so it must not call
        // back into the caller's site.
        previewer->SetSite(nullptr);
        i.window->Show(show_command::Hide);
        if (m_mainWindow)
            i.window->SetParent(m_mainWindow);
        i.window->Move(-200, -200, 100, 100, false);
        i.window->AttachStatusBar(nullptr);
        if (i.browser)
            i.browser->ExecWebCommand(web_command::Stop, 1);
    }
    m_retired.push_back({ std::move(previewer), std::chrono::steady_clock::now() });
    m_busy = false;
}

void CPreviewerManager::close(pf::ComPtr<IPreviewer> previewer)
{
    Interfaces i(previewer.get());
    if (i.window)
        i.window->RelayMessage(previewer_message::Close, 0, 0);
    previewer.reset();
}

void CPreviewerManager::CloseNextRetired(bool force)
{
    if (m_busy || m_retired.empty())
        return;
    // Taken out of the queue before the previewer is called, so a nested call cannot pick the same
    // one.
    Retired next = std::move(m_retired.front());
    m_retired.pop_front();
    Interfaces i(next.previewer.get());
    if (!i.valid) {
        close(std::move(next.previewer));
        return;
    }
    const bool web = next.previewer->GetActiveViewerType() == viewer_type::WebPage;
    // Force skips only the ready state. A forced page at 40 percent still fails the busy test
    // below and goes back to the end of the queue.
    const bool ready = !web || force
        || i.browser->ExecWebCommand(web_command::ReadyState, 0) == web_command::ReadyStateComplete;
    if (!ready) {
        i.browser->ExecWebCommand(web_command::Stop, 1);
        m_retired.push_back(std::move(next));
        return;
    }
    // The wait counts from the start of CloseAll and is shared by the whole queue, not granted to
    // each previewer. Outside a shutdown nothing is overdue.
    const bool overdue
        = m_shuttingDown && std::chrono::steady_clock::now() - m_shutdownStart >= kShutdownWait;
    if (isBusy(i) && !overdue) {
        i.browser->ExecWebCommand(web_command::Stop, 1);
        m_retired.push_back(std::move(next));
        return;
    }
    close(std::move(next.previewer));
}

void CPreviewerManager::CloseAll(const std::function<void()> &pump)
{
    m_shuttingDown = true;
    m_shutdownStart = std::chrono::steady_clock::now();
    // A round may only move a busy previewer to the end; the pump between rounds gives its loading
    // a chance to finish.
    while (!m_retired.empty()) {
        CloseNextRetired(true);
        if (pump)
            pump();
    }
    m_shuttingDown = false;
}
