// Per-user data protection: AES-256-GCM blobs under the user's key file.

#include "tests/support/GTestQt.h"

#include "platform/crypto/DataProtection.h"

#include <QFile>
#include <QFileInfo>

namespace {

TEST(DataProtection, RoundTripsUnderTheUsersPrivateKey)
{
    // The length is given because the text holds a zero byte, at which the constructor would
    // otherwise stop.
    const QByteArray secret("a secret \0 with a zero", 22);
    const std::optional<QByteArray> blob = pf::crypto::protectData(secret);
    ASSERT_TRUE(blob);
    EXPECT_TRUE(blob->startsWith("PFP1"));
    // A 4-byte mark, a 12-byte nonce, the text at its own length and a 16-byte tag: 54 bytes for
    // this secret.
    EXPECT_EQ(blob->size(), 4 + 12 + secret.size() + 16);
    EXPECT_FALSE(blob->contains("secret"));
    EXPECT_EQ(pf::crypto::unprotectData(*blob), secret);
    EXPECT_NE(pf::crypto::protectData(secret), blob) << "every blob has its own nonce";

    const QFileInfo key(pf::crypto::protectionKeyPath());
    // AES-256 takes a key of 32 bytes.
    EXPECT_EQ(key.size(), 32);
    // Masking out the owner's read and write bits must leave nothing: no execute bit and no access
    // for group or others.
    EXPECT_EQ(
        key.permissions() & ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser),
        QFile::Permissions());
}

TEST(DataProtection, DamagedForeignAndWindowsBlobsDoNotOpen)
{
    const QByteArray blob = *pf::crypto::protectData("text");
    // "text" gives a blob of 36 bytes, so one bit is flipped at 5, 20 and 35, all behind the mark;
    // each must make opening fail.
    for (int at : { 5, 20, int(blob.size()) - 1 }) {
        QByteArray damaged = blob;
        damaged[at] = char(damaged[at] ^ 0x40);
        EXPECT_FALSE(pf::crypto::unprotectData(damaged)) << at;
    }
    // Twenty bytes are fewer than the 32 that mark, nonce and tag need on their own.
    EXPECT_FALSE(pf::crypto::unprotectData(blob.left(20)));
    EXPECT_FALSE(pf::crypto::unprotectData("not ours"));
    const QByteArray windows = QByteArray::fromHex("01000000D08C9DDF0115D1118C7A00C04FC297EB01000000");
    EXPECT_TRUE(pf::crypto::isWindowsBlob(windows));
    EXPECT_FALSE(pf::crypto::isWindowsBlob(blob));
    EXPECT_FALSE(pf::crypto::isProtectedBlob(windows));
}

} // namespace
