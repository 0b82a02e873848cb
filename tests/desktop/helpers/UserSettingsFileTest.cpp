// "UserReg.dat": the four keys round-trip with the program's mount root
// written "$DRIVE$" and put back on another root; a wrong sum, a wrong header
// and cut-off data give their messages and leave no half-loaded keys; a
// failed save says why.

#include "tests/support/GTestQt.h"

#include "desktop/helpers/UserSettingsFile.h"
#include "platform/registry/Registry.h"
#include "platform/registry/RegistryKey.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/VrDesktop.h"

#include <QFile>

namespace {

using pf::Registry;
using pf::RegistryRoot;

// The helpers append their sub argument directly, so each sub key must bring its own leading
// backslash.
const QString desktopKey = QStringLiteral("Software\\Corvana\\Velunor Desktop Roamix");

// Runs each test against a registry of its own in a temporary folder, so that saving, loading and
// deleting keys never reach the one the program had before.
class UserSettings : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The former registry is handed back here and must be kept, because TearDown puts it in
        // place again.
        old = Registry::replaceProgram(std::make_unique<Registry>(dir.file(QStringLiteral("reg"))));
    }
    void TearDown() override { Registry::replaceProgram(std::move(old)); }
    // A failed ASSERT leaves only this helper, not the test that called it; the test runs on with
    // the failure recorded.
    void put(const QString &sub, const QString &name, const QString &text)
    {
        pf::RegistryKey key;
        ASSERT_EQ(Registry::program().createKey(RegistryRoot::CurrentUser, desktopKey + sub, &key), 0u);
        ASSERT_EQ(key.setString(name, text), 0u);
    }
    // Gives a marker text instead of failing, so a mismatch in the report tells a missing key from
    // a missing value.
    QString get(const QString &sub, const QString &name)
    {
        pf::RegistryKey key;
        if (Registry::program().openKey(
                RegistryRoot::CurrentUser, desktopKey + sub, pf::RegistryAccess::Read, &key)
            != 0)
            return QStringLiteral("<no key>");
        QString text;
        return key.readString(name, &text) == 0 ? text : QStringLiteral("<no value>");
    }
    QByteArray bytes() const
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void write(const QByteArray &b) const
    {
        QFile f(file);
        // Opening for writing only empties the file first, so each damaged version fully replaces
        // the one before.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(b);
    }

    // Must stay ahead of file, whose initialiser calls dir.file(); members are set up in the order
    // they are declared.
    vrtest::TempDir dir;
    std::unique_ptr<Registry> old;
    QString file = dir.file(QStringLiteral("UserReg.dat"));
};

TEST_F(UserSettings, RoundTrip_TheDriveFollowsTheMedium)
{
    // This path lies under the mount root given to Save, so its front becomes "$DRIVE$". The next
    // value lies elsewhere and must come through unchanged.
    put(QStringLiteral("\\Recent File List"), QStringLiteral("File1"),
        QStringLiteral("/media/u/STICK/Velunor Data/Default_Desktop.zrd"));
    put(QStringLiteral("\\Settings"), QStringLiteral("Other"), QStringLiteral("/home/u/x"));
    QString error;
    ASSERT_TRUE(CUserSettingsFile::Save(file, QStringLiteral("/media/u/STICK"), 0x2B, &error))
        << qPrintable(error);
    EXPECT_TRUE(bytes().contains("$DRIVE$/Velunor Data/Default_Desktop.zrd"));
    EXPECT_FALSE(bytes().contains("/media/u/STICK"));

    // Without this the values checked below could be the ones put above, not the ones read from
    // the file.
    Registry::program().deleteTree(RegistryRoot::CurrentUser, desktopKey);
    pf::u32 flags = 0;
    ASSERT_TRUE(CUserSettingsFile::Load(file, QStringLiteral("/run/media/v/OTHER"), &flags, &error))
        << qPrintable(error);
    EXPECT_EQ(flags, 0x2Bu);
    EXPECT_EQ(get(QStringLiteral("\\Recent File List"), QStringLiteral("File1")),
        QStringLiteral("/run/media/v/OTHER/Velunor Data/Default_Desktop.zrd"));
    EXPECT_EQ(get(QStringLiteral("\\Settings"), QStringLiteral("Other")), QStringLiteral("/home/u/x"));
}

TEST_F(UserSettings, DamagedFiles_GiveTheirMessageAndNoHalfLoadedKeys)
{
    put(QStringLiteral("\\Settings"), QStringLiteral("Value"), QStringLiteral("v"));
    QString error;
    ASSERT_TRUE(CUserSettingsFile::Save(file, QStringLiteral("/m"), 1, &error));
    const QByteArray good = bytes();

    struct Case
    {
        const char *name;
        QByteArray bytes;
        int textId;
    };
    QByteArray badSum = good;
    // The last byte belongs to the sum, so the content stays intact and only the sum disagrees.
    badSum[badSum.size() - 1] = char(badSum[badSum.size() - 1] ^ 1);
    // A header of another version, with a right sum.
    QByteArray version = good;
    version[1] = 'u';
    pf::u32 sum = 0;
    // The sum adds up every byte except the last four, which hold the sum itself, low byte first:
    // 0x1234 is stored as 34 12 00 00. It has to be made right again here, or Load would report a
    // corrupted file before it looked at the header.
    for (qsizetype i = 0; i + 4 < version.size(); ++i)
        sum += pf::u8(version[i]);
    for (int i = 0; i < 4; ++i)
        version[version.size() - 4 + i] = char(pf::u8(sum >> (8 * i)));
    // Cut after the header, summed right.
    QByteArray cut = good.left(30);
    // The shortened data has no sum at its end, so here every byte counts and four new ones are
    // appended. The cast to u8 keeps bytes from 0x80 up from being added as negative numbers.
    sum = 0;
    for (char c : cut)
        sum += pf::u8(c);
    for (int i = 0; i < 4; ++i)
        cut.append(char(pf::u8(sum >> (8 * i))));
    const Case cases[] = {
        { "wrong sum", badSum, IDS_USER_SETTINGS_CORRUPTED },
        { "too short", QByteArray("ab"), IDS_USER_SETTINGS_CORRUPTED },
        { "other version", version, IDS_USER_SETTINGS_WRONG_VERSION },
        // The key reader names what stopped it.
        { "cut off", cut, IDS_REGISTRY_RESTORE_FAILED },
    };
    for (const Case &c : cases) {
        // A value that is not in the file. Load must fail and still clear the whole tree, so
        // settings from before the attempt are gone as well.
        put(QStringLiteral("\\Settings"), QStringLiteral("Left"), QStringLiteral("over"));
        write(c.bytes);
        error.clear();
        EXPECT_FALSE(CUserSettingsFile::Load(file, QStringLiteral("/m"), nullptr, &error)) << c.name;
        // Only the start is compared, since a detail may follow the message.
        EXPECT_TRUE(error.startsWith(pf::loadString(c.textId))) << c.name << ": " << qPrintable(error);
        EXPECT_FALSE(Registry::program().keyExists(RegistryRoot::CurrentUser, desktopKey)) << c.name;
    }

    // Cleared so that the text of the last damaged file cannot satisfy the check below.
    error.clear();
    EXPECT_FALSE(
        CUserSettingsFile::Save(dir.file(QStringLiteral("no/such/folder/UserReg.dat")), {}, 0, &error));
    EXPECT_FALSE(error.isEmpty());
}

} // namespace
