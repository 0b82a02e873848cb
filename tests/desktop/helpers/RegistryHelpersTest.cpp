/*
 * Tests saving a registry key tree to a byte archive, restoring it under another parent, and
 * reading or writing single values. The fixture swaps the program's registry for one kept in a
 * temporary directory, so each test starts empty and leaves the real one alone. Its save and load
 * helpers wrap the archive round trip, and the bytes passed between them can be compared, edited
 * or cut short. Registry calls report success as 0.
 */
#include "tests/support/GTestQt.h"
#include "tests/support/TestFiles.h"

#include "desktop/helpers/RegistryHelpers.h"
#include "platform/registry/Registry.h"
#include "platform/serial/Archive.h"
#include "platform/serial/MemFile.h"

using namespace pf;

namespace {

class RegistryHelpers : public testing::Test
{
protected:
    void SetUp() override
    {
        // replaceProgram hands back the registry that was active, and it must be kept for TearDown
        // to restore.
        old = Registry::replaceProgram(std::make_unique<Registry>(tmp.file(QStringLiteral("reg"))));
    }
    // The test registry returned here is dropped at once, before the tmp member that holds its
    // files is destroyed.
    void TearDown() override { Registry::replaceProgram(std::move(old)); }
    // Opens the key, creating it when it is missing. A test for absence must therefore use
    // keyExists, since asking through this helper would make the key.
    RegistryKey key(const QString &path)
    {
        RegistryKey k;
        EXPECT_EQ(Registry::program().createKey(RegistryRoot::CurrentUser, path, &k), 0u);
        return k;
    }
    // Returns the record written for the key at path. A non-empty drive is the path prefix to be
    // replaced by a placeholder; messages, if given, collects the reported errors.
    QByteArray save(const QString &path, const QString &drive, std::vector<QString> *messages = nullptr)
    {
        MemFile f;
        Archive ar(&f, Archive::store);
        QString err;
        EXPECT_EQ(SaveRegistryKey(RegistryRoot::CurrentUser, path, ar, drive, &err,
                      [&](const QString &m) {
                          if (messages)
                              messages->push_back(m);
                      }),
            0);
        // The archive is closed before the bytes are taken out of the file, so that the record is
        // complete.
        ar.Close();
        return f.Detach();
    }
    // Restores the record as the key name below parent and returns the result code. The parent is
    // created here, so only the named key shows what LoadRegistryKey itself did.
    int load(const QByteArray &bytes, const QString &parent, const QString &name, const QString &drive,
        std::vector<QString> *messages = nullptr)
    {
        MemFile f;
        f.Attach(bytes);
        Archive ar(&f, Archive::load);
        return LoadRegistryKey(ar, key(parent), name, drive, [&](const QString &m) {
            if (messages)
                messages->push_back(m);
        });
    }
    vrtest::TempDir tmp;
    std::unique_ptr<Registry> old;
};

// Copies the number as it lies in memory: on a little-endian machine 1 gives 01 00 00 00.
QByteArray u32le(quint32 v)
{
    return QByteArray(reinterpret_cast<const char *>(&v), 4);
}

TEST_F(RegistryHelpers, TreeRecord_GoldenBytesAndReadBack)
{
    RegistryKey k = key(QStringLiteral("Software\\T"));
    k.setString(QStringLiteral("s"), QStringLiteral("text"));
    k.setString(QStringLiteral("e"), QStringLiteral("%HOME%/x"), REG_EXPAND_SZ);
    k.setDword(QStringLiteral("d"), 0x12345678);
    // The pattern wraps around at 256, so zero bytes turn up inside the data as well, and code
    // that stops at a zero would lose the rest.
    QByteArray blob(2000, '\0');
    for (int i = 0; i < blob.size(); ++i)
        blob[i] = char(i * 7);
    k.setBinary(QStringLiteral("b"), blob);
    key(QStringLiteral("Software\\T\\Sub"));

    const QByteArray bytes = save(QStringLiteral("Software\\T"), QString());
    // A record opens with 1 for a key that exists. Each value follows as type, name with a length
    // byte, data size and data, in the order the values were set.
    QByteArray expected = u32le(1);
    // The size counts the closing zero, so text takes 5 bytes. The explicit length keeps that zero
    // in the QByteArray.
    expected += u32le(1) + "\x01s" + u32le(5) + QByteArray("text\0", 5);
    // The literal is split because a hex escape takes in every hex digit after it: written
    // together, \x01e would be one character. The s above is no hex digit and needs no split.
    expected += u32le(2)
        + "\x01"
          "e"
        + u32le(9) + QByteArray("%HOME%/x\0", 9);
    expected += u32le(4)
        + "\x01"
          "d"
        + u32le(4) + u32le(0x12345678);
    expected += u32le(3)
        + "\x01"
          "b"
        + u32le(2000) + blob;
    // A zero in place of a type ends the values; the subkeys come next.
    expected += u32le(0);
    // Each subkey is its name followed by a full record of its own: present, no values, and an
    // empty name that ends its list of subkeys.
    expected += "\x03Sub" + u32le(1) + u32le(0) + QByteArray("\0", 1);
    // The same empty name closes the subkeys of the outer key.
    expected += QByteArray("\0", 1);
    EXPECT_EQ(bytes, expected);

    ASSERT_EQ(load(bytes, QStringLiteral("Software\\Copy"), QStringLiteral("T"), QString()), 0);
    RegistryKey copy = key(QStringLiteral("Software\\Copy\\T"));
    RegistryValue v;
    std::vector<RegistryValue> a, b;
    // enumValue returns something other than 0 past the last value, which ends the loop. Comparing
    // the two lists also checks that the order survived.
    for (u32 i = 0; k.enumValue(i, &v) == 0; ++i)
        a.push_back(v);
    for (u32 i = 0; copy.enumValue(i, &v) == 0; ++i)
        b.push_back(v);
    EXPECT_EQ(a, b);
    EXPECT_EQ(copy.subKeyNames(), QStringList { QStringLiteral("Sub") });
}

TEST_F(RegistryHelpers, MissingKey_IsOneZeroWordAndCreatesNothing)
{
    const QByteArray bytes = save(QStringLiteral("Software\\Nothing"), QString());
    EXPECT_EQ(bytes, u32le(0));
    // Restoring the record of an absent key is a success, not an error.
    EXPECT_EQ(load(bytes, QStringLiteral("Software"), QStringLiteral("Nothing"), QString()), 0);
    EXPECT_FALSE(
        Registry::program().keyExists(RegistryRoot::CurrentUser, QStringLiteral("Software\\Nothing")));
}

TEST_F(RegistryHelpers, Drive_ReplacedOnlyWhereItBeginsAPath)
{
    RegistryKey k = key(QStringLiteral("Software\\D"));
    k.setString(QStringLiteral("tool"), QStringLiteral("/media/u/STICK/Tools/app"));
    // The drive counts at the start, after a semicolon and after a quote, but STICK2 only shares
    // its first letters and must stay.
    k.setString(
        QStringLiteral("list"), QStringLiteral("/media/u/STICK;\"/media/u/STICK/a\" /media/u/STICK2/b"));
    // REG_EXPAND_SZ text is saved as it stands, without the placeholder, so it keeps the old drive
    // even when restored for another one.
    k.setString(QStringLiteral("expand"), QStringLiteral("/media/u/STICK/x"), REG_EXPAND_SZ);
    const QByteArray bytes = save(QStringLiteral("Software\\D"), QStringLiteral("/media/u/STICK"));
    EXPECT_TRUE(bytes.contains(QByteArray("$DRIVE$/Tools/app")));
    EXPECT_TRUE(bytes.contains(QByteArray("$DRIVE$;\"$DRIVE$/a\" /media/u/STICK2/b")));
    EXPECT_TRUE(bytes.contains(QByteArray("/media/u/STICK/x")));
    ASSERT_EQ(
        load(bytes, QStringLiteral("Software\\Out"), QStringLiteral("D"), QStringLiteral("/media/v/OTHER")),
        0);
    RegistryKey out = key(QStringLiteral("Software\\Out\\D"));
    QString t;
    out.readString(QStringLiteral("tool"), &t);
    EXPECT_EQ(t, QStringLiteral("/media/v/OTHER/Tools/app"));
    out.readString(QStringLiteral("list"), &t);
    EXPECT_EQ(t, QStringLiteral("/media/v/OTHER;\"/media/v/OTHER/a\" /media/u/STICK2/b"));
    out.readString(QStringLiteral("expand"), &t);
    EXPECT_EQ(t, QStringLiteral("/media/u/STICK/x"));
}

TEST_F(RegistryHelpers, DamagedRecord_FailsWithTheRestoreMessage)
{
    RegistryKey k = key(QStringLiteral("Software\\Z"));
    k.setString(QStringLiteral("s"), QStringLiteral("text"));
    QByteArray bytes = save(QStringLiteral("Software\\Z"), QString());
    // The value's size made huge: read against the bytes left, no allocation.
    bytes.replace(10, 4, u32le(0xFFFFFFF0));
    std::vector<QString> messages;
    EXPECT_EQ(load(bytes, QStringLiteral("Software\\Bad"), QStringLiteral("Z"), QString(), &messages), 30);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("Not possible to restore registry due to error:\n\"")));
    // Three bytes cannot fill even the first word, and the result is the same code as for the
    // damaged size.
    EXPECT_EQ(load(bytes.left(3), QStringLiteral("Software\\Bad"), QStringLiteral("Y"), QString()), 30);
}

TEST_F(RegistryHelpers, SingleValues_ExactNamesAndTypes)
{
    RegistryKey k = key(QStringLiteral("Software\\V"));
    k.setString(QStringLiteral("Name"), QStringLiteral("x"));
    k.setDword(QStringLiteral("Num"), 7);
    // Starts at a number the test does not expect, so the 0 below shows that a failed search
    // resets the type.
    u32 type = 99;
    // Value names are matched with case: name does not find Name.
    EXPECT_FALSE(RegFindValue(
        RegistryRoot::CurrentUser, QStringLiteral("Software\\V"), QStringLiteral("name"), &type, nullptr));
    EXPECT_EQ(type, 0u);
    EXPECT_TRUE(RegFindValue(
        RegistryRoot::CurrentUser, QStringLiteral("Software\\V"), QStringLiteral("Name"), &type, nullptr));
    // A value of another type is treated like a missing one: Name holds text, so the default 5
    // comes back.
    EXPECT_EQ(
        RegReadDword(RegistryRoot::CurrentUser, QStringLiteral("Software\\V"), QStringLiteral("Name"), 5),
        5u);
    EXPECT_EQ(
        RegReadDword(RegistryRoot::CurrentUser, QStringLiteral("Software\\V"), QStringLiteral("Num"), 5), 7u);
    QString s;
    EXPECT_FALSE(
        RegReadString(RegistryRoot::CurrentUser, QStringLiteral("Software\\V"), QStringLiteral("Num"), &s));
    EXPECT_EQ(RegGetString(RegistryRoot::CurrentUser, QStringLiteral("Software\\V"), QStringLiteral("Name"),
                  QString()),
        QStringLiteral("x"));
    // The key Software\W does not exist yet in this test, so the write has to create it.
    EXPECT_TRUE(RegWriteString(RegistryRoot::CurrentUser, QStringLiteral("Software\\W"), QStringLiteral("a"),
        QStringLiteral("b"), REG_SZ));
    EXPECT_TRUE(
        RegWriteDword(RegistryRoot::CurrentUser, QStringLiteral("Software\\W"), QStringLiteral("n"), 3));
    EXPECT_EQ(
        RegReadDword(RegistryRoot::CurrentUser, QStringLiteral("Software\\W"), QStringLiteral("n"), 0), 3u);
    EXPECT_FALSE(GetShellDesktopPath().isEmpty());
}

} // namespace
