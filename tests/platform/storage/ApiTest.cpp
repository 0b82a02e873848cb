// The storage and stream operations and their results, as callers written
// for Windows expect them.

#include "tests/support/GTestQt.h"

#include "tests/platform/storage/StorageTestUtil.h"

#include <QDir>

#include <cstring>
#include <functional>

using namespace pf;
using namespace vrtest;

namespace {

// Gives each test a fresh, empty compound file, opened for reading and writing through m_root.
// Content reaches the disk when the root is released, so tests that check what was saved go
// through reopen.
class Compound : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_path = m_dir.file(QStringLiteral("file.cfb"));
        // A failed ASSERT here keeps the test body from running, so tests may use m_root without
        // checking it.
        ASSERT_EQ(createCompoundFile(m_path, kCreate, out(m_root)), S_OK);
    }

    // Closes the file (writing it) and opens it again with mode.
    void reopen(u32 mode)
    {
        // The old root must go first: its release writes the file, and the new open has to find it
        // written and no longer held.
        m_root.reset();
        ASSERT_EQ(openCompoundFile(m_path, mode, out(m_root)), S_OK);
    }

    // Members are destroyed in reverse order, so the root closes its file while the temporary
    // folder is still there.
    TempDir m_dir;
    QString m_path;
    Ref<IStorage> m_root;
};

// --- opening and creating files ------------------------------------------

struct OpenRow
{
    const char *name;
    // A function and not a string, because the temporary folder exists only once the test runs.
    std::function<QString(const TempDir &)> path;
    u32 mode;
    HResult expected;
};

// Rows print as their names in test listings.
void PrintTo(const OpenRow &row, std::ostream *os)
{
    *os << row.name;
}

// The first rows tell the path errors apart: a missing last part is file not found, while a
// missing folder, or a file used as one, is path not found. The flag rows all name a sound file,
// so the flag is the only reason to refuse. The access values are 0, 1 and 2, which makes 3
// invalid, and 0x50 is none of the share modes.
const OpenRow kOpenRows[] = {
    { "MissingFile", [](const TempDir &d) { return d.file(QStringLiteral("none.zrd")); }, kRead,
        STG_E_FILENOTFOUND },
    { "MissingFolder", [](const TempDir &d) { return d.file(QStringLiteral("no/such/none.zrd")); }, kRead,
        STG_E_PATHNOTFOUND },
    { "FileAsFolder", [](const TempDir &d) { return d.file(QStringLiteral("plain.txt/inside.zrd")); }, kRead,
        STG_E_PATHNOTFOUND },
    { "Folder", [](const TempDir &d) { return d.path(); }, kRead, STG_E_ACCESSDENIED },
    { "FolderForWriting", [](const TempDir &d) { return d.path(); }, kReadWrite, STG_E_ACCESSDENIED },
    { "EmptyPath", [](const TempDir &) { return QString(); }, kRead, STG_E_INVALIDNAME },
    { "AccessBitsThree", [](const TempDir &d) { return d.file(QStringLiteral("sound.cfb")); },
        STGM_SHARE_EXCLUSIVE | 3, STG_E_INVALIDFLAG },
    { "Transacted", [](const TempDir &d) { return d.file(QStringLiteral("sound.cfb")); },
        kRead | STGM_TRANSACTED, STG_E_INVALIDFLAG },
    { "CreateFlagOnOpen", [](const TempDir &d) { return d.file(QStringLiteral("sound.cfb")); }, kCreate,
        STG_E_INVALIDFLAG },
    { "ShareBitsUnknown", [](const TempDir &d) { return d.file(QStringLiteral("sound.cfb")); },
        STGM_READ | 0x50, STG_E_INVALIDFLAG },
    { "SoundFile", [](const TempDir &d) { return d.file(QStringLiteral("sound.cfb")); }, kRead, S_OK },
    { "SoundFileDenyWrite", [](const TempDir &d) { return d.file(QStringLiteral("sound.cfb")); },
        STGM_READ | STGM_SHARE_DENY_WRITE, S_OK },
    { "SoundFileDenyNone", [](const TempDir &d) { return d.file(QStringLiteral("sound.cfb")); },
        STGM_READWRITE | STGM_SHARE_DENY_NONE, S_OK },
};

class OpenResult : public ::testing::TestWithParam<OpenRow>
{
};

TEST_P(OpenResult, Open_GivesTheWindowsResult)
{
    TempDir dir;
    ASSERT_TRUE(writeFileBytes(dir.file(QStringLiteral("plain.txt")), "text"));
    {
        // The inner scope releases the new file, so it is complete and closed before the open
        // under test.
        Ref<IStorage> made;
        ASSERT_EQ(createCompoundFile(dir.file(QStringLiteral("sound.cfb")), kCreate, out(made)), S_OK);
    }
    Ref<IStorage> root;
    EXPECT_EQ(openCompoundFile(GetParam().path(dir), GetParam().mode, out(root)), GetParam().expected);
    // The out pointer is set exactly when the call succeeds, so callers may test either one.
    EXPECT_EQ(root != nullptr, GetParam().expected == S_OK);
}

INSTANTIATE_TEST_SUITE_P(Rows, OpenResult, ::testing::ValuesIn(kOpenRows), vrtest::RowName());

TEST(CompoundFileOpen, NullOutPointer_IsInvalidPointer)
{
    TempDir dir;
    // No such file exists, yet the answer is about the pointer: it is checked before the path is
    // looked up.
    EXPECT_EQ(openCompoundFile(dir.file(QStringLiteral("x")), kRead, nullptr), STG_E_INVALIDPOINTER);
    EXPECT_EQ(createCompoundFile(dir.file(QStringLiteral("x")), kCreate, nullptr), STG_E_INVALIDPOINTER);
}

TEST(CompoundFileCreate, NewFile_ExistsOnDiskAtOnceAndIsEmpty)
{
    TempDir dir;
    const QString path = dir.file(QStringLiteral("new.zrd"));
    Ref<IStorage> root;
    ASSERT_EQ(createCompoundFile(path, kCreate, out(root)), S_OK);
    ASSERT_TRUE(QFileInfo::exists(path));
    Ref<IStorage> other;
    // The first root is still open and nothing was committed, so what this second open reads was
    // written by the create call itself.
    EXPECT_EQ(openCompoundFile(path, STGM_READ | STGM_SHARE_DENY_NONE, out(other)), S_OK);
    Ref<IEnumStatStg> e;
    ASSERT_EQ(other->EnumElements(out(e)), S_OK);
    StatStg st;
    // S_FALSE for a single element means the list is at its end. The count pointer may be null
    // when one element is asked for.
    EXPECT_EQ(e->Next(1, &st, nullptr), S_FALSE);
}

TEST(CompoundFileCreate, Results_AreTheWindowsOnes)
{
    TempDir dir;
    const QString existing = dir.file(QStringLiteral("old.zrd"));
    ASSERT_TRUE(writeFileBytes(existing, "not even a compound file"));
    Ref<IStorage> root;
    // Without STGM_CREATE an existing file is refused, whatever it holds, and its bytes stay as
    // they were.
    EXPECT_EQ(createCompoundFile(existing, kReadWrite, out(root)), STG_E_FILEALREADYEXISTS);
    EXPECT_EQ(fileBytes(existing), QByteArray("not even a compound file"));
    EXPECT_EQ(createCompoundFile(dir.file(QStringLiteral("no/folder.zrd")), kCreate, out(root)),
        STG_E_PATHNOTFOUND);
    // Creating needs write access, so read access together with STGM_CREATE is a flag error and
    // not an access error.
    EXPECT_EQ(createCompoundFile(dir.file(QStringLiteral("ro.zrd")), kRead | STGM_CREATE, out(root)),
        STG_E_INVALIDFLAG);
    EXPECT_EQ(createCompoundFile(dir.path(), kCreate, out(root)), STG_E_ACCESSDENIED);
    // Still null after the four failed calls above.
    EXPECT_EQ(root, nullptr);
    // With STGM_CREATE whatever was there is replaced.
    ASSERT_EQ(createCompoundFile(existing, kCreate, out(root)), S_OK);
    ASSERT_EQ(putStream(root.get(), QStringLiteral("S"), "v"), S_OK);
    // Released so that the stream is written out before the file is opened again.
    root.reset();
    ASSERT_EQ(openCompoundFile(existing, kRead, out(root)), S_OK);
    EXPECT_EQ(getStream(root.get(), QStringLiteral("S")), QByteArray("v"));
}

// --- element names ----------------------------------------------------------

struct NameRow
{
    const char *name;
    QString element;
    HResult expected;
};

void PrintTo(const NameRow &row, std::ostream *os)
{
    *os << row.name;
}

// The limit is 31 UTF-16 units, so fifteen pairs and one letter (31) pass and sixteen pairs (32)
// do not. Slash, backslash, colon and exclamation mark are refused, while control characters are
// allowed. Half of a surrogate pair alone is no valid text and is refused as well.
const NameRow kNameRows[] = {
    { "ThirtyOneUnits", QString(31, u'n'), S_OK },
    { "ThirtyTwoUnits", QString(32, u'n'), STG_E_INVALIDNAME },
    { "Empty", QString(), STG_E_INVALIDNAME },
    { "Slash", QStringLiteral("a/b"), STG_E_INVALIDNAME },
    { "Backslash", QStringLiteral("a\\b"), STG_E_INVALIDNAME },
    { "Colon", QStringLiteral("a:b"), STG_E_INVALIDNAME },
    { "Exclamation", QStringLiteral("a!b"), STG_E_INVALIDNAME },
    { "ControlCharacter", QStringLiteral("\x05SummaryInformation"), S_OK },
    { "SoftHyphenAndDot", QChar(0xAD) + QStringLiteral("Access_Times.Storage"), S_OK },
    // A character outside the basic plane counts two units.
    { "FifteenPairsAndOne", QString::fromUcs4(U"𝄞").repeated(15) + QLatin1Char('x'), S_OK },
    { "SixteenPairs", QString::fromUcs4(U"𝄞").repeated(16), STG_E_INVALIDNAME },
    { "LoneSurrogate", QString(QChar(0xD834)) + QStringLiteral("x"), STG_E_INVALIDNAME },
};

// Joins the fresh file of Compound with a row as parameter, so each name is tried on an empty
// file.
class ElementName : public Compound, public ::testing::WithParamInterface<NameRow>
{
};

TEST_P(ElementName, EveryNamingOperation_ChecksTheName)
{
    const NameRow &row = GetParam();
    Ref<IStream> s;
    EXPECT_EQ(m_root->CreateStream(row.element, kCreate, out(s)), row.expected);
    // A stream that is still open cannot be opened a second time, so the OpenStream check below
    // depends on this release.
    s.reset();
    // The same name with its last unit changed: as valid or invalid as the row's.
    const auto variant = [&](char16_t last) {
        // Keeps the length and the other units: 31 times n becomes 30 times n and a Z. The stream,
        // the storage and the renamed element thus get three different names of equal validity. An
        // empty name has no last unit and is returned as it is.
        return row.element.isEmpty() ? row.element : row.element.left(row.element.size() - 1) + QChar(last);
    };
    Ref<IStorage> sub;
    const QString storageName = variant(u'Z');
    EXPECT_EQ(m_root->CreateStorage(storageName, kCreate, out(sub)), row.expected);
    sub.reset();
    // A bad name is reported as such by opening too, and not as a missing element.
    EXPECT_EQ(m_root->OpenStream(row.element, kRead, out(s)), failed(row.expected) ? row.expected : S_OK);
    s.reset();
    ASSERT_EQ(putStream(m_root.get(), QStringLiteral("plain"), "p"), S_OK);
    const QString renamedName = variant(u'2');
    EXPECT_EQ(m_root->RenameElement(QStringLiteral("plain"), renamedName), row.expected);
    // Only valid names were stored, so only these rows have something to look for after the file
    // is reopened.
    if (succeeded(row.expected)) {
        // Names survive the file.
        reopen(kRead);
        // Starts as a failure, because the stream is empty: the bytes alone would not tell an
        // empty stream from a missing one.
        HResult r = E_FAIL;
        EXPECT_EQ(getStream(m_root.get(), row.element, &r), QByteArray());
        EXPECT_EQ(r, S_OK);
        EXPECT_EQ(getStream(m_root.get(), renamedName, &r), QByteArray("p"));
        EXPECT_EQ(r, S_OK);
        EXPECT_EQ(m_root->OpenStorage(storageName, kRead, out(sub)), S_OK);
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, ElementName, ::testing::ValuesIn(kNameRows), vrtest::RowName());

// --- finding, creating, replacing -------------------------------------------

TEST_F(Compound, Names_CompareWithoutCase)
{
    ASSERT_EQ(putStream(m_root.get(), QStringLiteral("ZR Desktop"), "d"), S_OK);
    EXPECT_EQ(getStream(m_root.get(), QStringLiteral("zr DESKTOP")), QByteArray("d"));
    Ref<IStream> s;
    // Without the create flag a name that differs only in case counts as taken.
    EXPECT_EQ(
        m_root->CreateStream(QStringLiteral("ZR DESKTOP"), kReadWrite, out(s)), STG_E_FILEALREADYEXISTS);
}

TEST_F(Compound, MissingElements_AreFileNotFound)
{
    Ref<IStorage> sub;
    ASSERT_EQ(m_root->CreateStorage(QStringLiteral("Storage"), kCreate, out(sub)), S_OK);
    sub.reset();
    ASSERT_EQ(putStream(m_root.get(), QStringLiteral("Stream"), "s"), S_OK);
    Ref<IStream> s;
    EXPECT_EQ(m_root->OpenStream(QStringLiteral("Nothing"), kRead, out(s)), STG_E_FILENOTFOUND);
    // A lookup covers both name and kind: a storage is not found when opened as a stream, nor a
    // stream when opened as a storage.
    EXPECT_EQ(m_root->OpenStream(QStringLiteral("Storage"), kRead, out(s)), STG_E_FILENOTFOUND);
    EXPECT_EQ(m_root->OpenStorage(QStringLiteral("Stream"), kRead, out(sub)), STG_E_FILENOTFOUND);
    EXPECT_EQ(m_root->OpenStorage(QStringLiteral("Nothing"), kReadWrite, out(sub)), STG_E_FILENOTFOUND);
    EXPECT_EQ(m_root->DestroyElement(QStringLiteral("Nothing")), STG_E_FILENOTFOUND);
    EXPECT_EQ(m_root->RenameElement(QStringLiteral("Nothing"), QStringLiteral("Other")), STG_E_FILENOTFOUND);
    EXPECT_EQ(m_root->SetElementTimes(QStringLiteral("Nothing"), {}, {}, QDateTime::currentDateTimeUtc()),
        STG_E_FILENOTFOUND);
    // Neither pointer was set by any of the failed calls.
    EXPECT_EQ(s, nullptr);
    EXPECT_EQ(sub, nullptr);
}

TEST_F(Compound, CreateWithCreateFlag_ReplacesStreamOrStorage)
{
    Ref<IStorage> sub;
    ASSERT_EQ(m_root->CreateStorage(QStringLiteral("Thing"), kCreate, out(sub)), S_OK);
    ASSERT_EQ(putStream(sub.get(), QStringLiteral("Inside"), "i"), S_OK);
    sub.reset();
    // The new element may be of another kind than the old one. The storage goes together with the
    // stream inside it.
    ASSERT_EQ(putStream(m_root.get(), QStringLiteral("Thing"), "now a stream"), S_OK);
    ASSERT_EQ(putStream(m_root.get(), QStringLiteral("Other"), "long first content"), S_OK);
    // Replacing drops the old bytes first. Writing over them would have left "shortfirst content".
    ASSERT_EQ(putStream(m_root.get(), QStringLiteral("Other"), "short"), S_OK);
    reopen(kRead);
    EXPECT_EQ(getStream(m_root.get(), QStringLiteral("Thing")), QByteArray("now a stream"));
    EXPECT_EQ(getStream(m_root.get(), QStringLiteral("Other")), QByteArray("short"));
}

TEST_F(Compound, WriteOnlyOpenOfAStream_KeepsItsContent)
{
    ASSERT_EQ(putStream(m_root.get(), QStringLiteral("Kept"), "0123456789"), S_OK);
    Ref<IStream> s;
    ASSERT_EQ(m_root->OpenStream(QStringLiteral("Kept"), STGM_WRITE | STGM_SHARE_EXCLUSIVE, out(s)), S_OK);
    // Opening for writing does not truncate and starts at position 0, so "ab" covers "01" and the
    // other eight bytes stay.
    ASSERT_EQ(s->Write("ab", 2, nullptr), S_OK);
    s.reset();
    EXPECT_EQ(getStream(m_root.get(), QStringLiteral("Kept")), QByteArray("ab23456789"));
}

TEST_F(Compound, DestroyElement_RemovesStorageWithItsContent)
{
    Ref<IStorage> sub;
    ASSERT_EQ(m_root->CreateStorage(QStringLiteral("Gone"), kCreate, out(sub)), S_OK);
    ASSERT_EQ(putStream(sub.get(), QStringLiteral("Inside"), "i"), S_OK);
    sub.reset();
    // The name is given in lower case on purpose: destroying finds elements without regard to
    // case, as opening does.
    ASSERT_EQ(m_root->DestroyElement(QStringLiteral("gone")), S_OK);
    reopen(kRead);
    EXPECT_EQ(m_root->OpenStorage(QStringLiteral("Gone"), kRead, out(sub)), STG_E_FILENOTFOUND);
}

TEST_F(Compound, RenameElement_MovesDataAndRefusesATakenName)
{
    ASSERT_EQ(putStream(m_root.get(), QStringLiteral("Old"), "data"), S_OK);
    ASSERT_EQ(putStream(m_root.get(), QStringLiteral("Taken"), "t"), S_OK);
    // "TAKEN" and "Taken" are the same name without case, so the rename is refused. Changing only
    // the case of an element's own name, further down, is no clash with itself.
    EXPECT_EQ(m_root->RenameElement(QStringLiteral("Old"), QStringLiteral("TAKEN")), STG_E_ACCESSDENIED);
    ASSERT_EQ(m_root->RenameElement(QStringLiteral("Old"), QStringLiteral("New")), S_OK);
    // Only the case changes.
    ASSERT_EQ(m_root->RenameElement(QStringLiteral("new"), QStringLiteral("NEW")), S_OK);
    reopen(kRead);
    HResult r = S_OK;
    getStream(m_root.get(), QStringLiteral("Old"), &r);
    EXPECT_EQ(r, STG_E_FILENOTFOUND);
    EXPECT_EQ(getStream(m_root.get(), QStringLiteral("New")), QByteArray("data"));
    Ref<IEnumStatStg> e;
    ASSERT_EQ(m_root->EnumElements(out(e)), S_OK);
    StatStg st;
    ASSERT_EQ(e->Next(1, &st, nullptr), S_OK);
    // Lookups ignore case, so finding "New" proves nothing about the spelling. The listing shows
    // the spelling that was stored.
    EXPECT_EQ(st.name, QStringLiteral("NEW"));
}

// --- access and sharing of elements ----------------------------------------

TEST_F(Compound, ReadOnlyFile_RefusesEveryChange)
{
    // The elements have to be made while the file is still writable; the reopen for reading
    // follows.
    ASSERT_EQ(putStream(m_root.get(), QStringLiteral("S"), "s"), S_OK);
    Ref<IStorage> sub;
    ASSERT_EQ(m_root->CreateStorage(QStringLiteral("Sub"), kCreate, out(sub)), S_OK);
    sub.reset();
    reopen(kRead);
    // Taken after the reopen and compared once everything is released, so a refused change that
    // still touched the file would show.
    const QByteArray before = fileBytes(m_path);
    Ref<IStream> s;
    EXPECT_EQ(m_root->CreateStream(QStringLiteral("New"), kCreate, out(s)), STG_E_ACCESSDENIED);
    EXPECT_EQ(m_root->CreateStorage(QStringLiteral("New"), kCreate, out(sub)), STG_E_ACCESSDENIED);
    EXPECT_EQ(m_root->OpenStream(QStringLiteral("S"), kReadWrite, out(s)), STG_E_ACCESSDENIED);
    EXPECT_EQ(m_root->OpenStream(QStringLiteral("S"), STGM_WRITE | STGM_SHARE_EXCLUSIVE, out(s)),
        STG_E_ACCESSDENIED);
    EXPECT_EQ(m_root->OpenStorage(QStringLiteral("Sub"), kReadWrite, out(sub)), STG_E_ACCESSDENIED);
    EXPECT_EQ(m_root->DestroyElement(QStringLiteral("S")), STG_E_ACCESSDENIED);
    EXPECT_EQ(m_root->RenameElement(QStringLiteral("S"), QStringLiteral("T")), STG_E_ACCESSDENIED);
    EXPECT_EQ(m_root->SetClass(Guid::createNew()), STG_E_ACCESSDENIED);
    EXPECT_EQ(m_root->SetElementTimes(QStringLiteral("Sub"), {}, {}, QDateTime::currentDateTimeUtc()),
        STG_E_ACCESSDENIED);
    ASSERT_EQ(m_root->OpenStream(QStringLiteral("S"), kRead, out(s)), S_OK);
    // A refused write must still report a count, and it is 0, not the 7 left in the variable.
    u32 written = 7;
    EXPECT_EQ(s->Write("x", 1, &written), STG_E_ACCESSDENIED);
    EXPECT_EQ(written, 0u);
    EXPECT_EQ(s->SetSize(0), STG_E_ACCESSDENIED);
    // With nothing to write, a commit succeeds even on a file opened for reading.
    EXPECT_EQ(m_root->Commit(STGC_DEFAULT), S_OK);
    s.reset();
    m_root.reset();
    EXPECT_EQ(fileBytes(m_path), before);
}

TEST_F(Compound, WriteOnlyStream_RefusesReading)
{
    Ref<IStream> s;
    ASSERT_EQ(m_root->CreateStream(QStringLiteral("W"), kWriteOnlyCreate, out(s)), S_OK);
    ASSERT_EQ(s->Write("abc", 3, nullptr), S_OK);
    // Back to the start, so there are three bytes to read and the refusal is due to the mode, not
    // to the end of the stream.
    ASSERT_EQ(s->Seek(0, STREAM_SEEK_SET, nullptr), S_OK);
    char buf[4];
    u32 got = 9;
    EXPECT_EQ(s->Read(buf, 3, &got), STG_E_ACCESSDENIED);
    EXPECT_EQ(got, 0u);
    Ref<IStream> other;
    ASSERT_EQ(m_root->CreateStream(QStringLiteral("O"), kCreate, out(other)), S_OK);
    // CopyTo reads from its own stream, so it fails for the same reason as Read even though the
    // target is writable.
    EXPECT_EQ(s->CopyTo(other.get(), 3, nullptr, nullptr), STG_E_ACCESSDENIED);
}

TEST_F(Compound, ElementModes_NeedExclusiveSharing)
{
    ASSERT_EQ(putStream(m_root.get(), QStringLiteral("S"), "s"), S_OK);
    Ref<IStream> s;
    Ref<IStorage> sub;
    // Files may be shared in several ways, but an element must be asked for with
    // STGM_SHARE_EXCLUSIVE. Other share modes, or none as in the STGM_READWRITE case, are flag
    // errors. So are the create flag on an open, transacted mode and the access value 3.
    EXPECT_EQ(
        m_root->OpenStream(QStringLiteral("S"), STGM_READ | STGM_SHARE_DENY_NONE, out(s)), STG_E_INVALIDFLAG);
    EXPECT_EQ(m_root->OpenStream(QStringLiteral("S"), STGM_READ | STGM_SHARE_DENY_WRITE, out(s)),
        STG_E_INVALIDFLAG);
    EXPECT_EQ(
        m_root->CreateStream(QStringLiteral("T"), STGM_READWRITE | STGM_CREATE, out(s)), STG_E_INVALIDFLAG);
    EXPECT_EQ(m_root->OpenStream(QStringLiteral("S"), kRead | STGM_CREATE, out(s)), STG_E_INVALIDFLAG);
    EXPECT_EQ(
        m_root->CreateStorage(QStringLiteral("U"), kCreate | STGM_TRANSACTED, out(sub)), STG_E_INVALIDFLAG);
    EXPECT_EQ(m_root->OpenStream(QStringLiteral("S"), kRead | 3, out(s)), STG_E_INVALIDFLAG);
}

TEST_F(Compound, OpenElement_CannotBeOpenedOrRenamedAgain)
{
    Ref<IStream> s;
    ASSERT_EQ(m_root->CreateStream(QStringLiteral("S"), kCreate, out(s)), S_OK);
    Ref<IStream> again;
    // Even a read-only second open is refused while the first object lives. A rename is refused as
    // well.
    EXPECT_EQ(m_root->OpenStream(QStringLiteral("S"), kRead, out(again)), STG_E_ACCESSDENIED);
    EXPECT_EQ(m_root->RenameElement(QStringLiteral("S"), QStringLiteral("T")), STG_E_ACCESSDENIED);
    Ref<IStorage> sub;
    ASSERT_EQ(m_root->CreateStorage(QStringLiteral("Sub"), kCreate, out(sub)), S_OK);
    Ref<IStorage> subAgain;
    EXPECT_EQ(m_root->OpenStorage(QStringLiteral("Sub"), kReadWrite, out(subAgain)), STG_E_ACCESSDENIED);
    // Releasing the objects is what frees the elements; the same two opens then succeed.
    s.reset();
    sub.reset();
    EXPECT_EQ(m_root->OpenStream(QStringLiteral("S"), kRead, out(again)), S_OK);
    EXPECT_EQ(m_root->OpenStorage(QStringLiteral("Sub"), kReadWrite, out(subAgain)), S_OK);
}

TEST_F(Compound, DestroyedOrReplacedElement_RevertsItsOpenObjects)
{
    Ref<IStream> destroyed;
    ASSERT_EQ(m_root->CreateStream(QStringLiteral("D"), kCreate, out(destroyed)), S_OK);
    Ref<IStream> replaced;
    ASSERT_EQ(m_root->CreateStream(QStringLiteral("R"), kCreate, out(replaced)), S_OK);
    Ref<IStorage> sub;
    ASSERT_EQ(m_root->CreateStorage(QStringLiteral("Sub"), kCreate, out(sub)), S_OK);
    Ref<IStream> inner;
    // Never destroyed by itself: it loses its element because the storage around it goes.
    ASSERT_EQ(sub->CreateStream(QStringLiteral("Inner"), kCreate, out(inner)), S_OK);

    ASSERT_EQ(m_root->DestroyElement(QStringLiteral("D")), S_OK);
    Ref<IStream> fresh;
    // Creating over a stream that is open is allowed with the create flag. The old object is cut
    // off, and fresh refers to the new element.
    ASSERT_EQ(m_root->CreateStream(QStringLiteral("R"), kCreate, out(fresh)), S_OK);
    ASSERT_EQ(m_root->DestroyElement(QStringLiteral("Sub")), S_OK);

    char c = 0;
    StatStg st;
    // The objects stay valid to call and to release, but every operation answers STG_E_REVERTED,
    // whether the element was destroyed, replaced or lay inside a destroyed storage.
    for (IStream *gone : { destroyed.get(), replaced.get(), inner.get() }) {
        EXPECT_EQ(gone->Write("x", 1, nullptr), STG_E_REVERTED);
        EXPECT_EQ(gone->Read(&c, 1, nullptr), STG_E_REVERTED);
        EXPECT_EQ(gone->Stat(&st, STATFLAG_DEFAULT), STG_E_REVERTED);
        EXPECT_EQ(gone->Seek(0, STREAM_SEEK_SET, nullptr), STG_E_REVERTED);
    }
    EXPECT_EQ(sub->CreateStream(QStringLiteral("More"), kCreate, out(fresh)), STG_E_REVERTED);
    // It held the new "R" stream before, so the failed call left null behind and not the old
    // pointer.
    EXPECT_EQ(fresh, nullptr);
}

TEST_F(Compound, ReleasedRoot_RevertsWhatIsStillOpen)
{
    Ref<IStorage> sub;
    ASSERT_EQ(m_root->CreateStorage(QStringLiteral("Sub"), kCreate, out(sub)), S_OK);
    Ref<IStream> s;
    ASSERT_EQ(sub->CreateStream(QStringLiteral("S"), kCreate, out(s)), S_OK);
    ASSERT_EQ(s->Write("kept", 4, nullptr), S_OK);
    // Releasing the root writes the file and cuts off the objects still open below it. What was
    // written before, "kept", is saved without a commit; "late" is refused.
    m_root.reset();
    EXPECT_EQ(s->Write("late", 4, nullptr), STG_E_REVERTED);
    EXPECT_EQ(sub->Commit(STGC_DEFAULT), STG_E_REVERTED);
    s.reset();
    sub.reset();
    reopen(kRead);
    ASSERT_EQ(m_root->OpenStorage(QStringLiteral("Sub"), kRead, out(sub)), S_OK);
    EXPECT_EQ(getStream(sub.get(), QStringLiteral("S")), QByteArray("kept"));
}

// --- streams ------------------------------------------------------------------

TEST_F(Compound, StreamPosition_FollowsSeekReadAndWrite)
{
    Ref<IStream> s;
    ASSERT_EQ(m_root->CreateStream(QStringLiteral("S"), kCreate, out(s)), S_OK);
    ASSERT_EQ(s->Write("0123456789", 10, nullptr), S_OK);
    struct Row
    {
        i64 move;
        u32 origin;
        HResult result;
        u64 position;
    };
    // The rows run in order, and each starts where the one before ended, in a stream of 10 bytes.
    // From 9, moving by -10 would give -1, so it is refused and the position stays at 9. Seeking
    // beyond the end, to 100, is allowed. From 10, adding INT64_MAX would overflow and is refused
    // too.
    const Row rows[] = {
        { 3, STREAM_SEEK_SET, S_OK, 3 },
        { 2, STREAM_SEEK_CUR, S_OK, 5 },
        { -1, STREAM_SEEK_END, S_OK, 9 },
        { -10, STREAM_SEEK_CUR, STG_E_INVALIDFUNCTION, 9 },
        { -11, STREAM_SEEK_END, STG_E_INVALIDFUNCTION, 9 },
        { 0, 3, STG_E_INVALIDFUNCTION, 9 },
        { 100, STREAM_SEEK_SET, S_OK, 100 },
        { 0, STREAM_SEEK_END, S_OK, 10 },
        { INT64_MAX, STREAM_SEEK_CUR, STG_E_INVALIDFUNCTION, 10 },
    };
    for (const Row &r : rows) {
        u64 pos = 12345;
        EXPECT_EQ(s->Seek(r.move, r.origin, &pos), r.result) << r.move << "/" << r.origin;
        u64 now = 0;
        // A move of 0 from the current position changes nothing and reports where the stream
        // stands, also after a refused seek.
        ASSERT_EQ(s->Seek(0, STREAM_SEEK_CUR, &now), S_OK);
        EXPECT_EQ(now, r.position) << r.move << "/" << r.origin;
    }
    char buf[8] = {};
    u32 got = 99;
    // Reading at the end is no error: the call succeeds and the count of 0 is the only sign.
    EXPECT_EQ(s->Read(buf, 8, &got), S_OK); // at the end
    EXPECT_EQ(got, 0u);
    ASSERT_EQ(s->Seek(7, STREAM_SEEK_SET, nullptr), S_OK);
    // Eight bytes are asked for and three remain from position 7, so the count is 3 and the result
    // is still S_OK.
    EXPECT_EQ(s->Read(buf, 8, &got), S_OK);
    EXPECT_EQ(QByteArray(buf, int(got)), QByteArray("789"));
}

TEST_F(Compound, WritePastTheEnd_FillsTheGapWithZeros)
{
    Ref<IStream> s;
    ASSERT_EQ(m_root->CreateStream(QStringLiteral("S"), kCreate, out(s)), S_OK);
    ASSERT_EQ(s->Write("ab", 2, nullptr), S_OK);
    // The stream ends at 2, so the write at 6 fills bytes 2 to 5 with zeros and makes it 7 bytes
    // long. SetSize(9) later adds two more zeros.
    ASSERT_EQ(s->Seek(6, STREAM_SEEK_SET, nullptr), S_OK);
    ASSERT_EQ(s->Write("z", 1, nullptr), S_OK);
    // A write of nothing far away changes nothing.
    ASSERT_EQ(s->Seek(1000, STREAM_SEEK_SET, nullptr), S_OK);
    ASSERT_EQ(s->Write("", 0, nullptr), S_OK);
    ASSERT_EQ(s->SetSize(9), S_OK);
    s.reset();
    // The length is given because the text holds zero bytes, at which it would otherwise be cut.
    EXPECT_EQ(getStream(m_root.get(), QStringLiteral("S")), QByteArray("ab\0\0\0\0z\0\0", 9));
    ASSERT_EQ(m_root->OpenStream(QStringLiteral("S"), kReadWrite, out(s)), S_OK);
    ASSERT_EQ(s->SetSize(3), S_OK);
    StatStg st;
    ASSERT_EQ(s->Stat(&st, STATFLAG_DEFAULT), S_OK);
    EXPECT_EQ(st.size, 3u);
    EXPECT_EQ(st.name, QStringLiteral("S"));
    EXPECT_EQ(st.type, STGTY_STREAM);
    // Stat returns the mode flags the stream was opened with, not those it was created with.
    EXPECT_EQ(st.mode, kReadWrite);
    // A size of 4 GB is beyond what a stream can take and is reported as a full medium.
    EXPECT_EQ(s->SetSize(u64(1) << 32), STG_E_MEDIUMFULL);
}

TEST_F(Compound, StreamCopyTo_CopiesFromThePosition)
{
    ASSERT_EQ(putStream(m_root.get(), QStringLiteral("From"), patternBytes(200000, 4)), S_OK);
    Ref<IStream> from;
    ASSERT_EQ(m_root->OpenStream(QStringLiteral("From"), kRead, out(from)), S_OK);
    Ref<IStream> to;
    ASSERT_EQ(m_root->CreateStream(QStringLiteral("To"), kCreate, out(to)), S_OK);
    ASSERT_EQ(from->Seek(100, STREAM_SEEK_SET, nullptr), S_OK);
    u64 read = 0;
    u64 written = 0;
    // Asks for far more than there is. The copy starts at 100 and stops at the end of the source,
    // so 200000 - 100 = 199900 bytes are read and written, and the short copy still gives S_OK.
    ASSERT_EQ(from->CopyTo(to.get(), 1000000, &read, &written), S_OK);
    EXPECT_EQ(read, 199900u);
    EXPECT_EQ(written, 199900u);
    // Released so that getStream can open the same stream.
    to.reset();
    EXPECT_EQ(getStream(m_root.get(), QStringLiteral("To")), patternBytes(200000, 4).mid(100));
}

TEST_F(Compound, UnofferedOperations_SayNotImplemented)
{
    Ref<IStream> s;
    ASSERT_EQ(m_root->CreateStream(QStringLiteral("S"), kCreate, out(s)), S_OK);
    // A value that is not null and is never followed, so the check below shows that the failing
    // call clears it.
    IStream *clone = reinterpret_cast<IStream *>(0x1);
    EXPECT_EQ(s->Clone(&clone), STG_E_UNIMPLEMENTEDFUNCTION);
    EXPECT_EQ(clone, nullptr);
    EXPECT_EQ(s->LockRegion(0, 1, 0), STG_E_INVALIDFUNCTION);
    EXPECT_EQ(s->UnlockRegion(0, 1, 0), STG_E_INVALIDFUNCTION);
    EXPECT_EQ(m_root->CopyTo({}, {}, m_root.get()), STG_E_UNIMPLEMENTEDFUNCTION);
    EXPECT_EQ(m_root->MoveElementTo(QStringLiteral("S"), m_root.get(), QStringLiteral("T"), 0),
        STG_E_UNIMPLEMENTEDFUNCTION);
    EXPECT_EQ(m_root->SetStateBits(1, 1), STG_E_UNIMPLEMENTEDFUNCTION);
}

TEST_F(Compound, QueryInterface_AnswersTheInterfacesOfEachObject)
{
    // The id of IUnknown, which every COM object has to answer.
    const Guid iidUnknown { 0, 0, 0, 0xC0, 0, 0, 0, 0, 0, 0, 0x46 };
    void *p = nullptr;
    ASSERT_EQ(m_root->QueryInterface(IID_IStorage, &p), S_OK);
    EXPECT_EQ(p, m_root.get());
    // Release returns the count that is left. Getting 1 shows that the query added exactly one
    // reference, which this call gives back.
    EXPECT_EQ(m_root->Release(), 1u);
    ASSERT_EQ(m_root->QueryInterface(iidUnknown, &p), S_OK);
    EXPECT_EQ(m_root->Release(), 1u);
    EXPECT_EQ(m_root->QueryInterface(IID_IStream, &p), E_NOINTERFACE);
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(m_root->QueryInterface(IID_IStorage, nullptr), E_POINTER);
    Ref<IStream> s;
    ASSERT_EQ(m_root->CreateStream(QStringLiteral("S"), kCreate, out(s)), S_OK);
    // A stream answers to its own interface, to the sequential one it extends and to IUnknown,
    // each time with the same pointer.
    for (const Guid &iid : { IID_IStream, IID_ISequentialStream, iidUnknown }) {
        ASSERT_EQ(s->QueryInterface(iid, &p), S_OK);
        EXPECT_EQ(p, s.get());
        EXPECT_EQ(s->Release(), 1u);
    }
    EXPECT_EQ(s->QueryInterface(IID_IStorage, &p), E_NOINTERFACE);
    EXPECT_EQ(m_root->AddRef(), 2u);
    EXPECT_EQ(m_root->Release(), 1u);
}

// --- enumeration, times, classes -----------------------------------------------

TEST_F(Compound, EnumElements_ListsKindsSizesAndTimesInTheFileOrder)
{
    const QDateTime t = QDateTime::fromMSecsSinceEpoch(1500000000123LL, Qt::UTC);
    const Guid cls = Guid::createNew();
    ASSERT_EQ(putStream(m_root.get(), QStringLiteral("bb"), "12345"), S_OK);
    ASSERT_EQ(putStream(m_root.get(), QStringLiteral("B"), ""), S_OK);
    ASSERT_EQ(putStream(m_root.get(), QStringLiteral("aaa"), patternBytes(5000)), S_OK);
    Ref<IStorage> sub;
    ASSERT_EQ(m_root->CreateStorage(QStringLiteral("AB"), kCreate, out(sub)), S_OK);
    ASSERT_EQ(sub->SetClass(cls), S_OK);
    sub.reset();
    // Found as "AB" although asked for in lower case. The empty created and accessed times are
    // left alone, so created is still invalid further down.
    ASSERT_EQ(m_root->SetElementTimes(QStringLiteral("ab"), {}, {}, t), S_OK);
    // An invalid time changes nothing.
    ASSERT_EQ(m_root->SetElementTimes(QStringLiteral("AB"), t.addDays(1), t.addDays(2), QDateTime()), S_OK);
    reopen(kRead);

    Ref<IEnumStatStg> e;
    ASSERT_EQ(m_root->EnumElements(out(e)), S_OK);
    StatStg items[5];
    u32 got = 0;
    // Five are asked for and four exist: S_FALSE says that fewer came, and got says how many are
    // filled in.
    EXPECT_EQ(e->Next(5, items, &got), S_FALSE);
    ASSERT_EQ(got, 4u);
    // Shorter names first, then by upper case: "B", then "AB" before "bb", then "aaa".
    EXPECT_EQ(items[0].name, QStringLiteral("B"));
    EXPECT_EQ(items[1].name, QStringLiteral("AB"));
    EXPECT_EQ(items[2].name, QStringLiteral("bb"));
    EXPECT_EQ(items[3].name, QStringLiteral("aaa"));
    EXPECT_EQ(items[1].type, STGTY_STORAGE);
    EXPECT_EQ(items[1].modified, t);
    EXPECT_EQ(items[1].clsid, cls);
    EXPECT_FALSE(items[1].created.isValid());
    EXPECT_EQ(items[2].type, STGTY_STREAM);
    EXPECT_EQ(items[2].size, 5u);
    EXPECT_EQ(items[3].size, 5000u);
    // Times belong to storages here; a stream's modified time stays invalid.
    EXPECT_FALSE(items[3].modified.isValid());
}

TEST_F(Compound, EnumElements_HandsOutBatchesAndKeepsItsSnapshot)
{
    for (int i = 0; i < 150; ++i)
        ASSERT_EQ(putStream(m_root.get(), QStringLiteral("s%1").arg(i, 3, 10, QLatin1Char('0')), "x"), S_OK);
    Ref<IEnumStatStg> e;
    ASSERT_EQ(m_root->EnumElements(out(e)), S_OK);
    // Removed after the enumerator was made. It is still handed out below, so the enumerator works
    // on a copy of the list taken at its creation.
    ASSERT_EQ(m_root->DestroyElement(QStringLiteral("s000")), S_OK);
    std::vector<StatStg> batch(110);
    u32 got = 0;
    EXPECT_EQ(e->Next(110, batch.data(), &got), S_OK);
    EXPECT_EQ(got, 110u);
    EXPECT_EQ(batch[0].name, QStringLiteral("s000"));
    Ref<IEnumStatStg> copy;
    // The copy takes over the position, 110, and moves on independently of the original from
    // there.
    ASSERT_EQ(e->Clone(out(copy)), S_OK);
    EXPECT_EQ(e->Next(110, batch.data(), &got), S_FALSE);
    // 150 - 110 = 40 are left, so index 39 of this batch is the last name, "s149".
    EXPECT_EQ(got, 40u);
    EXPECT_EQ(batch[39].name, QStringLiteral("s149"));
    // From 110 this leads to 149, the last element. Once that is read nothing is left, so skipping
    // one more gives S_FALSE.
    EXPECT_EQ(copy->Skip(39), S_OK);
    ASSERT_EQ(copy->Next(1, batch.data(), &got), S_OK);
    EXPECT_EQ(batch[0].name, QStringLiteral("s149"));
    EXPECT_EQ(copy->Skip(1), S_FALSE);
    ASSERT_EQ(e->Reset(), S_OK);
    ASSERT_EQ(e->Next(1, batch.data(), &got), S_OK);
    // Reset goes back to the start of the same snapshot and does not read the storage again, so
    // the destroyed element is still first.
    EXPECT_EQ(batch[0].name, QStringLiteral("s000"));
}

TEST_F(Compound, RootStat_GivesPathModeAndClass)
{
    const Guid cls = Guid::createNew();
    ASSERT_EQ(m_root->SetClass(cls), S_OK);
    const QDateTime t = QDateTime::fromMSecsSinceEpoch(1600000000000LL, Qt::UTC);
    // An empty name means the storage itself, here the root.
    ASSERT_EQ(m_root->SetElementTimes(QString(), {}, {}, t), S_OK);
    reopen(kReadWrite);
    StatStg st;
    ASSERT_EQ(m_root->Stat(&st, STATFLAG_DEFAULT), S_OK);
    // The root is reported by its file's path with links resolved, not by an element name.
    EXPECT_EQ(st.name, QFileInfo(m_path).canonicalFilePath());
    EXPECT_EQ(st.type, STGTY_STORAGE);
    EXPECT_EQ(st.mode, kReadWrite);
    EXPECT_EQ(st.clsid, cls);
    EXPECT_EQ(st.modified, t);
    // The same structure is used again, so the empty name shows that STATFLAG_NONAME clears the
    // field and does not skip it.
    ASSERT_EQ(m_root->Stat(&st, STATFLAG_NONAME), S_OK);
    EXPECT_TRUE(st.name.isEmpty());
    EXPECT_EQ(m_root->Stat(nullptr, STATFLAG_DEFAULT), STG_E_INVALIDPOINTER);
}

} // namespace
