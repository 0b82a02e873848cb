#include "links/wizards/core/ServiceAccount.h"

#include "links/cipher/PasswordCipher.h"

#include "platform/crypto/Crypto.h"
#include "platform/crypto/DataProtection.h"
#include "platform/registry/Registry.h"
#include "platform/registry/RegistryKey.h"

#include <QBuffer>

namespace {

const QString kAccountValue = QStringLiteral("Account");
// A reader takes at most this much of an old value.
constexpr qsizetype kLegacyValueLimit = 256;
// The pass phrase earlier versions used for the value; only read now.
constexpr char kLegacyPassPhrase[] = VR_ACCOUNT_PASS_PHRASE;
static_assert(sizeof kLegacyPassPhrase == 17, "the pass phrase is 16 characters");

QByteArray plainAccount(const ServiceAccount &account)
{
    return account.userId.toUtf8() + '\n' + account.password.toUtf8() + '\0';
}

std::optional<ServiceAccount> splitAccount(const QByteArray &plain)
{
    const qsizetype zero = plain.indexOf('\0');
    const QByteArray text = zero < 0 ? plain : plain.first(zero);
    const qsizetype lf = text.indexOf('\n');
    if (lf < 0)
        return std::nullopt;
    return ServiceAccount { QString::fromUtf8(text.first(lf)), QString::fromUtf8(text.mid(lf + 1)) };
}

} // namespace

NewsServiceSettings &newsService()
{
    static NewsServiceSettings settings { QStringLiteral(VR_NEWS_SERVICE_HOST),
        QStringLiteral(VR_NEWS_CATEGORIES), QStringLiteral(VR_NEWS_SERVICE_KEY) };
    return settings;
}

QString ImportSettingsKey(bool portable)
{
    return portable ? QStringLiteral("Software\\Corvana\\Velunor Link Roamix\\Import Settings")
                    : QStringLiteral("Software\\Corvana\\Velunor Link\\Import Settings");
}

std::optional<ServiceAccount> LoadServiceAccount(bool portable, bool *stale)
{
    if (stale)
        *stale = false;
    pf::RegistryKey key;
    if (pf::Registry::program().openKey(
            pf::RegistryRoot::CurrentUser, ImportSettingsKey(portable), pf::RegistryAccess::Read, &key)
        != 0)
        return std::nullopt;
    QByteArray value;
    if (key.readBinary(kAccountValue, &value) != 0 || value.size() <= 1)
        return std::nullopt;
    if (pf::crypto::isProtectedBlob(value)) {
        const std::optional<QByteArray> plain = pf::crypto::unprotectData(value);
        return plain ? splitAccount(*plain) : std::nullopt;
    }
    QByteArray old = value.left(kLegacyValueLimit);
    QByteArray plain;
    QBuffer in(&old);
    QBuffer out(&plain);
    in.open(QIODevice::ReadOnly);
    out.open(QIODevice::WriteOnly);
    CPasswordCipher cipher;
    cipher.EnsureKeyContainer();
    if (cipher.Decipher(in, out, kLegacyPassPhrase) != 0)
        return std::nullopt;
    std::optional<ServiceAccount> account = splitAccount(plain);
    if (account && stale)
        *stale = true;
    return account;
}

pf::u32 StoreServiceAccount(const ServiceAccount &account, bool portable)
{
    const std::optional<QByteArray> blob = pf::crypto::protectData(plainAccount(account));
    if (!blob)
        return 5; // ERROR_ACCESS_DENIED: no key to protect it with; nothing is stored in the clear
    pf::RegistryKey key;
    if (const pf::u32 rc
        = pf::Registry::program().createKey(pf::RegistryRoot::CurrentUser, ImportSettingsKey(portable), &key))
        return rc;
    return key.setBinary(kAccountValue, *blob);
}

pf::u32 ForgetServiceAccount(bool portable)
{
    pf::RegistryKey key;
    if (const pf::u32 rc
        = pf::Registry::program().createKey(pf::RegistryRoot::CurrentUser, ImportSettingsKey(portable), &key))
        return rc;
    return key.setBinary(kAccountValue, QByteArray(1, '\0'));
}

QByteArrayView LegacyAccountPassPhrase()
{
    return QByteArrayView(kLegacyPassPhrase, sizeof kLegacyPassPhrase - 1);
}

std::optional<QString> ReadImportSetting(const QString &name, bool portable)
{
    pf::RegistryKey key;
    QString text;
    if (pf::Registry::program().openKey(
            pf::RegistryRoot::CurrentUser, ImportSettingsKey(portable), pf::RegistryAccess::Read, &key)
            != 0
        || key.readString(name, &text) != 0)
        return std::nullopt;
    return text;
}

void WriteImportSetting(const QString &name, const QString &text, bool portable)
{
    pf::RegistryKey key;
    if (pf::Registry::program().createKey(pf::RegistryRoot::CurrentUser, ImportSettingsKey(portable), &key)
        == 0)
        key.setString(name, text);
}

std::optional<QString> AccountInformationLanguage(const QString &information)
{
    const QStringList lines = information.split(u'\n');
    if (lines.size() < 4)
        return std::nullopt;
    return lines.mid(3).join(u'\n');
}

QString HashPassword(const QString &password)
{
    return QString::fromLatin1(pf::crypto::md5(password.toUtf8()).toHex());
}
