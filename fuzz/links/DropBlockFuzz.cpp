// Fuzz target for the blocks a drop or paste hands the links library's
// folders: the folder format (read, then copied into a scratch folder), a
// shell item array and a paste report given to the items' data object.
// Built with -fsanitize=fuzzer,address,undefined.

#include "fuzz/links/QuietLinksHost.h"
#include "links/core/LinkDataObjects.h"
#include "links/core/LinkLibrary.h"
#include "links/core/SF_Top.h"
#include "platform/dnd/ui/DragDrop.h"

#include <cstddef>
#include <cstdint>

namespace {

using linksfuzz::Host;

struct Tree
{
    Tree()
    {
        linksfuzz::InitQuietModule();
        root = linkLibrary().g_pRoot;
        root->AttachHost(&host, 0);
        for (const char *name : { "News", "Scratch" }) {
            LinkItemSource s;
            s.kind = 4;
            s.name = name;
            s.location = "https://example.org/";
            root->AddItemFromSource(&s);
        }
        news = CSF_Node::fromData(root->findChild(QStringLiteral("News")));
        scratch = CSF_Node::fromData(root->findChild(QStringLiteral("Scratch")));
    }
    Host host;
    CSF_Top *root = nullptr;
    CSF_Node *news = nullptr;
    CSF_Node *scratch = nullptr;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static Tree tree;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const LinkFormats &f = linkLibrary().formats;
    FolderFormatBlock block;
    (void)ReadFolderFormatBlock(bytes, &block);
    PasteReport report;
    (void)ReadPasteReport(bytes, &report);

    auto *object = new pf::dnd::DataObject;
    object->AddRef();
    object->setBlock(f.folderFormat, bytes);
    object->setBlock(f.shellIdList, bytes);
    LinkDrop drop;
    drop.data = object;
    drop.effect = pf::dnd::DROPEFFECT_COPY;
    drop.format = f.folderFormat;
    (void)tree.scratch->DropItems(drop);
    drop.format = f.shellIdList;
    drop.effect = pf::dnd::DROPEFFECT_LINK;
    (void)tree.scratch->DropItems(drop);
    object->Release();
    tree.scratch->RemoveAllChildren(true);
    tree.scratch->ClearItemList();

    // A paste report handed back to the items' own data object.
    const pf::shell::IdList item = tree.news->GetItemId();
    const pf::u8 *one[] = { item.data() };
    void *out = nullptr;
    if (pf::succeeded(tree.root->GetUIObjectOf(nullptr, 1, one, pf::dnd::IID_IDataObject, &out)) && out) {
        auto *own = static_cast<pf::dnd::IDataObject *>(out);
        pf::dnd::FormatEtc report = pf::dnd::formatEtcFor(f.pasteSucceeded);
        // Only reports that move nothing: a move would take the item out.
        if (size >= 8 && (data[4] | data[5] | data[6] | data[7]) == 0)
            (void)own->SetData(report, bytes);
        own->Release();
    }
    return 0;
}
