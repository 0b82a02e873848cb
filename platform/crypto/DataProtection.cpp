/*
 * Seals and opens small values with AES-256-GCM under one key per user. Both directions get the
 * key from userKey, which caches it for the process after reading the key file or, if there is
 * none, making it. The sealed blob carries its own nonce and digest, so opening it needs nothing
 * but the blob and the same key.
 */
#include "platform/crypto/DataProtection.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QMutex>
#include <QRandomGenerator>
#include <QStandardPaths>

#include <nettle/gcm.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcProtect, "vr.platform.crypto")

namespace pf::crypto {

namespace {

constexpr char tag[] = "PFP1";
// Leaves out the literal's closing zero byte, which is not part of the blob.
constexpr int tagSize = 4;
constexpr int keySize = 32;
constexpr int nonceSize = GCM_IV_SIZE;
constexpr int digestSize = GCM_DIGEST_SIZE;

// Version 1, then the provider {DF9D8CD0-1501-11D1-8C7A-00C04FC297EB}.
constexpr unsigned char windowsHeader[] = { 0x01, 0x00, 0x00, 0x00, 0xD0, 0x8C, 0x9D, 0xDF, 0x01, 0x15, 0xD1,
    0x11, 0x8C, 0x7A, 0x00, 0xC0, 0x4F, 0xC2, 0x97, 0xEB };

// Fills whole 32-bit words, so size must be a multiple of 4 or the last bytes stay unset. The key
// takes 8 words and the nonce 3.
QByteArray randomBytes(int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(bytes.data()), size / 4);
    return bytes;
}

std::optional<QByteArray> readKey(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Asks for one byte more than a key, so that a file that is too long is noticed as well as one
    // that is too short.
    const QByteArray key = file.read(keySize + 1);
    if (key.size() != keySize) {
        qCWarning(lcProtect) << "the protection key file has the wrong size:" << path;
        return std::nullopt;
    }
    return key;
}

// Made whole in a private temporary file and linked into place, so that two
// processes starting at once agree on one key.
std::optional<QByteArray> makeKey(const QString &path)
{
    const QString dir = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(dir)) {
        qCWarning(lcProtect) << "cannot make the key folder" << dir;
        return std::nullopt;
    }
    ::chmod(QFile::encodeName(dir).constData(), 0700);
    const QByteArray key = randomBytes(keySize);
    const QByteArray temp = QFile::encodeName(path + QStringLiteral(".%1.tmp").arg(::getpid()));
    // O_EXCL refuses an existing file instead of writing into it. The process id in the name keeps
    // processes apart, and the lock in userKey keeps threads apart.
    const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        qCWarning(lcProtect) << "cannot write the key file:" << std::strerror(errno);
        return std::nullopt;
    }
    // The key must be complete and flushed before it gets its final name, or a reader could find a
    // partial key there.
    const bool written = ::write(fd, key.constData(), keySize) == keySize && ::fsync(fd) == 0;
    ::close(fd);
    // link fails if the name exists, where rename would replace it and lose a key that another
    // process may already have used.
    const bool linked = written && ::link(temp.constData(), QFile::encodeName(path).constData()) == 0;
    // Saved at once, because unlink may change errno.
    const int linkError = errno;
    ::unlink(temp.constData());
    if (linked)
        return key;
    // Another process was first: its key counts and the one made here is dropped.
    if (written && linkError == EEXIST)
        return readKey(path);
    qCWarning(lcProtect) << "cannot put the key file in place:" << std::strerror(linkError);
    return std::nullopt;
}

std::optional<QByteArray> userKey()
{
    static QMutex mutex;
    static std::optional<QByteArray> cached;
    QMutexLocker lock(&mutex);
    if (!cached) {
        const QString path = protectionKeyPath();
        cached = readKey(path);
        // A key file that exists but cannot be used is left alone, since a new key would not open
        // the values sealed under the old one. A failure is not cached, so the next call tries
        // again.
        if (!cached && !QFile::exists(path))
            cached = makeKey(path);
    }
    return cached;
}

} // namespace

QString protectionKeyPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/Velunor/keys/protect.key");
}

bool isProtectedBlob(QByteArrayView blob)
{
    return blob.startsWith(QByteArrayView(tag, tagSize));
}

bool isWindowsBlob(QByteArrayView blob)
{
    // The size is checked first so that memcmp never reads past a short blob.
    return blob.size() >= qsizetype(sizeof windowsHeader)
        && std::memcmp(blob.data(), windowsHeader, sizeof windowsHeader) == 0;
}

std::optional<QByteArray> protectData(QByteArrayView plain)
{
    const std::optional<QByteArray> key = userKey();
    if (!key)
        return std::nullopt;
    gcm_aes256_ctx ctx;
    gcm_aes256_set_key(&ctx, reinterpret_cast<const uint8_t *>(key->constData()));
    // Fresh for every blob: GCM loses its protection when a nonce repeats under one key. Equal
    // texts therefore give different blobs.
    const QByteArray nonce = randomBytes(nonceSize);
    gcm_aes256_set_iv(&ctx, nonceSize, reinterpret_cast<const uint8_t *>(nonce.constData()));
    // The frame adds 4 + 12 + 16 = 32 bytes, so 10 bytes of text make a blob of 42 and an empty
    // text one of 32.
    QByteArray blob(tagSize + nonceSize + plain.size() + digestSize, Qt::Uninitialized);
    std::memcpy(blob.data(), tag, tagSize);
    std::memcpy(blob.data() + tagSize, nonce.constData(), nonceSize);
    uint8_t *body = reinterpret_cast<uint8_t *>(blob.data()) + tagSize + nonceSize;
    gcm_aes256_encrypt(&ctx, size_t(plain.size()), body, reinterpret_cast<const uint8_t *>(plain.data()));
    // Has to follow the encryption, because the digest covers the ciphertext processed so far.
    gcm_aes256_digest(&ctx, digestSize, body + plain.size());
    return blob;
}

std::optional<QByteArray> unprotectData(QByteArrayView blob)
{
    // The minimum of 32 bytes keeps the length computed below from going negative.
    if (!isProtectedBlob(blob) || blob.size() < tagSize + nonceSize + digestSize)
        return std::nullopt;
    const std::optional<QByteArray> key = userKey();
    if (!key)
        return std::nullopt;
    gcm_aes256_ctx ctx;
    gcm_aes256_set_key(&ctx, reinterpret_cast<const uint8_t *>(key->constData()));
    const uint8_t *bytes = reinterpret_cast<const uint8_t *>(blob.data());
    gcm_aes256_set_iv(&ctx, nonceSize, bytes + tagSize);
    const qsizetype length = blob.size() - tagSize - nonceSize - digestSize;
    QByteArray plain(length, Qt::Uninitialized);
    // The text is decrypted before it is verified, so it must not leave this function until the
    // digest comparison below has passed.
    gcm_aes256_decrypt(
        &ctx, size_t(length), reinterpret_cast<uint8_t *>(plain.data()), bytes + tagSize + nonceSize);
    uint8_t digest[digestSize];
    gcm_aes256_digest(&ctx, digestSize, digest);
    // Constant time: the comparison does not tell how much of the tag matched.
    unsigned char diff = 0;
    for (int i = 0; i < digestSize; ++i)
        diff |= digest[i] ^ bytes[tagSize + nonceSize + length + i];
    if (diff != 0) {
        qCWarning(lcProtect) << "a protected value does not open with this user's key";
        return std::nullopt;
    }
    // May be empty but present, when an empty text was sealed; callers must tell that from
    // nullopt.
    return plain;
}

} // namespace pf::crypto
