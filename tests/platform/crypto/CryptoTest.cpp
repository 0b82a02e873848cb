/*
 * Checks MD5, SHA-256 and RC4 against known results, then the ways RC4 is keyed and fed. The rc4
 * helper covers the one-shot case; tests that need a running key stream use Rc4Key directly, since
 * it keeps its position between apply calls. Digests come back as raw bytes and are turned to
 * lower-case hex for the tables.
 */
#include "tests/support/GTestQt.h"

#include "platform/crypto/Crypto.h"

using namespace pf;

namespace {

// Takes the data by value and encrypts that copy in place: data() detaches it from the caller's
// array, so the original stays available for comparison. Each call makes a fresh key and so starts
// the key stream anew.
QByteArray rc4(QByteArrayView key, QByteArray data)
{
    crypto::Rc4Key k(key);
    k.apply(reinterpret_cast<u8 *>(data.data()), static_cast<std::size_t>(data.size()));
    return data;
}

} // namespace

TEST(Md5, Digest_MatchesPublishedVectors)
{
    struct Row
    {
        const char *input;
        const char *hex;
    };
    // The 80-digit input is longer than MD5's 64-byte block, so it also covers carrying state from
    // one block to the next.
    const Row rows[] = {
        { "", "d41d8cd98f00b204e9800998ecf8427e" },
        { "a", "0cc175b9c0f1b6a831c399e269772661" },
        { "abc", "900150983cd24fb0d6963f7d28e17f72" },
        { "message digest", "f96b697d7cb7938d525a2f31aaf161d0" },
        { "12345678901234567890123456789012345678901234567890123456789012345678901234567890",
            "57edf4a22be3c955ac49da2e2107b67a" },
    };
    for (const Row &r : rows)
        EXPECT_EQ(crypto::md5(QByteArray(r.input)).toHex(), QByteArray(r.hex)) << r.input;
}

TEST(Sha256, Digest_MatchesPublishedVectors)
{
    struct Row
    {
        const char *input;
        const char *hex;
    };
    // The last input has 56 bytes: with the 0x80 mark and the 8-byte length it needs 65, so the
    // padding spills into a second block.
    const Row rows[] = {
        { "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855" },
        { "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad" },
        { "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
            "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1" },
    };
    for (const Row &r : rows)
        EXPECT_EQ(crypto::sha256(QByteArray(r.input)).toHex(), QByteArray(r.hex)) << r.input;
}

TEST(Rc4Key, KeyStream_MatchesPublishedVectors)
{
    struct Row
    {
        const char *key;
        const char *plain;
        const char *hex;
    };
    const Row rows[] = {
        { "Key", "Plaintext", "bbf316e8d940af0ad3" },
        { "Wiki", "pedia", "1021bf0420" },
        { "Secret", "Attack at dawn", "4543cb48deea40ac797757fb1333" },
    };
    for (const Row &r : rows)
        EXPECT_EQ(rc4(QByteArray(r.key), QByteArray(r.plain)).toHex(), QByteArray(r.hex)) << r.key;
}

TEST(Rc4Key, Pieces_ContinueOneKeyStream)
{
    QByteArray data(5000, Qt::Uninitialized);
    for (int i = 0; i < data.size(); ++i)
        data[i] = char(i * 7 + 3);
    const QByteArray whole = rc4("password", data);

    crypto::Rc4Key k("password");
    QByteArray pieces = data;
    // pieces still shares its bytes with data here; data() makes it a copy of its own, so writing
    // through p leaves data as it was.
    auto *p = reinterpret_cast<u8 *>(pieces.data());
    k.apply(p, 128);
    k.apply(p + 128, 1000);
    // An empty piece must not move the key stream. The sizes add up to the whole: 128 + 1000 + 0 +
    // 3872 = 5000.
    k.apply(p + 1128, 0);
    k.apply(p + 1128, 3872);
    EXPECT_EQ(pieces, whole);
    // Guards against a cipher that changes nothing, which would pass the comparison above.
    EXPECT_NE(whole, data);
    // The cipher is its own inverse.
    EXPECT_EQ(rc4("password", whole), data);
}

TEST(Rc4Key, FromText_KeysWithTheDigest)
{
    const QByteArray data("some protected bytes");
    crypto::Rc4Key derived = crypto::Rc4Key::fromText("Secret");
    QByteArray viaText = data;
    derived.apply(reinterpret_cast<u8 *>(viaText.data()), static_cast<std::size_t>(viaText.size()));
    // The key is the 16 raw bytes of the MD5 digest, neither the text itself nor the digest's hex
    // form.
    EXPECT_EQ(viaText, rc4(crypto::md5("Secret"), data));
}

TEST(KeyContainer, Check_AlwaysSucceeds)
{
    // Zero is the answer for success.
    EXPECT_EQ(crypto::ensureKeyContainer(), 0u);
}
