/*
 * Answers the content's questions about shell items, forwards its links-library calls and finds
 * the services an object works with. The shell part rests on itemMenu, which turns an item list
 * into a context menu that the verb tests, the verb calls and the popup then use. The links part
 * passes calls to a client that may be absent and has a fixed answer for that case. The lookup at
 * the end climbs from an object through its parents, and contentOf ends the program when it finds
 * nothing.
 */
#include "desktop/content/ContentServices.h"

#include "desktop/objects/ZRO_BaseObject.h"
#include "platform/core/IUserPrompts.h"

#include "desktop/linkclient/LinkLibClient.h"
#include "desktop/pidl/PidlHelpers.h"
#include "interfaces/ILinkFolder.h"
#include "platform/com/ComPtr.h"
#include "platform/fs/Probe.h"
#include "platform/shell/ArchiveClasses.h"
#include "platform/shell/IContextMenu.h"
#include "platform/shell/IShellFolder.h"
#include "platform/shell/ItemIds.h"
#include "platform/shell/Shell.h"
#include "platform/shell/SpecialFolders.h"
#include "platform/ui/menu/Menu.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/VrDesktop.h"

#include <QFileInfo>
#include <cstdlib>

// Packs the code into the first four bytes, lowest first, and fills the other twelve with 0xFF:
// code 5 gives 05 00 00 00 and then FF throughout. The unsigned copy keeps the shifts well defined
// for negative codes; -1 gives sixteen FF bytes.
CGuid reservedGuid(pf::i32 code)
{
    pf::u8 bytes[16];
    const pf::u32 word = pf::u32(code);
    for (int i = 0; i < 4; ++i)
        bytes[i] = pf::u8(word >> (8 * i));
    for (int i = 4; i < 16; ++i)
        bytes[i] = 0xFF;
    return CGuid(pf::Guid::fromBytes(bytes));
}

// ---- the shell-browser engine's calls over platform/shell

bool CContentShell::IsArchiveFile(const QString &path)
{
    // The class comes from the path, so isFile is needed to turn down a folder that carries an
    // archive's name.
    return pf::shell::archiveFolderClass(path).has_value() && QFileInfo(path).isFile();
}

IdList CContentShell::PidlFromArchivePath(const QString &path)
{
    return PidlFromPath(path);
}

bool CContentShell::IsItemAvailable(QWidget *, const pf::u8 *list)
{
    if (!list)
        return false;
    // Archive folders count as available without a probe of the disk.
    if (IsArchiveFolderPidl(list))
        return true;
    const QString path = GetPidlPath(list);
    // Virtual items are there when they bind; file-system ones are probed
    // with a time limit.
    if (path.isEmpty())
        return GetPidlAttributes(list) != 0;
    // Only a file or a folder found counts; any other outcome of the probe means not available.
    const pf::fs::ProbeResult r = pf::fs::probe(path);
    return r == pf::fs::ProbeResult::File || r == pf::fs::ProbeResult::Folder;
}

bool CContentShell::IsPidlUnder(const pf::u8 *folder, const pf::u8 *list)
{
    // The order of the arguments turns round here: this method takes the folder first, PidlIsUnder
    // the list. A null on either side gives false.
    return folder && list && PidlIsUnder(list, folder);
}

QString CContentShell::ArchiveParsingName(const pf::u8 *list)
{
    return GetPidlName(list, 0x8000);
}

bool CContentShell::IsInternetItem(const pf::u8 *list)
{
    // Exactly one item is asked for, so the Internet root itself matches and nothing below it
    // does.
    if (!list || pf::shell::listCount(list) != 1)
        return false;
    const auto clsid = pf::shell::rootItemClass(list);
    return clsid && *clsid == pf::shell::CLSID_Internet;
}

IdList CContentShell::SpecialFolder(int csidl)
{
    return pf::shell::specialFolderList(csidl);
}

IdList CContentShell::RebaseLinkLibraryPidl(const IdList &list)
{
    // The links root is an item of the desktop itself here, so a list that
    // begins with it already stands on the root's present place.
    return list;
}

namespace {

pf::ComPtr<ILinkFolder> linkFolderOf(CContentShell &shell, const pf::u8 *list)
{
    // Two items are the least that will do: the links root and something under it. The root alone,
    // or a list that starts elsewhere, gives a null pointer before any binding is tried.
    if (!list || pf::shell::listCount(list) < 2 || !shell.IsUnderLinkLibrary(list))
        return {};
    auto desktop = pf::ComPtr<pf::shell::IShellFolder>::adopt(pf::shell::desktopFolder());
    pf::ComPtr<pf::shell::IShellFolder> folder;
    pf::ComPtr<ILinkFolder> links;
    if (!desktop
        || pf::failed(
            desktop->BindToObject(list, pf::shell::IID_IShellFolder, reinterpret_cast<void **>(folder.put())))
        || !folder || pf::failed(folder.queryInterface(IID_ILinkFolder, links)))
        return {};
    return links;
}

} // namespace

pf::u32 CContentShell::LinkFolderKind(const pf::u8 *list)
{
    const pf::ComPtr<ILinkFolder> links = linkFolderOf(*this, list);
    return links ? links->GetItemKind() : 0;
}

QString CContentShell::LinkFolderLocation(const pf::u8 *list)
{
    const pf::ComPtr<ILinkFolder> links = linkFolderOf(*this, list);
    // The size goes in as the room in the buffer. A folder without a link interface and a failed
    // call both end in an empty string.
    char buffer[2084] = {};
    pf::u32 size = sizeof buffer;
    if (!links || pf::failed(links->GetLocationText(buffer, &size)))
        return {};
    return QString::fromUtf8(buffer);
}

bool CContentShell::IsUnderLinkLibrary(const pf::u8 *list)
{
    if (!list || pf::shell::listCount(list) < 1)
        return false;
    // Only the first item is looked at, so the links root itself counts as under the library.
    const auto clsid = pf::shell::rootItemClass(list);
    return clsid && *clsid == pf::shell::CLSID_LinksRoot;
}

namespace {

// Command ids of an item's menu while it is asked or shown.
constexpr pf::u32 firstItemCommand = 1;
// The range starts at 1 so that 0 can stand for no choice. Menu handlers count commands from zero,
// so firstItemCommand is taken off before a call: id 5 is offset 4.
constexpr pf::u32 lastItemCommand = 0x7FFF;

// Gets the menu in two steps: bind to the folder that holds the item, then ask that folder for the
// menu of its one child. Null means that a step failed, which callers must test for.
pf::ComPtr<pf::shell::IContextMenu> itemMenu(
    QWidget *window, const pf::u8 *list, pf::shell::IVerbHandler *verbs)
{
    if (!list)
        return {};
    pf::shell::IShellFolder *raw = nullptr;
    IdList last;
    if (!PidlBindToParent(list, &raw, &last, verbs))
        return {};
    auto parent = pf::ComPtr<pf::shell::IShellFolder>::adopt(raw);
    // Points into last, which therefore has to stay alive until GetUIObjectOf has returned.
    const pf::u8 *item = last.data();
    void *out = nullptr;
    if (pf::failed(parent->GetUIObjectOf(window, 1, &item, pf::shell::IID_IContextMenu, &out)) || !out)
        return {};
    return pf::ComPtr<pf::shell::IContextMenu>::adopt(static_cast<pf::shell::IContextMenu *>(out));
}

// The menu's command offsets with their verbs.
bool menuHasVerb(pf::shell::IContextMenu *menu, const pf::ui::Menu &model, const QByteArray &verb)
{
    for (int i = 0; i < model.count(); ++i) {
        // An entry with a submenu is searched inside first, then tested itself like the rest.
        // Verbs are compared byte by byte, so the case of the letters matters.
        const pf::ui::Menu::Item *item = model.itemAt(i);
        if (item->subMenu && menuHasVerb(menu, *item->subMenu, verb))
            return true;
        if (item->isSeparator() || item->id < firstItemCommand)
            continue;
        QByteArray text;
        if (pf::succeeded(menu->GetCommandString(item->id - firstItemCommand, pf::shell::gcs::VERBA, &text))
            && text == verb)
            return true;
    }
    return false;
}

} // namespace

bool CContentShell::HasContextMenu(const pf::u8 *list)
{
    return bool(itemMenu(nullptr, list, m_verbs));
}

bool CContentShell::HasVerb(const pf::u8 *list, const QByteArray &verb)
{
    const auto menu = itemMenu(nullptr, list, m_verbs);
    if (!menu)
        return false;
    // The model has to be filled before the search, because the verbs are asked for by the ids
    // this call hands out.
    pf::ui::Menu model;
    if (pf::failed(
            menu->QueryContextMenu(&model, 0, firstItemCommand, lastItemCommand, pf::shell::cmf::NORMAL)))
        return false;
    return menuHasVerb(menu.get(), model, verb);
}

bool CContentShell::InvokeVerb(QWidget *window, const pf::u8 *list, const QByteArray &verb)
{
    if (!HasVerb(list, verb))
        return false;
    // HasVerb tested a menu of its own and let it go; this one is made anew with the window as its
    // owner. It is addressed by the verb's name, so it needs no command ids.
    const auto menu = itemMenu(window, list, m_verbs);
    pf::shell::CmInvokeCommandInfo info;
    info.owner = window;
    info.verb = verb;
    return menu && pf::succeeded(menu->InvokeCommand(info));
}

const ContentUiHooks &CContentShell::ui() const
{
    // A shell nobody gave hooks to does the plain thing for each.
    static const ContentUiHooks none;
    return m_ui ? *m_ui : none;
}

bool CContentShell::TrackItemContextMenu(QWidget *window, const pf::u8 *list, int x, int y)
{
    const ContentUiHooks &hooks = ui();
    const auto menu = itemMenu(window, list, m_verbs);
    // Without a popup hook there is nothing to show the menu with, and the call answers false
    // before building a model.
    if (!menu || !hooks.popupMenu)
        return false;
    pf::ui::Menu model;
    if (pf::failed(
            menu->QueryContextMenu(&model, 0, firstItemCommand, lastItemCommand, pf::shell::cmf::NORMAL)))
        return false;
    const pf::u32 chosen = hooks.popupMenu(window, model, x, y);
    // A menu closed without a choice comes back as 0 and gives false, so callers cannot tell it
    // from a failure.
    if (chosen < firstItemCommand)
        return false;
    pf::shell::CmInvokeCommandInfo info;
    info.owner = window;
    info.verbOffset = chosen - firstItemCommand;
    return pf::succeeded(menu->InvokeCommand(info));
}

int CContentShell::GetIconIndex(const pf::u8 *list)
{
    const ContentUiHooks &hooks = ui();
    // One hook serves both kinds of lookup: here it gets a list and an empty name, in
    // GetFileIconIndex a null list and the file's name. The answer is -1 when the hook or the list
    // is missing.
    return list && hooks.iconIndex ? hooks.iconIndex(list, {}) : -1;
}

int CContentShell::GetFileIconIndex(const QString &name)
{
    const ContentUiHooks &hooks = ui();
    return hooks.iconIndex ? hooks.iconIndex(nullptr, name) : -1;
}

// ---- the links library

int CContentLinkLibrary::RunQueryWizard(QWidget *owner, const CGuid *section, QString *text)
{
    // The answers are -1 when there is no client or nowhere to put the text, 0 when a query was
    // made, and 1 for all else. The caller's text is changed only along with 0.
    if (!m_client || !text)
        return -1;
    char *query = nullptr;
    const int result = m_client->RunSectionFeedWizard(owner, section, &query);
    if (result == 0 && query)
        *text = QString::fromUtf8(query);
    // The client's buffer is given back whatever the result was; free accepts null.
    std::free(query);
    return result == 0 && query ? 0 : 1;
}

bool CContentLinkLibrary::IsRegistered(const CGuid &section)
{
    return m_client && m_client->SectionFeedExists(section);
}

int CContentLinkLibrary::ShowProperties(QWidget *owner, const CGuid &section)
{
    return m_client ? m_client->ShowSectionFeedProperties(owner, section) : -1;
}

int CContentLinkLibrary::ClassifyAddress(const QString &address)
{
    return m_client ? m_client->CheckLinkType(address) : 0;
}

QString CContentLinkLibrary::GetAddressTitle(const QString &address)
{
    QString title;
    // A negative code gives an empty string, even if the client had already put something into
    // title.
    if (m_client && m_client->GetFeedTitle(address, title) >= 0)
        return title;
    return {};
}

int CContentLinkLibrary::RegisterSection(
    int kind, const CGuid &section, const QString &address, const QString &name)
{
    return m_client ? m_client->CreateSectionFeed(kind, section, address, name) : -1;
}

// Takes the section before the kind, the reverse of RegisterSection; each follows the client call
// it forwards to.
int CContentLinkLibrary::UpdateSection(
    const CGuid &section, int kind, const QString &address, const QString &name)
{
    return m_client ? m_client->ChangeSectionFeed(section, kind, address, name) : -1;
}

int CContentLinkLibrary::RemoveSection(const CGuid &section)
{
    return m_client ? m_client->DeleteSectionFeed(section) : -1;
}

int CContentLinkLibrary::CopyContainer(const CGuid &from, const CGuid &to)
{
    return m_client ? m_client->CopySectionFeed(from, to) : -1;
}

// ---- the services

ContentServices *findContentServices(const CZRO_BaseObject *object)
{
    // Null when the object asked about keeps no memory; the walk still works then, but its outcome
    // is not noted. A null object gets null back.
    const auto *memory = dynamic_cast<const ContentServicesMemory *>(object);
    // Out of every tree, the nearest memory holds: a section copied into a
    // cabinet not placed yet works for the tree the cabinet is made for.
    ContentServices *remembered = nullptr;
    for (const CZRO_BaseObject *o = object; o; o = o->parentObject()) {
        // The walk starts at the object itself, and the nearest owner with services wins. An owner
        // that has none yet is passed over and the climb goes on.
        if (const auto *owner = dynamic_cast<const IContentServicesOwner *>(o)) {
            if (ContentServices *services = owner->ownContentServices()) {
                if (memory)
                    memory->rememberContentServices(services);
                return services;
            }
        }
        // Once a memory has given an answer, those further up are no longer asked, so the nearest
        // one holds. It is used only if no owner turns up before the root.
        if (const auto *m = remembered ? nullptr : dynamic_cast<const ContentServicesMemory *>(o))
            remembered = m->rememberedContentServices();
    }
    // Taken out later, the object still knows the tree it was seen in.
    if (memory)
        memory->rememberContentServices(remembered);
    return remembered;
}

ContentServices &contentOf(const CZRO_BaseObject *object)
{
    // Every tree's root hands in its services: an object outside all of
    // them is a wiring fault, not one to answer with borrowed ones.
    ContentServices *services = findContentServices(object);
    // qFatal does not return, so the reference below is never made from null.
    if (!services)
        qFatal("a content object outside every tree has no services");
    return *services;
}

pf::IUserPrompts &ContentServices::userPrompts() const
{
    // A prompt nobody can answer is a wiring fault, not a silent No.
    if (!prompts)
        qFatal("the content's prompts are not wired");
    return *prompts;
}

void ContentServices::warning(QWidget *window, const QString &text) const
{
    // With no window to belong to, the warning is not shown at all, and the prompts need not be
    // wired for such a call.
    if (window) {
        userPrompts().warning({ .text = text,
            .caption = pf::StringTable::text(IDS_VELUNOR_DESKTOP_WARNING),
            .captionId = IDS_VELUNOR_DESKTOP_WARNING,
            .owner = window });
    }
}
