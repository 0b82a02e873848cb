// Fuzz target for the blocks other programs drop or paste: the file-list,
// descriptor, item-array and shortcut readers, foreign MIME data turned into
// our formats, and our exported forms of damaged blocks. Built with
// -fsanitize=fuzzer,address,undefined.

#include "platform/com/ComPtr.h"
#include "platform/dnd/ClipboardFormats.h"
#include "platform/dnd/DataHelpers.h"
#include "platform/dnd/ForeignData.h"

#include <QMimeData>

#include <cstddef>
#include <cstdint>
#include <memory>

using namespace pf;
using namespace pf::dnd;

namespace {

u32 fmt(const char *name)
{
    return registerFormat(QString::fromLatin1(name));
}

const char *const kForeignTypes[] = { "text/uri-list", "text/x-moz-url", "x-special/gnome-copied-files",
    "text/plain", "application/x-velunor-Shell_IDList_Array", "application/x-velunor-FileGroupDescriptor" };

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const u8 selector = data[0];
    const QByteArray block(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    const u32 formats[] = { cf::HDROP, fmt("Velunor Archive HDROP Format"),
        fmt("Velunor Archive IDList Array"), fmt("Shell IDList Array"), fmt("FileGroupDescriptor"),
        fmt("FileContents"), fmt("UniformResourceLocator"), fmt("Preferred DropEffect"), cf::TEXT };

    // The readers on our own object holding the block.
    auto *own = new DataObject;
    ComPtr<IDataObject> hold(own);
    own->setBlock(formats[selector % std::size(formats)], block);
    QString text;
    for (const int mode : { 1, 2 })
        (void)GetDroppedFileList(own, mode, &text);
    (void)GetDroppedFileDescriptorName(own, &text, 260, selector & 1);
    (void)GetDroppedItemPidl(own);
    (void)GetDroppedInternetShortcutUrl(own, &text, 2084);
    (void)fileDescriptorNames(block);
    (void)idListArrayItem(block, selector >> 4);

    // What we export from it.
    std::unique_ptr<QMimeData> exported(exportMimeData(own));
    for (const QString &type : exported->formats())
        (void)exported->data(type);

    // The same bytes as another program's data.
    QMimeData foreign;
    foreign.setData(QString::fromLatin1(kForeignTypes[(selector >> 1) % std::size(kForeignTypes)]), block);
    ComPtr<IDataObject> read = ComPtr<IDataObject>::adopt(dataObjectFor(&foreign));
    for (const u32 cf : formats) {
        QByteArray b;
        if (read->GetData(formatEtcFor(cf), &b) == S_OK)
            (void)ConvertDroppedFileList(cf, b, 1, &text);
    }
    return 0;
}
