/*
 * Turns what a user typed into an address that can be opened, and lists the addresses stored in
 * the settings. acceptedAddress() trims the text, lets expandFolderPlaceholder() swap a "%NAME%"
 * for its folder by way of the table below, and then tests the result. An empty string stands for
 * "no answer" throughout, so a placeholder without a folder is treated like no placeholder at all.
 */
#include "view/previewer/OpenAddress.h"

#include "platform/registry/Registry.h"
#include "platform/registry/RegistryKey.h"
#include "platform/registry/RegistryValue.h"
#include "platform/shell/ShellTypes.h"
#include "platform/shell/SpecialFolders.h"
#include "view/previewer/PreviewerModule.h"
#include "view/previewer/ViewFunctions.h"

#include <QFileInfo>

namespace open_address {

namespace {

// Not a folder number but a mark for the entry whose folder comes from GetTempFolder().
constexpr int kTemporary = -1;

struct Placeholder
{
    const char *name;
    int folder;
};

namespace csidl = pf::shell::csidl;

constexpr Placeholder kTable[] = {
    { "%APPDATA%", csidl::APPDATA },
    { "%COOKIES%", csidl::COOKIES },
    { "%DESKTOPDIR%", csidl::DESKTOPDIRECTORY },
    { "%FAVORITES%", csidl::FAVORITES },
    { "%FONTS%", csidl::FONTS },
    { "%HISTORY%", csidl::HISTORY },
    { "%INTERNET_CACHE%", csidl::INTERNET_CACHE },
    { "%MYPICTURES%", csidl::MYPICTURES },
    { "%NETHOOD%", csidl::NETHOOD },
    { "%PERSONAL%", csidl::PERSONAL },
    { "%PRINTHOOD%", csidl::PRINTHOOD },
    { "%PROGRAMS%", csidl::PROGRAMS },
    { "%RECENT%", csidl::RECENT },
    { "%SENDTO%", csidl::SENDTO },
    { "%STARTMENU%", csidl::STARTMENU },
    { "%SYSTEM%", csidl::SYSTEM },
    { "%TMP%", kTemporary },
    { "%WINDOWS%", csidl::WINDOWS },
};

// The leading placeholder of a text ("%NAME%"), empty when there is none.
QString leadingPlaceholder(const QString &text)
{
    if (!text.startsWith(QLatin1Char('%')))
        return QString();
    // The search starts after the first sign: "%TMP%/a" gives "%TMP%", while "%abc" has no second
    // sign and gives nothing.
    const int end = int(text.indexOf(QLatin1Char('%'), 1));
    return end < 0 ? QString() : text.left(end + 1);
}

} // namespace

QStringList placeholderNames()
{
    QStringList names;
    for (const Placeholder &p : kTable)
        names.append(QString::fromLatin1(p.name));
    return names;
}

QString placeholderFolder(const QString &text)
{
    // The table's names are in capitals, so raising the text makes the match ignore case.
    const QString name = leadingPlaceholder(text).toUpper();
    if (name.isEmpty())
        return QString();
    for (const Placeholder &p : kTable) {
        if (name != QLatin1String(p.name))
            continue;
        if (p.folder == kTemporary) {
            // Accepted alone or with a separator right after it: "%tmp%\a" passes, "%TMP%a" does
            // not.
            if (text.compare(QLatin1String("%TMP%"), Qt::CaseInsensitive) != 0
                && !text.startsWith(QLatin1String("%TMP%/"), Qt::CaseInsensitive)
                && !text.startsWith(QLatin1String("%TMP%\\"), Qt::CaseInsensitive))
                return QString();
            return vrview::GetTempFolder();
        }
        // Windows and system folders have no counterpart: they answer none.
        return pf::shell::specialFolderPath(p.folder);
    }
    return QString();
}

QString expandFolderPlaceholder(const QString &text)
{
    const int first = int(text.indexOf(QLatin1Char('%')));
    if (first < 0)
        return QString();
    // Text before the first sign is left out, so "file %TMP%\a.doc" becomes the temporary folder
    // followed by "/a.doc".
    const QString rest = text.mid(first);
    const QString name = leadingPlaceholder(rest);
    if (name.isEmpty())
        return QString();
    const QString folder = placeholderFolder(rest);
    if (folder.isEmpty())
        return QString();
    QString tail = rest.mid(name.size());
    tail.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return folder + tail;
}

QStringList urlHistory()
{
    const QString path = previewer_module::portableMode()
        ? QStringLiteral("Software\\Corvana\\Velunor Desktop Roamix\\URL History")
        : QStringLiteral("Software\\Corvana\\Velunor Desktop\\URL History");
    pf::RegistryKey key;
    QStringList out;
    if (pf::Registry::program().openKey(pf::RegistryRoot::CurrentUser, path, pf::RegistryAccess::Read, &key)
        != 0)
        return out;
    pf::RegistryValue value;
    // Values are read by rising index until the first call that does not return 0. Empty texts are
    // skipped, and long ones are cut to 2084 characters.
    for (pf::u32 i = 0; key.enumValue(i, &value) == 0; ++i) {
        const QString text = value.text().left(2084);
        if (!text.isEmpty())
            out.append(text);
    }
    return out;
}

QString acceptedAddress(const QString &typed)
{
    QString address = typed.trimmed();
    const QString expanded = expandFolderPlaceholder(address);
    if (!expanded.isEmpty())
        address = expanded;
    if (vrview::HasUrlScheme(address))
        return address;
    // A URL is taken without a look at its target, but a path must name something that exists and
    // is not a folder.
    const QFileInfo info(address);
    return info.exists() && !info.isDir() ? address : QString();
}

} // namespace open_address
