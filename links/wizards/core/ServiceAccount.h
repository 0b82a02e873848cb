#pragma once
// The news-search service as the wizards reach it: its host, the address of
// its category list and the key that names this client (settings of the
// build; no service exists for this program, so they ship empty and every
// call fails as an unknown host), and the stored account under
// "Import Settings"\"Account" of the current user.
//
// The account is kept with the per-user protection of pf::crypto. A value
// an earlier version enciphered under the fixed pass phrase is still read,
// and the caller is told to store it again so it is rewritten protected. A
// single zero byte means that no account is stored.
//
// Errors: Win32 numbers from the registry; a value that opens neither way
// reads as no account.
// Threading: the user-interface thread.

#include "platform/core/Types.h"

#include <QByteArrayView>
#include <QString>

#include <optional>

struct NewsServiceSettings
{
    QString host;
    QString categoriesAddress;
    QString serviceKey;
};
// The process's settings, first the build's; tests point them elsewhere.
NewsServiceSettings &newsService();

struct ServiceAccount
{
    QString userId;
    QString password;
};

// "Software\Corvana\Velunor Link[ Roamix]\Import Settings".
QString ImportSettingsKey(bool portable);
// The stored account; *stale is set when it was stored the old way.
std::optional<ServiceAccount> LoadServiceAccount(bool portable, bool *stale = nullptr);
pf::u32 StoreServiceAccount(const ServiceAccount &account, bool portable);
pf::u32 ForgetServiceAccount(bool portable);
// A text value of "Import Settings" ("Language", "Account Information");
// none when it is missing or not text. Writing ignores failures.
std::optional<QString> ReadImportSetting(const QString &name, bool portable);
void WriteImportSetting(const QString &name, const QString &text, bool portable);
// The language code of an "Account Information" value: what follows its
// third line break; none with fewer.
std::optional<QString> AccountInformationLanguage(const QString &information);
// The password as the service takes it: the MD5 digest of its bytes as 32
// lower-case hexadecimal digits.
QString HashPassword(const QString &password);
// The fixed pass phrase under which earlier versions enciphered the value.
QByteArrayView LegacyAccountPassPhrase();
