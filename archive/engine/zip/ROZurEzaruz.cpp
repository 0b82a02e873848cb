/*
 * Encrypts and decrypts member data with a byte-wise stream cipher whose three keys are seeded
 * from the password and then stepped by each plain byte. StartEncrypt or StartDecrypt has to come
 * first: it handles the 12-byte header and leaves the keys just past it. Encrypt or Decrypt then
 * carries on from there, so buffers must be passed in file order, none skipped or repeated.
 */
#include "archive/engine/zip/ROZurEzaruz.h"

#include "archive/engine/ALMonitor.h"
#include "archive/engine/ALStorage.h"
#include "archive/engine/ALStrings.h"
#include "archive/engine/zip/ZipLogging.h"
#include "strings/VrArchive.h"

#include <zlib.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <sys/random.h>

namespace {

constexpr int kHeaderSize = 12;
constexpr int kNoPassword = -1975;

// The CRC-32 table of the storages (reflected 0xEDB88320), as zlib keeps it.
const z_crc_t *crcTable()
{
    static const z_crc_t *table = get_crc_table();
    return table;
}

// Only the low byte of value ^ byte picks the table entry, so higher bits of byte do no harm.
inline pf::u32 crcStep(pf::u32 value, int byte)
{
    return crcTable()[(value ^ static_cast<pf::u32>(byte)) & 0xFF] ^ (value >> 8);
}

// The header's random bytes come from the system's source, not from a
// time-seeded generator, so two headers never repeat by accident.
bool randomBytes(unsigned char *out, std::size_t n)
{
    std::size_t done = 0;
    while (done < n) {
        const ssize_t got = getrandom(out + done, n - done, 0);
        if (got > 0) {
            done += static_cast<std::size_t>(got);
            continue;
        }
        if (got < 0 && errno == EINTR)
            continue;
        break;
    }
    if (done == n)
        return true;
    // Reached when getrandom fails or returns nothing; the bytes already drawn are kept and only
    // the rest is read.
    std::FILE *f = std::fopen("/dev/urandom", "rb");
    if (!f)
        return false;
    const bool ok = std::fread(out + done, 1, n - done, f) == n - done;
    std::fclose(f);
    return ok;
}

} // namespace

ROZurEzaruz::ROZurEzaruz(const char *password)
    : ALCrypto(AL_CRYPTO_ZIP, "Zip Encryption")
{
    setPassword(password);
}

ROZurEzaruz::ROZurEzaruz(unsigned char check, const char *password)
    : ALCrypto(AL_CRYPTO_ZIP, "Zip Encryption")
    , m_checkByte(check)
{
    setPassword(password);
}

ROZurEzaruz::~ROZurEzaruz() = default;

void ROZurEzaruz::setPassword(const char *password)
{
    m_hasPassword = password && *password;
    m_password = m_hasPassword ? password : "";
}

ALCrypto *ROZurEzaruz::Clone(int type) const
{
    if (type != AL_CRYPTO_ANY && type != AL_CRYPTO_ZIP)
        return nullptr;
    return new (std::nothrow) ROZurEzaruz(GetPassword());
}

// Restarts the key stream, so it belongs before a header and never between a header and its data.
void ROZurEzaruz::InitKeys()
{
    m_key0 = 0x12345678u;
    m_key1 = 0x23456789u;
    m_key2 = 0x34567890u;
    for (unsigned char c : m_password)
        UpdateKeys(c);
}

// The order matters: key 1 takes the new low byte of key 0, and key 2 the new top byte of key 1.
// The byte must be plain text, or the two directions drift apart.
void ROZurEzaruz::UpdateKeys(int byte)
{
    m_key0 = crcStep(m_key0, byte);
    m_key1 = (m_key1 + (m_key0 & 0xFF)) * 134775813u + 1u;
    m_key2 = crcStep(m_key2, static_cast<int>(m_key1 >> 24));
}

// Depends on key 2 alone and changes nothing. With no password the first key 2 is 0x34567890: t is
// 0x7892, t * (t ^ 1) is 0x38C9ABD6, and the result is 0xAB. As t has 16 bits, the product fits in
// 32.
int ROZurEzaruz::CurrentXorByte() const
{
    const pf::u32 t = (m_key2 & 0xFFFF) | 2;
    return static_cast<int>(((t * (t ^ 1)) >> 8) & 0xFF);
}

void ROZurEzaruz::Encrypt(unsigned char *buffer, unsigned length)
{
    for (unsigned i = 0; i < length; ++i) {
        const int k = CurrentXorByte();
        // Steps the keys with the plain byte, so it has to precede the line that overwrites it.
        UpdateKeys(buffer[i]);
        buffer[i] = static_cast<unsigned char>(buffer[i] ^ k);
    }
}

void ROZurEzaruz::Decrypt(unsigned char *buffer, unsigned length)
{
    for (unsigned i = 0; i < length; ++i) {
        const unsigned char plain = static_cast<unsigned char>(buffer[i] ^ CurrentXorByte());
        buffer[i] = plain;
        UpdateKeys(plain);
    }
}

// Deciphers a copy, so the same header can be tried again with another password. On a match the
// keys are left ready for the first data byte.
int ROZurEzaruz::TestKey(const unsigned char *header)
{
    unsigned char copy[kHeaderSize];
    std::memcpy(copy, header, kHeaderSize);
    InitKeys();
    Decrypt(copy, kHeaderSize);
    return copy[kHeaderSize - 1] == m_checkByte ? 1 : 0;
}

// The input's CRC is calculated before anything is written, because the header that carries part
// of it precedes the data.
int ROZurEzaruz::StartEncrypt(ALStorage &input, ALStorage &archive)
{
    pf::u32 reg = 0;
    if (const int rc = input.CalcCrc32(reg); rc != 0)
        return m_status.SetError(rc, "%s", ALString(IDS_AL_CRC_CALCULATE_ERROR));
    const pf::u32 crc = ~reg;

    unsigned char random[10];
    if (!randomBytes(random, sizeof random)) {
        qCWarning(lcArchiveZip) << "no random source for an encryption header";
        return m_status.SetError(-1999, "No random source for the encryption header");
    }
    // The random bytes are first passed once through the cipher of this
    // password, as the method's writers do.
    InitKeys();
    for (unsigned char &r : random) {
        const int k = CurrentXorByte();
        UpdateKeys(r);
        r = static_cast<unsigned char>(r ^ k);
    }

    unsigned char header[kHeaderSize];
    std::memcpy(header, random, sizeof random);
    // A member of a spanned set has flag bit 3 (its CRC follows the data), so
    // readers check the header against the high byte of its DOS time.
    if (archive.IsSpanMode() == 1) {
        const unsigned time = input.m_timeDate.GetDosTime();
        header[10] = static_cast<unsigned char>(time & 0xFF);
        header[11] = static_cast<unsigned char>(time >> 8);
    } else {
        header[10] = static_cast<unsigned char>((crc >> 16) & 0xFF);
        header[11] = static_cast<unsigned char>(crc >> 24);
    }
    // The pass over the random bytes moved the keys, while a reader starts from fresh ones. They
    // are not reset after the header, as the data continue the same key stream.
    InitKeys();
    Encrypt(header, kHeaderSize);
    if (archive.WriteBuffer(header, kHeaderSize) != kHeaderSize || archive.m_status < 0) {
        m_status = archive.m_status;
        // A short write that left no error in the storage still has to fail, hence -1992.
        return m_status.GetStatusCode() < 0 ? m_status.GetStatusCode() : -1992;
    }
    return 0;
}

int ROZurEzaruz::StartDecrypt(ALStorage &archive, ALStorage &output)
{
    ALMonitor *monitor = archive.m_monitor;
    if (!m_hasPassword) {
        if (!monitor)
            return kNoPassword;
        const char *text = nullptr;
        // The third argument is 1 for this first question and 0 for the repeats after a failed
        // test.
        if (const int rc = monitor->GetDecryptPassword(&archive, &output, 1, &text); rc != 0)
            return m_status.SetError(rc, "%s", ALString(IDS_AL_WRONG_PASSWORD));
        if (!text)
            return kNoPassword;
        setPassword(text);
    }

    // Read once, ahead of the loop: each further password is tested on these bytes without moving
    // the archive's position.
    unsigned char header[kHeaderSize];
    if (archive.ReadBuffer(header, kHeaderSize) != kHeaderSize) {
        if (archive.m_status < 0) {
            m_status = archive.m_status;
            return m_status.GetStatusCode();
        }
        return m_status.SetError(
            -1993, "The encryption header of %s is cut short", output.m_name.GetSafeName());
    }

    // There is no limit on attempts; the loop ends on a match, a nonzero answer from the monitor,
    // or a null or empty password.
    while (!TestKey(header)) {
        if (!monitor)
            return m_status.SetError(kNoPassword, "%s", ALString(IDS_AL_WRONG_PASSWORD));
        const char *text = nullptr;
        if (const int rc = monitor->GetDecryptPassword(&archive, &output, 0, &text); rc != 0)
            return m_status.SetError(rc, "%s", ALString(IDS_AL_DECRYPT_PASSWORD_ERROR));
        setPassword(text);
        if (!m_hasPassword)
            return m_status.SetError(kNoPassword, "%s", ALString(IDS_AL_WRONG_PASSWORD));
    }
    return 0;
}

ROZurEzaruz *newROZurEzaruz(const char *password)
{
    return new (std::nothrow) ROZurEzaruz(password);
}
