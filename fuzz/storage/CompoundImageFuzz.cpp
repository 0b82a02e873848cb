// Fuzz target for the compound file reader alone: any bytes as an image.
// A tree it accepts must hold no more stream bytes than the image, and must
// write and read back to the same tree (names, kinds, classes, state bits,
// bytes), so a reader that accepts what it should not shows too.
//
// With VR_FUZZ_MAKE_SEEDS=<folder> in the environment the target writes a
// few images there (through the product's writer: small and large streams,
// nested storages, a name outside ASCII) and exits, for seeding the corpus.
// Built with clang's -fsanitize=fuzzer,address,undefined by tools/fuzz.

#include "platform/storage/CompoundReader_p.h"
#include "platform/storage/CompoundWriter_p.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using pf::storage::StorageNode;

// Stream bytes in the tree, and whether two trees are alike; both without
// recursion, as trees from hostile images may be deep.
qint64 streamBytes(const StorageNode &root)
{
    qint64 total = 0;
    std::vector<const StorageNode *> pending { &root };
    while (!pending.empty()) {
        const StorageNode *n = pending.back();
        pending.pop_back();
        total += n->data.size();
        for (const auto &c : n->children)
            pending.push_back(c.get());
    }
    return total;
}

bool alike(const StorageNode &a, const StorageNode &b)
{
    std::vector<std::pair<const StorageNode *, const StorageNode *>> pending { { &a, &b } };
    bool root = true;
    while (!pending.empty()) {
        const auto [x, y] = pending.back();
        pending.pop_back();
        // The root's name is the format's own, never the one in the image.
        if ((!root && x->name != y->name) || x->isStorage != y->isStorage || x->data != y->data
            || x->clsid != y->clsid || x->stateBits != y->stateBits
            || x->children.size() != y->children.size())
            return false;
        root = false;
        for (size_t i = 0; i < x->children.size(); ++i)
            pending.emplace_back(x->children[i].get(), y->children[i].get());
    }
    return true;
}

std::unique_ptr<StorageNode> node(const QString &name, bool storage, const QByteArray &data = {})
{
    auto n = std::make_unique<StorageNode>();
    n->name = name;
    n->isStorage = storage;
    n->data = data;
    return n;
}

void writeSeed(const QString &path, const StorageNode &root)
{
    QByteArray image;
    if (pf::failed(pf::storage::writeCompoundImage(root, &image)))
        return;
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(image);
}

void makeSeeds(const QString &folder)
{
    QDir().mkpath(folder);
    auto root = node(QString(), true);
    writeSeed(folder + QStringLiteral("/empty.cfb"), *root);
    root->insert(node(QStringLiteral("Corvana Signature"), false,
        QByteArray("Corvana Data File").leftJustified(260, '\0')));
    root->insert(node(QStringLiteral("Small"), false, QByteArray(700, 's')));
    writeSeed(folder + QStringLiteral("/small.cfb"), *root);
    root->insert(node(QStringLiteral("Large"), false, QByteArray(5000, 'l')));
    auto sub = node(QStringLiteral("Ünïcödé storage"), true);
    sub->clsid = pf::Guid(0x11223344, 0x5566, 0x7788, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF, 0x01);
    sub->stateBits = 3;
    auto inner = node(QStringLiteral("Inner"), true);
    inner->insert(node(QStringLiteral("Deep"), false, QByteArray("deep")));
    sub->insert(std::move(inner));
    for (int i = 0; i < 12; ++i)
        sub->insert(node(QStringLiteral("e%1").arg(i), false, QByteArray(i * 37, char('a' + i))));
    root->insert(std::move(sub));
    writeSeed(folder + QStringLiteral("/nested.cfb"), *root);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    QLoggingCategory::setFilterRules(QStringLiteral("vr.*=false"));
    if (const char *seeds = std::getenv("VR_FUZZ_MAKE_SEEDS")) {
        makeSeeds(QString::fromLocal8Bit(seeds));
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size > (1u << 20))
        return 0;
    const QByteArray image(reinterpret_cast<const char *>(data), qsizetype(size));
    std::unique_ptr<StorageNode> root;
    if (pf::failed(pf::storage::readCompoundImage(image, &root)))
        return 0;
    if (!root || streamBytes(*root) > qint64(size))
        std::abort();
    QByteArray again;
    std::unique_ptr<StorageNode> back;
    if (pf::failed(pf::storage::writeCompoundImage(*root, &again))
        || pf::failed(pf::storage::readCompoundImage(again, &back)) || !alike(*root, *back))
        std::abort();
    return 0;
}
