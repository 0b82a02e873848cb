/*
 * Holds the entries of an archive or of a job and chooses among them by marks, which the selecting
 * methods set and the later ones obey. Path prefixes are first set on the marked entries' storages
 * and can then be written into the names by RemoveAddPath. Duplicates within one list are found by
 * sorting, and those against another list by comparing entry with entry. The monitor receives the
 * sort messages and decides about replacing files. The list owns its entries and deletes them with
 * itself.
 */
#include "archive/engine/ALEntryList.h"

#include "archive/engine/ALEntry.h"
#include "archive/engine/ALMonitor.h"
#include "archive/engine/ALStorage.h"

#include <QCoreApplication>
#include <QThread>

#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <strings.h>
#include <vector>

namespace {

// The marked entries sorted by name, to find duplicates within one list.
// Each name is folded once into a key: where all names share one case rule,
// keys compare as bytes exactly as the names do; else every comparison asks
// the names.
class EntryListSortEngine
{
public:
    explicit EntryListSortEngine(ALEntryList &list)
        : m_list(list)
    {
        m_list.GetMonitor().VerboseMessage(AL_OP_SORT_BEGIN, "%s", "");
        bool first = true;
        ALCase mode = AL_MIXED;
        for (ALEntry *e = list.GetFirstEntry(); e; e = e->GetNextEntry()) {
            if (!e->GetMark())
                continue;
            // A marked entry must have a storage here, since its name is read without a check.
            const ALName &name = e->m_storage->m_name;
            // Once two marked names differ in case rule, this stays false for good.
            m_byKey = m_byKey && (first || name.GetCaseMode() == mode);
            mode = name.GetCaseMode();
            first = false;
            // Keys are remembered as offsets, not pointers, because m_keys may move its buffer as
            // it grows.
            const std::size_t at = m_keys.size();
            name.appendCompareKey(m_keys);
            m_entries.push_back({ e, at, m_keys.size() - at });
        }
    }
    ~EntryListSortEngine() { m_list.GetMonitor().VerboseMessage(AL_OP_SORT_END, "%s", ""); }

    int count() const { return static_cast<int>(m_entries.size()); }

    void swap(int a, int b) { std::swap(m_entries[a], m_entries[b]); }

    int compare(int a, int b) const
    {
        const Item &x = m_entries[a];
        const Item &y = m_entries[b];
        if (!m_byKey)
            return x.entry->m_storage->m_name.Compare(y.entry->m_storage->m_name);
        // The views point into m_keys, which no longer changes once the constructor has finished.
        const int r = std::string_view(m_keys.data() + x.keyAt, x.keyLength)
                          .compare(std::string_view(m_keys.data() + y.keyAt, y.keyLength));
        return r < 0 ? -1 : (r > 0 ? 1 : 0);
    }

    // Quicksort with the median of three as pivot. The smaller part is
    // sorted by recursion and the larger by the loop, so the depth stays
    // logarithmic whatever names an archive holds.
    void qsort(int first, int last)
    {
        // -1 stands for the last entry. With no entries last stays -1 and the loop does not run.
        if (last == -1)
            last = count() - 1;
        while (first < last) {
            const int middle = (first + last) / 2;
            // Only two entries are left, so one comparison finishes the part.
            if (middle == first) {
                if (compare(first, last) > 0)
                    swap(first, last);
                return;
            }
            // These three steps put the smallest of the three in the middle, the largest last and
            // the median first, where it serves as pivot. Values 3, 1, 2 at first, middle and last
            // become 2, 1, 3.
            if (compare(middle, first) > 0)
                swap(middle, first);
            if (compare(middle, last) > 0)
                swap(middle, last);
            if (compare(first, last) > 0)
                swap(first, last);
            // True only for parts of three or four entries, which limits the number of messages.
            // Position 50 of 200 entries reports 25.
            if (middle == first + 1)
                m_list.GetMonitor().VerboseMessage(AL_OP_SORT_PROGRESS, "%d", first * 100 / count());
            int i = first + 1;
            int j = last;
            for (;;) {
                // Both scans stop at entries equal to the pivot, so a long run of equal names is
                // divided between the two sides instead of falling to one.
                while (i <= last && compare(i, first) < 0)
                    ++i;
                while (j > first && compare(j, first) > 0)
                    --j;
                if (i >= j)
                    break;
                swap(i, j);
                // Both indexes must move on after the swap; two entries equal to the pivot would
                // otherwise be swapped forever.
                ++i;
                --j;
            }
            // Entry j is not above the pivot, so this swap puts the pivot in its final place, and
            // neither part includes it again.
            swap(first, j);
            if (j - first < last - j) {
                if (j - 1 > first)
                    qsort(first, j - 1);
                first = j + 1;
            } else {
                if (last > j + 1)
                    qsort(j + 1, last);
                last = j - 1;
            }
        }
    }

    // Unmarks every entry equal to the first of its run; returns them.
    std::vector<ALEntry *> unmark_duplicates()
    {
        // Needs qsort to have run, because equal names are found only as neighbours. The sort does
        // not keep the list order of equal names, so the entry that stays marked need not be the
        // first one in the list.
        std::vector<ALEntry *> dropped;
        int runStart = 0;
        for (int i = 1; i < count(); ++i) {
            if (compare(runStart, i) == 0) {
                m_entries[i].entry->ClearMark();
                dropped.push_back(m_entries[i].entry);
            } else {
                runStart = i;
            }
        }
        return dropped;
    }

private:
    // One marked entry with the place of its key in m_keys. Swapping items reorders neither the
    // list nor the keys.
    struct Item
    {
        ALEntry *entry;
        std::size_t keyAt;
        std::size_t keyLength;
    };
    ALEntryList &m_list;
    std::vector<Item> m_entries;
    std::string m_keys;
    bool m_byKey = true;
};

// "docs" becomes "docs/", and a null or empty prefix stays empty.
std::string withSlash(const char *prefix)
{
    std::string p = prefix ? prefix : "";
    // A prefix that already ends in a separator is kept as it is: the remove
    // prefix is cut by its length, so an extra '/' would eat a name's letter.
    if (!p.empty() && p.back() != '/' && p.back() != '\\')
        p += '/';
    return p;
}

// An entry without a storage counts as a file.
bool isDirectory(const ALEntry *e)
{
    return e->m_storage && (e->m_storage->m_attributes.PackedAttributes() & ALFileAttributes::DirectoryBit);
}

void pumpEvents(bool dropInput)
{
    // Only the UI thread has events to serve; a job's worker has none.
    const QCoreApplication *app = QCoreApplication::instance();
    if (app && QThread::currentThread() == app->thread())
        QCoreApplication::processEvents(
            dropInput ? QEventLoop::ExcludeUserInputEvents : QEventLoop::AllEvents);
}

} // namespace

ALEntryList::ALEntryList(ALMonitor *monitor, ALToolKit kit)
    : m_monitor(monitor ? monitor : &ALDefaultMonitor())
    , m_toolKit(std::move(kit))
{
    // The sentinel must exist before any entry is made or the list is walked, since both go
    // through m_head.
    m_head.reset(new ALEntry(*this));
}

// Takes over the monitor and tool kit but no entries, so the new list starts empty.
ALEntryList::ALEntryList(ALEntryList &other)
    : m_monitor(other.m_monitor)
    , m_toolKit(other.m_toolKit)
{
    m_head.reset(new ALEntry(*this));
}

ALEntryList::~ALEntryList()
{
    // Deleting an entry unlinks it, so the next call returns its successor. The sentinel goes last
    // because the entries unlink through it.
    while (ALEntry *e = GetFirstEntry())
        delete e;
    m_head.reset();
}

ALEntry *ALEntryList::GetFirstEntry() const
{
    ALEntry *first = m_head->m_next;
    return first == m_head.get() ? nullptr : first;
}

int ALEntryList::GetEntriesCount() const
{
    int n = 0;
    for (ALEntry *e = GetFirstEntry(); e; e = e->GetNextEntry())
        ++n;
    return n;
}

int ALEntryList::GetMarkedCount() const
{
    int n = 0;
    for (ALEntry *e = GetFirstEntry(); e; e = e->GetNextEntry())
        n += e->GetMark() ? 1 : 0;
    return n;
}

int ALEntryList::GetUnmarkedCount() const
{
    return GetEntriesCount() - GetMarkedCount();
}

int ALEntryList::CountMarkedFiles() const
{
    int n = 0;
    for (ALEntry *e = GetFirstEntry(); e; e = e->GetNextEntry())
        n += (e->GetMark() && !isDirectory(e)) ? 1 : 0;
    return n;
}

// An empty list is both all marked and all unmarked.
int ALEntryList::AreAllMarked() const
{
    return GetUnmarkedCount() == 0;
}

int ALEntryList::AreAllUnmarked() const
{
    return GetMarkedCount() == 0;
}

// Returns how many entries matched, including those that already had this mark. A null pattern
// matches entries without a storage too.
int ALEntryList::SetMarkState(const char *pattern, short mark)
{
    int n = 0;
    for (ALEntry *e = GetFirstEntry(); e; e = e->GetNextEntry()) {
        if (!pattern || (e->m_storage && e->m_storage->m_name.WildCardMatch(pattern))) {
            e->SetMarkState(mark);
            ++n;
        }
    }
    return n;
}

int ALEntryList::ToggleMarks()
{
    int n = 0;
    for (ALEntry *e = GetFirstEntry(); e; e = e->GetNextEntry(), ++n)
        e->SetMarkState(e->GetMark() ? 0 : 1);
    return n;
}

// names holds strings one after another, each with its own ending zero, and an empty string ends
// the list. Earlier marks are cleared first, and names are compared without regard to case. With
// folders set, "docs/" also marks "docs/a.txt"; without it, only the folder itself.
int ALEntryList::MarkFromList(const char *names, int folders)
{
    if (!names)
        return 0;
    ClearMarks(nullptr);
    for (const char *n = names; *n; n += std::strlen(n) + 1) {
        const std::size_t length = std::strlen(n);
        // The loop condition rules out an empty string, so length is at least 1 here.
        const bool folderName = n[length - 1] == '/';
        const bool folder = folders && folderName;
        for (ALEntry *e = GetFirstEntry(); e; e = e->GetNextEntry()) {
            const char *name = e->m_storage ? e->m_storage->m_name.GetSafeName() : "";
            // A folder member written without its slash (ARJ, LZH) is the
            // folder named with one.
            const bool sameFolder = folderName && e->m_storage && e->m_storage->m_attributes.Directory()
                && std::strlen(name) == length - 1 && ::strncasecmp(name, n, length - 1) == 0;
            if (::strcasecmp(name, n) == 0 || sameFolder || (folder && ::strncasecmp(name, n, length) == 0))
                e->SetMark();
        }
    }
    return 1;
}

// For each entry of other, marks the first entry here with the same name, ignoring case. Unless
// nameOnly is set, time, size and attributes must agree as well, and the search goes on past an
// entry where they differ.
int ALEntryList::MarkFromEntryList(ALEntryList &other, int nameOnly)
{
    ClearMarks(nullptr);
    for (ALEntry *o = other.GetFirstEntry(); o; o = o->GetNextEntry()) {
        if (!o->m_storage)
            continue;
        for (ALEntry *e = GetFirstEntry(); e; e = e->GetNextEntry()) {
            if (!e->m_storage
                || ::strcasecmp(e->m_storage->m_name.GetSafeName(), o->m_storage->m_name.GetSafeName()))
                continue;
            if (!nameOnly
                && (e->m_storage->m_timeDate.Compare(o->m_storage->m_timeDate) != 0
                    || e->m_storage->GetSize() != o->m_storage->GetSize()
                    || e->m_storage->m_attributes.PackedAttributes()
                        != o->m_storage->m_attributes.PackedAttributes()))
                continue;
            e->SetMark();
            break;
        }
    }
    return 1;
}

int ALEntryList::DeleteUnmarked()
{
    int n = 0;
    for (ALEntry *e = GetFirstEntry(); e;) {
        // Fetched before the delete, which destroys the links of e.
        ALEntry *next = e->GetNextEntry();
        if (!e->GetMark()) {
            delete e;
            ++n;
        }
        e = next;
    }
    return n;
}

// Applies to all entries, marked or not, unlike the path prefixes below.
void ALEntryList::SetStripOnInsert(int strip)
{
    for (ALEntry *e = GetFirstEntry(); e; e = e->GetNextEntry())
        e->m_pathFlags
            = strip ? (e->m_pathFlags | ALEntry::StripOnInsert) : (e->m_pathFlags & ~ALEntry::StripOnInsert);
}

void ALEntryList::SetStripOnExtract(int strip)
{
    for (ALEntry *e = GetFirstEntry(); e; e = e->GetNextEntry())
        e->m_pathFlags = strip ? (e->m_pathFlags | ALEntry::StripOnExtract)
                               : (e->m_pathFlags & ~ALEntry::StripOnExtract);
}

// The added slash makes the later cut by length take the separator too: "src" becomes "src/", and
// cutting four characters from "src/a.txt" leaves "a.txt".
void ALEntryList::SetPathRemoveOffset(const char *prefix)
{
    const std::string p = withSlash(prefix);
    for (ALEntry *e = GetFirstEntry(); e; e = e->GetNextEntry()) {
        if (e->GetMark() && e->m_storage)
            e->m_storage->m_pathRemovePrefix = p.c_str();
    }
}

void ALEntryList::SetPathAddOffset(const char *prefix)
{
    const std::string p = withSlash(prefix);
    for (ALEntry *e = GetFirstEntry(); e; e = e->GetNextEntry()) {
        if (e->GetMark() && e->m_storage)
            e->m_storage->m_pathAddPrefix = p.c_str();
    }
}

void ALEntryList::SetPkCompressorType(int type)
{
    if (type < 0 || type > 2)
        type = 0;
    for (ALEntry *e = GetFirstEntry(); e; e = e->GetNextEntry()) {
        if (!e->GetMark())
            continue;
        if (e->m_compressor)
            e->m_compressor->SetType(type);
    }
}

// Writes the prefixes into the names of the marked entries: with "src/" to remove and "bak/" to
// add, "src/a.txt" becomes "bak/a.txt". The prefixes stay set, so a second call would cut and add
// again.
int ALEntryList::RemoveAddPath()
{
    int n = 0;
    for (ALEntry *e = GetFirstEntry(); e; e = e->GetNextEntry()) {
        if (!e->GetMark() || !e->m_storage)
            continue;
        ++n;
        ALStorage &s = *e->m_storage;
        std::string name = s.m_name.GetSafeName();
        // The cut must come before the insertion, or it would take characters of the added prefix.
        if (!s.m_pathRemovePrefix.Empty())
            name.erase(0, std::min(s.m_pathRemovePrefix.Length(), name.size()));
        if (!s.m_pathAddPrefix.Empty())
            name.insert(0, s.m_pathAddPrefix.GetSafeName());
        s.m_name = name.c_str();
    }
    return n;
}

ALEntry *ALEntryList::GetFirstEntryLongerAs(int length) const
{
    for (ALEntry *e = GetFirstEntry(); e; e = e->GetNextEntry()) {
        if (e->GetMark() && e->m_storage && e->m_storage->GetResultingName(nullptr, 0) > length)
            return e;
    }
    return nullptr;
}

// Within one list, one entry of each group of equal names stays marked, and the stored names are
// compared without prefixes. Against another list, an entry here loses its mark if a marked entry
// there has the same collision name.
void ALEntryList::UnmarkDuplicates(ALEntryList &other, const char *text)
{
    std::vector<ALEntry *> dropped;
    if (&other == this) {
        // Leaves before the sort engine is made, so the monitor gets no sort messages when there
        // is nothing to sort.
        if (GetMarkedCount() == 0)
            return;
        EntryListSortEngine engine(*this);
        engine.qsort(0, -1);
        dropped = engine.unmark_duplicates();
    } else {
        for (ALEntry *e = GetFirstEntry(); e; e = e->GetNextEntry()) {
            if (e->GetMark() && e->Duplicate(other)) {
                e->ClearMark();
                dropped.push_back(e);
            }
        }
    }
    if (text && *text) {
        // The entries were only unmarked, not deleted, so these pointers are still valid.
        for (ALEntry *e : dropped) {
            if (e->m_storage)
                e->m_storage->m_status.SetError(-1976, "%s", text);
        }
    }
}

// Settles each clash by taking the mark from one side. A file meeting a folder loses its own mark,
// two folders both keep theirs, and where the entry found is a file the monitor chooses which one
// stays.
void ALEntryList::ResolveDuplicatesProblem(ALEntryList &other)
{
    if (&other == this)
        return;
    for (ALEntry *e = GetFirstEntry(); e; e = e->GetNextEntry()) {
        if (e->GetMark()) {
            // Looks at marked entries of other only, so one that already lost its mark is not
            // asked about again.
            if (ALEntry *found = e->FindDuplicate(other)) {
                const bool mineDir = isDirectory(e);
                const bool foundDir = isDirectory(found);
                if (foundDir && !mineDir) {
                    m_monitor->DirectoryExist(&e->m_storage->m_name);
                    e->ClearMark();
                } else if (!foundDir) {
                    if (m_monitor->ReplaceExistingFile(found, e))
                        found->ClearMark();
                    else
                        e->ClearMark();
                }
            }
        }
        // Once the monitor says stop, the remaining entries keep their marks unexamined.
        if (!m_monitor->m_continue)
            break;
        pumpEvents(other.m_monitor->m_discard != 0);
    }
}

void ALEntryList::SetEntryReadHook(std::function<bool(ALEntry &)> hook)
{
    m_entryRead = std::move(hook);
}

// True means the hook claimed the entry and it has been deleted, so the caller must not use the
// pointer again. Without a hook the entry stays in the list.
bool ALEntryList::EntryRead(ALEntry *entry)
{
    if (!m_entryRead || !m_entryRead(*entry))
        return false;
    delete entry;
    return true;
}

// The tool kit is copied, and a null one gives a default kit. Returns null when memory for the
// list runs out.
ALEntryList *newALEntryList(ALMonitor *monitor, ALToolKit *kit)
{
    return new (std::nothrow) ALEntryList(monitor, kit ? *kit : ALToolKit());
}
