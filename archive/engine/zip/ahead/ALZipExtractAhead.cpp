#include "archive/engine/zip/ahead/ALZipExtractAhead.h"
#include "archive/engine/zip/ahead/ALZipWorkAhead.h"

#include "archive/engine/ALArchive.h"
#include "archive/engine/ALDecompressor.h"
#include "archive/engine/ALDisk_p.h"
#include "archive/engine/ALEntry.h"
#include "archive/engine/ALEntryList.h"
#include "archive/engine/ALExtractPath.h"
#include "archive/engine/ALFile.h"
#include "archive/engine/ALStorage.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

namespace {

// Above this many compressed bytes the job gives a member's progress as its
// worker passes it, not once it is done.
constexpr long kFollowed = 1L << 20;
// Odd multipliers that spread the process and the attempt over a tag.
constexpr unsigned kProcessSpread = 2654435761u, kAttemptSpread = 40503u;
// What a worker reads and writes at a time.
constexpr std::size_t kChunk = std::size_t(256) << 10;
// How far the workers go past the job: members per worker, and bytes.
constexpr std::size_t kAheadPerWorker = 64;
// A worker takes a run of up to this many members at a time: a folder's
// files take their names one at a time (the folder is locked while a name
// is added), so the workers are spread over the folders that the runs
// reach, not all in the folder of the job.
constexpr std::size_t kMostInRun = 256;
constexpr long long kAheadBytes = 256LL << 20;
constexpr std::size_t kLocalHeaderSize = 30;
// Members that replace a file are held open until the job is there: at most
// this many at a time.
constexpr std::size_t kMostHeld = 64;

enum State : int {
    Pending, // no worker has it
    Working,
    Linking, // whole and right, taking its name
    Linked, // under its name
    Held, // whole and right, unnamed: it replaces a file once the job is there
    Failed, // the job's thread does it
    Dropped, // the job no longer wants it (nothing of it is left)
};

// A member worked ahead. What a worker needs of it is read from its entry
// as it takes it (the job's thread only reads the entries meanwhile): ten
// thousand small members cost a few hundred kB here.
struct Member
{
    const ALEntry *entry = nullptr;
    std::atomic<long> consumed { 0 }; // compressed bytes done
    std::atomic<int> state { Pending };
    std::atomic<int> header { -1 }; // the local header's length, once read
};

// A member as its worker unpacks it.
struct Work
{
    std::string target;
    long header = 0; // the local header's offset
    long count = 0; // compressed bytes
    long size = 0;
    unsigned long crc = 0; // zlib's form
    bool stored = false;
    bool stamped = false; // a time (and mode) to give it
    long long mtime = 0;
    int mode = -1; // the mode it takes, -1 as made
    bool readOnly = false; // no mode: only the write bits go
};

// The disk path a storage's file goes to (its prefixes applied, '\' read as
// '/') into target, whose room is kept from one call to the next.
void targetInto(const ALStorage &out, std::string &target)
{
    const char *name = out.m_name.GetSafeName();
    const std::size_t length = std::strlen(name);
    const std::size_t cut = std::min(out.m_pathRemovePrefix.Length(), length);
    target.assign(out.m_pathAddPrefix.GetSafeName());
    target.append(name + cut, length - cut);
    std::replace(target.begin(), target.end(), '\\', '/');
}

std::string targetOf(const ALStorage &out)
{
    std::string target;
    targetInto(out, target);
    return target;
}

bool isStored(const ALEntry &e)
{
    const int type = e.m_decompressor->m_compressionType;
    return type == AL_COMPRESSION_COPY || type == AL_COMPRESSION_ZIP_STORED;
}

Work workOf(const ALEntry &e)
{
    const ALStorage &out = *e.m_storage;
    Work w;
    w.target = targetOf(out);
    w.header = e.m_position;
    w.count = e.GetCompressedSize();
    w.size = out.GetSize();
    w.crc = ~static_cast<unsigned long>(e.GetCrc32()) & 0xFFFFFFFFul;
    w.stored = isStored(e);
    // The time and mode the file takes as it closes on the job's thread.
    if (out.m_timeDate.Valid()) {
        ALTimeDate stamp = out.m_timeDate;
        stamp.m_second = static_cast<short>(stamp.m_second / 2 * 2);
        w.stamped = true;
        w.mtime = stamp.ToUtcSeconds();
        const int unixMode = out.m_attributes.UnixMode();
        w.mode = unixMode >= 0 ? int(unsigned(unixMode) & ~ALProcessUmask()) : -1;
        w.readOnly = out.m_attributes.ReadOnly() != 0;
    }
    return w;
}

// The mode of a new file, from the process's umask, or -1 when it cannot be
// read without setting it (which would race with other threads).
int createdMode()
{
    FILE *f = std::fopen("/proc/self/status", "re");
    if (!f)
        return -1;
    char line[256];
    int mask = -1;
    while (std::fgets(line, sizeof line, f)) {
        unsigned m = 0;
        if (std::sscanf(line, "Umask: %o", &m) == 1) {
            mask = static_cast<int>(m);
            break;
        }
    }
    std::fclose(f);
    return mask < 0 ? -1 : (0666 & ~mask);
}

bool writeAll(int fd, const unsigned char *p, std::size_t n)
{
    while (n > 0) {
        const ssize_t r = ::write(fd, p, n);
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            return false;
        p += r;
        n -= static_cast<std::size_t>(r);
    }
    return true;
}

unsigned get16(const unsigned char *p)
{
    return p[0] | (unsigned(p[1]) << 8);
}

class ZipExtractAhead final : public ALExtractAhead
{
public:
    ZipExtractAhead(std::unique_ptr<Member[]> members, std::size_t count,
        std::vector<std::uint32_t> replacing, int archive, int threads, int created)
        : m_members(std::move(members))
        , m_count(count)
        , m_replacing(std::move(replacing))
        , m_archive(archive)
        , m_run(std::clamp<std::size_t>(count / (4 * static_cast<std::size_t>(threads)), 1, kMostInRun))
        , m_window(std::max(kAheadPerWorker, 2 * m_run) * static_cast<std::size_t>(threads))
        , m_created(created)
    {
        m_index.resize(m_count);
        for (std::size_t i = 0; i < m_count; ++i)
            m_index[i] = static_cast<std::uint32_t>(i);
        std::sort(m_index.begin(), m_index.end(),
            [this](std::uint32_t a, std::uint32_t b) { return m_members[a].entry < m_members[b].entry; });
        const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(threads), m_count);
        m_workers.reserve(n);
        for (std::size_t i = 0; i < n; ++i)
            m_workers.emplace_back([this] { work(); });
    }

    ~ZipExtractAhead() override
    {
        Stop();
        ::close(m_archive);
    }

    // A member that replaces a file is not owned: the job asks about it.
    bool Owns(const ALEntry &entry) const override
    {
        if (m_alone)
            return false;
        const long found = find(entry);
        return found >= 0 && std::size_t(found) >= m_job && !replaces(std::size_t(found));
    }

    bool Extract(ALEntry &entry, ALStorage &archive, long count) override;
    void Stop() override;

private:
    struct Folder
    {
        std::size_t member;
        std::string path;
    };
    // A worker's inflater and buffers, kept for its life.
    struct Tools
    {
        Tools() { m_ready = ::inflateInit2(&z, -15) == Z_OK; }
        ~Tools()
        {
            if (m_ready)
                ::inflateEnd(&z);
        }
        Tools(const Tools &) = delete;
        Tools &operator=(const Tools &) = delete;
        z_stream z {};
        bool m_ready = false;
        // Grown to what the members need, up to a chunk: small members
        // keep them small.
        unsigned char *room(std::vector<unsigned char> &buffer, std::size_t n)
        {
            if (buffer.size() < n)
                buffer.resize(n);
            return buffer.data();
        }
        std::vector<unsigned char> in, out;
    };

    bool take(std::size_t &from, std::size_t &to);
    void work();
    // true: the member is Held.
    bool run(std::size_t index, Tools &tools);
    void release();
    bool unpack(Member &m, const Work &w, Tools &tools, int fd);
    int openUnnamed(std::size_t index, const std::string &target);
    void finished(Member &m, int state);
    void drop(std::size_t index);
    int takeHeld(std::size_t index);
    bool replaceWith(std::size_t index);
    void goAlone();
    long long sizeOf(std::size_t index) const
    {
        return std::max(0L, m_members[index].entry->m_storage->GetSize());
    }
    bool replaces(std::size_t index) const
    {
        return std::binary_search(m_replacing.begin(), m_replacing.end(), std::uint32_t(index));
    }
    template <typename Ready> void waitUntil(Ready ready);

    std::unique_ptr<Member[]> m_members;
    const std::size_t m_count;
    // The members in the order of their entries' addresses.
    std::vector<std::uint32_t> m_index;
    // The member of entry, or -1.
    long find(const ALEntry &entry) const
    {
        const auto at = std::lower_bound(m_index.begin(), m_index.end(), &entry,
            [this](std::uint32_t i, const ALEntry *e) { return m_members[i].entry < e; });
        return at != m_index.end() && m_members[*at].entry == &entry ? long(*at) : -1;
    }
    // The members whose target is a file the job's question may replace.
    const std::vector<std::uint32_t> m_replacing;
    const int m_archive; // the job's archive, read with pread
    const std::size_t m_run;
    const std::size_t m_window;
    const int m_created;
    std::vector<std::thread> m_workers;
    std::mutex m_mutex;
    std::condition_variable m_workCv; // workers: room ahead or the end
    std::condition_variable m_doneCv; // the job: a member done or passed
    // Under the mutex:
    std::size_t m_next = 0; // the next member no worker has taken
    std::size_t m_sleepers = 0;
    std::vector<Folder> m_folders; // made by workers, in order
    std::unordered_map<std::size_t, int> m_held; // the unnamed files of Held members
    std::size_t m_holding = 0; // replacing members taken and not yet the job's
    long long m_aheadBytes = 0; // output bytes of the members taken past the job
    // Read by workers:
    std::atomic<std::size_t> m_job { 0 }; // the first member the job has not reached
    std::atomic<bool> m_stop { false };
    std::atomic<bool> m_jobWaits { false };
    // The job's own:
    bool m_alone = false; // every member left is the job's
};

// The members [from, to) for one worker, in order: a member that replaces a
// file goes alone.
bool ZipExtractAhead::take(std::size_t &from, std::size_t &to)
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        if (m_stop || m_next >= m_count)
            return false;
        const std::size_t job = std::min(m_job.load(), m_count - 1);
        const auto fits = [&](std::size_t next) {
            const bool replacing = replaces(next);
            return next <= job
                || (next - job < m_window && m_aheadBytes < kAheadBytes
                    && (!replacing || m_holding < kMostHeld));
        };
        if (fits(m_next)) {
            from = m_next;
            do {
                const std::size_t next = m_next++;
                if (replaces(next))
                    ++m_holding;
                if (next >= m_job)
                    m_aheadBytes += sizeOf(next);
            } while (m_next < m_count && m_next - from < m_run && !replaces(from) && !replaces(m_next)
                && fits(m_next));
            to = m_next;
            return true;
        }
        ++m_sleepers;
        m_workCv.wait(lock);
        --m_sleepers;
    }
}

void ZipExtractAhead::work()
{
    Tools tools;
    std::size_t from = 0, to = 0;
    while (take(from, to)) {
        for (std::size_t index = from; index < to && !m_stop; ++index) {
            if (!run(index, tools) && replaces(index))
                release();
        }
    }
}

// A replacing member is done with: another may be taken.
void ZipExtractAhead::release()
{
    std::lock_guard lock(m_mutex);
    --m_holding;
    if (m_sleepers)
        m_workCv.notify_all();
}

int ZipExtractAhead::takeHeld(std::size_t index)
{
    int fd = -1;
    {
        std::lock_guard lock(m_mutex);
        const auto at = m_held.find(index);
        if (at != m_held.end()) {
            fd = at->second;
            m_held.erase(at);
        }
    }
    release();
    return fd;
}

// The held file of a member whose question said yes takes its name in place
// of the old file, through a temporary name beside it as on the job's thread.
bool ZipExtractAhead::replaceWith(std::size_t index)
{
    Member &m = m_members[index];
    const int fd = takeHeld(index);
    const std::string target = targetOf(*m.entry->m_storage);
    const auto slash = target.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : target.substr(0, slash);
    char temp[PATH_MAX];
    bool ok = false;
    for (unsigned attempt = 0; attempt < 100 && fd >= 0; ++attempt) {
        const unsigned tag = (static_cast<unsigned>(::getpid()) * kProcessSpread
                                 + (unsigned(index) + attempt) * kAttemptSpread)
            & 0xFFFFFFu;
        if (std::snprintf(temp, sizeof temp, "%s/~a~%06x", folder.c_str(), tag) >= int(sizeof temp))
            break;
        if (alLinkUnnamed(fd, temp)) {
            ok = ::rename(temp, target.c_str()) == 0;
            if (!ok)
                ::unlink(temp);
            break;
        }
        if (errno != EEXIST)
            break;
    }
    if (fd >= 0)
        ::close(fd);
    m.state = ok ? Linked : Failed;
    return ok;
}

void ZipExtractAhead::finished(Member &m, int state)
{
    m.state = state;
    if (m_jobWaits) {
        std::lock_guard lock(m_mutex);
        m_doneCv.notify_all();
    }
}

// An unnamed file in the target's folder; the folders missing on the way
// are made as the job's thread makes them, and noted for a stop.
int ZipExtractAhead::openUnnamed(std::size_t index, const std::string &target)
{
    const auto slash = target.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string(".")
        : slash == 0                                      ? std::string("/")
                                                          : target.substr(0, slash);
    int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != ENOENT)
        return fd;
    for (std::size_t i = 1; i <= folder.size(); ++i) {
        if (i < folder.size() && folder[i] != '/')
            continue;
        const std::string prefix = folder.substr(0, i);
        if (::mkdir(prefix.c_str(), 0777) == 0) {
            alFolderCreated(prefix);
            std::lock_guard lock(m_mutex);
            m_folders.push_back({ index, prefix });
        }
    }
    return ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
}

// Writes the member into fd; true when it is whole and its sum is right.
bool ZipExtractAhead::unpack(Member &m, const Work &w, Tools &tools, int fd)
{
    // The header and, for a small member, its data in one read.
    const std::size_t first = std::min<std::size_t>(kChunk, kLocalHeaderSize + 512 + std::size_t(w.count));
    unsigned char *in = tools.room(tools.in, first);
    const std::size_t outLength = std::min<std::size_t>(kChunk, std::size_t(w.size) + 64);
    unsigned char *out = tools.room(tools.out, outLength);
    const long got = alzip::readAt(m_archive, in, first, w.header);
    if (got < long(kLocalHeaderSize) || in[0] != 'P' || in[1] != 'K' || in[2] != 3 || in[3] != 4)
        return false;
    const long start = w.header + long(kLocalHeaderSize) + long(get16(in + 26)) + long(get16(in + 28));
    m.header = static_cast<int>(start - w.header);
    long held = std::max(0L, w.header + got - start); // data bytes already in the buffer
    unsigned char *next = in + (start - w.header);
    if (held > w.count)
        held = w.count;
    if (start - w.header >= got)
        held = 0;
    long position = start + held;
    long due = w.count - held;
    unsigned long crc = ::crc32(0L, nullptr, 0);
    long produced = 0;
    z_stream &z = tools.z;
    if (!w.stored && (!tools.m_ready || ::inflateReset(&z) != Z_OK))
        return false;
    bool ended = w.stored;
    for (;;) {
        if (m_stop || m.state != Working)
            return false;
        if (held > 0) {
            if (w.stored) {
                crc = ::crc32(crc, next, static_cast<uInt>(held));
                if (!writeAll(fd, next, static_cast<std::size_t>(held)))
                    return false;
                produced += held;
            } else {
                z.next_in = next;
                z.avail_in = static_cast<uInt>(held);
                int r = Z_OK;
                do {
                    z.next_out = out;
                    z.avail_out = static_cast<uInt>(outLength);
                    r = ::inflate(&z, Z_NO_FLUSH);
                    if (r != Z_OK && r != Z_STREAM_END && r != Z_BUF_ERROR)
                        return false;
                    const std::size_t n = outLength - z.avail_out;
                    crc = ::crc32(crc, out, static_cast<uInt>(n));
                    produced += static_cast<long>(n);
                    if (produced > w.size || !writeAll(fd, out, n))
                        return false;
                } while (z.avail_out == 0 && r != Z_STREAM_END);
                if (r == Z_STREAM_END) {
                    // The stream must end exactly where the member does.
                    if (z.avail_in != 0 || due != 0)
                        return false;
                    ended = true;
                }
            }
            m.consumed = position - start;
            // Only a member the job follows as it passes is waited on for its bytes.
            if (w.count > kFollowed && m_jobWaits) {
                std::lock_guard lock(m_mutex);
                m_doneCv.notify_all();
            }
        }
        if (due == 0)
            break;
        const std::size_t want = static_cast<std::size_t>(std::min<long>(due, long(kChunk)));
        const long r = alzip::readAt(m_archive, in, want, position);
        if (r <= 0)
            return false;
        next = in;
        held = r;
        position += r;
        due -= r;
    }
    return ended && produced == w.size && crc == w.crc;
}

bool ZipExtractAhead::run(std::size_t index, Tools &tools)
{
    Member &m = m_members[index];
    int expected = Pending;
    if (!m.state.compare_exchange_strong(expected, Working))
        return false;
    const Work w = workOf(*m.entry);
    const int fd = openUnnamed(index, w.target);
    bool ok = fd >= 0 && unpack(m, w, tools, fd);
    if (ok && w.stamped) {
        const struct timespec times[2] = { { 0, UTIME_OMIT }, { static_cast<time_t>(w.mtime), 0 } };
        ::futimens(fd, times);
        int wanted = w.mode;
        if (wanted < 0 && w.readOnly) {
            struct stat st
            {
            };
            wanted = ::fstat(fd, &st) == 0 ? int(st.st_mode & ~(S_IWUSR | S_IWGRP | S_IWOTH) & 07777) : -1;
        }
        // As on the job's thread, a mode that cannot be given keeps the file.
        if (wanted >= 0 && wanted != m_created)
            ::fchmod(fd, static_cast<mode_t>(wanted));
    }
    expected = Working;
    if (!m.state.compare_exchange_strong(expected, Linking)) {
        // Dropped by the job: the unnamed file goes with its descriptor.
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    if (ok && replaces(index)) {
        {
            std::lock_guard lock(m_mutex);
            m_held[index] = fd;
        }
        finished(m, Held);
        return true;
    }
    if (ok) {
        // Never in place of a file that appeared since the job looked.
        ok = alLinkUnnamed(fd, w.target.c_str());
    }
    if (fd >= 0)
        ::close(fd);
    finished(m, ok ? Linked : Failed);
    return false;
}

template <typename Ready> void ZipExtractAhead::waitUntil(Ready ready)
{
    if (ready())
        return;
    std::unique_lock lock(m_mutex);
    m_jobWaits = true;
    m_doneCv.wait(lock, ready);
    m_jobWaits = false;
}

// The member is not the job's: nothing of it may stay.
void ZipExtractAhead::drop(std::size_t index)
{
    Member &m = m_members[index];
    for (;;) {
        int s = m.state;
        if (s == Pending || s == Working) {
            if (m.state.compare_exchange_strong(s, Dropped))
                break;
            continue;
        }
        if (s == Linking) {
            waitUntil([&] { return m.state != Linking; });
            continue;
        }
        if (s == Linked)
            ::unlink(targetOf(*m.entry->m_storage).c_str());
        if (s == Held)
            ::close(takeHeld(index));
        if (s != Failed)
            m.state = Dropped;
        break;
    }
}

// The workers stop; what they made past the job's place goes, newest first.
void ZipExtractAhead::goAlone()
{
    m_alone = true;
    m_stop = true;
    {
        std::lock_guard lock(m_mutex);
        m_workCv.notify_all();
    }
    for (std::thread &t : m_workers)
        t.join();
    m_workers.clear();
    const std::size_t job = m_job;
    for (std::size_t i = job; i < m_count; ++i)
        drop(i);
    for (auto f = m_folders.rbegin(); f != m_folders.rend(); ++f) {
        if (f->member >= job)
            ::rmdir(f->path.c_str());
    }
    m_folders.clear();
}

void ZipExtractAhead::Stop()
{
    if (!m_alone)
        goAlone();
}

bool ZipExtractAhead::Extract(ALEntry &entry, ALStorage &archive, long count)
{
    if (m_alone)
        return false;
    const long found = find(entry);
    if (found < 0 || std::size_t(found) < m_job)
        return false;
    const std::size_t k = std::size_t(found);
    // Members the job passed over are not its.
    for (std::size_t i = m_job; i < k; ++i)
        drop(i);
    {
        std::lock_guard lock(m_mutex);
        for (std::size_t i = m_job; i <= k && i < m_next; ++i)
            m_aheadBytes -= sizeOf(i);
        m_job = k + 1;
        if (m_sleepers)
            m_workCv.notify_all();
    }
    Member &m = m_members[k];
    const auto done = [&] {
        const int s = m.state;
        return s == Linked || s == Failed || s == Held;
    };
    const long start = archive.Tell();
    // Back to the job's thread: it starts the member from its beginning.
    const auto alone = [&] {
        if (archive.Tell() != start)
            archive.Seek(start);
        drop(k);
        goAlone();
        return false;
    };
    const bool followed = count > kFollowed;
    if (followed)
        waitUntil([&] { return m.header >= 0 || done(); });
    else
        waitUntil(done);
    if (m.state == Failed || entry.m_position + m.header != start || count != entry.GetCompressedSize())
        return alone();
    // The member's bytes pass through the archive's buffer as the
    // decompressor's reads would take them: the same progress, the same
    // place for a cancel.
    const long buffer = std::max(1L, long(archive.GetBufferSize()));
    for (long due = count; due > 0;) {
        if (archive.readIndex() >= archive.validCount()) {
            if (followed) {
                const long passed = std::min(count, archive.bufferPosition() + buffer - start);
                waitUntil([&] { return m.consumed >= passed || done(); });
                if (m.state == Failed)
                    return alone();
            }
            if (archive.LoadBuffer(archive.bufferPosition()) <= 0) {
                drop(k);
                return false;
            }
        }
        const long n = std::min<long>(archive.validCount() - archive.readIndex(), due);
        archive.setReadIndex(archive.readIndex() + static_cast<int>(n));
        due -= n;
    }
    waitUntil(done);
    if (m.state == Held && !replaceWith(k))
        return alone();
    if (m.state != Linked)
        return alone();
    return true;
}

} // namespace

ALExtractAhead *alzip::startExtractAhead(
    ALArchive &archive, ALEntryList &list, int threads, bool (*worksAhead)(const ALEntry &))
{
    ALStorage &source = *archive.m_storage;
    if (threads < 2 || !dynamic_cast<ALFile *>(&source) || source.IsSpanMode() || source.GetHandle() < 0)
        return nullptr;
    char cwd[PATH_MAX];
    const std::size_t cwdLength = ::getcwd(cwd, sizeof cwd) ? std::strlen(cwd) + 1 : PATH_MAX;

    // Every file the job may write: a name given twice, and a file where
    // another member's folder goes, stay on the job's thread in order.
    // (By their hashes: two names that share one only keep both members on
    // the job's thread.)
    // Sorted vectors, not sets: a large archive's job holds little here.
    const std::hash<std::string_view> hash;
    std::vector<std::size_t> files, folders;
    std::vector<ALEntry *> candidates;
    std::string target; // one buffer for every member's target
    std::string lastFolder;
    for (ALEntry *e = list.GetFirstEntry(); e; e = e->GetNextEntry()) {
        if (!e->m_storage)
            continue;
        ALStorage &out = *e->m_storage;
        // As the job does at each member (the same once more changes nothing).
        if (e->m_pathFlags & ALEntry::StripOnExtract)
            out.m_name.StripPath();
        if (!e->GetMark() || out.m_attributes.Directory() || out.GetType() != AL_FILE_OBJECT)
            continue;
        targetInto(out, target);
        files.push_back(hash(target));
        // Members of one folder mostly come together: its folders once.
        const std::string_view folder = std::string_view(target).substr(0, target.find_last_of('/') + 1);
        if (folder != lastFolder) {
            lastFolder = folder;
            for (std::size_t i = 1; i < folder.size(); ++i) {
                if (folder[i] == '/')
                    folders.push_back(hash(folder.substr(0, i)));
            }
        }
        if (!dynamic_cast<ALFile *>(&out) || out.IsSpanMode() || out.m_readOnly || out.m_name.Empty()
            || out.m_status < 0 || e->GetEncrypted() || e->m_crypto || !worksAhead(*e) || e->m_diskNumber != 0
            || e->m_position < 0 || e->GetCompressedSize() < 0 || out.GetSize() < 0
            || (target[0] != '/' ? cwdLength : 0) + target.size() >= PATH_MAX)
            continue;
        candidates.push_back(e);
    }

    std::sort(files.begin(), files.end());
    std::sort(folders.begin(), folders.end());
    folders.erase(std::unique(folders.begin(), folders.end()), folders.end());
    const auto named = [&](std::size_t h) {
        const auto [from, to] = std::equal_range(files.begin(), files.end(), h);
        return to - from;
    };
    std::vector<ALEntry *> chosen;
    std::vector<std::uint32_t> replacing;
    std::unordered_set<std::size_t> cleaned;
    ALExtractTargetChecker checker;
    for (ALEntry *e : candidates) {
        targetInto(*e->m_storage, target);
        if (named(hash(target)) > 1 || std::binary_search(folders.begin(), folders.end(), hash(target)))
            continue;
        bool clash = false;
        for (std::size_t i = 1; i < target.size() && !clash; ++i)
            clash = target[i] == '/' && named(hash(std::string_view(target).substr(0, i))) > 0;
        int exists = 0;
        // A target refused is met at its place; a file there already is
        // replaced there when its question says so, anything else there
        // stays the job's.
        if (clash || (isStored(*e) && e->GetCompressedSize() != e->m_storage->GetSize())
            || checker.Check(*e->m_storage, &exists) != 0)
            continue;
        if (exists) {
            struct stat st
            {
            };
            if (::lstat(target.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
                continue;
            replacing.push_back(static_cast<std::uint32_t>(chosen.size()));
        }
        // What killed writers left in a folder goes before the workers
        // write there (the job's thread does so before its first file there).
        const auto slash = target.find_last_of('/');
        const std::string folder = slash == std::string::npos ? std::string(".") : target.substr(0, slash);
        if (cleaned.insert(hash(folder)).second)
            removeLeftTemporaries(folder);
        chosen.push_back(e);
    }
    candidates = {};
    files = {};
    folders = {};
    if (chosen.empty() || chosen.size() > UINT32_MAX)
        return nullptr;
    std::unique_ptr<Member[]> members(new Member[chosen.size()]);
    for (std::size_t i = 0; i < chosen.size(); ++i)
        members[i].entry = chosen[i];
    const int fd = ::fcntl(source.GetHandle(), F_DUPFD_CLOEXEC, 0);
    if (fd < 0)
        return nullptr;
    return new ZipExtractAhead(
        std::move(members), chosen.size(), std::move(replacing), fd, threads, createdMode());
}
