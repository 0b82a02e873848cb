/*
 * Helpers that tell addresses from paths, join and cut them, read the start page and shortcut
 * files, prepare folders and file names, and merge or renumber menus. JoinPath relies on
 * HasUrlScheme to choose between URL and path rules. The two menu functions walk from the last
 * item to the first and call themselves for submenus, carrying the id numbering along.
 */
#include "view/previewer/ViewFunctions.h"

#include "platform/registry/Registry.h"
#include "platform/registry/RegistryKey.h"
#include "platform/shell/ShellTypes.h"
#include "platform/shell/SpecialFolders.h"

#include "platform/core/SystemError.h"
#include "platform/ui/menu/Menu.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QUrl>

#include <sys/stat.h>

namespace vrview {

bool HasUrlScheme(const QString &text)
{
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:(//|\\\\\\\\)"));
    if (scheme.match(text).hasMatch())
        return true;
    for (const char *prefix : { "about:", "javascript:", "mailto:" }) {
        if (text.startsWith(QLatin1String(prefix), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// By URL rules the last segment of the base is replaced: a base ending in "/a/b" with the name "c"
// ends in "/a/c". By path rules "/a/b" and "/c" give "/a/b/c". An "about:" base, or one that QUrl
// finds invalid, takes the path rules.
QString JoinPath(const QString &base, const QString &name)
{
    if (HasUrlScheme(base) && !base.startsWith(QLatin1String("about:"), Qt::CaseInsensitive)) {
        const QUrl url(base);
        if (url.isValid())
            return url.resolved(QUrl(name)).toString();
    }
    QString joined = base;
    if (!joined.endsWith(QLatin1Char('/')) && !joined.endsWith(QLatin1Char('\\')))
        joined += QLatin1Char('/');
    const bool lead = name.startsWith(QLatin1Char('/')) || name.startsWith(QLatin1Char('\\'));
    return joined + (lead ? name.mid(1) : name);
}

// The one character before the script goes too, as a separator: in "ab|javascript:x" the script is
// at 3 and "ab" remains. Text with the script at 0 or 1 comes back unchanged. The search minds
// case, unlike HasUrlScheme.
QString StripScriptPart(const QString &text)
{
    const int at = int(text.indexOf(QLatin1String("javascript:")));
    return at >= 2 ? text.left(at - 1) : text;
}

QString GetScriptPart(const QString &text)
{
    const int at = int(text.indexOf(QLatin1String("javascript:")));
    return at >= 0 ? text.mid(at) : QString();
}

bool BeginsWithScript(const QString &text)
{
    return text.startsWith(QLatin1String("javascript:"));
}

QString GetStartPage()
{
    // A stored setting of our own hive; the engine has no start page.
    pf::RegistryKey key;
    QString page;
    if (pf::Registry::program().openKey(pf::RegistryRoot::CurrentUser,
            QStringLiteral("Software\\Microsoft\\Internet Explorer\\Main"), pf::RegistryAccess::Read, &key)
            == 0
        && key.readString(QStringLiteral("Start Page"), &page) == 0 && !page.isEmpty())
        return page.left(2084);
    return QStringLiteral("about:blank");
}

QString ReadUrlFromShortcutFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > 1024 * 1024)
        return QString();
    bool inSection = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine(4096)).trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            // Any other section header switches this off again, so a "URL" key elsewhere in the
            // file is passed over.
            inSection = line.compare(QLatin1String("[InternetShortcut]"), Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!inSection)
            continue;
        const int eq = int(line.indexOf(QLatin1Char('=')));
        // The first such key decides, even with an empty value. Spaces around the "=" are allowed,
        // and the limit of 2047 counts UTF-8 bytes, not characters.
        if (eq > 0 && line.left(eq).trimmed().compare(QLatin1String("URL"), Qt::CaseInsensitive) == 0)
            return QString::fromUtf8(line.mid(eq + 1).trimmed().toUtf8().left(2047));
    }
    return QString();
}

QString GetTempFolder()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
    const QString folder = base + QStringLiteral("/VrView-") + QString::number(::getuid());
    const QByteArray local = QFile::encodeName(folder);
    // An existing folder is no failure yet; the checks below decide whether it can be used. lstat
    // looks at the name itself, so a symbolic link fails the directory test even when it leads to
    // a folder.
    if (::mkdir(local.constData(), 0700) != 0 && errno != EEXIST)
        return QString();
    struct stat st
    {
    };
    // A folder someone else made, or one others may enter, is not ours.
    if (::lstat(local.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
        return QString();
    // Our own folder with wider rights is narrowed, not refused: 0755 & 077 is 055, so it is set
    // to 0700.
    if ((st.st_mode & 077) != 0 && ::chmod(local.constData(), 0700) != 0)
        return QString();
    return folder;
}

// The limit counts UTF-8 bytes, so names outside ASCII reach it with fewer characters. A folder
// that already exists counts as success.
bool CreateFolderPath(const QString &path)
{
    if (path.isEmpty() || path.toUtf8().size() >= 4096)
        return false;
    return QDir().mkpath(path);
}

QString GetSystemErrorText(pf::u32 code)
{
    QString text = pf::systemErrorText(code);
    // The line feed must go first, since in "\r\n" it hides the carriage return from the second
    // test.
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('\r')))
        text.chop(1);
    return text;
}

QString MakeFileNameText(const QString &text)
{
    QString out;
    for (QChar c : text) {
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            continue;
        if (QStringView(u"<>:\"/\\|").contains(c))
            out += QLatin1Char('-');
        else
            out += c;
    }
    return out;
}

bool IsRelativePath(const QString &path)
{
    return QFileInfo(path).isRelative();
}

// Only the part after the last dot counts, so "a.tar.gz" is looked up as ".gz". Entries must carry
// their dot, and an empty entry ends the list.
bool ExtensionInList(const QString &path, const QStringList &list)
{
    const QString suffix = QFileInfo(path).suffix();
    if (suffix.isEmpty())
        return false;
    const QString ext = QLatin1Char('.') + suffix;
    for (const QString &entry : list) {
        if (entry.isEmpty())
            break;
        if (entry.compare(ext, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

pf::u32 CopyMenuItems(pf::ui::Menu *destination, const pf::ui::Menu *source, int position, pf::u32 offset,
    pf::u32 highest, pf::u32 flags)
{
    pf::u32 result = offset;
    if (!destination || !source)
        return result;
    int at = destination->count();
    // Tells whether a separator would be unwanted at `at`: one already stands there, or nothing
    // follows. It is true when appending at the end, so separators that close the source are not
    // copied.
    bool separatorBefore = true;
    if (position >= 0 && position < destination->count()) {
        at = position;
        separatorBefore = destination->itemAt(at)->isSeparator();
    }
    if ((flags & 1) && !separatorBefore) {
        destination->insert(at, pf::ui::mf::SEPARATOR, 0, QString());
        separatorBefore = true;
    }
    // Each item goes in at the same index and pushes the earlier ones down, so walking backwards
    // keeps the source order.
    for (int i = source->count() - 1; i >= 0; --i) {
        const pf::ui::Menu::Item *item = source->itemAt(i);
        if (item->isSeparator()) {
            if (separatorBefore)
                continue;
            destination->insert(at, pf::ui::mf::SEPARATOR, 0, QString());
            separatorBefore = true;
            continue;
        }
        if (item->subMenu) {
            pf::u32 id = 0;
            if (flags & 2) {
                // With flag 2 the submenu's own id obeys the limit too, and a submenu above it is
                // left out with all its items.
                id = item->id + offset;
                if (id > highest)
                    continue;
                result = std::max(result, id + 1);
            }
            auto popup = std::make_unique<pf::ui::Menu>();
            // Only flag 2 is passed down, so a submenu gets no separators around its contents. Its
            // highest id counts towards the result.
            result = std::max(
                result, CopyMenuItems(popup.get(), item->subMenu.get(), 0, offset, highest, flags & 2));
            destination->insert(at, item->flags | pf::ui::mf::POPUP, id, item->text, std::move(popup));
            separatorBefore = false;
            continue;
        }
        // With an offset of 100, item 5 becomes 105 and the result is at least 106, which can
        // serve as the offset of a next merge.
        const pf::u32 id = item->id + offset;
        if (id > highest)
            continue;
        result = std::max(result, id + 1);
        destination->insert(at, item->flags, id, item->text);
        separatorBefore = false;
    }
    // No separator after a separator or at the top.
    if (at > 0 && at <= destination->count()) {
        const bool before = destination->itemAt(at - 1)->isSeparator();
        if (!before && (flags & 1) && !separatorBefore)
            destination->insert(at, pf::ui::mf::SEPARATOR, 0, QString());
        else if (separatorBefore && at < destination->count() && destination->itemAt(at)->isSeparator())
            destination->deleteAt(at);
    } else if (at == 0 && separatorBefore && destination->count() > 0
        && destination->itemAt(0)->isSeparator()) {
        destination->deleteAt(0);
    }
    return result;
}

namespace {

int countCommands(const pf::ui::Menu *menu)
{
    int n = 0;
    for (int i = 0; i < menu->count(); ++i) {
        const pf::ui::Menu::Item *item = menu->itemAt(i);
        if (item->subMenu)
            n += countCommands(item->subMenu.get());
        else if (!item->isSeparator() && item->id != 0)
            ++n;
    }
    return n;
}

} // namespace

// Items 40, 50 and 60 become 3, 2 and 1, and `ids` holds 60, 50, 40: the old id of command n is
// ids[n - 1]. A start with -1 sizes `ids` for the whole menu; the calls for submenus then continue
// with the same counter. Items beyond that size keep their ids.
int NumberMenuCommands(pf::ui::Menu *menu, std::vector<pf::u32> *ids, int *counter)
{
    if (!counter || !ids)
        return 0;
    if (*counter == -1) {
        ids->clear();
        if (!menu)
            return 0;
        const int n = countCommands(menu);
        if (n == 0)
            return 0;
        ids->assign(size_t(n), 0);
        *counter = 0;
    }
    if (!menu)
        return 0;
    int renumbered = 0;
    for (int i = menu->count() - 1; i >= 0; --i) {
        pf::ui::Menu::Item *item = menu->itemAt(i);
        if (item->subMenu) {
            renumbered += NumberMenuCommands(item->subMenu.get(), ids, counter);
            continue;
        }
        if (item->isSeparator() || item->id == 0 || *counter >= int(ids->size()))
            continue;
        (*ids)[size_t(*counter)] = item->id;
        ++*counter;
        item->id = pf::u32(*counter);
        ++renumbered;
    }
    return renumbered;
}

void ShowInternetOptions()
{
    // The system has no Internet options panel: the commands that open it are greyed.
}

} // namespace vrview

// Opens nothing when the system gives no Favorites path.
void vrview::OrganizeFavorites()
{
    const QString folder = pf::shell::specialFolderPath(pf::shell::csidl::FAVORITES, true);
    if (!folder.isEmpty())
        QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}
