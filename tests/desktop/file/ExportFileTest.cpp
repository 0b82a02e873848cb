// The export file's container: the two streams it writes, what Open accepts,
// and the reason and message of each refusal.

#include "tests/support/GTestQt.h"
#include "tests/support/RecordingPrompts.h"

#include "desktop/file/ExportFile.h"
#include "platform/storage/CompoundFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace pf;

namespace {

// Used for the file and for the streams inside it. Because it replaces what is there, makeFile can
// write the same path twice in a loop and leave nothing of the first round.
constexpr u32 kCreate = STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
constexpr u32 kRead = STGM_READ | STGM_SHARE_EXCLUSIVE;
const QString kSignature = QStringLiteral("Corvana Signature");
const QString kVersion = QStringLiteral("RZ Desktop Version");
const QString kCaption = QStringLiteral("Velunor Desktop Error!");

// A four-byte length with the low byte first (0x14 = 20), then 19 letters and the literal's
// closing zero. The explicit sizes 4 and 20 are needed because a QByteArray made from the bare
// literals would stop at the first zero byte.
const QByteArray kExportSignature = QByteArray("\x14\0\0\0", 4) + QByteArray("Corvana Export File", 20);

// Puts a one-byte length in front, so it suits short texts only. The version text used here has 32
// characters and gets the prefix 0x20; a text above 255 bytes would wrap the count.
QByteArray archiveString(const QByteArray &text)
{
    return char(text.size()) + text;
}

// The export file's errors: their texts and captions, each an error box.
class RecordingHost : public RecordingPrompts
{
public:
    // Style and text id are checked on whatever prompt arrives, so a question or a plain notice
    // raised by the export file fails the test too. The base class still supplies the answer.
    int messageBox(const pf::UserPrompt &prompt) override
    {
        EXPECT_EQ(prompt.style, pf::ui::MB_OK | pf::ui::MB_ICONSTOP);
        EXPECT_NE(prompt.textId, 0);
        errors << prompt.text;
        captions << prompt.caption;
        return RecordingPrompts::messageBox(prompt);
    }
    // Filled in step with captions, so one index fits both. Neither list is cleared, so in a test
    // that keeps one host the second failure is found at index 1.
    QStringList errors;
    QStringList captions;
};

// Writes the streams directly, without CExportFile, so that a test can leave one out or damage it.
// It returns void because the ASSERT macros need that; a failed ASSERT ends this helper but not
// the test that called it.
void makeFile(const QString &path, const QMap<QString, QByteArray> &streams)
{
    IStorage *root = nullptr;
    ASSERT_EQ(createCompoundFile(path, kCreate, &root), S_OK);
    for (auto it = streams.begin(); it != streams.end(); ++it) {
        IStream *s = nullptr;
        ASSERT_EQ(root->CreateStream(it.key(), kCreate, &s), S_OK);
        s->Write(it.value().constData(), u32(it.value().size()), nullptr);
        s->Release();
    }
    // The root has to be let go before the test opens the path, since the file was created with
    // exclusive sharing.
    root->Release();
}

// Returns a marker text when the file or the stream cannot be opened, so a test can compare for
// absence as it would for content. At most 4096 bytes are read, which is ample for the short
// streams here.
QByteArray streamOf(const QString &path, const QString &name)
{
    IStorage *root = nullptr;
    if (failed(openCompoundFile(path, kRead, &root)))
        return "<no file>";
    IStream *s = nullptr;
    QByteArray bytes = "<no stream>";
    if (succeeded(root->OpenStream(name, kRead, &s))) {
        bytes = QByteArray(4096, '\0');
        u32 n = 0;
        s->Read(bytes.data(), u32(bytes.size()), &n);
        bytes.truncate(n);
        s->Release();
    }
    root->Release();
    return bytes;
}

} // namespace

TEST(ExportFile, Create_WritesSignatureAndVersionAndOpenAcceptsThem)
{
    vrtest::TempDir dir;
    const QString path = dir.file(QStringLiteral("sub/folder/out.zrx"));
    {
        CExportFile file;
        RecordingHost host;
        ASSERT_TRUE(file.Create(&host, path));
        EXPECT_TRUE(host.errors.isEmpty());
        EXPECT_EQ(file.major(), 1);
        EXPECT_EQ(file.minor(), 1);
        EXPECT_TRUE(file.errorText().isEmpty());
        ASSERT_NE(file.root(), nullptr);
        IStream *s = nullptr;
        // A third stream, added through root() as an exporter would do. It also serves the later
        // check that a second Create leaves nothing of the old file behind.
        ASSERT_EQ(file.root()->CreateStream(
                      QStringLiteral("ZR Export"), STGM_CREATE | STGM_WRITE | STGM_SHARE_EXCLUSIVE, &s),
            S_OK);
        s->Write("data", 4, nullptr);
        s->Release();
        file.Close();
        EXPECT_EQ(file.root(), nullptr);
    }
    // The streams are read back after Close because kRead asks for exclusive access, which a file
    // still held by the writer would refuse.
    EXPECT_EQ(streamOf(path, kSignature), kExportSignature);
    EXPECT_EQ(streamOf(path, kVersion), archiveString("Velunor Desktop Export Ver. \t1 1"));

    CExportFile file;
    ASSERT_TRUE(file.Open(nullptr, path));
    EXPECT_TRUE(file.errorText().isEmpty());
    EXPECT_EQ(file.major(), 1);
    EXPECT_EQ(file.minor(), 1);
    file.Close();

    // Creating again replaces the old file and its streams.
    ASSERT_TRUE(file.Create(nullptr, path));
    file.Close();
    EXPECT_EQ(streamOf(path, QStringLiteral("ZR Export")), QByteArray("<no stream>"));

    // Used again without Close: the first file is let go, not kept locked.
    const QString other = dir.file(QStringLiteral("other.zrx"));
    ASSERT_TRUE(file.Create(nullptr, path));
    ASSERT_TRUE(file.Create(nullptr, other));
    // A separate object does the reading. If the second Create had kept the first file open, this
    // Open would fail as the busy file does in Open_MissingAndDamagedFilesGiveTheirMessages.
    CExportFile reader;
    EXPECT_TRUE(reader.Open(nullptr, path)) << reader.errorText().toStdString();
    reader.Close();
    file.Close();
}

TEST(ExportFile, EndWithoutClose_WritesAndUnlocksTheFile)
{
    vrtest::TempDir dir;
    const QString path = dir.file(QStringLiteral("left.zrx"));
    {
        // The inner block ends the object's life with no Close, so its destructor has to store
        // both streams and give up the lock before the Open below.
        CExportFile file;
        ASSERT_TRUE(file.Create(nullptr, path));
    }
    CExportFile again;
    ASSERT_TRUE(again.Open(nullptr, path)) << again.errorText().toStdString();
    EXPECT_EQ(again.major(), 1);
    again.Close();
}

TEST(ExportFile, Create_ReportsWhatCouldNotBeMade)
{
    vrtest::TempDir dir;
    // The folder's place is taken by a file.
    const QString blocker = dir.file(QStringLiteral("taken"));
    QFile f(blocker);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    RecordingHost host;
    CExportFile file;
    EXPECT_FALSE(file.Create(&host, blocker + QStringLiteral("/out.zrx")));
    ASSERT_EQ(host.errors.size(), 1);
    // Start and end are compared separately, which leaves the wording of the reason between them
    // open.
    EXPECT_TRUE(host.errors[0].startsWith(
        QStringLiteral("Error by creating directory: ") + blocker + QStringLiteral("\nReason: ")))
        << host.errors[0].toStdString();
    EXPECT_TRUE(host.errors[0].endsWith(QStringLiteral("\nExport operation aborted!")));
    EXPECT_EQ(host.captions[0], kCaption);
    EXPECT_FALSE(file.errorText().isEmpty());

    // A path too long to keep whole is refused, silently, and nothing is made.
    const QString longPath = dir.path() + QLatin1Char('/') + QString(300, QLatin1Char('x'));
    EXPECT_FALSE(file.Create(&host, longPath));
    // Still the one error from the first Create, which shows that the long path raised no prompt.
    EXPECT_EQ(host.errors.size(), 1);

    // Without a host the failure is only the error text.
    CExportFile silent;
    EXPECT_FALSE(silent.Create(nullptr, blocker + QStringLiteral("/out.zrx")));
    EXPECT_FALSE(silent.errorText().isEmpty());
}

TEST(ExportFile, Open_MissingAndDamagedFilesGiveTheirMessages)
{
    vrtest::TempDir dir;
    RecordingHost host;
    // One object goes through three refusals in a row, so a failed Open must leave it fit for the
    // next call.
    CExportFile file;
    const QString missing = dir.file(QStringLiteral("missing.zrx"));
    EXPECT_FALSE(file.Open(&host, missing));
    // value() gives an empty string when the index does not exist, so a prompt that never came
    // shows up as a failed comparison and not as an access out of range.
    EXPECT_EQ(host.errors.value(0),
        QStringLiteral("Import file: ") + missing
            + QStringLiteral(" doesn't exist.\nImport process aborted!"));

    const QString text = dir.file(QStringLiteral("text.zrx"));
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // 1500 bytes is more than the 512-byte header of a compound file, so the refusal must come
    // from the content and not from a file that is too short.
    f.write(QByteArray(1500, 'q'));
    f.close();
    EXPECT_FALSE(file.Open(&host, text));
    EXPECT_EQ(file.errorText(), QStringLiteral("Import File corrupted."));
    // No full stop follows the path in this message, whereas the one for a bad signature or
    // version has "%1." before the line break. The two texts are not interchangeable.
    EXPECT_EQ(host.errors.value(1),
        QStringLiteral("Error by opening import file: ") + text
            + QStringLiteral("\nReason: Import File corrupted.\nImport operation aborted!"));
    EXPECT_EQ(file.root(), nullptr);

    // Open by someone else.
    const QString busy = dir.file(QStringLiteral("busy.zrx"));
    CExportFile writer;
    ASSERT_TRUE(writer.Create(nullptr, busy));
    // The writer still holds the file here; moving its Close above this line would take away the
    // reason for the refusal.
    EXPECT_FALSE(file.Open(&host, busy));
    EXPECT_EQ(file.errorText(), QStringLiteral("Access denied"));
    writer.Close();
}

// hasStream keeps a missing stream apart from one that exists with no bytes. When it is false,
// bytes is ignored.
struct ExportSignatureCase
{
    const char *name;
    bool hasStream;
    QByteArray bytes;
};

// Found by GoogleTest through the argument's type, so it has to stay in the same namespace as the
// struct. Without it a failure would dump the raw bytes of the case.
void PrintTo(const ExportSignatureCase &c, std::ostream *os)
{
    *os << c.name;
}

class ExportSignature : public ::testing::TestWithParam<ExportSignatureCase>
{
};

TEST_P(ExportSignature, Open_RefusesAndReleasesTheFile)
{
    const ExportSignatureCase &c = GetParam();
    vrtest::TempDir dir;
    const QString path = dir.file(QStringLiteral("sig.zrx"));
    // The version stream is a good one in each case, so the signature alone can cause the refusal.
    QMap<QString, QByteArray> streams { { kVersion, archiveString("Velunor Desktop Export Ver. \t1 1") } };
    if (c.hasStream)
        streams.insert(kSignature, c.bytes);
    makeFile(path, streams);

    RecordingHost host;
    CExportFile file;
    EXPECT_FALSE(file.Open(&host, path));
    EXPECT_EQ(file.root(), nullptr);
    ASSERT_EQ(host.errors.size(), 1);
    // The expected text is built from the object's own errorText(), so the prompt and the stored
    // reason must agree. The two-argument arg() fills both places in one pass, so a percent sign
    // in the path cannot be taken for a place.
    EXPECT_EQ(host.errors[0],
        QStringLiteral("Error by opening import file: %1.\nReason: %2.\nImport operation aborted!")
            .arg(path, file.errorText()));
    if (c.hasStream) {
        EXPECT_EQ(file.errorText(), QStringLiteral("Invalid Import File."));
    } else {
        // For a missing stream the wording of the reason is left open; there just has to be one.
        EXPECT_FALSE(file.errorText().isEmpty());
    }
}

// The lengths are the point of these rows. 0x40 announces 64 bytes where 20 follow. 0x0105 is 261
// and 261 bytes do follow, so nothing but the upper limit of 260 can refuse it. 0xFFFFFFFF would
// be -1 if taken as signed. PrefixOnly is complete with its 7 letters, so a comparison that stops
// at the shorter text would wrongly accept it.
INSTANTIATE_TEST_SUITE_P(Signatures, ExportSignature,
    ::testing::Values(ExportSignatureCase { "Missing", false, {} }, ExportSignatureCase { "Empty", true, {} },
        ExportSignatureCase { "LengthOnly", true, QByteArray("\x14\0\0\0", 4) },
        ExportSignatureCase { "CutInTheLength", true, QByteArray("\x14\0", 2) },
        ExportSignatureCase {
            "DesktopText", true, QByteArray("\x12\0\0\0", 4) + QByteArray("Corvana Data File", 18) },
        ExportSignatureCase { "LengthBeyondTheStream", true,
            QByteArray("\x40\0\0\0", 4) + QByteArray("Corvana Export File", 20) },
        ExportSignatureCase { "LengthAbove260", true,
            QByteArray("\x05\x01\0\0", 4) + QByteArray("Corvana Export File", 20).leftJustified(261, '\0') },
        ExportSignatureCase {
            "HugeLength", true, QByteArray("\xFF\xFF\xFF\xFF", 4) + QByteArray("Corvana Export File", 20) },
        ExportSignatureCase { "PrefixOnly", true, QByteArray("\x07\0\0\0", 4) + "Corvana" }),
    vrtest::RowName());

TEST(ExportFile, Open_SignatureWithoutTerminatorOrAtFullLengthIsRead)
{
    vrtest::TempDir dir;
    const QString path = dir.file(QStringLiteral("ok.zrx"));
    // The accepted ends of the range: 0x13 = 19 is the bare text without its zero, and 0x0104 =
    // 260 is the greatest length, one below the refused 261.
    for (const QByteArray &sig : { QByteArray("\x13\0\0\0", 4) + "Corvana Export File",
             QByteArray("\x04\x01\0\0", 4)
                 + QByteArray("Corvana Export File", 20).leftJustified(260, '\0') }) {
        makeFile(
            path, { { kSignature, sig }, { kVersion, archiveString("Velunor Desktop Export Ver. \t1 0") } });
        CExportFile file;
        EXPECT_TRUE(file.Open(nullptr, path)) << file.errorText().toStdString();
        // Create writes minor number 1, so reading 0 here shows that the value comes from the
        // stream.
        EXPECT_EQ(file.minor(), 0);
        file.Close();
    }
}

// The result and the error text are independent. Unreadable numbers open the file and still leave
// a text, while a newer version is refused with an empty text and a message of its own.
struct ExportVersionCase
{
    const char *name;
    QByteArray stream; // "<none>": no version stream
    bool opens;
    const char *errorText;
    bool newerMessage;
};

void PrintTo(const ExportVersionCase &c, std::ostream *os)
{
    *os << c.name;
}

class ExportVersion : public ::testing::TestWithParam<ExportVersionCase>
{
};

TEST_P(ExportVersion, Open_AcceptsUpTo1_1)
{
    const ExportVersionCase &c = GetParam();
    vrtest::TempDir dir;
    const QString path = dir.file(QStringLiteral("v.zrx"));
    QMap<QString, QByteArray> streams { { kSignature, kExportSignature } };
    if (c.stream != "<none>")
        streams.insert(kVersion, c.stream);
    makeFile(path, streams);

    RecordingHost host;
    CExportFile file;
    EXPECT_EQ(file.Open(&host, path), c.opens);
    // Has to be checked before Close, which clears the text.
    EXPECT_EQ(file.errorText(), QString::fromUtf8(c.errorText));
    if (c.newerMessage) {
        EXPECT_EQ(host.errors,
            QStringList { QStringLiteral("Import file: ") + path
                + QStringLiteral("\n was created with a newer version of Velunor Desktop as this one. "
                                 "Please update Velunor Desktop !\nImport operation aborted !") });
    } else if (!c.opens) {
        EXPECT_EQ(host.errors,
            QStringList {
                QStringLiteral("Error by opening import file: %1.\nReason: %2.\nImport operation aborted!")
                    .arg(path, file.errorText()) });
    } else {
        EXPECT_TRUE(host.errors.isEmpty());
    }
    // Close is called after refused opens as well, and must then also leave no root and no text.
    file.Close();
    EXPECT_TRUE(file.errorText().isEmpty());
    EXPECT_EQ(file.root(), nullptr);
}

// 1.1 is the highest version accepted. 0.9 opens although its minor number 9 is above 1, so the
// major number has to decide first. "3" alone opens with an error text, since one number is not
// taken as a version. The two 9 9 rows open because the text before the numbers does not have the
// expected blank and tab. In CutShort the prefix 0x30 announces 48 bytes and 7 follow.
INSTANTIATE_TEST_SUITE_P(Versions, ExportVersion,
    ::testing::Values(ExportVersionCase { "Version1_1", archiveString("Velunor Desktop Export Ver. \t1 1"),
                          true, "", false },
        ExportVersionCase {
            "Version1_2", archiveString("Velunor Desktop Export Ver. \t1 2"), false, "", true },
        ExportVersionCase {
            "Version2_0", archiveString("Velunor Desktop Export Ver. \t2 0"), false, "", true },
        ExportVersionCase {
            "Version0_9", archiveString("Velunor Desktop Export Ver. \t0 9"), true, "", false },
        ExportVersionCase { "NumbersUnreadable", archiveString("Velunor Desktop Export Ver. \tone one"), true,
            "Invalid Import File.", false },
        ExportVersionCase { "OneNumber", archiveString("Velunor Desktop Export Ver. \t3"), true,
            "Invalid Import File.", false },
        ExportVersionCase { "NoTab", archiveString("Velunor Desktop Export Ver. 9 9"), true, "", false },
        ExportVersionCase {
            "PrefixWithoutBlank", archiveString("Velunor Desktop Export Ver.\t9 9"), true, "", false },
        ExportVersionCase { "NoStream", "<none>", false, "Invalid Import File.", false },
        ExportVersionCase { "CutShort",
            QByteArray("\x30"
                       "Velunor",
                8),
            false, "Invalid Import File.", false }),
    vrtest::RowName());
