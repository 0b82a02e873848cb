/*
 * Copies icons both ways between the cache folder and the host's icon storage, and keeps a table
 * of image-list indexes in memory. Each pass gets the storage through iconStorageOf and compares
 * times in whole seconds, so only the newer side is copied. Storing goes through storeFiles and
 * storeOne, extracting through writeIconFile, and both run the bytes through the checksum stream
 * and the compressing coder. Stream and file errors travel as exceptions up to the pass, which
 * shows them and stops. The index cache at the end is separate and touches no storage.
 */
#include "links/core/IconFiles.h"

#include "desktop/file/ChecksumStreamFile.h"
#include "desktop/file/OXCompressedFile.h"
#include "desktop/text/Guid.h"
#include "desktop/text/StorageName.h"
#include "interfaces/IHostBrowser.h"
#include "interfaces/ILinkLibraryHost.h"
#include "links/core/HostStorage.h"
#include "links/core/LinkItemId.h"
#include "links/core/LinkUtilities.h"
#include "links/core/LinksLogging.h"
#include "platform/com/ComPtr.h"
#include "platform/fs/ReplaceFile.h"
#include "platform/storage/IEnumStatStg.h"
#include "platform/storage/StorageTypes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString iconDataStream = QStringLiteral("Icon Data");
constexpr pf::u32 readMode = pf::STGM_READ | pf::STGM_SHARE_EXCLUSIVE;
constexpr pf::u32 writeMode = pf::STGM_READWRITE | pf::STGM_SHARE_EXCLUSIVE;

// Null stands for every failure, a null host included, so callers test only the result. The
// reference from OpenIconStorage is adopted, not added to.
pf::ComPtr<pf::IStorage> iconStorageOf(ILinkLibraryHost *host)
{
    pf::IStorage *storage = nullptr;
    if (!host || host->OpenIconStorage(&storage) != pf::S_OK || !storage)
        return {};
    return pf::ComPtr<pf::IStorage>::adopt(storage);
}

// Whole seconds, as the stored times and the file system both keep them.
qint64 secondsOf(const QDateTime &when)
{
    // An invalid time counts as 0, the oldest: an element without a time never replaces an
    // existing file dated 1970 or later, and gives way to a file with a later time.
    return when.isValid() ? when.toSecsSinceEpoch() : 0;
}

// Expands the element's "Icon Data" stream into the file. Throws the
// stream's and the coder's exceptions; false when the file cannot be made.
bool writeIconFile(pf::IStorage *element, const QString &filePath)
{
    pf::IStream *raw = nullptr;
    if (element->OpenStream(iconDataStream, readMode, &raw) != pf::S_OK || !raw)
        throw pf::FileException(pf::FileException::fileNotFound, 0, filePath);
    // The stream object takes over the reference OpenStream gave, so nothing is released here.
    CChecksumStreamFile stream(raw);
    stream.ClearChecksum();
    COXCompressedFile coder;
    coder.Attach(&stream, COXCompressedFile::modeRead);
    pf::fs::ReplacingFile file(filePath);
    if (file.open() != 0)
        return false;
    char block[1024];
    for (;;) {
        const pf::u32 n = coder.Read(block, sizeof block);
        if (n == 0)
            break;
        if (file.write(QByteArrayView(block, n)) != 0)
            throw pf::FileException(pf::FileException::diskFull, 0, filePath);
    }
    coder.Close();
    // The errors that mean no room (full disk, quota, file size limit) become diskFull and the
    // others the generic one; the error number is passed along in both cases.
    if (const int err = file.commit())
        throw pf::FileException(err == ENOSPC || err == EDQUOT || err == EFBIG
                ? pf::FileException::diskFull
                : pf::FileException::genericException,
            err, filePath);
    return true;
}

void writeIconStream(pf::IStream *target, const QString &filePath)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        throw pf::FileException(pf::FileException::fileNotFound, 0, filePath);
    // The stream object gives up one reference of its own, while storeOne still holds the one it
    // adopted, so one is added for it.
    target->AddRef();
    CChecksumStreamFile stream(target);
    stream.ClearChecksum();
    COXCompressedFile coder;
    coder.Attach(&stream, COXCompressedFile::modeWrite);
    char block[1024];
    // A file of 2500 bytes is read as 1024, 1024 and 452 bytes, and the read that gives 0 ends the
    // loop. A negative count is a read error, not the end.
    for (;;) {
        const qint64 n = file.read(block, sizeof block);
        if (n < 0)
            throw pf::FileException(pf::FileException::hardIO, 0, filePath);
        if (n == 0)
            break;
        coder.Write(block, pf::u32(n));
    }
    // The coder closes before the flush, so whatever it writes out on closing is flushed as well.
    coder.Close();
    stream.Flush();
}

enum class StoreResult { stored, skipped };

// Stores one file into the icon storage; throws the stream's exceptions.
StoreResult storeOne(pf::IStorage *icons, const QString &filePath)
{
    const QFileInfo info(filePath);
    QString title = info.fileName();
    // The extension is dropped in any case of letters, leaving the 32 digits that
    // IconGuidToElementName expects.
    if (title.endsWith(QLatin1StringView(".ico"), Qt::CaseInsensitive))
        title.chop(4);
    const QString name = IconGuidToElementName(title);
    const QDateTime fileTime = info.lastModified();

    pf::IStorage *rawElement = nullptr;
    pf::HResult hr = icons->OpenStorage(name, writeMode, &rawElement);
    pf::ComPtr<pf::IStorage> element;
    pf::IStream *rawStream = nullptr;
    // A missing element is created with its stream, an existing one is rewritten only when the
    // file is newer, and any other answer skips the file.
    if (hr == pf::STG_E_FILENOTFOUND) {
        if (icons->CreateStorage(name, writeMode, &rawElement) != pf::S_OK || !rawElement)
            return StoreResult::skipped;
        element = pf::ComPtr<pf::IStorage>::adopt(rawElement);
        if (element->CreateStream(iconDataStream, pf::STGM_CREATE | writeMode, &rawStream) != pf::S_OK)
            return StoreResult::skipped;
    } else if (hr == pf::S_OK && rawElement) {
        element = pf::ComPtr<pf::IStorage>::adopt(rawElement);
        pf::StatStg stat;
        // Equal seconds count as up to date: a file of 10.9 s against a stored 10.2 s compares as
        // 10 and 10 and is skipped.
        if (element->Stat(&stat, pf::STATFLAG_NONAME) != pf::S_OK
            || secondsOf(stat.modified) >= secondsOf(fileTime))
            return StoreResult::skipped;
        // An element that lacks the stream is given a new one.
        if (element->OpenStream(iconDataStream, writeMode, &rawStream) != pf::S_OK
            && element->CreateStream(iconDataStream, pf::STGM_CREATE | writeMode, &rawStream) != pf::S_OK)
            return StoreResult::skipped;
    } else {
        return StoreResult::skipped;
    }
    pf::ComPtr<pf::IStream> stream = pf::ComPtr<pf::IStream>::adopt(rawStream);
    // A shorter icon must not keep the old icon's tail.
    stream->SetSize(0);
    writeIconStream(stream.get(), filePath);
    // Stream and element are let go before the time is set through the parent, so that the file's
    // time is the last one put on the element. The next pass compares against it.
    stream.reset();
    element.reset();
    icons->SetElementTimes(name, QDateTime(), QDateTime(), fileTime);
    return StoreResult::stored;
}

bool storeFiles(IHostBrowser *hostBrowser, const QStringList &files)
{
    pf::ComPtr<ILinkLibraryHost> host = GetLinkLibraryHost(hostBrowser);
    pf::ComPtr<pf::IStorage> icons = iconStorageOf(host.get());
    if (!icons)
        return false;
    try {
        // An exception ends the loop, but the icons stored before it stay and the storage is still
        // released below.
        for (const QString &file : files)
            storeOne(icons.get(), file);
    } catch (const pf::Exception &e) {
        ShowErrorMessage(nullptr, -1, e.message());
    }
    // Our own reference goes before the host is told to release the storage. The host needs no
    // null test here, since iconStorageOf gives a storage only for a host that exists.
    icons.reset();
    host->ReleaseStorage();
    return true;
}

} // namespace

QString IconGuidToElementName(const QString &guidText)
{
    const std::optional<CGuid> guid = guidText.size() == 32 ? CGuid::ParseKey(guidText) : std::nullopt;
    return GuidToStorageName(guid.value_or(CGuid()));
}

std::optional<pf::Guid> DecodeElementName(const QString &elementName)
{
    const std::optional<CGuid> guid = StorageNameToGuid(elementName);
    if (!guid)
        return std::nullopt;
    return guid->toGuid();
}

QString ElementNameToIconGuid(const QString &elementName)
{
    const std::optional<pf::Guid> guid = DecodeElementName(elementName);
    return guid ? CGuid(*guid).Format() : QString();
}

bool ExtractIconFiles(IHostBrowser *hostBrowser)
{
    if (!hostBrowser)
        return false;
    const QString folder = GetIconCacheFolder();
    if (folder.isEmpty())
        return false;
    pf::ComPtr<ILinkLibraryHost> host = GetLinkLibraryHost(hostBrowser);
    pf::ComPtr<pf::IStorage> icons = iconStorageOf(host.get());
    if (!icons)
        return false;
    pf::IEnumStatStg *rawEnum = nullptr;
    if (icons->EnumElements(&rawEnum) != pf::S_OK || !rawEnum)
        return true;
    pf::ComPtr<pf::IEnumStatStg> elements = pf::ComPtr<pf::IEnumStatStg>::adopt(rawEnum);
    try {
        pf::StatStg stat;
        pf::u32 fetched = 0;
        while (elements->Next(1, &stat, &fetched) == pf::S_OK && fetched == 1) {
            const QString guidText = ElementNameToIconGuid(stat.name);
            // Elements that are not sub-storages, or whose names do not decode to a GUID, are
            // passed over.
            if (guidText.isEmpty() || stat.type != pf::STGTY_STORAGE)
                continue;
            const QString filePath = folder + u'/' + guidText + QStringLiteral(".ico");
            const QFileInfo info(filePath);
            const bool exists = info.exists();
            // A file at least as new as its element is left alone, so a repeated pass copies only
            // what changed.
            if (exists && secondsOf(info.lastModified()) >= secondsOf(stat.modified))
                continue;
            pf::IStorage *rawElement = nullptr;
            if (icons->OpenStorage(stat.name, readMode, &rawElement) != pf::S_OK || !rawElement)
                break;
            pf::ComPtr<pf::IStorage> element = pf::ComPtr<pf::IStorage>::adopt(rawElement);
            if (!writeIconFile(element.get(), filePath))
                continue;
            // An overwritten file gets the element's time, so the next pass finds the two equal
            // and skips it. A new file keeps the time it was written. QFile must be open for its
            // time to be set.
            if (exists && stat.modified.isValid()) {
                QFile file(filePath);
                if (file.open(QIODevice::ReadWrite))
                    file.setFileTime(stat.modified, QFileDevice::FileModificationTime);
            }
        }
    } catch (const pf::Exception &e) {
        ShowErrorMessage(nullptr, -1, e.message());
    }
    return true;
}

bool StoreIconFiles(IHostBrowser *hostBrowser, const QString &folder)
{
    if (!hostBrowser)
        return false;
    QStringList files;
    // An empty or missing folder gives an empty list, which stores nothing but still opens and
    // releases the storage.
    if (!folder.isEmpty() && QFileInfo(folder).isDir()) {
        const QDir dir(folder);
        for (const QString &name : dir.entryList({ QStringLiteral("*.ico") }, QDir::Files))
            files << dir.filePath(name);
    }
    return storeFiles(hostBrowser, files);
}

bool StoreIconFile(IHostBrowser *hostBrowser, const QString &filePath)
{
    return storeFiles(hostBrowser, { filePath });
}

bool ClearIconStorage(IHostBrowser *hostBrowser)
{
    pf::ComPtr<ILinkLibraryHost> host = GetLinkLibraryHost(hostBrowser);
    pf::ComPtr<pf::IStorage> icons = iconStorageOf(host.get());
    if (!icons)
        return false;
    pf::IEnumStatStg *rawEnum = nullptr;
    if (icons->EnumElements(&rawEnum) != pf::S_OK || !rawEnum)
        return false;
    // The names are collected first and the enumerator is released with the block, so no element
    // is destroyed while the storage is being enumerated.
    QStringList names;
    {
        pf::ComPtr<pf::IEnumStatStg> elements = pf::ComPtr<pf::IEnumStatStg>::adopt(rawEnum);
        pf::StatStg stat;
        pf::u32 fetched = 0;
        while (elements->Next(1, &stat, &fetched) == pf::S_OK && fetched == 1)
            names << stat.name;
    }
    for (const QString &name : std::as_const(names))
        icons->DestroyElement(name);
    icons.reset();
    host->ReleaseStorage();
    return true;
}

CIconIndexCache::CIconIndexCache()
    : m_byGuid(17)
{
    // -1 means no index stored yet. GetIndex gives the same answer for a type without a slot, so
    // callers cannot tell the two apart.
    m_slots.fill(-1);
}

int CIconIndexCache::SlotOf(pf::u32 type, int kind)
{
    // Only the low 16 bits count: 0x10009 is type 9, which takes slot 3, 2 or 1 by its kind. Types
    // 1 and 10 share slot 6, and 3 and 6 share slot 4. Unlisted types below 16 use their own
    // number, so 12 gives slot 12, and the rest give -1, which keeps every slot inside the array.
    const pf::u32 t = type & 0xFFFF;
    switch (t) {
    case 0:
    case 9:
        return kind == 1 ? 3 : kind == 2 ? 2 : 1;
    case 1:
    case 10:
        return 6;
    case 2:
        return 7;
    case 3:
    case 6:
        return 4;
    case 7:
        return 5;
    default:
        return t < 16 ? int(t) : -1;
    }
}

void CIconIndexCache::SetIndex(pf::u32 type, int kind, int index)
{
    const int slot = SlotOf(type, kind);
    // An index for a type without a slot is dropped silently.
    if (slot >= 0)
        m_slots[std::size_t(slot)] = index;
}

int CIconIndexCache::GetIndex(pf::u32 type, int kind) const
{
    const int slot = SlotOf(type, kind);
    return slot >= 0 ? m_slots[std::size_t(slot)] : -1;
}

int CIconIndexCache::Lookup(const pf::u8 *item) const
{
    pf::Guid icon;
    GetItemGuid(item, &icon);
    if (icon.isNull())
        return GetIndex(GetItemType(item), GetLocationKind(GetItemLocation(item)));
    // An item with its own icon is looked up by GUID alone; when that is not stored the answer is
    // -1, not the index of its type.
    const int *index = m_byGuid.find(CGuid(icon).Format());
    return index ? *index : -1;
}

void CIconIndexCache::Store(const pf::u8 *item, int index)
{
    pf::Guid icon;
    GetItemGuid(item, &icon);
    // The choice between slot and GUID must match the one in Lookup, or a stored index would not
    // be found again.
    if (icon.isNull())
        SetIndex(GetItemType(item), GetLocationKind(GetItemLocation(item)), index);
    else
        m_byGuid.setAt(CGuid(icon).Format(), index);
}

QString IconKeyOf(const pf::Guid &icon)
{
    const auto w = icon.words();
    // Each of the four words is padded to 8 digits, so 0x1A becomes 0000001A and the key has 32
    // digits. QString writes hexadecimal in small letters, hence the change to capitals at the
    // end.
    return QStringLiteral("%1%2%3%4")
        .arg(w[0], 8, 16, QLatin1Char('0'))
        .arg(w[1], 8, 16, QLatin1Char('0'))
        .arg(w[2], 8, 16, QLatin1Char('0'))
        .arg(w[3], 8, 16, QLatin1Char('0'))
        .toUpper();
}
