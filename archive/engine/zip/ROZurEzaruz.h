#pragma once
// The traditional PKWARE ZIP encryption: a stream cipher of three 32-bit keys
// stepped by the CRC-32 table and the multiplier 134775813, with a 12-byte
// header in front of each member's data.
//
// StartEncrypt writes the header (ten bytes from the system's random source,
// then the CRC-32's two high bytes), StartDecrypt reads and tests it, asking
// the archive storage's monitor for passwords (GetDecryptPassword). Between
// the two, the storage applies Encrypt or Decrypt to every buffer.
// Errors: m_status (the monitor's answer with IDS_AL_WRONG_PASSWORD or
// IDS_AL_DECRYPT_PASSWORD_ERROR; -1975 with no monitor). One engine serves
// one member at a time on one thread. The password is never logged.

#include "archive/engine/ALCrypto.h"
#include "platform/core/Types.h"

#include <string>

class ROZurEzaruz : public ALCrypto
{
public:
    // A null or empty password counts as none.
    explicit ROZurEzaruz(const char *password = nullptr);
    // check: the byte the last plain byte of a member's header must have.
    ROZurEzaruz(unsigned char check, const char *password);
    ~ROZurEzaruz() override;

    int StartEncrypt(ALStorage &input, ALStorage &archive) override;
    int StartDecrypt(ALStorage &archive, ALStorage &output) override;
    void Encrypt(unsigned char *buffer, unsigned length) override;
    void Decrypt(unsigned char *buffer, unsigned length) override;
    // Types -1 and 1: a new engine with the same password (check byte 0).
    ALCrypto *Clone(int type) const override;

    // Null when the engine has no password.
    const char *GetPassword() const { return m_hasPassword ? m_password.c_str() : nullptr; }
    unsigned char GetCheckByte() const { return m_checkByte; }

protected:
    void InitKeys();
    void UpdateKeys(int byte);
    int CurrentXorByte() const;
    // 1 when the 12 header bytes decipher to the check byte.
    int TestKey(const unsigned char *header);

    pf::u32 m_key0 = 0;
    pf::u32 m_key1 = 0;
    pf::u32 m_key2 = 0;
    unsigned char m_checkByte = 0;

private:
    void setPassword(const char *password);

    std::string m_password;
    bool m_hasPassword = false;
};

// Null when memory runs out.
extern "C" ROZurEzaruz *newROZurEzaruz(const char *password);
