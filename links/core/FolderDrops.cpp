// The drops of the link folders and of the root: bookmarks and virtual
// folders from texts, shortcuts and files, a changed link, headlines into a
// container. The root and the playback folders always make new items.

#include "links/core/ILinkSheets.h"
#include "links/core/ILinkView.h"
#include "links/core/LinkDataObjects.h"
#include "links/core/LinkLibrary.h"
#include "links/core/LinkPaths.h"
#include "links/core/LinkPidl.h"
#include "links/core/LinkUtilities.h"
#include "links/core/NodeTypes.h"
#include "links/core/SF_Folder.h"
#include "links/core/SF_Play.h"
#include "links/core/SF_Top.h"

#include "interfaces/IHostBrowser.h"
#include "links/core/HostStorage.h"
#include "links/feeds/FeedCodes.h"
#include "links/feeds/RSS_Feed.h"
#include "platform/dnd/ClipboardFormats.h"
#include "platform/dnd/DataHelpers.h"
#include "platform/dnd/ForeignData.h"
#include "platform/shell/Shell.h"
#include "platform/ui/menu/Menu.h"

#include <QFileInfo>

using pf::shell::IdList;
using namespace pf::dnd;

namespace {

// Commands of the drop menus.
constexpr pf::u32 cmdNewVirtualFolder = 32775;
constexpr pf::u32 cmdChangeLink = 32785;
constexpr pf::u32 cmdNewBookmark = 32786;
constexpr pf::u32 cmdNewHeadline = 32827;
constexpr pf::u32 cmdCancel = 2;
// A caller's mark in the key state: no link change from this drop.
constexpr pf::u32 keyCallerMark = 0x80000000u;
// What a drop makes.
enum class Mode { none, create, changeLink };
constexpr int kMaxHostText = 2047;

const LinkFormats &formats()
{
    return linkLibrary().formats;
}

// Without a menu the drop effect is the mode: link makes, copy changes.
Mode modeOfEffect(pf::u32 effect)
{
    if (effect == DROPEFFECT_LINK)
        return Mode::create;
    if (effect == DROPEFFECT_COPY)
        return Mode::changeLink;
    return Mode::none;
}

enum class DropMenu { link, text, shellItem };

// The link folder's drop menu ("New Bookmark", "&Change Link", "&New RSS
// Feed Item") or the text and shell-item menus, each with "Cancel".
std::unique_ptr<pf::ui::Menu> dropMenu(DropMenu which)
{
    auto menu = std::make_unique<pf::ui::Menu>();
    switch (which) {
    case DropMenu::link:
        menu->append(pf::ui::mf::STRING, cmdNewBookmark, QStringLiteral("New Bookmark"));
        menu->append(pf::ui::mf::STRING, cmdChangeLink, QStringLiteral("&Change Link"));
        menu->append(pf::ui::mf::STRING, cmdNewHeadline, QStringLiteral("&New RSS Feed Item"));
        break;
    case DropMenu::text:
        menu->append(pf::ui::mf::STRING, cmdNewBookmark, QStringLiteral("New &Bookmark"));
        break;
    case DropMenu::shellItem:
        menu->append(
            pf::ui::mf::STRING, cmdNewVirtualFolder, QStringLiteral("New Desktop Shortcut (&VFolder)"));
        break;
    }
    menu->appendSeparator();
    menu->append(pf::ui::mf::STRING, cmdCancel, QStringLiteral("Cancel"));
    return menu;
}

pf::u32 track(pf::ui::Menu &menu, pf::u32 defaultCommand, const LinkDrop &drop)
{
    menu.setDefaultItem(defaultCommand);
    return pf::ui::trackPopupMenu(menu,
        pf::ui::tpm::RETURNCMD | pf::ui::tpm::RIGHTBUTTON | pf::ui::tpm::NONOTIFY, drop.screen.x(),
        drop.screen.y(), drop.owner);
}

QString textOf(IDataObject *data, pf::u32 format, pf::i32 lindex = -1)
{
    QByteArray block;
    FormatEtc f = formatEtcFor(format);
    f.lindex = lindex;
    if (!data || pf::failed(data->GetData(f, &block)))
        return {};
    if (const qsizetype nul = block.indexOf('\0'); nul >= 0)
        block.truncate(nul);
    return QString::fromUtf8(block);
}

bool hasData(IDataObject *data, pf::u32 format, pf::i32 lindex = -1)
{
    QByteArray block;
    FormatEtc f = formatEtcFor(format);
    f.lindex = lindex;
    return data && pf::succeeded(data->GetData(f, &block));
}

// The first dropped item's path (shell item list, else the file list) and
// whether it is a folder.
QString firstDroppedPath(IDataObject *data, bool *folder)
{
    QString path;
    const IdList first = GetDroppedItemPidl(data);
    if (!first.isNull()) {
        if (const std::optional<QByteArray> p = pf::shell::pathOfList(first.data()))
            path = QString::fromUtf8(*p);
    }
    if (path.isEmpty()) {
        QByteArray block;
        if (GetDataObjectData(data, cf::HDROP, &block)) {
            const QStringList files = filesFromUriList(block, 1);
            if (!files.isEmpty())
                path = files.first();
        }
    }
    *folder = !path.isEmpty() && QFileInfo(path).isDir();
    return path;
}

QStringList droppedFiles(IDataObject *data)
{
    QByteArray block;
    return GetDataObjectData(data, cf::HDROP, &block) ? filesFromUriList(block) : QStringList();
}

QString baseName(const QString &path)
{
    const QFileInfo info(path);
    return info.isDir() ? info.fileName() : info.completeBaseName();
}

// A text's kind: 3 (a virtual folder) for a directory or a desktop item of
// that name, else 0 (a bookmark).
pf::u16 kindOfText(const QString &text)
{
    QString path = text;
    FileUrlToPath(path);
    QString expanded;
    if (ExpandPathPlaceholders(path, &expanded, 2083))
        path = expanded;
    if (IsRelativeLocation(path))
        return FindDesktopItemByName(text).isNull() ? links::nodeLinkFolder : links::nodeVirtualFolder;
    return QFileInfo(path).isDir() ? links::nodeVirtualFolder : links::nodeLinkFolder;
}

// A "javascript:" address becomes the script; the page the host shows gives
// the address.
void resolveScriptAddress(QString *address, QString *script)
{
    if (!address->contains(QLatin1String("javascript:")))
        return;
    *script = *address;
    address->clear();
    if (IHostBrowser *host = HostBrowser()) {
        QByteArray buffer(kMaxHostText + 1, '\0');
        if (pf::succeeded(host->GetLocationText(buffer.data(), pf::u32(buffer.size()))))
            *address = QString::fromUtf8(buffer.constData());
    }
}

// The sheet of the node with a new link; the values go to the node only
// when the user accepts them.
void showChangedLink(
    CSF_Node *node, QWidget *owner, const QString &location, const QString &script, const QString &sixth)
{
    ILinkSheets &sheets = LinkSheets();
    NodeData *made = FolderNodeFactory::instance()->CreateNode(node->type());
    CSF_Node *values = CSF_Node::fromData(made);
    if (!values) {
        if (made)
            made->release();
        return;
    }
    // The made node's one reference.
    const auto held = pf::ComPtr<CSF_Node>::adopt(values);
    values->m_strName = node->m_strName;
    values->m_strComment = node->m_strComment;
    values->m_strTitle = node->m_strTitle;
    values->m_guidIcon = node->m_guidIcon;
    values->m_strLocation = location;
    values->m_strScript = script;
    values->m_strFeedText = sixth;
    sheets.showWithValues(node, owner, values);
}

// What the folder and the root share: a shortcut, files and a text.
pf::HResult dropShortcut(CSF_Node *node, const LinkDrop &drop, bool root)
{
    const LinkFormats &f = formats();
    const bool container = !root && links::isContainerType(node->type() & 0xFF);
    Mode mode = drop.paste || root ? Mode::create : modeOfEffect(drop.effect);
    bool headline = container;
    if (drop.keyState & MK_RBUTTON) {
        std::unique_ptr<pf::ui::Menu> menu = dropMenu(root ? DropMenu::text : DropMenu::link);
        pf::u32 chosenDefault = cmdNewBookmark;
        if (container) {
            if ((node->type() & 0xFF) == 66 || (drop.keyState & keyCallerMark))
                menu->deleteCommand(cmdNewBookmark);
            menu->deleteCommand(cmdChangeLink);
            chosenDefault = cmdNewHeadline;
        } else if (!root) {
            if (drop.keyState & keyCallerMark)
                return pf::E_FAIL;
            menu->deleteCommand(cmdNewHeadline);
        }
        const pf::u32 command = track(*menu, chosenDefault, drop);
        if (command == cmdChangeLink)
            mode = Mode::changeLink;
        else if (command == cmdNewBookmark)
            mode = Mode::create;
        else if (command != cmdNewHeadline)
            return pf::E_FAIL;
        headline = command == cmdNewHeadline;
    }
    QByteArray descriptor;
    if (!GetDataObjectData(drop.data, f.fileGroupDescriptor, &descriptor)
        || !hasData(drop.data, f.fileContents, 0))
        return pf::E_FAIL;
    const QString title = GetDroppedFileTitle(descriptor);
    QString address = GetUrlFromShortcutText(textOf(drop.data, f.fileContents, 0));
    if (headline) {
        ILinkNodeView *view = node->views().empty() ? nullptr : node->views().back();
        return node->AddHeadlineByDialog(drop.owner, view, title, address) == 1 ? pf::S_OK : pf::E_FAIL;
    }
    QString script;
    resolveScriptAddress(&address, &script);
    if (mode == Mode::changeLink)
        showChangedLink(node, drop.owner, address, script, {});
    else if (mode == Mode::create)
        node->CreateNewItem(links::nodeLinkFolder, drop.owner, title, address, script, {}, 1);
    return pf::S_OK;
}

pf::HResult dropFiles(CSF_Node *node, const LinkDrop &drop, bool root)
{
    bool folder = false;
    const QString first = firstDroppedPath(drop.data, &folder);
    if (first.isEmpty())
        return pf::E_FAIL;
    pf::u16 kind = folder ? links::nodeVirtualFolder : links::nodeLinkFolder;
    Mode mode = drop.paste || root ? Mode::create : modeOfEffect(drop.effect);
    if (drop.keyState & MK_RBUTTON) {
        std::unique_ptr<pf::ui::Menu> menu
            = dropMenu(folder ? DropMenu::shellItem : (root ? DropMenu::text : DropMenu::link));
        if ((node->type() & 0xFF) == links::nodeContainer)
            menu->deleteCommand(cmdChangeLink);
        menu->deleteCommand(cmdNewHeadline);
        const pf::u32 command = track(*menu, menu->itemAt(0)->id, drop);
        if (command == cmdNewVirtualFolder) {
            kind = links::nodeVirtualFolder;
            mode = Mode::create;
        } else if (command == cmdChangeLink && !root) {
            mode = Mode::changeLink;
        } else if (command == cmdNewBookmark) {
            kind = links::nodeLinkFolder;
            mode = Mode::create;
        } else {
            return pf::S_FALSE;
        }
    }
    if (mode == Mode::changeLink) {
        showChangedLink(node, drop.owner, first, {}, {});
        return pf::S_OK;
    }
    if (mode != Mode::create)
        return pf::S_OK;
    if (kind == links::nodeVirtualFolder) {
        node->CreateNewItem(links::nodeVirtualFolder, drop.owner, {}, first, {}, {}, 1);
        return pf::S_OK;
    }
    const QStringList files = droppedFiles(drop.data);
    if (files.isEmpty())
        return pf::E_FAIL;
    for (const QString &file : files)
        node->CreateNewItem(links::nodeLinkFolder, drop.owner, baseName(file), file, {}, {}, 1);
    return pf::S_OK;
}

pf::HResult dropText(CSF_Node *node, const LinkDrop &drop, bool root)
{
    if (!hasData(drop.data, cf::TEXT))
        return pf::E_FAIL;
    const QString text = textOf(drop.data, cf::TEXT).trimmed();
    pf::u16 kind = kindOfText(text);
    Mode mode = drop.paste || root ? Mode::create : modeOfEffect(drop.effect);
    if (drop.keyState & MK_RBUTTON) {
        std::unique_ptr<pf::ui::Menu> menu
            = dropMenu(kind == links::nodeVirtualFolder ? DropMenu::shellItem
                                                        : (root ? DropMenu::text : DropMenu::link));
        if ((node->type() & 0xFF) == links::nodeContainer)
            menu->deleteCommand(cmdChangeLink);
        menu->deleteCommand(cmdNewHeadline);
        const pf::u32 command = track(*menu, menu->itemAt(0)->id, drop);
        if (command == cmdNewVirtualFolder) {
            kind = links::nodeVirtualFolder;
            mode = Mode::create;
        } else if (command == cmdNewBookmark) {
            kind = links::nodeLinkFolder;
            mode = Mode::create;
        } else if (command == cmdChangeLink && !root) {
            mode = Mode::changeLink;
        } else {
            return pf::E_FAIL;
        }
    }
    if (mode == Mode::changeLink)
        showChangedLink(node, drop.owner, text, {}, {});
    else if (mode == Mode::create)
        node->CreateNewItem(kind, drop.owner, {}, text, {}, {}, 1);
    return pf::S_OK;
}

} // namespace

pf::HResult CSF_Folder::DropShortcut(const LinkDrop &drop)
{
    return dropShortcut(this, drop, false);
}

pf::HResult CSF_Folder::DropFiles(const LinkDrop &drop)
{
    return dropFiles(this, drop, false);
}

pf::HResult CSF_Folder::DropText(const LinkDrop &drop)
{
    return dropText(this, drop, false);
}

pf::HResult CSF_Folder::DropHeadlines(const LinkDrop &drop)
{
    const QString text = textOf(drop.data, drop.format);
    if (text.isEmpty() || !links::isContainerType(m_wType & 0xFF))
        return pf::E_FAIL;
    CRSS_Feed dropped;
    if (dropped.ParseText(text) != FeedOk)
        return pf::E_FAIL;
    // Each headline joins the container's store, which keeps its channel;
    // the store asks before it replaces an equal one.
    ILinkNodeView *view = m_aViews.empty() ? nullptr : m_aViews.back();
    std::vector<pf::u32> taken;
    for (std::size_t i = 0; i < dropped.m_items.size(); ++i) {
        if (dropped.m_items[i] && AddHeadlineToContainer(std::move(dropped.m_items[i]), true, view) == 1)
            taken.push_back(pf::u32(i));
    }
    if (taken.empty())
        return pf::E_FAIL;
    SetUnreadCount(-1);
    RequestHostSave(HostBrowser());
    if (drop.effect & DROPEFFECT_MOVE)
        drop.data->SetData(formatEtcFor(formats().pasteSucceeded), MakePasteReport(DROPEFFECT_MOVE, taken));
    return pf::S_OK;
}

pf::HResult CSF_Top::DropShortcut(const LinkDrop &drop)
{
    return dropShortcut(this, drop, true);
}

pf::HResult CSF_Top::DropFiles(const LinkDrop &drop)
{
    return dropFiles(this, drop, true);
}

pf::HResult CSF_Top::DropText(const LinkDrop &drop)
{
    return dropText(this, drop, true);
}

// A playback folder keeps its recorded login: what is dropped on it becomes
// a new item, as on the root.
pf::HResult CSF_Play::DropShortcut(const LinkDrop &drop)
{
    return dropShortcut(this, drop, true);
}

pf::HResult CSF_Play::DropFiles(const LinkDrop &drop)
{
    return dropFiles(this, drop, true);
}

pf::HResult CSF_Play::DropText(const LinkDrop &drop)
{
    return dropText(this, drop, true);
}
