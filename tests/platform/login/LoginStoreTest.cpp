// The login store: its saved form (no password in the clear, protected
// recordings kept as the recorder wrote them, damaged streams refused), the
// lookups the desktop and the links make, and the objects of a login.

#include "tests/support/GTestQt.h"

#include "interfaces/LoginInterfaces.h"
#include "interfaces/RecorderInterfaces.h"
#include "platform/com/ComPtr.h"
#include "platform/login/LoginStore.h"
#include "platform/storage/MemoryStream.h"

#include <QtEndian>

#include <cstring>
#include <vector>

using pf::login::CLoginStore;

namespace {

// A stored recording: the recorder's 20-byte header and a body.
QByteArray recording(pf::u32 protection, const QByteArray &body)
{
    QByteArray bytes(20, '\0');
    qToLittleEndian<pf::u32>(20, bytes.data());
    qToLittleEndian<pf::u32>(pf::u32(body.size()), bytes.data() + 8);
    qToLittleEndian<pf::u32>(protection, bytes.data() + 12);
    qToLittleEndian<pf::u32>(2, bytes.data() + 16);
    return bytes + body;
}

class LoginStore : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CLoginStore::resetBook();
        store = pf::ComPtr<ILoginStore>::adopt(new CLoginStore());
        store->AddRef(); // adopt took the creation's count of 0
    }
    void TearDown() override { CLoginStore::resetBook(); }

    LoginStoreRecord add(const char *name, const char *site, const QByteArray &data)
    {
        LoginStoreRecord r;
        std::strcpy(r.name, name);
        std::strcpy(r.site, site);
        auto stream = pf::createMemoryStream(data);
        EXPECT_EQ(store->AddLogin(&r, stream.get()), pf::S_OK);
        return r;
    }
    QByteArray saved()
    {
        auto out = pf::createMemoryStream();
        EXPECT_EQ(store->Save(out.get()), pf::S_OK);
        return pf::memoryStreamBytes(out.get());
    }
    pf::HResult load(const QByteArray &bytes)
    {
        auto in = pf::createMemoryStream(bytes);
        return store->Load(in.get());
    }
    QByteArray dataOf(const LoginStoreRecord &r)
    {
        pf::IStream *raw = nullptr;
        if (pf::failed(store->GetLoginData(r.id, &raw, 0)))
            return {};
        auto stream = pf::ComPtr<pf::IStream>::adopt(raw);
        return pf::memoryStreamBytes(stream.get());
    }
    std::vector<LoginStoreRecord> all()
    {
        int count = store->GetLoginCount();
        std::vector<LoginStoreRecord> records(static_cast<std::size_t>(count));
        EXPECT_EQ(store->GetLogins(records.data(), &count), pf::S_OK);
        records.resize(static_cast<std::size_t>(count));
        return records;
    }

    pf::ComPtr<ILoginStore> store;
};

TEST_F(LoginStore, SavedLoginsComeBackAndNoRecordedValueIsInTheClear)
{
    const QByteArray plain = recording(0, "user=ann&pass=Hunter2-typed");
    const QByteArray locked = recording(2, "enciphered-by-the-recorder");
    const LoginStoreRecord bank = add("Bank", "http://127.0.0.1:8080/login", plain);
    const LoginStoreRecord mail = add("Mail", "https://mail.example/", locked);
    LogoutStoreRecord logout;
    std::memcpy(logout.login, bank.id, 16);
    auto logoutData = pf::createMemoryStream(recording(0, "logout-steps-Hunter2"));
    ASSERT_EQ(store->AddLogout(&logout, logoutData.get()), pf::S_OK);
    EXPECT_EQ(store->IsDirty(), pf::S_OK);

    const QByteArray bytes = saved();
    EXPECT_EQ(store->IsDirty(), pf::S_FALSE);
    EXPECT_TRUE(bytes.startsWith(CLoginStore::formatVersionTag()));
    EXPECT_FALSE(bytes.contains("Hunter2")) << "an unprotected recording is enciphered for the user";
    EXPECT_FALSE(bytes.contains("logout-steps"));
    EXPECT_TRUE(bytes.contains(locked)) << "a protected recording is kept as the recorder wrote it";

    CLoginStore::resetBook();
    ASSERT_EQ(store->GetLoginCount(), 0);
    ASSERT_EQ(load(bytes), pf::S_OK);
    const std::vector<LoginStoreRecord> back = all();
    ASSERT_EQ(back.size(), 2u);
    EXPECT_STREQ(back[0].name, "Bank");
    EXPECT_EQ(back[0].kind, login_kind::WithLogout);
    EXPECT_STREQ(back[1].name, "Mail");
    EXPECT_EQ(back[1].kind, login_kind::Login);
    EXPECT_EQ(std::memcmp(back[0].id, bank.id, 16), 0);
    EXPECT_EQ(dataOf(bank), plain);
    EXPECT_EQ(dataOf(mail), locked);
    EXPECT_EQ(saved().size(), bytes.size());
}

TEST_F(LoginStore, ADamagedStreamIsRefusedAndTheLoginsStay)
{
    add("Bank", "http://127.0.0.1/", recording(2, "body"));
    const QByteArray good = saved();
    QByteArray hugeName = good;
    // The first login's name length (after tag, version, count, id, kind, on).
    qToLittleEndian<pf::u32>(0x7FFFFFF0, hugeName.data() + 12 + 16 + 8);
    QByteArray badKind = good;
    qToLittleEndian<pf::u32>(7, badKind.data() + 12 + 16);
    const struct
    {
        const char *what;
        QByteArray bytes;
    } cases[] = {
        { "empty", QByteArray() },
        { "another tag", QByteArray("XXXX") + good.mid(4) },
        { "another version", good.left(4) + QByteArray("\x09\0\0\0", 4) + good.mid(8) },
        { "cut inside a login", good.left(good.size() - 3) },
        { "cut after the count", good.left(12) },
        { "a length beyond the end", hugeName },
        { "an unknown kind", badKind },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(pf::failed(load(c.bytes)));
        ASSERT_EQ(store->GetLoginCount(), 1);
        EXPECT_STREQ(all()[0].name, "Bank");
    }
}

TEST_F(LoginStore, ALoginIsFoundForAnAddressOfItsSiteOnly)
{
    const LoginStoreRecord bank = add("Bank", "http://127.0.0.1:8080/login", recording(0, "b"));
    const struct
    {
        const char *url;
        bool found;
    } cases[] = {
        { "http://127.0.0.1:8080/login", true },
        { "http://127.0.0.1:8080/other/page?x=1", true },
        { "HTTP://127.0.0.1:8080/", true },
        { "http://127.0.0.2:8080/login", false },
        { "http://127.0.0.1:8081/login", false },
        { "https://127.0.0.1:8080/login", false },
        { "file:///tmp/login", false },
        { "not an address", false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.url);
        pf::u8 id[16];
        std::memset(id, 0xAB, sizeof id);
        int value = -1;
        const pf::HResult r = store->FindLoginForUrl(c.url, id, &value);
        EXPECT_EQ(r, c.found ? pf::S_OK : pf::S_FALSE);
        EXPECT_EQ(value, 0);
        const pf::u8 zero[16] = {};
        EXPECT_EQ(std::memcmp(id, c.found ? bank.id : zero, 16), 0);
    }
}

TEST_F(LoginStore, UsesByLinksCountButAreNotSaved)
{
    const LoginStoreRecord bank = add("Bank", "http://h/", recording(0, "b"));
    const QByteArray before = saved();
    store->AddLoginUse(bank.id);
    store->AddLoginUse(bank.id);
    store->RemoveLoginUse(bank.id);
    EXPECT_EQ(all()[0].refCount, 1u);
    EXPECT_EQ(saved().size(), before.size());
    // A link that names a login the store does not hold yet counts once it
    // comes (the links load before the desktop's stream).
    pf::u8 later[16] = { 9 };
    EXPECT_EQ(store->AddLoginUse(later), pf::S_OK);
    EXPECT_EQ(store->TranslateLoginId(later), pf::E_FAIL);
    pf::u8 known[16];
    std::memcpy(known, bank.id, 16);
    EXPECT_EQ(store->TranslateLoginId(known), pf::S_OK);
}

TEST_F(LoginStore, NamesScriptsAndTheOnFlag)
{
    LoginStoreRecord bank = add("Bank", "http://h/", recording(0, "b"));
    LoginStoreRecord search;
    std::strcpy(search.name, "bank");
    EXPECT_EQ(store->FindLoginByName(&search, 0), pf::E_INVALIDARG) << "the search key is required";
    search.searchKey = kLoginSearchByName;
    EXPECT_EQ(store->FindLoginByName(&search, 0), pf::S_OK);
    std::strcpy(search.name, "Mail");
    EXPECT_EQ(store->FindLoginByName(&search, 0), pf::S_FALSE);

    std::strcpy(bank.script, "Morning");
    std::strcpy(bank.name, "Bank 2");
    ASSERT_EQ(store->UpdateLogin(&bank), pf::S_OK);
    EXPECT_STREQ(all()[0].name, "Bank 2");
    ASSERT_EQ(store->GetScriptCount(), 1);
    char name[kLoginTextSize] = {};
    int size = kLoginTextSize;
    ASSERT_EQ(store->GetScriptName(0, name, &size), pf::S_OK);
    EXPECT_STREQ(name, "Morning");
    EXPECT_EQ(store->GetScriptName(1, name, &size), pf::E_INVALIDARG);
    std::strcpy(bank.name, "");
    EXPECT_EQ(store->UpdateLogin(&bank), pf::E_INVALIDARG) << "a login keeps a name";

    EXPECT_EQ(store->ResetLoginOn(bank.id, 0, 0), pf::S_OK);
    EXPECT_EQ(store->RemoveLogin(bank.id), pf::S_OK);
    EXPECT_EQ(store->GetLoginCount(), 0);
    EXPECT_EQ(store->RemoveLogin(bank.id), pf::E_INVALIDARG);
}

TEST_F(LoginStore, OnlyALoginWithARecordedLogoutHasALogoutPlayer)
{
    const LoginStoreRecord bank = add("Bank", "http://h/", recording(0, "b"));
    void *raw = nullptr;
    ASSERT_EQ(store->GetLoginObject(IID_ILoginPlayer, bank.id, &raw), pf::S_OK);
    pf::ComPtr<ILoginPlayer>::adopt(static_cast<ILoginPlayer *>(raw));
    EXPECT_EQ(store->GetLoginObject(IID_ILogoutPlayer, bank.id, &raw), pf::E_NOINTERFACE);
    EXPECT_EQ(raw, nullptr);
    LogoutStoreRecord logout;
    std::memcpy(logout.login, bank.id, 16);
    auto data = pf::createMemoryStream(recording(0, "out"));
    ASSERT_EQ(store->AddLogout(&logout, data.get()), pf::S_OK);
    ASSERT_EQ(store->GetLoginObject(IID_ILogoutPlayer, bank.id, &raw), pf::S_OK);
    auto player = pf::ComPtr<ILogoutPlayer>::adopt(static_cast<ILogoutPlayer *>(raw));
    EXPECT_EQ(player->Run(0, 0, 0), pf::E_UNEXPECTED) << "no previewer to play in";
    ASSERT_EQ(store->RemoveLogout(bank.id), pf::S_OK);
    EXPECT_EQ(all()[0].kind, login_kind::Login);
    EXPECT_EQ(store->GetLoginObject(IID_ILogoutPlayer, bank.id, &raw), pf::E_NOINTERFACE);
    pf::u8 unknown[16] = { 1 };
    EXPECT_EQ(store->GetLoginObject(IID_ILoginPlayer, unknown, &raw), pf::E_INVALIDARG);
}

} // namespace
