// The stored service account: protected per user, old values read and
// rewritten, forgetting, and values that open neither way.

#include "tests/support/GTestQt.h"

#include "links/wizards/core/ServiceAccount.h"

#include "links/cipher/PasswordCipher.h"

#include "platform/crypto/DataProtection.h"
#include "platform/registry/Registry.h"
#include "platform/registry/RegistryKey.h"

#include <QBuffer>

namespace {

class ServiceAccountStore : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_previous = pf::Registry::replaceProgram(std::make_unique<pf::Registry>(m_dir.path()));
    }
    void TearDown() override { pf::Registry::replaceProgram(std::move(m_previous)); }

    QByteArray storedValue(bool portable)
    {
        pf::RegistryKey key;
        QByteArray value;
        if (pf::Registry::program().openKey(
                pf::RegistryRoot::CurrentUser, ImportSettingsKey(portable), pf::RegistryAccess::Read, &key)
            == 0)
            key.readBinary(QStringLiteral("Account"), &value);
        return value;
    }
    void putValue(const QByteArray &value)
    {
        pf::RegistryKey key;
        ASSERT_EQ(
            pf::Registry::program().createKey(pf::RegistryRoot::CurrentUser, ImportSettingsKey(false), &key),
            0u);
        ASSERT_EQ(key.setBinary(QStringLiteral("Account"), value), 0u);
    }

    vrtest::TempDir m_dir;
    std::unique_ptr<pf::Registry> m_previous;
};

QByteArray legacyValue(const QByteArray &plain)
{
    QByteArray in = plain;
    QByteArray out;
    QBuffer source(&in);
    QBuffer target(&out);
    source.open(QIODevice::ReadOnly);
    target.open(QIODevice::WriteOnly);
    EXPECT_EQ(CPasswordCipher().Encipher(source, target, LegacyAccountPassPhrase()), 0u);
    return out;
}

TEST_F(ServiceAccountStore, StoredProtectedAndReadBack)
{
    EXPECT_FALSE(LoadServiceAccount(false));
    ASSERT_EQ(StoreServiceAccount({ QStringLiteral("ann"), QStringLiteral("pw.12!") }, false), 0u);
    const QByteArray value = storedValue(false);
    EXPECT_TRUE(pf::crypto::isProtectedBlob(value));
    EXPECT_FALSE(value.contains("pw.12!")) << "never in the clear";
    bool stale = true;
    const auto account = LoadServiceAccount(false, &stale);
    ASSERT_TRUE(account);
    EXPECT_EQ(account->userId, QStringLiteral("ann"));
    EXPECT_EQ(account->password, QStringLiteral("pw.12!"));
    EXPECT_FALSE(stale);
    EXPECT_FALSE(LoadServiceAccount(true)) << "the portable edition keeps its own";

    ASSERT_EQ(ForgetServiceAccount(false), 0u);
    EXPECT_EQ(storedValue(false), QByteArray(1, '\0'));
    EXPECT_FALSE(LoadServiceAccount(false));
}

TEST_F(ServiceAccountStore, AnOldValueIsReadAndRewrittenProtected)
{
    const QByteArray old = legacyValue(QByteArray("bob\nsecret\0", 11));
    EXPECT_EQ(old.size(), 128 + 3 + 6 + 2);
    putValue(old);
    bool stale = false;
    auto account = LoadServiceAccount(false, &stale);
    ASSERT_TRUE(account);
    EXPECT_EQ(account->userId, QStringLiteral("bob"));
    EXPECT_EQ(account->password, QStringLiteral("secret"));
    EXPECT_TRUE(stale);
    ASSERT_EQ(StoreServiceAccount(*account, false), 0u);
    EXPECT_TRUE(pf::crypto::isProtectedBlob(storedValue(false)));
    account = LoadServiceAccount(false, &stale);
    ASSERT_TRUE(account);
    EXPECT_EQ(account->password, QStringLiteral("secret"));
    EXPECT_FALSE(stale);
}

TEST_F(ServiceAccountStore, ValuesThatDoNotOpenReadAsNoAccount)
{
    QByteArray damaged = legacyValue("x\ny");
    damaged[3] = char(damaged[3] ^ 0x40);
    QByteArray tampered = *pf::crypto::protectData(QByteArray("a\nb"));
    tampered[tampered.size() - 1] = char(tampered[tampered.size() - 1] ^ 1);
    for (const QByteArray &value :
        { damaged, tampered, legacyValue("no line feed"), QByteArray(40, 'z'), QByteArray() }) {
        putValue(value);
        EXPECT_FALSE(LoadServiceAccount(false)) << value.toHex().constData();
    }
}

} // namespace
