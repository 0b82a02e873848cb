#pragma once
// Change dispatch and the views' listeners: the registered listeners, the
// queue of changes the watching and the archive library report, each
// change's handler, and the view refreshes deferred while a refresh runs.

#include "platform/core/HResult.h"
#include "platform/core/Types.h"
#include "platform/shell/IdList.h"

#include <QString>

#include <deque>
#include <vector>

class ChangeListener;
class CShellBrowserEngine;

class CEngineDispatch
{
public:
    explicit CEngineDispatch(CShellBrowserEngine &owner)
        : m_engine(owner)
    {
    }
    CEngineDispatch(const CEngineDispatch &) = delete;
    CEngineDispatch &operator=(const CEngineDispatch &) = delete;

    struct ChangeRecord
    {
        pf::u32 event = 0;
        pf::shell::IdList list1;
        pf::shell::IdList list2;
    };
    const std::deque<ChangeRecord> &changeQueue() const { return m_changeQueue; }

    bool AddChangeListener(ChangeListener *listener);
    bool RemoveChangeListener(ChangeListener *listener);
    // A copy: a listener may register or leave while it is told.
    std::vector<ChangeListener *> listeners() const { return m_listeners; }
    void DrainChangeQueue();
    int DispatchChange(const pf::u8 *list, int flag);
    int OnItemRenamed(const pf::u8 *oldList, const pf::u8 *newList);
    pf::HResult OnItemCreated(const pf::u8 *list, bool reparse);
    pf::HResult OnItemDeleted(const pf::u8 *list);
    int OnMediaInserted(const pf::u8 *list);
    int OnMediaRemoved(const pf::u8 *list);
    int OnAttributesChanged(const pf::u8 *list);
    void DeferViewRefreshForPath(const QString &path);
    void RunDeferredViewRefresh();
    void CancelDeferredViewRefresh(ChangeListener *listener);
    bool IsShellFolderEmptyOf(const pf::u8 *list);

private:
    friend class CShellBrowserEngine;
    friend class CEngineRefresh;
    friend class CEngineWatch;
    CShellBrowserEngine &m_engine;
    std::vector<ChangeListener *> m_listeners;
    std::deque<ChangeListener *> m_deferred;
    std::deque<ChangeRecord> m_changeQueue;
};
