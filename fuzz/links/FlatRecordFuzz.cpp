// Fuzz target for old links data: a record list (with and without the file
// header) read into flat records and placed into a plain tree. Built with
// -fsanitize=fuzzer,address,undefined.

#include "links/core/LinkFileHeader.h"
#include "links/core/NodeData.h"
#include "links/core/NodeObj.h"
#include "platform/serial/Archive.h"
#include "platform/serial/MemFile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const bool withHeader = data[0] & 1;
    pf::MemFile file;
    file.Attach(QByteArray(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1)));
    pf::Archive ar(&file, pf::Archive::load);
    NodeRecordList records;
    try {
        if (withHeader) {
            CLinkFileHeader header;
            header.Serialize(ar);
        }
        ReadNodeRecordList(ar, records);
    } catch (const pf::Exception &) {
    }
    PlainNodeFactory factory;
    NodeData *root = new NodeData(&factory, links::nodeRoot);
    root->m_strName = QString::fromUtf16(links::rootName);
    root->CreateNodesFromList(records, nullptr, nullptr);
    root->release();
    return 0;
}
