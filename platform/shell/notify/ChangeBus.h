#pragma once
// The change bus (SHChangeNotifyRegister / SHChangeNotify): listeners
// subscribe to events under a folder's list; posters tell what changed.
//
// Delivery: each listener gets its notices queued to the thread of its
// context object, in the order they were posted. With FLUSH a notice is
// delivered before notify() returns (inline on the listener's thread, a
// blocking queued call from any other; never call it holding a lock the
// listener takes). A listener whose context is gone is dropped.
//
// One bus per process (pf_shell_notify is a shared library). Thread-safe.

#include "platform/shell/IdList.h"
#include "platform/shell/ShellTypes.h"

#include <QString>

#include <functional>
#include <memory>

class QObject;

namespace pf::shell {

namespace shcnf {
constexpr u32 IDLIST = 0x0;
constexpr u32 PATH = 0x1; // paths in the system code page
constexpr u32 PATHW = 0x5;
constexpr u32 TYPE = 0xFF;
constexpr u32 FLUSH = 0x1000;
constexpr u32 FLUSHNOWAIT = 0x2000;
} // namespace shcnf

class ChangeBus
{
public:
    using Listener = std::function<void(u32 event, const IdList &list1, const IdList &list2)>;

    static ChangeBus &instance();

    // Notices of the events in `mask` whose first or second list is `root`
    // or under it (any depth with `recursive`, else its direct items); the
    // empty root with `recursive` hears everything. Answers a token (> 0).
    u32 subscribe(QObject *context, Listener listener, u32 mask, const IdList &root, bool recursive);
    void unsubscribe(u32 token);

    // A place with other names (below the documents or the desktop folder,
    // named through My Documents, the desktop or My Computer) is told under
    // each of them, the given names first.
    void notify(u32 event, const u8 *list1, const u8 *list2, u32 flags);
    // Paths instead of lists; a path that is gone takes the kind the event
    // says (RMDIR, RENAMEFOLDER: a folder).
    void notifyPaths(u32 event, const QString &path1, const QString &path2, u32 flags);

    // Watches the mount table and posts DRIVEADD/MEDIAINSERTED and
    // DRIVEREMOVED/MEDIAREMOVED with the volume roots' lists.
    bool watchMounts();

    ChangeBus(const ChangeBus &) = delete;
    ChangeBus &operator=(const ChangeBus &) = delete;

private:
    void notifyOne(u32 event, const u8 *list1, const u8 *list2, u32 flags);
    ChangeBus();
    ~ChangeBus();
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace pf::shell
