#pragma once
// The set of entries an archive job works on: a ring of entries with a mark
// each, the monitor of every job on the list (never null, not owned) and the
// tool kit from which directory readers make engines and storages. Also the
// bookkeeping every job needs: marking by wildcard, names or another list,
// duplicate removal, and the path prefixes of the entries.
// Errors: m_status (memory for comments and extra fields); duplicates found
// with a text put -1976 on the dropped entry's storage.

#include "archive/engine/ALStatus.h"
#include "archive/engine/ALToolKit.h"

#include <functional>
#include <memory>

class ALEntry;
class ALMonitor;

class ALEntryList
{
public:
    explicit ALEntryList(ALMonitor *monitor = nullptr, ALToolKit kit = FullTools());
    // An empty list with the other's monitor and a copy of its kit.
    ALEntryList(ALEntryList &other);
    ALEntryList &operator=(const ALEntryList &) = delete;
    virtual ~ALEntryList();

    ALEntry *GetFirstEntry() const;
    int GetEntriesCount() const;
    int GetMarkedCount() const;
    int GetUnmarkedCount() const;
    int CountMarkedFiles() const;
    int AreAllMarked() const;
    int AreAllUnmarked() const;

    int SetMarks(const char *pattern = nullptr) { return SetMarkState(pattern, 1); }
    int ClearMarks(const char *pattern = nullptr) { return SetMarkState(pattern, 0); }
    int ToggleMarks();
    // names: texts ended by zero bytes, the list ended by an empty text.
    int MarkFromList(const char *names, int folders);
    int MarkFromEntryList(ALEntryList &other, int nameOnly);
    int DeleteUnmarked();

    void SetStripOnInsert(int strip);
    void SetStripOnExtract(int strip);
    void SetPathRemoveOffset(const char *prefix);
    void SetPathAddOffset(const char *prefix);
    void SetPkCompressorType(int type);
    int RemoveAddPath();
    ALEntry *GetFirstEntryLongerAs(int length) const;

    void UnmarkDuplicates(ALEntryList &other, const char *text = nullptr);
    void ResolveDuplicatesProblem(ALEntryList &other);

    // A reader that wants the directory as it is read (a view building its
    // tree of a large archive): a directory reader hands over each entry
    // once it is complete, and the entry leaves the list and is freed when
    // the hook answers true; EntryRead answers whether it did (the reader
    // must not touch the entry then). Readers without the call keep every
    // entry.
    void SetEntryReadHook(std::function<bool(ALEntry &)> hook);
    bool EntryRead(ALEntry *entry);

    void ClearError() { m_status.SetError(0, nullptr); }
    ALMonitor &GetMonitor() const { return *m_monitor; }
    const ALToolKit &GetToolKit() const { return m_toolKit; }

    ALMonitor *m_monitor;
    ALToolKit m_toolKit;
    ALStatus m_status;

protected:
    friend class ALEntry;
    int SetMarkState(const char *pattern, short mark);

    std::unique_ptr<ALEntry> m_head;
    std::function<bool(ALEntry &)> m_entryRead;
};

extern "C" ALEntryList *newALEntryList(ALMonitor *monitor, ALToolKit *kit);
extern "C" ALEntryList *newALListFullTools(ALMonitor *monitor);
