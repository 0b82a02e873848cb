/*
 * Translates between data objects, which know clipboard formats by number, and QMimeData, which
 * knows MIME types by name. MimeDataObject presents a QMimeData as a data object; its format
 * queries go through read(), which tries the format's own MIME type first and then builds the
 * block from file URLs, text or a web address. ExportedMimeData goes the other way and fetches
 * blocks from the object it holds when Qt asks. dataObjectFor() recognises an ExportedMimeData and
 * returns the object inside, so data from this process is not converted twice.
 */
#include "platform/dnd/ForeignData.h"

#include "platform/com/ComPtr.h"
#include "platform/dnd/ClipboardFormats.h"
#include "platform/shell/IdList.h"
#include "platform/shell/IdListArray.h"
#include "platform/shell/Shell.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <cstring>

namespace pf::dnd {

namespace {

const QString kUriList = QStringLiteral("text/uri-list");
const QString kMozUrl = QStringLiteral("text/x-moz-url");
const QString kGnomeCopied = QStringLiteral("x-special/gnome-copied-files");
const QString kPlain = QStringLiteral("text/plain");

u32 fmt(const char *name)
{
    return registerFormat(QString::fromLatin1(name));
}

// Little-endian whatever the host's byte order: 0x8040 becomes the bytes 40 80 00 00. The array
// must already reach to at + 3.
void putU32(QByteArray &b, qsizetype at, u32 v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = char((v >> (8 * i)) & 0xFF);
}

QByteArray dword(u32 v)
{
    QByteArray b(4, '\0');
    putU32(b, 0, v);
    return b;
}

// MIME parameters after the first semicolon are dropped, so that the name compares equal to the
// plain type names used here.
QString plainMime(u32 cf)
{
    return mimeTypeForFormat(cf).section(QLatin1Char(';'), 0, 0);
}

bool isWebUrl(const QUrl &u)
{
    const QString s = u.scheme().toLower();
    return u.isValid()
        && (s == QLatin1String("http") || s == QLatin1String("https") || s == QLatin1String("ftp"));
}

// Splitting at LF and trimming handles both CRLF and bare LF. Blank and comment lines yield
// nothing, so foreignWebUrl() can count the entries.
QStringList uriLines(const QByteArray &uriList)
{
    QStringList out;
    for (const QByteArray &raw : uriList.split('\n')) {
        const QByteArray line = raw.trimmed();
        if (!line.isEmpty() && !line.startsWith('#'))
            out.append(QString::fromUtf8(line));
    }
    return out;
}

QString decodeMozUrl(const QByteArray &b)
{
    // UTF-16 in the sender's byte order, usually little-endian without a mark.
    if (b.size() < 2)
        return {};
    // Without a mark the first character decides: the letter h is 68 00 in little-endian and 00 68
    // in big-endian, so a zero byte before a non-zero one means big-endian.
    const bool big = b.startsWith("\xFE\xFF") || (b.size() >= 2 && b[0] == '\0' && b[1] != '\0');
    QString s;
    for (int i = 0; i + 1 < b.size(); i += 2) {
        const char16_t c
            = big ? char16_t(u8(b[i]) << 8 | u8(b[i + 1])) : char16_t(u8(b[i + 1]) << 8 | u8(b[i]));
        if (c == 0)
            break;
        // The mark is tested after the bytes are put in order, so it reads as 0xFEFF either way
        // and is left out of the address.
        if (c != 0xFEFF)
            s.append(QChar(c));
    }
    return s;
}

// Address, line feed and title as little-endian UTF-16 without a mark, which decodeMozUrl() reads
// back.
QByteArray encodeMozUrl(const QString &url, const QString &title)
{
    const QString s = url + QLatin1Char('\n') + title;
    QByteArray b;
    b.reserve(s.size() * 2);
    for (const QChar c : s) {
        b.append(char(c.unicode() & 0xFF));
        b.append(char(c.unicode() >> 8));
    }
    return b;
}

// The "Shell IDList Array" block of files sharing one parent folder.
QByteArray cidaForFiles(const QStringList &files)
{
    if (files.isEmpty())
        return {};
    // The first file sets the parent. The array has one parent list with single items below it, so
    // a file from another folder fails the whole block.
    const QString parentPath = QFileInfo(files.first()).absolutePath();
    const shell::IdList parent = shell::listFromPath(QFile::encodeName(parentPath));
    if (parent.isNull())
        return {};
    QList<shell::IdList> lasts;
    for (const QString &f : files) {
        if (QFileInfo(f).absolutePath() != parentPath)
            return {};
        const shell::IdList full = shell::listFromPath(QFile::encodeName(f));
        // Only the last item is kept, so the full list must really continue the parent's, or the
        // two joined would not lead back to the file.
        if (full.isNull() || !full.startsWith(parent.data()))
            return {};
        lasts.append(full.last());
    }
    // These pointers reach into the lists in lasts, which must stay alive and unchanged until
    // makeIdListArray() returns.
    QList<const u8 *> items;
    for (const shell::IdList &l : lasts)
        items.append(l.data());
    return shell::makeIdListArray(parent.data(), items);
}

// The local paths of a "Shell IDList Array" of file-system items.
QStringList filesOfCida(const QByteArray &b)
{
    shell::IdListArray cida;
    if (b.isEmpty() || !shell::readIdListArray(b, &cida) || cida.items.isEmpty())
        return {};
    QStringList out;
    for (const shell::IdList &item : cida.items) {
        // One item without a file-system path rejects the whole array, so a receiver does not act
        // on part of a selection.
        const auto path = shell::pathOfList(cida.parent.concat(item).data());
        if (!path)
            return {};
        out.append(QFile::decodeName(*path));
    }
    return out;
}

} // namespace

QByteArray uriListFromFiles(const QStringList &paths)
{
    QByteArray out;
    for (const QString &p : paths)
        out += QUrl::fromLocalFile(p).toEncoded() + "\r\n";
    return out;
}

QStringList filesFromUriList(const QByteArray &uriList, int limit)
{
    QStringList out;
    for (const QString &line : uriLines(uriList)) {
        // The limit counts accepted files, not lines; skipped entries do not use it up.
        if (out.size() >= limit)
            break;
        const QUrl u(line);
        if (u.isLocalFile() && !u.toLocalFile().isEmpty())
            out.append(u.toLocalFile());
    }
    return out;
}

QString shortcutFileName(const QString &title)
{
    QString name = title;
    for (QChar &c : name) {
        if (QStringLiteral("\\/:*?\"<>|").contains(c))
            c = QLatin1Char(' ');
    }
    return name + QStringLiteral(".url");
}

// The count is at 0, the flags at 4, the low size at 72 and the name at 76. That leaves 336 - 76 =
// 260 bytes for the name; at most 259 are filled, so the zero fill always leaves a terminator.
QByteArray makeFileGroupDescriptor(const QString &name, u32 size)
{
    QByteArray b(kFileGroupDescriptorSize, '\0');
    putU32(b, 0, 1); // one item
    putU32(b, 4, 0x8040); // file size valid, link overlay
    putU32(b, 72, size); // size, low part
    QByteArray n = name.toUtf8();
    if (n.size() > 259) {
        // Cut on a character boundary so the name stays valid UTF-8.
        int cut = 259;
        // n[cut] is the first byte to go. If it is a continuation byte the cut would split a
        // character: with a two-byte character at 258 and 259, cut steps back to 258 and both
        // bytes go.
        while (cut > 0 && (u8(n[cut]) & 0xC0) == 0x80)
            --cut;
        n.truncate(cut);
    }
    std::memcpy(b.data() + 76, n.constData(), size_t(n.size()));
    return b;
}

QByteArray internetShortcutText(const QString &url)
{
    return "[InternetShortcut]\r\nURL=" + url.toUtf8() + "\r\n";
}

QByteArray internetShortcutFileText(const QString &url)
{
    const QByteArray u = url.toUtf8();
    // BASEURL= itself contains URL=, so a reader must look for the key after the
    // [InternetShortcut] heading, as webUrl() does.
    return "[DEFAULT]\r\nBASEURL=" + u + "\r\n[InternetShortcut]\r\nURL=" + u + "\r\n";
}

QMimeData *makeLinkMimeData(const QString &link, const QString &title)
{
    // The terminating zero is part of the contents, and the size in the descriptor below counts
    // it.
    const QByteArray contents = internetShortcutFileText(link) + '\0';
    auto *mime = new QMimeData;
    mime->setText(link);
    mime->setData(mimeTypeForName(QStringLiteral("FileContents")), contents);
    mime->setData(mimeTypeForName(QStringLiteral("FileGroupDescriptor")),
        makeFileGroupDescriptor(shortcutFileName(title), u32(contents.size())));
    return mime;
}

// Sources are tried in turn until one gives a non-empty string; the scheme test at the end applies
// to whichever that was. Only text/x-moz-url brings a title, otherwise the address serves as one.
// Both out parameters may be null and are written only on success.
bool foreignWebUrl(const QMimeData *mime, QString *url, QString *title)
{
    if (!mime)
        return false;
    QString u;
    QString t;
    if (mime->hasFormat(kMozUrl)) {
        const QStringList lines = decodeMozUrl(mime->data(kMozUrl)).split(QLatin1Char('\n'));
        u = lines.value(0).trimmed();
        t = lines.value(1).trimmed();
    }
    if (u.isEmpty() && mime->hasFormat(kUriList)) {
        const QStringList lines = uriLines(mime->data(kUriList));
        if (lines.size() == 1)
            u = lines.first();
    }
    if (u.isEmpty() && mime->hasFormat(kPlain)) {
        const QString s = QString::fromUtf8(mime->data(kPlain)).trimmed();
        // A blank or line break inside marks the text as prose, even if an address occurs in it.
        if (!s.contains(QLatin1Char('\n')) && !s.contains(QLatin1Char(' ')))
            u = s;
    }
    if (u.isEmpty() || !isWebUrl(QUrl(u)))
        return false;
    if (url)
        *url = u;
    if (title)
        *title = t.isEmpty() ? u : t;
    return true;
}

// The count starts at zero, so the creator must take the first reference, as dataObjectFor() does.
// The QMimeData is watched, not owned: once it is deleted m_mime reads null and no format is
// offered.
MimeDataObject::MimeDataObject(const QMimeData *mime)
    : RefCounted(0)
    , m_mime(mime)
{
}

HResult MimeDataObject::QueryInterface(const Guid &iid, void **out)
{
    return queryInterfaceTable(this, iid, out, { interfaceEntry<IDataObject>(IID_IDataObject, this) });
}

// Writes *out only when it returns true, so GetData() leaves the caller's medium untouched on
// failure.
bool MimeDataObject::read(u32 cf, QByteArray *out) const
{
    const QMimeData *m = m_mime.data();
    if (!m || cf == 0)
        return false;
    const QString own = plainMime(cf);
    // Registered formats start at 0xC000. Exact bytes under the format's own type win over a block
    // synthesised below; predefined formats such as CF_HDROP skip this step and are built from the
    // standard types.
    if (cf >= 0xC000 && !own.isEmpty() && m->hasFormat(own)) {
        *out = m->data(own);
        return true;
    }
    if (cf == cf::HDROP) {
        // The list is parsed and written anew, so only local files get into the file drop. A list
        // holding just web addresses is no file drop.
        const QStringList files = filesFromUriList(m->data(kUriList));
        if (files.isEmpty())
            return false;
        *out = uriListFromFiles(files);
        return true;
    }
    if (cf == cf::TEXT || cf == cf::UNICODETEXT) {
        if (!m->hasFormat(kPlain))
            return false;
        *out = m->data(kPlain);
        return true;
    }
    QString url;
    QString title;
    if (cf == fmt("UniformResourceLocator")) {
        if (!foreignWebUrl(m, &url, nullptr))
            return false;
        *out = url.toUtf8() + '\0';
        return true;
    }
    // The size must match what the FileContents branch returns, so both use
    // internetShortcutText(); change them together.
    if (cf == fmt("FileGroupDescriptor")) {
        if (!foreignWebUrl(m, &url, &title))
            return false;
        *out = makeFileGroupDescriptor(shortcutFileName(title), u32(internetShortcutText(url).size()));
        return true;
    }
    if (cf == fmt("FileContents")) {
        if (!foreignWebUrl(m, &url, nullptr))
            return false;
        *out = internetShortcutText(url);
        return true;
    }
    if (cf == fmt("Shell IDList Array")) {
        const QByteArray b = cidaForFiles(filesFromUriList(m->data(kUriList)));
        if (b.isEmpty())
            return false;
        *out = b;
        return true;
    }
    if (cf == fmt("Preferred DropEffect")) {
        if (!m->hasFormat(kGnomeCopied))
            return false;
        // The first line is the verb and the file URLs follow. A cut gives 2 (move), a copy 5,
        // which is copy 1 plus link 4.
        const QByteArray first = m->data(kGnomeCopied).split('\n').value(0).trimmed();
        if (first == "cut")
            *out = dword(2);
        else if (first == "copy")
            *out = dword(5);
        else
            return false;
        return true;
    }
    return false;
}

// Formats that arrive under their own type come first, then each candidate read() can build now.
// The candidates are rendered in full just to be listed.
QList<u32> MimeDataObject::available() const
{
    QList<u32> out;
    const QMimeData *m = m_mime.data();
    if (!m)
        return out;
    for (const QString &type : m->formats()) {
        if (const u32 cf = formatForMimeType(type))
            out.append(cf);
    }
    const u32 synthesised[]
        = { cf::HDROP, fmt("Shell IDList Array"), cf::TEXT, cf::UNICODETEXT, fmt("UniformResourceLocator"),
              fmt("FileGroupDescriptor"), fmt("FileContents"), fmt("Preferred DropEffect") };
    for (const u32 cf : synthesised) {
        QByteArray b;
        if (!out.contains(cf) && read(cf, &b))
            out.append(cf);
    }
    return out;
}

HResult MimeDataObject::QueryGetData(const FormatEtc &format)
{
    if (format.aspect != DVASPECT_CONTENT)
        return DV_E_DVASPECT;
    if (!(format.tymed & TYMED_HGLOBAL))
        return DV_E_TYMED;
    // The block is rendered and thrown away, so asking costs as much as GetData().
    QByteArray b;
    return read(format.cf, &b) ? S_OK : DV_E_FORMATETC;
}

HResult MimeDataObject::GetData(const FormatEtc &format, QByteArray *medium)
{
    if (!medium)
        return E_INVALIDARG;
    if (format.aspect != DVASPECT_CONTENT)
        return DV_E_DVASPECT;
    if (!(format.tymed & TYMED_HGLOBAL))
        return DV_E_TYMED;
    return read(format.cf, medium) ? S_OK : DV_E_FORMATETC;
}

HResult MimeDataObject::EnumFormatEtc(u32 direction, IEnumFORMATETC **out)
{
    if (!out)
        return E_INVALIDARG;
    *out = nullptr;
    if (direction != DATADIR_GET)
        return E_NOTIMPL;
    QList<FormatEtc> records;
    for (const u32 cf : available()) {
        FormatEtc f;
        f.cf = cf;
        records.append(f);
    }
    auto *en = new CEnumFormatEtc(int(records.size()), records.constData());
    // On failure no reference was handed out, so the enumerator is deleted directly instead of
    // released.
    const HResult r = en->QueryInterface(IID_IEnumFORMATETC, reinterpret_cast<void **>(out));
    if (failed(r))
        delete en;
    return r;
}

namespace {

QList<u32> formatsOf(IDataObject *object)
{
    QList<u32> out;
    ComPtr<IEnumFORMATETC> en;
    if (!object || failed(object->EnumFormatEtc(DATADIR_GET, en.put())) || !en)
        return out;
    FormatEtc f;
    u32 fetched = 0;
    while (en->Next(1, &f, &fetched) == S_OK && fetched == 1)
        out.append(f.cf);
    return out;
}

// Keeps a reference to the object for its own lifetime and caches nothing: each call asks the
// object anew. A type added to formats() needs its rendering in retrieveData().
class ExportedMimeData final : public QMimeData
{
public:
    explicit ExportedMimeData(IDataObject *object)
        : m_object(object)
    {
    }
    IDataObject *object() const { return m_object.get(); }

    QStringList formats() const override
    {
        const QList<u32> cfs = formatsOf(m_object.get());
        QStringList out;
        auto add = [&](const QString &t) {
            if (!t.isEmpty() && !out.contains(t))
                out.append(t);
        };
        for (const u32 cf : cfs)
            add(plainMime(cf));
        if (!files().isEmpty()) {
            add(kUriList);
            // Offered only beside files and when the object states an effect, so a receiver is not
            // told of a choice nobody made.
            if (cfs.contains(fmt("Preferred DropEffect")))
                add(kGnomeCopied);
        }
        if (!webUrl(nullptr).isEmpty()) {
            add(kMozUrl);
            add(kUriList);
        }
        return out;
    }
    // Builds the whole list, which fetches the file and link blocks, for a single test.
    bool hasFormat(const QString &type) const override { return formats().contains(type); }

protected:
    QVariant retrieveData(const QString &type, QMetaType) const override
    {
        if (type == kUriList) {
            const QStringList f = files();
            // Files win over a web address when the object has both.
            if (!f.isEmpty())
                return uriListFromFiles(f);
            const QString u = webUrl(nullptr);
            return u.isEmpty() ? QVariant() : QVariant(u.toUtf8() + "\r\n");
        }
        if (type == kMozUrl) {
            QString title;
            const QString u = webUrl(&title);
            return u.isEmpty() ? QVariant() : QVariant(encodeMozUrl(u, title));
        }
        if (type == kGnomeCopied) {
            const QByteArray e = block(fmt("Preferred DropEffect"));
            // A missing or short block counts as 5. A cut needs the move bit without the copy bit:
            // 2 gives cut, 5 and 3 give copy.
            const u32 effect = e.size() >= 4 ? u32(u8(e[0])) | u32(u8(e[1])) << 8 : 5;
            QByteArray out = (effect & 2) && !(effect & 1) ? "cut" : "copy";
            for (const QString &f : files())
                out += "\n" + QUrl::fromLocalFile(f).toEncoded();
            return out;
        }
        if (type == kPlain) {
            QByteArray t = block(cf::UNICODETEXT);
            if (t.isNull())
                t = block(cf::TEXT);
            const int nul = t.indexOf('\0');
            return nul >= 0 ? t.left(nul) : t;
        }
        if (const u32 cf = formatForMimeType(type))
            return block(cf);
        return {};
    }

private:
    QByteArray block(u32 cf) const
    {
        QByteArray b;
        if (!m_object || failed(m_object->GetData(formatEtcFor(cf), &b)))
            return {};
        return b;
    }
    QStringList files() const
    {
        // The file drop is preferred; the item array serves objects that offer only that.
        const QByteArray hdrop = block(cf::HDROP);
        if (!hdrop.isEmpty())
            return filesFromUriList(hdrop);
        return filesOfCida(block(fmt("Shell IDList Array")));
    }
    // The web address of a URL block or an Internet shortcut.
    QString webUrl(QString *title) const
    {
        QByteArray u = block(fmt("UniformResourceLocator"));
        if (const int nul = u.indexOf('\0'); nul >= 0)
            u.truncate(nul);
        QString url = QString::fromUtf8(u).trimmed();
        QString name;
        if (url.isEmpty()) {
            const QByteArray text = block(fmt("FileContents"));
            // Starting at the heading skips the BASEURL= of a [DEFAULT] section before it. Without
            // a heading the contains test below rejects whatever was found.
            const int at = text.indexOf("URL=", text.indexOf("[InternetShortcut]"));
            if (text.contains("[InternetShortcut]") && at >= 0) {
                const int end = text.indexOf("\r\n", at);
                // at + 4 steps over URL=. A line that ends right there, or has no CRLF after it,
                // gives no address.
                if (end > at + 4)
                    url = QString::fromUtf8(text.mid(at + 4, end - at - 4));
            }
            const QByteArray fgd = block(fmt("FileGroupDescriptor"));
            if (fgd.size() >= kFileGroupDescriptorSize) {
                // 260 is what remains of the descriptor after offset 76, so a name without a
                // terminator is not read past its end.
                name = QString::fromUtf8(fgd.constData() + 76, int(qstrnlen(fgd.constData() + 76, 260)));
                if (name.endsWith(QLatin1String(".url"), Qt::CaseInsensitive))
                    name.chop(4);
            }
        }
        if (!isWebUrl(QUrl(url)))
            return {};
        if (title)
            *title = name.isEmpty() ? url : name;
        return url;
    }
    ComPtr<IDataObject> m_object;
};

} // namespace

QMimeData *exportMimeData(IDataObject *object)
{
    return new ExportedMimeData(object);
}

IDataObject *exportedObject(const QMimeData *mime)
{
    // The caller gets no reference of its own here. A null mime also gives null.
    const auto *e = dynamic_cast<const ExportedMimeData *>(mime);
    return e ? e->object() : nullptr;
}

IDataObject *dataObjectFor(const QMimeData *mime)
{
    // Either way the caller owns one reference: an existing object gets one more, a new one goes
    // from 0 to 1. A null mime still gives an object, one that offers nothing.
    if (IDataObject *own = exportedObject(mime)) {
        own->AddRef();
        return own;
    }
    auto *o = new MimeDataObject(mime);
    o->AddRef();
    return o;
}

} // namespace pf::dnd
