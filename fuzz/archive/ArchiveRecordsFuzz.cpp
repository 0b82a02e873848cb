// Fuzz target for the records that other programs hand an archive folder by
// the clipboard or a drop: any bytes as the archive's HDROP and private
// records, as an ID-list array and as a file drop, read through the same
// readers and the drop classification an archive view uses. Built with
// clang's -fsanitize=fuzzer,address,undefined by tools/fuzz.

#include "archive/shell/ArchiveDataObject.h"
#include "archive/shell/ArchiveDropTarget.h"
#include "platform/dnd/ClipboardFormats.h"
#include "platform/dnd/DataHelpers.h"
#include "platform/dnd/DataObject.h"
#include "platform/shell/IdListArray.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray block(reinterpret_cast<const char *>(data), qsizetype(size));
    QString archive;
    QList<QByteArray> items;
    ReadArchiveHdropRecord(block, &archive, &items);
    bool cut = false;
    QByteArray folder;
    items.clear();
    ReadArchivePrivateRecord(block, &cut, &archive, &folder, &items);
    pf::shell::IdListArray array;
    pf::shell::readIdListArray(block, &array);

    auto *object = new pf::dnd::DataObject;
    object->AddRef();
    object->setBlock(pf::dnd::registerFormat(QStringLiteral("Velunor Archive IDList Array")), block);
    object->setBlock(pf::dnd::registerFormat(QStringLiteral("Velunor Archive HDROP Format")), block);
    object->setBlock(pf::dnd::cf::HDROP, block);
    pf::u32 flags = 0;
    ClassifyDrop(object, &flags);
    HasPasteData(object);
    QString list;
    pf::dnd::GetDroppedFileList(object, 1, &list);
    pf::dnd::GetDroppedFileList(object, 2, &list);
    object->Release();
    return 0;
}
