/*
 * Holds a user command as a shell item list or a command text, finds its icon and starts it. Where
 * both are present the list comes first. SetCommand and SetItem decide the form, turning an
 * existing folder into a list, and then reload the icon. A text that begins with a placeholder is
 * resolved when first needed and the result is kept until the command changes or ResetResolvedItem
 * drops it. Invoke tries the ways of opening in a fixed order and warns when none works. The
 * launcher and the icon fallback are statics shared by all tools.
 */
#include "desktop/toolbars/QXHUserTool.h"

#include "desktop/content/ZR_PathResolver.h"
#include "desktop/toolbars/DynamicMenuIds.h"
#include "desktop/toolbars/IToolbarContent.h"
#include "desktop/toolbars/ZRO_ToolbarManager.h"
#include "platform/core/IUserPrompts.h"
#include "platform/serial/Archive.h"
#include "platform/shell/gui/Execute.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/VrDesktop.h"
#include "strings/VrToolbars.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeDatabase>
#include <QPainter>
#include <QProcess>
#include <QUrl>

PF_IMPLEMENT_SERIAL(CQXHUserTool, UserTool, 1)

namespace {
constexpr pf::u8 kToolVersion = 3;

CQXHUserTool::Launcher &launcher()
{
    static CQXHUserTool::Launcher f;
    return f;
}

IToolbarContent *content()
{
    CZRO_ToolbarManager *m = CZRO_ToolbarManager::current();
    return m ? m->content() : nullptr;
}

void warn(int textId, const QString &argument)
{
    // Plain replacement, not printf formatting, so percent signs in the argument stay as they are:
    // "%NAME%/x" is shown unchanged. With no current manager the warning is dropped.
    const QString text = pf::loadString(textId).replace(QLatin1String("%s"), argument);
    if (CZRO_ToolbarManager *m = CZRO_ToolbarManager::current()) {
        m->prompts().warning({ .text = text,
            .textId = textId,
            .caption = pf::loadString(IDS_VELUNOR_DESKTOP_WARNING),
            .captionId = IDS_VELUNOR_DESKTOP_WARNING });
    }
}

bool shiftAlone()
{
    // Asks for the keyboard's state at this moment, not the one stored with the last event. Shift
    // together with Alt or Ctrl does not count.
    const Qt::KeyboardModifiers m = QGuiApplication::queryKeyboardModifiers();
    return (m & Qt::ShiftModifier) && !(m & (Qt::AltModifier | Qt::ControlModifier));
}

bool isProgram(const QString &path)
{
    // The content's answer wins when it is 0 or above, with 1 meaning a program. A negative answer
    // gives no verdict, and the file's execute permission decides.
    if (IToolbarContent *c = content())
        if (const int answer = c->isProgram(path); answer >= 0)
            return answer == 1;
    const QFileInfo info(path);
    return info.isFile() && info.isExecutable();
}

std::function<QIcon(const QString &, bool)> &iconFallback()
{
    static std::function<QIcon(const QString &, bool)> fallback;
    return fallback;
}

QIcon defaultToolIcon()
{
    QIcon icon = QIcon::fromTheme(QStringLiteral("application-x-executable"));
    // The fallback is tested first because calling an empty std::function throws.
    if (icon.isNull() && iconFallback())
        icon = iconFallback()(QString(), false);
    return icon;
}

} // namespace

void SetItemIconFallback(std::function<QIcon(const QString &path, bool folder)> fallback)
{
    iconFallback() = std::move(fallback);
}

QIcon FolderIcon()
{
    QIcon icon = QIcon::fromTheme(QStringLiteral("folder"));
    if (icon.isNull() && iconFallback())
        icon = iconFallback()(QString(), true);
    return icon;
}

QIcon ItemTypeIcon(const QString &path)
{
    static const QMimeDatabase db;
    const QFileInfo info(path);
    if (info.isDir())
        return FolderIcon();
    // An existing file is judged by name and content, a missing one by its extension alone, so a
    // "report.pdf" that is gone still gets the PDF icon.
    const QMimeType type
        = info.exists() ? db.mimeTypeForFile(info) : db.mimeTypeForFile(path, QMimeDatabase::MatchExtension);
    QIcon icon = QIcon::fromTheme(type.iconName());
    if (icon.isNull())
        icon = QIcon::fromTheme(type.genericIconName());
    if (icon.isNull() && iconFallback())
        icon = iconFallback()(path, false);
    return icon;
}

namespace {
QIcon typeIcon(const QString &path)
{
    return ItemTypeIcon(path);
}
} // namespace

CQXHUserTool::CQXHUserTool() = default;
CQXHUserTool::~CQXHUserTool() = default;

void CQXHUserTool::setLauncher(Launcher f)
{
    launcher() = std::move(f);
}

int CQXHUserTool::launch(
    const QString &target, const QString &verb, const QStringList &args, const QString &dir)
{
    if (launcher())
        return launcher()(target, verb, args, dir);
    return pf::shell::execute(target, verb, args, dir);
}

// True when a second percent sign follows the first: "%NAME%/x" passes, while "%NAME" and "50%" do
// not. The name between the signs is not checked here.
bool CQXHUserTool::isPlaceholderText() const
{
    if (!m_strCommand.startsWith(QLatin1Char('%')))
        return false;
    return m_strCommand.indexOf(QLatin1Char('%'), 1) > 0;
}

void CQXHUserTool::reloadIcon()
{
    m_iSysImage = -1;
    SetToolIcon();
}

QIcon CQXHUserTool::SetToolIcon()
{
    m_iSysImage = -1;
    QString path;
    if (!m_itemList.isNull()) {
        path = GetPidlPath(m_itemList.data());
        // An item without a path has no file type to ask for. A folder still gets the folder icon,
        // anything else falls through to the default icon below.
        m_icon = path.isEmpty() ? (IsPidlFolder(m_itemList.data()) ? FolderIcon() : QIcon()) : typeIcon(path);
    } else if (isPlaceholderText()) {
        pidl_t resolved = GetResolvedItem();
        path = resolved ? GetPidlPath(resolved) : QString();
        m_icon = path.isEmpty() ? QIcon() : typeIcon(path);
    } else if (m_bWebLink) {
        // The name serves only for its ending, which selects the icon of a web page.
        m_icon = typeIcon(QStringLiteral("xxx~~~.htm"));
    } else if (!m_strCommand.isEmpty()) {
        // A program shows the theme's icon of its name.
        m_icon = QIcon::fromTheme(QFileInfo(m_strCommand).completeBaseName());
        // Documents come through here too: "/d/notes.txt" is first tried as a theme icon called
        // "notes", then by its type.
        if (m_icon.isNull())
            m_icon = typeIcon(m_strCommand);
    } else {
        m_icon = QIcon();
    }
    if (m_icon.isNull())
        m_icon = defaultToolIcon();
    m_iSysImage = 0;
    return m_icon;
}

void CQXHUserTool::DrawIcon(QPainter &p, QRect rect, bool large)
{
    if (m_icon.isNull())
        SetToolIcon();
    const int side = large ? 32 : 16;
    // The 1 makes up for the rounding of QRect::center. For a rect from 0 to 19 the centre is 9,
    // so a 16 pixel cell starts at 2 and ends at 17, with 2 pixels free on both sides.
    const QRect cell(rect.center().x() - side / 2 + 1, rect.center().y() - side / 2 + 1, side, side);
    m_icon.paint(&p, cell);
}

bool CQXHUserTool::IsControlPanelApplet() const
{
    // No RunDLL32 and no control panel applets on this system.
    return false;
}

QString CQXHUserTool::GetOpenText() const
{
    if (m_itemList.isNull())
        return {};
    // An item with no file path is shown by its name instead.
    QString name = GetPidlPath(m_itemList.data());
    if (name.isEmpty())
        name = GetPidlName(m_itemList.data(), 0);
    const int text = IsPidlFolder(m_itemList.data()) ? IDS_OPEN_FOLDER_QUOTED : IDS_OPEN_OBJECT_QUOTED;
    return pf::loadString(text).replace(QStringLiteral("%s"), name);
}

void CQXHUserTool::SetCommand(const QString &command)
{
    SetCommand(command, false);
}

void CQXHUserTool::SetCommand(const QString &command, bool usePlaceholders)
{
    m_resolved = IdList();
    // A null string leaves command and item list alone and drops just the resolved item. An empty
    // but non-null string goes on and clears the list.
    if (command.isNull())
        return;
    // A copy first: the text may be the tool's own command.
    QString text = command;
    m_itemList = IdList();
    UserTool::SetCommand(QString());
    if (usePlaceholders && text.startsWith(QLatin1Char('/'))) {
        // A plain path a placeholder covers is kept in its placeholder form.
        QString contracted;
        if (CZR_PathResolver *resolver = GetPathResolver();
            resolver && resolver->ExpandPath(text, &contracted, 2048) == pf::S_OK && !contracted.isEmpty())
            text = contracted;
    }
    // A path contracted above begins with a percent sign, so a folder kept in that form stays text
    // and follows its placeholder. Other folders become a list and leave the command text empty.
    if (!text.isEmpty() && text.startsWith(QLatin1Char('/')) && QFileInfo(text).isDir())
        m_itemList = PidlFromPath(text);
    else
        UserTool::SetCommand(text);
    reloadIcon();
}

void CQXHUserTool::SetCommandText(const QString &command)
{
    // The old resolution belongs to the old text and must go before the icon is reloaded, as the
    // icon of a placeholder text is taken from it.
    m_resolved = IdList();
    m_itemList = IdList();
    UserTool::SetCommand(command);
    reloadIcon();
}

// The item must not point into this tool's own list, which is freed before the item is read. The
// result is 1 on every path, also for null.
int CQXHUserTool::SetItem(pidl_t item, bool usePlaceholders)
{
    m_itemList = IdList();
    m_icon = QIcon();
    m_iSysImage = -1;
    if (!item)
        return 1;
    UserTool::SetCommand(QString());
    const QString path = GetPidlPath(item);
    // What exists on disk goes through SetCommand, so a file ends up as text and a folder as a
    // list. Items without an existing path can only be kept as a copy.
    if (!path.isEmpty() && QFileInfo::exists(path)) {
        SetCommand(path, usePlaceholders);
        return 1;
    }
    m_itemList = PidlCopy(item);
    reloadIcon();
    return 1;
}

pidl_t CQXHUserTool::GetResolvedItem()
{
    if (!isPlaceholderText())
        return nullptr;
    // Only a success is kept. While the expanded path does not exist, each call tries again, so a
    // folder that appears later is found. The returned pointer belongs to the tool.
    if (m_resolved.isNull()) {
        QString expanded;
        CZR_PathResolver *resolver = GetPathResolver();
        if (resolver && resolver->ExpandPath(m_strCommand, &expanded, 2048) == pf::S_OK && !expanded.isEmpty()
            && QFileInfo::exists(expanded))
            m_resolved = PidlFromPath(expanded);
    }
    return m_resolved.isNull() ? nullptr : m_resolved.data();
}

// Tells whether there was a resolved item to drop. The loaded icon stays in place until
// SetToolIcon runs again.
bool CQXHUserTool::ResetResolvedItem()
{
    m_iSysImage = -1;
    const bool had = !m_resolved.isNull();
    m_resolved = IdList();
    return had;
}

pidl_t CQXHUserTool::GetItem()
{
    if (!m_itemList.isNull())
        return m_itemList.data();
    if (isPlaceholderText())
        return GetResolvedItem();
    if (!m_strCommand.isEmpty() && m_strCommand.startsWith(QLatin1Char('/'))
        && QFileInfo(m_strCommand).isDir()) {
        // The parsed list is kept, so later calls take the first branch and Invoke treats the tool
        // as an item. The command text stays beside it.
        m_itemList = PidlFromPath(m_strCommand);
        return m_itemList.isNull() ? nullptr : m_itemList.data();
    }
    return nullptr;
}

bool CQXHUserTool::IsFolder()
{
    if (!m_itemList.isNull())
        return IsPidlFolder(m_itemList.data());
    if (isPlaceholderText()) {
        pidl_t resolved = GetResolvedItem();
        return resolved && IsPidlFolder(resolved);
    }
    return !m_strCommand.isEmpty() && QFileInfo(m_strCommand).isDir();
}

bool CQXHUserTool::start(const QString &path)
{
    // Arguments are split with quotes respected: -n "a b" gives two arguments, not three. A result
    // of 32 or less counts as a failure and lets Invoke go on to its next step.
    if (isProgram(path))
        return launch(path, QString(), QProcess::splitCommand(m_strArguments), m_strInitialDirectory) > 32;
    // A document goes to the desktop's opener as one file: URL; the
    // arguments of a document have no program to go to.
    const QString url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded);
    return launch(url, QStringLiteral("open"), {}, m_strInitialDirectory) > 32;
}

// True means the command was dealt with, which includes a failure the user was warned of. False
// comes back only when there is no command text to start.
bool CQXHUserTool::Invoke()
{
    CZRO_ToolbarManager *manager = CZRO_ToolbarManager::current();
    if (!m_itemList.isNull()) {
        if (manager)
            manager->OpenItem(m_itemList.data());
        return true;
    }
    QString command = m_strCommand;
    if (!isPlaceholderText()) {
        if (IsFolder()) {
            if (manager)
                manager->OpenItem(GetItem());
            return true;
        }
        if (m_bWebLink) {
            if (IToolbarContent *c = content())
                c->openLinkText(m_strCommand, m_strArguments);
            return true;
        }
    } else {
        // A placeholder text must resolve to something that exists. If not, the warning shows the
        // text as typed, and no later step is tried.
        pidl_t resolved = GetResolvedItem();
        if (!resolved) {
            warn(IDS_INVALID_PERCENT_PATH, m_strCommand);
            return true;
        }
        if (IsPidlFolder(resolved)) {
            if (manager)
                manager->OpenItem(resolved);
            return true;
        }
        command = GetPidlPath(resolved);
        if (command.isEmpty()) {
            warn(IDS_INVALID_PERCENT_PATH, m_strCommand);
            return true;
        }
    }
    if (command.isEmpty())
        return false;
    const QFileInfo info(command);
    // A program starts at once; a document is first offered to the panel
    // unless Shift alone is held.
    if (info.isAbsolute() && isProgram(command) && start(command))
        return true;
    // Also reached by a program whose start has just failed. Shift alone skips the panel and sends
    // a document straight to the desktop's opener.
    if (!shiftAlone() && info.exists()) {
        if (IToolbarContent *c = content(); c && c->openFileInPanel(command))
            return true;
    }
    // The isProgram test keeps a program that failed above from being started a second time.
    if (info.isAbsolute() && info.exists() && !isProgram(command) && start(command))
        return true;
    if (!info.isAbsolute()) {
        // A bare program name is looked up on the search path.
        const QString found = pf::shell::searchPath(command);
        if (!found.isEmpty() && start(found))
            return true;
    }
    // The last try passes on nothing but the item, so it is left out when arguments or an initial
    // folder would be lost.
    if (m_strArguments.isEmpty() && m_strInitialDirectory.isEmpty() && info.isAbsolute()) {
        const IdList item = PidlFromPath(command);
        if (!item.isNull() && manager && manager->OpenItem(item.data()))
            return true;
    }
    // An existing file that nothing opened gets the same words as a folder.
    warn(info.exists() ? IDS_ERROR_OPENING_FILE_FOLDER : IDS_FILE_FOLDER_DOESNT_EXIST, command);
    return true;
}

void CQXHUserTool::Serialize(pf::Archive &ar)
{
    if (ar.IsStoring()) {
        // The fields must be written in the order in which the branch below reads them, with the
        // version byte first.
        ar << kToolVersion << m_strLabel << m_strCommand << m_strArguments << m_strInitialDirectory
           << pf::i32(m_uiCmdId) << pf::i32(m_itemList.isNull() ? 0 : 1);
        if (!m_itemList.isNull())
            WritePidl(ar, m_itemList.data());
        ar << pf::i32(m_bDropDown) << pf::i32(m_bWebLink);
        return;
    }
    pf::u8 version = 0;
    ar >> version;
    QString command;
    if (version >= 1) {
        pf::i32 id = 0, hasList = 0;
        ar >> m_strLabel >> command >> m_strArguments >> m_strInitialDirectory >> id >> hasList;
        m_uiCmdId = pf::u32(id);
        m_itemList = IdList();
        if (hasList)
            m_itemList = ReadPidl(ar); // null when damaged
    }
    pf::i32 flag = 0;
    // Both flags are reset first because an older record may lack them: one of version 2 sets the
    // drop-down flag and leaves the web link false.
    m_bDropDown = false;
    m_bWebLink = false;
    if (version > 1) {
        ar >> flag;
        m_bDropDown = flag != 0;
    }
    if (version > 2) {
        ar >> flag;
        m_bWebLink = flag != 0;
    }
    // With a list the text is stored directly, since SetCommand would clear the list just read.
    // Without one, also after a damaged list, SetCommand runs and may turn a folder path into a
    // list again.
    if (!m_itemList.isNull()) {
        m_strCommand = command;
        reloadIcon();
    } else {
        SetCommand(command);
    }
}

CQXHUserToolsManager::CQXHUserToolsManager()
    : UserToolsManager(dynmenu::userCommandFirst, dynmenu::userCommandLast)
{
}

std::unique_ptr<pf::ui::UserTool> CQXHUserToolsManager::makeTool() const
{
    // The drop-down button casts the tools it finds to this type. With a plain UserTool the cast
    // would fail and the button would fall back on its own icon and item.
    return std::make_unique<CQXHUserTool>();
}

bool IsUserToolPathUnder(const QString &prefix, const QString &path)
{
    if (prefix.isEmpty() || path.isEmpty())
        return false;
    const bool placeholder = prefix.startsWith(QLatin1Char('%'));
    if (prefix == QLatin1String("%"))
        return path.startsWith(QLatin1Char('%'));
    const Qt::CaseSensitivity cs = placeholder ? Qt::CaseInsensitive : Qt::CaseSensitive;
    QString head = prefix;
    // "/data/" and "/data" are to match alike. The size test keeps the root "/" from being cut to
    // nothing.
    while (head.size() > 1 && head.endsWith(QLatin1Char('/')))
        head.chop(1);
    if (!path.startsWith(head, cs))
        return false;
    // The root needs its own case: in "/etc" the character after the head is "e", not a slash, so
    // the test below would refuse it. For "/data" and "/database" that test finds "b" and rightly
    // says no.
    if (path.size() == head.size() || head == QLatin1String("/"))
        return true;
    return path.at(head.size()) == QLatin1Char('/');
}

QString ReplaceUserToolPathPrefix(const QString &path, const QString &prefix, const QString &replacement)
{
    if (!IsUserToolPathUnder(prefix, path))
        return path;
    QString head = prefix;
    while (head.size() > 1 && head.endsWith(QLatin1Char('/')))
        head.chop(1);
    // Example: "/data/x" with prefix "/data/" and replacement "/new/" gives the rest "x" and the
    // result "/new/x". A path equal to the prefix leaves no rest and yields the replacement
    // without its end slash.
    QString rest = head == QLatin1String("/") ? path.mid(1) : path.mid(head.size());
    while (rest.startsWith(QLatin1Char('/')))
        rest.remove(0, 1);
    QString result = replacement;
    while (result.size() > 1 && result.endsWith(QLatin1Char('/')))
        result.chop(1);
    if (!rest.isEmpty()) {
        if (!result.endsWith(QLatin1Char('/')))
            result += QLatin1Char('/');
        result += rest;
    }
    // Repeated because one pass only halves a run: "////" becomes "//" and then "/".
    while (result.contains(QLatin1String("//")))
        result.replace(QLatin1String("//"), QLatin1String("/"));
    return result;
}
