#include "platform/web/dom/Encodings.h"

namespace pf::web {

const QList<EncodingItem> &encodingItems()
{
    static const QList<EncodingItem> items {
        { kEncodingAutoSelect, "Auto-Select", "" },
        { 3609, "Western European (Windows)", "windows-1252" },
        { 3610, "Western European (ISO)", "ISO-8859-1" },
        { 3611, "Unicode (UTF-8)", "UTF-8" },
        { 3612, "Central European (Windows)", "windows-1250" },
        { 3613, "Central European (ISO)", "ISO-8859-2" },
        { 3614, "Cyrillic (Windows)", "windows-1251" },
        { 3615, "Cyrillic (KOI8-R)", "KOI8-R" },
        { 3616, "Greek (Windows)", "windows-1253" },
        { 3617, "Turkish (Windows)", "windows-1254" },
        { 3618, "Hebrew (Windows)", "windows-1255" },
        { 3619, "Arabic (Windows)", "windows-1256" },
        { 3620, "Baltic (Windows)", "windows-1257" },
        { 3621, "Thai (Windows)", "windows-874" },
        { 3622, "Japanese (Shift-JIS)", "Shift_JIS" },
        { 3623, "Japanese (EUC)", "EUC-JP" },
        { 3624, "Chinese Simplified (GBK)", "GBK" },
        { 3625, "Chinese Traditional (Big5)", "Big5" },
        { 3626, "Korean (EUC)", "EUC-KR" },
    };
    return items;
}

QString encodingForId(int id)
{
    for (const EncodingItem &item : encodingItems()) {
        if (item.id == id)
            return QString::fromLatin1(item.encoding);
    }
    return {};
}

int idForEncoding(const QString &encoding)
{
    if (encoding.isEmpty())
        return 0;
    for (const EncodingItem &item : encodingItems()) {
        if (encoding.compare(QLatin1String(item.encoding), Qt::CaseInsensitive) == 0)
            return item.id;
    }
    return 0;
}

} // namespace pf::web
