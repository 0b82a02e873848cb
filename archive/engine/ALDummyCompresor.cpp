/*
 * Stands in for compressors that do not exist, so such members can still carry one.
 */
#include "archive/engine/ALDummyCompresor.h"

#include <new>

ALDummyCompresor::ALDummyCompresor()
    : ALDummyCompresor(AL_COMPRESSION_UNSUPPORTED)
{
}

ALDummyCompresor::ALDummyCompresor(int type)
    : ALCompressor(static_cast<ALCompressionType>(type), "Nonsupported compresion type")
{
}

// AL_COMPRESSION_ANY keeps this object's own type; a number outside both ranges, even 300, gives
// null.
ALCompressor *ALDummyCompresor::Clone(int type) const
{
    const bool served
        = type == AL_COMPRESSION_ANY || (type >= 101 && type <= 105) || (type >= 206 && type <= 209);
    if (!served)
        return nullptr;
    return new (std::nothrow) ALDummyCompresor(type == AL_COMPRESSION_ANY ? int(m_compressionType) : type);
}

int ALDummyCompresor::Compress(ALStorage &, ALStorage &)
{
    return -1971;
}
