// Fuzz target for the links tree record: the host stream's body read into a
// plain tree, then written and read again (the second reading must take the
// whole written record). Built with -fsanitize=fuzzer,address,undefined.

#include "links/core/NodeData.h"
#include "platform/serial/Archive.h"
#include "platform/serial/MemFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    PlainNodeFactory factory;
    NodeData *root = new NodeData(&factory, links::nodeRoot);
    bool complete = false;
    {
        pf::MemFile file;
        file.Attach(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
        pf::Archive ar(&file, pf::Archive::load);
        int tooDeep = 0;
        try {
            root->SerializeTree(ar, true, nullptr, nullptr, 0, &tooDeep, false, true);
            complete = true;
        } catch (const pf::Exception &) {
        }
    }
    if (complete) {
        // What was read writes and reads back whole.
        pf::MemFile out;
        {
            pf::Archive ar(&out, pf::Archive::store);
            root->SerializeTree(
                ar, true, nullptr, nullptr, 0, nullptr, false, true, NodeData::PasswordForm::omit);
            ar.Close();
        }
        const QByteArray written = out.Detach();
        NodeData *again = new NodeData(&factory, links::nodeRoot);
        pf::MemFile in;
        in.Attach(written);
        pf::Archive ar(&in, pf::Archive::load);
        try {
            again->SerializeTree(ar, true, nullptr, nullptr, 0, nullptr, false, true);
        } catch (const pf::Exception &) {
            std::abort();
        }
        if (again->CountItems(
                true, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, true)
            != root->CountItems(
                true, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, true))
            std::abort();
        again->release();
    }
    root->release();
    return 0;
}
