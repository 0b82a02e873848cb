#include "desktop/content/ContentServices.h"

#include "desktop/linkclient/LinkLibClient.h"
#include "desktop/pidl/PidlHelpers.h"
#include "platform/fs/Probe.h"
#include "platform/shell/ArchiveClasses.h"
#include "platform/shell/ItemIds.h"
#include "platform/shell/SpecialFolders.h"
#include "platform/ui/StringTable.h"
#include "strings/VrDesktop.h"

#include <QFileInfo>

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
    if (IsArchiveFolderPidl(list))
        return true;
    const QString path = GetPidlPath(list);
    // Virtual items are there when they bind; file-system ones are probed
    // with a time limit.
    if (path.isEmpty())
        return GetPidlAttributes(list) != 0;
    const pf::fs::ProbeResult r = pf::fs::probe(path);
    return r == pf::fs::ProbeResult::File || r == pf::fs::ProbeResult::Folder;
}

bool CContentShell::IsPidlUnder(const pf::u8 *folder, const pf::u8 *list)
{
    return folder && list && PidlIsUnder(list, folder);
}

QString CContentShell::ArchiveParsingName(const pf::u8 *list)
{
    return GetPidlName(list, 0x8000);
}

bool CContentShell::IsInternetItem(const pf::u8 *list)
{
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
    // Deferred: the links library's root folder, whose lists move with it (the links library).
    return list;
}

bool CContentShell::IsUnderLinkLibrary(const pf::u8 *list)
{
    if (!list || pf::shell::listCount(list) < 1)
        return false;
    const auto clsid = pf::shell::rootItemClass(list);
    return clsid && *clsid == pf::shell::CLSID_LinksRoot;
}

// ---- the links library

int CContentLinkLibrary::ClassifyAddress(const QString &address)
{
    return m_client ? m_client->CheckLinkType(address) : 0;
}

QString CContentLinkLibrary::GetAddressTitle(const QString &address)
{
    QString title;
    if (m_client && m_client->GetFeedTitle(address, title) >= 0)
        return title;
    return {};
}

int CContentLinkLibrary::RegisterSection(
    int kind, const CGuid &section, const QString &address, const QString &name)
{
    return m_client ? m_client->CreateSectionFeed(kind, section, address, name) : -1;
}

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

ContentServices &contentServices()
{
    static CContentShell defaultShell;
    static CContentLinkLibrary defaultLibrary;
    static ContentServices services;
    if (!services.shell)
        services.shell = &defaultShell;
    if (!services.linkLibrary)
        services.linkLibrary = &defaultLibrary;
    return services;
}

void contentWarning(QWidget *window, const QString &text)
{
    ContentServices &s = contentServices();
    if (window && s.warn)
        s.warn(window, text, pf::StringTable::text(IDS_VELUNOR_DESKTOP_WARNING));
}
