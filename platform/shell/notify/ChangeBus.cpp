/*
 * Fans change notices out to subscriptions. notify() tells the given lists first, works out the
 * other names of the same place with formsOf() and passes each version to notifyOne(). That picks
 * the matching subscriptions under the bus lock, then queues a copy of the notice in each and has
 * drain() run on the thread of the subscription's context. The bus lock guards the table, a
 * subscription's own lock guards its queue, and neither is taken while the other is held. File
 * operations come in through the hook set in the constructor, mount changes through watchMounts().
 */
#include "platform/shell/notify/ChangeBus.h"

#include "platform/fs/Volumes.h"
#include "platform/shell/ItemIds.h"
#include "platform/shell/Shell.h"
#include "platform/shell/SpecialFolders.h"

#include <QFile>
#include <QLoggingCategory>
#include <QMetaObject>
#include <QPointer>
#include <QThread>

#include <deque>
#include <map>
#include <mutex>

Q_LOGGING_CATEGORY(lcShellNotify, "vr.platform.shell.notify")

namespace pf::shell {

namespace {

// Holds its own copies of the lists, since delivery can come after the poster's buffers are gone.
struct Notice
{
    u32 event;
    IdList list1;
    IdList list2;
};

// Shared between the bus table, the targets of a running notifyOne() and posted drains, so it can
// outlive unsubscribe(). The members above the mutex are filled in before it enters the table and
// are not assigned afterwards; the mutex guards those below.
struct Subscription
{
    QPointer<QObject> context;
    ChangeBus::Listener listener;
    u32 mask = 0;
    IdList root;
    bool recursive = false;

    std::mutex mutex;
    std::deque<Notice> queue;
    // Set when a notice asks for a drain, cleared by the drain that finds nothing more to do.
    // While it is set, a notice without flush just joins the queue.
    bool drainPosted = false;
    bool active = true;

    bool matches(u32 event, const u8 *l1, const u8 *l2) const
    {
        if (!(event & mask))
            return false;
        const auto under = [this](const u8 *l) {
            if (!l || !listStartsWith(l, root.data()))
                return false;
            // The root itself and its direct items pass: for a root of two items, lists of two or
            // three items match and one of four is too deep.
            return recursive || listCount(l) <= root.count() + 1;
        };
        // One side is enough, so a move is heard both where the item was and where it went.
        return under(l1) || under(l2);
    }

    // Delivers what is queued, on the context's thread.
    void drain()
    {
        for (;;) {
            Notice n;
            {
                std::lock_guard lock(mutex);
                if (!active || queue.empty()) {
                    // Cleared under the same lock as the test for an empty queue: a notice that
                    // arrives afterwards sees false and posts a new drain, so it cannot be left
                    // lying.
                    drainPosted = false;
                    return;
                }
                n = std::move(queue.front());
                queue.pop_front();
            }
            // Called without the lock, so the listener may unsubscribe or post notices itself. The
            // next round tests active again and stops if it did unsubscribe.
            listener(n.event, n.list1, n.list2);
        }
    }
};

// The other names of a place. A folder below the documents folder is also
// reached through My Documents, one below the desktop folder through the
// desktop itself, and both through My Computer: whoever shows one of these
// names hears the change under it.
enum Form { ComputerForm, DocumentsForm, DesktopForm };

// Which naming a list uses, by its first item. A list without a root item starts at the desktop;
// any root item other than the two below has no other names here.
std::optional<Form> formOf(const u8 *list)
{
    const auto root = rootItemClass(list);
    if (!root)
        return DesktopForm;
    if (*root == CLSID_MyComputer)
        return ComputerForm;
    if (*root == CLSID_MyDocuments)
        return DocumentsForm;
    return std::nullopt;
}

// The names of a place by form, the given one included. The result is empty for a null or empty
// list, a foreign root item or a list without a path; a single entry means that there is no other
// name.
std::map<Form, IdList> formsOf(const u8 *list)
{
    std::map<Form, IdList> forms;
    const std::optional<Form> own = list && !isListEnd(list) ? formOf(list) : std::nullopt;
    const auto path = own ? pathOfList(list) : std::nullopt;
    if (!path)
        return forms;
    forms[*own] = IdList::copyOf(list);
    const int count = listCount(list);
    struct Base
    {
        int csidl;
        Form form;
    };
    for (const Base base :
        { Base { csidl::PERSONAL, DocumentsForm }, Base { csidl::DESKTOPDIRECTORY, DesktopForm } }) {
        const QByteArray folder = QFile::encodeName(specialFolderPath(base.csidl));
        // The slash in the test keeps "/home/a/Documents2" from counting as below
        // "/home/a/Documents". The length test passes over a folder that is unset or just "/".
        if (folder.size() < 2 || !(*path == folder || path->startsWith(folder + '/')))
            continue;
        // How many items lie below the folder: "/home/a/Documents/x/y" leaves "x/y", which has one
        // slash, so 2.
        const int below = *path == folder ? 0 : int(path->mid(folder.size() + 1).count('/')) + 1;
        // A list with fewer items than that cannot supply the tail, and the desktop folder itself
        // would leave an empty one.
        if (below > count || (base.form == DesktopForm && below == 0))
            continue;
        // The names below the folder are the list's own last items.
        IdList tail = IdList::copyOf(listItem(list, count - below));
        // The tail may be moved under another parent only if its items are ordinary file system
        // items; a volume root or a URL among them rules that out.
        bool plain = true;
        for (int i = 0; i < below && plain; ++i) {
            const auto d = fsItemData(listItem(tail.data(), i));
            plain = d && d->kind != ItemKind::VolumeRoot && d->kind != ItemKind::Url;
        }
        if (!plain)
            continue;
        // try_emplace leaves the entry for the list's own form as it was given.
        forms.try_emplace(base.form,
            base.form == DocumentsForm ? makeRootItem(CLSID_MyDocuments).concat(tail) : std::move(tail));
        // The tail is copied from the list again because the line above may have moved it away.
        // The first folder that yields this form wins, and a list given in this form keeps its
        // own.
        if (!forms.count(ComputerForm))
            if (const IdList top = listFromPath(folder); !top.isNull())
                forms[ComputerForm] = top.concat(IdList::copyOf(listItem(list, count - below)));
    }
    return forms;
}

} // namespace

// The mutex guards the table, the token counter and watchingMounts.
struct ChangeBus::Private
{
    std::mutex mutex;
    std::map<u32, std::shared_ptr<Subscription>> subscriptions;
    u32 nextToken = 1;
    fs::MountWatch mounts;
    bool watchingMounts = false;
};

ChangeBus &ChangeBus::instance()
{
    static ChangeBus bus;
    return bus;
}

ChangeBus::ChangeBus()
    : d(std::make_unique<Private>())
{
    // Our own file operations post here.
    setChangeNotifier([this](u32 event, const u8 *a, const u8 *b) { notify(event, a, b, shcnf::IDLIST); });
}

ChangeBus::~ChangeBus()
{
    // The hook captures this, so it is taken out before the bus goes away.
    setChangeNotifier({});
    d->mounts.stop();
}

u32 ChangeBus::subscribe(QObject *context, Listener listener, u32 mask, const IdList &root, bool recursive)
{
    if (!context || !listener || root.isNull())
        return 0;
    auto s = std::make_shared<Subscription>();
    s->context = context;
    s->listener = std::move(listener);
    s->mask = mask;
    s->root = root;
    s->recursive = recursive;
    std::lock_guard lock(d->mutex);
    // Tokens count from 1, which leaves 0 to mean a refused subscription.
    const u32 token = d->nextToken++;
    d->subscriptions.emplace(token, std::move(s));
    return token;
}

void ChangeBus::unsubscribe(u32 token)
{
    // The entry leaves the table under the bus lock, and its own lock is taken only after that one
    // is released.
    std::shared_ptr<Subscription> s;
    {
        std::lock_guard lock(d->mutex);
        auto it = d->subscriptions.find(token);
        if (it == d->subscriptions.end())
            return;
        s = it->second;
        d->subscriptions.erase(it);
    }
    std::lock_guard lock(s->mutex);
    // A notifyOne() that has already picked this subscription, or a drain still waiting in the
    // event loop, finds it inactive and delivers nothing.
    s->active = false;
    s->queue.clear();
}

void ChangeBus::notify(u32 event, const u8 *list1, const u8 *list2, u32 flags)
{
    notifyOne(event, list1, list2, flags);
    const std::map<Form, IdList> forms1 = formsOf(list1), forms2 = formsOf(list2);
    // Fewer than two forms on both sides means that the given names are the only ones.
    if (forms1.size() < 2 && forms2.size() < 2)
        return;
    const IdList own1 = IdList::copyOf(list1), own2 = IdList::copyOf(list2);
    for (const Form form : { ComputerForm, DocumentsForm, DesktopForm }) {
        const auto a = forms1.find(form), b = forms2.find(form);
        if (a == forms1.end() && b == forms2.end())
            continue;
        // A side without this form keeps its given name: for a file moved from the documents
        // folder to another disk, the first list changes its form and the second can stay as it
        // was.
        const IdList &l1 = a != forms1.end() ? a->second : own1;
        const IdList &l2 = b != forms2.end() ? b->second : own2;
        // This pair has already been told by the first call.
        if (listsEqual(l1.data(), list1) && listsEqual(l2.data(), list2))
            continue;
        notifyOne(event, l1.data(), l2.data(), flags);
    }
}

void ChangeBus::notifyOne(u32 event, const u8 *list1, const u8 *list2, u32 flags)
{
    // Collected under the bus lock and served after it is released, so that a listener run by a
    // flush can subscribe, unsubscribe or post.
    std::vector<std::shared_ptr<Subscription>> targets;
    {
        std::lock_guard lock(d->mutex);
        for (auto it = d->subscriptions.begin(); it != d->subscriptions.end();) {
            // Subscriptions whose context was destroyed are cleared out here, by the next notice
            // that comes along.
            if (!it->second->context) {
                it = d->subscriptions.erase(it);
                continue;
            }
            if (it->second->matches(event, list1, list2))
                targets.push_back(it->second);
            ++it;
        }
    }
    // FLUSHNOWAIT overrides FLUSH: with both set (0x3000) the notice is queued like any other.
    const bool flush = (flags & shcnf::FLUSH) && !(flags & shcnf::FLUSHNOWAIT);
    for (const auto &s : targets) {
        QObject *context = nullptr;
        {
            // The drain is posted under the subscription's lock: a context
            // that unsubscribes before it goes is then never posted to while
            // it is being destroyed.
            std::lock_guard lock(s->mutex);
            if (!s->active)
                continue;
            s->queue.push_back({ event, IdList::copyOf(list1), IdList::copyOf(list2) });
            context = s->context.data();
            if (!context)
                continue;
            const bool post = !s->drainPosted;
            s->drainPosted = true;
            if (!flush) {
                if (post)
                    QMetaObject::invokeMethod(
                        context, [s] { s->drain(); }, Qt::QueuedConnection);
                continue;
            }
        }
        // Both calls come after the subscription's lock is released, since drain() takes it. A
        // blocking call to the own thread would wait for itself, hence the direct one. Older
        // notices in the queue go out first, so the order holds.
        if (context->thread() == QThread::currentThread())
            s->drain();
        else
            QMetaObject::invokeMethod(
                context, [s] { s->drain(); }, Qt::BlockingQueuedConnection);
    }
}

void ChangeBus::notifyPaths(u32 event, const QString &path1, const QString &path2, u32 flags)
{
    // Used only if listFromPath() finds nothing, as after a removal, when the disk can no longer
    // tell a folder from a file.
    const bool folder = event & (shcne::RMDIR | shcne::MKDIR | shcne::RENAMEFOLDER | shcne::UPDATEDIR);
    const auto toList = [folder](const QString &p) {
        if (p.isEmpty())
            return IdList();
        const QByteArray b = QFile::encodeName(p);
        IdList l = listFromPath(b);
        return l.isNull() ? listFromPathAs(b, folder) : l;
    };
    const IdList a = toList(path1), b = toList(path2);
    // The type bits go because lists are passed on from here: PATHW with FLUSH, 0x1005, becomes
    // 0x1000.
    notify(event, a.data(), b.data(), flags & ~shcnf::TYPE);
}

bool ChangeBus::watchMounts()
{
    std::lock_guard lock(d->mutex);
    if (d->watchingMounts)
        return true;
    // A failed start leaves the flag false, so a later call tries again; after a success further
    // calls return at once.
    d->watchingMounts = d->mounts.start(
        [this](const QList<fs::Volume> &added, const QList<fs::Volume> &removed) {
            const auto post = [this](const fs::Volume &v, u32 driveEvent, u32 mediaEvent) {
                const IdList l = makeRootItem(CLSID_MyComputer)
                                     .concat(makeFsItem(ItemKind::VolumeRoot, 0, QFile::encodeName(v.root)));
                notify(driveEvent, l.data(), nullptr, shcnf::IDLIST);
                // A fixed disk gets the drive event alone. A removable one gets two notices,
                // DRIVEADD and then MEDIAINSERTED, or the matching pair when it goes.
                if (v.type == fs::Volume::Type::Removable || v.type == fs::Volume::Type::CdRom)
                    notify(mediaEvent, l.data(), nullptr, shcnf::IDLIST);
            };
            for (const fs::Volume &v : added)
                post(v, shcne::DRIVEADD, shcne::MEDIAINSERTED);
            for (const fs::Volume &v : removed)
                post(v, shcne::DRIVEREMOVED, shcne::MEDIAREMOVED);
        });
    if (!d->watchingMounts)
        qCWarning(lcShellNotify) << "mount changes are not watched";
    return d->watchingMounts;
}

} // namespace pf::shell
