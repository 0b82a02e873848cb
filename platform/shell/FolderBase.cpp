#include "platform/shell/Folders_p.h"
#include "platform/shell/UiObjectHooks.h"

#include "platform/com/ComPtr.h"
#include "platform/shell/ItemOrder.h"
#include "platform/shell/ShellLogging.h"

#include <QCollator>
#include <QCollatorSortKey>

#include <algorithm>
#include <cstring>
#include <numeric>
#include <string_view>

namespace pf::shell {

QByteArray joinPath(const QByteArray &folder, QByteArrayView name)
{
    QByteArray p;
    p.reserve(folder.size() + name.size() + 1);
    p.append(folder);
    if (!p.endsWith('/'))
        p.append('/');
    p.append(name);
    return p;
}

namespace {

int byteOrder(const u8 *a, const u8 *b)
{
    const u16 na = itemSize(a), nb = itemSize(b);
    const int c = std::memcmp(a + 2, b + 2, size_t(std::min(na, nb)) - 2);
    if (c != 0)
        return c < 0 ? -1 : 1;
    return na < nb ? -1 : na > nb ? 1 : 0;
}

const QCollator &nameCollator()
{
    thread_local QCollator collator = [] {
        QCollator c;
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return collator;
}

// Two names without case: by their keys where a sort made them, else by
// the collator itself, which gives one pair at a time the same order for
// less work than two keys.
int nameOrder(const ItemOrder::Key &a, const ItemOrder::Key &b)
{
    if (a.name && b.name)
        return a.name->compare(*b.name);
    return nameCollator().compare(
        naturalSortText(QString::fromUtf8(a.nameBytes)), naturalSortText(QString::fromUtf8(b.nameBytes)));
}

ushort unit(QChar c)
{
    return c.unicode();
}

ushort unit(char c)
{
    return uchar(c);
}

// The natural-order text of n characters (see naturalSortText), each one
// passed through fold, written from o on (at most 2n units); answers the
// end.
template <class Ch, class Fold, class Out> Out naturalTextTo(const Ch *c0, qsizetype n, Fold fold, Out o)
{
    const auto isDigit = [](Ch c) { return unit(c) >= u'0' && unit(c) <= u'9'; };
    for (qsizetype i = 0; i < n;) {
        if (!isDigit(c0[i])) {
            *o++ = fold(c0[i++]);
            continue;
        }
        qsizetype end = i;
        while (end < n && isDigit(c0[end]))
            ++end;
        qsizetype first = i;
        while (first + 1 < end && unit(c0[first]) == u'0')
            ++first;
        const qsizetype digits = end - first - 1;
        for (qsizetype nines = digits / 9; nines > 0; --nines)
            *o++ = u'9';
        *o++ = char16_t(u'0' + int(digits % 9));
        o = std::transform(c0 + first, c0 + end, o, fold);
        i = end;
    }
    return o;
}

template <class Ch, class Fold> QString naturalText(const Ch *c0, qsizetype n, Fold fold)
{
    // A run of m digits becomes at most 2m characters.
    QString out(2 * n, Qt::Uninitialized);
    QChar *o = naturalTextTo(c0, n, fold, out.data());
    out.truncate(o - out.constData());
    return out;
}

bool isAscii(QByteArrayView utf8)
{
    return std::all_of(utf8.begin(), utf8.end(), [](char c) { return uchar(c) < 0x80; });
}

char16_t foldAscii(char c)
{
    return char16_t(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : uchar(c));
}

} // namespace

QString naturalSortText(const QString &name)
{
    // Each run of digits, without its leading zeros, is led by its length
    // written in digits ('9' for each nine digits, then the rest), so that
    // any collator orders runs by their value: the collator's own numeric
    // mode is not there in every locale (the C locale has none).
    const QChar *c0 = name.constData();
    if (std::none_of(c0, c0 + name.size(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return name;
    return naturalText(c0, name.size(), [](QChar c) { return c; });
}

QString nameSortText(QByteArrayView utf8)
{
    // Names are mostly ASCII, where case folding changes only A to Z: such a
    // name is decoded, folded and given its runs' lengths in one pass.
    if (isAscii(utf8))
        return naturalText(utf8.data(), utf8.size(), [](char c) { return QChar(foldAscii(c)); });
    return naturalSortText(QString::fromUtf8(utf8).toCaseFolded());
}

QCollatorSortKey nameSortKey(QByteArrayView utf8)
{
    // Folded first: in the C locale the collator's keys keep case, though
    // its comparisons do not. Case folding changes only case, so the keys
    // give the collator's case-insensitive order.
    return nameCollator().sortKey(nameSortText(utf8));
}

ItemOrder::Key ItemOrder::keyOf(const u8 *item, bool withName)
{
    Key k;
    k.item = item;
    k.root = rootItemClass(item).has_value();
    if (k.root)
        return k;
    if (const auto f = fsItemData(item)) {
        k.fileSystem = true;
        k.folder = isFolderKind(f->kind);
        k.nameBytes = f->name;
        if (withName)
            k.name = nameSortKey(f->name);
    }
    return k;
}

namespace {

// The order of two keys, with `names` ordering two file-system names.
template <class Names> int orderWith(const ItemOrder::Key &a, const ItemOrder::Key &b, Names names)
{
    if (a.root || b.root) {
        if (a.root && b.root) {
            if (a.item[3] != b.item[3])
                return a.item[3] < b.item[3] ? -1 : 1;
            return byteOrder(a.item, b.item);
        }
        return a.root ? -1 : 1; // root items before the desktop's entries
    }
    if (a.fileSystem && b.fileSystem) {
        if (a.folder != b.folder)
            return a.folder ? -1 : 1;
        if (const int c = names(); c != 0)
            return c < 0 ? -1 : 1;
        return byteOrder(a.item, b.item);
    }
    if (a.fileSystem || b.fileSystem)
        return a.fileSystem ? -1 : 1;
    return byteOrder(a.item, b.item);
}

} // namespace

int ItemOrder::compareKeys(const Key &a, const Key &b)
{
    return orderWith(a, b, [&] { return nameOrder(a, b); });
}

std::vector<size_t> ItemOrder::sortedPlaces(const std::vector<const u8 *> &items)
{
    const size_t n = items.size();
    std::vector<size_t> places(n);
    std::iota(places.begin(), places.end(), size_t(0));
    if (n < 2)
        return places;
    // Most names order alike by their texts' code units and by the
    // collator. That order is sorted first, cheaply; when the collator
    // agrees on every neighbouring pair it is the order (the order is
    // total, ties in their first places), and otherwise the keys decide.
    // The names' texts (nameSortText) lie one after another in one block.
    std::vector<Key> keys(n);
    std::vector<std::pair<size_t, size_t>> spans(n);
    std::vector<char16_t> texts;
    for (size_t i = 0; i < n; ++i) {
        keys[i] = keyOf(items[i], false);
        if (!keys[i].fileSystem)
            continue;
        const QByteArrayView name = keys[i].nameBytes;
        const size_t from = texts.size();
        if (isAscii(name)) {
            texts.resize(from + 2 * size_t(name.size()));
            const auto end
                = naturalTextTo(name.data(), name.size(), foldAscii, texts.begin() + ptrdiff_t(from));
            texts.resize(size_t(end - texts.begin()));
        } else {
            const QString t = nameSortText(name);
            texts.insert(texts.end(), t.utf16(), t.utf16() + t.size());
        }
        spans[i] = { from, texts.size() - from };
    }
    const auto text
        = [&](size_t i) { return std::u16string_view(texts.data() + spans[i].first, spans[i].second); };
    std::stable_sort(places.begin(), places.end(), [&](size_t a, size_t b) {
        return orderWith(keys[a], keys[b], [&] { return QStringView(text(a)).compare(QStringView(text(b))); })
            < 0;
    });
    const QCollator &collator = nameCollator();
    bool agreed = true;
    for (size_t k = 1; k < n && agreed; ++k) {
        const size_t a = places[k - 1], b = places[k];
        const int c = orderWith(
            keys[a], keys[b], [&] { return collator.compare(QStringView(text(a)), QStringView(text(b))); });
        agreed = c < 0 || (c == 0 && a < b);
    }
    if (agreed)
        return places;
    const ItemOrder byKeys(items);
    std::iota(places.begin(), places.end(), size_t(0));
    std::stable_sort(places.begin(), places.end(), [&](size_t a, size_t b) { return byKeys.less(a, b); });
    return places;
}

ItemOrder::ItemOrder(const std::vector<const u8 *> &items)
{
    m_keys.reserve(items.size());
    for (const u8 *item : items)
        m_keys.push_back(keyOf(item, true));
}

int ItemOrder::compare(size_t a, size_t b) const
{
    return compareKeys(m_keys[a], m_keys[b]);
}

bool ordersAsItemOrder(IShellFolder *folder)
{
    // FolderBase's CompareIDs is final: every folder of the platform's own
    // classes orders by it.
    return dynamic_cast<FolderBase *>(folder) != nullptr;
}

int compareItems(const u8 *a, const u8 *b)
{
    return ItemOrder::compareKeys(ItemOrder::keyOf(a, false), ItemOrder::keyOf(b, false));
}

int compareLists(const u8 *a, const u8 *b)
{
    if (!a || !b)
        return a == b ? 0 : (a ? 1 : -1);
    for (;;) {
        const bool ea = isListEnd(a), eb = isListEnd(b);
        if (ea || eb)
            return ea == eb ? 0 : (ea ? -1 : 1);
        if (const int c = compareItems(a, b); c != 0)
            return c;
        a = nextItem(a);
        b = nextItem(b);
    }
}

HResult FolderBase::QueryInterface(const Guid &iid, void **out)
{
    return queryInterfaceTable(static_cast<IShellFolder *>(this), iid, out,
        { interfaceEntry<IShellFolder>(IID_IShellFolder, this),
            interfaceEntry<IPersistFolder>(IID_IPersistFolder, this),
            interfaceEntry<IPersistFolder>(IID_IPersist, this) });
}

HResult FolderBase::GetClassID(Guid *clsid)
{
    if (!clsid)
        return E_INVALIDARG;
    *clsid = m_clsid;
    return S_OK;
}

HResult FolderBase::Initialize(const u8 *absoluteList)
{
    if (!absoluteList)
        return E_INVALIDARG;
    m_absolute = IdList::copyOf(absoluteList);
    return S_OK;
}

HResult FolderBase::ParseDisplayName(QWidget *, const QString &, u32 *, IdList *out, u32 *)
{
    if (out)
        *out = {};
    return E_INVALIDARG;
}

HResult FolderBase::EnumObjects(QWidget *, u32, IEnumIDList **out)
{
    if (!out)
        return E_INVALIDARG;
    *out = new ListEnum({});
    return S_OK;
}

HResult FolderBase::bindItem(const u8 *, IShellFolder **out)
{
    *out = nullptr;
    return E_FAIL;
}

HResult FolderBase::BindToObject(const u8 *list, const Guid &iid, void **out)
{
    if (!out)
        return E_INVALIDARG;
    *out = nullptr;
    if (!list || isListEnd(list))
        return E_INVALIDARG;
    IShellFolder *raw = nullptr;
    if (const HResult r = bindItem(list, &raw); failed(r))
        return r;
    auto child = ComPtr<IShellFolder>::adopt(raw);
    if (auto *ours = dynamic_cast<FolderBase *>(raw))
        ours->setVerbHandler(m_verbs);
    const u8 *rest = nextItem(list);
    if (isListEnd(rest))
        return child->QueryInterface(iid, out);
    return child->BindToObject(rest, iid, out);
}

HResult FolderBase::BindToStorage(const u8 *, const Guid &, void **out)
{
    if (out)
        *out = nullptr;
    return E_NOTIMPL;
}

HResult FolderBase::CompareIDs(i64, const u8 *a, const u8 *b)
{
    if (!a || !b)
        return E_INVALIDARG;
    return compareResult(compareLists(a, b));
}

HResult FolderBase::CreateViewObject(QWidget *, const Guid &iid, void **out)
{
    if (!out)
        return E_INVALIDARG;
    *out = nullptr;
    if ((iid == IID_IShellView || iid == IID_IShellView2) && folderViewMaker())
        return folderViewMaker()(this, m_absolute, iid, out);
    return E_NOINTERFACE;
}

u32 FolderBase::itemAttributes(const u8 *, u32)
{
    return 0;
}

HResult FolderBase::GetAttributesOf(u32 count, const u8 *const *lists, u32 *inOut)
{
    if (!inOut || (count && !lists))
        return E_INVALIDARG;
    const u32 mask = *inOut;
    u32 result = mask;
    for (u32 i = 0; i < count; ++i) {
        const u8 *l = lists[i];
        if (!l || isListEnd(l))
            return E_INVALIDARG;
        u32 a = 0;
        if (isListEnd(nextItem(l))) {
            a = itemAttributes(l, mask);
        } else {
            // A deeper list: its own folder answers for its last item.
            ComPtr<IShellFolder> parent;
            const size_t n = prefixBytes(l, listCount(l) - 1);
            IdList head = IdList::copyFirst(l, listCount(l) - 1);
            if (failed(BindToObject(head.data(), IID_IShellFolder, reinterpret_cast<void **>(parent.put()))))
                return E_FAIL;
            a = mask;
            const u8 *last = l + n;
            if (failed(parent->GetAttributesOf(1, &last, &a)))
                return E_FAIL;
        }
        result &= a;
    }
    *inOut = result;
    return S_OK;
}

HResult FolderBase::GetUIObjectOf(QWidget *, u32, const u8 *const *, const Guid &, void **out)
{
    if (out)
        *out = nullptr;
    return E_NOINTERFACE;
}

QString FolderBase::itemName(const u8 *, u32)
{
    return {};
}

QString FolderBase::ownName(u32)
{
    return {};
}

HResult FolderBase::GetDisplayNameOf(const u8 *list, u32 shgdn, StrRet *name)
{
    if (!name || !list)
        return E_INVALIDARG;
    if (isListEnd(list)) {
        // The folder itself.
        *name = StrRet::text(ownName(shgdn));
        return S_OK;
    }
    if (isListEnd(nextItem(list))) {
        if (!fsItemData(list) && !rootItemClass(list)) {
            // A foreign item: no name.
            *name = StrRet::text(QString());
            return S_OK;
        }
        *name = StrRet::text(itemName(list, shgdn));
        return S_OK;
    }
    IShellFolder *raw = nullptr;
    if (const HResult r = bindItem(list, &raw); failed(r))
        return r;
    auto child = ComPtr<IShellFolder>::adopt(raw);
    const HResult r = child->GetDisplayNameOf(nextItem(list), shgdn, name);
    if (succeeded(r) && name->type != StrRet::WStr) {
        // Offsets point into the deeper item; hand the text itself out.
        const u8 *last = lastItem(list);
        *name = StrRet::text(strRetToString(*name, last));
    }
    return r;
}

HResult FolderBase::SetNameOf(QWidget *, const u8 *, const QString &, u32, IdList *out)
{
    if (out)
        *out = {};
    return E_NOTIMPL;
}

HResult ListEnum::QueryInterface(const Guid &iid, void **out)
{
    return queryInterfaceTable(this, iid, out, { interfaceEntry<IEnumIDList>(IID_IEnumIDList, this) });
}

HResult ListEnum::Next(IdList *item)
{
    if (!item)
        return E_INVALIDARG;
    if (m_pos >= m_items.size()) {
        *item = {};
        return S_FALSE;
    }
    *item = m_items[m_pos++];
    return S_OK;
}

HResult ListEnum::Skip(u32 count)
{
    m_pos = std::min(m_items.size(), m_pos + count);
    return m_pos < m_items.size() ? S_OK : S_FALSE;
}

HResult ListEnum::Clone(IEnumIDList **out)
{
    if (out)
        *out = nullptr;
    return E_NOTIMPL;
}

} // namespace pf::shell
