/*
 * Keeps a table of virtual folder items with their targets and turns folder changes reported by
 * the bus into an UPDATEDIR for each virtual folder whose target lies above the change. Watch
 * fills the table and subscribes on first need; OnNotify filters the notices and RefreshWatchers
 * matches them. Shutdown is final, whereas after Stop the watcher can be started again with its
 * entries intact.
 */
#include "links/core/ShellChangeWatcher.h"

#include "links/core/LinkItemId.h"
#include "links/core/LinkLibrary.h"
#include "links/core/LinkPidl.h"
#include "links/core/NodeTypes.h"
#include "links/core/SF_Top.h"
#include "platform/com/ComPtr.h"
#include "platform/shell/Shell.h"
#include "platform/shell/ShellTypes.h"
#include "platform/shell/notify/ChangeBus.h"

#include <QFileInfo>

using pf::shell::IdList;
namespace shcne = pf::shell::shcne;

namespace {
// UPDATEDIR is received but OnNotify does not act on it, so the UPDATEDIR announced by
// RefreshWatchers does not set off another round.
constexpr pf::u32 watchedEvents
    = shcne::MKDIR | shcne::RMDIR | shcne::UPDATEDIR | shcne::RENAMEFOLDER; // 0x21018
}

CShellChangeWatcher::CShellChangeWatcher() = default;

CShellChangeWatcher::~CShellChangeWatcher()
{
    Shutdown();
}

// Does nothing while a subscription exists or after Shutdown. The callback captures this object,
// so the subscription must end before the object does; the destructor sees to that.
void CShellChangeWatcher::Start(const pf::u8 *)
{
    if (m_token || m_closing)
        return;
    m_token = pf::shell::ChangeBus::instance().subscribe(
        &m_context,
        [this](pf::u32 event, const IdList &list1, const IdList &) { OnNotify(event, list1.data()); },
        watchedEvents, IdList::empty(), true);
}

void CShellChangeWatcher::Stop()
{
    if (m_token)
        pf::shell::ChangeBus::instance().unsubscribe(m_token);
    m_token = 0;
}

void CShellChangeWatcher::Shutdown()
{
    // Set first, so a notice that still arrives while the subscription ends is dropped.
    m_closing = true;
    Stop();
    m_entries.clear();
}

// Replaces the entry for the same item, if there is one. All checks come before Unwatch, so a
// refused target leaves the earlier entry in place.
pf::HResult CShellChangeWatcher::Watch(const pf::u8 *itemList)
{
    if (!itemList || pf::shell::isListEnd(itemList))
        return pf::E_INVALIDARG;
    const pf::u8 *last = pf::shell::lastItem(itemList);
    if (!IsLinkItemId(last))
        return pf::E_INVALIDARG;
    const QString location = GetItemLocation(last);
    IdList target;
    if (GetItemType(last) == links::nodeVirtualFolder) {
        target = PidlFromText(location.toLatin1());
    } else {
        const pf::HResult r = ParseDisplayNameToPidl(location, &target);
        if (pf::failed(r))
            return r;
    }
    if (target.isNull())
        return pf::E_FAIL;
    // A target that is the namespace itself would watch itself: a loop.
    if (CheckVirtualFolderTarget(last, target.data()) == 1)
        return pf::E_FAIL;
    Unwatch(itemList);
    m_entries.push_back({ IdList::copyOf(itemList), std::move(target) });
    if (!m_token)
        Start(nullptr);
    return pf::S_OK;
}

// Answers 1 if an entry was removed, else 0. The bus subscription stays even when the table
// becomes empty.
int CShellChangeWatcher::Unwatch(const pf::u8 *itemList)
{
    if (m_entries.empty() || !itemList)
        return 0;
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        if (ComparePidls(it->key.data(), itemList, false)) {
            m_entries.erase(it);
            return 1;
        }
    }
    return 0;
}

int CShellChangeWatcher::CheckVirtualFolderTarget(const pf::u8 *item, const pf::u8 *target)
{
    if (!target)
        return 0;
    if (!item)
        return 4;
    CSF_Top *root = linkLibrary().g_pRoot;
    if (root) {
        const IdList rootList = root->GetRootIdList();
        if (ComparePidls(target, rootList.data(), false))
            return 1;
    }
    const pf::u8 *last = pf::shell::isListEnd(target) ? nullptr : pf::shell::lastItem(target);
    if (last && IsLinkItemId(last))
        return 4;
    if (pf::shell::isListEnd(target))
        return 0; // the desktop
    // A target with a path is judged by the disk: a directory gives 0, a plain file or a vanished
    // folder 4. Only targets without a path are put to their parent folder below.
    const auto path = pf::shell::pathOfList(target);
    if (path && QFileInfo(QString::fromUtf8(*path)).isDir())
        return 0;
    if (path)
        return 4;
    // In and out: the bit set here names the attribute asked for, and it must still be set in the
    // answer.
    pf::u32 attributes = pf::shell::sfgao::FOLDER;
    pf::ComPtr<pf::shell::IShellFolder> parent;
    IdList lastItem;
    if (!BindToParentFolder(target, parent.put(), &lastItem))
        return 4;
    const pf::u8 *one[] = { lastItem.data() };
    const pf::HResult r = parent->GetAttributesOf(1, one, &attributes);
    return pf::succeeded(r) && (attributes & pf::shell::sfgao::FOLDER) ? 0 : 4;
}

void CShellChangeWatcher::OnNotify(pf::u32 event, const pf::u8 *list1)
{
    if (m_closing || !list1 || pf::shell::isListEnd(list1))
        return;
    if (IsLinkItemId(pf::shell::lastItem(list1)))
        return;
    if (event & (shcne::RENAMEFOLDER | shcne::MKDIR | shcne::RMDIR))
        RefreshWatchers(list1);
}

void CShellChangeWatcher::RefreshWatchers(const pf::u8 *changed)
{
    const int count = pf::shell::listCount(changed);
    // Announcing may change the table (a view rebuilds): walk a copy.
    std::vector<IdList> due;
    for (const Entry &e : m_entries) {
        const int n = pf::shell::listCount(e.target.data());
        // Only changes strictly below a target count. With a target of two items, a changed list
        // of three or more is compared by its first two; a list of two, the target itself, is
        // skipped.
        if (n >= count)
            continue;
        const IdList head = IdList::copyFirst(changed, n);
        if (ComparePidls(head.data(), e.target.data(), false))
            due.push_back(e.key);
    }
    for (const IdList &key : due)
        AnnounceShellChange(
            shcne::UPDATEDIR, pf::shell::shcnf::IDLIST | pf::shell::shcnf::FLUSHNOWAIT, key.data(), nullptr);
}
