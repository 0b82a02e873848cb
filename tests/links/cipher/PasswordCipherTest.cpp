// The stored password cipher, checked against python's MD5 and a textbook
// RC4: sizes, the check block, determinism and a wrong phrase.

#include "tests/support/GTestQt.h"
#include "tests/support/Rc4Oracle.h"

#include "links/cipher/PasswordCipher.h"

#include <QBuffer>

namespace {

QByteArray oracle(const QByteArray &phrase, const QByteArray &data)
{
    return vrtest::oracleRc4(phrase, data);
}

struct Ciphered
{
    pf::u32 code;
    QByteArray out;
};

// Runs one operation in memory and returns its code with whatever was written. Each run has its
// own cipher object, so no key state passes from one run to the next, and the key container must
// be ready before either operation.
Ciphered cipherRun(bool encipher, const QByteArray &in, const QByteArray &phrase)
{
    QByteArray input = in;
    QByteArray output;
    QBuffer source(&input);
    QBuffer target(&output);
    source.open(QIODevice::ReadOnly);
    target.open(QIODevice::WriteOnly);
    CPasswordCipher cipher;
    EXPECT_EQ(cipher.EnsureKeyContainer(), 0u);
    const pf::u32 code
        = encipher ? cipher.Encipher(source, target, phrase) : cipher.Decipher(source, target, phrase);
    return { code, output };
}

// Byte i is i * 7 + 3 modulo 256: 3, 10, 17 and so on, with byte 36 at 255 and byte 37 back at 6.
// As 7 is odd, 256 bytes in a row hold each value once, zero included.
QByteArray pattern(int size)
{
    QByteArray data(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        data[i] = char(i * 7 + 3);
    return data;
}

TEST(StoredPasswordCipher, StoredFormIsRc4OfTheCheckBlockAndTheData)
{
    const QByteArray phrase = "a sixteen phrase";
    // Size 0 still stores the 128-byte block; 2500 stores 2628 bytes.
    for (int size : { 0, 1, 999, 1000, 1001, 2500 }) {
        const QByteArray plain = pattern(size);
        const Ciphered stored = cipherRun(true, plain, phrase);
        ASSERT_EQ(stored.code, 0u);
        ASSERT_EQ(stored.out.size(), 128 + size) << size;
        // RC4 is its own inverse, so the same oracle call that enciphers also deciphers.
        const QByteArray clear = oracle(phrase, stored.out);
        // Fourteen printable characters, then zeros to 128 bytes.
        EXPECT_EQ(clear.left(14).size(), 14);
        for (char c : clear.left(14))
            EXPECT_TRUE(c >= 0x20 && c < 0x7F);
        EXPECT_EQ(clear.mid(14, 114), QByteArray(114, '\0'));
        EXPECT_EQ(clear.mid(128), plain) << size;
        EXPECT_EQ(cipherRun(true, plain, phrase).out, stored.out) << "no salt: the same bytes every time";
        const Ciphered back = cipherRun(false, stored.out, phrase);
        EXPECT_EQ(back.code, 0u);
        EXPECT_EQ(back.out, plain) << size;
    }
}

TEST(StoredPasswordCipher, AWrongPhraseOrAShortInputWritesNothing)
{
    const Ciphered stored = cipherRun(true, "ann\npw123", "right phrase");
    // Cut inside the check block, even right after the check text: damaged.
    for (const QByteArray &in :
        { stored.out, stored.out.left(13), stored.out.left(14), stored.out.left(127), QByteArray() }) {
        // The whole stored form, 128 + 9 = 137 bytes, gets the wrong phrase. The cut ones get the
        // right phrase, so their length alone must refuse them.
        const Ciphered back
            = cipherRun(false, in, in.size() < 128 ? QByteArray("right phrase") : QByteArray("wrong phrase"));
        EXPECT_EQ(back.code, 1216u);
        EXPECT_TRUE(back.out.isEmpty());
    }
    // The phrase ends at a zero byte.
    EXPECT_EQ(
        cipherRun(false, stored.out, QByteArray("right phrase\0tail", 17)).out, QByteArray("ann\npw123"));
}

} // namespace
