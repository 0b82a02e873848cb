#pragma once
// The interface of an encryption engine. Between Start* and End* the storage
// that moves the member's bytes applies Encrypt or Decrypt to every buffer
// it flushes or loads. Errors stay in the engine's status.

#include "archive/engine/ALStatus.h"

class ALStorage;

enum ALCryptoType {
    AL_CRYPTO_ANY = -1,
    AL_CRYPTO_ZIP = 1, // ZIP traditional encryption
};

class ALCrypto
{
public:
    ALCrypto(ALCryptoType type, const char *name)
        : m_cryptoType(type)
        , m_name(name)
    {
    }
    virtual ~ALCrypto() = default;

    virtual int StartEncrypt(ALStorage &input, ALStorage &archive) { return 0; }
    virtual int StartDecrypt(ALStorage &archive, ALStorage &output) { return 0; }
    virtual void Encrypt(unsigned char *buffer, unsigned length) = 0;
    virtual void Decrypt(unsigned char *buffer, unsigned length) = 0;
    virtual int EndEncrypt(ALStorage &input, ALStorage &archive) { return 0; }
    virtual int EndDecrypt(ALStorage &archive, ALStorage &output) { return 0; }
    // A new engine of the same settings for type (or -1), else null.
    virtual ALCrypto *Clone(int type) const = 0;

    void ClearError() { m_status.SetError(0, nullptr); }
    int GoodTag() const { return 1; }

    ALCryptoType m_cryptoType;
    const char *m_name;
    ALStatus m_status;
};
