/*
 * Exercises the password cipher that enciphers ZIP members in place, from its three keys up to
 * StartEncrypt and StartDecrypt on in-memory storages. OpenCipher lets the tests drive the keys by
 * hand, while the helpers take the public path: memoryWith wraps bytes, headerFor yields a header
 * and CRC, and encryptMember adds the enciphered data. The decrypt helper then runs such a member
 * through an engine and a monitor that answers password questions, and collects result, data and
 * status. Key state lives in the engine and moves on with each byte, so the order of calls matters
 * throughout.
 */
#include "tests/support/ArchiveBytes.h"
#include "tests/support/GTestQt.h"

#include "archive/engine/ALMemory.h"
#include "archive/engine/ALStrings.h"
#include "archive/engine/zip/ROZurEzaruz.h"
#include "tests/archive/engine/ZipTestSupport.h"

#include <memory>
#include <set>

namespace {

// Opens the protected steps of the cipher to the tests.
class OpenCipher : public ROZurEzaruz
{
public:
    using ROZurEzaruz::CurrentXorByte;
    using ROZurEzaruz::InitKeys;
    using ROZurEzaruz::ROZurEzaruz;
    using ROZurEzaruz::TestKey;
    using ROZurEzaruz::UpdateKeys;
    // Any index other than 0 and 1 gives the third key.
    pf::u32 key(int i) const { return i == 0 ? m_key0 : i == 1 ? m_key1 : m_key2; }
};

// Gives the same bytes for the same n, so results can be compared with a second call. The i / 7
// term keeps the pattern from repeating every 256 bytes: index 0 gives 0, while index 256 gives
// 36.
QByteArray sample(int n)
{
    QByteArray b;
    for (int i = 0; i < n; ++i)
        b.append(static_cast<char>((i * 131 + i / 7) & 0xFF));
    return b;
}

// A memory storage holding bytes, ready to be read.
std::unique_ptr<ALMemory> memoryWith(const QByteArray &bytes)
{
    auto m = std::make_unique<ALMemory>("mem");
    m->Create(-1);
    m->WriteBuffer(
        reinterpret_cast<const unsigned char *>(bytes.constData()), static_cast<unsigned>(bytes.size()));
    // The storage is handed over closed; callers Open it before reading, as headerFor and decrypt
    // do.
    m->Close();
    return m;
}

// Runs StartEncrypt of plain into a fresh archive storage; the 12-byte header.
QByteArray headerFor(ROZurEzaruz &engine, const QByteArray &plain, pf::u32 *crcOut = nullptr)
{
    auto input = memoryWith(plain);
    ALMemory archive("archive");
    archive.Create(-1);
    input->Open();
    EXPECT_EQ(engine.StartEncrypt(*input, archive), 0);
    input->Close();
    archive.Close();
    if (crcOut) {
        // A second storage over the same bytes keeps the sum independent of where StartEncrypt
        // left the first. The register comes back without the final inversion, hence the
        // complement below.
        auto again = memoryWith(plain);
        again->Open();
        pf::u32 reg = 0;
        EXPECT_EQ(again->CalcCrc32(reg), 0);
        *crcOut = ~reg;
    }
    return vrtest::archiveBytes(archive, false);
}

} // namespace

TEST(ROZurEzaruz, InitKeys_StartFromTheConstantsWithoutPassword)
{
    OpenCipher c(nullptr);
    c.InitKeys();
    EXPECT_EQ(c.key(0), 0x12345678u);
    EXPECT_EQ(c.key(1), 0x23456789u);
    EXPECT_EQ(c.key(2), 0x34567890u);
    EXPECT_EQ(c.GetPassword(), nullptr);
    OpenCipher empty("");
    EXPECT_EQ(empty.GetPassword(), nullptr) << "an empty password counts as none";
}

TEST(ROZurEzaruz, InitKeys_StepEachPasswordByteInOrder)
{
    OpenCipher byPassword("ab");
    byPassword.InitKeys();
    OpenCipher byHand(nullptr);
    byHand.InitKeys();
    byHand.UpdateKeys('a');
    byHand.UpdateKeys('b');
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(byPassword.key(i), byHand.key(i)) << "key " << i;
    // The same letters in another order must lead to other keys, which a mere sum over the bytes
    // would not show.
    OpenCipher swapped("ba");
    swapped.InitKeys();
    EXPECT_NE(swapped.key(0), byPassword.key(0));
}

TEST(ROZurEzaruz, EncryptThenDecrypt_InFreshEngines_GivesTheBufferBack)
{
    const QByteArray plain = sample(5000);
    // The last password has UTF-8 bytes above 0x7F, which are negative where char is signed. A hex
    // escape swallows every hex digit after it, so the letter following one must not be a to f.
    for (const char *password : { "a", "secret", "p\xC3\xA4ss w\xC3\xB6rd" }) {
        OpenCipher enc(password);
        OpenCipher dec(password);
        enc.InitKeys();
        dec.InitKeys();
        // The copy shares its bytes with plain until the non-const data() call detaches it, so
        // plain stays intact for the comparisons.
        QByteArray buffer = plain;
        // In uneven pieces, as the storages hand their buffers over.
        auto *p = reinterpret_cast<unsigned char *>(buffer.data());
        enc.Encrypt(p, 7);
        enc.Encrypt(p + 7, 4093);
        enc.Encrypt(p + 4100, 900);
        EXPECT_NE(buffer, plain);
        // Cut differently from the encryption, 4096 + 904 against 7 + 4093 + 900, so the bytes
        // match only if the keys carry over from call to call and the piece size has no effect.
        dec.Decrypt(p, 4096);
        dec.Decrypt(p + 4096, 904);
        EXPECT_EQ(buffer, plain) << password;

        OpenCipher wrong("other");
        wrong.InitKeys();
        QByteArray again = plain;
        // The keys have moved on by 5000 bytes; without this restart even the right password would
        // not decipher the new buffer from its start.
        enc.InitKeys();
        enc.Encrypt(reinterpret_cast<unsigned char *>(again.data()), static_cast<unsigned>(again.size()));
        wrong.Decrypt(reinterpret_cast<unsigned char *>(again.data()), static_cast<unsigned>(again.size()));
        EXPECT_NE(again, plain);
    }
}

TEST(ROZurEzaruz, Header_EndsInTheCrcHighBytesAndPassesTestKey)
{
    const QByteArray plain = sample(300);
    OpenCipher engine("secret");
    pf::u32 crc = 0;
    const QByteArray header = headerFor(engine, plain, &crc);
    ASSERT_EQ(header.size(), 12);

    OpenCipher reader(static_cast<unsigned char>(crc >> 24), "secret");
    EXPECT_EQ(reader.TestKey(reinterpret_cast<const unsigned char *>(header.constData())), 1);
    // Decrypt works in place, and the enciphered header is needed again for wrongCheck.
    QByteArray copy = header;
    // Deciphering must begin with the password's starting keys, whatever state TestKey left
    // behind.
    reader.InitKeys();
    reader.Decrypt(reinterpret_cast<unsigned char *>(copy.data()), 12);
    // For a CRC of 0xAABBCCDD, byte 10 deciphers to 0xBB and byte 11 to 0xAA.
    EXPECT_EQ(static_cast<unsigned char>(copy[10]), (crc >> 16) & 0xFF);
    EXPECT_EQ(static_cast<unsigned char>(copy[11]), crc >> 24);

    // XOR with a non-zero value always gives a different check byte, such as 0xF0 for 0xAA, so the
    // right password has to fail here.
    OpenCipher wrongCheck(static_cast<unsigned char>((crc >> 24) ^ 0x5A), "secret");
    EXPECT_EQ(wrongCheck.TestKey(reinterpret_cast<const unsigned char *>(header.constData())), 0);
}

TEST(ROZurEzaruz, Headers_OfTwoMembers_HaveDifferentRandomBytes)
{
    const QByteArray plain = sample(64);
    std::set<QByteArray> seen;
    for (int i = 0; i < 8; ++i) {
        ROZurEzaruz engine("secret");
        // The last two bytes are left out because they stem from the CRC, which is equal for all
        // eight headers. The set drops duplicates, so it reaches eight only if every header
        // differs.
        seen.insert(headerFor(engine, plain).left(10));
    }
    EXPECT_EQ(seen.size(), 8u);
}

TEST(ROZurEzaruz, Clone_AnswersOnlyItsTypes)
{
    ROZurEzaruz engine("secret");
    EXPECT_EQ(engine.Clone(2), nullptr);
    EXPECT_EQ(engine.Clone(0), nullptr);
    for (int type : { -1, 1 }) {
        // The caller owns what Clone returns, and likewise the engine from newROZurEzaruz below.
        std::unique_ptr<ALCrypto> c(engine.Clone(type));
        ASSERT_NE(c, nullptr);
        auto *z = dynamic_cast<ROZurEzaruz *>(c.get());
        ASSERT_NE(z, nullptr);
        EXPECT_STREQ(z->GetPassword(), "secret");
        EXPECT_EQ(z->GetCheckByte(), 0);
        EXPECT_STREQ(z->m_name, "Zip Encryption");
        EXPECT_EQ(z->m_cryptoType, AL_CRYPTO_ZIP);
    }
    std::unique_ptr<ROZurEzaruz> made(newROZurEzaruz("x"));
    ASSERT_NE(made, nullptr);
    EXPECT_STREQ(made->GetPassword(), "x");
}

namespace {

// An archive storage holding an enciphered header and data, as a member.
struct EncryptedMember
{
    // The 12 header bytes, then as many data bytes as the plain text has.
    QByteArray bytes;
    unsigned char check = 0;
};

EncryptedMember encryptMember(const char *password, const QByteArray &plain)
{
    ROZurEzaruz engine(password);
    pf::u32 crc = 0;
    EncryptedMember m;
    m.bytes = headerFor(engine, plain, &crc);
    QByteArray data = plain;
    // Uses the engine just as StartEncrypt left it: the data continue the key sequence of the
    // header. An InitKeys call in between would make them undecipherable for a reader that goes
    // straight on from the header.
    engine.Encrypt(reinterpret_cast<unsigned char *>(data.data()), static_cast<unsigned>(data.size()));
    m.bytes += data;
    m.check = static_cast<unsigned char>(crc >> 24);
    return m;
}

struct DecryptRun
{
    int result = 0;
    // Stays empty when StartDecrypt fails.
    QByteArray rest; // the deciphered bytes after the header
    int status = 0;
    std::string detail;
};

DecryptRun decrypt(ROZurEzaruz &engine, const QByteArray &member, ALMonitor *monitor)
{
    auto archive = memoryWith(member);
    // The cut-header test expects this name in the error text.
    ALMemory output("out.txt");
    archive->Open();
    // The engine is given no monitor directly; password questions reach it through the storage
    // being read.
    archive->m_monitor = monitor;
    DecryptRun run;
    run.result = engine.StartDecrypt(*archive, output);
    if (run.result == 0) {
        // After success the archive stands just behind the header and the keys have passed it too,
        // so a 62-byte member leaves 50 bytes to read and decipher.
        QByteArray rest(member.size() - 12, '\0');
        archive->ReadBuffer(
            reinterpret_cast<unsigned char *>(rest.data()), static_cast<unsigned>(rest.size()));
        engine.Decrypt(reinterpret_cast<unsigned char *>(rest.data()), static_cast<unsigned>(rest.size()));
        run.rest = rest;
    }
    run.status = engine.m_status.GetStatusCode();
    run.detail = engine.m_status.GetStatusDetail();
    archive->Close();
    return run;
}

// The header is random, so a given wrong password passes the one-byte test
// one time in 256: pick ones that fail it for this member.
std::vector<std::string> wrongPasswords(const EncryptedMember &m, std::size_t count)
{
    std::vector<std::string> wrong;
    // Runs until enough candidates have failed, not for a fixed number of tries: if w0 happens to
    // pass, a count of 2 gives w1 and w2.
    for (int i = 0; wrong.size() < count; ++i) {
        const std::string candidate = "w" + std::to_string(i);
        ROZurEzaruz probe(m.check, candidate.c_str());
        ziptest::PasswordMonitor none;
        // A negative answer ends the questioning, so a candidate that fails the test shows up as a
        // non-zero result.
        none.answers = { { -7, "" } };
        if (decrypt(probe, m.bytes, &none).result != 0)
            wrong.push_back(candidate);
    }
    return wrong;
}

} // namespace

TEST(ROZurEzaruz, StartDecrypt_WithTheRightPassword_NeverAsksTheMonitor)
{
    const QByteArray plain = sample(1000);
    const EncryptedMember m = encryptMember("secret", plain);
    ziptest::PasswordMonitor monitor;
    ROZurEzaruz engine(m.check, "secret");
    const DecryptRun run = decrypt(engine, m.bytes, &monitor);
    EXPECT_EQ(run.result, 0);
    EXPECT_EQ(run.rest, plain);
    EXPECT_TRUE(monitor.asked.empty());
}

TEST(ROZurEzaruz, StartDecrypt_WithoutPassword_TakesTheMonitorsAndKeepsIt)
{
    const QByteArray plain = sample(100);
    const EncryptedMember m = encryptMember("secret", plain);
    ziptest::PasswordMonitor monitor;
    monitor.answers = { { 0, "secret" } };
    ROZurEzaruz engine(m.check, nullptr);
    const DecryptRun run = decrypt(engine, m.bytes, &monitor);
    EXPECT_EQ(run.result, 0);
    EXPECT_EQ(run.rest, plain);
    // One entry means one question, and its value 1 marks it as the first ask.
    EXPECT_EQ(monitor.asked, std::vector<int>({ 1 }));
    EXPECT_STREQ(engine.GetPassword(), "secret") << "the password stays for later members";
}

TEST(ROZurEzaruz, StartDecrypt_AfterAWrongPassword_AsksAgainWithFirstAskZero)
{
    const QByteArray plain = sample(100);
    const EncryptedMember m = encryptMember("secret", plain);
    ziptest::PasswordMonitor monitor;
    // Chosen against this very member, since a password that fails for one header may pass for
    // another.
    const std::vector<std::string> wrong = wrongPasswords(m, 2);
    monitor.answers = { { 0, wrong[0] }, { 0, wrong[1] }, { 0, "secret" } };
    ROZurEzaruz engine(m.check, nullptr);
    const DecryptRun run = decrypt(engine, m.bytes, &monitor);
    ASSERT_EQ(run.result, 0);
    EXPECT_EQ(run.rest, plain);
    EXPECT_EQ(monitor.asked, std::vector<int>({ 1, 0, 0 }));
}

TEST(ROZurEzaruz, StartDecrypt_Failures_GiveTheirStatusAndText)
{
    const EncryptedMember m = encryptMember("secret", sample(50));
    // The rows keep c_str() pointers into this string, so it has to outlive them.
    const std::string wrong = wrongPasswords(m, 1).front();

    struct Row
    {
        const char *what;
        const char *password;
        std::vector<ziptest::PasswordMonitor::Answer> answers;
        bool withMonitor;
        int result;
        int status;
        const char *text;
    };
    // A null password leads to the first question, a wrong one straight to the retry, and the same
    // refusal gives a different text in each case. A result of -1975 sets the engine's status only
    // when a wrong password was tried; with no password at all the status stays 0.
    const Row rows[] = {
        { "first question declined", nullptr, { { AL_NO_PASSWORD, "" } }, true, -1500, -1500,
            ALString(32022) },
        { "first question null text", nullptr, { { 0, "", true } }, true, -1975, 0, "No errors" },
        { "no monitor, no password", nullptr, {}, false, -1975, 0, "No errors" },
        { "retry declined", wrong.c_str(), { { -1100, "" } }, true, -1100, -1100, ALString(32034) },
        { "retry skipped", wrong.c_str(), { { AL_NO_PASSWORD, "" } }, true, -1500, -1500, ALString(32034) },
        { "wrong, no monitor", wrong.c_str(), {}, false, -1975, -1975, ALString(32022) },
    };
    for (const Row &r : rows) {
        ziptest::PasswordMonitor monitor;
        monitor.answers = r.answers;
        ROZurEzaruz engine(m.check, r.password);
        const DecryptRun run = decrypt(engine, m.bytes, r.withMonitor ? &monitor : nullptr);
        EXPECT_EQ(run.result, r.result) << r.what;
        EXPECT_EQ(run.status, r.status) << r.what;
        EXPECT_EQ(run.detail, r.text) << r.what;
    }
}

TEST(ROZurEzaruz, StartDecrypt_OnACutHeader_FailsWithoutAsking)
{
    const EncryptedMember m = encryptMember("secret", sample(50));
    ziptest::PasswordMonitor monitor;
    ROZurEzaruz engine(m.check, "secret");
    // Seven of the twelve header bytes, with the right password and check byte, so the failure can
    // come only from the missing bytes.
    const DecryptRun run = decrypt(engine, m.bytes.left(7), &monitor);
    EXPECT_EQ(run.result, -1993);
    EXPECT_EQ(run.status, -1993);
    EXPECT_EQ(run.detail, "The encryption header of out.txt is cut short");
    EXPECT_TRUE(monitor.asked.empty());
}
