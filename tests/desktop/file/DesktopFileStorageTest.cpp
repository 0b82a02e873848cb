// The desktop file's container: opening and creating, the signature check,
// the version texts and their acceptance, the version written back, the
// forwarding and the reference rules of the container and its bound streams.

#include "tests/support/GTestQt.h"

#include "desktop/file/DesktopFileStorage.h"
#include "desktop/file/StorageBoundStream.h"
#include "platform/shell/ShellTypes.h"
#include "platform/shell/notify/ChangeBus.h"
#include "platform/storage/CompoundFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTest>

#include <random>

using namespace pf;

namespace {

// STGM_SHARE_EXCLUSIVE is the sharing mode compound files require for the streams and storages
// inside them, so each mode here carries it and can be used for a root as well as for its
// elements.
constexpr u32 kCreate = STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
constexpr u32 kRead = STGM_READ | STGM_SHARE_EXCLUSIVE;
constexpr u32 kReadWrite = STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
const QString kSignature = QStringLiteral("Corvana Signature");
const QString kVersion = QStringLiteral("RZ Desktop Version");

QByteArray signatureBlock()
{
    // The text has 17 characters, so 243 zero bytes follow it. The first of them is the terminator
    // that the signature check needs.
    return QByteArray("Corvana Data File").leftJustified(260, '\0');
}

// One archive string in its short form.
QByteArray archiveString(const QByteArray &text)
{
    // The length goes into one byte, which works for texts shorter than 255 bytes because 0xFF
    // starts the longer length forms. "Velunor_Desktop Ver.\t5 0\tBB" has 27 characters and so
    // gets the prefix 0x1B.
    return char(text.size()) + text;
}

struct Element
{
    QString name;
    QByteArray bytes;
};

// A compound file with the given streams, made without the class under test.
void makeFile(const QString &path, const QList<Element> &streams)
{
    // A failing ASSERT leaves only this helper and not the test that called it. The test then goes
    // on with whatever file was made so far.
    IStorage *root = nullptr;
    ASSERT_EQ(createCompoundFile(path, kCreate, &root), S_OK);
    for (const Element &e : streams) {
        IStream *s = nullptr;
        ASSERT_EQ(root->CreateStream(e.name, kCreate, &s), S_OK);
        u32 written = 0;
        ASSERT_EQ(s->Write(e.bytes.constData(), u32(e.bytes.size()), &written), S_OK);
        // Each stream is released before the next one is made and the root last, so the file is
        // closed on return and the class under test can open it exclusively.
        s->Release();
    }
    root->Release();
}

// Every stream of the file's root: name -> bytes.
QMap<QString, QByteArray> streamsOf(const QString &path)
{
    // The map is sorted by name, so two results can be compared whatever order the elements are
    // enumerated in. The file is opened exclusively, so a storage object on the same path has to
    // be released first, otherwise the map comes back empty.
    QMap<QString, QByteArray> all;
    IStorage *root = nullptr;
    if (failed(openCompoundFile(path, kRead, &root)))
        return all;
    IEnumStatStg *e = nullptr;
    root->EnumElements(&e);
    StatStg st;
    u32 got = 0;
    while (e->Next(1, &st, &got) == S_OK) {
        QByteArray bytes;
        IStream *s = nullptr;
        if (st.type == STGTY_STREAM && succeeded(root->OpenStream(st.name, kRead, &s))) {
            // The size from the directory entry sets the buffer length before the read, so an
            // empty stream gives an empty value under its name and still differs from a missing
            // one.
            bytes.resize(qsizetype(st.size));
            u32 n = 0;
            s->Read(bytes.data(), u32(bytes.size()), &n);
            s->Release();
        } else {
            // Substorages are not descended into. They get this marker, so that a test can still
            // see that the name exists.
            bytes = "<storage>";
        }
        all.insert(st.name, bytes);
    }
    e->Release();
    root->Release();
    return all;
}

class Owner : public IDesktopFileStorageOwner
{
public:
    // Only the address is kept, for comparing. The object is going away at this point, so tests
    // must not dereference what they find in the list.
    void OnStorageDestroyed(CDesktopFileStorage *storage) override { destroyed << storage; }
    QList<CDesktopFileStorage *> destroyed;
};

} // namespace

// ---- version texts ----

struct VersionCase
{
    const char *name;
    QByteArray stream; // "RZ Desktop Version"; "<none>" for no stream
    // Text that is not recognised leaves 1, 0 and 0 here. A recognised text with no readable
    // hexadecimal build gives the build -1, which differs from a real build 0.
    int major, minor, build;
    // This is about the form of the text and not about acceptance: "5 0" without a build is in the
    // current form, yet CheckVersion refuses it.
    bool current;
    // 0 accepts the file, -8 means newer than the program's 5 0 BB, and -3 covers version 1.0,
    // unrecognised text and a 5.0 without a build.
    int check;
};

// GoogleTest finds this function by the namespace of its argument, so it has to stay in the same
// namespace as VersionCase. Without it a failure would print the raw bytes of the structure.
void PrintTo(const VersionCase &c, std::ostream *os)
{
    *os << c.name;
}

class VersionText : public ::testing::TestWithParam<VersionCase>
{
};

TEST_P(VersionText, Open_ClassifiesAndCheckVersionDecides)
{
    const VersionCase &c = GetParam();
    vrtest::TempDir dir;
    const QString path = dir.file(QStringLiteral("v.zrd"));
    // The signature is valid in each row, so Open gets as far as the version text and a difference
    // between rows can only come from that text.
    QList<Element> streams { { kSignature, signatureBlock() } };
    // The marker keeps "no stream" apart from an empty stream, which is a row of its own.
    if (c.stream != "<none>")
        streams.append({ kVersion, c.stream });
    makeFile(path, streams);

    // An object whose Open succeeds lives on the heap, because its last Release destroys it.
    // Objects on the stack in these tests are those that are never opened successfully.
    auto *storage = new CDesktopFileStorage;
    ASSERT_EQ(storage->Open(path, false, true), S_OK);
    // The numbers are read before CheckVersion is called, since that call can replace them, as it
    // does for version 0 0.
    EXPECT_EQ(storage->major(), c.major);
    EXPECT_EQ(storage->minor(), c.minor);
    EXPECT_EQ(storage->build(), c.build);
    EXPECT_EQ(storage->IsCurrentFormat(), c.current);
    EXPECT_EQ(storage->CheckVersion(), c.check);
    storage->Release();
}

// The rows compare against 5 0 BB, major first, then minor, then build. "4 9 FFFF" is therefore
// accepted although its build is higher than BB, while "5 0 BC" and "5 1 0" are both too new. The
// prefix with a space follows other rules than the one with an underscore: after it "99 3" is read
// as 1 3 with build 0. Damaged lengths must end in the same 1 0 0 as a missing stream and must not
// make Open fail.
INSTANTIATE_TEST_SUITE_P(Texts, VersionText,
    ::testing::Values(
        VersionCase { "CurrentOwn", archiveString("Velunor_Desktop Ver.\t5 0\tBB"), 5, 0, 0xBB, true, 0 },
        VersionCase { "CurrentWithoutBuild", archiveString("Velunor_Desktop Ver.\t5 0"), 5, 0, -1, true, -3 },
        VersionCase {
            "CurrentBuildNotHex", archiveString("Velunor_Desktop Ver.\t5 0\tzz"), 5, 0, -1, true, -3 },
        VersionCase { "NewerMinor", archiveString("Velunor_Desktop Ver.\t5 1\t0"), 5, 1, 0, true, -8 },
        VersionCase { "NewerBuild", archiveString("Velunor_Desktop Ver.\t5 0\tBC"), 5, 0, 0xBC, true, -8 },
        VersionCase {
            "OlderHighBuild", archiveString("Velunor_Desktop Ver.\t4 9\tFFFF"), 4, 9, 0xFFFF, true, 0 },
        VersionCase {
            "LowerCaseHexBuild", archiveString("Velunor_Desktop Ver.\t5 0\tbb"), 5, 0, 0xBB, true, 0 },
        VersionCase { "TabbedMajor99", archiveString("Velunor Desktop Ver.\t99 3"), 1, 3, 0, true, 0 },
        VersionCase { "TabbedVersion1_0", archiveString("Velunor Desktop Ver.\t1 0"), 1, 0, 0, true, -3 },
        VersionCase { "TabbedOneNumber", archiveString("Velunor Desktop Ver.\tx"), 1, 0, 0, false, -3 },
        VersionCase { "Legacy11", archiveString("Velunor Desktop Ver.1.1"), 1, 1, 0, false, 0 },
        VersionCase { "Legacy12", archiveString("Velunor Desktop Ver.1.2"), 1, 2, 0, true, 0 },
        VersionCase { "NoStream", "<none>", 1, 0, 0, false, -3 },
        VersionCase { "OtherText", archiveString("Some Other Program 7.0"), 1, 0, 0, false, -3 },
        VersionCase { "TabAtTheStart", archiveString("\tVelunor_Desktop Ver.\t5 0\tBB"), 1, 0, 0, false, -3 },
        VersionCase { "OtherPrefix", archiveString("Velunor Desktop Ver\t5 0"), 1, 0, 0, false, -3 },
        // The length says 200, the stream holds 5 bytes.
        VersionCase { "CutShort",
            QByteArray("\xC8"
                       "Velu",
                5),
            1, 0, 0, false, -3 },
        VersionCase { "EmptyStream", QByteArray(), 1, 0, 0, false, -3 },
        // A 32-bit length of 4 GB before 30 bytes: not allocated, not read.
        VersionCase { "HugeLength", QByteArray("\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 7) + QByteArray(30, 'V'), 1, 0,
            0, false, -3 },
        // The long length form is read as well.
        VersionCase { "LongLengthForm", QByteArray("\xFF\x1B\x00", 3) + "Velunor_Desktop Ver.\t5 0\tBB", 5, 0,
            0xBB, true, 0 }),
    vrtest::RowName());

TEST(DesktopFileStorage, CheckVersion_ZeroVersionTakesTheProgramsAndIsAccepted)
{
    vrtest::TempDir dir;
    const QString path = dir.file(QStringLiteral("z.zrd"));
    makeFile(
        path, { { kSignature, signatureBlock() }, { kVersion, archiveString("Velunor Desktop Ver.\t0 0") } });
    auto *storage = new CDesktopFileStorage;
    // The second argument allows creating and the third asks for read-only access. The file is
    // writable here, so the unchanged text at the end is not due to a lack of access.
    ASSERT_EQ(storage->Open(path, false, false), S_OK);
    EXPECT_EQ(storage->major(), 0);
    EXPECT_TRUE(storage->IsCurrentFormat());
    // CheckVersion accepts 0 0 and takes over 5 0 BB in memory. The lines before it see the
    // numbers from the file, the lines after it those of the program.
    EXPECT_EQ(storage->CheckVersion(), 0);
    EXPECT_EQ(storage->major(), 5);
    EXPECT_EQ(storage->minor(), 0);
    EXPECT_EQ(storage->build(), 0xBB);
    EXPECT_TRUE(storage->IsCurrentVersion());
    // Already the program's version: nothing is written.
    EXPECT_TRUE(storage->WriteVersion());
    // The release closes the file. Without it streamsOf could not open the path and would return
    // an empty map.
    storage->Release();
    EXPECT_EQ(streamsOf(path).value(kVersion), archiveString("Velunor Desktop Ver.\t0 0"));
}

// ---- open and create ----

TEST(DesktopFileStorage, Create_MakesFoldersAndOnlyTheSignatureThenWriteVersionAddsTheVersion)
{
    vrtest::TempDir dir;
    // Neither "new" nor "new/deeper" exists yet, so Open has to make two levels of folders before
    // the file.
    const QString path = dir.file(QStringLiteral("new/deeper/desk.zrd"));
    auto *storage = new CDesktopFileStorage;
    ASSERT_EQ(storage->Open(path, true, false), S_OK);
    EXPECT_TRUE(storage->isOpen());
    EXPECT_EQ(storage->major(), 1);
    EXPECT_FALSE(storage->IsCurrentFormat());
    EXPECT_EQ(storage->Release(), 0u);
    // The whole map is compared, so an extra stream in a new file would fail the test just as a
    // wrong signature would.
    EXPECT_EQ(streamsOf(path), (QMap<QString, QByteArray> { { kSignature, signatureBlock() } }));

    // The creating code writes the version next.
    auto *created = new CDesktopFileStorage;
    ASSERT_EQ(created->Open(path, false, false), S_OK);
    // A refused version does not close the storage. The caller decides what to do, and here it
    // goes on to write the version through the same object.
    EXPECT_EQ(created->CheckVersion(), -3);
    ASSERT_TRUE(created->WriteVersion());
    // WriteVersion also updates the numbers held in memory, so the object counts as current
    // without being opened again.
    EXPECT_TRUE(created->IsCurrentVersion());
    created->Release();
    EXPECT_EQ(streamsOf(path).value(kVersion), archiveString("Velunor_Desktop Ver.\t5 0\tBB"));

    // A second object reads the file back, which shows that the written text passes the same
    // parsing and check as a file made elsewhere.
    auto *again = new CDesktopFileStorage;
    ASSERT_EQ(again->Open(path, false, true), S_OK);
    EXPECT_TRUE(again->IsCurrentFormat());
    EXPECT_TRUE(again->IsCurrentVersion());
    EXPECT_EQ(again->CheckVersion(), 0);
    again->Release();
}

TEST(DesktopFileStorage, Create_AnnouncesEachNewFolderToTheShell)
{
    using namespace pf::shell;
    vrtest::TempDir dir;
    QObject context;
    int folders = 0;
    int others = 0;
    // The subscription takes all events but counts MKDIR apart, so a notification about the file
    // itself cannot raise the folder count.
    const u32 token = ChangeBus::instance().subscribe(
        &context,
        [&](u32 event, const IdList &, const IdList &) { ++(event == shcne::MKDIR ? folders : others); },
        shcne::ALLEVENTS, IdList::empty(), true);
    auto *storage = new CDesktopFileStorage;
    ASSERT_EQ(storage->Open(dir.file(QStringLiteral("new/sub/desk.zrd")), true, false), S_OK);
    storage->Release();
    // Notifications arrive through the event loop, so the test waits for them, at most 10 seconds.
    // The wait ends at two or more, and the exact comparison after it catches a third one.
    EXPECT_TRUE(QTest::qWaitFor([&] { return folders >= 2; }, 10000));
    EXPECT_EQ(folders, 2) << "new, then new/sub";
    // An existing folder is not announced again.
    auto *again = new CDesktopFileStorage;
    ASSERT_EQ(again->Open(dir.file(QStringLiteral("new/sub/other.zrd")), true, false), S_OK);
    again->Release();
    // This gives a wrongly sent notification the chance to arrive before the count is checked
    // again.
    QCoreApplication::processEvents();
    EXPECT_EQ(folders, 2);
    // The callback refers to local counters of this function, so it must be removed before they go
    // out of scope.
    ChangeBus::instance().unsubscribe(token);
}

TEST(DesktopFileStorage, Open_MissingFileOrFolderWithoutCreate)
{
    vrtest::TempDir dir;
    CDesktopFileStorage storage;
    // The two codes tell the cases apart: the folder exists but the file does not, or the folder
    // itself is missing.
    EXPECT_EQ(storage.Open(dir.file(QStringLiteral("none.zrd")), false, false), STG_E_FILENOTFOUND);
    EXPECT_EQ(storage.Open(dir.file(QStringLiteral("no/none.zrd")), false, false), STG_E_PATHNOTFOUND);
    EXPECT_FALSE(storage.isOpen());
    // A refused open without the create flag must leave nothing behind, neither the file nor the
    // folder.
    EXPECT_FALSE(QFileInfo::exists(dir.file(QStringLiteral("none.zrd"))));
    EXPECT_FALSE(QFileInfo::exists(dir.file(QStringLiteral("no"))));
}

TEST(DesktopFileStorage, Open_RefusesLongPathsAndASecondOpen)
{
    vrtest::TempDir dir;
    CDesktopFileStorage closed;
    // An empty path is refused even when creating is allowed.
    EXPECT_EQ(closed.Open(QString(), true, false), E_FAIL);

    QString base = dir.path() + QLatin1Char('/');
    // The name is filled up to exactly 260 characters whatever the length of the temporary folder:
    // a base of 30 characters gets 230 letters.
    const QString at260 = base + QString(260 - base.size(), QLatin1Char('a'));
    // The limit counts bytes, so this makes sure that the temporary folder has no multi-byte
    // characters that would shift the boundary.
    ASSERT_EQ(at260.toUtf8().size(), 260);
    EXPECT_EQ(closed.Open(at260, true, false), E_FAIL);
    // Counted in the bytes of the stored path form: 130 two-byte characters.
    const QString wide = base + QString((260 - base.size()) / 2 + 1, QChar(0xE9));
    // With a base of 30 characters the name has 116 letters. That is 146 characters in all but 262
    // bytes in UTF-8, so a limit counted in characters would let it through.
    EXPECT_EQ(closed.Open(wide, true, false), E_FAIL);
    EXPECT_FALSE(closed.isOpen());

    auto *storage = new CDesktopFileStorage;
    // One byte less is the longest path that is accepted, so both sides of the boundary are
    // tested.
    const QString at259 = at260.chopped(1);
    ASSERT_EQ(storage->Open(at259, true, false), S_OK);
    // An open object refuses another Open, even for the same path, and keeps the file and path it
    // has.
    EXPECT_EQ(storage->Open(at259, true, false), E_FAIL);
    EXPECT_EQ(storage->path(), at259);
    storage->Release();
}

struct SignatureCase
{
    const char *name;
    // False leaves the stream out altogether, which is a different case from a stream with no
    // bytes.
    bool hasStream;
    QByteArray bytes;
};

void PrintTo(const SignatureCase &c, std::ostream *os)
{
    *os << c.name;
}

class WrongSignature : public ::testing::TestWithParam<SignatureCase>
{
};

TEST_P(WrongSignature, WithoutCreate_RefusedAndLeftAsItWas)
{
    const SignatureCase &c = GetParam();
    vrtest::TempDir dir;
    const QString path = dir.file(QStringLiteral("w.zrd"));
    // This stream stands for content that a refused open must not touch. It is part of the
    // comparison at the end.
    QList<Element> streams { { QStringLiteral("ZR Desktop"), "user data" } };
    if (c.hasStream)
        streams.append({ kSignature, c.bytes });
    makeFile(path, streams);
    const QMap<QString, QByteArray> before = streamsOf(path);

    CDesktopFileStorage storage;
    EXPECT_EQ(storage.Open(path, false, false), STG_E_INVALIDHEADER);
    EXPECT_FALSE(storage.isOpen());
    // A failed Open must let go of the file and leave the object unopened, otherwise this second
    // call would end in a sharing or state error instead of the same code.
    EXPECT_EQ(storage.Open(path, false, true), STG_E_INVALIDHEADER); // may be tried again
    EXPECT_EQ(streamsOf(path), before);
}

TEST_P(WrongSignature, WithCreate_ReplacedByAnEmptyDesktopFile)
{
    const SignatureCase &c = GetParam();
    vrtest::TempDir dir;
    const QString path = dir.file(QStringLiteral("w.zrd"));
    // The old file carries a fully valid version. If anything of it survived the replacement, the
    // major number would be 5 and CheckVersion would return 0.
    QList<Element> streams { { kVersion, archiveString("Velunor_Desktop Ver.\t5 0\tBB") } };
    if (c.hasStream)
        streams.append({ kSignature, c.bytes });
    makeFile(path, streams);

    auto *storage = new CDesktopFileStorage;
    ASSERT_EQ(storage->Open(path, true, false), S_OK);
    EXPECT_EQ(storage->major(), 1);
    EXPECT_EQ(storage->CheckVersion(), -3); // the new file holds no version yet
    storage->Release();
    EXPECT_EQ(streamsOf(path), (QMap<QString, QByteArray> { { kSignature, signatureBlock() } }));
}

// A signature counts only if the text matches and its terminating zero lies within the first 260
// bytes. "LongerText" differs just after the 17th character, "NoTerminator" has the right 17
// characters but no zero, and in "ZeroBeyond260" the first zero is byte 261.
INSTANTIATE_TEST_SUITE_P(Signatures, WrongSignature,
    ::testing::Values(SignatureCase { "Missing", false, {} }, SignatureCase { "Empty", true, {} },
        SignatureCase { "OtherText", true, QByteArray("Corvana Export File").leftJustified(260, '\0') },
        SignatureCase { "LongerText", true, QByteArray("Corvana Data File!").leftJustified(260, '\0') },
        SignatureCase { "NoTerminator", true, QByteArray("Corvana Data File") },
        SignatureCase { "ZeroBeyond260", true, QByteArray(260, 'C') + QByteArray(10, '\0') }),
    vrtest::RowName());

TEST(DesktopFileStorage, Open_ShortSignatureStreamWithItsTerminatorIsAccepted)
{
    vrtest::TempDir dir;
    const QString path = dir.file(QStringLiteral("s.zrd"));
    // The 18 bytes are the 17 characters and the literal's own terminator. The padding up to 260
    // is written by the class but not required when reading.
    makeFile(path, { { kSignature, QByteArray("Corvana Data File", 18) } });
    auto *storage = new CDesktopFileStorage;
    EXPECT_EQ(storage->Open(path, false, true), S_OK);
    storage->Release();
}

TEST(DesktopFileStorage, Open_OtherFailuresPassThroughUnchanged)
{
    vrtest::TempDir dir;
    const QString text = dir.file(QStringLiteral("notes.zrd"));
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // These bytes are no compound file at all. That is a different case from a compound file with
    // a wrong signature, which the create flag may replace.
    f.write(QByteArray(2000, 'x'));
    f.close();
    CDesktopFileStorage storage;
    EXPECT_EQ(storage.Open(text, false, false), STG_E_FILEALREADYEXISTS);
    // The create flag does not extend to foreign files, so the error and the file stay the same
    // with it.
    EXPECT_EQ(storage.Open(text, true, false), STG_E_FILEALREADYEXISTS);
    EXPECT_EQ(QFileInfo(text).size(), 2000); // not replaced

    // A second exclusive opener.
    const QString path = dir.file(QStringLiteral("d.zrd"));
    auto *first = new CDesktopFileStorage;
    ASSERT_EQ(first->Open(path, true, false), S_OK);
    // The create flag must not replace a file that another object holds open either.
    EXPECT_EQ(storage.Open(path, true, false), STG_E_SHAREVIOLATION);
    first->Release();
    // The same path opens again once the first holder has released it, so the refusal came from
    // the lock and not from the file.
    auto *second = new CDesktopFileStorage;
    EXPECT_EQ(second->Open(path, false, false), S_OK);
    second->Release();
}

TEST(DesktopFileStorage, WriteVersion_FailureLeavesTheSystemErrorAndItsText)
{
    vrtest::TempDir dir;
    const QString path = dir.file(QStringLiteral("r.zrd"));
    makeFile(path, { { kSignature, signatureBlock() } });
    auto *storage = new CDesktopFileStorage;
    // The file is opened read-only so that writing the version stream is bound to fail.
    ASSERT_EQ(storage->Open(path, false, true), S_OK);
    EXPECT_FALSE(storage->WriteVersion());
    // The numbers in memory change only after a successful write, so they still describe what the
    // file holds.
    EXPECT_EQ(storage->major(), 1); // unchanged
    QString text;
    // The first argument says whether the stored error is cleared. This call keeps it, so the next
    // one still gets 5; that one clears it, and the third gets 0.
    EXPECT_EQ(storage->GetLastErrorCode(false, &text), 5u); // access denied
    EXPECT_FALSE(text.isEmpty());
    // The text is optional, and a null pointer asks for the code alone.
    EXPECT_EQ(storage->GetLastErrorCode(true, nullptr), 5u);
    text = QStringLiteral("kept");
    EXPECT_EQ(storage->GetLastErrorCode(true, &text), 0u);
    // With no error stored the caller's string is left as it was, not emptied.
    EXPECT_EQ(text, QStringLiteral("kept"));
    storage->Release();
}

// ---- forwarding and lifetime ----

TEST(DesktopFileStorage, Forwarding_AnswersAsTheRootAndSharesItsCount)
{
    vrtest::TempDir dir;
    const QString path = dir.file(QStringLiteral("f.zrd"));
    Owner owner;
    auto *storage = new CDesktopFileStorage(&owner);
    ASSERT_EQ(storage->Open(path, true, false), S_OK);

    // The count goes from 1 to 2 here and to 3 with QueryInterface, which the two releases below
    // bring back to 1.
    EXPECT_EQ(storage->AddRef(), 2u);
    void *asStorage = nullptr;
    ASSERT_EQ(storage->QueryInterface(IID_IStorage, &asStorage), S_OK);
    // QueryInterface has to hand out the wrapper and not the root inside it, or callers would go
    // past the wrapper. The cast gives the address of the IStorage part, because a comparison with
    // void* adjusts nothing.
    EXPECT_EQ(asStorage, static_cast<IStorage *>(storage));
    EXPECT_EQ(storage->Release(), 2u);
    EXPECT_EQ(storage->Release(), 1u);
    EXPECT_TRUE(owner.destroyed.isEmpty());

    IStorage *sub = nullptr;
    ASSERT_EQ(storage->CreateStorageA(QStringLiteral("First Panel"), kCreate, &sub), S_OK);
    IStream *s = nullptr;
    ASSERT_EQ(sub->CreateStream(QStringLiteral("State"), kCreate, &s), S_OK);
    s->Write("panel", 5, nullptr);
    // The stream and then its storage are released before the panel is opened again, since an
    // element opened exclusively cannot be opened a second time.
    s->Release();
    sub->Release();
    EXPECT_EQ(storage->OpenStorageA(QStringLiteral("First Panel"), kReadWrite, &sub), S_OK);
    sub->Release();
    EXPECT_EQ(storage->OpenStorageA(QString(260, QLatin1Char('n')), kReadWrite, &sub), STG_E_ACCESSDENIED);
    // The variable still held the address of the storage released above, so null here shows that a
    // failed call sets the output itself.
    EXPECT_EQ(sub, nullptr);
    EXPECT_EQ(storage->OpenStorageA(QStringLiteral("Second Panel"), kReadWrite, &sub), STG_E_FILENOTFOUND);
    EXPECT_EQ(storage->RenameElement(QStringLiteral("First Panel"), QStringLiteral("Second Panel")), S_OK);
    StatStg st;
    EXPECT_EQ(storage->Stat(&st, STATFLAG_DEFAULT), S_OK);
    EXPECT_EQ(st.name, QFileInfo(path).absoluteFilePath());
    EXPECT_EQ(storage->SetStateBits(1, 1), STG_E_UNIMPLEMENTEDFUNCTION);

    // The last release closes the file and tells the owner once. After it the pointer serves only
    // as an address to compare.
    EXPECT_EQ(storage->Release(), 0u);
    EXPECT_EQ(owner.destroyed, QList<CDesktopFileStorage *> { storage });
    EXPECT_TRUE(streamsOf(path).contains(QStringLiteral("Second Panel")));

    CDesktopFileStorage closed;
    // Without an open file the calls still return codes. Creating a storage answers access denied,
    // while Commit and OpenStream answer reverted.
    EXPECT_EQ(closed.CreateStorageA(QStringLiteral("First Panel"), kCreate, &sub), STG_E_ACCESSDENIED);
    EXPECT_EQ(closed.Commit(0), STG_E_REVERTED);
    s = reinterpret_cast<IStream *>(&owner); // anything but null
    EXPECT_EQ(closed.OpenStream(QStringLiteral("State"), kRead, &s), STG_E_REVERTED);
    EXPECT_EQ(s, nullptr);
}

TEST(DesktopFileStorage, BoundStream_KeepsStorageAndFileOpenWhileUsed)
{
    vrtest::TempDir dir;
    const QString path = dir.file(QStringLiteral("b.zrd"));
    Owner owner;
    auto *storage = new CDesktopFileStorage(&owner);
    ASSERT_EQ(storage->Open(path, true, false), S_OK);
    IStorage *sub = nullptr;
    ASSERT_EQ(storage->CreateStorageA(QStringLiteral("First Panel"), kCreate, &sub), S_OK);
    IStream *inner = nullptr;
    ASSERT_EQ(sub->CreateStream(QStringLiteral("State"), kCreate, &inner), S_OK);

    storage->AddRef(); // the stream's reference on the file
    // The bound stream takes over the references to the storage, the panel and the inner stream.
    // That is why this test does not release sub or inner itself.
    IStream *bound = new CStorageBoundStream(storage, sub, inner);
    EXPECT_EQ(storage->Release(), 1u); // the creator lets go: the stream still holds the file
    EXPECT_TRUE(owner.destroyed.isEmpty());

    void *again = nullptr;
    ASSERT_EQ(bound->QueryInterface(IID_IStream, &again), S_OK);
    EXPECT_EQ(again, bound);
    // QueryInterface raised the stream's own count to 2, so this release only gives that reference
    // back.
    EXPECT_EQ(bound->Release(), 1u);

    u32 n = 0;
    EXPECT_EQ(bound->Write("state bytes", 11, &n), S_OK);
    // Writing left the position at 11, behind the data, so without going back the read would find
    // nothing.
    EXPECT_EQ(bound->Seek(0, STREAM_SEEK_SET, nullptr), S_OK);
    char buffer[16] = {};
    // The read asks for 16 bytes and gets 11. That still counts as success, so the length has to
    // be taken from n.
    EXPECT_EQ(bound->Read(buffer, sizeof buffer, &n), S_OK);
    EXPECT_EQ(QByteArray(buffer, int(n)), QByteArray("state bytes"));
    StatStg st;
    EXPECT_EQ(bound->Stat(&st, STATFLAG_DEFAULT), S_OK);
    EXPECT_EQ(st.size, 11u);

    // Still locked by the open file.
    CDesktopFileStorage other;
    EXPECT_EQ(other.Open(path, false, true), STG_E_SHAREVIOLATION);

    // This one release ends the whole chain: the stream lets go of its panel and of the file,
    // which closes the storage and notifies the owner.
    EXPECT_EQ(bound->Release(), 0u);
    EXPECT_EQ(owner.destroyed, QList<CDesktopFileStorage *> { storage });
    auto *reopened = new CDesktopFileStorage;
    ASSERT_EQ(reopened->Open(path, false, true), S_OK);
    IStorage *panel = nullptr;
    ASSERT_EQ(reopened->OpenStorageA(QStringLiteral("First Panel"), kRead, &panel), S_OK);
    IStream *state = nullptr;
    ASSERT_EQ(panel->OpenStream(QStringLiteral("State"), kRead, &state), S_OK);
    // The bytes are in the file although the test made no call to Commit.
    EXPECT_EQ(state->Read(buffer, sizeof buffer, &n), S_OK);
    EXPECT_EQ(QByteArray(buffer, int(n)), QByteArray("state bytes"));
    state->Release();
    panel->Release();
    reopened->Release();
}

// ---- damaged files ----

TEST(DesktopFileStorage, DamagedFile_GivesAResultAndNeverCrashes)
{
    vrtest::TempDir dir;
    const QString good = dir.file(QStringLiteral("good.zrd"));
    {
        auto *storage = new CDesktopFileStorage;
        ASSERT_EQ(storage->Open(good, true, false), S_OK);
        ASSERT_TRUE(storage->WriteVersion());
        IStream *s = nullptr;
        ASSERT_EQ(storage->CreateStream(QStringLiteral("ZR Desktop"), kCreate, &s), S_OK);
        // The signature and version streams are below that limit, so the image has both small and
        // regular streams for the damage to hit.
        const QByteArray payload(9000, 'p'); // beyond the small-stream limit
        s->Write(payload.constData(), u32(payload.size()), nullptr);
        s->Release();
        storage->Release();
    }
    QFile f(good);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The image is read after the block has released the storage, when the file is complete and no
    // longer locked.
    const QByteArray image = f.readAll();
    f.close();

    // The fixed seed gives the same damaged images on each run, so a failing index can be
    // reproduced.
    std::mt19937 rng(11);
    QList<QByteArray> damaged;
    // The lengths sit around the edges of the format: nothing, part of the header, the 512-byte
    // header less one, exact and plus one, then the first sectors behind it.
    for (const qsizetype cut : { 0, 1, 8, 511, 512, 513, 1024, 1536, 2048 })
        damaged << image.left(cut);
    damaged << image.left(image.size() - 1);
    for (int i = 0; i < 60; ++i) {
        QByteArray b = image;
        // Up to four bytes change per copy. They may fall on unused space, so some copies can
        // still open, and the test does not demand a failure.
        for (int n = 0; n < 4; ++n)
            b[qsizetype(rng() % u32(b.size()))] = char(rng());
        damaged << b;
    }
    const QString path = dir.file(QStringLiteral("bad.zrd"));
    for (qsizetype i = 0; i < damaged.size(); ++i) {
        SCOPED_TRACE(i);
        QFile out(path);
        // Truncate matters because the images differ in length, and the tail of a longer one would
        // otherwise stay behind a shorter one.
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(damaged[i]);
        out.close();
        auto *storage = new CDesktopFileStorage;
        const HResult r = storage->Open(path, false, true);
        // Either outcome is accepted. What has to hold is that isOpen agrees with the result and
        // that each call returns.
        if (succeeded(r)) {
            EXPECT_TRUE(storage->isOpen());
            storage->CheckVersion();
            storage->Release();
        } else {
            EXPECT_FALSE(storage->isOpen());
            // After a failed Open there is no last Release to destroy the object, so the test
            // deletes it.
            delete storage;
        }
    }
}
