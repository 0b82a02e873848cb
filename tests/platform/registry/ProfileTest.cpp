/*
 * Checks Profile, which keeps typed settings as registry values, by writing through it and reading
 * the stored values with Registry, and in places the other way round. The fixture gives each test
 * its own registry in a temporary folder with a Profile over it. A number or string read that
 * finds no fitting value returns the caller's default, so where a stored value is expected the
 * default passed is a different one. The last two tests swap the program-wide profile or registry
 * and put the earlier one back, so that later tests do not meet theirs.
 */
#include "tests/support/GTestQt.h"

#include "platform/core/HResult.h"
#include "platform/registry/Profile.h"
#include "platform/registry/Registry.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

using namespace pf;
using namespace pf::win32;

namespace {

class ProfileTest : public ::testing::Test
{
protected:
    // Goes past Profile to the stored key, so a test sees the real types and not what Profile
    // makes of them. It opens for reading and expects the section to exist. A failure is only
    // recorded, since a fatal assert cannot be used in a function that returns a value, and the
    // caller then gets a key that was never opened.
    RegistryKey openSection(const QString &section)
    {
        RegistryKey key;
        EXPECT_EQ(
            m_registry.openKey(RegistryRoot::CurrentUser,
                QStringLiteral("Software\\Corvana\\Velunor Desktop\\") + section, RegistryAccess::Read, &key),
            ERROR_SUCCESS);
        return key;
    }

    // The order of these three members matters: the registry needs the folder's path and the
    // profile needs the registry. They are built from top to bottom and destroyed in reverse.
    vrtest::TempDir m_tmp;
    Registry m_registry { m_tmp.file(QStringLiteral("registry")) };
    Profile m_profile { m_registry, QStringLiteral("Corvana"), QStringLiteral("Velunor Desktop") };
};

TEST_F(ProfileTest, FreshProfile_GivesDefaultsAndCreatesNothing)
{
    EXPECT_EQ(m_profile.GetProfileInt(QStringLiteral("Settings"), QStringLiteral("Desktop Autosave"), 1), 1);
    EXPECT_EQ(
        m_profile.GetProfileInt(QStringLiteral("Settings"), QStringLiteral("Desktop Autosave Time"), 10), 10);
    EXPECT_EQ(m_profile.GetProfileString(QStringLiteral("Settings"), QStringLiteral("Desktop Templates Path"),
                  QStringLiteral("~Empty~")),
        QStringLiteral("~Empty~"));
    // Filled beforehand to show that a failed binary read leaves the caller's buffer as it was.
    QByteArray data("untouched");
    EXPECT_FALSE(
        m_profile.GetProfileBinary(QStringLiteral("Settings"), QStringLiteral("Skin Sample Rect"), &data));
    EXPECT_EQ(data, QByteArray("untouched"));
    // A first start is told by the missing application key, so reads must not make it.
    EXPECT_FALSE(m_registry.keyExists(RegistryRoot::CurrentUser, m_profile.applicationKey()));
    EXPECT_EQ(m_profile.applicationKey(), QStringLiteral("Software\\Corvana\\Velunor Desktop"));
}

TEST_F(ProfileTest, Writes_StoreTypedValuesUnderTheApplicationKey)
{
    // The length is given because the bytes contain zeros; without it the array would end at the
    // first one.
    const QByteArray rect("\x0a\0\0\0\x14\0\0\0\x2c\x01\0\0\xc8\0\0\0", 16);
    ASSERT_TRUE(m_profile.WriteProfileInt(QStringLiteral("Settings"), QStringLiteral("Desktop Autosave"), 2));
    ASSERT_TRUE(m_profile.WriteProfileInt(QStringLiteral("Settings"), QStringLiteral("Negative"), -1));
    ASSERT_TRUE(m_profile.WriteProfileString(QStringLiteral("Recent File List"), QStringLiteral("File1"),
        QStringLiteral("/home/u/Velunor Data/Standard.zrd")));
    ASSERT_TRUE(
        m_profile.WriteProfileBinary(QStringLiteral("Settings"), QStringLiteral("Skin Sample Rect"), rect));

    u32 number = 0;
    QString text;
    QByteArray bytes;
    EXPECT_EQ(openSection(QStringLiteral("Settings")).readDword(QStringLiteral("Desktop Autosave"), &number),
        ERROR_SUCCESS);
    EXPECT_EQ(number, 2u);
    EXPECT_EQ(openSection(QStringLiteral("Settings")).readDword(QStringLiteral("Negative"), &number),
        ERROR_SUCCESS);
    // A registry DWORD is unsigned, so -1 is stored with all 32 bits set. The signed read further
    // down turns it back into -1.
    EXPECT_EQ(number, 0xFFFFFFFFu);
    EXPECT_EQ(openSection(QStringLiteral("Recent File List")).readString(QStringLiteral("File1"), &text),
        ERROR_SUCCESS);
    EXPECT_EQ(text, QStringLiteral("/home/u/Velunor Data/Standard.zrd"));
    EXPECT_EQ(openSection(QStringLiteral("Settings")).readBinary(QStringLiteral("Skin Sample Rect"), &bytes),
        ERROR_SUCCESS);
    EXPECT_EQ(bytes, rect);

    // A second Profile over the same registry has seen none of the writes, so what it returns must
    // come from the registry. Section and entry names are found in other case as well.
    Profile again(m_registry, QStringLiteral("Corvana"), QStringLiteral("Velunor Desktop"));
    EXPECT_EQ(again.GetProfileInt(QStringLiteral("settings"), QStringLiteral("desktop autosave"), 1), 2);
    EXPECT_EQ(again.GetProfileInt(QStringLiteral("Settings"), QStringLiteral("Negative"), 0), -1);
    EXPECT_EQ(again.GetProfileString(QStringLiteral("Recent File List"), QStringLiteral("File1")),
        QStringLiteral("/home/u/Velunor Data/Standard.zrd"));
    ASSERT_TRUE(
        again.GetProfileBinary(QStringLiteral("Settings"), QStringLiteral("Skin Sample Rect"), &bytes));
    EXPECT_EQ(bytes, rect);

    // The portable edition keeps its own key.
    Profile roamix(m_registry, QStringLiteral("Corvana"), QStringLiteral("Velunor Desktop Roamix"));
    // Another application name leads to another key, so the 2 stored above is not found and the
    // default 1 comes back.
    EXPECT_EQ(roamix.GetProfileInt(QStringLiteral("Settings"), QStringLiteral("Desktop Autosave"), 1), 1);
}

TEST_F(ProfileTest, ValueOfAnotherType_ReadsAsDefault)
{
    ASSERT_TRUE(m_profile.WriteProfileString(
        QStringLiteral("Settings"), QStringLiteral("Number"), QStringLiteral("5")));
    ASSERT_TRUE(m_profile.WriteProfileInt(QStringLiteral("Settings"), QStringLiteral("Text"), 5));
    QByteArray data;
    // The string "5" is not parsed as a number: a type that does not match counts as no value, and
    // the default 7 is returned.
    EXPECT_EQ(m_profile.GetProfileInt(QStringLiteral("Settings"), QStringLiteral("Number"), 7), 7);
    EXPECT_EQ(
        m_profile.GetProfileString(QStringLiteral("Settings"), QStringLiteral("Text"), QStringLiteral("d")),
        QStringLiteral("d"));
    EXPECT_FALSE(m_profile.GetProfileBinary(QStringLiteral("Settings"), QStringLiteral("Number"), &data));

    // The next two values cannot be made with the Profile calls used here, so they are written
    // straight into the section's key.
    RegistryKey key;
    ASSERT_EQ(m_registry.createKey(RegistryRoot::CurrentUser,
                  QStringLiteral("Software\\Corvana\\Velunor Desktop\\Settings"), &key),
        ERROR_SUCCESS);
    // Marked as a DWORD but 2 bytes long instead of 4. The type alone is not enough, and the read
    // below gives its default 9.
    ASSERT_EQ(key.setValue(QStringLiteral("Short"), REG_DWORD, QByteArray("\x01\x02", 2)), ERROR_SUCCESS);
    // An expandable string is accepted as a string, but the variable in it is returned as written
    // and not replaced.
    ASSERT_EQ(
        key.setString(QStringLiteral("Expand"), QStringLiteral("%APPDATA%"), REG_EXPAND_SZ), ERROR_SUCCESS);
    EXPECT_EQ(m_profile.GetProfileInt(QStringLiteral("Settings"), QStringLiteral("Short"), 9), 9);
    EXPECT_EQ(m_profile.GetProfileString(QStringLiteral("Settings"), QStringLiteral("Expand")),
        QStringLiteral("%APPDATA%"));
}

TEST_F(ProfileTest, SectionPaths_AreKeysBelowTheApplicationKey)
{
    // The backslash makes Export_Import a key below Settings, not part of one key's name. The
    // value 0 is read back with default 1, so a missing value could not pass for it.
    ASSERT_TRUE(m_profile.WriteProfileInt(
        QStringLiteral("Settings\\Export_Import"), QStringLiteral("Confirm Cancel Wizard"), 0));
    ASSERT_TRUE(
        m_profile.WriteProfileInt(QStringLiteral("Settings"), QStringLiteral("Check TB Language"), 1));
    EXPECT_EQ(m_profile.GetProfileInt(
                  QStringLiteral("Settings\\Export_Import"), QStringLiteral("Confirm Cancel Wizard"), 1),
        0);
    // Only the nested section is listed; Check TB Language is a value of Settings and not a key.
    EXPECT_EQ(openSection(QStringLiteral("Settings")).subKeyNames(),
        QStringList { QStringLiteral("Export_Import") });
    // The empty entry is the section's default value.
    ASSERT_TRUE(m_profile.WriteProfileString(QStringLiteral("Settings"), QString(), QStringLiteral("d")));
    QString text;
    EXPECT_EQ(openSection(QStringLiteral("Settings")).readString(QString(), &text), ERROR_SUCCESS);
    EXPECT_EQ(text, QStringLiteral("d"));
}

TEST_F(ProfileTest, Delete_RemovesEntriesAndWholeSections)
{
    for (int i = 1; i <= 3; ++i)
        ASSERT_TRUE(m_profile.WriteProfileString(
            QStringLiteral("Filters History"), QStringLiteral("Filter%1").arg(i), QStringLiteral("*.txt")));
    ASSERT_TRUE(m_profile.WriteProfileInt(QStringLiteral("Settings\\Export_Import"), QStringLiteral("x"), 1));
    ASSERT_TRUE(m_profile.WriteProfileInt(QStringLiteral("Settings"), QStringLiteral("y"), 1));

    // Written as Filter2 and deleted as filter2, so deleting ignores case too. Its neighbour
    // Filter3 must survive.
    EXPECT_TRUE(m_profile.deleteEntry(QStringLiteral("Filters History"), QStringLiteral("filter2")));
    EXPECT_EQ(m_profile.GetProfileString(
                  QStringLiteral("Filters History"), QStringLiteral("Filter2"), QStringLiteral("-")),
        QStringLiteral("-"));
    EXPECT_EQ(m_profile.GetProfileString(QStringLiteral("Filters History"), QStringLiteral("Filter3")),
        QStringLiteral("*.txt"));
    EXPECT_TRUE(
        m_profile.deleteEntry(QStringLiteral("Filters History"), QStringLiteral("Filter2"))); // already gone
    // Deleting what is not there is a success, for an entry as for a whole section, so callers
    // need not check first.
    EXPECT_TRUE(m_profile.deleteEntry(QStringLiteral("No Such Section"), QStringLiteral("x")));

    EXPECT_TRUE(m_profile.deleteSection(QStringLiteral("Filters History")));
    EXPECT_FALSE(m_registry.keyExists(
        RegistryRoot::CurrentUser, m_profile.applicationKey() + QLatin1String("\\Filters History")));
    // Takes the nested Export_Import section along with Settings itself.
    EXPECT_TRUE(m_profile.deleteSection(QStringLiteral("Settings")));
    EXPECT_FALSE(m_registry.keyExists(
        RegistryRoot::CurrentUser, m_profile.applicationKey() + QLatin1String("\\Settings\\Export_Import")));
    EXPECT_TRUE(m_profile.deleteSection(QStringLiteral("Settings")));
    // The application key stays even when its last section is gone. Since a missing key tells a
    // first start, removing it here would make a used program look new.
    EXPECT_TRUE(m_registry.keyExists(RegistryRoot::CurrentUser, m_profile.applicationKey()));
}

TEST_F(ProfileTest, FailedWrite_ReturnsFalse)
{
    QDir().mkpath(
        m_registry.hiveFilePath(RegistryRoot::CurrentUser)); // a hive that cannot be read is never replaced
    EXPECT_FALSE(
        m_profile.WriteProfileInt(QStringLiteral("Settings"), QStringLiteral("Desktop Autosave"), 2));
    EXPECT_FALSE(
        m_profile.WriteProfileString(QStringLiteral("Settings"), QStringLiteral("s"), QStringLiteral("x")));
    EXPECT_FALSE(m_profile.WriteProfileBinary(QStringLiteral("Settings"), QStringLiteral("b"), "x"));
    // Deleting a section returns true when there is nothing to delete, but not when the hive
    // cannot be read, so false here stands for the failure itself.
    EXPECT_FALSE(m_profile.deleteSection(QStringLiteral("Settings")));
    EXPECT_EQ(m_profile.GetProfileInt(QStringLiteral("Settings"), QStringLiteral("Desktop Autosave"), 1), 1);
}

TEST_F(ProfileTest, ProgramProfile_CanBeReplaced)
{
    EXPECT_EQ(Profile::program().maker(), QStringLiteral("Corvana"));
    EXPECT_EQ(Profile::program().application(), QCoreApplication::applicationName());

    auto mine
        = std::make_unique<Profile>(m_registry, QStringLiteral("Corvana"), QStringLiteral("Velunor Desktop"));
    // Kept because mine is empty after the move, and the address is needed to recognise the
    // profile later.
    Profile *raw = mine.get();
    std::unique_ptr<Profile> old = Profile::replaceProgram(std::move(mine));
    EXPECT_EQ(&Profile::program(), raw);
    ASSERT_TRUE(
        Profile::program().WriteProfileInt(QStringLiteral("Settings"), QStringLiteral("Already started"), 1));
    EXPECT_EQ(m_profile.GetProfileInt(QStringLiteral("Settings"), QStringLiteral("Already started"), 0), 1);
    // Puts the earlier profile back and gets this one returned, which is then destroyed while the
    // registry it was built on still exists.
    EXPECT_EQ(Profile::replaceProgram(std::move(old)).get(), raw);
}

// A new program registry gives a program profile that reads through it,
// never one left over the registry given back (and freed by the caller).
TEST_F(ProfileTest, ProgramProfile_FollowsANewProgramRegistry)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto previous = Registry::replaceProgram(std::make_unique<Registry>(dir.filePath(QStringLiteral("one"))));
    // Makes the program profile work on the first registry, so that there is something to be left
    // over when the registry is swapped.
    ASSERT_TRUE(Profile::program().WriteProfileInt(QStringLiteral("Settings"), QStringLiteral("Mark"), 7));
    std::unique_ptr<Registry> one
        = Registry::replaceProgram(std::make_unique<Registry>(dir.filePath(QStringLiteral("two"))));
    // Freed before the next read on purpose: a profile still tied to the first registry would now
    // use a destroyed object. The second registry is empty, so the read gives the default 0 and
    // not 7.
    one.reset();
    EXPECT_EQ(Profile::program().GetProfileInt(QStringLiteral("Settings"), QStringLiteral("Mark"), 0), 0);
    Registry::replaceProgram(std::move(previous));
}

} // namespace
