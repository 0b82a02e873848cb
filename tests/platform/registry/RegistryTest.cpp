// Keys, values, enumeration, deletion and the merged classes view, in one
// process. The hive files and other processes are in RegistryFileTest.cpp.

#include "tests/support/GTestQt.h"

#include "platform/core/HResult.h"
#include "platform/registry/Registry.h"

#include <QFile>

using namespace pf;
using namespace pf::win32;

namespace {

// These tests check the registry's behaviour within one process: how keys and values are matched,
// ordered, read by type and deleted, which error code each refusal gives, and how the classes key
// appears under two roots. Each test gets a temporary folder and a Registry on it, creates its
// keys through create(), and then checks results through key handles. Where the stored form
// matters, it looks at the hive text or opens a second Registry on the same folder. The folder has
// to exist before the Registry member, which takes its path from it.
class RegistryTest : public ::testing::Test
{
protected:
    QString folder() const { return m_tmp.file(QStringLiteral("registry")); }

    // A failure is only recorded, as ASSERT cannot be used in a function that returns a value. The
    // path is added to the message because tests create several keys in a row.
    RegistryKey create(RegistryRoot root, const QString &path)
    {
        RegistryKey key;
        EXPECT_EQ(m_registry.createKey(root, path, &key), ERROR_SUCCESS) << path.toStdString();
        return key;
    }
    RegistryKey create(const QString &path) { return create(RegistryRoot::CurrentUser, path); }

    // The text of the hive as it is on disk. A file that cannot be opened gives an empty string,
    // so a missing hive looks the same as an empty one.
    QString hiveText(RegistryRoot root) const
    {
        QFile f(m_registry.hiveFilePath(root));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    // Collects names by index until the first result other than success. The end of the list and
    // an error both stop it, so a deleted key gives an empty list.
    QStringList valueNames(const RegistryKey &key)
    {
        QStringList names;
        RegistryValue v;
        for (u32 i = 0; key.enumValue(i, &v) == ERROR_SUCCESS; ++i)
            names.append(v.name);
        return names;
    }

    // Must stay ahead of m_registry, whose initialiser calls folder() and through it uses this
    // member.
    vrtest::TempDir m_tmp;
    Registry m_registry { folder() };
};

TEST_F(RegistryTest, KeyNames_CompareWithoutCaseAndKeepTheirCase)
{
    create(QStringLiteral("Software\\Corvana\\Velunor Desktop"));
    // Starts as true, so that the false expected below can only have been set by createKey.
    bool created = true;
    RegistryKey again;
    ASSERT_EQ(m_registry.createKey(RegistryRoot::CurrentUser,
                  QStringLiteral("SOFTWARE\\corvana\\VELUNOR DESKTOP"), &again, &created),
        ERROR_SUCCESS);
    EXPECT_FALSE(created);

    RegistryKey opened;
    ASSERT_EQ(m_registry.openKey(RegistryRoot::CurrentUser, QStringLiteral("software\\CORVANA"),
                  RegistryAccess::Read, &opened),
        ERROR_SUCCESS);
    // The name comes back as it was first created, not in the capitals of the second call.
    EXPECT_EQ(opened.subKeyNames(), QStringList { QStringLiteral("Velunor Desktop") });
    // The bracket limits the count to headers that end with this key name, so the second createKey
    // must not have added another one.
    EXPECT_EQ(hiveText(RegistryRoot::CurrentUser).count(QStringLiteral("Velunor Desktop]")), 1);
    // The start of an existing name is not a match; names are compared as a whole.
    EXPECT_FALSE(
        m_registry.keyExists(RegistryRoot::CurrentUser, QStringLiteral("Software\\Corvana\\Velunor")));
    // Each root has keys of its own: what was created for the current user does not appear under
    // the local machine.
    EXPECT_FALSE(m_registry.keyExists(RegistryRoot::LocalMachine, QStringLiteral("Software\\Corvana")));
}

TEST_F(RegistryTest, OpenKey_MissingIsFileNotFound)
{
    RegistryKey key;
    EXPECT_EQ(m_registry.openKey(
                  RegistryRoot::CurrentUser, QStringLiteral("Software\\Nothing"), RegistryAccess::Read, &key),
        ERROR_FILE_NOT_FOUND);
    // A failed open leaves the handle closed.
    EXPECT_FALSE(key.isOpen());
    EXPECT_FALSE(QFile::exists(m_registry.hiveFilePath(RegistryRoot::CurrentUser))); // reading writes nothing
}

TEST_F(RegistryTest, ValueNames_CompareWithoutCaseAndKeepTheirPlace)
{
    RegistryKey key = create(QStringLiteral("Software\\Corvana\\Velunor Desktop\\Settings"));
    ASSERT_EQ(key.setDword(QStringLiteral("Desktop Autosave"), 1), ERROR_SUCCESS);
    ASSERT_EQ(key.setDword(QStringLiteral("Desktop Autosave Time"), 10), ERROR_SUCCESS);
    // The same name as the first value in another case. It replaces the data of that value but
    // changes neither its spelling nor its position, so no third value appears.
    ASSERT_EQ(key.setDword(QStringLiteral("DESKTOP AUTOSAVE"), 2), ERROR_SUCCESS);

    EXPECT_EQ(valueNames(key),
        (QStringList { QStringLiteral("Desktop Autosave"), QStringLiteral("Desktop Autosave Time") }));
    u32 n = 0;
    ASSERT_EQ(key.readDword(QStringLiteral("desktop autosave"), &n), ERROR_SUCCESS);
    EXPECT_EQ(n, 2u);
}

TEST_F(RegistryTest, EnumValue_FollowsCreationOrderAndEndsWith259)
{
    RegistryKey key = create(QStringLiteral("Software\\Order"));
    for (const char *name : { "c", "a", "b" })
        ASSERT_EQ(key.setString(QString::fromLatin1(name), QStringLiteral("v")), ERROR_SUCCESS);
    // Writing an existing value again leaves it where it is; it does not move to the end.
    ASSERT_EQ(key.setString(QStringLiteral("a"), QStringLiteral("changed")), ERROR_SUCCESS);
    EXPECT_EQ(
        valueNames(key), (QStringList { QStringLiteral("c"), QStringLiteral("a"), QStringLiteral("b") }));

    RegistryValue v;
    // The three values have the indexes 0 to 2, so 3 is the first index past the end. An index far
    // beyond it gives the same answer.
    EXPECT_EQ(key.enumValue(3, &v), ERROR_NO_MORE_ITEMS);
    EXPECT_EQ(key.enumValue(1000, &v), ERROR_NO_MORE_ITEMS);
    // Compared with the plain number as well, so that the constant itself is checked.
    EXPECT_EQ(key.enumValue(3, &v), 259u);

    // Deleting ignores case too: "A" removes "a". The values behind it move up, so a loop that
    // deletes while counting its index upwards would skip one.
    ASSERT_EQ(key.deleteValue(QStringLiteral("A")), ERROR_SUCCESS);
    EXPECT_EQ(valueNames(key), (QStringList { QStringLiteral("c"), QStringLiteral("b") }));
    EXPECT_EQ(key.deleteValue(QStringLiteral("a")), ERROR_FILE_NOT_FOUND);

    Registry fresh(folder()); // the order is the file's too
    RegistryKey reread;
    ASSERT_EQ(fresh.openKey(RegistryRoot::CurrentUser, QStringLiteral("Software\\Order"),
                  RegistryAccess::Read, &reread),
        ERROR_SUCCESS);
    EXPECT_EQ(valueNames(reread), (QStringList { QStringLiteral("c"), QStringLiteral("b") }));
}

TEST_F(RegistryTest, EnumKey_SortsWithoutCaseAndEndsWith259)
{
    // Subkeys are listed in sorted order, unlike values, which keep the order of their creation.
    // "beta" comes before "Delta" because case is ignored; by character codes all capitals would
    // come first.
    RegistryKey parent = create(QStringLiteral("Software\\Keys"));
    for (const char *name : { "beta", "Alpha", "gamma", "Delta" }) {
        RegistryKey child;
        ASSERT_EQ(parent.createSubKey(QString::fromLatin1(name), &child), ERROR_SUCCESS);
    }
    EXPECT_EQ(parent.subKeyNames(),
        (QStringList { QStringLiteral("Alpha"), QStringLiteral("beta"), QStringLiteral("Delta"),
            QStringLiteral("gamma") }));
    QString name;
    // Four subkeys have the indexes 0 to 3, so index 4 ends the enumeration with the same code as
    // for values.
    EXPECT_EQ(parent.enumKey(4, &name), ERROR_NO_MORE_ITEMS);
}

// A value to store, the typed read to try on it, and the result that this read must give.
struct TypedReadRow
{
    const char *label;
    RegistryValue stored;
    // Selects the read function in the switch of the test below.
    enum Reader { Dword, String, Binary, Multi } reader;
    u32 expected;
};

class TypedRead : public RegistryTest, public ::testing::WithParamInterface<TypedReadRow>
{
};

// Callers can tell a value that is not there from one they cannot use: the first gives
// ERROR_FILE_NOT_FOUND, the second ERROR_UNSUPPORTED_TYPE.
TEST_P(TypedRead, TellsMissingFromWrongType)
{
    const TypedReadRow &row = GetParam();
    RegistryKey key = create(QStringLiteral("Software\\Typed"));
    // Stored through the untyped setValue, which also accepts data that does not fit its type,
    // such as a DWORD of three bytes.
    ASSERT_EQ(key.setValue(row.stored.name, row.stored.type, row.stored.data), ERROR_SUCCESS);
    // Every row reads "v". The row for a missing value stores its data under another name, so the
    // key exists and only the value is absent.
    const QString asked = QStringLiteral("v");
    u32 number = 0;
    QString text;
    QByteArray bytes;
    QStringList strings;
    u32 r = 0;
    switch (row.reader) {
    case TypedReadRow::Dword:
        r = key.readDword(asked, &number);
        break;
    case TypedReadRow::String:
        r = key.readString(asked, &text);
        break;
    case TypedReadRow::Binary:
        r = key.readBinary(asked, &bytes);
        break;
    case TypedReadRow::Multi:
        r = key.readMultiString(asked, &strings);
        break;
    }
    EXPECT_EQ(r, row.expected);
}

// The type has to fit and so does the data: a REG_DWORD of three bytes is refused just like a
// string. Nothing is converted, so the string "7" is not read as a number and a DWORD is not
// handed out as binary. The one pairing of different types that succeeds is a plain string read
// from an expandable one.
const TypedReadRow kTypedReads[] = {
    { "DwordOfDword", RegistryValue::fromDword(QStringLiteral("v"), 7), TypedReadRow::Dword, ERROR_SUCCESS },
    { "DwordMissing", RegistryValue::fromDword(QStringLiteral("other"), 7), TypedReadRow::Dword,
        ERROR_FILE_NOT_FOUND },
    { "DwordOfString", RegistryValue::fromString(QStringLiteral("v"), u"7"), TypedReadRow::Dword,
        ERROR_UNSUPPORTED_TYPE },
    { "DwordOfThreeBytes", { QStringLiteral("v"), REG_DWORD, QByteArray("\x01\x02\x03", 3) },
        TypedReadRow::Dword, ERROR_UNSUPPORTED_TYPE },
    { "StringOfExpandString", RegistryValue::fromString(QStringLiteral("v"), u"%PERSONAL%", REG_EXPAND_SZ),
        TypedReadRow::String, ERROR_SUCCESS },
    { "StringOfBinary", RegistryValue::fromBinary(QStringLiteral("v"), "ab"), TypedReadRow::String,
        ERROR_UNSUPPORTED_TYPE },
    { "StringOfMulti", RegistryValue::fromMultiString(QStringLiteral("v"), { QStringLiteral("a") }),
        TypedReadRow::String, ERROR_UNSUPPORTED_TYPE },
    { "BinaryOfDword", RegistryValue::fromDword(QStringLiteral("v"), 1), TypedReadRow::Binary,
        ERROR_UNSUPPORTED_TYPE },
    { "MultiOfMulti", RegistryValue::fromMultiString(QStringLiteral("v"), { QStringLiteral("a") }),
        TypedReadRow::Multi, ERROR_SUCCESS },
    { "MultiOfString", RegistryValue::fromString(QStringLiteral("v"), u"a"), TypedReadRow::Multi,
        ERROR_UNSUPPORTED_TYPE },
};

// The labels form the test names, so they have to be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Registry, TypedRead, ::testing::ValuesIn(kTypedReads),
    [](const auto &info) { return std::string(info.param.label); });

TEST_F(RegistryTest, TypedReads_DecodeTheData)
{
    RegistryKey key = create(QStringLiteral("Software\\Typed"));
    // A value above the range of a signed 32-bit integer, which must come back unchanged.
    ASSERT_EQ(key.setDword(QStringLiteral("d"), 0xFFFFFFFEu), ERROR_SUCCESS);
    ASSERT_EQ(key.setString(QStringLiteral("s"), QStringLiteral("Größe")), ERROR_SUCCESS);
    ASSERT_EQ(
        key.setMultiString(QStringLiteral("m"), { QStringLiteral("Terminal Server"), QStringLiteral("x") }),
        ERROR_SUCCESS);
    // The size is given because the data begins with a zero byte, which would otherwise end it at
    // once.
    ASSERT_EQ(key.setBinary(QStringLiteral("b"), QByteArray("\0\1\2", 3)), ERROR_SUCCESS);

    u32 d = 0;
    QString s;
    QStringList m;
    QByteArray b;
    EXPECT_EQ(key.readDword(QStringLiteral("d"), &d), ERROR_SUCCESS);
    EXPECT_EQ(d, 0xFFFFFFFEu);
    EXPECT_EQ(key.readString(QStringLiteral("s"), &s), ERROR_SUCCESS);
    EXPECT_EQ(s, QStringLiteral("Größe"));
    EXPECT_EQ(key.readMultiString(QStringLiteral("m"), &m), ERROR_SUCCESS);
    EXPECT_EQ(m, (QStringList { QStringLiteral("Terminal Server"), QStringLiteral("x") }));
    EXPECT_EQ(key.readBinary(QStringLiteral("b"), &b), ERROR_SUCCESS);
    EXPECT_EQ(b, QByteArray("\0\1\2", 3));

    // Strings are stored as the ANSI calls store them: bytes and terminator.
    RegistryValue raw;
    ASSERT_EQ(key.queryValue(QStringLiteral("s"), &raw), ERROR_SUCCESS);
    EXPECT_EQ(raw.type, REG_SZ);
    // Eight bytes: "G", "r", two each for the umlaut and the sharp s, "e" and the terminator. The
    // literal is split before "e" because that letter is a hex digit and would be taken into the
    // escape in front of it.
    EXPECT_EQ(raw.data,
        QByteArray("Gr\xC3\xB6\xC3\x9F"
                   "e",
            8));
    ASSERT_EQ(key.queryValue(QStringLiteral("m"), &raw), ERROR_SUCCESS);
    // Fifteen characters and a zero, "x" and a zero, and one more zero that ends the list make 19
    // bytes.
    EXPECT_EQ(raw.data, QByteArray("Terminal Server\0x\0\0", 19));
}

TEST_F(RegistryTest, ReadAccess_RefusesEveryChange)
{
    RegistryKey writable = create(QStringLiteral("Software\\Locked"));
    ASSERT_EQ(writable.setString(QStringLiteral("keep"), QStringLiteral("me")), ERROR_SUCCESS);
    RegistryKey child;
    // Gives deleteTree an existing key to refuse, so that the answer is about access and not about
    // a missing key.
    ASSERT_EQ(writable.createSubKey(QStringLiteral("child"), &child), ERROR_SUCCESS);

    RegistryKey key;
    ASSERT_EQ(m_registry.openKey(
                  RegistryRoot::CurrentUser, QStringLiteral("Software\\Locked"), RegistryAccess::Read, &key),
        ERROR_SUCCESS);
    RegistryKey sub;
    // The access chosen when the key was opened decides, not the key itself: the writable handle
    // to the same key made its changes without trouble.
    EXPECT_EQ(key.setString(QStringLiteral("keep"), QStringLiteral("other")), ERROR_ACCESS_DENIED);
    EXPECT_EQ(key.deleteValue(QStringLiteral("keep")), ERROR_ACCESS_DENIED);
    EXPECT_EQ(key.createSubKey(QStringLiteral("new"), &sub), ERROR_ACCESS_DENIED);
    EXPECT_EQ(key.deleteTree(QStringLiteral("child")), ERROR_ACCESS_DENIED);

    QString text;
    // Reading through the same handle still works and shows that none of the refused calls changed
    // anything.
    EXPECT_EQ(key.readString(QStringLiteral("keep"), &text), ERROR_SUCCESS);
    EXPECT_EQ(text, QStringLiteral("me"));
    EXPECT_EQ(key.subKeyNames(), QStringList { QStringLiteral("child") });
}

TEST_F(RegistryTest, DeletedKey_HandleReportsKeyDeleted)
{
    RegistryKey key = create(QStringLiteral("Software\\Gone"));
    ASSERT_EQ(key.setString(QStringLiteral("v"), QStringLiteral("x")), ERROR_SUCCESS);
    // The key is deleted by its path while the handle to it stays open.
    ASSERT_EQ(
        m_registry.deleteTree(RegistryRoot::CurrentUser, QStringLiteral("Software\\Gone")), ERROR_SUCCESS);

    RegistryValue v;
    QString name;
    RegistryKey sub;
    // From here on the handle gives ERROR_KEY_DELETED for reading, listing and writing alike, and
    // not ERROR_FILE_NOT_FOUND, which would suggest that only the value is missing.
    EXPECT_EQ(key.queryValue(QStringLiteral("v"), &v), ERROR_KEY_DELETED);
    EXPECT_EQ(key.enumValue(0, &v), ERROR_KEY_DELETED);
    EXPECT_EQ(key.enumKey(0, &name), ERROR_KEY_DELETED);
    EXPECT_EQ(key.setString(QStringLiteral("v"), QStringLiteral("y")), ERROR_KEY_DELETED);
    EXPECT_EQ(key.createSubKey(QStringLiteral("s"), &sub), ERROR_KEY_DELETED);
    // Neither the refused write nor the refused subkey may have brought the key back.
    EXPECT_FALSE(m_registry.keyExists(RegistryRoot::CurrentUser, QStringLiteral("Software\\Gone")));
}

TEST_F(RegistryTest, DeleteTree_RemovesTheKeyWithEverythingBelow)
{
    // Creating the deepest key creates the missing keys above it as well, so the tree has several
    // levels to delete.
    create(QStringLiteral("Software\\Corvana\\Velunor Desktop Roamix\\Settings\\Deep"))
        .setDword(QStringLiteral("x"), 1);
    create(QStringLiteral("Software\\Corvana\\Velunor Desktop Roamix\\Recent File List"))
        .setString(QStringLiteral("File1"), QStringLiteral("/a.zrd"));
    create(QStringLiteral("Software\\Corvana\\Velunor Link"));

    // The path is given in lower case, since deletion matches names like every other call.
    EXPECT_EQ(m_registry.deleteTree(
                  RegistryRoot::CurrentUser, QStringLiteral("software\\corvana\\velunor desktop roamix")),
        ERROR_SUCCESS);
    EXPECT_FALSE(m_registry.keyExists(
        RegistryRoot::CurrentUser, QStringLiteral("Software\\Corvana\\Velunor Desktop Roamix")));
    EXPECT_FALSE(m_registry.keyExists(RegistryRoot::CurrentUser,
        QStringLiteral("Software\\Corvana\\Velunor Desktop Roamix\\Settings\\Deep")));
    // A sibling under the same parent has to survive.
    EXPECT_TRUE(
        m_registry.keyExists(RegistryRoot::CurrentUser, QStringLiteral("Software\\Corvana\\Velunor Link")));

    EXPECT_EQ(m_registry.deleteTree(
                  RegistryRoot::CurrentUser, QStringLiteral("Software\\Corvana\\Velunor Desktop Roamix")),
        ERROR_FILE_NOT_FOUND);
    // An empty path means the root itself, which cannot be deleted.
    EXPECT_EQ(m_registry.deleteTree(RegistryRoot::CurrentUser, QString()), ERROR_ACCESS_DENIED);

    // The deletion must have reached the file, not only the memory of the first Registry.
    Registry fresh(folder());
    EXPECT_FALSE(fresh.keyExists(
        RegistryRoot::CurrentUser, QStringLiteral("Software\\Corvana\\Velunor Desktop Roamix")));
    EXPECT_TRUE(
        fresh.keyExists(RegistryRoot::CurrentUser, QStringLiteral("Software\\Corvana\\Velunor Link")));
}

TEST_F(RegistryTest, DeleteKeyIfEmpty_LeavesKeysThatHoldSomething)
{
    // The keys in between come into being without values, so each of them holds nothing but its
    // one subkey.
    create(QStringLiteral("Software\\Corvana\\Velunor Archive\\Sub"));
    create(QStringLiteral("Software\\Valued")).setDword(QStringLiteral("x"), 1);
    create(QStringLiteral("Software\\Empty"));
    const auto del = [&](const char *path) {
        return m_registry.deleteKeyIfEmpty(RegistryRoot::CurrentUser, QString::fromLatin1(path));
    };
    EXPECT_EQ(del("Software\\Corvana"), ERROR_KEY_HAS_CHILDREN);
    // The error name speaks of children, but a key without subkeys that still holds a value is
    // refused with the same code.
    EXPECT_EQ(del("Software\\Valued"), ERROR_KEY_HAS_CHILDREN);
    EXPECT_EQ(del("Software\\Empty"), ERROR_SUCCESS);
    EXPECT_EQ(del("Software\\Empty"), ERROR_FILE_NOT_FOUND);
    // Going from the bottom upwards works because each deletion takes away the only thing its
    // parent held. The last key was refused above and can now be removed.
    EXPECT_EQ(del("Software\\Corvana\\Velunor Archive\\Sub"), ERROR_SUCCESS);
    EXPECT_EQ(del("Software\\Corvana\\Velunor Archive"), ERROR_SUCCESS);
    EXPECT_EQ(del("Software\\Corvana"), ERROR_SUCCESS);
    EXPECT_TRUE(m_registry.keyExists(RegistryRoot::CurrentUser, QStringLiteral("Software\\Valued")));
}

TEST_F(RegistryTest, ClassesView_UserClassesAndClassesRootAreOneKey)
{
    // Gives the user's Software key a subkey of its own, to be listed beside Classes further down.
    create(QStringLiteral("Software\\Corvana"));
    // Created by way of the current user and opened below by way of the classes root; the server
    // key after it goes the other way round.
    RegistryKey perUser = create(QStringLiteral("Software\\Classes\\.zrd"));
    ASSERT_EQ(perUser.setString(QString(), QStringLiteral("Velunor.Desktop")), ERROR_SUCCESS);
    RegistryKey server = create(RegistryRoot::ClassesRoot,
        QStringLiteral("CLSID\\{CFF9F301-0000-0000-0000-000000000000}\\InprocServer32"));
    ASSERT_EQ(server.setString(QString(), QStringLiteral("/opt/velunor/libVrView.so")), ERROR_SUCCESS);

    RegistryKey key;
    QString text;
    ASSERT_EQ(
        m_registry.openKey(RegistryRoot::ClassesRoot, QStringLiteral(".ZRD"), RegistryAccess::Read, &key),
        ERROR_SUCCESS);
    EXPECT_EQ(key.readString(QString(), &text), ERROR_SUCCESS);
    EXPECT_EQ(text, QStringLiteral("Velunor.Desktop"));
    ASSERT_EQ(m_registry.openKey(RegistryRoot::CurrentUser,
                  QStringLiteral("software\\classes\\CLSID\\{CFF9F301-0000-0000-0000-000000000000}\\"
                                 "InprocServer32"),
                  RegistryAccess::Read, &key),
        ERROR_SUCCESS);
    // The handle names the root where the key really is, even though it was opened through the
    // current user.
    EXPECT_EQ(key.root(), RegistryRoot::ClassesRoot);
    EXPECT_EQ(key.readString(QString(), &text), ERROR_SUCCESS);
    EXPECT_EQ(text, QStringLiteral("/opt/velunor/libVrView.so"));

    // Both rows live in the classes-root file only.
    EXPECT_FALSE(hiveText(RegistryRoot::CurrentUser).contains(QStringLiteral(".zrd")));
    // The user path "Software\Classes\.zrd" is stored as ".zrd" directly below the classes root,
    // and its unnamed value is written as "@".
    EXPECT_TRUE(hiveText(RegistryRoot::ClassesRoot)
                    .contains(QStringLiteral("[HKEY_CLASSES_ROOT\\.zrd]\n@=\"Velunor.Desktop\"")));

    RegistryKey software;
    // Full access is needed for the deletion through this handle below.
    ASSERT_EQ(m_registry.openKey(
                  RegistryRoot::CurrentUser, QStringLiteral("Software"), RegistryAccess::Full, &software),
        ERROR_SUCCESS);
    // Classes is listed like an ordinary subkey, although its content is kept in the other hive.
    EXPECT_EQ(software.subKeyNames(), (QStringList { QStringLiteral("Classes"), QStringLiteral("Corvana") }));

    // A relative path from Software leads into the classes too, so the key disappears from both
    // views at once.
    EXPECT_EQ(software.deleteTree(QStringLiteral("Classes\\.zrd")), ERROR_SUCCESS);
    EXPECT_FALSE(m_registry.keyExists(RegistryRoot::ClassesRoot, QStringLiteral(".zrd")));
    // Classes itself stands for the whole classes root and is refused, as a root with an empty
    // path is.
    EXPECT_EQ(m_registry.deleteTree(RegistryRoot::CurrentUser, QStringLiteral("Software\\Classes")),
        ERROR_ACCESS_DENIED);
}

TEST_F(RegistryTest, Names_WithLineBreaksAreRefused)
{
    // A hive file is read line by line, so a line break inside a name would split its line.
    // Carriage return and line feed are each refused on their own, in value names and in key
    // names.
    RegistryKey key = create(QStringLiteral("Software\\Names"));
    RegistryKey bad;
    EXPECT_EQ(key.setString(QStringLiteral("two\nlines"), QStringLiteral("x")), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(key.setString(QStringLiteral("cr\r"), QStringLiteral("x")), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(key.createSubKey(QStringLiteral("a\nb"), &bad), ERROR_INVALID_PARAMETER);
    // The break is in the second part of the path, so every part is checked and not just the
    // first.
    EXPECT_EQ(m_registry.createKey(RegistryRoot::LocalMachine, QStringLiteral("x\\y\rz"), &bad),
        ERROR_INVALID_PARAMETER);
    EXPECT_TRUE(valueNames(key).isEmpty());
    EXPECT_TRUE(key.subKeyNames().isEmpty());
    // The bad path is refused before anything is saved: not even the valid first part "x" has
    // produced a file.
    EXPECT_FALSE(QFile::exists(m_registry.hiveFilePath(RegistryRoot::LocalMachine)));
}

TEST_F(RegistryTest, ProgramRegistry_CanBeReplaced)
{
    auto mine = std::make_unique<Registry>(folder());
    // Kept for the comparisons, because mine is empty once it has been moved.
    Registry *raw = mine.get();
    // Ownership goes both ways: the program takes over the new Registry and hands back the one it
    // used before.
    std::unique_ptr<Registry> old = Registry::replaceProgram(std::move(mine));
    EXPECT_EQ(&Registry::program(), raw);
    // Puts the earlier Registry back, so that the program does not go on using the temporary
    // folder of this test. What comes out must be the very object put in above.
    std::unique_ptr<Registry> back = Registry::replaceProgram(std::move(old));
    EXPECT_EQ(back.get(), raw);
    EXPECT_EQ(Registry::program().folder(), Registry::defaultFolder());
    EXPECT_TRUE(Registry::defaultFolder().endsWith(QStringLiteral("/config/Corvana/registry")));
}

} // namespace
