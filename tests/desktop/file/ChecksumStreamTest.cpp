// The trailing byte sum of desktop-file streams and of checksum disk files:
// the bytes written, readers that never see the sum, and the verification
// over every length around its 1024-byte reading blocks.

#include "tests/support/GTestQt.h"
#include "tests/support/TestBytes.h"

#include "desktop/file/ChecksumFile.h"
#include "desktop/file/ChecksumStreamFile.h"
#include "desktop/file/ProgressSink.h"
#include "platform/storage/CompoundFile.h"

#include <QFile>

#include <random>

using namespace pf;

using vrtest::randomBytes;

namespace {

// Streams are opened with exclusive sharing, so a test closes or releases one before it opens the
// same name again.
constexpr u32 kCreate = STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
constexpr u32 kWrite = STGM_CREATE | STGM_WRITE | STGM_SHARE_EXCLUSIVE;
constexpr u32 kRead = STGM_READ | STGM_SHARE_EXCLUSIVE;
const QString kName = QStringLiteral("ZR Test");

// A compound file on disk whose root the test holds.
class Storage
{
public:
    // A constructor cannot use ASSERT_EQ, which returns from the function, so a failed creation is
    // only recorded and m_root stays null; the destructor checks for that. The destructor body
    // releases the root before m_dir is destroyed, so the file is let go before its directory.
    Storage() { EXPECT_EQ(createCompoundFile(m_dir.file(QStringLiteral("t.zrd")), kCreate, &m_root), S_OK); }
    ~Storage()
    {
        if (m_root)
            m_root->Release();
    }
    IStorage *root() const { return m_root; }

    // Reads through the bare IStream, not CChecksumStreamFile, so the trailing sum shows in the
    // result. A stream that does not open gives the text "<missing>", which then appears in the
    // failed comparison.
    QByteArray raw(const QString &name) const
    {
        IStream *s = nullptr;
        if (failed(m_root->OpenStream(name, kRead, &s)))
            return "<missing>";
        QByteArray b(1 << 20, '\0');
        QByteArray all;
        u32 got = 0;
        while (succeeded(s->Read(b.data(), u32(b.size()), &got)) && got > 0)
            all += b.left(got);
        s->Release();
        return all;
    }
    // Stores the bytes as they are and adds no sum, which lets a test build damaged or too short
    // streams. An existing stream of that name is replaced. It returns void because ASSERT_EQ
    // needs that.
    void putRaw(const QString &name, const QByteArray &bytes)
    {
        IStream *s = nullptr;
        ASSERT_EQ(m_root->CreateStream(name, kCreate, &s), S_OK);
        u32 written = 0;
        ASSERT_EQ(s->Write(bytes.constData(), u32(bytes.size()), &written), S_OK);
        s->Release();
    }

private:
    vrtest::TempDir m_dir;
    IStorage *m_root = nullptr;
};

// Leaves the content plus its four sum bytes under kName, replacing what was there. 5000 bytes go
// out as six writes of 777 and one of 338. Empty content makes no Write call at all, yet the
// stream still gets its sum.
void writeSummed(IStorage *root, const QByteArray &content)
{
    CChecksumStreamFile file;
    ASSERT_TRUE(file.CreateStream(root, kName, kWrite));
    // In uneven pieces, so the sum runs across writes.
    for (qsizetype at = 0; at < content.size(); at += 777)
        file.Write(content.constData() + at, u32(qMin<qsizetype>(777, content.size() - at)));
    file.Close();
    // Asked after Close, so an error while finishing the stream counts too; 1 is the code when
    // nothing went wrong.
    EXPECT_EQ(file.GetErrorCode(nullptr, false), 1);
}

// Reads from the current position until Read gives 0, so it returns the whole content only if the
// file stands at its start. Taking pf::File lets the stream and disk tests share it.
QByteArray readAll(pf::File &file)
{
    QByteArray all;
    char buffer[1000];
    while (const u32 got = file.Read(buffer, sizeof buffer))
        all.append(buffer, got);
    return all;
}

} // namespace

TEST(ChecksumStream, Write_AppendsTheLittleEndianByteSum)
{
    Storage storage;
    writeSummed(storage.root(), "abc");
    // 0x61 + 0x62 + 0x63 = 0x126, stored low byte first as 26 01 00 00.
    EXPECT_EQ(storage.raw(kName).toHex(' '), QByteArray("61 62 63 26 01 00 00"));

    writeSummed(storage.root(), QByteArray(70000, char(0xFF))); // 70000 * 255 = 0x0110_5E90
    EXPECT_EQ(storage.raw(kName).right(4).toHex(' '), QByteArray("90 5e 10 01"));
}

TEST(ChecksumStream, Verify_EveryLengthAroundTheReadingBlocks)
{
    Storage storage;
    // The stream is four bytes longer than the content. 1020 therefore fills one block exactly,
    // 1021 to 1023 split the sum across the block edge, and 1024 puts the whole sum into the
    // second block; 2043 to 2049 do much the same one block later.
    const int lengths[]
        = { 0, 1, 3, 4, 1019, 1020, 1021, 1022, 1023, 1024, 1025, 2043, 2044, 2045, 2047, 2048, 2049, 5000 };
    for (const int length : lengths) {
        SCOPED_TRACE(length);
        const QByteArray content = randomBytes(length, unsigned(length));
        writeSummed(storage.root(), content);
        CChecksumStreamFile file;
        ASSERT_TRUE(file.OpenStream(storage.root(), kName, kRead));
        EXPECT_TRUE(file.VerifyChecksum());
        // Verification reads the stream through but must leave it at the start, or the readAll
        // below would miss content.
        EXPECT_EQ(file.GetPosition(), 0u);
        EXPECT_EQ(file.GetLength(), u64(length));
        EXPECT_EQ(readAll(file), content);
        file.Close();

        // Any one byte changed, in the content or in the sum, fails.
        for (const qsizetype at : { qsizetype(0), qsizetype(length / 2), qsizetype(length + 3) }) {
            // The positions are the first byte, the middle and the last byte of the sum. For
            // length 0 all of them fall inside the sum. Flipping the lowest bit changes a content
            // byte by exactly one, so the total cannot come out the same.
            QByteArray damaged = storage.raw(kName);
            damaged[at] = char(damaged[at] ^ 0x01);
            storage.putRaw(QStringLiteral("Damaged"), damaged);
            CChecksumStreamFile bad;
            ASSERT_TRUE(bad.OpenStream(storage.root(), QStringLiteral("Damaged"), kRead));
            EXPECT_FALSE(bad.VerifyChecksum()) << "byte " << at;
        }
    }
}

TEST(ChecksumStream, Verify_StreamShorterThanTheSumFails)
{
    Storage storage;
    // These bytes are all zero on purpose: a check that took missing sum bytes as zero would
    // accept them. The explicit sizes keep the zero bytes, which would otherwise end the string.
    for (const QByteArray &bytes : { QByteArray(), QByteArray("\0", 1), QByteArray("\0\0\0", 3) }) {
        storage.putRaw(kName, bytes);
        CChecksumStreamFile file;
        ASSERT_TRUE(file.OpenStream(storage.root(), kName, kRead));
        EXPECT_FALSE(file.VerifyChecksum()) << bytes.size();
        // Too short to hold a sum: the length is what is there.
        EXPECT_EQ(file.GetLength(), u64(bytes.size()));
    }
    // Four zero bytes are an empty content with a right sum.
    storage.putRaw(kName, QByteArray(4, '\0'));
    CChecksumStreamFile file;
    ASSERT_TRUE(file.OpenStream(storage.root(), kName, kRead));
    EXPECT_TRUE(file.VerifyChecksum());
    EXPECT_EQ(file.GetLength(), 0u);
}

TEST(ChecksumStream, ClearedChecksum_WritesAndReadsPlainBytes)
{
    Storage storage;
    {
        CChecksumStreamFile file;
        ASSERT_TRUE(file.CreateStream(storage.root(), kName, kWrite));
        // Called before the first Write and still in force at Close, so no sum follows the six
        // bytes.
        file.ClearChecksum();
        file.Write("abcdef", 6);
        file.Close();
    }
    EXPECT_EQ(storage.raw(kName), QByteArray("abcdef"));
    CChecksumStreamFile file;
    ASSERT_TRUE(file.OpenStream(storage.root(), kName, kRead));
    // The reader has to be told as well: by default the last four bytes count as the sum, and the
    // length would be 2.
    file.ClearChecksum();
    EXPECT_EQ(file.GetLength(), 6u);
    EXPECT_EQ(readAll(file), QByteArray("abcdef"));
}

TEST(ChecksumStream, FailedOpen_GivesTheStreamCodeAndItsSystemError)
{
    Storage storage;
    CChecksumStreamFile file;
    EXPECT_FALSE(file.OpenStream(storage.root(), QStringLiteral("Missing"), kRead));
    u32 system = 0;
    // Passing true also clears the error, which is why the next query gives 1.
    EXPECT_EQ(file.GetErrorCode(&system, true), -8);
    EXPECT_EQ(system, 2u);
    EXPECT_EQ(file.GetErrorCode(&system, false), 1);
    // A refused name: code 0, and Close appends nothing anywhere.
    CChecksumStreamFile refused;
    EXPECT_FALSE(refused.CreateStream(storage.root(), QStringLiteral("bad/name"), kWrite));
    EXPECT_EQ(refused.GetErrorCode(&system, false), 0);
    EXPECT_THROW(refused.Write("abc", 3), FileException);
    refused.Close();
    IEnumStatStg *e = nullptr;
    ASSERT_EQ(storage.root()->EnumElements(&e), S_OK);
    StatStg st;
    // S_FALSE when asking for one element means the root is empty: neither the failed open nor the
    // refused create left a stream behind.
    EXPECT_EQ(e->Next(1, &st, nullptr), S_FALSE);
    e->Release();
    // Reading without a stream is a file exception, not a crash.
    char c;
    EXPECT_THROW(file.Read(&c, 1), FileException);
}

namespace {

// Plays the user: Cancel files a request, m_confirm is the answer given to the question, and
// questions records what was asked.
class CancellingSink : public CProgressSink
{
public:
    void EnableCancel(bool) override { }
    void SetYield(bool) override { }
    int GetUpper() const override { return m_upper; }
    QString GetLoadCancelText() const override { return QStringLiteral("Stop loading?"); }
    QString GetSaveCancelText() const override { return QStringLiteral("Stop saving?"); }
    bool ConfirmCancel(bool reading) override
    {
        questions << (reading ? GetLoadCancelText() : GetSaveCancelText());
        return m_confirm;
    }
    // Returns the state from before the reset, so a request taken with reset true is reported once
    // and is gone at the next call.
    bool IsCancelled(bool reset) override
    {
        const bool was = m_cancel;
        if (reset)
            m_cancel = false;
        return was;
    }
    void Cancel() override { m_cancel = true; }
    void Reset() override { }
    void SetAction(const Text &) override { }
    void SetInfo(const Text &) override { }
    void SetStepText(const Text &, int) override { }
    void SetOperation(const QString &) override { }
    void SetRange(int, int upper) override { m_upper = upper; }
    bool SetPos(int position) override
    {
        const bool changed = position != m_pos;
        m_pos = position;
        return changed;
    }
    int m_upper = 0;
    int m_pos = 0;
    bool m_cancel = false;
    bool m_confirm = false;
    QStringList questions;
};

} // namespace

TEST(ChecksumStream, Progress_CancelStopsOnlyWhenTheUserConfirms)
{
    Storage storage;
    writeSummed(storage.root(), randomBytes(5000, 1));
    for (const bool confirm : { false, true }) {
        SCOPED_TRACE(confirm);
        CancellingSink sink;
        sink.m_confirm = confirm;
        CChecksumStreamFile file;
        ASSERT_TRUE(file.OpenStream(storage.root(), kName, kRead));
        // The file is handed a pointer to the sink; the sink is declared first and so outlives it.
        file.SetProgress(&sink);
        char buffer[2048];
        EXPECT_EQ(file.Read(buffer, sizeof buffer), 2048u);
        sink.Cancel();
        if (confirm) {
            EXPECT_THROW(file.Read(buffer, sizeof buffer), UserException);
        } else {
            // The declined request costs no data: 4096 of the 5000 bytes are read by now, so this
            // piece is still full.
            EXPECT_EQ(file.Read(buffer, sizeof buffer), 2048u);
            EXPECT_EQ(sink.m_pos, 2);
            EXPECT_FALSE(sink.IsCancelled(false)); // the question took the request
        }
        // One question in both rounds, in the loading wording because the file is being read.
        EXPECT_EQ(sink.questions, QStringList { QStringLiteral("Stop loading?") });
    }
}

TEST(ChecksumFile, DiskFile_SameFormatAndVerification)
{
    vrtest::TempDir dir;
    const QString path = dir.file(QStringLiteral("sum.bin"));
    for (const int length : { 3, 1020, 1021, 1022, 1023, 1024, 4099 }) {
        SCOPED_TRACE(length);
        // "abc" has a sum known by hand, so its disk bytes can be compared with those of the
        // stream test.
        const QByteArray content = length == 3 ? QByteArray("abc") : randomBytes(length, 9);
        {
            CChecksumFile file;
            ASSERT_TRUE(file.Open(path, DiskFile::modeCreate | DiskFile::modeWrite));
            file.Write(content.constData(), u32(content.size()));
            file.Close();
        }
        QFile raw(path);
        ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
        const QByteArray bytes = raw.readAll();
        raw.close();
        if (length == 3) {
            EXPECT_EQ(bytes.toHex(' '), QByteArray("61 62 63 26 01 00 00"));
        }
        EXPECT_EQ(bytes.left(length), content);

        CChecksumFile file;
        ASSERT_TRUE(file.Open(path, DiskFile::modeRead));
        EXPECT_TRUE(file.VerifyFileChecksum());
        EXPECT_EQ(file.GetLength(), u64(length));
        EXPECT_EQ(readAll(file), content);
        file.Close();
    }
    QFile raw(path);
    ASSERT_TRUE(raw.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Replaces the 4103 bytes of the last round with three, too few to hold a sum.
    raw.write("abc");
    raw.close();
    CChecksumFile file;
    ASSERT_TRUE(file.Open(path, DiskFile::modeRead));
    EXPECT_FALSE(file.VerifyFileChecksum());
}
