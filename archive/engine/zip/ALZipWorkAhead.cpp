#include "archive/engine/zip/ALZipWorkAhead.h"

#include "archive/engine/ALCompressor.h"
#include "archive/engine/ALDisk_p.h"
#include "archive/engine/ALEntry.h"
#include "archive/engine/ALStorage.h"
#include "archive/engine/ALStrings.h"
#include "strings/VrArchive.h"

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

namespace {

using alzip::kBlockSize;
constexpr std::size_t kDictionary = 32768;
// What a small member counts against the bytes ahead: many of them are
// worked ahead, but not without end.
constexpr std::size_t kLeastCharge = 65536;

struct Piece
{
    std::vector<unsigned char> out;
    unsigned long crc = 0; // zlib's form
    std::size_t length = 0; // input bytes
    int error = 0; // errno of a failed read
    bool done = false;
    std::size_t charge = 0; // counted against the bytes ahead until retired
    bool retired = false;
    bool last = false; // the source ended here (it shrank since it was measured)
};

struct Item
{
    alzip::AheadMember member;
    // Known once the first block's worker has measured the source.
    bool measured = false;
    bool unreadable = false;
    long size = -1;
    std::size_t blocks = 0;
    std::vector<Piece> pieces;
    bool abandoned = false;
};

class WorkerStream;

class ZipWorkAhead final : public ALWorkAhead
{
public:
    ZipWorkAhead(std::vector<Item> items, int threads)
        : m_items(std::move(items))
        , m_limit((static_cast<std::size_t>(threads) * 2 + 2) * kBlockSize)
    {
        for (std::size_t i = 0; i < m_items.size(); ++i)
            m_index.emplace(m_items[i].member.entry, i);
        m_workers.reserve(static_cast<std::size_t>(threads));
        for (int i = 0; i < threads; ++i)
            m_workers.emplace_back([this] { work(); });
    }

    ~ZipWorkAhead() override
    {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_workCv.notify_all();
        for (std::thread &t : m_workers)
            t.join();
    }

    bool Compress(ALEntry &entry, ALStorage &input, ALStorage &archive) override;

private:
    struct Task
    {
        Item *item = nullptr;
        std::size_t block = 0;
    };

    bool take(Task &task);
    void work();
    void run(WorkerStream &stream, Item &item, std::size_t block);
    void release(Item &item);
    void retire(Piece &piece);
    bool waitFor(Item &item, std::size_t block);

    std::vector<Item> m_items;
    std::unordered_map<const ALEntry *, std::size_t> m_index;
    std::vector<std::thread> m_workers;
    std::mutex m_mutex;
    std::condition_variable m_workCv; // workers: a task, room or the end
    std::condition_variable m_doneCv; // the job: a block done, a source measured
    std::size_t m_nextItem = 0; // the workers' place, in the job's order
    std::size_t m_nextBlock = 0;
    std::size_t m_taken = 0; // the job's place
    std::size_t m_waiting = 0; // input bytes of the blocks started and not yet retired
    const std::size_t m_limit;
    bool m_stop = false;
};

// Reads exactly n bytes at offset, fewer only at the end; -1 with errno set.
long readAt(int fd, unsigned char *p, std::size_t n, long offset)
{
    std::size_t done = 0;
    while (done < n) {
        const ssize_t r = ::pread(fd, p + done, n - done, static_cast<off_t>(offset) + static_cast<off_t>(done));
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0)
            return -1;
        if (r == 0)
            break;
        done += static_cast<std::size_t>(r);
    }
    return static_cast<long>(done);
}

// A worker's deflate stream, kept for its life and reset between blocks:
// setting one up costs more than packing a small file.
class WorkerStream
{
public:
    WorkerStream() = default;
    WorkerStream(const WorkerStream &) = delete;
    WorkerStream &operator=(const WorkerStream &) = delete;
    ~WorkerStream()
    {
        if (m_ready)
            ::deflateEnd(&m_z);
    }

    // Ready for a new stream of these settings; null when zlib refuses.
    z_stream *start(int windowBits, int level, int memLevel)
    {
        if (m_ready && m_windowBits == windowBits && m_level == level && m_memLevel == memLevel)
            return ::deflateReset(&m_z) == Z_OK ? &m_z : nullptr;
        if (m_ready)
            ::deflateEnd(&m_z);
        m_z = z_stream {};
        m_ready = ::deflateInit2(&m_z, level, Z_DEFLATED, windowBits, memLevel, Z_DEFAULT_STRATEGY) == Z_OK;
        m_windowBits = windowBits, m_level = level, m_memLevel = memLevel;
        return m_ready ? &m_z : nullptr;
    }

private:
    z_stream m_z {};
    bool m_ready = false;
    int m_windowBits = 0, m_level = 0, m_memLevel = 0;
};

// One block of a member: the whole member as one stream, or a block of a
// longer one primed with the bytes before it.
void deflateBlock(WorkerStream &stream, const Item &item, const unsigned char *dictionary, std::size_t dictionaryLength,
    const unsigned char *data, Piece &piece, bool final)
{
    const std::size_t n = piece.length;
    piece.crc = ::crc32(0L, data, static_cast<uInt>(n));
    if (item.member.copy) {
        piece.out.assign(data, data + n);
        return;
    }
    z_stream *started = stream.start(-item.member.windowBits, item.member.level, item.member.memLevel);
    if (!started) {
        piece.error = ENOMEM;
        return;
    }
    z_stream &z = *started;
    if (dictionaryLength)
        ::deflateSetDictionary(&z, dictionary, static_cast<uInt>(dictionaryLength));
    // Room for incompressible data and the marker of a flush.
    piece.out.resize(::deflateBound(&z, static_cast<uLong>(n)) + 16);
    z.next_in = const_cast<unsigned char *>(data);
    z.avail_in = static_cast<uInt>(n);
    z.next_out = piece.out.data();
    z.avail_out = static_cast<uInt>(piece.out.size());
    const int r = ::deflate(&z, final ? Z_FINISH : Z_SYNC_FLUSH);
    if ((final && r != Z_STREAM_END) || (!final && r != Z_OK) || z.avail_in != 0)
        piece.error = ENOMEM;
    piece.out.resize(piece.out.size() - z.avail_out);
}

bool ZipWorkAhead::take(Task &task)
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        if (m_stop || m_nextItem >= m_items.size())
            return false;
        Item &item = m_items[m_nextItem];
        if (item.abandoned || (item.measured && m_nextBlock >= item.blocks)) {
            ++m_nextItem;
            m_nextBlock = 0;
            continue;
        }
        // Past the first block the count of blocks must be known; the
        // worker that measures the source says so soon.
        const bool ready = m_nextBlock == 0 || item.measured;
        if (ready && m_waiting < m_limit)
            break;
        m_workCv.wait(lock);
    }
    task.item = &m_items[m_nextItem];
    task.block = m_nextBlock++;
    // The first block counts as a whole one until the source is measured.
    if (task.block > 0)
        task.item->pieces[task.block].charge = kBlockSize;
    m_waiting += kBlockSize;
    return true;
}

void ZipWorkAhead::work()
{
    Task task;
    WorkerStream stream;
    while (take(task))
        run(stream, *task.item, task.block);
}

void ZipWorkAhead::run(WorkerStream &stream, Item &item, std::size_t block)
{
    const int fd = ::open(item.member.path.c_str(), O_RDONLY | O_CLOEXEC);
    if (block == 0) {
        struct stat st
        {
        };
        const bool ok = fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
        std::lock_guard lock(m_mutex);
        item.measured = true;
        item.unreadable = !ok;
        item.size = ok ? static_cast<long>(st.st_size) : -1;
        item.blocks = ok ? std::max<std::size_t>(1, (static_cast<std::size_t>(item.size) + kBlockSize - 1) / kBlockSize)
                         : 0;
        item.pieces.resize(item.blocks);
        if (ok) {
            const std::size_t charge = item.blocks > 1
                ? kBlockSize
                : std::max(kLeastCharge, static_cast<std::size_t>(item.size));
            item.pieces[0].charge = charge;
            m_waiting -= kBlockSize - charge;
        }
        m_workCv.notify_all();
        m_doneCv.notify_all();
        if (!ok) {
            // Not started: the job runs this member itself.
            m_waiting -= kBlockSize;
            if (fd >= 0)
                ::close(fd);
            return;
        }
    }
    Piece result;
    const long offset = static_cast<long>(block * kBlockSize);
    const std::size_t dictionary = block == 0 ? 0 : std::min(kDictionary, std::size_t(1) << item.member.windowBits);
    const std::size_t want = std::min<std::size_t>(kBlockSize, static_cast<std::size_t>(item.size - offset));
    std::unique_ptr<unsigned char[]> data(new unsigned char[dictionary + want]);
    const long got = fd < 0 ? -1 : readAt(fd, data.get(), dictionary + want, offset - static_cast<long>(dictionary));
    if (fd < 0 || got < 0) {
        result.error = errno ? errno : EIO;
    } else {
        const std::size_t dictionaryRead = std::min<std::size_t>(dictionary, static_cast<std::size_t>(got));
        result.length = static_cast<std::size_t>(got) - dictionaryRead;
        result.last = block + 1 == item.blocks || result.length < want;
        deflateBlock(stream, item, data.get(), dictionaryRead, data.get() + dictionaryRead, result, result.last);
    }
    if (fd >= 0)
        ::close(fd);
    data.reset();
    std::lock_guard lock(m_mutex);
    if (item.abandoned) {
        retire(item.pieces[block]);
        return;
    }
    result.done = true;
    result.charge = item.pieces[block].charge;
    item.pieces[block] = std::move(result);
    m_doneCv.notify_all();
}

// Called with the lock held.
void ZipWorkAhead::retire(Piece &piece)
{
    if (piece.retired)
        return;
    piece.retired = true;
    piece.out = {};
    m_waiting -= piece.charge;
    m_workCv.notify_all();
}

bool ZipWorkAhead::waitFor(Item &item, std::size_t block)
{
    std::unique_lock lock(m_mutex);
    m_doneCv.wait(lock, [&] { return item.measured && (item.unreadable || block >= item.blocks || item.pieces[block].done); });
    return !item.unreadable && block < item.blocks;
}

// The job is done with item: what its workers made or still make is dropped.
void ZipWorkAhead::release(Item &item)
{
    std::lock_guard lock(m_mutex);
    if (item.abandoned)
        return;
    item.abandoned = true;
    for (Piece &p : item.pieces) {
        if (p.done)
            retire(p);
    }
}

bool ZipWorkAhead::Compress(ALEntry &entry, ALStorage &input, ALStorage &archive)
{
    const auto found = m_index.find(&entry);
    if (found == m_index.end() || found->second < m_taken)
        return false;
    // Members the job passed over are not waited for.
    for (; m_taken < found->second; ++m_taken)
        release(m_items[m_taken]);
    Item &item = m_items[m_taken++];
    struct Release
    {
        ZipWorkAhead &self;
        Item &item;
        ~Release()
        {
            self.release(item);
        }
    } done { *this, item };
    if (input.m_status < 0 || !input.IsOpen() || !waitFor(item, 0))
        return false;
    // The file changed between the worker's look and the job's: the job
    // reads it itself, as it stands now.
    if (item.size != input.GetSize())
        return false;

    ALCompressor &engine = *entry.m_compressor;
    const long step = std::max<long>(1, input.GetBufferSize());
    long position = 0;
    unsigned long crc = ::crc32(0L, nullptr, 0);
    for (std::size_t block = 0; block < item.blocks; ++block) {
        waitFor(item, block);
        Piece &piece = item.pieces[block];
        const long end = static_cast<long>(block * kBlockSize + piece.length);
        if (piece.error) {
            input.m_status.SetError(-1993, ALString(IDS_AL_READ_FAILURE), input.m_name.GetSafeName(),
                alReason(piece.error).c_str());
            engine.TakeStorageError(input, archive);
            return true;
        }
        for (; position < end; position += step) {
            if (input.YieldTimeAt(position) == 0) {
                input.m_status.SetError(-1100, "%s", ALString(IDS_AL_CANCELED_BY_USER));
                engine.TakeStorageError(input, archive);
                return true;
            }
        }
        archive.WriteBuffer(piece.out.data(), static_cast<unsigned>(piece.out.size()));
        crc = ::crc32_combine(crc, piece.crc, static_cast<z_off_t>(piece.length));
        {
            std::lock_guard lock(m_mutex);
            retire(piece);
        }
        if (archive.m_status < 0) {
            engine.TakeStorageError(input, archive);
            return true;
        }
        if (piece.last)
            break;
    }
    input.InitCrc32(~static_cast<pf::u32>(crc));
    return true;
}

} // namespace

ALWorkAhead *alzip::startWorkAhead(std::vector<AheadMember> members, int threads)
{
    if (members.empty() || threads < 1)
        return nullptr;
    std::vector<Item> items(members.size());
    for (std::size_t i = 0; i < members.size(); ++i)
        items[i].member = std::move(members[i]);
    return new ZipWorkAhead(std::move(items), threads);
}
