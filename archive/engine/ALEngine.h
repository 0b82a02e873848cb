#pragma once
// The base of the compression engines, and the compression type numbers by
// which tool kits choose them. Errors stay in the engine's status.

#include "archive/engine/ALStatus.h"

class ALStorage;

// Compression types: -1 any, 0 binary copy, 1 Glenvar, 100 + ZIP method for
// stored (100) and shrunk (101), 108 + option bits for deflate (108..111),
// 206 + implode flag bits (206..209), 300 a method that cannot be produced.
enum ALCompressionType : int {
    AL_COMPRESSION_ANY = -1,
    AL_COMPRESSION_COPY = 0,
    AL_COMPRESSION_GLENVAR = 1,
    AL_COMPRESSION_ZIP_STORED = 100,
    AL_COMPRESSION_ZIP_SHRUNK = 101,
    AL_COMPRESSION_ZIP_REDUCED_1 = 102,
    AL_COMPRESSION_ZIP_REDUCED_4 = 105,
    AL_COMPRESSION_ZIP_DEFLATE = 108,
    AL_COMPRESSION_ZIP_DEFLATE_MAX = 109,
    AL_COMPRESSION_ZIP_DEFLATE_FAST = 110,
    AL_COMPRESSION_ZIP_DEFLATE_SUPERFAST = 111,
    AL_COMPRESSION_ZIP_IMPLODE = 206,
    AL_COMPRESSION_ZIP_IMPLODE_LAST = 209,
    AL_COMPRESSION_UNSUPPORTED = 300,
};

class ALEngine
{
public:
    struct _ALTag_ALEngineTag
    {
        unsigned char value = 0;
    };

    ALEngine(ALCompressionType type, const char *name)
        : m_compressionType(type)
        , m_name(name)
    {
    }
    virtual ~ALEngine() = default;

    // The engine's own data block; the base writes or reads one 16-bit 0
    // (big-endian) and returns the storage's status code.
    virtual int WriteEngineData(ALStorage *out);
    virtual int ReadEngineData(ALStorage *in);

    // Takes over the first error of the two storages, the input's first;
    // true when there was one. Engines check both before and after working.
    bool TakeStorageError(const ALStorage &in, const ALStorage &out);

    void ClearError() { m_status.SetError(0, nullptr); }
    int GoodTag() const { return 1; }

    ALCompressionType m_compressionType;
    // Beside the type, in the word it leaves: an engine's own fields then
    // start right after the base's (every member of an archive has two).
    _ALTag_ALEngineTag m_engineTag;
    ALStatus m_status;
    const char *m_name;
};
