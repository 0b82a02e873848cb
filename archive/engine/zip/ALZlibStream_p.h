#pragma once
// zlib streams kept per thread and reset between members: setting one up
// costs more than packing a small file (deflate allocates and clears about
// 256 KB each time). A nested use on the same thread gets a stream of its own.

#include <zlib.h>

class ALZlibStream
{
public:
    enum Kind { Deflate, Inflate };

    // windowBits as zlib takes them (negative for raw data); level and
    // memLevel only for Deflate.
    ALZlibStream(Kind kind, int windowBits, int level = 0, int memLevel = 0);
    ~ALZlibStream();
    ALZlibStream(const ALZlibStream &) = delete;
    ALZlibStream &operator=(const ALZlibStream &) = delete;

    z_stream &z() { return *m_z; }
    // Z_OK when the stream is ready for a new member, else zlib's code.
    int result() const { return m_result; }

private:
    z_stream m_own {};
    z_stream *m_z = &m_own;
    Kind m_kind;
    bool m_cached = false;
    int m_result = Z_OK;
};
