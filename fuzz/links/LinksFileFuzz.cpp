// Fuzz target for links files (".vrx", ".vrt") read into a link folder: the
// input is the file's body, and the byte-sum trailer the validator checks is
// added here so that the reader itself is reached. What was imported is
// taken out again. Built with -fsanitize=fuzzer,address,undefined.

#include "fuzz/links/QuietLinksHost.h"
#include "links/core/LinkLibrary.h"
#include "links/core/LinksExchange.h"
#include "links/core/SF_Top.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace {

struct Tree
{
    Tree()
    {
        InitModule();
        root = linkLibrary().g_pRoot;
        root->AttachHost(&host, 0);
        LinkItemSource s;
        s.kind = 4;
        s.name = "Into";
        root->AddItemFromSource(&s);
        into = CSF_Node::fromData(root->children().front());
        path = dir.filePath(QStringLiteral("input.vrx"));
    }
    linksfuzz::Host host;
    CSF_Top *root = nullptr;
    CSF_Node *into = nullptr;
    QTemporaryDir dir;
    QString path;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static Tree tree;
    QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < size; ++i)
        sum += data[i];
    for (int i = 0; i < 4; ++i)
        bytes.append(char((sum >> (8 * i)) & 0xFF));
    QFile file(tree.path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    file.write(bytes);
    file.close();
    ImportLinksFile(tree.into, tree.path, nullptr, nullptr);
    tree.into->RemoveAllChildren(true);
    tree.into->ClearItemList();
    return 0;
}
