#pragma once
// The prototypes from which engines and storages are made: one null-ended
// array each of compressors, decompressors, storages and encryption engines.
// Creating an engine asks each prototype in turn to Clone itself for the
// wanted type; the first answer wins. The kit owns its prototypes.

#include "archive/engine/ALCompressor.h"
#include "archive/engine/ALCrypto.h"
#include "archive/engine/ALDecompressor.h"
#include "archive/engine/ALStorage.h"

#include <memory>
#include <vector>

class ALToolKit
{
public:
    ALToolKit();
    ALToolKit(const ALCompressor &c);
    ALToolKit(const ALDecompressor &d);
    ALToolKit(const ALStorage &s);
    ALToolKit(const ALCrypto &c);
    ALToolKit(const ALToolKit &other);
    ALToolKit &operator=(const ALToolKit &other);
    ~ALToolKit();

    ALToolKit &operator+(const ALCompressor &c);
    ALToolKit &operator+(const ALDecompressor &d);
    ALToolKit &operator+(const ALStorage &s);
    ALToolKit &operator+(const ALCrypto &c);

    ALCompressor *CreateCompressor(int type) const;
    ALDecompressor *CreateDecompressor(int type) const;
    ALCrypto *CreateCryptoEngine(int type) const;
    // Storage types: -1 any, 0 memory, 1 disk file, 2 directory.
    ALStorage *CreateStorageObject(const char *name, int type) const;

    int GoodTag() const { return 1; }

    std::size_t compressorCount() const { return m_compressors.size(); }
    std::size_t decompressorCount() const { return m_decompressors.size(); }
    std::size_t storageCount() const { return m_storages.size(); }
    std::size_t cryptoCount() const { return m_cryptos.size(); }

private:
    void copyFrom(const ALToolKit &other);

    std::vector<std::unique_ptr<ALCompressor>> m_compressors;
    std::vector<std::unique_ptr<ALDecompressor>> m_decompressors;
    std::vector<std::unique_ptr<ALStorage>> m_storages;
    std::vector<std::unique_ptr<ALCrypto>> m_cryptos;
};

// A kit from a clone of the left operand with a clone of the right appended.
ALToolKit operator+(const ALCompressor &a, const ALCompressor &b);
ALToolKit operator+(const ALCompressor &a, const ALDecompressor &b);
ALToolKit operator+(const ALCompressor &a, const ALStorage &b);
ALToolKit operator+(const ALCompressor &a, const ALCrypto &b);
ALToolKit operator+(const ALDecompressor &a, const ALCompressor &b);
ALToolKit operator+(const ALDecompressor &a, const ALDecompressor &b);
ALToolKit operator+(const ALDecompressor &a, const ALStorage &b);
ALToolKit operator+(const ALDecompressor &a, const ALCrypto &b);
ALToolKit operator+(const ALStorage &a, const ALCompressor &b);
ALToolKit operator+(const ALStorage &a, const ALDecompressor &b);
ALToolKit operator+(const ALStorage &a, const ALStorage &b);
ALToolKit operator+(const ALStorage &a, const ALCrypto &b);
ALToolKit operator+(const ALCrypto &a, const ALCompressor &b);
ALToolKit operator+(const ALCrypto &a, const ALDecompressor &b);
ALToolKit operator+(const ALCrypto &a, const ALStorage &b);
ALToolKit operator+(const ALCrypto &a, const ALCrypto &b);

// The library's prototypes: compressors Glenvar, ZIP, copy, placeholder;
// decompressors Glenvar, ZIP, copy; storages disk file, heap memory. So type
// -1 (any) gives Glenvar engines. It is made with the ZIP format, whose
// engines it holds (zip/ALFullTools.cpp); vr_archive_engine links both.
ALToolKit FullTools();
