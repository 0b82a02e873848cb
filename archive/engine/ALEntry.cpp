/*
 * Keeps archive members in a circular doubly linked ring that is closed by the list's sentinel,
 * and works out the names they are stored and compared under. Constructing an entry with a storage
 * appends it, and destroying it takes it out, so no separate call to the list is needed. Names are
 * built from the storage's name and its two path prefixes.
 */
#include "archive/engine/ALEntry.h"

#include "archive/engine/ALCompressor.h"
#include "archive/engine/ALCrypto.h"
#include "archive/engine/ALDecompressor.h"
#include "archive/engine/ALEntryList.h"
#include "archive/engine/ALHeapText_p.h"
#include "archive/engine/ALStorage.h"
#include "archive/engine/ALStrings.h"
#include "strings/VrArchive.h"

#include <cstring>
#include <new>

// Builds the sentinel, a ring of one; the list counts as empty while it points to itself.
ALEntry::ALEntry(ALEntryList &list)
    : m_list(&list)
{
    m_next = m_previous = this;
}

ALEntry::ALEntry(ALEntryList &list, ALStorage *storage, ALCompressor *compressor,
    ALDecompressor *decompressor, ALCrypto *crypto)
    : m_storage(storage)
    , m_compressor(compressor)
    , m_decompressor(decompressor)
    , m_crypto(crypto)
    , m_list(&list)
{
    m_next = m_previous = this;
    if (crypto)
        m_flags |= 1u;
    // Inserting before the sentinel means appending at the end. Without a storage the entry stays
    // unlinked, and the list's walks do not meet it.
    if (storage && list.m_head)
        InsertBefore(*list.m_head);
}

ALEntry::~ALEntry()
{
    delete[] m_centralExtra;
    delete[] m_localExtra;
    delete m_storage;
    delete m_compressor;
    delete m_decompressor;
    delete m_crypto;
    unlink();
}

// Ends as a ring of one, so calling it again, or on an entry that was never linked, does no harm.
void ALEntry::unlink()
{
    m_previous->m_next = m_next;
    m_next->m_previous = m_previous;
    m_next = m_previous = this;
}

void ALEntry::InsertBefore(ALEntry &other)
{
    unlink();
    m_next = &other;
    m_previous = other.m_previous;
    other.m_previous->m_next = this;
    other.m_previous = this;
}

// Null at the end of the list, and also for an entry linked to nothing but itself.
ALEntry *ALEntry::GetNextEntry() const
{
    if (!m_list || m_next == m_list->m_head.get() || m_next == this)
        return nullptr;
    return m_next;
}

int ALEntry::IsFirstEntry() const
{
    return m_list && m_list->m_head && m_list->m_head->m_next == this;
}

// Null and "" are kept apart: GetComment then returns null or "" respectively.
int ALEntry::SetComment(const char *text)
{
    m_hasComment = text != nullptr;
    m_comment = alHeapCopy(text ? text : "");
    return 0;
}

// Frees the old field first, so null or empty data clears it, and data must not point into that
// field. The length is set only after the copy, so a failed allocation leaves null and 0.
static int copyExtra(ALEntryList *list, unsigned char *&field, unsigned short &fieldLength,
    const unsigned char *data, unsigned short length)
{
    delete[] field;
    field = nullptr;
    fieldLength = 0;
    if (!data || !length)
        return 0;
    field = new (std::nothrow) unsigned char[length];
    if (!field)
        return list ? list->m_status.SetError(-1999, "%s", ALString(IDS_AL_NOT_ENOUGH_MEMORY)) : -1999;
    std::memcpy(field, data, length);
    fieldLength = length;
    return 0;
}

int ALEntry::SetExtraDataCD(const unsigned char *data, unsigned short length)
{
    return copyExtra(m_list, m_centralExtra, m_centralExtraLength, data, length);
}

int ALEntry::SetExtraDataLD(const unsigned char *data, unsigned short length)
{
    return copyExtra(m_list, m_localExtra, m_localExtraLength, data, length);
}

ALName ALEntry::GetFullPath() const
{
    if (!m_storage)
        return ALName("");
    std::string prefix = m_storage->m_pathAddPrefix.GetSafeName();
    if (!prefix.empty() && prefix.back() != '/')
        prefix += '/';
    std::string name = m_storage->m_name.GetSafeName();
    // The remove prefix is cut by length, not compared. With "src/" the name "src/a/b.txt" leaves
    // "a/b.txt"; a prefix longer than the name leaves nothing.
    name.erase(0, std::min(m_storage->m_pathRemovePrefix.Length(), name.size()));
    ALName stored(name.c_str(), AL_MIXED);
    if (m_pathFlags & StripOnInsert)
        stored.StripPath();
    stored.ZipName();
    return ALName((prefix + stored.GetSafeName()).c_str(), m_storage->m_name.GetCaseMode());
}

// Unlike GetFullPath, adds no '/' after the add prefix and skips ZipName.
ALName ALEntry::collisionName(bool applyStrip) const
{
    if (!m_storage)
        return ALName("");
    std::string name = m_storage->m_name.GetSafeName();
    name.erase(0, std::min(m_storage->m_pathRemovePrefix.Length(), name.size()));
    ALName part(name.c_str(), AL_MIXED);
    if (applyStrip && (m_pathFlags & StripOnInsert))
        part.StripPath();
    const std::string full = std::string(m_storage->m_pathAddPrefix.GetSafeName()) + part.GetSafeName();
    return ALName(full.c_str(), m_storage->m_name.GetCaseMode());
}

// The strip flag is honoured for this entry only; the names in other are taken unstripped.
// Unmarked entries there do not count.
int ALEntry::Duplicate(ALEntryList &other) const
{
    const ALName mine = collisionName(true);
    for (ALEntry *e = other.GetFirstEntry(); e; e = e->GetNextEntry()) {
        if (e == this || !e->GetMark())
            continue;
        if (mine.Compare(e->collisionName(false)) == 0)
            return 1;
    }
    return 0;
}

ALEntry *ALEntry::FindDuplicate(ALEntryList &other) const
{
    const ALName mine = collisionName(true);
    for (ALEntry *e = other.GetFirstEntry(); e; e = e->GetNextEntry()) {
        if (e == this || !e->GetMark())
            continue;
        std::string theirs = e->collisionName(false).GetSafeName();
        // The second pass happens only if their name ends in a separator: "docs/" is tried again
        // as "docs", so a folder also meets a name written without the slash.
        for (int pass = 0; pass < 2; ++pass) {
            const ALName t(theirs.c_str(), mine.GetCaseMode());
            if (mine.Compare(t) == 0 || t.IsDirPart(mine))
                return e;
            if (theirs.empty() || (theirs.back() != '/' && theirs.back() != '\\'))
                break;
            theirs.pop_back();
        }
    }
    return nullptr;
}

int ALEntry::CompressionRatio() const
{
    const long size = m_storage ? m_storage->GetSize() : -1;
    if (size <= 0 || m_compressedSize <= 0)
        return -1;
    // Multiplies before dividing, and the division drops the fraction: 999 of 1000 bytes gives 99.
    return static_cast<int>(m_compressedSize * 100 / size);
}

// The new entry owns the storage and engines passed in, and has no crypto engine.
ALEntry *newALEntry(
    ALEntryList *list, ALStorage *storage, ALCompressor *compressor, ALDecompressor *decompressor)
{
    if (!list)
        return nullptr;
    return new (std::nothrow) ALEntry(*list, storage, compressor, decompressor, nullptr);
}
