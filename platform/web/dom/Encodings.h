#pragma once
// The encoding menu of our web views (the internal browser and the
// previewer): choosing an item sets the view's default text encoding and
// reloads, which acts only on pages that declare no encoding of their own.
// Item 3699 is "Auto-Select", a stored setting without effect on the engine.

#include <QList>
#include <QString>

namespace pf::web {

struct EncodingItem
{
    int id;
    const char *label;
    const char *encoding;
};

inline constexpr int kEncodingAutoSelect = 3699;

// The items in menu order (Auto-Select first).
const QList<EncodingItem> &encodingItems();
// The encoding of an item id; empty for Auto-Select and unknown ids.
QString encodingForId(int id);
// The id of an encoding name (case-insensitive); 0 when none matches.
int idForEncoding(const QString &encoding);

} // namespace pf::web
