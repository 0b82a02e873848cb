#pragma once
// Data between our formats and the MIME types other programs use.
//
// Reading (MimeDataObject): a registered format travels as its own MIME
// type with exact bytes; what another program offers is turned into our
// formats on request: file URLs in text/uri-list give CF_HDROP and, when they
// share one parent folder, "Shell IDList Array"; text/plain the text formats;
// one web URL (text/x-moz-url, or a lone http/https/ftp URL in text/uri-list
// or text/plain) gives "UniformResourceLocator" and an Internet shortcut
// ("FileGroupDescriptor" of one "<title>.url" plus its "FileContents");
// x-special/gnome-copied-files gives "Preferred DropEffect" (cut 2, copy 5).
//
// Writing (exportMimeData): every format as its MIME type plus the forms the
// file manager and browsers read (text/uri-list, text/x-moz-url,
// x-special/gnome-copied-files), made when the receiver asks.

#include "platform/dnd/DataObject.h"

#include <QMimeData>
#include <QPointer>
#include <QStringList>

namespace pf::dnd {

// CF_HDROP's block is a text/uri-list of file URLs (lines ended by CRLF).
QByteArray uriListFromFiles(const QStringList &paths);
// The local files of a text/uri-list ("#" lines and other schemes skipped);
// at most `limit` names.
QStringList filesFromUriList(const QByteArray &uriList, int limit = 1 << 16);

// The 336-byte "FileGroupDescriptor" of one file: flags 0x8040 (file size
// and link overlay), the size's low part, the name cut to 259 bytes of UTF-8.
constexpr int kFileGroupDescriptorSize = 336;
QByteArray makeFileGroupDescriptor(const QString &name, u32 size);
// The shortcut file name for a title: \ / : * ? " < > | become blanks,
// ".url" is appended.
QString shortcutFileName(const QString &title);
// "[InternetShortcut]\r\nURL=<url>\r\n".
QByteArray internetShortcutText(const QString &url);
// The shortcut file's text with its base:
// "[DEFAULT]\r\nBASEURL=<url>\r\n[InternetShortcut]\r\nURL=<url>\r\n".
QByteArray internetShortcutFileText(const QString &url);

// One web link as the clipboard takes it: the link as text, and one
// Internet shortcut file named after the title ("FileContents" its text
// with a terminating zero, "FileGroupDescriptor" its descriptor). The
// caller hands it to QClipboard.
QMimeData *makeLinkMimeData(const QString &link, const QString &title);

// The URL and title of one web address offered by another program; false
// when the data holds none.
bool foreignWebUrl(const QMimeData *mime, QString *url, QString *title);

class MimeDataObject final : public IDataObject, public RefCounted
{
public:
    explicit MimeDataObject(const QMimeData *mime);

    HResult QueryInterface(const Guid &iid, void **out) override;
    u32 AddRef() override { return addRef(); }
    u32 Release() override { return release(); }

    HResult GetData(const FormatEtc &format, QByteArray *medium) override;
    HResult QueryGetData(const FormatEtc &format) override;
    // Received data are read-only.
    HResult SetData(const FormatEtc &, const QByteArray &) override { return E_NOTIMPL; }
    HResult EnumFormatEtc(u32 direction, IEnumFORMATETC **out) override;

    const QMimeData *mimeData() const { return m_mime.data(); }

private:
    QList<u32> available() const;
    bool read(u32 cf, QByteArray *out) const;
    QPointer<const QMimeData> m_mime;
};

// A new QMimeData for a drag or the clipboard that renders from `object`
// (holding a reference). The caller hands it to QDrag or QClipboard.
QMimeData *exportMimeData(IDataObject *object);
// The data object an exported QMimeData renders from; null for another one.
IDataObject *exportedObject(const QMimeData *mime);

// The data object a receiver reads: our own object when the data came from
// this process, else a MimeDataObject. Holds a reference for the caller.
IDataObject *dataObjectFor(const QMimeData *mime);

} // namespace pf::dnd
