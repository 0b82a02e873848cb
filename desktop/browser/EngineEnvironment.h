#pragma once
// What the engine takes from its surroundings, which tests replace: the clock
// of the folder-access cache, the clipboard, the test of which folders lie on
// remote mounts, how long stopping waits for the worker and the hook the
// worker calls for each entry it reads.

#include <QString>
#include <functional>

namespace pf::dnd {
class ClipboardAccess;
} // namespace pf::dnd
class CShellBrowserEngine;

class CEngineEnvironment
{
public:
    explicit CEngineEnvironment(CShellBrowserEngine &owner)
        : m_engine(owner)
    {
    }
    CEngineEnvironment(const CEngineEnvironment &) = delete;
    CEngineEnvironment &operator=(const CEngineEnvironment &) = delete;

    // The clock of the folder-access cache (steady milliseconds).
    void setClock(std::function<qint64()> clock) { m_clock = std::move(clock); }
    void setClipboard(pf::dnd::ClipboardAccess *clipboard) { m_clipboard = clipboard; }
    pf::dnd::ClipboardAccess *clipboard() const { return m_clipboard; }
    // Which folders lie on remote mounts (default: the mount table's nfs,
    // cifs, smb3 and sshfs volumes); tests name their own.
    void setRemoteFolderTest(std::function<bool(const QString &)> test) { m_remoteTest = std::move(test); }
    // How long StopWatching waits for the worker (5000 ms).
    void setStopTimeout(int ms) { m_stopTimeoutMs = ms; }
    // Called on the worker for each entry it reads (tests hold it there).
    void setWorkerEntryHook(std::function<void()> hook);

private:
    friend class CShellBrowserEngine;
    friend class CEngineWatch;
    friend class CEngineItemTests;
    CShellBrowserEngine &m_engine;
    int m_stopTimeoutMs = 5000;
    std::function<void()> m_entryHook;
    std::function<qint64()> m_clock;
    std::function<bool(const QString &)> m_remoteTest;
    pf::dnd::ClipboardAccess *m_clipboard = nullptr;
};
