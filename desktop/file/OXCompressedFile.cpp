#include "desktop/file/OXCompressedFile.h"

#include "desktop/file/DesktopFileLogging.h"
#include "platform/serial/DiskFile.h"

#include <algorithm>
#include <atomic>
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

// One batch's blocks, taken one at a time by whichever thread is free.
struct COXCompressedFile::Batch
{
    static constexpr int kUnknown = -2;
    const u8 *data = nullptr;
    int blocks = 0;
    // The block before the first (null at the stream's start).
    const u8 *before = nullptr;
    bool beforeDidNotFit = false;
    u8 *coded = nullptr;
    // Each block's coded length (-1: stored raw), once it is known.
    std::atomic<int> lengths[kBatch];
    std::atomic<int> next { 0 };
    std::atomic<int> done { 0 };
    std::mutex lock;
    std::condition_variable finished;

    Batch()
    {
        for (std::atomic<int> &l : lengths)
            l.store(kUnknown, std::memory_order_relaxed);
    }

    // Codes blocks until none is left; coder is the thread's own.
    void codeShare(COXCompressor &coder)
    {
        int last = -2;
        for (;;) {
            const int i = next.fetch_add(1, std::memory_order_acq_rel);
            if (i >= blocks)
                return;
            // A block right after the one this coder did needs no restart;
            // otherwise the block before tells whether the cheap test is
            // worth running, once it is known.
            if (i != last + 1) {
                const int before = i ? lengths[i - 1].load(std::memory_order_relaxed) : kUnknown;
                coder.Restart(i ? data + (i - 1) * kBlock : this->before,
                    before == kUnknown ? beforeDidNotFit : before < 0);
            }
            lengths[i].store(coder.Compress(data + i * kBlock, kBlock, coded + i * kSlot + 4, kBlock),
                std::memory_order_relaxed);
            last = i;
            if (done.fetch_add(1, std::memory_order_acq_rel) + 1 == blocks) {
                std::lock_guard<std::mutex> hold(lock);
                finished.notify_all();
            }
        }
    }
    void waitForAll()
    {
        std::unique_lock<std::mutex> hold(lock);
        finished.wait(hold, [&] { return done.load(std::memory_order_acquire) == blocks; });
    }
};

// The threads that code beside the caller, each with a coder of its own;
// they wait for the next batch and end with the object.
struct COXCompressedFile::Helpers
{
    std::mutex lock;
    std::condition_variable wake;
    std::shared_ptr<Batch> batch;
    unsigned generation = 0;
    bool stop = false;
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
            std::shared_ptr<Batch> mine;
            {
                std::unique_lock<std::mutex> hold(lock);
                wake.wait(hold, [&] { return stop || generation != seen; });
                if (stop)
                    return;
                seen = generation;
                mine = batch;
            }
            mine->codeShare(coder);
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
    auto batch = std::make_shared<Batch>();
    batch->data = m_block.get();
    batch->blocks = count;
    batch->before = m_hasPrevious ? m_previous.get() : nullptr;
    batch->beforeDidNotFit = m_previousDidNotFit;
    batch->coded = m_coded.get();
    // Published by this store: a helper that takes a block sees the batch.
    batch->next.store(0, std::memory_order_release);
    if (count >= kFewestShared) {
        if (!m_helpers)
            m_helpers = std::make_unique<Helpers>();
        if (!m_helpers->threads.empty())
            m_helpers->hand(batch);
    }
    batch->codeShare(m_coder);
    batch->waitForAll();
    for (int i = 0; i < count; ++i) {
        WriteCoded(m_block.get() + i * kBlock, kBlock, m_coded.get() + i * kSlot + 4,
            batch->lengths[i].load(std::memory_order_relaxed), false);
    }
    std::memcpy(m_previous.get(), m_block.get() + (count - 1) * kBlock, kBlock);
    m_hasPrevious = true;
    m_previousDidNotFit = batch->lengths[count - 1].load(std::memory_order_relaxed) < 0;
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
