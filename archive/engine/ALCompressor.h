#pragma once
// A compression engine: turns the bytes of one storage into the compressed
// bytes of another.

#include "archive/engine/ALEngine.h"

class ALCompressor : public ALEngine
{
public:
    using ALEngine::ALEngine;

    // A new engine of the same settings when this one serves type (every
    // engine serves -1), else null.
    virtual ALCompressor *Clone(int type) const = 0;
    // Compresses all of in into out from their current positions; returns
    // the engine's status code (storage errors are copied into it).
    virtual int Compress(ALStorage &in, ALStorage &out) = 0;
    // The strength the engine works with: 0 normal, 1 fast, 2 maximum.
    // Engines without such a choice keep what they have.
    virtual void SetType(int type) { }

    _ALTag_ALEngineTag m_compressorTag;
};
