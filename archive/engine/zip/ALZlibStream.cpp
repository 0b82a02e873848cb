/*
 * Hands out zlib streams from a two-slot cache held per thread, one slot per kind. The constructor
 * resets the slot's stream if its settings match, rebuilds it if they differ, or starts a private
 * stream when the slot is busy. The destructor only clears the busy mark of a cached stream, which
 * stays set up for the next user.
 */
#include "archive/engine/zip/ALZlibStream_p.h"

namespace {

struct Settings
{
    int windowBits = 0, level = 0, memLevel = 0;
    bool operator==(const Settings &) const = default;
};

int start(ALZlibStream::Kind kind, z_stream &z, const Settings &s)
{
    return kind == ALZlibStream::Deflate
        ? deflateInit2(&z, s.level, Z_DEFLATED, s.windowBits, s.memLevel, Z_DEFAULT_STRATEGY)
        : inflateInit2(&z, s.windowBits);
}

void end(ALZlibStream::Kind kind, z_stream &z)
{
    kind == ALZlibStream::Deflate ? deflateEnd(&z) : inflateEnd(&z);
}

// One stream of each kind per thread, with the settings it was made for.
struct Cached
{
    explicit Cached(ALZlibStream::Kind k)
        : kind(k)
    {
    }
    ALZlibStream::Kind kind;
    z_stream z {};
    Settings settings;
    bool ready = false;
    bool busy = false;

    ~Cached() { drop(); }
    void drop()
    {
        if (ready)
            end(kind, z);
        ready = false;
        z = z_stream {};
    }
};

// Indexed by Kind, so the order here must follow the enum: Deflate is 0, Inflate is 1.
thread_local Cached t_streams[2] = { Cached(ALZlibStream::Deflate), Cached(ALZlibStream::Inflate) };

} // namespace

ALZlibStream::ALZlibStream(Kind kind, int windowBits, int level, int memLevel)
    : m_kind(kind)
{
    const Settings wanted { windowBits, level, memLevel };
    Cached &c = t_streams[kind];
    // Resetting the slot now would wreck the outer user's half-done stream.
    if (c.busy) {
        m_result = start(kind, m_own, wanted);
        return;
    }
    if (c.ready && c.settings == wanted) {
        m_result = kind == Deflate ? deflateReset(&c.z) : inflateReset(&c.z);
    } else {
        c.drop();
        m_result = start(kind, c.z, wanted);
        c.ready = m_result == Z_OK;
        c.settings = wanted;
    }
    // After a failure the slot is emptied, so the next use sets it up afresh; m_cached stays false
    // and the destructor frees nothing.
    if (m_result != Z_OK) {
        c.drop();
        return;
    }
    c.z.next_in = nullptr;
    c.z.avail_in = 0;
    c.z.next_out = nullptr;
    c.z.avail_out = 0;
    c.busy = true;
    m_cached = true;
    m_z = &c.z;
}

// Must run on the constructing thread, since t_streams names the current thread's slots.
ALZlibStream::~ALZlibStream()
{
    if (m_cached)
        t_streams[m_kind].busy = false;
    else if (m_result == Z_OK)
        end(m_kind, m_own);
}
