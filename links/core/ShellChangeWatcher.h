#pragma once
// CShellChangeWatcher: tells a virtual folder when folders are
// made, removed or renamed below its target. It listens on the shell/notify
// bus (mask 0x21018) in place of a window, keeps one entry per virtual
// folder item (its own absolute list and its target's list) and announces
// UPDATEDIR for the virtual folder on a change below the target.
//
// Threading: the thread that made it (the bus delivers there).

#include "platform/core/HResult.h"
#include "platform/shell/IdList.h"

#include <QObject>

#include <vector>

class CShellChangeWatcher
{
public:
    CShellChangeWatcher();
    ~CShellChangeWatcher();

    void Start(const pf::u8 *rootList);
    void Stop();
    void Shutdown();
    // The virtual folder item's absolute list; its last item's location gives
    // the target. S_OK, or the parse error.
    pf::HResult Watch(const pf::u8 *itemList);
    int Unwatch(const pf::u8 *itemList);
    // 0 fine, 1 a loop (the target is the namespace root), 4 an incorrect
    // target (no target: 0; no item: 4).
    static int CheckVirtualFolderTarget(const pf::u8 *item, const pf::u8 *target);

    int entryCount() const { return int(m_entries.size()); }
    // A bus notice (tests call it too).
    void OnNotify(pf::u32 event, const pf::u8 *list1);

private:
    void RefreshWatchers(const pf::u8 *changed);

    struct Entry
    {
        pf::shell::IdList key;
        pf::shell::IdList target;
    };
    std::vector<Entry> m_entries;
    pf::u32 m_token = 0;
    bool m_closing = false;
    QObject m_context;
};
