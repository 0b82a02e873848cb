#include "desktop/panels/DroppedLinks.h"

#include "desktop/content/LinkFolderContents.h"
#include "desktop/content/ZR_PathResolver.h"
#include "platform/dnd/ClipboardFormats.h"
#include "platform/dnd/DataHelpers.h"
#include "platform/shell/Shell.h"

#include <QFileInfo>

using namespace pf::dnd;
using pf::u32;

namespace {

constexpr int kMaxShortcutUrl = 2084;
constexpr int kMaxDescriptorName = 260;

u32 format(const char *name)
{
    return registerFormat(QString::fromLatin1(name));
}

QString textOf(IDataObject *data, u32 cf)
{
    QByteArray block;
    if (!GetDataObjectData(data, cf, &block))
        return {};
    const qsizetype end = block.indexOf('\0');
    if (end >= 0)
        block.truncate(end);
    return QString::fromUtf8(block);
}

} // namespace

bool GetDroppedLinkText(IDataObject *data, const std::function<QString(const QString &)> &pageTitle,
    const QString &dragPageAddress, QString *title, QString *address, QString *script)
{
    title->clear();
    address->clear();
    script->clear();
    if (!data)
        return false;
    if (DataObjectHasFormat(format("FileContents"), data)) {
        QString url;
        if (!GetDroppedInternetShortcutUrl(data, &url, kMaxShortcutUrl))
            return false;
        *address = url.trimmed();
        if (address->contains(QLatin1String("javascript:"))) {
            *script = *address;
            *address = dragPageAddress;
        }
        if (pageTitle)
            *title = pageTitle(*address);
        if (title->isEmpty())
            GetDroppedFileDescriptorName(data, title, kMaxDescriptorName, false);
        return !address->isEmpty();
    }
    u32 cf = format("UniformResourceLocator");
    if (!DataObjectHasFormat(cf, data)) {
        cf = cf::TEXT;
        if (!DataObjectHasFormat(cf, data))
            return false;
    }
    *address = textOf(data, cf).trimmed();
    QString t = *address;
    if (t.startsWith(QLatin1String("http://")))
        t.remove(0, 7);
    if (t.endsWith(QLatin1Char('/')))
        t.chop(1);
    *title = t;
    return !address->isEmpty();
}

bool PageBarAcceptsData(IDataObject *data)
{
    if (!data)
        return false;
    // Headlines show their own document, also without a link.
    if (DataObjectHasFormat(format("FileContents"), data)
        || DataObjectHasFormat(format("VrLink:HeadlinesFormat"), data))
        return true;
    const u32 contents = format("VrLink:FolderContents");
    if (DataObjectHasFormat(contents, data)) {
        QByteArray block;
        QList<LinkFolderItem> items;
        if (!GetDataObjectData(data, contents, &block) || !readLinkFolderContents(block, &items))
            return false;
        for (const LinkFolderItem &item : items) {
            switch (item.kind) {
            case linkkind::Link:
            case linkkind::Feed:
            case linkkind::NewsQuery:
            case linkkind::PlaybackFolder:
                if (!item.location.isEmpty())
                    return true;
                break;
            case linkkind::Container:
                return true;
            default:
                break;
            }
        }
        return false;
    }
    if (!DataObjectHasFormat(format("Shell IDList Array"), data))
        return false;
    const pf::shell::IdList first = GetDroppedItemPidl(data);
    if (first.isNull())
        return false;
    const auto path = pf::shell::pathOfList(first.data());
    if (!path)
        return false;
    const QFileInfo info(QString::fromUtf8(*path));
    return info.exists() && !info.isDir();
}

pf::u32 PageBarDropEffect(bool overPageTab, pf::u32 allowed, pf::u32 keyState)
{
    if (!overPageTab)
        return DROPEFFECT_LINK;
    if (allowed & DROPEFFECT_COPY)
        return (keyState & MK_CONTROL) ? DROPEFFECT_LINK : DROPEFFECT_COPY;
    return DROPEFFECT_LINK;
}

QString ExpandDroppedAddress(const QString &address)
{
    constexpr int kMaxExpanded = 2048;
    if (!address.startsWith(QLatin1Char('%')) || GetPathResolver()->IsPlainPath(address))
        return address;
    QString real;
    return GetPathResolver()->ExpandPath(address, &real, kMaxExpanded) == pf::S_OK ? real : address;
}
