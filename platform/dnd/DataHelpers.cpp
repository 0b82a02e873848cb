/*
 * Turns the blocks of a data object into file lists, names, item lists and URLs. The readers that
 * take an object fetch a block through GetDataObjectData and pass it to a parser that can also be
 * called on bytes already at hand. Format numbers come from registering the name at the time of
 * use, so no set-up call is needed first.
 */
#include "platform/dnd/DataHelpers.h"

#include "platform/com/ComPtr.h"
#include "platform/dnd/ClipboardFormats.h"
#include "platform/dnd/ForeignData.h"
#include "platform/shell/IdListArray.h"

#include <cstring>

namespace pf::dnd {

namespace {

u32 fmt(const char *name)
{
    return registerFormat(QString::fromLatin1(name));
}

// Putting the value together byte by byte makes it independent of alignment and host byte order.
// The caller must make sure that four bytes exist from `at` on.
u32 readU32(const QByteArray &b, qsizetype at)
{
    return u32(u8(b[at])) | u32(u8(b[at + 1])) << 8 | u32(u8(b[at + 2])) << 16 | u32(u8(b[at + 3])) << 24;
}

// For a and b, mode 2 gives "a" "b" with the last space chopped off; any other mode gives a, NUL,
// b, NUL, NUL.
QString layout(const QStringList &names, int mode)
{
    QString out;
    if (mode == 2) {
        for (const QString &n : names)
            out += QLatin1Char('"') + n + QStringLiteral("\" ");
        out.chop(1);
        return out;
    }
    for (const QString &n : names)
        out += n + QChar(0);
    out += QChar(0);
    return out;
}

// NUL-ended strings up to the empty one; false when the end is missing.
bool nulList(const QByteArray &b, QStringList *out)
{
    // The bytes a, NUL, b, NUL, NUL give two names and true. Without the last NUL the result is
    // false although both names were already appended, so callers must test the result before
    // using the list.
    qsizetype pos = 0;
    while (pos < b.size()) {
        const qsizetype end = b.indexOf('\0', pos);
        if (end < 0)
            return false;
        if (end == pos)
            return true;
        out->append(QString::fromUtf8(b.constData() + pos, end - pos));
        pos = end + 1;
    }
    return false;
}

} // namespace

bool GetDataObjectData(IDataObject *object, u32 format, QByteArray *medium)
{
    if (!object || !medium)
        return false;
    return object->GetData(formatEtcFor(format), medium) == S_OK;
}

bool DataObjectHasFormat(u32 format, IDataObject *object)
{
    ComPtr<IEnumFORMATETC> en;
    if (!object || failed(object->EnumFormatEtc(DATADIR_GET, en.put())) || !en)
        return false;
    FormatEtc f;
    u32 fetched = 0;
    // Records are fetched one at a time until the enumerator answers anything but S_OK.
    while (en->Next(1, &f, &fetched) == S_OK && fetched == 1) {
        if (f.cf == format)
            return true;
    }
    return false;
}

int ConvertDroppedFileList(u32 format, const QByteArray &block, int mode, QString *list)
{
    if (!list)
        return 0;
    *list = QString();
    if (format == cf::HDROP) {
        const QStringList names = filesFromUriList(block);
        if (names.isEmpty())
            return 0;
        *list = layout(names, mode);
        return 1;
    }
    if (format == fmt("Velunor Archive HDROP Format")) {
        QStringList names;
        if (!nulList(block, &names) || names.isEmpty())
            return 0;
        *list = layout(names, mode);
        return 2;
    }
    if (format == fmt("Velunor Archive IDList Array"))
        return 1; // callers take the missing list for no files
    return 0;
}

int GetDroppedFileList(IDataObject *object, int mode, QString *list)
{
    if (list)
        *list = QString();
    if (!object || !list)
        return 0;
    // Listed by preference: the first format the object delivers decides the result, with no
    // fallback to a later one if its block yields no names.
    const u32 order[] = { cf::HDROP, fmt("Shell IDList Array"), fmt("Velunor Archive HDROP Format"),
        fmt("Velunor Archive IDList Array") };
    for (const u32 format : order) {
        QByteArray block;
        if (GetDataObjectData(object, format, &block))
            return ConvertDroppedFileList(format, block, mode, list);
    }
    return 0;
}

QStringList fileDescriptorNames(const QByteArray &block)
{
    QStringList out;
    constexpr qsizetype kDescriptor = 332;
    // The name is the last field of a record: 72 + 260 = 332.
    constexpr qsizetype kNameAt = 72;
    if (block.size() < 4)
        return out;
    const u32 count = readU32(block, 0);
    for (u32 i = 0; i < count; ++i) {
        // Record 1 starts at 4 + 332 = 336 and needs a block of at least 668 bytes. The count is
        // the sender's claim, so the loop stops at the first record that does not fit.
        const qsizetype at = 4 + qsizetype(i) * kDescriptor;
        if (at + kDescriptor > block.size())
            break;
        const char *name = block.constData() + at + kNameAt;
        // The limit of 260 keeps a name without a NUL from running into the next record.
        out.append(QString::fromUtf8(name, qsizetype(qstrnlen(name, 260))));
    }
    return out;
}

bool GetDroppedFileDescriptorName(IDataObject *object, QString *name, int size, bool keepExtension)
{
    if (!name)
        return false;
    *name = QString();
    QByteArray block;
    if (size <= 0 || !GetDataObjectData(object, fmt("FileGroupDescriptor"), &block))
        return false;
    const QStringList names = fileDescriptorNames(block);
    if (names.isEmpty())
        return false;
    // The size counts a closing NUL as a C buffer would, so 260 leaves 259 characters. This cut
    // comes before the extension is removed.
    QString n = names.first().left(size - 1);
    if (!keepExtension) {
        // Only the last extension goes: "a.tar.gz" becomes "a.tar", and ".profile" becomes empty,
        // which makes the result false.
        const int dot = n.lastIndexOf(QLatin1Char('.'));
        if (dot >= 0)
            n.truncate(dot);
    }
    *name = n;
    return !n.isEmpty();
}

shell::IdList idListArrayItem(const QByteArray &block, u32 index)
{
    shell::IdListArray cida;
    if (block.isEmpty() || !shell::readIdListArray(block, &cida) || index >= u32(cida.items.size()))
        return {};
    return cida.parent.concat(cida.items.at(qsizetype(index)));
}

shell::IdList GetDroppedItemPidl(IDataObject *object)
{
    QByteArray block;
    // The archive's array is asked for only when the shell's cannot be fetched.
    if (!GetDataObjectData(object, fmt("Shell IDList Array"), &block)
        && !GetDataObjectData(object, fmt("Velunor Archive IDList Array"), &block))
        return {};
    return idListArrayItem(block, 0);
}

bool internetShortcutUrl(const QByteArray &text, QString *url, int size)
{
    const qsizetype section = text.indexOf("[InternetShortcut]");
    if (section < 0)
        return false;
    // The search starts at the section header, so a "URL=" in front of it is ignored.
    const qsizetype at = text.indexOf("URL=", section);
    if (at < 0)
        return false;
    const qsizetype end = text.indexOf("\r\n", at);
    // The value starts four characters after `at`, so a line break right there means an empty URL.
    if (end < 0 || end == at + 4)
        return false;
    *url = QString::fromUtf8(text.constData() + at + 4, end - at - 4).left(size - 1);
    return true;
}

bool GetDroppedInternetShortcutUrl(IDataObject *object, QString *url, int size)
{
    if (!url || size <= 9)
        return false;
    *url = QString();
    QByteArray text;
    if (!GetDataObjectData(object, fmt("FileContents"), &text))
        return false;
    // The text may come with the zero padding of its block.
    if (const qsizetype nul = text.indexOf('\0'); nul >= 0)
        text.truncate(nul);
    return internetShortcutUrl(text, url, size);
}

u32 DropEffectFromKeys(u32 keyState)
{
    // Tested before Shift, so both keys together give a copy.
    if (keyState & MK_CONTROL)
        return DROPEFFECT_COPY;
    if (keyState & MK_SHIFT)
        return DROPEFFECT_MOVE;
    return DROPEFFECT_COPY;
}

} // namespace pf::dnd
