/*
 * Works as a queue of notices that are appended at the back and leave at the front, so one half
 * still waiting at the front blocks all that follow. Both movedFrom and add append through hold,
 * while movedTo completes an entry where it stands, which keeps the order of hearing. The caller
 * sleeps for what untilDue returns and then takes what takeReady hands out.
 */
#include "platform/shell/notify/RenamePairing.h"

#include "platform/shell/ShellTypes.h"

#include <algorithm>

namespace pf::shell {

RenamePairing::RenamePairing(std::chrono::milliseconds wait)
    : m_wait(wait)
{
}

// Settles the event but leaves the entry in its place; takeReady hands it out in turn.
void RenamePairing::giveUp(Held &h)
{
    h.waiting = false;
    h.notice.event = h.folder ? shcne::RMDIR : shcne::DELETE;
}

void RenamePairing::hold(Held h)
{
    m_held.push_back(std::move(h));
    if (m_held.size() <= kMaxHeld)
        return;
    // Entries stand in order of hearing, so the first waiting one is the oldest. No entry is
    // dropped: the queue shrinks when takeReady is called.
    const auto first = std::find_if(m_held.begin(), m_held.end(), [](const Held &x) { return x.waiting; });
    if (first != m_held.end())
        giveUp(*first);
}

void RenamePairing::movedFrom(u32 cookie, const QByteArray &path, bool folder, Clock::time_point now)
{
    Held h;
    h.notice = { 0, path, QByteArray() };
    h.waiting = true;
    h.folder = folder;
    h.cookie = cookie;
    h.due = now + m_wait;
    hold(std::move(h));
}

void RenamePairing::movedTo(u32 cookie, const QByteArray &path, bool folder)
{
    // The first half is most often the last one heard.
    const auto first = std::find_if(
        m_held.rbegin(), m_held.rend(), [cookie](const Held &x) { return x.waiting && x.cookie == cookie; });
    if (first != m_held.rend()) {
        first->waiting = false;
        first->notice.event = folder ? shcne::RENAMEFOLDER : shcne::RENAMEITEM;
        first->notice.path2 = path;
        return;
    }
    add(folder ? shcne::MKDIR : shcne::CREATE, path);
}

void RenamePairing::add(u32 event, const QByteArray &path1, const QByteArray &path2)
{
    Held h;
    h.notice = { event, path1, path2 };
    hold(std::move(h));
}

void RenamePairing::giveUpAll()
{
    for (Held &h : m_held)
        if (h.waiting)
            giveUp(h);
}

std::vector<RenamePairing::Notice> RenamePairing::takeReady(Clock::time_point now)
{
    std::vector<Notice> ready;
    while (!m_held.empty()) {
        Held &h = m_held.front();
        if (h.waiting) {
            if (now < h.due)
                break;
            giveUp(h);
        }
        ready.push_back(std::move(h.notice));
        m_held.pop_front();
    }
    return ready;
}

std::optional<std::chrono::milliseconds> RenamePairing::untilDue(Clock::time_point now) const
{
    if (m_held.empty())
        return std::nullopt;
    if (!m_held.front().waiting)
        return std::chrono::milliseconds(0);
    // Rounded up, since a wait cut from 0.4 ms to 0 would make the caller wake before the half is
    // due and find it still waiting.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(m_held.front().due - now);
    return std::max(left, std::chrono::milliseconds(0));
}

} // namespace pf::shell
