// Fuzz target for what other programs drop on the panels' tabs and page
// bars: the links library's folder contents block, a dropped Internet
// shortcut (its descriptor and its text) and dropped addresses, read as the
// tabs and page bars read them. Built with -fsanitize=fuzzer,address,undefined.

#include "desktop/content/LinkFolderContents.h"
#include "desktop/panels/DroppedLinks.h"
#include "platform/com/ComPtr.h"
#include "platform/dnd/ClipboardFormats.h"
#include "platform/dnd/DataHelpers.h"

#include <cstddef>
#include <cstdint>

using namespace pf;
using namespace pf::dnd;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const u8 selector = data[0];
    const QByteArray block(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));

    QList<LinkFolderItem> items;
    if (readLinkFolderContents(block, &items)) {
        // What was read lies within the block.
        for (const LinkFolderItem &item : items)
            if (item.data.size() > block.size())
                __builtin_trap();
    }

    // The same bytes under one of the formats, with a second block split off
    // for the shortcut's pair of formats.
    const qsizetype split = block.isEmpty() ? 0 : qsizetype(selector) % (block.size() + 1);
    const char *const names[]
        = { "VrLink:FolderContents", "FileContents", "UniformResourceLocator", "Shell IDList Array" };
    auto object = ComPtr<IDataObject>(new DataObject);
    auto *own = static_cast<DataObject *>(object.get());
    const int which = (selector >> 4) % 5;
    if (which == 4) {
        own->setBlock(cf::TEXT, block);
    } else if (which == 1) {
        own->setBlock(registerFormat(QStringLiteral("FileGroupDescriptor")), block.left(split));
        own->setBlock(registerFormat(QStringLiteral("FileContents")), block.mid(split));
    } else {
        own->setBlock(registerFormat(QString::fromLatin1(names[which])), block);
    }
    QString title, address, script;
    GetDroppedLinkText(object.get(), {}, QStringLiteral("http://from/"), &title, &address, &script);
    PageBarAcceptsData(object.get());
    return 0;
}
