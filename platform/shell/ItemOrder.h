#pragma once
// The order the platform's own folders give single items (their CompareIDs),
// for sorting many items of one folder at once: each item's name becomes a
// collation key once, so that a comparison builds nothing and asks no
// collator. The items must outlive the object.

#include "platform/core/Types.h"

#include <QByteArrayView>
#include <QCollatorSortKey>
#include <QString>

#include <optional>
#include <vector>

namespace pf::shell {

class IShellFolder;

// A name as the collator is given it for the natural order ("photo 2"
// before "photo 10"): runs of digits compare by their value.
QString naturalSortText(const QString &name);

// The text a file-system name's key is made from: the name case-folded, in
// the natural order (naturalSortText).
QString nameSortText(QByteArrayView utf8);

// The key a file-system name sorts by in a sort of many names (list views,
// ItemOrder): the collation key of the case-folded name in the natural
// order, whose order is the collator's case-insensitive order.
QCollatorSortKey nameSortKey(QByteArrayView utf8);

// Whether folder is one of the platform's own classes, whose CompareIDs on
// two single items is ItemOrder's order.
bool ordersAsItemOrder(IShellFolder *folder);

class ItemOrder
{
public:
    explicit ItemOrder(const std::vector<const u8 *> &items);
    // What CompareIDs answers for items a and b, as -1, 0 or 1.
    int compare(size_t a, size_t b) const;
    bool less(size_t a, size_t b) const { return compare(a, b) < 0; }

    // One item as the order sees it; the name's key is made on demand when
    // the key is not built for many comparisons.
    struct Key
    {
        const u8 *item = nullptr;
        bool root = false;
        bool fileSystem = false;
        bool folder = false;
        std::optional<QCollatorSortKey> name;
        QByteArrayView nameBytes;
    };
    static Key keyOf(const u8 *item, bool withName);
    static int compareKeys(const Key &a, const Key &b);

    // The places of items in a stable sort by this order: what sorting
    // 0..n-1 by an ItemOrder of items gives, for less work.
    static std::vector<size_t> sortedPlaces(const std::vector<const u8 *> &items);

private:
    std::vector<Key> m_keys;
};

} // namespace pf::shell
