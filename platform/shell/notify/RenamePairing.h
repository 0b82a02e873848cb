#pragma once
// The notices of one inotify stream, in the order they were heard, with the
// two halves of each rename (IN_MOVED_FROM and IN_MOVED_TO, joined by their
// cookie) made one notice. The kernel queues the halves one after the other,
// but a change that another process makes at that moment in any watched
// folder (a busy /tmp) can land between them. So a first half waits in its
// place, with everything heard after it held behind it, until its second half
// comes (a rename, told where the first half was heard) or its wait ends (a
// removal: a move out of the watched folders). A second half without its
// first is a creation (a move in).
//
// Memory: past kMaxHeld held notices the oldest waiting first half gives up
// at once, so that what it holds can go. Not thread-safe: the watcher's
// thread owns it.

#include "platform/core/Types.h"

#include <QByteArray>

#include <chrono>
#include <deque>
#include <optional>
#include <vector>

namespace pf::shell {

class RenamePairing
{
public:
    using Clock = std::chrono::steady_clock;
    static constexpr size_t kMaxHeld = 16384;

    struct Notice
    {
        u32 event = 0; // shcne::
        QByteArray path1;
        QByteArray path2;
    };

    explicit RenamePairing(std::chrono::milliseconds wait);

    void movedFrom(u32 cookie, const QByteArray &path, bool folder, Clock::time_point now);
    void movedTo(u32 cookie, const QByteArray &path, bool folder);
    void add(u32 event, const QByteArray &path1, const QByteArray &path2 = QByteArray());
    // Every first half still waiting is a removal now (the queue was lost or
    // reading ends: no second half will be heard).
    void giveUpAll();

    // The notices ready to post, in the order heard: all before the first
    // first half whose wait has not ended.
    std::vector<Notice> takeReady(Clock::time_point now);
    // How long until the first waiting half gives up; none when none waits.
    std::optional<std::chrono::milliseconds> untilDue(Clock::time_point now) const;
    bool isEmpty() const { return m_held.empty(); }

private:
    struct Held
    {
        Notice notice;
        bool waiting = false; // a first half
        bool folder = false;
        u32 cookie = 0;
        Clock::time_point due;
    };
    static void giveUp(Held &h);
    void hold(Held h);

    std::chrono::milliseconds m_wait;
    std::deque<Held> m_held;
};

} // namespace pf::shell
