#pragma once
// Previewers for the panels' windows, and the retirement of the ones a
// panel lets go: a previewer may still be loading a page, so it is hidden,
// parked off-screen under the main window and closed at idle once it is
// ready, oldest first; at shutdown every one is closed, a busy one waited
// for at most five seconds.
//
// Each operation asks the previewer for all seven of its interfaces (the
// window interface is required) and gives them back at its end.
// Threading: the main thread only.

#include "interfaces/PreviewerInterfaces.h"
#include "platform/com/ComPtr.h"

#include <chrono>
#include <deque>
#include <functional>

class CPreviewerManager
{
public:
    // The previewer's window when one is made: a visible child filling the parent.
    static constexpr pf::u32 kWindowStyle = 0x50000000;
    static constexpr int kWindowId = 100;
    static constexpr std::chrono::milliseconds kShutdownWait { 5000 };

    // `create` makes a previewer (the previewer library's class); the main
    // window takes retired previewers' windows.
    using Create = std::function<pf::ComPtr<IPreviewer>()>;
    explicit CPreviewerManager(Create create = {});
    ~CPreviewerManager();
    CPreviewerManager(const CPreviewerManager &) = delete;
    CPreviewerManager &operator=(const CPreviewerManager &) = delete;

    void SetMainWindow(QWidget *window) { m_mainWindow = window; }

    // A previewer with one reference for the caller, its window made in
    // `parent` over `client` when a parent is given; null when none can be
    // made, it lacks its window interface, or its window cannot be made.
    pf::ComPtr<IPreviewer> CreatePreviewer(
        QWidget *parent, const PreviewerRect &client, IPreviewerSite *site);
    // Takes the caller's reference.
    void RetirePreviewer(pf::ComPtr<IPreviewer> previewer);
    // The idle step (force false) and the shutdown rounds (force true).
    void CloseNextRetired(bool force);
    // Shutdown: rounds until the list is empty, `pump` between rounds; a
    // previewer still busy after kShutdownWait is released anyway.
    void CloseAll(const std::function<void()> &pump);

    int retiredCount() const { return int(m_retired.size()); }
    bool busy() const { return m_busy; }

private:
    struct Retired
    {
        pf::ComPtr<IPreviewer> previewer;
        std::chrono::steady_clock::time_point since;
    };
    void close(pf::ComPtr<IPreviewer> previewer);

    Create m_create;
    QWidget *m_mainWindow = nullptr;
    std::deque<Retired> m_retired;
    bool m_busy = false;
    bool m_shuttingDown = false;
    std::chrono::steady_clock::time_point m_shutdownStart;
};
