#include "archive/shell/ArchiveHelpers.h"
#include "platform/core/CodePage.h"
#include <QStringDecoder>

#include "archive/shell/ArchiveModule.h"
#include "platform/shell/IdList.h"
#include "platform/ui/menu/Menu.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/VrArchive.h"

#include <QFileInfo>
#include <QLocale>

#include <cstring>

using namespace pf;

namespace {
struct ThousandsFormat
{
    bool read = false;
    QChar separator = QLatin1Char(',');
    int group = 3;
};
ThousandsFormat &thousands()
{
    static ThousandsFormat f;
    if (!f.read) {
        f.read = true;
        const QString sep = QLocale::system().groupSeparator();
        if (!sep.isEmpty())
            f.separator = sep.at(0);
    }
    return f;
}

void copyOut(const QByteArray &text, char *buffer, int size)
{
    const int n = std::min<int>(int(text.size()), size - 1);
    if (n > 0)
        std::memcpy(buffer, text.constData(), size_t(n));
    buffer[n] = 0;
}

bool isAscii(QByteArrayView v)
{
    for (char c : v)
        if (uchar(c) >= 0x80)
            return false;
    return true;
}
} // namespace

int GetArchiveTypeFromPath(const QString &path)
{
    if (path.isEmpty())
        return 0;
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return 0;
    const QString ext = name.mid(dot).toLower();
    static const struct
    {
        const char *ext;
        int type;
    } table[] = { { ".zip", ArchiveType::Zip }, { ".arj", ArchiveType::Arj }, { ".rar", ArchiveType::Rar },
        { ".tar", ArchiveType::Tar }, { ".jar", ArchiveType::Jar }, { ".ear", ArchiveType::Ear },
        { ".war", ArchiveType::War }, { ".lzh", ArchiveType::Lzh }, { ".lha", ArchiveType::Lzh },
        { ".cab", ArchiveType::Cab } };
    for (const auto &row : table)
        if (ext == QLatin1String(row.ext))
            return row.type;
    return 0;
}

bool IsZipFamily(int type)
{
    return type == ArchiveType::Zip || type == ArchiveType::Jar || type == ArchiveType::Ear
        || type == ArchiveType::War;
}

void SetThousandsFormat(QChar separator, int group)
{
    ThousandsFormat &f = thousands();
    f.separator = separator;
    f.group = group;
}

QString GroupThousands(const QString &digits)
{
    const ThousandsFormat &f = thousands();
    if (f.group <= 0)
        return digits;
    QString out;
    int inGroup = 0;
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        if (inGroup == f.group) {
            out.prepend(f.separator);
            inGroup = 0;
        }
        out.prepend(digits.at(i));
        ++inGroup;
    }
    return out;
}

QString FormatSizeText(u64 size)
{
    const u64 kb = size ? (size + 1024) / 1024 : 0;
    const QString digits = GroupThousands(QString::number(u32(kb)));
    return digits + (kb ? QStringLiteral(" KB") : QStringLiteral(" bytes"));
}

void FormatSizeText(u32 high, u32 low, char *buffer, int size)
{
    if (!buffer || size <= 0)
        return;
    copyOut(FormatSizeText((u64(high) << 32) | low).toUtf8(), buffer, size);
}

QString GetMethodName(int method)
{
    int id = IDS_METHOD_UNKNOWN;
    if (method == 0 || method == 100)
        id = IDS_METHOD_STORED;
    else if (method == 101)
        id = IDS_METHOD_SHRUNK;
    else if (method >= 102 && method <= 105)
        id = IDS_METHOD_REDUCED1 + (method - 102);
    else if (method >= 108 && method <= 111)
        id = IDS_METHOD_DEFLATED_N + (method - 108);
    else if (method >= 206 && method <= 209)
        id = IDS_METHOD_IMPLODED;
    return loadString(id);
}

int GetMethodName(int method, char *buffer, int size)
{
    if (!buffer || size <= 0)
        return -1;
    copyOut(GetMethodName(method).toUtf8(), buffer, size);
    return int(std::strlen(buffer));
}

QString GetAttributeText(u32 attributes)
{
    if (attributes & 0x10)
        return {};
    static const char *const letters[16]
        = { "", "R", "H", "RH", "S", "RS", "HS", "RHS", "A", "RA", "HA", "RHA", "SA", "RSA", "HSA", "RHSA" };
    return QLatin1String(letters[(attributes & 0x0F) | ((attributes >> 2) & 0x08)]);
}

int GetAttributeText(u32 attributes, char *buffer, int size)
{
    if (!buffer || size < 5)
        return -1;
    std::memset(buffer, 0, size_t(size));
    copyOut(GetAttributeText(attributes).toLatin1(), buffer, size);
    return int(std::strlen(buffer));
}

bool StripLastPathLevel(QByteArray &path, bool dropSeparator)
{
    if (path.isEmpty())
        return false;
    if (path.endsWith('/') || path.endsWith('\\'))
        path.chop(1);
    const qsizetype cut = std::max(path.lastIndexOf('/'), path.lastIndexOf('\\'));
    if (cut < 0)
        path.clear();
    else
        path.truncate(dropSeparator ? cut : cut + 1);
    return true;
}

bool IsPathInFolder(const QByteArray &path, const QByteArray &folder)
{
    if (path.isEmpty() || folder.isEmpty() || !(folder.endsWith('/') || folder.endsWith('\\')))
        return false;
    if (path.size() < folder.size())
        return false;
    return NamesEqualNoCase(QByteArrayView(path).first(folder.size()), folder);
}

bool StrRetToBuffer(char *buffer, int size, const shell::StrRet &name, const u8 *item)
{
    if (!buffer || size <= 0)
        return false;
    buffer[0] = 0;
    switch (name.type) {
    case shell::StrRet::WStr:
        copyOut(name.wstr.toUtf8(), buffer, size);
        return true;
    case shell::StrRet::Offset: {
        if (!item)
            return false;
        const u16 cb = pf::shell::itemSize(item);
        if (name.offset >= cb)
            return false;
        const char *p = reinterpret_cast<const char *>(item + name.offset);
        copyOut(QByteArray(p, qsizetype(strnlen(p, cb - name.offset))), buffer, size);
        return true;
    }
    case shell::StrRet::CStr:
        copyOut(name.cstr, buffer, size);
        return true;
    }
    return false;
}

int FindViewOptionsSeparator(const ui::Menu *menu)
{
    if (!menu)
        return -1;
    for (int i = menu->count() - 1; i >= 0; --i)
        if (menu->itemAt(i)->id == 0x8081)
            return i;
    return -1;
}

u32 MergeMenuInto(ui::Menu *target, const ui::Menu *source, int position, u32 offset, u32 limit, int flags)
{
    if (!target || !source)
        return offset;
    int at = (position >= 0 && position < target->count()) ? position : target->count();
    u32 result = offset;
    if ((flags & 1) && at < target->count() && !target->itemAt(at)->isSeparator())
        target->insert(at, ui::mf::SEPARATOR, 0, QString());
    int inserted = 0;
    bool lastWasSeparator = at < target->count() && target->itemAt(at)->isSeparator();
    for (int i = source->count() - 1; i >= 0; --i) {
        const ui::Menu::Item *item = source->itemAt(i);
        if (item->isSeparator()) {
            if (lastWasSeparator)
                continue;
            target->insert(at, ui::mf::SEPARATOR, 0, QString());
            lastWasSeparator = true;
            ++inserted;
            continue;
        }
        u32 id = 0;
        std::unique_ptr<ui::Menu> sub;
        if (item->subMenu) {
            sub = std::make_unique<ui::Menu>();
            const u32 r = MergeMenuInto(sub.get(), item->subMenu.get(), 0, offset, limit, flags & 2);
            result = std::max(result, r);
            if (flags & 2) {
                id = item->id + offset;
                if (id > limit)
                    continue;
            }
        } else {
            id = item->id + offset;
            if (id > limit)
                continue;
        }
        if (id >= result && (!item->subMenu || (flags & 2)))
            result = id + 1;
        target->insert(at, item->flags, id, item->text, std::move(sub));
        lastWasSeparator = false;
        ++inserted;
    }
    if (inserted == 0)
        return result;
    // The block now runs from `at` to `at + inserted - 1`.
    const bool blockStartsWithSeparator = target->itemAt(at)->isSeparator();
    const bool aboveIsItem = at > 0 && !target->itemAt(at - 1)->isSeparator();
    if (aboveIsItem) {
        if ((flags & 1) && !blockStartsWithSeparator)
            target->insert(at, ui::mf::SEPARATOR, 0, QString());
    } else if (blockStartsWithSeparator) {
        target->deleteAt(at);
    }
    return result;
}

int NotifyArchiveChange(u32 event, const u8 *list1, const u8 *list2)
{
    return ArchiveModule::notifyCallback(event, list1, list2);
}

bool NamesEqualNoCase(QByteArrayView a, QByteArrayView b)
{
    if (isAscii(a) && isAscii(b))
        return a.size() == b.size() && qstrnicmp(a.data(), b.data(), size_t(a.size())) == 0;
    return QString::fromUtf8(a).compare(QString::fromUtf8(b), Qt::CaseInsensitive) == 0;
}

size_t NameHashNoCase(QByteArrayView name)
{
    const QByteArray folded = isAscii(name) ? QByteArray() : QString::fromUtf8(name).toCaseFolded().toUtf8();
    const QByteArrayView bytes = isAscii(name) ? name : QByteArrayView(folded);
    size_t h = 14695981039346656037ull;
    for (char c : bytes) {
        h ^= uchar((c >= 'A' && c <= 'Z') ? c + 32 : c);
        h *= 1099511628211ull;
    }
    return h;
}

QString DecodeArchiveComment(QByteArrayView bytes)
{
    bool ascii = true;
    for (char c : bytes)
        ascii = ascii && uchar(c) < 0x80;
    if (!ascii) {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = utf8(bytes);
        if (!utf8.hasError())
            return text;
    }
    return pf::cp::fromOem(bytes);
}

QByteArray EncodeArchiveComment(const QString &text)
{
    bool ok = false;
    const QByteArray oem = pf::cp::toOem(text, &ok);
    return ok ? oem : text.toUtf8();
}

const ArchiveCommandRow *FindArchiveCommand(
    const ArchiveCommandRow *table, int count, u32 offset, QByteArrayView verb, Qt::CaseSensitivity verbCase)
{
    for (int i = 0; i < count; ++i) {
        const ArchiveCommandRow &row = table[i];
        if (verb.isEmpty() ? row.offset == offset
                           : QLatin1String(verb).compare(QLatin1String(row.verb), verbCase) == 0)
            return &row;
    }
    return nullptr;
}
