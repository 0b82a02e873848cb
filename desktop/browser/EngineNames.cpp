// Item names, icons and FTP addresses.
#include "desktop/browser/ShellBrowserEngine.h"

#include "platform/shell/ItemIds.h"
#include "platform/shell/Shell.h"

#include <QFile>
#include <QFileInfo>

using namespace pf;
using namespace pf::shell;

// --- Names, icons, FTP ---

int CEngineNames::GetIconIndex(const u8 *list, bool open, int kind)
{
    if (!list)
        return -1;
    if (kind == KindUnknown)
        kind = m_engine.GetPidlKind(list);
    // Kinds past KindWar, and a list whose kind could not be told, take the plain file's icon, so
    // the icon source below gets neither KindUnknown nor a higher value.
    if (kind > KindWar || kind == KindUnknown)
        kind = KindFile;
    if (!m_engine.m_uiHooks.m_iconSource)
        // No icons without the widget layer (InstallBrowserIconSource).
        return -1;
    if (kind == KindZip) {
        // Slot 0 holds the closed icon and slot 1 the open one, both starting at -1. A negative
        // answer is not kept as final: the next call asks the source again.
        int &cached = m_cachedZipIcon[open ? 1 : 0];
        if (cached < 0)
            cached = m_engine.m_uiHooks.m_iconSource(list, open, kind);
        return cached;
    }
    return m_engine.m_uiHooks.m_iconSource(list, open, kind);
}

bool CEngineNames::GetItemName(HTREEITEM item, u32 flags, QString *name)
{
    if (!name)
        return false;
    name->clear();
    ShellItemData *d = m_engine.m_tree ? m_engine.m_tree->GetItemData(item) : nullptr;
    if (!d)
        return false;
    // The links library's own name first, for its items.
    if ((flags & 0x08000000) && m_engine.m_links.GetLinksItemName(item, name))
        return true;
    // The root record made by CreateTree has no parent folder, so the desktop answers for it. The
    // flag 0x08000000 has a meaning only in this method and is masked off before the folder sees
    // it.
    IShellFolder *f = d->parentFolder ? d->parentFolder.get() : m_engine.m_desktop.get();
    StrRet s;
    if (failed(f->GetDisplayNameOf(d->relative.data(), flags & ~0x08000000u, &s)))
        return false;
    *name = strRetToString(s, d->relative.data());
    return true;
}

QString CEngineNames::GetItemTargetPath(HTREEITEM item)
{
    ShellItemData *d = m_engine.m_tree ? m_engine.m_tree->GetItemData(item) : nullptr;
    if (!d || (d->attributes & sfgao::FOLDER))
        return {};
    if (!(d->attributes & sfgao::FILESYSTEM))
        return {};
    const QString path = QFile::decodeName(m_engine.fsPathOf(d));
    // canonicalFilePath gives an empty string for a link whose target does not exist, so a
    // dangling link reads as no path.
    if (!(d->attributes & sfgao::LINK))
        return path;
    // Symbolic links play the shortcut's part: their canonical target.
    return QFileInfo(path).canonicalFilePath();
}

bool CEngineNames::ParseFtpAddress(const QString &input, IdList *out)
{
    // Cleared first, so that each failing return leaves the caller an empty list and not a stale
    // one.
    if (out)
        *out = IdList();
    if (input.isNull())
        return false;
    QString text = input;
    if (!text.startsWith(QLatin1String("ftp"), Qt::CaseInsensitive))
        return false;
    const int scheme = int(text.indexOf(QLatin1String("ftp://"), 0, Qt::CaseInsensitive));
    if (scheme < 0)
        text.prepend(QLatin1String("ftp://"));
    else if (scheme > 0)
        return false;
    // Scheme and host are case-blind; the path keeps its case.
    const int hostEnd = int(text.indexOf(QLatin1Char('/'), 6));
    text = text.left(hostEnd < 0 ? text.size() : hostEnd).toLower()
        + (hostEnd < 0 ? QString() : text.mid(hostEnd));
    const QString root = (hostEnd >= 6 && hostEnd != text.size() - 1) ? text.left(hostEnd + 1) : text;
    if (m_engine.options().m_listInternet.isNull())
        return false;
    ComPtr<IShellFolder> internet;
    if (failed(m_engine.m_desktop->BindToObject(m_engine.options().m_listInternet.data(), IID_IShellFolder,
            reinterpret_cast<void **>(internet.put())))
        || !internet)
        return false;
    IdList parsed;
    if (failed(internet->ParseDisplayName(nullptr, root, nullptr, &parsed, nullptr)) || parsed.isNull())
        return false;
    // The host has parsed by now. If the full address does not, the call still succeeds, with an
    // empty list joined to the Internet folder's.
    if (text != root) {
        IdList whole;
        if (succeeded(internet->ParseDisplayName(nullptr, text, nullptr, &whole, nullptr)) && !whole.isNull())
            parsed = whole;
        else
            parsed = IdList::empty();
    }
    if (out)
        *out = m_engine.options().m_listInternet.concat(parsed);
    return true;
}
