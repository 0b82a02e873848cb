// The whole stack a manager's stream goes through: archive, compressed
// coder, checksum stream, a stream of a new desktop file on disk; and what an
// outside reader (python3-olefile) sees of the desktop and export files.

#include "tests/support/GTestQt.h"
#include "tests/support/TestBytes.h"

#include "desktop/file/ChecksumStreamFile.h"
#include "desktop/file/DesktopFileStorage.h"
#include "desktop/file/ExportFile.h"
#include "desktop/file/OXCompressedFile.h"
#include "platform/serial/Archive.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <random>

using namespace pf;

using vrtest::randomBytes;

namespace {

constexpr u32 kWrite = STGM_CREATE | STGM_WRITE | STGM_SHARE_EXCLUSIVE;
constexpr u32 kRead = STGM_READ | STGM_SHARE_EXCLUSIVE;

// Runs of repeated words and bytes: what the coder finds matches in.
QByteArray compressibleBytes(int size, unsigned seed)
{
    // The four-byte runs of "0000" and 0xFF also give matches that overlap the bytes they copy
    // from.
    return vrtest::wordBytes(size, seed,
        { "cabinet ", "drawer ", "section ", "<link href=\"", "\"/>\r\n", "Velunor ", "panel ", "0000",
            "\xFF\xFF\xFF\xFF" });
}

struct SizeCase
{
    int size;
    bool compressible;
};

void PrintTo(const SizeCase &c, std::ostream *os)
{
    *os << c.size << (c.compressible ? " compressible" : " random");
}

class FormatStack : public ::testing::TestWithParam<SizeCase>
{
};

} // namespace

// Writes a length, the data and an end mark down through the layers, reopens the file and reads
// them back in the same order. Any layer that loses, adds or shifts a byte shows up in the length,
// the data or the mark.
TEST_P(FormatStack, RoundTrip_GivesBackTheSameBytes)
{
    const SizeCase &c = GetParam();
    const QByteArray data
        = c.compressible ? compressibleBytes(c.size, unsigned(c.size)) : randomBytes(c.size, 3);
    vrtest::TempDir dir;
    const QString path = dir.file(QStringLiteral("round.zrd"));
    const QString name = QStringLiteral("ZR Panels");

    // The storage is reference counted and is ended by Release, not by delete. The inner block
    // makes sure that the stream, coder and archive are gone before that.
    auto *storage = new CDesktopFileStorage;
    ASSERT_EQ(storage->Open(path, true, false), S_OK);
    ASSERT_TRUE(storage->WriteVersion());
    storage->SetCurrentFormat();
    {
        CChecksumStreamFile stream;
        ASSERT_TRUE(stream.CreateStream(storage, name, kWrite));
        COXCompressedFile coder;
        ASSERT_TRUE(coder.Attach(&stream, COXCompressedFile::modeWrite));
        Archive archive(&coder, Archive::store, 4096);
        archive << u32(data.size());
        archive.Write(data.constData(), u32(data.size()));
        archive << QStringLiteral("end");
        // Closed from the top down: the archive hands its buffered bytes to the coder, the coder
        // its last block to the stream, and the stream comes last. In another order the tail of
        // the data would have nowhere to go.
        archive.Close();
        coder.Close();
        stream.Close();
        // Asked after Close, so that a failure while writing the tail counts too. The value for
        // success is 1, not 0.
        ASSERT_EQ(stream.GetErrorCode(nullptr, false), 1);
    }
    // A count of 0 proves that the stream kept no reference, so the file is really closed before
    // it is opened again.
    EXPECT_EQ(storage->Release(), 0u);

    storage = new CDesktopFileStorage;
    ASSERT_EQ(storage->Open(path, false, true), S_OK);
    EXPECT_TRUE(storage->IsCurrentFormat());
    EXPECT_EQ(storage->CheckVersion(), 0);
    {
        CChecksumStreamFile stream;
        ASSERT_TRUE(stream.OpenStream(storage, name, kRead));
        // The coder reads from this same stream next, so verifying must leave it positioned at the
        // start of the data.
        ASSERT_TRUE(stream.VerifyChecksum());
        COXCompressedFile coder;
        ASSERT_TRUE(coder.Attach(&stream, COXCompressedFile::modeRead));
        Archive archive(&coder, Archive::load, 4096);
        u32 size = 0;
        archive >> size;
        // Fatal on purpose: a wrong size would otherwise set the size of the buffer and the read
        // below.
        ASSERT_EQ(size, u32(data.size()));
        QByteArray back(qsizetype(size), '\0');
        archive.readExact(back.data(), size);
        QString end;
        archive >> end;
        EXPECT_EQ(end, QStringLiteral("end"));
        // Compared as a bool so that a failure prints one offset and not megabytes of data. The
        // sizes are known to be equal here, which std::mismatch needs with a single end iterator.
        EXPECT_TRUE(back == data) << "first difference at "
                                  << std::mismatch(back.begin(), back.end(), data.begin()).first
                - back.begin();
        char extra;
        // Nothing may follow the end mark, and reading there must give 0 bytes, not an error.
        EXPECT_EQ(archive.Read(&extra, 1), 0u);
        archive.Close();
        coder.Close();
        stream.Close();
    }
    storage->Release();
}

// Sizes lie on and beside 1024, 4096 (also the archive's buffer) and 65536. The stream holds more
// than the size says: 1019 bytes and the four-byte length make 1023 before the end mark.
INSTANTIATE_TEST_SUITE_P(Sizes, FormatStack,
    ::testing::Values(SizeCase { 0, true }, SizeCase { 1, false }, SizeCase { 1019, true },
        SizeCase { 1024, false }, SizeCase { 1025, true }, SizeCase { 4096, false }, SizeCase { 4097, true },
        SizeCase { 65536, true }, SizeCase { 65537, false }, SizeCase { 300001, true },
        SizeCase { 300001, false }, SizeCase { 3 * 1024 * 1024 + 5, true },
        SizeCase { 2 * 1024 * 1024 + 3, false }),
    [](const ::testing::TestParamInfo<SizeCase> &info) {
        // Test names may hold only letters, digits and underscores, so the text from PrintTo with
        // its blank cannot serve. The suffix keeps the two cases of 300001 bytes apart.
        return std::to_string(info.param.size) + (info.param.compressible ? "_Compressible" : "_Random");
    });

namespace {

// What python3-olefile lists of a compound file: {"stream name": [size, hex bytes], ...}.
QJsonObject olefileStreams(const QString &path)
{
    // The bytes travel as hex because JSON cannot carry raw binary data.
    static const char script[] = "import json, sys, olefile\n"
                                 "ole = olefile.OleFileIO(sys.argv[1])\n"
                                 "out = {}\n"
                                 "for entry in ole.listdir(streams=True, storages=False):\n"
                                 "    name = '/'.join(entry)\n"
                                 "    data = ole.openstream(entry).read()\n"
                                 "    out[name] = [len(data), data.hex()]\n"
                                 "print(json.dumps(out))\n";
    QByteArray out, err;
    const int code = vrtest::runTool(QStringLiteral("/usr/bin/python3"),
        { QStringLiteral("-c"), QString::fromLatin1(script), path }, &out, &err);
    // Not fatal: if the tool fails there is no valid JSON, the result is an empty object, and the
    // caller's check for two streams stops the test.
    EXPECT_EQ(code, 0) << err.toStdString();
    return QJsonDocument::fromJson(out).object();
}

} // namespace

TEST(ContainerInterop, Olefile_SeesTheDesktopFilesSignatureAndVersion)
{
    vrtest::TempDir dir;
    const QString path = dir.file(QStringLiteral("new.zrd"));
    auto *storage = new CDesktopFileStorage;
    ASSERT_EQ(storage->Open(path, true, false), S_OK);
    ASSERT_TRUE(storage->WriteVersion());
    // The tool is a separate process, so the file must be complete and closed before it runs.
    storage->Release();

    const QJsonObject streams = olefileStreams(path);
    ASSERT_EQ(streams.size(), 2) << QJsonDocument(streams).toJson().toStdString();
    const QJsonArray signature = streams.value(QStringLiteral("Corvana Signature")).toArray();
    // The desktop file pads its signature with zeros to a fixed 260 bytes and has no length in
    // front, unlike the export file.
    EXPECT_EQ(signature.at(0).toInt(), 260);
    EXPECT_EQ(QByteArray::fromHex(signature.at(1).toString().toLatin1()),
        QByteArray("Corvana Data File").leftJustified(260, '\0'));
    const QJsonArray version = streams.value(QStringLiteral("RZ Desktop Version")).toArray();
    // 0x1B is the length prefix: 27 characters, the two tabs included.
    EXPECT_EQ(QByteArray::fromHex(version.at(1).toString().toLatin1()),
        QByteArray("\x1BVelunor_Desktop Ver.\t5 0\tBB"));
}

TEST(ContainerInterop, Olefile_SeesTheExportFilesTwoStreams)
{
    vrtest::TempDir dir;
    const QString path = dir.file(QStringLiteral("out.zrx"));
    CExportFile file;
    ASSERT_TRUE(file.Create(nullptr, path));
    file.Close();

    const QJsonObject streams = olefileStreams(path);
    ASSERT_EQ(streams.size(), 2) << QJsonDocument(streams).toJson().toStdString();
    EXPECT_EQ(QByteArray::fromHex(
                  streams.value(QStringLiteral("Corvana Signature")).toArray().at(1).toString().toLatin1()),
        QByteArray("\x14\0\0\0", 4) + QByteArray("Corvana Export File", 20));
    EXPECT_EQ(QByteArray::fromHex(
                  streams.value(QStringLiteral("RZ Desktop Version")).toArray().at(1).toString().toLatin1()),
        QByteArray("\x20Velunor Desktop Export Ver. \t1 1"));
}
