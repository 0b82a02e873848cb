#include "archive/engine/zip/ahead/ALZipWorkAhead.h"

#include "archive/engine/ALCompressor.h"
#include "archive/engine/ALDisk_p.h"
#include "archive/engine/ALEntry.h"
#include "archive/engine/ALFile.h"
#include "archive/engine/ALStorage.h"
#include "archive/engine/ALStrings.h"
#include "strings/VrArchive.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <deque>
#include <iterator>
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
    bool last = false; // the source ended here (it shrank since it was measured)
    std::size_t charge = 0; // counted against the bytes ahead until retired
    std::atomic<bool> done { false };
    std::atomic<bool> retired { false };
};

struct Item
{
    alzip::AheadMember member;
    enum State { Unmeasured, Measured, Unreadable };
    // Set by the worker of the first block, which opens and measures the
    // source; info is what the job's own opening would have read.
    std::atomic<int> state { Unmeasured };
    long size = -1;
    ALFileInfo info;
    bool opened = false; // the job took info in place of opening the source
    std::size_t blocks = 0;
    std::unique_ptr<Piece[]> pieces;
    std::atomic<bool> abandoned { false };
};

class WorkerStream;

// Workers take the members in the job's order, small ones several at a time;
// the later blocks of a large member go before any new member. The job reads
// what is done without a lock and sleeps only when it must wait.
class ZipWorkAhead final : public ALWorkAhead
{
public:
    ZipWorkAhead(std::vector<std::unique_ptr<Item>> items, int threads)
        : m_items(std::move(items))
        , m_threads(static_cast<std::size_t>(threads))
        , m_limit((static_cast<std::size_t>(threads) * 2 + 2) * kBlockSize)
    {
        for (std::size_t i = 0; i < m_items.size(); ++i)
            m_index.emplace(m_items[i]->member.entry, i);
        m_workers.reserve(m_threads);
        for (std::size_t i = 0; i < m_threads; ++i)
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

    bool Open(ALEntry &entry, ALStorage &input) override;
    bool Compress(ALEntry &entry, ALStorage &input, ALStorage &archive) override;

private:
    Item *reach(const ALEntry &entry);
    struct Task
    {
        std::size_t item = 0;
        std::size_t block = 0;
        std::size_t charge = 0;
    };

    bool take(std::vector<Task> &batch);
    void work();
    void run(WorkerStream &stream, const Task &task);
    void publish(Item &item, Piece &piece);
    void retire(Piece &piece);
    void uncharge(std::size_t n);
    void release(Item &item);
    template <typename Ready> void waitUntil(Ready ready, bool laterBlock = false);

    std::vector<std::unique_ptr<Item>> m_items;
    std::unordered_map<const ALEntry *, std::size_t> m_index;
    const std::size_t m_threads;
    std::vector<std::thread> m_workers;
    std::mutex m_mutex;
    std::condition_variable m_workCv; // workers: a task, room or the end
    std::condition_variable m_doneCv; // the job: a block done, a source measured
    // Under the mutex:
    std::size_t m_nextItem = 0; // the next member no worker has taken
    std::deque<Task> m_blocks; // later blocks of large members, in order
    bool m_stop = false;
    // Shared without the mutex:
    std::atomic<std::size_t> m_waiting { 0 }; // input bytes taken and not retired
    std::atomic<std::size_t> m_sleepers { 0 }; // workers asleep (or about to be) in take
    std::atomic<std::size_t> m_measuring { 0 }; // first blocks whose worker may still add blocks
    const std::size_t m_limit;
    std::atomic<std::size_t> m_jobItem { 0 }; // where the job waits
    std::atomic<std::size_t> m_jobBlock { 0 };
    std::atomic<bool> m_jobWaits { false };
    std::size_t m_taken = 0; // the job's own place
};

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
void deflateBlock(WorkerStream &stream, const Item &item, const unsigned char *dictionary,
    std::size_t dictionaryLength, const unsigned char *data, Piece &piece, bool final)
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

// A batch of small members goes to one worker: one lock for several.
constexpr std::size_t kBatchCharge = 4 * kLeastCharge;
constexpr std::size_t kBatchCount = 4;

bool ZipWorkAhead::take(std::vector<Task> &batch)
{
    batch.clear();
    std::unique_lock lock(m_mutex);
    for (;;) {
        if (m_stop)
            return false;
        // Counted before the limit is read: one who frees room sees a
        // sleeper that saw none.
        ++m_sleepers;
        while (!m_blocks.empty() && m_items[m_blocks.front().item]->abandoned)
            m_blocks.pop_front();
        const bool room = m_waiting < m_limit;
        if (!m_blocks.empty()) {
            const Task t = m_blocks.front();
            // The block the job waits for, and a few after it, go even
            // when the bytes ahead are at their limit: later members hold them.
            const bool wanted = t.item == m_jobItem && t.block <= m_jobBlock + m_threads;
            if (room || wanted) {
                --m_sleepers;
                m_blocks.pop_front();
                batch.push_back(t);
                m_waiting += t.charge;
                return true;
            }
        } else if (m_nextItem < m_items.size() && room) {
            --m_sleepers;
            std::size_t charged = 0;
            while (m_nextItem < m_items.size() && batch.size() < kBatchCount && charged < kBatchCharge
                && m_waiting < m_limit) {
                const std::size_t i = m_nextItem++;
                if (m_items[i]->abandoned)
                    continue;
                batch.push_back(Task { i, 0, kLeastCharge });
                charged += kLeastCharge;
                m_waiting += kLeastCharge;
                ++m_measuring;
            }
            if (!batch.empty())
                return true;
            continue;
        } else if (m_nextItem >= m_items.size() && m_measuring == 0) {
            --m_sleepers;
            return false;
        }
        m_workCv.wait(lock);
        --m_sleepers;
    }
}

void ZipWorkAhead::work()
{
    std::vector<Task> batch;
    WorkerStream stream;
    while (take(batch)) {
        for (const Task &task : batch)
            run(stream, task);
    }
}

void ZipWorkAhead::uncharge(std::size_t n)
{
    // Workers stopped by the limit wake when half of it is free again, not
    // for each small member the job writes.
    const std::size_t before = m_waiting.fetch_sub(n);
    if (before >= m_limit / 2 && before - n < m_limit / 2 && m_sleepers > 0) {
        std::lock_guard lock(m_mutex);
        m_workCv.notify_all();
    }
}

void ZipWorkAhead::retire(Piece &piece)
{
    if (piece.retired.exchange(true))
        return;
    std::vector<unsigned char>().swap(piece.out); // "= {}" would keep the capacity
    uncharge(piece.charge);
}

// The piece is the job's now; one the job no longer wants is retired here.
void ZipWorkAhead::publish(Item &item, Piece &piece)
{
    piece.done = true;
    if (item.abandoned)
        retire(piece);
    if (m_jobWaits) {
        std::lock_guard lock(m_mutex);
        m_doneCv.notify_one();
    }
}

void ZipWorkAhead::run(WorkerStream &stream, const Task &task)
{
    Item &item = *m_items[task.item];
    const std::size_t block = task.block;
    const int fd = item.abandoned ? -1 : ::open(item.member.path.c_str(), O_RDONLY | O_CLOEXEC);
    if (block == 0) {
        struct stat st
        {
        };
        const bool ok = fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
        if (ok) {
            item.info = alFileInfo(item.member.path.c_str(), st);
            item.size = static_cast<long>(st.st_size);
            item.blocks = std::max<std::size_t>(
                1, (static_cast<std::size_t>(item.size) + kBlockSize - 1) / kBlockSize);
            item.pieces.reset(new Piece[item.blocks]);
            const std::size_t charge
                = std::max(kLeastCharge, std::min(kBlockSize, static_cast<std::size_t>(item.size)));
            item.pieces[0].charge = charge;
            if (charge > task.charge)
                m_waiting += charge - task.charge;
            else
                uncharge(task.charge - charge);
        } else {
            // The job opens it itself and says what is wrong.
            uncharge(task.charge);
        }
        item.state = ok ? Item::Measured : Item::Unreadable;
        if (ok && item.blocks > 1) {
            std::lock_guard lock(m_mutex);
            if (!item.abandoned) {
                // Kept in the order of the members.
                auto at = m_blocks.end();
                while (at != m_blocks.begin() && std::prev(at)->item > task.item)
                    --at;
                std::vector<Task> more;
                for (std::size_t b = 1; b < item.blocks; ++b)
                    more.push_back(Task { task.item, b, kBlockSize });
                m_blocks.insert(at, more.begin(), more.end());
                m_workCv.notify_all();
            }
        }
        if (m_measuring.fetch_sub(1) == 1) {
            // The last member may have been measured: idle workers may end.
            std::lock_guard lock(m_mutex);
            if (m_nextItem >= m_items.size())
                m_workCv.notify_all();
        }
        if (!ok && m_jobWaits) {
            std::lock_guard lock(m_mutex);
            m_doneCv.notify_one();
        }
        if (!ok) {
            if (fd >= 0)
                ::close(fd);
            return;
        }
    }
    Piece &result = item.pieces[block];
    if (block > 0)
        result.charge = task.charge;
    if (fd < 0) {
        result.error = item.abandoned ? ECANCELED : (errno ? errno : EIO);
        publish(item, result);
        return;
    }
    const long offset = static_cast<long>(block * kBlockSize);
    const std::size_t dictionary
        = block == 0 ? 0 : std::min(kDictionary, std::size_t(1) << item.member.windowBits);
    const std::size_t want = std::min<std::size_t>(kBlockSize, static_cast<std::size_t>(item.size - offset));
    std::unique_ptr<unsigned char[]> data(new unsigned char[dictionary + want]);
    const long got = alzip::readAt(fd, data.get(), dictionary + want, offset - static_cast<long>(dictionary));
    if (got < 0) {
        result.error = errno ? errno : EIO;
    } else {
        const std::size_t dictionaryRead = std::min<std::size_t>(dictionary, static_cast<std::size_t>(got));
        result.length = static_cast<std::size_t>(got) - dictionaryRead;
        result.last = block + 1 == item.blocks || result.length < want;
        deflateBlock(
            stream, item, data.get(), dictionaryRead, data.get() + dictionaryRead, result, result.last);
    }
    ::close(fd);
    data.reset();
    publish(item, result);
}

template <typename Ready> void ZipWorkAhead::waitUntil(Ready ready, bool laterBlock)
{
    if (ready())
        return;
    std::unique_lock lock(m_mutex);
    m_jobWaits = true;
    // A later block of a large member may be one that only the job's own
    // place lets a worker take past the limit.
    if (laterBlock)
        m_workCv.notify_all();
    m_doneCv.wait(lock, ready);
    m_jobWaits = false;
}

// The job is done with item: what its workers made or still make is dropped.
void ZipWorkAhead::release(Item &item)
{
    if (item.abandoned.exchange(true))
        return;
    if (item.state == Item::Measured) {
        for (std::size_t b = 0; b < item.blocks; ++b) {
            if (item.pieces[b].done)
                retire(item.pieces[b]);
        }
    }
}

// The job has come to entry's place: members it passed over are not waited
// for. Null when entry is not worked ahead or already done.
Item *ZipWorkAhead::reach(const ALEntry &entry)
{
    const auto found = m_index.find(&entry);
    if (found == m_index.end() || found->second < m_taken)
        return nullptr;
    for (; m_taken < found->second; ++m_taken)
        release(*m_items[m_taken]);
    m_jobBlock = 0;
    m_jobItem = m_taken;
    return m_items[m_taken].get();
}

bool ZipWorkAhead::Open(ALEntry &entry, ALStorage &input)
{
    Item *item = reach(entry);
    if (!item || input.m_status < 0 || input.IsOpen())
        return false;
    waitUntil([&] { return item->state != Item::Unmeasured; });
    // A source the worker could not open the job opens itself, and says why.
    if (item->state != Item::Measured)
        return false;
    input.SetSize(item->info.size);
    input.m_timeDate = item->info.timeDate;
    input.m_attributes = item->info.attributes;
    item->opened = true;
    return true;
}

bool ZipWorkAhead::Compress(ALEntry &entry, ALStorage &input, ALStorage &archive)
{
    Item *const found = reach(entry);
    if (!found)
        return false;
    Item &item = *found;
    ++m_taken;
    struct Release
    {
        ZipWorkAhead &self;
        Item &item;
        ~Release() { self.release(item); }
    } done { *this, item };
    if (!item.opened) {
        if (input.m_status < 0 || !input.IsOpen())
            return false;
        waitUntil([&] { return item.state != Item::Unmeasured; });
        // The file changed between the worker's look and the job's: the job
        // reads it itself, as it stands now.
        if (item.state != Item::Measured || item.size != input.GetSize())
            return false;
    }

    ALCompressor &engine = *entry.m_compressor;
    const long step = std::max<long>(1, input.GetBufferSize());
    long position = 0;
    unsigned long crc = ::crc32(0L, nullptr, 0);
    for (std::size_t block = 0; block < item.blocks; ++block) {
        m_jobBlock = block;
        Piece &piece = item.pieces[block];
        waitUntil([&] { return piece.done.load(); }, block > 0);
        const long end = static_cast<long>(block * kBlockSize + piece.length);
        if (piece.error) {
            input.m_status.SetError(-1993, ALString(IDS_AL_READ_FAILURE), input.m_name.GetSafeName(),
                alReason(piece.error).c_str());
            engine.TakeStorageError(input, archive);
            return true;
        }
        // The output goes out in step with the input's buffers, as the
        // compressor's would: a disk that fills stops near the same place.
        const long start = static_cast<long>(block * kBlockSize);
        const std::size_t total = piece.out.size();
        std::size_t written = 0;
        for (; position < end; position += step) {
            if (input.YieldTimeAt(position) == 0) {
                input.m_status.SetError(-1100, "%s", ALString(IDS_AL_CANCELED_BY_USER));
                engine.TakeStorageError(input, archive);
                return true;
            }
            const std::size_t upTo = position + step >= end
                ? total
                : static_cast<std::size_t>(
                    double(total) * double(position + step - start) / double(end - start));
            if (upTo > written) {
                archive.WriteBuffer(piece.out.data() + written, static_cast<unsigned>(upTo - written));
                written = upTo;
            }
            if (archive.m_status < 0) {
                engine.TakeStorageError(input, archive);
                return true;
            }
        }
        if (written < total)
            archive.WriteBuffer(piece.out.data() + written, static_cast<unsigned>(total - written));
        crc = ::crc32_combine(crc, piece.crc, static_cast<z_off_t>(piece.length));
        // A source that shrank since it was measured counts the bytes read.
        if (item.opened)
            input.SetSize(end);
        retire(piece);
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
    std::vector<std::unique_ptr<Item>> items;
    items.reserve(members.size());
    for (alzip::AheadMember &m : members) {
        items.push_back(std::make_unique<Item>());
        items.back()->member = std::move(m);
    }
    return new ZipWorkAhead(std::move(items), threads);
}

long alzip::readAt(int fd, unsigned char *p, std::size_t n, long offset)
{
    std::size_t done = 0;
    while (done < n) {
        const ssize_t r
            = ::pread(fd, p + done, n - done, static_cast<off_t>(offset) + static_cast<off_t>(done));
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
