#include "desktop/file/OXCompressedFile.h"

#include "desktop/file/DesktopFileLogging.h"
#include "platform/serial/DiskFile.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

using pf::FileException;
using pf::u16;
using pf::u32;
using pf::u64;
using pf::u8;

namespace {

constexpr int kBlock = COXCompressor::MaxBlock;
constexpr u16 kCoded = 0x8000;
constexpr u16 kFinal = 0x4000;
constexpr u16 kCountMask = 0x3FFF;

// Blocks buffered before they are coded; a coded form's slot has room for
// its header before it and for the byte the coder may write past the size.
constexpr int kBatch = 32;
constexpr int kSlot = 4 + kBlock + 4;
// Fewer full blocks than this are coded on the caller's thread alone.
constexpr int kFewestShared = 8;
constexpr int kMostHelpers = 3;

void putWord(u8 *p, u16 v)
{
    p[0] = u8(v);
    p[1] = u8(v >> 8);
}

} // namespace

// One batch's blocks, taken one at a time by whichever thread is free. The
// batch holds its own copies of the bytes, so a helper the system held back
// works on them after the caller, tired of waiting, has coded its block
// itself and moved on; that late result is not used.
struct COXCompressedFile::Batch
{
    static constexpr int kUnknown = -2;
    u8 data[kBatch * kBlock];
    // The block before the first, when there is one.
    u8 before[kBlock];
    bool hasBefore = false;
    bool beforeDidNotFit = false;
    int blocks = 0;
    // The helpers' coded forms, and each block's coded length (-1: stored
    // raw) once a helper has it.
    u8 coded[kBatch * kSlot];
    std::atomic<int> lengths[kBatch];
    std::atomic<int> next { 0 };
    std::atomic<int> done { 0 };

    Batch()
    {
        for (std::atomic<int> &l : lengths)
            l.store(kUnknown, std::memory_order_relaxed);
    }

    const u8 *blockBefore(int i) const { return i ? data + (i - 1) * kBlock : hasBefore ? before : nullptr; }
    // Whether the block before was stored raw, as far as it is known: it
    // only chooses whether the cheap test runs.
    bool guessBefore(int i) const
    {
        const int l = i ? lengths[i - 1].load(std::memory_order_relaxed) : kUnknown;
        return l == kUnknown ? beforeDidNotFit : l < 0;
    }
    // Codes the block into out (a slot's coded area) with coder; last is
    // the block the coder did just before (a restart is needed otherwise).
    int code(int i, int last, COXCompressor &coder, u8 *out) const
    {
        if (i != last + 1)
            coder.Restart(blockBefore(i), guessBefore(i));
        return coder.Compress(data + i * kBlock, kBlock, out, kBlock);
    }
    void countDone() { done.fetch_add(1, std::memory_order_acq_rel); }

    // A helper: codes blocks until none is left to take.
    void help(COXCompressor &coder)
    {
        for (int last = -2;;) {
            const int i = next.fetch_add(1, std::memory_order_acq_rel);
            if (i >= blocks)
                return;
            lengths[i].store(code(i, last, coder, coded + i * kSlot + 4), std::memory_order_release);
            last = i;
            countDone();
        }
    }
};

// The threads that code beside the caller, each with a coder of its own;
// they wait for the next batch and end with the object.
struct COXCompressedFile::Helpers
{
    std::mutex lock;
    std::condition_variable wake;
    std::shared_ptr<Batch> batch;
    // Read without the lock while a helper waits awake for the next batch.
    std::atomic<unsigned> generation { 0 };
    std::atomic<bool> stop { false };
    std::vector<std::thread> threads;

    Helpers()
    {
        const int count = std::min<int>(kMostHelpers, int(std::thread::hardware_concurrency()) - 1);
        try {
            for (int i = 0; i < count; ++i)
                threads.emplace_back([this] { work(); });
        } catch (const std::system_error &) {
            // Fewer helpers, or none: the caller codes what is left.
        }
    }
    ~Helpers()
    {
        {
            std::lock_guard<std::mutex> hold(lock);
            stop = true;
        }
        wake.notify_all();
        for (std::thread &t : threads)
            t.join();
    }
    void work()
    {
        COXCompressor coder;
        unsigned seen = 0;
        for (;;) {
            // The next batch usually follows within a fraction of a
            // millisecond: waiting awake that long starts on it at once,
            // where a sleeper waits for its turn on a busy machine.
            const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(1);
            while (generation.load(std::memory_order_acquire) == seen && !stop.load(std::memory_order_acquire)
                && std::chrono::steady_clock::now() < until)
                std::this_thread::yield();
            std::shared_ptr<Batch> mine;
            {
                std::unique_lock<std::mutex> hold(lock);
                wake.wait(hold, [&] { return stop || generation != seen; });
                if (stop)
                    return;
                seen = generation;
                mine = batch;
            }
            mine->help(coder);
        }
    }
    void hand(const std::shared_ptr<Batch> &next)
    {
        {
            std::lock_guard<std::mutex> hold(lock);
            batch = next;
            ++generation;
        }
        wake.notify_all();
    }
};

COXCompressedFile::COXCompressedFile()
    : m_block(new u8[kBatch * kBlock])
{
}

COXCompressedFile::~COXCompressedFile()
{
    if (!m_open)
        return;
    try {
        Close();
    } catch (const pf::Exception &e) {
        qCWarning(lcDesktopFile) << "compressed stream not closed cleanly:" << e.message();
    }
}

bool COXCompressedFile::Attach(pf::File *file, int mode)
{
    if (!file || m_open || (mode != modeRead && mode != modeWrite))
        return false;
    m_file = file;
    m_open = true;
    m_write = mode == modeWrite;
    m_index = 0;
    m_count = 0;
    m_position = 0;
    return true;
}

bool COXCompressedFile::Open(const QString &path, int mode)
{
    if (m_open || (mode != modeRead && mode != modeWrite))
        return false;
    auto file = std::make_unique<pf::DiskFile>();
    const auto flags = mode == modeWrite
        ? pf::DiskFile::OpenFlags(pf::DiskFile::modeCreate | pf::DiskFile::modeWrite)
        : pf::DiskFile::OpenFlags(pf::DiskFile::modeRead);
    FileException error(FileException::none);
    if (!file->Open(path, flags, &error)) {
        qCWarning(lcDesktopFile) << "cannot open" << path << "cause" << int(error.cause());
        return false;
    }
    m_ownFile = std::move(file);
    return Attach(m_ownFile.get(), mode);
}

void COXCompressedFile::requireMode(bool write) const
{
    if (!m_open || m_write != write)
        FileException::throwCause(FileException::accessDenied, filePath());
}

void COXCompressedFile::notSupported() const
{
    FileException::throwCause(FileException::genericException, filePath());
}

void COXCompressedFile::Write(const void *buffer, u32 count)
{
    requireMode(true);
    const u8 *data = static_cast<const u8 *>(buffer);
    while (count > 0) {
        const u32 room = u32(kBatch * kBlock - m_index);
        const u32 take = std::min(room, count);
        std::memcpy(m_block.get() + m_index, data, take);
        m_index += int(take);
        m_position += take;
        data += take;
        count -= take;
        if (m_index == kBatch * kBlock) {
            WriteBatch(kBatch);
            m_index = 0;
        }
    }
}

void COXCompressedFile::WriteBatch(int count)
{
    if (count <= 0)
        return;
    if (!m_coded)
        m_coded.reset(new u8[kBatch * kSlot]);
    if (!m_previous)
        m_previous.reset(new u8[kBlock]);
    const u8 *const data = m_block.get();
    const auto before = [&](int i) -> const u8 * {
        return i ? data + (i - 1) * kBlock : m_hasPrevious ? m_previous.get() : nullptr;
    };
    int lengths[kBatch];
    // Where each block's coded form is: the caller's slots, or a helper's.
    u8 *coded[kBatch];
    const auto codeHere = [&](int i) {
        coded[i] = m_coded.get() + i * kSlot + 4;
        lengths[i] = m_coder.Compress(data + i * kBlock, kBlock, coded[i], kBlock);
    };
    m_coder.Restart(before(0), m_previousDidNotFit);
    // Held until the blocks are written: the helpers' coded forms are in it.
    std::shared_ptr<Batch> batch;
    if (count < kFewestShared) {
        for (int i = 0; i < count; ++i)
            codeHere(i);
    } else {
        if (!m_helpers)
            m_helpers = std::make_unique<Helpers>();
        batch = std::make_shared<Batch>();
        std::memcpy(batch->data, data, size_t(count) * kBlock);
        batch->hasBefore = m_hasPrevious;
        if (m_hasPrevious)
            std::memcpy(batch->before, m_previous.get(), kBlock);
        batch->beforeDidNotFit = m_previousDidNotFit;
        batch->blocks = count;
        // Published by this store: a helper that takes a block sees the batch.
        batch->next.store(0, std::memory_order_release);
        if (!m_helpers->threads.empty())
            m_helpers->hand(batch);
        bool mine[kBatch] = {};
        for (int last = -1;;) {
            const int i = batch->next.fetch_add(1, std::memory_order_acq_rel);
            if (i >= count)
                break;
            if (i != last + 1)
                m_coder.Restart(before(i), batch->guessBefore(i));
            codeHere(i);
            mine[i] = true;
            last = i;
            batch->countDone();
        }
        // A helper's block takes about as long as one of the caller's: one
        // still out after a while belongs to a helper the system holds back,
        // and the caller codes it itself. The caller waits awake: on a busy
        // machine a thread that sleeps waits long for its turn again.
        const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(300);
        while (
            batch->done.load(std::memory_order_acquire) != count && std::chrono::steady_clock::now() < until)
            std::this_thread::yield();
        for (int i = 0, last = -2; i < count; ++i) {
            if (mine[i])
                continue;
            // A block a helper has coded is its alone: no other thread
            // touches its slot any more.
            if (const int l = batch->lengths[i].load(std::memory_order_acquire); l != Batch::kUnknown) {
                lengths[i] = l;
                coded[i] = batch->coded + i * kSlot + 4;
                continue;
            }
            if (i != last + 1)
                m_coder.Restart(before(i), batch->guessBefore(i));
            codeHere(i);
            last = i;
        }
    }
    for (int i = 0; i < count; ++i)
        WriteCoded(data + i * kBlock, kBlock, coded[i], lengths[i], false);
    std::memcpy(m_previous.get(), data + (count - 1) * kBlock, kBlock);
    m_hasPrevious = true;
    m_previousDidNotFit = lengths[count - 1] < 0;
}

void COXCompressedFile::WriteFinal(const u8 *data, int count)
{
    // The coder may store one byte beyond the size it is given.
    u8 scratch[2 + 2 + kBlock + 4];
    u8 *const coded = scratch + 4;
    m_coder.Restart(m_hasPrevious ? m_previous.get() : nullptr, m_previousDidNotFit);
    WriteCoded(data, count, coded, m_coder.Compress(data, count, coded, kBlock), true);
}

void COXCompressedFile::WriteCoded(const u8 *data, int count, u8 *coded, int length, bool final)
{
    if (length < 0 || length >= count) {
        u8 scratch[2];
        putWord(scratch, u16(count));
        m_file->Write(scratch, 2);
        m_file->Write(data, u32(count));
        return;
    }
    // Header and length word go right before the coded bytes: one write.
    u8 *start = coded - 2;
    if (final) {
        putWord(coded - 2, u16(count));
        start = coded - 4;
        putWord(start, u16(length | kCoded | kFinal));
    } else {
        putWord(start, u16(length | kCoded));
    }
    m_file->Write(start, u32(coded + length - start));
}

u32 COXCompressedFile::ReadFully(void *buffer, u32 count)
{
    u8 *out = static_cast<u8 *>(buffer);
    u32 done = 0;
    while (done < count) {
        const u32 got = m_file->Read(out + done, count - done);
        if (got == 0)
            break;
        done += got;
    }
    return done;
}

bool COXCompressedFile::LoadBlock()
{
    m_index = 0;
    m_count = 0;
    u8 word[2];
    if (ReadFully(word, 2) < 2)
        return false;
    const u16 header = u16(word[0] | (word[1] << 8));
    if (header & kFinal) {
        // The expanded length; the expander finds it by itself.
        if (ReadFully(word, 2) < 2)
            return false;
    }
    const int count = header & kCountMask;
    if (count > kBlock) {
        qCWarning(lcDesktopFile) << "compressed block of" << count << "bytes in" << filePath();
        FileException::throwCause(FileException::genericException, filePath());
    }
    if (!(header & kCoded)) {
        m_count = int(ReadFully(m_block.get(), u32(count)));
        return true;
    }
    u8 coded[kBlock];
    const int got = int(ReadFully(coded, u32(count)));
    const int length = m_coder.Expand(coded, got, m_block.get(), kBlock);
    if (length < 0) {
        // A damaged block: say so rather than hand out a stream with a hole.
        qCWarning(lcDesktopFile) << "compressed block does not expand in" << filePath();
        FileException::throwCause(FileException::genericException, filePath());
    }
    m_count = length;
    return true;
}

u32 COXCompressedFile::Read(void *buffer, u32 count)
{
    requireMode(false);
    u8 *out = static_cast<u8 *>(buffer);
    u32 done = 0;
    while (done < count) {
        if (m_index == m_count) {
            if (!LoadBlock())
                break;
            continue;
        }
        const u32 take = std::min(u32(m_count - m_index), count - done);
        std::memcpy(out + done, m_block.get() + m_index, take);
        m_index += int(take);
        done += take;
    }
    m_position += done;
    return done;
}

pf::u64 COXCompressedFile::Seek(pf::i64 offset, SeekFrom from)
{
    // Only a step back within the block being read: what a loading archive
    // gives back when it is closed.
    if (m_open && !m_write && from == current && offset <= 0 && -offset <= m_index) {
        m_index += int(offset);
        m_position -= u64(-offset);
        return m_position;
    }
    notSupported();
}

pf::u64 COXCompressedFile::GetLength() const
{
    notSupported();
}

void COXCompressedFile::SetLength(u64)
{
    notSupported();
}

void COXCompressedFile::Flush()
{
    notSupported();
}

void COXCompressedFile::Close()
{
    if (!m_open)
        return;
    const bool pending = m_write && m_index > 0;
    // Detached first: a failing last write leaves the object closed.
    m_open = false;
    m_write = false;
    std::unique_ptr<pf::DiskFile> own = std::move(m_ownFile);
    try {
        if (pending) {
            const int full = m_index / kBlock;
            WriteBatch(full);
            if (const int rest = m_index % kBlock)
                WriteFinal(m_block.get() + full * kBlock, rest);
        }
    } catch (...) {
        forgetWriting();
        throw;
    }
    forgetWriting();
    m_count = 0;
    if (own)
        own->Close();
}

void COXCompressedFile::Abort()
{
    if (m_file)
        m_file->Abort();
    m_ownFile.reset();
    m_open = false;
    m_write = false;
    forgetWriting();
    m_count = 0;
}

void COXCompressedFile::forgetWriting()
{
    m_index = 0;
    m_file = nullptr;
    m_hasPrevious = false;
    m_previousDidNotFit = false;
    m_helpers.reset();
    m_coder.Restart(nullptr, false);
}

QString COXCompressedFile::filePath() const
{
    return m_file ? m_file->filePath() : QString();
}
