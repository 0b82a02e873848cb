/*
 * Checks the password cipher against a separate RC4, oracleRc4. An enciphered block is a 128-byte
 * check block followed by the data, both under one key stream. The encrypt and decrypt helpers
 * call the product code, fill their buffers with marker bytes and test the rules for length and
 * untouched output. plainCheckBlock recovers the check text from an enciphered empty input, so the
 * tests need no copy of it and can build blocks with other key bytes themselves.
 */
#include "tests/support/GTestQt.h"
#include "tests/support/Rc4Oracle.h"

#include "desktop/file/PasswordCipher.h"

#include <vector>

using pf::u32;
using pf::u8;

namespace {

using vrtest::oracleRc4;

// The product alone would repeat after 256 bytes; mixing in i >> 8 makes later stretches differ,
// so data moved by 256 bytes is noticed.
QByteArray pattern(int size)
{
    QByteArray data(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        data[i] = char((i * 131 + 17) ^ (i >> 8));
    return data;
}

struct Result
{
    u32 code;
    QByteArray bytes;
};

// The buffer is exactly capacity bytes of 0xAA. After a failure it is returned whole, so the
// caller can see that nothing was written.
Result encrypt(const QByteArray &data, const QString &text, u32 capacity)
{
    QByteArray out(int(capacity), '\xAA');
    u32 length = u32(data.size());
    const u32 code = EncryptWithPassword(reinterpret_cast<const u8 *>(data.constData()),
        reinterpret_cast<u8 *>(out.data()), length, capacity, text);
    EXPECT_EQ(code == 0 ? length : 0u, length) << "length after failure must be 0";
    return { code, code == 0 ? out.left(int(length)) : out };
}

Result encrypt(const QByteArray &data, const QString &text)
{
    // The smallest capacity that is enough: the data plus the check block.
    return encrypt(data, text, u32(data.size()) + kPasswordCheckBlockSize);
}

Result decrypt(const QByteArray &block, const QString &text)
{
    // 16 spare bytes stand behind the expected data to catch writes past its end. A block shorter
    // than the check block, such as 127 bytes, would give a negative size, so that is held at 0
    // first.
    QByteArray out(std::max<int>(int(block.size()) - int(kPasswordCheckBlockSize), 0) + 16, '\x55');
    u32 length = u32(block.size());
    const u32 code = DecryptWithPassword(
        reinterpret_cast<const u8 *>(block.constData()), reinterpret_cast<u8 *>(out.data()), length, text);
    if (code != 0) {
        EXPECT_EQ(length, 0u);
        EXPECT_EQ(out, QByteArray(out.size(), '\x55')) << "a failed decipher wrote output";
        return { code, {} };
    }
    EXPECT_EQ(out.mid(int(length)), QByteArray(out.size() - int(length), '\x55')) << "wrote past the data";
    return { code, out.left(int(length)) };
}

// The plain verification block, as the oracle reads it out of an enciphered
// empty block.
QByteArray plainCheckBlock()
{
    // RC4 combines a key stream with the data by exclusive or, so running it again with the same
    // key gives the plain bytes.
    const Result empty = encrypt({}, QStringLiteral("k"));
    return oracleRc4("k", empty.bytes);
}

} // namespace

TEST(PasswordCipher, Encrypt_MatchesIndependentRc4OfCheckBlockAndData)
{
    const QByteArray check = plainCheckBlock();
    ASSERT_EQ(check.size(), 128);
    // A text of its own, at most 127 characters, then zero bytes to 128.
    const int textLength = int(qstrnlen(check.constData(), 128));
    EXPECT_GT(textLength, 0);
    EXPECT_LE(textLength, 127);
    EXPECT_EQ(check.mid(textLength), QByteArray(128 - textLength, '\0'));

    struct Row
    {
        QString text;
        int size;
    };
    // An empty text is a valid key. The last row has 8 characters but 10 UTF-8 bytes, so a key cut
    // to the number of characters would fail.
    const Row rows[] = {
        { QStringLiteral("secret"), 0 },
        { QStringLiteral("secret"), 1 },
        { QStringLiteral("Secret"), 999 },
        { QStringLiteral("pw"), 1000 },
        { QStringLiteral("pw"), 1001 },
        { QStringLiteral("a longer pass phrase"), 4321 },
        { QString(), 10 },
        { QStringLiteral("M\u00fcller \u0416"), 77 },
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.text.toStdString() + " / " + std::to_string(r.size));
        const QByteArray data = pattern(r.size);
        const Result enc = encrypt(data, r.text);
        ASSERT_EQ(enc.code, 0u);
        ASSERT_EQ(enc.bytes.size(), 128 + r.size);
        // New blocks are keyed with the UTF-8 bytes of the text.
        EXPECT_EQ(oracleRc4(r.text.toUtf8(), enc.bytes), check + data);

        const Result dec = decrypt(enc.bytes, r.text);
        EXPECT_EQ(dec.code, 0u);
        EXPECT_EQ(dec.bytes, data);
    }
}

TEST(PasswordCipher, Encrypt_EmptyDataGivesTheCheckBlockAlone)
{
    const Result enc = encrypt({}, QStringLiteral("secret"));
    EXPECT_EQ(enc.code, 0u);
    EXPECT_EQ(enc.bytes.size(), 128);
    EXPECT_EQ(oracleRc4("secret", enc.bytes), plainCheckBlock());
}

// Nothing random goes into a block, and the other tests depend on that when they compare with a
// check block taken from a separate call.
TEST(PasswordCipher, Encrypt_SameInputGivesSameOutput)
{
    const QByteArray data = pattern(2500);
    const Result a = encrypt(data, QStringLiteral("same"));
    const Result b = encrypt(data, QStringLiteral("same"));
    EXPECT_EQ(a.bytes, b.bytes);
    EXPECT_NE(a.bytes, encrypt(data, QStringLiteral("Same")).bytes);
}

TEST(PasswordCipher, Encrypt_TooSmallCapacityFailsWith122AndWritesNothing)
{
    struct Row
    {
        int size;
        u32 capacity;
        u32 code;
    };
    // The need is size + 128: 5000 bytes fit into 5128 but not into 5127, and more room than
    // needed does no harm.
    const Row rows[] = {
        { 0, 0, 122 },
        { 0, 127, 122 },
        { 0, 128, 0 },
        { 1, 128, 122 },
        { 5000, 5127, 122 },
        { 5000, 5128, 0 },
        { 5000, 1000000, 0 },
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(std::to_string(r.size) + " in " + std::to_string(r.capacity));
        const Result res = encrypt(pattern(r.size), QStringLiteral("pw"), r.capacity);
        EXPECT_EQ(res.code, r.code);
        if (r.code != 0) {
            EXPECT_EQ(res.bytes, QByteArray(int(r.capacity), '\xAA'));
        } else {
            EXPECT_EQ(res.bytes.size(), 128 + r.size);
        }
    }
}

TEST(PasswordCipher, Decrypt_WrongTextFailsWith1216BeforeAnyOutput)
{
    const Result enc = encrypt(pattern(300), QStringLiteral("Password"));
    // Near misses: other case, a trailing blank, no text at all and a missing last letter.
    const QString wrong[] = { QStringLiteral("password"), QStringLiteral("PASSWORD"),
        QStringLiteral("Password "), QString(), QStringLiteral("Passwor") };
    for (const QString &text : wrong)
        EXPECT_EQ(decrypt(enc.bytes, text).code, 1216u) << text.toStdString();
}

TEST(PasswordCipher, Decrypt_DamagedOrShortBlockFailsWith1216)
{
    const Result enc = encrypt(pattern(40), QStringLiteral("pw"));
    EXPECT_EQ(decrypt(enc.bytes.left(127), QStringLiteral("pw")).code, 1216u);
    EXPECT_EQ(decrypt({}, QStringLiteral("pw")).code, 1216u);
    QByteArray damaged = enc.bytes;
    // A flipped bit in the enciphered check block flips the same bit of its plain text, so the
    // check no longer matches even with the right password.
    damaged[3] = char(damaged[3] ^ 0x01);
    EXPECT_EQ(decrypt(damaged, QStringLiteral("pw")).code, 1216u);
    // Exactly the check block is a valid block with no data.
    const Result empty = decrypt(enc.bytes.left(128), QStringLiteral("pw"));
    EXPECT_EQ(empty.code, 0u);
    EXPECT_TRUE(empty.bytes.isEmpty());
}

TEST(PasswordCipher, Decrypt_ReadsBlocksMadeElsewhere)
{
    const QByteArray check = plainCheckBlock();
    const QByteArray data = pattern(2049);
    struct Row
    {
        QString text;
        QByteArray keyBytes;
        u32 code;
    };
    // The literals are split after the last hex escape because "e" and "1" are hex digits
    // themselves and would be drawn into it.
    const Row rows[] = {
        // Made with UTF-8 bytes, as this program writes.
        { QStringLiteral("Gr\u00fc\u00dfe"), QStringLiteral("Gr\u00fc\u00dfe").toUtf8(), 0 },
        // Made on Windows: the Windows-1252 bytes of the same text.
        { QStringLiteral("Gr\u00fc\u00dfe"),
            QByteArray("Gr\xfc\xdf"
                       "e"),
            0 },
        { QStringLiteral("\u20ac100"),
            QByteArray("\x80"
                       "100"),
            0 },
        // ASCII texts have one byte form only: no second try changes anything.
        { QStringLiteral("plain"), QByteArray("plain"), 0 },
        // The 1252 try needs the same letters; another text still fails.
        { QStringLiteral("Gr\u00fc\u00dfE"),
            QByteArray("Gr\xfc\xdf"
                       "e"),
            1216 },
        // A text 1252 cannot hold is not tried as '?' bytes.
        { QStringLiteral("\u0416?"), QByteArray("??"), 1216 },
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.text.toStdString());
        // Built with the oracle because EncryptWithPassword takes a text and keys with its UTF-8
        // bytes, so it cannot make the Windows-1252 rows.
        const QByteArray block = oracleRc4(r.keyBytes, check + data);
        const Result dec = decrypt(block, r.text);
        EXPECT_EQ(dec.code, r.code);
        if (r.code == 0) {
            EXPECT_EQ(dec.bytes, data);
        }
    }
}

TEST(PasswordCipher, KeyContainerCheck_Succeeds)
{
    // Called twice because it also has to succeed when an earlier call has already done the work.
    EXPECT_EQ(EnsureCryptoKeyContainer(), 0u);
    EXPECT_EQ(EnsureCryptoKeyContainer(), 0u);
}
