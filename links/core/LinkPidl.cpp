#include "links/core/LinkPidl.h"

#include "interfaces/IPathResolver.h"
#include "links/core/LinkItemId.h"
#include "links/core/LinkModule.h"
#include "links/core/NodeTypes.h"
#include "platform/com/ComPtr.h"
#include "platform/shell/IEnumIDList.h"
#include "platform/shell/Shell.h"
#include "platform/shell/ShellIids.h"
#include "platform/shell/ShellTypes.h"
#include "platform/shell/SpecialFolders.h"

namespace {

IPathResolver *resolverOf()
{
    LinkModule *module = LinkModule::current();
    return module ? module->g_pPathResolver : nullptr;
}

} // namespace

pidl_t GetPidlItem(pidl_t list, int n)
{
    if (!list)
        return nullptr;
    pidl_t item = list;
    for (int i = 1; i < n; ++i) {
        if (pf::shell::isListEnd(item))
            return nullptr;
        item = pf::shell::nextItem(item);
    }
    return item;
}

pidl_t GetLastPidlItem(pidl_t list)
{
    if (!list || pf::shell::isListEnd(list))
        return nullptr;
    return PidlFindLastItem(list);
}

IdList CopyPidlItems(pidl_t list, int n)
{
    if (!list)
        return {};
    if (n <= 0 || n > PidlGetItemCount(list))
        return PidlCopy(list);
    return PidlCopyFirst(list, n);
}

IdList ConcatPidls(pidl_t first, pidl_t second)
{
    if (!first || !second)
        return {};
    return PidlConcat(first, second);
}

bool ComparePidls(pidl_t a, pidl_t b, bool deep)
{
    if (a == b)
        return true;
    if (!a || !b || PidlGetItemCount(a) != PidlGetItemCount(b))
        return false;
    for (; !pf::shell::isListEnd(a); a = pf::shell::nextItem(a), b = pf::shell::nextItem(b)) {
        const pf::u16 size = pf::shell::itemSize(a);
        if (size != pf::shell::itemSize(b))
            return false;
        if (deep && IsLinkItemId(a) && IsLinkItemId(b)) {
            if (GetItemName(a) != GetItemName(b) || GetItemComment(a) != GetItemComment(b)
                || GetItemLocation(a) != GetItemLocation(b) || GetItemScript(a) != GetItemScript(b)
                || GetItemTitle(a) != GetItemTitle(b))
                return false;
        } else if (std::memcmp(a, b, size) != 0) {
            return false;
        }
    }
    return true;
}

bool BindToParentFolder(pidl_t list, pf::shell::IShellFolder **folder, IdList *last)
{
    if (folder)
        *folder = nullptr;
    if (last)
        *last = IdList();
    if (!list || !folder || pf::shell::isListEnd(list))
        return false;
    IdList parent;
    IdList item;
    if (!PidlSplitLast(list, &parent, &item))
        return false;
    auto desktop = pf::ComPtr<pf::shell::IShellFolder>::adopt(pf::shell::desktopFolder());
    if (!desktop)
        return false;
    pf::shell::IShellFolder *bound = nullptr;
    if (parent.isEmpty()) {
        desktop->AddRef();
        bound = desktop.get();
    } else if (desktop->BindToObject(
                   parent.data(), pf::shell::IID_IShellFolder, reinterpret_cast<void **>(&bound))
            != pf::S_OK
        || !bound) {
        return false;
    }
    *folder = bound;
    if (last)
        *last = std::move(item);
    return true;
}

bool GetChildDisplayName(pf::shell::IShellFolder *folder, pidl_t item, pf::u32 flags, QString *name)
{
    if (!item || !name)
        return false;
    bool ok = false;
    const QString text = GetFolderItemName(folder, item, flags, &ok);
    if (ok)
        *name = text;
    return ok;
}

bool GetAbsolutePidlName(pidl_t list, pf::u32 flags, QString *name)
{
    if (name)
        name->clear();
    pf::shell::IShellFolder *folder = nullptr;
    IdList last;
    if (!BindToParentFolder(list, &folder, &last))
        return false;
    auto hold = pf::ComPtr<pf::shell::IShellFolder>::adopt(folder);
    return GetChildDisplayName(folder, last.data(), flags, name);
}

IdList ParsePathToPidl(const QString &text)
{
    return PidlFromPath(text.left(260));
}

pf::HResult ParseDisplayNameToPidl(const QString &text, IdList *list)
{
    IPathResolver *resolver = resolverOf();
    if (!resolver || !list)
        return pf::HResult(0x80070002);
    if (resolver->IsPlainPath(text) == 0)
        return resolver->ParsePath(text, list) == pf::S_OK && !list->isNull() ? pf::S_OK
                                                                              : pf::HResult(0x80070002);
    auto desktop = pf::ComPtr<pf::shell::IShellFolder>::adopt(pf::shell::desktopFolder());
    if (!desktop)
        return pf::E_FAIL;
    pf::u32 eaten = 0;
    return desktop->ParseDisplayName(nullptr, text.left(2084), &eaten, list, nullptr);
}

namespace {

IdList findChildNamed(pf::shell::IShellFolder *folder, const IdList &folderList, const QString &name)
{
    pf::shell::IEnumIDList *raw = nullptr;
    if (folder->EnumObjects(nullptr, pf::shell::shcontf::FOLDERS | pf::shell::shcontf::INCLUDEHIDDEN, &raw)
            != pf::S_OK
        || !raw)
        return {};
    auto items = pf::ComPtr<pf::shell::IEnumIDList>::adopt(raw);
    IdList child;
    while (items->Next(&child) == pf::S_OK && !child.isNull()) {
        bool ok = false;
        const QString text = GetFolderItemName(folder, child.data(), pf::shell::shgdn::NORMAL, &ok);
        if (ok && text.left(260).compare(name, Qt::CaseInsensitive) == 0)
            return PidlConcat(folderList.data(), child.data());
    }
    return {};
}

} // namespace

IdList FindDesktopItemByName(const QString &name)
{
    auto desktop = pf::ComPtr<pf::shell::IShellFolder>::adopt(pf::shell::desktopFolder());
    const IdList desktopList = pf::shell::specialFolderList(pf::shell::csidl::DESKTOP);
    if (!desktop || desktopList.isNull())
        return {};
    if (GetPidlName(desktopList.data(), pf::shell::shgdn::NORMAL).compare(name, Qt::CaseInsensitive) == 0)
        return desktopList;
    IdList found = findChildNamed(desktop.get(), desktopList, name);
    if (!found.isNull())
        return found;
    const IdList computer = pf::shell::specialFolderList(pf::shell::csidl::DRIVES);
    auto computerFolder = pf::ComPtr<pf::shell::IShellFolder>::adopt(PidlBindToFolder(computer.data()));
    if (!computerFolder)
        return {};
    return findChildNamed(computerFolder.get(), computer, name);
}

bool IsNamespaceRootPidl(pidl_t list)
{
    return list
        && GetPidlName(list, pf::shell::shgdn::NORMAL).left(260) == QString::fromUtf16(links::rootName);
}

bool IsFeedSideItem(pidl_t list)
{
    pidl_t last = GetLastPidlItem(list);
    return last && links::isFeedSideType(GetItemType(last));
}

QByteArray PidlToText(pidl_t list)
{
    if (!list)
        return {};
    const size_t size = PidlGetSize(list);
    QByteArray text;
    text.reserve(qsizetype(size * 2));
    for (size_t i = 0; i < size; ++i) {
        const pf::u8 b = list[i];
        if (b == 0x5C || b < 0x20) {
            text += char(0x5C);
            text += char(b + 0x40);
        } else {
            text += char(b);
        }
    }
    return text;
}

IdList PidlFromText(const QByteArray &text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const pf::u8 c = pf::u8(text.at(i));
        if (c == 0x5C) {
            if (++i >= text.size())
                return {}; // a backslash with nothing after it
            bytes += char(pf::u8(text.at(i)) - 0x40);
        } else {
            bytes += char(c);
        }
    }
    if (bytes.size() <= 1)
        return {};
    size_t used = 0;
    IdList list = IdList::parse(bytes.constData(), size_t(bytes.size()), &used);
    if (list.isNull() || used != size_t(bytes.size()))
        return {};
    return list;
}

QString GetDisplayNameOfPidlText(const QByteArray &text)
{
    const IdList list = PidlFromText(text);
    if (list.isNull())
        return {};
    return GetPidlName(list.data(), pf::shell::shgdn::NORMAL).left(260);
}
