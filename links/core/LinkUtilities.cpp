/*
 * Gathers the helpers for messages, folders, locations and names that the rest of the links
 * library calls. Messages are built as a prompt and handed to the current LinkModule; when there
 * is none, they are logged or dropped and a default answer is returned. Location tests build on
 * IsRelativeLocation, which GetLocationKind and the connection check share. Unique names come from
 * UniqueNameCandidate, tried in order by MakeUniqueName until the parent has no child of that
 * name.
 */
#include "links/core/LinkUtilities.h"

#include "links/core/LinkModule.h"
#include "links/core/LinkPaths.h"
#include "links/core/LinkText.h"
#include "links/core/LinksLogging.h"
#include "links/core/NodeData.h"
#include "platform/core/SystemError.h"
#include "platform/dnd/DataHelpers.h"
#include "platform/net/state/ConnectionState.h"
#include "strings/VrLink.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <sys/stat.h>

// Callers with no system error pass 0 or -1, for which GetSystemErrorText returns an empty string
// and only the caller's text is seen.
int ShowErrorMessage(QWidget *owner, pf::i64 errorCode, const QString &text, int textId)
{
    const QString system = GetSystemErrorText(errorCode);
    pf::UserPrompt prompt;
    prompt.text = text.isEmpty() ? system : text + u'\n' + system;
    prompt.textId = textId;
    prompt.captionId = IDS_BOOKMARK_ERROR;
    prompt.caption = LoadResString(IDS_BOOKMARK_ERROR);
    prompt.style = pf::ui::MB_OK | pf::ui::MB_ICONSTOP | pf::ui::MB_TOPMOST;
    prompt.owner = owner;
    LinkModule *module = LinkModule::current();
    if (!module) {
        qCWarning(lcLinks) << "no host to show:" << prompt.text;
        return pf::ui::IDOK;
    }
    return module->prompts.messageBox(prompt);
}

int ShowLinkMessage(QWidget *owner, int textId, const QString &text, unsigned style)
{
    pf::UserPrompt prompt;
    prompt.text = text;
    prompt.textId = textId;
    prompt.captionId = IDS_BOOKMARK;
    prompt.caption = LoadResString(IDS_BOOKMARK);
    prompt.style = style;
    prompt.owner = owner;
    LinkModule *module = LinkModule::current();
    if (!module) {
        qCWarning(lcLinks) << "no host to show:" << prompt.text;
        // Without a host nobody can answer, so a box with only an OK button counts as confirmed
        // and any other button set as refused. The mask leaves out the icon bits, which would
        // otherwise spoil the comparison.
        return (style & pf::ui::MB_TYPEMASK) == pf::ui::MB_OK ? pf::ui::IDOK : pf::ui::IDNO;
    }
    return module->prompts.messageBox(prompt);
}

QString GetSystemErrorText(pf::i64 errorCode)
{
    // 0 is no error: a box about a bad file must not end with "completed
    // successfully".
    if (errorCode <= 0 || errorCode > 0xFFFFFFFFll)
        return {};
    QString text = pf::systemErrorText(pf::u32(errorCode));
    while (text.endsWith(u'\n') || text.endsWith(u'\r'))
        text.chop(1);
    return text;
}

QString LoadResString(int id)
{
    return links::cutText(links::linkString(id), 2083);
}

void ShowTooDeepMessage(int textId, QWidget *owner)
{
    // The code -1 keeps a system text out of the box, since the depth limit is the program's own
    // rule.
    ShowErrorMessage(owner, -1, links::formatNumbers(LoadResString(textId), { links::maxTreeDepth }), textId);
}

QString GetDataFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documents.isEmpty())
        return {};
    return documents + QStringLiteral("/Velunor Data");
}

// The folder is remembered in the module, so the checks and the chmod run once per module; without
// a module they run on each call.
QString GetIconCacheFolder()
{
    LinkModule *module = LinkModule::current();
    if (module && !module->iconCacheFolder.isEmpty())
        return module->iconCacheFolder;
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (cache.isEmpty())
        return {};
    const QString folder = cache + QStringLiteral("/Velunor/VRIcons");
    const QFileInfo info(folder);
    // A plain file in the folder's place is left alone, and the caller gets an empty path.
    if (info.exists() && !info.isDir())
        return {};
    if (!info.exists() && !QDir().mkpath(folder)) {
        qCWarning(lcLinks) << "cannot make the icon cache folder" << folder;
        return {};
    }
    // The icons are the user's own: nobody else reads or plants them.
    if (::chmod(QFile::encodeName(folder).constData(), 0700) != 0)
        qCWarning(lcLinks) << "cannot restrict the icon cache folder" << folder;
    if (module)
        module->iconCacheFolder = folder;
    return folder;
}

// Shows no message. An existing folder counts as success, because mkpath returns true for it.
bool CreateDirectoryPath(const QString &path)
{
    if (path.isEmpty() || path.size() > 259)
        return false;
    return QDir().mkpath(path);
}

// Unlike CreateDirectoryPath, this sets no limit on the path's length.
bool CreateDirectoryTree(const QString &path)
{
    if (path.isEmpty()) {
        ShowErrorMessage(nullptr, -1, links::linkString(IDS_CANNOT_CREATE_DIRECTORY, { path }),
            IDS_CANNOT_CREATE_DIRECTORY);
        return false;
    }
    if (QFileInfo(path).isDir())
        return true;
    if (!QDir().mkpath(path)) {
        ShowErrorMessage(nullptr, pf::win32FromErrno(errno));
        return false;
    }
    return true;
}

// "/home/u/a" gives "/home/u", and a path directly under the root, such as "/a", gives an empty
// string.
QString GetParentPathPart(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash < 0 ? QString() : path.left(slash);
}

bool IsRelativeLocation(const QString &location)
{
    QString text;
    // When the placeholders cannot be expanded, the location is judged as it was given.
    if (!ExpandPathPlaceholders(location, &text, 2083))
        text = location;
    // "file:///home/u" keeps the slash that makes its path absolute.
    if (text.startsWith(QLatin1StringView("file://"), Qt::CaseInsensitive))
        text = text.mid(7);
    // POSIX paths are absolute with their leading "/"; a Windows drive path
    // made elsewhere still names a local file.
    if (text.startsWith(u'/') || text.startsWith(u'\\'))
        return false;
    // A colon at index 1 marks a drive, as in "C:\data". In a web address that position holds a
    // letter, so the address counts as relative.
    return !(text.size() >= 2 && text.at(1) == u':');
}

int GetLocationKind(const QString &location)
{
    if (location.isEmpty())
        return 0;
    return IsRelativeLocation(location) ? 2 : 1;
}

// Takes the text between the first line feed and the next carriage return, so both are needed.
// "[InternetShortcut]\r\nURL=page?x=1\r\n" gives "page?x=1": only the first equals sign splits,
// and the key before it is not checked.
QString GetUrlFromShortcutText(const QString &text)
{
    const qsizetype lineFeed = text.indexOf(u'\n');
    if (lineFeed < 0)
        return {};
    const qsizetype carriageReturn = text.indexOf(u'\r', lineFeed + 1);
    if (carriageReturn < 0)
        return {};
    const QString line = text.mid(lineFeed + 1, carriageReturn - lineFeed - 1);
    const qsizetype equals = line.indexOf(u'=');
    return equals < 0 ? QString() : line.mid(equals + 1);
}

QString GetDroppedFileTitle(const QByteArray &fileGroupDescriptor)
{
    const QStringList names = pf::dnd::fileDescriptorNames(fileGroupDescriptor);
    if (names.isEmpty())
        return {};
    QString name = names.first();
    // Either kind of slash may separate folders. With none, the index is -1 and mid(0) keeps the
    // whole name.
    const qsizetype folder = std::max(name.lastIndexOf(u'\\'), name.lastIndexOf(u'/'));
    name = name.mid(folder + 1);
    // Only the last extension goes: "a.tar.gz" becomes "a.tar".
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? name : name.left(dot);
}

int CheckInternetConnection(QWidget *owner, const QString &location)
{
    // An absolute local path needs no network, so it returns 2 without asking for the connection
    // state.
    if (!location.isEmpty() && !IsRelativeLocation(location))
        return 2;
    const int state = pf::net::connectionState();
    // Without an owner the check is silent and the caller has to act on the returned state.
    if (owner && state != 2) {
        // Headless: the host's prompts show it, captioned with its heading.
        const int textId = state == 1 ? IDS_WORKING_OFFLINE : IDS_PROBABLY_NOT_CONNECTED;
        pf::UserPrompt prompt;
        prompt.text = LoadResString(textId);
        prompt.textId = textId;
        prompt.caption = LoadResString(IDS_NO_INTERNET_CONNECTION);
        prompt.captionId = IDS_NO_INTERNET_CONNECTION;
        prompt.owner = owner;
        if (LinkModule *module = LinkModule::current())
            module->prompts.warning(prompt);
    }
    return state;
}

int CheckNodeConnection(QWidget *owner, const NodeData *node)
{
    if (node && links::isFeedType(node->type())) {
        int feeds = 0;
        node->CountItems(false, nullptr, nullptr, nullptr, &feeds, nullptr, nullptr, nullptr, nullptr, true);
        // With no feeds counted, the node's own location decides, so a feed kept in a local file
        // passes offline. In the other cases an empty location is passed, which leaves the answer
        // to the connection state.
        if (feeds == 0)
            return CheckInternetConnection(owner, node->m_strLocation);
    }
    return CheckInternetConnection(owner, QString());
}

// Line breaks vanish while the other characters are replaced one for one: "a:b/c" becomes "a-b-c".
// The result may be empty or already taken, so uniqueness is a separate step.
void MakeValidName(QString &name)
{
    name.remove(u'\n');
    name.remove(u'\r');
    for (QChar &c : name) {
        switch (c.unicode()) {
        case u'<':
        case u'>':
        case u':':
        case u'/':
        case u'\\':
        case u'|':
        case u'"':
            c = u'-';
            break;
        default:
            break;
        }
    }
}

QString UniqueNameCandidate(const QString &base, int n)
{
    if (n <= 1)
        return base;
    if (n == 2)
        return LoadResString(IDS_COPY_OF) + base;
    // The number is one less than n: n = 3 is the second copy and carries a 2.
    return links::formatNumbers(LoadResString(IDS_COPY_N_OF), { n - 1 }) + base;
}

// On failure name keeps its old value. Without a parent the first candidate is taken, so the name
// is only cut.
bool MakeUniqueName(const NodeData *parentNode, QString &name)
{
    const QString base = name;
    for (int n = 1; n <= 65534; ++n) {
        // The cut comes after the prefix is added, so a long name loses its end and the prefix
        // that makes it different survives. The comparison must use the cut form, as that is what
        // gets stored.
        const QString candidate = links::cutName(UniqueNameCandidate(base, n));
        if (!parentNode || !parentNode->FindChildByName(candidate)) {
            name = candidate;
            return true;
        }
    }
    return false;
}
