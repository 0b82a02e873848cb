// The feed options block and its stored record, the login store's bytes
// through load and save, and the dial-up command without connections.

#include "desktop/web/LoginStore.h"
#include "desktop/web/ZRO_LoginManager.h"
#include "desktop/web/ZRO_RSSManager.h"
#include "desktop/web/ZR_RasManager.h"
#include "interfaces/LoginInterfaces.h"

#include "links/feeds/LinkSettings.h"
#include "platform/registry/Profile.h"
#include "platform/serial/Archive.h"
#include "platform/serial/MemFile.h"
#include "platform/storage/MemoryStream.h"
#include "platform/ui/menu/Menu.h"
#include "strings/VrDesktop.h"
#include "tests/support/LeBytes.h"
#include "tests/support/SerializeBytes.h"
#include "tests/support/TestDesktopServices.h"

#include <QtEndian>

#include <cstring>
#include <vector>

#include <gtest/gtest.h>

using namespace rss;

namespace {

using vrtest::loadFromBytes;
using vrtest::storedBytes;

} // namespace

// Checks the feed manager's settings block and stored record byte for byte, its exchange with the
// links library, the login manager's stream and menus, and the dial-up manager's answers.
// storedBytes and loadFromBytes run an object's serialisation to and from a byte array, so a round
// trip needs a second object or an emptied one. linkSettings() is shared by the whole process, so
// the tests that change it reset it when they end. The login tests work on one store, which their
// fixture empties before and after each test.
TEST(RssSettingsBlock, DefaultsSitAtTheirWordOffsets)
{
    const QByteArray b = CZRO_RSSManager::defaultSettings().bytes();
    ASSERT_EQ(b.size(), 320);
    // Eight words take offsets 0 to 31, the folder text takes 32 to 291 and seven words take 292
    // to 319: 32 + 260 + 28 = 320. The entry at 32 reads the first four bytes of the text, which
    // are 0 while the folder is empty.
    const std::pair<int, pf::u32> words[] = { { 0, 1 }, { 4, 4 }, { 8, 1 }, { 12, 3 }, { 16, 0 },
        { 20, 0x808080 }, { 24, 0xFF0000 }, { 28, 0x0000FF }, { 32, 0 }, { 292, 1 }, { 296, 1 }, { 300, 1 },
        { 304, 1 }, { 308, 25 }, { 312, 180 }, { 316, 0 } };
    for (const auto &[offset, value] : words) {
        SCOPED_TRACE(offset);
        EXPECT_EQ(qFromLittleEndian<pf::u32>(b.constData() + offset), value);
    }
}

TEST(RssSettingsBlock, TheFolderTextIsCutAndTerminated)
{
    RssSettings s;
    s.setFolder(QString(300, u'a'));
    // Of the 300 characters 259 fit, because the last of the field's 260 bytes is kept for the
    // terminator.
    EXPECT_EQ(s.folder().size(), 259);
    EXPECT_EQ(s.bytes()[32 + 259], '\0');
    // This setting still reads 0, so the long text did not run over into it.
    EXPECT_EQ(s.word(EngineSetting73), 0u);
    s.setFolder(QStringLiteral("%APPDATA%\\Feeds"));
    // The placeholder is stored as given and not expanded. The shorter text also leaves nothing of
    // the 259 letters behind.
    EXPECT_EQ(s.folder(), QStringLiteral("%APPDATA%\\Feeds"));
}

TEST(RssRecord, StoresTheGoldenBytesOfVersionThree)
{
    CZRO_RSSManager m { vrtest::unpromptedServices() };
    RssSettings s = m.settings();
    s.setWord(UnreadDisplay, 2);
    s.setWord(AutoHideSeconds, 40);
    s.setFolder(QStringLiteral("/feeds"));
    m.setSettings(s, false);
    vrtest::LeBytes golden;
    // The record does not follow the order of the block: after the version byte 3 come the values
    // 4 and 3, which sit at offsets 4 and 12, without the 1 that lies between them at offset 8.
    golden.u8(3).u32(4).u32(3).u32(0).u32(0x808080).u32(0xFF0000).u32(0x0000FF).u32(1).u32(1);
    // 40 and 2 are the two words set above, and 180 is the default from offset 312. The text comes
    // before these words, so a change of its length moves everything behind it.
    golden.str("/feeds").i32(0).u32(1).u32(1).u32(1).u32(1).u32(40).u32(180).u32(2);
    EXPECT_EQ(storedBytes(m), golden.bytes());
    // Storing the manager also clears its changed mark.
    EXPECT_FALSE(m.IsModified(false));
    CZRO_RSSManager back { vrtest::unpromptedServices() };
    loadFromBytes(back, golden.bytes());
    EXPECT_EQ(back.settings(), m.settings());
    EXPECT_FALSE(back.useDefaultFolder());
}

TEST(RssRecord, OlderVersionsKeepWhatTheyDoNotHold)
{
    CZRO_RSSManager v1 { vrtest::unpromptedServices() };
    // A version 1 record ends after eight words. It has no folder text and no hide time, so both
    // stay at their defaults, 25 for the time.
    loadFromBytes(
        v1, vrtest::LeBytes().u8(1).u32(7).u32(5).u32(1).u32(2).u32(3).u32(4).u32(9).u32(9).bytes());
    EXPECT_EQ(v1.settings().word(Interval), 7u);
    EXPECT_EQ(v1.settings().word(AutoHideSeconds), 25u);
    EXPECT_TRUE(v1.useDefaultFolder());
    CZRO_RSSManager v2 { vrtest::unpromptedServices() };
    vrtest::LeBytes b;
    // Version 2 adds the text, a number and six words, the fifth being the hide time of 100. The
    // seventh word of version 3 is absent, so UnreadDisplay stays 0.
    b.u8(2).u32(7).u32(5).u32(1).u32(2).u32(3).u32(4).u32(9).u32(9).str("x").i32(0);
    b.u32(0).u32(0).u32(0).u32(0).u32(100).u32(60);
    loadFromBytes(v2, b.bytes());
    EXPECT_EQ(v2.settings().word(AutoHideSeconds), 100u);
    EXPECT_EQ(v2.settings().word(UnreadDisplay), 0u);
    EXPECT_EQ(v2.settings().folder(), QStringLiteral("x"));
}

namespace {

// The manager's block goes to and comes from the library's settings.
RssLinkHooks libraryHooks()
{
    RssLinkHooks hooks;
    hooks.read = [](pf::u32 *block) {
        // Both sides use the same block of 32-bit words; the library merely takes them as signed,
        // so the pointer is cast and nothing is converted.
        linkSettings().read(reinterpret_cast<pf::i32 *>(block));
        return true;
    };
    hooks.write
        = [](const pf::u32 *block) { linkSettings().write(reinterpret_cast<const pf::i32 *>(block)); };
    return hooks;
}

} // namespace

TEST(RssLinks, TheLinksLibraryReadsTheBlockWrittenHereAndBack)
{
    CZRO_RSSManager m { vrtest::unpromptedServices() };
    m.setLinkHooks(libraryHooks());
    RssSettings s = m.settings();
    s.setWord(Interval, 11);
    s.setWord(ColourNew, 0x00AA00);
    m.setSettings(s, true);
    m.PushLinkSettings();
    // The value was set by the manager's word index and is read back by the library's own, which
    // proves that both mean the same place in the block.
    EXPECT_EQ(linkSettings().get(LinkSettings::DefaultInterval), 11);
    EXPECT_EQ(linkSettings().get(LinkSettings::ColourNew), 0x00AA00);
    // Starts from a clean mark, so that the first pull, which brings equal values, can be seen to
    // leave it alone and the second, with 99, to set it.
    m.ClearModified(false);
    m.PullLinkSettings();
    EXPECT_FALSE(m.IsModified(false));
    linkSettings().set(LinkSettings::NotifyHideSeconds, 99);
    m.PullLinkSettings();
    EXPECT_TRUE(m.IsModified(false));
    EXPECT_EQ(m.settings().word(AutoHideSeconds), 99u);
    linkSettings().reset();
}

// "Don't show this dialog again" under the library's question before old
// headlines go makes the desktop changed, so that its save keeps the answer.
TEST(RssLinks, TheLibrarysDontAskAgainMakesTheDesktopChanged)
{
    CZRO_RSSManager m { vrtest::unpromptedServices() };
    m.setLinkHooks(libraryHooks());
    m.PushLinkSettings();
    m.ClearModified(false);
    EXPECT_FALSE(m.IsModified(false));
    linkSettings().set(LinkSettings::AskBeforeRemoval, 0);
    // The change is reported although no PullLinkSettings has run since the library's value was
    // set.
    EXPECT_TRUE(m.IsModified(false));
    // Called before storing; the record written below then has to hold the library's 0.
    m.RefreshSettings();
    CZRO_RSSManager back { vrtest::unpromptedServices() };
    loadFromBytes(back, storedBytes(m));
    EXPECT_EQ(back.settings().word(EngineSetting74), 0u);
    linkSettings().reset();
}

// The Login Manager over the login store the program folder holds
// (libSigmanor.so, created by its CLSID as the program does).
class LoginManagerStore : public ::testing::Test
{
protected:
    void SetUp() override
    {
        manager = new CZRO_LoginManager(services);
        ASSERT_TRUE(manager->Attach(&parent)) << "the store is created by CLSID";
        store = manager->loginStore();
        ASSERT_NE(store, nullptr);
        // The store may still hold logins from elsewhere, and the tests count from 0.
        clear();
    }
    void TearDown() override
    {
        // gtest runs TearDown even when an ASSERT in SetUp failed, and then store can still be
        // null.
        if (store)
            clear();
    }
    void clear()
    {
        // The list is fetched once, before the first removal, so the loop does not walk the store
        // while it shrinks.
        for (const LoginStoreRecord &r : fetchLogins(store))
            store->RemoveLogin(r.id);
    }
    void addLogins(int n)
    {
        for (int i = 0; i < n; ++i) {
            LoginStoreRecord r;
            const QByteArray name = "Login " + QByteArray::number(i);
            std::memcpy(r.name, name.constData(), std::size_t(name.size()));
            std::strcpy(r.site, "http://127.0.0.1/");
            // A header of 20 bytes whose first word holds its own size, 20, followed by the text
            // "body".
            QByteArray data(20, '\0');
            qToLittleEndian<pf::u32>(20, data.data());
            auto stream = pf::createMemoryStream(data + "body");
            // An ASSERT in a helper leaves only the helper, which is why the callers wrap
            // addLogins in ASSERT_NO_FATAL_FAILURE. The record's id is read after this call, for
            // the use count.
            ASSERT_EQ(store->AddLogin(&r, stream.get()), pf::S_OK);
            if (i == 1)
                store->AddLoginUse(r.id);
        }
    }

    // Declared before parent and so destroyed after it.
    TestDesktopServices services;
    CZRO_BaseObject parent;
    CZRO_LoginManager *manager = nullptr; // the parent's child
    ILoginStore *store = nullptr;
};

TEST_F(LoginManagerStore, TheStoresStateGoesThroughTheDesktopStream)
{
    ASSERT_NO_FATAL_FAILURE(addLogins(2));
    EXPECT_TRUE(manager->IsModified(false));
    const QByteArray bytes = storedBytes(*manager);
    ASSERT_GT(bytes.size(), 4);
    // The first word is the length of what follows and leaves out its own four bytes.
    EXPECT_EQ(qFromLittleEndian<pf::u32>(bytes.constData()), pf::u32(bytes.size() - 4));
    EXPECT_FALSE(manager->IsModified(false));
    // Emptied, so that the two logins found after loading can only come from the bytes.
    clear();
    ASSERT_EQ(manager->loginCount(), 0);
    loadFromBytes(*manager, bytes);
    const QList<LoginRecord> back = manager->store()->GetLogins();
    ASSERT_EQ(back.size(), 2);
    EXPECT_EQ(back[0].name, QStringLiteral("Login 0"));
    EXPECT_EQ(back[1].refCount, 1) << "uses by links are the process's";
    // A length of 0 leaves the store alone.
    loadFromBytes(*manager, vrtest::LeBytes().u32(0).bytes());
    EXPECT_EQ(manager->loginCount(), 2);
}

TEST_F(LoginManagerStore, ABadStreamFailsAndTheLoginsStay)
{
    ASSERT_NO_FATAL_FAILURE(addLogins(1));
    // The first stream announces 0x7FFFFFFF bytes but holds three. The second has a correct
    // length, 4 + 16 = 20, but its content is not a store's state. Both must throw before the
    // present login is touched.
    for (const QByteArray &bytes : { vrtest::LeBytes().u32(0x7FFFFFFF).raw("abc").bytes(),
             vrtest::LeBytes().u32(20).raw(QByteArray("\x01\x02\x00\xFFsome store state", 20)).bytes() }) {
        EXPECT_THROW(loadFromBytes(*manager, bytes), pf::ArchiveException);
        EXPECT_EQ(manager->loginCount(), 1);
    }
}

TEST_F(LoginManagerStore, TheMenusListTheLoginsUpToTheirLastId)
{
    const struct
    {
        int logins;
        QStringList texts;
    } cases[] = {
        { 0, { QStringLiteral("No Logins") } },
        { 3, { QStringLiteral("Login 0"), QStringLiteral("Login 1"), QStringLiteral("Login 2") } },
        { 4,
            { QStringLiteral("Login 0"), QStringLiteral("Login 1"), QStringLiteral("Login 2"),
                QStringLiteral("To many logins !") } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.logins);
        clear();
        ASSERT_NO_FATAL_FAILURE(addLogins(c.logins));
        pf::ui::Menu menu;
        // The ids 100 to 102 leave room for three logins. With four, the first three are listed
        // and the notice follows as item 3 with id 103, one past the range; without any, the
        // notice takes id 100.
        manager->FillLoginMenu(&menu, 100, 102);
        QStringList texts;
        for (int i = 0; i < menu.count(); ++i)
            texts << menu.itemAt(i)->text;
        EXPECT_EQ(texts, c.texts);
        const int last = menu.count() - 1;
        EXPECT_EQ(menu.itemAt(last)->id, pf::u32(100 + last));
        // The notices are greyed since they stand for no login; with exactly three logins the last
        // item is a real one.
        EXPECT_EQ((menu.itemAt(last)->flags & pf::ui::mf::GRAYED) != 0, c.logins == 0 || c.logins > 3);
    }
    // Logged out and without a recorded logout: greyed in the logout menu.
    pf::ui::Menu logout;
    // The last row of the table left four logins in the store, and the ids 200 to 231 have room
    // for all of them.
    manager->FillLogoutMenu(&logout, 200, 231);
    ASSERT_EQ(logout.count(), 4);
    EXPECT_NE(logout.itemAt(0)->flags & pf::ui::mf::GRAYED, 0u);
}

TEST(DialUp, ConnectTellsThatNoConnectionsAreDefined)
{
    RecordingPrompts prompts;
    CZR_RasManager ras(prompts, pf::Profile::program(), nullptr, nullptr);
    EXPECT_EQ(ras.Connect(true), 0);
    // The exact list also shows that the user is told once and asked nothing more.
    EXPECT_EQ(prompts.textIds(), QList<int> { IDS_NO_DIALUP_CONNECTIONS });
    EXPECT_EQ(prompts.last().captionId, IDS_VELUNOR_DESKTOP_WARNING);
    QString name;
    EXPECT_FALSE(ras.GetActiveConnectionName(&name));
    EXPECT_FALSE(ras.HangUp());
    EXPECT_EQ(ras.connection(), 0u);
}
